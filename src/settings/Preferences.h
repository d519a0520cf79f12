// The player's preferences, in a file of their own beside the settings
// file (which keeps its five numbers): volumes, the frame counter, window
// or full screen, and both players' keys. A readable text of "name value"
// lines under a version line; written by the options menu and by
// rigset --set, read by both programs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr const char* PreferencesFileName = "varnak.prefs";
constexpr int PreferencesVersion = 1;

// The keyboard controls of a player that can be given other keys: the key
// map's entries 0 to 7.
constexpr int KeyControls = 8;
enum : int {
    ControlUp = 0,
    ControlDown = 1,
    ControlLeft = 2,
    ControlRight = 3,
    ControlShot = 4,
    ControlDash = 5,
    ControlBomb = 6,
    ControlButton4 = 7,
};
// "up", "down", ..., "button4": the names in the file and on rigset's
// command line ("player1-shot").
const char* controlName(int control);
// "SHOT", ...: what the menu shows.
const char* controlLabel(int control);

constexpr int MaxVolume = 10;

struct Preferences {
    int musicVolume = MaxVolume;    // 0 (silent) to 10 (full)
    int effectsVolume = MaxVolume;
    bool frameCounter = true;       // the FPS text, as the game has always drawn it
    bool fullScreen = true;
    uint8_t keys[2][KeyControls];   // scan codes, per player

    Preferences();
    bool operator==(const Preferences&) const = default;
    // The game's own key map for both players.
    void defaultKeys();
};

// Gain of a volume level: 1 at 10, 3 dB less each step down, 0 at 0.
float volumeGain(int level);

std::string preferencesText(const Preferences& p);

// Parses the file's text into p, starting from what p holds. False when a
// line cannot be used, with "LINE: why" for the first such line in error;
// the lines that can be used still apply.
bool parsePreferences(const std::string& text, Preferences& p, std::string& error);

enum class PreferencesRead {
    Read,     // the file was there and whole
    Missing,  // no file: the defaults
    Damaged,  // there but unreadable or not whole: problem says why
};
// Reads path into p (defaults first). Damaged: problem holds one line naming
// the file.
PreferencesRead readPreferences(const std::string& path, Preferences& p, std::string& problem);

// Writes p to path atomically. A file that was read as damaged is first
// kept aside (path + ".damaged"), never overwritten unseen: note then says
// where it went. False, with the reason in error, when nothing was written.
bool writePreferences(const std::string& path, const Preferences& p, bool keepOldAside, std::string& note,
                      std::string& error);

// One preference by its name, as rigset --set and --print know them.
// False with the reason in error for an unknown name or value (p is then
// unchanged). Keys are not compared with the other controls' here, so
// that two keys can be swapped one at a time: keysClash says.
bool setPreference(Preferences& p, const std::string& name, const std::string& value, std::string& error);
// True, with the two controls named in why, when two controls share a key.
bool keysClash(const Preferences& p, std::string& why);
// Every preference as (name, value), in the file's order.
std::vector<std::pair<std::string, std::string>> preferenceEntries(const Preferences& p);

// The preferences file beside a settings file.
std::string preferencesFileBeside(const std::string& settingsFile);
