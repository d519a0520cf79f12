/*
 * Checks how the game picks its content folder and, from that, the places for settings, log, high
 * scores, screenshots and window icons. decideGameFolders works on a FolderFacts value whose two
 * predicates answer for the disk, so most tests describe an invented machine, change a field or
 * two and compare the resulting paths as exact strings. machineFacts is the side that reads the
 * real environment; its test changes process-wide variables and has to put them back. The
 * remaining tests cover the helpers that parse the user folders file and join folder names for a
 * message.
 */
#include <gtest/gtest.h>

#include <set>

#include "TempDir.h"
#include "settings/GameFolders.h"

namespace {

// A machine where the folders in `content` hold the game and those in
// `writable` may be written.
FolderFacts machine(std::set<std::string> content, std::set<std::string> writable) {
    // Fields not set here, such as home, picturesHome, installedFromProgram and the icon folders,
    // keep their defaults; a test that needs them fills them in afterwards.
    FolderFacts f;
    f.currentFolder = "/home/ann/somewhere";
    f.programFolder = "/opt/varnak";
    f.installedFolder = "/usr/share/varnak";
    f.configHome = "/home/ann/.config";
    f.stateHome = "/home/ann/.local/state";
    f.dataHome = "/home/ann/.local/share";
    // The sets are captured by value because the parameters are gone once machine returns. The
    // lookup compares whole strings, so a folder spelled with a trailing slash or a ".." in it
    // would not be found.
    f.holdsContent = [content](const std::string& d) { return content.count(d) > 0; };
    f.writable = [writable](const std::string& d) { return writable.count(d) > 0; };
    return f;
}

}  // namespace

TEST(GameFolders, TheContentFolderAndWhereTheWritableFilesGo) {
    // The second candidate is the program folder with /game added, not the program folder itself.
    const std::string here = "/home/ann/somewhere", beside = "/opt/varnak/game", installed = "/usr/share/varnak";
    struct Case {
        const char* what;
        std::set<std::string> content, writable;
        std::string folder, settings, log;
    } cases[] = {
        {"the current folder first", {here, beside, installed}, {here},
         here, here + "/rigset.cfg", here + "/log.txt"},
        {"game/ beside the program", {beside, installed}, {here, beside},
         beside, beside + "/rigset.cfg", beside + "/log.txt"},
        {"the installed folder, read-only", {installed}, {here},
         installed, "/home/ann/.config/varnak/rigset.cfg", "/home/ann/.local/state/varnak/log.txt"},
        {"a read-only current folder", {here}, {},
         here, "/home/ann/.config/varnak/rigset.cfg", "/home/ann/.local/state/varnak/log.txt"},
        {"a writable installed folder", {installed}, {installed},
         installed, installed + "/rigset.cfg", installed + "/log.txt"},
        {"nowhere", {}, {here, beside, installed}, "", "", ""},
    };
    for (const Case& c : cases) {
        // Only the chosen folder's own writability counts. In the read-only installed case the
        // current folder is writable, yet the settings still go to the configuration folder
        // because the game was not found there.
        const GameFolders where = decideGameFolders(machine(c.content, c.writable));
        EXPECT_EQ(where.contentFolder, c.folder) << c.what;
        EXPECT_EQ(where.settingsFile, c.settings) << c.what;
        EXPECT_EQ(where.logFile, c.log) << c.what;
        // The same three folders are expected in each case, so the list names all candidates in
        // order even when the first one already holds the game.
        EXPECT_EQ(where.tried, (std::vector<std::string>{here, beside, installed})) << c.what;
    }
}

TEST(GameFolders, TheHighScoresGoBesideAWritableContentFolderElseToTheDataFolder) {
    const std::string installed = "/usr/share/varnak";
    EXPECT_EQ(decideGameFolders(machine({installed}, {installed})).highScoreFile, installed + "/highscores.txt");
    EXPECT_EQ(decideGameFolders(machine({installed}, {})).highScoreFile,
              "/home/ann/.local/share/varnak/highscores.txt");
    FolderFacts noData = machine({installed}, {});
    // With no data folder to fall back on, the path stays beside the content although that folder
    // is not writable; an empty dataHome must not produce a path such as /varnak/highscores.txt.
    noData.dataHome = "";
    EXPECT_EQ(decideGameFolders(noData).highScoreFile, installed + "/highscores.txt");
}

TEST(GameFolders, AFolderIsTriedOnceAndAnUnknownProgramFolderIsSkipped) {
    FolderFacts f = machine({}, {});
    // Without its trailing slash this is the program folder plus /game, so the first two
    // candidates become one entry.
    f.currentFolder = "/opt/varnak/game/";
    EXPECT_EQ(decideGameFolders(f).tried, (std::vector<std::string>{"/opt/varnak/game", "/usr/share/varnak"}));
    f.currentFolder = "/srv";
    // An empty program folder must drop its candidate; adding /game to it would otherwise try a
    // folder at the root.
    f.programFolder = "";
    EXPECT_EQ(decideGameFolders(f).tried, (std::vector<std::string>{"/srv", "/usr/share/varnak"}));
    EXPECT_EQ(listFolders({"/a", "/b", "/c"}), "/a, /b and /c");
}

