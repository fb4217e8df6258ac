// Player profiles and their settings: their package form read, saved and read again, the names
// of pads and controls, and the properties that the browser shows.
#include "Game/Main/Actors/PlayerProfile.h"

#include "NamedPackage.h"
#include "Support/AssertionCapture.h"
#include "Support/DataDrive.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/InstanceNames.h"
#include "TAV/Core/InstanceWalks.h"
#include "TAV/Core/MemoryArchive.h"
#include "TAV/Core/ObjectModelFixture.h"
#include "TAV/Design/FactoryNode.h"
#include "TAV/Design/PropertyDeclaration.h"
#include "TAV/Input/InputAxis.h"
#include "TAV/Input/ScriptedDevice.h"
#include "TAV/Xml/XmlArchive.h"
#include "TAV/Xml/XmlArchiveWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Two profiles that share their sound, game and graphics settings, each with its own pad.
constexpr const char* PROFILES = R"(<TPlayerProfile ID='Ann.Profile' Context='0'>
<Name>Ann</Name>
<InputSettings>REF:Ann.Input</InputSettings>
<SoundSettings>REF:Shared.Sound</SoundSettings>
<GameSettings>REF:Shared.Game</GameSettings>
<GraphicsSettings>REF:Shared.Graphics</GraphicsSettings>
<DebugDrawSplines>true</DebugDrawSplines>
<TurnOffWaves>true</TurnOffWaves>
</TPlayerProfile>
<TPlayerProfile ID='Bob.Profile' Context='0'>
<Name>Bob</Name>
<InputSettings>REF:Bob.Input</InputSettings>
<SoundSettings>REF:Shared.Sound</SoundSettings>
<GameSettings>REF:Shared.Game</GameSettings>
<GraphicsSettings>REF:Shared.Graphics</GraphicsSettings>
</TPlayerProfile>
<TPlayerInputSettings ID='Ann.Input' Context='0'>
<Device>input_device_pad2</Device>
<MoveX>INPUT_CONTROL_LX</MoveX>
<MoveY>INPUT_CONTROL_LY</MoveY>
<AimX>INPUT_CONTROL_RX</AimX>
<AimY>INPUT_CONTROL_RY</AimY>
<ActivateSecWeapon>INPUT_CONTROL_LTRIGGER</ActivateSecWeapon>
<UseSecWeapon>INPUT_CONTROL_RTRIGGER</UseSecWeapon>
</TPlayerInputSettings>
<TPlayerInputSettings ID='Bob.Input' Context='0'>
<Device>INPUT_NUM_DEVICES</Device>
<MoveX>INPUT_NUM_CONTROLS</MoveX>
</TPlayerInputSettings>
<TPlayerSoundSettings ID='Shared.Sound' Context='0'>
<MusicEnabled>false</MusicEnabled>
<MusicVolume>0.5</MusicVolume>
<SfxVolume>0.25</SfxVolume>
</TPlayerSoundSettings>
<TPlayerGameSettings ID='Shared.Game' Context='0'>
<LastLevel>REF:Level.Static</LastLevel>
</TPlayerGameSettings>
<TStaticLevelData ID='Level.Static' Context='0'>
<Filename>Data\Level.xmp</Filename>
</TStaticLevelData>
<TPlayerGraphicsSettings ID='Shared.Graphics' Context='0'>
<Gamma>1.25</Gamma>
</TPlayerGraphicsSettings>
</tavPackage>
)";

// The eight names are the IDs of the elements in PROFILES. PROFILES closes tavPackage without
// opening it, so it forms a whole package only behind the text that PackageNaming puts in front.
// An element added to PROFILES needs its ID in this list too.
std::string ProfilesPackage()
{
    return TestSupport::PackageNaming("1", {"Ann.Profile", "Bob.Profile", "Ann.Input", "Bob.Input", "Shared.Sound",
                                            "Shared.Game", "Level.Static", "Shared.Graphics"}) +
           PROFILES;
}

// The tests work on instances that Load leaves in the object model and look them up by name with
// Find. TearDown destroys them again, so every test starts by loading or creating its own.
class PlayerProfileTest : public ObjectModelTest {
protected:
    // The instances of all contexts go before the base fixture is torn down. The drive is a member
    // and so outlives this call, which keeps its files there while the instances die.
    void TearDown() override
    {
        DestroyInstances(ALL_CONTEXTS);
        ObjectModelTest::TearDown();
    }

