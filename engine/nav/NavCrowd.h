#pragma once
// The agents walking one navigation mesh, stepped together: each follows its path, speeds up and
// slows down within its acceleration, and keeps clear of the others through a neighbour grid, so
// a horde flows around obstacles and around itself. Everything is in the mesh's plane.
// Agents are addressed by the id AddAgent returns; ids of removed agents are reused.
//
// How the step is kept fast (release build, the benchmark's horde over its 1 200 steps, µs per
// step at 1 000 / 2 000 agents, figures in bench/README.md): most of it was the neighbour search,
// the steering round neighbours and the four overlap passes, and in those, guesses the processor
// lost on which neighbours are in reach or overlap more than the arithmetic.
// - The step works on agents in the neighbour grid's order (a counting sort per step) and copies
//   what it reads of neighbours (position, radius, velocity, firmness) into arrays by that order,
//   instead of reading whole agents: 409 / 893 -> 377 / 839.
// - Each pair in reach is looked at once, from the lower of the two, and entered in both lists
//   with the way apart and the steering weight it needs, reckoned once for both: -> 327 / 740.
// - Lists keep the order their entries come in, instead of being sorted nearest first by
//   insertion (the insertion's shifts were a coin toss each); a full list swaps out its
//   farthest entry for a nearer one, so it still holds the nearest 8: 309 / 688 -> 286 / 647.
//   Sums over neighbours now run in another order, the same pushes to the last bits.
// - An overlap pass scales each neighbour's push by 0 or 1 instead of branching on whether the
//   two overlap: 285 / 647 -> 231 / 524. Passes stop once one moves nobody.
// - The facing turns without libm's atan2f and without a division to wrap the angle (a tenth
//   of what was left of the step after its moves).
// Tried and left out: one square root and division less per overlap (a reciprocal; no gain);
// reckoning each overlapping pair once per pass into pushes per list entry (315 -> 401: finding
// the other's entry and skipping pairs cost more than the arithmetic); walking agents in their
// stored order where they are independent (318 -> 328: the grid order keeps the mesh's cells
// warm too); factors instead of branches in choosing the side to pass on (no gain); skipping
// agents whose neighbourhood did not move in a pass (no gain once pushes do not branch).
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/nav/NavMesh.h"

namespace engine {

// A box in the mesh's plane where obstacles changed: where one stands now, or (opened) where one
// stood before.
struct NavChange {
    Vector2 min, max;
    bool opened = false;
};

struct NavAgentParams {
    float radius = 0.5f;
    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;  // degrees per second, for the facing only
    float stoppingDistance = 0.0f;
};

class NavCrowd {
public:
    // Neighbours an agent looks at: all in reach, or the nearest ones when more are. More cost
    // more and change little.
    static constexpr int kMaxNeighbours = 8;

    explicit NavCrowd(NavMesh* mesh = nullptr) : mesh_(mesh) {}
    void SetMesh(NavMesh* mesh);
    NavMesh* mesh() const { return mesh_; }
    // Call after the mesh changed: layers are looked up again and every path is planned anew.
    void OnMeshRebuilt();
    // Call after only obstacles changed, within the given boxes: layers are looked up again,
    // agents are moved out of what now stands on them, and only agents whose way a change can
    // touch plan again. A way is touched when what is left of it crosses a new obstacle's box
    // (grown by the agent's radius), or when a way through an opened box could be shorter than
    // what is left of it. Ways that end short of their destination plan again at any opening:
    // it may have opened the way there.
    void OnObstaclesChanged(std::span<const NavChange> changed);

    // Places an agent at the free point nearest to position. Returns its id.
    int AddAgent(Vector2 position, const NavAgentParams& params);
    void RemoveAgent(int id);
    bool Valid(int id) const {
        return id >= 0 && id < static_cast<int>(agents_.size()) && agents_[id].used;
    }
    int agentCount() const { return static_cast<int>(active_.size()); }

    const NavAgentParams& Params(int id) const { return agents_[id].params; }
    // Takes effect at once; a new radius moves the agent onto the layer for it and replans.
    void SetParams(int id, const NavAgentParams& params);

