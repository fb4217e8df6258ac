#pragma once
// The interface through which an instance reads its properties from a package, implemented by
// the package reader. Values are found by name inside the element being read; a map or a list
// is entered by name and left again, and inside a list the items are read in order.
#include <cstdarg>

class IArchiveReader {
public:
    // The value text of the named child, or NULL when there is none. The text stays valid until
    // the load ends.
    virtual const char* ReadValue(const char* pName) = 0;
    // Enter the named child to read it as a map (children by name, in any order) or as a list
    // (items of one name, in order); false when there is no such child. Each successful Begin is
    // closed by its End.
    virtual bool BeginMap(const char* pName) = 0;
    virtual void EndMap() = 0;
    virtual bool BeginList(const char* pName) = 0;
    virtual void EndList() = 0;
    // Reports a formatted error with the package's file and line; answers false.
    virtual bool Error(const char* pFormat, va_list args) __attribute__((format(printf, 2, 0))) = 0;
    virtual int GetSearchPathCount() const = 0;
    // The i-th search path (0-based); i must be below GetSearchPathCount.
    virtual const char* GetSearchPath(int i) const = 0;
    // The "Filename" of the instance being read; empty when it has none.
    virtual const char* GetFilename() const = 0;
    // The default subfolder and file of the instance being read; NULL without search paths.
    virtual const char* GetDefaultSubfolder() const = 0;
    virtual const char* GetDefaultFile() const = 0;
    // True in a partial load, where references to instances that are gone read as NULL.
    virtual bool IsPartial() const = 0;

protected:
    ~IArchiveReader() = default;
};

// Hands the formatted error to the reader and answers false, so that a reader of a bad value
// both reports and fails in one statement.
bool ArchiveError(IArchiveReader* pReader, const char* pFormat, ...) __attribute__((format(printf, 2, 3)));
