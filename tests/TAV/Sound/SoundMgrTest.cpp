// The sound manager: its classes, the audio kit's start-up and shut-down, the master factors,
// the registries of the sound objects, and its properties in packages and snapshots.
#include "TAV/Sound/SoundMgrXBox.h"

#include "SoundMgrFixture.h"
#include "Kits/Audio/AudioKit.h"
#include "Support/AssertionCapture.h"
#include "Support/DebugOutputCapture.h"
#include "Support/ScopedEnv.h"
#include "TAV/Core/MemoryArchive.h"
#include "TAV/Core/Snapshot.h"
#include "TAV/Core/TestClasses.h"
#include "TAV/Design/FactoryNode.h"
#include "TAV/Sound/SoundGroup.h"
#include "TAV/Sound/SoundListener.h"
#include "TAV/Sound/SoundSample.h"
#include "TAV/Sound/SoundSource.h"
#include "TAV/Sound/SoundSourceTemplate.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace {

using TestSupport::ArchiveNode;
using TestSupport::DebugOutputCapture;
using TestSupport::ExpectAssertions;
using TestSupport::ScopedEnv;

// Drives sound managers against the real audio kit on SDL's dummy device and checks what the
// manager, the kit and the debug output show. A manager comes from Create or from the fixture's
// Read, and neither starts the kit: that happens in Initialize, and destruction closes it again.
// The kit's state is shared by the whole process, so a test that starts it for several managers
// destroys the old one before the next begins. The registry tests run one templated check over six
// registries with objects their fixture keeps. Values are compared as text through the package
// writer, and reports by their captured output.
size_t CountOf(const std::string& sText, const std::string& sPart)
{
    size_t nCount = 0;
    // The search resumes one character after the last hit, not after its end, so overlapping
    // matches count too: "aa" is found twice in "aaa".
    for (size_t i = sText.find(sPart); i != std::string::npos; i = sText.find(sPart, i + 1))
        ++nCount;
    return nCount;
}

TEST_F(SoundMgrTest, ClassesAreTheSoundManagerFactories)
{
    // The ids are compared with literals, so a change to either class's id fails here.
    EXPECT_EQ(TSoundMgr::GetClassId(), 0x0976AC01u);
    EXPECT_EQ(TSoundMgrXBox::GetClassId(), 0x104063F2u);

    TFactory* pBase = TSoundMgr::GetFactory();
    TFactory* pConsole = TSoundMgrXBox::GetFactory();
    EXPECT_STREQ(pBase->GetName(), "TSoundMgr");
    EXPECT_STREQ(pConsole->GetName(), "TSoundMgrXBox");
    EXPECT_EQ(pBase->GetPriority(), 400);
    EXPECT_EQ(pConsole->GetPriority(), 400);
    EXPECT_EQ(pBase->GetMode(), FACTORY_MODE_ABSTRACT);
    EXPECT_EQ(pConsole->GetMode(), FACTORY_MODE_HEAP);
    // The parents form a chain from the console class through the abstract base to TInstance,
    // which is the order the QueryInterface checks below walk.
    EXPECT_EQ(pConsole->GetParent(), pBase);
    EXPECT_EQ(pBase->GetParent(), TInstance::GetClassFactory());

    // The same pointer must come back for the object's own class, its base and the root; a class
    // outside that chain gives null.
    auto* pMgr = Create<TSoundMgrXBox>();
    EXPECT_EQ(pMgr->QueryInterface(TSoundMgrXBox::GetClassId()), pMgr);
    EXPECT_EQ(pMgr->QueryInterface(TSoundMgr::GetClassId()), pMgr);
    EXPECT_EQ(pMgr->QueryInterface(ID_TInstance), pMgr);
    EXPECT_EQ(pMgr->QueryInterface(TTestThing::GetClassId()), nullptr);
}

