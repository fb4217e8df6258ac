// Linked into the Ogg Vorbis fuzz target only. libvorbisfile leaks when an open fails on a
// damaged file: 8 bytes of a chained file's link table when a later link's headers are cut, and
// the stream information of the links it had read (their codebooks and floors, allocated inside
// libvorbis) when it gives up on a later one. The reader reports the failed open and leaves the
// file as the library asks, so the leak is the library's own and would stop every run that meets
// such a file.
// The sanitizer's fast unwinder cannot step out of a frame of these libraries, built without
// frame pointers: a leak's stack ends at the first frame inside them (vorbis_info_init in
// libvorbis, an unnamed one in libvorbisfile), so the suppressions name the libraries' modules,
// which that frame shows. Only leaks allocated inside the two libraries are suppressed; the unit
// tests, which link no suppression, still see a decoder the reader forgets to clear.
extern "C" const char* __lsan_default_suppressions() { return "leak:libvorbisfile.so\nleak:libvorbis.so\n"; }
