// The stage timeline: three movements of waves that grow denser, with rests
// and item drops between them, three held fights (a Cruiser, the Carrier at
// mid-stage, a second Cruiser; one each, hold 1) and the boss.
#include <algorithm>
#include <sstream>
#include <vector>

#include "Builder.h"
#include "Rules.h"

namespace content {

namespace {

class Timeline {
public:
    explicit Timeline(const std::string& music) : music_(music) {}
    void at(int time, const std::string& record) { records_.push_back({time, record}); }
    // n records every 'gap' steps, the record built from the wave index
    template <typename F>
    void wave(int time, int n, int gap, F record) {
        for (int i = 0; i < n; ++i) at(time + i * gap, record(i));
    }
    // Overlapping waves are written in time order; records of one time keep
    // the order they were added in, so a hold stays right after its spawn.
    std::string text() const {
        std::vector<std::pair<int, std::string>> sorted = records_;
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::ostringstream o;
        o << "1000 " << music_ << "\n";
        for (const auto& [time, record] : sorted) o << time << " " << record << "\n";
        return o.str();
    }

private:
    std::string music_;
    std::vector<std::pair<int, std::string>> records_;
};

std::string cmd(std::initializer_list<int> v) {
    std::string s;
    for (int x : v) s += (s.empty() ? "" : " ") + std::to_string(x);
    return s;
}

// Item numbers of command 99.
enum Item { RandomItem, Rapid, Spread, Laser, Missiles, Homing, HomingLasers, Gauge, Power, Bomb, ExtraLife };

// Formations. Heights stay in 30-300, where nothing hides behind the ground
// strip; a Weaver's y is the bottom of its swing (it climbs above it).
struct Stage {
    Timeline t{StageMusicName};
    void fighters(int time, int n, bool fromRight, int y, int rise = 0, int gap = 16) {
        t.wave(time, n, gap, [=](int i) {
            return cmd({1, fromRight ? 700 : -60, y ? y + i * rise : 0, i % 2 ? 1 : -1});
        });
    }
    void darts(int time, int n, int y, int step, int gap = 24) {
        t.wave(time, n, gap, [=](int i) { return cmd({2, y ? 30 + (y - 30 + i * step) % 270 : 0, i % 2 ? 1 : -1}); });
    }
    void gunboat(int time, int y, int vx, int selector) { t.at(time, cmd({3, y, vx, selector})); }
    void weavers(int time, int n, int y, int wave, int gap = 14) {
        t.wave(time, n, gap, [=](int) { return cmd({4, y, wave}); });
    }
    void sniper(int time, int y) { t.at(time, cmd({6, y})); }
    void droppers(int time, int n, int x, int step, int gap = 30) {
        t.wave(time, n, gap, [=](int i) { return cmd({98, x + i * step}); });
    }
    void item(int time, int y, int speed, Item kind) { t.at(time, cmd({99, y, speed, kind})); }
    void explosion(int time, int x, int y) { t.at(time, cmd({200, x, y})); }
    // A held fight: the clock stops until the one Cruiser or Carrier dies.
    void held(int time, const std::string& spawn) {
        t.at(time, spawn);
        t.at(time, cmd({999, 1}));
    }
};

}  // namespace

// About 4:40 of stage clock (16800 steps to the end) plus the held fights.
std::string stageScript() {
    Stage s;
    // 0:04-1:00, first contact: one formation at a time, each class met
    // alone, the weapons and power handed out early.
    s.fighters(240, 4, true, 90, 0, 18);
    s.item(420, 200, 2, Power);
    s.fighters(540, 4, true, 230, 0, 18);
    s.weavers(780, 5, 150, 3, 16);
    s.darts(1020, 3, 70, 90, 50);
    s.item(1200, 140, 2, Rapid);
    s.fighters(1320, 4, false, 70, 0, 15);
    s.weavers(1560, 5, 260, 4, 16);
    s.gunboat(1800, 260, -2, 1);
    s.gunboat(1800, 80, 2, -1);
    s.sniper(2040, 200);
    s.item(2160, 120, 2, Spread);
    s.droppers(2280, 3, 380, 90, 40);
    s.fighters(2460, 6, true, 50, 45);
    s.weavers(2700, 6, 210, 6);
    s.darts(2940, 4, 0, 0, 30);
    s.gunboat(3120, 250, -3, -1);
    s.sniper(3180, 120);
    s.item(3360, 180, 2, Laser);
    // 1:00, the first held fight
    s.held(3600, cmd({5, 160, -1}));
    s.item(3660, 110, 2, Missiles);

    // 1:03-2:12, over the ruins: formations in pairs, from both sides.
    s.fighters(3780, 4, true, 60);
    s.fighters(3780, 4, false, 260);
    s.weavers(4020, 6, 290, 5);
    s.droppers(4080, 2, 420, 120, 80);
    s.darts(4260, 5, 40, 60);
    s.gunboat(4500, 250, -3, -1);
    s.gunboat(4500, 60, 3, 1);
    s.sniper(4560, 150);
    s.item(4740, 160, 3, Homing);
    s.fighters(4860, 6, true, 0, 0, 14);
    s.weavers(5100, 6, 230, 7);
    s.weavers(5130, 6, 120, 2);
    s.droppers(5340, 4, 300, 70);
    s.sniper(5400, 90);
    s.sniper(5400, 250);
    s.gunboat(5640, 280, -2, 1);
    s.gunboat(5640, 40, 2, -1);
    s.darts(5700, 3, 100, 80);
    s.fighters(5880, 5, true, 40, 60);
    s.fighters(6060, 5, false, 100, 0, 15);
    s.item(6240, 220, 2, HomingLasers);
    s.weavers(6360, 8, 280, 9, 12);
    s.sniper(6600, 80);
    s.sniper(6660, 240);
    s.gunboat(6720, 150, -3, -1);
    s.darts(6900, 6, 40, 53);
    s.fighters(7140, 5, true, 220, 0, 15);
    s.fighters(7140, 5, false, 60, 0, 15);
    s.droppers(7380, 5, 250, 80);
    s.weavers(7440, 6, 180, 6);
    s.gunboat(7680, 270, -3, 1);
    s.gunboat(7680, 30, -2, -1);
    s.gunboat(7740, 150, 3, -1);
    s.item(7920, 150, 2, Gauge);
    s.explosion(8100, 420, 330);
    // 2:20, mid-stage: the Carrier holds the stage
    s.held(8400, cmd({7, 800, 120, -1}));
    s.item(8460, 60, 2, Bomb);

    // 2:23-3:28, the last line: two or three formations at once.
    s.weavers(8580, 6, 200, 8);
    s.weavers(8600, 6, 300, 3);
    s.sniper(8820, 260);
    s.sniper(8850, 120);
    s.fighters(8880, 6, true, 0, 0, 14);
    s.droppers(9120, 5, 250, 80);
    s.darts(9150, 5, 0, 0);
    s.gunboat(9420, 270, -3, -1);
    s.gunboat(9420, 30, -2, 1);
    s.gunboat(9470, 150, 3, 1);
    s.item(9600, 100, 2, RandomItem);
    s.fighters(9720, 5, true, 40, 60);
    s.fighters(9740, 5, false, 100, 0, 15);
    s.weavers(9990, 8, 160, 6, 12);
    s.sniper(10200, 80);
    s.sniper(10200, 240);
    s.droppers(10260, 3, 330, 110);
    s.darts(10440, 8, 30, 37, 18);
    s.t.wave(10680, 6, 14, [](int i) { return cmd({1, i % 2 ? 700 : -60, 60 + i * 40, -1}); });
    s.gunboat(10920, 260, -3, 1);
    s.gunboat(10920, 60, 3, -1);
    s.weavers(10950, 6, 240, 4);
    s.item(11160, 260, 2, ExtraLife);
    s.sniper(11280, 100);
    s.sniper(11280, 230);
    s.fighters(11340, 5, true, 0, 0, 14);
    s.weavers(11520, 8, 280, 9, 12);
    s.droppers(11760, 6, 200, 60);
    s.darts(11800, 4, 0, 0, 30);
    s.fighters(12000, 6, true, 160);
    s.fighters(12000, 6, false, 260);
    s.gunboat(12240, 280, -2, 1);
    s.gunboat(12240, 40, 2, -1);
    s.gunboat(12300, 160, -3, -1);
    s.item(12480, 200, 2, Power);
    // 3:32, a second Cruiser
    s.held(12720, cmd({5, 200, 1}));
    s.item(12780, 150, 3, Spread);

    // 3:35-4:20, the final rush: everything, densest of all.
    s.droppers(12900, 6, 200, 60);
    s.weavers(12930, 8, 200, 7, 12);
    s.fighters(13140, 6, true, 50, 40, 14);
    s.fighters(13160, 6, false, 270, 0, 14);
    s.sniper(13380, 90);
    s.sniper(13380, 250);
    s.darts(13440, 8, 40, 41, 18);
    s.gunboat(13680, 270, -3, 1);
    s.gunboat(13680, 40, 3, -1);
    s.gunboat(13740, 150, -2, 1);
    s.weavers(13740, 8, 300, 9, 12);
    s.item(13920, 180, 2, RandomItem);
    s.t.wave(14040, 8, 14, [](int i) { return cmd({1, i % 2 ? 700 : -60, 40 + (i * 67) % 260, i % 2 ? 1 : -1}); });
    s.droppers(14280, 6, 230, 65);
    s.sniper(14300, 140);
    s.darts(14340, 6, 0, 0, 20);
    s.weavers(14580, 8, 190, 6, 12);
    s.weavers(14600, 8, 90, 1, 12);
    s.gunboat(14820, 250, -3, -1);
    s.gunboat(14820, 60, -3, 1);
    s.sniper(14880, 200);
    s.fighters(15060, 8, true, 0, 0, 12);
    s.darts(15120, 8, 30, 37, 16);
    s.droppers(15300, 6, 180, 75, 24);
    s.item(15420, 140, 2, Bomb);
    // 4:21-4:32, the calm before the boss
    s.explosion(15720, 300, 330);
    s.explosion(15900, 500, 330);
    s.item(15960, 200, 2, RandomItem);
    // 4:32, the boss, with its own music; then the way home
    s.t.at(16320, std::string("1000 ") + BossMusicName);
    s.t.at(16320, cmd({100}));
    s.t.at(16320, cmd({999, 1}));
    s.t.at(16560, cmd({900}));
    s.t.at(16800, cmd({902}));
    return s.t.text();
}

}  // namespace content
