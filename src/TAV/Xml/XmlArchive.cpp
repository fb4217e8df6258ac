#include "TAV/Xml/XmlArchive.h"

#include "Platform/Files/Drive.h"
#include "Platform/System/RepeatedReports.h"
#include "Platform/System/Session.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/DataError.h"
#include "TAV/Core/BoundedFormat.h"
#include "TAV/Core/Crc32.h"
#include "TAV/Core/DebugPrint.h"
#include "TAV/Core/DescribeInstance.h"
#include "TAV/Core/Factory.h"
#include "TAV/Core/FactoryRegistry.h"
#include "TAV/Core/FileNaming.h"
#include "TAV/Core/FileStream.h"
#include "TAV/Core/GlobalInstance.h"
#include "TAV/Core/IdMap.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/InstanceHook.h"
#include "TAV/Core/InstanceWalks.h"
#include "TAV/Core/PathResolver.h"
#include "TAV/Core/Text.h"
#include "TAV/Design/BooleanProperty.h"
#include "TAV/Design/FactoryNode.h"
#include "TAV/Design/IdProperty.h"
#include "TAV/Design/RequiredProperties.h"
#include "TAV/Design/UnsignedProperty.h"
#include "TAV/Xml/PackagePlaces.h"
#include "TAV/Xml/RunTimeReferences.h"
#include "TAV/Xml/XmlDocument.h"
#include "TAV/Xml/XmlIterator.h"
#include "TAV/Xml/XmlNameTable.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>

namespace {

// The least number of buckets of the hash maps of a load. A load sizes its maps to what it holds,
// so that a package of thousands of instances does not walk long chains on every lookup.
constexpr int MIN_MAP_BUCKETS = 257;
// A message of the file, and the label that leads it, are cut to these, so that the line that
// names the file and line stays whole on the debugger output.
constexpr size_t MESSAGE_BUFFER_SIZE = 256;
constexpr size_t MAX_LABEL_LENGTH = 64;
// A check's warning, which prints without file and line.
constexpr size_t WARNING_BUFFER_SIZE = 512;
// The lines at which one cause of error is printed in a load; a line at its end sums up the rest.
constexpr int CAUSE_LINES_PRINTED = 3;

// The creation argument of the instances that a load makes.
constexpr uint32_t LOADED_INSTANCE = 1;

const char* TextOf(const std::pmr::string* pText) { return pText != nullptr ? pText->c_str() : ""; }

// A name that a file can bind: one that its tavIdName line can be written with, as the package
// writer writes attribute values, unescaped.
bool IsWritableName(std::string_view sName)
{
    return !sName.empty() && sName.find_first_of("\"<>&") == std::string_view::npos;
}

// While a load runs, an instance of the file that dies (a load nested in its passes replaced the
// instance's context) leaves the map of the instances' elements, so that an instance made later
// at its address is not read, initialised or checked as the element's.
class TDyingElementHook final : public TInstanceHook {
public:
    explicit TDyingElementHook(TMap<TInstance*, TXmlElement*>& elements) : TInstanceHook(0), m_Elements(elements)
    {
        Register();
    }
    ~TDyingElementHook() override { Unregister(); }
    TDyingElementHook(const TDyingElementHook&) = delete;
    TDyingElementHook& operator=(const TDyingElementHook&) = delete;

    void OnInitialize(TInstance*) override {}
    void OnDestroy(TInstance* pInstance) override { m_Elements.Remove(m_Elements.Find(pInstance)); }

private:
    TMap<TInstance*, TXmlElement*>& m_Elements;
};

int BucketsFor(int nEntries) { return std::max(MIN_MAP_BUCKETS, nEntries | 1); }

int CountLiveInstances()
{
    int nCount = 0;
    for (TFactory::TListIterator it(GetFactoryList()); it.Next();)
        nCount += it.Get()->CountInstances(INSTANCE_LISTS_ALL, ALL_CONTEXTS);
    return nCount;
}

} // namespace

TXmlArchive::TXmlArchive() : m_ElementMap(MIN_MAP_BUCKETS) {}

TXmlArchive::~TXmlArchive() = default;

void TXmlArchive::LoadFromFile(const char* pFileName, ELoadMode eMode)
{
    TFileStream stream(pFileName, "rb");
    if (stream.IsOpen())
        Load(&stream, eMode);
}

void TXmlArchive::Load(IInputStream* pStream, ELoadMode eMode) { ParseAndLoad(pStream, eMode, false); }

bool TXmlArchive::LoadWholeFile(const char* pFileName, ELoadMode eMode)
{
    TFileStream stream(pFileName, "rb");
    return stream.IsOpen() && LoadWhole(&stream, eMode);
}

bool TXmlArchive::LoadWhole(IInputStream* pStream, ELoadMode eMode) { return ParseAndLoad(pStream, eMode, true); }

bool TXmlArchive::ParseAndLoad(IInputStream* pStream, ELoadMode eMode, bool bWholeOnly)
{
    if (!TAV_ASSERT(pStream != NULL))
        return false;
    m_sArchiveName = pStream->GetName();
    TXmlDocument document;
    const bool bWhole = document.Parse(pStream);
    // The program is ending, and half a file would only add lines about what the rest held.
    if (Platform::SessionInterrupted()) {
        DebugPrint("%s: interrupted; nothing of the file is loaded\n", m_sArchiveName.c_str());
        return false;
    }
    if (bWhole || !bWholeOnly)
        Load(&document, eMode);
    return bWhole;
}

void TXmlArchive::Load(TXmlDocument* pDocument, ELoadMode eMode)
{
    if (!TAV_ASSERT(pDocument != NULL))
        return;
    TXmlIterator iterator(pDocument);
    Load(&iterator, eMode);
}

