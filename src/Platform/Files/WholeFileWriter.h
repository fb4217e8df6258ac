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
// read-only whoever runs the program. A folder that takes no new file is named in the cause: the
// file there may well be writable, but the writer writes beside it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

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
    // Commit's two steps, for files that take their places together or not at all (a model and
    // its images): Finish writes everything to the disk beside the target, ready to take its
    // place, and Place puts it there. Each is false, with the cause kept, when it fails.
    bool Finish();
    bool Place();
    // The file that the writer replaces: the path it was given, its links followed.
    const std::string& GetTarget() const { return m_sTarget; }
    // The cause of the first failure; empty while there was none.
    const std::string& GetFailure() const { return m_sFailure; }

private:
    void Fail(const std::string& sCause);
    void Discard();

    std::string m_sTarget;
    std::string m_sPart;
    std::FILE* m_pFile = nullptr;
    bool m_bFinished = false;
    std::string m_sFailure;
};

// Whether a WholeFileWriter could write the host path, checked the way it writes: a file of the
// writer's own is made and removed beside the target, and the target itself is neither opened nor
// changed. False with the cause in sCause.
bool CanWriteWholeFile(const std::string& sHostPath, std::string& sCause);

// Writes the bytes as the whole file at the host path, as a WholeFileWriter does. False with the
// line that a tool prints: "PATH: cannot be written (CAUSE)".
bool WriteWholeFile(const std::string& sHostPath, std::span<const uint8_t> bytes, std::string& sError);
bool WriteWholeFile(const std::string& sHostPath, std::string_view sBytes, std::string& sError);

} // namespace Platform
