#pragma once
// The web build's stand-in for libepoxy: WebGL2 is OpenGL ES 3.0 with every entry point
// linked directly, so the renderer's calls go straight to emscripten's GLES 3 headers.

#include <GLES3/gl3.h>

#include <cstring>

inline bool epoxy_is_desktop_gl() { return false; }

// As libepoxy counts: 30 for ES 3.0.
inline int epoxy_gl_version() { return 30; }

inline bool epoxy_has_gl_extension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (ext && std::strcmp(ext, name) == 0) return true;
    }
    return false;
}
