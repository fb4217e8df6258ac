#pragma once
// The interface through which an instance writes its properties into a package, implemented by
// the package writer. A value is a named text; maps and lists are named groups of values, maps,
// and lists, and look alike in the file.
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
