// Shared set-up of the fuzz targets: a headless platform with a display, the
// settings the loaders read, and a scratch folder as working directory where
// each input is written before a loader opens it by name.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/display.h"
#include "platform/platform.h"
#include "settings/Settings.h"
#include "shell/GameState.h"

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
    Settings settings;

private:
    Stage() : session_(options()) {
        dir_ = std::filesystem::temp_directory_path() / ("varnak-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
        resetGameState();
        display_ = std::make_unique<platform::Display>(1);
        game.settings = &settings;
        game.directDraw = display_.get();
        game.backBuffer = display_->backBuffer();
    }
    ~Stage() {
        std::error_code ec;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
        std::filesystem::remove_all(dir_, ec);
    }
    static platform::PlatformOptions options() {
        platform::PlatformOptions o;
        o.headless = true;
        return o;
    }
    platform::PlatformSession session_;
    std::unique_ptr<platform::Display> display_;
    std::filesystem::path dir_;
};

}  // namespace fuzz
