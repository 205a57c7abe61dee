// Test helper: a fresh directory under the system's temporary directory, removed with its
// contents when the object goes away.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

// Gives a test its own place on disk: the constructor settles path_, and the helpers resolve names
// against it until the destructor deletes the tree.
class TempDir {
public:
    TempDir() {
        std::random_device seed;
        std::mt19937_64 pick(seed());
        const auto base = std::filesystem::temp_directory_path();
        // create_directory returns false when the name is already taken, so another number is
        // drawn; other errors throw and end the loop.
        do {
            path_ = base / ("reversi-test-" + std::to_string(pick()));
        } while (!std::filesystem::create_directory(path_));
    }
    ~TempDir() {
        // With an error_code a failed removal is not thrown, which in a destructor would terminate
        // the process.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would share path_, and whichever died first would delete the other's files.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

    void write(const std::string& name, const std::string& contents) const {
        // The temporary stream closes at the end of this statement, so a read() right after sees
        // the contents.
        std::ofstream(file(name), std::ios::binary) << contents;
    }
    std::string read(const std::string& name) const {
        // A file that can't be opened reads as an empty string; exists() tells the two apart.
        std::ifstream in(file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

private:
    std::filesystem::path path_;
};
