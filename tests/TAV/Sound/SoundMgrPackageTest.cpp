// The sound manager as the game makes it: from a package, through the package reader's passes,
// and destroyed with the other instances at shut-down.
#include "SoundMgrFixture.h"

#include "Support/AssertionCapture.h"
#include "TAV/Core/InstanceWalks.h"
#include "TAV/Xml/XmlArchive.h"

#include <string>

namespace {

constexpr uint32_t ID_MANAGER = 0x100;

class SoundMgrPackageTest : public SoundMgrTest {
protected:
    // Loads the manager element's properties as the file "Data\Sound.xmp".
    TSoundMgrXBox* LoadManager(const std::string& sProperties)
    {
        m_Drive.WriteFile("Data/Sound.xmp", "<tavPackage ContextMask='1'>\n"
                                            "<TSoundMgrXBox ID='$00000100'>\n" +
                                                sProperties + "</TSoundMgrXBox>\n</tavPackage>\n");
        TXmlArchive archive;
        archive.LoadFromFile("Data\\Sound.xmp", ELoadMode::LOAD_AUTO);
        TInstance* pInstance = TInstance::FindInstance(ID_MANAGER);
        return pInstance != nullptr ? static_cast<TSoundMgrXBox*>(pInstance->QueryInterface(TSoundMgrXBox::GetClassId()))
                                    : nullptr;
    }
};

TEST_F(SoundMgrPackageTest, APackagedManagerRunsTheKitUntilTheInstancesAreDestroyed)
{
    m_Drive.WriteFile("Data/Sound/dsstdfx.bin", std::string(16, '\0'));
    TSoundMgrXBox* pMgr = LoadManager("<MasterVolume>0.5</MasterVolume>\n"
                                      "<MasterPitch>0.75</MasterPitch>\n"
                                      "<SoundEnabled>true</SoundEnabled>\n"
                                      "<MemorySize>0x100000</MemorySize>\n");
    ASSERT_NE(pMgr, nullptr);
    EXPECT_EQ(pMgr->GetMasterVolume(), 0.5f);
    EXPECT_EQ(pMgr->GetMasterPitch(), 0.75f);
    EXPECT_TRUE(pMgr->GetSoundEnabled());
    EXPECT_EQ(pMgr->GetMemorySize(), 0x100000);
    EXPECT_TRUE(pMgr->GetInitialised());
    EXPECT_TRUE(AudioKit::IsRunning());
    pMgr->Update(0.016f);

    DestroyInstances(ALL_CONTEXTS);
    EXPECT_FALSE(AudioKit::IsRunning());
    EXPECT_FALSE(AudioKit::HasMemoryPool());
}

// A bad value is reported with the file and line; the manager keeps the default and starts.
TEST_F(SoundMgrPackageTest, ABadValueIsReportedAndTheManagerStillStarts)
{
    TestSupport::ExpectAssertions expected;
    TSoundMgrXBox* pMgr = LoadManager("<MasterVolume>0.5</MasterVolume>\n"
                                      "<MemorySize>lots</MemorySize>\n");
    ASSERT_EQ(expected.Count(), 1u) << expected.Expressions();
    EXPECT_EQ(expected.Captured()[0].sExpression, "D:\\Data\\Sound.xmp (4)");
    EXPECT_EQ(expected.Captured()[0].sMessage, "$00000100: MemorySize: \"lots\" is not a valid property value");
    ASSERT_NE(pMgr, nullptr);
    EXPECT_EQ(pMgr->GetMasterVolume(), 0.5f);
    EXPECT_EQ(pMgr->GetMemorySize(), 4194304);
    EXPECT_TRUE(AudioKit::IsRunning());
}

} // namespace
