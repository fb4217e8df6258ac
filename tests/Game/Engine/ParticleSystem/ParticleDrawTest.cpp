// A seeded explosion of two emitters, read from a package as the application's "TestPS" is, run
// for a few frames and drawn through a camera: additive glows over a dark background. A designer's
// picture on particles, turned by the pool's angle only.
#include "Game/Engine/ParticleSystem/ParticlePool.h"
#include "Game/Engine/ParticleSystem/ParticleSystem.h"

#include "Game/Engine/Scene/SceneCamera.h"
#include "Game/Graphics/OpenGraphics.h"
#include "Game/Main/Actors/NamedPackage.h"
#include "Platform/Display/Display.h"
#include "Platform/System/Random.h"
#include "Support/DataDrive.h"
#include "Support/GoldenImage.h"
#include "Support/HostFile.h"
#include "Support/LetterPicture.h"
#include "Support/SceneCamera.h"
#include "TAV/Core/InstanceNames.h"
#include "TAV/Xml/XmlArchive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

// The camera looks along +z at the explosion from three units before it.
constexpr const char* EXPLOSION_PACKAGE = R"(
	<TSceneRoot ID="Scene.Root"></TSceneRoot>
	<TSceneView ID="Scene.View"></TSceneView>
	<TSceneCamera ID="Scene.Camera">
		<Parent>REF:Scene.Root</Parent>
		<Root>REF:Scene.Root</Root>
		<SceneView>REF:Scene.View</SceneView>
		<LocalTransform>pos 0m 0m -3m</LocalTransform>
		<FOV>60</FOV>
	</TSceneCamera>
	<TSceneNode ID="TestPS.Node">
		<Root>REF:Scene.Root</Root>
		<Parent>REF:Scene.Root</Parent>
	</TSceneNode>
	<TParticleSystem ID="TestPS">
		<SceneElement>REF:TestPS.Node</SceneElement>
	</TParticleSystem>
	<TSceneNode ID="Ripple.Node">
		<Root>REF:Scene.Root</Root>
		<Parent>REF:TestPS.Node</Parent>
	</TSceneNode>
	<TParticlePool ID="Ripple.Pool">
		<MaxPoolSize>64</MaxPoolSize>
		<Size>0.1</Size>
		<BlendMode>Add</BlendMode>
		<TexturePath>data\RippleExplosion_001</TexturePath>
	</TParticlePool>
	<TParticleEmitter ID="Ripple.Emitter">
		<SceneElement>REF:Ripple.Node</SceneElement>
		<ParentActivity>REF:TestPS</ParentActivity>
		<Pool>REF:Ripple.Pool</Pool>
		<EndMarker>0.5</EndMarker>
		<Life>0.6</Life>
		<LifeVariation>0.2</LifeVariation>
		<Velocity>0.5</Velocity>
		<VelocityVariation>0.2</VelocityVariation>
		<ColorOverTime>
			<ColorKey><Time>0</Time><Color>100% 90% 60% 100%</Color></ColorKey>
			<ColorKey><Time>0.5</Time><Color>100% 50% 10% 80%</Color></ColorKey>
			<ColorKey><Time>1</Time><Color>60% 10% 0% 0%</Color></ColorKey>
		</ColorOverTime>
		<VelocityOverTime>
			<VelocityKey><Time>1</Time><Velocity>0.2</Velocity></VelocityKey>
		</VelocityOverTime>
		<ParticleRate>
			<ParticleRateKey><Time>0</Time><Rate>120</Rate></ParticleRateKey>
			<ParticleRateKey><Time>1</Time><Rate>0</Rate></ParticleRateKey>
		</ParticleRate>
		<SizeMultiplier>
			<SizeMultiplierKey><Time>1</Time><Multiplier>3</Multiplier></SizeMultiplierKey>
		</SizeMultiplier>
	</TParticleEmitter>
	<TSceneNode ID="Core.Node">
		<Root>REF:Scene.Root</Root>
		<Parent>REF:TestPS.Node</Parent>
	</TSceneNode>
	<TParticlePool ID="Core.Pool">
		<MaxPoolSize>16</MaxPoolSize>
		<Size>0.04</Size>
		<BlendMode>Add</BlendMode>
		<TexturePath>data\prt_expl_center</TexturePath>
	</TParticlePool>
	<TParticleEmitter ID="Core.Emitter">
		<SceneElement>REF:Core.Node</SceneElement>
		<ParentActivity>REF:TestPS</ParentActivity>
		<Pool>REF:Core.Pool</Pool>
		<EndMarker>0.3</EndMarker>
		<Life>0.3</Life>
		<LifeVariation>0.1</LifeVariation>
		<Velocity>0.05</Velocity>
		<ColorOverTime>
			<ColorKey><Time>1</Time><Color>100% 60% 20% 0%</Color></ColorKey>
		</ColorOverTime>
		<ParticleRate>
			<ParticleRateKey><Time>0</Time><Rate>40</Rate></ParticleRateKey>
			<ParticleRateKey><Time>1</Time><Rate>10</Rate></ParticleRateKey>
		</ParticleRate>
		<SizeMultiplier>
			<SizeMultiplierKey><Time>0</Time><Multiplier>6</Multiplier></SizeMultiplierKey>
			<SizeMultiplierKey><Time>1</Time><Multiplier>2</Multiplier></SizeMultiplierKey>
		</SizeMultiplier>
	</TParticleEmitter>
