/*
 * Turns a destroyed enemy into a possible drop. TrySpawn draws against the chance, lets
 * ChoosePickupCategory pick from the list, converts the world position into the game plane's frame
 * and hands the filled-in record to the category's Spawn. The serial choice keeps its place in
 * m_nCurrentSpawnIndex between drops.
 */
#include "Game/Main/Actors/PickupSpawner.h"

#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Actors/PickupSpawnArgs.h"
#include "Platform/System/Random.h"
#include "TAV/Core/Cast.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <memory>

namespace {

const TEnumEntry s_aPickupSpawnerTypeEntries[] = {
    {"Random", PICKUP_SPAWNER_RANDOM},
    {"Serial", PICKUP_SPAWNER_SERIAL},
    {nullptr, 0},
};

const TEnumTable s_PickupSpawnerTypeTable = {"EPickupSpawnerType", 2, s_aPickupSpawnerTypeEntries};

// The world position in the frame of the game plane's scene element, under which pickups hang;
// false without a running level and its game plane.
bool ToGamePlaneFrame(const RwV3d& vWorld, RwV3d& vLocal)
{
    TGamePlaneActor* pGamePlane = TGameLevel::GetCurrentGamePlane();
    auto* pPlaneNode = pGamePlane != nullptr ? Cast<TSceneNode>(pGamePlane->GetSceneElement()) : nullptr;
    if (!TAV_ASSERT_MSG(pPlaneNode != NULL, "pickups are dropped on a running game plane"))
        return false;
    RwMatrix inverse;
    if (RwMatrixInvert(&inverse, pPlaneNode->GetWorldTransform()) == nullptr)
        return false;
    // The inverse of the plane's world matrix takes a world point into its frame: with an
    // unrotated, unscaled plane at (10, 0, 0), the point (12, 3, 0) becomes (2, 3, 0).
    RwV3dTransformPoints(&vLocal, &vWorld, 1, &inverse);
    return true;
}

} // namespace

TAV_IMPLEMENT_CLASS(TPickupSpawner, TInstance, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_FIELDS(TPickupSpawner, TInstance);

TAV_PROPERTIES(TPickupSpawner) {
    TAV_RANGED_PROPERTY(REAL, "SpawnChance", FromTo(0, 1), GetSpawnChance, SetSpawnChance);
    TAV_LIST_PROPERTY(POINTER, "PickupCategoryList", GetPickupCategoryList);
    TAV_ENUM_PROPERTY("SpawnerType", s_PickupSpawnerTypeTable, GetSpawnerType, SetSpawnerType);
    TAV_PROPERTY(INTEGER, "CurrentSpawnIndex", GetCurrentSpawnIndex, SetCurrentSpawnIndex);
}

template <class TArchive>
void TPickupSpawner::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "SpawnChance", m_fSpawnChance);
    ExchangeNamedValue(pArchive, "PickupCategoryList", "Item", m_PickupCategoryList);
    ExchangeNamedValue(pArchive, "SpawnerType", AsEnum(m_eSpawnerType, s_PickupSpawnerTypeTable));
    ExchangeNamedValue(pArchive, "CurrentSpawnIndex", m_nCurrentSpawnIndex);
}

void TPickupSpawner::TrySpawn(RwV3d vPosition, float fFactor)
{
    // For a factor of 0.5 and a chance of 0.5 the threshold is 0.25 x 32767, cut to 8191, so 8192
    // of the 32768 possible draws drop a pickup.
    const float fChance = fFactor * m_fSpawnChance;
    const int nRandom = Platform::Rand();
    // At most chance x 32767: chance 1 always drops, chance 0 still once in 32768 draws.
    const int nThreshold = static_cast<int>(fChance * 32767.0f);
    if (nRandom > nThreshold)
        return;
    // The choice comes before the position is converted, so a serial spawner moves on even when
    // there is no game plane and nothing drops.
    TPickupCategory* pCategory = ChoosePickupCategory();
    if (pCategory == nullptr)
        return;
    // The smart pointer frees the record on every return below; the spawned parts are not the
    // record's to delete.
    std::unique_ptr<TSpawnArgs> pArgs(static_cast<TCategory*>(pCategory)->CreateSpawnArgs());
    if (pArgs == nullptr)
        return;
    auto* pPickupArgs = static_cast<TPickupSpawnArgs*>(pArgs.get());
    // The pickup starts where the enemy was, oriented like the plane.
    RwMatrixSetIdentity(&pPickupArgs->in_Transform);
    if (!ToGamePlaneFrame(vPosition, pPickupArgs->in_Transform.pos))
        return;
    // The position was written straight into the matrix, so RenderWare must refresh the flags that
    // still mark it as an identity.
    RwMatrixUpdate(&pPickupArgs->in_Transform);
    pCategory->Spawn(*pPickupArgs);
}

TPickupCategory* TPickupSpawner::ChoosePickupCategory()
{
    const auto nCount = static_cast<uint32_t>(m_PickupCategoryList.size());
    // Nothing to choose from: no drop.
    if (nCount == 0)
        return nullptr;
    switch (m_eSpawnerType) {
    case PICKUP_SPAWNER_RANDOM:
        return m_PickupCategoryList[static_cast<uint32_t>(Platform::Rand()) % nCount];
    case PICKUP_SPAWNER_SERIAL: {
        // The modulo comes before the lookup, so a stored index beyond the list wraps: with three
        // categories, 3 picks entry 0 and leaves 1 for the next drop.
        const uint32_t nIndex = static_cast<uint32_t>(m_nCurrentSpawnIndex) % nCount;
        m_nCurrentSpawnIndex = static_cast<int32_t>(nIndex + 1);
        return m_PickupCategoryList[nIndex];
    }
    }
    TAV_ASSERT(false);
    return nullptr;
}
