#include "gameplay/TrackMark.h"

#include <glm/gtc/quaternion.hpp>

#include <memory>

#include "platform/assets/Template.h"
#include "platform/scene/Node.h"

void TrackMark::Place() {
    platform::Node* node = GetNode();
    platform::Node* block = node ? node->Parent() : nullptr;
    if (!block) return;
    const glm::vec3 p = block->Position();
    node->SetPosition({p.x, height, p.z});
    // Flat on the track whatever the block's own turn.
    node->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

platform::Component* TrackMark::CloneFor(platform::Node&) const { return new TrackMark(*this); }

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
        node.Attach(std::unique_ptr<platform::Component>(mark.CloneFor(node)));
        return true;
    });
}