</tavPackage>
)";

// Both tests draw through the real camera path and judge the picture in the back buffer, so the
// textures a pool names must be on the drive before that pool is initialised or read.
class ParticleDrawTest : public OpenGraphicsWithFactories {
protected:
    // GoogleTest builds a new fixture object for each test, so neither test can count on files the
    // other wrote; each writes what it needs.
    TestSupport::DataDrive m_Drive;
};

TEST_F(ParticleDrawTest, ASeededExplosionFrameMatchesItsReference)
{
    const std::filesystem::path demoData = std::filesystem::path(DEMO_DRIVE_FOLDER) / "Data";
    for (const char* pTexture : {"RippleExplosion_001.dds", "prt_expl_center.dds"})
        m_Drive.WriteFile(std::string("Data/") + pTexture, TestSupport::ReadHostFile(demoData / pTexture));
    // EXPLOSION_PACKAGE ends with the closing tavPackage tag but does not open it, so the text of
    // PackageNaming has to come first. The list holds the ID of each of the package's eleven
    // elements; keep the two in step when adding one.
    m_Drive.WriteFile("Data/Explosion.xmp",
                      TestSupport::PackageNaming("0x00000001", {"Scene.Root", "Scene.View", "Scene.Camera", "TestPS",
                                                                "TestPS.Node", "Ripple.Node", "Ripple.Pool",
                                                                "Ripple.Emitter", "Core.Node", "Core.Pool",
                                                                "Core.Emitter"}) +
                          EXPLOSION_PACKAGE);
    TXmlArchive archive;
    archive.LoadFromFile("Data\\Explosion.xmp", ELoadMode::LOAD_AUTO);
    // The casts are unchecked: the names must belong to instances of just these types. A name that
    // is not found gives null, which the assertions below catch before anything is called on it.
    auto* pSystem = static_cast<TParticleSystem*>(FindInstanceByName("TestPS"));
    auto* pCamera = static_cast<TSceneCamera*>(FindInstanceByName("Scene.Camera"));
    ASSERT_NE(nullptr, pSystem);
    ASSERT_NE(nullptr, pCamera);
    // The emitters join the system through their ParentActivity links. Checking the count first
    // tells a broken link apart from a mere difference in the picture.
    ASSERT_EQ(2u, pSystem->GetEmitterCount());

    // Seeded after the load and before the restart, so that random numbers drawn while loading
    // cannot shift the ones that vary the particles.
    Platform::SeedRand(7);
    pSystem->Restart();
    // Fixed steps instead of a clock keep the frame repeatable. 24 steps of 1/60 s make 0.4 s: the
    // core emitter has passed its end marker at 0.3 s, while the ripple emitter, ending at 0.5 s,
    // is still emitting.
    for (int i = 0; i < 24; ++i) {
        pSystem->BeginFrame(1.0f / 60.0f);
        pSystem->Update(1.0f / 60.0f);
        pSystem->EndFrame(1.0f / 60.0f);
    }
    // The camera covers only a letter box, but the reference compares all 720 by 480 pixels, so
    // the whole buffer is cleared first to give the bars outside it a known black.
    GraphicsClear(0xF3, 0xFF000000, 1.0f, 0);
    const RwRGBA background{10, 12, 30, 255};
    RwCameraClear(pCamera->GetRwCamera(), &background, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
    // Rendering has to lie between BeginUpdate and EndUpdate. If the update cannot begin, the
    // assertion leaves the test, so EndUpdate is not called without its partner.
    ASSERT_TRUE(pCamera->BeginUpdate());
    pSystem->Render();
    pCamera->EndUpdate();
    EXPECT_TRUE(TestSupport::MatchesGoldenImage("Game/Engine/ParticleSystem/golden/seeded_explosion.png",
                                                Platform::DisplayReadBackBuffer(), 720, 480));
}

// A pool whose texture is a picture with a letter on it draws one particle four units before the
// camera, on the screen's left with an Angle of 0, on its right with the default Angle of 90
// degrees: the first shows the picture as drawn, the second turned a quarter anticlockwise.
TEST_F(ParticleDrawTest, ParticlesShowTheirPictureTurnedByThePoolsAngleOnly)
{
    const std::vector<uint8_t> picture = TestSupport::LetterPictureDds();
    // The size is passed along because the picture is binary: taken as a plain C string it would
    // end at its first zero byte.
    m_Drive.WriteFile("Data/LetterParticle.dds",
                      std::string_view(reinterpret_cast<const char*>(picture.data()), picture.size()));
    auto* pRoot = Create<TSceneRoot>();
    pRoot->Initialize(false);
    auto* pView = Create<TSceneView>();
    pView->Initialize(false);
    TSceneCamera* pCamera = TestSupport::MakeSceneCamera(pRoot, pRoot, pView);
    // Without an angle SetAngle is not called at all, so the pool keeps its own default and the
    // test covers that default too. The properties are set before Initialize, as for a pool built
    // in code.
    const auto pool = [](float fX, std::optional<float> angle) {
        auto* pPool = Create<TParticlePool>();
        pPool->SetMaxPoolSize(1);
        pPool->SetTexturePath("Data\\LetterParticle");
        if (angle)
            pPool->SetAngle(*angle);
        pPool->Initialize(false);
        // The particle is taken straight from the pool, with no emitter to move or age it, so it
        // is drawn exactly where it is put. It uses up the pool's single place.
        TBasicParticle* pParticle = pPool->AllocateParticle();
        *pParticle = {{fX, 0.0f, 4.0f}, 1.0f, 1.0f, 1.0f, 1.0f};
        return pPool;
    };
    // With this camera +x lies on the left of the screen, so 0.8 puts the upright picture in the
    // left half and -0.8 the turned one in the right.
    TParticlePool* pUpright = pool(0.8f, 0.0f);
    TParticlePool* pTurned = pool(-0.8f, std::nullopt);
    // The angle is in radians: a quarter turn is pi / 2, about 1.5707964. A changed default stops
    // the test here instead of showing up as a wrongly turned picture.
    ASSERT_EQ(1.5707964f, pTurned->GetAngle());

    GraphicsClear(0xF3, 0xFF000000, 1.0f, 0);
    const RwRGBA background{10, 12, 30, 255};
    RwCameraClear(pCamera->GetRwCamera(), &background, rwCAMERACLEARIMAGE | rwCAMERACLEARZ);
    ASSERT_TRUE(pCamera->BeginUpdate());
    pUpright->Render();
    pTurned->Render();
    pCamera->EndUpdate();
    // Read once, after the update has ended, so that all the checks below judge the same finished
    // picture.
    const std::vector<uint8_t> screen = Platform::DisplayReadBackBuffer();
    // The camera's letter box: the middle three quarters of the screen's height.
    const TestSupport::Pixel backgroundPixel{10, 12, 30, 255};
    // Rectangles are left, top, right, bottom. Three quarters of 480 is 360 rows, which leaves 60
    // above and ends at 420; halving the width of 720 makes each side a square of 360 by 360.
    EXPECT_TRUE(TestSupport::ShowsPicture(screen, 720, {0, 60, 360, 420}, backgroundPixel));
    EXPECT_TRUE(TestSupport::ShowsPicture(screen, 720, {360, 60, 720, 420}, backgroundPixel,
                                          "turned a quarter anticlockwise"));
    // The reference covers what the two halves leave out, such as the bars above and below the
    // letter box.
    EXPECT_TRUE(TestSupport::MatchesGoldenImage("Game/Engine/ParticleSystem/golden/particle_pictures.png", screen, 720,
                                                480));
}

} // namespace
