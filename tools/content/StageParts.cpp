#include "StageParts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace content {

namespace {

// The shots a class fires if no one shoots it down, as the game's classes
// fire them: (step of its life, how many steps the shot stays in the game
// until it leaves past the edges).
struct Volley {
    const char* kind;
    std::vector<int> at;  // ages at which it fires
    int lasts;            // steps a shot flies before it is gone
};

// A Fighter fires an aimed shot (3 px a step) every 120 steps while it
// chases and leaves, about 10 s.
Volley fighterFire() {
    Volley v{"aimed", {}, 200};
    for (int age = 120; age <= 600; age += 120) v.at.push_back(age);
    return v;
}

// A Gunboat fires up or down (2 px a step) every 30 steps until it has
// crossed: 120 steps creeping in, then 660 px at its speed.
Volley gunboatFire(int vx) {
    Volley v{"up/down", {}, 140};
    const int life = 120 + 660 / std::max(1, std::abs(vx));
    for (int age = 30; age <= life; age += 30) v.at.push_back(age);
    return v;
}

// A Sniper brakes in for 70 steps, fires once, then sweeps its gun for 170
// steps with a shot (5 px a step) every 10.
Volley sniperFire() {
    Volley v{"swept", {70}, 120};
    for (int t = 2; t < 170; t += 10) v.at.push_back(70 + t);
    return v;
}

std::string clockText(int steps) {
    char b[16];
    std::snprintf(b, sizeof b, "%d:%02d", steps / 3600, steps / 60 % 60);
    return b;
}

}  // namespace

std::vector<StagePart> stageParts(const std::vector<ScriptRecord>& records) {
    // The parts end at the held fights and the boss.
    std::vector<int> ends;
    int end = 0;
    for (const ScriptRecord& r : records) {
        if (r.command == 5 || r.command == 7 || r.command == 100) {
            if (ends.empty() || ends.back() != r.time) ends.push_back(r.time);
            if (r.command == 100) break;
        }
        if (r.command == 902) end = r.time;
    }
    if (ends.empty()) ends.push_back(end);
    std::vector<StagePart> parts;
    int from = 0;
    for (int to : ends) {
        StagePart p;
        p.from = from;
        p.to = to;
        parts.push_back(p);
        from = to;
    }
    // Shots in the game at each step of the clock, if none is shot down.
    std::vector<int> delta(size_t(std::max(ends.back(), 1)) + 2000, 0);
    int scenery = 0;
    size_t part = 0;
    int lastEnemy = 0;
    for (const ScriptRecord& r : records) {
        if (r.time >= ends.back()) break;
        while (part + 1 < parts.size() && r.time >= parts[part].to) {
            StagePart& done = parts[part];
            done.longestRest = std::max(done.longestRest, done.to - std::max(lastEnemy, done.from));
            ++part;
            parts[part].scenery.push_back(scenery);
        }
        StagePart& p = parts[part];
        if (p.scenery.empty()) p.scenery.push_back(scenery);
        if (r.command == 1001) {
            scenery = r.arguments[0];
            if (p.scenery.back() != scenery) p.scenery.push_back(scenery);
            continue;
        }
        const bool enemy = (r.command >= 1 && r.command <= 7) || r.command == 98;
        if (!enemy) continue;
        if (r.command != 5 && r.command != 7) ++p.enemies;
        if (r.time - lastEnemy > p.longestRest && r.time > p.from) p.longestRest = r.time - std::max(lastEnemy, p.from);
        lastEnemy = r.time;
        Volley v;
        if (r.command == 1) v = fighterFire();
        else if (r.command == 3) v = gunboatFire(r.arguments[1]);
        else if (r.command == 6) v = sniperFire();
        else continue;
        for (int age : v.at) {
            const size_t at = size_t(r.time + age);
            if (at >= delta.size()) continue;
            ++p.shots[v.kind];
            ++delta[at];
            if (at + size_t(v.lasts) < delta.size()) --delta[at + size_t(v.lasts)];
        }
    }
    parts[part].longestRest = std::max(parts[part].longestRest, parts[part].to - std::max(lastEnemy, parts[part].from));
    // Means over each part and over its 20-s windows.
    int onScreen = 0;
    std::vector<int> level(delta.size());
    for (size_t t = 0; t < delta.size(); ++t) level[t] = onScreen += delta[t];
    for (StagePart& p : parts) {
        long sum = 0;
        for (int t = p.from; t < p.to; ++t) sum += level[size_t(t)];
        p.meanShots = p.to > p.from ? double(sum) / (p.to - p.from) : 0;
        p.leastWindow = -1;
        for (int w = p.from; w + 1200 <= p.to; w += 1200) {
            long s = 0;
            for (int t = w; t < w + 1200; ++t) s += level[size_t(t)];
            const double mean = double(s) / 1200;
            if (p.leastWindow < 0 || mean < p.leastWindow) p.leastWindow = mean;
        }
        if (p.scenery.empty()) p.scenery.push_back(scenery);
    }
    return parts;
}

std::vector<std::string> describeParts(const std::string& file, const std::vector<StagePart>& parts) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < parts.size(); ++i) {
        const StagePart& p = parts[i];
        const double minutes = double(p.to - p.from) / 3600;
        std::string fire;
        for (const auto& [kind, n] : p.shots) {
            char b[48];
            std::snprintf(b, sizeof b, "%s%.0f %s", fire.empty() ? "" : ", ", minutes > 0 ? n / minutes : 0.0, kind.c_str());
            fire += b;
        }
        std::string sets;
        for (int s : p.scenery) sets += (sets.empty() ? "" : " then ") + std::to_string(s);
        char line[400];
        std::snprintf(line, sizeof line,
                      "%s: part %zu (%s-%s): %.0f enemies a minute; fire a minute if none is shot down: %s; "
                      "%.1f shots in the air on average%s; longest rest %.1f s; scenery set %s",
                      file.c_str(), i + 1, clockText(p.from).c_str(), clockText(p.to).c_str(),
                      minutes > 0 ? p.enemies / minutes : 0.0, fire.empty() ? "none" : fire.c_str(), p.meanShots,
                      p.leastWindow >= 0 ? (", least over 20 s " + std::to_string(int(p.leastWindow * 10) / 10) + "." +
                                            std::to_string(int(p.leastWindow * 10) % 10))
                                               .c_str()
                                         : "",
                      p.longestRest / 60.0, sets.c_str());
        lines.push_back(line);
    }
    return lines;
}

}  // namespace content
