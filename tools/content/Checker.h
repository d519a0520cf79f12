// Validates a content folder the way the game will use it.
#pragma once

#include "ContentReader.h"
#include "ScriptFormat.h"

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

// A stretch of stage clock without a new enemy: from one enemy's arrival
// to the next one's (item carriers do not count).
struct Rest {
    int from = 0, to = 0;
    int length() const { return to - from; }
};

// A rest this long lets the players breathe (6 s).
constexpr int BreatherSteps = 360;

// The stage as a player meets it, in stage clock (held fights not counted).
struct StageFigures {
    int length = -1;  // the time of the stage's end (902)
    std::vector<std::pair<std::string, int>> enemies;  // per class, in command order
    int items = 0;
    Rest longest;  // up to the boss
    std::vector<Rest> breathers;  // the rests of BreatherSteps or more, up to the boss
    std::vector<int> perMinute;   // enemies arriving in each minute of clock, up to the boss
    // The rest before each held fight and before the boss, with its name
    // ("Cruiser", "Carrier", "boss") and the time it comes.
    struct Fight {
        std::string what;
        int time;
        Rest rest;
    };
    std::vector<Fight> fights;
};

StageFigures stageFigures(const std::vector<ScriptRecord>& records);
// The figures as `check` prints them, one line each.
std::vector<std::string> describeStage(const StageFigures& figures);
// The figures of the folder's script; nothing when it cannot be read.
std::vector<std::string> stageReport(ContentReader& reader);
std::vector<std::string> checkSounds(ContentReader& reader);
// A table of the twenty effects: length, peak, RMS and loudest 50 ms in
// dBFS, spectral centroid, and the share of energy below 200 Hz.
std::vector<std::string> soundFiguresReport(ContentReader& reader);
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
// The mean colour of each scenery set's layers (key pixels left out), a
// line a set: how far apart the sets are at a glance.
std::vector<std::string> sceneryReport(ContentReader& reader);

}  // namespace content
