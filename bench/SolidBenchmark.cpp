// Pair tests of 300 moving spheres and 20 resting turned boxes, every pair once a frame, through
// the collision kit and through plain loops over libccd. The kit's frames do what the collision
// objects do: build each object's transformed, segment and swept shapes anew, then test the pairs
// at their current poses (what the game's pairs select) or swept along the frame's movement. The
// plain loops test the same volumes with hand-written support functions and libccd's defaults.
// 51 040 pairs a frame; a counter gives the hits of the first frames, to compare the two.
#include "Kits/Solid/Intersect.h"
#include "Kits/Solid/Shapes.h"
#include "MovingBodies.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace MovingBodies;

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

void BM_KitCurrentPoses(benchmark::State& state) { RunFrames<KitWorld>(state, false); }
void BM_KitSwept(benchmark::State& state) { RunFrames<KitWorld>(state, true); }

void BM_CcdCurrentPoses(benchmark::State& state) { RunFrames<CcdWorld>(state, false); }
void BM_CcdSwept(benchmark::State& state) { RunFrames<CcdWorld>(state, true); }

BENCHMARK(BM_KitCurrentPoses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CcdCurrentPoses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitSwept)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CcdSwept)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
