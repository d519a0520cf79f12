// The game installed as a distribution's package build or scripts/install
// does it: `cmake --install` of the build tree into a DESTDIR, then started
// from that tree.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <unistd.h>

#include "TempDir.h"
#include "settings/Version.h"
#include "shell/ProgramRun.h"

namespace fs = std::filesystem;

namespace {

const std::set<std::string> Programs = {"varnak", "rigset"};
const int IconSizes[] = {32, 64, 128, 256};

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// Installs the build tree with the prefix /usr into root/ of the test's
// folder; answers the installed prefix, root/usr. The programs were built
// for another prefix, so this also shows that an installed tree finds its
// own content wherever it lies. Every install rule is in CMake's default
// component; naming it makes the install list its files in a manifest of
// its own, so the build tree's install_manifest.txt keeps listing what
// scripts/install put on the machine.
fs::path installTree() {
    const RunResult r =
        runCommand("DESTDIR=" + quoted(fs::current_path() / "root") +
                   " '" CMAKE_COMMAND "' --install '" VARNAK_BUILD_TREE "' --prefix /usr --component Unspecified");
    EXPECT_EQ(r.status, 0) << r.output;
    return fs::current_path() / "root/usr";
}

// Width and height from a PNG file's header; 0 x 0 when it is not a PNG.
std::array<uint32_t, 2> pngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    if (!in || std::string(reinterpret_cast<char*>(h), 8) != "\x89PNG\r\n\x1a\n" ||
        std::string(reinterpret_cast<char*>(h) + 12, 4) != "IHDR")
        return {0, 0};
    auto big = [&](int at) {
        return uint32_t(h[at]) << 24 | uint32_t(h[at + 1]) << 16 | uint32_t(h[at + 2]) << 8 | h[at + 3];
    };
    return {big(16), big(20)};
}

// The value of KEY= in a desktop entry.
std::string desktopValue(const std::string& entry, const std::string& key) {
    std::smatch m;
    return std::regex_search(entry, m, std::regex("(^|\n)" + key + "=([^\n]*)")) ? m[2].str() : "";
}

bool toolPresent(const std::string& tool) { return runCommand("command -v " + tool).status == 0; }

}  // namespace

TEST(InstalledTree, HoldsTheProgramsTheContentTheDesktopEntriesTheIconsAndTheManPages) {
    TempDir dir;
    const fs::path usr = installTree();

    for (const std::string& program : Programs) {
        const fs::path file = usr / "bin" / program;
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
        EXPECT_EQ(::access(file.c_str(), X_OK), 0) << file;
    }

    // The content is complete by the game's own loaders, and holds no
    // player's files left by runs in the build tree.
    const fs::path content = usr / "share/varnak";
    const RunResult check = runCommand("'" VARNAK_CONTENT_TOOL "' check " + quoted(content));
    EXPECT_EQ(check.status, 0) << check.output;
    for (const char* stray : {"rigset.cfg", "Rigset.cfg", "log.txt", ".content-stamp"})
        EXPECT_FALSE(fs::exists(content / stray)) << stray;

    ASSERT_TRUE(toolPresent("desktop-file-validate")) << "desktop-file-validate is missing: run scripts/setup";
    for (const std::string& program : Programs) {
        const fs::path file = usr / "share/applications" / (program + ".desktop");
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        // Hints (Rigset sits in both Game and Settings on purpose) are
        // advice; warnings and errors are not allowed.
        const RunResult valid = runCommand("desktop-file-validate " + quoted(file));
        EXPECT_EQ(valid.status, 0) << valid.output;
        EXPECT_EQ(valid.output.find("error:"), std::string::npos) << valid.output;
        EXPECT_EQ(valid.output.find("warning:"), std::string::npos) << valid.output;
        const std::string entry = TempDir::read(file.string());
        EXPECT_EQ(desktopValue(entry, "Exec"), program) << "starts the installed program";
        EXPECT_EQ(desktopValue(entry, "Icon"), program);
        EXPECT_NE(desktopValue(entry, "Categories").find("Game;"), std::string::npos) << file;
        for (int size : IconSizes) {
            const std::string folder = std::to_string(size) + "x" + std::to_string(size);
            const fs::path icon = usr / "share/icons/hicolor" / folder / "apps" / (program + ".png");
            EXPECT_EQ(pngSize(icon), (std::array<uint32_t, 2>{uint32_t(size), uint32_t(size)})) << icon;
        }
    }
    EXPECT_NE(desktopValue(TempDir::read((usr / "share/applications/rigset.desktop").string()), "Categories")
                  .find("Settings;"),
              std::string::npos);

    // Each man page renders without a warning and names every option its
    // program's --help lists.
    ASSERT_TRUE(toolPresent("groff")) << "groff is missing: run scripts/setup";
    for (const std::string& program : Programs) {
        const fs::path page = usr / "share/man/man6" / (program + ".6");
        ASSERT_TRUE(fs::is_regular_file(page)) << page;
        const RunResult lint = runCommand("groff -t -ww -man -z " + quoted(page));
        EXPECT_EQ(lint.status, 0) << lint.output;
        EXPECT_EQ(lint.output, "") << page;
        const std::string source = TempDir::read(page.string());
        EXPECT_EQ(source.find('@'), std::string::npos) << "every @-name filled in: " << page;
        EXPECT_NE(source.find(content.string().substr(usr.parent_path().string().size())), std::string::npos)
            << "names the installed content folder: " << page;
        const std::string help = runCommand(quoted(usr / "bin" / program) + " --help").output;
        const std::regex option("--[a-z][a-z0-9-]*");
        for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it) {
            const std::string escaped = std::regex_replace(it->str(), std::regex("-"), "\\-");
            EXPECT_NE(source.find(escaped), std::string::npos) << page << " lacks " << it->str();
        }
    }
}