void TXmlArchive::Load(TXmlIterator* pIterator, ELoadMode eMode)
{
    if (!TAV_ASSERT(pIterator != NULL))
        return;
    m_eMode = eMode;
    m_pIterator = pIterator;
    m_ElementMap.RemoveAll();
    m_ToldUnread.clear();
    m_pValueElement = nullptr;
    m_WarnedValues.clear();
    m_RefusedValues.clear();
    m_ToldCauses.clear();
    m_HeldReports.clear();
    m_RefusedNames.clear();

    // Without a root there is nothing to read: the load ends here.
    if (!pIterator->HasScope()) {
        ArchiveError(this, "Missing root XML element");
        m_pIterator = nullptr;
        return;
    }
    m_bHoldingReports = true;
    TXmlElement* pRoot = pIterator->GetElement();
    if (!IsFileRoot(pRoot))
        ArchiveError(this, "Not a TAV document/package");
    const int nElements = pRoot->GetChildCount();
    m_ElementMap.Init(BucketsFor(nElements));
    const TDyingElementHook dyingElements(m_ElementMap);

    TXmlNameTable* pNameTable = pIterator->GetNameMap();
    TLoadState load{{pNameTable->Intern("ContextMask"), pNameTable->Intern("Partial"), pNameTable->Intern("SearchPaths"),
                     pNameTable->Intern("Path"), pNameTable->Intern("tavID"), pNameTable->Intern("tavIdName"),
                     pNameTable->Intern("ID"), pNameTable->Intern("Context"), pNameTable->Intern("Name"),
                     pNameTable->Intern("Value")},
                    TInstanceMap(), TInstanceMap(BucketsFor(nElements)), 0,
                    TMap<const std::string*, TFactory*>(MIN_MAP_BUCKETS)};
    DecideMode(load.m_Names);
    if (m_eMode == ELoadMode::LOAD_FULL)
        load.m_nContextMask = load.m_nReplacedContexts = ReplaceContexts(load.m_Names);

    load.m_ExistingInstances.Init(BucketsFor(CountLiveInstances() + nElements));
    CollectInstances(INSTANCE_LISTS_ALL, ALL_CONTEXTS, load.m_ExistingInstances);
    TScopedInstanceMap scopedInstanceMap(&load.m_ExistingInstances);

    BindNames(load.m_Names);
    for (TXmlElement* pElement = pIterator->FirstElement(); pElement != nullptr; pElement = pIterator->NextElement()) {
        pIterator->Enter(pElement);
        if (pElement->GetName() == load.m_Names.m_pSearchPaths)
            ReadSearchPaths(load.m_Names);
        else if (pElement->GetName() != load.m_Names.m_pTavId && pElement->GetName() != load.m_Names.m_pTavIdName)
            LoadInstanceElement(pElement, load);
        pIterator->Leave();
    }

    ForEachInstance(INSTANCE_LISTS_ALL, load.m_nContextMask,
                    [](TInstance* pInstance, void* pArchive) { static_cast<TXmlArchive*>(pArchive)->ReadInstance(pInstance); },
                    this);
    TellHeldReports();
    ForEachInstance(INSTANCE_LISTS_ALL, load.m_nContextMask,
                    [](TInstance* pInstance, void* pArchive) { static_cast<TXmlArchive*>(pArchive)->InitializeInstance(pInstance); },
                    this);
    ForEachInstance(INSTANCE_LISTS_ALL, load.m_nContextMask,
                    [](TInstance* pInstance, void* pArchive) { static_cast<TXmlArchive*>(pArchive)->CheckInstance(pInstance); },
                    this);
    TellSummedCauses();
    m_pIterator = nullptr;
}

bool TXmlArchive::IsFileRoot(const TXmlElement* pRoot) const
{
    const char* pName = pRoot->GetName()->c_str();
    return EqualsIgnoringCase(pName, "tavPackage") || EqualsIgnoringCase(pName, "tavDocument");
}

const std::pmr::string* TXmlArchive::GetAttributeText(const std::string* pName) const
{
    const TXmlAttribute* pAttribute = m_pIterator->GetAttribute(pName);
    return pAttribute != nullptr ? &pAttribute->GetValue() : nullptr;
}

void TXmlArchive::DecideMode(const TNames& names)
{
    if (m_eMode != ELoadMode::LOAD_AUTO && m_eMode != ELoadMode::LOAD_ONTO)
        return;
    // A text that is no boolean leaves the file full, and is no error.
    bool bPartial = false;
    const char* pEnd = nullptr;
    ParseBoolean(TextOf(GetAttributeText(names.m_pPartial)), bPartial, &pEnd);
    if (m_eMode == ELoadMode::LOAD_AUTO || !bPartial)
        m_eMode = bPartial ? ELoadMode::LOAD_PARTIAL : ELoadMode::LOAD_FULL;
}

TContextMask TXmlArchive::ReplaceContexts(const TNames& names)
{
    uint32_t nContextMask = 0;
    const char* pEnd = nullptr;
    // A mask that does not read destroys nothing, whatever part of it the scan took.
    if (!ParseUnsigned(TextOf(GetAttributeText(names.m_pContextMask)), nContextMask, &pEnd)) {
        ArchiveError(this, "Missing ContextMask attribute");
        nContextMask = 0;
    }
    {
        const TContextReplacement replacement(m_sArchiveName);
        DestroyInstances(nContextMask);
    }
    CreateGlobalInstances(nContextMask, LOADED_INSTANCE);
    return nContextMask;
}

void TXmlArchive::BindNames(const TNames& names)
{
    for (TXmlElement* pElement = m_pIterator->FirstChild(names.m_pTavIdName); pElement != nullptr;
         pElement = m_pIterator->NextChild()) {
        m_pIterator->Enter(pElement);
        BindName(names);
        m_pIterator->Leave();
    }
}

