// A demo package loaded a second time in one process replaces its instances: whatever order their
// classes die in, nothing that stays (the collision soup, the scene, the activity lists) keeps one
// that died. The sanitizers see to the freed ones.
#include "Game/Main/Actors/GameLevel.h"
#include "Game/Main/DemoData.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/InstanceNames.h"
#include "TAV/Xml/XmlArchive.h"

#include <gtest/gtest.h>

namespace {

class PackageReloadTest : public DemoDataTest {
protected:
    // Starts the game's level and plays it long enough for its first enemies to come and be shot
    // at: the soup, the scene and the activity lists are walked every frame.
    static void Play()
    {
        auto* pLevel = Cast<TGameLevel>(FindInstanceByName("GameLevel.Game"));
        ASSERT_NE(nullptr, pLevel);
        pLevel->Start();
        for (int i = 0; i < FRAMES; ++i) {
            pLevel->BeginFrame(STEP);
            pLevel->Update(STEP);
            pLevel->EndFrame(STEP);
            TerminateGarbage();
        }
    }

    static void Load(const char* pPackage)
    {
        TXmlArchive archive;
        archive.LoadFromFile(pPackage, ELoadMode::LOAD_AUTO);
    }

    static constexpr float STEP = 0.1f;
    static constexpr int FRAMES = 40;
};

// The level package again, as the game's level loaded it: its collision spheres die before the
// actors that would take them out of the game's soup, into which its new actors then go.
TEST_F(PackageReloadTest, TheLevelPackageLoadedAgainLeavesTheGamesSoupNoDeadObject)
{
    TestSupport::LoadDemoPackages();
    Play();
    Load("Data\\_packages\\_Level01.xmp");
    // The game's level, loaded again, loads its level package a third time, and plays.
    Load("Data\\_packages\\_Game.xmp");
    Play();
}

// Each package loaded twice in a row, as a tool that is handed the same package twice loads it.
TEST_F(PackageReloadTest, EachPackageLoadedTwiceInARowLeavesAGameThatPlays)
{
    for (const char* pPackage : {"Data\\_packages\\_Application_Xbox.xmp", "Data\\_packages\\_Game.xmp"}) {
        Load(pPackage);
        Load(pPackage);
    }
    Play();
}

} // namespace
