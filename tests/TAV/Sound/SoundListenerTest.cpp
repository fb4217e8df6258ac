// Sound listeners: their indices and count, what they send to the kit, and full snapshots of the
// sound objects.
#include "SoundObjectsFixture.h"

#include "Support/AssertionCapture.h"
#include "Support/UnsetRequired.h"
#include "TAV/Core/SnapshotReader.h"
#include "TAV/Core/SnapshotWriter.h"

namespace {

using TestSupport::ExpectAssertions;

constexpr uint32_t ID_LISTENER = 0x140;

using SoundListenerTest = SoundObjectsTest;

TMatrix Frame(TVector3 position, TVector3 at, TVector3 up)
{
    TMatrix frame;
    frame.GetPos() = position;
    frame.GetAt() = at;
    frame.GetUp() = up;
    frame.flags = 0;
    return frame;
}

void ExpectVector(const AudioKit::AudioVector& actual, float fX, float fY, float fZ)
{
    EXPECT_EQ(actual.x, fX);
    EXPECT_EQ(actual.y, fY);
    EXPECT_EQ(actual.z, fZ);
}

TEST_F(SoundListenerTest, TheClassIsASoundFactory)
{
    EXPECT_EQ(TSoundListener::GetClassId(), 0x4EEA573Bu);
    EXPECT_EQ(TSoundListener::GetFactory()->GetPriority(), 200);
    EXPECT_EQ(TSoundListener::GetFactory()->GetMode(), FACTORY_MODE_HEAP);
}

// The first listener is number 0 of 1 and sends its frame's rows as they are.
TEST_F(SoundListenerTest, SettingTheOrientationSendsTheFrame)
{
    Load(Listener(ID_LISTENER));
    TSoundListener* pListener = Find<TSoundListener>(ID_LISTENER);
    EXPECT_EQ(pListener->GetListenerIndex(), 0);
    EXPECT_EQ(TSoundListener::GetNumListeners(), 1);
    EXPECT_EQ(Mgr()->GetListener(), pListener);

    AudioKit::SelectListener(0, 2); // so that the selection the listener makes shows
    const TMatrix frame = Frame({1.0f, 2.0f, 3.0f}, TVector3::UnitZ, TVector3::UnitY);
    pListener->SetOrientation(&frame);
    AudioKit::ListenerSelection kit = AudioKit::GetListeners();
    EXPECT_EQ(kit.nSelected, 0);
    EXPECT_EQ(kit.nCount, 1);
    ExpectVector(kit.listeners[0].position, 1.0f, 2.0f, 3.0f);
    ExpectVector(kit.listeners[0].forward, 0.0f, 0.0f, 1.0f);
    ExpectVector(kit.listeners[0].top, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(pListener->GetOrientation().GetPos().x, 1.0f);

    const TVector3 velocity(0.0f, 0.0f, 9.0f);
    pListener->SetVelocity(&velocity);
    EXPECT_EQ(pListener->GetVelocity().z, 9.0f);
}

// Indices are handed out in construction order and kept when a listener dies.
TEST_F(SoundListenerTest, IndicesAreNotRenumberedAfterADestruction)
{
    Load(Listener(0x140) + Listener(0x141));
    TSoundListener* pA = Find<TSoundListener>(0x140);
    TSoundListener* pB = Find<TSoundListener>(0x141);
    EXPECT_EQ(pA->GetListenerIndex(), 0);
    EXPECT_EQ(pB->GetListenerIndex(), 1);
    EXPECT_EQ(TSoundListener::GetNumListeners(), 2);

    DestroyNow(pA);
    EXPECT_EQ(pB->GetListenerIndex(), 1);
    EXPECT_EQ(TSoundListener::GetNumListeners(), 1);
    EXPECT_EQ(Mgr()->GetListener(), pB);

    auto* pNext = Create<TSoundListener>();
    EXPECT_EQ(pNext->GetListenerIndex(), 1);
    EXPECT_EQ(TSoundListener::GetNumListeners(), 2);
    pNext->SetListenerIndex(3);
    EXPECT_EQ(pNext->GetListenerIndex(), 3);
    ExpectAssertions expected; // never given a manager: it has none to leave
    DestroyNow(pNext);
    EXPECT_EQ(expected.Count(), 0u) << expected.Expressions();
}

// A fifth listener counts 5; the kit takes a count over four as one and ignores the selection
// of index 4, so the frame lands on the listener selected before.
TEST_F(SoundListenerTest, TheFifthListenerIsIgnoredByTheKit)
{
    Load(Listener(0x140) + Listener(0x141) + Listener(0x142) + Listener(0x143) + Listener(0x144));
    TSoundListener* pSecond = Find<TSoundListener>(0x141);
    TSoundListener* pFifth = Find<TSoundListener>(0x144);
    EXPECT_EQ(pFifth->GetListenerIndex(), 4);
    EXPECT_EQ(TSoundListener::GetNumListeners(), 5);

    // With five listeners even listener 1 cannot be selected: the kit counts one.
    const TMatrix second = Frame({5.0f, 0.0f, 0.0f}, TVector3::UnitZ, TVector3::UnitY);
    pSecond->SetOrientation(&second);
    const TMatrix fifth = Frame({7.0f, 0.0f, 0.0f}, TVector3::UnitX, TVector3::UnitY);
    pFifth->SetOrientation(&fifth);
    AudioKit::ListenerSelection kit = AudioKit::GetListeners();
    EXPECT_EQ(kit.nCount, 1);
    EXPECT_EQ(kit.nSelected, 0);
    ExpectVector(kit.listeners[0].position, 7.0f, 0.0f, 0.0f);
    ExpectVector(kit.listeners[0].forward, 1.0f, 0.0f, 0.0f);
    ExpectVector(kit.listeners[1].position, 0.0f, 0.0f, 0.0f);
}

// A package's orientation is stored, not sent.
TEST_F(SoundListenerTest, LoadingAListenerSendsNothing)
{
    Load("<TSoundListener ID='$00000140'><Orientation>pos 1 2 3</Orientation><Velocity>4 5 6</Velocity>"
         "<SoundMgr>REF:$00000100</SoundMgr></TSoundListener>\n");
    TSoundListener* pListener = Find<TSoundListener>(ID_LISTENER);
    EXPECT_EQ(pListener->GetOrientation().GetPos().z, 3.0f);
    EXPECT_EQ(pListener->GetVelocity().x, 4.0f);
    ExpectVector(AudioKit::GetListeners().listeners[0].position, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(Written(pListener), "Orientation=pos 1m 2m 3m  rot 0  0  0\nVelocity=4  5  6\nSoundMgr=REF:$00000100\n");
}

// Its manager is named as its package loads; without it the listener hears nothing, in silence.
TEST_F(SoundListenerTest, AListenerWithoutManagerStandsIdle)
{
    auto* pListener = Create<TSoundListener>();
    EXPECT_EQ(TestSupport::UnsetRequired(pListener), "SoundMgr");
    ExpectAssertions expected;
    pListener->Initialize(false);
    DestroyNow(pListener);
    EXPECT_EQ(expected.Count(), 0u) << expected.Expressions();
    EXPECT_EQ(TSoundListener::GetNumListeners(), 0);
}

// A manager without a listener answers none. It says so, unless a listener that a package left
// without its manager lives: that listener's line named the gap as it loaded.
TEST_F(SoundListenerTest, AManagerWithoutListenerIsQuietOnlyWhileAListenerReadWithoutItLives)
{
    Load("");
    const std::string NO_LISTENER = "!aListeners.empty()";
    for (const bool bReadFromPackage : {false, true}) {
        SCOPED_TRACE(bReadFromPackage ? "read from a package" : "made in code");
        auto* pListener = Create<TSoundListener>();
        pListener->Initialize(bReadFromPackage);
        ExpectAssertions expected;
        EXPECT_EQ(Mgr()->GetListener(), nullptr);
        EXPECT_EQ(expected.Expressions(), bReadFromPackage ? "" : NO_LISTENER);
        DestroyNow(pListener);
    }
    ExpectAssertions expected;
    EXPECT_EQ(Mgr()->GetListener(), nullptr);
    EXPECT_EQ(expected.Expressions(), NO_LISTENER) << "the quiet left with the listener";
}

// A full snapshot brings every sound object back with its values and its registration.
TEST_F(SoundListenerTest, AFullSnapshotRestoresTheSoundObjects)
{
    WriteTone("Tone.ogg", 1, 22050, 2205);
    Load(Group(0x110, "0.5") + Sample(0x120, "data\\sound\\tone.ogg", true, true, false) +
             Template(0x130, 0x120, "0.75", {0x110, 0x110}, 3) +
             "<TSoundListener ID='$00000140'><Orientation>pos 1 2 3</Orientation>"
             "<SoundMgr>REF:$00000100</SoundMgr></TSoundListener>\n" +
             "<TSoundSource ID='$00000150'><Volume>0.5</Volume><Position>4 5 6</Position>"
             "<SSTemplate>REF:$00000130</SSTemplate><Listener>REF:$00000140</Listener></TSoundSource>\n",
         "<MasterVolume>0.5</MasterVolume>");
    const std::vector<uint32_t> aIds = {0x100, 0x110, 0x120, 0x130, 0x140, 0x150};
    std::vector<std::string> aWritten;
    for (uint32_t nId : aIds)
        aWritten.push_back(Written(TInstance::FindInstance(nId)));

    std::vector<uint8_t> buffer(16384);
    TSnapshotWriter writer(buffer);
    ASSERT_TRUE(writer.Save(1, nullptr));
    buffer.resize(writer.GetSize());
    TSnapshotReader reader(buffer);
    ASSERT_TRUE(reader.Restore(nullptr));

    for (size_t i = 0; i < aIds.size(); ++i) {
        SCOPED_TRACE(aIds[i]);
        TInstance* pRestored = TInstance::FindInstance(aIds[i]);
        ASSERT_NE(pRestored, nullptr);
        EXPECT_EQ(Written(pRestored), aWritten[i]);
    }
    TSoundMgr* pMgr = Mgr();
    ASSERT_NE(pMgr, nullptr);
    EXPECT_EQ(pMgr->GetSources3D().size(), 1u);
    EXPECT_EQ(pMgr->GetSourceTemplates().size(), 1u);
    EXPECT_EQ(pMgr->GetListeners().size(), 1u);
    EXPECT_EQ(TSoundListener::GetNumListeners(), 1);
    TSoundSource* pSource = Find<TSoundSource>(0x150);
    pSource->Play();
    EXPECT_EQ(ChannelOf(pSource->GetChannelHandle()).nVolume, 11); // 0.5 x 0.75 x 0.25 x 0.5 x 255
}

} // namespace
