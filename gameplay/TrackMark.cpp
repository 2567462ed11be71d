/*
 * Projects a block's world position onto a fixed height and keeps the mark's node there, skipping
 * blocks that have not moved, and registers the template loader that attaches such marks to nodes.
 */
#include "gameplay/TrackMark.h"

#include <glm/gtc/quaternion.hpp>

#include <memory>

#include "platform/assets/Template.h"
#include "platform/scene/Node.h"

void TrackMark::Place(bool always) {
    platform::Node* node = GetNode();
    platform::Node* block = node ? node->Parent() : nullptr;
    if (!block) return;
    const glm::vec3 local = block->LocalPosition();
    // Exact comparison is enough: an untouched position stays bit-identical.
    if (placed_ && !always && local == placedFor_) return;
    placed_ = true;
    placedFor_ = local;
    const glm::vec3 p = block->Position();
    // World coordinates, so a block's own height or tilt does not shift the mark.
    node->SetPosition({p.x, height, p.z});
    // Flat on the track whatever the block's own turn.
    if (always) node->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

platform::Component* TrackMark::CloneFor(platform::Node&) const {
    auto* copy = new TrackMark(*this);
    // The copy inherits placedFor_; without this, a clone whose block stands at that same position
    // would skip its first placing.
    copy->placed_ = false;
    return copy;
}

void RegisterTrackMarkLoader() {
    if (platform::HasComponentLoader("trackMark")) return;
    platform::RegisterComponentLoader("trackMark", [](platform::Node& node, const nlohmann::json& j,
                                                      platform::TemplateContext&, std::string& error) {
        TrackMark mark;
        mark.height = j.value("height", mark.height);
        if (mark.height < -100.0f || mark.height > 100.0f) {
            error = "trackMark height out of range";
            return false;
        }
        // The local mark only carries the settings; the node owns the heap copy.
        node.Attach(std::unique_ptr<platform::Component>(mark.CloneFor(node)));
        return true;
    });
}
