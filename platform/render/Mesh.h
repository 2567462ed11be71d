#pragma once
// Triangle meshes built from primitives: boxes, rounded boxes, prisms, cylinders, cones,
// spheres, tori, quads and extruded outlines. Sizes are in world units, centred on the origin.

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 0.0f, -1.0f};
    glm::vec2 uv{0.0f};
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
    void ComputeBounds();
};

enum class PrimitiveKind {
    Box,
    RoundedBox,
    TriangularPrism,
    SquarePrism,
    Cylinder,
    Cone,
    Sphere,
    Torus,
    Quad,
    Extrude,
};

// What a mesh renderer draws. Unused fields are ignored by a kind.
struct PrimitiveSpec {
    PrimitiveKind kind = PrimitiveKind::Box;
    glm::vec3 size{1.0f};            // box, rounded box, prisms (x width, y height, z depth), quad (x, y)
    float radius = 0.5f;             // rounded-box corner, cylinder, cone, sphere; torus ring radius
    float tube = 0.15f;              // torus tube radius
    float height = 1.0f;             // cylinder, cone (along y); extrusion depth (along z)
    int segments = 24;               // around the axis
    int rings = 12;                  // sphere rings, torus tube sides, rounded-box corner steps
    std::vector<glm::vec2> outline;  // extrude: a simple polygon in the xy plane

    // A stable text key: equal specs share one uploaded mesh.
    std::string Key() const;
};

std::string_view PrimitiveKindName(PrimitiveKind kind);
// The kind of a name ("box", "roundedBox", "cylinder" …); false when unknown.
bool PrimitiveKindFromName(std::string_view name, PrimitiveKind& kind);

MeshData BuildPrimitive(const PrimitiveSpec& spec);

// Triangulates a simple polygon (either winding) by ear clipping; indices into `points`.
std::vector<uint32_t> TriangulatePolygon(const std::vector<glm::vec2>& points);

}  // namespace platform
