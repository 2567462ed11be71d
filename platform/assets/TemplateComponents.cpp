// The component kinds every template may use: mesh, image, text, canvas, mask, camera.

#include <nlohmann/json.hpp>

#include "platform/assets/Atlas.h"
#include "platform/assets/Template.h"
#include "platform/assets/TemplateFields.h"
#include "platform/core/Log.h"
#include "platform/render/MaterialFile.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Layers.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/Mask.h"
#include "platform/uikit/Text.h"

namespace platform {
namespace {

using nlohmann::json;

// Copies the shared drawing flags onto an image or text that its loader is still building on the
// stack. Absent raycastTarget and maskable keys keep whatever default the concrete type set,
// whereas an absent enabled key turns the graphic on.
void ReadGraphic(Graphic& g, const json& j) {
    g.raycastTarget = j.value("raycastTarget", g.raycastTarget);
    g.maskable = j.value("maskable", g.maskable);
    g.SetEnabled(j.value("enabled", true));
}

// Unlike the other loaders that can reject their data, this one attaches the renderer first and
// fills it in place, so each early return has to call RemoveComponent before it reports failure. A
// new check added here must do the same, or a half-read mesh stays on a node whose loader said no.
bool LoadMesh(Node& node, const json& j, TemplateContext& ctx, std::string& error) {
    auto* r = node.AddComponent<MeshRenderer>();
    PrimitiveKind kind = PrimitiveKind::Box;
    std::string primitive = j.value("primitive", std::string("box"));
    if (!PrimitiveKindFromName(primitive, kind)) {
        node.RemoveComponent(r);
        error = "unknown primitive '" + primitive + "'";
        return false;
    }
    PrimitiveSpec& s = r->mesh;
    s.kind = kind;
    // The array is seeded with the spec's own size because ReadFloats leaves it alone when the key
    // is missing, and the write-back below then changes nothing. A size of 2 gives 2, 2, 2; an
    // array must hold exactly three numbers.
    float v[3] = {s.size.x, s.size.y, s.size.z};
    if (!ReadFloats(j, "size", 3, v, error)) {
        node.RemoveComponent(r);
        return false;
    }
    s.size = {v[0], v[1], v[2]};
    // These are read whatever the primitive kind is and are not range-checked here; an absent key
    // keeps the default from PrimitiveSpec.
    s.radius = j.value("radius", s.radius);
    s.tube = j.value("tube", s.tube);
    s.height = j.value("height", s.height);
    s.segments = j.value("segments", s.segments);
    s.rings = j.value("rings", s.rings);
    if (auto it = j.find("outline"); it != j.end()) {
        // Points are appended in authored order, taking the first two entries of each and ignoring
        // further ones. The count is checked after the loop, so it covers everything in s.outline:
        // two points are refused, three are enough.
        for (const auto& p : *it) {
            const float x = p.at(0).get<float>();
            const float y = p.at(1).get<float>();
            s.outline.emplace_back(x, y);
        }
        if (s.outline.size() < 3) {
            node.RemoveComponent(r);
            error = "an outline needs at least 3 points";
            return false;
        }
    }
    if (auto it = j.find("material"); it != j.end()) {
        if (it->is_string()) {
            std::string name = it->get<std::string>();
            if (auto m = ctx.materials.find(name); m != ctx.materials.end()) {
                r->material = m->second;
            } else if (auto loaded =
                           LoadMaterial(name.find('/') == std::string::npos ? "Materials/" + name : name)) {
                // A name without a slash is loaded from the Materials folder, so gold becomes
                // Materials/gold, while UI/gold is used as written.
                r->material = loaded;
            } else {
                // An unresolved name does not fail the component: the mesh stays, with a default
                // material that carries the requested name.
                r->material = std::make_shared<Material>();
                r->material->name = name;
            }
        } else {
            // Anything other than a string is parsed as an inline material under the node's name.
            // Here a failure does reject the whole mesh, with the parser's reason passed on behind
            // a prefix.
            std::string why;
            auto m = ParseMaterial(*it, node.Name(), &why);
            if (!m) {
                node.RemoveComponent(r);
                error = "material: " + why;
                return false;
            }
            r->material = m;
        }
    }
    // The override is assigned only when the key exists, so an unauthored mesh keeps colorOverride
    // as constructed instead of being forced to white.
    if (j.contains("color")) {
        glm::vec4 c(1.0f);
        if (!ReadColor(j, "color", c, error)) {
            node.RemoveComponent(r);
            return false;
        }
        r->colorOverride = c;
    }
    if (auto it = j.find("texture"); it != j.end()) r->textureOverride = it->get<std::string>();
    r->SetEnabled(j.value("enabled", true));
    return true;
}

// The image is assembled in a local and copied onto the node once every check has passed, so the
// early returns have nothing to undo. LoadText, LoadCanvas and LoadCamera follow the same pattern.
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
        // A missing sprite is only logged, with file and node path, and the image is still added
        // without one.
        if (!img.sprite)
            Logf(LogLevel::Warning, "template", "{}: node '{}': no sprite '{}'", ctx.file, ctx.nodePath,
                 name);
    }
    auto* added = node.AddComponent<Image>(img);
    // Sizing goes through the attached copy, since the local image was never part of the node, and
    // it comes after the sprite lookup so that the copy already holds its sprite.
    if (j.value("nativeSize", false)) added->SetNativeSize();
    return true;
}

