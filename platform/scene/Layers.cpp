/*
 * Translates between layer numbers and names by scanning one fixed table from the top, in either
 * direction.
 */
#include "platform/scene/Layers.h"

namespace platform {
namespace {

struct LayerName {
    int layer;
    std::string_view name;
};

// Numbers may have gaps: 3 has no row, so LayerToName(3) gives an empty view. Names must match
// exactly, case included.
constexpr LayerName kLayers[] = {
    {kLayerDefault, "Default"},
    {1, "TransparentFX"},
    {2, "Ignore Raycast"},
    {4, "Water"},
    {kLayerUI, "UI"},
    {kLayerHideUI, "HideUI"},
    {kLayer3DEffect, "3DEffect"},
    {kLayer2DEffect, "2DEffect"},
    {kLayerTerrain, "Terrain"},
    {kLayerOre, "Ore"},
};

}  // namespace

int NameToLayer(std::string_view name) {
    for (const auto& l : kLayers) {
        if (l.name == name) return l.layer;
    }
    return -1;
}

std::string_view LayerToName(int layer) {
    for (const auto& l : kLayers) {
        if (l.layer == layer) return l.name;
    }
    return {};
}

}  // namespace platform
