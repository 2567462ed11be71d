/*
 * Parses effect templates from JSON text and checks both the stored prototype and a live copy of
 * it. The first test reads one template holding particles, a line, a trail, an animator and an
 * animation, compares the parsed fields with the text, then instantiates the prototype under a
 * scene root and drives it with fx::Update. The second feeds in components with one mistake apiece
 * and expects the parse to succeed with those components missing. The scene graph is shared, so
 * the first test clears it before and after use.
 */
#include <gtest/gtest.h>

#include "platform/assets/Template.h"
#include "platform/fx/Animation.h"
#include "platform/fx/Animator.h"
#include "platform/fx/LineRenderer.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/fx/TrailRenderer.h"
#include "platform/scene/SceneGraph.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace platform;
using namespace platform::fx;

// Several values are written so that a wrong reading shows: the size keys are out of order, the
// attack1 state has a clip but no length, and one line colour carries an alpha byte while the
// other does not. The swing clip names its target by the path Bone, relative to the node that
// holds the animator.
const char* kEffect = R"({
  "materials": { "Spark": { "color": "#ffc040", "blend": "additive", "shading": "unlit" } },
  "root": {
    "name": "BT_EF_Test",
    "components": [
      { "type": "particles", "duration": 0.5, "looping": false, "rate": 0,
        "bursts": [ { "time": 0, "count": [10, 10] } ], "startLifetime": [0.3, 0.6],
        "startSpeed": 4, "startSize": [0.1, 0.2], "startColor": { "min": "#ff0000", "max": "#ffff00" },
        "gravity": 0.5, "space": "world", "maxParticles": 64, "seed": 9,
        "shape": { "kind": "sphere", "radius": 0.25, "shell": true },
        "sizeOverLifetime": [[1, 0], [0, 1]], "colorOverLifetime": [[0, "#ffffffff"], [1, "#ffffff00"]],
        "material": "Spark" },
      { "type": "lineRenderer", "positions": [[0, 0, 0], [0, 1, 0]], "width": [0.2, 0.05],
        "color": [[0, "#ffffff"], [1, "#00ffff80"]], "textureMode": "tile" }
    ],
    "children": [
      { "name": "Ring", "components": [
        { "type": "particles", "playOnAwake": false, "rate": 20,
          "shape": { "kind": "circle", "radius": 1 } } ] },
      { "name": "Hand", "components": [
        { "type": "animator",
          "parameters": [ { "name": "attack", "kind": "int" }, { "name": "long", "kind": "bool", "default": true },
                          { "name": "go", "kind": "trigger" } ],
          "clips": { "swing": { "curves": [
              { "path": "Bone", "property": "rotation", "keys": [[0, [0, 0, 0]], [0.4, [0, 0, 80]]] },
              { "path": "Bone", "property": "active", "keys": [[0, true], [0.3, false]] } ] } },
          "states": [ { "name": "idle", "length": 2 }, { "name": "attack1", "clip": "swing" } ],
          "defaultState": "idle",
          "transitions": [
            { "from": "any", "to": "attack1", "conditions": [ { "param": "attack", "mode": "equals", "value": 1 } ] },
            { "from": "attack1", "to": "idle", "exitTime": 1 } ] },
        { "type": "trailRenderer", "time": 0.3, "minVertexDistance": 0.05, "widthCurve": [[0, 0.3], [1, 0]],
          "emitting": false } ],
        "children": [ { "name": "Bone" } ] },
      { "name": "Pulse", "components": [
        { "type": "animation", "clip": "beat", "clips": {
            "beat": { "loop": true, "length": 1, "curves": [
              { "property": "scale", "keys": [[0, 1], [0.5, 1.2], [1, 1]] } ] } } } ] }
    ]
  }
})";

