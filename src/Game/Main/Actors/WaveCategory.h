#pragma once
// TWaveCategory: one wave as a designer describes it in a package: the family of splines its
// enemies fly along, the enemy category that spawns them, how many groups come and how many
// enemies each group holds, and the starting values and per-group increments of the time between
// groups and of the speed, scale and spline index with which the enemies fly. A wave spawner
// names one and reads it at every trigger and every group; the wave's enemies read it while they
// fly. It only holds parameters: nothing spawns a wave category itself.
#include "Game/Engine/General/Category.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Core/Vector3.h"

#include <cstdint>

class TWaveEnemyCategory;
class TWaveSplinesAsset;

class TWaveCategory : public TCategory {
    TAV_DECLARE_CLASS(TWaveCategory);
    // "SplinesAsset", "EnemyCategory", "SpawnCountSerial", "SpawnCountParallel",
    // "InitialSpawnInterval", "IncrementSpawnInterval", "InitialSplineSpeed",
    // "IncrementSplineSpeed", "InitialSplineScale", "IncrementSplineScale", "InitialSplineIndex",
    // "IncrementSplineIndexSerial", "IncrementSplineIndexParallel", "IsCyclic", "BankingFactor"
    // and "FlowSpeedFactor".
    TAV_DECLARE_FIELDS();

public:
    TWaveCategory();
    ~TWaveCategory() override;


    // NULL when unset or gone.
    TWaveSplinesAsset* GetSplinesAsset() const;
    void SetSplinesAsset(TWaveSplinesAsset* pAsset);
    TWaveEnemyCategory* GetEnemyCategory() const;
    void SetEnemyCategory(TWaveEnemyCategory* pCategory);
    // Groups per trigger; 0 or less still gives one group.
    int32_t GetSpawnCountSerial() const { return m_nSpawnCountSerial; }
    void SetSpawnCountSerial(int32_t nCount) { m_nSpawnCountSerial = nCount; }
    // Enemies per group; 0 or less gives none.
    int32_t GetSpawnCountParallel() const { return m_nSpawnCountParallel; }
    void SetSpawnCountParallel(int32_t nCount) { m_nSpawnCountParallel = nCount; }
    // Seconds. The increment is added before the next group is timed, so the gap before group r
    // (from 1) is the initial interval plus r increments.
    float GetInitialSpawnInterval() const { return m_fInitialSpawnInterval; }
    void SetInitialSpawnInterval(float fInterval) { m_fInitialSpawnInterval = fInterval; }
    float GetIncrementSpawnInterval() const { return m_fIncrementSpawnInterval; }
    void SetIncrementSpawnInterval(float fIncrement) { m_fIncrementSpawnInterval = fIncrement; }
    // Spline parameter per second.
    float GetInitialSplineSpeed() const { return m_fInitialSplineSpeed; }
    void SetInitialSplineSpeed(float fSpeed) { m_fInitialSplineSpeed = fSpeed; }
    float GetIncrementSplineSpeed() const { return m_fIncrementSplineSpeed; }
    void SetIncrementSplineSpeed(float fIncrement) { m_fIncrementSplineSpeed = fIncrement; }
    // Per-axis scale of the spline positions of every enemy of the wave.
    const TVector3& GetInitialSplineScale() const { return m_vInitialSplineScale; }
    void SetInitialSplineScale(const TVector3& vScale) { m_vInitialSplineScale = vScale; }
    const TVector3& GetIncrementSplineScale() const { return m_vIncrementSplineScale; }
    void SetIncrementSplineScale(const TVector3& vIncrement) { m_vIncrementSplineScale = vIncrement; }
    // The first enemy's index, taken as it stands; the increments are wrapped into 0 to 1.
    float GetInitialSplineIndex() const { return m_fInitialSplineIndex; }
    void SetInitialSplineIndex(float fIndex) { m_fInitialSplineIndex = fIndex; }
    float GetIncrementSplineIndexSerial() const { return m_fIncrementSplineIndexSerial; }
    void SetIncrementSplineIndexSerial(float fIncrement) { m_fIncrementSplineIndexSerial = fIncrement; }
    float GetIncrementSplineIndexParallel() const { return m_fIncrementSplineIndexParallel; }
    void SetIncrementSplineIndexParallel(float fIncrement) { m_fIncrementSplineIndexParallel = fIncrement; }
    // A cyclic wave's enemies fly their splines round and round instead of leaving at the ends.
    bool GetIsCyclic() const { return m_bIsCyclic; }
    void SetIsCyclic(bool bIsCyclic) { m_bIsCyclic = bIsCyclic; }
    // Kept with the wave; the enemies do not bank by it.
    int32_t GetBankingFactor() const { return m_nBankingFactor; }
    void SetBankingFactor(int32_t nFactor) { m_nBankingFactor = nFactor; }
    // Share of the flow's speed added along the flow's forward axis to the enemies' heading.
    float GetFlowSpeedFactor() const { return m_fFlowSpeedFactor; }
    void SetFlowSpeedFactor(float fFactor) { m_fFlowSpeedFactor = fFactor; }

private:
    TRawPtr<TWaveSplinesAsset> m_pSplinesAsset;
    TRawPtr<TWaveEnemyCategory> m_pEnemyCategory;
    int32_t m_nSpawnCountSerial = 1;
    int32_t m_nSpawnCountParallel = 1;
    float m_fInitialSpawnInterval = 0.5f;
    float m_fIncrementSpawnInterval = 0.0f;
    float m_fInitialSplineSpeed = 0.05f;
    float m_fIncrementSplineSpeed = 0.0f;
    TVector3 m_vInitialSplineScale{1.0f, 1.0f, 1.0f};
    TVector3 m_vIncrementSplineScale{0.0f, 0.0f, 0.0f};
    float m_fInitialSplineIndex = 0.0f;
    float m_fIncrementSplineIndexSerial = 0.0f;
    float m_fIncrementSplineIndexParallel = 0.1f;
    bool m_bIsCyclic = false;
    int32_t m_nBankingFactor = 1000;
    float m_fFlowSpeedFactor = 0.5f;
};
