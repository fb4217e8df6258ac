#pragma once
// The kinds of the logical streams of an Ogg file, told by the first packet of each, which its
// stream's first page holds: the game reads an Ogg file of Vorbis sound as a sound, one with
// pictures (Theora ...) as a movie.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct OggStream {
    std::string sCodec; // "Vorbis", "Theora", "Opus" ...; "unknown" when no mark matches
    bool bPictures = false;
};

// The streams whose first pages open the file, in their order; empty when none reads.
std::vector<OggStream> ReadOggStreams(std::span<const uint8_t> file);
