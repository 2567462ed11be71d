// The interface kit's template kinds: a node's "rect" and the "image", "text", "canvas" and
// "mask" components, registered with the template registry when the kit is linked; an
// instantiated copy is laid out at once.

#include <nlohmann/json.hpp>

#include "platform/assets/Atlas.h"
#include "platform/assets/Template.h"
#include "platform/assets/TemplateFields.h"
#include "platform/core/Log.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/Mask.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Text.h"
#include "platform/uikit/UiLayout.h"

namespace platform {
namespace {

using nlohmann::json;

// Accepts exactly n numbers. On failure out may be partly written: [3, "a"] stores the 3 and then
// returns false, so callers pass a scratch array.
bool ReadVec2(const json& j, int n, float* out) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) return false;
    for (int i = 0; i < n; ++i) {
        if (!j[static_cast<size_t>(i)].is_number()) return false;
        out[i] = j[static_cast<size_t>(i)].get<float>();
    }
    return true;
}

// Later keys win over earlier ones: anchorMin and anchorMax, then "anchor", then "stretch", with
// "size" last for the size. Values gather in locals and reach the component only after every key
// has parsed, so a failed load leaves the added RectTransform with its defaults.
bool LoadRect(Node& node, const json& j, TemplateContext&, std::string& error) {
    if (!j.is_object()) {
        error = "\"rect\" is an object";
        return false;
    }
    auto* rt = node.AddComponent<RectTransform>();
    float v[2];
    // A missing key counts as success and leaves out as it was, which is how the component's
    // defaults survive.
    auto vec2 = [&](const char* key, glm::vec2& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!ReadVec2(*it, 2, v)) {
            error = std::string("\"rect.") + key + "\" is [x, y]";
            return false;
        }
        out = {v[0], v[1]};
        return true;
    };
    glm::vec2 anchored{0.0f};
    glm::vec2 anchorMin = rt->AnchorMin(), anchorMax = rt->AnchorMax(), pivot = rt->Pivot();
    glm::vec2 sizeDelta = rt->SizeDelta();
    // The chain stops at the first bad key, so error names that one.
    if (!vec2("anchorMin", anchorMin) || !vec2("anchorMax", anchorMax) || !vec2("pivot", pivot) ||
        !vec2("sizeDelta", sizeDelta) || !vec2("anchoredPosition", anchored)) {
        return false;
    }
    // Shorthand for a point anchor: [0.5, 1] sets both anchorMin and anchorMax to (0.5, 1),
    // replacing whatever those keys gave.
    if (auto it = j.find("anchor"); it != j.end()) {
        if (!ReadVec2(*it, 2, v)) {
            error = "\"rect.anchor\" is [x, y]";
            return false;
        }
        anchorMin = anchorMax = {v[0], v[1]};
    }
    // Replaces the anchors and the sizeDelta read above. A "size" key is read afterwards and still
    // applies.
    if (j.value("stretch", false)) {
        anchorMin = glm::vec2(0.0f);
        anchorMax = glm::vec2(1.0f);
        sizeDelta = glm::vec2(0.0f);
    }
    // "size" is the size for a point anchor (the common case); with stretched anchors use
    // sizeDelta.
    if (!vec2("size", sizeDelta)) return false;
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(sizeDelta);
    rt->SetAnchoredPosition(anchored);
    return true;
}

// The first two fall back to what the graphic already holds, so each kind keeps its own default;
// "enabled" falls back to true. The fallback is for a missing key only: json::value throws when
// the stored type cannot be converted.
void ReadGraphic(Graphic& g, const json& j) {
    g.raycastTarget = j.value("raycastTarget", g.raycastTarget);
    g.maskable = j.value("maskable", g.maskable);
    g.SetEnabled(j.value("enabled", true));
}

// Fills a local Image and adds it to the node at the end, so a bad colour or an unknown choice
// leaves the node without an image component.
bool LoadImage(Node& node, const json& j, TemplateContext& ctx, std::string& error) {
    Image img;
    if (!ReadColor(j, "color", img.color, error)) return false;
    if (!ReadChoice<Image::Type>(j, "imageType",
                                 {{"simple", Image::Type::Simple},
                                  {"sliced", Image::Type::Sliced},
                                  {"filled", Image::Type::Filled}},
                                 img.type, error) ||
        !ReadChoice<Image::FillMethod>(j, "fillMethod",
                                       {{"horizontal", Image::FillMethod::Horizontal},
                                        {"vertical", Image::FillMethod::Vertical},
                                        {"radial", Image::FillMethod::Radial360}},
                                       img.fillMethod, error)) {
        return false;
    }
    img.fillAmount = j.value("fillAmount", img.fillAmount);
    img.fillOrigin = j.value("fillOrigin", img.fillOrigin);
    img.fillClockwise = j.value("clockwise", img.fillClockwise);
    img.preserveAspect = j.value("preserveAspect", img.preserveAspect);
    ReadGraphic(img, j);
    if (auto it = j.find("sprite"); it != j.end()) {
        std::string name = it->get<std::string>();
        img.sprite = FindSprite(name);
        // An unknown sprite name is only a warning: the image is still added, without a sprite,
        // and loading goes on.
        if (!img.sprite)
            Logf(LogLevel::Warning, "template", "{}: node '{}': no sprite '{}'", ctx.file, ctx.nodePath,
                 name);
    }
    auto* added = node.AddComponent<Image>(img);
    // Asked of the added component, because the local img belongs to no node.
    if (j.value("nativeSize", false)) added->SetNativeSize();
    return true;
}

