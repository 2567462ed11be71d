/*
 * Holds the GLSL bodies of the mesh and UI programs and turns a pair of them into a linked
 * program. The bodies have no version line: Compile puts one in front to suit the running context.
 * LinkProgram compiles both stages, links them and frees whatever it made on each failing path, so
 * a caller owns either a complete program or nothing.
 */
#include "platform/render/gl/GlShaders.h"

namespace platform::gl {

// The instance matrix arrives as four column vectors in locations 3 to 6. In uUvTransform, zw
// scales and xy shifts: a coordinate of 0.5 with scale 2 and offset 0.25 becomes 1.25.
const char* const kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec4 uUvTransform;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    gl_Position = uViewProj * (m * vec4(aPos, 1.0));
    vNormal = mat3(m) * aNormal;
    vUv = aUv * uUvTransform.zw + uUvTransform.xy;
    vColor = iColor;
}
)";

// uLightDir is the direction the light travels, hence the minus sign. With a unit vector,
// brightness runs from 0.45 facing away to 1.10 facing the light; alpha is not touched.
const char* const kMeshFs = R"(
precision mediump float;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform float uLit;
uniform vec3 uLightDir;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vUv) * vColor;
    if (uLit > 0.5) {
        float d = max(dot(normalize(vNormal), -uLightDir), 0.0);
        c.rgb *= 0.45 + 0.65 * d;
    }
    fragColor = c;
}
)";

// Applies no model matrix, so positions must already be transformed when they enter the vertex
// stream.
const char* const kUiVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out float vMode;
void main() {
    gl_Position = uViewProj * vec4(aPos, 1.0);
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
}
)";

// The mode is an interpolated float, so it is compared at the midpoints between 0, 1 and 2, and a
// triangle's vertices must share one mode. Glyph coverage sits in the red channel and becomes
// alpha over white, leaving the colour to the vertex.
const char* const kUiFs = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in float vMode;
uniform sampler2D uSprite;
uniform sampler2D uGlyphs;
out vec4 fragColor;
void main() {
    vec4 c;
    if (vMode < 0.5) {
        c = texture(uSprite, vUv);
    } else if (vMode < 1.5) {
        c = vec4(1.0, 1.0, 1.0, texture(uGlyphs, vUv).r);
    } else {
        c = vec4(1.0);
    }
    fragColor = c * vColor;
}
)";

namespace {

// GLSL wants the version directive first, so it goes in as the first of two source strings.
GLuint Compile(GLenum type, const char* body, std::string* error) {
    const char* sources[2] = {epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\n", body};
    GLuint s = glCreateShader(type);
    glShaderSource(s, 2, sources, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error) *error = std::string("shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GLuint LinkProgram(const char* vs, const char* fs, std::string* error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    // Skipped when the vertex stage failed, so that stage's log stays in error.
    GLuint f = v ? Compile(GL_FRAGMENT_SHADER, fs, error) : 0;
    if (!v || !f) {
        if (v) glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here; GL frees them when the program goes.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        if (error) *error = std::string("program: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace platform::gl
