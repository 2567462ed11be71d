/*
 * Keeps the scene tree: parents own their children through shared pointers, and a node's world
 * matrix is built on demand from its local position, rotation and scale. Setters and re-parenting
 * mark a node and its subtree dirty; LocalToWorld rebuilds at the next read, ancestors first, and
 * the world-space getters and setters work through it or through the parent chain. Adopting,
 * destroying, and adding or removing components advance one counter shared by all nodes, so a
 * caller can detect such changes by comparing values. Adopt also tells a listener, which Clone
 * avoids while it builds a copy.
 */
#include "platform/scene/Node.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// fmod keeps the sign, so -90 becomes 270. The last step folds values a hair below 360 to 0, so a
// rounding error such as -0.00001 does not read as a full turn.
float Normalise360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 359.9999f) d = 0.0f;
    return d;
}

// One slot for all nodes: setting a listener replaces the previous one, and null means nobody is
// told.
Node::ReparentListener g_reparentListener = nullptr;
uint64_t g_hierarchyGeneration = 0;

// The inverse of a world matrix, which is always affine (translation, rotation, scale). Kept
// in this file on purpose: a template's out-of-line copy is whichever one the linker met
// first, and a copy compiled for another file's needs made every world-position write slower.
glm::mat4 InverseAffine(const glm::mat4& m) {
    const float a = m[0][0], b = m[1][0], c = m[2][0];
    const float d = m[0][1], e = m[1][1], f = m[2][1];
    const float g = m[0][2], h = m[1][2], i = m[2][2];
    const float co00 = e * i - f * h;
    const float co01 = f * g - d * i;
    const float co02 = d * h - e * g;
    // The determinant is the divisor, so no axis may have a scale of zero.
    const float invDet = 1.0f / (a * co00 + b * co01 + c * co02);
    glm::mat4 r(1.0f);
    // r[column][row]: the inverse of the linear part is the adjugate over the determinant.
    r[0][0] = co00 * invDet;
    r[0][1] = co01 * invDet;
    r[0][2] = co02 * invDet;
    r[1][0] = (c * h - b * i) * invDet;
    r[1][1] = (a * i - c * g) * invDet;
    r[1][2] = (b * g - a * h) * invDet;
    r[2][0] = (b * f - c * e) * invDet;
    r[2][1] = (c * d - a * f) * invDet;
    r[2][2] = (a * e - b * d) * invDet;
    // The translation is undone after the linear part: with scale (2, 1, 1) and translation (4, 0,
    // 0), r[0][0] is 0.5 and r[3][0] is -(0.5 * 4) = -2, so x = 4 maps back to 0.
    const glm::vec3 t(m[3]);
    for (int row = 0; row < 3; ++row) {
        r[3][row] = -(r[0][row] * t.x + r[1][row] * t.y + r[2][row] * t.z);
    }
    return r;
}

}  // namespace

void Node::SetReparentListener(ReparentListener listener) { g_reparentListener = listener; }

uint64_t Node::HierarchyGeneration() { return g_hierarchyGeneration; }

void Node::NoteHierarchyChanged() { ++g_hierarchyGeneration; }

glm::quat EulerToQuat(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // Applied right to left: z first, then x, then y. QuatToEuler takes apart exactly this order,
    // so the two must change together.
    return qy * qx * qz;
}

// Reads the angles from the matrix of y * x * z, where R(1, 2) is -sin(x). x is found within
// -90..90 before wrapping, so other angles for the same rotation may come back: (100, 0, 0)
// returns as about (80, 180, 180).
glm::vec3 QuatToEuler(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto R = [&](int row, int col) { return m[col][row]; };
    // Rounding can push the sine slightly past 1, for which asin would give NaN.
    float sx = std::clamp(-R(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(R(0, 2), R(2, 2));
        z = std::atan2(R(1, 0), R(1, 1));
    } else {
        // Looking almost straight up or down, y and z turn about the same axis and cannot be told
        // apart; z stays 0 and y takes the whole turn.
        y = std::atan2(-R(2, 0), R(0, 0));
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    return {Normalise360(deg.x), Normalise360(deg.y), Normalise360(deg.z)};
}

std::shared_ptr<Node> Node::Create(std::string name) {
    return std::shared_ptr<Node>(new Node(std::move(name)));
}

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
    for (auto& c : components_) c->OnDestroy();
}

// One inactive ancestor is enough to make the node inactive. A destroyed node that somebody still
// holds also answers false.
bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->active_) return false;
    }
    return !destroyed_;
}

