// The package reader: a package text loaded with every class of the program registered, on a
// drive with the demo's files, so that the files a package names are loaded too.
#include "FuzzWorld.h"

#include "TAV/Xml/XmlArchive.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::InitializeWorld(FUZZ_DEMO_DRIVE_FOLDER);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    Fuzz::TWorld world;
    Fuzz::TBytesInputStream stream(pData, nSize, "fuzz.xmp");
    TXmlArchive archive;
    archive.Load(&stream, ELoadMode::LOAD_AUTO);
    return 0;
}
