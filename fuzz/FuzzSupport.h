// Shared set-up of the fuzz targets: a headless platform with a display, the
// settings the loaders read, and a scratch folder as working directory where
// each input is written before a loader opens it by name.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "settings/Settings.h"
#include "shell/HeadlessGame.h"

namespace fuzz {

inline std::string bytesOf(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

inline void writeFile(const std::string& name, const std::string& contents) {
    const std::filesystem::path p(name);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream(name, std::ios::binary | std::ios::trunc) << contents;
}

// Lives for the whole fuzzing process; made on first use.
class Stage {
public:
    static Stage& get() {
        static Stage stage;
        return stage;
    }

private:
    Stage() : dir_(makeDir()) {
        HeadlessSetup setup;
        setup.display = HeadlessSetup::Display::Plain;
        setup.folder = dir_;
        setup.settings = &settings;
        game_.emplace(setup);
        if (!game_->ok()) __builtin_trap();
    }
    ~Stage() {
        game_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    static std::filesystem::path makeDir() {
        auto dir = std::filesystem::temp_directory_path() / ("varnak-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return dir;
    }
    std::filesystem::path dir_;
    std::optional<HeadlessGame> game_;

public:
    Settings settings;
};

}  // namespace fuzz
