/*
 * Sets the shared scene pointers back to null without destroying their targets. A pointer added to
 * the struct needs a line here too, or it would outlive a reset.
 */
#include "frame/CommonComs.h"

void CommonComs::Clear() {
    MainObj = nullptr;
    MainCamera = nullptr;
    UICamera = nullptr;
    MainScript = nullptr;
    AudioObj = nullptr;
    AudioShotObj = nullptr;
    AudioSour = nullptr;
    AudioShot = nullptr;
    CanvasRoot = nullptr;
    CanvasRectTran = nullptr;
    MainImage1 = nullptr;
    MainImage2 = nullptr;
    TipsImage = nullptr;
    CanMoveImage = nullptr;
    MainUIRoot = nullptr;
    SecondUIRoot = nullptr;
    TripleUIRoot = nullptr;
    UICanMoveRoot = nullptr;
    EffectRoot3D = nullptr;
    EffectRoot2D = nullptr;
    LogViewer = nullptr;
}
