#pragma once
// The interface's input and per-frame widget work.
//
// Once a frame, in the Background phase (order kUiInputHookOrder: after the backend has
// reported the frame's input and after the network and audio polls, before the game's
// tick), the primary pointer is routed to the widgets: a press is sent to the topmost
// graphic under it (see GraphicRaycaster), a move past the drag threshold starts a drag on
// the nearest widget above it that drags, and a release over the pressed widget is a click.
// Button handlers therefore run before the game's tick of the same frame.
//
// In the Late phase (order kUiUpdateHookOrder, after the tweens), scroll views move by
// inertia and spring back from their edges.

#include "platform/backend/Pointer.h"

namespace platform {

class Node;

inline constexpr int kUiInputHookOrder = 50;
inline constexpr int kUiUpdateHookOrder = 10;
// Screen pixels the pointer must travel before a press becomes a drag.
inline constexpr float kDragThresholdPixels = 10.0f;

// Registers the widget component loaders and installs the two frame hooks; safe to call
// again. The game calls it at boot (the view framework also calls it before loading).
void InitUiToolkit();

// One frame of pointer routing (the input hook calls it with Pointer()).
void ProcessUiPointer(const PointerState& pointer);
// Forgets a press in progress without sending it anywhere (a scene teardown).
void ResetUiPointer();
// The node that took the current press, if any.
Node* PressedUiNode();

// Widgets that need a per-frame step register here for as long as they live.
class UiUpdatable {
  public:
    UiUpdatable();
    virtual ~UiUpdatable();
    UiUpdatable(const UiUpdatable&);
    UiUpdatable& operator=(const UiUpdatable&) { return *this; }
    // Called while the widget's node is active in the scene; dt in seconds.
    virtual void UiLateUpdate(float dt) = 0;
    // Whether the widget wants its step now (enabled component, node in the scene).
    virtual bool UiWantsUpdate() const = 0;
};

// Steps every registered widget (the update hook calls it with the frame's delta).
void UpdateUiWidgets(float dt);

}  // namespace platform