TEST(FxTemplate, EveryEffectKindLoadsFromATemplate) {
    std::string error;
    auto t = ParseTemplate(kEffect, "Prefabs/Effects/3DEffect/BT_EF_Test", &error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->ErrorCount(), 0);
    const Node& proto = t->Prototype();
    auto* ps = proto.GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_FALSE(ps->looping);
    EXPECT_FLOAT_EQ(ps->duration, 0.5f);
    ASSERT_EQ(ps->bursts.size(), 1u);
    EXPECT_FLOAT_EQ(ps->startLifetime.max, 0.6f);
    EXPECT_EQ(ps->simulationSpace, SimulationSpace::World);
    EXPECT_EQ(ps->shape.kind, EmitShape::Kind::Sphere);
    EXPECT_TRUE(ps->shape.fromShell);
    // A seed in the text does two things: it stores the 9 and turns automatic seeding off.
    EXPECT_FALSE(ps->autoRandomSeed);
    EXPECT_EQ(ps->randomSeed, 9u);
    // The text gives the key at 1 before the key at 0. In time order the curve falls from 1 to 0,
    // so a quarter of the way in it is 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(ps->sizeOverLifetime.Evaluate(0.25f), 0.75f);  // keys sorted
    ASSERT_TRUE(ps->material);
    EXPECT_EQ(ps->material->blend, Blend::Additive);
    EXPECT_FLOAT_EQ(ps->startColor.max.g, 1.0f);
    auto* line = proto.GetComponent<LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->PositionCount(), 2);
    EXPECT_EQ(line->textureMode, TextureMode::Tile);
    // The last key is #00ffff80, whose fourth byte 0x80 is 128 of 255, about 0.502.
    EXPECT_NEAR(line->colorGradient.Evaluate(1.0f).a, 128.0f / 255.0f, 1e-3f);
    auto* anim = proto.Find("Hand")->GetComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->states.size(), 2u);
    EXPECT_TRUE(anim->GetBool("long"));
    ASSERT_NE(anim->FindState("attack1"), nullptr);
    EXPECT_FLOAT_EQ(anim->FindState("attack1")->Length(), 0.4f);  // from the last key
    auto* trail = proto.Find("Hand")->GetComponent<TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    EXPECT_FALSE(trail->emitting);
    EXPECT_NEAR(trail->widthCurve.Evaluate(0.5f), 0.15f, 1e-5f);
    auto* pulse = proto.Find("Pulse")->GetComponent<Animation>();
    ASSERT_NE(pulse, nullptr);
    EXPECT_EQ(pulse->clip, "beat");

    // An instance in the scene plays as one effect.
    SceneGraph::Instance().Clear();
    Node* parent = SceneGraph::Instance().CreateRoot("EffectRoot3D");
    // Instantiate builds a separate node tree under the parent. That copy is what fx::Update
    // steps, while the prototype stays out of the scene and must remain idle.
    Node* effect = t->Instantiate(parent);
    fx::Update(0.1f);
    auto* live = effect->GetComponent<ParticleSystem>();
    auto* ring = effect->Find("Ring")->GetComponent<ParticleSystem>();
    // The burst of ten is due at time 0, so the first step fires it. The shortest lifetime is 0.3
    // s, so no particle has died after 0.1 s.
    EXPECT_EQ(live->ParticleCount(), 10);
    EXPECT_FALSE(ring->IsPlaying());  // not on awake
    EXPECT_FALSE(proto.GetComponent<ParticleSystem>()->IsPlaying());
    // Play on the root's system also reaches the systems on the nodes below it, which is how Ring
    // gets started.
    live->Play();
    EXPECT_TRUE(ring->IsPlaying());
    auto* hand = effect->Find("Hand")->GetComponent<Animator>();
    hand->SetInteger("attack", 1);
    // The zero-length step lets the animator enter attack1 without spending clip time. The next
    // step puts the clip at 0.2 s of 0.4 s, so Bone has turned half of 80 degrees. That is still
    // short of 0.3 s, where the clip switches Bone off, and of the exit at the clip's end.
    fx::Update(0.0f);
    fx::Update(0.2f);
    EXPECT_EQ(hand->CurrentState().name, "attack1");
    EXPECT_NEAR(effect->Find("Hand/Bone")->LocalEulerAngles().z, 40.0f, 0.05f);
    EXPECT_TRUE(effect->Find("Pulse")->GetComponent<Animation>()->IsPlaying("beat"));
    // The steps add up to at most 0.3 s, inside the first half second in which the beat scales
    // from 1 up to 1.2.
    EXPECT_GT(effect->Find("Pulse")->LocalScale().x, 1.0f);
    SceneGraph::Instance().Clear();
}

TEST(FxTemplate, MalformedEffectComponentsAreNamedAndLeftOut) {
    const char* broken = R"({ "name": "Root", "children": [
      { "name": "BadShape", "components": [ { "type": "particles", "shape": { "kind": "teapot" } } ] },
      { "name": "BadRange", "components": [ { "type": "particles", "startSpeed": [1, 2, 3] } ] },
      { "name": "BadMachine", "components": [ { "type": "animator",
          "states": [ { "name": "idle" } ], "transitions": [ { "to": "nowhere" } ] } ] },
      { "name": "BadParam", "components": [ { "type": "animator", "states": [ { "name": "idle" } ],
          "transitions": [ { "to": "idle", "conditions": [ { "param": "missing" } ] } ] } ] },
      { "name": "BadKey", "components": [ { "type": "animation",
          "clips": { "c": { "curves": [ { "property": "active", "keys": [[0, 3]] } ] } } } ] },
      { "name": "Good", "components": [ { "type": "trailRenderer", "time": 1 } ] } ] })";
    // The capture has to exist before the parse, because the messages are logged while parsing.
    testing_support::LogCapture log;
    std::string error;
    auto t = ParseTemplate(broken, "Prefabs/Effects/3DEffect/Broken", &error);
    ASSERT_TRUE(t) << error;
    // Five nodes carry one faulty component each and Good carries none, so a higher count would
    // mean one mistake was reported twice.
    EXPECT_EQ(t->ErrorCount(), 5);
    // The message leads from the node's path to the component type and then the cause, enough to
    // find the spot in a large template.
    EXPECT_TRUE(log.Contains("node 'Root/BadShape': component 'particles': unknown kind \"teapot\""));
    EXPECT_TRUE(log.Contains("transition to unknown state 'nowhere'"));
    EXPECT_TRUE(log.Contains("condition on unknown parameter 'missing'"));
    EXPECT_TRUE(log.Contains("active keys are true or false"));
    // BadRange fails because a range is one number or a min and max pair, and it lists three
    // numbers.
    for (const char* n : {"BadShape", "BadRange"})
        EXPECT_EQ(t->Prototype().Find(n)->GetComponent<ParticleSystem>(), nullptr) << n;
    EXPECT_EQ(t->Prototype().Find("BadMachine")->GetComponent<Animator>(), nullptr);
    EXPECT_NE(t->Prototype().Find("Good")->GetComponent<TrailRenderer>(), nullptr);
}

}  // namespace
