/*
 * Saves live instances as XML and is itself the writer through which those instances write their
 * properties. SaveToFile wraps Save in a file stream; Save walks the instances and passes each to
 * WriteInstance, which hands the archive to the instance, whose properties come back through
 * WriteValue and the map and list calls. These go straight to the text writer or, in source form,
 * wait as held steps while a map is open. They work only while Save runs, since it sets the text
 * writer they share, and each begin needs its end.
 */
#include "TAV/Xml/XmlArchiveWriter.h"

#include "Kits/RenderWare/RwString.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/BoundedFormat.h"
#include "TAV/Core/Factory.h"
#include "TAV/Core/FixedString.h"
#include "TAV/Core/IdMap.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/InstanceWalks.h"
#include "TAV/Core/WholeFileStream.h"
#include "TAV/Design/IdProperty.h"
#include "TAV/Xml/RunTimeReferences.h"
#include "TAV/Xml/XmlWriter.h"

#include <cinttypes>

namespace {

constexpr int TRACKED_ID_BUCKETS = 257;

// The element name and the "ID" and "Context" texts are formatted in turn into one buffer.
using TElementText = TFixedString<256>;

std::span<char> RoomOf(TElementText& sText) { return {sText.GetString(), TElementText::MAX_LENGTH}; }

// The id's text as the running save writes it: a name that does not fit is cut, with a warning.
const char* FormatIdText(TElementText& sText, uint32_t nId)
{
    // Only a name can be too long, so pName stays NULL in numeric mode and no warning comes. The
    // terminator takes one place: a name of MAX_LENGTH - 1 characters still fits whole.
    const bool bNumeric = GetNumericIdMode();
    const char* pName = bNumeric ? nullptr : GetIdMap().GetName(nId);
    FormatId(nId, RoomOf(sText), bNumeric);
    if (pName != nullptr && rwstrlen(pName) >= TElementText::MAX_LENGTH)
        WarnTextCut(sText.GetString(), rwstrlen(pName), TElementText::MAX_LENGTH - 1);
    return sText.GetString();
}

} // namespace

bool TXmlArchiveWriter::SaveToFile(const char* pFileName, EArchiveKind eKind, TContextMask nContextMask,
                                   TInstanceMap* pSelection)
{
    // A save that fails halfway leaves the file it would have replaced as it was.
    TWholeFileStream stream(pFileName);
    m_sFileName.Assign(stream.GetName());
    {
        // The inner scope destroys the text writer before the commit, so nothing that it still
        // does to the stream can come after it.
        TXmlWriter writer(&stream);
        Save(&writer, eKind, nContextMask, pSelection);
    }
    const bool bWritten = stream.Commit();
    m_sFailure.Assign(stream.GetFailure());
    return bWritten;
}

void TXmlArchiveWriter::Save(TXmlWriter* pWriter, EArchiveKind eKind, TContextMask nContextMask, TInstanceMap* pSelection)
{
    const bool bPackage = eKind == EArchiveKind::ARCHIVE_PACKAGE;
    TScopedIdFormat scopedIdFormat(bPackage && !m_bSourceForm);
    if (!TAV_ASSERT(pWriter != NULL))
        return;
    m_pWriter = pWriter;
    m_pSelection = pSelection;

    pWriter->WriteRaw("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");
    pWriter->BeginElement(bPackage ? "tavPackage" : "tavDocument");

    // Every id that the save writes by name is recorded here.
    TInstanceMap mapTrackIdentifiers(TRACKED_ID_BUCKETS);
    TScopedInstanceMap scopedInstanceMap(&mapTrackIdentifiers);

    TElementText sText;
    PrintBounded(RoomOf(sText), "0x%08" PRIx32, nContextMask);
    pWriter->WriteAttribute("ContextMask", sText);
    // Attributes belong to the root's start tag, so they must be written before the first child
    // element.
    if (pSelection != nullptr)
        pWriter->WriteAttribute("Partial", "true");
    if (m_bSourceForm && !m_SearchPaths.empty()) {
        pWriter->BeginElement("SearchPaths");
        for (const std::string& sPath : m_SearchPaths)
            pWriter->WriteElement("Path", sPath.c_str());
        pWriter->EndElement();
    }

    ForEachInstance(INSTANCE_LISTS_ALL, nContextMask,
                    [](TInstance* pInstance, void* pSaver) { static_cast<TXmlArchiveWriter*>(pSaver)->WriteInstance(pInstance); },
                    this);

    // Listed last because the ids used are known only once the instances have written their
    // properties. Id 0x1A2B gives the value "$00001A2B".
    for (TInstanceMap::TIterator it(&mapTrackIdentifiers); it.Next();) {
        PrintBounded(RoomOf(sText), "$%08" PRIX32, it.Get()->Key);
        pWriter->BeginElement("tavIdName");
        pWriter->WriteAttribute("Name", GetIdMap().GetName(it.Get()->Key));
        pWriter->WriteAttribute("Value", sText);
        pWriter->EndElement();
    }
    pWriter->EndElement();
    m_pWriter = nullptr;
}