// A tree installed under DESTDIR (or moved whole) finds its own data
// folder before the configured one; at its configured place the two are
// one folder, tried once.
TEST(GameFolders, TheInstalledFolderIsFirstLookedForFromTheProgram) {
    // Both places hold the game, so the result shows which is tried first and not merely which
    // exists.
    FolderFacts f = machine({"/tmp/pkg/usr/share/varnak", "/usr/share/varnak"}, {});
    f.programFolder = "/tmp/pkg/usr/bin";
    // Taken relative to the program folder: /tmp/pkg/usr/bin with ../share/varnak becomes
    // /tmp/pkg/usr/share/varnak. The ".." has to be folded away before the lookup, which knows
    // only the plain spelling.
    f.installedFromProgram = "../share/varnak";
    GameFolders where = decideGameFolders(f);
    EXPECT_EQ(where.contentFolder, "/tmp/pkg/usr/share/varnak");
    EXPECT_EQ(where.settingsFile, "/home/ann/.config/varnak/rigset.cfg");
    EXPECT_EQ(where.tried, (std::vector<std::string>{"/home/ann/somewhere", "/tmp/pkg/usr/bin/game",
                                                     "/tmp/pkg/usr/share/varnak", "/usr/share/varnak"}));
    // From /usr/bin the same relative path gives /usr/share/varnak, equal to the configured
    // folder, so three entries remain instead of four.
    f.programFolder = "/usr/bin";
    where = decideGameFolders(f);
    EXPECT_EQ(where.contentFolder, "/usr/share/varnak");
    EXPECT_EQ(where.tried, (std::vector<std::string>{"/home/ann/somewhere", "/usr/bin/game", "/usr/share/varnak"}));
}

TEST(GameFolders, WithoutAHomeTheFilesStayBesideTheContent) {
    FolderFacts f = machine({"/usr/share/varnak"}, {});
    // The content folder is read-only here, but with no configuration folder there is nowhere else
    // to name.
    f.configHome = "";
    const GameFolders where = decideGameFolders(f);
    EXPECT_EQ(where.settingsFile, "/usr/share/varnak/rigset.cfg");
}

