/*
 * Runs a game from files and leaves files behind: a key script supplies the controls, and a trace,
 * PNG frames and a replay can record what happened. open sets up whatever the options name,
 * beforeIteration moves the headless clock and the held controls on, and afterIteration writes the
 * trace and says whether to go on. finishReplay then gives the exit status of a recording or
 * playback. The shared logicStepCount ties it together, as script entries, trace lines and the
 * step limit are all measured against it. While open, the global stepReplay and the frame sink may
 * point into this object, so the destructor detaches both.
 */
#include "shell/ScriptedRun.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <unistd.h>

#include "objects/GameObject.h"
#include "objects/PlayerProfile.h"
#include "objects/Random.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/message.h"
#include "platform/platform.h"
#include "platform/scancodes.h"
#include "platform/screenshot.h"
#include "shell/FrameTick.h"
#include "shell/FrameTimer.h"
#include "state/GameState.h"

namespace {

constexpr size_t MaxKeysFileBytes = size_t(16) << 20;

struct NamedKey {
    const char* name;
    uint8_t code;
};

using namespace platform;

// Names must be in lower case here, because scanCodeForName lowers what it is given before
// comparing.
constexpr NamedKey namedKeys[] = {
    {"escape", DikEscape}, {"enter", DikReturn},    {"return", DikReturn}, {"space", DikSpace},
    {"up", DikUp},         {"down", DikDown},       {"left", DikLeft},     {"right", DikRight},
    {"tab", DikTab},       {"lshift", DikLShift},   {"rshift", DikRShift}, {"lctrl", DikLControl},
    {"lalt", DikLAlt},     {"f1", DikF1},           {"f2", DikF2},         {"f3", DikF3},
    {"f4", DikF4},         {"f5", DikF5},           {"f6", DikF6},         {"f7", DikF7},
    {"f8", DikF8},         {"f9", DikF9},           {"f10", DikF10},       {"f11", DikF11},
    {"f12", DikF12},
};

// A table, since scan codes follow the rows of the keyboard and not the alphabet.
constexpr uint8_t letterCodes[26] = {DikA, DikB, DikC, DikD, DikE, DikF, DikG, DikH, DikI, DikJ, DikK, DikL, DikM,
                                     DikN, DikO, DikP, DikQ, DikR, DikS, DikT, DikU, DikV, DikW, DikX, DikY, DikZ};

std::string lower(std::string s) {
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // for bytes above 127.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "joy1:up", "joy2:b9": sets the control in state; false if not a joystick name.
bool applyJoystickName(const std::string& name, HeldControls& held, int& joystickCount, bool& valid) {
    valid = true;
    // Six characters is "joy1:" and at least one more. Anything shorter, such as "joy1:", is left
    // to the keyboard table and ends up reported as an unknown key.
    if (name.size() < 6 || name.compare(0, 3, "joy") != 0 || name[4] != ':') return false;
    // "joy0:" gives -1 and "joy3:" gives 2. Both have the form of a joystick name, so they return
    // true with valid false and get the joystick message.
    const int index = name[3] - '1';
    if (index < 0 || index > 1) {
        valid = false;
        return true;
    }
    // Keeps the highest joystick named anywhere in the script: one that mentions only joy2 still
    // needs two joysticks.
    joystickCount = std::max(joystickCount, index + 1);
    platform::JoyState& s = held.joysticks[index];
    const std::string control = name.substr(5);
    // Directions on one axis share a field, so with "joy1:up joy1:down" on one line the later name
    // wins.
    if (control == "up") s.lY = -1000;
    else if (control == "down") s.lY = 1000;
    else if (control == "left") s.lX = -1000;
    else if (control == "right") s.lX = 1000;
    else if (control.size() >= 2 && control[0] == 'b') {
        char* end = nullptr;
        const long n = std::strtol(control.c_str() + 1, &end, 10);
        // Buttons are numbered from 1 in the script: "b9" sets rgbButtons[8]. "b0", "b33" and
        // "b9x" are refused, which also keeps the index inside 0 to 31.
        if (*end || n < 1 || n > 32) valid = false;
        else s.rgbButtons[n - 1] = 0x80;
    } else {
        valid = false;
    }
    return true;
}

// Writes the comma before the field, so the first field of an object must pass first = true or the
// line is not valid JSON.
void jsonNumber(std::FILE* f, const char* key, long long value, bool first = false) {
    std::fprintf(f, "%s\"%s\":%lld", first ? "" : ",", key, value);
}

// Nine significant digits read back as the same float; null for what JSON has
// no number for.
void jsonFloat(std::FILE* f, const char* key, float value) {
    if (std::isfinite(value)) std::fprintf(f, ",\"%s\":%.9g", key, double(value));
    else std::fprintf(f, ",\"%s\":null", key);
}

void jsonObject(std::FILE* f, const char* list, const GameObject& o) {
    // The list name opens the object, so every number after it can take its leading comma.
    std::fprintf(f, "{\"list\":\"%s\"", list);
    jsonNumber(f, "kind", o.kind);
    jsonFloat(f, "x", o.x);
    jsonFloat(f, "y", o.y);
    jsonFloat(f, "vx", o.vx);
    jsonFloat(f, "vy", o.vy);
    jsonNumber(f, "life", o.life);
    jsonNumber(f, "state", o.state);
    jsonNumber(f, "mode", o.mode);
    jsonNumber(f, "frame", o.frame);
    jsonNumber(f, "age", o.age);
    jsonNumber(f, "grace", o.grace);
    std::fputc('}', f);
}

// Every object of non-zero kind, the lists in their creation order.
void jsonObjects(std::FILE* f) {
    std::fputs(",\"objects\":[", f);
    bool first = true;
    for (int i = 0; i < ObjectListCount; ++i) {
        GameObject* head = objectLists[i];
        // The list is a ring: the walk starts after the head and ends on coming back to it, so an
        // empty list writes nothing.
        for (GameObject* o = head->next; o != head; o = o->next) {
            if (o->kind == KindListHead) continue;
            if (!first) std::fputc(',', f);
            first = false;
            jsonObject(f, objectListNames[i], *o);
        }
    }
    std::fputc(']', f);
}

// A missing player is written as null, so the profiles array keeps two entries and a reader can
// tell the players by position.
void jsonProfile(std::FILE* f, const PlayerProfile* p) {
    if (!p) {
        std::fputs("null", f);
        return;
    }
    std::fputc('{', f);
    jsonNumber(f, "player", p->playerNumber, true);
    jsonNumber(f, "character", p->character);
    jsonNumber(f, "score", p->score);
    jsonNumber(f, "weapon", p->weapon);
    jsonNumber(f, "optionCode", p->optionCode);
    jsonNumber(f, "power", p->power);
    jsonNumber(f, "optionPower", p->optionPower);
    jsonNumber(f, "gauge", p->gauge);
    jsonNumber(f, "gaugeMax", p->gaugeMax);
    jsonNumber(f, "lives", p->lives);
    jsonNumber(f, "bombs", p->bombs);
    jsonNumber(f, "continues", p->continues);
    std::fputc('}', f);
}

}  // namespace

// Returns 0 for an unknown name, which parseKeyScript turns into an error.
uint8_t scanCodeForName(const std::string& raw) {
    const std::string name = lower(raw);
    for (const NamedKey& k : namedKeys)
        if (name == k.name) return k.code;
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return letterCodes[name[0] - 'a'];
    // The codes of 1 to 9 are consecutive, so "4" is Dik1 + 3. The 0 key comes after 9 on the
    // keyboard and needs its own line below.
    if (name.size() == 1 && name[0] >= '1' && name[0] <= '9') return uint8_t(Dik1 + (name[0] - '1'));
    if (name == "0") return Dik0;
    return 0;
}

// Each line is a step number and the complete set of controls held from that step until the next
// entry. "120 left space" followed by "180" holds both for 60 steps and then releases everything.
// On an error the entries read so far stay in script, so the caller must not use it.
bool parseKeyScript(const std::string& text, const std::string& fileName, KeyScript& script, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    uint64_t lastStep = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string first;
        // Blank and comment-only lines make no entry but were counted above, so error messages
        // give the line number an editor shows.
        if (!(words >> first)) continue;
        auto fail = [&](const std::string& message) {
            error = fileName + ":" + std::to_string(lineNumber) + ": " + message;
            return false;
        };
        char* end = nullptr;
        errno = 0;
        const unsigned long long step = std::strtoull(first.c_str(), &end, 10);
        // strtoull would accept a sign and wrap "-1" to a huge step, so the first character must
        // be a digit; the *end test refuses trailing characters as in "12x".
        if (*end || !std::isdigit(static_cast<unsigned char>(first[0])))
            return fail("a line starts with the logic step number, not \"" + first + "\"");
        if (errno == ERANGE) return fail("the logic step " + first + " is larger than " + std::to_string(UINT64_MAX));
        // Equal steps are allowed. applyHeld moves past both entries at once, so the later line is
        // the one that counts.
        if (!script.entries.empty() && step < lastStep) return fail("steps must not go backwards");
        HeldControls held;
        held.step = step;
        std::string name;
        while (words >> name) {
            bool valid = true;
            if (applyJoystickName(lower(name), held, script.joystickCount, valid)) {
                if (!valid) return fail("unknown joystick control \"" + name + "\"");
                continue;
            }
            const uint8_t code = scanCodeForName(name);
            if (!code) return fail("unknown key \"" + name + "\"");
            held.keys.push_back(code);
        }
        lastStep = step;
        script.entries.push_back(std::move(held));
    }
    return true;
}