void TXmlArchive::BindName(const TNames& names)
{
    uint32_t nId = 0;
    const char* pEnd = nullptr;
    const char* pName = TextOf(GetAttributeText(names.m_pName));
    const char* pValue = TextOf(GetAttributeText(names.m_pValue));
    // A name that no reference could be read into binds nothing.
    for (const char* pText : {pName, pValue}) {
        if (const std::string_view sLong = FindOverlongName(pText); !sLong.empty()) {
            ArchiveError(this, "tavIdName: %s", DescribeOverlongName(sLong).c_str());
            return;
        }
    }
    // Id 0 is "NULL", a static name: a value that does not read binds nothing. Nor does an
    // empty name, which documents could not write back as an id.
    if (!ParseId(pValue, nId, &pEnd)) {
        ArchiveError(this, "%s: Invalid ID attribute value \"%s\"", pName, pValue);
        return;
    }
    // A value read in part binds what was read, as a property's value stands as read.
    if (const char* pRest = SkipBlanks(pEnd); *pRest != '\0')
        ArchiveWarning(this, "%s: Value: \"%s\" reads as %.*s; \"%s\" is left unread", pName, pValue,
                       static_cast<int>(pEnd - pValue), pValue, pRest);
    if (*pName == '\0')
        return;
    // One value names one instance: the name that holds it keeps it.
    const char* pHolder = GetIdMap().GetName(nId);
    if (pHolder != nullptr && !EqualsIgnoringCase(pHolder, pName)) {
        ReportValueTaken(pName, pValue, nId, pHolder);
        m_RefusedNames.insert(LowerCaseAscii(pName));
        return;
    }
    // One name names one instance: a second value binds nothing, and the line says so.
    uint32_t nBound = 0;
    if (GetIdMap().FindId(pName, nBound) && nBound != nId) {
        char sBound[16];
        std::snprintf(sBound, sizeof(sBound), "$%08" PRIX32, nBound);
        ArchiveError(this, "%s: Value \"%s\": the name is bound to %s already%s; one name binds one value, so this line "
                           "binds nothing",
                     pName, pValue, sBound, DescribeNamePlace(nBound).c_str());
        return;
    }
    if (GetIdMap().SetName(nId, pName))
        NoteNamePlace(nId, m_sArchiveName, CurrentLine());
}

void TXmlArchive::ReportValueTaken(const char* pName, const char* pValue, uint32_t nId, const char* pHolder)
{
    // The shipped packages bind each name to the id that the program derives from it: of two lines
    // that give one value, the one whose name does not derive it is the slip, and it is the line
    // told, wherever it stands. Otherwise this line is, with the place of the other.
    const TPackagePlace* pHolderPlace = FindNamePlace(nId);
    if (pHolderPlace == nullptr || StaticNameId(pName) != nId || StaticNameId(pHolder) == nId) {
        ArchiveError(this, "%s: Invalid ID attribute value \"%s\": %s has it already%s", pName, pValue, pHolder,
                     DescribeNamePlace(nId).c_str());
        return;
    }
    char sId[16];
    std::snprintf(sId, sizeof(sId), "$%08" PRIX32, nId);
    const std::string sMessage = std::string(pHolder) + ": Value \"" + sId + "\" is the id of " + pName + ", which " +
                                 std::string(PackageFileName(m_sArchiveName)) + " (" + std::to_string(CurrentLine()) +
                                 ") binds to it: give " + pHolder + " another value";
    if (*pHolderPlace->m_pFile == m_sArchiveName)
        ReportDataError(pHolderPlace->m_nLine, sMessage.c_str());
    else
        DataErrorFailed(pHolderPlace->m_pFile->c_str(), static_cast<int>(pHolderPlace->m_nLine), sMessage.c_str());
}

std::string TXmlArchive::DescribeNamePlace(uint32_t nId) const
{
    const TPackagePlace* pPlace = FindNamePlace(nId);
    if (pPlace == nullptr)
        return std::string();
    if (*pPlace->m_pFile == m_sArchiveName)
        return " (line " + std::to_string(pPlace->m_nLine) + ")";
    return " (" + std::string(PackageFileName(*pPlace->m_pFile)) + " (" + std::to_string(pPlace->m_nLine) + "))";
}

void TXmlArchive::ReadSearchPaths(const TNames& names)
{
    // Folders, like every file path of a package, are read without the white space around them.
    // One that no file could be found under is named here, at its own line, and left out.
    for (TXmlElement* pPath = m_pIterator->FirstChild(names.m_pPath); pPath != nullptr; pPath = m_pIterator->NextChild()) {
        std::string sFolder(TrimBlanks(pPath->GetText()));
        if (const char* pRefusal = FindPathRefusal(sFolder.c_str()))
            ArchiveError(this, "SearchPaths: Path %s %s", sFolder.c_str(), pRefusal);
        else
            m_SearchPaths.Add(std::move(sFolder));
    }
}

uint32_t TXmlArchive::ReadId(const TLoadState& load)
{
    // One line for what is wrong with the ID; 0, "NULL", for one that does not read.
    const std::pmr::string* pIdText = GetAttributeText(load.m_Names.m_pId);
    if (pIdText == nullptr || pIdText->empty()) {
        ArchiveError(this, "Missing ID attribute");
        return 0;
    }
    uint32_t nId = 0;
    const char* pEnd = nullptr;
    if (const std::string_view sLong = FindOverlongName(pIdText->c_str()); !sLong.empty())
        ArchiveError(this, "Invalid ID attribute value: %s", DescribeOverlongName(sLong).c_str());
    else if (ParseId(pIdText->c_str(), nId, &pEnd))
        return nId;
    else if (const std::string_view sName = FindUnboundName(pIdText->c_str()); IsWritableName(sName))
        return BindUnboundName(std::string(sName), load, !m_RefusedNames.contains(LowerCaseAscii(sName)));
    else
        ArchiveError(this, "Invalid ID attribute value");
    return nId;
}

