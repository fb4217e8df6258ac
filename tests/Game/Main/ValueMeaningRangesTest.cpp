// Values whose meaning bounds them (a place on a path, a chance, a count of lives, a fade) are
// refused outside their bounds where a package gives them, at the value's line, and the
// property keeps what it had.
#include "Game/Engine/ActorSystem/Level.h"
#include "Game/Main/Actors/FighterActor.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Actors/PickupSpawner.h"
#include "Game/Main/SceneElements/FlowSplineTrigger.h"
#include "TAV/Core/MemoryArchive.h"
#include "TAV/Core/ObjectModelFixture.h"
#include "TAV/Design/FactoryNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class ValueMeaningRangesTest : public ObjectModelTest {};

// Each row reads a single property into a fresh instance through an in-memory archive, then
// compares the reader's error list and, for a taken value, the property's text.
TEST_F(ValueMeaningRangesTest, AValueOutsideWhatItMeansIsRefused)
{
    struct Case {
        // std::function lets lambdas of different closure types share one table.
        std::function<TInstance*()> fnCreate;
        const char* pProperty;
        const char* pText;
        const char* pRefusal; // empty: taken
    };
    // Nothing is created until the loop calls fnCreate, so rows with the same factory still get
    // separate instances and a value taken in one row can't become the "it stays" value of
    // another.
    const auto trigger = [] { return TFlowSplineTrigger::GetFactory()->CreateInstance(0); };
    const auto spawner = [] { return TPickupSpawner::GetFactory()->CreateInstance(0); };
    const auto fighter = [] { return TFighterActor::GetFactory()->CreateInstance(0); };
    const auto level = [] { return TGameLevel::GetFactory()->CreateInstance(0); };
    const auto plane = [] { return TGamePlaneActor::GetFactory()->CreateInstance(0); };
    // The bounds themselves are taken: Position 1, SpawnChance 0, NumLivesLeft 4. A refusal also
    // pins the value held before the read, so changing the initial NumLivesLeft from 3 breaks its
    // two refused rows.
    const Case aCases[] = {
        {trigger, "Position", "20", "20 is out of range: it must be from 0 to 1; it stays 0"},
        {trigger, "Position", "-0.5", "-0.5 is out of range: it must be from 0 to 1; it stays 0"},
        {trigger, "Position", "1", ""},
        {spawner, "SpawnChance", "50", "50 is out of range: it must be from 0 to 1; it stays 1"},
        {spawner, "SpawnChance", "0", ""},
        {fighter, "NumLivesLeft", "6", "6 is out of range: it must be from 0 to 4; it stays 3"},
        {fighter, "NumLivesLeft", "-80", "-80 is out of range: it must be from 0 to 4; it stays 3"},
        {fighter, "NumLivesLeft", "4", ""},
        {level, "FadeFactor", "2", "2 is out of range: it must be from 0 to 1; it stays 0"},
        {level, "FadeFactor", "0.5", ""},
        {plane, "CollisionSphereRadius", "-0.6", "-0.6 is out of range: it must be at least 0; it stays 0"},
        {plane, "CollisionSphereRadius", "0", ""},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(std::string(c.pProperty) + " " + c.pText);
        TInstance* pInstance = c.fnCreate();
        ASSERT_NE(nullptr, pInstance);
        const TestSupport::ArchiveNode root =
            TestSupport::ArchiveNode::Group("", {TestSupport::ArchiveNode::Value(c.pProperty, c.pText)});
        TestSupport::MemoryArchiveReader reader(root);
        reader.m_pInstance = pInstance;
        pInstance->ReadProperties(&reader);
        const std::string sRefusal = c.pRefusal;
        // The whole list is compared: a taken value must leave no error, a refused one exactly
        // this line and no second message.
        EXPECT_EQ(sRefusal.empty() ? std::vector<std::string>() : std::vector<std::string>{sRefusal}, reader.m_Errors);
        char sValue[64];
        // ToText is given no buffer size, so the text of a newly added property must fit in 64
        // characters with its terminator.
        FindMember(&pInstance->GetInstanceFactory()->GetMemberList(), c.pProperty)->ToText(pInstance, sValue);
        // A refused value is checked only through the message's "it stays" part. A taken one is
        // compared as text, so pText must be spelled the way ToText writes it.
        if (sRefusal.empty()) {
            EXPECT_EQ(c.pText, std::string(sValue));
        }
    }
}

} // namespace
