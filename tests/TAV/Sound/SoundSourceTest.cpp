// Sound sources: registration, the volume and pitch sent to the kit, plays, stops and stale
// handles, panning and position, and the failures around a missing template, sample or listener.
#include "SoundObjectsFixture.h"

#include "Platform/Audio/HeldAudioDevice.h"
#include "Support/AssertionCapture.h"
#include "TAV/Core/InstanceWalks.h"

namespace {

using TestSupport::ExpectAssertions;

constexpr uint32_t ID_SOURCE_GROUP_A = 0x110;
constexpr uint32_t ID_SOURCE_GROUP_B = 0x111;
constexpr uint32_t ID_SAMPLE_2D = 0x120;
constexpr uint32_t ID_SAMPLE_3D = 0x121;
constexpr uint32_t ID_TEMPLATE_2D = 0x130;
constexpr uint32_t ID_TEMPLATE_3D = 0x131;
constexpr uint32_t ID_TEMPLATE_EMPTY = 0x132;
constexpr uint32_t ID_SOURCE_LISTENER = 0x140;
constexpr uint32_t ID_SOURCE_2D = 0x150;
constexpr uint32_t ID_SOURCE_3D = 0x151;

class SoundSourceTest : public SoundObjectsTest {
protected:
    void SetUp() override
    {
        SoundObjectsTest::SetUp();
        WriteTone("Loop.ogg", 1, 22050, 22050);
    }

    // A looping 2-D and a looping 3-D source, with the template volume and groups given.
    void LoadSources(const std::string& sTemplateVolume = "1", const std::vector<uint32_t>& groups = {},
                     const std::string& sManagerProperties = "")
    {
        Load(Group(ID_SOURCE_GROUP_A, "0.5") + Group(ID_SOURCE_GROUP_B, "0.5") +
                 Sample(ID_SAMPLE_2D, "data\\sound\\loop.ogg", true, false, false) +
                 Sample(ID_SAMPLE_3D, "data\\sound\\loop.ogg", true, true, false) +
                 Template(ID_TEMPLATE_2D, ID_SAMPLE_2D, sTemplateVolume, groups, 5) +
                 Template(ID_TEMPLATE_3D, ID_SAMPLE_3D, sTemplateVolume, groups, 9) + Listener(ID_SOURCE_LISTENER) +
                 Source(ID_SOURCE_2D, ID_TEMPLATE_2D, ID_SOURCE_LISTENER) +
                 Source(ID_SOURCE_3D, ID_TEMPLATE_3D, ID_SOURCE_LISTENER),
             sManagerProperties);
        ASSERT_TRUE(AudioKit::IsRunning());
        m_pSource2D = Find<TSoundSource>(ID_SOURCE_2D);
        m_pSource3D = Find<TSoundSource>(ID_SOURCE_3D);
        ASSERT_NE(m_pSource2D, nullptr);
        ASSERT_NE(m_pSource3D, nullptr);
    }

    static int KitVolume(const TSoundSource* pSource) { return ChannelOf(pSource->GetChannelHandle()).nVolume; }
    static int KitFrequency(const TSoundSource* pSource) { return ChannelOf(pSource->GetChannelHandle()).nFrequency; }