// Creation only sets the fields. The kit and its pool wait for Initialize, so a manager's pool
// size can still be read from a package first.
TEST_F(SoundMgrTest, ANewManagerHoldsItsDefaultsAndLeavesTheKitAlone)
{
    auto* pMgr = Create<TSoundMgrXBox>();
    EXPECT_EQ(pMgr->GetMasterVolume(), 1.0f);
    EXPECT_EQ(pMgr->GetMasterPitch(), 1.0f);
    EXPECT_FALSE(pMgr->GetSoundEnabled());
    EXPECT_FALSE(pMgr->GetInitialised());
    EXPECT_EQ(pMgr->GetMemorySize(), 4194304);
    EXPECT_FALSE(AudioKit::IsRunning());
    EXPECT_FALSE(AudioKit::HasMemoryPool());
}

// Initialising starts the kit in the manager's pool; destroying closes the kit and frees the
// pool, which the kit has let go of by then.
TEST_F(SoundMgrTest, TheKitRunsFromInitialisationToDestruction)
{
    auto* pMgr = Create<TSoundMgrXBox>();
    pMgr->Initialize(true);
    EXPECT_TRUE(pMgr->GetInitialised());
    EXPECT_TRUE(AudioKit::IsRunning());
    EXPECT_TRUE(AudioKit::HasMemoryPool());

    pMgr->Update(0.016f);
    EXPECT_TRUE(AudioKit::IsRunning());

    // DestroyNow marks the manager and collects the garbage at once, so the checks below see the
    // effect of its destruction and not that of the fixture's TearDown.
    DestroyNow(pMgr);
    EXPECT_FALSE(AudioKit::IsRunning());
    EXPECT_FALSE(AudioKit::HasMemoryPool());
}

// The kit is told of the console's DSP image by its fixed drive path, which it looks for on the
// data drive.
TEST_F(SoundMgrTest, TheKitLooksForTheDspImageOnTheDrive)
{
    {
        // The inner scope ends this capture before the image exists, so the second capture starts
        // empty and holds the second manager's output alone.
        DebugOutputCapture output;
        auto* pMgr = Create<TSoundMgrXBox>();
        pMgr->Initialize(true);
        EXPECT_EQ(CountOf(output.Text(), "no DSP image 'd:\\data\\sound\\dsstdfx.bin'"), 1u) << output.Text();
        // The first manager has to go here: its destruction closes the kit, and so the next
        // Initialize starts it afresh and looks for the image again.
        DestroyNow(pMgr);
    }
    m_Drive.WriteFile("Data/Sound/dsstdfx.bin", std::string(16, '\0'));
    DebugOutputCapture output;
    auto* pMgr = Create<TSoundMgrXBox>();
    pMgr->Initialize(true);
    EXPECT_TRUE(AudioKit::IsRunning());
    // The whole output is compared, not just the image message, so any other report during a
    // normal start fails as well.
    EXPECT_EQ(output.Text(), "");
}

// A saved manager read back over itself is initialised again.
TEST_F(SoundMgrTest, ASecondInitialisationKeepsTheKit)
{
    auto* pMgr = Create<TSoundMgrXBox>();
    pMgr->Initialize(true);
    pMgr->Initialize(true);
    EXPECT_TRUE(pMgr->GetInitialised());
    EXPECT_TRUE(AudioKit::IsRunning());
    EXPECT_TRUE(AudioKit::HasMemoryPool());
}

// Without a sound device the manager still initialises; the failure is reported once and every
// later kit call is harmless, so the game runs silent.
TEST_F(SoundMgrTest, WithoutASoundDeviceTheGameRunsSilent)
{
    // Replaces the fixture's "dummy" driver for this test and has to stand before Initialize,
    // which is when the kit opens the device.
    ScopedEnv noDevice("SDL_AUDIODRIVER", "no-such-driver");
    m_Drive.WriteFile("Data/Sound/dsstdfx.bin", std::string(16, '\0'));
    DebugOutputCapture output;

    auto* pMgr = Create<TSoundMgrXBox>();
    pMgr->Initialize(true);
    // Initialised says that Initialize has run, not that sound works; whether the kit runs is
    // asked of the kit itself.
    EXPECT_TRUE(pMgr->GetInitialised());
    EXPECT_FALSE(AudioKit::IsRunning());
    for (int i = 0; i < 3; ++i)
        pMgr->Update(0.016f);
    // The file was written above, so its absence cannot be the reason for the null.
    EXPECT_EQ(AudioKit::LoadSample("D:\\Data\\Sound\\dsstdfx.bin", AudioKit::AUDIO_MODE_LOOP_OFF), nullptr);
    EXPECT_EQ(AudioKit::PlaySample(-1, nullptr, false), -1);
    DestroyNow(pMgr);

    EXPECT_FALSE(AudioKit::HasMemoryPool());
    // The capture spans the start, three updates, a load, a play and the destruction, so a report
    // repeated by any of them would raise the count above one.
    EXPECT_EQ(CountOf(output.Text(), "sound is off"), 1u) << output.Text();
}

