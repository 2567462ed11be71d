#pragma once
// A scroll view: a content rectangle dragged inside a viewport (its own node unless given),
// with inertia after release and elastic (or clamped) edges. Clipping comes from a Mask on
// the viewport. Disabling the component stops its drag and its per-frame motion.
//
// The content position may be set from outside at any time, also while it is dragged or
// gliding: the drag carries on from the new place without jumping back.

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/uikit/NodeRef.h"
#include "platform/uikit/PointerEvents.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/UiEvent.h"
#include "platform/uikit/UiInput.h"

namespace platform {

class ScrollRect : public Component, public PointerHandler, public UiUpdatable {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    NodeRef content{"Viewport/Content"};
    NodeRef viewport{"Viewport"};  // missing: the scroll view's own rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to settle back inside
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    // Every change of the content position, with the normalized position (0..1 per axis).
    UiEvent<glm::vec2> onValueChanged;
    // The glide after a release came to rest.
    UiEvent<> onInertiaStopped;

    Node* Content() const;
    Node* Viewport() const;
    RectTransform* ContentRect() const;
    // Points the scroll view at another content node (stops any motion).
    void SetContent(Node* node);

    glm::vec2 ContentPosition() const;
    void SetContentPosition(glm::vec2 p);
    glm::vec2 Velocity() const { return velocity_; }
    void SetVelocity(glm::vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = glm::vec2(0.0f); }
    bool Dragging() const { return dragging_; }
    // 0 at the left/bottom end, 1 at the right/top end.
    glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 n);

    // The content and viewport rectangles in the viewport's space.
    UiRect ViewBounds() const;
    UiRect ContentBounds() const;

    bool TakesDrag() const override { return true; }
    void OnInitializePotentialDrag(PointerEventData&) override { velocity_ = glm::vec2(0.0f); }
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData&) override;
    // The wheel moves the content by WheelStep() a notch, never past its ends; a list that
    // scrolls only sideways takes the wheel sideways.
    bool TakesScroll() const override { return true; }
    void OnScroll(float notches) override;
    virtual float WheelStep() const { return wheelStep; }
    float wheelStep = 120.0f;  // canvas units a notch

    void UiLateUpdate(float dt) override;
    bool UiWantsUpdate() const override;
    Component* CloneFor(Node&) const override { return new ScrollRect(*this); }

  protected:
    // After every move of the content (drag, glide, outside set).
    virtual void OnContentMoved() {}
    // The glide after a release came to rest (before onInertiaStopped runs).
    virtual void OnGlideStopped() {}
    // How far the content must move to be back inside the viewport, for a trial move.
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void MoveContent(glm::vec2 p);

  private:
    bool dragging_ = false;
    glm::vec2 velocity_{0.0f};
    glm::vec2 pointerStart_{0.0f};
    glm::vec2 contentStart_{0.0f};
    glm::vec2 prevPosition_{0.0f};
    bool havePrev_ = false;
    bool gliding_ = false;  // moving by inertia or spring since the release
};

// The node is in the scene (not a template prototype) and active.
bool NodeLiveInScene(const Node* node);

}  // namespace platform
