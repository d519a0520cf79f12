/*
 * Converts preferences to a text of name and value lines and back, and reads and writes that text
 * as a file. Parsing a file and setting a single preference both go through applyEntry, which
 * checks a value before storing it; the search for keys given twice is separate, so that keys can
 * be changed one after another. readPreferences starts from the defaults and lets parsePreferences
 * lay the file's lines over them. When it answers Damaged, the caller has to pass that on as
 * keepOldAside, since writePreferences does not examine the old file itself.
 */
#include "settings/Preferences.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "platform/files.h"
#include "platform/scancodes.h"
#include "settings/KeyNames.h"

namespace {

using namespace platform;

constexpr const char* VersionWord = "varnak-preferences";

// Columns follow the Control enum, from up to button4. The sixteen keys must stay distinct, since
// parsePreferences falls back to this map when keys clash.
constexpr uint8_t gameKeys[2][KeyControls] = {
    {DikUp, DikDown, DikLeft, DikRight, DikV, DikB, DikN, DikM},
    {DikW, DikS, DikA, DikD, DikZ, DikX, DikC, DikF},
};

// Indexed by the Control enum. These words go into the file, so changing one makes the lines of
// existing files unknown; the labels below do not.
const char* const controlNames[KeyControls] = {"up", "down", "left", "right", "shot", "dash", "bomb", "button4"};
const char* const controlLabels[KeyControls] = {"UP", "DOWN", "LEFT", "RIGHT", "SHOT", "DASH", "BOMB", "BUTTON 4"};

std::string keyEntryName(int player, int control) {
    return "player" + std::to_string(player + 1) + "-" + controlNames[control];
}

// At most two digits reach stoi, so it cannot overflow or throw. level is already set when a value
// such as 11 is refused, so callers must look at the result first.
bool readLevel(const std::string& value, int& level) {
    if (value.empty() || value.size() > 2) return false;
    for (char c : value)
        if (c < '0' || c > '9') return false;
    level = std::stoi(value);
    return level <= MaxVolume;
}

// Two controls with one key: the first pair found, as "player 1's shot and
// player 2's shot".
bool sharedKey(const Preferences& p, std::string& error) {
    // Numbers all sixteen controls in one row: 12 is player 12 / 8 = 1, control 12 % 8 = 4, so
    // player2-shot. Starting b after a compares each pair once, across players as well as within
    // one.
    for (int a = 0; a < 2 * KeyControls; ++a)
        for (int b = a + 1; b < 2 * KeyControls; ++b) {
            const uint8_t key = p.keys[a / KeyControls][a % KeyControls];
            if (key == p.keys[b / KeyControls][b % KeyControls]) {
                error = "the key " + keyName(key) + " is given to both " + keyEntryName(a / KeyControls, a % KeyControls) +
                        " and " + keyEntryName(b / KeyControls, b % KeyControls);
                return true;
            }
        }
    return false;
}

// Applies one entry without looking at the other controls' keys.
bool applyEntry(Preferences& p, const std::string& name, const std::string& value, std::string& error) {
    if (name == "music-volume" || name == "effects-volume") {
        int level = 0;
        if (!readLevel(value, level)) {
            error = name + " is a number from 0 to " + std::to_string(MaxVolume) + ", not \"" + value + "\"";
            return false;
        }
        (name == "music-volume" ? p.musicVolume : p.effectsVolume) = level;
        return true;
    }
    if (name == "frame-counter") {
        if (value != "on" && value != "off") {
            error = "frame-counter is on or off, not \"" + value + "\"";
            return false;
        }
        p.frameCounter = value == "on";
        return true;
    }
    if (name == "display") {
        if (value != "full-screen" && value != "window") {
            error = "display is full-screen or window, not \"" + value + "\"";
            return false;
        }
        p.fullScreen = value == "full-screen";
        return true;
    }
    for (int player = 0; player < 2; ++player)
        for (int control = 0; control < KeyControls; ++control) {
            if (name != keyEntryName(player, control)) continue;
            const uint8_t key = keyNamed(value);
            // Caught before the bindableKey test, so that an unknown name and a known but reserved
            // key get different messages.
            if (!key) {
                error = "no key is named \"" + value + "\"";
                return false;
            }
            if (!bindableKey(key)) {
                error = keyName(key) + " cannot be given to a control (Escape and F1 to F12 are the game's own)";
                return false;
            }
            p.keys[player][control] = key;
            return true;
        }
    error = "no preference is named \"" + name + "\"";
    return false;
}

}  // namespace

const char* controlName(int control) { return control >= 0 && control < KeyControls ? controlNames[control] : ""; }
const char* controlLabel(int control) { return control >= 0 && control < KeyControls ? controlLabels[control] : ""; }

// keys has no initialiser of its own; without this call a new Preferences would hold indeterminate
// scan codes.
Preferences::Preferences() { defaultKeys(); }

void Preferences::defaultKeys() { std::memcpy(keys, gameKeys, sizeof keys); }

float volumeGain(int level) {
    // The formula alone would give level 0 a gain of about 0.03, not silence. Level 9 gives
    // 10^(-3/20), about 0.71, and level 1 about 0.04.
    if (level <= 0) return 0.0f;
    if (level >= MaxVolume) return 1.0f;
    return float(std::pow(10.0, -3.0 * double(MaxVolume - level) / 20.0));
}

