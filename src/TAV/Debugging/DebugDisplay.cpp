/*
 * Collects watches and messages and prints them as one column of text lines. A watch holds
 * addresses rather than values, so Draw shows what they lead to at that moment. Messages go round
 * a fixed ring in which the next slot to write is also the oldest line. Open must come before
 * Draw; Close drops the watches but leaves the messages standing.
 */
#include "TAV/Debugging/DebugDisplay.h"

#include "Kits/RenderWare/RwString.h"
#include "TAV/Core/Assert.h"

#include <cstring>

namespace {

// The longest watch line, with its terminator.
constexpr size_t WATCH_LINE_SIZE = 400;

constexpr RwRGBA FOREGROUND{255, 255, 255, 128};
constexpr RwRGBA BACKGROUND{0, 0, 0, 128};

} // namespace

TDebugDisplay* TDebugDisplay::s_pDebugDisplay = nullptr;

TDebugDisplay::TDebugDisplay() : TInstanceHook(0) {}

TDebugDisplay::~TDebugDisplay()
{
    // Another display may have been opened since, and its registration must survive this one's
    // end.
    if (s_pDebugDisplay == this)
        s_pDebugDisplay = nullptr;
    if (m_pCharset != nullptr)
        RtCharsetDestroy(m_pCharset);
}

void TDebugDisplay::Open()
{
    // The character set doubles as the sign of an open display, so a second Open is refused before
    // it registers the hook again.
    if (!TAV_ASSERT(m_pCharset == NULL))
        return;
    Register();
    m_pCharset = RtCharsetCreate(&FOREGROUND, &BACKGROUND);
    if (m_pCharset != nullptr)
        RtCharsetGetDesc(m_pCharset, &m_CharsetDesc);
    // The display is published even when no character set could be created: watches and messages
    // are still taken, and Draw alone refuses.
    s_pDebugDisplay = this;
}

void TDebugDisplay::Close()
{
    s_pDebugDisplay = nullptr;
    m_Watches.Clear();
    if (m_pCharset != nullptr)
        RtCharsetDestroy(m_pCharset);
    // NULL lets a later Open pass its assertion and keeps the destructor from destroying the set a
    // second time.
    m_pCharset = nullptr;
    Unregister();
}

void TDebugDisplay::AddWatch(const char* pName, const int* pValue) { AddPlainWatch(pName, pValue, PROPERTY_INTEGER); }

void TDebugDisplay::AddWatch(const char* pName, const float* pValue) { AddPlainWatch(pName, pValue, PROPERTY_REAL); }

void TDebugDisplay::AddWatch(const char* pName, const RwV3d* pValue) { AddPlainWatch(pName, pValue, PROPERTY_VECTOR); }

void TDebugDisplay::AddPlainWatch(const char* pName, const void* pValue, uint32_t nType)
{
    if (!TAV_ASSERT(pName != NULL && pValue != NULL))
        return;
    TDebugWatch& watch = m_Watches.AddNew();
    watch.m_pName = pName;
    // Only the address is kept, so the variable must outlive the watch; OnDestroy drops instance
    // watches, not plain ones. The type stored next is what tells how to read the untyped pointer.
    watch.m_pValue = pValue;
    watch.m_nType = nType;
}

void TDebugDisplay::AddInstanceWatch(TInstance* pInstance, TFactoryNode* pProperty)
{
    if (!TAV_ASSERT(pInstance != NULL && pProperty != NULL))
        return;
    TDebugWatch& watch = m_Watches.AddNew();
    watch.m_pInstance = pInstance;
    watch.m_pProperty = pProperty;
    watch.m_bInstance = true;
}

void TDebugDisplay::RemoveWatch(const char* pName)
{
    if (!TAV_ASSERT(pName != NULL))
        return;
    size_t nLength = std::strlen(pName);
    for (int i = 0; i < m_Watches.GetLength(); ++i) {
        const TDebugWatch& watch = m_Watches[i];
        // Only as many characters as the given text has are compared: "Pos" removes "Position" if
        // that watch was added first. Instance watches are passed over because AddInstanceWatch
        // gives them no name.
        if (!watch.m_bInstance && std::strncmp(watch.m_pName, pName, nLength) == 0) {
            RemoveWatchAt(i);
            return;
        }
    }
}

void TDebugDisplay::RemoveWatchAt(int nIndex)
{
    // Moving the later watches down one place keeps the order in which Draw lists them.
    for (int i = nIndex + 1; i < m_Watches.GetLength(); ++i)
        m_Watches[i - 1] = m_Watches[i];
    m_Watches.SetLength(m_Watches.GetLength() - 1);
}

void TDebugDisplay::AddMessage(const char* pText)
{
    if (!TAV_ASSERT(pText != NULL))
        return;
    rwstrcpy(m_aMessages[m_nNextMessage], MESSAGE_SIZE, pText);
    m_nNextMessage = (m_nNextMessage + 1) % MESSAGE_LINES;
}

const char* TDebugDisplay::GetMessage(int nRow) const
{
    if (!TAV_ASSERT(nRow >= 0 && nRow < MESSAGE_LINES))
        return "";
    // With m_nNextMessage at 3, row 0 is slot 3, the oldest, and row 9 is slot (3 + 9) % 10 = 2,
    // the newest.
    return m_aMessages[(m_nNextMessage + nRow) % MESSAGE_LINES];
}

void TDebugDisplay::Draw(int32_t nX, int32_t nY)
{
    if (!TAV_ASSERT(m_pCharset != NULL))
        return;
    char sLine[WATCH_LINE_SIZE];
    for (int i = 0; i < m_Watches.GetLength(); ++i) {
        FormatDebugWatch(m_Watches[i], sLine);
        RtCharsetPrint(m_pCharset, sLine, nX, nY);
        nY += m_CharsetDesc.height;
    }
    RtCharsetPrint(m_pCharset, "Messages:", nX, nY);
    nY += m_CharsetDesc.height;
    for (int nRow = 0; nRow < MESSAGE_LINES; ++nRow) {
        RtCharsetPrint(m_pCharset, GetMessage(nRow), nX, nY);
        nY += m_CharsetDesc.height;
    }
}

void TDebugDisplay::OnInitialize(TInstance*) {}

void TDebugDisplay::OnDestroy(TInstance* pInstance)
{
    // Compacts in place: nKept never passes i, so no unread watch is overwritten. If the second of
    // three watches goes, the third moves to index 1 and the length becomes 2.
    int nKept = 0;
    for (int i = 0; i < m_Watches.GetLength(); ++i) {
        const TDebugWatch& watch = m_Watches[i];
        if (watch.m_bInstance && watch.m_pInstance == pInstance)
            continue;
        m_Watches[nKept++] = watch;
    }
    m_Watches.SetLength(nKept);
}