uint32_t TXmlArchive::BindUnboundName(const std::string& sName, const TLoadState& load, bool bTell)
{
    // The id that the program derives from the name, as the shipped packages give their names,
    // unless another name or an instance has it.
    uint32_t nId = StaticNameId(sName);
    while (nId == 0 || GetIdMap().GetName(nId) != nullptr || GetIdMap().GetInstance(nId) != nullptr ||
           load.m_ExistingInstances.Find(nId) != nullptr)
        nId = (nId + 1) & NAME_ID_MASK;
    char sId[16];
    std::snprintf(sId, sizeof(sId), "$%08" PRIX32, nId);
    if (bTell)
        ReportDataError(CurrentLine(), ("\"" + sName + "\" is not a name this package binds: add <tavIdName Name=\"" +
                                        sName + "\" Value=\"" + sId + "\"></tavIdName> before the instances (an id no other name has)")
                                           .c_str());
    // The load goes on as the line would have it, so that the references to the name find the
    // instance and tell nothing more of the same slip.
    return GetIdMap().SetName(nId, sName.c_str()) ? nId : 0;
}

uint8_t TXmlArchive::ReadContext(const TNames& names)
{
    const std::pmr::string* pText = GetAttributeText(names.m_pContext);
    if (pText == nullptr || pText->empty())
        return GetCurrentContext();
    uint32_t nContext = 0;
    const char* pEnd = nullptr;
    // A context that does not read leaves the element in the current one.
    if (!ParseUnsigned(pText->c_str(), nContext, &pEnd)) {
        ArchiveError(this, "Invalid Context attribute value");
        return GetCurrentContext();
    }
    return static_cast<uint8_t>(nContext);
}

void TXmlArchive::LoadInstanceElement(TXmlElement* pElement, TLoadState& load)
{
    const uint32_t nId = ReadId(load);

    TScopedContext scopedContext(ReadContext(load.m_Names));

    // Nothing is made for an element without a factory, so nothing of it is read.
    TFactory* pFactory = FindFactoryOf(pElement, load);
    if (pFactory == nullptr) {
        ArchiveError(this, "Factory '%s' not found", pElement->GetName()->c_str());
        return;
    }
    // Elements without a readable ID are no twins: each is an instance of its own. A full load
    // gives the file's ids to its instances, so there the first element of an id stands.
    if (const TInstanceMap::TEntry* pTwin = nId != 0 ? load.m_CreatedInstances.Find(nId) : nullptr) {
        if (m_eMode != ELoadMode::LOAD_PARTIAL) {
            const TXmlElement* pFirst = FindElementOf(pTwin->Value);
            ArchiveError(this, "Instance %s found twice in same file; the element at line %" PRIu32 " stands, this one is not loaded",
                         DescribeInstance(pTwin->Value), pFirst != nullptr ? pFirst->GetLine() : 0);
            return;
        }
        ArchiveError(this, "Instance %s found twice in same file", DescribeInstance(pTwin->Value));
    }

    const bool bNew = nId == 0 || load.m_ExistingInstances.Find(nId) == nullptr;
    TInstance* pInstance = TakeInstance(pFactory, nId, load);
    if (pInstance == nullptr)
        return;
    if (bNew && !IsPartial()) {
        NotePackagePlace(pInstance, m_sArchiveName, pElement->GetLine(),
                         !ContextInMask(load.m_nReplacedContexts, pInstance->GetContext()));
        // References of packages read before this one that named the instance are told now.
        if (const char* pName = nId != 0 ? GetIdMap().GetName(nId) : nullptr)
            TellReachedLate(pName, m_sArchiveName, pElement->GetLine());
    }
    load.m_CreatedInstances.Set(nId, pInstance);
    m_ElementMap.Set(pInstance, pElement);
    // The instance's own context: one taken over may stand outside the file's contexts.
    load.m_nContextMask |= 1u << (pInstance->GetContext() & 31);
}

TFactory* TXmlArchive::FindFactoryOf(const TXmlElement* pElement, TLoadState& load)
{
    // One interned name stands for every spelling of it in the file, so the name's address can
    // stand for the lookup.
    const std::string* pName = pElement->GetName();
    if (const auto* pKnown = load.m_Factories.Find(pName))
        return pKnown->Value;
    TFactory* pFactory = FindClassNamed(pName->c_str());
    load.m_Factories.Set(pName, pFactory);
    return pFactory;
}

TInstance* TXmlArchive::TakeInstance(TFactory* pFactory, uint32_t nId, TLoadState& load)
{
    // Id 0 is "NULL": an element without a readable ID is an instance of its own, never one that
    // the program made without ID, whose properties it would overwrite.
    const TInstanceMap::TEntry* pEntry = nId != 0 ? load.m_ExistingInstances.Find(nId) : nullptr;
    TInstance* pFound = pEntry != nullptr ? pEntry->Value : nullptr;
    if (m_eMode == ELoadMode::LOAD_PARTIAL) {
        // A copy keeps no id of the file's: Initialize gives it a new unnamed one, and the file's
        // id stands for it only within this load.
        if (pFound != nullptr && pFound->IsGlobal())
            return pFound;
        TInstance* pInstance = pFactory->CreateInstance(LOADED_INSTANCE);
        if (pInstance != nullptr)
            load.m_ExistingInstances.Set(nId, pInstance);
        return pInstance;
    }
    if (pFound != nullptr) {
        if (m_eMode == ELoadMode::LOAD_FULL && !pFound->IsGlobal())
            ReportIdTakenElsewhere(pFound);
        return pFound;
    }
    TInstance* pInstance = pFactory->CreateInstance(LOADED_INSTANCE);
    if (pInstance != nullptr) {
        load.m_ExistingInstances.Set(nId, pInstance);
        pInstance->SetId(nId);
    }
    return pInstance;
}

