/*
 * Evaluates keyed curves at a time and writes the results to the nodes they name. Sample first
 * brings the time into the clip's range, then looks up each curve's node by path and sets one
 * property from Evaluate. Curves are applied in list order, so the later of two for the same
 * property wins.
 */
#include "platform/fx/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/Node.h"
#include "platform/uikit/Graphic.h"

namespace platform::fx {

glm::vec4 ClipCurve::Evaluate(float time) const {
    if (keys.empty()) return glm::vec4(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than time, which needs the keys sorted. The two tests above ensure
    // it is neither the first key nor the end, so a key before it exists. With keys at 0 and 2 and
    // time 0.5, the mix factor is 0.25.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const ClipKey& k) { return t < k.time; });
    const ClipKey& b = *it;
    const ClipKey& a = *(it - 1);
    if (step || property == ClipProperty::Active) return a.value;
    float span = b.time - a.time;
    float f = span > 0.0f ? (time - a.time) / span : 1.0f;
    return glm::mix(a.value, b.value, f);
}

void AnimationClip::Sample(Node& root, float time) const {
    float t = time;
    // A length of zero or less leaves the time as it is, which also avoids fmod by zero.
    if (length > 0.0f) {
        if (loop) {
            t = std::fmod(time, length);
            // fmod keeps the sign: at length 2, time 5 gives 1, while -0.5 stays -0.5 and is moved
            // to 1.5.
            if (t < 0.0f) t += length;
        } else {
            t = std::clamp(time, 0.0f, length);
        }
    }
    for (const ClipCurve& c : curves) {
        Node* node = c.path.empty() ? &root : root.Find(c.path);
        if (!node) continue;
        glm::vec4 v = c.Evaluate(t);
        switch (c.property) {
            case ClipProperty::Position:
                node->SetLocalPosition(glm::vec3(v));
                break;
            case ClipProperty::Rotation:
                node->SetLocalEulerAngles(glm::vec3(v));
                break;
            case ClipProperty::Scale:
                node->SetLocalScale(glm::vec3(v));
                break;
            case ClipProperty::Active:
                node->SetActive(v.x > 0.5f);
                break;
            case ClipProperty::Color:
                if (auto* g = node->GetComponent<Graphic>()) {
                    g->color = v;
                } else if (auto* r = node->GetComponent<MeshRenderer>()) {
                    r->colorOverride = v;
                }
                break;
        }
    }
}

// Without keys the length becomes 0, and Sample then neither wraps nor clamps.
void AnimationClip::FitLength() {
    float end = 0.0f;
    for (const ClipCurve& c : curves) {
        if (!c.keys.empty()) end = std::max(end, c.keys.back().time);
    }
    length = end;
}

}  // namespace platform::fx
