#pragma once
// The package reader: turns an instance package ("tavPackage") or document ("tavDocument") into
// live instances. It binds the file's names to ids, lets a full load first destroy the contexts
// that the file replaces, creates one instance per instance element through the factory that
// bears the element's name, and then runs three passes over the instances of the file, each in
// factory order: read their properties, initialise them, check them. During the first pass it is
// the reader through which every instance reads its properties by name; during the third the
// reporter to which the checks report. Errors in the file go to the assertion handler as data
// errors, "<file> (<line>): <message>"; while an instance reads its properties the message names
// the instance (by the ID the file gives it) and the property, "R1: Value: ...". The load
// carries on after each. An element of an instance that its class did not read is told once per
// load, class and name, as a warning, and ignored. Before an instance is initialised, the reader
// names each property that its class cannot work without (TAV_REQUIRED_PROPERTY) and that holds
// no value.
//
// A full load that meets an instance which is alive already takes it over: it reads the
// instance's properties again and initialises it again. Initialize may therefore run more than
// once on one instance; a class whose initialisation links the instance into a list must not
// link it twice.
#include "TAV/Core/ArchiveReader.h"
#include "TAV/Core/Array.h"
#include "TAV/Core/Context.h"
#include "TAV/Core/DataPlace.h"
#include "TAV/Core/ErrorReporter.h"
#include "TAV/Core/InstanceMap.h"
#include "TAV/Core/Map.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class IInputStream;
class TFactory;
class TInstance;
class TXmlAttribute;
class TXmlDocument;
class TXmlElement;
class TXmlIterator;

enum class ELoadMode : uint32_t {
    LOAD_AUTO = 0,    // partial when the root says "Partial", else full
    LOAD_PARTIAL = 1, // adds copies of the file's instances, with new ids
    LOAD_FULL = 2,    // replaces the contexts of the root's "ContextMask"; instances keep the file's ids
    // As LOAD_AUTO, but a partial file (a saved object) is read back over the live instances: an
    // element whose ID an instance has takes that instance over, the others make instances under
    // the file's ids, and nothing is destroyed.
    LOAD_ONTO = 3,
};

class TXmlArchive : public IArchiveReader, public IErrorReporter {
public:
    TXmlArchive();
    ~TXmlArchive() override;
    TXmlArchive(const TXmlArchive&) = delete;
    TXmlArchive& operator=(const TXmlArchive&) = delete;

    // A data file; one that cannot be opened has been reported by its stream and loads nothing.
    void LoadFromFile(const char* pFileName, ELoadMode eMode);
    // The stream's name is the file name of the messages. What parsed before an XML error loads.
    void Load(IInputStream* pStream, ELoadMode eMode);
    // The same for a file that is used whole or not at all, as the game's packages are: one that
    // does not open, or is no well-formed XML to its end, loads nothing, its stream having told
    // why. False then, and when an interrupt cut the load short.
    bool LoadWholeFile(const char* pFileName, ELoadMode eMode);
    bool LoadWhole(IInputStream* pStream, ELoadMode eMode);
    void Load(TXmlDocument* pDocument, ELoadMode eMode);
    // The iterator stands on the root; the texts handed out stay valid while its document lives.
    void Load(TXmlIterator* pIterator, ELoadMode eMode);

    // The saved objects that this archive reads back were written by another run of the program
    // (the package tool reads what the game saved): a property that refers to an instance that
    // run made as it ran, by that run's id ($8xxxxxxx), is not read, with a line at each such
    // reference, and the instance keeps what it holds. Within one run the id is the instance's.
    void ReadAsFromAnotherRun() { m_bFromAnotherRun = true; }

    const char* ReadValue(const char* pName) override;
    bool BeginMap(const char* pName) override;
    void EndMap() override;
    bool BeginList(const char* pName) override;
    void EndList() override;
    bool Error(const char* pFormat, va_list args) override __attribute__((format(printf, 2, 0)));
    // Printed once per value element, at its line, naming the instance and the property.
    void Warning(const char* pFormat, va_list args) override __attribute__((format(printf, 2, 0)));
    // Tells the file naming listener the package, the value's line and the instance being read;
    // a path that the data drive refuses is reported at the value's line instead, and so is one
    // that names no file (its value stays as written) or a file whose first bytes tell another
    // kind than eTaken (its value reads as empty).
    bool NoteFilePath(std::string_view sPath, EDataFileKind eTaken) override;
    int GetSearchPathCount() const override;
    const char* GetSearchPath(int i) const override;
    const char* GetFilename() const override;
    const char* GetDefaultSubfolder() const override;
    const char* GetDefaultFile() const override;
    bool IsPartial() const override;
    TInstance* GetReadInstance() const override;
    // Kept, with the value's line and the instance and property read, for a later full load.
    void NoteUnreachedReference(std::string_view sName) override;
    // Where the value just read stands, else the element being read.
    TDataPlace GetValuePlace() const;

