// Template kinds of the effects layer: "particles", "animator", "animation", "lineRenderer",
// "trailRenderer" (keys in docs/effects.md).

#include <nlohmann/json.hpp>

#include <algorithm>

#include "platform/assets/Template.h"
#include "platform/assets/TemplateFields.h"
#include "platform/fx/Animation.h"
#include "platform/fx/Animator.h"
#include "platform/fx/FxRuntime.h"
#include "platform/fx/LineRenderer.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/fx/TrailRenderer.h"
#include "platform/render/MaterialFile.h"
#include "platform/render/TemplateMaterials.h"
#include "platform/scene/Node.h"

namespace platform::fx {
namespace {

using nlohmann::json;

// The error the readers below throw. Guard catches it at the loader's edge and hands `why` to the
// caller as the error text.
struct Bad {
    std::string why;
};

// Being noreturn, it can end a reader that returns a value without a dummy return after it.
[[noreturn]] void Fail(std::string why) { throw Bad{std::move(why)}; }

// Only an absent key gives the fallback; a key of the wrong type, null included, is an error.
// Callers mostly pass the field's current value, so a component's own default survives when the
// template says nothing.
float Number(const json& j, const char* key, float fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) Fail(std::string("\"") + key + "\" is a number");
    return it->get<float>();
}

bool Flag(const json& j, const char* key, bool fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_boolean()) Fail(std::string("\"") + key + "\" is true or false");
    return it->get<bool>();
}

std::string Word(const json& j, const char* key, std::string fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_string()) Fail(std::string("\"") + key + "\" is a text");
    return it->get<std::string>();
}

// `fallback` is a by-value copy that doubles as the result: ReadChoice is given it to fill in, and
// whatever it holds afterwards is returned.
template <typename E>
E Choice(const json& j, const char* key, std::initializer_list<std::pair<const char*, E>> options,
         E fallback) {
    std::string why;
    if (!ReadChoice(j, key, options, fallback, why)) Fail(why);
    return fallback;
}

// A number, or [min, max].
Range ReadRange(const json& j, const char* key, Range fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    // A plain number makes both ends equal, so 0.5 is a constant and Draw uses up no random number
    // for it. A pair such as [1, 3] is drawn anew at each Draw.
    if (it->is_number()) return Range(it->get<float>());
    if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
        return Range((*it)[0].get<float>(), (*it)[1].get<float>());
    }
    Fail(std::string("\"") + key + "\" is a number or [min, max]");
}

glm::vec4 ColorValue(const json& j, const std::string& what) {
    glm::vec4 c(1.0f);
    std::string why;
    if (!ReadColorValue(j, what, c, why)) Fail(why);
    return c;
}

