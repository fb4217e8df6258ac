// Pair tests of 300 moving spheres and 20 resting turned boxes, every pair once a frame, through
// the collision kit and through plain loops over libccd. The kit's frames do what the collision
// objects do: build each object's transformed, segment and swept shapes anew, then test the pairs
// at their current poses (what the game's pairs select) or swept along the frame's movement. The
// plain loops test the same volumes with hand-written support functions and libccd's defaults.
// 51 040 pairs a frame; a counter gives the hits of the first frames, to compare the two.
#include "Kits/Solid/Intersect.h"
#include "Kits/Solid/Shapes.h"

#include <benchmark/benchmark.h>
#include <ccd/ccd.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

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

// ---- Through the kit ----

// A collision object's shapes for one frame, built as the objects build them.
struct KitObject {
    DT_ShapePtr pShape;
    DT_Transform pose;
    DT_ShapePtr pTransformed;
    DT_ShapePtr pSegment;
    DT_ShapePtr pSwept;
};

struct KitWorld {
    explicit KitWorld(bool bSwept) : bSwept(bSwept), objects(scene.Bodies().size())
    {
        for (size_t i = 0; i < objects.size(); ++i) {
            const Body& body = scene.Bodies()[i];
            objects[i].pShape = body.bBox ? DT_NewBox(body.halfExtents) : DT_NewSphere(body.fRadius);
        }
        separations.resize(objects.size() * (objects.size() - 1) / 2);
    }

    // Moves the bodies, rebuilds the shapes and answers the pairs that hit.
    int64_t Frame()
    {
        scene.Step();
        for (size_t i = 0; i < objects.size(); ++i) {
            const Body& body = scene.Bodies()[i];
            KitObject& object = objects[i];
            object.pSwept.reset();
            object.pSegment.reset();
            object.pTransformed.reset();
            object.pose = {body.basis, body.current};
            object.pTransformed = DT_NewTransformWrapper(*object.pShape, object.pose);
            object.pSegment = DT_NewLineSegment({body.previous.x - body.current.x, body.previous.y - body.current.y,
                                                 body.previous.z - body.current.z},
                                                {});
            object.pSwept = DT_NewMinkowskiSum(*object.pTransformed, *object.pSegment);
        }
        const DT_Transform identity;
        int64_t nHits = 0;
        size_t nPair = 0;
        for (size_t i = 0; i < objects.size(); ++i) {
            const DT_Convex& a = bSwept ? *objects[i].pSwept : *objects[i].pTransformed;
            for (size_t j = i + 1; j < objects.size(); ++j) {
                const DT_Convex& b = bSwept ? *objects[j].pSwept : *objects[j].pTransformed;
                nHits += DT_Intersect(identity, a, MARGIN, identity, b, MARGIN, separations[nPair++]);
            }
        }
        return nHits;
    }

    bool bSwept;
    Scene scene;
    std::vector<KitObject> objects;
    std::vector<DT_Vector3> separations;
};

template <typename World>
void RunFrames(benchmark::State& state, bool bSwept)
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

void BM_KitCurrentPoses(benchmark::State& state) { RunFrames<KitWorld>(state, false); }
void BM_KitSwept(benchmark::State& state) { RunFrames<KitWorld>(state, true); }

// ---- Plain loops over libccd ----

struct CcdBody {
    const Body* pBody;
    bool bSwept;
};

ccd_vec3_t Double(const DT_Vector3& v) { return {{v.x, v.y, v.z}}; }

void CcdSupport(const void* pObject, const ccd_vec3_t* pDir, ccd_vec3_t* pPoint)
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

void BM_CcdCurrentPoses(benchmark::State& state) { RunFrames<CcdWorld>(state, false); }
void BM_CcdSwept(benchmark::State& state) { RunFrames<CcdWorld>(state, true); }

BENCHMARK(BM_KitCurrentPoses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CcdCurrentPoses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitSwept)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CcdSwept)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