TEST(GameFolders, TheMachinesFactsFollowXdgAndThePictureFolder) {
    TempDir dir;
    // This file alone is not enough to make a content folder; the check turns true only after the
    // loading picture is added.
    TempDir::write("cg.txt", "");
    EXPECT_FALSE(folderHoldsContent(dir.path().string()));
    TempDir::write("CG/Loading.BMP", "");
    EXPECT_TRUE(folderHoldsContent(dir.path().string())) << "names match without regard to case";

    // Remembers whether each variable was set at all, since an unset variable and an empty one
    // must be restored differently.
    struct Saved {
        const char* name;
        std::string value;
        bool set;
    } saved[] = {{"XDG_CONFIG_HOME", "", false}, {"XDG_STATE_HOME", "", false}, {"HOME", "", false},
                 {"XDG_PICTURES_DIR", "", false}};
    // The value is copied into a string at once, because a later setenv may invalidate the pointer
    // getenv returned.
    for (Saved& s : saved)
        if (const char* v = std::getenv(s.name)) s.value = v, s.set = true;
    ::setenv("HOME", "/home/bo", 1);
    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    ::setenv("XDG_STATE_HOME", "relative/state", 1);  // not absolute: ignored
    // The environment is read again on each call, which lets the checks below change a variable
    // and simply ask once more.
    const FolderFacts f = machineFacts();
    EXPECT_EQ(f.configHome, "/cfg");
    // The relative XDG_STATE_HOME is passed over, leaving the default below HOME.
    EXPECT_EQ(f.stateHome, "/home/bo/.local/state");
    EXPECT_EQ(f.currentFolder, dir.path().string());
    EXPECT_FALSE(f.programFolder.empty());
    EXPECT_EQ(f.home, "/home/bo");

    // The pictures folder: the variable, else the user folders file.
    ::setenv("XDG_CONFIG_HOME", (dir.path() / "cfg").c_str(), 1);
    ::unsetenv("XDG_PICTURES_DIR");
    // XDG_CONFIG_HOME now points into the temporary folder, where the user folders file does not
    // exist yet.
    EXPECT_EQ(machineFacts().picturesHome, "") << "no user-dirs.dirs";
    TempDir::write("cfg/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(machineFacts().picturesHome, "/home/bo/Bilder");
    ::setenv("XDG_PICTURES_DIR", "/shots", 1);
    EXPECT_EQ(machineFacts().picturesHome, "/shots");
    ::setenv("XDG_PICTURES_DIR", "shots", 1);
    EXPECT_EQ(machineFacts().picturesHome, "/home/bo/Bilder") << "not absolute: ignored";
    // The checks above are all EXPECTs, so a failure still reaches this loop. An ASSERT would
    // return early and leave the changed variables to later tests.
    for (const Saved& s : saved) {
        if (s.set) ::setenv(s.name, s.value.c_str(), 1);
        else ::unsetenv(s.name);
    }
}

TEST(GameFolders, ScreenshotsGoToThePicturesFolderThenPicturesInHomeThenTheStateFolder) {
    struct Case {
        const char* what;
        std::string picturesHome, home, stateHome;
        std::vector<std::string> folders;
    } cases[] = {
        {"all known", "/home/ann/Bilder", "/home/ann", "/home/ann/.local/state",
         {"/home/ann/Bilder/Varnak", "/home/ann/Pictures/Varnak", "/home/ann/.local/state/varnak/screenshots"}},
        {"the pictures folder is ~/Pictures", "/home/ann/Pictures/", "/home/ann", "/home/ann/.local/state",
         {"/home/ann/Pictures/Varnak", "/home/ann/.local/state/varnak/screenshots"}},
        {"no pictures folder named", "", "/home/ann", "/s", {"/home/ann/Pictures/Varnak", "/s/varnak/screenshots"}},
        {"no home", "", "", "", {}},
    };
    for (const Case& c : cases) {
        // No folder holds the game on this machine, so the screenshot list is shown not to depend
        // on finding the content.
        FolderFacts f = machine({}, {});
        f.picturesHome = c.picturesHome;
        f.home = c.home;
        f.stateHome = c.stateHome;
        // Order is preference, and duplicates fall out: /home/ann/Pictures/ loses its slash,
        // matches Pictures in the home folder and is listed once. Unknown bases add nothing, so
        // with all three empty the list is empty too.
        EXPECT_EQ(decideGameFolders(f).screenshotFolders, c.folders) << c.what;
    }
}

TEST(GameFolders, UserDirsGiveThePicturesFolderAsTheirOwnRulesSay) {
    struct Case {
        const char* what;
        std::string text, folder;
    } cases[] = {
        {"relative to home", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/ann/Bilder"},
        {"absolute", "# written by xdg-user-dirs-update\n  XDG_PICTURES_DIR=\"/data/photos\"", "/data/photos"},
        {"the last line wins", "XDG_PICTURES_DIR=\"/a\"\nXDG_PICTURES_DIR=\"/b\"\n", "/b"},
        {"home itself turns it off", "XDG_PICTURES_DIR=\"$HOME/\"\n", ""},
        {"a relative path is not a folder", "XDG_PICTURES_DIR=\"Pictures\"\n", ""},
        {"another variable", "XDG_PICTURES_DIRS=\"/x\"\nMY_XDG_PICTURES_DIR=\"/y\"\n", ""},
        {"commented out", "#XDG_PICTURES_DIR=\"/x\"\n", ""},
        {"unquoted or unclosed", "XDG_PICTURES_DIR=/x\nXDG_PICTURES_DIR=\"/y\n", ""},
        {"$HOMEWORK is not $HOME", "XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", ""},
        {"empty", "", ""},
    };
    // An empty result stands for "no folder named", whatever the cause. The home passed in
    // replaces $HOME only as a whole path component, and a result equal to home itself counts as
    // none.
    for (const Case& c : cases) EXPECT_EQ(userDirsEntry(c.text, "XDG_PICTURES_DIR", "/home/ann"), c.folder) << c.what;
}

// The window icon: the 64 x 64 picture first, the other sizes after it, in
// the build tree beside the program, then the installed icons as seen from
// the program and at their configured place (once when those are one).
TEST(GameFolders, TheWindowIconIsLookedForBesideTheProgramThenInTheInstalledIcons) {
    FolderFacts f = machine({}, {});
    f.programFolder = "/tmp/pkg/usr/bin";
    f.iconsFromProgram = "../share/icons";
    f.installedIconFolder = "/usr/share/icons";
    // Builds the expected paths for one icon theme folder. The order of the sizes is part of what
    // is checked, since the lists are compared element by element.
    auto sizes = [](const std::string& theme) {
        std::vector<std::string> files;
        for (const char* size : {"64x64", "32x32", "128x128", "256x256"})
            files.push_back(theme + "/hicolor/" + size + "/apps/varnak.png");
        return files;
    };
    auto concat = [](std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    // Three theme folders of four sizes give twelve paths. They are listed whether or not a file
    // is there.
    EXPECT_EQ(decideGameFolders(f).iconFiles,
              concat({sizes("/tmp/pkg/usr/bin/icons"), sizes("/tmp/pkg/usr/share/icons"), sizes("/usr/share/icons")}));
    f.programFolder = "/usr/bin";
    // /usr/bin with ../share/icons is /usr/share/icons, the configured folder, so eight paths
    // remain.
    EXPECT_EQ(decideGameFolders(f).iconFiles, concat({sizes("/usr/bin/icons"), sizes("/usr/share/icons")}));
    f.programFolder = "";
    // Without a program folder both places derived from it drop out, even though iconsFromProgram
    // is still set.
    EXPECT_EQ(decideGameFolders(f).iconFiles, sizes("/usr/share/icons"));
}