// The AppStream data software centres read: valid by appstreamcli without
// the network, naming the installed desktop entry and both programs, and
// the release of this version.
TEST(InstalledTree, HoldsValidAppStreamData) {
    if (!toolPresent("appstreamcli")) GTEST_SKIP() << "appstreamcli (package appstream) is missing: run scripts/setup";
    TempDir dir;
    const fs::path usr = installTree();
    const fs::path file = usr / "share/metainfo/" VARNAK_APP_ID ".metainfo.xml";
    ASSERT_TRUE(fs::is_regular_file(file)) << file;
    const RunResult valid = runCommand("appstreamcli validate --no-net --pedantic " + quoted(file));
    EXPECT_EQ(valid.status, 0) << valid.output;
    EXPECT_EQ(valid.output.find("W: "), std::string::npos) << valid.output;
    EXPECT_EQ(valid.output.find("P: "), std::string::npos) << valid.output;
    const std::string data = TempDir::read(file.string());
    EXPECT_NE(data.find("<launchable type=\"desktop-id\">varnak.desktop</launchable>"), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(usr / "share/applications/varnak.desktop"));
    for (const char* program : {"varnak", "rigset"})
        EXPECT_NE(data.find(std::string("<binary>") + program + "</binary>"), std::string::npos) << program;
    EXPECT_NE(data.find("<release version=\"" VARNAK_VERSION "\""), std::string::npos) << data;
    EXPECT_EQ(data.find('@'), std::string::npos) << "every @-name filled in";
}

// Started from a folder of its own by a player who cannot write the
// installed content folder (the user nobody when the test runs as root):
// the game plays on the installed content, both programs keep the settings
// in the player's XDG config folder and the log in the state folder, and
// --version names each program.
TEST(InstalledTree, TheGameStartsFromAnotherFolderOnItsInstalledContent) {
    TempDir dir;
    const fs::path usr = installTree();
    const fs::path content = usr / "share/varnak";
    const bool root = ::geteuid() == 0;
    if (root && !toolPresent("setpriv")) GTEST_SKIP() << "as root this needs setpriv to play as another user";
    fs::create_directories("home");
    fs::create_directories("elsewhere");
    TempDir::write("elsewhere/run.keys", "0 Enter\n1\n");
    std::string player = "cd elsewhere && env HOME=" + quoted(dir.path() / "home") +
                         " XDG_CONFIG_HOME=" + quoted(dir.path() / "home/config") +
                         " XDG_STATE_HOME=" + quoted(dir.path() / "home/state") +
                         " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ";
    // Write access taken away as an installation owned by root does.
    struct ReadOnly {
        fs::path folder;
        ~ReadOnly() {
            std::error_code ec;
            fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add, ec);
        }
    } readOnly{content};
    if (root) {
        ASSERT_EQ(::chown("home", 65534, 65534), 0);
        ASSERT_EQ(::chown("elsewhere", 65534, 65534), 0);
        player += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    } else {
        fs::permissions(content, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    const std::string varnak = player + quoted(usr / "bin/varnak");
    const std::string rigset = player + quoted(usr / "bin/rigset");

    EXPECT_EQ(runCommand(varnak + " --version").output, "Varnak " VARNAK_VERSION "\n");
    EXPECT_EQ(runCommand(rigset + " --version").output, "Rigset " VARNAK_VERSION "\n");
    EXPECT_FALSE(fs::exists("home/config")) << "--version touches no settings";

    RunResult r = runCommand(varnak + " --headless --steps 120 --keys run.keys --trace trace.jsonl");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(lines(TempDir::read("elsewhere/trace.jsonl")).size(), 120u);
    EXPECT_EQ(TempDir::read("home/config/varnak/rigset.cfg"), "4130 1 1 0 0 ");
    EXPECT_TRUE(fs::exists("home/state/varnak/log.txt"));

    r = runCommand(rigset + " --set 'render=Use Direct3D'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(TempDir::read("home/config/varnak/rigset.cfg"), "32802 1 1 1 6 ") << "Rigset edits the game's file";
    r = runCommand(varnak + " --headless --steps 2");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "") << "the game reads Rigset's file without a complaint";
    EXPECT_EQ(TempDir::read("home/config/varnak/rigset.cfg"), "32802 1 1 1 6 ");

    for (const char* file : {"rigset.cfg", "log.txt"}) {
        EXPECT_FALSE(fs::exists(content / file)) << file;
        EXPECT_FALSE(fs::exists(fs::path("elsewhere") / file)) << file;
    }

    // Without its content the installed game names where it looked: its
    // own tree's data folder is among them. (A game installed on this
    // machine at the configured place would be found instead.)
    if (!fs::exists(VARNAK_INSTALLED_DATA_DIR "/cg")) {
        fs::permissions(content, fs::perms::owner_write, fs::perm_options::add);
        fs::rename(content / "cg", content / "cg-away");
        r = runCommand(varnak + " --headless --steps 2");
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(content.string()), std::string::npos) << r.output;
    }
}