void TXmlArchive::ReportIdTakenElsewhere(const TInstance* pFound)
{
    // The element takes the instance over all the same: its values are read into it.
    const std::string sClass = pFound->GetInstanceFactory()->GetName();
    std::string sMessage = std::string(LabelInstance(pFound)) + " is the ID of ";
    if (const TPackagePlace* pPlace = FindPackagePlace(pFound))
        sMessage += "the " + sClass + " at " + std::string(PackageFileName(*pPlace->m_pFile)) + " (" +
                    std::to_string(pPlace->m_nLine) + ") too: one ID names one instance in all the packages; give one of "
                    "them another ID";
    else
        sMessage += "a " + sClass + " that the program made: give this one another ID";
    ReportDataError(CurrentLine(), sMessage.c_str());
}

TXmlElement* TXmlArchive::FindElementOf(TInstance* pInstance) const
{
    const TMap<TInstance*, TXmlElement*>::TEntry* pEntry = m_ElementMap.Find(pInstance);
    return pEntry != nullptr ? pEntry->Value : nullptr;
}

void TXmlArchive::ReadInstance(TInstance* pInstance)
{
    TScopedContext scopedContext(pInstance->GetContext());
    const TInstanceInHand inHand(pInstance);
    TXmlElement* pElement = FindElementOf(pInstance);
    if (pElement == nullptr)
        return;
    Enter(MAP, pElement);
    const TXmlAttribute* pFilename = m_pIterator->GetAttribute("Filename");
    SetFilename(pFilename != nullptr ? TrimBlanks(pFilename->GetValue()) : std::string_view());
    m_sReadLabel = LabelElement(pInstance, pElement);
    m_pReadInstance = pInstance;
    m_nReadDepth = m_eLayout.size();
    m_pReadProperty = nullptr;
    m_ReadChildren.clear();
    pInstance->ReadProperties(this);
    WarnOfUnreadElements(pInstance, pElement);
    // A reader that opened more than it closed leaves its scopes with the instance's own.
    while (m_eLayout.size() > m_nReadDepth)
        Leave();
    Leave();
    m_pReadInstance = nullptr;
    m_nReadDepth = 0;
    m_sReadLabel.clear();
}

void TXmlArchive::WarnOfUnreadElements(const TInstance* pInstance, const TXmlElement* pElement)
{
    const TFactory* pFactory = pInstance->GetInstanceFactory();
    // Elements of the file's root inside an instance: its end tag is missing, as a rule, and
    // everything after it in the file stands inside it. They are told of together.
    const TXmlElement* pFirstInside = nullptr;
    int nInside = 0;
    for (int iChild = 0; iChild < pElement->GetChildCount(); ++iChild) {
        const TXmlNode* pNode = pElement->GetChild(iChild);
        if (pNode->GetNodeType() != EXmlNodeType::XML_NODE_ELEMENT)
            continue;
        const TXmlElement* pChild = static_cast<const TXmlElement*>(pNode);
        if (std::find(m_ReadChildren.begin(), m_ReadChildren.end(), pChild) != m_ReadChildren.end())
            continue;
        if (IsFileLevelElement(pChild)) {
            pFirstInside = pFirstInside != nullptr ? pFirstInside : pChild;
            ++nInside;
            continue;
        }
        if (!m_ToldUnread.insert({pFactory, pChild->GetName()}).second)
            continue;
        const bool bTwice = std::any_of(m_ReadChildren.begin(), m_ReadChildren.end(),
                                        [pChild](const TXmlElement* pRead) { return pRead->GetName() == pChild->GetName(); });
        if (bTwice)
            TellWarning(pChild->GetLine(), m_sReadLabel + ": " + *pChild->GetName() + " is given twice; only the first is read");
        else
            TellWarning(pChild->GetLine(), m_sReadLabel + ": " + *pChild->GetName() + " is no property of " +
                                               pFactory->GetName() + "; it is ignored");
    }
    if (pFirstInside != nullptr)
        TellWarning(pFirstInside->GetLine(), m_sReadLabel + ": the file's elements from " + *pFirstInside->GetName() + " on (" +
                                                 std::to_string(nInside) + " in all) stand inside it and are not loaded; is its end tag </" +
                                                 *pElement->GetName() + "> missing?");
}

void TXmlArchive::TellWarning(uint32_t nLine, const std::string& sWarning)
{
    if (m_bHoldingReports)
        m_HeldReports.push_back({nLine, std::string(), sWarning, true});
    else
        DebugPrint("%s (%" PRIu32 "): WARNING: %s\n", m_sArchiveName.c_str(), nLine, sWarning.c_str());
}

bool TXmlArchive::IsFileLevelElement(const TXmlElement* pElement) const
{
    const std::string* pName = pElement->GetName();
    TXmlNameTable* pNames = m_pIterator->GetNameMap();
    return FindClassNamed(pName->c_str()) != nullptr || pName == pNames->Intern("tavIdName") ||
           pName == pNames->Intern("SearchPaths") || pName == pNames->Intern("tavID");
}

void TXmlArchive::SetFilename(std::string_view sFilename)
{
    m_sFilename = sFilename;
    m_sDefaultSubfolder.clear();
    m_sDefaultFile.clear();
    if (m_SearchPaths.GetLength() == 0)
        return;
    const size_t nSplit = sFilename.rfind('\\') + 1; // 0 without a '\'
    m_sDefaultSubfolder = sFilename.substr(0, nSplit);
    m_sDefaultFile = sFilename.substr(nSplit);
}

std::string TXmlArchive::LabelElement(const TInstance* pInstance, const TXmlElement* pElement) const
{
    const TXmlAttribute* pId = pElement->FindAttribute(m_pIterator->GetNameMap()->Intern("ID"));
    return pId != nullptr && !pId->GetValue().empty() ? ClipText(pId->GetValue(), MAX_LABEL_LENGTH)
                                                      : std::string(LabelInstance(pInstance));
}

void TXmlArchive::InitializeInstance(TInstance* pInstance)
{
    TScopedContext scopedContext(pInstance->GetContext());
    const TInstanceInHand inHand(pInstance);
    const TXmlElement* pElement = FindElementOf(pInstance);
    if (pElement == nullptr)
        return;
    // Named before the class first uses what it lacks.
    ReportUnsetRequired(pInstance, pElement);
    pInstance->Initialize(true);
}

