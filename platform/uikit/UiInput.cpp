/*
 * Turns the frame's pointer state into widget calls and steps the widgets that registered for
 * per-frame work. A raycast gives the topmost graphic, and a walk up its parents finds the press
 * handler and the drag handler separately, so they may sit on different nodes. Both are kept in
 * one static press record that lasts from press to release and carries the event data passed to
 * the handlers. The registered widgets live in a second static list, which they join and leave
 * through the UiUpdatable constructors and destructor.
 */
#include "platform/uikit/UiInput.h"

#include <algorithm>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/FrameHooks.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/uikit/GraphicRaycaster.h"
#include "platform/uikit/PointerEvents.h"
#include "platform/uikit/WidgetLoaders.h"

namespace platform {
namespace {

// A handler found on a node, checked again before every call: the node may be gone or the
// component removed by an earlier handler.
struct Target {
    NodeHandle node;
    const Component* component = nullptr;
    PointerHandler* handler = nullptr;

    // Looks for the component's address in the node's current list and never dereferences it
    // first, so a deleted component is not touched. Enabled is not asked again: a component
    // disabled after the press still gets the rest of its events.
    PointerHandler* Live() const {
        Node* n = node.Get();
        if (!n || !handler) return nullptr;
        for (const auto& c : n->Components()) {
            if (c.get() == component) return handler;
        }
        return nullptr;
    }
    // Two empty targets do not match, so a release over nothing never counts as a click.
    bool Same(const Target& other) const { return handler && handler == other.handler; }
};

Target FindScrollHandler(Node* from) {
    for (Node* n = from; n; n = n->Parent()) {
        for (const auto& c : n->Components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (h && c->Enabled() && h->TakesScroll()) return {n->Handle(), c.get(), h};
        }
    }
    return {};
}

// Nearest node first, then component order within it. A disabled component is passed over and the
// walk goes on upwards.
Target FindHandler(Node* from, bool press) {
    for (Node* n = from; n; n = n->Parent()) {
        for (const auto& c : n->Components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (!h || !c->Enabled()) continue;
            if (press ? h->TakesPress() : h->TakesDrag()) return {n->Handle(), c.get(), h};
        }
    }
    return {};
}

struct Press {
    bool active = false;
    Target press;
    Target drag;
    PointerEventData data;
    // A drag that takes over and the release both call SendUp; this lets only the first one
    // through.
    bool upSent = false;
};

Press& ThePress() {
    static Press p;
    return p;
}

struct Updatables {
    std::vector<UiUpdatable*> list;
    bool running = false;
    bool dirty = false;
};

Updatables& TheUpdatables() {
    // Never destroyed: widgets held by other statics (template caches) unregister at exit.
    static Updatables* u = new Updatables;
    return *u;
}

void SendUp(Press& p) {
    if (p.upSent) return;
    p.upSent = true;
    if (auto* h = p.press.Live()) h->OnPointerUp(p.data);
}

}  // namespace

void InitUiToolkit() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterWidgetComponentLoaders();
    AddFrameHook(
        FramePhase::Background, [] { ProcessUiPointer(Pointer()); }, kUiInputHookOrder);
    AddFrameHook(
        FramePhase::Late, [] { UpdateUiWidgets(static_cast<float>(DeltaTime())); }, kUiUpdateHookOrder);
}

