#include "settings/Settings.h"

#include <cstdio>

#include "platform/cpu.h"
#include "platform/files.h"

void Settings::setDefaults() {
    flags = DefaultFlags;
    soundMode = 1;
    musicOn = 1;
    player1Controller = 0;
    player2Controller = 0;
}

int Settings::read(const std::string& path) {
    std::FILE* f = platform::openFile(path, "r");
    if (!f) {
        setDefaults();
        write(path);
        return 1;
    }
    // Each number that cannot be read leaves its field at the default; the
    // first unreadable token also stops the numbers after it.
    Settings defaults;
    int value = 0;
    flags = std::fscanf(f, "%d", &value) == 1 ? uint16_t(value) : defaults.flags;
    soundMode = std::fscanf(f, "%d", &value) == 1 ? uint8_t(value) : defaults.soundMode;
    musicOn = std::fscanf(f, "%d", &value) == 1 ? value : defaults.musicOn;
    player1Controller = std::fscanf(f, "%d", &value) == 1 ? value : defaults.player1Controller;
    player2Controller = std::fscanf(f, "%d", &value) == 1 ? value : defaults.player2Controller;
    std::fclose(f);
    return 1;
}

std::string Settings::fileText() const {
    char text[96];
    std::snprintf(text, sizeof text, "%d %d %d %d %d ", int(flags), int(soundMode), int(musicOn),
                  int(player1Controller), int(player2Controller));
    return text;
}

int Settings::write(const std::string& path) const {
    return platform::writeFileAtomically(path, fileText()) ? 1 : 0;
}

int hasMmx() { return platform::cpuHasMmx() ? 1 : 0; }

int (*mmxProbe)() = hasMmx;
