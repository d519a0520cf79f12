// Validates a content folder the way the game will use it.
#pragma once

#include "ContentReader.h"

#include <string>
#include <vector>

namespace content {

// Each problem reads "file:line: message" or "file: frame N: message".
std::vector<std::string> checkContent(ContentReader& reader);

std::vector<std::string> checkPictures(ContentReader& reader);
// The game's sequence loader on the folder in every render mode and layout,
// then the tables it filled against the sequence rules.
std::vector<std::string> checkSprites(ContentReader& reader);
std::vector<std::string> checkScript(ContentReader& reader, std::vector<std::string>& musicNames);
std::vector<std::string> checkSounds(ContentReader& reader);
std::vector<std::string> checkMidi(ContentReader& reader, const std::string& name);

// How each enemy, shot and item stands off the layers it flies over: its
// mean body colour (inside its outline) against the mean colour of the far sky, the hills and the
// trees, as a luminance ratio and a colour distance.
struct Contrast {
    int index;
    std::string name;
    Rgb mean;
    struct Layer {
        const char* name;
        double ratio;   // WCAG relative-luminance ratio, >= 1
        double deltaE;  // CIE76 distance in L*a*b*
    };
    std::vector<Layer> layers;
};
// Empty when the loaders cannot run or the stage pictures are missing (the
// checks report those).
std::vector<Contrast> measureContrast(ContentReader& reader);
std::string contrastLine(const Contrast& c);

}  // namespace content
