/*
 * Writes an instance to an XML document and prints the outcome. Save gathers the instance and what
 * its document designer adds into a selection, settles the path and hands both to an archive
 * writer. The path comes from the designer's document name or, without one, from the page name;
 * both go through CheckedOut, which tests whether the file can be written.
 */
#include "TAV/Debugging/DebugSaveItem.h"

#include "Kits/RenderWare/RwString.h"
#include "Platform/Files/Drive.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/DebugPrint.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/InstanceMap.h"
#include "TAV/Core/PathResolver.h"
#include "TAV/Debugging/DebugMenuStyle.h"
#include "TAV/Debugging/DesignerChanges.h"
#include "TAV/Debugging/DocumentDesigner.h"
#include "TAV/Xml/XmlArchiveWriter.h"

namespace {

constexpr const char* CHECKOUT_SUFFIX = "_checkout";
// Room for the suffixes: ".xml" and "_checkout".
constexpr size_t FILE_NAME_SIZE = 256 - 4 - 9;

// The selection holds the instance and what a document designer adds.
constexpr int SELECTION_BUCKETS = 17;

bool IsPathCharacter(char c) { return c == '/' || c == '\\' || c == ':'; }

} // namespace

TDebugSaveItem::TDebugSaveItem(TInstance* pInstance, const char* pName) : TDebugInstanceBinding(pInstance), m_pName(pName)
{
    SetLabel("Save Object");
}

void TDebugSaveItem::Draw(int32_t nX, int32_t nY, bool bHighlighted, uint32_t nWidth)
{
    int nPrinted = 0;
    EDebugMenuStyle eSave = EDebugMenuStyle::NORMAL;
    if (m_bExpanded) {
        // One cell apart, as an entered value's components stand from its label.
        nPrinted = DebugMenuPrint(EDebugMenuStyle::HIGHLIGHT, nX, nY, "%s", m_sLabel) + 1;
        eSave = EDebugMenuStyle::HIGHLIGHT;
    } else {
        // With nWidth 15, the 11-character label, one blank and 4 of padding make 16 cells, which
        // is where a property row's first value starts too.
        nPrinted = DebugMenuPrintLabel(m_sLabel, nX, nY, bHighlighted, nWidth, true);
    }
    DebugMenuPrint(eSave, nX + nPrinted * DebugMenuCellWidth(), nY, "Save");
}

void TDebugSaveItem::OnChar(char c)
{
    if (c == '\n' || c == '\r')
        Save();
}

TFixedString<256> TDebugSaveItem::GetSavePath(const char* pName)
{
    // A page name is outside text (an instance's name): it must not lead the file elsewhere.
    char sFileName[FILE_NAME_SIZE];
    // The name is cut to 242 characters; with ".xml" and "_checkout" that makes 255, which fits
    // 256 with the terminator.
    rwstrcpy(sFileName, sizeof(sFileName), pName != nullptr ? pName : "");
    for (char* p = sFileName; *p != '\0'; ++p) {
        // For example ".a/b:c" becomes "_a_b_c", while the dot in "a.b" stays.
        if (IsPathCharacter(*p) || (p == sFileName && *p == '.'))
            *p = '_';
    }
    char sPath[256];
    rwsprintf(sPath, sizeof(sPath), "%s.xml", sFileName);
    return CheckedOut(sPath);
}

TFixedString<256> TDebugSaveItem::CheckedOut(const char* pPath)
{
    char sPath[256];
    // The suffix's 9 characters are held back from the copy so that rwstrcat has room; a path over
    // 246 characters is cut before it is tested.
    rwstrcpy(sPath, sizeof(sPath) - rwstrlen(CHECKOUT_SUFFIX), pPath);
    if (!Platform::DriveFileWritable(GetDataPath(sPath)))
        rwstrcat(sPath, sizeof(sPath), CHECKOUT_SUFFIX);
    return TFixedString<256>(sPath);
}

void TDebugSaveItem::Save()
{
    // Without an instance nothing is written or printed.
    if (m_pInstance == nullptr)
        return;
    TInstanceMap selection(SELECTION_BUCKETS);
    selection.Set(m_pInstance->GetId(), m_pInstance);
    auto* pDesigner = Cast<IDocumentDesigner>(m_pInstance);
    const char* pDocument = pDesigner != nullptr ? pDesigner->GetDocumentFileName() : nullptr;
    TFixedString<256> sPath = pDocument != nullptr ? CheckedOut(pDocument) : GetSavePath(m_pName);
    // Asked even when the designer gave no file name, so its added instances are saved under the
    // page name too.
    if (pDesigner != nullptr)
        pDesigner->AddToSelection(&selection);
    TXmlArchiveWriter writer;
    // Has to come before SaveToFile for the changes to reach the document.
    writer.SetChangedValues(&ListDesignerChanges);
    // Each save shows its result, however often the same one was asked for.
    if (writer.SaveToFile(sPath, EArchiveKind::ARCHIVE_DOCUMENT, ALL_CONTEXTS, &selection))
        DebugPrintAnswer("Save Object: %s written\n", writer.GetFileName());
    else
        DebugPrintAnswer("Save Object: %s cannot be written (%s)\n", writer.GetFileName(), writer.GetFailure());
}
