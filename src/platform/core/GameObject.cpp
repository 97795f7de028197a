/*
 * Keeps the object tree: parent and child links, active state, and a local pose from which world
 * values are worked out on request. Pose setters change the local values and end in
 * TransformChanged, which drops cached world values down the subtree and tells the watchers.
 * SetActive and SetParent compare activeInHierarchy before and after their change and run
 * PropagateActivation when it flipped. While that walk runs, walking_ makes SetParent refuse to
 * alter the child lists involved.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetTag(std::string tag) {
    if (tag == tag_) return;
    // Done before the assignment, which moves the string out of tag.
    world_->Retag(*this, tag);
    tag_ = std::move(tag);
}

void GameObject::SetLayer(int layer) {
    assert(layer >= 0 && layer < 32 && "physics layers are 0 to 31");
    // Where asserts are compiled out, a layer such as 40 becomes 31.
    const int clamped = std::clamp(layer, 0, 31);
    if (clamped == layer_) return;
    layer_ = clamped;
    NotifyWatchers();
}

void GameObject::Watch(Component& watcher) {
    if (std::find(watchers_.begin(), watchers_.end(), &watcher) == watchers_.end()) watchers_.push_back(&watcher);
}

void GameObject::Unwatch(Component& watcher) {
    watchers_.erase(std::remove(watchers_.begin(), watchers_.end(), &watcher), watchers_.end());
}

void GameObject::NotifyWatchers() {
    for (Component* w : watchers_) w->OnObjectChanged();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    // Under an inactive ancestor both answers are false, so the flag changes without callbacks.
    if (was != activeInHierarchy()) PropagateActivation(!was);
}

void GameObject::PropagateActivation(bool becameActive) {
    // A nested walk over the same object must leave the flag set for the outer one, which clears
    // it at its end.
    const bool outer = !walking_;
    walking_ = true;
    // Indexed, with the size read again each time, because the callbacks may add components and so
    // invalidate iterators.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (becameActive) world_->Activate(c);
        else world_->Deactivate(c);
    }
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->activeSelf_) children_[i]->PropagateActivation(becameActive);
    if (outer) walking_ = false;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    assert(parent != this && "an object cannot be its own parent");
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // A walk over the children by index would skip or repeat one: refused, as well-known
    // engines do (an OnEnable or OnDisable that moves an object out or in).
    for (const GameObject* walked : {parent_, parent})
        if (walked && walked->walking_) {
            Log::Error("GameObject '" + name_ + "': its parent cannot change while '" + walked->name_ +
                       "' is being activated or deactivated");
            return;
        }
    // The world pose has to be read before the relinking; afterwards it would be worked out from
    // the new parent.
    const Vector3 pos = position();
    const Quaternion rot = rotation();
    const Vector3 scale = lossyScale();
    const bool was = activeInHierarchy();
    if (parent_) parent_->RemoveChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    ++world_->structureRevision_;
    // Needed even when the local pose is kept, since the cached world values still come from the
    // old parent.
    TransformChanged();
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::One();
        // Keeping a world scale of 2 under a parent scaled by 4 gives a local 0.5. On an axis
        // where the parent's scale is 0 no local value can restore it, so the world scale is
        // stored as is.
        SetLocalScale({ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                       ps.z != 0 ? scale.z / ps.z : scale.z});
    }
    // Left until last, so OnEnable and OnDisable see the final parent and pose.
    if (was != activeInHierarchy()) PropagateActivation(!was);
}

void GameObject::RemoveChild(GameObject* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

GameObject* GameObject::GetChild(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
}

GameObject* GameObject::FindChild(const std::string& name) const {
    for (auto* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

// Walks one name per level: "a/b" looks up "a" here, then "b" in it. A missing name ends the walk
// with nullptr, and an empty path returns this object.
GameObject* GameObject::FindChildPath(const std::string& path) const {
    GameObject* o = const_cast<GameObject*>(this);
    std::size_t begin = 0;
    while (o && begin < path.size()) {
        const std::size_t end = std::min(path.find('/', begin), path.size());
        o = o->FindChild(path.substr(begin, end - begin));
        begin = end + 1;
    }
    return o;
}

namespace {
/// Source of transform revisions; only compared for equality, so one counter serves every world.
std::uint64_t gLastRevision = 0;
}  // namespace

void GameObject::TransformChanged() {
    // The cache goes before the watchers are told, so a watcher that asks for this object's
    // position gets the new one.
    derived_ = {};
    transformRevision_ = ++gLastRevision;
    NotifyWatchers();
    for (GameObject* child : children_) child->TransformChanged();
}

void GameObject::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    TransformChanged();
}

void GameObject::SetLocalRotation(Quaternion q) {
    localRotation_ = q;
    TransformChanged();
}

void GameObject::SetLocalScale(Vector3 s) {
    localScale_ = s;
    TransformChanged();
}

Vector3 GameObject::position() const {
    if (!derived_.hasPosition) {
        derived_.position = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
        derived_.hasPosition = true;
    }
    return derived_.position;
}

void GameObject::SetPosition(Vector3 worldPosition) {
    // Stored relative to the parent, so the object follows when the parent moves later.
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition);
}

Quaternion GameObject::rotation() const {
    if (!derived_.hasRotation) {
        derived_.rotation = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
        derived_.hasRotation = true;
    }
    return derived_.rotation;
}

void GameObject::SetRotation(Quaternion worldRotation) {
    SetLocalRotation(parent_ ? parent_->rotation().Inverse() * worldRotation : worldRotation);
}

void GameObject::SetPositionAndRotation(Vector3 worldPosition, Quaternion worldRotation) {
    // Both parts are written before the one TransformChanged, so watchers are called once and
    // never see half of the move.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
    localRotation_ = parent_ ? parent_->rotation().Inverse() * worldRotation : worldRotation;
    TransformChanged();
}

Vector3 GameObject::lossyScale() const {
    if (!derived_.hasScale) {
        // A per-axis product up the chain; rotations between the levels are not taken into
        // account.
        derived_.scale = parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
        derived_.hasScale = true;
    }
    return derived_.scale;
}

void GameObject::Rotate(Vector3 worldAxis, float degrees) {
    // The new turn multiplies from the left, which makes the axis a world axis rather than one of
    // the object's own.
    SetRotation(Quaternion::AngleAxis(degrees, worldAxis) * rotation());
}

Vector3 GameObject::TransformPoint(Vector3 local) const {
    // Scale, then rotation, then offset: with scale 2, no rotation and position (5, 0, 0), the
    // local point (1, 0, 0) becomes (7, 0, 0).
    const Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 GameObject::InverseTransformPoint(Vector3 world) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    // Undoes TransformPoint in reverse order, from the root down: (7 - 5) / 2 gives 1 again. An
    // axis with scale 0 cannot be undone and yields 0.
    const Vector3 v = localRotation_.Inverse() * (inParent - localPosition_);
    return {localScale_.x != 0 ? v.x / localScale_.x : 0, localScale_.y != 0 ? v.y / localScale_.y : 0,
            localScale_.z != 0 ? v.z / localScale_.z : 0};
}

Component& GameObject::Attach(std::shared_ptr<Component> component) {
    // Taken before the move, which leaves component empty.
    Component& ref = *component;
    world_->AttachComponent(*this, std::move(component));
    return ref;
}

void GameObject::MarkDestroyed() {
    if (destroyed_) return;
    // Set before the callbacks, so they already find the object dead and a repeated call returns
    // at once.
    destroyed_ = true;
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (!components_[i]->destroyed_) components_[i]->OnMarkedDestroyed();
    for (auto* c : children_) c->MarkDestroyed();
}

}  // namespace engine