// A text or a list of texts.
bool ReadTextList(const json& j, const char* key, std::vector<std::string>& out, std::string& error) {
    // Entries are appended to out, and a missing key or an empty list adds nothing. When a later
    // element is not a string, the earlier ones are already in out, so a caller must drop the
    // result on failure, as LoadText does with its local text.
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

// Fills a local text and attaches it last. Alignment names must match exactly, including case:
// MiddleLeft is accepted, middleleft is an error.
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
    // Both keys take a single string or a list, so one languageKey ends up as a one-element
    // languageKeys.
    if (!ReadTextList(j, "languageKey", t.languageKeys, error) ||
        !ReadTextList(j, "sampleTexts", t.sampleTexts, error)) {
        return false;
    }
    ReadGraphic(t, j);
    // Text ignores raycasts unless the template asks for them, whatever default ReadGraphic kept
    // from the type. An authored value comes out the same from both reads.
    t.raycastTarget = j.value("raycastTarget", false);
    node.AddComponent<Text>(t);
    return true;
}

bool LoadCanvas(Node& node, const json& j, TemplateContext&, std::string& error) {
    Canvas c;
    c.overrideSorting = j.value("overrideSorting", false);
    c.sortingOrder = j.value("sortingOrder", 0);
    c.matchWidthOrHeight = j.value("match", c.matchWidthOrHeight);
    // Seeded with the default resolution for the same reason as the mesh size, but with two values
    // a lone number is refused.
    float v[2] = {c.referenceResolution.x, c.referenceResolution.y};
    if (!ReadFloats(j, "referenceResolution", 2, v, error)) return false;
    c.referenceResolution = {v[0], v[1]};
    // A canvas node always ends up with a RectTransform. One already on the node is kept
    // untouched; otherwise a new one is added and stretched to the parent. This runs after the
    // last check that can return false, so a rejected canvas does not leave a stray transform
    // behind.
    if (!node.GetComponent<RectTransform>()) node.AddComponent<RectTransform>()->StretchToParent();
    node.AddComponent<Canvas>(c);
    return true;
}

// The right side of the assignment is evaluated first, so a value of the wrong type throws out of
// the json library before a mask is added.
bool LoadMask(Node& node, const json& j, TemplateContext&, std::string&) {
    node.AddComponent<Mask>()->showMaskGraphic = j.value("showMaskGraphic", true);
    return true;
}

// Projection, clear mode and background can each reject the camera, and the || chain stops at the
// first failure so that error keeps that reason. The lens values are taken as authored, without
// range checks.
bool LoadCamera(Node& node, const json& j, TemplateContext&, std::string& error) {
    Camera cam;
    if (!ReadChoice<Camera::Projection>(j, "projection",
                                        {{"perspective", Camera::Projection::Perspective},
                                         {"orthographic", Camera::Projection::Orthographic}},
                                        cam.projection, error) ||
        !ReadChoice<Camera::Clear>(j, "clear",
                                   {{"color", Camera::Clear::Color},
                                    {"depth", Camera::Clear::Depth},
                                    {"nothing", Camera::Clear::Nothing}},
                                   cam.clear, error) ||
        !ReadColor(j, "background", cam.background, error)) {
        return false;
    }
    cam.fieldOfView = j.value("fov", cam.fieldOfView);
    cam.orthographicSize = j.value("size", cam.orthographicSize);
    cam.nearClip = j.value("near", cam.nearClip);
    cam.farClip = j.value("far", cam.farClip);
    cam.depth = j.value("depth", cam.depth);
    if (auto it = j.find("layers"); it != j.end()) {
        // An authored list replaces the default mask rather than adding to it, so an empty list
        // leaves no layer bits set. Entries may mix integers and layer names; a negative integer,
        // or a name that NameToLayer answers with a negative number, rejects the camera.
        cam.cullingMask = 0;
        for (const auto& l : *it) {
            int layer = l.is_number_integer() ? l.get<int>() : NameToLayer(l.get<std::string>());
            if (layer < 0) {
                error = "unknown layer " + l.dump();
                return false;
            }
            cam.cullingMask |= LayerBit(layer);
        }
    }
    node.AddComponent<Camera>(cam);
    return true;
}

}  // namespace

// Binds each loader to the type string used in template files. It has to run before templates with
// these kinds are loaded, because a component whose kind has no loader at that time is kept as
// plain data.
void RegisterBuiltinComponentLoaders() {
    RegisterComponentLoader("mesh", LoadMesh);
    RegisterComponentLoader("image", LoadImage);
    RegisterComponentLoader("text", LoadText);
    RegisterComponentLoader("canvas", LoadCanvas);
    RegisterComponentLoader("mask", LoadMask);
    RegisterComponentLoader("camera", LoadCamera);
}

}  // namespace platform
