#pragma once
// The program as the game starts it, for the loads of the tool: a data drive, the graphics layer
// (offscreen), every factory and the global instances, set up by the game's own start-up, so
// that the packages load into what they load into in the game. Ending the tool destroys every
// instance and closes everything as the game does.
#include "TAV/Xml/XmlArchiveWriter.h"

#include <string>
#include <vector>

class IOutputStream;

class TPackageTool {
public:
    // An empty folder keeps the drive where it is (the current folder).
    explicit TPackageTool(const char* pDriveFolder);
    ~TPackageTool();
    TPackageTool(const TPackageTool&) = delete;
    TPackageTool& operator=(const TPackageTool&) = delete;

    // Loads as the game does, deciding full or partial by the file, except that a partial
    // document (a saved object) is read back over the instances it names; packages loaded one after
    // the other in the game's order (application, game, level) find each other's instances. The
    // level package that the game level loaded, inside the game package's load, is not loaded
    // again, however the path names it. The path is a data path as the game names it
    // ("Data\_packages\_Game.xmp") when the drive holds that file, else a host file, which is
    // loaded by its data path when it lies inside the drive folder. A path that is neither is
    // reported by the stream that fails to open it. A file that cannot be read whole (it does
    // not open, or is no well-formed XML to its end) loads nothing, as the game's packages do.
    // False where the game would load nothing more: such a file, an application package
    // without the application, a game package without its game level (each told as the game
    // tells it), or an interrupt. A saved object comes from another run, the game's: its values
    // that name instances of that run's ids are told of and not read (TXmlArchive::ReadAsFromAnotherRun).
    bool Load(const char* pPath);
    // Every live instance, in a file of the kind. A package is written as the packages it was
    // loaded from are: ids by name with their tavIdName lines, the search paths they gave, and
    // the contexts its instances are of as its ContextMask, so that it loads as they did (their
    // comments and layout are not kept); what the game made as they loaded, under ids of the
    // run's, is left out with the values that name it, for the load makes it again. A document
    // names every context and every instance.
    void Save(IOutputStream* pStream, EArchiveKind eKind);

private:
    // The search paths of the files loaded, each once, in the order they came.
    std::vector<std::string> m_SearchPaths;
};
