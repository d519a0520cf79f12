/*
 * Checks the settings tool's options and how it shares its files with the game. Tests either call
 * the command line in-process through rigset(), which captures both streams, or start the built
 * programs through runProgram(), which goes by way of a shell; both hand back a Result. Apart from
 * the help test, each test makes a TempDir before it touches a file, because the file names are
 * relative and the directory is what keeps one case's files from the next. A settings file is one
 * line of five numbers: flags, sound mode, music, player 1's controller and player 2's controller.
 * Most checks compare that line, or a message, to the byte.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <sys/wait.h>

#include "BmpWriter.h"
#include "TempDir.h"
#include "config_tool/CommandLine.h"
#include "config_tool/DialogChoices.h"

namespace {

// Shared by both ways of running. From runProgram() err is empty and out holds whatever the
// command's redirections sent to standard output.
struct Result {
    int status;
    std::string out, err;
};

// The arguments go in without a program name, so args[0] is already the option. No process is
// started, and the files read and written are those of the test's current directory.
Result rigset(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = runCommandLine(args, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace

TEST(RigsetCommandLine, PrintShowsTheDialogTexts) {
    TempDir dir;
    // 32770 is 32768 + 2: the Direct3D bit and the bit for not using MMX, with no FX bit, hence
    // "(no selection)" for fx. Player 1's 6 stands for KEYPAD2 with JOYSTICK2; player 2's 3
    // matches no pair, so both of that player's lines show no selection.
    TempDir::write("rigset.cfg", "32770 2 0 6 3 ");
    const Result run = rigset({"--print"});
    EXPECT_EQ(run.status, ExitOk);
    EXPECT_EQ(run.out,
              "Sprite Rendering Mode (render): Use Direct3D\n"
              "Use MMX Technology (mmx): Not Use MMX\n"
              "FX Level (fx): (no selection)\n"
              "Player1 Keyboard (player1-keyboard): KEYPAD2\n"
              "Player1 Joystick (player1-joystick): JOYSTICK2\n"
              "Player2 Keyboard (player2-keyboard): (no selection)\n"
              "Player2 Joystick (player2-joystick): (no selection)\n"
              "Sound Effect (sound): Multiple Sound Output\n"
              // The game's preferences, the defaults without their file.
              "Music Volume (music-volume): 10\n"
              "Effects Volume (effects-volume): 10\n"
              "Frame Counter (frame-counter): on\n"
              "Display (display): full-screen\n"
              "Player1 Up Key (player1-up): Up\n"
              "Player1 Down Key (player1-down): Down\n"
              "Player1 Left Key (player1-left): Left\n"
              "Player1 Right Key (player1-right): Right\n"
              "Player1 Shot Key (player1-shot): V\n"
              "Player1 Dash Key (player1-dash): B\n"
              "Player1 Bomb Key (player1-bomb): N\n"
              "Player1 Button4 Key (player1-button4): M\n"
              "Player2 Up Key (player2-up): W\n"
              "Player2 Down Key (player2-down): S\n"
              "Player2 Left Key (player2-left): A\n"
              "Player2 Right Key (player2-right): D\n"
              "Player2 Shot Key (player2-shot): Z\n"
              "Player2 Dash Key (player2-dash): X\n"
              "Player2 Bomb Key (player2-bomb): C\n"
              "Player2 Button4 Key (player2-button4): F\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(TempDir::read("rigset.cfg"), "32770 2 0 6 3 ");
    EXPECT_FALSE(std::filesystem::exists("varnak.prefs")) << "printing writes no preferences";
}

// Each case starts with a settings file and no preferences file, so a preferences file found
// afterwards was written by that one command.
TEST(RigsetCommandLine, SetAndPrintThePreferencesBesideTheSettings) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* inFile;  // a line the preferences file holds after; null: no file
        const char* err;
    } cases[] = {
        {{"--set", "music-volume=3", "frame-counter=off"}, ExitOk, "music-volume 3\n", ""},
        {{"--set", "display=window", "player1-shot=LCtrl"}, ExitOk, "player1-shot LCtrl\n", ""},
        // Keys swap in one command; one at a time they would clash.
        {{"--set", "player1-shot=Z", "player2-shot=V"}, ExitOk, "player2-shot V\n", ""},
        {{"--set", "player1-shot=Z"}, ExitRefused, nullptr,
         "rigset: the key Z is given to both player1-shot and player2-shot; nothing is changed\n"},
        {{"--set", "music-volume=11"}, ExitUsage, nullptr,
         "rigset: music-volume is a number from 0 to 10, not \"11\"\n"},
        {{"--set", "player2-up=Escape"}, ExitUsage, nullptr,
         "rigset: Escape cannot be given to a control (Escape and F1 to F12 are the game's own)\n"},
        {{"--set", "player2-up=Hyper"}, ExitUsage, nullptr, "rigset: no key is named \"Hyper\"\n"},
        // With a hardware choice: both files.
        {{"--set", "fx=No FX", "effects-volume=0"}, ExitOk, "effects-volume 0\n", ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        TempDir::write("rigset.cfg", "6690 2 0 0 0 ");
        const Result run = rigset(c.args);
        // Names the case in failure messages and also picks out the "fx=No FX" case below, so the
        // order of arguments in that case matters.
        const std::string what = c.args[1];
        EXPECT_EQ(run.status, c.status) << what;
        EXPECT_EQ(run.err, c.err) << what;
        if (c.inFile) {
            EXPECT_NE(TempDir::read("varnak.prefs").find(c.inFile), std::string::npos) << what;
            // The last argument's text after '=', so for "frame-counter=off" it is "off".
            EXPECT_NE(run.out.find("Music Volume (music-volume): "), std::string::npos) << what;
            // What --print shows next is what was set.
            const std::string value = std::string(c.args.back()).substr(c.args.back().find('=') + 1);
            // The "): " before and the newline after make the match a whole value: 0 is not found
            // inside a line that ends in 10.
            EXPECT_NE(rigset({"--print"}).out.find("): " + value + "\n"), std::string::npos) << what;
        } else {
            // One bad or clashing argument refuses the whole command, so not even an empty
            // preferences file may appear.
            EXPECT_FALSE(std::filesystem::exists("varnak.prefs")) << what;
        }
        // No FX swaps the flag 32 for 16, so 6690 becomes 6674, and saving writes the controllers
        // 0 0 as 1 6. The other cases must keep 0 0, which shows that a change of preferences
        // alone does not save the settings file again.
        if (what == "fx=No FX") EXPECT_EQ(TempDir::read("rigset.cfg"), "6674 2 0 1 6 ");
        else EXPECT_EQ(TempDir::read("rigset.cfg"), "6690 2 0 0 0 ") << what << ": the settings file stays";
    }
}

TEST(RigsetCommandLine, ADamagedPreferencesFileIsShownAsTheDefaultsAndNeverReplaced) {
    TempDir dir;
    const std::string damaged = "varnak-preferences 1\nmusic-volume loud\n";
    TempDir::write("varnak.prefs", damaged);
    const Result print = rigset({"--print"});
    EXPECT_EQ(print.status, ExitOk);
    EXPECT_NE(print.err.find("varnak.prefs:2: music-volume is a number from 0 to 10, not \"loud\""), std::string::npos)
        << print.err;
    EXPECT_NE(print.out.find("Music Volume (music-volume): 10"), std::string::npos);
    // The command sets a different preference from the damaged one and is still refused, and the
    // file must stay byte for byte as it was.
    const Result set = rigset({"--set", "frame-counter=off"});
    EXPECT_EQ(set.status, ExitRefused);
    EXPECT_EQ(TempDir::read("varnak.prefs"), damaged);
}

// Unlike the preferences, a missing settings file is created by printing. Its controllers are 0 0,
// where the DEFAULT choice writes 1 6.
TEST(RigsetCommandLine, PrintOnAMissingFileWritesTheDefaultFile) {
    TempDir dir;
    EXPECT_EQ(rigset({"--print"}).status, ExitOk);
    EXPECT_EQ(TempDir::read("rigset.cfg"), "4130 1 1 0 0 ");
}

TEST(RigsetCommandLine, Set) {
    struct Case {
        std::vector<std::string> args;
        int status;
        // Null means that the file must still hold the text it had before the command.
        const char* fileAfter;
        const char* err;
    } cases[] = {
        {{"--set", "render=Use DDraw Blt", "fx=Use MMX"}, ExitOk, "10770 2 0 1 6 ", ""},
        {{"--set", "RENDER=use direct3d", "mmx=use mmx", "sound=No Sound Effect"}, ExitOk, "35364 0 0 1 6 ", ""},
        {{"--set", "player1-keyboard=KEYPAD2", "player1-joystick=JOYSTICK2", "player2-keyboard=KEYPAD1",
          "player2-joystick=JOYSTICK1"},
         ExitOk, "6690 2 0 6 1 ", ""},
        // DEFAULT as the button: the whole record, music included.
        {{"--set", "DEFAULT"}, ExitOk, "4130 1 1 1 6 ", ""},
        {{"--set", "default", "fx=No FX"}, ExitOk, "4114 1 1 1 6 ", ""},
        // Refused as "OK" refuses, joystick first.
        {{"--set", "player2-joystick=JOYSTICK1", "player2-keyboard=KEYPAD1"}, ExitRefused, nullptr,
         "Player 1 and 2 set the same Joystick!!\n"},
        {{"--set", "player2-keyboard=KEYPAD1"}, ExitRefused, nullptr, "Player 1 and 2 set the same Keyboard!!\n"},
        // Mistakes in the command.
        {{"--set"}, ExitUsage, nullptr, "rigset: --set needs at least one NAME=TEXT (see rigset --help)\n"},
        {{"--set", "fx=Use SSE"}, ExitUsage, nullptr,
         "rigset: FX Level has no choice \"Use SSE\"; it offers \"Not Use MMX\", \"Use MMX\", \"No FX\"\n"},
        {{"--set", "colour=blue"}, ExitUsage, nullptr, "rigset: no choice is named 'colour' (see rigset --help)\n"},
        {{"--set", "render"}, ExitUsage, nullptr, "rigset: 'render' is not NAME=TEXT or DEFAULT (see rigset --help)\n"},
        {{"--print", "extra"}, ExitUsage, nullptr, "rigset: unknown option or extra arguments: '--print' ... (see rigset --help)\n"},
        {{"--frobnicate"}, ExitUsage, nullptr, "rigset: unknown option or extra arguments: '--frobnicate' (see rigset --help)\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // 6690 is 4096 + 2048 + 512 + 32 + 2. Choosing Direct3D and MMX puts 32768 for 4096 and 4
        // for 2, which gives 35364; 2048 and 512 belong to no choice and are carried through. Only
        // DEFAULT drops them, giving 4130. The controllers 0 0 count as 1 6, so player 2 asking
        // for JOYSTICK1 or KEYPAD1 clashes with player 1.
        const char* before = "6690 2 0 0 0 ";
        TempDir::write("rigset.cfg", before);
        const Result run = rigset(c.args);
        // "--set" alone and "--frobnicate" have a single argument, so args[1] would be out of
        // range there.
        const std::string what = c.args.size() > 1 ? c.args[1] : c.args[0];
        EXPECT_EQ(run.status, c.status) << what;
        EXPECT_EQ(TempDir::read("rigset.cfg"), c.fileAfter ? c.fileAfter : before) << what;
        EXPECT_EQ(run.err, c.err) << what;
        // A command that succeeds also prints the choices, as --print does.
        if (c.status == ExitOk) {
            EXPECT_NE(run.out.find("Sprite Rendering Mode (render): "), std::string::npos) << what;
        }
    }
}

TEST(RigsetCommandLine, HelpNamesEveryChoiceAndText) {
    const Result run = rigset({"--help"});
    EXPECT_EQ(run.status, ExitOk);
    // The names and texts come from the table itself, so a choice added to it must turn up in the
    // help as well.
    for (const ChoiceGroup& group : ChoiceGroups) {
        EXPECT_NE(run.out.find(group.name), std::string::npos) << group.name;
        for (const char* text : group.texts)
            EXPECT_NE(run.out.find('"' + std::string(text) + '"'), std::string::npos) << text;
    }
}

// A program run in the current directory: its exit status and what it
// wrote on the streams the command line keeps.
Result runProgram(const std::string& command) {
    // popen passes on standard output only; a command whose error messages matter has to carry its
    // own 2>&1.
    std::FILE* p = ::popen(command.c_str(), "r");
    if (!p) return {-1, "", ""};
    std::string output;
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, p)) output.append(buffer, n);
    // Closing comes after reading to the end, since a program still writing to a closed pipe could
    // be killed by it. pclose waits for the command and gives a wait status, which has to be
    // unpacked; anything but a normal exit counts as -1.
    const int status = ::pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output, ""};
}

// The single quotes are for the shell, so that a path with spaces stays one word.
const std::string Rigset = "'" RIGSET_PATH "'";
// SDL's dummy drivers need neither a screen nor a sound device, and the two steps make the game
// end by itself.
const std::string Varnak = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" VARNAK_PATH "' --headless --steps 2 2>&1";

// The program itself, started with neither options nor a display.
TEST(RigsetProgram, WithoutADisplayPointsToTheOptions) {
    TempDir dir;
    // The order of the redirections matters: standard error is sent to the pipe first and only
    // then is standard output thrown away, so run.out holds the error messages alone.
    const Result run = runProgram("env -u DISPLAY -u WAYLAND_DISPLAY " + Rigset + " 2>&1 >/dev/null");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.out.find("cannot open the Hardware Configuration dialog"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("rigset --print"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("rigset --set"), std::string::npos) << run.out;
}

// Whichever program makes the file, the other one finds it, and the game
// leaves an existing file alone.
TEST(RigsetProgram, SettingsRoundTripWithTheGame) {
    {
        TempDir dir;
        writeStartupContent();
        ASSERT_EQ(runProgram(Rigset + " --set 'render=Use Direct3D' 'sound=Multiple Sound Output'").status, 0);
        // The tool starts from the defaults, 4130 1 1 0 0. Direct3D puts 32768 in place of 4096,
        // which makes 32802, the sound mode becomes 2, and the controllers are saved as 1 6.
        ASSERT_EQ(TempDir::read("rigset.cfg"), "32802 2 1 1 6 ");
        const Result game = runProgram(Varnak);
        EXPECT_EQ(game.status, 0) << game.out;
        EXPECT_EQ(TempDir::read("rigset.cfg"), "32802 2 1 1 6 ");
        EXPECT_FALSE(std::filesystem::exists("Rigset.cfg"));
    }
    {
        TempDir dir;
        writeStartupContent();
        const Result game = runProgram(Varnak);
        ASSERT_EQ(game.status, 0) << game.out;
        ASSERT_EQ(TempDir::read("rigset.cfg"), "4130 1 1 0 0 ");
        // The built program and the in-process call read the same file here, so their output must
        // be equal.
        EXPECT_EQ(runProgram(Rigset + " --print").out, rigset({"--print"}).out);
        EXPECT_EQ(runProgram(Rigset + " --set player1-keyboard=KEYPAD2 player2-keyboard=KEYPAD1").status, 0);
        // A controller number stands for a keyboard and joystick pair. Player 1 goes from 1 to 2,
        // KEYPAD2 with JOYSTICK1 kept; player 2 goes from 6 to 5, KEYPAD1 with JOYSTICK2 kept.
        EXPECT_EQ(TempDir::read("rigset.cfg"), "4130 1 1 2 5 ");
        EXPECT_FALSE(std::filesystem::exists("Rigset.cfg"));
    }
}

// Where several names match rigset.cfg, or the one they reach cannot be
// read, the two programs still agree on one file, and neither replaces it.
TEST(RigsetProgram, BothProgramsReachOneFileAmongCaseVariantsAndLeaveAnUnreadableOneAlone) {
    namespace fs = std::filesystem;
    TempDir dir;
    writeStartupContent();
    TempDir::write("Rigset.cfg", "32802 2 1 1 6 ");
    // A directory exists under the name but cannot be read as a file, whatever rights the user
    // running the test has. This and the variants below need a file system that tells upper from
    // lower case.
    fs::create_directory("rigset.cfg");  // the exact name, and unreadable
    const std::string problem = "cannot read the settings file " + (dir.path() / "rigset.cfg").string() + " (Is a directory)";
    const Result game = runProgram(Varnak);
    EXPECT_EQ(game.status, 0) << game.out;
    EXPECT_NE(game.out.find("varnak: " + problem), std::string::npos) << game.out;
    const Result print = runProgram(Rigset + " --print 2>&1");
    EXPECT_EQ(print.status, 0);
    // rfind with position 0 can match only at the start, so this asks whether the output begins
    // with the message.
    EXPECT_EQ(print.out.rfind("rigset: " + problem, 0), 0u) << print.out;
    // Rigset.cfg holds Direct3D, so Normal Sprite shows that the tool did not fall through to the
    // readable variant.
    EXPECT_NE(print.out.find("Sprite Rendering Mode (render): Normal Sprite"), std::string::npos) << "the defaults";
    const Result set = runProgram(Rigset + " --set 'render=Mixed Mode' 2>&1");
    EXPECT_EQ(set.status, ExitRefused) << set.out;
    EXPECT_NE(set.out.find(problem), std::string::npos) << set.out;
    EXPECT_TRUE(fs::is_directory("rigset.cfg"));
    EXPECT_EQ(TempDir::read("Rigset.cfg"), "32802 2 1 1 6 ");

    // No exact name: the first in byte order, for reading and for writing.
    fs::remove("rigset.cfg");
    // 'R' comes before 'r' in byte order, so Rigset.cfg is the one changed, its sound mode going
    // from 2 to 0, and rigSet.cfg stays as written.
    TempDir::write("rigSet.cfg", "4130 1 1 0 0 ");
    ASSERT_EQ(runProgram(Rigset + " --set 'sound=No Sound Effect'").status, 0);
    EXPECT_EQ(TempDir::read("Rigset.cfg"), "32802 0 1 1 6 ");
    EXPECT_EQ(TempDir::read("rigSet.cfg"), "4130 1 1 0 0 ");
    // The names first differ at the second letter, and 'I' comes before 'i'. The new first name is
    // again a directory, so both programs must report it instead of reading one of the files
    // behind it.
    fs::create_directory("RIGSET.CFG");  // sorts first now
    EXPECT_NE(runProgram(Varnak).out.find("RIGSET.CFG (Is a directory)"), std::string::npos);
    EXPECT_NE(runProgram(Rigset + " --print 2>&1").out.find("RIGSET.CFG (Is a directory)"), std::string::npos);
}

// A file the editor saved with a byte-order mark, or with a word among the
// numbers, holds choices --set would lose: it is said and left alone.
TEST(RigsetCommandLine, SetLeavesAFileWithAByteOrderMarkOrJunkAlone) {
    // The mark is a string of its own because a hex escape takes in every hex digit that follows:
    // joined to 32770, its last byte would swallow the number.
    for (const std::string& text : {std::string("\xEF\xBB\xBF") + "32770 2 0 6 1 ", std::string("32770 2 zero 6 1 ")}) {
        TempDir dir;
        TempDir::write("rigset.cfg", text);
        const Result set = rigset({"--set", "mmx=Use MMX"});
        EXPECT_EQ(set.status, ExitRefused) << set.err;
        EXPECT_EQ(set.err.rfind("rigset: the settings file rigset.cfg is not five numbers (", 0), 0u) << set.err;
        // A single newline means a single message, with nothing reported twice.
        EXPECT_EQ(std::count(set.err.begin(), set.err.end(), '\n'), 1) << set.err;
        EXPECT_EQ(TempDir::read("rigset.cfg"), text);
        const Result print = rigset({"--print"});
        EXPECT_EQ(print.status, ExitOk);
        EXPECT_EQ(print.err.rfind("rigset: the settings file rigset.cfg is not five numbers (", 0), 0u) << print.err;
    }
}

// A settings file kept elsewhere and linked in (a dotfiles folder) is
// changed where it lives, private as it was.
TEST(RigsetCommandLine, SetWritesALinkedFileAtItsTargetAndKeepsItsMode) {
    namespace fs = std::filesystem;
    TempDir dir;
    fs::create_directory("dotfiles");
    TempDir::write("dotfiles/rigset.cfg", "4130 1 1 0 0 ");
    // Read and write for the owner alone, a mode that a newly created file would not normally get,
    // so the check at the end notices a file made afresh.
    fs::permissions("dotfiles/rigset.cfg", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("dotfiles/rigset.cfg", "rigset.cfg");
    const Result set = rigset({"--set", "sound=Multiple Sound Output"});
    EXPECT_EQ(set.status, ExitOk) << set.err;
    // Renaming a new file over the link would leave a plain file here and the old text in the
    // target; both checks together rule that out.
    EXPECT_TRUE(fs::is_symlink("rigset.cfg"));
    EXPECT_EQ(TempDir::read("dotfiles/rigset.cfg"), "4130 2 1 1 6 ");
    EXPECT_EQ(fs::status("dotfiles/rigset.cfg").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}
