// The stage timeline: four movements of shaped formations that grow denser,
// each big wave followed by a breather of 6 to 10 s, three held fights (a
// Cruiser, the Carrier at mid-stage, a second Cruiser; one each, hold 1)
// behind breathers of their own, items ahead of the hard parts, and a last
// rest before the boss.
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
    // Overlapping formations are written in time order; records of one time
    // keep the order they were added in, so a hold stays right after its
    // spawn.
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

// Alternate formation members chase the two ships (the last and the first).
int chase(int i) { return i % 2 ? 1 : -1; }

// Formations. Heights stay in 30-300, where nothing hides behind the ground
// strip; a Weaver's y is the bottom of its swing (it climbs above it).
struct Stage {
    Timeline t{StageMusicName};
    // Fighters come ahead of the ships: one that came from behind would
    // chase a ship from where its guns cannot reach.
    void fighter(int time, int y, int selector) { t.at(time, cmd({1, 700, y, selector})); }
    // A V: the leader at y, then pairs opening above and below it, each pair
    // 'gap' steps behind the one before.
    void vee(int time, int y, int pairs, int spread = 36, int gap = 12) {
        fighter(time, y, -1);
        for (int k = 1; k <= pairs; ++k) {
            fighter(time + k * gap, y - k * spread, 1);
            fighter(time + k * gap, y + k * spread, -1);
        }
    }
    // A line abreast: n Fighters at once, one above the other.
    void column(int time, int top, int n, int step) {
        for (int i = 0; i < n; ++i) fighter(time, top + i * step, chase(i));
    }
    // A file of n Fighters, one after the other, each 'rise' lower.
    void file(int time, int y, int n, int gap = 16, int rise = 0) {
        for (int i = 0; i < n; ++i) fighter(time + i * gap, y + i * rise, chase(i));
    }
    // vx < 0 comes in ahead of the ships, vx > 0 from behind them.
    void gunboat(int time, int y, int vx, int selector) { t.at(time, cmd({3, y, vx, selector})); }
    // An ambush: Gunboats creeping in from behind the ships at once, at the
    // heights given.
    void ambush(int time, std::initializer_list<int> heights, int vx = 2) {
        int i = 0;
        for (int y : heights) gunboat(time, y, vx, chase(i++));
    }
    // From both sides: a file of Fighters ahead and, at the same time, a
    // Gunboat from behind at another height.
    void pincer(int time, int n, int yAhead, int yBehind, int gap = 16) {
        file(time, yAhead, n, gap);
        gunboat(time, yBehind, 2, 1);
    }
    // Darts side by side, all at once.
    void darts(int time, std::initializer_list<int> heights) {
        int i = 0;
        for (int y : heights) t.at(time, cmd({2, y, chase(i++)}));
    }
    // Darts one after another, each 'step' lower, wrapping inside 30-300.
    void dartFile(int time, int n, int y, int step, int gap) {
        for (int i = 0; i < n; ++i) t.at(time + i * gap, cmd({2, 30 + (y - 30 + i * step) % 270, chase(i)}));
    }
    // n pairs of Weavers swinging in step at two heights.
    void weaverPairs(int time, int n, int low, int high, int wave, int gap = 18) {
        for (int i = 0; i < n; ++i) {
            t.at(time + i * gap, cmd({4, high, wave}));
            t.at(time + i * gap, cmd({4, low, wave}));
        }
    }
    void weavers(int time, int n, int y, int wave, int gap = 14) {
        for (int i = 0; i < n; ++i) t.at(time + i * gap, cmd({4, y, wave}));
    }
    // Snipers side by side, all at once.
    void snipers(int time, std::initializer_list<int> heights) {
        for (int y : heights) t.at(time, cmd({6, y}));
    }
    void droppers(int time, int n, int x, int step, int gap = 30) {
        for (int i = 0; i < n; ++i) t.at(time + i * gap, cmd({98, x + i * step}));
    }
    // Gunboats creeping up from behind the ships one at a time, high and
    // low by turns, from 'from' to 'to': their guns fire up and down every
    // half second while the ships' guns face away from them.
    void rearGuard(int from, int to, int every, int vx = 2) {
        int i = 0;
        for (int time = from; time < to; time += every, ++i) gunboat(time, i % 2 ? 290 : 36, vx, chase(i));
    }
    // Snipers one at a time from 'from' to 'to', at heights by turns: each
    // brakes in and sweeps its gun through a fan of seventeen shots.
    void sniperLine(int from, int to, int every, std::initializer_list<int> heights) {
        const std::vector<int> h(heights);
        int i = 0;
        for (int time = from; time < to; time += every, ++i) t.at(time, cmd({6, h[size_t(i) % h.size()]}));
    }
    // The scenery fades to another set of stage pictures.
    void scenery(int time, ScenerySet set, int steps = 120) { t.at(time, cmd({1001, set, steps})); }
    void item(int time, int y, int speed, Item kind) { t.at(time, cmd({99, y, speed, kind})); }
    void explosion(int time, int x, int y) { t.at(time, cmd({200, x, y})); }
    // A held fight: the clock stops until the one Cruiser or Carrier dies.
    void held(int time, const std::string& spawn) {
        t.at(time, spawn);
        t.at(time, cmd({999, 1}));
    }
};

}  // namespace

