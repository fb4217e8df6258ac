// The demo's game data with a link of its chain to the level emptied by hand: the load names the
// emptied line, the game level then says at the game data's line that there is no level to play,
// and the game stops (the program ends with status 1). No trap of the load lies outside a package
// line.
#include "Game/Main/Application/Application.h"
#include "Game/Main/DemoData.h"
#include "Support/AssertionCapture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct EmptiedLink {
    const char* pFrom;
    const char* pTo;
    // The first line of the load: the emptied link, named at its line.
    const char* pNamed;
};

const EmptiedLink EMPTIED_LINKS[] = {
    // The one-player game data's only current player.
    {"<CurPlayerProfileList>\n\t\t\t<Player>REF:Player1.Application</Player>\n\t\t</CurPlayerProfileList>",
     "<CurPlayerProfileList>\n\t\t\t<Player></Player>\n\t\t</CurPlayerProfileList>",
     "GameData.Application: CurPlayerProfileList: the item is empty"},
    // Player 1's, whose input settings stand before it.
    {"InputSettings1.Application</InputSettings>\n\t\t<SoundSettings>REF:SoundSettings.Application</SoundSettings>"
     "\n\t\t<GameSettings>REF:GameSettings.Application</GameSettings>",
     "InputSettings1.Application</InputSettings>\n\t\t<SoundSettings>REF:SoundSettings.Application</SoundSettings>"
     "\n\t\t<GameSettings></GameSettings>",
     "Player1.Application: GameSettings is not set"},
    {"<LastLevel>REF:Level01.Application</LastLevel>", "<LastLevel></LastLevel>",
     "GameSettings.Application: LastLevel is not set"},
};

void PrintTo(const EmptiedLink& link, std::ostream* pStream) { *pStream << link.pNamed; }

class NoLevelToPlayTest : public DemoDataTest, public testing::WithParamInterface<EmptiedLink> {};

TEST_P(NoLevelToPlayTest, AnEmptiedLinkToTheLevelIsNamedAndTheGameStops)
{
    const EmptiedLink& link = GetParam();
    ASSERT_NO_FATAL_FAILURE(TestSupport::EditDemoFile(m_Drive, "Data/_packages/_Application_Xbox.xmp", link.pFrom, link.pTo));
    TestSupport::ExpectAssertions traps;
    TestSupport::LoadDemoPackages();
    std::string sMessages;
    for (const TestSupport::CapturedAssertion& trap : traps.Captured()) {
        EXPECT_NE(std::string::npos, trap.sExpression.find(".xmp (")) << trap.sExpression << ": " << trap.sMessage;
        sMessages += trap.sMessage + "\n";
    }
    EXPECT_EQ(0u, sMessages.find(link.pNamed)) << sMessages;
    EXPECT_NE(std::string::npos,
              sMessages.find("GameData.Application: the first current player's game settings name no level: there is "
                             "no level to play\n"))
        << sMessages;
    ASSERT_NE(nullptr, TApplication::GetSingleton());
    EXPECT_TRUE(TApplication::GetSingleton()->HasUnreadablePackage());
}

INSTANTIATE_TEST_SUITE_P(DemoGameData, NoLevelToPlayTest, testing::ValuesIn(EMPTIED_LINKS));

} // namespace