// Update must not start the kit by itself; a manager that is updated too early simply stays
// uninitialised.
TEST_F(SoundMgrTest, UpdateIsHarmlessBeforeInitialisation)
{
    auto* pMgr = Create<TSoundMgrXBox>();
    pMgr->Update(0.0f);
    EXPECT_FALSE(AudioKit::IsRunning());
    EXPECT_FALSE(pMgr->GetInitialised());
}

TEST_F(SoundMgrTest, MasterFactorsAreStoredAsSet)
{
    // Zero silences, above 1.0 is left to the kit's clamping, and a negative factor is kept.
    const float aValues[] = {0.0f, 0.5f, 1.0f, 2.5f, -1.0f};
    auto* pMgr = Create<TSoundMgrXBox>();
    for (float fValue : aValues) {
        SCOPED_TRACE(fValue);
        pMgr->SetMasterVolume(fValue);
        EXPECT_EQ(pMgr->GetMasterVolume(), fValue);
        // The pitch has not been touched yet, so it must stay at its default while the volume
        // changes.
        EXPECT_EQ(pMgr->GetMasterPitch(), 1.0f);
    }
    for (float fValue : aValues) {
        SCOPED_TRACE(fValue);
        pMgr->SetMasterPitch(fValue);
        EXPECT_EQ(pMgr->GetMasterPitch(), fValue);
        // The first loop ended with -1.0, and setting the pitch must leave that volume in place.
        EXPECT_EQ(pMgr->GetMasterVolume(), -1.0f);
    }
}

// Each registry keeps its entries in the order they were added; removal erases the first equal
// entry and keeps the order of the rest; an unknown entry and the other registries are untouched.
template <class T>
void CheckRegistry(TSoundMgr* pMgr, void (TSoundMgr::*fnAdd)(T*), void (TSoundMgr::*fnRemove)(T*),
                   std::span<T* const> (TSoundMgr::*fnEntries)() const, std::array<T*, 4> objects)
{
    using TEntries = std::vector<T*>;
    // Fetches the span anew on each call, because a view taken before an add or a removal may no
    // longer match the registry.
    auto entries = [&] {
        std::span<T* const> aEntries = (pMgr->*fnEntries)();
        return TEntries(aEntries.begin(), aEntries.end());
    };
    // The stranger is never added; it stands for an object the registry does not know.
    auto [pA, pB, pC, pStranger] = objects;
    // An object added again (initialised again, read back over itself) keeps its one place: a
    // second entry would outlive the object, which removes one entry as it dies.
    for (T* pEntry : {pA, pB, pA, pC})
        (pMgr->*fnAdd)(pEntry);
    // Adding A, B, A, C gives A, B, C: the repeated A neither makes a second entry nor moves to
    // the end.
    EXPECT_EQ(entries(), (TEntries{pA, pB, pC}));

    (pMgr->*fnRemove)(pStranger);
    EXPECT_EQ(entries(), (TEntries{pA, pB, pC}));
    (pMgr->*fnRemove)(pA);
    EXPECT_EQ(entries(), (TEntries{pB, pC}));
    (pMgr->*fnRemove)(pC);
    (pMgr->*fnRemove)(pA);
    // C leaves from the end, and the second removal of A finds nothing, so B alone remains.
    EXPECT_EQ(entries(), TEntries{pB});

    // Sums all six registries while the tested one holds only B. An add that also reached another
    // registry would make the total 2. This needs the others to be empty, which is why B is
    // removed at the end.
    const size_t nAll = pMgr->GetGroups().size() + pMgr->GetSamples().size() + pMgr->GetSourceTemplates().size() +
                        pMgr->GetSources2D().size() + pMgr->GetSources3D().size() + pMgr->GetListeners().size();
    EXPECT_EQ(nAll, 1u);
    (pMgr->*fnRemove)(pB);
}

