// The reference our navigation is measured against: Recast builds a navigation mesh of the same
// level, Detour plans the same paths, and DetourCrowd steps the same horde, as it comes and set
// up to do what ours does (README.md says what each does and does not do).
// Benchmark-only: the game never links these libraries.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/NavScenario.h"

namespace {

// A triangle list in the form Recast takes: three floats per vertex in verts, three vertex indices
// per triangle in tris. Both helpers append, so each takes its base index from verts before adding
// its own corners.
struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;

    // The triangles are wound so that their normals point up. Recast's slope test reads the
    // normal's y, so the opposite winding would leave the ground unwalkable.
    void Quad(float x0, float z0, float x1, float z1, float y) {
        int b = static_cast<int>(verts.size() / 3);
        float v[] = {x0, y, z0, x1, y, z0, x1, y, z1, x0, y, z1};
        for (float f : v)
            verts.push_back(f);
        int t[] = {b, b + 2, b + 1, b, b + 3, b + 2};
        for (int i : t)
            tris.push_back(i);
    }
    void Box(const navbench::Box& bx, float h) {
        float x0 = bx.cx - bx.sx / 2, x1 = bx.cx + bx.sx / 2;
        float z0 = bx.cz - bx.sz / 2, z1 = bx.cz + bx.sz / 2;
        int b = static_cast<int>(verts.size() / 3);
        float v[] = {x0, 0, z0, x1, 0, z0, x1, 0, z1, x0, 0, z1,
                     x0, h, z0, x1, h, z0, x1, h, z1, x0, h, z1};
        for (float f : v)
            verts.push_back(f);
        // Indices count from the box's own corners, 0 to 3 at the foot and 4 to 7 above them, and
        // b shifts them when stored: after a single Quad b is 4, so 4, 6, 5 becomes 8, 10, 9. The
        // sides are vertical, so the slope test leaves them unwalkable, and there is no bottom
        // face.
        int t[] = {4, 6, 5, 4, 7, 6,  // top
                   0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
        for (int i : t)
            tris.push_back(b + i);
    }
};

Geometry LevelGeometry(float h = navbench::kGroundHalf, int obstacles = navbench::kLevelObstacles) {
    Geometry g;
    g.Quad(-h, -h, h, h, 0);
    for (const navbench::Box& b : navbench::LevelBoxes(obstacles))
        g.Box(b, 3);
    return g;
}

const std::vector<std::int64_t> kObstacleCounts{13, 50, 100, 200};

// Owns the mesh and the query over it, and must not be copied, as both copies would free the same
// objects. The pointers start null, which Detour's free functions accept, so a level whose build
// failed can still be destroyed.
struct DetourLevel {
    dtNavMesh* nav = nullptr;
    dtNavMeshQuery* query = nullptr;
    ~DetourLevel() {
        // The query points at the mesh, so it goes first.
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(nav);
    }
};

// The usual single-tile build, with the settings Recast's own demo starts from.
bool Build(const Geometry& g, DetourLevel& out) {
    rcConfig cfg{};
    cfg.cs = 0.3f;
    cfg.ch = 0.2f;
    cfg.walkableSlopeAngle = 45;
    // Recast wants these in cells. Height and radius round up so that the mesh does not lead an
    // agent where it would not fit; climb rounds down so that it promises no step too high: 0.9
    // over 0.2 is 4.5, which becomes 4 cells, or 0.8.
    cfg.walkableHeight = static_cast<int>(std::ceil(navbench::kHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(0.9f / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(navbench::kRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas are in cells too: 64 cells of 0.3 by 0.3 make 5.76 square units.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch * 1;
    int nv = static_cast<int>(g.verts.size() / 3), nt = static_cast<int>(g.tris.size() / 3);
    rcCalcBounds(g.verts.data(), nv, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    // Zero is Recast's null area. rcMarkWalkableTriangles changes only the triangles flat enough
    // to walk on, so steep ones stay null.
    std::vector<unsigned char> areas(nt, 0);
    // ok chains the steps that can fail: after a failure the later guarded steps are skipped, but
    // control still runs down to the frees.
    bool ok = rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                                  cfg.ch);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nv, g.tris.data(), nt,
                            areas.data());
    ok = ok && rcRasterizeTriangles(&ctx, g.verts.data(), nv, g.tris.data(), areas.data(), nt,
                                    *solid, cfg.walkableClimb);
    // The filters change which spans count as walkable, so they belong after rasterising and
    // before the compact heightfield, which takes in only walkable spans.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    ok = ok && rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf);
    // Shrinking the walkable area by the radius lets Detour plan for an agent as if it were a
    // point. It comes before the regions, which are grown over what is left.
    ok = ok && rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    ok = ok && rcBuildDistanceField(&ctx, *chf);
    ok = ok && rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    ok = ok && rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
    ok = ok && rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
    ok = ok && rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                     cfg.detailSampleMaxError, *dmesh);
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (ok) {
        // rcBuildPolyMesh leaves the flags at zero, and Detour's default filter passes only
        // polygons that share a flag with its mask, so without this no path would be found.
        for (int i = 0; i < pmesh->npolys; ++i)
            pmesh->flags[i] = 1;
        dtNavMeshCreateParams p{};
        p.verts = pmesh->verts;
        p.vertCount = pmesh->nverts;
        p.polys = pmesh->polys;
        p.polyAreas = pmesh->areas;
        p.polyFlags = pmesh->flags;
        p.polyCount = pmesh->npolys;
        p.nvp = pmesh->nvp;
        p.detailMeshes = dmesh->meshes;
        p.detailVerts = dmesh->verts;
        p.detailVertsCount = dmesh->nverts;
        p.detailTris = dmesh->tris;
        p.detailTriCount = dmesh->ntris;
        // The agent's sizes are in world units here, not in the cells of cfg.
        p.walkableHeight = navbench::kHeight;
        p.walkableRadius = navbench::kRadius;
        p.walkableClimb = 0.9f;
        rcVcopy(p.bmin, pmesh->bmin);
        rcVcopy(p.bmax, pmesh->bmax);
        p.cs = cfg.cs;
        p.ch = cfg.ch;
        p.buildBvTree = true;
        ok = dtCreateNavMeshData(&p, &data, &dataSize);
    }
    // dtCreateNavMeshData has copied what it needs into data, so the intermediates go whether or
    // not the build worked.
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
    if (!ok) return false;
    out.nav = dtAllocNavMesh();
    // DT_TILE_FREE_DATA hands data over to the mesh, which frees it with the tile.
    if (dtStatusFailed(out.nav->init(data, dataSize, DT_TILE_FREE_DATA))) return false;
    out.query = dtAllocNavMeshQuery();
    return dtStatusSucceed(out.query->init(out.nav, 2048));
}

// The geometry is made once, outside the timing. The level is built and destroyed inside the loop,
// so the time covers freeing it as well.
void BM_RecastBuildLevel(benchmark::State& state) {
    Geometry g = LevelGeometry(navbench::kGroundHalf, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        DetourLevel level;
        if (!Build(g, level)) state.SkipWithError("Recast build failed");
    }
}
BENCHMARK(BM_RecastBuildLevel)->ArgsProduct({kObstacleCounts})->Unit(benchmark::kMicrosecond);

// Times a whole request: snapping both ends to the mesh, finding the corridor of polygons and
// pulling it straight into corners. The mesh is built beforehand, untimed.
void BM_DetourPathQuery(benchmark::State& state) {
    int obstacles = static_cast<int>(state.range(0));
    DetourLevel level;
    if (!Build(LevelGeometry(navbench::kGroundHalf, obstacles), level)) {
        state.SkipWithError("Recast build failed");
        return;
    }
    dtQueryFilter filter;
    const float ext[3] = {2, 4, 2};
    std::vector<navbench::Start> starts =
        navbench::AgentStarts(256, 9, navbench::kGroundHalf, obstacles);
    dtPolyRef polys[256];
    float straight[3 * 64];
    size_t i = 0, total = 0;
    for (auto _ : state) {
        // The mask fits the 256 starts, a power of two: after index 255 comes 0 again. Each path
        // runs to the start's mirror image through the origin, so (10, 4) goes to (-10, -4).
        const navbench::Start& s = starts[i++ & 255];
        float a[3] = {s.x, 0, s.z}, b[3] = {-s.x, 0, -s.z}, na[3], nb[3];
        dtPolyRef ra = 0, rb = 0;
        level.query->findNearestPoly(a, ext, &filter, &ra, na);
        level.query->findNearestPoly(b, ext, &filter, &rb, nb);
        int npolys = 0, nstraight = 0;
        level.query->findPath(ra, rb, na, nb, &filter, polys, &npolys, 256);
        // When an end finds no polygon, findPath fails and npolys stays 0; such a query adds no
        // corners.
        if (npolys > 0) {
            level.query->findStraightPath(na, nb, polys, npolys, straight, nullptr, nullptr,
                                          &nstraight, 64);
        }
        // findStraightPath lists both ends as well, so an unobstructed path counts as 2.
        total += nstraight;
        benchmark::DoNotOptimize(straight);
    }
    state.counters["corners"] = benchmark::Counter(static_cast<double>(total) / state.iterations());
}
BENCHMARK(BM_DetourPathQuery)->ArgsProduct({kObstacleCounts})->Unit(benchmark::kMicrosecond);

// How DetourCrowd is set up: as it comes (velocity-obstacle sampling, topology optimisation,
// turn anticipation, a neighbour reach of 12 radii), or doing what our crowd does: separation and
// taking the next corner in sight, with our crowd's neighbour reach, nothing else.
enum class Setup { Default, Alike };

// Walks n agents to and fro between their starts and the mirrored points, timing one crowd step
// per iteration. Starts and targets are set up and the warm-up is run before the timing.
void RunCrowd(benchmark::State& state, float half, Setup setup = Setup::Default) {
    int n = static_cast<int>(state.range(0));
    DetourLevel level;
    if (!Build(LevelGeometry(half), level)) {
        state.SkipWithError("Recast build failed");
        return;
    }
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(n, navbench::kRadius, level.nav);
    dtCrowdAgentParams ap{};
    ap.radius = navbench::kRadius;
    ap.height = navbench::kHeight;
    ap.maxAcceleration = navbench::kAcceleration;
    ap.maxSpeed = navbench::kSpeed;
    ap.collisionQueryRange = ap.radius * 12;
    ap.pathOptimizationRange = ap.radius * 30;
    ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                     DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    ap.obstacleAvoidanceType = 0;  // the parameters dtCrowd::init sets up
    ap.separationWeight = 2;
    if (setup == Setup::Alike) {
        // Our crowd looks at neighbours within the summed radii and 60 % more.
        ap.collisionQueryRange = 2 * ap.radius * 1.6f;
        // Turn anticipation, velocity-obstacle sampling and topology optimisation are off. The
        // reach above comes to 3.2 radii instead of 12.
        ap.updateFlags = DT_CROWD_OPTIMIZE_VIS | DT_CROWD_SEPARATION;
    }
    // ap's filter index is zeroed, so addAgent places agents with this same filter and these
    // extents, and targets are snapped to the mesh as the agents are.
    const dtQueryFilter* filter = crowd->getFilter(0);
    const float* ext = crowd->getQueryExtents();
    std::vector<int> ids;
    std::vector<navbench::Start> targets;
    // requestMoveTarget only records the wish; the path is planned during later updates, so the
    // cost of planning falls into the steps.
    auto send = [&](int idx, const navbench::Start& t) {
        float p[3] = {t.x, 0, t.z}, np[3];
        dtPolyRef ref = 0;
        level.query->findNearestPoly(p, ext, filter, &ref, np);
        crowd->requestMoveTarget(idx, ref, np);
    };
    for (const navbench::Start& s : navbench::AgentStarts(n, 5, half)) {
        float p[3] = {s.x, 0, s.z};
        int idx = crowd->addAgent(p, &ap);
        ids.push_back(idx);
        targets.push_back({-s.x, -s.z});
        send(idx, targets.back());
    }
    for (int i = 0; i < navbench::kWarmSteps; ++i)
        crowd->update(navbench::kDt, nullptr);
    for (auto _ : state) {
        for (size_t i = 0; i < ids.size(); ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(ids[i]);
            // An agent within 1 unit of its target is sent to the opposite point. With the target
            // at (-8, 6) and the agent at (-7.5, 6.4) the squared distance is 0.41, so the target
            // becomes (8, -6).
            float dx = ag->npos[0] - targets[i].x, dz = ag->npos[2] - targets[i].z;
            if (dx * dx + dz * dz > 1.0f) continue;
            targets[i] = {-targets[i].x, -targets[i].z};
            send(ids[i], targets[i]);
        }
        crowd->update(navbench::kDt, nullptr);
    }
    // Counts agents faster than 0.1 on the ground plane (0.01 squared), which shows whether the
    // horde was still walking when the timing ended.
    int moving = 0;
    for (int idx : ids) {
        const float* v = crowd->getAgent(idx)->vel;
        moving += v[0] * v[0] + v[2] * v[2] > 0.01f;
    }
    state.counters["moving"] = moving;
    state.SetItemsProcessed(state.iterations() * n);
    // The crowd works on level.nav, so it is freed before level goes out of scope.
    dtFreeCrowd(crowd);
}

// Every count on the same level: the horde gets denser as it grows.
void BM_DetourCrowdStep(benchmark::State& state) {
    RunCrowd(state, navbench::kGroundHalf);
}
// The iteration count is fixed because each iteration moves the horde on: every run then times the
// same stretch of the walk.
BENCHMARK(BM_DetourCrowdStep)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(navbench::kWalkSteps)
    ->Unit(benchmark::kMicrosecond);

// The same walk with DetourCrowd doing the work ours does.
void BM_DetourCrowdAlikeStep(benchmark::State& state) {
    RunCrowd(state, navbench::kGroundHalf, Setup::Alike);
}
BENCHMARK(BM_DetourCrowdAlikeStep)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(navbench::kWalkSteps)
    ->Unit(benchmark::kMicrosecond);

// The ground grows with the count, so the density stays that of 1 000 on the level.
void BM_DetourCrowdStepSpread(benchmark::State& state) {
    RunCrowd(state, navbench::SpreadGroundHalf(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_DetourCrowdStepSpread)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(navbench::kWalkSteps)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