// Each pair must be one that applyEntry accepts, as preferencesText writes them straight into the
// file. A scan code without a name would give an empty value, and its line would be refused on
// reading.
std::vector<std::pair<std::string, std::string>> preferenceEntries(const Preferences& p) {
    std::vector<std::pair<std::string, std::string>> out = {
        {"music-volume", std::to_string(p.musicVolume)},
        {"effects-volume", std::to_string(p.effectsVolume)},
        {"frame-counter", p.frameCounter ? "on" : "off"},
        {"display", p.fullScreen ? "full-screen" : "window"},
    };
    for (int player = 0; player < 2; ++player)
        for (int control = 0; control < KeyControls; ++control)
            out.emplace_back(keyEntryName(player, control), keyName(p.keys[player][control]));
    return out;
}

std::string preferencesText(const Preferences& p) {
    std::string text =
        "# Varnak's preferences, written by the game's Options menu and by rigset --set.\n"
        "# Volumes 0 to 10; frame-counter on or off; display full-screen or window;\n"
        "# keys by name (rigset --help lists the names).\n";
    text += std::string(VersionWord) + " " + std::to_string(PreferencesVersion) + "\n";
    for (const auto& [name, value] : preferenceEntries(p)) text += name + " " + value + "\n";
    return text;
}

bool parsePreferences(const std::string& text, Preferences& p, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool versioned = false;
    error.clear();
    // Keeps the first reason only; later bad lines do not replace it.
    auto fail = [&](const std::string& why) {
        if (error.empty()) error = std::to_string(number) + ": " + why;
    };
    while (std::getline(in, line)) {
        ++number;
        const size_t hash = line.find('#');
        // Cut before the line is split, so the comments that preferencesText puts above the
        // version line vanish and that line is still the first with words.
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string name, value, extra;
        if (!(words >> name)) continue;
        if (!versioned) {
            if (name != VersionWord || !(words >> value)) {
                fail(std::string("the file does not start with \"") + VersionWord + " " +
                     std::to_string(PreferencesVersion) + "\"");
                return false;
            }
            if (value != std::to_string(PreferencesVersion)) {
                fail("preferences of version " + value + "; this game reads version " +
                     std::to_string(PreferencesVersion));
                return false;
            }
            versioned = true;
            continue;
        }
        if (!(words >> value) || (words >> extra)) {
            fail("a line holds a name and one value");
            continue;
        }
        std::string why;
        if (!applyEntry(p, name, value, why)) fail(why);
    }
    if (!versioned) {
        fail(std::string("no \"") + VersionWord + "\" line");
        return false;
    }
    std::string why;
    // Looked for only now, because a file that swaps two keys shares one between its two lines.
    // Keys the file does not name count too: over the defaults, player1-up set to W clashes with
    // player 2's own W. The number reported is the last line's, as a clash belongs to no single
    // line.
    if (error.empty() && sharedKey(p, why)) {
        error = std::to_string(number) + ": " + why;
        // Keys that clash would make one control of the two dead.
        p.defaultKeys();
    }
    return error.empty();
}

PreferencesRead readPreferences(const std::string& path, Preferences& p, std::string& problem) {
    p = Preferences{};
    problem.clear();
    const std::string resolved = platform::resolvePath(path);
    struct stat entry;
    // lstat does not follow a link at the resolved name, so one found there is not taken for a
    // missing file. Errors other than ENOENT go on to readFile.
    if (::lstat(resolved.c_str(), &entry) != 0 && errno == ENOENT) return PreferencesRead::Missing;
    std::vector<uint8_t> bytes;
    std::string why;
    if (!platform::readFile(path, bytes, why, size_t(1) << 20)) {
        problem = "cannot read the preferences file " + resolved + " (" + why + "); using the defaults";
        return PreferencesRead::Damaged;
    }
    if (!parsePreferences(std::string(bytes.begin(), bytes.end()), p, why)) {
        // why begins with the line number, so the message reads PATH:LINE: reason.
        problem = resolved + ":" + why + "; using the defaults there, and the file is kept as " + resolved +
                  ".damaged when a preference is next saved";
        return PreferencesRead::Damaged;
    }
    return PreferencesRead::Read;
}

bool writePreferences(const std::string& path, const Preferences& p, bool keepOldAside, std::string& note,
                      std::string& error) {
    note.clear();
    const std::string resolved = platform::resolvePath(path);
    if (keepOldAside) {
        const std::string aside = resolved + ".damaged";
        // Must come before the write, which would replace the damaged file. ENOENT means there is
        // nothing to move; on another failure nothing is written.
        if (std::rename(resolved.c_str(), aside.c_str()) != 0 && errno != ENOENT) {
            error = "cannot keep the damaged preferences file " + resolved + " aside as " + aside + " (" +
                    std::strerror(errno) + "); the preferences are not saved";
            return false;
        }
        note = "the damaged preferences file is kept as " + aside;
    }
    if (!platform::writeFileAtomically(path, preferencesText(p))) {
        error = "cannot write the preferences file " + resolved;
        return false;
    }
    return true;
}

bool setPreference(Preferences& p, const std::string& name, const std::string& value, std::string& error) {
    // Works on a copy, so p stays as it was however far applyEntry gets before it fails.
    Preferences changed = p;
    if (!applyEntry(changed, name, value, error)) return false;
    p = changed;
    return true;
}

// To be asked after the last setPreference and before writePreferences, which does not check: a
// file whose only trouble is a shared key is still read back as Damaged.
bool keysClash(const Preferences& p, std::string& why) { return sharedKey(p, why); }

std::string preferencesFileBeside(const std::string& settingsFile) {
    // The slash is kept: "/a/b.cfg" gives "/a/varnak.prefs", and a bare file name gives
    // "varnak.prefs", relative to the current folder.
    const size_t slash = settingsFile.find_last_of('/');
    return slash == std::string::npos ? PreferencesFileName : settingsFile.substr(0, slash + 1) + PreferencesFileName;
}
