/*
 * Places the camera under its parent node for a run and plays a dash forward and back. The node
 * handles are taken once, in the constructor, and without a camera node the movement calls do
 * nothing. The start of a run calls ResetPos and then Back, which eases the camera into its
 * resting place; ResetCamera goes there at once. The dash is stepped by a TimeMgr event instead of
 * a tween, because each step also passes a position on to the sword.
 */
#include "player/CameraLogic.h"

#include "frame/CommonComs.h"
#include "frame/TimeMgr.h"
#include "platform/scene/Camera.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "player/PlayerLogic.h"
#include "player/SceneMgr.h"

namespace {

constexpr glm::vec3 kRunRotation{10.0f, 0.0f, 0.0f};

}  // namespace

CameraLogic::CameraLogic() {
    // CommonComs::MainCamera has to be set before this object is created, as the handles are not
    // looked up again.
    mainCamera = CommonComs::MainCamera;
    platform::Node* camera = mainCamera ? mainCamera->GetNode() : nullptr;
    if (!camera) return;
    cameraTran = camera->Handle();
    if (platform::Node* parent = camera->Parent()) CameraParent = parent->Handle();
    startRotate = camera->LocalEulerAngles();
}

glm::vec3 CameraLogic::LocalPos() const {
    platform::Node* camera = cameraTran.Get();
    return camera ? camera->LocalPosition() : glm::vec3(0.0f);
}

glm::vec3 CameraLogic::Pos() const {
    platform::Node* camera = cameraTran.Get();
    return camera ? camera->Position() : glm::vec3(0.0f);
}

glm::vec3 CameraLogic::LocalEulerAngle() const {
    platform::Node* camera = cameraTran.Get();
    return camera ? camera->LocalEulerAngles() : glm::vec3(0.0f);
}

glm::vec3 CameraLogic::CameraParentPos() const {
    platform::Node* parent = CameraParent.Get();
    return parent ? parent->Position() : glm::vec3(0.0f);
}

void CameraLogic::ResetPos() {
    platform::Node* camera = cameraTran.Get();
    if (!camera) return;
    const glm::vec3 local = camera->LocalPosition();
    // Leaves x and y alone, so Back can ease them to 0 and -1 afterwards.
    camera->SetLocalPosition({local.x, local.y, -retreatZ});
    if (platform::Node* parent = CameraParent.Get()) parent->SetPosition(SceneMgr::Instance()->cameraPos());
    camera->SetLocalEulerAngles(kRunRotation);
}

void CameraLogic::Back(float time) {
    platform::Node* camera = cameraTran.Get();
    if (!camera) return;
    platform::tween::LocalMoveTo(camera, {0.0f, -1.0f, -retreatZ}, time);
}

void CameraLogic::ResetCamera() {
    platform::Node* camera = cameraTran.Get();
    if (!camera) return;
    if (platform::Node* parent = CameraParent.Get()) parent->SetPosition(SceneMgr::Instance()->cameraPos());
    camera->SetLocalPosition({0.0f, -1.0f, -retreatZ});
    camera->SetLocalEulerAngles(kRunRotation);
}

void CameraLogic::RegisterTick() {
    auto* time = Utils::Time::TimeMgr::Instance();
    // Registers once per TimeMgr instance. A second registration would step the dash twice per
    // tick, while a new instance needs its own.
    if (!time || time == tickedBy_) return;
    tickedBy_ = time;
    time->AddEvent(Utils::Time::TimeState::Float, [this](int32_t, float ms) { StepDash(ms / 1000.0f); });
}

void CameraLogic::MoveBackCamera() {
    if (!cameraTran) return;
    RegisterTick();
    // A dash during a dash starts over from where the camera is.
    dash_ = Dash{true, false, 0.0f, LocalPos().z};
}

void CameraLogic::StepDash(float seconds) {
    if (!dash_.active) return;
    platform::Node* camera = cameraTran.Get();
    if (!camera) {
        dash_.active = false;
        return;
    }
    dash_.elapsed += seconds;
    // The forward leg takes 0.4 seconds to local z 0, the return 0.5 seconds to -retreatZ.
    const float duration = dash_.back ? 0.5f : 0.4f;
    const float target = dash_.back ? -retreatZ : 0.0f;
    // Sums of frame times fall a hair short of the duration.
    const float t = dash_.elapsed >= duration - 1e-4f ? 1.0f : dash_.elapsed / duration;
    const float z =
        dash_.fromZ + (target - dash_.fromZ) * platform::tween::Evaluate(platform::tween::Ease::OutExpo, t);
    glm::vec3 local = camera->LocalPosition();
    local.z = z;
    camera->SetLocalPosition(local);
    // Both legs bring this value to 0: going forward it is z itself, and on the return it falls
    // from about retreatZ.
    PlayerLogic::Instance()->SetSwordPos(dash_.back ? z + retreatZ : z);
    if (t < 1.0f) return;
    if (dash_.back) {
        dash_.active = false;
    } else {
        // The return leg starts its clock at zero from where the forward leg ended.
        dash_ = Dash{true, true, 0.0f, z};
    }
}
