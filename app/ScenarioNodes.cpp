#include "app/ScenarioNodes.h"

#include <fmt/format.h>
#include <algorithm>
#include <vector>

#include "frame/AppConstant.h"
#include "platform/device/Device.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneGraph.h"
#include "platform/uikit/GraphicRaycaster.h"
#include "platform/uikit/Selectable.h"
#include "platform/uikit/UiGeometry.h"
#include "ui/UIManager.h"
#include "ui/UIView.h"

namespace app {
namespace {

using platform::Node;

struct ScreenBox {
    glm::vec2 lo{0.0f};
    glm::vec2 hi{0.0f};
};

ScreenBox ScreenBoxOf(const Node* node) {
    const platform::UiRect r = platform::RectTransform::RectOf(node);
    const platform::Camera* camera = platform::UiCameraOf(node);
    const glm::vec2 corners[4] = {r.Min(), {r.x + r.width, r.y}, {r.x, r.y + r.height}, r.Max()};
    ScreenBox box{glm::vec2(1e30f), glm::vec2(-1e30f)};
    for (const glm::vec2& c : corners) {
        glm::vec2 p = platform::WorldToScreenPoint(camera, node->TransformPoint({c.x, c.y, 0.0f}));
        box.lo = glm::min(box.lo, p);
        box.hi = glm::max(box.hi, p);
    }
    return box;
}

UIView ScreenNamed(std::string_view name) {
    for (int i = 1; i <= static_cast<int>(UIView::TimingView); ++i) {
        if (UIViewName(static_cast<UIView>(i)) == name) return static_cast<UIView>(i);
    }
    return UIView::None;
}

}  // namespace

Node* FindScenarioNode(std::string_view path) {
    if (Node* node = platform::SceneGraph::Instance().FindByPath(path)) return node;
    const size_t slash = path.find('/');
    const UIView screen = ScreenNamed(path.substr(0, slash));
    if (screen == UIView::None || !UIManager::HasInstance()) return nullptr;
    ViewBase* view = UIManager::Instance()->GetView(screen);
    Node* ui = view ? view->Ui() : nullptr;
    if (!ui || slash == std::string_view::npos) return ui;
    return ui->Find(path.substr(slash + 1));
}

std::string ScenePath(const Node* node) {
    std::vector<const Node*> chain;
    for (const Node* n = node; n; n = n->Parent()) chain.push_back(n);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->Name();
    }
    return path;
}

std::string WhyNotVisible(const Node* node) {
    if (!node) return "no such node";
    for (const Node* n = node; n; n = n->Parent()) {
        if (!n->ActiveSelf())
            return n == node ? "not active" : "inside " + ScenePath(n) + ", which is not active";
        if (n->Layer() == platform::kLayerHideUI) {
            return n == node ? "on the HideUI layer"
                             : "inside " + ScenePath(n) + ", which is on the HideUI layer";
        }
    }
    const ScreenBox box = ScreenBoxOf(node);
    const platform::ScreenSize screen = platform::Screen();
    if (box.hi.x - box.lo.x < 0.5f || box.hi.y - box.lo.y < 0.5f) return "of no size on the screen";
    if (box.hi.x <= 0.0f || box.hi.y <= 0.0f || box.lo.x >= static_cast<float>(screen.width) ||
        box.lo.y >= static_cast<float>(screen.height)) {
        return fmt::format("off the screen (at {:.0f},{:.0f} pixels)", box.lo.x, box.lo.y);
    }
    return {};
}

std::string WhyNotTappable(const Node* node, glm::vec2& at) {
    if (std::string why = WhyNotVisible(node); !why.empty()) return why;
    const ScreenBox box = ScreenBoxOf(node);
    const platform::ScreenSize screen = platform::Screen();
    // The centre of the part that is on the screen.
    const glm::vec2 lo = glm::max(box.lo, glm::vec2(0.0f));
    const glm::vec2 hi = glm::min(box.hi, glm::vec2(screen.width, screen.height));
    at = (lo + hi) * 0.5f;
    if (auto* selectable = node->GetComponent<platform::Selectable>();
        selectable && (!selectable->Interactable() || !selectable->Enabled())) {
        return "not interactable";
    }
    platform::UiHit hit;
    if (!platform::RaycastUi(at, hit)) {
        return "takes no touches (nothing under it takes hits, or its screen's raycaster is off)";
    }
    if (hit.node != node && !hit.node->IsChildOf(node)) return "covered by " + ScenePath(hit.node);
    return {};
}

glm::vec2 CanvasPointToPixels(glm::vec2 point) {
    const platform::ScreenSize screen = platform::Screen();
    const float scale = static_cast<float>(screen.width) / AppConstant::ResolutionWidth;
    return point * scale;
}

}  // namespace app
