#include "player/CameraLogic.h"

#include "frame/CommonComs.h"
#include "platform/scene/Camera.h"
#include "platform/tween/TransformTweens.h"
#include "player/PlayerLogic.h"
#include "player/SceneMgr.h"

namespace {

constexpr glm::vec3 kRunRotation{10.0f, 0.0f, 0.0f};

}  // namespace

CameraLogic::CameraLogic() {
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

void CameraLogic::MoveBackCamera() {
    platform::Node* camera = cameraTran.Get();
    if (!camera) return;
    platform::NodeHandle handle = cameraTran;
    platform::tween::LocalMoveZTo(camera, 0.0f, 0.4f)
        .SetEase(platform::tween::Ease::OutExpo)
        .OnUpdate([handle] {
            if (platform::Node* c = handle.Get()) PlayerLogic::Instance()->SetSwordPos(c->LocalPosition().z);
        })
        .OnComplete([handle, this] {
            platform::Node* c = handle.Get();
            if (!c) return;
            platform::tween::LocalMoveZTo(c, -retreatZ, 0.5f)
                .SetEase(platform::tween::Ease::OutExpo)
                .OnUpdate([handle, this] {
                    if (platform::Node* back = handle.Get()) {
                        PlayerLogic::Instance()->SetSwordPos(back->LocalPosition().z + retreatZ);
                    }
                });
        });
}