// Keeps the objects that a test registers by hand, so that they outlive the checks and are
// destroyed in TearDown.
class SoundMgrRegistryTest : public SoundMgrTest {
protected:
    // Four objects of a class that never register themselves; they die without a manager.
    template <class T>
    std::array<T*, 4> Objects()
    {
        std::array<T*, 4> objects{};
        for (T*& pObject : objects) {
            pObject = Create<T>();
            m_aObjects.push_back(pObject);
        }
        return objects;
    }

    // The objects die before the base tears the object model down. The capture stays in scope
    // through both steps, so assertions raised on the way are caught by it.
    void TearDown() override
    {
        TestSupport::ExpectAssertions expected;
        for (TInstance* pObject : m_aObjects)
            DestroyNow(pObject);
        SoundMgrTest::TearDown();
    }

    // Held as TInstance because one test mixes several classes. Each object is entered once, when
    // it is created, and destroyed once.
    std::vector<TInstance*> m_aObjects;
};

TEST_F(SoundMgrRegistryTest, RegistriesKeepOrderAndHoldEachObjectOnce)
{
    // One manager serves all six checks, and each check leaves its registry empty for the total in
    // the next one.
    auto* pMgr = Create<TSoundMgrXBox>();
    {
        SCOPED_TRACE("groups");
        CheckRegistry<TSoundGroup>(pMgr, &TSoundMgr::AddGroup, &TSoundMgr::RemoveGroup, &TSoundMgr::GetGroups,
                                   Objects<TSoundGroup>());
    }
    {
        SCOPED_TRACE("samples");
        CheckRegistry<TSoundSample>(pMgr, &TSoundMgr::AddSample, &TSoundMgr::RemoveSample, &TSoundMgr::GetSamples,
                                    Objects<TSoundSample>());
    }
    {
        SCOPED_TRACE("templates");
        CheckRegistry<TSoundSourceTemplate>(pMgr, &TSoundMgr::AddSourceTemplate, &TSoundMgr::RemoveSourceTemplate,
                                            &TSoundMgr::GetSourceTemplates, Objects<TSoundSourceTemplate>());
    }
    {
        SCOPED_TRACE("2-D sources");
        CheckRegistry<TSoundSource>(pMgr, &TSoundMgr::AddSource2D, &TSoundMgr::RemoveSource2D,
                                    &TSoundMgr::GetSources2D, Objects<TSoundSource>());
    }
    {
        // The same class as the 2-D sources, so the types alone would not catch a mix-up between
        // the two registries; the entries and the total do.
        SCOPED_TRACE("3-D sources");
        CheckRegistry<TSoundSource>(pMgr, &TSoundMgr::AddSource3D, &TSoundMgr::RemoveSource3D,
                                    &TSoundMgr::GetSources3D, Objects<TSoundSource>());
    }
    {
        SCOPED_TRACE("listeners");
        CheckRegistry<TSoundListener>(pMgr, &TSoundMgr::AddListener, &TSoundMgr::RemoveListener,
                                      &TSoundMgr::GetListeners, Objects<TSoundListener>());
    }
}

TEST_F(SoundMgrRegistryTest, TheListenerIsTheFirstRegistered)
{
    auto* pMgr = Create<TSoundMgrXBox>();
    auto [pFirst, pSecond, pThird, pFourth] = Objects<TSoundListener>();
    {
        ExpectAssertions expected;
        // With no listener the answer is null and one assertion, not a read from an empty list.
        EXPECT_EQ(pMgr->GetListener(), nullptr);
        ASSERT_EQ(expected.Count(), 1u);
        EXPECT_EQ(expected.Captured()[0].sExpression, "!aListeners.empty()");
        EXPECT_EQ(expected.Captured()[0].sMessage, "SoundMgr has no listener");
    }
    pMgr->AddListener(pFirst);
    pMgr->AddListener(pSecond);
    EXPECT_EQ(pMgr->GetListener(), pFirst);
    pMgr->RemoveListener(pFirst);
    // Removing the front entry moves the second listener up, so the answer follows registration
    // order and not the first listener ever added.
    EXPECT_EQ(pMgr->GetListener(), pSecond);
    // These listeners have no manager of their own and would not take themselves out as they die,
    // so the test empties the registry by hand.
    pMgr->RemoveListener(pSecond);
}

