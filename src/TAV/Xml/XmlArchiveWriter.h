#pragma once
// The package writer: saves live instances as an instance document or package. It writes one
// element per instance of the given contexts (or of a selection of them), in factory order,
// named after the instance's class with its id and context, and lets each instance write its
// properties through the writer interface. A document writes ids by the names that the id map
// has for them and lists every name it used at its end, so that it reads back where the names
// are not static ones; a package writes every id as a number.
#include "TAV/Core/ArchiveWriter.h"
#include "TAV/Core/Context.h"
#include "TAV/Core/FixedString.h"
#include "TAV/Core/InstanceMap.h"

#include <cstdint>
#include <string>
#include <vector>

class TInstance;
class TXmlWriter;

enum class EArchiveKind : uint32_t {
    ARCHIVE_DOCUMENT = 0, // root "tavDocument", ids by name
    ARCHIVE_PACKAGE = 1,  // root "tavPackage", ids as numbers
};

class TXmlArchiveWriter : public IArchiveWriter {
public:
    TXmlArchiveWriter() = default;
    TXmlArchiveWriter(const TXmlArchiveWriter&) = delete;
    TXmlArchiveWriter& operator=(const TXmlArchiveWriter&) = delete;

    // A selection writes only the instances whose ids it holds, and marks the file "Partial".
    // Answers whether the whole file was written; when not, the file that was there stays as it
    // was and GetFailure says why, for the caller to tell its user with the file's name
    // (GetFileName, the drive path it resolved to).
    bool SaveToFile(const char* pFileName, EArchiveKind eKind, TContextMask nContextMask, TInstanceMap* pSelection);
    const char* GetFileName() const { return m_sFileName.GetString(); }
    const char* GetFailure() const { return m_sFailure.GetString(); }
    void Save(TXmlWriter* pWriter, EArchiveKind eKind, TContextMask nContextMask, TInstanceMap* pSelection);
    // The names of the values changed by hand on an instance, blank-separated, which the save
    // writes as each instance element's "Changed" attribute (the reader passes it by): a saved
    // object that goes back into its package is told by it from what the game moved.
    using TChangedValues = std::string (*)(TInstance* pInstance);
    // A package written as its sources are (the package tool's save): ids by the names the id
    // map has for them, each name used listed as a tavIdName line, and the search paths given
    // first, so that it loads as they did. It holds what packages made, not what the program
    // made as it ran: an instance without an id of a package's (none, or one that the run gave,
    // $8xxxxxxx) is left out, and so is a value that names one, with the map that holds such a
    // value (an event's delegate, which is nothing without its object). Another run gives those ids to other instances, or none;
    // the instances that make them at run time make them again as the package loads.
    void KeepSourceForm(std::vector<std::string> searchPaths)
    {
        m_bSourceForm = true;
        m_SearchPaths = std::move(searchPaths);
    }
    void SetChangedValues(TChangedValues fnChangedValues) { m_fnChangedValues = fnChangedValues; }
    void WriteInstance(TInstance* pInstance);

    void WriteValue(const char* pName, const char* pText) override;
    void BeginMap(const char* pName) override;
    void EndMap() override;
    void BeginList(const char* pName) override;
    void EndList() override;

private:
    TFixedString<256> m_sFileName;
    TFixedString<128> m_sFailure;
    TInstanceMap* m_pSelection = nullptr;
    TChangedValues m_fnChangedValues = nullptr;
    bool m_bSourceForm = false;
    std::vector<std::string> m_SearchPaths;
    // The text writer of the running save; NULL outside saves.
    TXmlWriter* m_pWriter = nullptr;

    // The maps of a package written as its sources are, and the lists inside them, are held
    // back until the outermost map ends; a map that directly holds a value naming an instance
    // made at run time is left out, while a list only loses that item.
    enum class EHeldStep : uint8_t { VALUE, BEGIN, END };
    struct THeldStep {
        EHeldStep eStep;
        std::string sName;
        std::string sText;
    };
    struct THeldScope {
        size_t nFirstStep;
        bool bList;
        bool bLeftOut;
    };
    void EndHeldScope();
    void WriteHeldSteps();
    std::vector<THeldStep> m_HeldSteps;
    std::vector<THeldScope> m_HeldScopes;
};
