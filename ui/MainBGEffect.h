#pragma once
// The menu background's motion: floating shapes that rotate and sink, and shooting stars,
// two of which start every 5 s. Pooled entities under the second background image.

#include <vector>

class LBX;
class LX;

class MainBGEffect {
  public:
    std::vector<LBX*> lbxS;
    std::vector<LX*> lxS;
    bool play = false;
    float PosX = 0.0f;
    float PosY = 0.0f;
    int lbxCount = 4;
    int lxCount = 6;
    float OneLbxPosX = 0.0f;
    float OneLxPosY = 0.0f;
    float timer = 5.0f;

    // Takes the shapes and stars from their pools and places them over the canvas.
    void Init();
    // One frame of `ms` milliseconds; nothing unless playing.
    void Update(float ms);
    // Every shape's and star's image on or off; sets `play`.
    void SetState(bool on);
};
