#pragma once
// Named layers. Objects carry a layer number; cameras draw a mask of layer bits.

#include <cstdint>
#include <string_view>

namespace platform {

constexpr int kLayerDefault = 0;
constexpr int kLayerUI = 5;
constexpr int kLayerHideUI = 8;
constexpr int kLayer3DEffect = 9;
constexpr int kLayer2DEffect = 10;
constexpr int kLayerTerrain = 11;
constexpr int kLayerOre = 12;  // the ore mine's rock and hammer, drawn over the interface

// The layer number of a name, or -1 when no layer has that name.
int NameToLayer(std::string_view name);
std::string_view LayerToName(int layer);

constexpr uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }

}  // namespace platform