// A name in `keep` shields that node and everything below it, since the walk stops there.
void Node::SetLayerRecursive(int layer, const std::vector<std::string_view>& keep) {
    if (std::find(keep.begin(), keep.end(), std::string_view(name_)) != keep.end()) return;
    layer_ = layer;
    for (auto& child : children_) child->SetLayerRecursive(layer, keep);
}

Node* Node::Child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }

int Node::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

// `index` is the final position, because the node is taken out before it is put back: in A, B, C,
// moving A to 2 gives B, C, A. Out-of-range values clamp to the ends.
void Node::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    int from = SiblingIndex();
    int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to) return;
    auto self = siblings[from];
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(self));
}

void Node::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}

void Node::SetAsFirstSibling() { SetSiblingIndex(0); }

Node* Node::AddChild(std::string name) { return Adopt(Create(std::move(name)), false); }

Node* Node::Adopt(std::shared_ptr<Node> child, bool worldPositionStays) {
    Node* raw = AdoptQuietly(std::move(child), worldPositionStays);
    // A refused adoption also returns the child, so the parent is checked before the listener is
    // told. By then the child's transform is settled.
    if (raw && raw->parent_ == this && g_reparentListener) g_reparentListener(raw);
    return raw;
}

Node* Node::AdoptQuietly(std::shared_ptr<Node> child, bool worldPositionStays) {
    Node* raw = child.get();
    // Adopting itself or one of its own ancestors would close a loop in the tree, and the walks up
    // the parents would never end.
    if (!raw || raw == this || IsChildOf(raw)) return raw;
    ++g_hierarchyGeneration;
    // Must be read before detaching, while the old parent still counts towards it.
    glm::mat4 world = raw->LocalToWorld();
    raw->DetachFromParent();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    if (worldPositionStays) {
        // The new parent's transform is taken out of the old world matrix: a child at world x = 5
        // under a parent at x = 3 gets local x = 2. A node stores only position, rotation and
        // scale, so any skew is dropped.
        glm::mat4 local = InverseAffine(LocalToWorld()) * world;
        glm::vec3 scale, translation, skew;
        glm::vec4 perspective;
        glm::quat rotation;
        glm::decompose(local, scale, rotation, translation, skew, perspective);
        raw->localPosition_ = translation;
        raw->localRotation_ = rotation;
        raw->localScale_ = scale;
    }
    raw->MarkDirty();
    return raw;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (!parent) {
        // Detached nodes must stay owned; only a parent or a scene root list owns them, so
        // detaching to nothing is done by Destroy or by adopting elsewhere.
        return;
    }
    // Needs a node already owned by a shared_ptr, as Create makes them. This extra reference keeps
    // it alive while it changes parents.
    std::shared_ptr<Node> self = shared_from_this();
    parent->Adopt(std::move(self), worldPositionStays);
}

// The caller must hold its own reference, as AdoptQuietly does through `child`: `keep` lasts only
// to the end of its block, long enough for MarkDirty.
void Node::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
    if (it != siblings.end()) {
        // Keep ourselves alive until the caller re-homes us.
        std::shared_ptr<Node> keep = *it;
        siblings.erase(it);
        parent_ = nullptr;
        MarkDirty();
    } else {
        parent_ = nullptr;
    }
}

// Empty parts are skipped, so "/a//b" equals "a/b" and an empty path gives this node. The first
// child of a matching name is followed without going back: if two are called "a" and only the
// second has "b", "a/b" is not found.
Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Node* next = nullptr;
        for (const auto& child : current->children_) {
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        }
        current = next;
    }
    return const_cast<Node*>(current);
}

// Depth first, excluding this node: a match inside the first child wins over the second child
// itself.
Node* Node::FindDeep(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name_ == name) return child.get();
        if (Node* found = child->FindDeep(name)) return found;
    }
    return nullptr;
}

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = parent_; n; n = n->parent_) {
        if (n == ancestor) return true;
    }
    return false;
}

// Unlinks the node rather than freeing it: its components' OnDestroy runs in the destructor, once
// the last shared_ptr is gone.
void Node::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    ++g_hierarchyGeneration;
    for (auto& child : children_) child->destroyed_ = true;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
        parent_ = nullptr;
        if (it != siblings.end()) siblings.erase(it);  // may free this node: touch nothing after
    }
}

