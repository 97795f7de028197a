// A bare DetourCrowd on a match's navigation mesh that follows the match's crowd frame by
// frame: before each update every agent gets what the match gave its agent since the last
// update (being added or removed, parameters, a new target or velocity request, a move of its
// position by something else). Updating it is DetourCrowd's work on the same moving agents,
// without any of our code around it.
#pragma once

#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace benchsupport {

/// One agent slot just before one of the match's crowd updates.
struct AgentInput {
    bool active = false;
    float npos[3] = {};
    dtCrowdAgentParams params{};
    unsigned char targetState = DT_CROWDAGENT_TARGET_NONE;
    dtPolyRef targetRef = 0;
    float targetPos[3] = {};  ///< or the velocity asked for, when the target is a velocity
};

struct CrowdInputs {
    float dt = 0;
    std::vector<AgentInput> agents;
};

inline CrowdInputs Record(dtCrowd& crowd, float dt) {
    CrowdInputs s;
    s.dt = dt;
    s.agents.resize(static_cast<std::size_t>(crowd.getAgentCount()));
    for (int i = 0; i < crowd.getAgentCount(); ++i) {
        const dtCrowdAgent* ag = crowd.getAgent(i);
        AgentInput& in = s.agents[static_cast<std::size_t>(i)];
        in.active = ag->active;
        if (!in.active) continue;
        std::copy(ag->npos, ag->npos + 3, in.npos);
        in.params = ag->params;
        in.params.userData = nullptr;
        in.targetState = ag->targetState;
        in.targetRef = ag->targetRef;
        std::copy(ag->targetPos, ag->targetPos + 3, in.targetPos);
    }
    return s;
}

class BareCrowdReplay {
public:
    /// A crowd like `source` (size, agent radius, avoidance settings) on the same mesh.
    explicit BareCrowdReplay(dtCrowd& source) {
        const dtNavMesh* mesh = source.getNavMeshQuery()->getAttachedNavMesh();
        float radius = 0;
        for (int i = 0; i < source.getAgentCount(); ++i)
            if (source.getAgent(i)->active) radius = std::max(radius, source.getAgent(i)->params.radius);
        crowd_->init(source.getAgentCount(), std::max(radius, 0.01f) * 2, const_cast<dtNavMesh*>(mesh));
        for (int i = 0; i < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS; ++i)
            crowd_->setObstacleAvoidanceParams(i, source.getObstacleAvoidanceParams(i));
        slots_.assign(static_cast<std::size_t>(source.getAgentCount()), -1);
    }

    void Update(const CrowdInputs& s) {
        for (std::size_t i = 0; i < s.agents.size() && i < slots_.size(); ++i) Apply(i, s.agents[i]);
        crowd_->update(s.dt, nullptr);
    }

    dtCrowd& crowd() { return *crowd_; }

private:
    void Apply(std::size_t i, const AgentInput& in) {
        int& slot = slots_[i];
        if (!in.active) {
            if (slot >= 0) crowd_->removeAgent(slot);
            slot = -1;
            return;
        }
        dtCrowdAgent* ag = slot >= 0 ? crowd_->getEditableAgent(slot) : nullptr;
        if (ag && Distance(ag->npos, in.npos) > 1.0f) {  // teleported: placed anew, as the match does
            crowd_->removeAgent(slot);
            slot = -1;
            ag = nullptr;
        }
        if (!ag) {
            slot = crowd_->addAgent(in.npos, &in.params);
            if (slot < 0) return;
            ag = crowd_->getEditableAgent(slot);
        }
        ag->params = in.params;
        if (Distance(ag->npos, in.npos) > 1e-4f) {  // moved by something else: the corridor follows
            ag->corridor.movePosition(in.npos, const_cast<dtNavMeshQuery*>(crowd_->getNavMeshQuery()), crowd_->getFilter(0));
            std::copy(ag->corridor.getPos(), ag->corridor.getPos() + 3, ag->npos);
        }
        // An update always moves a request on, so one still requesting was made since the last.
        if (in.targetState == DT_CROWDAGENT_TARGET_REQUESTING) crowd_->requestMoveTarget(slot, in.targetRef, in.targetPos);
        else if (in.targetState == DT_CROWDAGENT_TARGET_VELOCITY) crowd_->requestMoveVelocity(slot, in.targetPos);
        else if (in.targetState == DT_CROWDAGENT_TARGET_NONE && ag->targetState != DT_CROWDAGENT_TARGET_NONE)
            crowd_->resetMoveTarget(slot);
    }

    static float Distance(const float* a, const float* b) {
        const float dx = a[0] - b[0], dz = a[2] - b[2];
        return std::sqrt(dx * dx + dz * dz);
    }

    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd_{dtAllocCrowd(), dtFreeCrowd};
    std::vector<int> slots_;  ///< the bare crowd's slot of each of the match's slots
};

}  // namespace benchsupport
