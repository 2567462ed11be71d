// cadence_compose: writes the song and sound scores into a folder (assets/scores).
// With --check it only compares, so that a build can tell when the committed scores are stale.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/music/Composer.h"

int main(int argc, char** argv) {
    bool check = false;
    std::string dir;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--check")
            check = true;
        else
            dir = a;
    }
    if (dir.empty()) {
        std::fprintf(stderr, "usage: cadence_compose [--check] SCORE_DIR\n");
        return 2;
    }
    int stale = 0;
    for (const auto& [name, text] : music::ComposeAll()) {
        std::filesystem::path path = std::filesystem::path(dir) / name;
        std::ifstream in(path, std::ios::binary);
        std::ostringstream old;
        old << in.rdbuf();
        if (old.str() == text) continue;
        if (check) {
            std::fprintf(stderr, "cadence_compose: %s differs from the composer\n", name.c_str());
            ++stale;
            continue;
        }
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            std::fprintf(stderr, "cadence_compose: cannot write %s\n", path.string().c_str());
            return 1;
        }
        std::printf("wrote %s\n", name.c_str());
    }
    return stale == 0 ? 0 : 1;
}
