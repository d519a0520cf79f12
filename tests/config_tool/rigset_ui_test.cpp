// The real dialog in an X server of its own, driven by key presses.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "settings/Settings.h"

namespace {

bool havePrograms() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// Runs rigset in the working directory under xvfb-run and plays the steps
// of drive_rigset.sh on it; answers the driver's exit status.
int runDialog(const std::vector<std::string>& steps) {
    // The working directory holds the content (its picture folder is what
    // marks it), so rigset edits the settings file here.
    std::filesystem::create_directory("cg");
    // The search for a free display starts at a number of our own, so that
    // other programs' X servers started at the same moment rarely collide.
    const std::string start = std::to_string(100 + ::getpid() % 800);
    std::string command = "xvfb-run -a -n " + start + " -s '-screen 0 800x600x24' sh '" RIGSET_DRIVER "' '" RIGSET_PATH "'";
    for (const std::string& step : steps) command += " '" + step + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Width and height from a PNG's header; 0 x 0 when it is not a PNG.
std::pair<uint32_t, uint32_t> pngSize(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
    auto be32 = [&](int at) {
        return uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 | uint32_t(header[at + 2]) << 8 |
               uint32_t(header[at + 3]);
    };
    return {be32(16), be32(20)};
}

const std::string Dialog = "wait:Hardware Configuration";

class RigsetDialog : public ::testing::Test {
protected:
    void SetUp() override {
        if (!havePrograms()) {
            // scripts/setup installs it, so a CI run without it is broken.
            if (const char* ci = std::getenv("CI"); ci && *ci)
                FAIL() << "xvfb-run is not installed (scripts/setup installs it)";
            GTEST_SKIP() << "xvfb-run is not installed";
        }
    }
    // Screenshots stay in the build folder for a look after the run.
    static std::string screenshot(const char* name) {
        return (std::filesystem::path(RIGSET_SHOTS) / name).string();
    }
};

}  // namespace

// The game's file, with bits 8-11 set and music off; the dialog opens on
// focus in "Sprite Rendering Mode", Down picks "Use DDraw Blt" and Return
// presses the default button "OK".
TEST_F(RigsetDialog, OkWritesTheFileTheGameReads) {
    TempDir dir;
    TempDir::write("rigset.cfg", "6690 2 0 0 0 ");
    const std::string shot = screenshot("rigset-dialog.png");
    std::filesystem::remove(shot);

    ASSERT_EQ(runDialog({Dialog, "shot:" + shot, "Down", "Return"}), 0);

    Settings game;
    game.read(SettingsFileName);
    EXPECT_EQ(game.flags, 0x0A00 | RenderBlt | FxOff | MmxOff);
    EXPECT_EQ(game.soundMode, 2);
    EXPECT_EQ(game.musicOn, 0);
    EXPECT_EQ(game.player1Controller, 1);
    EXPECT_EQ(game.player2Controller, 6);
    EXPECT_FALSE(std::filesystem::exists("Rigset.cfg")) << "the tool's name maps onto the game's file";

    const auto [width, height] = pngSize(shot);
    EXPECT_GT(width, 400u) << shot;
    EXPECT_GT(height, 300u) << shot;
}

// No render or FX bit, sound mode 9 and player 1's value 3 show as no
// selection; "OK" then keeps what it cannot map and writes the fall-back 1.
TEST_F(RigsetDialog, ValuesTheToolNeverWritesShowNoSelection) {
    TempDir dir;
    TempDir::write("rigset.cfg", "2 9 1 3 6 ");
    EXPECT_EQ(runDialog({Dialog, "shot:" + screenshot("rigset-none.png"), "Return"}), 0);
    EXPECT_EQ(TempDir::read("rigset.cfg"), "2 9 1 1 6 ");
}

// A changed choice, then "CANCEL" (backwards from the first radio group
// past the menu button), Escape, or the close box of the title bar.
TEST_F(RigsetDialog, LeavingWithoutOkWritesNothing) {
    const std::vector<std::string> ways[] = {{"shift+Tab", "shift+Tab", "space"}, {"Escape"}, {"click:-27,27"}};
    for (const std::vector<std::string>& way : ways) {
        TempDir dir;
        TempDir::write("rigset.cfg", "6690 2 0 0 0 ");
        std::vector<std::string> steps = {Dialog, "Down"};
        steps.insert(steps.end(), way.begin(), way.end());
        EXPECT_EQ(runDialog(steps), 0) << way.back();
        EXPECT_EQ(TempDir::read("rigset.cfg"), "6690 2 0 0 0 ") << way.back();
    }
}

// "DEFAULT" then Escape writes nothing; "DEFAULT" then "OK" proves the
// keys reached "DEFAULT".
TEST_F(RigsetDialog, DefaultThenEscapeOrOk) {
    struct Case {
        std::vector<std::string> last;
        const char* fileAfter;
    } cases[] = {
        {{"shot:" + screenshot("rigset-default.png"), "Escape"}, "35396 2 0 6 1 "},
        {{"Tab", "space"}, "4130 1 1 1 6 "},
    };
    for (const Case& c : cases) {
        TempDir dir;
        TempDir::write("rigset.cfg", "35396 2 0 6 1 ");
        // Tab from the first radio group past the two other groups, the
        // four lists and the sound group to "DEFAULT".
        std::vector<std::string> steps = {Dialog};
        steps.insert(steps.end(), 8, "Tab");
        steps.push_back("space");
        steps.insert(steps.end(), c.last.begin(), c.last.end());
        EXPECT_EQ(runDialog(steps), 0) << c.last.back();
        EXPECT_EQ(TempDir::read("rigset.cfg"), c.fileAfter) << c.last.back();
    }
}

// Player 2's joystick set to player 1's: "OK" brings the message box, and
// after it the dialog is still open.
TEST_F(RigsetDialog, SameJoystickShowsTheMessageAndKeepsTheDialogOpen) {
    TempDir dir;
    const std::vector<std::string> steps = {Dialog, "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Up",
                                            "Tab", "Tab", "Tab", "space",
                                            "wait:Rigset", "shot:" + screenshot("rigset-message.png"), "Return",
                                            Dialog, "Escape"};
    EXPECT_EQ(runDialog(steps), 0);
    EXPECT_EQ(TempDir::read("rigset.cfg"), "4130 1 1 0 0 ") << "only the default file, written when the dialog opened";
}

// GTK's own window menu: the menu button of the title bar, first in the
// focus chain backwards.
TEST_F(RigsetDialog, AboutBoxFromTheWindowMenu) {
    TempDir dir;
    EXPECT_EQ(runDialog({Dialog, "shift+Tab", "space", "Down", "Return", "wait:About Rigset",
                         "shot:" + screenshot("rigset-about.png"), "Return", Dialog, "Escape"}),
              0);
    EXPECT_EQ(TempDir::read("rigset.cfg"), "4130 1 1 0 0 ");
}

// A settings file that cannot be read: the dialog says so in a message box
// first, shows the defaults, and leaving it writes nothing.
TEST_F(RigsetDialog, AnUnreadableFileIsReportedAndLeftAlone) {
    TempDir dir;
    std::filesystem::create_directory("rigset.cfg");
    EXPECT_EQ(runDialog({"wait:Rigset", "shot:" + screenshot("rigset-unreadable.png"), "Return", Dialog, "Escape"}), 0);
    EXPECT_TRUE(std::filesystem::is_directory("rigset.cfg"));
    EXPECT_FALSE(std::filesystem::exists("Rigset.cfg"));
}
