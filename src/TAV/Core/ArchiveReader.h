#pragma once
// The interface through which an instance reads its properties from a package, implemented by
// the package reader. Declared here with the operations that the path and value helpers use.
#include <cstdarg>

class IArchiveReader {
public:
    // Reports a formatted error with the package's file and line; answers false.
    virtual bool Error(const char* pFormat, va_list args) __attribute__((format(printf, 2, 0))) = 0;
    virtual int GetSearchPathCount() const = 0;
    // The i-th search path (0-based); i must be below GetSearchPathCount.
    virtual const char* GetSearchPath(int i) const = 0;
    // The default subfolder and file of the instance being read; NULL without search paths.
    virtual const char* GetDefaultSubfolder() const = 0;
    virtual const char* GetDefaultFile() const = 0;

protected:
    ~IArchiveReader() = default;
};

// Hands the formatted error to the reader and answers false, so that a reader of a bad value
// both reports and fails in one statement.
bool ArchiveError(IArchiveReader* pReader, const char* pFormat, ...) __attribute__((format(printf, 2, 3)));
