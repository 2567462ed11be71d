#pragma once
// Which song's preview button shows the playing state; previews play no audio.

#include "frame/Singleton.h"

class AuditionMgr : public Utils::Singleton<AuditionMgr> {
  public:
    int ClickID = -1;  // −1: no preview playing
};
