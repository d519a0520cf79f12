// What the engine needs of each sprite sequence it draws: the frame count,
// whether derived frames must exist, and which frames must carry box 0.
// The generator builds to this table and the checker checks against it.
#pragma once

#include <string>
#include <vector>

namespace content {

struct FrameSize {
    int frame, width, height;
};

struct SequenceRule {
    int index;
    const char* name;
    int minFrames;
    bool derived;           // derived frames on every frame
    std::vector<int> boxed; // frames that need box 0
    std::vector<FrameSize> exactSizes;
};

const std::vector<SequenceRule>& sequenceRules();
const SequenceRule* ruleFor(int index);
std::vector<int> frameRange(int first, int last);

// Names of the files the game opens at start, besides the sequence file.
const std::vector<std::string>& pictureNames();

constexpr const char* SequenceFileName = "sprite\\stage1c.txt";
constexpr const char* ScriptFileName = "stage1script.txt";
constexpr const char* StageMusicName = "music\\stage1.mid";
constexpr const char* BossMusicName = "music\\boss.mid";
constexpr const char* EndingMusicName = "music\\ending.mid";

}  // namespace content
