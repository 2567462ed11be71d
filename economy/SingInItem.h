#pragma once
// One day of the sign-in ladder: its node, with the "Mask" child that marks it claimed, the
// day label ("Day") and the coins ("Coins").

namespace platform {
class Node;
class Text;
}  // namespace platform

struct SingInItem {
    platform::Node* node = nullptr;
    platform::Node* mask = nullptr;
    platform::Text* dayText = nullptr;
    platform::Text* coinText = nullptr;

    // Shows the claimed mark.
    void SetClaimed(bool claimed);
};
