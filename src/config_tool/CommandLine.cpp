/*
 * Runs the settings tool without its dialog: the first argument selects help, version, a printout
 * or a change, and the result is an exit status, with all text going to the two streams passed in.
 * A change is first sorted into hardware choices, checked and saved by HardwareConfig, and game
 * preferences, which have a file of their own beside it. Both kinds are edited on a copy in memory
 * and written only after every argument of that kind has been accepted. The hardware side goes
 * first, and a failure there returns before the preferences are touched.
 */
#include "config_tool/CommandLine.h"

#include <strings.h>

#include <cctype>
#include <vector>


#include "config_tool/HardwareConfig.h"
#include "settings/KeyNames.h"
#include "settings/Preferences.h"
#include "settings/Version.h"

namespace {

const char* choiceText(const ChoiceGroup& group, const DialogChoices& choices) {
    // The group holds a pointer to a member of DialogChoices, so one table serves reading here and
    // writing in applyChoice. The value is an index into the group's texts; a negative one is
    // caught before the cast to size_t.
    const int32_t index = choices.*group.choice;
    if (index < 0 || index >= int32_t(group.texts.size())) return "(no selection)";
    return group.texts[size_t(index)];
}

void printChoices(const DialogChoices& choices, std::ostream& out) {
    for (const ChoiceGroup& group : ChoiceGroups)
        out << group.label << " (" << group.name << "): " << choiceText(group, choices) << '\n';
}

// What --print calls each preference, after the dialog's labels.
std::string preferenceLabel(const std::string& name) {
    if (name == "music-volume") return "Music Volume";
    if (name == "effects-volume") return "Effects Volume";
    if (name == "frame-counter") return "Frame Counter";
    if (name == "display") return "Display";
    // player1-shot: "Player1 Shot Key"
    std::string label = "Player" + name.substr(6, 1) + " ";
    // Relies on the fixed layout of the player names: character 6 is the player's number and the
    // control starts at 8, so "player2-dash" becomes "Player2 Dash Key". A preference named
    // otherwise needs its own line above, and a name shorter than 8 characters would make substr
    // throw.
    std::string control = name.substr(8);
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    control[0] = char(std::toupper(static_cast<unsigned char>(control[0])));
    return label + control + " Key";
}

// Compares with the names of a default Preferences, so no second list has to be kept. The match is
// exact, while applyChoice ignores case for the hardware names.
bool isPreferenceName(const std::string& name) {
    for (const auto& entry : preferenceEntries(Preferences{}))
        if (entry.first == name) return true;
    return false;
}

void printPreferences(const Preferences& p, std::ostream& out) {
    for (const auto& [name, value] : preferenceEntries(p))
        out << preferenceLabel(name) << " (" << name << "): " << value << '\n';
}

// The preferences file's values, the defaults when there is none. False,
// with the problem, when it is there but damaged.
bool readPreferenceFile(const std::string& path, Preferences& p, std::string& problem) {
    return readPreferences(path, p, problem) != PreferencesRead::Damaged;
}

void printHelp(std::ostream& out) {
    out << "Usage: rigset                       open the Hardware Configuration dialog\n"
           "       rigset --print               show the current choices\n"
           "       rigset --set CHOICE...       change choices and write the file\n"
           "       rigset --help                show this text\n"
           "       rigset --version             show the program's name and version\n"
           "\n"
           "Rigset edits the settings file that varnak reads: rigset.cfg beside the\n"
           "game's content (the current folder when it holds the content, else game/\n"
           "beside the program, else the installed data folder), or, when that folder\n"
           "is not writable, $XDG_CONFIG_HOME/varnak/rigset.cfg (~/.config/varnak).\n"
           "\n"
           "A CHOICE is NAME=TEXT, with a text of the dialog (upper or lower case;\n"
           "quote texts with blanks), or DEFAULT for the defaults of the DEFAULT\n"
           "button. Choices apply from left to right. Names and texts:\n";
    // Names and texts come from the table applyChoice searches, so this part follows any change to
    // it; the preferences further down are fixed text and must be edited by hand.
    for (const ChoiceGroup& group : ChoiceGroups) {
        // Pads the name to 18 columns. A group name must not be longer, because the unsigned
        // subtraction would wrap round and the string constructor would throw.
        out << "  " << group.name << std::string(18 - std::string(group.name).size(), ' ');
        const char* separator = "";
        for (const char* text : group.texts) {
            out << separator << '"' << text << '"';
            separator = ", ";
        }
        out << "   (" << group.label << ")\n";
    }
    out << "\n"
           "The choices are checked as the dialog's OK button checks them: \"Use DDraw\n"
           "Blt\" always runs with FX Level \"No FX\", and the two players may not share\n"
           "a joystick or a keyboard. A refused change writes nothing and exits with\n"
           "status 1; a wrong option or choice exits with status 2.\n"
           "Example: rigset --set render=\"Use Direct3D\" sound=\"Multiple Sound Output\"\n"
           "\n"
           "The game's preferences live beside the settings file, in varnak.prefs (the\n"
           "game's Options menu edits them too); --print shows them and --set takes them\n"
           "as NAME=VALUE:\n"
           "  music-volume, effects-volume   0 to 10\n"
           "  frame-counter                  on, off\n"
           "  display                        full-screen, window\n"
           "  player1-up, player1-down, player1-left, player1-right, player1-shot,\n"
           "  player1-dash, player1-bomb, player1-button4, and the same for player2:\n"
           "                                 a key's name: A to Z, 0 to 9, Up, Down, Left,\n"
           "                                 Right, Space, Enter, Tab, LShift, RShift, LCtrl,\n"
           "                                 RCtrl, LAlt, RAlt, Keypad0 to Keypad9, Home, End,\n"
           "                                 PageUp, PageDown, Insert, Delete, Comma, Period,\n"
           "                                 Slash, Semicolon, Apostrophe, Minus, Equals, ...\n"
           "Two controls may not share a key; Escape and F1 to F12 are the game's own.\n"
           "Example: rigset --set music-volume=6 player1-shot=LCtrl player1-dash=LAlt\n";
}

// Applies one NAME=TEXT; false (with a message) when either is unknown.
bool applyChoice(const std::string& arg, HardwareConfig& config, DialogChoices& choices, std::ostream& err) {
    // Replaces everything chosen so far, so its place among the arguments matters: a choice before
    // DEFAULT is lost, one after it is applied on top of the defaults.
    if (::strcasecmp(arg.c_str(), "DEFAULT") == 0) {
        config.restoreDefaults();
        choices = config.choices();
        return true;
    }
    // Splits at the first equals sign, so a text may itself contain one.
    const size_t equals = arg.find('=');
    if (equals == std::string::npos) {
        err << "rigset: '" << arg << "' is not NAME=TEXT or DEFAULT (see rigset --help)\n";
        return false;
    }
    const std::string name = arg.substr(0, equals);
    const std::string text = arg.substr(equals + 1);
    for (const ChoiceGroup& group : ChoiceGroups) {
        if (::strcasecmp(name.c_str(), group.name) != 0) continue;
        for (size_t i = 0; i < group.texts.size(); ++i) {
            if (::strcasecmp(text.c_str(), group.texts[i]) == 0) {
                // What is stored is the position in texts, so reordering a group's texts changes
                // what a stored index means.
                choices.*group.choice = int32_t(i);
                return true;
            }
        }
        // The name was found but not the text: the search ends here with the texts on offer
        // instead of going on to the final "no choice is named" message.
        err << "rigset: " << group.label << " has no choice \"" << text << "\"; it offers";
        const char* separator = " ";
        for (const char* t : group.texts) {
            err << separator << '"' << t << '"';
            separator = ", ";
        }
        err << '\n';
        return false;
    }
    err << "rigset: no choice is named '" << name << "' (see rigset --help)\n";
    return false;
}

// Reads the file, applies the arguments to the copy p, checks the result and then writes; each
// failure returns before the write. The caller must pass only arguments that contain an equals
// sign.
int setPreferences(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const std::string& path) {
    Preferences p;
    std::string problem;
    // A damaged file is the player's to mend or to see kept aside by the
    // game: it is not replaced from here.
    if (!readPreferenceFile(path, p, problem)) {
        err << "rigset: " << problem << '\n';
        return ExitRefused;
    }
    for (const std::string& arg : args) {
        const size_t equals = arg.find('=');
        std::string why;
        if (!setPreference(p, arg.substr(0, equals), arg.substr(equals + 1), why)) {
            err << "rigset: " << why << '\n';
            return ExitUsage;
        }
    }
    std::string why;
    // Looks at the end result, after all arguments, so a key that two controls share only halfway
    // through the list, as when they trade keys, does not count as a clash here.
    if (keysClash(p, why)) {
        err << "rigset: " << why << "; nothing is changed\n";
        return ExitRefused;
    }
    std::string note, error;
    if (!writePreferences(path, p, false, note, error)) {
        err << "rigset: " << error << '\n';
        return ExitRefused;
    }
    printPreferences(p, out);
    return ExitOk;
}

int setChoices(std::span<const std::string> choiceArgs, std::ostream& out, std::ostream& err,
               const std::string& settingsFile) {
    if (choiceArgs.empty()) {
        err << "rigset: --set needs at least one NAME=TEXT (see rigset --help)\n";
        return ExitUsage;
    }
    // The preferences go to their own file; the dialog's choices to the
    // settings file, checked as "OK" checks them.
    std::vector<std::string> hardware, preferences;
    // The conditional picks one of the two vectors and the argument is appended to it. A bare
    // "music-volume" has no equals sign and so goes to hardware, where applyChoice reports the
    // wrong form.
    for (const std::string& arg : choiceArgs)
        (isPreferenceName(arg.substr(0, arg.find('='))) && arg.find('=') != std::string::npos ? preferences : hardware)
            .push_back(arg);
    // With preferences alone the settings file is never opened, so a problem in it cannot block
    // them. DEFAULT counts as hardware and leaves the preferences as they are.
    if (hardware.empty()) return setPreferences(preferences, out, err, preferencesFileBeside(settingsFile));
    HardwareConfig config(settingsFile);
    config.open();
    // The other fields would silently become defaults: change nothing
    // until the file can be read again.
    if (!config.readProblem().empty()) {
        err << "rigset: " << config.readProblem() << '\n';
        return ExitRefused;
    }
    // A working copy: a wrong argument returns before confirm is called, whatever the earlier ones
    // changed in it.
    DialogChoices choices = config.choices();
    for (const std::string& arg : hardware)
        if (!applyChoice(arg, config, choices, err)) return ExitUsage;

    const HardwareConfig::Outcome outcome = config.confirm(choices);
    if (outcome.verdict != Verdict::Accepted) {
        err << verdictMessage(outcome.verdict) << '\n';
        return ExitRefused;
    }
    // Acceptance and saving are reported separately, as valid choices can still fail to reach the
    // disk.
    if (!outcome.written) {
        err << "rigset: cannot write " << config.fileName() << '\n';
        return ExitRefused;
    }
    // Prints what config holds after confirm, not the requested copy, so the output shows the
    // outcome.
    printChoices(config.choices(), out);
    if (!preferences.empty()) return setPreferences(preferences, out, err, preferencesFileBeside(settingsFile));
    return ExitOk;
}

}  // namespace

