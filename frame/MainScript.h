#pragma once
// The component on the start scene's root object: its start-up flags, and the lifecycle
// calls of the engine (creation, start, pause/resume) that run the boot.

#include "platform/scene/Component.h"

class MainScript : public platform::Component {
  public:
    bool logEnabled = false;
    bool AdvertTest = false;
    bool BulletTest = true;

    // The engine's lifecycle calls.
    void Awake();
    void Start();
    void OnApplicationPause(bool paused);

    Component* CloneFor(platform::Node&) const override { return new MainScript(*this); }
};
