// The physical actor's debug outline: a sphere object's radius around the actor, in the game
// plane's orientation, drawn see-through; other shapes draw nothing.
#include "Game/Engine/ActorSystem/PhysicalActor.h"

#include "Game/Engine/Scene/SceneNode.h"
#include "Game/Graphics/OpenGraphics.h"
#include "Game/Graphics/TestCamera.h"
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/Actors/GamePlaneActor.h"
#include "Game/Main/Application/Application.h"
#include "Game/SolidSupport/CollisionSoup.h"
#include "Game/SolidSupport/BoxCollisionObject.h"
#include "Game/SolidSupport/SphereCollisionObject.h"
#include "Kits/RenderWare/RwRenderState.h"
#include "TestPhysicalActor.h"

#include <cmath>
#include <vector>

namespace {

class PhysicalActorOutline : public OpenGraphicsWithFactories {
protected:
    void SetUp() override
    {
        OpenGraphicsWithFactories::SetUp();
        auto* pApplication = Create<TApplication>();
        pApplication->Initialize(false);
        m_pLevel = Create<TGameLevel>();
        m_pLevel->SetCollisionSoup(Create<TCollisionSoup>());
        pApplication->SetCurLevel(m_pLevel);
    }

    // An initialised actor of the class on its own scene node at the position.
    template <class T>
    static T* MakeActor(const RwV3d& vPosition, TCollisionObject* pCollisionObject = nullptr)
    {
        auto* pNode = Create<TSceneNode>();
        pNode->Initialize(false);
        TMatrix placed;
        placed.GetPos() = vPosition;
        pNode->SetLocalTransform(&placed);
        auto* pActor = Create<T>();
        pActor->SetSceneElement(pNode);
        if constexpr (std::is_base_of_v<TPhysicalActor, T>)
            pActor->SetCollisionObject(pCollisionObject);
        pActor->Initialize(false);
        return pActor;
    }

    // True when a pixel within one of (nX, nY) shows the outline's blue.
    static bool LitNear(const std::vector<uint8_t>& pixels, int nX, int nY)
    {
        for (int y = nY - 1; y <= nY + 1; ++y)
            for (int x = nX - 1; x <= nX + 1; ++x)
                if (pixels[(static_cast<size_t>(y) * 720 + x) * 4 + 2] > 40)
                    return true;
        return false;
    }

    static bool AnyLit(const std::vector<uint8_t>& pixels)
    {
        for (size_t i = 0; i < pixels.size(); i += 4)
            if (pixels[i] != 0 || pixels[i + 1] != 0 || pixels[i + 2] != 0)
                return true;
        return false;
    }

    TGameLevel* m_pLevel = nullptr;
};

TEST_F(PhysicalActorOutline, ASphereIsOutlinedAroundTheActorInTheGamePlane)
{
    auto* pSphere = Create<TSphereCollisionObject>();
    pSphere->SetRadius(1.0f);
    pSphere->Initialize(false);
    auto* pActor = MakeActor<TTestPhysicalActor>({0.0f, 0.0f, 5.0f}, pSphere);
    // Only its frame counts: the plane is not initialised, it needs no flow.
    auto* pPlaneNode = Create<TSceneNode>();
    pPlaneNode->Initialize(false);
    auto* pGamePlane = Create<TGamePlaneActor>();
    pGamePlane->SetSceneElement(pPlaneNode);
    m_pLevel->SetGamePlaneActor(pGamePlane);

    // The top of a circle in the x-y plane, (0, 1, 5), lies 1/tan(30 degrees)/5 of the half height up.
    const int nTop = 240 - static_cast<int>(240.0f / std::tan(0.5236f) / 5.0f);
    // A game plane whose up is z turns the circle into the x-z plane, edge-on to the camera.
    TMatrix turned;
    turned.GetUp() = {0.0f, 0.0f, 1.0f};
    turned.GetAt() = {0.0f, -1.0f, 0.0f};
    for (bool bTurned : {false, true}) {
        SCOPED_TRACE(bTurned ? "turned" : "flat");
        TMatrix plane = bTurned ? turned : TMatrix();
        plane.GetPos() = {30.0f, 0.0f, 0.0f};
        pGamePlane->SetLocalTransform(&plane);
        GraphicsClear(0xF3, 0xFF000000, 1.0f, 0);
        TestSupport::SetTestCamera();
        pActor->RenderDebug();
        const std::vector<uint8_t> pixels = Platform::DisplayReadBackBuffer();
        EXPECT_EQ(!bTurned, LitNear(pixels, 360, nTop));
        EXPECT_EQ(bTurned, LitNear(pixels, 360 + 60, 240));
        int32_t nVertexAlpha = -1;
        RwRenderStateGet(rwRENDERSTATEVERTEXALPHAENABLE, &nVertexAlpha);
        EXPECT_EQ(0, nVertexAlpha) << "switched off again";
    }
}

TEST_F(PhysicalActorOutline, OtherShapesAndActorsWithoutObjectDrawNothing)
{
    auto* pBox = Create<TBoxCollisionObject>();
    pBox->SetXSpan(1.0f);
    pBox->SetYSpan(1.0f);
    pBox->SetZSpan(1.0f);
    pBox->Initialize(false);
    auto* pBoxed = MakeActor<TTestPhysicalActor>({0.0f, 0.0f, 5.0f}, pBox);
    auto* pBare = MakeActor<TTestPhysicalActor>({0.0f, 0.0f, 5.0f});
    GraphicsClear(0xF3, 0xFF000000, 1.0f, 0);
    TestSupport::SetTestCamera();
    pBoxed->RenderDebug();
    pBare->RenderDebug();
    EXPECT_FALSE(AnyLit(Platform::DisplayReadBackBuffer()));
}

} // namespace
