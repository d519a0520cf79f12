/*
 * Handles rigset's options: the first argument selects the action, text goes to the two streams
 * passed in, and the result is an exit status. Setting works on a copy of the choices:
 * HardwareConfig reads the file, each NAME=TEXT changes one field of the copy, and confirm()
 * checks and writes the whole only after every argument was understood. Names and texts come from
 * the ChoiceGroups table, so help, printing and parsing cannot disagree.
 */
#include "config_tool/CommandLine.h"

#include <strings.h>


#include "config_tool/HardwareConfig.h"
#include "settings/Version.h"

namespace {

// Reads the field through the group's member pointer, which lets one loop serve all groups.
// NoChoice (-1) fails the range check and gets the placeholder.
const char* choiceText(const ChoiceGroup& group, const DialogChoices& choices) {
    const int32_t index = choices.*group.choice;
    if (index < 0 || index >= int32_t(group.texts.size())) return "(no selection)";
    return group.texts[size_t(index)];
}

void printChoices(const DialogChoices& choices, std::ostream& out) {
    for (const ChoiceGroup& group : ChoiceGroups)
        out << group.label << " (" << group.name << "): " << choiceText(group, choices) << '\n';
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
    for (const ChoiceGroup& group : ChoiceGroups) {
        // Pads the name to 18 columns: "render" gets 12 blanks, "player1-keyboard" gets 2. The
        // count is unsigned, so a name in the table must not exceed 18 characters.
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
           "Example: rigset --set render=\"Use Direct3D\" sound=\"Multiple Sound Output\"\n";
}

// Applies one NAME=TEXT; false (with a message) when either is unknown.
bool applyChoice(const std::string& arg, HardwareConfig& config, DialogChoices& choices, std::ostream& err) {
    // Arguments apply in order, so DEFAULT discards the choices named before it, and later ones
    // build on the defaults. It resets the record inside config as well as the local copy.
    if (::strcasecmp(arg.c_str(), "DEFAULT") == 0) {
        config.restoreDefaults();
        choices = config.choices();
        return true;
    }
    // Only the first '=' splits the argument; a further one would belong to the text.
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
                // The position in the list is the stored choice: sound="No Sound Effect" sets
                // soundChoice to 2. When a name is repeated, the last one wins.
                choices.*group.choice = int32_t(i);
                return true;
            }
        }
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

int setChoices(std::span<const std::string> choiceArgs, std::ostream& out, std::ostream& err,
               const std::string& settingsFile) {
    if (choiceArgs.empty()) {
        err << "rigset: --set needs at least one NAME=TEXT (see rigset --help)\n";
        return ExitUsage;
    }
    HardwareConfig config(settingsFile);
    config.open();
    // The other fields would silently become defaults: change nothing
    // until the file can be read again.
    if (!config.readProblem().empty()) {
        err << "rigset: " << config.readProblem() << '\n';
        return ExitRefused;
    }
    // Editing a copy means that a bad argument ends the run before confirm(), with the file still
    // as open() left it, even if earlier arguments were valid.
    DialogChoices choices = config.choices();
    for (const std::string& arg : choiceArgs)
        if (!applyChoice(arg, config, choices, err)) return ExitUsage;

    const HardwareConfig::Outcome outcome = config.confirm(choices);
    if (outcome.verdict != Verdict::Accepted) {
        err << verdictMessage(outcome.verdict) << '\n';
        return ExitRefused;
    }
    if (!outcome.written) {
        err << "rigset: cannot write " << config.fileName() << '\n';
        return ExitRefused;
    }
    // Prints config's choices because confirm() may have adjusted them: render="Use DDraw Blt"
    // fx="Use MMX" ends up as "No FX".
    printChoices(config.choices(), out);
    return ExitOk;
}

}  // namespace

// args must not be empty, since front() is taken unchecked. Help ignores further arguments, while
// --version and --print with extras fall through to the usage error at the end.
int runCommandLine(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                   const std::string& settingsFile) {
    const std::string& option = args.front();
    if (option == "--help" || option == "-h") {
        printHelp(out);
        return ExitOk;
    }
    if (option == "--version" && args.size() == 1) {
        out << "Rigset " VARNAK_VERSION "\n";
        return ExitOk;
    }
    if (option == "--print" && args.size() == 1) {
        HardwareConfig config(settingsFile);
        config.open();
        // An unreadable file is only reported here: the choices open() fell back to are still
        // printed, and the status stays ExitOk.
        if (!config.readProblem().empty()) err << "rigset: " << config.readProblem() << '\n';
        printChoices(config.choices(), out);
        return ExitOk;
    }
    // subspan(1) drops the option itself; a lone --set leaves an empty span, which setChoices
    // reports as a usage error.
    if (option == "--set") return setChoices(args.subspan(1), out, err, settingsFile);
    err << "rigset: unknown option or extra arguments: '" << option << (args.size() > 1 ? "' ..." : "'")
        << " (see rigset --help)\n";
    return ExitUsage;
}

void reportNoDialog(std::ostream& err, const std::string& why) {
    err << "rigset: cannot open the Hardware Configuration dialog: " << why << "\n"
        << "Use 'rigset --print' to show the settings and 'rigset --set NAME=TEXT ...' to change them;\n"
        << "'rigset --help' lists the names and texts.\n";
}