bool ScriptedRun::open(const GameOptions& options, std::string& error) {
    options_ = options;
    // The first beforeIteration measures elapsed time from here.
    if (platform::isHeadless()) iterationStart_ = platform::headless::currentTime();
    if (!options.keysFile.empty()) {
        // A keys file of hours of play is some hundred kilobytes.
        std::vector<uint8_t> bytes;
        std::string why;
        if (!platform::readFile(options.keysFile, bytes, why, MaxKeysFileBytes)) {
            error = options.keysFile + ": cannot open the keys file (" + why + ")";
            return false;
        }
        const std::string text(bytes.begin(), bytes.end());
        if (!parseKeyScript(text, options.keysFile, script_, error)) return false;
        // The count is known only after the whole script has been parsed.
        if (platform::isHeadless()) platform::headless::setJoystickCount(script_.joystickCount);
    }
    if (!options.traceFile.empty()) {
        // Written line by line, to be read while the game runs: opened in
        // place, never through a link.
        std::string why;
        trace_ = platform::openStreamedOutput(options.traceFile, why);
        if (!trace_) {
            error = options.traceFile + ": cannot create the trace file (" + why + ")";
            return false;
        }
    }
    if (!options.captureDir.empty()) {
        const std::string dir = options.captureDir;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const bool isFolder = std::filesystem::is_directory(dir, ec);
        if (!isFolder) {
            // When the path names a plain file, is_directory answers false without an error, so
            // the message needs a reason supplied here.
            if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
            error = dir + ": cannot create the capture folder (" + ec.message() + ")";
            return false;
        }
        // A folder that already existed may not be writable. Testing now stops the run before it
        // starts instead of at its first captured frame.
        if (::access(dir.c_str(), W_OK | X_OK) != 0) {
            error = dir + ": cannot write in the capture folder (" + std::strerror(errno) + ")";
            return false;
        }
        const long every = options.captureEvery;
        // The sink keeps this, which is why the destructor must remove it. With every at 10, the
        // frames with index 1, 11 and 21 are written.
        platform::headless::setFrameSink([this, dir, every](const platform::Surface& frame, uint64_t index) {
            if (captureFailed_ || (index - 1) % uint64_t(every) != 0) return;
            // Exactly enough for the longest index: 7 characters before it, 20 digits, 4 for the
            // extension and the closing zero.
            char name[32];
            std::snprintf(name, sizeof name, "/frame-%06llu.png", static_cast<unsigned long long>(index));
            std::string error;
            // One line for the first frame that cannot be written; the run
            // then ends and says so in its status.
            if (!platform::writePng(dir + name, frame, error)) {
                platform::printMessage(error);
                captureFailed_ = true;
            }
        });
    }
    // Comes after the other outputs are open, so a failure in any of them leaves stepReplay
    // untouched.
    if (!openReplay(error)) return false;
    // Entries for step 0 are thus held before the first iteration begins.
    applyHeld();
    return true;
}

