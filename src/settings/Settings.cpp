#include "settings/Settings.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/cpu.h"
#include "platform/files.h"

void Settings::setDefaults() {
    flags = DefaultFlags;
    soundMode = 1;
    musicOn = 1;
    player1Controller = 0;
    player2Controller = 0;
}

namespace {

// One number as "%d" reads it: white space, an optional sign, digits. A
// number outside the range of int counts as unreadable, like a word.
// Answers false, having consumed what fscanf would, when there is none.
bool readNumber(std::FILE* f, int32_t& out) {
    int c;
    do c = std::getc(f);
    while (c != EOF && std::isspace(c));
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = std::getc(f);
    }
    if (c == EOF || !std::isdigit(c)) {
        if (c != EOF) std::ungetc(c, f);
        return false;
    }
    // Magnitude up to 2^31, so that INT_MIN fits; further digits still
    // belong to the number and are consumed.
    constexpr int64_t limit = int64_t(INT32_MAX) + 1;
    int64_t magnitude = 0;
    bool tooLarge = false;
    for (; c != EOF && std::isdigit(c); c = std::getc(f)) {
        if (!tooLarge) magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) tooLarge = true;
    }
    if (c != EOF) std::ungetc(c, f);
    if (tooLarge || (!negative && magnitude == limit)) return false;
    out = int32_t(negative ? -magnitude : magnitude);
    return true;
}

}  // namespace

int Settings::read(const std::string& path) {
    std::string problem;
    return read(path, problem);
}

int Settings::read(const std::string& path, std::string& problem) {
    problem.clear();
    auto unreadable = [&](const std::string& file, int error) {
        const char* why = error == ENOENT ? "a link to nothing" : std::strerror(error);
        problem = "cannot read the settings file " + file + " (" + why +
                  "); using the default settings and leaving the file as it is";
        setDefaults();
        return 1;
    };
    const std::string resolved = platform::resolvePath(path);
    // Five numbers; a file of more than a megabyte is not one (a FIFO or a
    // device would hang the reader, or never end).
    std::string openProblem;
    std::FILE* f = platform::openForReading(resolved, openProblem, MaxSettingsFileBytes);
    const int openError = errno;
    // Only a name with nothing behind it is missing; a dangling link, for
    // one, is the user's and is not replaced.
    struct stat entry;
    if (!f && openError == ENOENT && ::lstat(resolved.c_str(), &entry) != 0) {
        setDefaults();
        std::string why;
        if (!write(path, why)) problem = "cannot create the settings file " + why + "; using the default settings";
        return 1;
    }
    // Present but not readable: the file stays as it is, for its owner to
    // mend, and this run uses the defaults.
    if (!f) {
        problem = "cannot read the settings file " + resolved + " (" +
                  (openError == ENOENT ? std::string("a link to nothing") : openProblem) +
                  "); using the default settings and leaving the file as it is";
        setDefaults();
        return 1;
    }
    // A byte-order mark (an editor's) is no number, as the numbers' rule
    // has it; the message says what it is.
    const int first = std::getc(f);
    const int second = first == 0xEF ? std::getc(f) : EOF;
    const int third = second == 0xBB ? std::getc(f) : EOF;
    const bool byteOrderMark = first == 0xEF && second == 0xBB && third == 0xBF;
    std::rewind(f);
    // Each number that cannot be read leaves its field at the default; the
    // first unreadable token also stops the numbers after it.
    Settings defaults;
    int32_t value = 0;
    bool readable = true;
    long stoppedAt = -1;
    auto next = [&](auto fallback) {
        if (readable) {
            const long before = std::ftell(f);
            readable = readNumber(f, value);
            if (!readable) stoppedAt = before;
        }
        return readable ? decltype(fallback)(value) : fallback;
    };
    flags = next(defaults.flags);
    soundMode = next(defaults.soundMode);
    musicOn = next(defaults.musicOn);
    player1Controller = next(defaults.player1Controller);
    player2Controller = next(defaults.player2Controller);
    const int error = errno;
    const bool failed = std::ferror(f) != 0;
    // Where reading stopped at something that is not a number (not at the
    // end of the file), what follows would be lost to the defaults if the
    // file were written back.
    bool junk = false;
    long at = 0;
    if (!readable && stoppedAt >= 0 && std::fseek(f, stoppedAt, SEEK_SET) == 0) {
        int c;
        do c = std::getc(f);
        while (c != EOF && std::isspace(c));
        junk = c != EOF;
        at = std::ftell(f);
    }
    std::fclose(f);
    if (failed) return unreadable(resolved, error);
    if (junk || byteOrderMark)
        problem = "the settings file " + resolved + " is not five numbers (" +
                  (byteOrderMark ? std::string("it starts with a byte-order mark")
                                 : "byte " + std::to_string(at) + " is not part of a number") +
                  "); the fields from there on use their defaults and the file is left as it is";
    return 1;
}

std::string Settings::fileText() const {
    char text[96];
    std::snprintf(text, sizeof text, "%d %d %d %d %d ", int(flags), int(soundMode), int(musicOn),
                  int(player1Controller), int(player2Controller));
    return text;
}

int Settings::write(const std::string& path) const {
    std::string error;
    return write(path, error);
}

int Settings::write(const std::string& path, std::string& error) const {
    return platform::writeFileAtomically(path, fileText(), error) ? 1 : 0;
}

int hasMmx() { return platform::cpuHasMmx() ? 1 : 0; }

int (*mmxProbe)() = hasMmx;
