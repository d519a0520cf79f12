/*
 * Provides two fixed tables, one of rules for numbered sequences and one of picture file names.
 * Each is a local static, built on the first call and handed out by const reference, so all
 * callers share one copy. ruleFor searches the first table by index and returns a pointer into it,
 * valid until the program shuts down. The frame lists in the rules are put together by frameRange
 * and join while the table is built.
 */
#include "Rules.h"

namespace content {

std::vector<int> frameRange(int first, int last) {
    std::vector<int> v;
    // Both ends are included: (0, 3) gives 0, 1, 2, 3. If last is below first, the list is empty.
    for (int i = first; i <= last; ++i) v.push_back(i);
    return v;
}

namespace {

std::vector<int> join(std::vector<std::vector<int>> parts) {
    std::vector<int> v;
    // Appends the parts in the given order without sorting or removing duplicates. Joining 0 to 2
    // with 4 to 6 gives 0, 1, 2, 4, 5, 6, which leaves out frame 3.
    for (auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
}

}  // namespace

const std::vector<SequenceRule>& sequenceRules() {
    // The first number is the index that ruleFor matches, and it is not the position in the table:
    // 4 is absent, so index 5 is the fifth entry.
    static const std::vector<SequenceRule> rules = {
        {0, "player ship 1", 12, true, frameRange(0, 11), {}},
        {1, "player ship 2", 12, true, frameRange(0, 11), {}},
        {2, "rapid shot", 9, true, {0, 1}, {}},
        {3, "charged burst", 20, false, {0, 1}, {}},
        {5, "player missile", 32, false, frameRange(0, 31), {}},
        {6, "exhaust", 42, true, {}, {}},
        {7, "item carrier", 10, true, frameRange(0, 5), {}},
        {8, "engine flare", 7, false, {}, {}},
        {9, "explosion", 12, false, {}, {}},
        {10, "missile explosion", 12, true, {}, {}},
        {11, "smoke", 14, false, {}, {}},
        {12, "bomb", 1, false, {}, {}},
        {13, "enemy bullets", 26, true, join({frameRange(0, 3), {9, 10}, frameRange(16, 19), {25}}), {}},
        {14, "energy bolt", 32, true, frameRange(0, 31), {}},
        {15, "enemy missile", 32, true, frameRange(0, 31), {}},
        {16, "blast", 5, false, frameRange(0, 4), {}},
        {17, "laser", 12, false, {0, 1}, {}},
        {18, "spread shot", 10, true, {0, 1}, {}},
        {19, "power-up item", 16, true, {0}, {}},
        {20, "Fighter", 23, true, frameRange(0, 15), {}},
        {21, "Dart", 9, true, frameRange(0, 2), {}},
        {22, "Gunboat", 12, true, join({frameRange(0, 2), frameRange(4, 6)}), {}},
        {23, "Weaver", 9, true, frameRange(0, 4), {}},
        {24, "Cruiser", 11, true, frameRange(0, 5), {}},
        {25, "Sniper", 15, true, frameRange(0, 7), {}},
        {26, "Carrier", 6, true, frameRange(0, 4), {}},
        {48, "boss core", 4, true, {0}, {}},
        {49, "boss gun", 4, true, {0}, {}},
        {50, "boss joint", 4, false, {}, {}},
        {51, "boss arm", 5, true, frameRange(0, 3), {}},
        {52, "boss head", 4, true, frameRange(0, 3), {}},
        {60, "mote", 1, true, {}, {}},
        {127, "banners", 13, false, {}, {{10, 115, 25}, {11, 256, 48}, {12, 256, 48}}},
    };
    return rules;
}

const SequenceRule* ruleFor(int index) {
    // The loop variable must stay a reference, since its address is returned; a copy would be gone
    // after the return.
    for (const SequenceRule& r : sequenceRules())
        if (r.index == index) return &r;
    // An index without a rule, such as 4, ends here, so callers must check for null.
    return nullptr;
}

const std::vector<std::string>& pictureNames() {
    static const std::vector<std::string> names = {"cg\\loading.bmp", "cg\\title.bmp",  "cg\\Option.bmp",
                                                   "cg\\Select.bmp",  "cg\\Sel1.bmp",   "cg\\Sel2.bmp",
                                                   "cg\\Cursor.bmp",  "cg\\Number.bmp", "cg\\clear.bmp"};
    return names;
}

}  // namespace content