    // Plans a path from where the agent is. False when the mesh has no ground for its radius.
    bool SetDestination(int id, Vector2 goal);
    void ResetPath(int id);
    void SetStopped(int id, bool stopped) { agents_[id].stopped = stopped; }
    bool Stopped(int id) const { return agents_[id].stopped; }
    // Moves the agent to the free point nearest to position, keeping no speed and no path.
    void Warp(int id, Vector2 position);
    // Moves the agent without dropping its path; the path is planned again from there.
    void Move(int id, Vector2 position);

    Vector2 Position(int id) const { return agents_[id].pos; }
    Vector2 Velocity(int id) const { return agents_[id].vel; }
    // Facing, in degrees about the up axis (0 looks along +y of the plane, 90 along +x).
    float Yaw(int id) const { return agents_[id].yaw; }
    void SetYaw(int id, float yaw) { agents_[id].yaw = yaw; }
    Vector2 Destination(int id) const { return agents_[id].destination; }
    bool HasPath(int id) const { return agents_[id].hasPath; }
    // A path waiting to be planned again at the next step (after the mesh changed).
    bool PathPending(int id) const { return agents_[id].replan; }
    NavMeshPathStatus PathStatus(int id) const { return agents_[id].status; }
    // Whether the agent has come to rest at its destination (or against others resting there).
    bool Arrived(int id) const { return agents_[id].arrived; }
    // The corners still ahead, the last being where the path ends.
    const Vector2* Corners(int id, int& count) const;
    // Along the path from where the agent is to where the path ends; 0 without a path.
    float RemainingDistance(int id) const;

    void Step(float dt);

private:
    struct Agent {
        NavAgentParams params;
        int layer = -1;
        bool used = false, hasPath = false, stopped = false, arrived = false, replan = false;
        bool queued = false;  // arrived by resting against others who rest at the same end
        NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
        Vector2 pos, vel, destination;
        Vector2 desired;      // the velocity steering asks for this step
        Vector2 stepStart;    // where the step started, for the velocity it really made
        int activeSlot = -1;  // index in active_
        float yaw = 0;
        float steered = 0;             // speed of its own accord this step, pushes left out
        std::vector<Vector2> corners;  // the planned path; corners[next] is being walked to
        Vector2 pathMin, pathMax;      // the box round every corner of it
        int next = 0;
        int sightHint = -1;  // the polygon that last hid its next corner but one
    };

    static int Firmness(const Agent& a);
    static float Remaining(const Agent& a);
    void Plan(Agent& a);
    bool Touches(const Agent& a, const NavChange& c) const;
    // The phases of a step, in order.
    void PlanPending();
    void BuildGrid();
    void FindNeighbours();
    void Steer(int slot, float dt);
    void Accelerate(float dt);
    void SeparateOverlaps();
    void KeepOnMesh(float dt);
    void UpdateArrivals(float dt);

    NavMesh* mesh_;
    NavPathScratch pathScratch_;
    std::vector<Agent> agents_;
    std::vector<int> free_, active_;
    // Neighbour grid, rebuilt every step by counting into reused arrays. A step works on its
    // agents in grid order ("slots": the agents of a cell next to each other, cells row by row),
    // and what it reads of neighbours is copied into arrays by slot, so the neighbour search,
    // steering and the overlap passes read a few contiguous floats instead of whole agents.
    float cellSize_ = 1;
    Vector2 gridMin_;
    int gridW_ = 0, gridH_ = 0;
    std::vector<int> cellStart_, agentCell_;
    std::vector<int> slotAgent_;  // slot -> agent id
    std::vector<int> slotCell_;
    std::vector<float> slotX_, slotY_, slotRadius_;
    std::vector<Vector2> slotVel_;             // the velocity the step started with
    std::vector<unsigned char> slotStanding_;  // stopped, arrived or without a path
    std::vector<unsigned char> slotFirmness_;  // Firmness(), once steering is done
    std::vector<Vector2> slotCorrection_;      // an overlap pass's push
    // Neighbours: kMaxNeighbours entries per slot, in the order met.
    std::vector<int> slotNeighbours_;  // their slots
    std::vector<int> slotNeighbourCount_;
    std::vector<float> slotDist_;    // their squared distances
    std::vector<Vector2> slotAway_;  // the unit way from them (0 when on the same spot)
    std::vector<float> slotWeight_;  // how much steering gives way to them; < 0 not at all
};

}  // namespace engine
