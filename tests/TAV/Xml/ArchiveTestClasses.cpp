#include "ArchiveTestClasses.h"

#include "TAV/Core/ArchiveReader.h"
#include "TAV/Core/ArchiveWriter.h"
#include "TAV/Core/AssetPath.h"
#include "TAV/Core/ErrorReporter.h"
#include "TAV/Design/IntegerProperty.h"
#include "TAV/Design/PointerProperty.h"

#include <cstdio>

std::vector<std::string> g_ArchivePasses;

TAV_IMPLEMENT_CLASS(TArchiveRecord, TInstance, FACTORY_PRIORITY_SPAWNER, 1);
TAV_IMPLEMENT_CLASS(TArchiveOwner, TArchiveRecord, FACTORY_PRIORITY_LEVEL, 1);

namespace {

std::string TextOr(const char* pText) { return pText != nullptr ? pText : ""; }

void ReadInteger(IArchiveReader* pReader, const char* pName, int32_t& rValue)
{
    const char* pText = pReader->ReadValue(pName);
    const char* pEnd = nullptr;
    if (pText != nullptr && !ParseInteger(pText, rValue, &pEnd))
        ArchiveError(pReader, "\"%s\" is not a valid property value", pText);
}

void WriteInteger(IArchiveWriter* pWriter, const char* pName, int32_t nValue)
{
    char sText[32];
    FormatInteger(nValue, sText);
    pWriter->WriteValue(pName, sText);
}

} // namespace

void TArchiveRecord::Initialize(bool bPropertiesRead)
{
    TInstance::Initialize(bPropertiesRead);
    ++m_nInitializations;
    g_ArchivePasses.push_back("init " + m_sLabel);
}

void TArchiveRecord::Check(IErrorReporter* pReporter)
{
    g_ArchivePasses.push_back("check " + m_sLabel);
    if (m_nValue < 0)
        ReportCheckFailed(pReporter, this, "m_nValue >= 0");
}

void TArchiveRecord::ReadProperties(IArchiveReader* pReader)
{
    TInstance::ReadProperties(pReader);
    m_sFilename = pReader->GetFilename();
    m_bHasDefaults = pReader->GetDefaultFile() != nullptr && pReader->GetDefaultSubfolder() != nullptr;
    m_sDefaultFile = TextOr(pReader->GetDefaultFile());
    m_sDefaultSubfolder = TextOr(pReader->GetDefaultSubfolder());

    if (const char* pLabel = pReader->ReadValue("Label"))
        m_sLabel = pLabel;
    ReadInteger(pReader, "Value", m_nValue);
    if (const char* pText = pReader->ReadValue("Other")) {
        TInstance* pOther = nullptr;
        const char* pEnd = nullptr;
        if (ParsePointer(pText, pOther, &pEnd))
            m_pOther.Assign(pOther);
        else
            ArchiveError(pReader, "\"%s\" is not a valid property value", pText);
    }
    if (pReader->BeginList("Items")) {
        m_Items.clear();
        for (const char* pText = pReader->ReadValue("Item"); pText != nullptr; pText = pReader->ReadValue("Item")) {
            int32_t nItem = 0;
            const char* pEnd = nullptr;
            if (!ParseInteger(pText, nItem, &pEnd))
                break;
            m_Items.push_back(nItem);
        }
        pReader->EndList();
    }
    if (pReader->BeginMap("Pair")) {
        ReadInteger(pReader, "A", m_nPairA);
        ReadInteger(pReader, "B", m_nPairB);
        pReader->EndMap();
    }
    if (const char* pModel = pReader->ReadValue("Model"))
        std::snprintf(m_sModel, sizeof(m_sModel), "%s", pModel);
    ResolveAssetPath(pReader, m_sModel, sizeof(m_sModel), ".dff", nullptr, nullptr, false);
    g_ArchivePasses.push_back("read " + m_sLabel);
}

void TArchiveRecord::WriteProperties(IArchiveWriter* pWriter)
{
    TInstance::WriteProperties(pWriter);
    pWriter->WriteValue("Label", m_sLabel.c_str());
    WriteInteger(pWriter, "Value", m_nValue);
    char sOther[256];
    FormatPointer(m_pOther.GetInstance(), sOther);
    pWriter->WriteValue("Other", sOther);
    pWriter->BeginList("Items");
    for (int32_t nItem : m_Items)
        WriteInteger(pWriter, "Item", nItem);
    pWriter->EndList();
    pWriter->BeginMap("Pair");
    WriteInteger(pWriter, "A", m_nPairA);
    WriteInteger(pWriter, "B", m_nPairB);
    pWriter->EndMap();
    if (m_sModel[0] != '\0')
        pWriter->WriteValue("Model", m_sModel);
}
