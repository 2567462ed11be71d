#pragma once
// Layer numbers looked up by name at boot (numbers, not masks).

class AppLayers {
  public:
    inline static int UI = 0;
    inline static int HideUI = 0;
    inline static int Effect3D = 0;
    inline static int Default = 0;
    inline static int Effect2D = 0;

    static void InitLayers();
};
