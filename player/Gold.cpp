/*
 * Spins a pooled coin in local space, or does nothing without a node.
 */
#include "player/Gold.h"

void Gold::Rotate(float rotDis) {
    if (platform::Node* node = Trans()) node->Rotate({0.0f, 1.0f, 0.0f}, rotDis, platform::Space::Self);
}