// Recording wins when both files are named. The header of the present game is needed either way: a
// recording stores it, and a playback is compared with it.
bool ScriptedRun::openReplay(std::string& error) {
    if (options_.recordFile.empty() && options_.replayFile.empty()) return true;
    ReplayHeader here;
    if (!currentReplayHeader(here, error)) return false;
    if (!options_.recordFile.empty()) {
        recorder_ = std::make_unique<ReplayRecorder>(options_.recordFile, here);
        // stepReplay is a bare pointer; recorder_ keeps ownership, and finishReplay or the
        // destructor clears the pointer.
        stepReplay = recorder_.get();
        return true;
    }
    const std::string& name = options_.replayFile;
    std::vector<uint8_t> bytes;
    std::string why;
    if (!platform::readFile(name, bytes, why)) {
        error = name + ": cannot read the replay (" + why + ")";
        return false;
    }
    ReplayData data;
    if (!decodeReplay(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), data, why)) {
        error = name + ": not a usable replay: " + why;
        return false;
    }
    if (const std::string mismatch = replayMismatch(data.header, here); !mismatch.empty()) {
        error = name + ": " + mismatch;
        return false;
    }
    // A replay without digests can still be watched, but verifying it would pass without having
    // compared anything.
    if (options_.verify) {
        if (const std::string why = unverifiableReason(data); !why.empty()) {
            error = name + ": cannot be verified: " + why;
            return false;
        }
    }
    player_ = std::make_unique<ReplayPlayer>(std::move(data), options_.verify);
    stepReplay = player_.get();
    return true;
}

