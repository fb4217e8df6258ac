/*
 * Offers a wave's parameters in two ways under the same names: as properties, which go through the
 * getters and setters and declare requirements and lower bounds, and as named fields, which
 * exchange the members directly. The setters store what they are given, so a bound declared on a
 * property does not protect code that reads the member later. A parameter added to one list has to
 * be added to the other to be both editable and exchanged.
 */
#include "Game/Main/Actors/WaveCategory.h"

#include "Game/Main/Actors/WaveEnemyCategory.h"
#include "Game/Main/Actors/WaveSplinesAsset.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TWaveCategory, TCategory, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_FIELDS(TWaveCategory, TCategory);

TAV_PROPERTIES(TWaveCategory) {
    TAV_REQUIRED_PROPERTY(POINTER, "SplinesAsset", GetSplinesAsset, SetSplinesAsset);
    TAV_REQUIRED_PROPERTY(POINTER, "EnemyCategory", GetEnemyCategory, SetEnemyCategory);
    // SetSpawnCountSerial does not clamp, so readers of the count still have to cope with 0 or
    // less.
    TAV_RANGED_PROPERTY(INTEGER, "SpawnCountSerial", AtLeast(1), GetSpawnCountSerial, SetSpawnCountSerial);
    TAV_RANGED_PROPERTY(INTEGER, "SpawnCountParallel", AtLeast(1), GetSpawnCountParallel, SetSpawnCountParallel);
    TAV_RANGED_PROPERTY(REAL, "InitialSpawnInterval", AtLeast(0), GetInitialSpawnInterval, SetInitialSpawnInterval);
    // Has no lower bound, as a negative increment makes groups come faster: from 0.5 with -0.1,
    // the gap before group 3 is 0.2 seconds.
    TAV_PROPERTY(REAL, "IncrementSpawnInterval", GetIncrementSpawnInterval, SetIncrementSpawnInterval);
    TAV_PROPERTY(REAL, "InitialSplineSpeed", GetInitialSplineSpeed, SetInitialSplineSpeed);
    TAV_PROPERTY(REAL, "IncrementSplineSpeed", GetIncrementSplineSpeed, SetIncrementSplineSpeed);
    TAV_PROPERTY(VECTOR, "InitialSplineScale", GetInitialSplineScale, SetInitialSplineScale);
    TAV_PROPERTY(VECTOR, "IncrementSplineScale", GetIncrementSplineScale, SetIncrementSplineScale);
    // Scaled by the number of splines when an enemy chooses its path: 0.25 of 10 splines is 2.5,
    // halfway between splines 2 and 3.
    TAV_PROPERTY(REAL, "InitialSplineIndex", GetInitialSplineIndex, SetInitialSplineIndex);
    TAV_PROPERTY(REAL, "IncrementSplineIndexSerial", GetIncrementSplineIndexSerial, SetIncrementSplineIndexSerial);
    TAV_PROPERTY(REAL, "IncrementSplineIndexParallel", GetIncrementSplineIndexParallel, SetIncrementSplineIndexParallel);
    TAV_PROPERTY(BOOLEAN, "IsCyclic", GetIsCyclic, SetIsCyclic);
    TAV_PROPERTY(INTEGER, "BankingFactor", GetBankingFactor, SetBankingFactor);
    // Changes only which way the enemies face, not where they are: a factor of 0.5 at flow speed
    // 10 adds 5 along the flow's forward axis to the spline tangent.
    TAV_PROPERTY(REAL, "FlowSpeedFactor", GetFlowSpeedFactor, SetFlowSpeedFactor);
}

TWaveCategory::TWaveCategory() = default;
TWaveCategory::~TWaveCategory() = default;

template <class TArchive>
void TWaveCategory::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "SplinesAsset", m_pSplinesAsset);
    ExchangeNamedValue(pArchive, "EnemyCategory", m_pEnemyCategory);
    ExchangeNamedValue(pArchive, "SpawnCountSerial", m_nSpawnCountSerial);
    ExchangeNamedValue(pArchive, "SpawnCountParallel", m_nSpawnCountParallel);
    ExchangeNamedValue(pArchive, "InitialSpawnInterval", m_fInitialSpawnInterval);
    ExchangeNamedValue(pArchive, "IncrementSpawnInterval", m_fIncrementSpawnInterval);
    ExchangeNamedValue(pArchive, "InitialSplineSpeed", m_fInitialSplineSpeed);
    ExchangeNamedValue(pArchive, "IncrementSplineSpeed", m_fIncrementSplineSpeed);
    ExchangeNamedValue(pArchive, "InitialSplineScale", m_vInitialSplineScale);
    ExchangeNamedValue(pArchive, "IncrementSplineScale", m_vIncrementSplineScale);
    ExchangeNamedValue(pArchive, "InitialSplineIndex", m_fInitialSplineIndex);
    ExchangeNamedValue(pArchive, "IncrementSplineIndexSerial", m_fIncrementSplineIndexSerial);
    ExchangeNamedValue(pArchive, "IncrementSplineIndexParallel", m_fIncrementSplineIndexParallel);
    ExchangeNamedValue(pArchive, "IsCyclic", m_bIsCyclic);
    ExchangeNamedValue(pArchive, "BankingFactor", m_nBankingFactor);
    ExchangeNamedValue(pArchive, "FlowSpeedFactor", m_fFlowSpeedFactor);
}

// Can turn null between two calls, so users test it each time; a wave enemy that finds no asset as
// it initialises gets no path.
TWaveSplinesAsset* TWaveCategory::GetSplinesAsset() const { return m_pSplinesAsset.GetLivePtr(); }
void TWaveCategory::SetSplinesAsset(TWaveSplinesAsset* pAsset) { m_pSplinesAsset.Assign(pAsset); }
TWaveEnemyCategory* TWaveCategory::GetEnemyCategory() const { return m_pEnemyCategory.GetLivePtr(); }
void TWaveCategory::SetEnemyCategory(TWaveEnemyCategory* pCategory) { m_pEnemyCategory.Assign(pCategory); }
