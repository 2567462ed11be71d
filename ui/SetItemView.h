#pragma once
// One row of the settings list; rows slide in to x = 360.0144 in their index order.

#include "ui/ItemView.h"

class SetItemView : public ItemView {
  public:
    SetItemView(platform::Node* trans, int index) : ItemView(trans), currentIndex(index) {}

    int currentIndex = 0;

    float selfPosx() const override { return 360.0144f; }
};
