/*
 * Turns an interface image into textured or plain geometry in the shared batch. AddImage rejects
 * what would not show, selects the texture and mask state on the batch, works out the rectangle
 * and its texture coordinates, and then emits a single quad or hands over to AddSliced or
 * AddFilled. Both helpers interpolate positions and texture coordinates together, so a cut image
 * shows part of the picture instead of squeezing it. The batch has to be given its state before
 * the vertices that depend on it.
 */
#include "platform/render/gl/ImageGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/gl/GlTextures.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"

namespace platform::gl {
namespace {

void AddSliced(const Sprite& s, const glm::mat4& m, glm::vec2 p0, glm::vec2 p1, glm::vec2 uvLo,
               glm::vec2 uvHi, glm::vec4 color, UiMode mode, UiBatch& batch) {
    // Borders in sprite pixels = canvas units; shrunk when the rectangle is smaller.
    glm::vec2 size = p1 - p0;
    float bl = s.border.x, bb = s.border.y, br = s.border.z, bt = s.border.w;
    // Opposite borders shrink by one factor until they just meet: borders of 20 and 20 in a width
    // of 30 give 0.75, so 15 each and no middle column.
    float sx = bl + br > size.x ? size.x / (bl + br) : 1.0f;
    float sy = bb + bt > size.y ? size.y / (bb + bt) : 1.0f;
    float xs[4] = {p0.x, p0.x + bl * sx, p1.x - br * sx, p1.x};
    float ys[4] = {p0.y, p0.y + bb * sy, p1.y - bt * sy, p1.y};
    // The vertical component may be negative, since AddImage passes uvLo.y as the picture's lower
    // edge; the sums below still step from uvLo towards uvHi. The floor of 1 avoids dividing by an
    // empty sprite size.
    glm::vec2 uvPerPx = (uvHi - uvLo) / glm::max(s.Size(), glm::vec2(1.0f));
    float us[4] = {uvLo.x, uvLo.x + bl * uvPerPx.x, uvHi.x - br * uvPerPx.x, uvHi.x};
    float vs[4] = {uvLo.y, uvLo.y + bb * uvPerPx.y, uvHi.y - bt * uvPerPx.y, uvHi.y};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Empty columns and rows, from a zero border or a middle squeezed away, add no quad.
            if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
            batch.Quad(m, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]},
                       color, mode);
        }
    }
}

void AddFilled(const Image& img, const glm::mat4& m, glm::vec2 p0, glm::vec2 p1, glm::vec2 uvLo,
               glm::vec2 uvHi, glm::vec4 color, UiMode mode, UiBatch& batch) {
    float f = std::clamp(img.fillAmount, 0.0f, 1.0f);
    if (f <= 0.0f) return;
    // Maps a point of the rectangle to its place in the sprite; the tiny floor guards against a
    // zero extent.
    auto lerpUv = [&](glm::vec2 p) {
        return uvLo + (p - p0) / glm::max(p1 - p0, glm::vec2(1e-6f)) * (uvHi - uvLo);
    };
    if (img.fillMethod == Image::FillMethod::Horizontal || img.fillMethod == Image::FillMethod::Vertical) {
        int axis = img.fillMethod == Image::FillMethod::Horizontal ? 0 : 1;
        glm::vec2 a = p0, b = p1;
        // At a fill of 0.25, a width of 200 keeps 50 units, at the low end for origin 0 and at the
        // high end otherwise.
        float len = (p1[axis] - p0[axis]) * f;
        if (img.fillOrigin == 0) {
            b[axis] = p0[axis] + len;
        } else {
            a[axis] = p1[axis] - len;
        }
        batch.Quad(m, a, b, lerpUv(a), lerpUv(b), color, mode);
        return;
    }
    // Radial: a fan from the centre, swept from the origin side.
    constexpr float kPi = 3.14159265358979f;
    // Origins 0 to 3 start at the bottom, right, top and left. Clamping keeps a bad origin from
    // indexing outside the array.
    float start = std::array<float, 4>{-kPi / 2, 0.0f, kPi / 2,
                                       kPi}[static_cast<size_t>(std::clamp(img.fillOrigin, 0, 3))];
    float dir = img.fillClockwise ? -1.0f : 1.0f;
    float sweep = f * 2.0f * kPi;
    glm::vec2 c = (p0 + p1) * 0.5f, half = (p1 - p0) * 0.5f;
    // Sends a ray to the edge of a unit square, then stretches it by the half size. At 45 degrees
    // t is 1.414, which lands exactly on a corner even when the rectangle is not square.
    auto edge = [&](float a) {
        glm::vec2 d(std::cos(a), std::sin(a));
        float t = 1.0f / std::max(std::abs(d.x), std::abs(d.y));
        return c + d * t * half;
    };
    // The start, the corners passed and the end: at most ten angles, kept on the stack.
    std::array<float, 10> angles{};
    size_t n = 0;
    angles[n++] = 0.0f;
    for (int k = 0; k < 8; ++k) {
        // Corners lie at odd multiples of 45 degrees from the axes.
        float corner = std::fmod(((2 * k + 1) * kPi / 4 - start) * dir + 8 * kPi, 2 * kPi);
        if (corner > 0.0f && corner < sweep) angles[n++] = corner;
    }
    angles[n++] = sweep;
    std::sort(angles.begin(), angles.begin() + static_cast<std::ptrdiff_t>(n));
    // The loop goes round twice and can find a corner twice; equal neighbours are dropped after
    // sorting.
    n = static_cast<size_t>(std::unique(angles.begin(), angles.begin() + static_cast<std::ptrdiff_t>(n)) -
                            angles.begin());
    uint32_t base = batch.Base();
    batch.Vertex(m, c, lerpUv(c), color, mode);
    for (size_t i = 0; i < n; ++i) {
        glm::vec2 p = edge(start + dir * angles[i]);
        batch.Vertex(m, p, lerpUv(p), color, mode);
    }
    // Rim points follow the centre at base + 1 to base + n, so n points make n - 1 triangles.
    for (uint32_t i = 1; i < n; ++i) batch.Indices({base, base + i, base + i + 1});
}

}  // namespace

