// Recorded games: the input of both players for every logic step, what
// followed each step (drawn frames, F5's banner), and a digest of the game
// state every 60 steps, so that a replay shows at its first differing digest
// where a game went its own way.
//
// File layout (little-endian; varint: 7 bits a byte, low bits first):
//   "VRPL", u16 format version, u16 logic steps per second,
//   u16 rules version, u16 0,
//   32 bytes SHA-256 of the content folder's game files,
//   u32 steps, u32 runs, u32 digests, u32 body bytes, u32 table bytes,
//   body: runs of equal steps (varint length, varint step XOR the last
//         run's step, varint draws | (banner + 1) << 8), then digests
//         (varint step - last digest's step, varint generator count,
//         varint scene, varint objects, u32 x 4 hashes),
//   the high-score tables as they stood when the recording began (the
//   text of their file),
//   u32 CRC-32 of everything before it.
// Format 1 had neither the rules version (its games follow rules 1) nor
// the tables.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "audio_input/Input.h"
#include "shell/FrameTick.h"

constexpr uint16_t ReplayFormatVersion = 2;
// The rules a recorded game's course follows. Every change that makes the
// same input play another game raises it, and replays of other rules are
// refused rather than played into a wrong result.
//   1: the game as first built.
//   2: a continue is taken only by a fire press begun during the count-down;
//      a game that made the high-score table goes to the name entry.
constexpr uint16_t ReplayRulesVersion = 2;
// Bigger tables are no tables of this game.
constexpr uint32_t ReplayMaxTableBytes = 65536;
constexpr uint32_t ReplayDigestEvery = 60;
// The longest replay recorded or played: four hours at 60 steps a second.
// A stage takes six minutes; a file claiming billions of steps would keep
// a headless check busy for days.
constexpr uint32_t MaxReplaySteps = 4 * 60 * 60 * 60;

// One logic step: its input and pause, then what followed it.
struct ReplayStep {
    InputSample input;
    bool paused = false;
    uint8_t draws = 0;          // frames drawn before the next step
    int16_t bannerBefore = -1;  // F5's banner came before this draw (-1: none)
    bool operator==(const ReplayStep&) const = default;
};

struct ReplayRun {
    uint32_t length = 0;
    ReplayStep step;
};

// The game state after a step: the generator's count and every object's
// kind (with its list), position, life and state, each as a hash.
struct StateDigest {
    uint32_t step = 0;
    uint32_t randCount = 0;
    uint32_t scene = 0;
    uint32_t objects = 0;
    uint32_t kinds = 0, positions = 0, lives = 0, states = 0;
    bool operator==(const StateDigest&) const = default;
};

using ContentDigest = std::array<uint8_t, 32>;

// What makes a game's course besides the input: the content, and the one
// setting that changes it, the logic rate (the render mode, FX level, pixel
// layout, sound and controllers change only pictures and sound, or which
// device the recorded input came from).
struct ReplayHeader {
    uint16_t version = ReplayFormatVersion;
    uint16_t logicRate = 60;
    uint16_t rules = ReplayRulesVersion;
    ContentDigest content{};
    // Whether a game's end goes to the name entry depends on the tables, so
    // a replay plays against the tables it was recorded with.
    std::string scoreTables;
};

struct ReplayData {
    ReplayHeader header;
    uint32_t steps = 0;
    std::vector<ReplayRun> runs;
    std::vector<StateDigest> digests;
};

std::string encodeReplay(const ReplayData& replay);
// False with the reason in why ("truncated: ...", "corrupt: ...", "too
// long: ...") when the bytes are not a whole replay of this format, or one
// of more than MaxReplaySteps steps. checkSum false skips the
// CRC (the fuzzer's way into the body).
bool decodeReplay(std::string_view bytes, ReplayData& replay, std::string& why, bool checkSum = true);
// Empty when the replay has a digest to check (the recorder writes one
// every 60 steps and one after the last), else why it cannot be verified.
std::string unverifiableReason(const ReplayData& replay);
// The steps as a flat list (tests).
std::vector<ReplayStep> expandRuns(const ReplayData& replay);
void setSteps(ReplayData& replay, const std::vector<ReplayStep>& steps);

StateDigest takeStateDigest(uint32_t step);
// "the generator's count (recorded 10, played 12), the objects' positions"
std::string describeDifference(const StateDigest& recorded, const StateDigest& played);

// SHA-256 over the game files of the content folder (the working
// directory): cg/, sprite/, sound/, music/ and stage1script.txt, not the
// settings or the log. False with a message naming the file that cannot be
// read.
bool contentDigest(ContentDigest& digest, std::string& error);
// The header of a game started now.
bool currentReplayHeader(ReplayHeader& header, std::string& error);
// Empty when a replay with header can be played here, else why not.
std::string replayMismatch(const ReplayHeader& recorded, const ReplayHeader& here);

class ReplayRecorder final : public StepReplay {
public:
    // Records at most maxSteps steps; the game goes on unrecorded after
    // them, with one line saying so.
    ReplayRecorder(std::string path, const ReplayHeader& header, uint32_t maxSteps = MaxReplaySteps);
    bool playing() const override { return false; }
    void beginStep(bool& paused) override;
    void endStep() override;
    void frameDrawn() override;
    void debugBannerRaised() override;
    // Writes the file (temporary file and rename); false with a message.
    bool finish(std::string& error);
    uint32_t steps() const { return data_.steps; }

private:
    void pushCurrent();

    std::string path_;
    uint32_t maxSteps_;
    bool full_ = false;
    ReplayData data_;
    ReplayStep current_;
    bool haveCurrent_ = false;
    // The state as the last step left it, before the frames drawn after it
    // (drawing may use the generator), as a player checks it.
    StateDigest lastStepState_;
};

class ReplayPlayer final : public StepReplay {
public:
    ReplayPlayer(ReplayData data, bool verify);
    bool playing() const override { return true; }
    bool stepReady() override { return !viewerHeld_ && !finished(); }
    void viewerKeys() override;
    void beginStep(bool& paused) override;
    void endStep() override;
    int drawsAfterStep() const override { return current_.draws; }
    int bannerBefore() const override { return current_.bannerBefore; }

    bool finished() const { return played_ >= data_.steps || (verify_ && !difference_.empty()); }
    uint32_t played() const { return played_; }
    uint32_t steps() const { return data_.steps; }
    // The first differing digest, "" while none.
    const std::string& difference() const { return difference_; }

private:
    ReplayData data_;
    bool verify_;
    size_t run_ = 0;
    uint32_t usedOfRun_ = 0;
    size_t nextDigest_ = 0;
    uint32_t played_ = 0;
    ReplayStep current_;
    std::string difference_;
    bool viewerHeld_ = false;
    bool escapeWasDown_ = false;
};
