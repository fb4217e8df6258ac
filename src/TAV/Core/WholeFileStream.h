#pragma once
// A file that the program writes for its user (a saved document, a dump), as an output stream that
// writes it whole or not at all (Platform::WholeFileWriter): nothing takes the file's place until
// Commit, and a stream destroyed without it, or one whose writing failed, leaves the file that was
// there as it was. Its failures come from the machine (a full disk, a size limit, a folder in the
// file's place), not from the program: each keeps its cause for the owner to tell with the file's
// name instead of asserting.
#include "Platform/Files/WholeFileWriter.h"
#include "TAV/Core/Stream.h"

#include <memory>
#include <string>

class TWholeFileStream : public IOutputStream {
public:
    // A data path ("Instances.xml"), named by the path it resolves to ("D:\Instances.xml").
    explicit TWholeFileStream(const char* pFileName);
    // A file of the host, for the tools, named as given.
    struct THostPath {
        const char* pPath;
    };
    explicit TWholeFileStream(THostPath hostPath);

    // Puts the file in place when everything was written; false when it is not put there.
    bool Commit();
    // The cause of the first failure, in the system's words ("No space left on device"); empty
    // while there was none.
    const char* GetFailure() const;

    const char* GetName() const override { return m_sName.c_str(); }
    // A writer's own complaint fails the file too.
    bool Error(const char* pMessage) override;
    uint32_t Write(const void* pBuffer, uint32_t nSize) override;

private:
    std::string m_sName;
    // NULL for a data path that names no place on the drive.
    std::unique_ptr<Platform::WholeFileWriter> m_pWriter;
    std::string m_sFailure;
};
