/*
 * Turns a PrimitiveSpec into vertices and indices. BuildPrimitive picks a builder by kind, and the
 * builders append to one MeshData, through AddQuad for flat faces and AddGrid for surfaces given
 * by a function; caps are written directly. New indices start from the vertex count at that
 * moment, so parts can be added one after another. Extruded caps get their triangles from ear
 * clipping. Bounds come last, because they are taken from the finished vertices.
 */
#include "platform/render/Mesh.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Corners go round the quad, and the diagonal runs from a to c. The four vertices are not shared
// with neighbouring quads, so the edges between faces keep a hard change of normal. With 8
// vertices already present the indices are 8, 9, 10 and 8, 10, 11.
void AddQuad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    auto base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, {0, 0}});
    m.vertices.push_back({b, n, {1, 0}});
    m.vertices.push_back({c, n, {1, 1}});
    m.vertices.push_back({d, n, {0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A grid of (cols+1) x (rows+1) vertices from a position function; indices as two triangles
// per cell.
template <typename F>
void AddGrid(MeshData& m, int cols, int rows, F&& at) {
    // Both counts must be at least 1, since u and v divide by them. The last column (u = 1) has
    // its own vertices even where a closed surface meets u = 0 again, so texture coordinates run
    // to 1 without jumping back.
    auto base = static_cast<uint32_t>(m.vertices.size());
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= cols; ++c) {
            float u = static_cast<float>(c) / static_cast<float>(cols);
            float v = static_cast<float>(r) / static_cast<float>(rows);
            MeshVertex vert = at(u, v);
            // Overwrites whatever uv the position function returned, which is why the callers
            // leave it empty.
            vert.uv = {u, v};
            m.vertices.push_back(vert);
        }
    }
    auto stride = static_cast<uint32_t>(cols + 1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // For cols = 2 and rows = 1 the stride is 3, so the second cell uses base + 1, base +
            // 2, base + 5 and base + 4.
            uint32_t i0 = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(c);
            uint32_t i1 = i0 + 1;
            uint32_t i2 = i0 + stride + 1;
            uint32_t i3 = i0 + stride;
            m.indices.insert(m.indices.end(), {i0, i1, i2, i0, i2, i3});
        }
    }
}

// Six separate quads give 24 vertices and 36 indices. On each face the corner order makes cross(b
// - a, c - a) point against the stored normal; keep that order when editing a face, or it will be
// wound differently from the other five.
MeshData Box(glm::vec3 size) {
    MeshData m;
    glm::vec3 h = size * 0.5f;
    // -z faces the default camera.
    AddQuad(m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 0, -1});
    AddQuad(m, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {0, 0, 1});
    AddQuad(m, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {-1, 0, 0});
    AddQuad(m, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {1, 0, 0});
    AddQuad(m, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 1, 0});
    AddQuad(m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {0, -1, 0});
    return m;
}