void TXmlArchiveWriter::WriteInstance(TInstance* pInstance)
{
    // Both tests stand before the element is begun, so a skipped instance leaves no trace in the
    // XML.
    if (m_pSelection != nullptr && m_pSelection->Find(pInstance->GetId()) == nullptr)
        return;
    if (m_bSourceForm && (pInstance->GetId() == 0 || TInstance::IsUnnamedId(pInstance->GetId())))
        return;
    const TFactory* pFactory = pInstance->GetInstanceFactory();
    TElementText sText;
    PrintBounded(RoomOf(sText), "%s", pFactory != nullptr ? pFactory->GetName() : "NULL");
    m_pWriter->BeginElement(sText);
    m_pWriter->WriteAttribute("ID", FormatIdText(sText, pInstance->GetId()));
    PrintBounded(RoomOf(sText), "%u", static_cast<unsigned>(pInstance->GetContext()));
    m_pWriter->WriteAttribute("Context", sText);
    if (m_fnChangedValues != nullptr)
        m_pWriter->WriteAttribute("Changed", m_fnChangedValues(pInstance).c_str());
    pInstance->WriteProperties(this);
    m_pWriter->EndElement();
}

void TXmlArchiveWriter::WriteValue(const char* pName, const char* pText)
{
    // Only the innermost scope is marked: in a map inside a map the inner one goes and the outer
    // stays, and in a list the item alone is missing.
    if (uint32_t nId = 0; m_bSourceForm && NamesRunTimeInstance(pText, nId)) {
        if (!m_HeldScopes.empty() && !m_HeldScopes.back().bList)
            m_HeldScopes.back().bLeftOut = true;
        return;
    }
    // A held step copies name and text, so the caller's buffers may be reused before the map ends.
    if (!m_HeldScopes.empty())
        m_HeldSteps.push_back({EHeldStep::VALUE, pName, pText});
    else
        m_pWriter->WriteElement(pName, pText);
}

void TXmlArchiveWriter::BeginMap(const char* pName)
{
    if (!m_bSourceForm) {
        m_pWriter->BeginElement(pName);
        return;
    }
    // The index is taken before the BEGIN step is added, so that cutting back to it removes that
    // step too.
    m_HeldScopes.push_back({m_HeldSteps.size(), false, false});
    m_HeldSteps.push_back({EHeldStep::BEGIN, pName, {}});
}

void TXmlArchiveWriter::EndMap()
{
    if (m_HeldScopes.empty())
        m_pWriter->EndElement();
    else
        EndHeldScope();
}

void TXmlArchiveWriter::BeginList(const char* pName)
{
    // A list is never left out itself, so it is held only inside a held map, to keep its place
    // among that map's steps.
    if (m_HeldScopes.empty()) {
        m_pWriter->BeginElement(pName);
        return;
    }
    m_HeldScopes.push_back({m_HeldSteps.size(), true, false});
    m_HeldSteps.push_back({EHeldStep::BEGIN, pName, {}});
}

void TXmlArchiveWriter::EndList()
{
    if (m_HeldScopes.empty())
        m_pWriter->EndElement();
    else
        EndHeldScope();
}

void TXmlArchiveWriter::EndHeldScope()
{
    const THeldScope scope = m_HeldScopes.back();
    m_HeldScopes.pop_back();
    // For a map begun at step 4 with one value at step 5, the cut to 4 drops both, and no END is
    // added, so the remaining steps stay balanced.
    if (scope.bLeftOut)
        m_HeldSteps.resize(scope.nFirstStep);
    else
        m_HeldSteps.push_back({EHeldStep::END, {}, {}});
    // Only now can no enclosing map still be left out, so the steps may be written. If the
    // outermost map was dropped, none remain.
    if (m_HeldScopes.empty()) {
        WriteHeldSteps();
        m_HeldSteps.clear();
    }
}

void TXmlArchiveWriter::WriteHeldSteps()
{
    for (const THeldStep& step : m_HeldSteps) {
        switch (step.eStep) {
        case EHeldStep::VALUE:
            m_pWriter->WriteElement(step.sName.c_str(), step.sText.c_str());
            break;
        case EHeldStep::BEGIN:
            m_pWriter->BeginElement(step.sName.c_str());
            break;
        case EHeldStep::END:
            m_pWriter->EndElement();
            break;
        }
    }
}
