#pragma once
// The top of the program: start-up, the application's main loop and shut-down, and the dump of
// the instances that are left at the end.
#include "TAV/Core/Context.h"

class TApplication;
class TInstance;

// The application package's context (its instances' "Context" 0); the game's and the levels'
// packages load into contexts of their own.
inline constexpr TContextMask APPLICATION_CONTEXT_MASK = TContextMask{1} << 0;

// The package that holds the application and everything the game needs before its first level,
// the first that the program loads; a drive folder without it holds no game.
inline constexpr const char* APPLICATION_PACKAGE_PATH = "data\\_packages\\_Application_Xbox.xmp";

// The application, found by its name "Dravelin.Application" once the application package has
// loaded; NULL before.
extern TApplication* g_pTheApp;

// Sets g_pTheApp to the application that the application package made and answers it; NULL,
// after a failed assertion unless an interrupt cut the load short, when it made none: then there
// is nothing to run.
TApplication* FindTheApplication();

// Starts the platform, the graphics layer, the factories and the application package, runs the
// application's main loop and shuts everything down again. After a game that ended by itself the
// program's image is launched again, in place of this process. Answers the process's exit status:
// failure when the application package gave no application.
int GameMain();

// What the program sets up before it loads its first package: the path resolver, the system and
// graphics layers, every class factory and the global instances. Whatever loads the game's
// packages outside the game (the package tool) starts with it too.
void GameOpen();
// Destroys whatever is alive, the current level first, and closes what GameOpen opened.
void GameClose();

// Destroys every instance, after whatever is queued as garbage already, in one garbage run: the
// game's and the levels' packages first, whose world enemies own sound sources that play through
// the application's sound templates, then the application's.
void DestroyAllPackages();

// One debugger output line for the instance: its address, class, id and name. The user argument
// is not used.
void DumpInstance(TInstance* pInstance, void* pUser);
// "Dumping all instances..." and one line per live instance, in factory order.
void DumpAllInstances();
