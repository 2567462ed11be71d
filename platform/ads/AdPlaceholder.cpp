#include "platform/ads/AdPlaceholder.h"

#include <glm/glm.hpp>

#include <cmath>
#include <string_view>

#include "platform/ads/StandInAds.h"
#include "platform/scene/SceneGraph.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/GraphicRaycaster.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Text.h"

namespace platform {
namespace {

// The game's palette: night panels, gold for what pays, cyan for progress.
constexpr glm::vec4 kNight{0.086f, 0.102f, 0.169f, 0.94f};
constexpr glm::vec4 kPanel{0.137f, 0.157f, 0.259f, 1.0f};
constexpr glm::vec4 kPanelHigh{0.180f, 0.204f, 0.333f, 1.0f};
constexpr glm::vec4 kOutline{0.486f, 0.525f, 0.941f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.784f, 0.239f, 1.0f};
constexpr glm::vec4 kCyan{0.239f, 0.878f, 0.941f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kSecondary{0.682f, 0.706f, 0.839f, 1.0f};
constexpr glm::vec4 kInk{0.086f, 0.102f, 0.169f, 1.0f};

RectTransform* Place(Node* node, glm::vec2 anchor, glm::vec2 size, glm::vec2 position,
                     glm::vec2 pivot = glm::vec2(0.5f)) {
    auto* rect = node->AddComponent<RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

Image* Box(Node* parent, std::string name, glm::vec2 anchor, glm::vec2 size, glm::vec2 position,
           glm::vec4 color) {
    Node* node = parent->AddChild(std::move(name));
    Place(node, anchor, size, position);
    auto* image = node->AddComponent<Image>();
    image->color = color;
    image->raycastTarget = false;
    return image;
}

Text* Label(Node* parent, std::string name, glm::vec2 anchor, glm::vec2 size, glm::vec2 position,
            std::string_view text, int fontSize, glm::vec4 color) {
    Node* node = parent->AddChild(std::move(name));
    Place(node, anchor, size, position);
    auto* label = node->AddComponent<Text>();
    label->text = std::string(text);
    label->fontSize = fontSize;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = color;
    label->bestFit = true;
    label->minSize = 20;
    return label;
}

// A flat panel with the house look: an outline, a lighter top band and a darker foot.
Node* Panel(Node* parent, std::string name, glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
    Image* outline = Box(parent, std::move(name), anchor, size + glm::vec2(6.0f), position, kOutline);
    Node* node = outline->GetNode();
    Box(node, "Body", {0.5f, 0.5f}, size, {0.0f, 0.0f}, kPanel);
    Box(node, "Highlight", {0.5f, 1.0f}, {size.x, 12.0f}, {0.0f, -9.0f}, kPanelHigh);
    Box(node, "Foot", {0.5f, 0.0f}, {size.x, 8.0f}, {0.0f, 7.0f}, kInk);
    return node;
}

}  // namespace

void AdPlaceholder::Build() {
    SceneGraph& graph = SceneGraph::Instance();
    Node* root = graph.CreateRoot("AdsStandIn");
    graph.DontDestroyOnLoad(root);
    // An overlay canvas of its own: drawn after every camera, and first to take touches.
    Canvas* canvas = AttachRootCanvas(root);
    canvas->sortingOrder = 1000;
    AttachRaycaster(root);
    root_ = root->Handle();

    Node* full = root->AddChild("FullScreen");
    full->AddComponent<RectTransform>()->StretchToParent();
    auto* shade = full->AddComponent<Image>();
    shade->color = kNight;
    shade->raycastTarget = true;  // the game below takes no touches while an ad is up
    shade_ = shade;
    full_ = full->Handle();

    Label(full, "Sponsor", {0.0f, 1.0f}, {260.0f, 56.0f}, {154.0f, -60.0f}, "Advertisement", 28, kSecondary);
    Node* card = Panel(full, "Card", {0.5f, 0.5f}, {600.0f, 640.0f}, {0.0f, 40.0f});
    Box(card, "Art", {0.5f, 0.5f}, {220.0f, 220.0f}, {0.0f, 130.0f}, kGold);
    Box(card, "ArtMark", {0.5f, 0.5f}, {120.0f, 120.0f}, {0.0f, 130.0f}, kPanelHigh);
    title_ = Label(card, "Title", {0.5f, 0.5f}, {540.0f, 80.0f}, {0.0f, -50.0f}, "", 52, kWhite);
    Label(card, "Body", {0.5f, 0.5f}, {540.0f, 60.0f}, {0.0f, -120.0f}, "A sample ad of the desktop build",
          30, kSecondary);
    Box(card, "Bar", {0.5f, 0.5f}, {520.0f, 24.0f}, {0.0f, -200.0f}, kPanelHigh);
    fill_ = Box(card, "Fill", {0.5f, 0.5f}, {520.0f, 24.0f}, {0.0f, -200.0f}, kCyan);
    fill_->type = Image::Type::Filled;
    fill_->fillMethod = Image::FillMethod::Horizontal;
    fill_->fillOrigin = 0;
    countdown_ = Label(card, "Countdown", {0.5f, 0.5f}, {540.0f, 56.0f}, {0.0f, -260.0f}, "", 34, kWhite);

    // 88 × 88: a comfortable touch target on the card's top-right corner, part of the ad and
    // clear of the game's own corner buttons (the settings gear, the coin pill).
    Image* close = Box(card, "Close", {1.0f, 1.0f}, {88.0f, 88.0f}, {-44.0f, 56.0f}, kPanelHigh);
    close->raycastTarget = true;
    Label(close->GetNode(), "X", {0.5f, 0.5f}, {88.0f, 88.0f}, {0.0f, 0.0f}, "\u00d7", 56, kWhite);
    auto* button = close->GetNode()->AddComponent<Button>();
    button->onClick.AddListener([this] {
        if (onClose_) onClose_();
    });

    // The standard banner (320 × 50 points) across the width of a portrait phone.
    Node* banner = root->AddChild("Banner");
    Place(banner, {0.5f, 0.0f}, {720.0f, 112.0f}, {0.0f, 0.0f}, {0.5f, 0.0f});
    auto* strip = banner->AddComponent<Image>();
    strip->color = kOutline;
    strip->raycastTarget = true;
    Box(banner, "Body", {0.5f, 0.5f}, {720.0f, 106.0f}, {0.0f, -3.0f}, kPanel);
    Image* badge = Box(banner, "Badge", {0.0f, 0.5f}, {72.0f, 44.0f}, {60.0f, -3.0f}, kGold);
    Label(badge->GetNode(), "Ad", {0.5f, 0.5f}, {72.0f, 44.0f}, {0.0f, 0.0f}, "AD", 28, kInk);
    Label(banner, "Text", {0.5f, 0.5f}, {520.0f, 60.0f}, {40.0f, -3.0f}, "Banner advertisement", 30, kWhite);
    banner_ = banner->Handle();
}

void AdPlaceholder::Update(const AdPresentation& now, const std::function<void()>& onClose) {
    if (wasFullScreen_ && !now.fullScreen) shieldUntilMs_ = now.nowMs + kTapShieldMs;
    wasFullScreen_ = now.fullScreen;
    const bool shield = !now.fullScreen && now.nowMs < shieldUntilMs_ && root_;
    if (!now.fullScreen && !now.bannerVisible && !shield) {
        if (Node* root = root_.Get()) root->SetActive(false);
        return;
    }
    if (!root_) Build();
    onClose_ = onClose;
    root_.Get()->SetActive(true);
    Node* full = full_.Get();
    full->SetActive(now.fullScreen || shield);
    // The shield is the shade alone, clear: the ad has gone from the screen.
    for (const auto& child : full->Children()) child->SetActive(now.fullScreen);
    shade_->color.a = now.fullScreen ? kNight.a : 0.0f;
    banner_.Get()->SetActive(now.bannerVisible && !now.fullScreen);
    if (!now.fullScreen) return;

    const bool rewarded = now.kind == AdKind::Rewarded;
    const double left = std::max(0.0, now.lengthMs - now.elapsedMs);
    const int seconds = static_cast<int>(std::ceil(left / 1000.0));
    title_->text = rewarded ? "Rewarded video" : "Interstitial";
    fill_->color = rewarded ? kGold : kCyan;
    fill_->fillAmount =
        now.lengthMs > 0.0 ? static_cast<float>(std::min(1.0, now.elapsedMs / now.lengthMs)) : 1.0f;
    if (rewarded) {
        countdown_->text = now.rewardEarned ? std::string("Reward earned, close to collect")
                                            : "Reward in " + std::to_string(seconds) + " s";
    } else {
        countdown_->text = "Closes in " + std::to_string(seconds) + " s";
    }
}

std::string AdPlaceholder::Countdown() const {
    return countdown_ && root_ ? countdown_->text : std::string();
}

}  // namespace platform
