#pragma once
// The view half of a screen: it owns the instantiated screen template and its widgets.
// Views never call controllers; their buttons send messages on the bus.
//
// A view whose template cannot be loaded logs the path and stays empty (Loaded() false);
// opening, hiding and disposing it then do nothing.

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/Node.h"
#include "ui/IView.h"
#include "ui/UIView.h"

namespace platform {
class Canvas;
class GraphicRaycaster;
class RectTransform;
}  // namespace platform

class ViewBase : public IView, public std::enable_shared_from_this<ViewBase> {
  public:
    // The instantiated screen template; empty after disposal.
    platform::NodeHandle _ui;
    platform::Canvas* _UICanvas = nullptr;
    platform::GraphicRaycaster* raycaster = nullptr;
    // The template's rectangle.
    platform::RectTransform* _CanvasRect() const;

    std::string _path() const override = 0;
    platform::Node* _root() const override = 0;
    virtual UIView _UIType() const = 0;

    void Init() override;
    // Finds the screen's widgets by child path, keeps them and wires the buttons.
    virtual void InitCommponent() = 0;
    void OpenFrom() override;
    virtual void Refesh() {}
    void CloseFrom() override;
    void DisposeFrom() override;

    void Open() { OpenFrom(); }
    void Close() { CloseFrom(); }
    void Dispose() { DisposeFrom(); }

    // The template instance, or null (not loaded, or disposed).
    platform::Node* Ui() const { return _ui.Get(); }
    bool Loaded() const { return static_cast<bool>(_ui); }
    // True while open (shown and taking touches).
    bool IsShown() const { return shown_ && Loaded(); }
    // A child of the template by slash path; null (logged) when missing.
    platform::Node* Find(std::string_view path) const;
    template <typename T>
    T* FindCom(std::string_view path) const {
        platform::Node* n = Find(path);
        return n ? n->GetComponent<T>() : nullptr;
    }
    // Sends `msgId` with no arguments when the button at `path` is clicked; false when there
    // is no button there.
    bool WireButton(std::string_view path, uint16_t msgId);
    // For delayed calls and tweens that must find the view gone after disposal.
    std::weak_ptr<const void> LifeToken() const { return weak_from_this(); }

  protected:
    bool OnSecondRoot() const;

  private:
    bool shown_ = false;
};

// Sets `layer` on a node and on every node of its subtree that is on layer `from`; other
// layers (effects) keep theirs.
void SwapLayer(platform::Node* node, int from, int layer);
