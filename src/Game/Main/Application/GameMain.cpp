#include "Game/Main/Application/GameMain.h"

#include "Game/Graphics/DebugDisplay.h"
#include "Game/Graphics/Graphics.h"
#include "Game/Main/Application/Application.h"
#include "Game/Main/Application/ApplicationIds.h"
#include "Game/Main/Application/GameEventLog.h"
#include "Game/Main/Linux/LaunchOptions.h"
#include "Game/System/System.h"
#include "Platform/System/DebugOutput.h"
#include "Platform/System/ProgramImage.h"
#include "Platform/System/RepeatedReports.h"
#include "Platform/System/Session.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/DebugPrint.h"
#include "TAV/Core/DescribeInstance.h"
#include "TAV/Core/FactoryRegistry.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/GlobalInstance.h"
#include "TAV/Core/InstanceWalks.h"
#include "TAV/Core/PackageLineOfFile.h"
#include "TAV/Core/PathResolver.h"
#include "TAV/Design/RequiredProperties.h"
#include "TAV/Xml/XmlArchive.h"

#include <cinttypes>
#include <cstdlib>

TApplication* g_pTheApp = nullptr;

namespace {

// The program's one path resolver, installed first thing.
TPathResolver s_PathResolver;

constexpr uint32_t GAME_MAIN_CLEAR_ALL = 0xF3;
constexpr uint32_t GAME_MAIN_BLACK = 0xFF000000;

} // namespace

void DumpInstance(TInstance* pInstance, void*)
{
    DebugPrint("Instance = 0x" TAV_PRI_ADDR ", Factory = %s, ID = $%08" PRIX32 ", Name = %s\n",
               AddressValue(pInstance), pInstance->GetInstanceFactory()->GetName(), pInstance->GetId(),
               PrintableName(pInstance->GetName()));
}

void DumpAllInstances()
{
    DebugPrint("Dumping all instances...\n");
    ForEachInstance(INSTANCE_LISTS_ALL, ALL_CONTEXTS, DumpInstance, nullptr);
}

void DestroyAllPackages()
{
    // Marked first, the game's and the levels' instances die first, in the same garbage run as
    // the application's: the references between the packages end with them, unreported.
    MarkInstancesAsGarbage(ALL_CONTEXTS & ~APPLICATION_CONTEXT_MASK);
    DestroyInstances(ALL_CONTEXTS);
}

void GameOpen()
{
    SetPathResolver(&s_PathResolver);
    // A message about a data file says which package line named it, as the package tool says.
    PlaceOutputAtPackageLines();
    SysOpen();
    GraphicsOpen();
    CreateAllFactories();
    CreateGlobalInstances(ALL_CONTEXTS, 0);
    InitializeGlobalInstances(ALL_CONTEXTS, false);
}

void GameClose()
{
    // A run that the frame cap or the window cut short still holds its level, with live enemies
    // and bullets whose sound sources play through the packages' sound objects: the level is
    // marked first, so that it dies first, as when a game ends, and then the classes in their
    // order, all in one garbage run.
    const TApplication* pApplication = TApplication::GetSingleton();
    if (TInstance* pLevel = pApplication != nullptr ? pApplication->GetCurLevel() : nullptr;
        pLevel != nullptr && pLevel != TAV_INVALID_PTR)
        MarkAsGarbage(pLevel);
    DestroyAllPackages();
    TerminateAllFactories();
    GraphicsClose();
    SysClose();
    SetPathResolver(nullptr);
}

TApplication* FindTheApplication()
{
    g_pTheApp = Cast<TApplication>(TInstance::FindInstance(ID_DravelinApplication));
    // An interrupted load has said that it loaded nothing.
    if (!Platform::SessionInterrupted())
        TAV_ASSERT(g_pTheApp != NULL);
    return g_pTheApp;
}

int GameMain()
{
    GameOpen();
    // The screen stays black while the application package loads.
    GraphicsClear(GAME_MAIN_CLEAR_ALL, GAME_MAIN_BLACK, 1.0f, 0);
    GraphicsPresent();
    bool bRead = false;
    {
        TXmlArchive archive;
        bRead = archive.LoadWholeFile(GetDataPath(APPLICATION_PACKAGE_PATH), ELoadMode::LOAD_AUTO);
    }
    // Without the package (its load said why), without an application, with one lacking a
    // reference it cannot run without (the load named it) or whose states run no game, there is
    // nothing to run: the program shuts down and fails. So it does when the game's or the level's
    // package cannot be read or leaves no level to play.
    bool bCanRun = bRead && FindTheApplication() != nullptr && FindUnsetRequired(g_pTheApp).empty() &&
                   g_pTheApp->HasGameToPlay();
    if (bCanRun) {
        DebugMenuAddInstance(g_pTheApp, "Application");
        g_pTheApp->Run();
        const TApplication* pApplication = TApplication::GetSingleton();
        bCanRun = pApplication == nullptr || !pApplication->HasUnreadablePackage();
        PrintGameEventSummary();
        Platform::SessionPrintFrameRates();
        Platform::SessionSaveScreenshot();
        Platform::SessionHoldLastPicture();
        Platform::PrintRepeatedReports(); // each course's counts: a relaunch runs no exit handler
        // Comes back only when the game may not or cannot start again.
        if (bCanRun && Platform::SessionMayRelaunch()) {
            PassSessionToRelaunch();
            Platform::RelaunchImage();
        }
    }

    TerminateGarbage();
    Platform::DebugOutput("=== END\n");
    DumpAllInstances();
    GameClose();
    return bCanRun ? EXIT_SUCCESS : EXIT_FAILURE;
}
