// Rigset: the Hardware Configuration dialog, or its command line when an
// option is given.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "config_tool/CommandLine.h"
#include "config_tool/HardwareConfig.h"

#ifdef RIGSET_GUI
#include <gtk/gtk.h>

#include "config_tool/ConfigDialog.h"
#endif

namespace {

int openDialog(int argc, char** argv) {
#ifdef RIGSET_GUI
    if (!gtk_init_check(&argc, &argv)) {
        const char* display = std::getenv("DISPLAY");
        reportNoDialog(std::cerr, display && *display ? std::string("cannot connect to display ") + display
                                                      : std::string("no display (DISPLAY is not set)"));
        return ExitRefused;
    }
    HardwareConfig config;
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
    return runCommandLine(args, std::cout, std::cerr);
}
