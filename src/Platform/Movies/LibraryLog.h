#pragma once
// The decoding library's own messages on the debugger output, in place of its raw lines on
// stderr: warnings and errors only, a line each, led by the movie that the calling thread works
// on ("Movie D:\Data\x.wmv: [wmv2] Error at MB: 930"). An error counts as damage of that movie.
// The library may write from any thread; a movie is named only on the thread that holds its
// scope, and only while it does, so no message ever reaches a movie that is gone. Lines of a
// thread that works on no movie lead with "Movie library:". The library may hand over a line in
// parts: the first part's level keeps or drops the whole line, and a part left open when a
// movie's scope ends is ended there, under that movie.
#include <cstdint>
#include <string>

namespace Platform {

// What the library's messages need of a movie and tell about it.
struct LibraryLogSubject {
    std::string sName;
    uint32_t nLines = 0;  // library lines shown so far; a damaged file is cut short after a few
    std::string sDamage;  // the first damage met, "" while none
};

// A line of the library's that waits for its end.
struct LibraryLogLine {
    std::string sText;       // "[name] " and the parts so far
    size_t nNameLength = 0;  // of the "[name] " before the parts
    int nLevel = 0;          // of the first part
    bool bOpen = false;      // a part came and the line has not ended
};

// While it lives, the library's messages on this thread are the subject's. Scopes nest.
class LibraryLogScope {
public:
    explicit LibraryLogScope(LibraryLogSubject& subject);
    ~LibraryLogScope();
    LibraryLogScope(const LibraryLogScope&) = delete;
    LibraryLogScope& operator=(const LibraryLogScope&) = delete;

    LibraryLogSubject& Subject() const { return m_Subject; }
    LibraryLogLine& Pending() { return m_Pending; }

private:
    LibraryLogSubject& m_Subject;
    LibraryLogLine m_Pending;
    LibraryLogScope* m_pPrevious;
};

} // namespace Platform
