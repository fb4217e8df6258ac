// What the fighter's and the weapons' classes declare: their factories and handler tables, the names their code
// looks up, their properties in declaration order with their types, accepted classes and
// setters, and what their packages carry.
#include "Game/Main/Actors/BulletCategory.h"
#include "Game/Main/Actors/BulletTargetHandler.h"
#include "Game/Main/Actors/EnemyActor.h"
#include "Game/Main/Actors/FighterActor.h"
#include "Game/Main/Actors/FighterShootingBehavior.h"
#include "Game/Main/Actors/InputControllerFighter.h"
#include "Game/Main/Actors/MutationLevel.h"
#include "Game/Main/Actors/RocketActor.h"
#include "Game/Main/Actors/RocketTargetingController.h"
#include "TAV/ActivityFramework/ActivityFixture.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Factory.h"
#include "TAV/Core/FactoryOf.h"
#include "TAV/Core/InstanceNames.h"
#include "TAV/Design/FactoryNode.h"
#include "TAV/Design/PropertyDeclaration.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using WeaponsDeclarationsTest = ActivityTest;

// One row for each class whose method table holds exactly one handler. TFighterActor is checked
// apart in TheFightersProperties, without a look at its handlers.
struct TFactoryCase {
    TFactory* pFactory;
    const char* pName;
    TFactory* pParent;
    int32_t nPriority;
    // The one handler of the method table, of type "MActorDestructed".
    const char* pHandler;
};

// Checks what the factories say of themselves, then the names the code looks up, then what Cast
// answers for live instances. A class that gains a second handler fails the count here and needs a
// wider table.
TEST_F(WeaponsDeclarationsTest, FactoriesAndHandlerTables)
{
    const TFactoryCase aCases[] = {
        {TBulletTargetHandler::GetFactory(), "TBulletTargetHandler", GetFactoryOf<TInstance>(), 0, "OnEnemyDestructed"},
        {TFighterShootingBehavior::GetFactory(), "TFighterShootingBehavior", TActivityContainer::GetFactory(), 2000000,
         "OnOldTargetDestructed"},
        {TRocketTargetingController::GetFactory(), "TRocketTargetingController", TActorController::GetFactory(), 100,
         "OnTargetDestructed"},
        {TRocketActor::GetFactory(), "TRocketActor", TPhysicalActor::GetFactory(), 1000, "OnTargetDestructed"},
    };
    for (const TFactoryCase& c : aCases) {
        SCOPED_TRACE(c.pName);
        EXPECT_STREQ(c.pName, c.pFactory->GetName());
        EXPECT_EQ(c.pParent, c.pFactory->GetParent());
        EXPECT_EQ(c.nPriority, c.pFactory->GetPriority());
        EXPECT_EQ(FACTORY_MODE_HEAP, c.pFactory->GetMode());
        // A round trip from the name to its id and back: the class name must be known to the name
        // table, not only to the factory.
        EXPECT_STREQ(c.pName, GetNameOfId(StaticNameId(c.pName)));
        // Must stop the test on failure, since the first entry of the table is read straight
        // after.
        ASSERT_EQ(1, c.pFactory->GetMethodCount());
        EXPECT_STREQ(c.pHandler, c.pFactory->GetMethods()[0].m_pName);
        EXPECT_STREQ("MActorDestructed", c.pFactory->GetMethods()[0].m_pSignature);
    }
    EXPECT_STREQ("SS_LoadRocket.sound", GetNameOfId(StaticNameId("SS_LoadRocket.sound")));

    // Each answers its own class id, and the observers their observer part.
    auto* pHandler = Create<TBulletTargetHandler>();
    auto* pController = Create<TRocketTargetingController>();
    EXPECT_EQ(pHandler, Cast<TBulletTargetHandler>(pHandler));
    // The observer part of an object may lie at another address than the object itself. The
    // static_cast gives the address the language computes for that part, and Cast has to answer
    // the same one.
    EXPECT_EQ(static_cast<ICollisionObserver*>(pHandler), Cast<ICollisionObserver>(pHandler));
    EXPECT_EQ(static_cast<ICollisionObserver*>(pController), Cast<ICollisionObserver>(pController));
    // A cast to the parent class must succeed as well as one to the class itself.
    EXPECT_EQ(pController, Cast<TActorController>(pController));
}

// One expected property. The id also says whether the declaration must be a pointer declaration at
// all, so a pointer row with an id of 0 would fail.
struct TPropertyCase {
    const char* pName;
    EPropertyType eType;
    uint32_t nAcceptedClassId; // 0: no pointer
};

