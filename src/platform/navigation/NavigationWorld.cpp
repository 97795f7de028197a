#include "platform/navigation/NavigationWorld.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/TiledNavMesh.h"

namespace engine {
namespace {
/// Search nodes of the query object; the largest arenas have a few hundred polygons.
constexpr int kQueryNodes = 2048;
constexpr int kMaxPathPolys = 512;
constexpr int kMaxStraightPath = 256;

template <class T>
void EraseValue(std::vector<T*>& list, T* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}
}  // namespace

NavigationWorld::NavigationWorld(World& world)
    : world_(world),
      filter_(std::make_unique<dtQueryFilter>()),
      query_(nullptr, dtFreeNavMeshQuery),
      crowd_(nullptr, dtFreeCrowd) {}

// The world removes its objects (and so unregisters every agent and obstacle) before its services.
NavigationWorld::~NavigationWorld() = default;

bool NavigationWorld::Bake() {
    Clear();
    std::vector<WalkableBox> boxes;
    for (NavMeshSource* s : world_.FindObjectsOfType<NavMeshSource>())
        if (s->isActiveAndEnabled()) boxes.push_back(s->WorldBox());
    if (boxes.empty()) {
        Log::Warning("NavigationWorld: nothing to bake, no active NavMeshSource");
        return false;
    }

    // 1. The mesh, the query object and the crowd on it.
    auto mesh = std::make_unique<TiledNavMesh>();
    if (!mesh->Build(boxes, settings)) return false;
    query_.reset(dtAllocNavMeshQuery());
    crowd_.reset(dtAllocCrowd());
    if (!query_ || !crowd_ || dtStatusFailed(query_->init(mesh->navMesh(), kQueryNodes)) ||
        !crowd_->init(std::max(1, settings.maxAgents), std::max(0.01f, settings.maxAgentRadius), mesh->navMesh())) {
        Log::Error("NavigationWorld: could not set up the crowd");
        crowd_.reset(), query_.reset();
        return false;
    }
    // Velocity sampling of the avoidance: the library's default looks five levels deep; three
    // keep agents apart as well in an open arena at a little over half the cost.
    dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
    avoidance.adaptiveDivs = 7;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 3;
    crowd_->setObstacleAvoidanceParams(0, &avoidance);
    mesh_ = std::move(mesh);
    mesh_->SetChangeObserver(crowdObserver_);

    // 2. What waited for the mesh: obstacles first, so agents are placed around them.
    // (Objects destroyed this frame are still listed until the end of the frame; they are left out.)
    for (NavMeshObstacle* o : obstacles_)
        if (o->IsAlive()) o->Carve(*mesh_);
    mesh_->Flush();
    for (NavMeshAgent* a : agents_) a->Join(true);
    return true;
}

void NavigationWorld::SetCrowdObserver(CrowdObserver* observer) {
    crowdObserver_ = observer;
    if (mesh_) mesh_->SetChangeObserver(observer);
}

void NavigationWorld::Clear() {
    for (NavMeshAgent* a : agents_) a->Leave();
    for (NavMeshObstacle* o : obstacles_) o->binding_.ref = 0;
    crowd_.reset();
    query_.reset();
    mesh_.reset();
}

bool NavigationWorld::Nearest(Vector3 p, Vector3 halfExtents, Vector3& out, dtPolyRef& ref) const {
    ref = 0;
    if (!query_) return false;
    const float pos[3] = {p.x, p.y, p.z};
    const float ext[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(pos, ext, filter_.get(), &ref, nearest)) || !ref) return false;
    out = {nearest[0], nearest[1], nearest[2]};
    return true;
}

Vector3 NavigationWorld::PlacementExtents() const {
    const float r = std::max(0.01f, settings.maxAgentRadius);
    return {2 * r, std::max(2 * r, settings.agentHeight), 2 * r};
}

std::optional<Vector3> NavigationWorld::SamplePosition(Vector3 point, float maxDistance) const {
    if (!(maxDistance >= 0)) return std::nullopt;
    Vector3 nearest;
    dtPolyRef ref;
    if (!Nearest(point, {maxDistance, maxDistance, maxDistance}, nearest, ref)) return std::nullopt;
    if (Vector3::Distance(point, nearest) > maxDistance) return std::nullopt;
    return nearest;
}

