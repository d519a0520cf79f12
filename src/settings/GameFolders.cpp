/*
 * Decides where the game's content, settings, log, high scores, screenshots and icons are.
 * machineFacts gathers the environment, the program's location and two probing functions into a
 * FolderFacts, and decideGameFolders works from those facts alone, so it can be run with made-up
 * ones. The content folder is chosen before the settings, log and high scores, because whether it
 * can be written helps decide where they go. An empty string stands for an unknown folder, and
 * candidates built on one are left out.
 */
#include "settings/GameFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "settings/HighScores.h"
#include "settings/Settings.h"

#ifndef VARNAK_INSTALLED_DATA_DIR
#define VARNAK_INSTALLED_DATA_DIR "/usr/local/share/varnak"
#endif
#ifndef VARNAK_DATA_FROM_PROGRAM
#define VARNAK_DATA_FROM_PROGRAM "../share/varnak"
#endif
#ifndef VARNAK_INSTALLED_ICON_DIR
#define VARNAK_INSTALLED_ICON_DIR "/usr/local/share/icons"
#endif
#ifndef VARNAK_ICONS_FROM_PROGRAM
#define VARNAK_ICONS_FROM_PROGRAM "../share/icons"
#endif

namespace fs = std::filesystem;

namespace {

// The name must be relative to land inside folder: fs::path's / lets an absolute one replace the
// folder entirely.
std::string join(const std::string& folder, const std::string& name) { return (fs::path(folder) / name).string(); }

// HOME counts only when absolute; otherwise the user database is asked, and an empty result says
// that neither gave an absolute path.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && user->pw_dir[0] == '/')
        return user->pw_dir;
    return "";
}

// An XDG base folder: the variable when it holds an absolute path (the
// standard says to ignore relative ones), else HOME plus the fallback.
std::string baseFolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    const std::string home = homeFolder();
    return home.empty() ? "" : join(home, fallback);
}

// The user's pictures folder as the XDG user folders name it: the variable
// first (it is how a session or a test says so), then user-dirs.dirs.
std::string picturesHome(const std::string& configHome, const std::string& home) {
    const char* value = std::getenv("XDG_PICTURES_DIR");
    if (value && value[0] == '/') return value;
    if (configHome.empty()) return "";
    // The file is a few lines: one over 64 KiB, or a FIFO, is not read.
    std::vector<uint8_t> bytes;
    std::string why;
    if (!platform::readFile(join(configHome, "user-dirs.dirs"), bytes, why, 65536)) return "";
    return userDirsEntry(std::string(bytes.begin(), bytes.end()), "XDG_PICTURES_DIR", home);
}

// Works on the text alone, without following symbolic links: "/a/b/../c/" becomes "/a/c". The
// trailing slash goes so that equal folders compare equal; the root keeps its own.
std::string normalFolder(const std::string& folder) {
    std::string normal = fs::path(folder).lexically_normal().string();
    if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}

// In order of preference: the named pictures folder, Pictures in the home, then the state folder.
// When picturesHome is the home's own Pictures, the first two coincide and one entry is kept.
std::vector<std::string> decideScreenshotFolders(const FolderFacts& facts) {
    const std::string candidates[] = {
        facts.picturesHome.empty() ? "" : join(facts.picturesHome, "Varnak"),
        facts.home.empty() ? "" : join(join(facts.home, "Pictures"), "Varnak"),
        facts.stateHome.empty() ? "" : join(join(facts.stateHome, "varnak"), "screenshots"),
    };
    std::vector<std::string> folders;
    for (const std::string& folder : candidates) {
        if (folder.empty()) continue;
        const std::string normal = normalFolder(folder);
        bool seen = false;
        for (const std::string& f : folders) seen = seen || f == normal;
        if (!seen) folders.push_back(normal);
    }
    return folders;
}

// Lists all four sizes of one icon folder before the next folder, so a 256x256 picture beside the
// program comes before a 64x64 one installed elsewhere.
std::vector<std::string> decideIconFiles(const FolderFacts& facts) {
    const std::string themes[] = {
        facts.programFolder.empty() ? "" : join(facts.programFolder, "icons"),
        facts.programFolder.empty() || facts.iconsFromProgram.empty() ? ""
                                                                       : join(facts.programFolder, facts.iconsFromProgram),
        facts.installedIconFolder,
    };
    std::vector<std::string> files;
    for (const std::string& theme : themes) {
        if (theme.empty()) continue;
        // The 64 x 64 picture suits a task bar best; the window manager
        // scales whichever it gets.
        for (const char* size : {"64x64", "32x32", "128x128", "256x256"}) {
            const std::string file = normalFolder(join(join(join(join(theme, "hicolor"), size), "apps"), "varnak.png"));
            bool seen = false;
            for (const std::string& f : files) seen = seen || f == file;
            if (!seen) files.push_back(file);
        }
    }
    return files;
}

}  // namespace

