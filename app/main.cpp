/*
 * Parses the arguments without the program name, then runs the app or ends early: help goes to
 * stdout with exit code 0, a parse error to stderr with 2.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::AppOptions options;
    std::string message;
    switch (app::ParseOptions(args, options, message)) {
        case app::ParseResult::Help:
            std::fputs(app::Usage().c_str(), stdout);
            return 0;
        case app::ParseResult::Error:
            std::fprintf(stderr, "cadence: %s\n%s", message.c_str(), app::Usage().c_str());
            return 2;
        case app::ParseResult::Ok:
            break;
    }
    return app::RunApp(options);
}
