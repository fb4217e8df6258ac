#pragma once
// TPickupSpawner: decides, each time an enemy is destroyed, whether the enemy leaves a pickup
// behind and of which kind, and spawns it where the enemy was. It holds a chance and a list of
// pickup categories, chosen at random or in turn. Every enemy that refers to the same spawner
// draws from it: the serial choice cycles through the list across all of their drops.
//
// Chances are drawn with the program's one 15-bit random generator: a drop happens when the
// number drawn is at most chance x 32767. A spawner without categories drops nothing.
#include "Game/Main/Actors/PickupCategory.h"
#include "Kits/RenderWare/RwVector.h"
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/ReferenceList.h"

#include <cstdint>

enum EPickupSpawnerType : int32_t {
    PICKUP_SPAWNER_RANDOM = 0, // a uniformly drawn category of the list
    PICKUP_SPAWNER_SERIAL = 1, // the categories in list order, cyclically
};

class TPickupSpawner : public TInstance {
    TAV_DECLARE_CLASS(TPickupSpawner);
    // "SpawnChance", "PickupCategoryList", "SpawnerType" and "CurrentSpawnIndex".
    TAV_DECLARE_FIELDS();

public:
    // With the chance factor x "SpawnChance", spawns a pickup of the next category at the world
    // position, placed in the frame of the running level's game plane. Nothing without a
    // category, or without a running level and its game plane.
    void TrySpawn(RwV3d vPosition, float fFactor);
    // The category of the next drop; a serial choice advances "CurrentSpawnIndex". NULL for an
    // empty list.
    virtual TPickupCategory* ChoosePickupCategory();

    float GetSpawnChance() const { return m_fSpawnChance; }
    void SetSpawnChance(float fChance) { m_fSpawnChance = fChance; }
    TReferenceList<TPickupCategory>& GetPickupCategoryList() { return m_PickupCategoryList; }
    EPickupSpawnerType GetSpawnerType() const { return m_eSpawnerType; }
    void SetSpawnerType(EPickupSpawnerType eType) { m_eSpawnerType = eType; }
    int32_t GetCurrentSpawnIndex() const { return m_nCurrentSpawnIndex; }
    void SetCurrentSpawnIndex(int32_t nIndex) { m_nCurrentSpawnIndex = nIndex; }

private:
    float m_fSpawnChance = 1.0f;
    TReferenceList<TPickupCategory> m_PickupCategoryList;
    EPickupSpawnerType m_eSpawnerType = PICKUP_SPAWNER_SERIAL;
    int32_t m_nCurrentSpawnIndex = 0;
};
