#pragma once
// An archive held in memory for the tests of property readers and writers: a tree of named
// values and groups (maps and lists look alike), written through IArchiveWriter, read through
// IArchiveReader with the package reader's rules, and shown as indented text:
//
//     Speed=12
//     Targets
//       Item=REF:$0000002A
#include "TAV/Core/ArchiveReader.h"
#include "TAV/Core/ArchiveWriter.h"

class TInstance;

#include <optional>
#include <string>
#include <vector>

namespace TestSupport {

struct ArchiveNode {
    std::string sName;
    std::optional<std::string> text; // a value has a text, a group has none
    std::vector<ArchiveNode> children;

    static ArchiveNode Value(std::string sName, std::string sText) { return {std::move(sName), std::move(sText), {}}; }
    static ArchiveNode Group(std::string sName, std::vector<ArchiveNode> children)
    {
        return {std::move(sName), std::nullopt, std::move(children)};
    }

    // The children as indented lines: "Name=text" for a value, "Name" and its children for a group.
    std::string Text() const;
};

// Appends what it is given to the root's children.
class MemoryArchiveWriter final : public IArchiveWriter {
public:
    explicit MemoryArchiveWriter(ArchiveNode& root) : m_Open{&root} {}

    void WriteValue(const char* pName, const char* pText) override;
    void BeginMap(const char* pName) override { Begin(pName); }
    void EndMap() override { m_Open.pop_back(); }
    void BeginList(const char* pName) override { Begin(pName); }
    void EndList() override { m_Open.pop_back(); }

private:
    void Begin(const char* pName);

    std::vector<ArchiveNode*> m_Open;
};

// Reads the root's children as the members of a map. Within a map a name is found anywhere;
// within a list only at the current item, which reading moves past. Names ignore letter case.
class MemoryArchiveReader final : public IArchiveReader {
public:
    explicit MemoryArchiveReader(const ArchiveNode& root) : m_Open{{&root, false, 0}} {}

    const char* ReadValue(const char* pName) override;
    bool BeginMap(const char* pName) override { return Begin(pName, false); }
    void EndMap() override { m_Open.pop_back(); }
    bool BeginList(const char* pName) override { return Begin(pName, true); }
    void EndList() override { m_Open.pop_back(); }
    bool Error(const char* pFormat, va_list args) override __attribute__((format(printf, 2, 0)));
    void Warning(const char* pFormat, va_list args) override __attribute__((format(printf, 2, 0)));
    bool NoteFilePath(std::string_view, EDataFileKind) override { return true; }
    int GetSearchPathCount() const override { return static_cast<int>(m_SearchPaths.size()); }
    const char* GetSearchPath(int i) const override { return m_SearchPaths[static_cast<size_t>(i)].c_str(); }
    const char* GetFilename() const override { return ""; }
    const char* GetDefaultSubfolder() const override { return m_SearchPaths.empty() ? nullptr : m_sSubfolder.c_str(); }
    const char* GetDefaultFile() const override { return m_SearchPaths.empty() ? nullptr : m_sFile.c_str(); }
    bool IsPartial() const override { return m_bPartial; }
    // The instance given while the root's own values are read.
    TInstance* GetReadInstance() const override { return m_Open.size() == 1 ? m_pInstance : nullptr; }

    bool m_bPartial = false;
    TInstance* m_pInstance = nullptr;
    std::vector<std::string> m_SearchPaths;
    std::string m_sSubfolder;
    std::string m_sFile;
    std::vector<std::string> m_Errors;
    std::vector<std::string> m_Warnings;

private:
    struct TOpen {
        const ArchiveNode* pNode;
        bool bList;
        size_t nNext; // a list's current item
    };

    const ArchiveNode* FindChild(const char* pName);
    bool Begin(const char* pName, bool bList);

    std::vector<TOpen> m_Open;
};

// The text that an archive holds for a reference to the instance while ids are written as
// numbers: "REF:$" and the id in eight hex digits.
std::string RefText(const TInstance* pInstance);

} // namespace TestSupport
