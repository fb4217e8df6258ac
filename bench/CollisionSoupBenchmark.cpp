// One collision-soup update a frame for 300 moving spheres and 20 resting turned boxes, every
// object paired with every other, against the same pair tests done by plain loops over libccd.
// The soup's frame is the game's: each owner sets its object up with its previous and current
// pose, then one update tests the pairs and hands the hits to the observers. The pairs test the
// shapes where the objects are now, as the game's observers choose, or swept along the frame's
// movement. 51 040 pairs a frame; a counter gives the hits of the first frames, to compare, and
// the program ends with the soup's time over the loops'.
#include "Game/SolidSupport/BoxCollisionObject.h"
#include "Game/SolidSupport/CollisionObserver.h"
#include "Game/SolidSupport/CollisionPair.h"
#include "Game/SolidSupport/CollisionSoup.h"
#include "Game/SolidSupport/SphereCollisionObject.h"
#include "MovingBodies.h"
#include "Ratios.h"
#include "TAV/Core/Factory.h"
#include "TAV/Core/FactoryRegistry.h"
#include "TAV/Core/InstanceWalks.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>

namespace {

using namespace MovingBodies;

// Counts the hits it hears of and accepts every pair.
class CountingObserver final : public ICollisionObserver {
public:
    CountingObserver(TCollisionObject* pObject, bool bSwept, int64_t& nHeard)
        : m_pObject(pObject), m_bSwept(bSwept), m_nHeard(nHeard)
    {
    }

    IGeneric* QueryInterface(uint32_t nClassId) override
    {
        return nClassId == ICollisionObserver::GetClassId() ? this : nullptr;
    }
    TInstance* GetInstance() override { return nullptr; }
    void OnCollision(TCollisionObject*) override { ++m_nHeard; }
    void OnLevelCollision(const TLevelCollisionInfo*) override {}
    TCollisionObject* GetCollisionObject() override { return m_pObject; }
    std::unique_ptr<TCollisionPair> CreateCollisionPair(TCollisionObject* pOther) override
    {
        auto pPair = std::make_unique<TCollisionPair>(pOther, m_pObject);
        pPair->bSwept1 = m_bSwept;
        pPair->bSwept2 = m_bSwept;
        return pPair;
    }

private:
    TCollisionObject* m_pObject;
    bool m_bSwept;
    int64_t& m_nHeard;
};

template <class T>
T* Create()
{
    return static_cast<T*>(T::GetFactory()->CreateInstance(0));
}

TCollisionObject* MakeObject(const Body& body)
{
    TCollisionObject* pObject = nullptr;
    if (body.bBox) {
        auto* pBox = Create<TBoxCollisionObject>();
        pBox->SetXSpan(body.halfExtents.x * 2.0f);
        pBox->SetYSpan(body.halfExtents.y * 2.0f);
        pBox->SetZSpan(body.halfExtents.z * 2.0f);
        pObject = pBox;
    } else {
        auto* pSphere = Create<TSphereCollisionObject>();
        pSphere->SetRadius(body.fRadius);
        pObject = pSphere;
    }
    pObject->Initialize(false);
    return pObject;
}

// The pose the owner of the body passes: its axes are the columns of the body's basis.
TMatrix Pose(const Body& body, const DT_Point3& position)
{
    const DT_Vector3* rows = body.basis.rows;
    TMatrix pose;
    pose.GetRight() = TVector3(rows[0].x, rows[1].x, rows[2].x);
    pose.GetUp() = TVector3(rows[0].y, rows[1].y, rows[2].y);
    pose.GetAt() = TVector3(rows[0].z, rows[1].z, rows[2].z);
    pose.GetPos() = TVector3(position.x, position.y, position.z);
    return pose;
}

struct SoupWorld {
    explicit SoupWorld(bool bSwept) : pSoup(Create<TCollisionSoup>())
    {
        for (const Body& body : scene.Bodies()) {
            TCollisionObject* pObject = MakeObject(body);
            pObject->SetObserver(&observers.emplace_back(pObject, bSwept, nHeard));
            pSoup->AddObject(pObject);
            objects.push_back(pObject);
        }
    }

    // Moves the bodies, sets their objects up, updates the soup and answers the pairs that hit.
    int64_t Frame()
    {
        scene.Step();
        for (size_t i = 0; i < objects.size(); ++i) {
            const Body& body = scene.Bodies()[i];
            objects[i]->SetupForSimulation(Pose(body, body.previous), Pose(body, body.current));
        }
        nHeard = 0;
        pSoup->Update();
        return nHeard / 2; // each side of a pair hears of the hit
    }

    Scene scene;
    TCollisionSoup* pSoup;
    std::vector<TCollisionObject*> objects;
    std::deque<CountingObserver> observers;
    int64_t nHeard = 0;
};

void RunSoupFrames(benchmark::State& state, bool bSwept)
{
    CreateAllFactories();
    RunFrames<SoupWorld>(state, bSwept);
    DestroyInstances(ALL_CONTEXTS);
    TerminateAllFactories();
}

void BM_SoupCurrentPoses(benchmark::State& state) { RunSoupFrames(state, false); }
void BM_SoupSwept(benchmark::State& state) { RunSoupFrames(state, true); }
void BM_CcdCurrentPoses(benchmark::State& state) { RunFrames<CcdWorld>(state, false); }
void BM_CcdSwept(benchmark::State& state) { RunFrames<CcdWorld>(state, true); }

BENCHMARK(BM_SoupCurrentPoses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CcdCurrentPoses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoupSwept)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CcdSwept)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchRatios::RunAndPrint(argc, argv,
                                    {{"soup / all-pairs loops, current poses", "BM_SoupCurrentPoses", "BM_CcdCurrentPoses", "<= 0.5"},
                                     {"soup / all-pairs loops, swept", "BM_SoupSwept", "BM_CcdSwept", "<= 0.5"}});
}
