/*
 * Builds widget components from the JSON fields of a template. Most loaders fill a local widget,
 * return false with a message in error when a field is rejected, and add the widget to the node
 * last, so a failed load leaves no half-configured widget there. Button, toggle and slider share
 * ReadSelectable and Finish, while scroll, list and carousel share ReadScroll. The kinds become
 * usable once RegisterWidgetComponentLoaders has run, which must happen before a template that
 * uses them is loaded.
 */
#include "platform/uikit/WidgetLoaders.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Template.h"
#include "platform/assets/TemplateFields.h"
#include "platform/scene/Node.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Carousel.h"
#include "platform/uikit/EventTrigger.h"
#include "platform/uikit/GraphicRaycaster.h"
#include "platform/uikit/RecyclingList.h"
#include "platform/uikit/ScrollRect.h"
#include "platform/uikit/Slider.h"
#include "platform/uikit/Toggle.h"

namespace platform {
namespace {

using nlohmann::json;

// Tells three cases apart: a missing key keeps the reference the widget already has, an explicit
// null clears it, and a text sets its path. Anything else is an error.
bool ReadRef(const json& j, const char* key, NodeRef& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (it->is_null()) {
        out.Clear();
        return true;
    }
    if (!it->is_string()) {
        error = std::string("\"") + key + "\" is a node path relative to the widget";
        return false;
    }
    out.SetPath(it->get<std::string>());
    return true;
}

bool ReadSelectable(Selectable& s, const json& j, std::string& error) {
    if (!ReadChoice<Selectable::Transition>(
            j, "transition",
            {{"none", Selectable::Transition::None}, {"colorTint", Selectable::Transition::ColorTint}},
            s.transition, error)) {
        // Replaces the message from ReadChoice with one that lists the accepted values.
        error = "\"transition\" is \"none\" or \"colorTint\"";
        return false;
    }
    if (!ReadColor(j, "pressedColor", s.pressedColor, error) ||
        !ReadColor(j, "disabledColor", s.disabledColor, error) ||
        !ReadRef(j, "targetGraphic", s.targetGraphic, error)) {
        return false;
    }
    s.SetEnabled(j.value("enabled", true));
    return true;
}

// Common last step for the selectable widgets. The interactable state is set on the component that
// now belongs to the node, not on the local widget, and that component is returned so the caller
// can go on working with it.
template <typename T>
T* Finish(Node& node, T& widget, const json& j) {
    bool interactable = j.value("interactable", true);
    T* added = node.AddComponent<T>(widget);
    added->SetInteractable(interactable);
    return added;
}

bool LoadButton(Node& node, const json& j, TemplateContext&, std::string& error) {
    Button b;
    if (!ReadSelectable(b, j, error)) return false;
    Finish(node, b, j);
    return true;
}

bool LoadToggle(Node& node, const json& j, TemplateContext&, std::string& error) {
    Toggle t;
    if (!ReadSelectable(t, j, error) || !ReadRef(j, "graphic", t.graphic, error) ||
        !ReadRef(j, "offGraphic", t.offGraphic, error)) {
        return false;
    }
    // A toggle whose template leaves out "isOn" starts on.
    t.SetIsOnWithoutNotify(j.value("isOn", true));
    Finish(node, t, j);
    return true;
}

bool LoadSlider(Node& node, const json& j, TemplateContext&, std::string& error) {
    Slider s;
    if (!ReadSelectable(s, j, error) || !ReadRef(j, "fillRect", s.fillRect, error) ||
        !ReadRef(j, "handleRect", s.handleRect, error)) {
        return false;
    }
    if (!ReadChoice<Slider::Direction>(j, "direction",
                                       {{"leftToRight", Slider::Direction::LeftToRight},
                                        {"rightToLeft", Slider::Direction::RightToLeft},
                                        {"bottomToTop", Slider::Direction::BottomToTop},
                                        {"topToBottom", Slider::Direction::TopToBottom}},
                                       s.direction, error)) {
        return false;
    }
    float min = j.value("min", 0.0f), max = j.value("max", 1.0f);
    // Equal limits pass, so a range of 3 to 3 is accepted. The defaults take part in the check:
    // "min": 2 without a "max" is compared with 1 and rejected.
    if (!(min <= max)) {
        error = "\"min\" is above \"max\"";
        return false;
    }
    // The limits and the whole-number mode are set before the value, so the value is applied under
    // the final range. Without "value" the slider starts at min: a range of 10 to 20 starts at 10.
    s.SetMaxValue(max);
    s.SetMinValue(min);
    s.SetWholeNumbers(j.value("wholeNumbers", false));
    s.SetValueWithoutNotify(j.value("value", min));
    // The fill and handle paths are relative to the widget, so the visuals are updated on the
    // added component, which has a node to start from.
    Finish(node, s, j)->UpdateVisuals();
    return true;
}

// Takes the base type so that a list or a carousel can pass itself. Missing keys keep the values
// already in s, which lets a caller choose its own defaults before the call; LoadCarousel does so
// for movementType.
bool ReadScroll(ScrollRect& s, const json& j, std::string& error) {
    if (!ReadRef(j, "content", s.content, error) || !ReadRef(j, "viewport", s.viewport, error)) return false;
    s.horizontal = j.value("horizontal", s.horizontal);
    s.vertical = j.value("vertical", s.vertical);
    if (!ReadChoice<ScrollRect::MovementType>(j, "movementType",
                                              {{"unrestricted", ScrollRect::MovementType::Unrestricted},
                                               {"elastic", ScrollRect::MovementType::Elastic},
                                               {"clamped", ScrollRect::MovementType::Clamped}},
                                              s.movementType, error)) {
        error = "\"movementType\" is \"unrestricted\", \"elastic\" or \"clamped\"";
        return false;
    }
    s.elasticity = j.value("elasticity", s.elasticity);
    s.inertia = j.value("inertia", s.inertia);
    s.decelerationRate = j.value("decelerationRate", s.decelerationRate);
    s.SetEnabled(j.value("enabled", true));
    return true;
}

bool LoadScroll(Node& node, const json& j, TemplateContext&, std::string& error) {
    ScrollRect s;
    if (!ReadScroll(s, j, error)) return false;
    node.AddComponent<ScrollRect>(s);
    return true;
}

bool LoadList(Node& node, const json& j, TemplateContext&, std::string& error) {
    RecyclingList l;
    if (!ReadScroll(l, j, error) || !ReadRef(j, "item", l.itemTemplate, error)) return false;
    l.itemTemplatePath = j.value("itemTemplate", std::string());
    // One source for the items is enough, and both may be given. A null "item" counts as missing
    // because ReadRef clears the reference, so it needs an "itemTemplate" beside it.
    if (l.itemTemplate.Empty() && l.itemTemplatePath.empty()) {
        error = "a list needs \"item\" (a child path) or \"itemTemplate\" (a resource path)";
        return false;
    }
    l.spacing = j.value("spacing", l.spacing);
    l.paddingTop = j.value("paddingTop", l.paddingTop);
    l.paddingBottom = j.value("paddingBottom", l.paddingBottom);
    node.AddComponent<RecyclingList>(l);
    return true;
}

bool LoadCarousel(Node& node, const json& j, TemplateContext&, std::string& error) {
    Carousel c;
    c.wrap = j.value("wrap", c.wrap);
    // Must come before ReadScroll, since it only changes the default. With "wrap": true alone the
    // carousel is unrestricted; adding "movementType": "clamped" still makes it clamped.
    if (c.wrap) c.movementType = ScrollRect::MovementType::Unrestricted;
    if (!ReadScroll(c, j, error)) return false;
    c.cellWidth = j.value("cellWidth", c.cellWidth);
    // Zero is refused as well as negative widths. The check also covers the default used when the
    // key is missing.
    if (c.cellWidth <= 0.0f) {
        error = "\"cellWidth\" must be positive";
        return false;
    }
    c.snap = j.value("snap", c.snap);
    c.snapFactor = j.value("snapFactor", c.snapFactor);
    c.snapDistance = j.value("snapDistance", c.snapDistance);
    c.wrapMinCells = j.value("wrapMin", c.wrapMinCells);
    c.wrapMaxCells = j.value("wrapMax", c.wrapMaxCells);
    node.AddComponent<Carousel>(c);
    return true;
}

bool LoadRaycaster(Node& node, const json& j, TemplateContext&, std::string&) {
    // Goes through AttachRaycaster instead of AddComponent; "enabled" is the only field read.
    AttachRaycaster(&node)->SetEnabled(j.value("enabled", true));
    return true;
}

bool LoadEventTrigger(Node& node, const json& j, TemplateContext&, std::string&) {
    node.AddComponent<EventTrigger>()->SetEnabled(j.value("enabled", true));
    return true;
}

}  // namespace

// Unlike the image, text, canvas and mask kinds, which register themselves at program start, these
// wait for this call.
void RegisterWidgetComponentLoaders() {
    RegisterComponentLoader("button", LoadButton);
    RegisterComponentLoader("toggle", LoadToggle);
    RegisterComponentLoader("slider", LoadSlider);
    RegisterComponentLoader("scroll", LoadScroll);
    RegisterComponentLoader("list", LoadList);
    RegisterComponentLoader("carousel", LoadCarousel);
    RegisterComponentLoader("raycaster", LoadRaycaster);
    RegisterComponentLoader("eventTrigger", LoadEventTrigger);
}

}  // namespace platform
