/*
 * Checks the geometry builders without a window or GL. One specification with distinct dimensions
 * is turned into each primitive, and the resulting vertices, indices, normals and bounds are
 * tested against hand-worked extents. The other tests cover the conversion between kinds and
 * names, the keys that tell specifications apart, and the triangulation of a concave outline.
 */
#include <gtest/gtest.h>

#include "platform/render/Mesh.h"

namespace {

using platform::BuildPrimitive;
using platform::PrimitiveKind;
using platform::PrimitiveSpec;

struct PrimitiveCase {
    PrimitiveKind kind;
    glm::vec3 expectedExtent;  // bounds size
};

// Fills in the fields of all the shapes at once. The three sizes differ, so swapped axes show up
// in the extents, and the outline is a four-pointed star whose inner corners make it concave.
PrimitiveSpec SpecFor(PrimitiveKind kind) {
    PrimitiveSpec s;
    s.kind = kind;
    s.size = {2.0f, 1.0f, 3.0f};
    s.radius = 0.5f;
    s.tube = 0.1f;
    s.height = 2.0f;
    s.outline = {{0, 1},  {0.3f, 0.3f},   {1, 0},  {0.3f, -0.3f},
                 {0, -1}, {-0.3f, -0.3f}, {-1, 0}, {-0.3f, 0.3f}};
    return s;
}

TEST(Mesh, EveryPrimitiveIsClosedValidAndSized) {
    // The round shapes follow from radius 0.5 and height 2: a cylinder is 2 * 0.5 = 1 wide, and
    // the torus is 2 * (0.5 + 0.1) = 1.2 across and 2 * 0.1 = 0.2 thick. The extruded star spans
    // -1 to 1, and its depth of 2 matches height, not size.z.
    const PrimitiveCase cases[] = {
        {PrimitiveKind::Box, {2, 1, 3}},
        {PrimitiveKind::RoundedBox, {2, 1, 3}},
        {PrimitiveKind::TriangularPrism, {2, 1, 3}},
        {PrimitiveKind::SquarePrism, {2, 1, 3}},
        {PrimitiveKind::Cylinder, {1, 2, 1}},
        {PrimitiveKind::Cone, {1, 2, 1}},
        {PrimitiveKind::Sphere, {1, 1, 1}},
        {PrimitiveKind::Torus, {1.2f, 0.2f, 1.2f}},
        {PrimitiveKind::Quad, {2, 1, 0}},
        {PrimitiveKind::Extrude, {2, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(platform::PrimitiveKindName(c.kind)));
        platform::MeshData m = BuildPrimitive(SpecFor(c.kind));
        ASSERT_FALSE(m.vertices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
        for (const auto& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
        glm::vec3 extent = m.boundsMax - m.boundsMin;
        // The tolerance leaves room for curves built from flat facets, whose bounds can fall
        // slightly short of the ideal shape.
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(extent[a], c.expectedExtent[a], 0.02f) << "axis " << a;
    }
}

TEST(Mesh, NamesRoundTripAndKeysSeparateSpecs) {
    // The loop treats Extrude as the last kind; one added after it is not covered until this bound
    // moves.
    for (int i = 0; i <= static_cast<int>(PrimitiveKind::Extrude); ++i) {
        PrimitiveKind k = static_cast<PrimitiveKind>(i), back{};
        ASSERT_TRUE(platform::PrimitiveKindFromName(platform::PrimitiveKindName(k), back));
        EXPECT_EQ(back, k);
    }
    PrimitiveKind unused{};
    EXPECT_FALSE(platform::PrimitiveKindFromName("teapot", unused));
    PrimitiveSpec a = SpecFor(PrimitiveKind::Box), b = a;
    EXPECT_EQ(a.Key(), b.Key());
    b.size.x = 2.5f;
    EXPECT_NE(a.Key(), b.Key());
}

TEST(Mesh, ConcaveOutlineTriangulatesWithoutOverlap) {
    // An L shape, clockwise: n - 2 triangles whose areas add up to the polygon's.
    std::vector<glm::vec2> l = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};
    auto tris = platform::TriangulatePolygon(l);
    ASSERT_EQ(tris.size(), 3u * 4u);
    float area = 0.0f;
    for (size_t i = 0; i < tris.size(); i += 3) {
        glm::vec2 a = l[tris[i]], b = l[tris[i + 1]], c = l[tris[i + 2]];
        // Absolute areas are added, so triangles that overlap or spill out of the L push the sum
        // above 2 * 2 - 1 * 1 = 3 instead of cancelling out.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
    EXPECT_NEAR(area, 3.0f, 1e-4f);
}

}  // namespace
