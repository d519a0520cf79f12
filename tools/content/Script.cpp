// The stage timeline: waves that grow denser, item drops, three held
// mid-fights (one Cruiser or Carrier each, hold 1) and the boss.
#include "Builder.h"
#include "Rules.h"

#include <algorithm>
#include <sstream>
#include <vector>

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

}  // namespace

std::string stageScript() {
    Timeline t(StageMusicName);
    // opening: light waves while the ships get their first weapons
    t.wave(240, 4, 18, [](int) { return cmd({1, 700, 90, -1}); });
    t.at(380, cmd({99, 200, 2, 1}));  // rapid fire
    t.wave(480, 4, 18, [](int) { return cmd({1, 700, 240, 1}); });
    t.wave(700, 5, 16, [](int) { return cmd({4, 120, 3}); });
    t.wave(900, 3, 60, [](int i) { return cmd({2, 60 + i * 90, i % 2 ? 1 : -1}); });
    t.at(1100, cmd({99, 150, 2, 2}));  // spread
    t.wave(1150, 5, 16, [](int) { return cmd({4, 230, 4}); });
    t.at(1350, cmd({3, 260, -2, 1}));
    t.at(1350, cmd({3, 80, 2, -1}));
    t.wave(1500, 4, 15, [](int) { return cmd({1, -60, 60, 1}); });
    t.at(1650, cmd({6, 200}));
    t.at(1700, cmd({99, 120, 3, 8}));  // power
    t.wave(1800, 3, 40, [](int i) { return cmd({98, 380 + i * 90}); });
    t.wave(1950, 6, 14, [](int) { return cmd({4, 180, 6}); });
    t.wave(2150, 4, 18, [](int i) { return cmd({1, 700, 50 + i * 70, -1}); });
    // mid-fight 1: a Cruiser holds the stage
    t.at(2400, cmd({5, 160, -1}));
    t.at(2400, cmd({999, 1}));
    t.at(2460, cmd({99, 110, 2, 4}));  // straight missiles

    // second movement: gunboats, snipers, droppers
    t.wave(2600, 5, 16, [](int) { return cmd({4, 260, 5}); });
    t.at(2750, cmd({3, 250, -3, -1}));
    t.at(2780, cmd({3, 60, 3, 1}));
    t.at(2850, cmd({6, 150}));
    t.wave(2900, 4, 30, [](int i) { return cmd({2, 50 + i * 70, i % 2 ? -1 : 1}); });
    t.at(3100, cmd({99, 180, 2, 3}));  // laser
    t.wave(3200, 4, 15, [](int) { return cmd({1, 700, 0, -1}); });
    t.wave(3200, 4, 15, [](int) { return cmd({1, -60, 280, 1}); });
    t.wave(3400, 4, 40, [](int i) { return cmd({98, 300 + i * 70}); });
    t.at(3500, cmd({6, 90}));
    t.at(3560, cmd({6, 250}));
    t.wave(3700, 6, 14, [](int) { return cmd({4, 100, 7}); });
    t.at(3850, cmd({99, 200, 3, 5}));  // homing missiles
    t.at(3950, cmd({3, 280, -2, 1}));
    t.at(3970, cmd({3, 40, 2, -1}));
    t.wave(4100, 5, 20, [](int i) { return cmd({2, 0, i % 2 ? 1 : -1}); });
    t.at(4300, cmd({200, 420, 330}));
    t.wave(4350, 6, 14, [](int) { return cmd({1, 700, 160, 1}); });
    // mid-fight 2: the Carrier
    t.at(4700, cmd({7, 800, 120, -1}));
    t.at(4700, cmd({999, 1}));
    t.at(4760, cmd({99, 60, 2, 9}));  // bomb

    // third movement: mixed and denser
    t.wave(4900, 6, 14, [](int) { return cmd({4, 200, 8}); });
    t.wave(4950, 6, 14, [](int) { return cmd({4, 80, 2}); });
    t.at(5150, cmd({6, 260}));
    t.at(5180, cmd({6, 120}));
    t.wave(5300, 5, 30, [](int i) { return cmd({98, 250 + i * 80}); });
    t.at(5350, cmd({99, 150, 2, 6}));  // homing lasers
    t.wave(5500, 5, 16, [](int i) { return cmd({1, 700, 40 + i * 60, i % 2 ? 1 : -1}); });
    t.at(5650, cmd({3, 270, -3, -1}));
    t.at(5650, cmd({3, 30, -2, 1}));
    t.at(5700, cmd({3, 150, 3, 1}));
    t.wave(5850, 6, 24, [](int i) { return cmd({2, 40 + (i * 53) % 260, -1}); });
    t.at(6050, cmd({99, 220, 3, 7}));  // gauge
    t.at(6100, cmd({6, 80}));
    t.at(6100, cmd({6, 240}));
    t.wave(6250, 8, 12, [](int) { return cmd({4, 160, 9}); });
    t.at(6450, cmd({200, 300, 330}));
    t.wave(6500, 5, 15, [](int) { return cmd({1, -60, 100, 1}); });
    t.wave(6520, 5, 15, [](int) { return cmd({1, 700, 220, -1}); });
    t.at(6700, cmd({99, 100, 2, 0}));
    // mid-fight 3: a second Cruiser
    t.at(6900, cmd({5, 200, 1}));
    t.at(6900, cmd({999, 1}));
    t.at(6960, cmd({99, 260, 2, 10}));  // one life

    // final rush before the boss
    t.wave(7100, 6, 30, [](int i) { return cmd({98, 200 + i * 60}); });
    t.wave(7150, 6, 14, [](int) { return cmd({4, 120, 6}); });
    t.at(7300, cmd({3, 260, -3, 1}));
    t.at(7320, cmd({3, 60, 3, -1}));
    t.at(7400, cmd({6, 170}));
    t.wave(7500, 8, 18, [](int i) { return cmd({2, 30 + (i * 37) % 270, i % 2 ? 1 : -1}); });
    t.wave(7750, 6, 14, [](int i) { return cmd({1, i % 2 ? 700 : -60, 60 + i * 40, -1}); });
    t.at(7900, cmd({99, 160, 3, 8}));
    t.at(7950, cmd({6, 100}));
    t.at(7950, cmd({6, 230}));
    t.wave(8100, 8, 12, [](int) { return cmd({4, 200, 9}); });
    t.at(8350, cmd({200, 500, 330}));
    t.at(8400, cmd({99, 140, 2, 9}));
    // the boss, with its own music
    t.at(8700, std::string("1000 ") + BossMusicName);
    t.at(8700, cmd({100}));
    t.at(8700, cmd({999, 1}));
    t.at(8940, cmd({900}));
    t.at(9180, cmd({902}));
    return t.text();
}

}  // namespace content