    // Writes the package as "Data\<name>" and loads it, with the level file its level names on
    // the drive, as the reader looks for it.
    void Load(const char* pName, const std::string& sPackage)
    {
        // An empty level file is enough here. It has to be written before the load, and it is
        // written for every package, even one that names no level.
        m_Drive.WriteFile("Data/Level.xmp", "");
        m_Drive.WriteFile(std::string("Data/") + pName, sPackage);
        // The archive dies at the end of this function, but the instances it read stay; the tests
        // find them afterwards by name.
        TXmlArchive archive;
        archive.LoadFromFile((std::string("Data\\") + pName).c_str(), ELoadMode::LOAD_AUTO);
    }

    // Answers null for a name that no instance bears, so callers assert on the result before using
    // it. The cast relies on QueryInterface being asked for the class id of the same T.
    template <class T>
    static T* Find(const char* pName)
    {
        TInstance* pInstance = FindInstanceByName(pName);
        return pInstance != nullptr ? static_cast<T*>(pInstance->QueryInterface(T::GetClassId())) : nullptr;
    }

    // Everything that the profiles package says, and the defaults of what it leaves out.
    static void ExpectTheTwoProfiles()
    {
        // A failed ASSERT leaves only this helper, not the test that called it. The test goes on
        // with its next statement, so a missing profile can cause further failures there.
        auto* pAnn = Find<TPlayerProfile>("Ann.Profile");
        auto* pBob = Find<TPlayerProfile>("Bob.Profile");
        ASSERT_NE(nullptr, pAnn);
        ASSERT_NE(nullptr, pBob);
        EXPECT_STREQ("Ann", pAnn->GetProfileName());
        EXPECT_TRUE(pAnn->GetDebugDrawSplines());
        EXPECT_TRUE(pAnn->GetTurnOffWaves());
        // Bob's element has neither flag, so these two are defaults, while Ann's true values were
        // read.
        EXPECT_FALSE(pBob->GetDebugDrawSplines());
        EXPECT_FALSE(pBob->GetTurnOffWaves());

        TPlayerInputSettings* pInput = pAnn->GetInputSettings();
        ASSERT_NE(nullptr, pInput);
        // The package spells this pad in lower case, input_device_pad2, so the match of
        // enumeration names must ignore case.
        EXPECT_EQ(INPUT_DEVICE_PAD2, pInput->GetDevice());
        EXPECT_EQ(INPUT_CONTROL_LX, pInput->GetMoveX());
        EXPECT_EQ(INPUT_CONTROL_LY, pInput->GetMoveY());
        EXPECT_EQ(INPUT_CONTROL_RX, pInput->GetAimX());
        EXPECT_EQ(INPUT_CONTROL_RY, pInput->GetAimY());
        EXPECT_EQ(INPUT_CONTROL_LTRIGGER, pInput->GetActivateSecWeapon());
        EXPECT_EQ(INPUT_CONTROL_RTRIGGER, pInput->GetUseSecWeapon());
        // The counts are names too; a control left out keeps the invalid default.
        TPlayerInputSettings* pBobInput = pBob->GetInputSettings();
        ASSERT_NE(nullptr, pBobInput);
        EXPECT_EQ(INPUT_NUM_DEVICES, pBobInput->GetDevice());
        EXPECT_EQ(INPUT_NUM_CONTROLS, pBobInput->GetMoveX());
        EXPECT_EQ(INPUT_CONTROL_INVALID, pBobInput->GetAimY());

        // Shared settings are one instance for both.
        EXPECT_EQ(pAnn->GetSoundSettings(), pBob->GetSoundSettings());
        EXPECT_EQ(pAnn->GetGameSettings(), pBob->GetGameSettings());
        TPlayerSoundSettings* pSound = pAnn->GetSoundSettings();
        ASSERT_NE(nullptr, pSound);
        EXPECT_FALSE(pSound->GetMusicEnabled());
        // The values in the package differ from the defaults, so a value that was not read shows
        // up: music is off instead of on, and the volumes are 0.5 and 0.25 instead of 1. All are
        // exact in binary, which allows comparing without a tolerance.
        EXPECT_EQ(0.5f, pSound->GetMusicVolume());
        // SfxEnabled is the one sound setting that the package leaves out, so true is its default.
        EXPECT_TRUE(pSound->GetSfxEnabled());
        EXPECT_EQ(0.25f, pSound->GetSfxVolume());
        ASSERT_NE(nullptr, pAnn->GetGraphicsSettings());
        EXPECT_EQ(1.25f, pAnn->GetGraphicsSettings()->GetGamma());
        ASSERT_NE(nullptr, pAnn->GetGameSettings());
        // Level.Static stands after Shared.Game in the package, as do the settings after the
        // profiles that name them. References must therefore resolve to elements that are read
        // later.
        TStaticLevelData* pLevel = pAnn->GetGameSettings()->GetLastLevel();
        ASSERT_NE(nullptr, pLevel);
        EXPECT_STREQ("Data\\Level.xmp", pLevel->GetFilename());
    }

