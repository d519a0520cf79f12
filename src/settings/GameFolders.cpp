#include "settings/GameFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "settings/Settings.h"

#ifndef VARNAK_INSTALLED_DATA_DIR
#define VARNAK_INSTALLED_DATA_DIR "/usr/local/share/varnak"
#endif
#ifndef VARNAK_DATA_FROM_PROGRAM
#define VARNAK_DATA_FROM_PROGRAM "../share/varnak"
#endif

namespace fs = std::filesystem;

namespace {

std::string join(const std::string& folder, const std::string& name) { return (fs::path(folder) / name).string(); }

// An XDG base folder: the variable when it holds an absolute path (the
// standard says to ignore relative ones), else HOME plus the fallback.
std::string baseFolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    const char* home = std::getenv("HOME");
    std::string homeFolder = home && home[0] == '/' ? home : "";
    if (homeFolder.empty())
        if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && user->pw_dir[0] == '/')
            homeFolder = user->pw_dir;
    return homeFolder.empty() ? "" : join(homeFolder, fallback);
}

}  // namespace

GameFolders decideGameFolders(const FolderFacts& facts) {
    GameFolders where;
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
        std::string normal = fs::path(folder).lexically_normal().string();
        if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
        bool seen = false;
        for (const std::string& t : where.tried) seen = seen || t == normal;
        if (seen) continue;
        where.tried.push_back(normal);
        if (where.contentFolder.empty() && facts.holdsContent(normal)) where.contentFolder = normal;
    }
    if (where.contentFolder.empty()) return where;
    if (facts.writable(where.contentFolder) || facts.configHome.empty() || facts.stateHome.empty()) {
        // Beside the content; when no home is known either, a write there
        // that fails is the least surprising outcome.
        where.settingsFile = join(where.contentFolder, SettingsFileName);
        where.logFile = join(where.contentFolder, "log.txt");
    } else {
        where.settingsFile = join(join(facts.configHome, "varnak"), SettingsFileName);
        where.logFile = join(join(facts.stateHome, "varnak"), "log.txt");
    }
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
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) facts.programFolder = program.parent_path().string();
    facts.installedFolder = VARNAK_INSTALLED_DATA_DIR;
    facts.installedFromProgram = VARNAK_DATA_FROM_PROGRAM;
    facts.configHome = baseFolder("XDG_CONFIG_HOME", ".config");
    facts.stateHome = baseFolder("XDG_STATE_HOME", ".local/state");
    facts.holdsContent = folderHoldsContent;
    facts.writable = [](const std::string& folder) { return ::access(folder.c_str(), W_OK | X_OK) == 0; };
    return facts;
}

GameFolders findGameFolders() { return decideGameFolders(machineFacts()); }

std::string listFolders(const std::vector<std::string>& folders) {
    std::string text;
    for (size_t i = 0; i < folders.size(); ++i) {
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
    return fs::is_directory(folder, ec);
}
