#include "platform/navigation/NavMeshAgent.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/resources/AuthoredValues.h"

namespace engine {
namespace {
/// How far (each way) a destination may lie from the mesh and still be accepted.
constexpr float kDestinationReach = 2.0f;
/// Arrival is never judged closer than this: the crowd eases in and would take long to cover it.
constexpr float kArrivalTolerance = 0.05f;
/// Arrival is judged this much inside the stopping distance, so that a caller comparing the
/// distance with the stopping distance sees it reached.
constexpr float kArrivalMargin = 0.01f;
/// An object moved by others farther than this from its agent puts the agent down anew
/// instead of walking it there.
constexpr float kFollowJump = 1.0f;
/// A path whose end lies farther than this from the destination stops short of it.
constexpr float kShortOfDestination = 0.05f;
/// Moves of an object smaller than this are not noticed.
constexpr float kMoveEpsilon = 1e-4f;
/// Slowest speed braking asks for, so the last centimetres are covered in time.
constexpr float kBrakeFloor = 0.2f;
/// Below this speed the object keeps its heading.
constexpr float kFacingSpeed = 0.1f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

Vector3 V(const float* p) { return {p[0], p[1], p[2]}; }

float PlanarDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

float Wrap180(float degrees) {
    float d = std::fmod(degrees + 180.0f, 360.0f);
    if (d < 0) d += 360.0f;
    return d - 180.0f;
}

/// Path length from the agent to the end of its path when the end is among the corners the
/// crowd found for it; false when the end lies farther on.
bool DistanceToPathEnd(const dtCrowdAgent& ag, float& out) {
    if (ag.ncorners == 0 || !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return false;
    out = 0;
    Vector3 from = V(ag.npos);
    for (int i = 0; i < ag.ncorners; ++i) {
        const Vector3 c = V(&ag.cornerVerts[3 * i]);
        out += PlanarDistance(from, c);
        from = c;
    }
    return true;
}

void ZeroVelocity(dtCrowdAgent& ag) {
    std::fill(ag.vel, ag.vel + 3, 0.0f);
    std::fill(ag.dvel, ag.dvel + 3, 0.0f);
    std::fill(ag.nvel, ag.nvel + 3, 0.0f);
}

// Sane ranges of the authored values (metres, seconds, degrees).
constexpr AuthoredValues::Range kSpeeds{0, 50};
constexpr AuthoredValues::Range kAccelerations{0, 500};
constexpr AuthoredValues::Range kStoppingDistances{0, 50};
constexpr AuthoredValues::Range kAngularSpeeds{0, 36000};
constexpr AuthoredValues::Range kRadii{0.01, 2};
constexpr AuthoredValues::Range kHeights{0.01, 10};
}  // namespace

NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Component(other),
      angularSpeed(other.angularSpeed),
      autoBraking(other.autoBraking),
      speed_(other.speed_),
      acceleration_(other.acceleration_),
      stoppingDistance_(other.stoppingDistance_),
      radius_(other.radius_),
      height_(other.height_) {}

void NavMeshAgent::Configure(const Json& j) {
    AuthoredValues::Read(j, "speed", speed_, kSpeeds);
    AuthoredValues::Read(j, "acceleration", acceleration_, kAccelerations);
    AuthoredValues::Read(j, "stoppingDistance", stoppingDistance_, kStoppingDistances);
    AuthoredValues::Read(j, "angularSpeed", angularSpeed, kAngularSpeeds);
    Read(j, "autoBraking", autoBraking);
    AuthoredValues::Read(j, "radius", radius_, kRadii);
    AuthoredValues::Read(j, "height", height_, kHeights);
}

// --- Authored values ---------------------------------------------------------------------

void NavMeshAgent::SetSpeed(float v) {
    if (!(v >= 0)) return Log::Warning("NavMeshAgent: speed must not be negative; ignored");
    speed_ = v;
    PushParams();
}

void NavMeshAgent::SetAcceleration(float v) {
    if (!(v >= 0)) return Log::Warning("NavMeshAgent: acceleration must not be negative; ignored");
    acceleration_ = v;
    PushParams();
}

void NavMeshAgent::SetStoppingDistance(float d) {
    if (!(d >= 0)) return Log::Warning("NavMeshAgent: stopping distance must not be negative; ignored");
    stoppingDistance_ = d;
}

void NavMeshAgent::SetRadius(float r) {
    if (!(r > 0)) return Log::Warning("NavMeshAgent: radius must be positive; ignored");
    radius_ = r;
    PushParams();
}

void NavMeshAgent::SetHeight(float h) {
    if (!(h > 0)) return Log::Warning("NavMeshAgent: height must be positive; ignored");
    height_ = h;
    PushParams();
}

dtCrowdAgentParams NavMeshAgent::Params() const {
    dtCrowdAgentParams p{};
    p.radius = radius_;
    p.height = height_;
    p.maxAcceleration = acceleration_;
    p.maxSpeed = speed_;
    p.collisionQueryRange = radius_ * 8.0f;
    p.pathOptimizationRange = radius_ * 30.0f;
    p.separationWeight = 0;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // Avoidance samples velocities for every agent that has it, moving or not: only an agent
    // under way needs it (the others still count as obstacles to it).
    if (!halted_) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = const_cast<NavMeshAgent*>(this);
    return p;
}

void NavMeshAgent::PushParams() {
    if (!CrowdAgent()) return;
    const dtCrowdAgentParams p = Params();
    nav_->crowd()->updateAgentParameters(crowdIndex_, &p);
}

// --- Movement requests -------------------------------------------------------------------

dtCrowdAgent* NavMeshAgent::CrowdAgent() const {
    if (!nav_ || crowdIndex_ < 0 || !nav_->crowd()) return nullptr;
    return nav_->crowd()->getEditableAgent(crowdIndex_);
}

bool NavMeshAgent::isOnNavMesh() const {
    const dtCrowdAgent* ag = CrowdAgent();
    return ag && ag->active && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!isOnNavMesh()) return false;
    Vector3 snapped;
    dtPolyRef ref;
    if (!nav_->Nearest(target, {kDestinationReach, kDestinationReach, kDestinationReach}, snapped, ref)) return false;
    const Vector3 dest{snapped.x, target.y, snapped.z};
    // The same point again (callers often set it every step) keeps the path under way.
    const unsigned char state = CrowdAgent()->targetState;
    const bool underWay = stopped_ || (state != DT_CROWDAGENT_TARGET_NONE && state != DT_CROWDAGENT_TARGET_FAILED &&
                                       state != DT_CROWDAGENT_TARGET_VELOCITY);
    const bool same = hasDestination_ && !arrived_ && underWay && PlanarDistance(dest, destination_) < 1e-3f;
    destination_ = dest;
    hasDestination_ = true;
    if (same) return true;
    arrived_ = arrivedShort_ = false;
    if (!stopped_) RequestMove();
    return true;
}

bool NavMeshAgent::RequestMove() {
    if (!CrowdAgent() || !hasDestination_) return false;
    Vector3 snapped;
    dtPolyRef ref;
    if (!nav_->Nearest(destination_, {kDestinationReach, kDestinationReach, kDestinationReach}, snapped, ref)) {
        Halt();  // the destination was covered over
        return false;
    }
    const float p[3] = {snapped.x, snapped.y, snapped.z};
    SetHalted(false);
    return nav_->crowd()->requestMoveTarget(crowdIndex_, ref, p);
}

void NavMeshAgent::SetHalted(bool halted) {
    if (halted_ == halted) return;
    halted_ = halted;
    PushParams();
}

void NavMeshAgent::Halt() {
    dtCrowdAgent* ag = CrowdAgent();
    if (!ag) return;
    SetHalted(true);
    const float zero[3] = {0, 0, 0};
    nav_->crowd()->requestMoveVelocity(crowdIndex_, zero);
    ZeroVelocity(*ag);
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    arrived_ = arrivedShort_ = false;
    Halt();
}

void NavMeshAgent::SetStopped(bool stopped) {
    if (stopped_ == stopped) return;
    stopped_ = stopped;
    if (stopped) Halt();
    else if (hasDestination_ && !arrived_) RequestMove();
}

bool NavMeshAgent::pathPending() const {
    const dtCrowdAgent* ag = CrowdAgent();
    if (!ag || !hasDestination_ || arrived_ || stopped_) return false;
    return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavMeshAgent::remainingDistance() const {
    const dtCrowdAgent* ag = CrowdAgent();
    if (!ag || !hasDestination_) return 0;
    if (arrived_) return arrivalRemaining_;
    if (stopped_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return PlanarDistance(V(ag->npos), destination_);
    float corners[64 * 3];
    int n = 0;
    const dtPathCorridor& c = ag->corridor;
    if (dtStatusFailed(nav_->query()->findStraightPath(ag->npos, c.getTarget(), c.getPath(), c.getPathCount(), corners,
                                                       nullptr, nullptr, &n, 64)))
        return PlanarDistance(V(ag->npos), destination_);
    float length = 0;
    Vector3 from = V(ag->npos);
    for (int i = 0; i < n; ++i) {
        length += PlanarDistance(from, V(&corners[3 * i]));
        from = V(&corners[3 * i]);
    }
    return length;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    const dtCrowdAgent* ag = CrowdAgent();
    if (!ag || !hasDestination_) return NavMeshPathStatus::Invalid;
    if (arrived_) return arrivedShort_ ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    if (stopped_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return NavMeshPathStatus::Complete;
    return PlanarDistance(V(ag->corridor.getTarget()), destination_) > kShortOfDestination
               ? NavMeshPathStatus::Partial
               : NavMeshPathStatus::Complete;
}

float NavMeshAgent::arrivalReach() const { return std::max(stoppingDistance_, kArrivalTolerance + kArrivalMargin); }

Vector3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* ag = CrowdAgent();
    return ag ? Vector3{ag->vel[0], 0, ag->vel[2]} : Vector3{};
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!CrowdAgent() || !PlaceAt(position)) return false;
    const Vector3 placed = V(CrowdAgent()->npos);
    gameObject().SetPosition(placed);
    objectSeen_ = gameObject().position();
    if (hasDestination_ && !arrived_ && !stopped_) RequestMove();
    else Halt();
    return true;
}

bool NavMeshAgent::PlaceAt(Vector3 position) {
    dtCrowdAgent* ag = CrowdAgent();
    Vector3 snapped;
    dtPolyRef ref;
    if (!ag || !nav_->Nearest(position, nav_->PlacementExtents(), snapped, ref)) return false;
    const float p[3] = {snapped.x, snapped.y, snapped.z};
    ag->corridor.reset(ref, p);
    std::copy(p, p + 3, ag->npos);
    ag->boundary.reset();
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    ZeroVelocity(*ag);
    return true;
}

// --- Joining and leaving -----------------------------------------------------------------

void NavMeshAgent::OnEnable() { gameObject().world().Service<NavigationWorld>().Register(*this); }

void NavMeshAgent::OnDisable() {
    if (auto* nav = gameObject().world().FindService<NavigationWorld>()) nav->Unregister(*this);
    hasDestination_ = false;
    arrived_ = arrivedShort_ = false;
}

bool NavMeshAgent::Join(bool logFailure) {
    if (!nav_ || crowdIndex_ >= 0 || !nav_->crowd() || !IsAlive()) return crowdIndex_ >= 0;
    const Vector3 pos = gameObject().position();
    objectSeen_ = pos;
    Vector3 snapped;
    dtPolyRef ref;
    if (!nav_->Nearest(pos, nav_->PlacementExtents(), snapped, ref)) {
        if (logFailure) Log::Warning("NavMeshAgent: \"" + gameObject().name() + "\" is not near the navigation mesh");
        return false;
    }
    const float p[3] = {snapped.x, snapped.y, snapped.z};
    const dtCrowdAgentParams params = Params();
    const int index = nav_->crowd()->addAgent(p, &params);
    if (index < 0) {
        if (logFailure) Log::Warning("NavMeshAgent: the crowd is full; \"" + gameObject().name() + "\" waits");
        return false;
    }
    crowdIndex_ = index;
    gameObject().SetPosition(snapped);
    objectSeen_ = gameObject().position();
    Halt();
    if (hasDestination_ && !arrived_ && !stopped_) RequestMove();
    return true;
}

void NavMeshAgent::Leave() {
    if (nav_ && crowdIndex_ >= 0 && nav_->crowd()) nav_->crowd()->removeAgent(crowdIndex_);
    crowdIndex_ = -1;
}

// --- Frame step --------------------------------------------------------------------------

float NavMeshAgent::ArrivalDistance() const { return std::max(stoppingDistance_ - kArrivalMargin, kArrivalTolerance); }

void NavMeshAgent::BeforeCrowdUpdate() {
    if (!IsAlive()) return;
    if (crowdIndex_ < 0 && !Join(false)) return;
    dtCrowdAgent* ag = CrowdAgent();
    const Vector3 pos = gameObject().position();
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) PlaceAt(pos);  // covered over earlier; look again
    else if (PlanarDistance(pos, objectSeen_) > kMoveEpsilon) Follow(*ag, pos);
    objectSeen_ = pos;
    crowdBefore_ = V(ag->npos);

    // Braking: no faster than lets the agent stop at the arrival distance.
    ag->params.maxSpeed = speed_;
    float left;
    if (autoBraking && hasDestination_ && !arrived_ && !stopped_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        DistanceToPathEnd(*ag, left)) {
        const float room = std::max(0.0f, left - ArrivalDistance());
        ag->params.maxSpeed = std::min(speed_, std::max(std::sqrt(2 * acceleration_ * room), kBrakeFloor));
    }
}

void NavMeshAgent::Follow(dtCrowdAgent& ag, Vector3 pos) {
    if (PlanarDistance(pos, V(ag.npos)) > kFollowJump) {
        if (PlaceAt(pos) && hasDestination_ && !arrived_ && !stopped_) RequestMove();
        return;
    }
    const float target[3] = {pos.x, ag.npos[1], pos.z};
    ag.corridor.movePosition(target, nav_->query(), &nav_->filter());
    std::copy(ag.corridor.getPos(), ag.corridor.getPos() + 3, ag.npos);
}

void NavMeshAgent::AfterCrowdUpdate(float dt) {
    if (!IsAlive()) return;
    dtCrowdAgent* ag = CrowdAgent();
    if (!ag) return;

    // 1. Arrival, or giving up on a destination that cannot be reached at all.
    if (hasDestination_ && !arrived_ && !stopped_) {
        float left;
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && DistanceToPathEnd(*ag, left) &&
            left <= ArrivalDistance()) {
            arrived_ = true;
            arrivedShort_ = PlanarDistance(V(ag->npos), destination_) > ArrivalDistance() + kShortOfDestination;
            arrivalRemaining_ = left;
            Halt();
        } else if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
            arrived_ = true;
            arrivedShort_ = true;
            arrivalRemaining_ = PlanarDistance(V(ag->npos), destination_);
            Halt();
        }
    }

    // 2. The object moves by as much as the crowd moved the agent, and stands on the surface;
    // 3. it turns towards the velocity. Both in one change of its transform.
    GameObject& o = gameObject();
    const float dx = ag->npos[0] - crowdBefore_.x, dz = ag->npos[2] - crowdBefore_.z;
    const Vector3 p = o.position();
    const bool moved = dx * dx + dz * dz > kMoveEpsilon * kMoveEpsilon * 0.01f;
    const bool placed = moved || std::abs(p.y - ag->npos[1]) > kMoveEpsilon;
    const Vector3 to = moved ? Vector3{p.x + dx, ag->npos[1], p.z + dz} : Vector3{p.x, ag->npos[1], p.z};
    const float turn = Turn(dt);
    const bool turns = std::abs(turn) > 1e-3f;
    if (placed && turns) o.SetPositionAndRotation(to, Quaternion::AngleAxis(turn, Vector3::Up()) * o.rotation());
    else if (placed) o.SetPosition(to);
    else if (turns) o.Rotate(Vector3::Up(), turn);
    objectSeen_ = o.position();
}

