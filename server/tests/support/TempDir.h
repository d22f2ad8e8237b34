// A temporary folder for one test or run, removed with its contents.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace marrowby::test {

class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/marrowby-server-test-XXXXXX";
        if (const char* made = mkdtemp(tmpl)) path_ = made;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace marrowby::test