// Returns 0 or 1 as the run's status. It detaches the recorder or player first, so no later step
// reaches it, but keeps the object for the questions below.
int ScriptedRun::finishReplay() {
    if (stepReplay == recorder_.get() || stepReplay == player_.get()) stepReplay = nullptr;
    if (recorder_) {
        std::string error;
        // No logic step was recorded, so no file is written, and that is no failure.
        if (recorder_->steps() == 0) return 0;
        if (!recorder_->finish(error)) {
            platform::printMessage(error);
            return 1;
        }
        return 0;
    }
    if (!player_) return 0;
    const std::string& name = options_.replayFile;
    if (!player_->difference().empty()) {
        platform::printMessage(name + ": the replay differs at " + player_->difference());
        // A difference is always printed but fails the run only when verifying.
        return options_.verify ? 1 : 0;
    }
    // Stopping early is an error only if the step limit did not cause it. With a limit of 600 on a
    // replay of 1000 steps, reaching step 600 is a success; a game that ends by itself at step 400
    // is not.
    if (player_->played() < player_->steps() && options_.verify &&
        (options_.steps < 0 || logicStepCount < uint64_t(options_.steps))) {
        platform::printMessage(name + ": the game ended at step " + std::to_string(player_->played()) +
                               ", the replay goes on to step " + std::to_string(player_->steps()));
        return 1;
    }
    if (options_.verify) std::printf("replay verified: %u steps\n", player_->played());
    return 0;
}

// May be called again: once trace_ is null it only repeats the earlier result. fclose is checked
// because buffered output can fail as late as here, and traceFailed_ keeps the message to one.
bool ScriptedRun::closeTrace() {
    if (!trace_) return !traceFailed_;
    const bool closed = std::fclose(trace_) == 0;
    trace_ = nullptr;
    if (!closed && !traceFailed_) {
        platform::printMessage(options_.traceFile + ": cannot write the trace (" + std::strerror(errno) + ")");
        traceFailed_ = true;
    }
    return !traceFailed_;
}

