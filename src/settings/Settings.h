// The settings file shared by the game and the configuration tool: five
// numbers, each followed by one blank, read with any white space between.
// A number that is not one, or lies outside the range of int, cannot be
// read: its field and those after it keep their defaults.
#pragma once

#include <cstdint>
#include <string>

// Bits of the flag word.
enum : uint16_t {
    MmxOff = 0x0002,          // "Use MMX Technology" / "Not Use MMX"
    MmxOn = 0x0004,           // "Use MMX Technology" / "Use MMX"
    FxOff = 0x0010,           // "FX Level" / "No FX"
    FxPlain = 0x0020,         // "FX Level" / "Not Use MMX"
    FxMmx = 0x0040,           // "FX Level" / "Use MMX"
    RenderSoftware = 0x1000,  // "Normal Sprite"
    RenderBlt = 0x2000,       // "Use DDraw Blt"
    RenderMixed = 0x4000,     // "Mixed Mode"
    RenderDirect3D = 0x8000,  // "Use Direct3D"
};

constexpr uint16_t DefaultFlags = 0x1022;
// The largest settings file read: five numbers need a few bytes.
constexpr size_t MaxSettingsFileBytes = size_t(1) << 20;
// The file's name for both programs: one name, so that the case-insensitive
// name mapping gives both the same file even where "Rigset.cfg" and
// "rigset.cfg" both exist.
constexpr const char* SettingsFileName = "rigset.cfg";

class Settings {
public:
    Settings() { setDefaults(); }
    virtual ~Settings() = default;

    // Reads the file; a missing file gives the defaults and a new default
    // file. A file that exists but cannot be read gives the defaults in
    // memory and is left untouched; problem then holds one line saying so
    // (empty otherwise). Always answers 1.
    int read(const std::string& path, std::string& problem);
    int read(const std::string& path);
    void setDefaults();
    // 1 when written, 0 when the file cannot be created. The new contents
    // replace the old file in one rename, so it is never left truncated.
    int write(const std::string& path) const;
    // The same, with the file and the reason in error when it fails.
    int write(const std::string& path, std::string& error) const;
    // The game's fall-backs and measurements, once the devices exist.
    // Defined with the game's start-up (shell/SettingsApply.cpp): Rigset
    // has no devices to measure.
    void apply();
    // The file's text for the current values.
    std::string fileText() const;

    int32_t mmxAvailable = 0;
    uint16_t flags = DefaultFlags;
    int32_t is555 = 0;
    int32_t soundAvailable = 0;
    int32_t soundPanning = 0;
    uint8_t soundMode = 1;
    uint8_t joystickCount = 0;
    int32_t player1Controller = 0;
    int32_t player2Controller = 0;
    int32_t musicOn = 1;
};

// 1 when the processor has MMX.
int hasMmx();
// The check the game's apply uses; tests put a machine without MMX here.
extern int (*mmxProbe)();
