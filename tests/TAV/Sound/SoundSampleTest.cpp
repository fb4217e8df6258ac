// Sound samples: the kit modes, whole and streamed loads with their distances, failed loads, and
// the values packages and snapshots carry.
#include "SoundObjectsFixture.h"

#include "Kits/Audio/Sample.h"
#include "Support/AssertionCapture.h"
#include "Support/DebugOutputCapture.h"

namespace {

using TestSupport::DebugOutputCapture;
using TestSupport::ExpectAssertions;

// These must differ from each other and from 0x100, the manager's id in each loaded package.
constexpr uint32_t ID_SAMPLE = 0x120;
constexpr uint32_t ID_SAMPLE_TEMPLATE = 0x130;
constexpr uint32_t ID_SAMPLE_LISTENER = 0x140;
constexpr uint32_t ID_SOURCE = 0x150;

using SoundSampleTest = SoundObjectsTest;

// The class ids are compared with literals, so a changed id fails here. The priority of 300 stands
// above the 200 that the tests expect of templates and the 100 of sources.
TEST_F(SoundSampleTest, ClassesOfGroupsAndSamples)
{
    EXPECT_EQ(TSoundGroup::GetClassId(), 0x3C66B6ABu);
    EXPECT_EQ(TSoundSample::GetClassId(), 0x5BD09C6Eu);
    for (TFactory* pFactory : {TSoundGroup::GetFactory(), TSoundSample::GetFactory()}) {
        SCOPED_TRACE(pFactory->GetName());
        EXPECT_EQ(pFactory->GetPriority(), 300);
        EXPECT_EQ(pFactory->GetMode(), FACTORY_MODE_HEAP);
        EXPECT_EQ(pFactory->GetParent(), TInstance::GetClassFactory());
    }
}

TEST_F(SoundSampleTest, TheKitModeCombinesLoopAndPlacement)
{
    struct Case {
        bool bLooping;
        bool b3D;
        uint32_t nMode;
    };
    // The mode joins one value for looping (1 or 2) with one for placement (0x80000 or 0x1000): a
    // looping 3-D sample gives 2 | 0x1000 = 0x1002.
    const Case aCases[] = {
        {false, false, 1 | 0x80000},
        {true, false, 2 | 0x80000},
        {false, true, 1 | 0x1000},
        {true, true, 2 | 0x1000},
    };
    // One file serves all four cases. The packages name it in lower case and it must still be
    // found.
    WriteTone("Tone.ogg", 1, 22050, 2205);
    for (const Case& test : aCases) {
        SCOPED_TRACE(testing::Message() << "looping " << test.bLooping << ", 3-D " << test.b3D);
        EXPECT_EQ(TSoundSample::KitMode(test.bLooping, test.b3D), test.nMode);
        // Each load replaces the instances of the case before, so the sample has to be looked up
        // again afterwards.
        Load(Sample(ID_SAMPLE, "data\\sound\\tone.ogg", test.bLooping, test.b3D, false));
        TSoundSample* pSample = Find<TSoundSample>(ID_SAMPLE);
        ASSERT_NE(pSample, nullptr);
        ASSERT_NE(pSample->GetSample(), nullptr);
        EXPECT_EQ(pSample->GetStream(), nullptr);
        // The same flags are checked on the loaded kit sample, since a right KitMode alone does
        // not show that the load used it.
        EXPECT_EQ(pSample->GetSample()->bLoop, test.bLooping);
        EXPECT_EQ(pSample->GetSample()->b3D, test.b3D);
    }
}

// A loaded sample gets its distances at once, and each later change sends both.
TEST_F(SoundSampleTest, DistancesReachTheLoadedSoundOfAWholeOrStreamedSample)
{
    WriteTone("Tone.ogg", 2, 44100, 4410);
    for (bool bStreamed : {false, true}) {
        SCOPED_TRACE(bStreamed ? "streamed" : "whole");
        Load(Sample(ID_SAMPLE, "data/sound/Tone.ogg", true, true, bStreamed,
                    "<MinDistance>2</MinDistance><MaxDistance>50</MaxDistance>"));
        TSoundSample* pSample = Find<TSoundSample>(ID_SAMPLE);
        ASSERT_NE(pSample, nullptr);
        // This pointer is kept across the setters below, so the checks also show that a new
        // distance changes the loaded sound in place instead of loading another.
        AudioKit::Sample* pKitSample = pSample->GetSample();
        ASSERT_NE(pKitSample, nullptr);
        if (bStreamed) {
            ASSERT_NE(pSample->GetStream(), nullptr);
            // A streamed sample hands out its stream's own kit sample, which lets the distance
            // checks below serve both ways of loading.
            EXPECT_EQ(pKitSample, AudioKit::GetStreamSample(pSample->GetStream()));
        } else {
            EXPECT_EQ(pSample->GetStream(), nullptr);
        }
        EXPECT_EQ(pKitSample->fMinDistance, 2.0f);
        EXPECT_EQ(pKitSample->fMaxDistance, 50.0f);
        pSample->SetMinDistance(5.0f);
        EXPECT_EQ(pKitSample->fMinDistance, 5.0f);
        pSample->SetMaxDistance(500.0f);
        EXPECT_EQ(pKitSample->fMaxDistance, 500.0f);
        // This reads the value held by the sample object, not the kit's, and shows that setting
        // the maximum left the minimum at 5.
        EXPECT_EQ(pSample->GetMinDistance(), 5.0f);
    }
}

// A file that is not there is named at its package line and leaves the sample silent, the kit
// saying once that it cannot load it; its distances are only stored, and a source of it plays
// nothing.
TEST_F(SoundSampleTest, AMissingFileLeavesTheSampleSilentWithOneReport)
{
    for (bool bStreamed : {false, true}) {
        SCOPED_TRACE(bStreamed ? "streamed" : "whole");
        // Both captures start before the load, which is where the reports arise, and are made anew
        // in each pass so that the counts begin at zero.
        DebugOutputCapture output;
        ExpectAssertions expected;
        // The source gets its template, listener and sample reference, so the absent file is the
        // only thing that can be reported.
        Load(Sample(ID_SAMPLE, "data\\sound\\Missing.ogg", false, false, bStreamed) +
             Template(ID_SAMPLE_TEMPLATE, ID_SAMPLE, "1") + Listener(ID_SAMPLE_LISTENER) +
             Source(ID_SOURCE, ID_SAMPLE_TEMPLATE, ID_SAMPLE_LISTENER));
        TSoundSample* pSample = Find<TSoundSample>(ID_SAMPLE);
        ASSERT_NE(pSample, nullptr);
        EXPECT_EQ(pSample->GetSample(), nullptr);
        EXPECT_EQ(pSample->GetStream(), nullptr);
        pSample->SetMinDistance(3.0f);
        EXPECT_EQ(pSample->GetMinDistance(), 3.0f);

        TSoundSource* pSource = Find<TSoundSource>(ID_SOURCE);
        ASSERT_NE(pSource, nullptr);
        pSource->Play();
        // A handle of -1 means that no channel was taken, and the original frequency stays at -1
        // with it.
        EXPECT_EQ(pSource->GetChannelHandle(), -1);
        EXPECT_EQ(pSource->GetOrigFrequency(), -1);
        EXPECT_FALSE(pSource->IsPlaying());

        // The text is taken after Play, so a second attempt to load the file on playing would show
        // up as a second report.
        const std::string sText = output.Text();
        const std::string sReport = "Audio kit: cannot load 'D:\\data\\sound\\Missing.ogg': the file cannot be opened\n";
        EXPECT_NE(sText.find(sReport), std::string::npos) << sText;
        // The first and the last occurrence coincide only if there is one. Were the text absent,
        // both searches would return npos and agree, so the check above is needed too.
        EXPECT_EQ(sText.find(sReport), sText.rfind(sReport)) << sText;
        // ASSERT, because the next line reads the first entry. The count also covers Play, which
        // must add no assertion for a silent sample.
        ASSERT_EQ(expected.Count(), 1u) << expected.Expressions();
        EXPECT_EQ(expected.Captured()[0].sMessage, "$00000120: FileName: File D:\\data\\sound\\Missing.ogg not found");
    }
}

// A file name that leaves the data drive is refused by the path resolver and never opened.
TEST_F(SoundSampleTest, AFileNameOutsideTheDataDriveIsRefused)
{
    ExpectAssertions expected;
    Load(Sample(ID_SAMPLE, "..\\..\\etc\\passwd", false, false, false));
    ASSERT_EQ(expected.Count(), 1u) << expected.Expressions();
    EXPECT_EQ(expected.Captured()[0].sMessage, "$00000120: FileName: Path ..\\..\\etc\\passwd must not leave the data drive");
    TSoundSample* pSample = Find<TSoundSample>(ID_SAMPLE);
    // The refusal costs only the sound: the instance itself is still created and can be found by
    // its id.
    ASSERT_NE(pSample, nullptr);
    EXPECT_EQ(pSample->GetSample(), nullptr);
}

TEST_F(SoundSampleTest, GroupsAndSamplesRegisterUntilTheyAreDestroyed)
{
    WriteTone("Tone.ogg", 1, 22050, 2205);
    // One sample is whole and 2-D, the other streamed and 3-D; both must land in the same list.
    Load(Group(0x110, "1") + Group(0x111, "") + Sample(0x120, "data\\sound\\tone.ogg", false, false, false) +
         Sample(0x121, "data\\sound\\tone.ogg", true, true, true));
    TSoundMgr* pMgr = Mgr();
    auto* pGroupA = Find<TSoundGroup>(0x110);
    auto* pGroupB = Find<TSoundGroup>(0x111);
    auto* pSampleA = Find<TSoundSample>(0x120);
    auto* pSampleB = Find<TSoundSample>(0x121);
    // Comparing whole vectors checks the order as well as the members: instances are listed as the
    // package names them, 0x110 before 0x111.
    EXPECT_EQ(std::vector<TSoundGroup*>(pMgr->GetGroups().begin(), pMgr->GetGroups().end()),
              (std::vector<TSoundGroup*>{pGroupA, pGroupB}));
    EXPECT_EQ(std::vector<TSoundSample*>(pMgr->GetSamples().begin(), pMgr->GetSamples().end()),
              (std::vector<TSoundSample*>{pSampleA, pSampleB}));
    // A group that its package gives no volume silences.
    EXPECT_EQ(pGroupB->GetVolume(), 0.0f);

    // Removes the first group but the last sample, so both ends of a list are tried. The two
    // pointers are dead from here on, and only the survivors are compared.
    DestroyNow(pGroupA);
    DestroyNow(pSampleB);
    EXPECT_EQ(std::vector<TSoundGroup*>(pMgr->GetGroups().begin(), pMgr->GetGroups().end()),
              std::vector<TSoundGroup*>{pGroupB});
    EXPECT_EQ(std::vector<TSoundSample*>(pMgr->GetSamples().begin(), pMgr->GetSamples().end()),
              std::vector<TSoundSample*>{pSampleA});
}

// Made in code without a manager, a group or sample asserts once, as it initialises: that is the
// only report. Read from a package, the package's line named it, and nothing asserts.
TEST_F(SoundSampleTest, AGroupOrSampleWithoutManagerAssertsOnlyWhenMadeInCode)
{
    for (bool bPropertiesRead : {false, true}) {
        SCOPED_TRACE(bPropertiesRead ? "read from a package" : "made in code");
        auto* pGroup = Create<TSoundGroup>();
        auto* pSample = Create<TSoundSample>();
        // Watches from before Initialize until after the destruction, so leaving without ever
        // having joined a manager must be silent as well.
        ExpectAssertions expected;
        pGroup->Initialize(bPropertiesRead);
        pSample->Initialize(bPropertiesRead);
        DestroyNow(pGroup);
        DestroyNow(pSample);
        // The expressions come joined by "; " in the order they were raised, here the group's and
        // then the sample's. An empty string means that nothing asserted.
        EXPECT_EQ(expected.Expressions(), bPropertiesRead ? "" : "m_pSoundMgr != NULL; m_pSoundMgr != NULL");
    }
}

TEST_F(SoundSampleTest, PackagesCarryTheSevenValuesInOrder)
{
    WriteTone("Tone.ogg", 1, 22050, 2205);
    // The distances 2.5 and 40 and the volume 0.5 are exact as binary floats, so they come back as
    // the text they were given.
    Load(Sample(ID_SAMPLE, "data\\sound\\tone.ogg", true, true, true,
                "<MinDistance>2.5</MinDistance><MaxDistance>40</MaxDistance>") +
         Group(0x110, "0.5"));
    // The text is compared whole, so a value that is moved, renamed, missing or added fails the
    // test. The manager comes last, written as a reference to its id.
    EXPECT_EQ(Written(Find<TSoundSample>(ID_SAMPLE)),
              "FileName=data\\sound\\tone.ogg\nLooping=true\nIs3D=true\n"
              "PlaybackType=SOUND_PLAYBACKMODE_STREAMED\nMinDistance=2.5\nMaxDistance=40\n"
              "SoundMgr=REF:$00000100\n");
    EXPECT_EQ(Written(Find<TSoundGroup>(0x110)), "Volume=0.5\nSoundMgr=REF:$00000100\n");
}

} // namespace
