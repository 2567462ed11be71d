/*
 * Carries a screen through its life: Init instantiates the template under its root, OpenFrom and
 * CloseFrom switch it between shown and hidden, and DisposeFrom destroys the nodes. Hiding keeps
 * the nodes alive and changes their layer, touch input and position, so reopening needs no new
 * load. The node handle is the shared state: while it is empty, lookups give null and opening does
 * nothing. Screens on the second root also switch the shared dimming image.
 */
#include "ui/ViewBase.h"

#include "frame/CommonComs.h"
#include "frame/LoadMgrAssets.h"
#include "frame/MessageCtrl.h"
#include "platform/core/Log.h"
#include "platform/uikit/UiLayout.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/GraphicRaycaster.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/UiInput.h"
#include "ui/DIYTool.h"
#include "ui/UIRoots.h"

namespace {
constexpr std::string_view kTag = "UI";
}

namespace {

void SwapBelow(platform::Node* node, int from, int layer) {
    for (const auto& child : node->Children()) {
        if (child->Layer() == from) child->SetLayer(layer);
        // Descends even when the child kept its own layer, so matching nodes under an effect are
        // still switched.
        SwapBelow(child.get(), from, layer);
    }
}

}  // namespace

void SwapLayer(platform::Node* node, int from, int layer) {
    if (!node) return;
    node->SetLayer(layer);
    SwapBelow(node, from, layer);
}

platform::RectTransform* ViewBase::_CanvasRect() const {
    platform::Node* ui = Ui();
    return ui ? ui->GetComponent<platform::RectTransform>() : nullptr;
}

// The first test matters before boot: with both roots null, the comparison alone would be true.
bool ViewBase::OnSecondRoot() const { return _root() && _root() == CommonComs::SecondUIRoot; }

void ViewBase::Init() {
    platform::InitUiToolkit();
    const std::string path = _path();
    platform::Node* root = _root();
    if (!root) {
        platform::Logf(platform::LogLevel::Error, kTag, "no interface root for {}", path);
        return;
    }
    auto tmpl = LoadMgr::Load<platform::Template>(path);
    if (!tmpl) {
        platform::Logf(platform::LogLevel::Error, kTag, "screen template missing: {}", path);
        return;
    }
    platform::Node* ui = tmpl->Instantiate(root, false);
    if (!ui) {
        platform::Logf(platform::LogLevel::Error, kTag, "screen template unusable: {}", path);
        return;
    }
    // Stored only after every failure exit, and before InitCommponent, whose Find calls go through
    // this handle.
    _ui = ui->Handle();
    // Every screen is a canvas of its own that takes touches; templates normally say so.
    _UICanvas = ui->GetComponent<platform::Canvas>();
    if (!_UICanvas) _UICanvas = ui->AddComponent<platform::Canvas>();
    raycaster = platform::AttachRaycaster(ui);
    auto* rect = ui->GetComponent<platform::RectTransform>();
    if (!rect) rect = ui->AddComponent<platform::RectTransform>();
    rect->SetAnchoredPosition(glm::vec2(0.0f));
    if (CommonComs::CanvasRoot) {
        rect->SetSize(platform::RectTransform::RectOf(CommonComs::CanvasRoot).Size());
    }
    // Runs once position and size are set, so the layout works from the final rectangle.
    platform::LayoutSubtree(ui);
    InitCommponent();
}

void ViewBase::OpenFrom() {
    platform::Node* ui = Ui();
    if (!ui) return;
    SwapLayer(ui, UIRoots::HideUILayer(), UIRoots::UILayer());
    if (raycaster) raycaster->SetEnabled(true);
    if (auto* rect = _CanvasRect()) rect->SetAnchoredPosition(glm::vec2(0.0f));
    shown_ = true;
    if (OnSecondRoot()) {
        if (platform::Image* dim = UIRoots::TipsImage()) dim->SetEnabled(true);
        // The view may be disposed before the second tween starts, so the callback holds a handle
        // and checks it rather than keeping a raw pointer. The scale goes from 0 to 1.05, then
        // settles at 1.
        platform::NodeHandle handle = _ui;
        DIYTool::UIScale(ui, glm::vec3(0.0f), glm::vec3(1.05f), 0.15f, [handle] {
            if (platform::Node* n = handle.Get())
                DIYTool::UIScale(n, glm::vec3(1.05f), glm::vec3(1.0f), 0.05f, {});
        });
    }
}

void ViewBase::CloseFrom() {
    // Comes before the null check, so the dimming goes off even when the screen's nodes are
    // already gone.
    if (OnSecondRoot()) {
        if (platform::Image* dim = UIRoots::TipsImage()) dim->SetEnabled(false);
    }
    platform::Node* ui = Ui();
    if (!ui) return;
    SwapLayer(ui, UIRoots::UILayer(), UIRoots::HideUILayer());
    if (raycaster) raycaster->SetEnabled(false);
    if (auto* rect = _CanvasRect()) rect->SetAnchoredPosition(glm::vec2(-5000.0f, -5000.0f));
    shown_ = false;
}

void ViewBase::DisposeFrom() {
    if (OnSecondRoot()) {
        if (platform::Image* dim = UIRoots::TipsImage()) dim->SetEnabled(false);
    }
    if (platform::Node* ui = Ui()) ui->Destroy();
    // The canvas and raycaster belonged to the destroyed node, so their raw pointers are cleared
    // with the handle.
    _ui = {};
    _UICanvas = nullptr;
    raycaster = nullptr;
    shown_ = false;
}

platform::Node* ViewBase::Find(std::string_view path) const {
    platform::Node* ui = Ui();
    if (!ui) return nullptr;
    platform::Node* n = ui->Find(path);
    if (!n) platform::Logf(platform::LogLevel::Warning, kTag, "{}: no child {}", _path(), path);
    return n;
}

bool ViewBase::WireButton(std::string_view path, uint16_t msgId) {
    auto* button = FindCom<platform::Button>(path);
    if (!button) return false;
    // Captures just the id, so the listener never touches the view.
    button->onClick.AddListener([msgId] { MessageSend::Send(msgId); });
    return true;
}