glm::vec3 ReadVec3(const json& j, const std::string& what) {
    // One number fills all three axes, so a scale key or a box size of 2 means (2, 2, 2).
    if (j.is_number()) return glm::vec3(j.get<float>());
    if (!j.is_array() || j.size() != 3) Fail(what + " is [x, y, z]");
    for (const auto& e : j) {
        if (!e.is_number()) Fail(what + " is [x, y, z]");
    }
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// [[t, v], …] sorted by t.
Curve ReadCurve(const json& j, const char* key) {
    Curve c;
    auto it = j.find(key);
    // An absent key gives a curve without keys, which evaluates to 1 everywhere. A plain number
    // becomes a single key, held flat on both sides.
    if (it == j.end()) return c;
    if (it->is_number()) return Curve::Constant(it->get<float>());
    if (!it->is_array()) Fail(std::string("\"") + key + "\" is [[t, value], …]");
    for (const auto& k : *it) {
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number())
            Fail(std::string("\"") + key + "\" is [[t, value], …]");
        c.keys.push_back({k[0].get<float>(), k[1].get<float>()});
    }
    // Sample finds its keys by binary search, so they must be in time order. The stable sort keeps
    // keys of equal time as authored, which allows a jump: [[0, 1], [0.5, 1], [0.5, 0], [1, 0]]
    // reads 1 just before 0.5 and 0 from 0.5 on.
    std::stable_sort(c.keys.begin(), c.keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    return c;
}

// A colour, or [[t, colour], …] sorted by t.
Gradient ReadGradient(const json& j, const char* key) {
    Gradient g;
    auto it = j.find(key);
    if (it == j.end()) return g;
    if (it->is_string()) return Gradient::Constant(ColorValue(*it, key));
    if (!it->is_array()) Fail(std::string("\"") + key + "\" is a colour or [[t, colour], …]");
    // An array that starts with a number is one colour written as channels; a list of keys starts
    // with an array. An empty array passes both tests and yields no keys, which evaluates to
    // opaque white.
    if (!it->empty() && (*it)[0].is_number()) return Gradient::Constant(ColorValue(*it, key));
    for (const auto& k : *it) {
        if (!k.is_array() || k.size() != 2 || !k[0].is_number())
            Fail(std::string("\"") + key + "\" is [[t, colour], …]");
        g.keys.push_back({k[0].get<float>(), ColorValue(k[1], key)});
    }
    std::stable_sort(g.keys.begin(), g.keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    return g;
}

// Accepts a name or an inline definition. No key gives a null material and is not an error, while
// a name that cannot be found or a definition that does not parse fails the whole component.
std::shared_ptr<Material> ReadMaterial(const json& j, Node& node, TemplateContext& ctx) {
    auto it = j.find("material");
    if (it == j.end()) return nullptr;
    if (it->is_string()) {
        std::string name = it->get<std::string>();
        // Materials named in the template context come first, so they hide a material file of the
        // same name.
        if (auto m = NamedTemplateMaterial(ctx, name)) return m;
        // A bare name is looked up under Materials/, so "smoke" loads "Materials/smoke"; a name
        // with a slash is used as the path it is.
        if (auto loaded = LoadMaterial(name.find('/') == std::string::npos ? "Materials/" + name : name))
            return loaded;
        Fail("no material '" + name + "'");
    }
    std::string why;
    // An inline material has no name of its own and takes the node's.
    auto m = ParseMaterial(*it, node.Name(), &why);
    if (!m) Fail("material: " + why);
    return m;
}

TextureMode ReadTextureMode(const json& j) {
    return Choice<TextureMode>(j, "textureMode",
                               {{"stretch", TextureMode::Stretch}, {"tile", TextureMode::Tile}},
                               TextureMode::Stretch);
}

// ---------------------------------------------------------------- particles

void ReadParticles(ParticleSystem& p, const json& j, Node& node, TemplateContext& ctx) {
    // `p` arrives freshly constructed, so each `p.x` passed as a fallback here is the component's
    // built-in default.
    p.duration = Number(j, "duration", p.duration);
    p.looping = Flag(j, "looping", p.looping);
    p.playOnAwake = Flag(j, "playOnAwake", p.playOnAwake);
    p.startDelay = Number(j, "startDelay", p.startDelay);
    p.startLifetime = ReadRange(j, "startLifetime", p.startLifetime);
    p.startSpeed = ReadRange(j, "startSpeed", p.startSpeed);
    p.startSize = ReadRange(j, "startSize", p.startSize);
    p.startRotation = ReadRange(j, "startRotation", p.startRotation);
    p.angularVelocity = ReadRange(j, "angularVelocity", p.angularVelocity);
    if (auto it = j.find("startColor"); it != j.end()) {
        // An object gives two colours to draw between; other forms are one colour used for both
        // ends, which ColorRange::Draw returns without a random draw.
        if (it->is_object()) {
            p.startColor = ColorRange(ColorValue(it->at("min"), "startColor.min"),
                                      ColorValue(it->at("max"), "startColor.max"));
        } else {
            p.startColor = ColorRange(ColorValue(*it, "startColor"));
        }
    }
    p.gravityModifier = Number(j, "gravity", p.gravityModifier);
    p.simulationSpace = Choice<SimulationSpace>(
        j, "space", {{"local", SimulationSpace::Local}, {"world", SimulationSpace::World}},
        p.simulationSpace);
    // Read as a number and cut toward zero, so 99.9 gives 99. The default makes the same trip
    // through float. Burst cycles below are read the same way.
    p.maxParticles = static_cast<int>(Number(j, "maxParticles", static_cast<float>(p.maxParticles)));
    p.simulationSpeed = Number(j, "simulationSpeed", p.simulationSpeed);
    p.emissionEnabled = Flag(j, "emission", p.emissionEnabled);
    p.rateOverTime = Number(j, "rate", p.rateOverTime);
    if (auto it = j.find("bursts"); it != j.end()) {
        if (!it->is_array()) Fail("\"bursts\" is a list");
        for (const auto& b : *it) {
            if (!b.is_object()) Fail("a burst is an object");
            // Each burst starts from Burst's own defaults, so a burst may name just the keys it
            // changes. Bursts are kept in authored order.
            Burst burst;
            burst.time = Number(b, "time", burst.time);
            burst.count = ReadRange(b, "count", burst.count);
            burst.cycles = static_cast<int>(Number(b, "cycles", static_cast<float>(burst.cycles)));
            burst.interval = Number(b, "interval", burst.interval);
            p.bursts.push_back(burst);
        }
    }
    if (auto it = j.find("shape"); it != j.end()) {
        if (!it->is_object()) Fail("\"shape\" is an object");
        const json& s = *it;
        using Kind = EmitShape::Kind;
        // Keys inside "shape" are looked up in `s`, not `j`; a shape that leaves out its kind
        // keeps the default kind but can still change the radius or angle.
        p.shape.kind = Choice<Kind>(s, "kind",
                                    {{"point", Kind::Point},
                                     {"sphere", Kind::Sphere},
                                     {"hemisphere", Kind::Hemisphere},
                                     {"cone", Kind::Cone},
                                     {"box", Kind::Box},
                                     {"circle", Kind::Circle}},
                                    p.shape.kind);
        p.shape.radius = Number(s, "radius", p.shape.radius);
        p.shape.angle = Number(s, "angle", p.shape.angle);
        if (auto b = s.find("box"); b != s.end()) p.shape.boxSize = ReadVec3(*b, "\"box\"");
        p.shape.fromShell = Flag(s, "shell", p.shape.fromShell);
        p.shape.randomDirection = Flag(s, "randomDirection", p.shape.randomDirection);
    }
    // Unlike the fields above, these two are replaced even when the key is absent: the empty curve
    // then evaluates to 1 and the empty gradient to opaque white.
    p.sizeOverLifetime = ReadCurve(j, "sizeOverLifetime");
    p.colorOverLifetime = ReadGradient(j, "colorOverLifetime");
    p.drag = Number(j, "drag", p.drag);
    if (auto it = j.find("seed"); it != j.end()) {
        if (!it->is_number_integer()) Fail("\"seed\" is a whole number");
        // An authored seed also switches the automatic one off; without the key both fields keep
        // their defaults.
        p.autoRandomSeed = false;
        // Going through int64_t lets negative seeds in, and the cast keeps the low 32 bits: -1
        // becomes 4294967295. A value written as 7.0 is refused above, since JSON reads it as a
        // float.
        p.randomSeed = static_cast<uint32_t>(it->get<int64_t>());
    }
    p.material = ReadMaterial(j, node, ctx);
}

// ---------------------------------------------------------------- clips and animators

ClipProperty ReadProperty(const json& c) {
    return Choice<ClipProperty>(c, "property",
                                {{"position", ClipProperty::Position},
                                 {"rotation", ClipProperty::Rotation},
                                 {"scale", ClipProperty::Scale},
                                 {"active", ClipProperty::Active},
                                 {"color", ClipProperty::Color}},
                                ClipProperty::Position);
}

// Builds one clip from its JSON. `name` is used for the clip itself and in the error texts; it is
// the key under "clips", or the state's name when a state defines its clip inline.
std::shared_ptr<AnimationClip> ReadClip(const std::string& name, const json& j) {
    if (!j.is_object()) Fail("clip '" + name + "' is an object");
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->loop = Flag(j, "loop", false);
    if (auto it = j.find("curves"); it != j.end()) {
        if (!it->is_array()) Fail("clip '" + name + "': \"curves\" is a list");
        for (const auto& c : *it) {
            if (!c.is_object()) Fail("clip '" + name + "': a curve is an object");
            ClipCurve curve;
            curve.path = Word(c, "path", "");
            // The property has to be known before the keys are read, because it decides what type
            // of value each key must have.
            curve.property = ReadProperty(c);
            curve.step = Flag(c, "step", false);
            auto keys = c.find("keys");
            // A curve without a single key is refused, so later code can count on at least one.
            if (keys == c.end() || !keys->is_array() || keys->empty())
                Fail("clip '" + name + "': a curve needs \"keys\": [[t, value], …]");
            for (const auto& k : *keys) {
                if (!k.is_array() || k.size() != 2 || !k[0].is_number())
                    Fail("clip '" + name + "': a key is [t, value]");
                ClipKey key;
                key.time = k[0].get<float>();
                const json& v = k[1];
                // All properties share one vec4 per key: active uses x as 1 or 0, a colour uses
                // all four channels, and position, rotation and scale use xyz with w at 0.
                switch (curve.property) {
                    case ClipProperty::Active:
                        if (!v.is_boolean()) Fail("clip '" + name + "': active keys are true or false");
                        key.value.x = v.get<bool>() ? 1.0f : 0.0f;
                        break;
                    case ClipProperty::Color:
                        key.value = ColorValue(v, "a colour key");
                        break;
                    default:
                        key.value = glm::vec4(ReadVec3(v, "a key value"), 0.0f);
                }
                curve.keys.push_back(key);
            }
            std::stable_sort(curve.keys.begin(), curve.keys.end(),
                             [](auto& a, auto& b) { return a.time < b.time; });
            clip->curves.push_back(std::move(curve));
        }
    }
    // Runs after all curves are in. The length it leaves is only the fallback: an authored
    // "length" replaces it, whether longer or shorter than the keys.
    clip->FitLength();
    clip->length = Number(j, "length", clip->length);
    return clip;
}

// The clips by name; an absent key gives an empty map. Iterating a std::map goes in name order, so
// the clip order an animation gets from it does not follow the file.
std::map<std::string, std::shared_ptr<AnimationClip>> ReadClips(const json& j) {
    std::map<std::string, std::shared_ptr<AnimationClip>> clips;
    auto it = j.find("clips");
    if (it == j.end()) return clips;
    if (!it->is_object()) Fail("\"clips\" is an object of named clips");
    for (const auto& [name, c] : it->items()) clips[name] = ReadClip(name, c);
    return clips;
}

// The order of the sections matters: states look up clips by name, the default state and
// transitions are checked against the states, and conditions against the parameters. Each must
// already be read when the next one refers to it.
void ReadAnimator(Animator& a, const json& j) {
    auto clips = ReadClips(j);
    if (auto it = j.find("parameters"); it != j.end()) {
        if (!it->is_array()) Fail("\"parameters\" is a list");
        for (const auto& p : *it) {
            if (!p.is_object()) Fail("a parameter is an object");
            std::string name = Word(p, "name", "");
            if (name.empty()) Fail("a parameter needs a \"name\"");
            auto kind = Choice<ParameterKind>(p, "kind",
                                              {{"float", ParameterKind::Float},
                                               {"int", ParameterKind::Int},
                                               {"bool", ParameterKind::Bool},
                                               {"trigger", ParameterKind::Trigger}},
                                              ParameterKind::Int);
            // Parameters of every kind store a float, so true becomes 1 and false 0. The type of
            // "default" is not matched against the kind: a bool parameter may be written with 1.
            float def = 0.0f;
            if (auto d = p.find("default"); d != p.end()) {
                if (d->is_boolean()) {
                    def = d->get<bool>() ? 1.0f : 0.0f;
                } else if (d->is_number()) {
                    def = d->get<float>();
                } else {
                    Fail("parameter '" + name + "': \"default\" is a number or true/false");
                }
            }
            a.AddParameter(name, kind, def);
        }
    }
    auto states = j.find("states");
    if (states == j.end() || !states->is_array() || states->empty()) Fail("an animator needs \"states\"");
    for (const auto& s : *states) {
        if (!s.is_object()) Fail("a state is an object");
        std::string name = Word(s, "name", "");
        if (name.empty()) Fail("a state needs a \"name\"");
        std::shared_ptr<const AnimationClip> clip;
        if (auto c = s.find("clip"); c != s.end()) {
            // A text refers to an entry of "clips", and states naming the same entry share one
            // clip object. Anything else is read as a clip defined in place and named after the
            // state. No key leaves the state without a clip.
            if (c->is_string()) {
                auto found = clips.find(c->get<std::string>());
                if (found == clips.end())
                    Fail("state '" + name + "': no clip '" + c->get<std::string>() + "'");
                clip = found->second;
            } else {
                clip = ReadClip(name, *c);
            }
        }
        // The reference is used at once and not kept: adding another state can grow the vector and
        // move its elements.
        AnimatorState& st = a.AddState(name, clip);
        // AnimatorState::Length prefers the clip's length, so this value counts only for a state
        // without a clip.
        st.length = Number(s, "length", st.length);
        st.speed = Number(s, "speed", st.speed);
    }
    a.defaultState = Word(j, "defaultState", "");
    // An empty name is allowed and stands for the first state, so only a given name is checked.
    if (!a.defaultState.empty() && !a.FindState(a.defaultState))
        Fail("no default state '" + a.defaultState + "'");
    if (auto it = j.find("transitions"); it != j.end()) {
        if (!it->is_array()) Fail("\"transitions\" is a list");
        for (const auto& t : *it) {
            if (!t.is_object()) Fail("a transition is an object");
            std::string from = Word(t, "from", "any");
            // The machine marks "from any state" with an empty name. A missing "from" therefore
            // means any state too, and a state that is itself called "any" cannot be named as a
            // source.
            if (from == "any") from.clear();
            std::string to = Word(t, "to", "");
            // This also catches a missing "to": it reads as an empty name, and states with empty
            // names were refused above.
            if (!a.FindState(to)) Fail("transition to unknown state '" + to + "'");
            if (!from.empty() && !a.FindState(from)) Fail("transition from unknown state '" + from + "'");
            AnimatorTransition& tr = a.AddTransition(from, to);
            // Left unset without the key, which differs from 0: the optional then holds no time
            // for the source state to reach.
            if (auto e = t.find("exitTime"); e != t.end()) {
                if (!e->is_number()) Fail("\"exitTime\" is a number");
                tr.exitTime = e->get<float>();
            }
            tr.canTransitionToSelf = Flag(t, "toSelf", false);
            if (auto cs = t.find("conditions"); cs != t.end()) {
                if (!cs->is_array()) Fail("\"conditions\" is a list");
                for (const auto& c : *cs) {
                    if (!c.is_object()) Fail("a condition is an object");
                    TransitionCondition cond;
                    cond.parameter = Word(c, "param", "");
                    // A missing "param" fails here as well, since it reads as an empty name and
                    // parameters must have one.
                    if (!a.HasParameter(cond.parameter))
                        Fail("condition on unknown parameter '" + cond.parameter + "'");
                    cond.mode = Choice<ConditionMode>(c, "mode",
                                                      {{"if", ConditionMode::If},
                                                       {"ifNot", ConditionMode::IfNot},
                                                       {"greater", ConditionMode::Greater},
                                                       {"less", ConditionMode::Less},
                                                       {"equals", ConditionMode::Equals},
                                                       {"notEqual", ConditionMode::NotEqual}},
                                                      ConditionMode::If);
                    cond.threshold = Number(c, "value", 0.0f);
                    // Added through `tr`, which refers to the transition already stored in the
                    // animator; it stays valid because no other transition is added before this
                    // loop ends.
                    tr.conditions.push_back(cond);
                }
            }
        }
    }
    a.speed = Number(j, "speed", a.speed);
}

// The look shared by lines and trails, written straight into the component's fields. Width is a
// multiplier and a curve: a number sets the multiplier and leaves the curve alone, a pair sets
// both.
void ReadStripLook(const json& j, float& width, Curve& widthCurve, Gradient& colors, TextureMode& mode) {
    if (auto it = j.find("width"); it != j.end()) {
        if (it->is_number()) {
            width = it->get<float>();
        } else {
            // Reached only with a key that is not a number, so ReadRange returns a pair or fails
            // and its fallback is never used. The pair holds the widths at the two ends, not a
            // random range: [0.2, 0] tapers from 0.2 through 0.1 halfway to 0.
            Range r = ReadRange(j, "width", Range(1.0f));
            width = 1.0f;
            widthCurve = Curve::Linear(r.min, r.max);
        }
    }
    // Read after "width", so it replaces the curve made from a pair while the multiplier stays at
    // 1. The contains tests keep the component's default curve and colours, which the readers
    // would otherwise replace with empty ones.
    if (j.contains("widthCurve")) widthCurve = ReadCurve(j, "widthCurve");
    if (j.contains("color")) colors = ReadGradient(j, "color");
    mode = ReadTextureMode(j);
}

// Runs a loader's body and turns a thrown Bad into the false and error text that loaders report.
// Bodies add the component to the node as their last step, so a failed read adds none.
template <typename F>
bool Guard(std::string& error, F&& body) {
    try {
        body();
        return true;
    } catch (const Bad& b) {
        error = b.why;
        return false;
    }
}

bool LoadParticles(Node& node, const json& j, TemplateContext& ctx, std::string& error) {
    return Guard(error, [&] {
        ParticleSystem p;
        ReadParticles(p, j, node, ctx);
        // The finished settings are handed over in one go, so the node's component is constructed
        // from complete values rather than filled in after it is attached.
        node.AddComponent<ParticleSystem>(p);
    });
}

bool LoadAnimator(Node& node, const json& j, TemplateContext&, std::string& error) {
    return Guard(error, [&] {
        // An Animator registers with the effects clock as soon as it is constructed, this local
        // one too. It unregisters when the body ends, and the node's own component registers
        // through its own constructor.
        Animator a;
        ReadAnimator(a, j);
        // A disabled animator is still registered and still told when its node becomes active; the
        // clock only leaves out its Step.
        a.SetEnabled(Flag(j, "enabled", true));
        node.AddComponent<Animator>(a);
    });
}

bool LoadAnimation(Node& node, const json& j, TemplateContext&, std::string& error) {
    return Guard(error, [&] {
        Animation a;
        for (auto& [name, clip] : ReadClips(j)) a.clips.push_back(clip);
        // Also covers a missing "clips" key, since ReadClips then returns an empty map.
        if (a.clips.empty()) Fail("an animation needs \"clips\"");
        a.clip = Word(j, "clip", "");
        // The clip's name is optional, but a given one must match a clip read just above.
        if (!a.clip.empty() &&
            std::none_of(a.clips.begin(), a.clips.end(), [&](auto& c) { return c->name == a.clip; }))
            Fail("no clip '" + a.clip + "'");
        a.playAutomatically = Flag(j, "playAutomatically", true);
        node.AddComponent<Animation>(a);
    });
}

bool LoadLine(Node& node, const json& j, TemplateContext& ctx, std::string& error) {
    return Guard(error, [&] {
        LineRenderer l;
        l.useWorldSpace = Flag(j, "worldSpace", true);
        l.loop = Flag(j, "loop", false);
        if (auto it = j.find("positions"); it != j.end()) {
            if (!it->is_array()) Fail("\"positions\" is a list of [x, y, z]");
            // Each point goes through ReadVec3, so a single number is accepted as a point with
            // three equal coordinates. Without the key the line keeps its default positions.
            for (const auto& p : *it) l.positions.push_back(ReadVec3(p, "a position"));
        }
        ReadStripLook(j, l.widthMultiplier, l.widthCurve, l.colorGradient, l.textureMode);
        l.material = ReadMaterial(j, node, ctx);
        node.AddComponent<LineRenderer>(l);
    });
}

bool LoadTrail(Node& node, const json& j, TemplateContext& ctx, std::string& error) {
    return Guard(error, [&] {
        TrailRenderer t;
        t.time = Number(j, "time", t.time);
        t.minVertexDistance = Number(j, "minVertexDistance", t.minVertexDistance);
        t.emitting = Flag(j, "emitting", t.emitting);
        // Same width, colour and texture keys as a line; what differs for a trail is how long
        // points last and how far apart they are, read above.
        ReadStripLook(j, t.widthMultiplier, t.widthCurve, t.colorGradient, t.textureMode);
        t.material = ReadMaterial(j, node, ctx);
        node.AddComponent<TrailRenderer>(t);
    });
}

}  // namespace

// FxRuntime.cpp calls this while initialising a static constant, so it can run before main and
// before statics of other files are constructed; it must not depend on them. Each name is the
// template key whose JSON is passed to the loader beside it.
void RegisterFxComponentLoaders() {
    RegisterComponentLoader("particles", LoadParticles);
    RegisterComponentLoader("animator", LoadAnimator);
    RegisterComponentLoader("animation", LoadAnimation);
    RegisterComponentLoader("lineRenderer", LoadLine);
    RegisterComponentLoader("trailRenderer", LoadTrail);
}

}  // namespace platform::fx