int runCommandLine(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                   const std::string& settingsFile) {
    // args starts with the option, without the program's name, and must not be empty, since
    // front() of an empty span is undefined.
    const std::string& option = args.front();
    if (option == "--help" || option == "-h") {
        printHelp(out);
        return ExitOk;
    }
    if (option == "--version" && args.size() == 1) {
        out << "Rigset " VARNAK_VERSION "\n";
        return ExitOk;
    }
    // Like --version, this must stand alone; with extra arguments it falls through to the usage
    // error at the end. A file that cannot be read is reported on err, but the printout still
    // follows and the status stays ExitOk.
    if (option == "--print" && args.size() == 1) {
        HardwareConfig config(settingsFile);
        config.open();
        if (!config.readProblem().empty()) err << "rigset: " << config.readProblem() << '\n';
        printChoices(config.choices(), out);
        Preferences p;
        std::string problem;
        if (!readPreferenceFile(preferencesFileBeside(settingsFile), p, problem)) err << "rigset: " << problem << '\n';
        printPreferences(p, out);
        return ExitOk;
    }
    // With --set alone the subspan is empty, which setChoices answers with its own message.
    if (option == "--set") return setChoices(args.subspan(1), out, err, settingsFile);
    err << "rigset: unknown option or extra arguments: '" << option << (args.size() > 1 ? "' ..." : "'")
        << " (see rigset --help)\n";
    return ExitUsage;
}

// Only writes the explanation and points to the command-line options; the exit status is left to
// the caller.
void reportNoDialog(std::ostream& err, const std::string& why) {
    err << "rigset: cannot open the Hardware Configuration dialog: " << why << "\n"
        << "Use 'rigset --print' to show the settings and 'rigset --set NAME=TEXT ...' to change them;\n"
        << "'rigset --help' lists the names and texts.\n";
}
