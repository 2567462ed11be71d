/*
 * Keeps raw pointers to the shared scene nodes and components, so that code anywhere can reach
 * them without a lookup. They are null until GameStart fills them during the boot, and null again
 * after Clear. The struct owns none of its targets.
 */
#pragma once
// The global scene objects, found or created at boot and never replaced afterwards.

namespace platform {
// Pointers need only these declarations; a source file that uses a target's members must include
// its header itself.
class Node;
class Camera;
class Image;
class RectTransform;
class AudioSource;
class OneShotSource;
}  // namespace platform
class MainScript;
class FPSMono;

struct CommonComs {
    inline static platform::Node* MainObj = nullptr;
    inline static platform::Camera* MainCamera = nullptr;
    inline static platform::Camera* UICamera = nullptr;
    // The leading :: picks the global class, since the member declared here has the same name.
    inline static ::MainScript* MainScript = nullptr;
    inline static platform::Node* AudioObj = nullptr;
    inline static platform::Node* AudioShotObj = nullptr;
    inline static platform::AudioSource* AudioSour = nullptr;
    inline static platform::OneShotSource* AudioShot = nullptr;
    inline static platform::Node* CanvasRoot = nullptr;
    inline static platform::RectTransform* CanvasRectTran = nullptr;
    inline static platform::Node* MainUIRoot = nullptr;
    // Its node is created under the name TipsUIRoot.
    inline static platform::Node* SecondUIRoot = nullptr;
    inline static platform::Node* TripleUIRoot = nullptr;
    inline static platform::Node* UICanMoveRoot = nullptr;
    inline static platform::Image* MainImage1 = nullptr;
    inline static platform::Image* MainImage2 = nullptr;
    inline static platform::Image* TipsImage = nullptr;
    inline static platform::Image* CanMoveImage = nullptr;
    inline static platform::Node* EffectRoot3D = nullptr;
    inline static platform::Node* EffectRoot2D = nullptr;
    inline static platform::Node* LogViewer = nullptr;

    // Forgets everything (a second boot in the same process, as tests do).
    static void Clear();
};