// A cube face grid whose vertices are pushed onto the rounded surface: each point is clamped
// into the inner box and moved out by the radius along the direction it was clamped from.
MeshData RoundedBox(glm::vec3 size, float radius, int steps) {
    MeshData m;
    glm::vec3 h = size * 0.5f;
    // A radius above the smallest half size would turn the inner box inside out, so it is cut to
    // that. The half sizes must not be negative, because std::clamp needs its lower bound to be no
    // greater than its upper one.
    float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    steps = std::max(1, steps);
    glm::vec3 inner = h - glm::vec3(r);
    // Grid lines are packed into the two rounded ends, and the flat middle is a single wide cell.
    // With half = 1, r = 0.25 and steps = 2 the values are -1, -0.875, -0.75, 0.75, 0.875 and 1.
    auto coords = [&](float half) {
        std::vector<float> c;
        for (int i = 0; i <= steps; ++i) c.push_back(-half + r * static_cast<float>(i) / steps);
        for (int i = 0; i <= steps; ++i) c.push_back(half - r + r * static_cast<float>(i) / steps);
        return c;
    };
    // On the flat part of a face the offset from the inner box is along the face normal, so the
    // point stays where it is. Near an edge or corner the offset is diagonal and gets shortened to
    // r. With radius 0 there is no offset to normalise, so the face normal is used and the result
    // is a sharp box.
    auto project = [&](glm::vec3 p, glm::vec3 faceNormal) {
        glm::vec3 c = glm::clamp(p, -inner, inner);
        glm::vec3 d = p - c;
        float len = glm::length(d);
        glm::vec3 n = len > 1e-6f ? d / len : faceNormal;
        return MeshVertex{c + n * r, n, {}};
    };
    std::vector<float> cx = coords(h.x), cy = coords(h.y), cz = coords(h.z);
    // Each face: two axes spanning it and the fixed axis with its sign.
    struct Face {
        int a, b, fixed;
        float sign;
    };
    const Face faces[] = {{0, 1, 2, -1}, {1, 0, 2, 1}, {2, 1, 0, -1},
                          {1, 2, 0, 1},  {0, 2, 1, 1}, {2, 0, 1, -1}};
    const std::vector<float>* axes[3] = {&cx, &cy, &cz};
    for (const Face& f : faces) {
        const auto& ca = *axes[f.a];
        const auto& cb = *axes[f.b];
        int cols = static_cast<int>(ca.size()) - 1;
        int rows = static_cast<int>(cb.size()) - 1;
        glm::vec3 fn(0.0f);
        fn[f.fixed] = f.sign;
        AddGrid(m, cols, rows, [&](float u, float v) {
            glm::vec3 p;
            // Recovers the column number that AddGrid divided by cols. Rounding is needed because
            // the product can land just below a whole number, where truncation would pick the
            // previous coordinate.
            p[f.a] = ca[static_cast<size_t>(std::lround(u * cols))];
            p[f.b] = cb[static_cast<size_t>(std::lround(v * rows))];
            p[f.fixed] = f.sign * h[f.fixed];
            return project(p, fn);
        });
    }
    return m;
}

// Fewer than three points give an empty mesh. Otherwise there are two caps that share the
// outline's triangulation, then one wall quad per edge. Neighbouring points must differ, the last
// and first included, because each wall normal comes from a normalised edge.
MeshData Extrude(const std::vector<glm::vec2>& outline, float depth) {
    MeshData m;
    if (outline.size() < 3) return m;
    float hz = depth * 0.5f;
    std::vector<uint32_t> tris = TriangulatePolygon(outline);
    glm::vec2 lo = outline[0], hi = outline[0];
    for (auto p : outline) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Cap texture coordinates are stretched over the outline's bounding box; the small minimum
    // prevents a division by zero when the outline has no width or height.
    glm::vec2 span = glm::max(hi - lo, glm::vec2(1e-6f));
    for (float side : {-1.0f, 1.0f}) {
        auto base = static_cast<uint32_t>(m.vertices.size());
        for (auto p : outline) m.vertices.push_back({{p, side * hz}, {0, 0, side}, (p - lo) / span});
        for (uint32_t i : tris) m.indices.push_back(base + i);
    }
    // Side walls, one flat quad per edge with an outward normal.
    float area = 0.0f;
    for (size_t i = 0; i < outline.size(); ++i) {
        auto a = outline[i];
        auto b = outline[(i + 1) % outline.size()];
        // Sums to twice the signed area, positive for a counter-clockwise outline. Only the sign
        // is used.
        area += a.x * b.y - b.x * a.y;
    }
    float turn = area >= 0.0f ? 1.0f : -1.0f;  // counter-clockwise: outward is to the right
    for (size_t i = 0; i < outline.size(); ++i) {
        auto a = outline[i];
        auto b = outline[(i + 1) % outline.size()];
        glm::vec2 e = glm::normalize(b - a);
        // For a counter-clockwise square the bottom edge runs along (1, 0), which gives the normal
        // (0, -1), away from the inside. The factor flips this for clockwise outlines.
        glm::vec3 n(e.y * turn, -e.x * turn, 0.0f);
        AddQuad(m, {a, -hz}, {b, -hz}, {b, hz}, {a, hz}, n);
    }
    return m;
}

