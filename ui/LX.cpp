/*
 * Moves a shooting star diagonally while play is set; at the default speed, 0.1 seconds shifts it
 * by −100 on both axes.
 */
#include "ui/LX.h"

#include "platform/uikit/Image.h"

void LX::Move(float seconds) {
    if (!play) return;
    MoveRecPostion(glm::vec2(-1.0f, -1.0f) * (moveSpeed * seconds));
}

void LX::Restart() {
    SetRectPosition(startPos);
    play = false;
}

void LX::SetVisible(bool on) {
    if (platform::Image* image = Img()) image->SetEnabled(on);
}
