#pragma once
// Damage in an Ogg file's pages as the Vorbis decoder meets it: bytes that are no page (a page
// whose check fails, garbage between pages), or pages missing from a stream, whose page numbers
// then jump. libvorbisfile reads past both, and plays the sound with a hole there, at times
// without a word (it can even count the sound shorter): the file's pages are read once to name it.
#include <cstdio>
#include <string>

namespace AudioKit {

// The first damage in the file, where it lies and how far into the sound (at nRate frames a
// second), or empty when every page is whole and in sequence. A file that ends inside a page is
// left to the check of its end. The file position is as it was.
std::string FindOggDamage(FILE* pFile, long nRate);

} // namespace AudioKit