    // Holds the packages that Load writes and those that the archive writer saves. The tests name
    // its files with a forward slash, the archives with a backslash: "Data/Saved.xmp" and
    // "Data\Saved.xmp" are the same file.
    TestSupport::DataDrive m_Drive;
};

// Goes round twice: load, save, destroy, load the saved package, save again. The values are
// checked after each load and the two saved texts against each other.
TEST_F(PlayerProfileTest, ProfilesAndSettingsComeBackFromTheirSavedPackage)
{
    Load("Profiles.xmp", ProfilesPackage());
    ExpectTheTwoProfiles();

    TXmlArchiveWriter writer;
    writer.SaveToFile("Data\\Saved.xmp", EArchiveKind::ARCHIVE_PACKAGE, ALL_CONTEXTS, nullptr);
    const std::string sSaved = m_Drive.ReadFile("Data/Saved.xmp");
    // The pad was read in lower case and is written in the enumeration's own spelling, so the
    // saved text does not repeat the source's.
    EXPECT_NE(std::string::npos, sSaved.find("<Device>INPUT_DEVICE_PAD2</Device>")) << sSaved;
    // Without this the old instances would still answer to their names, and the second check could
    // pass on them even if the saved package read as nothing.
    DestroyInstances(ALL_CONTEXTS);
    ASSERT_EQ(nullptr, FindInstanceByName("Ann.Profile"));

    TXmlArchive archive;
    archive.LoadFromFile("Data\\Saved.xmp", ELoadMode::LOAD_AUTO);
    ExpectTheTwoProfiles();
    TXmlArchiveWriter again;
    again.SaveToFile("Data\\SavedAgain.xmp", EArchiveKind::ARCHIVE_PACKAGE, ALL_CONTEXTS, nullptr);
    // Comparing the whole text also catches what ExpectTheTwoProfiles does not look at, such as a
    // changed order of elements.
    EXPECT_EQ(sSaved, m_Drive.ReadFile("Data/SavedAgain.xmp"));
}

// A name that is none of the enumeration's is reported with the file and line; the value keeps
// its default, and the other values of the element still read.
TEST_F(PlayerProfileTest, ABadPadOrControlNameIsReportedAndLeavesTheDefault)
{
    // The capture has to stand before Load, because the assertions are raised while the package is
    // read.
    TestSupport::ExpectAssertions expected;
    Load("Bad.xmp", TestSupport::PackageNaming("1", {"Bad.Input"}) +
                    "<TPlayerInputSettings ID='Bad.Input'>\n"
                    "<Device>INPUT_DEVICE_PAD9</Device>\n"
                    "<MoveX>INPUT_CONTROL_A</MoveX>\n"
                    "<MoveY>INPUT_CONTROL_LY</MoveY>\n"
                    "</TPlayerInputSettings>\n"
                    "</tavPackage>\n");
    // Fatal, since the lines below index the first two captured assertions.
    ASSERT_EQ(2u, expected.Count()) << expected.Expressions();
    EXPECT_EQ("D:\\Data\\Bad.xmp (4)", expected.Captured()[0].sExpression);
    EXPECT_EQ("Bad.Input: Device: \"INPUT_DEVICE_PAD9\" is not a valid enumeration value", expected.Captured()[0].sMessage);
    EXPECT_EQ("D:\\Data\\Bad.xmp (5)", expected.Captured()[1].sExpression);
    EXPECT_EQ("Bad.Input: MoveX: \"INPUT_CONTROL_A\" is not a valid enumeration value", expected.Captured()[1].sMessage);
    auto* pInput = Find<TPlayerInputSettings>("Bad.Input");
    ASSERT_NE(nullptr, pInput);
    EXPECT_EQ(INPUT_DEVICE_INVALID, pInput->GetDevice());
    EXPECT_EQ(INPUT_CONTROL_INVALID, pInput->GetMoveX());
    // MoveY follows the two bad values, so its being read shows that neither of them ended the
    // element.
    EXPECT_EQ(INPUT_CONTROL_LY, pInput->GetMoveY());
}