void TXmlArchive::CheckInstance(TInstance* pInstance)
{
    TScopedContext scopedContext(pInstance->GetContext());
    const TInstanceInHand inHand(pInstance);
    const TXmlElement* pElement = FindElementOf(pInstance);
    if (pElement == nullptr)
        return;
    pInstance->Check(this);
}

void TXmlArchive::ReportUnsetRequired(TInstance* pInstance, const TXmlElement* pElement)
{
    for (const TFactoryNode* pProperty : FindUnsetRequired(pInstance)) {
        const TXmlElement* pValue = FindChildElement(pElement, pProperty->GetName());
        // A value refused as it was read has been named at its line already.
        if (pValue != nullptr && m_RefusedValues.contains(pValue))
            continue;
        ReportDataError(pValue != nullptr ? pValue->GetLine() : pElement->GetLine(),
                        FormatAssertMessage("%s: %s is not set", LabelElement(pInstance, pElement).c_str(),
                                            pProperty->GetName()));
    }
}

const TXmlElement* TXmlArchive::FindChildElement(const TXmlElement* pElement, const char* pName) const
{
    const std::string* pInterned = m_pIterator->GetNameMap()->Intern(pName);
    for (int iChild = 0; iChild < pElement->GetChildCount(); ++iChild) {
        const TXmlNode* pNode = pElement->GetChild(iChild);
        if (pNode->GetNodeType() == EXmlNodeType::XML_NODE_ELEMENT &&
            static_cast<const TXmlElement*>(pNode)->GetName() == pInterned)
            return static_cast<const TXmlElement*>(pNode);
    }
    return nullptr;
}

TXmlElement* TXmlArchive::FindChild(const char* pName)
{
    m_pValueElement = nullptr;
    if (m_pIterator == nullptr || !m_pIterator->HasScope())
        return nullptr;
    const std::string* pInterned = m_pIterator->GetNameMap()->Intern(pName);
    if (m_eLayout.top() != LIST) {
        TXmlElement* pChild = m_pIterator->FirstChild(pInterned);
        // A property of the instance being read: what its errors name, and what is not unknown.
        if (m_nReadDepth != 0 && m_eLayout.size() == m_nReadDepth) {
            m_pReadProperty = pInterned;
            if (pChild != nullptr)
                m_ReadChildren.push_back(pChild);
            if (pChild != nullptr && m_bFromAnotherRun && IsPartial() && SkipsOtherRunsInstances(pChild))
                return nullptr;
        }
        return pChild;
    }
    // A list is read in order: only the item at the current position can be the next one.
    TXmlElement* pItem = m_pIterator->CurrentElement();
    if (pItem == nullptr || pItem->GetName() != pInterned)
        return nullptr;
    m_pIterator->NextElement();
    return pItem;
}

bool TXmlArchive::SkipsOtherRunsInstances(const TXmlElement* pProperty)
{
    std::vector<TRunTimeReference> references;
    FindRunTimeReferences(pProperty, references);
    bool bSkipped = false;
    for (const TRunTimeReference& reference : references) {
        // An instance of the file itself is found under the file's id within the load.
        const TInstanceMap::TEntry* pEntry = g_pInstanceMap != nullptr ? g_pInstanceMap->Find(reference.nId) : nullptr;
        if (pEntry != nullptr && FindElementOf(pEntry->Value) != nullptr)
            continue;
        bSkipped = true;
        if (m_WarnedValues.insert(reference.pValue).second)
            TellWarning(reference.pValue->GetLine(),
                        m_sReadLabel + ": " + *m_pReadProperty + ": " + std::string(TrimBlanks(reference.pText)) +
                            " is an instance that the game made as it ran, whose ID may name another instance "
                            "in this run: " + *m_pReadProperty + " is left as it is");
    }
    return bSkipped;
}

void TXmlArchive::Enter(ELayout eLayout, TXmlElement* pElement)
{
    m_eLayout.push(eLayout);
    m_pIterator->Enter(pElement);
}

void TXmlArchive::Leave()
{
    m_eLayout.pop();
    m_pIterator->Leave();
}

const char* TXmlArchive::ReadValue(const char* pName)
{
    TXmlElement* pChild = FindChild(pName);
    if (pChild == nullptr)
        return nullptr;
    m_pIterator->Enter(pChild);
    const TXmlText* pText = m_pIterator->FirstText();
    m_pIterator->Leave();
    // An empty property gives no value; an empty list item is there all the same, and its reader
    // says what it makes of it rather than the list ending unseen.
    const bool bEmptyItem = pText == nullptr && m_eLayout.top() == LIST && pChild->GetChildCount() == 0;
    if (pText == nullptr && !bEmptyItem)
        return nullptr;
    m_pValueElement = pChild;
    return pText != nullptr ? pText->GetString() : "";
}

bool TXmlArchive::BeginMap(const char* pName)
{
    TXmlElement* pChild = FindChild(pName);
    if (pChild == nullptr)
        return false;
    Enter(MAP, pChild);
    return true;
}

void TXmlArchive::EndMap() { EndScope(MAP); }

bool TXmlArchive::BeginList(const char* pName)
{
    TXmlElement* pChild = FindChild(pName);
    if (pChild == nullptr)
        return false;
    Enter(LIST, pChild);
    m_pIterator->FirstElement();
    return true;
}

void TXmlArchive::EndList() { EndScope(LIST); }

void TXmlArchive::EndScope(ELayout eLayout)
{
    // Only a scope that a Begin opened closes: never the element of the instance being read.
    if (!TAV_ASSERT_MSG(m_eLayout.size() > m_nReadDepth, "an End without its Begin"))
        return;
    // A list closed as a map is still closed, so that the scopes stay paired.
    TAV_ASSERT(m_eLayout.top() == eLayout);
    Leave();
    m_pValueElement = nullptr;
}

