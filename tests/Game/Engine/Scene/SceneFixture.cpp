/*
 * Builds scene objects and sample models for the tests. Scene elements follow one order: create,
 * hand over root, parent or asset, then Initialize(false), so that initialisation already finds
 * those links in place. Models travel as bytes: a clump is written to memory, then read back into
 * an asset through a memory stream. The fixed display mode holds from the base fixture's SetUp
 * until its TearDown is done.
 */
#include "SceneFixture.h"

#include "AnimationWriter.h"
#include "ClumpWriter.h"
#include "SampleCannon.h"
#include "SampleClump.h"
#include "Kits/RenderWare/RwStream.h"
#include "Support/SceneCamera.h"

void SceneTest::SetUp()
{
    ObjectModelTest::SetUp();
    m_SavedMode = *GraphicsGetDisplayMode();
    *GraphicsGetDisplayMode() = {720, 480, 32, 24, 8, 4.0f / 3.0f};
}

void SceneTest::TearDown()
{
    // The base tears down first, so whatever it destroys still sees the test's display mode; the
    // saved mode comes back last.
    ObjectModelTest::TearDown();
    *GraphicsGetDisplayMode() = m_SavedMode;
}

TSceneRoot* SceneTest::MakeRoot()
{
    auto* pRoot = Create<TSceneRoot>();
    pRoot->Initialize(false);
    return pRoot;
}

TSceneView* SceneTest::MakeView()
{
    auto* pView = Create<TSceneView>();
    pView->Initialize(false);
    return pView;
}

TSceneNode* SceneTest::MakeNode(TSceneRoot* pRoot, TSceneNode* pParent)
{
    auto* pNode = Create<TSceneNode>();
    pNode->SetRoot(pRoot);
    pNode->SetParent(pParent);
    pNode->Initialize(false);
    return pNode;
}

TSceneCamera* SceneTest::MakeCamera(TSceneRoot* pRoot, TSceneNode* pParent, TSceneView* pView)
{
    return TestSupport::MakeSceneCamera(pRoot, pParent, pView);
}

TSceneLight* SceneTest::MakeLight(TSceneRoot* pRoot, TSceneNode* pParent)
{
    auto* pLight = Create<TSceneLight>();
    pLight->SetRoot(pRoot);
    pLight->SetParent(pParent);
    pLight->Initialize(false);
    return pLight;
}

TClumpAsset* SceneTest::MakeAsset()
{
    auto* pAsset = Create<TClumpAsset>();
    pAsset->Initialize(false);
    // A copy, because RwMemory takes a writable pointer and SampleModel hands out a shared
    // constant. The stream reads from this buffer, so it must live until the close.
    std::string bytes = SampleModel();
    RwMemory memory{reinterpret_cast<uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size())};
    RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &memory);
    // Leaves the stream just behind the clump's chunk header, where ReadFromStream takes over.
    RwStreamFindChunk(pStream, rwID_CLUMP, nullptr, nullptr);
    pAsset->ReadFromStream(pStream);
    RwStreamClose(pStream, nullptr);
    return pAsset;
}

TClumpAsset* SceneTest::MakeCannonAsset()
{
    RpClump* pCannon = CreateSampleCannon();
    ChunkWriter writer;
    EXPECT_TRUE(WriteClump(writer, pCannon, AnimatedClumpWriteOptions()));
    // The writer holds the bytes by now, so the source clump can go.
    RpClumpDestroy(pCannon);
    auto* pAsset = Create<TClumpAsset>();
    // Set before the read, so that the choice is in place when the clump comes in.
    pAsset->SetUseShaderPlugin(false);
    std::string bytes(writer.Data().begin(), writer.Data().end());
    RwMemory memory{reinterpret_cast<uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size())};
    RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &memory);
    EXPECT_TRUE(RwStreamFindChunk(pStream, rwID_CLUMP, nullptr, nullptr));
    pAsset->ReadFromStream(pStream);
    RwStreamClose(pStream, nullptr);
    return pAsset;
}

TSceneBody* SceneTest::MakeBody(TSceneRoot* pRoot, TSceneNode* pParent, TClumpAsset* pAsset)
{
    auto* pBody = Create<TSceneBody>();
    pBody->SetRoot(pRoot);
    pBody->SetParent(pParent);
    pBody->SetClumpAsset(pAsset);
    pBody->Initialize(false);
    return pBody;
}

const std::string& SceneTest::SampleModel()
{
    // Built on the first call and shared by later ones, so the clump is made and written just
    // once.
    static const std::string s_Bytes = [] {
        RpClump* pClump = CreateSampleClump();
        ChunkWriter writer;
        WriteClump(writer, pClump);
        RpClumpDestroy(pClump);
        const std::vector<uint8_t>& data = writer.Data();
        return std::string(data.begin(), data.end());
    }();
    return s_Bytes;
}

std::vector<TSceneElement*> Collected(TSceneElement* pTop, ESceneElementType eType)
{
    std::vector<TSceneElement*> elements;
    pTop->CollectElements(elements, eType);
    return elements;
}