// A mapping to a device or control that the input manager does not have reads 0: the input
// layer refuses it instead of indexing with it.
TEST_F(PlayerProfileTest, AMappingBeyondThePadsReadsNothing)
{
    Load("Profiles.xmp", ProfilesPackage());
    auto* pBob = Find<TPlayerProfile>("Bob.Profile");
    ASSERT_NE(nullptr, pBob);
    TPlayerInputSettings* pInput = pBob->GetInputSettings();
    ASSERT_NE(nullptr, pInput);
    ScriptedManager manager;
    // Some inputs are held at 1, so that a bad mapping which wrongly ended up on one of them would
    // not read 0.
    manager.Set(0, 0, 1.0f);
    manager.Set(1, 0, 1.0f);
    TInputAxis axis;
    // Each of the four bindings is bad in its own way: device and control both at their counts,
    // the device alone, the control alone, and the invalid device with a good control.
    axis.Bind(pInput->GetDevice(), pInput->GetMoveX()); // INPUT_NUM_DEVICES, INPUT_NUM_CONTROLS
    axis.Bind(pInput->GetDevice(), INPUT_CONTROL_LX);
    axis.Bind(INPUT_DEVICE_PAD1, pInput->GetAimY()); // INPUT_CONTROL_INVALID
    axis.Bind(static_cast<uint32_t>(INPUT_DEVICE_INVALID), INPUT_CONTROL_LX);
    axis.Update(&manager, 0.016f);
    EXPECT_EQ(0.0f, axis.GetValue());
}

// A profile does not keep its settings alive. Once they are terminated the getter answers null
// instead of a dangling pointer, and the profile is still writable.
TEST_F(PlayerProfileTest, ASettingsInstanceThatDiesReadsAsNone)
{
    Load("Profiles.xmp", ProfilesPackage());
    auto* pAnn = Find<TPlayerProfile>("Ann.Profile");
    ASSERT_NE(nullptr, pAnn);
    // Marking alone does not finish the instance; the test empties the garbage before it looks at
    // the profile again.
    MarkAsGarbage(pAnn->GetGameSettings());
    TerminateGarbage();
    EXPECT_EQ(nullptr, pAnn->GetGameSettings());
    TestSupport::ArchiveNode written;
    TestSupport::MemoryArchiveWriter writer(written);
    pAnn->WriteProperties(&writer);
    // The line break in the searched text makes NULL the whole value and not just its beginning.
    EXPECT_NE(std::string::npos, written.Text().find("GameSettings=NULL\n")) << written.Text();
}