void ProcessUiPointer(const PointerState& pointer) {
    // The wheel goes to the list under the pointer, held or not.
    if (pointer.wheel != 0.0f) {
        UiHit hit;
        if (RaycastUi(pointer.position, hit))
            if (auto* h = FindScrollHandler(hit.node).Live()) h->OnScroll(pointer.wheel);
    }
    // A reference to the shared record: if a handler calls ResetUiPointer, the later Live() calls
    // here return null and nothing more is sent.
    Press& p = ThePress();
    if (pointer.pressed) {
        if (p.active) {
            // A press without a release in between: end the old one first.
            SendUp(p);
            if (p.data.dragging)
                if (auto* d = p.drag.Live()) d->OnEndDrag(p.data);
        }
        p = Press{};
        p.active = true;
        UiHit hit;
        bool any = RaycastUi(pointer.position, hit);
        p.data.position = p.data.pressPosition = pointer.position;
        p.data.camera = any ? hit.camera : nullptr;
        p.data.hit = any ? hit.node : nullptr;
        if (any) {
            p.press = FindHandler(hit.node, true);
            p.drag = FindHandler(hit.node, false);
        }
        // Sent on the press itself, before OnPointerDown and before any movement, to the handler
        // that may drag later.
        if (auto* d = p.drag.Live()) d->OnInitializePotentialDrag(p.data);
        if (auto* h = p.press.Live()) h->OnPointerDown(p.data);
        if (!p.press.handler && !p.drag.handler) p.active = false;
        if (!p.active && !pointer.released) return;
    }
    if (!p.active) return;

    // A press and release reported in one frame fall through to here, so a quick tap still gets
    // down, up and click in a single call.
    if (pointer.held || pointer.released) {
        // Must come before position is overwritten. On the frame of the press both are equal and
        // delta is zero.
        p.data.delta = pointer.position - p.data.position;
        p.data.position = pointer.position;
        // Measured from the press point, not per frame: moves of 6 and then 5 pixels the same way
        // give 11, past the threshold of 10, so the drag starts on the second. The OnDrag that
        // follows carries only that frame's 5.
        if (!p.data.dragging && p.drag.Live() &&
            glm::length(pointer.position - p.data.pressPosition) >= kDragThresholdPixels) {
            p.data.dragging = true;
            if (auto* d = p.drag.Live()) d->OnBeginDrag(p.data);
            // When one component took both roles, its OnPointerUp waits for the release and the
            // click stays possible.
            if (!p.drag.Same(p.press)) {
                // The drag takes the press over: no click.
                SendUp(p);
                p.data.eligibleForClick = false;
            }
        }
        if (p.data.dragging && p.data.delta != glm::vec2(0.0f))
            if (auto* d = p.drag.Live()) d->OnDrag(p.data);
    }

    if (pointer.released) {
        UiHit hit;
        bool any = RaycastUi(pointer.position, hit);
        p.data.hit = any ? hit.node : nullptr;
        Target over = any ? FindHandler(hit.node, true) : Target{};
        // Decided before SendUp, which sets upSent and would make this false every time. The order
        // at release is up, click, end of drag.
        bool click = p.data.eligibleForClick && !p.upSent && over.Same(p.press);
        SendUp(p);
        if (click)
            if (auto* h = p.press.Live()) h->OnPointerClick(p.data);
        if (p.data.dragging)
            if (auto* d = p.drag.Live()) d->OnEndDrag(p.data);
        p = Press{};
    }
}

void ResetUiPointer() { ThePress() = Press{}; }

Node* PressedUiNode() {
    Press& p = ThePress();
    return p.active ? p.press.node.Get() : nullptr;
}

UiUpdatable::UiUpdatable() { TheUpdatables().list.push_back(this); }

// A copy has its own address and must register itself; copying the list membership from the source
// is not possible.
UiUpdatable::UiUpdatable(const UiUpdatable&) { TheUpdatables().list.push_back(this); }

UiUpdatable::~UiUpdatable() {
    Updatables& u = TheUpdatables();
    auto it = std::find(u.list.begin(), u.list.end(), this);
    if (it == u.list.end()) return;
    // Erasing during the pass would shift later widgets down one index and the loop would skip
    // one, so the slot is only cleared.
    if (u.running) {
        *it = nullptr;  // swept after the pass
        u.dirty = true;
    } else {
        u.list.erase(it);
    }
}

void UpdateUiWidgets(float dt) {
    Updatables& u = TheUpdatables();
    // A nested call from a widget's step returns here; otherwise its sweep would move entries
    // under the outer loop.
    if (u.running) return;
    u.running = true;
    // Widgets made during the pass wait for the next one.
    const size_t n = u.list.size();
    // Goes by index because a widget made during the pass may make the vector reallocate, which
    // would invalidate iterators.
    for (size_t i = 0; i < n && i < u.list.size(); ++i) {
        UiUpdatable* w = u.list[i];
        if (w && w->UiWantsUpdate()) w->UiLateUpdate(dt);
    }
    u.running = false;
    if (u.dirty) {
        u.list.erase(std::remove(u.list.begin(), u.list.end(), nullptr), u.list.end());
        u.dirty = false;
    }
}

}  // namespace platform