    TSoundSource* m_pSource2D = nullptr;
    TSoundSource* m_pSource3D = nullptr;
};

TEST_F(SoundSourceTest, TheClassIsASoundFactory)
{
    EXPECT_EQ(TSoundSource::GetClassId(), 0x755195DEu);
    EXPECT_EQ(TSoundSource::GetFactory()->GetPriority(), 100);
    EXPECT_EQ(TSoundSource::GetFactory()->GetMode(), FACTORY_MODE_HEAP);
}

// The sample's placement chooses the list; destroying a source takes it out again.
TEST_F(SoundSourceTest, SourcesJoinTheListOfTheirSamplesPlacement)
{
    LoadSources();
    TSoundMgr* pMgr = Mgr();
    EXPECT_EQ(std::vector<TSoundSource*>(pMgr->GetSources2D().begin(), pMgr->GetSources2D().end()),
              std::vector<TSoundSource*>{m_pSource2D});
    EXPECT_EQ(std::vector<TSoundSource*>(pMgr->GetSources3D().begin(), pMgr->GetSources3D().end()),
              std::vector<TSoundSource*>{m_pSource3D});
    EXPECT_EQ(m_pSource2D->GetSoundMgr(), pMgr);
    DestroyNow(m_pSource3D);
    EXPECT_TRUE(pMgr->GetSources3D().empty());
    EXPECT_EQ(pMgr->GetSources2D().size(), 1u);
}

// Play starts the voice with volume, pitch, position and the template's priority in place, and
// then lets it be heard.
TEST_F(SoundSourceTest, PlayStartsAnAudibleVoiceWithItsSettings)
{
    LoadSources();
    EXPECT_FALSE(m_pSource3D->IsPlaying());
    const TVector3 position(1.0f, 2.0f, 3.0f);
    m_pSource3D->SetPosition(&position);
    m_pSource3D->SetVolume(0.5f);
    m_pSource3D->Play();
    ASSERT_NE(m_pSource3D->GetChannelHandle(), -1);
    EXPECT_TRUE(m_pSource3D->IsPlaying());
    EXPECT_EQ(m_pSource3D->GetOrigFrequency(), 22050);
    AudioKit::Channel channel = ChannelOf(m_pSource3D->GetChannelHandle());
    EXPECT_EQ(channel.nVolume, 127);
    EXPECT_EQ(channel.nFrequency, 22050);
    EXPECT_EQ(channel.nPriority, 9);
    EXPECT_FALSE(channel.bPaused);
    EXPECT_EQ(channel.position.x, 1.0f);
    EXPECT_EQ(channel.position.y, 2.0f);
    EXPECT_EQ(channel.position.z, 3.0f);

    // A playing voice moves at once.
    const TVector3 moved(-4.0f, 0.0f, 8.0f);
    m_pSource3D->SetPosition(&moved);
    EXPECT_EQ(ChannelOf(m_pSource3D->GetChannelHandle()).position.x, -4.0f);
}

// Master, template, groups and source volume multiply, each product a 32-bit float; the kit gets
// the result times 255 truncated, and clamps it.
TEST_F(SoundSourceTest, TheVolumeSentIsTheProductOfTheFactorsTruncated)
{
    struct Case {
        const char* pMaster;
        const char* pTemplate;
        std::vector<uint32_t> groups; // each at 0.5
        float fSource;
        int nVolume;
    };
    const Case aCases[] = {
        {"1", "1", {}, 0.5f, 127},
        {"1", "0.8", {ID_SOURCE_GROUP_A}, 1.0f, 102},
        {"1", "0.7", {}, 1.0f, 178},
        {"1", "1", {ID_SOURCE_GROUP_A, ID_SOURCE_GROUP_A}, 1.0f, 63},
        {"1", "1", {ID_SOURCE_GROUP_A, ID_SOURCE_GROUP_B}, 0.5f, 31},
        {"0", "1", {}, 1.0f, 0},
        {"2.5", "1", {}, 1.0f, 255},
        {"1", "1", {}, -1.0f, 0},
        {"1e30", "1e30", {}, 1.0f, 255},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(testing::Message() << test.pMaster << " x " << test.pTemplate << " x " << test.groups.size()
                                        << " groups x " << test.fSource);
        LoadSources(test.pTemplate, test.groups, std::string("<MasterVolume>") + test.pMaster + "</MasterVolume>");
        for (TSoundSource* pSource : {m_pSource2D, m_pSource3D}) {
            pSource->SetVolume(test.fSource);
            pSource->Play();
            EXPECT_EQ(KitVolume(pSource), test.nVolume);
        }
    }
}

TEST_F(SoundSourceTest, AVolumeSetWhilePlayingIsSentAtOnce)
{
    LoadSources();
    m_pSource2D->Play();
    EXPECT_EQ(KitVolume(m_pSource2D), 255);
    m_pSource2D->SetVolume(0.5f);
    EXPECT_EQ(KitVolume(m_pSource2D), 127);
    EXPECT_EQ(m_pSource2D->GetVolume(), 0.5f);
}

// Group and template volumes are read when a volume is sent: a change reaches a playing voice
// only when its volume is applied again, as a change of the master volume does for every source.
TEST_F(SoundSourceTest, GroupAndTemplateChangesWaitForTheNextApply)
{
    LoadSources("1", {ID_SOURCE_GROUP_A});
    m_pSource2D->Play();
    m_pSource3D->Play();
    EXPECT_EQ(KitVolume(m_pSource2D), 127);
    Find<TSoundGroup>(ID_SOURCE_GROUP_A)->SetVolume(1.0f);
    Find<TSoundSourceTemplate>(ID_TEMPLATE_3D)->SetVolume(0.5f);
    EXPECT_EQ(KitVolume(m_pSource2D), 127);
    EXPECT_EQ(KitVolume(m_pSource3D), 127);

    Mgr()->SetMasterVolume(1.0f);
    EXPECT_EQ(KitVolume(m_pSource2D), 255);
    EXPECT_EQ(KitVolume(m_pSource3D), 127);
    Mgr()->SetMasterVolume(0.0f);
    EXPECT_EQ(KitVolume(m_pSource2D), 0);
    EXPECT_EQ(KitVolume(m_pSource3D), 0);
}

// The voice's frequency is the frequency it started at times master pitch times pitch.
TEST_F(SoundSourceTest, ThePitchScalesTheStartingFrequency)
{
    struct Case {
        const char* pMasterPitch;
        float fPitchBeforePlay;
        float fPitchWhilePlaying;
        int nBeforeHz;
        int nWhileHz;
    };
    const Case aCases[] = {
        {"1", 1.0f, 0.75f, 22050, 16537},
        {"1", 0.5f, 1.0f, 11025, 22050},
        {"2", 1.0f, 0.75f, 44100, 33075},
        {"0.5", 3.0f, 0.0f, 33075, 0},
        {"1", 1.0f, -2.0f, 22050, 0}, // the kit takes no frequency below 0
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(testing::Message() << "master " << test.pMasterPitch << ", " << test.fPitchBeforePlay << " then "
                                        << test.fPitchWhilePlaying);
        LoadSources("1", {}, std::string("<MasterPitch>") + test.pMasterPitch + "</MasterPitch>");
        m_pSource2D->SetPitch(test.fPitchBeforePlay);
        EXPECT_EQ(m_pSource2D->GetChannelHandle(), -1);
        m_pSource2D->Play();
        EXPECT_EQ(m_pSource2D->GetOrigFrequency(), 22050);
        EXPECT_EQ(KitFrequency(m_pSource2D), test.nBeforeHz);
        m_pSource2D->SetPitch(test.fPitchWhilePlaying);
        EXPECT_EQ(KitFrequency(m_pSource2D), test.nWhileHz);
    }
}

TEST_F(SoundSourceTest, TheMasterPitchReachesEveryPlayingSource)
{
    LoadSources();
    m_pSource2D->Play();
    m_pSource3D->Play();
    Mgr()->SetMasterPitch(0.5f);
    EXPECT_EQ(KitFrequency(m_pSource2D), 11025);
    EXPECT_EQ(KitFrequency(m_pSource3D), 11025);
}

// Two plays give two voices; the source holds only the second, and its Stop stops only that one.
TEST_F(SoundSourceTest, TwoPlaysAndAStop)
{
    LoadSources();
    m_pSource2D->Play();
    const int hFirst = m_pSource2D->GetChannelHandle();
    m_pSource2D->Play();
    const int hSecond = m_pSource2D->GetChannelHandle();
    EXPECT_NE(hFirst, hSecond);
    EXPECT_TRUE(AudioKit::IsPlaying(hFirst));
    EXPECT_TRUE(m_pSource2D->IsPlaying());

    m_pSource2D->Stop();
    EXPECT_FALSE(m_pSource2D->IsPlaying());
    EXPECT_EQ(m_pSource2D->GetChannelHandle(), hSecond);
    EXPECT_TRUE(AudioKit::IsPlaying(hFirst));
}

// Once its channel carries another voice, a source's handle is stale: it answers not playing,
// and its setters do not reach the other voice.
TEST_F(SoundSourceTest, AStaleHandleReachesNoOtherVoice)
{
    LoadSources();
    m_pSource2D->Play();
    const int hOld = m_pSource2D->GetChannelHandle();
    m_pSource2D->Stop();
    m_pSource3D->Play();
    // The freed channel is the first free one: the new voice takes it.
    EXPECT_EQ(m_pSource3D->GetChannelHandle() & 0xFFF, hOld & 0xFFF);
    EXPECT_NE(m_pSource3D->GetChannelHandle(), hOld);

    EXPECT_FALSE(m_pSource2D->IsPlaying());
    m_pSource2D->SetVolume(0.0f);
    m_pSource2D->SetPitch(2.0f);
    m_pSource2D->SetPanning2D(-1.0f);
    m_pSource2D->Stop();
    AudioKit::Channel channel = ChannelOf(m_pSource3D->GetChannelHandle());
    EXPECT_EQ(channel.nVolume, 255);
    EXPECT_EQ(channel.nFrequency, 22050);
    EXPECT_EQ(channel.nPan, 128);
    EXPECT_TRUE(m_pSource3D->IsPlaying());
}

TEST_F(SoundSourceTest, AVoiceThatEndedIsNoLongerPlaying)
{
    Platform::HeldAudioDevice device(22050);
    WriteTone("Blip.ogg", 1, 22050, 441);
    Load(Sample(ID_SAMPLE_2D, "data\\sound\\blip.ogg", false, false, false) + Template(ID_TEMPLATE_2D, ID_SAMPLE_2D, "1") +
         Listener(ID_SOURCE_LISTENER) + Source(ID_SOURCE_2D, ID_TEMPLATE_2D, ID_SOURCE_LISTENER));
    TSoundSource* pSource = Find<TSoundSource>(ID_SOURCE_2D);
    pSource->Play();
    ASSERT_NE(pSource->GetChannelHandle(), -1);
    device.Pull(220);
    EXPECT_TRUE(pSource->IsPlaying()) << "half of the blip is left";
    device.Pull(441);
    EXPECT_FALSE(pSource->IsPlaying());
    DestroyInstances(ALL_CONTEXTS); // the kit closes before its device
}

// Panning reaches only a plain stereo voice that plays; -1 is the kit's left end, 1 its right.
TEST_F(SoundSourceTest, PanningReachesOnlyAPlaying2DVoice)
{
    LoadSources();
    m_pSource2D->SetPanning2D(0.5f);
    EXPECT_EQ(m_pSource2D->GetPanning2D(), 0.5f);
    m_pSource2D->Play();
    // Play does not send the panning: a new voice starts at the centre.
    EXPECT_EQ(ChannelOf(m_pSource2D->GetChannelHandle()).nPan, 128);
    struct Case {
        float fPanning;
        int nPan;
    };
    const Case aCases[] = {{-1.0f, 0}, {-0.5f, 64}, {0.0f, 128}, {0.5f, 192}, {1.0f, 255}, {7.0f, 255}, {-7.0f, 0}};
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.fPanning);
        EXPECT_EQ(TSoundSource::KitPan(test.fPanning), test.nPan);
        m_pSource2D->SetPanning2D(test.fPanning);
        EXPECT_EQ(ChannelOf(m_pSource2D->GetChannelHandle()).nPan, test.nPan);
    }

    m_pSource3D->Play();
    m_pSource3D->SetPanning2D(-1.0f);
    EXPECT_EQ(m_pSource3D->GetPanning2D(), -1.0f);
    EXPECT_EQ(ChannelOf(m_pSource3D->GetChannelHandle()).nPan, 128);
}