float NavMeshAgent::Turn(float dt) const {
    const dtCrowdAgent* ag = CrowdAgent();
    const float vx = ag->vel[0], vz = ag->vel[2];
    if (vx * vx + vz * vz < kFacingSpeed * kFacingSpeed) return 0;
    float turn = Wrap180(std::atan2(vx, vz) * kRadToDeg - gameObject().rotation().Yaw());
    const float step = std::max(0.0f, angularSpeed) * dt;
    if (std::abs(turn) > step) turn = std::copysign(step, turn);
    return turn;
}

void NavMeshAgent::NoteOpening(const PlaneRect& freed) {
    openingNoted_ = false;
    const dtCrowdAgent* ag = CrowdAgent();
    if (!ag || !hasDestination_ || stopped_) return;
    if (arrived_) {
        openingNoted_ = arrivedShort_;  // the way to the destination may be open now
    } else if (ag->targetState != DT_CROWDAGENT_TARGET_VALID ||
               PlanarDistance(V(ag->corridor.getTarget()), destination_) > kShortOfDestination) {
        openingNoted_ = true;  // still searching, or on a path that stops short
    } else {
        // A way through the opening is at least as long as the straight legs to it and on.
        const float throughOpening = freed.DistanceTo(V(ag->npos)) + freed.DistanceTo(destination_);
        openingNoted_ = throughOpening + kShortOfDestination < remainingDistance();
    }
}

void NavMeshAgent::MeshChanged() {
    dtCrowdAgent* ag = CrowdAgent();
    bool replan = openingNoted_;
    openingNoted_ = false;
    if (!ag || !IsAlive()) return;
    if (!nav_->query()->isValidPolyRef(ag->corridor.getFirstPoly(), &nav_->filter())) {
        // Its floor was rebuilt (perhaps covered): stand on the nearest walkable point, object too.
        if (PlaceAt(V(ag->npos))) {
            gameObject().SetPosition(V(ag->npos));
            objectSeen_ = gameObject().position();
        } else {
            ag->state = DT_CROWDAGENT_STATE_INVALID;
        }
        replan = true;
    } else if (!ag->corridor.isValid(ag->corridor.getPathCount(), nav_->query(), &nav_->filter())) {
        replan = true;  // the path crosses a rebuilt tile
    }
    if (!replan || !hasDestination_ || stopped_ || (arrived_ && !arrivedShort_)) return;
    arrived_ = arrivedShort_ = false;
    RequestMove();
}

}  // namespace engine
