#pragma once
// assetdump's view of a movie: what its container says (MovieProbe.h), then what the game's
// movie decoder makes of it, decoded to its end: the pictures it hands out, their size and
// length, the sound's rate and length, and how long the movie plays, with the lines it writes on
// the way. The verdict is
// the decoder's: damage as the game counts it, an early end, or a picture it cannot hand out;
// the library's warnings alone are no fault.
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

// sContainer names the container its mark showed, or is empty when no mark did: then a file
// that the decoder does not open is not a file the game reads. 0 when the decoder reads the file
// to its end without a fault, 1 with "FILE: message" on pErrors. The verdict on a file does not
// depend on the files read before it.
int DumpMovie(const char* pPath, std::span<const uint8_t> file, const std::string& sContainer, std::FILE* pOut,
              std::FILE* pErrors);
