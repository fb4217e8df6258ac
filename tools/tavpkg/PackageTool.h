#pragma once
// The program's object model as the game starts it, for one load: a data drive with the path
// resolver, every factory, and the global instances. Ending the tool destroys every instance
// and shuts the factories down as the game does.
#include "TAV/Core/PathResolver.h"
#include "TAV/Xml/XmlArchiveWriter.h"

class IOutputStream;

class TPackageTool {
public:
    // An empty folder keeps the drive where it is (the current folder).
    explicit TPackageTool(const char* pDriveFolder);
    ~TPackageTool();
    TPackageTool(const TPackageTool&) = delete;
    TPackageTool& operator=(const TPackageTool&) = delete;

    // Loads as the game does, deciding full or partial by the file. The path is a data path as
    // the game names it ("Data\_packages\Game.xmp") when the drive holds that file, else a host
    // file. A path that is neither is reported by the stream that fails to open it.
    void Load(const char* pPath);
    // Every live instance, in a file of the kind.
    void Save(IOutputStream* pStream, EArchiveKind eKind);

private:
    TPathResolver m_Resolver;
};
