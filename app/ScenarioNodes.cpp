/*
 * Finds nodes by the paths a scenario writes and judges them from the screen's side: could the
 * player see them, and would a tap land. A node under a canvas is measured by the corners of its
 * rectangle, others by mesh bounds through the cameras that draw them. The tap test starts with
 * the visibility test and ends with a UI raycast at the point to be tapped. The answers are
 * reasons in words, an empty one meaning yes, and nothing is kept between calls.
 */
#include "app/ScenarioNodes.h"

#include <fmt/format.h>
#include <algorithm>
#include <optional>
#include <vector>

#include "frame/AppConstant.h"
#include "frame/CommonComs.h"
#include "platform/device/Device.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneGraph.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/GraphicRaycaster.h"
#include "platform/uikit/Selectable.h"
#include "platform/uikit/UiGeometry.h"
#include "player/Bullet.h"
#include "player/PlayerLogic.h"
#include "ui/UIManager.h"
#include "ui/UIView.h"

namespace app {
namespace {

using platform::Node;

// An upright box in screen pixels, compared with 0 to the screen's width and height.
struct ScreenBox {
    glm::vec2 lo{0.0f};
    glm::vec2 hi{0.0f};
};

// All four corners are projected because a turned node has its extremes at other corners: a 100 by
// 100 square turned by 45 degrees covers about 141 by 141. The huge start values make the first
// corner replace both ends.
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

// The node itself counts too, so a canvas is under a canvas.
bool UnderCanvas(const Node* node) {
    for (const Node* n = node; n; n = n->Parent()) {
        if (n->GetComponent<platform::Canvas>()) return true;
    }
    return false;
}

// The box a mesh covers on the screen through a camera, or none when it is behind the
// camera or beyond its far plane.
std::optional<ScreenBox> MeshBoxThrough(const platform::MeshRenderer& mesh, const platform::Camera& camera) {
    glm::vec3 lo{0.0f};
    glm::vec3 hi{0.0f};
    mesh.LocalBounds(lo, hi);
    const Node* node = mesh.GetNode();
    ScreenBox box{glm::vec2(1e30f), glm::vec2(-1e30f)};
    bool inFront = false;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the corner: i = 5 (binary 101) takes hi.x, lo.y and hi.z.
        const glm::vec3 local{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        const glm::vec3 p = camera.WorldToScreenPoint(node->TransformPoint(local));
        // One corner between the clip planes is enough to keep the mesh; the other corners still
        // widen the box.
        if (p.z >= camera.nearClip && p.z <= camera.farClip) inFront = true;
        box.lo = glm::min(box.lo, glm::vec2(p));
        box.hi = glm::max(box.hi, glm::vec2(p));
    }
    if (!inFront) return std::nullopt;
    return box;
}

// A part on the screen is enough, but merely touching the edge is not, and less than half a pixel
// in either direction counts as nothing to see.
bool OnScreen(const ScreenBox& box) {
    const platform::ScreenSize screen = platform::Screen();
    return box.hi.x > 0.0f && box.hi.y > 0.0f && box.lo.x < static_cast<float>(screen.width) &&
           box.lo.y < static_cast<float>(screen.height) && box.hi.x - box.lo.x >= 0.5f &&
           box.hi.y - box.lo.y >= 0.5f;
}

// A 3-D node is seen when one of its drawn meshes is in the view of a camera that draws its
// layer.
std::string WhyNot3DVisible(const Node* node) {
    std::vector<platform::MeshRenderer*> meshes;
    node->GetComponentsInChildren(meshes, false);
    std::erase_if(meshes, [](const platform::MeshRenderer* m) { return !m->Enabled(); });
    if (meshes.empty()) return "without a mesh that is drawn";
    std::vector<platform::Camera*> cameras;
    for (const auto& root : platform::SceneGraph::Instance().Roots()) root->GetComponentsInChildren(cameras, false);
    std::erase_if(cameras, [](const platform::Camera* c) { return !c->Enabled(); });
    // Tells the two failures apart: no camera draws the layer of any of the meshes, or one does
    // but the mesh lies outside its view.
    bool layerDrawn = false;
    for (const platform::MeshRenderer* mesh : meshes) {
        for (const platform::Camera* camera : cameras) {
            if (!camera->Draws(mesh->GetNode()->Layer())) continue;
            layerDrawn = true;
            if (const auto box = MeshBoxThrough(*mesh, *camera); box && OnScreen(*box)) return {};
        }
    }
    if (!layerDrawn) return "on a layer no camera draws";
    return "out of every camera's view";
}

// Tries the ids from 1 up to TimingView, so an id added after that one is found only if the bound
// moves too.
UIView ScreenNamed(std::string_view name) {
    for (int i = 1; i <= static_cast<int>(UIView::TimingView); ++i) {
        if (UIViewName(static_cast<UIView>(i)) == name) return static_cast<UIView>(i);
    }
    return UIView::None;
}

}  // namespace

// A scene path wins over a screen id of the same name; the screen is tried only when the scene has
// no match. "TipsView/Image/des" is split at its first slash into the screen TipsView and the path
// Image/des inside it.
Node* FindScenarioNode(std::string_view path) {
    // The thrown weapon's model changes with the song and the weapon: named for what it is.
    if (path == kThrownWeaponPath) {
        const Bullet* bullet = PlayerLogic::HasInstance() ? PlayerLogic::Instance()->bullet() : nullptr;
        return bullet ? bullet->GamObj.Get() : nullptr;
    }
    if (Node* node = platform::SceneGraph::Instance().FindByPath(path)) return node;
    const size_t slash = path.find('/');
    const UIView screen = ScreenNamed(path.substr(0, slash));
    if (screen == UIView::None || !UIManager::HasInstance()) return nullptr;
    ViewBase* view = UIManager::Instance()->GetView(screen);
    Node* ui = view ? view->Ui() : nullptr;
    // Without a slash the whole path was the screen id and its root is the answer. This must come
    // before the substr below, where npos + 1 would wrap to 0 and search for the screen's own
    // name.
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

// Accepts null. The scenario runner compares the text "no such node" literally, so a new wording
// has to change there as well.
std::string WhyNotVisible(const Node* node) {
    if (!node) return "no such node";
    // One inactive or HideUI ancestor hides everything below it, so the walk goes up to the root
    // and names the nearest culprit.
    for (const Node* n = node; n; n = n->Parent()) {
        if (!n->ActiveSelf())
            return n == node ? "not active" : "inside " + ScenePath(n) + ", which is not active";
        if (n->Layer() == platform::kLayerHideUI) {
            return n == node ? "on the HideUI layer"
                             : "inside " + ScenePath(n) + ", which is on the HideUI layer";
        }
    }
    if (!UnderCanvas(node)) return WhyNot3DVisible(node);
    const ScreenBox box = ScreenBoxOf(node);
    const platform::ScreenSize screen = platform::Screen();
    // Size is tested before position, so a collapsed node outside the screen is reported as having
    // no size.
    if (box.hi.x - box.lo.x < 0.5f || box.hi.y - box.lo.y < 0.5f) return "of no size on the screen";
    if (box.hi.x <= 0.0f || box.hi.y <= 0.0f || box.lo.x >= static_cast<float>(screen.width) ||
        box.lo.y >= static_cast<float>(screen.height)) {
        return fmt::format("off the screen (at {:.0f},{:.0f} pixels)", box.lo.x, box.lo.y);
    }
    return {};
}

// `at` is written once the node is known to be visible, and stays written when a later test
// refuses the tap; a drag's end point relies on that.
std::string WhyNotTappable(const Node* node, glm::vec2& at) {
    if (std::string why = WhyNotVisible(node); !why.empty()) return why;
    const ScreenBox box = ScreenBoxOf(node);
    const platform::ScreenSize screen = platform::Screen();
    // The centre of the part that is on the screen.
    const glm::vec2 lo = glm::max(box.lo, glm::vec2(0.0f));
    // For a box from x = -100 to 300 the visible part is 0 to 300, so the tap goes to 150 and not
    // to the full box's centre at 100.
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
    // A hit on something below the node still counts as the node, such as the label inside a
    // button.
    if (hit.node != node && !hit.node->IsChildOf(node)) return "covered by " + ScenePath(hit.node);
    return {};
}

glm::vec2 CanvasPointToPixels(glm::vec2 point) {
    // The interface's own scale: on a screen shorter than the reference shape the canvas is
    // wider than 720.
    if (const Node* root = CommonComs::CanvasRoot) {
        if (const auto* canvas = root->GetComponent<platform::Canvas>()) return point * canvas->ScaleFactor();
    }
    const platform::ScreenSize screen = platform::Screen();
    // Used while there is no canvas to ask: with a reference width of 720, a screen 1440 pixels
    // wide gives a scale of 2 and the point 360,100 becomes 720,200.
    const float scale = static_cast<float>(screen.width) / AppConstant::ResolutionWidth;
    return point * scale;
}

}  // namespace app
