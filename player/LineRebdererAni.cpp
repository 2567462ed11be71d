/*
 * Animates a line as a chain of points that trail one another from the node's position, with sway
 * and random jitter. Start lays the points out straight, and Tick then moves them in order from
 * the head, copying them to the line renderer if there is one. The loader at the end builds the
 * component from template data, and CloneFor gives a copy its own fresh state.
 */
#include "player/LineRebdererAni.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/Template.h"
#include "platform/assets/TemplateFields.h"
#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/fx/FromToRotation.h"
#include "platform/fx/LineRenderer.h"
#include "platform/scene/Node.h"

void LineRebdererAni::Start() {
    started_ = true;
    platform::Node* node = GetNode();
    if (!node) return;
    lineR = node->GetComponent<platform::fx::LineRenderer>();
    // At least one point is kept, so posDian[0] exists even for a length of 0 or less.
    const int n = std::max(1, lengthOfLineRenderer);
    posDian.assign(static_cast<size_t>(n), node->Position());
    for (int i = 1; i < n; ++i) {
        // DingDian is the offset from first to last point: with 5 points and (0, 0, 8), they stand
        // 2 apart along z. With a single point the loop does not run, so n - 1 is never a zero
        // divisor.
        posDian[static_cast<size_t>(i)] =
            posDian[0] + DingDian / static_cast<float>(n - 1) * static_cast<float>(i);
    }
    if (!lineR) return;
    lineR->SetPositionCount(n);
    for (int i = 0; i < n; ++i) lineR->SetPosition(i, posDian[static_cast<size_t>(i)]);
}

glm::vec3 LineRebdererAni::Sway(int i, float appTime, const glm::quat& r) {
    // A speed of exactly 0 is replaced in the field itself, so the sway still drifts very slowly.
    if (RaoDongSpeed == 0.0f) RaoDongSpeed = 0.001f;
    // Adding the index shifts the phase by one radian per point, so the sway runs along the line
    // as a wave.
    const float s = std::sin(appTime * RaoDongSpeed + static_cast<float>(i));
    return r * (s * PingPong);
}

glm::vec3 LineRebdererAni::Jitter(const glm::quat& r) const {
    // Each axis is drawn between minus and plus its SuiJi value, so a zero component gives no
    // jitter there.
    const glm::vec3 j{platform::RandomRange(-SuiJi.x, SuiJi.x), platform::RandomRange(-SuiJi.y, SuiJi.y),
                      platform::RandomRange(-SuiJi.z, SuiJi.z)};
    return r * j;
}

void LineRebdererAni::Tick(float dt, float appTime) {
    if (!started_) Start();
    platform::Node* node = GetNode();
    if (!node || posDian.empty()) return;
    if (Follow) DingDian = node->Forward() * DingDianJuli;
    posDian[0] = node->Position();
    if (lineR) lineR->SetPosition(0, posDian[0]);
    const int n = static_cast<int>(posDian.size());
    // A single point has nothing to trail, and n - 1 below would be 0.
    if (n < 2) return;
    const glm::quat r = platform::fx::FromToRotation({0.0f, 0.0f, 1.0f}, DingDian - posDian[0]);
    const glm::vec3 step = DingDian / static_cast<float>(n - 1);
    // The share of the gap closed this tick: 0.02 s at a speed of 5 closes 0.1 of it. The cap at 1
    // keeps a long frame from overshooting the target.
    const float t = std::clamp(dt * GenSuiSpeed, 0.0f, 1.0f);
    for (int i = 1; i < n; ++i) {
        auto& p = posDian[static_cast<size_t>(i)];
        // The previous point has already moved this tick, so the order matters: a movement of the
        // head passes down the chain, weakened by `t` at each point.
        const glm::vec3 target = posDian[static_cast<size_t>(i - 1)] + step + Sway(i, appTime, r);
        p = p + (target - p) * t;
        // Jitter goes into the stored point, so it also shifts the next point's target and is
        // pulled back on later ticks.
        p += Jitter(r);
        if (lineR) lineR->SetPosition(i, p);
    }
}

void LineRebdererAni::Step(float dt) { Tick(dt, static_cast<float>(platform::GameTime())); }

platform::Component* LineRebdererAni::CloneFor(platform::Node&) const {
    auto* copy = new LineRebdererAni(*this);
    // The settings are copied, but the renderer and points belong to the source's node. Clearing
    // started_ makes the copy's first Tick run Start on its own node.
    copy->lineR = nullptr;
    copy->posDian.clear();
    copy->started_ = false;
    return copy;
}

void RegisterLineRebdererAniLoader() {
    // Repeated calls are harmless, since the name is registered once.
    if (platform::HasComponentLoader("lineRebdererAni")) return;
    platform::RegisterComponentLoader("lineRebdererAni", [](platform::Node& node, const nlohmann::json& j,
                                                            platform::TemplateContext&, std::string& error) {
        // Values are read into a local object first, so a failed read returns false with nothing
        // attached to the node.
        LineRebdererAni a;
        a.lengthOfLineRenderer = j.value("lengthOfLineRenderer", a.lengthOfLineRenderer);
        if (a.lengthOfLineRenderer < 1) {
            error = "lengthOfLineRenderer must be at least 1";
            return false;
        }
        // The three floats are written from x onward, filling x, y and z of the vector.
        if (!platform::ReadFloats(j, "DingDian", 3, &a.DingDian.x, error) ||
            !platform::ReadFloats(j, "SuiJi", 3, &a.SuiJi.x, error) ||
            !platform::ReadFloats(j, "PingPong", 3, &a.PingPong.x, error)) {
            return false;
        }
        a.GenSuiSpeed = j.value("GenSuiSpeed", a.GenSuiSpeed);
        a.RaoDongSpeed = j.value("RaoDongSpeed", a.RaoDongSpeed);
        a.Follow = j.value("Follow", a.Follow);
        a.DingDianJuli = j.value("DingDianJuli", a.DingDianJuli);
        // CloneFor returns a raw owning pointer, so it is wrapped at once and ownership passes to
        // the node.
        node.Attach(std::unique_ptr<platform::Component>(a.CloneFor(node)));
        return true;
    });
}