bool TXmlArchive::Error(const char* pFormat, va_list args)
{
    char sMessage[MESSAGE_BUFFER_SIZE];
    FormatClipped(sMessage, pFormat, args);
    const uint32_t nLine = CurrentLine();
    if (m_pValueElement != nullptr)
        m_RefusedValues.insert(m_pValueElement);
    // While an instance reads its properties, the message names it and the property.
    const char* pReport = m_nReadDepth == 0 ? sMessage
                                            : FormatAssertMessage("%s: %s%s%s", m_sReadLabel.c_str(),
                                                                  m_pReadProperty != nullptr ? m_pReadProperty->c_str() : "",
                                                                  m_pReadProperty != nullptr ? ": " : "", sMessage);
    if (m_bHoldingReports)
        m_HeldReports.push_back({nLine, sMessage, pReport, false});
    else
        TellOfCause(nLine, sMessage, pReport);
    return false;
}

void TXmlArchive::TellOfCause(uint32_t nLine, const std::string& sCause, const char* pReport)
{
    // One slip (an instance taken out that many elements name) is told at its first few lines;
    // the rest are summed up at the end of the load rather than fill the screen.
    TToldCause& cause = m_ToldCauses[sCause];
    if (cause.nPrinted < CAUSE_LINES_PRINTED) {
        ++cause.nPrinted;
        DataErrorFailed(m_sArchiveName.c_str(), static_cast<int>(nLine), pReport);
        return;
    }
    cause.nFirstSummed = cause.nSummed++ == 0 ? nLine : std::min(cause.nFirstSummed, nLine);
    cause.nLastSummed = std::max(cause.nLastSummed, nLine);
    DataErrorTold(m_sArchiveName.c_str(), static_cast<int>(nLine), pReport);
}

void TXmlArchive::TellHeldReports()
{
    m_bHoldingReports = false;
    std::vector<THeldReport> held = std::move(m_HeldReports);
    m_HeldReports.clear();
    std::stable_sort(held.begin(), held.end(),
                     [](const THeldReport& a, const THeldReport& b) { return a.nLine < b.nLine; });
    for (const THeldReport& report : held) {
        if (report.bWarning)
            DebugPrint("%s (%" PRIu32 "): WARNING: %s\n", m_sArchiveName.c_str(), report.nLine, report.sReport.c_str());
        else if (report.sCause.empty())
            DataErrorFailed(m_sArchiveName.c_str(), static_cast<int>(report.nLine), report.sReport.c_str());
        else
            TellOfCause(report.nLine, report.sCause, report.sReport.c_str());
    }
}

void TXmlArchive::TellSummedCauses() const
{
    // In the order of the file, as the lines they sum up came.
    std::vector<const std::pair<const std::string, TToldCause>*> summed;
    for (const auto& entry : m_ToldCauses)
        if (entry.second.nSummed > 0)
            summed.push_back(&entry);
    std::sort(summed.begin(), summed.end(),
              [](const auto* pA, const auto* pB) { return pA->second.nFirstSummed < pB->second.nFirstSummed; });
    for (const auto* pEntry : summed) {
        const TToldCause& cause = pEntry->second;
        char sLine[MESSAGE_BUFFER_SIZE + 128];
        std::snprintf(sLine, sizeof(sLine), "%s (%" PRIu32 "): the same \"%s\" at %d more line%s, from here to line %" PRIu32,
                      m_sArchiveName.c_str(), cause.nFirstSummed, pEntry->first.c_str(), cause.nSummed,
                      cause.nSummed == 1 ? "" : "s", cause.nLastSummed);
        // A package loaded again sums its slip up again: the line prints once, as its lines do.
        if (Platform::FirstReport(m_sArchiveName + " summed up", sLine))
            DebugPrint("%s\n", sLine);
    }
}

uint32_t TXmlArchive::CurrentLine() const
{
    // In a list the cursor has moved on to the next item once a value is read.
    if (m_pValueElement != nullptr)
        return m_pValueElement->GetLine();
    return m_pIterator != nullptr ? m_pIterator->GetCurrentLine() : 0;
}

void TXmlArchive::Warning(const char* pFormat, va_list args)
{
    // A class that reads one value twice hears of it once.
    if (m_pValueElement != nullptr && !m_WarnedValues.insert(m_pValueElement).second)
        return;
    char sMessage[MESSAGE_BUFFER_SIZE];
    FormatClipped(sMessage, pFormat, args);
    if (m_nReadDepth == 0) {
        TellWarning(CurrentLine(), sMessage);
        return;
    }
    TellWarning(CurrentLine(), m_sReadLabel + ": " + (m_pReadProperty != nullptr ? *m_pReadProperty + ": " : std::string()) +
                                   sMessage);
}

bool TXmlArchive::NoteFilePath(std::string_view sPath, EDataFileKind eTaken)
{
    const std::string sPathText(sPath);
    if (const char* pRefusal = FindPathRefusal(sPathText.c_str())) {
        ArchiveError(this, "Path %s %s", sPathText.c_str(), pRefusal);
        return false;
    }
    TellFileNaming({sPath, m_sArchiveName.c_str(), CurrentLine(), GetInstanceInHand()});
    // A file that is not there, or is of another kind than the property takes, is named here, by
    // the game as by the package tool, before its class looks for it. The path of a missing file
    // stays as written; that of a file of another kind reads as empty, so that its class stays
    // idle rather than read it. Without a data drive nothing is looked for; "notset", what a file
    // name holds until it is set (a saved object writes it so), names no file.
    if (sPathText.empty() || sPathText == "notset" || g_pPathResolver == nullptr)
        return true;
    if (!IsFileOnDrive(sPathText)) {
        ArchiveError(this, "File %s not found", GetDataPath(sPathText.c_str()));
        return true;
    }
    std::string sFound;
    if (const EDataFileKind eFound = FindOtherFileKind(sPathText, eTaken, sFound); eFound != EDataFileKind::ANY)
        return ArchiveError(this, "File %s is %s, not %s", sFound.c_str(), DescribeDataFileKind(eFound),
                            DescribeDataFileKind(eTaken));
    return true;
}

