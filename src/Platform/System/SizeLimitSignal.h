#pragma once
// A file-size limit ("ulimit -f") kills a process that writes past it (SIGXFSZ) unless the signal
// is ignored. Every program of the project ignores it from its start: the write then fails with
// "File too large", which the whole-file writer tells with the file's name, leaving the file that
// was there whole and nothing of its own beside it, and the program goes on to its end.
namespace Platform {

void KeepSizeLimitFromKilling();

} // namespace Platform
