#pragma once
// The interface through which an instance reads its properties from a package, implemented by
// the package reader. Values are found by name: in a map anywhere among its members, in a list
// only at the current item, which reading then moves past.
#include "TAV/Core/DataFileKind.h"

#include <cstdarg>
#include <string_view>

class TInstance;

class IArchiveReader {
public:
    // The text of the named value, NULL when there is none (an empty property holds none; an empty
    // list item reads as the empty text). The text stays valid for the load.
    virtual const char* ReadValue(const char* pName) = 0;
    // Enter the named element to read it as a map or as a list; false when it is absent.
    virtual bool BeginMap(const char* pName) = 0;
    virtual void EndMap() = 0;
    virtual bool BeginList(const char* pName) = 0;
    virtual void EndList() = 0;
    // Reports a formatted error with the package's file and line; answers false.
    virtual bool Error(const char* pFormat, va_list args) __attribute__((format(printf, 2, 0))) = 0;
    // Tells of a formatted doubt about the value just read, with the package's file and line; the
    // value stands and nothing fails.
    virtual void Warning(const char* pFormat, va_list args) __attribute__((format(printf, 2, 0))) = 0;
    // Tells that the value just read names a data file of the kind its property takes (see
    // FileNaming.h). False for a path that names no place on the data drive, or a file of another
    // kind, which the reader has reported at the value's line.
    virtual bool NoteFilePath(std::string_view sPath, EDataFileKind eTaken) = 0;
    virtual int GetSearchPathCount() const = 0;
    // The i-th search path (0-based); i must be below GetSearchPathCount.
    virtual const char* GetSearchPath(int i) const = 0;
    // The "Filename" of the instance being read, empty when it has none.
    virtual const char* GetFilename() const = 0;
    // The default subfolder and file of the instance being read; NULL without search paths.
    virtual const char* GetDefaultSubfolder() const = 0;
    virtual const char* GetDefaultFile() const = 0;
    // True while a partial package is read: references to instances that are gone then read
    // as NULL instead of failing.
    virtual bool IsPartial() const = 0;
    // The instance whose own properties are being read: NULL inside one of its maps or lists,
    // whose values are no properties of its class.
    virtual TInstance* GetReadInstance() const = 0;
    // Tells that the value just read names, as a reference, an instance that no package has made
    // (yet): a package read later that makes it can say where the reference stands and why it
    // could not reach it. A reader of no packages lets it pass.
    virtual void NoteUnreachedReference(std::string_view /*sName*/) {}

protected:
    ~IArchiveReader() = default;
};

// Hands the formatted error to the reader and answers false, so that a reader of a bad value
// both reports and fails in one statement.
bool ArchiveError(IArchiveReader* pReader, const char* pFormat, ...) __attribute__((format(printf, 2, 3)));
void ArchiveWarning(IArchiveReader* pReader, const char* pFormat, ...) __attribute__((format(printf, 2, 3)));
