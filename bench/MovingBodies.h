#pragma once
// The moving bodies of the collision benchmarks: 300 spheres that fly straight and bounce off the
// walls of a cube, and 20 resting turned boxes, the same in every run; the same pair tests done
// by plain loops over libccd, with hand-written support functions and libccd's defaults; and the
// frame loop that also counts the hits of the first frames, to compare two ways of testing.
#include "Kits/Solid/SolidTypes.h"

#include <benchmark/benchmark.h>
#include <ccd/ccd.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace MovingBodies {

constexpr int SPHERE_COUNT = 300;
constexpr int BOX_COUNT = 20;
constexpr float ARENA = 25.0f; // half the edge of the cube the spheres bounce around in
constexpr DT_Scalar MARGIN = 0.0001f;
constexpr int CHECK_FRAMES = 20;

struct Body {
    DT_Point3 previous;
    DT_Point3 current;
    DT_Vector3 velocity;
    DT_Matrix3x3 basis;
    DT_Vector3 halfExtents; // boxes
    float fRadius = 0.0f;   // spheres
    bool bBox = false;
};

// The same bodies, moving the same way, for both kinds of test.
class Scene {
public:
    Scene()
    {
        std::mt19937 random(320);
        auto uniform = [&](float fLow, float fHigh) { return std::uniform_real_distribution<float>(fLow, fHigh)(random); };
        for (int i = 0; i < SPHERE_COUNT + BOX_COUNT; ++i) {
            Body body;
            body.current = {uniform(-ARENA, ARENA), uniform(-ARENA, ARENA), uniform(-ARENA, ARENA)};
            body.previous = body.current;
            if (i < SPHERE_COUNT) {
                body.fRadius = uniform(0.2f, 1.0f);
                body.velocity = {uniform(-0.6f, 0.6f), uniform(-0.6f, 0.6f), uniform(-0.6f, 0.6f)};
            } else {
                const float a = uniform(-3.1f, 3.1f);
                body.basis = DT_MatrixFromColumns({std::cos(a), std::sin(a), 0.0f}, {-std::sin(a), std::cos(a), 0.0f},
                                                  {0.0f, 0.0f, 1.0f});
                body.halfExtents = {uniform(1.0f, 4.0f), uniform(1.0f, 4.0f), uniform(1.0f, 4.0f)};
                body.bBox = true;
            }
            m_Bodies.push_back(body);
        }
    }

    // One frame of movement: spheres fly straight and bounce off the arena's walls.
    void Step()
    {
        for (Body& body : m_Bodies) {
            body.previous = body.current;
            float* position = &body.current.x;
            float* velocity = &body.velocity.x;
            for (int k = 0; k < 3; ++k) {
                position[k] += velocity[k];
                if (std::fabs(position[k]) > ARENA) {
                    velocity[k] = -velocity[k];
                }
            }
        }
    }

    const std::vector<Body>& Bodies() const { return m_Bodies; }

private:
    std::vector<Body> m_Bodies;
};

template <typename World>
inline void RunFrames(benchmark::State& state, bool bSwept)
{
    // The hits of the first frames, the same for both kinds of test when they agree.
    World check(bSwept);
    int64_t nCheckHits = 0;
    for (int i = 0; i < CHECK_FRAMES; ++i) {
        nCheckHits += check.Frame();
    }
    World world(bSwept);
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.Frame());
    }
    state.counters["hits in check frames"] = double(nCheckHits);
}

struct CcdBody {
    const Body* pBody;
    bool bSwept;
};

inline ccd_vec3_t Double(const DT_Vector3& v) { return {{v.x, v.y, v.z}}; }

inline void CcdSupport(const void* pObject, const ccd_vec3_t* pDir, ccd_vec3_t* pPoint)
{
    const CcdBody& ccdBody = *static_cast<const CcdBody*>(pObject);
    const Body& body = *ccdBody.pBody;
    const double dLength = std::sqrt(ccdVec3Len2(pDir));
    if (body.bBox) {
        const DT_Vector3* rows = body.basis.rows;
        const double local[3] = {rows[0].x * pDir->v[0] + rows[1].x * pDir->v[1] + rows[2].x * pDir->v[2],
                                 rows[0].y * pDir->v[0] + rows[1].y * pDir->v[1] + rows[2].y * pDir->v[2],
                                 rows[0].z * pDir->v[0] + rows[1].z * pDir->v[1] + rows[2].z * pDir->v[2]};
        const double corner[3] = {local[0] < 0.0 ? -body.halfExtents.x : body.halfExtents.x,
                                  local[1] < 0.0 ? -body.halfExtents.y : body.halfExtents.y,
                                  local[2] < 0.0 ? -body.halfExtents.z : body.halfExtents.z};
        for (int k = 0; k < 3; ++k) {
            pPoint->v[k] = rows[k].x * corner[0] + rows[k].y * corner[1] + rows[k].z * corner[2];
        }
    } else {
        ccdVec3Copy(pPoint, pDir);
        ccdVec3Scale(pPoint, body.fRadius / dLength);
    }
    ccd_vec3_t margin = *pDir;
    ccdVec3Scale(&margin, MARGIN / dLength);
    ccdVec3Add(pPoint, &margin);
    ccd_vec3_t position = Double(body.current);
    if (ccdBody.bSwept) {
        const ccd_vec3_t previous = Double(body.previous);
        if (ccdVec3Dot(&previous, pDir) > ccdVec3Dot(&position, pDir)) {
            position = previous;
        }
    }
    ccdVec3Add(pPoint, &position);
}

struct CcdWorld {
    explicit CcdWorld(bool bSwept)
    {
        for (const Body& body : scene.Bodies()) {
            bodies.push_back({&body, bSwept});
        }
        CCD_INIT(&ccd);
        ccd.support1 = CcdSupport;
        ccd.support2 = CcdSupport;
    }

    int64_t Frame()
    {
        scene.Step();
        int64_t nHits = 0;
        for (size_t i = 0; i < bodies.size(); ++i) {
            for (size_t j = i + 1; j < bodies.size(); ++j) {
                nHits += ccdGJKIntersect(&bodies[i], &bodies[j], &ccd);
            }
        }
        return nHits;
    }

    Scene scene;
    std::vector<CcdBody> bodies;
    ccd_t ccd;
};

} // namespace MovingBodies
