#pragma once
// The two programs of the renderer, written in the GLES 3.0 dialect: desktop GL takes them
// under its own version line, so the same sources serve phones.

#include <epoxy/gl.h>

#include <string>

namespace platform::gl {

// Meshes: instanced model matrix and colour, one texture, optional directional light.
extern const char* const kMeshVs;
extern const char* const kMeshFs;
// Sprites, glyphs and plain colour in one stream: a vertex's mode picks the sampler.
extern const char* const kUiVs;
extern const char* const kUiFs;

// The linked program, or 0 with the compiler's or linker's log in `error`.
GLuint LinkProgram(const char* vs, const char* fs, std::string* error);

// GL takes offsets into the bound buffer as pointers.
inline const void* BufferOffset(size_t offset) {
    return reinterpret_cast<const void*>(offset);  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace platform::gl