ScriptedRun::~ScriptedRun() {
    if (stepReplay && (stepReplay == recorder_.get() || stepReplay == player_.get())) stepReplay = nullptr;
    closeTrace();
    platform::headless::setFrameSink(nullptr);
}

// With entries at steps 0, 60 and 120 and logicStepCount at 75, nextEntry_ stops at 2 and the
// entry for step 60 is held. The index only moves forward, so the step count must not fall during
// a run.
void ScriptedRun::applyHeld() {
    if (!platform::isHeadless()) return;
    // The latest entry whose step has come.
    while (nextEntry_ < script_.entries.size() && script_.entries[nextEntry_].step <= logicStepCount) ++nextEntry_;
    // Before the first entry's step the controls are left as they are.
    if (nextEntry_ == 0) return;
    const HeldControls& held = script_.entries[nextEntry_ - 1];
    // An entry is the whole set of held keys, so those of the previous entry must go first.
    platform::headless::releaseAllKeys();
    for (uint8_t code : held.keys) platform::headless::setKey(code, true);
    for (int j = 0; j < 2; ++j) platform::headless::setJoystickState(j, held.joysticks[j]);
}

void ScriptedRun::beforeIteration() {
    // The clock moves before the controls are set and the iteration runs.
    if (platform::isHeadless()) beginHeadlessIteration(iterationStart_);
    applyHeld();
}

void beginHeadlessIteration(uint32_t& started) {
    // The last iteration's presents moved the clock already; it lasts
    // HeadlessIterationMs or as long as they took.
    const uint32_t elapsed = platform::headless::currentTime() - started;
    // Adds only what is missing from the iteration's minimum length. The unsigned difference stays
    // right when the millisecond counter wraps past zero.
    if (elapsed < HeadlessIterationMs) platform::headless::advanceTime(HeadlessIterationMs - elapsed);
    started = platform::headless::currentTime();
}

// Writes one JSON object on one line, so a reader can take the file line by line. trace_ must be
// open; afterIteration checks that.
bool ScriptedRun::writeTrace() {
    std::fputc('{', trace_);
    jsonNumber(trace_, "step", (long long)logicStepCount, true);
    jsonNumber(trace_, "scene", game.scene);
    jsonNumber(trace_, "sceneFrame", game.sceneFrame);
    jsonNumber(trace_, "drawFrame", game.drawFrame);
    jsonNumber(trace_, "paused", game.paused);
    jsonNumber(trace_, "stageTime", game.stageTime);
    jsonNumber(trace_, "scriptHold", game.scriptHold);
    jsonNumber(trace_, "fps", frameTimer.fps);
    jsonNumber(trace_, "rand", varnak::randCallCount());
    std::fputs(",\"profiles\":[", trace_);
    jsonProfile(trace_, playerProfile[0].get());
    std::fputc(',', trace_);
    jsonProfile(trace_, playerProfile[1].get());
    std::fputc(']', trace_);
    if (options_.traceObjects) jsonObjects(trace_);
    std::fputs("}\n", trace_);
    // Every line reaches the file or the run ends: a trace that misses
    // lines is no record of the run.
    return std::fflush(trace_) == 0 && !std::ferror(trace_);
}

bool ScriptedRun::afterIteration() {
    // An iteration that ran no logic step writes nothing. The count advances even without a trace.
    while (tracedSteps_ < logicStepCount) {
        ++tracedSteps_;
        if (trace_ && !traceFailed_ && !writeTrace()) {
            platform::printMessage(options_.traceFile + ": cannot write the trace (" + std::strerror(errno) + ")");
            traceFailed_ = true;
        }
    }
    if (captureFailed_ || traceFailed_) return false;
    // A finished replay ends the run; when verifying, so does the first difference.
    if (player_ && player_->finished()) return false;
    // A negative step option means no limit.
    return options_.steps < 0 || logicStepCount < uint64_t(options_.steps);
}