    // Check failures: errors take the file's road without the instance; warnings only print.
    void Error(TInstance* pInstance, const char* pFormat, va_list args) override __attribute__((format(printf, 3, 0)));
    void Warning(TInstance* pInstance, const char* pFormat, va_list args) override __attribute__((format(printf, 3, 0)));
    // At the line of the property's element when the instance's element has one.
    void PropertyError(TInstance* pInstance, const char* pProperty, const char* pFormat, va_list args) override
        __attribute__((format(printf, 4, 0)));

private:
    // How the element last entered is read: a map by names, a list by position.
    enum ELayout : uint32_t { MAP = 0, LIST = 1, NONE = 2 };

    // Named like the standard stack; top() of an empty stack is NONE.
    class TLayoutStack {
    public:
        void push(ELayout eLayout) { m_Layouts.push_back(eLayout); }
        void pop() { m_Layouts.pop_back(); }
        ELayout top() const { return m_Layouts.empty() ? NONE : m_Layouts.back(); }
        bool empty() const { return m_Layouts.empty(); }
        size_t size() const { return m_Layouts.size(); }

    private:
        std::vector<ELayout> m_Layouts;
    };

    // The names that the reader looks for, interned in the document's name table so that they
    // compare by address and without regard to letter case.
    struct TNames {
        const std::string* m_pContextMask;
        const std::string* m_pPartial;
        const std::string* m_pSearchPaths;
        const std::string* m_pPath;
        const std::string* m_pTavId;
        const std::string* m_pTavIdName;
        const std::string* m_pId;
        const std::string* m_pContext;
        const std::string* m_pName;
        const std::string* m_pValue;
    };

    // What one load keeps while it runs.
    struct TLoadState {
        TNames m_Names;
        // Every instance alive before the file's elements, then the file's under the file's ids:
        // the map that references resolve through.
        TInstanceMap m_ExistingInstances;
        // File id to the instance taken for that element.
        TInstanceMap m_CreatedInstances;
        // The contexts that the passes visit.
        TContextMask m_nContextMask = 0;
        // The factory of each element name met (NULL for none), found once per name: the
        // factories do not change while a file loads.
        TMap<const std::string*, TFactory*> m_Factories;
        // The contexts that a full load replaces, its ContextMask; 0 for a partial one.
        TContextMask m_nReplacedContexts = 0;
    };

    // Parses the stream and loads the document: whatever parsed, or only a document that parsed
    // whole. False when it did not parse whole or an interrupt came.
    bool ParseAndLoad(IInputStream* pStream, ELoadMode eMode, bool bWholeOnly);
    bool IsFileRoot(const TXmlElement* pRoot) const;
    void DecideMode(const TNames& names);
    TContextMask ReplaceContexts(const TNames& names);
    void BindNames(const TNames& names);
    // The tavIdName element the iterator stands in.
    void BindName(const TNames& names);
    void ReadSearchPaths(const TNames& names);
    void LoadInstanceElement(TXmlElement* pElement, TLoadState& load);
    // The ID of the instance element the iterator stands in; 0 when it has none that reads. A
    // name that the id map does not know is bound to a free id for the load, with a line that
    // says how the file binds it.
    uint32_t ReadId(const TLoadState& load);
    // bTell: false for a name whose own binding was refused at its line already.
    uint32_t BindUnboundName(const std::string& sName, const TLoadState& load, bool bTell);
    // The tavIdName line that gives a value which another name holds, or that other name's line.
    void ReportValueTaken(const char* pName, const char* pValue, uint32_t nId, const char* pHolder);
    // " (line 12)" or " (_Game.xmp (12))": where a package bound the id; empty when none did.
    std::string DescribeNamePlace(uint32_t nId) const;
    uint8_t ReadContext(const TNames& names);
    TInstance* TakeInstance(TFactory* pFactory, uint32_t nId, TLoadState& load);
    // The line for a full load's ID that an instance made elsewhere has already.
    void ReportIdTakenElsewhere(const TInstance* pFound);
    // The class that the element names, in any letter case, as property names are read.
    static TFactory* FindFactoryOf(const TXmlElement* pElement, TLoadState& load);
    const std::pmr::string* GetAttributeText(const std::string* pName) const;

