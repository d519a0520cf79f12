// Builds the whole content folder in memory and writes it out.
#pragma once

#include "Formats.h"

#include <string>
#include <vector>

namespace content {

struct OutputFile {
    std::string gameName;  // backslash form, as the game opens it
    Bytes data;
};

// Every file of the content folder, in a fixed order.
std::vector<OutputFile> buildContent();
// Writes the files under dir (directories created as needed); on failure
// error names the file.
bool writeContent(const std::string& dir, const std::vector<OutputFile>& files, std::string& error);
std::string diskPath(const std::string& dir, const std::string& gameName);

// Picture, sound, music and script parts of the folder.
std::vector<std::pair<std::string, Picture>> menuPictures();
std::vector<std::pair<std::string, Picture>> stagePictures();  // surfaces 0..3 in order
// The further scenery sets, each picture with the surface entry it loads
// into; set 0 is the stage's own pictures.
enum ScenerySet { SceneryDusk = 0, SceneryNight = 1, SceneryFire = 2, SceneryDawn = 3 };
struct SceneryPicture {
    std::string name;
    int surface;
    Picture picture;
};
std::vector<SceneryPicture> sceneryPictures();
std::vector<std::vector<int16_t>> soundEffects();
constexpr int SoundRate = 22050;
Bytes stageMusic();
Bytes bossMusic();
Bytes endingMusic();
std::string stageScript();

}  // namespace content
