// Where the two programs find the game's files: the content folder the game
// runs in, and the settings and log files, which must lie where the player
// can write. The game and Rigset both ask here, so they edit one file.
#pragma once

#include <functional>
#include <string>
#include <vector>

// What the decision depends on; machineFacts() gathers them for this
// process, tests give their own.
struct FolderFacts {
    std::string currentFolder;
    std::string programFolder;    // folder of the running program; "" when unknown
    std::string installedFolder;  // data folder of an installed game
    // The same folder relative to the installed program's folder
    // ("../share/varnak"), so that a tree installed under DESTDIR or moved
    // whole still finds its content; "" when unknown.
    std::string installedFromProgram;
    // The icon theme folder of an installed game ("/usr/share/icons"), and
    // the same as seen from the installed program ("../share/icons").
    std::string installedIconFolder;
    std::string iconsFromProgram;
    std::string configHome;       // $XDG_CONFIG_HOME or ~/.config; "" when unknown
    std::string stateHome;        // $XDG_STATE_HOME or ~/.local/state; "" when unknown
    std::string dataHome;         // $XDG_DATA_HOME or ~/.local/share; "" when unknown
    std::string home;             // the user's home folder; "" when unknown
    // $XDG_PICTURES_DIR, else the pictures entry of configHome/user-dirs.dirs;
    // "" when neither names one.
    std::string picturesHome;
    std::function<bool(const std::string&)> holdsContent;
    std::function<bool(const std::string&)> writable;
};

struct GameFolders {
    std::vector<std::string> tried;  // the folders looked at for the content, in order
    std::string contentFolder;       // "" when none of them holds it
    std::string settingsFile;        // "" as well then
    std::string logFile;
    // The high-score tables: beside the settings' place, in dataHome/varnak/
    // when the settings go to the home folders.
    std::string highScoreFile;
    // Where screenshots go, best first: picturesHome/Varnak, ~/Pictures/Varnak,
    // stateHome/varnak/screenshots (those that are known, each once).
    std::vector<std::string> screenshotFolders;
    // The window icon's files, best first: the 64 x 64 picture, then the
    // other sizes, in icons/ beside the program (the build tree), then in
    // the icon folder as seen from the program, then at its configured place.
    std::vector<std::string> iconFiles;
};

// The content folder is the current folder when it holds the content, else
// game/ beside the program, else the installed data folder (first as seen
// from the program, then at its configured place). Settings and
// log go beside the content when that folder is writable, else to
// configHome/varnak/rigset.cfg and stateHome/varnak/log.txt (and the
// high scores to dataHome/varnak/highscores.txt).
GameFolders decideGameFolders(const FolderFacts& facts);

FolderFacts machineFacts();
// The folder that a user-dirs.dirs text (lines such as
// XDG_PICTURES_DIR="$HOME/Pictures") gives for variable; "" when it names
// none, or names the home folder itself (which turns the entry off).
std::string userDirsEntry(const std::string& text, const std::string& variable, const std::string& home);
// decideGameFolders over machineFacts().
GameFolders findGameFolders();

// True when folder holds the game's content: its picture folder cg/, so
// that a folder missing one picture still is the content folder and the
// game names the missing file.
bool folderHoldsContent(const std::string& folder);
// "A, B and C", for the message that names the folders tried.
std::string listFolders(const std::vector<std::string>& folders);
// Creates the folder that file goes into, with its parents; false when it
// cannot be made.
bool makeFolderFor(const std::string& file);
