// cadence-atlas --name NAME --in FOLDER --out FOLDER
#include <cstdio>
#include <string>

#include "AtlasPacker.h"

int main(int argc, char** argv) {
    std::string name, in, out;
    // Arguments are taken in flag and value pairs. A trailing flag without a value is ignored, and
    // an unknown flag is skipped together with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--name")
            name = argv[i + 1];
        else if (a == "--in")
            in = argv[i + 1];
        else if (a == "--out")
            out = argv[i + 1];
    }
    // Exit code 2 marks missing arguments, 1 a failed build.
    if (name.empty() || in.empty() || out.empty()) {
        std::fprintf(stderr, "usage: cadence-atlas --name NAME --in SVG_FOLDER --out OUTPUT_FOLDER\n");
        return 2;
    }
    std::string error;
    if (!atlas::BuildAtlas(name, in, out, error)) {
        std::fprintf(stderr, "cadence-atlas: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