GameFolders decideGameFolders(const FolderFacts& facts) {
    GameFolders where;
    where.screenshotFolders = decideScreenshotFolders(facts);
    where.iconFiles = decideIconFiles(facts);
    const std::string candidates[] = {
        facts.currentFolder,
        facts.programFolder.empty() ? "" : join(facts.programFolder, "game"),
        facts.programFolder.empty() || facts.installedFromProgram.empty()
            ? ""
            : join(facts.programFolder, facts.installedFromProgram),
        facts.installedFolder,
    };
    for (const std::string& folder : candidates) {
        if (folder.empty()) continue;
        const std::string normal = normalFolder(folder);
        bool seen = false;
        for (const std::string& t : where.tried) seen = seen || t == normal;
        // A folder reached by two routes, such as a current folder that is also the installed one,
        // is probed and listed once.
        if (seen) continue;
        where.tried.push_back(normal);
        // The first folder with content wins, but the loop goes on so that tried names every
        // candidate.
        if (where.contentFolder.empty() && facts.holdsContent(normal)) where.contentFolder = normal;
    }
    // Without content the settings, log and high score paths stay empty, while the screenshot
    // folders, icon files and tried are already filled.
    if (where.contentFolder.empty()) return where;
    // Settings and log move to the user's folders only as a pair: lacking either home keeps both
    // beside the content. High scores need dataHome as well, and without it stay beside the
    // content even when the other two move.
    const bool besideContent =
        facts.writable(where.contentFolder) || facts.configHome.empty() || facts.stateHome.empty();
    if (besideContent) {
        // Beside the content; when no home is known either, a write there
        // that fails is the least surprising outcome.
        where.settingsFile = join(where.contentFolder, SettingsFileName);
        where.logFile = join(where.contentFolder, "log.txt");
    } else {
        where.settingsFile = join(join(facts.configHome, "varnak"), SettingsFileName);
        where.logFile = join(join(facts.stateHome, "varnak"), "log.txt");
    }
    where.highScoreFile = besideContent || facts.dataHome.empty()
                              ? join(where.contentFolder, HighScoreFileName)
                              : join(join(facts.dataHome, "varnak"), HighScoreFileName);
    return where;
}

bool folderHoldsContent(const std::string& folder) {
    std::error_code ec;
    return fs::is_directory(platform::resolvePath(join(folder, "cg")), ec);
}

FolderFacts machineFacts() {
    FolderFacts facts;
    std::error_code ec;
    facts.currentFolder = fs::current_path(ec).string();
    // The link names the running executable itself, so the folder does not depend on how the
    // program was started; on failure programFolder stays empty and its candidates drop out.
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) facts.programFolder = program.parent_path().string();
    facts.installedFolder = VARNAK_INSTALLED_DATA_DIR;
    facts.installedFromProgram = VARNAK_DATA_FROM_PROGRAM;
    facts.installedIconFolder = VARNAK_INSTALLED_ICON_DIR;
    facts.iconsFromProgram = VARNAK_ICONS_FROM_PROGRAM;
    facts.configHome = baseFolder("XDG_CONFIG_HOME", ".config");
    facts.stateHome = baseFolder("XDG_STATE_HOME", ".local/state");
    facts.dataHome = baseFolder("XDG_DATA_HOME", ".local/share");
    facts.home = homeFolder();
    // Needs configHome and home, so it comes after both.
    facts.picturesHome = picturesHome(facts.configHome, facts.home);
    facts.holdsContent = folderHoldsContent;
    // Creating a file in a folder takes both write and search permission.
    facts.writable = [](const std::string& folder) { return ::access(folder.c_str(), W_OK | X_OK) == 0; };
    return facts;
}

std::string userDirsEntry(const std::string& text, const std::string& variable, const std::string& home) {
    // The file's own rules: one VARIABLE="VALUE" per line, the value an
    // absolute path or one starting with $HOME, '#' lines comments. The
    // last line for the variable wins, as when a shell sources the file.
    std::string found;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Moved on before the tests below, so that each continue goes to the next line.
        start = end + 1;
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        line.erase(0, first);
        // Name, equals sign and opening quote must follow each other directly. The 2 counts the
        // last two, so for XDG_PICTURES_DIR the value starts at 16 + 2 = 18.
        if (line.compare(0, variable.size() + 2, variable + "=\"") != 0) continue;
        const size_t close = line.find('"', variable.size() + 2);
        if (close == std::string::npos) continue;
        std::string value = line.substr(variable.size() + 2, close - variable.size() - 2);
        // Only a whole $HOME is replaced: with home /home/u, "$HOME/Pictures" gives
        // /home/u/Pictures, while "$HOMES/x" stays as it is and fails the absolute path test.
        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/')) {
            if (home.empty()) continue;
            value = home + value.substr(5);
        }
        if (value.empty() || value[0] != '/') continue;
        // An entry equal to the home is the XDG way of switching the folder off; it also clears
        // what an earlier line gave.
        found = normalFolder(value) == normalFolder(home) ? "" : normalFolder(value);
    }
    return found;
}

GameFolders findGameFolders() { return decideGameFolders(machineFacts()); }

std::string listFolders(const std::vector<std::string>& folders) {
    std::string text;
    for (size_t i = 0; i < folders.size(); ++i) {
        // Three folders read "a, b and c", two read "a and b".
        if (i > 0) text += i + 1 == folders.size() ? " and " : ", ";
        text += folders[i];
    }
    return text;
}

bool makeFolderFor(const std::string& file) {
    const fs::path folder = fs::path(file).parent_path();
    if (folder.empty()) return true;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Judged by whether the folder now exists, so one that was there before counts as success.
    return fs::is_directory(folder, ec);
}