    void ReadInstance(TInstance* pInstance);
    void InitializeInstance(TInstance* pInstance);
    void CheckInstance(TInstance* pInstance);
    // Names each property that the instance's class cannot work without and that holds no value,
    // at the line of its value (else of the instance), unless that value was refused already:
    // before the instance is initialised, in the order its classes declare them.
    void ReportUnsetRequired(TInstance* pInstance, const TXmlElement* pElement);
    // The element's first child element of the name (in any letter case), or NULL.
    const TXmlElement* FindChildElement(const TXmlElement* pElement, const char* pName) const;
    TXmlElement* FindElementOf(TInstance* pInstance) const;
    // What the messages of the file call the instance: the ID its element gives it, else its label.
    std::string LabelElement(const TInstance* pInstance, const TXmlElement* pElement) const;
    void SetFilename(std::string_view sFilename);
    void WarnOfUnreadElements(const TInstance* pInstance, const TXmlElement* pElement);
    // An element that stands in the root of a file: an instance, a name binding, search paths.
    bool IsFileLevelElement(const TXmlElement* pElement) const;
    // Where the classes look for the file of a path that the package gives: as written, and under
    // each search path, with the instance's default subfolder or without.
    std::vector<std::string> ListFileCandidates(const std::string& sPath) const;
    // Whether a file path that the package gives names a file on the data drive.
    bool IsFileOnDrive(const std::string& sPath) const;
    // The kind of the file the path names, as its class finds it (its data path in sFound), when
    // a property that takes eTaken cannot take it; ANY otherwise.
    EDataFileKind FindOtherFileKind(const std::string& sPath, EDataFileKind eTaken, std::string& sFound) const;
    // Told at once, or held while the file's reading holds its lines.
    bool ReportDataError(uint32_t nLine, const char* pMessage);
    // A warning of the file at its line ("<file> (<line>): WARNING: <warning>"), told at once or
    // held with the errors.
    void TellWarning(uint32_t nLine, const std::string& sWarning);
    // One error of a cause: printed at the cause's first few lines, summed up after them.
    void TellOfCause(uint32_t nLine, const std::string& sCause, const char* pReport);
    // The lines held while the file was read, told in the order of their lines.
    void TellHeldReports();
    // Prints one line for each cause whose later lines were summed up, at the first of them.
    void TellSummedCauses() const;
    // The line that a message of the file names: the value just read, else the cursor's.
    uint32_t CurrentLine() const;

    // Whether the property holds a reference to an instance that another run made, told at its
    // line; an instance of the file itself is no stranger.
    bool SkipsOtherRunsInstances(const TXmlElement* pProperty);
    TXmlElement* FindChild(const char* pName);
    void Enter(ELayout eLayout, TXmlElement* pElement);
    void Leave();
    void EndScope(ELayout eLayout);

    ELoadMode m_eMode = ELoadMode::LOAD_AUTO;
    bool m_bFromAnotherRun = false;
    std::string m_sArchiveName;
    TArray<std::string> m_SearchPaths;
    std::string m_sFilename;
    std::string m_sDefaultFile;
    std::string m_sDefaultSubfolder;
    TXmlIterator* m_pIterator = nullptr;
    TLayoutStack m_eLayout;
    // Sized by each load to its elements.
    TMap<TInstance*, TXmlElement*> m_ElementMap;

    // While an instance reads its properties: the instance, the ID it has in the file (else its label, copied:
    // a label lives in a buffer that later descriptions reuse), the depth of its own scope (0
    // otherwise), the property last looked for and the elements found for it.
    std::string m_sReadLabel;
    TInstance* m_pReadInstance = nullptr;
    size_t m_nReadDepth = 0;
    const std::string* m_pReadProperty = nullptr;
    std::vector<const TXmlElement*> m_ReadChildren;
    // The element whose text ReadValue handed out, until the next lookup; the value elements
    // warned of in this load.
    const TXmlElement* m_pValueElement = nullptr;
    std::set<const TXmlElement*> m_WarnedValues;
    // The value elements whose text was refused with an error in this load.
    std::set<const TXmlElement*> m_RefusedValues;
    // The class and element name of every unread element told of in this load.
    std::set<std::pair<const TFactory*, const std::string*>> m_ToldUnread;
    // Each cause of an error told in this load (a missing instance that many elements name): the
    // lines printed in full, then those that one line at the end of the load sums up.
    struct TToldCause {
        int nPrinted = 0;
        int nSummed = 0;
        uint32_t nFirstSummed = 0;
        uint32_t nLastSummed = 0;
    };
    std::map<std::string, TToldCause> m_ToldCauses;
    // The passes read instances in factory order, not in the file's: the errors and warnings of
    // the file's reading (its elements, names and properties) are held until it is read and then
    // told by their lines, so that the lines printed of a cause are its first in the file. A
    // report without a cause is never summed up.
    struct THeldReport {
        uint32_t nLine;
        std::string sCause;
        std::string sReport;
        bool bWarning;
    };
    // The names (lower case) whose tavIdName line was refused in this load: their instances are
    // bound to a free id without another line.
    std::set<std::string> m_RefusedNames;
    bool m_bHoldingReports = false;
    std::vector<THeldReport> m_HeldReports;
};
