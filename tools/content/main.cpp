// varnak-content: builds, checks and shows the game's content folder.
#include "Builder.h"
#include "Checker.h"
#include "Icons.h"
#include "Sheet.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Returns 2 so that a script can tell a mistyped command line from work that was tried and failed,
// for which main returns 1.
int usage() {
    std::fprintf(stderr,
                 "usage: varnak-content build DIR       write the complete content folder\n"
                 "       varnak-content check DIR       validate a content folder with the game's loaders\n"
                 "       varnak-content sounds DIR      loudness and colour of the twenty sound effects\n"
                 "       varnak-content icons DIR       write the desktop icons as DIR/hicolor/NxN/apps/*.png\n"
                 "       varnak-content sheet FILE OUT.png [SEQUENCEFILE]\n"
                 "                                      contact sheet of a sprite image file\n");
    return 2;
}

}  // namespace

// Each command is matched together with its exact argument count, so a known name with too many or
// too few arguments passes every test and ends at the last usage(): "build a b" has argc 4 and
// exits with 2. The argc test has to come first, because argv[1] is a null pointer when no
// arguments are given.
int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string command = argv[1];
    if (command == "build" && argc == 3) {
        std::string error;
        if (!content::writeContent(argv[2], content::buildContent(), error)) {
            std::fprintf(stderr, "varnak-content: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (command == "icons" && argc == 3) {
        std::string error;
        if (!content::writeIcons(argv[2], error)) {
            std::fprintf(stderr, "varnak-content: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (command == "check" && argc == 3) {
        std::error_code ec;
        // With the error_code overload a path that can't be examined gives false instead of
        // throwing, so it gets the same message as a plain file.
        if (!std::filesystem::is_directory(argv[2], ec)) {
            std::fprintf(stderr, "varnak-content: %s is not a folder\n", argv[2]);
            return 1;
        }
        const auto reader = content::makeFolderReader(argv[2]);
        const std::vector<std::string> problems = content::checkContent(*reader);
        for (const std::string& p : problems) std::printf("%s\n", p.c_str());
        // The stage report is printed even when problems were found; the colour measurements
        // further down need an empty problem list.
        for (const std::string& line : content::stageReport(*reader)) std::printf("%s\n", line.c_str());
        // Redirected stdout is buffered, so without this flush the count on stderr could land
        // ahead of the problems it sums up.
        std::fflush(stdout);
        if (!problems.empty()) {
            std::fprintf(stderr, "varnak-content: %zu problem(s) in %s\n", problems.size(), argv[2]);
            return 1;
        }
        std::printf("contrast of the enemies, shots and items against the layers they fly over\n"
                    "(mean colours; luminance ratio and colour distance dE):\n");
        for (const content::Contrast& c : content::measureContrast(*reader))
            std::printf("  %s\n", content::contrastLine(c).c_str());
        std::printf("mean colours of the scenery sets' layers (r g b):\n");
        for (const std::string& line : content::sceneryReport(*reader)) std::printf("%s\n", line.c_str());
        std::printf("%s: content folder is complete\n", argv[2]);
        return 0;
    }
    if (command == "sounds" && argc == 3) {
        const auto reader = content::makeFolderReader(argv[2]);
        for (const std::string& line : content::soundFiguresReport(*reader)) std::printf("%s\n", line.c_str());
        return 0;
    }
    if (command == "sheet" && (argc == 4 || argc == 5)) {
        std::vector<std::string> notes;
        // The optional sequence file comes last on the command line but second in this call. With
        // argc 4, argv[4] is null, hence the empty string. An empty result means success, and the
        // notes are printed either way.
        const std::string error = content::writeContactSheet(argv[2], argc == 5 ? argv[4] : "", argv[3], notes);
        for (const std::string& n : notes) std::fprintf(stderr, "%s\n", n.c_str());
        if (!error.empty()) {
            std::fprintf(stderr, "varnak-content: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    return usage();
}
