#pragma once
// assetdump's work on one file of the host: tells its kind by its contents (FileKind.h) and
// prints it with the game's reader of that kind: a kit stream's chunk tree and what its readers
// read, a curve or spline file's knots, a DDS texture, a BMP, TGA, JPG or PNG image, an Ogg
// Vorbis sound, or a movie. A file of none of these kinds is refused as not a file the game reads.
#include <cstdio>

// 0 when the file reads cleanly, 1 at the first fault (told on pErrors as "FILE: message").
int DumpAsset(const char* pPath, std::FILE* pOut, std::FILE* pErrors);
