/*
 * Gives an entity its one visual, moves it, parks it between uses and destroys it. CreateVisual
 * must run first. The transform methods go through the checked handle, so once the node is gone
 * the setters do nothing and Pos reports the parking place.
 */
#include "gameplay/EntityBase.h"

#include "frame/CommonComs.h"
#include "platform/assets/Template.h"
#include "platform/core/Log.h"

void EntityBase::CreateVisual() {
    // A second call keeps the existing visual.
    if (_GamObj) return;
    platform::Node* parent = VisualParent();
    const std::shared_ptr<platform::Template> tmpl = platform::LoadTemplate(visualPath());
    platform::Node* node = nullptr;
    if (tmpl && parent) {
        node = tmpl->Instantiate(parent);
    } else {
        // The loader has logged a missing template once; an empty node keeps the entity usable.
        freeVisual_ = tmpl ? tmpl->InstantiateFree() : platform::Node::Create(std::string(visualPath()));
        // Without a parent, freeVisual_ has to keep the node alive, as _GamObj is only a handle
        // that can go empty.
        if (parent) {
            node = parent->Adopt(std::move(freeVisual_));
        } else {
            node = freeVisual_.get();
        }
    }
    if (!node) return;
    _GamObj = node->Handle();
    node->SetPosition(platform::kParkPosition);
}

platform::Node* EntityBase::VisualParent() const { return CommonComs::MainObj; }

void EntityBase::Dispone() {
    if (platform::Node* node = _GamObj.Get()) node->Destroy();
    _GamObj = {};
    freeVisual_.reset();
}

void EntityBase::Reset() {
    if (platform::Node* node = _GamObj.Get()) node->SetPosition(platform::kParkPosition);
}

glm::vec3 EntityBase::Pos() const {
    const platform::Node* node = _GamObj.Get();
    return node ? node->Position() : platform::kParkPosition;
}

void EntityBase::SetPos(const glm::vec3& pos) {
    if (platform::Node* node = _GamObj.Get()) node->SetPosition(pos);
}

void EntityBase::SetName(std::string name) {
    if (platform::Node* node = _GamObj.Get()) node->SetName(std::move(name));
}

void EntityBase::MoveDis(const glm::vec3& dis) {
    if (platform::Node* node = _GamObj.Get()) node->SetPosition(node->Position() - dis);
}

// A missing visual reads as parked at z 0, so it does not count as passed.
bool EntityBase::CheckDis() const { return Pos().z <= -1.0f; }
