// Sound source templates: the product of their groups' volumes, their registration, and the group
// list that packages replace.
#include "SoundObjectsFixture.h"

#include "Support/AssertionCapture.h"
#include "Support/DebugOutputCapture.h"

namespace {

using TestSupport::ArchiveNode;
using TestSupport::DebugOutputCapture;
using TestSupport::ExpectAssertions;

constexpr uint32_t ID_TEMPLATE_GROUP_A = 0x110;
constexpr uint32_t ID_TEMPLATE_GROUP_B = 0x111;
constexpr uint32_t ID_GROUP_SILENT = 0x112;
constexpr uint32_t ID_TEMPLATE = 0x130;
constexpr uint32_t ID_BLIP = 0x120;

class SoundSourceTemplateTest : public SoundObjectsTest {
protected:
    void SetUp() override
    {
        SoundObjectsTest::SetUp();
        WriteTone("Blip.ogg", 1, 22050, 441);
    }
    // The sample that the templates play: a template always names one.
    static std::string Blip() { return Sample(ID_BLIP, "data\\sound\\blip.ogg", false, false, false); }
};

TEST_F(SoundSourceTemplateTest, TheClassIsASoundFactory)
{
    EXPECT_EQ(TSoundSourceTemplate::GetClassId(), 0x7E012649u);
    EXPECT_EQ(TSoundSourceTemplate::GetFactory()->GetPriority(), 200);
    EXPECT_EQ(TSoundSourceTemplate::GetFactory()->GetMode(), FACTORY_MODE_HEAP);
}

// Groups A 0.5, B 0.5 and a group left at its default 0.
TEST_F(SoundSourceTemplateTest, TheGroupVolumeIsTheProductOfTheListedGroups)
{
    struct Case {
        std::vector<uint32_t> groups;
        float fVolume;
    };
    const Case aCases[] = {
        {{}, 1.0f},
        {{ID_TEMPLATE_GROUP_A}, 0.5f},
        {{ID_TEMPLATE_GROUP_A, ID_TEMPLATE_GROUP_B}, 0.25f},
        {{ID_TEMPLATE_GROUP_A, ID_TEMPLATE_GROUP_A}, 0.25f}, // a group listed twice counts twice
        {{ID_TEMPLATE_GROUP_A, ID_GROUP_SILENT, ID_TEMPLATE_GROUP_B}, 0.0f},
    };
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.groups.size());
        Load(Blip() + Group(ID_TEMPLATE_GROUP_A, "0.5") + Group(ID_TEMPLATE_GROUP_B, "0.5") + Group(ID_GROUP_SILENT, "") +
             Template(ID_TEMPLATE, ID_BLIP, "1", test.groups));
        TSoundSourceTemplate* pTemplate = Find<TSoundSourceTemplate>(ID_TEMPLATE);
        ASSERT_NE(pTemplate, nullptr);
        EXPECT_EQ(pTemplate->GetSoundGroupList().size(), test.groups.size());
        EXPECT_EQ(pTemplate->GetGroupVolume(), test.fVolume);
    }
}

// The product is computed at each call: a changed group counts at once. The warning comes once
// per template, though every play and volume change computes the product again.
TEST_F(SoundSourceTemplateTest, AGroupThatIsGoneIsSkippedWithOneWarning)
{
    Load(Blip() + Group(ID_TEMPLATE_GROUP_A, "0.5") + Group(ID_TEMPLATE_GROUP_B, "0.25") +
         Template(ID_TEMPLATE, ID_BLIP, "1", {ID_TEMPLATE_GROUP_A, ID_TEMPLATE_GROUP_B}));
    TSoundSourceTemplate* pTemplate = Find<TSoundSourceTemplate>(ID_TEMPLATE);
    Find<TSoundGroup>(ID_TEMPLATE_GROUP_A)->SetVolume(0.75f);
    EXPECT_EQ(pTemplate->GetGroupVolume(), 0.1875f);

    DestroyNow(Find<TSoundGroup>(ID_TEMPLATE_GROUP_B));
    DebugOutputCapture output;
    EXPECT_EQ(pTemplate->GetGroupVolume(), 0.75f);
    EXPECT_EQ(pTemplate->GetGroupVolume(), 0.75f);
    EXPECT_EQ(output.Text(),
              "WARNING: sound template $00000130 '(null)' lists a sound group that does not exist; it is skipped\n");
}

