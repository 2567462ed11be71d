/*
 * Turns a background shape while it sinks; at the default speeds, half a second adds 10 degrees
 * and lowers it by 25 units.
 */
#include "ui/LBX.h"

#include "platform/scene/Node.h"
#include "platform/uikit/Image.h"

void LBX::Move(float seconds) {
    angle += 20.0f * seconds;
    if (platform::Node* node = Trans()) node->SetLocalEulerAngles({0.0f, 0.0f, angle});
    MoveRecPostion({0.0f, -moveSpeed * speedFactor * seconds});
}

void LBX::SetVisible(bool on) {
    if (platform::Image* image = Img()) image->SetEnabled(on);
}