std::vector<std::string> TXmlArchive::ListFileCandidates(const std::string& sPath) const
{
    std::vector<std::string> candidates{sPath};
    // A full path (one a saved package holds after an earlier resolution) is not put under the
    // search paths.
    if (sPath.find(':') != std::string::npos)
        return candidates;
    for (int i = 0; i < m_SearchPaths.GetLength(); ++i) {
        candidates.push_back(m_SearchPaths[i] + sPath);
        candidates.push_back(m_SearchPaths[i] + m_sDefaultSubfolder + sPath);
    }
    return candidates;
}

bool TXmlArchive::IsFileOnDrive(const std::string& sPath) const
{
    // A name without an extension is found with any: its class adds the one it reads.
    const std::vector<std::string> candidates = ListFileCandidates(sPath);
    return std::any_of(candidates.begin(), candidates.end(), [](const std::string& sCandidate) {
        const std::string sDataPath = GetDataPath(sCandidate.c_str());
        return !sDataPath.empty() && Platform::DriveFileExistsWithAnyExtension(sDataPath.c_str());
    });
}

EDataFileKind TXmlArchive::FindOtherFileKind(const std::string& sPath, EDataFileKind eTaken, std::string& sFound) const
{
    if (eTaken == EDataFileKind::ANY)
        return EDataFileKind::ANY;
    // Only a file found as named is judged: of a name that its class completes with an
    // extension, which file it reads is the class's to tell.
    for (const std::string& sCandidate : ListFileCandidates(sPath)) {
        const std::string sDataPath = GetDataPath(sCandidate.c_str());
        if (sDataPath.empty() || !Platform::DriveFileExists(sDataPath.c_str()))
            continue;
        sFound = sDataPath;
        std::array<uint8_t, DATA_FILE_HEAD_SIZE> head{};
        size_t nRead = 0;
        if (FILE* pFile = Platform::OpenDriveFile(sDataPath.c_str(), "rb")) {
            nRead = std::fread(head.data(), 1, head.size(), pFile);
            std::fclose(pFile);
        }
        return FindOtherDataFileKind(eTaken, std::span<const uint8_t>(head.data(), nRead));
    }
    return EDataFileKind::ANY;
}

bool TXmlArchive::ReportDataError(uint32_t nLine, const char* pMessage)
{
    if (!m_bHoldingReports)
        return DataErrorFailed(m_sArchiveName.c_str(), static_cast<int>(nLine), pMessage);
    m_HeldReports.push_back({nLine, std::string(), pMessage, false});
    return false;
}

int TXmlArchive::GetSearchPathCount() const { return m_SearchPaths.GetLength(); }

const char* TXmlArchive::GetSearchPath(int i) const { return m_SearchPaths[i].c_str(); }

const char* TXmlArchive::GetFilename() const { return m_sFilename.c_str(); }

const char* TXmlArchive::GetDefaultSubfolder() const
{
    return m_SearchPaths.GetLength() > 0 ? m_sDefaultSubfolder.c_str() : nullptr;
}

const char* TXmlArchive::GetDefaultFile() const { return m_SearchPaths.GetLength() > 0 ? m_sDefaultFile.c_str() : nullptr; }

bool TXmlArchive::IsPartial() const { return m_eMode == ELoadMode::LOAD_PARTIAL || m_eMode == ELoadMode::LOAD_ONTO; }

TInstance* TXmlArchive::GetReadInstance() const
{
    return m_nReadDepth != 0 && m_eLayout.size() == m_nReadDepth ? m_pReadInstance : nullptr;
}

void TXmlArchive::NoteUnreachedReference(std::string_view sName)
{
    if (IsPartial() || m_nReadDepth == 0)
        return;
    std::string sWhat = m_sReadLabel;
    if (m_pReadProperty != nullptr)
        sWhat += ": " + *m_pReadProperty;
    ::NoteUnreachedReference(sName, m_sArchiveName, CurrentLine(), std::move(sWhat));
}

TDataPlace TXmlArchive::GetValuePlace() const { return {m_sArchiveName, CurrentLine()}; }

void TXmlArchive::Error(TInstance* pInstance, const char* pFormat, va_list args)
{
    char sMessage[MESSAGE_BUFFER_SIZE];
    FormatClipped(sMessage, pFormat, args);
    // A check speaks of the whole instance: its element's line tells where it stands.
    const TXmlElement* pElement = pInstance != nullptr ? FindElementOf(pInstance) : nullptr;
    if (pElement != nullptr)
        ReportDataError(pElement->GetLine(), sMessage);
    else
        ReportDataError(m_pIterator != nullptr ? m_pIterator->GetCurrentLine() : 0, sMessage);
}

void TXmlArchive::PropertyError(TInstance* pInstance, const char* pProperty, const char* pFormat, va_list args)
{
    const TXmlElement* pElement = pInstance != nullptr ? FindElementOf(pInstance) : nullptr;
    const TXmlElement* pValue =
        pElement != nullptr && m_pIterator != nullptr ? FindChildElement(pElement, pProperty) : nullptr;
    if (pValue == nullptr) {
        Error(pInstance, pFormat, args);
        return;
    }
    char sMessage[MESSAGE_BUFFER_SIZE];
    FormatClipped(sMessage, pFormat, args);
    ReportDataError(pValue->GetLine(), sMessage);
}

void TXmlArchive::Warning(TInstance*, const char* pFormat, va_list args)
{
    char sMessage[WARNING_BUFFER_SIZE];
    FormatBounded(sMessage, pFormat, args);
    DebugPrint("%s", sMessage);
}
