/*
 * Looks the layer numbers up by name; until InitLayers has run, each of them reads 0.
 */
#include "frame/AppLayers.h"

#include "platform/scene/Layers.h"

void AppLayers::InitLayers() {
    UI = platform::NameToLayer("UI");
    HideUI = platform::NameToLayer("HideUI");
    Effect3D = platform::NameToLayer("3DEffect");
    Default = platform::NameToLayer("Default");
    Effect2D = platform::NameToLayer("2DEffect");
}
