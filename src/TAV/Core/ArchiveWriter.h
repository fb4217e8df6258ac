#pragma once
// The interface through which an instance writes its properties into a package or document,
// implemented by the package writer. A value is one named text; a map or a list is a named
// element whose members or items are written between its Begin and its End.

class IArchiveWriter {
public:
    virtual void WriteValue(const char* pName, const char* pText) = 0;
    virtual void BeginMap(const char* pName) = 0;
    virtual void EndMap() = 0;
    virtual void BeginList(const char* pName) = 0;
    virtual void EndList() = 0;

protected:
    ~IArchiveWriter() = default;
};
