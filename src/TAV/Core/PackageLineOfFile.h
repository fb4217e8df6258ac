#pragma once
// The package lines that named data files, kept while the packages load, so that a line of
// output about a file can say where a package named it (the game's output, the package tool's
// report). A file that several lines name is laid at the line of the instance that the package
// reader has in hand as the output comes (its clump asset being read, its sound sample being
// initialised), else at the last line that named it. Any thread may ask.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct TPackageLine {
    std::string sPackage;
    uint32_t nLine;
};

// Keeps every naming that the package reader tells from now on. A line read again (a level
// package loaded again) is kept once.
void ListenToFileNamings();

// The package line that named a file which the text names: the path as the package wrote it, or
// as the drive resolves it ("D:\..."), in any case and with either separator, also at the end of
// a longer path (a search path before it).
std::optional<TPackageLine> FindPackageLineOfFile(std::string_view sText);

// Whether the line begins at a line of a data file, "D:\...\x.xmp (12): ": it has its place.
bool BeginsAtDataPlace(std::string_view sLine);

// The line led by the package line that named the file it names, "D:\...\x.xmp (12): line",
// unless it has its place already; else the line as it stands.
std::string AtPackageLineOfFile(std::string_view sLine);

// The game's output from now on: the namings are kept, and every line of a message that names a
// file a package named stands at that package line (Platform::SetDebugOutputPlacer), as does a
// failed assertion whose message names one (FindOutputPlace).
void PlaceOutputAtPackageLines();
// The output as it stands again, and the namings forgotten (a test's own packages end with it).
void StopPlacingOutput();

// The package line of the file that the text names, once the output is placed; none before.
std::optional<TPackageLine> FindOutputPlace(std::string_view sText);