// A text or a list of texts.
bool ReadTextList(const json& j, const char* key, std::vector<std::string>& out, std::string& error) {
    // Appends to out. With ["a", 3] the "a" is already in out when the 3 fails; LoadText then
    // returns before its Text is added, so the partial list goes nowhere.
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (it->is_string()) {
        out.push_back(it->get<std::string>());
        return true;
    }
    if (it->is_array()) {
        for (const json& e : *it) {
            if (!e.is_string()) {
                error = std::string(key) + ": every element is a text";
                return false;
            }
            out.push_back(e.get<std::string>());
        }
        return true;
    }
    error = std::string(key) + ": a text or a list of texts";
    return false;
}

// Each optional key falls back to the Text object's own initial value, so the defaults are kept in
// the class: without "fontSize" the label gets 30. Nothing is added to the node until all keys
// have been read.
bool LoadText(Node& node, const json& j, TemplateContext&, std::string& error) {
    Text t;
    t.text = j.value("text", std::string());
    t.fontSize = j.value("fontSize", t.fontSize);
    if (!ReadColor(j, "color", t.color, error)) return false;
    if (!ReadChoice<TextAnchor>(j, "alignment",
                                {{"UpperLeft", TextAnchor::UpperLeft},
                                 {"UpperCenter", TextAnchor::UpperCenter},
                                 {"UpperRight", TextAnchor::UpperRight},
                                 {"MiddleLeft", TextAnchor::MiddleLeft},
                                 {"MiddleCenter", TextAnchor::MiddleCenter},
                                 {"MiddleRight", TextAnchor::MiddleRight},
                                 {"LowerLeft", TextAnchor::LowerLeft},
                                 {"LowerCenter", TextAnchor::LowerCenter},
                                 {"LowerRight", TextAnchor::LowerRight}},
                                t.alignment, error)) {
        return false;
    }
    t.wrap = j.value("wrap", t.wrap);
    t.bestFit = j.value("bestFit", t.bestFit);
    t.minSize = j.value("minSize", t.minSize);
    t.lineSpacing = j.value("lineSpacing", t.lineSpacing);
    t.richText = j.value("richText", t.richText);
    t.language = j.value("language", t.language);
    // The key is singular but takes one text or a list; both end up in languageKeys.
    if (!ReadTextList(j, "languageKey", t.languageKeys, error) ||
        !ReadTextList(j, "sampleTexts", t.sampleTexts, error)) {
        return false;
    }
    ReadGraphic(t, j);
    // A label takes pointer hits only when its template asks for it.
    t.raycastTarget = j.value("raycastTarget", false);
    node.AddComponent<Text>(t);
    return true;
}

bool LoadCanvas(Node& node, const json& j, TemplateContext&, std::string& error) {
    Canvas c;
    c.overrideSorting = j.value("overrideSorting", false);
    c.sortingOrder = j.value("sortingOrder", 0);
    c.matchWidthOrHeight = j.value("match", c.matchWidthOrHeight);
    // Starts from the canvas's own resolution, so writing v back below changes nothing unless
    // ReadFloats has filled it.
    float v[2] = {c.referenceResolution.x, c.referenceResolution.y};
    if (!ReadFloats(j, "referenceResolution", 2, v, error)) return false;
    c.referenceResolution = {v[0], v[1]};
    // A canvas node without a rectangle gets one stretched to its parent; one that already has a
    // RectTransform keeps its values.
    if (!node.GetComponent<RectTransform>()) node.AddComponent<RectTransform>()->StretchToParent();
    node.AddComponent<Canvas>(c);
    return true;
}

bool LoadMask(Node& node, const json& j, TemplateContext&, std::string&) {
    node.AddComponent<Mask>()->showMaskGraphic = j.value("showMaskGraphic", true);
    return true;
}

// The initialiser does the registering, so it happens once, during static initialisation, with no
// call from elsewhere.
const bool kRegistered = [] {
    // "rect" is a key of the node itself, unlike the four component kinds below, so it has a
    // registry call of its own.
    RegisterNodeKeyLoader("rect", LoadRect);
    RegisterComponentLoader("image", LoadImage);
    RegisterComponentLoader("text", LoadText);
    RegisterComponentLoader("canvas", LoadCanvas);
    RegisterComponentLoader("mask", LoadMask);
    // A copy whose top node is a root canvas is placed and laid out as a whole canvas; other
    // copies are laid out against their parent's current rectangle.
    RegisterInstantiateHook(LayoutSubtree);
    return true;
}();

}  // namespace
}  // namespace platform

// Pulled in by the interface kit's link options, so the loaders above are always registered.
extern "C" bool cadence_uikit_template_loaders() { return platform::kRegistered; }
