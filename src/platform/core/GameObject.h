#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

class World;

/// A scene object: name, tag, physics layer, active flag, a transform in a parent hierarchy,
/// and components. Objects are created and destroyed through their World, which owns them.
class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(World& world, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    World& world() const { return *world_; }
    /// Order of creation in its world: lists of objects and components across the world
    /// (FindObjectsOfType, FindGameObjectsWithTag) follow it.
    std::uint64_t creationNumber() const { return creationNumber_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    /// Physics layer, 0 to 31.
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    /// Activation runs Awake / OnEnable (or OnDisable, and stops routines) through the subtree.
    void SetActive(bool active);
    /// False once Destroy was called on this object or an ancestor.
    bool IsAlive() const { return !destroyed_; }
    /// Keep this (root) object when a scene is loaded.
    void DontDestroyOnLoad() { surviveSceneLoad_ = true; }
    bool survivesSceneLoad() const { return surviveSceneLoad_; }

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    /// Re-parents; with worldPositionStays the world position, rotation and scale are kept.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    GameObject* GetChild(std::size_t index) const;
    /// Direct child by name, or nullptr.
    GameObject* FindChild(const std::string& name) const;
    /// The object at a '/'-separated path of child names below this one ("Window/MusicSlider"),
    /// or nullptr when a step names nothing. An empty path is this object itself.
    GameObject* FindChildPath(const std::string& path) const;
    const std::vector<GameObject*>& children() const { return children_; }

    // Transform. Local values are relative to the parent; world values are derived, and kept
    // until this object or an ancestor changes.
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);
    Vector3 position() const;
    void SetPosition(Vector3 worldPosition);
    Quaternion rotation() const;
    void SetRotation(Quaternion worldRotation);
    /// SetPosition and SetRotation in one change of the transform (watchers and children hear
    /// of it once).
    void SetPositionAndRotation(Vector3 worldPosition, Quaternion worldRotation);
    Vector3 lossyScale() const;
    /// Turns the object by `degrees` about a world axis through its own position.
    void Rotate(Vector3 worldAxis, float degrees);
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 forward() const { return rotation() * Vector3{0, 0, 1}; }
    /// Changes whenever this object's world transform may have changed (its own or an
    /// ancestor's transform was set, or it moved to another parent); equal values mean the
    /// same world transform. Lets systems skip objects that did not move.
    std::uint64_t transformRevision() const { return transformRevision_; }
    /// Calls the component's OnObjectChanged whenever this object's world transform or layer
    /// changes, until Unwatch; engine systems use it to keep lists of what changed.
    void Watch(Component& watcher);
    void Unwatch(Component& watcher);

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    /// Attaches an already made component (used by templates).
    Component& Attach(std::shared_ptr<Component> component);
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = c->template As<T>(); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = c->template As<T>(); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    /// This object first, then its descendants depth-first; inactive ones included when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto* child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

private:
    friend class World;

    void PropagateActivation(bool becameActive);
    void MarkDestroyed();
    void NotifyWatchers();
    void RemoveChild(GameObject* child);
    /// Forgets the derived world values of this subtree and gives it new revisions.
    void TransformChanged();

    /// World values worked out since the last change; `has*` says which are valid.
    struct DerivedPose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        bool hasPosition = false, hasRotation = false, hasScale = false;
    };

    World* world_;
    std::uint64_t creationNumber_ = 0;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool surviveSceneLoad_ = false;
    /// Its components and children are being activated or deactivated: its list of children
    /// may not change until that walk is over.
    bool walking_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
    mutable DerivedPose derived_;
    std::uint64_t transformRevision_ = 0;
    std::vector<Component*> watchers_;
    std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace engine
