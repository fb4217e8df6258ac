// The section script and its manager on the fixture's flow: registration, the restart at the end
// of the script, the jump to the next section, and the list of sections.
#include "Game/Main/SceneElements/FlowRunFixture.h"

#include "Support/AssertionCapture.h"
#include "Support/MatrixExpectations.h"
#include "Support/ReferenceEntries.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using TestSupport::ExpectVectorNear;

// "Later" names the same manager and is initialised after "Script": the manager follows it,
// whatever the package gave the manager. Its end handler came with a subscription to the first
// script's next event, which its initialisation drops.
TEST_F(FlowRunTest, TheManagerFollowsTheScriptInitialisedLast)
{
    LoadFlow("", "<TSectionScript ID='Later' Context='0'><SectionManager>REF:Manager</SectionManager>"
                 "<StartSection>REF:S3</StartSection>"
                 "<OnEndOfSectionScript><Delegate><Object>REF:Later</Object>"
                 "<Method>TSectionScript.OnEndOfSectionScript</Method></Delegate>"
                 "<Subscriptions><Event>REF:Script;TSectionScript.NextSectionScriptEvent</Event></Subscriptions>"
                 "</OnEndOfSectionScript></TSectionScript>\n");
    auto* pLater = Cast<TSectionScript>(FindInstanceByName("Later"));
    ASSERT_NE(nullptr, pLater);
    EXPECT_EQ(pLater, Manager()->GetSectionScript());
    EXPECT_EQ(Section("S3"), Manager()->GetStartSection());
    EXPECT_NE(nullptr, pLater->m_OnEndOfSectionScript.Find(&pLater->m_EndOfSectionScriptEvent));
    EXPECT_EQ(nullptr, pLater->m_OnEndOfSectionScript.Find(&Script()->m_NextSectionScriptEvent));
}

// Both are named as the package loads, at the script's line, and the script stands idle.
TEST_F(FlowRunTest, AScriptWithoutManagerOrStartSectionIsNamedAtLoad)
{
    TestSupport::ExpectAssertions expected;
    LoadFlow("", "<TSectionScript ID='Bare' Context='0'></TSectionScript>\n");
    ASSERT_EQ(2u, expected.Count()) << expected.Expressions();
    EXPECT_EQ("Bare: SectionManager is not set", expected.Captured()[0].sMessage);
    EXPECT_EQ("Bare: StartSection is not set", expected.Captured()[1].sMessage);
}

// A run of the flow: S1, S2, S3, and at S3's end the script begins again at S1, tracking at
// once from its start. The run repeats.
TEST_F(FlowRunTest, TheEndOfTheScriptRestartsTheRunInTheStartSection)
{
    LoadFlow("<Speed>2</Speed>");
    auto* pEnds = Create<TFlowEventLog>();
    pEnds->m_OnFlowEvent.Subscribe(&Script()->m_EndOfSectionScriptEvent);
    Start();
    TFlowMarker* pMarker = Marker();
    std::vector<TFlowSection*> aSections{pMarker->GetActiveSection()};
    for (int i = 0; i < 3000 && aSections.size() < 7; ++i) {
        Frame(0.1f);
        if (pMarker->GetActiveSection() != aSections.back())
            aSections.push_back(pMarker->GetActiveSection());
        if (aSections.size() == 4 && pEnds->m_aHeard.size() == 1 && pMarker->GetElapsedTrack() < 2.5f) {
            EXPECT_EQ(FLOW_STATE_DIRECTED_TRACKING, pMarker->GetFlowState());
            ExpectVectorNear({0, 0, pMarker->GetElapsedTrack()}, pMarker->GetFlowPosition(), 0.1f);
        }
    }
    TFlowSection* pS1 = Section("S1");
    TFlowSection* pS2 = Section("S2");
    TFlowSection* pS3 = Section("S3");
    EXPECT_EQ((std::vector<TFlowSection*>{pS1, pS2, pS3, pS1, pS2, pS3, pS1}), aSections);
    // The end was heard in S3 each time, before the script put the marker back.
    EXPECT_EQ((std::vector<TFlowSection*>{pS3, pS3}), pEnds->m_aSections);
}

// The jump moves a directed section's marker on to its spline's next section without a blend;
// in a free section, or without a next section, nothing happens.
TEST_F(FlowRunTest, TheNextEventJumpsFromADirectedSectionOnly)
{
    struct TCase {
        const char* pFrom;
        const char* pTo;
        EFlowState eState;
    };
    const TCase aCases[] = {
        {"S1", "S2", FLOW_STATE_FREE},
        {"S2", "S2", FLOW_STATE_FREE},
        {"S3", "S3", FLOW_STATE_DIRECTED_TRACKING},
    };
    for (const TCase& c : aCases) {
        SCOPED_TRACE(c.pFrom);
        LoadFlow();
        TFlowMarker* pMarker = Marker();
        pMarker->SetActiveSection(Section(c.pFrom));
        pMarker->Restart();
        Frame(0.5f);
        const TVector3 vBefore = pMarker->GetFlowPosition();
        Script()->m_NextSectionScriptEvent.Fire(pMarker);
        EXPECT_EQ(Section(c.pTo), pMarker->GetActiveSection());
        EXPECT_EQ(c.eState, pMarker->GetFlowState());
        if (c.pTo != c.pFrom) {
            // Restarted at the start of the next section's start spline, with no blend pending.
            ExpectVectorNear({0, 0, 120}, pMarker->GetFlowPosition(), 1e-3f);
            ExpectVectorNear({0, 0, 0}, pMarker->GetEOSToPreviousSection());
        } else {
            ExpectVectorNear(vBefore, pMarker->GetFlowPosition());
        }
        DestroyInstances(ALL_CONTEXTS);
    }
}

TEST_F(FlowRunTest, RemovingASectionRemovesEveryEntryOfIt)
{
    LoadFlow();
    TSectionScript* pScript = Script();
    TFlowSection* pS1 = Section("S1");
    TFlowSection* pS2 = Section("S2");
    TFlowSection* pS3 = Section("S3");
    Manager()->AddSection(pS1);
    pScript->AddSection(pS2);
    EXPECT_EQ((std::vector<TFlowSection*>{pS1, pS2, pS3, pS1, pS2}), TestSupport::Entries(pScript->GetSectionList()));
    Manager()->RemoveSection(pS1);
    EXPECT_EQ((std::vector<TFlowSection*>{pS2, pS3, pS2}), TestSupport::Entries(pScript->GetSectionList()));
    TestSupport::ExpectAssertions expected;
    pScript->AddSection(nullptr);
    pScript->RemoveSection(nullptr);
    EXPECT_EQ(2u, expected.Count());
    EXPECT_EQ(3u, pScript->GetSectionList().size());
}

} // namespace