// The class's own properties, in declaration order: its member list holds them last first.
void ExpectDeclared(const TMemberList* pMembers, const std::vector<TPropertyCase>& aExpected)
{
    // Inserting each node at the front turns the list round: members held as C, B, A come out as
    // A, B, C, which is the order in which the tables below are written.
    std::vector<TFactoryNode*> aOwn;
    for (TFactoryNode* pNode = pMembers->m_pFirst; pNode != nullptr; pNode = pNode->GetNext())
        aOwn.insert(aOwn.begin(), pNode);
    // Ends this helper before the loop could index past the shorter list. It also means that a
    // property added to a class fails here until its table has a row for it.
    ASSERT_EQ(aExpected.size(), aOwn.size());
    for (size_t i = 0; i < aOwn.size(); ++i) {
        const TPropertyCase& c = aExpected[i];
        SCOPED_TRACE(c.pName);
        EXPECT_STREQ(c.pName, aOwn[i]->GetName());
        EXPECT_EQ(c.eType, aOwn[i]->GetType());
        EXPECT_FALSE(aOwn[i]->IsReadOnly()) << "declared with getter and setter";
        // The cast gives null for declarations that are not pointers, and that must agree with the
        // row: an id other than 0 exactly when the cast succeeds. The accepted class is compared
        // only then.
        auto* pPointer = dynamic_cast<TPointerDeclaration*>(aOwn[i]);
        EXPECT_EQ(c.nAcceptedClassId != 0, pPointer != nullptr);
        if (pPointer != nullptr) {
            EXPECT_EQ(c.nAcceptedClassId, pPointer->GetAcceptedClassId());
        }
    }
}

// The order of the rows is part of the test: a property moved within its class fails at the first
// row that no longer matches, with that row's name in the trace.
TEST_F(WeaponsDeclarationsTest, TheTargetHandlersProperties)
{
    ExpectDeclared(TBulletTargetHandler::GetMemberList(),
                   {
                       {"Fighter", PROPERTY_POINTER, TFighterActor::GetClassId()},
                       {"NearestEnemy", PROPERTY_POINTER, TEnemyActor::GetClassId()},
                       {"WildVectorDistance", PROPERTY_REAL, 0},
                       {"FullMechanicBulletCategory", PROPERTY_POINTER, TBulletCategory::GetClassId()},
                       {"MechanicHybridBulletCategory", PROPERTY_POINTER, TBulletCategory::GetClassId()},
                       {"OrganicHybridBulletCategory", PROPERTY_POINTER, TBulletCategory::GetClassId()},
                       {"FullOrganicBulletCategory", PROPERTY_POINTER, TBulletCategory::GetClassId()},
                   });
}

// BulletFireRequest and OldTarget are declared like the rest, though WhatThePackagesCarry shows
// that they are not written. OldTarget accepts any TActor, where Fighter accepts only the
// fighter's class.
TEST_F(WeaponsDeclarationsTest, TheShootingBehavioursProperties)
{
    ExpectDeclared(TFighterShootingBehavior::GetMemberList(),
                   {
                       {"Fighter", PROPERTY_POINTER, TFighterActor::GetClassId()},
                       {"BulletTargetHandler", PROPERTY_POINTER, TBulletTargetHandler::GetClassId()},
                       {"RocketTargetingController", PROPERTY_POINTER, TRocketTargetingController::GetClassId()},
                       {"BulletFireRequest", PROPERTY_BOOLEAN, 0},
                       {"SecondaryWeaponActive", PROPERTY_BOOLEAN, 0},
                       {"OldTarget", PROPERTY_POINTER, TActor::GetClassId()},
                       {"AddRocketTimer", PROPERTY_REAL, 0},
                       {"AddRocketDelay", PROPERTY_REAL, 0},
                       {"NrRocketsToSpawn", PROPERTY_INTEGER, 0},
                       {"MaxRockets", PROPERTY_INTEGER, 0},
                       {"SSLoadRocket", PROPERTY_POINTER, TSoundSource::GetClassId()},
                   });
}

