#pragma once
// A file that the program writes for its user (a saved document, a debug dump, a screenshot) is
// written whole or not at all. The bytes go to a file of the writer's own beside the target; only
// when every byte is written, flushed to the disk and closed without an error does it take the
// target's place, in one rename. Any failure leaves the file that was there as it was, removes the
// writer's own file and keeps the cause in the system's words ("File too large"), for the caller
// to tell with the file's name.
//
// A symbolic link at the target is followed: the file it points to is replaced, the link stays.
// A target that is no regular file (a folder, a FIFO, a device) is refused before anything is
// written, and so is a file that may not be written: a file whose mode has no write bit is
// read-only whoever runs the program.
#include <cstddef>
#include <cstdio>
#include <string>

namespace Platform {

class WholeFileWriter {
public:
    explicit WholeFileWriter(const std::string& sHostPath);
    // Without Commit, what was written is thrown away.
    ~WholeFileWriter();
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    // False once anything failed; nothing more is written then.
    bool Write(const void* pBytes, size_t nSize);
    // Puts the file in place; false, with the cause kept, when it cannot be put there whole.
    bool Commit();
    // The cause of the first failure; empty while there was none.
    const std::string& GetFailure() const { return m_sFailure; }

private:
    void Fail(const std::string& sCause);
    void Discard();

    std::string m_sTarget;
    std::string m_sPart;
    std::FILE* m_pFile = nullptr;
    std::string m_sFailure;
};

// Whether a WholeFileWriter could write the host path, checked the way it writes: a file of the
// writer's own is made and removed beside the target, and the target itself is neither opened nor
// changed. False with the cause in sCause.
bool CanWriteWholeFile(const std::string& sHostPath, std::string& sCause);

} // namespace Platform