TEST_F(SoundSourceTemplateTest, TemplatesRegisterWithTheirManagerUntilDestroyed)
{
    Load(Blip() + Template(0x130, ID_BLIP, "1") + Template(0x131, ID_BLIP, "0.5"));
    TSoundMgr* pMgr = Mgr();
    auto* pFirst = Find<TSoundSourceTemplate>(0x130);
    auto* pSecond = Find<TSoundSourceTemplate>(0x131);
    EXPECT_EQ(std::vector<TSoundSourceTemplate*>(pMgr->GetSourceTemplates().begin(), pMgr->GetSourceTemplates().end()),
              (std::vector<TSoundSourceTemplate*>{pFirst, pSecond}));
    DestroyNow(pFirst);
    EXPECT_EQ(std::vector<TSoundSourceTemplate*>(pMgr->GetSourceTemplates().begin(), pMgr->GetSourceTemplates().end()),
              std::vector<TSoundSourceTemplate*>{pSecond});
}

// Made in code without a manager, a template asserts as it initialises, its only report; read
// from a package, whose line named it, it registers nowhere in silence.
TEST_F(SoundSourceTemplateTest, ATemplateWithoutManagerRegistersNowhereAndAssertsOnlyWhenMadeInCode)
{
    for (bool bPropertiesRead : {false, true}) {
        SCOPED_TRACE(bPropertiesRead ? "read from a package" : "made in code");
        auto* pTemplate = Create<TSoundSourceTemplate>();
        ExpectAssertions expected;
        pTemplate->Initialize(bPropertiesRead);
        DestroyNow(pTemplate);
        EXPECT_EQ(expected.Expressions(), bPropertiesRead ? "" : "m_pSoundMgr != NULL");
    }
}

// Packages carry the six values; a package with "SoundGroupList" replaces the list, in file
// order and with duplicates, and one without it leaves the list as it was.
TEST_F(SoundSourceTemplateTest, PackagesReplaceTheGroupListOnlyWhenTheyHoldIt)
{
    Load(Blip() + Group(ID_TEMPLATE_GROUP_A, "0.5") + Group(ID_TEMPLATE_GROUP_B, "0.5") +
         Template(ID_TEMPLATE, ID_BLIP, "0.8", {ID_TEMPLATE_GROUP_B}, 7));
    TSoundSourceTemplate* pTemplate = Find<TSoundSourceTemplate>(ID_TEMPLATE);
    EXPECT_EQ(Written(pTemplate), "Volume=0.8\nReverbEnabled=false\nPriority=7\nSoundMgr=REF:$00000100\nSample=REF:$00000120\n"
                                  "SoundGroupList\n  Group=REF:$00000111\n");

    auto read = [&](std::vector<ArchiveNode> values) {
        ArchiveNode root = ArchiveNode::Group("", std::move(values));
        TestSupport::MemoryArchiveReader reader(root);
        pTemplate->ReadProperties(&reader);
        EXPECT_EQ(reader.m_Errors, std::vector<std::string>());
    };
    read({ArchiveNode::Value("Volume", "0.25")});
    EXPECT_EQ(pTemplate->GetSoundGroupList().size(), 1u);
    read({ArchiveNode::Group("SoundGroupList", {ArchiveNode::Value("Group", "REF:$00000110"),
                                                ArchiveNode::Value("Group", "REF:$00000111"),
                                                ArchiveNode::Value("Group", "REF:$00000110")})});
    EXPECT_EQ(Written(pTemplate), "Volume=0.25\nReverbEnabled=false\nPriority=7\nSoundMgr=REF:$00000100\nSample=REF:$00000120\n"
                                  "SoundGroupList\n  Group=REF:$00000110\n  Group=REF:$00000111\n  Group=REF:$00000110\n");
    EXPECT_EQ(pTemplate->GetGroupVolume(), 0.125f);
}

} // namespace