// The browser may change a profile and the sound, game and graphics settings, but not the mapping.
TEST_F(PlayerProfileTest, DeclaredPropertiesAndWhatTheBrowserMayChange)
{
    struct Case {
        const TMemberList* pMembers;
        const char* pName;
        EPropertyType eType;
        uint32_t nClassId; // 0: no pointer
        bool bReadOnly;
    };
    // Read-only binds the browser, not the package reader: the mapping's properties are true here,
    // yet the tests above load them from packages.
    const Case aCases[] = {
        {TPlayerProfile::GetMemberList(), "Name", PROPERTY_STRING, 0, false},
        {TPlayerProfile::GetMemberList(), "InputSettings", PROPERTY_POINTER, TPlayerInputSettings::GetClassId(), false},
        {TPlayerProfile::GetMemberList(), "SoundSettings", PROPERTY_POINTER, TPlayerSoundSettings::GetClassId(), false},
        {TPlayerProfile::GetMemberList(), "GameSettings", PROPERTY_POINTER, TPlayerGameSettings::GetClassId(), false},
        {TPlayerProfile::GetMemberList(), "GraphicsSettings", PROPERTY_POINTER, TPlayerGraphicsSettings::GetClassId(),
         false},
        {TPlayerProfile::GetMemberList(), "DebugDrawSplines", PROPERTY_BOOLEAN, 0, false},
        {TPlayerProfile::GetMemberList(), "TurnOffWaves", PROPERTY_BOOLEAN, 0, false},
        {TPlayerInputSettings::GetMemberList(), "Device", PROPERTY_ENUM, 0, true},
        {TPlayerInputSettings::GetMemberList(), "MoveX", PROPERTY_ENUM, 0, true},
        {TPlayerInputSettings::GetMemberList(), "MoveY", PROPERTY_ENUM, 0, true},
        {TPlayerInputSettings::GetMemberList(), "AimX", PROPERTY_ENUM, 0, true},
        {TPlayerInputSettings::GetMemberList(), "AimY", PROPERTY_ENUM, 0, true},
        {TPlayerInputSettings::GetMemberList(), "ActivateSecWeapon", PROPERTY_ENUM, 0, true},
        {TPlayerInputSettings::GetMemberList(), "UseSecWeapon", PROPERTY_ENUM, 0, true},
        {TPlayerSoundSettings::GetMemberList(), "MusicEnabled", PROPERTY_BOOLEAN, 0, false},
        {TPlayerSoundSettings::GetMemberList(), "MusicVolume", PROPERTY_REAL, 0, false},
        {TPlayerSoundSettings::GetMemberList(), "SfxEnabled", PROPERTY_BOOLEAN, 0, false},
        {TPlayerSoundSettings::GetMemberList(), "SfxVolume", PROPERTY_REAL, 0, false},
        {TPlayerGameSettings::GetMemberList(), "LastLevel", PROPERTY_POINTER, TStaticLevelData::GetClassId(), false},
        {TPlayerGraphicsSettings::GetMemberList(), "Gamma", PROPERTY_REAL, 0, false},
    };
    for (const Case& c : aCases) {
        // All rows fail on the same source lines, so the trace names the property at fault.
        SCOPED_TRACE(c.pName);
        TFactoryNode* pNode = FindMember(c.pMembers, c.pName);
        ASSERT_NE(nullptr, pNode);
        EXPECT_EQ(c.eType, pNode->GetType());
        EXPECT_EQ(c.bReadOnly, pNode->IsReadOnly());
        if (c.nClassId != 0) {
            // Only a pointer's declaration knows an accepted class, hence the cast down from the
            // general node; rows with class id 0 skip it.
            auto* pPointer = dynamic_cast<TPointerDeclaration*>(pNode);
            ASSERT_NE(nullptr, pPointer);
            EXPECT_EQ(c.nClassId, pPointer->GetAcceptedClassId());
        }
    }

    // A new mapping is invalid throughout; the other settings start from their defaults.
    TPlayerInputSettings* pInput = Create<TPlayerInputSettings>();
    TestSupport::ArchiveNode written;
    // One writer serves all three objects, so their lines follow each other in the order of the
    // calls: mapping, sound, graphics.
    TestSupport::MemoryArchiveWriter writer(written);
    pInput->WriteProperties(&writer);
    Create<TPlayerSoundSettings>()->WriteProperties(&writer);
    Create<TPlayerGraphicsSettings>()->WriteProperties(&writer);
    // The full text is compared, so a property added, renamed or moved in these classes fails here
    // as well as a changed default. Gamma starts at 0.75, which is why the 1.25 of the profiles
    // package proves a read.
    EXPECT_EQ("Device=INPUT_DEVICE_INVALID\nMoveX=INPUT_CONTROL_INVALID\nMoveY=INPUT_CONTROL_INVALID\n"
              "AimX=INPUT_CONTROL_INVALID\nAimY=INPUT_CONTROL_INVALID\nActivateSecWeapon=INPUT_CONTROL_INVALID\n"
              "UseSecWeapon=INPUT_CONTROL_INVALID\n"
              "MusicEnabled=true\nMusicVolume=1\nSfxEnabled=true\nSfxVolume=1\n"
              "Gamma=0.75\n",
              written.Text());
}

} // namespace
