/*
 * Moves a coin along its direction at the speed of its current state, which UIGoldLogic sets, and
 * returns it to the pool on arrival.
 */
#include "player/UIGold.h"

#include <algorithm>

void UIGold::Update(float ms) {
    if (!IsActive()) return;
    float speed = 0.0f;
    switch (State) {
        case MoveState::First:
            speed = firstSpeed;
            // From 0.5 to opaque in 200 ms.
            alpha = std::min(1.0f, alpha + 0.0025f * ms);
            SetAlpha(alpha);
            break;
        case MoveState::Sencond:
            // Worked afresh each frame: a long frame can stop the coin outright.
            speed = std::max(0.0f, firstSpeed - aSpeed * ms / 1000.0f);
            break;
        case MoveState::Third:
            speed = thirdSpeed;
            // Height alone decides the landing, so the target must lie above the coin.
            if (RectPos().y >= TargetPos.y) {
                PoolMgr::Reset(this);
                return;
            }
            break;
        case MoveState::None:
            return;
    }
    MoveRecPostion(normal * (speed * ms / 1000.0f));
}
