// cadence_content: renders the scores into the generated content folder (cached).
#include <cstdio>
#include <string>

#include "tools/music/ContentBuild.h"

// Reads option and value pairs, runs music::BuildContent once and turns the outcome into an exit
// code: 2 for an unknown option or a missing scores folder, output folder or sound font, 1 when
// the build fails, 0 when it succeeds. An option given twice keeps its last value.
int main(int argc, char** argv) {
    music::ContentOptions options;
    std::string stamp;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i];
        std::string value = argv[i + 1];
        if (key == "--scores")
            options.scores = value;
        else if (key == "--gen")
            options.gen = value;
        else if (key == "--cache")
            options.cache = value;
        else if (key == "--soundfont")
            options.soundFont = value;
        else if (key == "--jobs")
            options.jobs = std::stoi(value);
        else if (key == "--stamp")
            stamp = value;
        else {
            std::fprintf(stderr, "cadence_content: unknown option %s\n", key.c_str());
            return 2;
        }
    }
    if (options.scores.empty() || options.gen.empty() || options.soundFont.empty()) {
        std::fprintf(stderr,
                     "usage: cadence_content --scores DIR --gen DIR --soundfont SF2 "
                     "[--cache DIR] [--jobs N] [--stamp FILE]\n");
        return 2;
    }
    std::string error;
    if (!music::BuildContent(options, error)) {
        std::fprintf(stderr, "cadence_content: %s\n", error.c_str());
        return 1;
    }
    // Reached only after a successful build, so a failed run leaves the stamp as it was. Opening
    // with "w" creates or empties the file, and nothing is written into it.
    if (!stamp.empty()) {
        if (FILE* f = std::fopen(stamp.c_str(), "w")) std::fclose(f);
    }
    return 0;
}
