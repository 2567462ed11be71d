#pragma once
// Builds a stage for a template and draws it: screens under an interface camera and canvas,
// models in front of a perspective camera framed on their bounds.

#include <string>

#include "platform/assets/ImageFile.h"

namespace preview {

struct Options {
    std::string resourcePath;
    int width = 720;
    int height = 1560;
    std::string language;
};

// Needs a current GL context. False with a message when the template cannot be loaded or
// drawn.
bool RenderTemplate(const Options& options, platform::ImagePixels& out, std::string& error);

}  // namespace preview