// About 4:32 of stage clock (16320 steps to the end) plus the held fights.
std::string stageScript() {
    Stage s;
    // 0:04-0:51, first contact: one small formation at a time, each class
    // but the Sniper met alone and nothing from behind, so a first try
    // reaches the Cruiser; the weapons and power handed out early.
    s.vee(240, 160, 1);
    s.item(420, 200, 2, Power);
    s.weaverPairs(600, 2, 250, 130, 2);
    s.darts(900, {160});
    s.item(960, 140, 2, Rapid);
    s.file(1080, 60, 3, 20, 50);
    s.gunboat(1320, 60, -3, 1);
    s.weavers(1500, 3, 200, 1, 20);
    s.item(1620, 160, 2, Spread);
    s.droppers(1740, 2, 380, 120, 50);
    s.file(1920, 280, 3, 20, -60);
    s.darts(2160, {80, 220});
    s.weavers(2220, 3, 290, 3, 18);
    // the first big wave: a wide V, a Gunboat creeping up from behind, bombs
    s.vee(2400, 170, 2, 40, 12);
    s.gunboat(2460, 50, -2, 1);
    s.droppers(2500, 1, 300, 120, 30);
    s.item(2700, 180, 2, Laser);
    // 0:51, the first held fight
    s.held(3060, cmd({5, 160, -1}));
    s.item(3120, 110, 2, Missiles);
    s.scenery(3100, SceneryNight);
    s.rearGuard(3400, 5400, 200, 2);
    s.rearGuard(5560, 7700, 200, 2);
    s.sniperLine(3300, 5400, 150, {70, 240, 150});
    s.sniperLine(5500, 7700, 150, {240, 70, 150});

    // 0:54-2:09, over the ruins: pincers, sine pairs, ambushes from behind.
    s.pincer(3240, 4, 70, 270);
    s.weaverPairs(3480, 3, 300, 180, 4);
    s.gunboat(3720, 250, -3, -1);
    s.snipers(3780, {150});
    s.item(3960, 160, 3, Homing);
    s.darts(4080, {50, 120, 190, 260});
    s.droppers(4260, 4, 300, 70);
    s.ambush(4320, {60});
    s.column(4620, 60, 5, 55);
    s.snipers(4680, {90, 250});
    s.weavers(4860, 6, 280, 8, 12);
    s.gunboat(5040, 270, -3, 1);
    s.gunboat(5100, 150, -2, 1);
    s.item(5160, 150, 2, Gauge);
    // the second big wave: a pincer, Darts and bombs into it
    s.pincer(5280, 5, 60, 260);
    s.darts(5370, {100, 200});
    s.droppers(5400, 3, 250, 110);
    s.item(5640, 220, 2, HomingLasers);
    s.vee(5940, 150, 2);
    s.weaverPairs(6000, 3, 280, 160, 3);
    s.ambush(6240, {290}, 3);
    s.snipers(6300, {200});
    s.dartFile(6480, 6, 40, 53, 20);
    s.item(6600, 130, 2, RandomItem);
    s.file(6720, 220, 5, 14);
    s.droppers(6900, 5, 250, 80);
    s.darts(7020, {70, 160, 250});
    s.weaverPairs(7140, 3, 300, 170, 5);
    s.gunboat(7380, 270, -3, 1);
    s.snipers(7440, {80, 240});
    // the third big wave: two Vs one after the other, Darts between
    s.vee(7620, 110, 2);
    s.vee(7680, 230, 2);
    s.darts(7740, {60, 280});
    s.item(7920, 170, 2, Power);
    s.explosion(8100, 420, 330);
    // 2:18, mid-stage: the Carrier holds the stage
    s.scenery(8280, SceneryFire);
    s.held(8280, cmd({7, 800, 120, -1}));
    s.item(8340, 60, 2, Bomb);
    s.rearGuard(8500, 10000, 180, 2);
    s.rearGuard(10600, 11300, 180, 2);
    s.sniperLine(8400, 10000, 130, {60, 250, 150});
    s.sniperLine(10560, 11300, 130, {250, 60, 150});

    // 2:21-3:20, the last line: two or three formations at once.
    s.weaverPairs(8460, 4, 300, 200, 7);
    s.snipers(8520, {260});
    s.vee(8700, 100, 2);
    s.vee(8730, 240, 1);
    s.droppers(8940, 5, 250, 80);
    s.darts(8970, {80, 160, 240});
    s.gunboat(9180, 270, -3, -1);
    s.ambush(9180, {30});
    s.item(9240, 100, 2, RandomItem);
    s.pincer(9360, 5, 40, 280, 14);
    s.weavers(9600, 6, 200, 6, 12);
    s.snipers(9660, {80, 240});
    // the fourth big wave: a wall ahead, Gunboats behind, Darts between
    s.column(9840, 50, 5, 60);
    s.ambush(9900, {300});
    s.dartFile(9960, 5, 30, 61, 18);
    s.droppers(9990, 3, 330, 110);
    s.item(10260, 260, 2, ExtraLife);
    s.vee(10560, 160, 2);
    s.gunboat(10620, 260, -3, 1);
    s.weaverPairs(10800, 4, 290, 170, 4);
    s.darts(11040, {50, 130, 210, 290});
    s.snipers(11100, {160});
    s.pincer(11280, 6, 60, 270, 14);
    s.droppers(11340, 4, 200, 90);
    s.item(11520, 200, 2, Power);
    // 3:20, a second Cruiser
    s.held(12000, cmd({5, 200, 1}));
    s.item(12060, 150, 3, Spread);
    s.scenery(12100, SceneryDawn, 180);
    s.rearGuard(12200, 13600, 130, 2);
    s.rearGuard(14240, 15290, 130, 2);
    s.sniperLine(12180, 13600, 100, {60, 250, 150});
    s.sniperLine(14220, 15290, 100, {250, 60, 150});

    // 3:23-4:15, the final rush: everything, densest of all.
    s.droppers(12180, 6, 200, 60);
    s.weaverPairs(12180, 4, 300, 190, 6);
    s.vee(12420, 160, 3);
    s.ambush(12440, {40});
    s.snipers(12660, {90, 250});
    s.dartFile(12700, 8, 40, 41, 18);
    s.gunboat(12900, 270, -3, 1);
    s.gunboat(12950, 150, -2, 1);
    s.item(12960, 180, 2, RandomItem);
    s.column(13080, 40, 6, 50);
    s.ambush(13140, {165});
    s.weavers(13320, 8, 300, 9, 12);
    s.droppers(13560, 6, 230, 65);
    s.snipers(13580, {140});
    s.darts(13620, {40, 110, 180, 250, 300});
    s.item(13900, 140, 2, Bomb);
    s.pincer(14220, 6, 50, 270, 14);
    s.vee(14300, 160, 2);
    s.gunboat(14460, 250, -3, -1);
    s.gunboat(14500, 150, -3, 1);
    s.snipers(14520, {100, 220});
    s.dartFile(14700, 8, 30, 37, 16);
    s.droppers(14740, 6, 180, 75, 24);
    s.weaverPairs(14940, 4, 300, 180, 6, 16);
    // the last big wave: a wall ahead, Darts, and Gunboats behind
    s.column(15180, 40, 6, 50);
    s.darts(15240, {90, 210});
    s.ambush(15300, {60, 260}, 3);
    // 4:15-4:24, the last rest before the boss
    s.item(15420, 140, 2, Bomb);
    s.explosion(15480, 300, 330);
    s.item(15600, 200, 2, RandomItem);
    s.explosion(15660, 500, 330);
    // 4:24, the boss, with its own music; then the way home
    s.t.at(15840, std::string("1000 ") + BossMusicName);
    s.t.at(15840, cmd({100}));
    s.t.at(15840, cmd({999, 1}));
    s.t.at(16080, cmd({900}));
    s.t.at(16320, cmd({902}));
    return s.t.text();
}

}  // namespace content