// scripts/install as a player runs it, staged: every file of the install
// and every folder it made are listed in a manifest of that installation's
// own (none is left in the build tree for the next user or prefix to trip
// on), and scripts/uninstall removes exactly those: a player's settings
// file beside the content stays, with the folders that hold it; without
// it, nothing stays. The build tree's own prefix is used, so nothing is
// rebuilt.
TEST(InstalledTree, ScriptsUninstallRemovesExactlyWhatScriptsInstallAdded) {
    TempDir dir;
    const std::string prefix = VARNAK_INSTALL_PREFIX;
    auto script = [&](const std::string& name, const std::string& destdir) {
        return runCommand("DESTDIR=" + quoted(dir.path() / destdir) + " VARNAK_BUILD_DIR='" VARNAK_BUILD_TREE
                          "' '" VARNAK_SOURCE_TREE "/scripts/" + name + "' --prefix " + quoted(fs::path(prefix)));
    };
    auto filesIn = [](const fs::path& folder) {
        std::set<std::string> found;
        for (const auto& e : fs::recursive_directory_iterator(folder))
            found.insert(fs::relative(e.path(), folder).string() + (e.is_directory() ? "/" : ""));
        return found;
    };
    for (const char* root : {"one", "two"}) fs::create_directories(root);

    RunResult r = script("install", "one");
    ASSERT_EQ(r.status, 0) << r.output;
    r = script("install", "two");
    ASSERT_EQ(r.status, 0) << r.output;
    const fs::path content = dir.path() / ("one" + prefix) / "share/varnak";
    const std::string manifest = TempDir::read((content / "install-manifest.txt").string());
    for (const char* file : {"bin/varnak", "bin/rigset", "share/varnak/cg/title.bmp",
                             "share/metainfo/" VARNAK_APP_ID ".metainfo.xml", "share/man/man6/varnak.6"})
        EXPECT_NE(manifest.find("f " + (dir.path() / ("one" + prefix) / file).string() + "\n"), std::string::npos)
            << file << " in\n" << manifest;
    EXPECT_NE(manifest.find("d " + (dir.path() / "one" / prefix.substr(1, prefix.find('/', 1) - 1)).string() + "\n"),
              std::string::npos)
        << "the prefix's first folder was made:\n" << manifest;
    EXPECT_EQ(manifest.find("/two/"), std::string::npos) << "one manifest per installation";

    // Installed again over itself: still knows the folders it made.
    r = script("install", "one");
    ASSERT_EQ(r.status, 0) << r.output;
    TempDir::write((content / "rigset.cfg").string(), "4130 1 1 0 0 ");
    r = script("uninstall", "one");
    ASSERT_EQ(r.status, 0) << r.output;
    std::set<std::string> left;
    for (fs::path p = fs::path(prefix.substr(1)) / "share/varnak/rigset.cfg"; !p.empty(); p = p.parent_path())
        left.insert(p.string() + (p.filename() == "rigset.cfg" ? "" : "/"));
    EXPECT_EQ(filesIn("one"), left) << r.output;
    EXPECT_NE(r.output.find("kept " + content.string()), std::string::npos) << r.output;

    r = script("uninstall", "two");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(filesIn("two"), std::set<std::string>{}) << r.output;
    r = script("uninstall", "two");
    EXPECT_EQ(r.status, 1) << "nothing left to remove: " << r.output;
}
