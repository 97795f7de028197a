#include "platform/core/GameObject.h"

#include <algorithm>
#include <cassert>

#include "platform/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    assert(layer >= 0 && layer < 32 && "physics layers are 0 to 31");
    layer_ = std::clamp(layer, 0, 31);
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
    if (was != activeInHierarchy()) PropagateActivation(!was);
}

void GameObject::PropagateActivation(bool becameActive) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (becameActive) world_->Activate(c);
        else world_->Deactivate(c);
    }
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->activeSelf_) children_[i]->PropagateActivation(becameActive);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    assert(parent != this && "an object cannot be its own parent");
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    const Vector3 pos = position();
    const Quaternion rot = rotation();
    const Vector3 scale = lossyScale();
    const bool was = activeInHierarchy();
    if (parent_) parent_->RemoveChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::One();
        localScale_ = {ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                       ps.z != 0 ? scale.z / ps.z : scale.z};
    }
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

Vector3 GameObject::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void GameObject::SetPosition(Vector3 worldPosition) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
}

Quaternion GameObject::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void GameObject::SetRotation(Quaternion worldRotation) {
    localRotation_ = parent_ ? parent_->rotation().Inverse() * worldRotation : worldRotation;
}

Vector3 GameObject::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void GameObject::Rotate(Vector3 worldAxis, float degrees) {
    SetRotation(Quaternion::AngleAxis(degrees, worldAxis) * rotation());
}

Vector3 GameObject::TransformPoint(Vector3 local) const {
    const Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 GameObject::InverseTransformPoint(Vector3 world) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    const Vector3 v = localRotation_.Inverse() * (inParent - localPosition_);
    return {localScale_.x != 0 ? v.x / localScale_.x : 0, localScale_.y != 0 ? v.y / localScale_.y : 0,
            localScale_.z != 0 ? v.z / localScale_.z : 0};
}

Component& GameObject::Attach(std::shared_ptr<Component> component) {
    Component& ref = *component;
    world_->AttachComponent(*this, std::move(component));
    return ref;
}

void GameObject::MarkDestroyed() {
    if (destroyed_) return;
    destroyed_ = true;
    for (auto* c : children_) c->MarkDestroyed();
}

}  // namespace engine