// A listener is named at load when a package leaves it unset: without one the position is not
// sent, and the voice still starts.
TEST_F(SoundSourceTest, PlayingWithoutAListenerSendsNoPosition)
{
    LoadSources();
    m_pSource2D->SetListener(nullptr);
    m_pSource2D->Play();
    EXPECT_TRUE(m_pSource2D->IsPlaying());
    EXPECT_FALSE(ChannelOf(m_pSource2D->GetChannelHandle()).bPaused);
}

// What a package leaves unset is named at load, before anything uses it, once, in the order
// the classes declare it; the source then stands idle: it joins no list, plays nothing, and
// dies without an assertion.
TEST_F(SoundSourceTest, ASourceLackingWhatItNeedsIsNamedAndStandsIdle)
{
    struct Case {
        const char* pWhat;
        std::string sElements;
        std::vector<std::string> reports;
    };
    const Case aCases[] = {
        {"an empty source", "<TSoundSource ID=\"$00000777\"></TSoundSource>\n",
         {"$00000777: SSTemplate is not set", "$00000777: Listener is not set"}},
        {"a template without a sample",
         Template(ID_TEMPLATE_EMPTY, 0, "1") + Listener(ID_SOURCE_LISTENER) +
             Source(ID_SOURCE_2D, ID_TEMPLATE_EMPTY, ID_SOURCE_LISTENER),
         {"$00000132: Sample is not set"}},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pWhat);
        ExpectAssertions expected;
        Load(c.sElements);
        std::vector<std::string> reports;
        for (const auto& captured : expected.Captured())
            reports.push_back(captured.sMessage);
        EXPECT_EQ(c.reports, reports);
        EXPECT_TRUE(Mgr()->GetSources2D().empty());
        EXPECT_TRUE(Mgr()->GetSources3D().empty());
        TSoundSource* pSource = Find<TSoundSource>(c.reports.size() == 2 ? 0x777 : ID_SOURCE_2D);
        ASSERT_NE(pSource, nullptr);
        const size_t nLoadReports = expected.Count();
        pSource->Play();
        EXPECT_EQ(pSource->GetChannelHandle(), -1);
        DestroyNow(pSource);
        EXPECT_EQ(expected.Count(), nLoadReports) << expected.Expressions();
    }
}