void AddImage(const Image& img, const glm::mat4& m, const UiRect& rect, UiState& st, UiBatch& batch,
              TextureCache& textures, RenderStats& stats, bool forMask) {
    if (!forMask && img.color.a <= 0.0f) return;
    if (rect.width <= 0.0f || rect.height <= 0.0f) return;
    if (!forMask) ++stats.graphics;
    const Sprite* sprite = img.sprite.get();
    // Passing the texture's height as the row limit loads only that many rows of the file.
    GLuint tex = sprite && sprite->texture ? textures.ForFile(sprite->texture->file, false, sprite->texture->height) : 0;
    UiMode mode = sprite ? UiMode::Sprite : UiMode::Solid;
    batch.Use(tex, img.maskable, st);
    // uv0 lower-left, uv1 upper-right of the sprite (the picture's rows run downwards).
    glm::vec4 suv = sprite ? sprite->Uv() : glm::vec4(0, 0, 1, 1);
    // Lower and upper are swapped here: without a sprite, uvLo is (0, 1) and uvHi is (1, 0).
    glm::vec2 uvLo{suv.x, suv.w}, uvHi{suv.z, suv.y};
    glm::vec2 p0 = rect.Min(), p1 = rect.Max();
    if (img.preserveAspect && sprite && sprite->rect.w > 0 && img.type != Image::Type::Sliced) {
        float aspect = sprite->rect.z / sprite->rect.w;
        glm::vec2 size = rect.Size();
        // A square sprite in a 200 x 100 rectangle becomes 100 x 100 about the same centre.
        glm::vec2 fit = size.x / size.y > aspect ? glm::vec2(size.y * aspect, size.y)
                                                 : glm::vec2(size.x, size.x / aspect);
        glm::vec2 c = rect.Center();
        p0 = c - fit * 0.5f;
        p1 = c + fit * 0.5f;
    }
    glm::vec4 color = img.color;
    if (img.type == Image::Type::Sliced && sprite && sprite->border != glm::vec4(0.0f)) {
        AddSliced(*sprite, m, p0, p1, uvLo, uvHi, color, mode, batch);
    } else if (img.type == Image::Type::Filled) {
        AddFilled(img, m, p0, p1, uvLo, uvHi, color, mode, batch);
    } else {
        batch.Quad(m, p0, p1, uvLo, uvHi, color, mode);
    }
}

}  // namespace platform::gl