TEST_F(SoundMgrTest, DeclaredPropertiesShowTheManagersState)
{
    struct Case {
        const char* pName;
        const char* pText;
        bool bReadOnly;
    };
    const Case aCases[] = {
        {"MasterVolume", "1", false}, {"MasterPitch", "1", false},  {"SoundEnabled", "false", true},
        {"Initialised", "false", false}, {"MemorySize", "4194304", true},
    };
    auto* pMgr = Create<TSoundMgrXBox>();
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pName);
        TFactoryNode* pMember = FindMember(TSoundMgrXBox::GetMemberList(), test.pName);
        ASSERT_NE(pMember, nullptr);
        // Cleared for each member, so text left by the previous one cannot satisfy the comparison.
        char sText[64] = "";
        pMember->ToText(pMgr, sText);
        EXPECT_STREQ(sText, test.pText);
        EXPECT_EQ(pMember->IsReadOnly(), test.bReadOnly);
    }

    // Text written through the member nodes must arrive in the manager's own fields, which the
    // getters then confirm.
    FindMember(TSoundMgrXBox::GetMemberList(), "MasterVolume")->FromText(pMgr, "0.25");
    FindMember(TSoundMgrXBox::GetMemberList(), "MasterPitch")->FromText(pMgr, "2");
    EXPECT_EQ(pMgr->GetMasterVolume(), 0.25f);
    EXPECT_EQ(pMgr->GetMasterPitch(), 2.0f);
    pMgr->Initialize(true);
    char sText[64] = "";
    // The node reads the live object: the same member that showed "false" above shows "true" once
    // Initialize has run.
    FindMember(TSoundMgrXBox::GetMemberList(), "Initialised")->ToText(pMgr, sText);
    EXPECT_STREQ(sText, "true");
}

// Packages carry the base's three values, then the pool size; Initialised is not stored.
TEST_F(SoundMgrTest, PackagesCarryTheMasterFactorsAndThePoolSize)
{
    // Initialised is made true before writing, so its absence from the text shows that it is left
    // out and not merely false.
    auto* pMgr = Create<TSoundMgrXBox>();
    pMgr->Initialize(true);
    EXPECT_EQ(Written(pMgr), "MasterVolume=1\nMasterPitch=1\nSoundEnabled=false\nMemorySize=4194304\n");

    // Initialised is offered as "true" on purpose. Read fails on any reading error, so the value
    // must be passed over without a report, and the flag stays false below.
    auto* pRead = Read({ArchiveNode::Value("MasterVolume", "0.5"), ArchiveNode::Value("MasterPitch", "1.25"),
                        ArchiveNode::Value("SoundEnabled", "true"), ArchiveNode::Value("MemorySize", "0x100000"),
                        ArchiveNode::Value("Initialised", "true")});
    EXPECT_EQ(pRead->GetMasterVolume(), 0.5f);
    EXPECT_EQ(pRead->GetMasterPitch(), 1.25f);
    EXPECT_TRUE(pRead->GetSoundEnabled());
    EXPECT_EQ(pRead->GetMemorySize(), 0x100000);
    EXPECT_FALSE(pRead->GetInitialised());
    // The size was read as hexadecimal and is written as decimal: 0x100000 becomes 1048576.
    EXPECT_EQ(Written(pRead), "MasterVolume=0.5\nMasterPitch=1.25\nSoundEnabled=true\nMemorySize=1048576\n");

    // What the package leaves out keeps its default.
    auto* pDefaults = Read({ArchiveNode::Value("MasterPitch", "0.5")});
    EXPECT_EQ(pDefaults->GetMasterVolume(), 1.0f);
    EXPECT_EQ(pDefaults->GetMemorySize(), 4194304);
}

