/*
 * Fills the menu background with pooled entities and moves them each frame while `play` is set.
 * Init must run first: it computes the canvas measures and fills lbxS and lxS, which Update and
 * SetState then walk. Positions are measured from the canvas centre, so PosX and PosY are the
 * right and top edges.
 */
#include "ui/MainBGEffect.h"

#include "frame/AppConstant.h"
#include "frame/CommonComs.h"
#include "frame/PoolMgr.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/uikit/Image.h"
#include "ui/LBX.h"
#include "ui/LX.h"

void MainBGEffect::Init() {
    // Registered only when absent, because a second effect built in the same process finds the
    // kinds already there.
    if (!PoolMgr::HasFactory(PoolType::LBX)) RegisterEntityKind<LBX>(PoolType::LBX);
    if (!PoolMgr::HasFactory(PoolType::LX)) RegisterEntityKind<LX>(PoolType::LX);
    PosX = AppConstant::CanvasWidth / 2.0f;
    PosY = AppConstant::CanvasHeight / 2.0f;
    OneLbxPosX = AppConstant::CanvasWidth / 4.0f;
    OneLxPosY = AppConstant::CanvasHeight / 6.0f;
    platform::Node* parent = CommonComs::MainImage2 ? CommonComs::MainImage2->GetNode() : nullptr;
    if (!parent) platform::LogWarning("menu", "the background image is missing; the menu shapes float free");

    auto place = [&](float scale, float factor, float x, float y) {
        auto* shape = PoolMgr::GetAs<LBX>(PoolType::LBX);
        // An empty pool result is skipped, so the lists hold no null and Update can use their
        // entries unchecked.
        if (!shape) return;
        shape->SetParent(parent);
        shape->SetScale(scale);
        shape->speedFactor = factor;
        shape->SetRectPosition({x, y});
        lbxS.push_back(shape);
    };
    // The bound is inclusive: lbxCount = 4 gives five columns with two shapes each, ten in all,
    // one in the upper half and one in the lower.
    for (int i = 0; i <= lbxCount; ++i) {
        const float column = OneLbxPosX * static_cast<float>(i);
        const float s = platform::RandomRange(0.3f, 1.2f);
        place(s, platform::RandomRange(0.5f, 1.0f), s * column - PosX,
              platform::RandomRange(0.0f, 1.0f) * PosY);
        const float s2 = platform::RandomRange(0.5f, 1.0f);
        place(s2, s2, s2 * column - PosX, platform::RandomRange(-1.0f, 0.0f) * PosY);
    }
    for (int i = 0; i < lxCount; ++i) {
        auto* star = PoolMgr::GetAs<LX>(PoolType::LX);
        if (!star) continue;
        star->SetParent(parent);
        const float f = platform::RandomRange(0.1f, 0.3f);
        star->moveSpeed = 1000.0f * f;
        // Starts beyond the right edge, farther out the faster it is: f = 0.2 gives speed 200 and
        // an extra 0.2 * PosX.
        star->startPos = {PosX + star->RecSize().x + f * PosX, OneLxPosY * static_cast<float>(i)};
        star->Restart();
        lxS.push_back(star);
    }
}

void MainBGEffect::Update(float ms) {
    if (!play) return;
    const float t = ms * 0.001f;
    for (LBX* shape : lbxS) {
        shape->Move(t);
        const glm::vec2 p = shape->RectPos();
        // Wraps to the top edge at the same x once the shape is a full height below the bottom.
        if (p.y <= -PosY - shape->RecSize().y) shape->SetRectPosition({p.x, PosY});
    }
    timer += t;
    // The timer begins at 5, so the first playing frame already triggers a start. Both draws may
    // pick the same entry, and then just one is started.
    if (timer >= 5.0f && !lxS.empty()) {
        timer = 0.0f;
        const int count = static_cast<int>(lxS.size());
        for (int k = 0; k < 2; ++k) lxS[static_cast<size_t>(platform::RandomRange(0, count))]->play = true;
    }
    for (LX* star : lxS) {
        if (!star->play) continue;
        star->Move(t);
        if (star->RectPos().x < -PosX - star->RecSize().x) star->Restart();
    }
}

void MainBGEffect::SetState(bool on) {
    for (LBX* shape : lbxS) shape->SetVisible(on);
    for (LX* star : lxS) star->SetVisible(on);
    play = on;
}
