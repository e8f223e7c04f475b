// Scratch files for tests: written on demand, removed with the holder.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

class TempFiles {
public:
    TempFiles() {
        char pattern[] = "/tmp/tremvis-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        folder = made != nullptr ? made : "/tmp";
    }
    ~TempFiles() {
        for (const std::string& path : paths) std::remove(path.c_str());
        rmdir(folder.c_str());
    }
    TempFiles(const TempFiles&) = delete;
    TempFiles& operator=(const TempFiles&) = delete;

    // Writes content (bytes as given) to a new file in the folder and returns its path.
    std::string write(const std::string& name, const std::string& content) {
        std::string path = folder + "/" + name;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file != nullptr) {
            std::fwrite(content.data(), 1, content.size(), file);
            std::fclose(file);
        }
        paths.push_back(path);
        return path;
    }

    const std::string& directory() const { return folder; }

private:
    std::string folder;
    std::vector<std::string> paths;
};