TEST_F(SoundMgrTest, SnapshotsCarryTheSameValues)
{
    // The values differ from the defaults, so a restore that did nothing could not pass the
    // comparison below.
    auto* pSaved = Read({ArchiveNode::Value("MasterVolume", "0.5"), ArchiveNode::Value("MasterPitch", "1.25"),
                         ArchiveNode::Value("SoundEnabled", "true"), ArchiveNode::Value("MemorySize", "0x100000")});
    pSaved->Initialize(true);
    std::vector<uint8_t> buffer(64);
    TSnapshot writer(buffer);
    pSaved->WriteSnapshot(&writer);
    // 13 bytes in all: four for each factor, one for SoundEnabled and four for the pool size. A
    // new field in the snapshot changes this sum.
    EXPECT_EQ(writer.GetSize(), 4u + 4u + 1u + 4u);

    auto* pRestored = Create<TSoundMgrXBox>();
    TSnapshot reader(buffer);
    pRestored->ReadSnapshot(&reader);
    EXPECT_FALSE(reader.HasFailed());
    EXPECT_EQ(Written(pRestored), Written(pSaved));
    // The saved manager was initialised but the restored one is not: the flag does not travel, so
    // the restored manager still needs its own Initialize.
    EXPECT_FALSE(pRestored->GetInitialised());
}

TEST_F(SoundMgrTest, MalformedValuesAreReportedAndLeaveTheDefaults)
{
    auto* pMgr = Create<TSoundMgrXBox>();
    // 0x1000000000 is 2 to the 36th, too large for the four-byte size. It must be refused, since
    // cutting it to its low 32 bits would give a pool size of 0.
    ArchiveNode root = ArchiveNode::Group("", {ArchiveNode::Value("MasterVolume", "loud"),
                                               ArchiveNode::Value("SoundEnabled", "maybe"),
                                               ArchiveNode::Value("MemorySize", "0x1000000000")});
    TestSupport::MemoryArchiveReader reader(root);
    pMgr->ReadProperties(&reader);
    // All three errors arrive in the order of the values, so one bad value does not stop the
    // reading of the next.
    EXPECT_EQ(reader.m_Errors, (std::vector<std::string>{"\"loud\" is not a valid property value",
                                                          "\"maybe\" is not a valid property value",
                                                          "\"0x1000000000\" is not a valid property value"}));
    EXPECT_EQ(Written(pMgr), "MasterVolume=1\nMasterPitch=1\nSoundEnabled=false\nMemorySize=4194304\n");
}

// The pool size comes from the package: it reaches the kit, and a size that gives no pool leaves
// the game silent with one report instead of failing.
TEST_F(SoundMgrTest, ThePackagesPoolSizeReachesTheKit)
{
    struct Case {
        const char* pSize;
        bool bRuns;
        // Null means that the case must print nothing at all.
        const char* pReport;
    };
    const Case aCases[] = {
        {"0x100000", true, nullptr},
        {"256", false, "Audio kit: the memory pool cannot hold the channels; sound is off"},
        {"0", false, "Audio kit: no memory pool or no mix rate; sound is off"},
        {"-4096", false, "Audio kit: no memory pool or no mix rate; sound is off"},
    };
    // With the image in place the kit has no reason to report it missing, which would spoil the
    // exact comparison of the output below.
    m_Drive.WriteFile("Data/Sound/dsstdfx.bin", std::string(16, '\0'));
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.pSize);
        DebugOutputCapture output;
        auto* pMgr = Read({ArchiveNode::Value("MemorySize", test.pSize)});
        pMgr->Initialize(true);
        // True in the silent cases as well: a failed kit start does not fail the manager.
        EXPECT_TRUE(pMgr->GetInitialised());
        EXPECT_EQ(AudioKit::IsRunning(), test.bRuns);
        pMgr->Update(0.016f);
        // Closes the kit within the pass, so the next case starts it with its own pool size.
        DestroyNow(pMgr);
        EXPECT_FALSE(AudioKit::HasMemoryPool());
        // Exact equality also proves that the report came once: for "256" the output is that one
        // line and its newline, even after the Update and the destruction.
        EXPECT_EQ(output.Text(), test.pReport != nullptr ? std::string(test.pReport) + "\n" : "");
    }
}

} // namespace
