/*
 * Implements the reflected record classes that the archive tests load and save. Each read,
 * initialise and check pass appends a line with the record's label to one shared log, from which
 * tests can tell the order across records. Reading also notes what the reader says about file
 * names and ends with an optional hook set by a test. Writing uses the same property names and
 * order as reading.
 */
#include "ArchiveTestClasses.h"

#include "TAV/Core/ArchiveReader.h"
#include "TAV/Core/ArchiveWriter.h"
#include "TAV/Core/AssetPath.h"
#include "TAV/Core/ErrorReporter.h"
#include "TAV/Core/EventKind.h"
#include "TAV/Core/FastCast.h"
#include "TAV/Design/EventHandlerValue.h"
#include "TAV/Design/NamedValue.h"

std::vector<std::string> g_ArchivePasses;
std::function<void(TArchiveRecord*, IArchiveReader*)> TArchiveRecord::s_fnReadMore;

namespace {

// Both tables end with a row of nulls, so new entries go above it.
const TMethodEntry s_aRecordMethods[] = {
    MethodEntry("OnChanged", "MChanged", &TArchiveRecord::OnChanged),
    {nullptr, nullptr, nullptr, nullptr},
};

const TFieldEntry s_aRecordFields[] = {
    EventFieldEntry("ChangedEvent", &TArchiveRecord::m_ChangedEvent),
    {nullptr, nullptr, 0},
};

} // namespace

TAV_IMPLEMENT_CLASS_WITH_TABLES(TArchiveRecord, TInstance, FACTORY_PRIORITY_SPAWNER, 1, s_aRecordMethods, s_aRecordFields);
TAV_IMPLEMENT_CLASS(TArchiveOwner, TArchiveRecord, FACTORY_PRIORITY_LEVEL, 1);

namespace {

// Constructing a std::string from a null pointer is undefined, hence the detour.
std::string TextOr(const char* pText) { return pText != nullptr ? pText : ""; }

} // namespace

void TArchiveRecord::Initialize(bool bPropertiesRead)
{
    TInstance::Initialize(bPropertiesRead);
    ++m_nInitializations;
    g_ArchivePasses.push_back(std::string("init ") + m_sLabel.GetString());
}

void TArchiveRecord::Check(IErrorReporter* pReporter)
{
    g_ArchivePasses.push_back(std::string("check ") + m_sLabel.GetString());
    // Zero passes and -1 is reported.
    TPropertyCheck(pReporter, this).That("Value", m_nValue >= 0, "must not be negative");
}

void TArchiveRecord::ReadProperties(IArchiveReader* pReader)
{
    TInstance::ReadProperties(pReader);
    m_sFilename = pReader->GetFilename();
    // Both names must be present for this to be true, while the two strings below are filled
    // independently of each other.
    m_bHasDefaults = pReader->GetDefaultFile() != nullptr && pReader->GetDefaultSubfolder() != nullptr;
    m_sDefaultFile = TextOr(pReader->GetDefaultFile());
    m_sDefaultSubfolder = TextOr(pReader->GetDefaultSubfolder());

    ReadNamedValue(pReader, "Label", m_sLabel);
    ReadNamedValue(pReader, "Value", m_nValue);
    ReadNamedValue(pReader, "Other", m_pOther);
    ReadNamedValue(pReader, "Items", "Item", m_Items);
    // EndMap belongs only to a map that was entered. Without "Pair" both numbers keep their
    // earlier values.
    if (pReader->BeginMap("Pair")) {
        ReadNamedValue(pReader, "A", m_nPairA);
        ReadNamedValue(pReader, "B", m_nPairB);
        pReader->EndMap();
    }
    ReadNamedValue(pReader, "OnChanged", m_OnChanged);
    ReadNamedValue(pReader, "Model", m_sModel);
    // Works on the string's own buffer, so it has to follow the read of "Model". Taking the limit
    // from the member's type keeps it right if the size changes.
    ResolveAssetPath(pReader, m_sModel.GetString(), decltype(m_sModel)::MAX_LENGTH, ".dff", nullptr, nullptr, false);
    // The hook sees the record with its properties filled in. The test is needed because calling
    // an empty std::function throws.
    if (s_fnReadMore)
        s_fnReadMore(this, pReader);
    g_ArchivePasses.push_back(std::string("read ") + m_sLabel.GetString());
}

void TArchiveRecord::WriteProperties(IArchiveWriter* pWriter)
{
    TInstance::WriteProperties(pWriter);
    WriteNamedValue(pWriter, "Label", m_sLabel);
    WriteNamedValue(pWriter, "Value", m_nValue);
    WriteNamedValue(pWriter, "Other", m_pOther);
    WriteNamedValue(pWriter, "Items", "Item", m_Items);
    pWriter->BeginMap("Pair");
    WriteNamedValue(pWriter, "A", m_nPairA);
    WriteNamedValue(pWriter, "B", m_nPairB);
    pWriter->EndMap();
    WriteNamedValue(pWriter, "OnChanged", m_OnChanged);
    // An empty model is left out of the output altogether.
    if (!m_sModel.IsEmpty())
        WriteNamedValue(pWriter, "Model", m_sModel);
}
