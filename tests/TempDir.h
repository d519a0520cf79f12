// A fresh directory that is the working directory for one test.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

// Enters a new directory on construction; on destruction returns to the previous one and deletes
// the new one with its contents. The working directory belongs to the whole process, so nested
// objects must end in reverse order.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("varnak-test-" + std::to_string(rd()) + std::to_string(::getpid()));
        std::filesystem::create_directories(path_);
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~TempDir() {
        std::filesystem::current_path(old_);
        // With an error code remove_all reports a failure instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

    static void write(const std::string& name, const std::string& contents) {
        const std::filesystem::path p(name);
        // A bare name such as "a.txt" has no parent path, and there is nothing to create.
        if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
        std::ofstream(name, std::ios::binary) << contents;
    }
    static std::string read(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::filesystem::path path_, old_;
};
