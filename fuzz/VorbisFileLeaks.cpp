// Linked into the Ogg Vorbis fuzz target only. libvorbisfile keeps 8 bytes of a chained file's
// link table when an open fails on a later link whose headers are cut; the reader reports the
// failed open and clears the file as the library asks, so the leak is the library's own and
// would stop every run that meets such a file. Only leaks with libvorbisfile on their stack are
// suppressed; every other leak is still reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libvorbisfile\n"; }
