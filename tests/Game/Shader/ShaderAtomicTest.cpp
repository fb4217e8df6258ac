// The shader plug-in's registration, its word on every atomic and the right to render through
// which a model file asks for the shader pipeline.
#include "ShaderPluginFixture.h"

#include "ChunkWriter.h"
#include "Game/Shader/ShaderPluginData.h"
#include "Kits/RenderWare/KitStreamFixtures.h"
#include "Kits/RenderWare/RwPluginStream.h"
#include "Support/AssertionCapture.h"
#include "Support/KitMessages.h"

#include <algorithm>

namespace {

using ShaderPlugin = ShaderPluginFixture;

TEST_F(ShaderPlugin, RegistersEngineMaterialAndAtomicDataOnceBeforeTheEngineOpens)
{
    EXPECT_LE(0, RwEngineGetPluginOffset(rwID_SHADER));
    EXPECT_LE(0, ShaderMaterialOffset());
    EXPECT_EQ(ShaderMaterialOffset(), _rwPluginRegistryGetPluginOffset(_rpMaterialGetPluginRegistry(), rwID_SHADER));
    EXPECT_LE(0, ShaderAtomicOffset());
    EXPECT_EQ(ShaderAtomicOffset(), RpAtomicGetPluginOffset(rwID_SHADER));

    // The identifier is taken now: a second attach is refused at its first registration.
    TestSupport::KitMessages messages;
    EXPECT_FALSE(RpShaderPluginAttach());
    ASSERT_EQ(1u, messages.Count());
    EXPECT_EQ(rwDEBUGERROR, messages.Type(0));
}

// A kit started again without the plug-in, after one that had it ended, has no shader data: an
// atomic of the new kit is smaller than the old place of the word.
TEST(ShaderPluginAfterTheKitEnded, AKitStartedAgainWithoutThePluginHasNoShaderData)
{
    ASSERT_TRUE(RwEngineInit(nullptr, 0, 0));
    ASSERT_TRUE(RpShaderPluginAttach());
    ASSERT_LE(0, ShaderAtomicOffset());
    RwEngineTerm();

    ASSERT_TRUE(RwEngineInit(nullptr, 0, 0));
    EXPECT_EQ(-1, ShaderMaterialOffset());
    EXPECT_EQ(-1, ShaderAtomicOffset());
    RpAtomic* pAtomic = RpAtomicCreate();
    ASSERT_NE(nullptr, pAtomic);
    EXPECT_EQ(nullptr, GetAtomicSceneBody(pAtomic));
    RpAtomicDestroy(pAtomic);
    RwEngineTerm();
}

TEST_F(ShaderPlugin, AtomicWordStartsEmptyIsCopiedAndNeverStreamed)
{
    RpAtomic* pAtomic = RpAtomicCreate();
    ASSERT_NE(nullptr, pAtomic);
    void** ppBody = ShaderPluginData<void*>(pAtomic, ShaderAtomicOffset());
    EXPECT_EQ(nullptr, *ppBody);
    int nBody = 0;
    *ppBody = &nBody;
    RpAtomic* pClone = RpAtomicClone(pAtomic);
    ASSERT_NE(nullptr, pClone);
    EXPECT_EQ(&nBody, *ShaderPluginData<void*>(pClone, ShaderAtomicOffset()));

    ChunkWriter writer;
    ASSERT_TRUE(writer.Extension(_rpAtomicGetPluginRegistry(), pAtomic));
    const std::vector<uint8_t>& data = writer.Data();
    const uint8_t aID[4] = {0x00, 0xDE, 0xAC, 0x00};
    EXPECT_EQ(data.end(), std::search(data.begin(), data.end(), aID, aID + 4));
    RpAtomicDestroy(pClone);
    RpAtomicDestroy(pAtomic);
}

TEST_F(ShaderPlugin, RightToRenderAsksForTheStaticPipelineAndAssertsOnAnyOther)
{
    struct RightsCase {
        uint32_t nExtraData;
        bool bAsserts;
    };
    RpAtomic* pAtomic = RpAtomicCreate();
    for (const RightsCase& test : {RightsCase{1, false}, RightsCase{2, true}, RightsCase{0, true}}) {
        SCOPED_TRACE(test.nExtraData);
        ChunkWriter writer;
        writer.Begin(rwID_EXTENSION);
        writer.Begin(rwID_RIGHTTORENDER);
        writer.UInt32(rwID_SHADER);
        writer.UInt32(test.nExtraData);
        writer.End();
        writer.End();
        MemoryStream stream(writer.Data());
        RwRightsRecord rights;
        ASSERT_TRUE(_rwPluginRegistryReadDataChunks(_rpAtomicGetPluginRegistry(), stream, pAtomic, &rights));
        TestSupport::ExpectAssertions assertions;
        EXPECT_TRUE(_rwPluginRegistryInvokeRights(_rpAtomicGetPluginRegistry(), rights, pAtomic));
        if (test.bAsserts) {
            ASSERT_EQ(1u, assertions.Count());
            EXPECT_EQ("pipeline == eShaderAtomicPipeline_Static", assertions.Captured()[0].sExpression);
        } else {
            EXPECT_EQ(0u, assertions.Count()) << assertions.Expressions();
        }
    }
    RpAtomicDestroy(pAtomic);
}

} // namespace
