#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Time.h"
#include "platform/core/WorldService.h"

namespace engine {

class Template;

/// Owns the objects of a running game and runs its frames.
///
/// Frame order: starts, fixed steps (FixedUpdate, services' FixedStep with the physics step and
/// its contact handlers), services' FrameStep, Update, routines, LateUpdate, deferred destroys.
/// Input is polled by the caller before Frame and rendering happens after it.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world the frame loop runs; game-wide objects that create scene objects use it.
    static World* Active();
    void MakeActive();

    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    /// Instantiates a template at a world position and rotation, under `parent` when given.
    GameObject& Instantiate(const Template& t, Vector3 position, Quaternion rotation, GameObject* parent = nullptr);
    /// Instantiates a template with its own local transform.
    GameObject& Instantiate(const Template& t, GameObject* parent = nullptr);

    /// Marks the object and its subtree destroyed now; OnDisable / OnDestroy run and the
    /// objects are removed at the end of the frame (or at once outside a frame with Flush).
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    /// Removes everything destroyed so far. Frame calls it as its last phase.
    void FlushDestroyed();
    /// Destroys every root object not marked to survive scene loads.
    void DestroySceneObjects();

    /// First active object with this name, or nullptr.
    GameObject* Find(const std::string& name) const;
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (!o->IsAlive() || (!includeInactive && !o->activeInHierarchy())) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (!o->IsAlive() || (!includeInactive && !o->activeInHierarchy())) continue;
            for (T* t : o->GetComponents<T>()) out.push_back(t);
        }
        return out;
    }
    const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    RoutineScheduler& routines() { return routines_; }

    /// The world's service of type S, created on first use.
    template <class S>
    S& Service() {
        if (S* s = FindService<S>()) return *s;
        auto owned = std::make_unique<S>(*this);
        S& ref = *owned;
        services_.emplace_back(std::type_index(typeid(S)), std::move(owned));
        return ref;
    }
    template <class S>
    S* FindService() const {
        for (auto& [type, s] : services_)
            if (type == std::type_index(typeid(S))) return static_cast<S*>(s.get());
        return nullptr;
    }

    /// Runs one frame that took `realDeltaSeconds` of real time.
    void Frame(float realDeltaSeconds);
    void RunFrames(int count, float realDeltaSeconds = 1.0f / 60.0f);
    /// Runs frames of `realDeltaSeconds` until `realSeconds` of real time have passed.
    void RunSeconds(float realSeconds, float realDeltaSeconds = 1.0f / 60.0f);
    /// Tells every live component that the application was paused or resumed.
    void SetApplicationPaused(bool paused);

    /// Most physics steps one frame may run; the rest of the backlog is dropped.
    int maxFixedStepsPerFrame = 5;

private:
    friend class GameObject;

    void AttachComponent(GameObject& object, std::shared_ptr<Component> component);
    void Activate(Component& c);
    void Deactivate(Component& c);
    void RunStarts();
    void RunFixedStep();
    template <class Fn>
    void ForEachActive(Fn&& fn);
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();
    GameObject& Build(const Template& t, std::size_t node, GameObject* parent);

    Time time_;
    RoutineScheduler routines_{time_};
    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<std::shared_ptr<Component>> components_;
    std::vector<std::weak_ptr<Component>> pendingStart_;
    std::vector<Component*> batch_;
    int batchDepth_ = 0;
    bool destroyPending_ = false;
    double fixedAccumulator_ = 0;
    std::vector<std::pair<std::type_index, std::unique_ptr<WorldService>>> services_;
};

}  // namespace engine
