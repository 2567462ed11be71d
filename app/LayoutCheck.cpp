/*
 * Lays out the texts under a node in each given language and lists those that do not fit, lack
 * glyphs, name an unknown text id or overlap another text. It first collects the shown labels,
 * then measures the strings each may hold and joins their line boxes into one box per label, in
 * the root's space; these boxes are compared in pairs. The check reads placed rectangles, so the
 * node must already be laid out. A template is therefore instantiated under a temporary canvas,
 * laid out, checked and removed again.
 */
#include "app/LayoutCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <regex>

#include "app/ScenarioNodes.h"
#include "config/Language.h"
#include "config/LanguageMgr.h"
#include "platform/assets/Template.h"
#include "platform/device/Device.h"
#include "platform/render/TextLayout.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneGraph.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Text.h"
#include "platform/uikit/UiLayout.h"

namespace app {
namespace {

using platform::Node;
using platform::Text;

// Canvas units of slack: the text engine itself allows half a pixel.
constexpr float kSlack = 0.5f;
// Lines that touch by less than this (in canvas units) do not count as overlapping.
constexpr float kOverlapTolerance = 1.0f;

// Starts inside out, so the first Add replaces both corners, and a box that never received
// anything still reports itself as empty.
struct Box {
    glm::vec2 lo{1e30f};
    glm::vec2 hi{-1e30f};
    bool Empty() const { return hi.x < lo.x || hi.y < lo.y; }
    void Add(const Box& b) {
        lo = glm::min(lo, b.lo);
        hi = glm::max(hi, b.hi);
    }
};

struct Label {
    const Node* node = nullptr;
    const Text* text = nullptr;
    const Node* screen = nullptr;  // the nearest canvas above: overlaps count within one screen
    std::string path;
};

// Walks up through stop itself and ends at its parent, so something switched off above the root
// does not hide the label.
bool Shown(const Node* node, const Node* stop) {
    for (const Node* n = node; n && n != stop->Parent(); n = n->Parent()) {
        if (!n->ActiveSelf() || n->Layer() == platform::kLayerHideUI) return false;
    }
    return true;
}

const Node* ScreenOf(const Node* node) {
    for (const Node* n = node; n; n = n->Parent()) {
        if (n->GetComponent<platform::Canvas>()) return n;
    }
    return nullptr;
}

void CollectLabels(const Node& root, bool onScreenOnly, std::vector<Label>& out) {
    std::vector<Text*> texts;
    root.GetComponentsInChildren(texts, false);
    for (const Text* t : texts) {
        const Node* node = t->GetNode();
        if (!t->Enabled() || t->color.a <= 0.0f || !Shown(node, &root)) continue;
        if (onScreenOnly && !WhyNotVisible(node).empty()) continue;
        // A template's texts by their path inside it; a running game's by their scene path.
        std::string path = ScenePath(node);
        // Cuts off the parent's path and one separator: for a parent \"LayoutCheck\" that is 11 +
        // 1 characters, which leaves the path from the template's root down.
        if (!onScreenOnly && root.Parent()) path = path.substr(ScenePath(root.Parent()).size() + 1);
        out.push_back({node, t, ScreenOf(node), std::move(path)});
    }
}

// The translations by text id.
std::map<std::string, const Language*> RowsByKey() {
    std::map<std::string, const Language*> rows;
    // When two rows share a key, emplace keeps the first.
    for (const Language* row : LanguageMgr::Instance()->GetData()) rows.emplace(row->key, row);
    return rows;
}

std::string FillPlaceholders(const std::string& text) {
    static const std::regex kPlaceholder(R"(\{[0-9]+\})");
    // Puts two digits in place of each marker, so "{0}/{10}" is measured as "88/88".
    return std::regex_replace(text, kPlaceholder, "88");
}

std::string Shorten(const std::string& text) {
    std::string one = text;
    std::replace(one.begin(), one.end(), '\n', ' ');
    if (one.size() > 48) one = one.substr(0, 45) + "...";
    return one;
}

// Where the laid-out lines sit inside the rectangle, in the node's own space.
Box LinesBox(const platform::TextLayout& layout, const platform::UiRect& rect,
             platform::TextAnchor alignment) {
    // The nine alignments count row by row from the upper left, so 5 gives column 2 and row 1:
    // right and middle. Heights grow upward: in a rectangle 100 high, middle text 40 high has its
    // top at 70 and its bottom at 30.
    const int a = static_cast<int>(alignment);
    const int col = a % 3;
    const int row = a / 3;
    const float w = layout.size.x;
    const float h = layout.size.y;
    const float x0 = col == 0 ? 0.0f : col == 1 ? (rect.width - w) * 0.5f : rect.width - w;
    const float top = row == 0 ? rect.height : row == 1 ? (rect.height + h) * 0.5f : h;
    return {{rect.x + x0, rect.y + top - h}, {rect.x + x0 + w, rect.y + top}};
}

// All four corners are carried over and boxed again, because under a rotation two opposite corners
// alone would no longer bound the text.
Box InSpaceOf(const Box& box, const Node* node, const Node* space) {
    const glm::mat4 m = space->WorldToLocal() * node->LocalToWorld();
    Box out;
    const glm::vec2 corners[4] = {box.lo, {box.hi.x, box.lo.y}, {box.lo.x, box.hi.y}, box.hi};
    for (const glm::vec2& c : corners) {
        const glm::vec4 p = m * glm::vec4(c, 0.0f, 1.0f);
        out.Add({glm::vec2(p), glm::vec2(p)});
    }
    return out;
}

}  // namespace

LayoutCheckResult CheckLayout(const Node& root, std::span<const InterfaceLanguage> languages,
                              bool onScreenOnly) {
    LayoutCheckResult result;
    std::vector<Label> labels;
    CollectLabels(root, onScreenOnly, labels);
    result.textsChecked = static_cast<int>(labels.size());
    const std::map<std::string, const Language*> rows = RowsByKey();
    for (const Label& label : labels) {
        // Done once, ahead of the language loop, so a missing id is not reported again for each
        // language.
        for (const std::string& key : label.text->languageKeys) {
            if (!rows.contains(key)) {
                result.problems.push_back(
                    fmt::format("{}: no text id '{}' in csv/Language", label.path, key));
            }
        }
    }
    // Overlaps by pair, with the languages they happen in.
    std::map<std::pair<size_t, size_t>, std::vector<std::string_view>> overlaps;

    for (const InterfaceLanguage& language : languages) {
        std::vector<Box> boxes(labels.size());
        for (size_t i = 0; i < labels.size(); ++i) {
            const Label& label = labels[i];
            const Text& t = *label.text;
            std::vector<std::string> strings;
            if (!t.text.empty()) strings.push_back(t.text);
            // Unknown ids are passed over here, since they were reported above. The label's own
            // text, its translations and its samples are each measured alone, in the same
            // rectangle.
            for (const std::string& key : t.languageKeys) {
                if (auto row = rows.find(key); row != rows.end()) {
                    strings.push_back(row->second->*Language::Column(language.country));
                }
            }
            strings.insert(strings.end(), t.sampleTexts.begin(), t.sampleTexts.end());

            platform::TextStyle style;
            style.fontSize = static_cast<float>(t.fontSize);
            style.alignment = t.alignment;
            style.wrap = t.wrap;
            style.bestFit = t.bestFit;
            style.minSize = t.minSize;
            style.lineSpacing = t.lineSpacing;
            style.richText = t.richText;
            // A language set on the text itself wins over the one being checked.
            style.language = t.language.empty() ? std::string(language.tag) : t.language;
            const platform::UiRect rect = platform::RectTransform::RectOf(label.node);

            for (const std::string& raw : strings) {
                const std::string s = FillPlaceholders(raw);
                if (s.empty()) continue;
                const platform::TextLayout layout = platform::LayoutText(s, style, rect.Size());
                ++result.layoutsMade;
                if (layout.size.x > rect.width + kSlack || layout.size.y > rect.height + kSlack) {
                    result.problems.push_back(fmt::format(
                        "{}: {}: \"{}\" does not fit: it needs {:.0f} x {:.0f} at size {:.0f}{}, the "
                        "rectangle is "
                        "{:.0f} x {:.0f}",
                        language.column, label.path, Shorten(s), layout.size.x, layout.size.y,
                        layout.usedFontSize,
                        t.bestFit ? fmt::format(" (best fit down to {})", t.minSize) : std::string(),
                        rect.width, rect.height));
                }
                if (layout.missingGlyphs) {
                    result.problems.push_back(fmt::format("{}: {}: no font has some characters of \"{}\"",
                                                          language.column, label.path, Shorten(s)));
                }
                // The box grows to cover the lines of all the label's strings in this language, so
                // an overlap is found whichever of them causes it.
                boxes[i].Add(InSpaceOf(LinesBox(layout, rect, t.alignment), label.node, &root));
            }
        }
        for (size_t i = 0; i < labels.size(); ++i) {
            for (size_t j = i + 1; j < labels.size(); ++j) {
                // Texts on different screens are not compared, and a label with nothing to measure
                // has an empty box and cannot overlap. As j starts after i, each pair is met once
                // per language.
                if (labels[i].screen != labels[j].screen || boxes[i].Empty() || boxes[j].Empty()) continue;
                const glm::vec2 lo = glm::max(boxes[i].lo, boxes[j].lo);
                const glm::vec2 hi = glm::min(boxes[i].hi, boxes[j].hi);
                if (hi.x - lo.x > kOverlapTolerance && hi.y - lo.y > kOverlapTolerance) {
                    overlaps[{i, j}].push_back(language.column);
                }
            }
        }
    }
    for (const auto& [pair, in] : overlaps) {
        std::string where;
        for (std::string_view l : in) where += (where.empty() ? "" : ", ") + std::string(l);
        // The list is replaced only when several languages were checked; with just one, its name
        // says more.
        if (in.size() == languages.size() && languages.size() > 1) where = "every language";
        result.problems.push_back(
            fmt::format("{} and {} overlap ({})", labels[pair.first].path, labels[pair.second].path, where));
    }
    return result;
}

// Returns false only when the template cannot be loaded; layout problems go into the result and
// still count as a completed check.
bool CheckTemplateLayout(const std::string& resourcePath, std::span<const InterfaceLanguage> languages,
                         LayoutCheckResult& result, std::string& error) {
    auto tmpl = platform::LoadTemplate(resourcePath);
    if (!tmpl) {
        error = "cannot load template " + resourcePath;
        return false;
    }
    // A screen size already set is kept; this one serves runs that have none, since the canvas
    // below is measured in screen pixels.
    if (platform::Screen().width <= 0 || platform::Screen().height <= 0) platform::SetScreen({720, 1560});
    platform::SceneGraph& graph = platform::SceneGraph::Instance();
    // An overlay canvas: canvas units are pixels, no camera needed.
    Node* canvas = graph.CreateRoot("LayoutCheck");
    canvas->SetLayer(platform::kLayerUI);
    platform::AttachRootCanvas(canvas);
    Node* screen = tmpl->Instantiate(canvas);
    // The check needs the rectangles this pass places. It finishes before the canvas is destroyed,
    // and its problems are kept as text, so they outlive the nodes they describe.
    platform::LayoutCanvasTree(canvas);
    result = CheckLayout(*screen, languages, false);
    canvas->Destroy();
    return true;
}

std::vector<InterfaceLanguage> CurrentLanguageOnly() {
    return {InterfaceLanguageOf(LanguageMgr::Instance()->m_Country)};
}

}  // namespace app