MeshData Cylinder(float radius, float height, int segments, bool cone) {
    MeshData m;
    segments = std::max(3, segments);
    float hy = height * 0.5f;
    // The side of a cone leans inwards by radius over height, and its normal tilts up by the same
    // ratio. Radius 0.5 and height 1 give (1, 0.5) before normalising, about (0.894, 0.447)
    // outwards and up.
    float slope = cone ? radius / std::max(height, 1e-6f) : 0.0f;
    AddGrid(m, segments, 1, [&](float u, float v) {
        float a = u * 2.0f * kPi;
        // At the top row of a cone the radius is 0, so the whole row sits on the tip. The vertices
        // stay separate because each carries the normal of its own direction.
        float r = cone ? radius * (1.0f - v) : radius;
        glm::vec3 n = glm::normalize(glm::vec3(std::cos(a), slope, std::sin(a)));
        return MeshVertex{{std::cos(a) * r, -hy + v * height, std::sin(a) * r}, n, {}};
    });
    // Caps as fans.
    for (float side : cone ? std::vector<float>{-1.0f} : std::vector<float>{-1.0f, 1.0f}) {
        auto centre = static_cast<uint32_t>(m.vertices.size());
        m.vertices.push_back({{0, side * hy, 0}, {0, side, 0}, {0.5f, 0.5f}});
        // The rim has its own vertices, as its normals differ from the side's. The first rim point
        // is repeated at the end, so the last triangle can use centre + 2 + i without wrapping.
        for (int i = 0; i <= segments; ++i) {
            float a = static_cast<float>(i) / segments * 2.0f * kPi;
            m.vertices.push_back({{std::cos(a) * radius, side * hy, std::sin(a) * radius},
                                  {0, side, 0},
                                  {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
        }
        for (int i = 0; i < segments; ++i) {
            m.indices.insert(m.indices.end(), {centre, centre + 1 + static_cast<uint32_t>(i),
                                               centre + 2 + static_cast<uint32_t>(i)});
        }
    }
    return m;
}

// Rows run from the bottom pole (v = 0) to the top one (v = 1). At least two rings are needed:
// with one, both rows would be poles and the mesh would have no volume.
MeshData Sphere(float radius, int segments, int rings) {
    MeshData m;
    AddGrid(m, std::max(3, segments), std::max(2, rings), [&](float u, float v) {
        float theta = u * 2.0f * kPi;
        float phi = v * kPi;
        glm::vec3 n(std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta));
        return MeshVertex{n * radius, n, {}};
    });
    return m;
}

MeshData Torus(float ring, float tube, int segments, int sides) {
    MeshData m;
    AddGrid(m, std::max(3, segments), std::max(3, sides), [&](float u, float v) {
        float a = u * 2.0f * kPi;
        float b = v * 2.0f * kPi;
        glm::vec3 centre(std::cos(a) * ring, 0.0f, std::sin(a) * ring);
        // Already of unit length, so the tube's surface is the ring's centre line plus this times
        // the tube radius.
        glm::vec3 n(std::cos(a) * std::cos(b), std::sin(b), std::sin(a) * std::cos(b));
        return MeshVertex{centre + n * tube, n, {}};
    });
    return m;
}

// Twice the signed area of the triangle o, a, b: positive when b lies to the left of the direction
// from o to a, zero when the three are in line.
float Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// A point is outside when it is to the left of one edge and to the right of another. This works
// for either winding, and points on an edge count as inside.
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0;
    bool pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

}  // namespace

// Must run again after vertices change. Starting from the first vertex rather than zero keeps the
// origin out of the box when the mesh does not reach it.
void MeshData::ComputeBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = glm::vec3(0.0f);
        return;
    }
    boundsMin = boundsMax = vertices[0].position;
    for (const auto& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

// Returns n - 2 triangles when every ear can be cut, and nothing for fewer than three points. For
// a counter-clockwise square the first ear is 3, 0, 1 and the remaining triangle is 1, 2, 3.
std::vector<uint32_t> TriangulatePolygon(const std::vector<glm::vec2>& points) {
    std::vector<uint32_t> out;
    size_t n = points.size();
    if (n < 3) return out;
    std::vector<uint32_t> idx(n);
    for (size_t i = 0; i < n; ++i) idx[i] = static_cast<uint32_t>(i);
    float area = 0.0f;
    for (size_t i = 0; i < n; ++i) area += Cross({0, 0}, points[i], points[(i + 1) % n]);
    // The convexity test below assumes counter-clockwise order. Reversing the index list rather
    // than the points keeps the output valid for the caller's array.
    if (area < 0) std::reverse(idx.begin(), idx.end());
    size_t guard = 0;
    while (idx.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            uint32_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
            glm::vec2 a = points[ia], b = points[ib], c = points[ic];
            if (Cross(a, b, c) <= 0) continue;  // reflex corner
            bool empty = true;
            for (uint32_t j : idx) {
                if (j == ia || j == ib || j == ic) continue;
                // Any remaining point inside the triangle or on its edge blocks the ear, since
                // cutting it off could cross the outline.
                if (InTriangle(points[j], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            // Removing a corner changes its neighbours' angles, so the search starts again from
            // the front.
            break;
        }
        if (!clipped) break;  // degenerate outline: give up on the rest
    }
    if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return out;
}

// These names are also what PrimitiveKindFromName accepts and what begins each mesh key, so
// changing one changes both.
std::string_view PrimitiveKindName(PrimitiveKind kind) {
    switch (kind) {
        case PrimitiveKind::Box:
            return "box";
        case PrimitiveKind::RoundedBox:
            return "roundedBox";
        case PrimitiveKind::TriangularPrism:
            return "triangularPrism";
        case PrimitiveKind::SquarePrism:
            return "squarePrism";
        case PrimitiveKind::Cylinder:
            return "cylinder";
        case PrimitiveKind::Cone:
            return "cone";
        case PrimitiveKind::Sphere:
            return "sphere";
        case PrimitiveKind::Torus:
            return "torus";
        case PrimitiveKind::Quad:
            return "quad";
        case PrimitiveKind::Extrude:
            return "extrude";
    }
    return "box";
}

// Matching is case-sensitive, and kind is left untouched when nothing matches. The loop relies on
// the enum values being consecutive with Extrude last; a kind added after it would not be found.
bool PrimitiveKindFromName(std::string_view name, PrimitiveKind& kind) {
    for (int i = 0; i <= static_cast<int>(PrimitiveKind::Extrude); ++i) {
        auto k = static_cast<PrimitiveKind>(i);
        if (PrimitiveKindName(k) == name) {
            kind = k;
            return true;
        }
    }
    return false;
}

// Every field goes in, even those the kind ignores, so two boxes that differ just in radius get
// different keys. A box of size 0.5, 1.5, 2.5 with height 1.25 and other defaults gives
// "box|0.5,1.5,2.5|0.5,0.15,1.25|24,12".
std::string PrimitiveSpec::Key() const {
    std::string key = fmt::format("{}|{},{},{}|{},{},{}|{},{}", PrimitiveKindName(kind), size.x, size.y,
                                  size.z, radius, tube, height, segments, rings);
    for (auto p : outline) key += fmt::format("|{},{}", p.x, p.y);
    return key;
}

// Some fields change meaning with the kind: rings is the corner step count of a rounded box and
// the side count of a torus tube, and height is the depth of an extrusion, while the prisms take
// their depth from size.z.
MeshData BuildPrimitive(const PrimitiveSpec& s) {
    MeshData m;
    switch (s.kind) {
        case PrimitiveKind::Box:
            m = Box(s.size);
            break;
        case PrimitiveKind::RoundedBox:
            m = RoundedBox(s.size, s.radius, s.rings);
            break;
        case PrimitiveKind::TriangularPrism: {
            glm::vec2 h(s.size.x * 0.5f, s.size.y * 0.5f);
            m = Extrude({{0.0f, h.y}, {-h.x, -h.y}, {h.x, -h.y}}, s.size.z);
            break;
        }
        case PrimitiveKind::SquarePrism: {
            glm::vec2 h(s.size.x * 0.5f, s.size.y * 0.5f);
            m = Extrude({{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}}, s.size.z);
            break;
        }
        case PrimitiveKind::Cylinder:
            m = Cylinder(s.radius, s.height, s.segments, false);
            break;
        case PrimitiveKind::Cone:
            m = Cylinder(s.radius, s.height, s.segments, true);
            break;
        case PrimitiveKind::Sphere:
            m = Sphere(s.radius, s.segments, s.rings);
            break;
        case PrimitiveKind::Torus:
            m = Torus(s.radius, s.tube, s.segments, s.rings);
            break;
        case PrimitiveKind::Quad: {
            glm::vec2 h(s.size.x * 0.5f, s.size.y * 0.5f);
            AddQuad(m, {-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}, {0, 0, -1});
            break;
        }
        case PrimitiveKind::Extrude:
            m = Extrude(s.outline, s.height);
            break;
    }
    m.ComputeBounds();
    return m;
}

}  // namespace platform