std::optional<float> NavigationWorld::PathLength(Vector3 from, Vector3 to) const {
    std::vector<Vector3> corners;
    if (!FindPath(from, to, corners)) return std::nullopt;
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) length += Vector3::Distance(corners[i - 1], corners[i]);
    return length;
}

bool NavigationWorld::FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const {
    corners.clear();
    Vector3 a, b;
    dtPolyRef startRef, endRef;
    if (!Nearest(from, {1, 2, 1}, a, startRef) || !Nearest(to, {1, 2, 1}, b, endRef)) return false;
    const float pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z};
    dtPolyRef path[kMaxPathPolys];
    int count = 0;
    if (dtStatusFailed(query_->findPath(startRef, endRef, pa, pb, filter_.get(), path, &count, kMaxPathPolys)) ||
        count == 0 || path[count - 1] != endRef)
        return false;
    float points[kMaxStraightPath * 3];
    int n = 0;
    if (dtStatusFailed(query_->findStraightPath(pa, pb, path, count, points, nullptr, nullptr, &n, kMaxStraightPath)))
        return false;
    for (int i = 0; i < n; ++i) corners.push_back({points[3 * i], points[3 * i + 1], points[3 * i + 2]});
    return true;
}

float NavigationWorld::edgeClearance() const { return mesh_ ? mesh_->clearance() : 0.0f; }
int NavigationWorld::tileCount() const { return mesh_ ? mesh_->tileCount() : 0; }

void NavigationWorld::Register(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) != agents_.end()) return;
    agents_.push_back(&agent);
    agent.nav_ = this;
    if (mesh_) agent.Join(true);
}

void NavigationWorld::Unregister(NavMeshAgent& agent) {
    agent.Leave();
    agent.nav_ = nullptr;
    EraseValue(agents_, &agent);
}

void NavigationWorld::Register(NavMeshObstacle& obstacle) {
    if (std::find(obstacles_.begin(), obstacles_.end(), &obstacle) != obstacles_.end()) return;
    obstacles_.push_back(&obstacle);
    if (!mesh_) return;
    obstacle.Carve(*mesh_);
    ApplyObstacleChanges();
}

void NavigationWorld::Unregister(NavMeshObstacle& obstacle) {
    EraseValue(obstacles_, &obstacle);
    if (!mesh_ || !obstacle.isCarving()) return;
    // Which paths the opening could shorten is judged while they are still valid.
    const PlaneRect freed = obstacle.CutFootprint(mesh_->clearance());
    for (NavMeshAgent* a : agents_) a->NoteOpening(freed);
    obstacle.Uncarve(*mesh_);
    ApplyObstacleChanges();
}

void NavigationWorld::FollowObstacles() {
    bool moved = false;
    for (NavMeshObstacle* o : obstacles_) {
        if (!o->IsAlive() || !o->NeedsRecarve()) continue;
        o->Uncarve(*mesh_);
        o->Carve(*mesh_);
        moved = true;
    }
    // The place it left lies in the rebuilt tiles, so every path near it is replanned anyway.
    if (moved) ApplyObstacleChanges();
}

void NavigationWorld::ApplyObstacleChanges() {
    mesh_->Flush();
    for (NavMeshAgent* a : agents_) a->MeshChanged();
}

void NavigationWorld::FrameStep(float dt) {
    if (!mesh_) return;
    if (crowdObserver_) crowdObserver_->FrameStepBegins();
    StepCrowd(dt);
    if (crowdObserver_) crowdObserver_->FrameStepEnds();
}

void NavigationWorld::StepCrowd(float dt) {
    // 1. Obstacles follow their objects.
    FollowObstacles();
    if (!(dt > 0)) return;
    // 2. Agents follow moves made by others; braking.
    for (NavMeshAgent* a : agents_) a->BeforeCrowdUpdate();
    // 3. The crowd plans and moves.
    if (crowdObserver_) crowdObserver_->BeforeCrowdUpdate(*crowd_, dt);
    crowd_->update(dt, nullptr);
    // 4. Objects follow their agents.
    for (NavMeshAgent* a : agents_) a->AfterCrowdUpdate(dt);
}

}  // namespace engine
