#pragma once
// One cell of the pre-run weapon picker: the weapon's icon. A tap sends
// SceneEquipMes::ItemClick with the cell itself.

#include <cstdint>
#include <string>

#include "ui/ItemView.h"

namespace platform {
class Image;
class Node;
}  // namespace platform

class SceneEquipItem : public ItemView {
  public:
    // Finds the icon and wires the cell's tap.
    explicit SceneEquipItem(platform::Node* trans);

    int32_t listIndex = -1;  // position in the weapon table
    int32_t ID = 0;          // weapon id
    platform::Image* icon = nullptr;

    float selfPosx() const override { return 340.0f; }

    // Fills the cell from a weapon table row; a missing icon sprite leaves the icon empty.
    void SetData(int32_t index, int32_t id, const std::string& iconName);
};