// The factory's values are checked here by hand, with the name of the explosion sound, because
// this class has no row in the factory table.
TEST_F(WeaponsDeclarationsTest, TheFightersProperties)
{
    const TFactory* pFactory = TFighterActor::GetFactory();
    EXPECT_STREQ("TFighterActor", pFactory->GetName());
    EXPECT_EQ(TPhysicalActor::GetFactory(), pFactory->GetParent());
    EXPECT_EQ(1000, pFactory->GetPriority());
    EXPECT_EQ(FACTORY_MODE_HEAP, pFactory->GetMode());
    EXPECT_STREQ("SS_Explosion01.sound", GetNameOfId(StaticNameId("SS_Explosion01.sound")));
    // Taken once for the three sound properties: EngineSound, ExplosionSound and PickupSound.
    const uint32_t nSound = TSoundSource::GetClassId();
    ExpectDeclared(TFighterActor::GetMemberList(),
                   {
                       {"InputController", PROPERTY_POINTER, TInputControllerFighter::GetClassId()},
                       {"PlayerIndex", PROPERTY_INTEGER, 0},
                       {"EngineSound", PROPERTY_POINTER, nSound},
                       {"ExplosionSound", PROPERTY_POINTER, nSound},
                       {"HitDisplayTime", PROPERTY_REAL, 0},
                       {"BlinkTime", PROPERTY_REAL, 0},
                       {"DeadTime", PROPERTY_REAL, 0},
                       {"CurHitTime", PROPERTY_REAL, 0},
                       {"CurBlinkTime", PROPERTY_REAL, 0},
                       {"CurDeadTime", PROPERTY_REAL, 0},
                       {"VisibilityToggle", PROPERTY_BOOLEAN, 0},
                       {"IsAlive", PROPERTY_BOOLEAN, 0},
                       {"IsCollision", PROPERTY_BOOLEAN, 0},
                       {"IsFiring", PROPERTY_BOOLEAN, 0},
                       {"IsInputControlled", PROPERTY_BOOLEAN, 0},
                       {"IsEnabled", PROPERTY_BOOLEAN, 0},
                       {"IsGodMode", PROPERTY_BOOLEAN, 0},
                       {"HasUnlimitedLives", PROPERTY_BOOLEAN, 0},
                       {"NumLivesLeft", PROPERTY_INTEGER, 0},
                       {"StartExplosion", PROPERTY_BOOLEAN, 0},
                       {"PickupSound", PROPERTY_POINTER, nSound},
                       {"MutationLevel", PROPERTY_POINTER, TMutationLevel::GetClassId()},
                   });
}

// Packages carry the links, the switch and the charge, not the frame's request or old target.
TEST_F(WeaponsDeclarationsTest, WhatThePackagesCarry)
{
    // A fresh instance is written, so the values expected below are also the defaults: a delay of
    // 0.3, at most 5 rockets, none to spawn.
    auto* pBehavior = Create<TFighterShootingBehavior>();
    // Set to true so that the request has something to write: its absence below cannot be put down
    // to a value that was still untouched.
    pBehavior->SetBulletFireRequest(true);
    const std::string sBehavior = WrittenProperties(pBehavior);
    // The lines must follow each other without a gap. BulletFireRequest is declared before
    // SecondaryWeaponActive and OldTarget after it, so the match already shows that neither is
    // written in its place.
    EXPECT_NE(std::string::npos,
              sBehavior.find("Fighter=NULL\nBulletTargetHandler=NULL\nRocketTargetingController=NULL\n"
                             "SecondaryWeaponActive=false\nAddRocketTimer=0\nAddRocketDelay=0.3\n"
                             "NrRocketsToSpawn=0\nMaxRockets=5\nSSLoadRocket=NULL\n"))
        << sBehavior;
    // Rules the request out in the rest of the text as well.
    EXPECT_EQ(std::string::npos, sBehavior.find("BulletFireRequest"));

    const std::string sHandler = WrittenProperties(Create<TBulletTargetHandler>());
    // Position 0: nothing may be written ahead of the handler's own properties.
    EXPECT_EQ(0u, sHandler.find("Fighter=NULL\nNearestEnemy=NULL\nWildVectorDistance=700\n")) << sHandler;
    // The method table follows the last property directly, so the handler's name comes right after
    // the fourth bullet category.
    EXPECT_NE(std::string::npos, sHandler.find("FullOrganicBulletCategory=NULL\nOnEnemyDestructed")) << sHandler;

    const std::string sController = WrittenProperties(Create<TRocketTargetingController>());
    // The text stops at "REF:" because what follows names the particular triangle. The prefix is
    // enough to show that the controller has one from its creation, where its other links are
    // NULL. The target starts at 0.5, 0.5.
    EXPECT_NE(std::string::npos,
              sController.find("Visible=false\nTargetRectangle=NULL\nTargetPosX=0.5\nTargetPosY=0.5\n"
                               "TargetSpeedX=1\nTargetSpeedY=1\nTarget=NULL\nSSTargetLock=NULL\nCollTriangle=REF:"))
        << sController;

    const std::string sRocket = WrittenProperties(Create<TRocketActor>());
    // The rocket's text is matched in two blocks, so other lines may stand between them; within
    // each block the lines must be adjacent.
    EXPECT_NE(std::string::npos, sRocket.find("Emitter=NULL\nTarget=NULL\nLifeTime=6\nInitialAngle=0\n")) << sRocket;
    EXPECT_NE(std::string::npos, sRocket.find("Velocity=1\nSoundSource=NULL\nForwardSpeed=1\nMaxSideSpeed=0.4\n"
                                              "MaxAngleSpeedScale=0.3\nMaxXAngle=50\nMaxYAngle=50\n"))
        << sRocket;
    // The newline and the equals sign pin a whole property name: "\nCurTime=" is not found inside
    // a longer name that merely ends in CurTime.
    for (const char* pTransient : {"CurTime", "TimeToTarget", "SideMovement"})
        EXPECT_EQ(std::string::npos, sRocket.find(std::string("\n") + pTransient + "=")) << pTransient;
}

} // namespace