// A template made in code without its sample has no line of a package: each play asserts.
TEST_F(SoundSourceTest, APlayOfATemplateMadeInCodeWithoutItsSampleAsserts)
{
    auto* pTemplate = Create<TSoundSourceTemplate>();
    ExpectAssertions expected;
    pTemplate->Initialize(false);
    auto* pSource = Create<TSoundSource>();
    pSource->SetSSTemplate(pTemplate);
    pSource->Play();
    EXPECT_EQ(pSource->GetChannelHandle(), -1);
    EXPECT_EQ(expected.Expressions(), "m_pSoundMgr != NULL; pSample != NULL");
}

// Reading a package stores the values and sends nothing; packages carry eight values.
TEST_F(SoundSourceTest, PackagesCarryEightValuesAndSendNothing)
{
    LoadSources();
    m_pSource2D->Play();
    const int hChannel = m_pSource2D->GetChannelHandle();
    TestSupport::ArchiveNode root = TestSupport::ArchiveNode::Group(
        "", {TestSupport::ArchiveNode::Value("Volume", "0.25"), TestSupport::ArchiveNode::Value("Pitch", "2"),
             TestSupport::ArchiveNode::Value("Panning2D", "-1"), TestSupport::ArchiveNode::Value("Position", "1 2 3"),
             TestSupport::ArchiveNode::Value("SoundMgr", "REF:$00000100")});
    TestSupport::MemoryArchiveReader reader(root);
    m_pSource2D->ReadProperties(&reader);
    EXPECT_EQ(reader.m_Errors, std::vector<std::string>());
    AudioKit::Channel channel = ChannelOf(hChannel);
    EXPECT_EQ(channel.nVolume, 255);
    EXPECT_EQ(channel.nFrequency, 22050);
    EXPECT_EQ(channel.nPan, 128);
    EXPECT_EQ(channel.position.x, 0.0f);
    EXPECT_EQ(Written(m_pSource2D), "Volume=0.25\nPitch=2\nPanning2D=-1\nPosition=1  2  3\nVelocity=0  0  0\n"
                                    "SoundMgr=REF:$00000100\nSSTemplate=REF:$00000130\nListener=REF:$00000140\n");
}

} // namespace
