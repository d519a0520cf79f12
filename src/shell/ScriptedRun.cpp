#include "shell/ScriptedRun.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <sstream>

#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/FrameTick.h"
#include "shell/FrameTimer.h"
#include "shell/GameState.h"

namespace {

struct NamedKey {
    const char* name;
    uint8_t code;
};

constexpr NamedKey namedKeys[] = {
    {"escape", 0x01}, {"enter", 0x1C}, {"return", 0x1C}, {"space", 0x39}, {"up", 0xC8},
    {"down", 0xD0},   {"left", 0xCB},  {"right", 0xCD},  {"tab", 0x0F},   {"lshift", 0x2A},
    {"rshift", 0x36}, {"lctrl", 0x1D}, {"lalt", 0x38},   {"f1", 0x3B},    {"f2", 0x3C},
    {"f3", 0x3D},     {"f4", 0x3E},    {"f5", 0x3F},     {"f6", 0x40},    {"f7", 0x41},
    {"f8", 0x42},     {"f9", 0x43},    {"f10", 0x44},
};

// Scan codes of the letters A..Z and the digits 1..9, 0.
constexpr uint8_t letterCodes[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                     0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "joy1:up", "joy2:b9": sets the control in state; false if not a joystick name.
bool applyJoystickName(const std::string& name, HeldControls& held, int& joystickCount, bool& valid) {
    valid = true;
    if (name.size() < 6 || name.compare(0, 3, "joy") != 0 || name[4] != ':') return false;
    const int index = name[3] - '1';
    if (index < 0 || index > 1) {
        valid = false;
        return true;
    }
    joystickCount = std::max(joystickCount, index + 1);
    platform::JoyState& s = held.joysticks[index];
    const std::string control = name.substr(5);
    if (control == "up") s.lY = -1000;
    else if (control == "down") s.lY = 1000;
    else if (control == "left") s.lX = -1000;
    else if (control == "right") s.lX = 1000;
    else if (control.size() >= 2 && control[0] == 'b') {
        char* end = nullptr;
        const long n = std::strtol(control.c_str() + 1, &end, 10);
        if (*end || n < 1 || n > 32) valid = false;
        else s.rgbButtons[n - 1] = 0x80;
    } else {
        valid = false;
    }
    return true;
}

void jsonNumber(std::FILE* f, const char* key, long long value, bool first = false) {
    std::fprintf(f, "%s\"%s\":%lld", first ? "" : ",", key, value);
}

}  // namespace

uint8_t scanCodeForName(const std::string& raw) {
    const std::string name = lower(raw);
    for (const NamedKey& k : namedKeys)
        if (name == k.name) return k.code;
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return letterCodes[name[0] - 'a'];
    if (name.size() == 1 && name[0] >= '1' && name[0] <= '9') return uint8_t(0x02 + (name[0] - '1'));
    if (name == "0") return 0x0B;
    return 0;
}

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
        if (!(words >> first)) continue;
        auto fail = [&](const std::string& message) {
            error = fileName + ":" + std::to_string(lineNumber) + ": " + message;
            return false;
        };
        char* end = nullptr;
        errno = 0;
        const unsigned long long step = std::strtoull(first.c_str(), &end, 10);
        if (*end || !std::isdigit(static_cast<unsigned char>(first[0])))
            return fail("a line starts with the logic step number, not \"" + first + "\"");
        if (errno == ERANGE) return fail("the logic step " + first + " is larger than " + std::to_string(UINT64_MAX));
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
    if (!options.keysFile.empty()) {
        std::FILE* f = std::fopen(options.keysFile.c_str(), "r");
        if (!f) {
            error = options.keysFile + ": cannot open the keys file";
            return false;
        }
        std::string text;
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
        if (!parseKeyScript(text, options.keysFile, script_, error)) return false;
        if (platform::isHeadless()) platform::headless::setJoystickCount(script_.joystickCount);
    }
    if (!options.traceFile.empty()) {
        trace_ = std::fopen(options.traceFile.c_str(), "w");
        if (!trace_) {
            error = options.traceFile + ": cannot create the trace file";
            return false;
        }
    }
    if (!options.captureDir.empty()) {
        const std::string dir = options.captureDir;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (!std::filesystem::is_directory(dir)) {
            if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
            error = dir + ": cannot create the capture folder (" + ec.message() + ")";
            return false;
        }
        const long every = options.captureEvery;
        platform::headless::setFrameSink([this, dir, every](const platform::Surface& frame, uint64_t index) {
            if (captureFailed_ || (index - 1) % uint64_t(every) != 0) return;
            char name[32];
            std::snprintf(name, sizeof name, "/frame-%06llu.png", static_cast<unsigned long long>(index));
            std::string error;
            // One line for the first frame that cannot be written; the run
            // then ends and says so in its status.
            if (!platform::writePng(dir + name, frame, error)) {
                std::fprintf(stderr, "varnak: %s\n", error.c_str());
                captureFailed_ = true;
            }
        });
    }
    applyHeld();
    return true;
}

ScriptedRun::~ScriptedRun() {
    if (trace_) std::fclose(trace_);
    platform::headless::setFrameSink(nullptr);
}

void ScriptedRun::applyHeld() {
    if (!platform::isHeadless()) return;
    // The latest entry whose step has come.
    while (nextEntry_ < script_.entries.size() && script_.entries[nextEntry_].step <= logicStepCount) ++nextEntry_;
    if (nextEntry_ == 0) return;
    const HeldControls& held = script_.entries[nextEntry_ - 1];
    platform::headless::releaseAllKeys();
    for (uint8_t code : held.keys) platform::headless::setKey(code, true);
    for (int j = 0; j < 2; ++j) platform::headless::setJoystickState(j, held.joysticks[j]);
}

void ScriptedRun::beforeIteration() {
    if (platform::isHeadless()) platform::headless::advanceTime(HeadlessIterationMs);
    applyHeld();
}

void ScriptedRun::writeTrace() {
    std::fputc('{', trace_);
    jsonNumber(trace_, "step", (long long)logicStepCount, true);
    jsonNumber(trace_, "scene", game.scene);
    jsonNumber(trace_, "sceneFrame", game.sceneFrame);
    jsonNumber(trace_, "drawFrame", game.drawFrame);
    jsonNumber(trace_, "paused", game.paused);
    jsonNumber(trace_, "stageTime", game.stageTime);
    jsonNumber(trace_, "scriptHold", game.scriptHold);
    jsonNumber(trace_, "fps", frameTimer.fps);
    std::fputs("}\n", trace_);
    std::fflush(trace_);
}

bool ScriptedRun::afterIteration() {
    while (tracedSteps_ < logicStepCount) {
        ++tracedSteps_;
        if (trace_) writeTrace();
    }
    if (captureFailed_) return false;
    return options_.steps < 0 || logicStepCount < uint64_t(options_.steps);
}
