/*
 * Holds the volley settings of one enemy kind and builds its enemies in three passes over a shared
 * spawn record. PrepareInstance creates the parts that are missing, SetUpInstance wires them
 * together, and InitializeInstance starts the timer before the base initialises the rest. The
 * passes hand the parts on through the record's out_ fields, so they must run in that order on the
 * same record. The controller later reads the settings straight from this category, asking
 * CanFireSeries before it starts a series.
 */
#include "Game/Main/Actors/SmallEnemy01Category.h"

#include "Game/Engine/ActorSystem/Level.h"
#include "Game/Engine/General/Timer.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/SmallEnemy01Actor.h"
#include "Game/Main/Actors/SmallEnemy01ShootingController.h"
#include "Game/Main/Actors/SmallEnemy01SpawnArgs.h"
#include "Game/Main/Actors/StraightBulletCategory.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/ErrorReporter.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TSmallEnemy01Category, TWaveEnemyCategory, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_FIELDS(TSmallEnemy01Category, TWaveEnemyCategory);

TAV_PROPERTIES(TSmallEnemy01Category) {
    TAV_LIST_PROPERTY(TIME, "ShootingIntervals", GetShootingIntervals);
    TAV_LIST_PROPERTY(VECTOR, "TurretEnds", GetTurretEnds);
    TAV_PROPERTY(ANGLE, "FighterConeAngle", GetFighterConeAngle, SetFighterConeAngle);
}

TSmallEnemy01Category::TSmallEnemy01Category() = default;
TSmallEnemy01Category::~TSmallEnemy01Category() = default;

template <class TArchive>
void TSmallEnemy01Category::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "ShootingIntervals", "Interval", m_aShootingIntervals);
    ExchangeNamedValue(pArchive, "TurretEnds", "Pos", m_aTurretEnds);
    // Kept in radians: the default 0.17453292 is 10 degrees to either side of the axis, so each of
    // the two cones is 20 degrees wide.
    ExchangeNamedValue(pArchive, "FighterConeAngle", AsAngle(m_fFighterConeAngle));
}

void TSmallEnemy01Category::Check(IErrorReporter* pReporter)
{
    TWaveEnemyCategory::Check(pReporter);
    TPropertyCheck check(pReporter, this);
    check.That("ShootingIntervals", !m_aShootingIntervals.empty(), "lists no interval");
    // More than four ends pass, but a volley uses the first four.
    check.That("TurretEnds", m_aTurretEnds.size() >= TURRET_COUNT, "lists fewer than 4 turret ends");
    // An unset bullet category passes this test, which reports a category of the wrong kind and
    // nothing else.
    check.That("BulletCategory", GetBulletCategory() == nullptr || Cast<TStraightBulletCategory>(GetBulletCategory()) != nullptr,
               "must be a TStraightBulletCategory");
}

bool TSmallEnemy01Category::CanFireSeries() const
{
    // The same two conditions that Check reports, tested again because a report does not keep the
    // category from being used.
    return !m_aShootingIntervals.empty() && m_aTurretEnds.size() >= TURRET_COUNT;
}

TSpawnArgs* TSmallEnemy01Category::CreateSpawnArgs() { return new TSmallEnemy01SpawnArgs; }

TSmallEnemy01SpawnArgs* TSmallEnemy01Category::SmallEnemyArgsOf(TSpawnArgs& args)
{
    // The cast is made on the address because a failed cast of a reference would throw instead of
    // giving NULL.
    return dynamic_cast<TSmallEnemy01SpawnArgs*>(&args);
}

void TSmallEnemy01Category::PrepareInstance(TSpawnArgs& args)
{
    // The timer has its own field: another kind of record has no room for it.
    TSmallEnemy01SpawnArgs* pArgs = SmallEnemyArgsOf(args);
    if (!TAV_ASSERT_MSG(pArgs != NULL, "not a small enemy 01 spawn record"))
        return;
    // A field that is already filled is kept, so a record used for another spawn needs Reset
    // first, or the new enemy would get the earlier one's parts. These fields are filled before
    // the base's pass so that it finds this kind's own classes in place.
    if (pArgs->out_pInstance == nullptr)
        pArgs->out_pInstance = TSmallEnemy01Actor::GetFactory()->CreateInstance(0);
    if (pArgs->out_pShootingController == nullptr)
        pArgs->out_pShootingController = TSmallEnemy01ShootingController::GetFactory()->CreateInstance(0);
    if (pArgs->out_pTimer == nullptr)
        pArgs->out_pTimer = Cast<TTimer>(TTimer::GetFactory()->CreateInstance(0));
    TWaveEnemyCategory::PrepareInstance(args);
}

void TSmallEnemy01Category::SetUpInstance(TSpawnArgs& args)
{
    TSmallEnemy01SpawnArgs* pArgs = SmallEnemyArgsOf(args);
    if (pArgs == nullptr)
        return;
    TWaveEnemyCategory::SetUpInstance(args);
    auto* pController = TypeCast<TSmallEnemy01ShootingController>(pArgs->out_pShootingController);
    if (!TAV_ASSERT(pArgs->out_pTimer != NULL))
        return;
    if (pController == nullptr) {
        // A controller of another kind has no use for the timer, which would then have no owner.
        MarkAsGarbage(pArgs->out_pTimer);
        // Emptied so that InitializeInstance, which tests this field, leaves the discarded timer
        // alone.
        pArgs->out_pTimer = nullptr;
        return;
    }
    // Ownership passes to the controller here; the record keeps a plain pointer for the clock
    // below and for InitializeInstance.
    pController->SetTimer(pArgs->out_pTimer);
    // What the controller sends comes back to it, and so to its state machine.
    pController->SetMessageReceiver(pController->GetReceiverInterface());
    TGameLevel* pLevel = TGameLevel::GetCurrent();
    pArgs->out_pTimer->SetClock(pLevel != nullptr ? pLevel->GetLevelClock() : nullptr);
}

void TSmallEnemy01Category::InitializeInstance(TSpawnArgs& args)
{
    TSmallEnemy01SpawnArgs* pArgs = SmallEnemyArgsOf(args);
    if (pArgs == nullptr)
        return;
    // The controller subscribes to the timer when it is initialised.
    if (pArgs->out_pTimer != nullptr)
        pArgs->out_pTimer->Initialize(false);
    TWaveEnemyCategory::InitializeInstance(args);
}
