#pragma once
// assetdump's view of an Ogg Vorbis sound: opened and decoded to its end by the audio kit's
// Vorbis reader, as the game loads a sample, and printed as its rate, channels and length.
#include <cstdio>

// pPath is a host path. 0 when the sound decodes to its end, 1 with "FILE: message" on pErrors.
int DumpSound(const char* pPath, std::FILE* pOut, std::FILE* pErrors);