std::shared_ptr<Node> Node::Clone() const {
    auto copy = Create(name_);
    copy->active_ = active_;
    copy->layer_ = layer_;
    copy->localPosition_ = localPosition_;
    copy->localRotation_ = localRotation_;
    copy->localScale_ = localScale_;
    for (const auto& c : components_) {
        // A component that returns null is left out of the copy. A cloned one may still carry the
        // original's node pointer, as Camera's plain copy does, until Attach overwrites it.
        if (Component* cloned = c->CloneFor(*copy)) {
            // Set before Attach, so that OnAttach already sees the right state.
            cloned->SetEnabled(c->Enabled());
            copy->Attach(std::unique_ptr<Component>(cloned));
        }
    }
    for (const auto& child : children_) copy->AdoptQuietly(child->Clone(), false);
    return copy;
}

void Node::MarkDirty() {
    // Holds because LocalToWorld cleans a node's ancestors before the node itself, so a clean node
    // never sits below a dirty one.
    if (dirty_) return;  // a dirty node's subtree is already dirty
    dirty_ = true;
    for (auto& child : children_) child->MarkDirty();
}

void Node::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    dirty_ = false;  // force the walk: children may be clean
    MarkDirty();
}

void Node::SetLocalRotation(const glm::quat& q) {
    localRotation_ = q;
    dirty_ = false;
    MarkDirty();
}

glm::vec3 Node::LocalEulerAngles() const { return QuatToEuler(localRotation_); }

void Node::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

void Node::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    dirty_ = false;
    MarkDirty();
}

const glm::mat4& Node::LocalToWorld() const {
    if (dirty_) {
        // Read right to left: scale, then rotate, then move, and the parent's matrix last.
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        world_ = parent_ ? parent_->LocalToWorld() * local : local;
        dirty_ = false;
        // Counts rebuilds, not writes: two setters between reads advance it by one.
        ++version_;
    }
    return world_;
}

uint64_t Node::TransformVersion() const {
    // Brings a pending change into the count first; otherwise a moved node would still report its
    // old version.
    LocalToWorld();
    return version_;
}

glm::vec3 Node::Position() const { return glm::vec3(LocalToWorld()[3]); }

void Node::SetPosition(const glm::vec3& p) {
    // A parent at x = 10 with scale 2 turns world x = 14 into local x = 2.
    SetLocalPosition(parent_ ? glm::vec3(InverseAffine(parent_->LocalToWorld()) * glm::vec4(p, 1.0f)) : p);
}

// Multiplies rotations up to the root instead of using the matrix, so scale cannot distort the
// result; it is not cached.
glm::quat Node::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

void Node::SetRotation(const glm::quat& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}

glm::vec3 Node::EulerAngles() const { return QuatToEuler(Rotation()); }

void Node::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

// Multiplies axis by axis and ignores rotation, so it is exact only while no turned node sits
// under an unevenly scaled one.
glm::vec3 Node::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

glm::vec3 Node::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Node::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(InverseAffine(LocalToWorld()) * glm::vec4(world, 1.0f));
}

glm::mat4 Node::WorldToLocal() const { return InverseAffine(LocalToWorld()); }

// Only turns the vector: its length stays, whatever the node's scale or position.
glm::vec3 Node::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

// The side of the product picks the axes: delta on the right turns about the node's own axis, on
// the left about the world's. `axis` may have any length but zero.
void Node::Rotate(const glm::vec3& axis, float degrees, Space space) {
    glm::quat delta = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * delta);
    } else {
        SetRotation(delta * Rotation());
    }
}

void Node::Translate(const glm::vec3& delta, Space space) {
    if (space == Space::Self) {
        // The delta is turned but not scaled: 1 along a local axis moves one world unit even at
        // scale 2.
        SetPosition(Position() + TransformDirection(delta));
    } else {
        SetPosition(Position() + delta);
    }
}

void Node::Attach(std::unique_ptr<Component> component) {
    component->node_ = this;
    ++g_hierarchyGeneration;
    // Taken before the move empties `component`. It also stays valid if OnAttach attaches more
    // components and the vector grows.
    Component* raw = component.get();
    components_.push_back(std::move(component));
    raw->OnAttach();
}

// OnDestroy runs while the component is still in the list and knows its node; the erase then frees
// it, so the caller's pointer is dead after a true result.
bool Node::RemoveComponent(Component* component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [component](auto& c) { return c.get() == component; });
    if (it == components_.end()) return false;
    ++g_hierarchyGeneration;
    (*it)->OnDestroy();
    components_.erase(it);
    return true;
}

}  // namespace platform
