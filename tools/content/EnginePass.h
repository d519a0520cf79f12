// The engine's side of the content tool: the game's own loaders run on a
// content folder in a headless display, and what they leave in the sprite
// tables read back as plain frames.
#pragma once

#include "Canvas.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "shell/HeadlessGame.h"
#include "sprites/SpriteFrame.h"

namespace content {

// A render mode and pixel layout the loaders behave differently in.
struct EngineMode {
    uint16_t flags;
    bool is555;
    const char* name;
};
// Software sprites, DirectDraw blits and Direct3D textures, each in 5-6-5
// and 5-5-5.
const std::vector<EngineMode>& engineModes();

// The game as the start-up leaves it before a stage loads: the headless
// platform in the mode's layout, the settings, the display, empty sprite
// tables, and the working directory inside the content folder. Everything
// is put back by the destructor, so sessions may follow one another.
class EngineSession {
public:
    EngineSession(const std::filesystem::path& folder, const EngineMode& mode);
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    HeadlessGame game_;
    std::string error_;
};

// The frame's pixels (in the layout its runs hold) and transparency mask,
// drawn by the engine's copy member.
Frame16 expandFrame(const SpriteFrame& frame);

// Engine messages say "path: line n: text"; the tool's form is
// "path:n: text".
std::string toolMessage(const std::string& engineMessage);

struct SpriteSource {
    std::string path;  // as the sequence file names it
    int line = 0;
};
// Which sprite image file each sequence index is opened from (the last
// record wins, as in the loader). Only the records' positions are read:
// the loader itself judges the file.
std::map<int, SpriteSource> spriteSources(const std::string& sequenceFile);

}  // namespace content
