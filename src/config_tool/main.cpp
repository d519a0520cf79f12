// Rigset: the Hardware Configuration dialog, or its command line when an
// option is given.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "config_tool/CommandLine.h"
#include "config_tool/HardwareConfig.h"
#include "settings/GameFolders.h"

#ifdef RIGSET_GUI
#include <gtk/gtk.h>

#include "config_tool/ConfigDialog.h"
#endif

namespace {

// The settings file the game reads, from the same folder rule.
std::string settingsFile() {
    const GameFolders where = findGameFolders();
    if (where.contentFolder.empty()) {
        std::cerr << "rigset: no content folder found in " << listFolders(where.tried)
                  << "; editing rigset.cfg in the current folder\n";
        return SettingsFileName;
    }
    makeFolderFor(where.settingsFile);
    return where.settingsFile;
}

int openDialog(int argc, char** argv) {
#ifdef RIGSET_GUI
    if (!gtk_init_check(&argc, &argv)) {
        const char* display = std::getenv("DISPLAY");
        reportNoDialog(std::cerr, display && *display ? std::string("cannot connect to display ") + display
                                                      : std::string("no display (DISPLAY is not set)"));
        return ExitRefused;
    }
    HardwareConfig config(settingsFile());
    config.open();
    return runConfigDialog(config);
#else
    (void)argc;
    (void)argv;
    reportNoDialog(std::cerr, "this rigset was built without GTK");
    return ExitRefused;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    if (argc <= 1) return openDialog(argc, argv);
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Neither needs the settings file, so neither looks for it.
    if (args.front() == "--help" || args.front() == "-h" || args.front() == "--version")
        return runCommandLine(args, std::cout, std::cerr);
    return runCommandLine(args, std::cout, std::cerr, settingsFile());
}
