/*
 * Keeps the shared character sets and prints formatted text with them. Printing answers a length
 * in characters, which callers multiply by the cell width to place what follows; it is answered
 * even when there is no set to draw with.
 */
#include "TAV/Debugging/DebugMenuStyle.h"

#include "Kits/RenderWare/RtCharset.h"
#include "Kits/RenderWare/RwString.h"

#include <cstdarg>

int g_nDebugMenuHalfRows = 20;

namespace {

// A row of the menu: longer texts are cut.
constexpr size_t LINE_SIZE = 256;

struct TStyleColors {
    RwRGBA foreground;
    RwRGBA background;
};
// The rows follow the order of EDebugMenuStyle, whose values index g_apCharsets.
constexpr TStyleColors STYLE_COLORS[] = {
    {{255, 255, 255, 128}, {0, 0, 0, 128}},     // normal
    {{0, 0, 0, 128}, {255, 255, 255, 128}},     // highlight
    {{128, 128, 128, 128}, {0, 0, 0, 128}},     // disabled
};
constexpr int STYLE_COUNT = 3;

RtCharset* g_apCharsets[STYLE_COUNT] = {};
// Zero until a first character set exists, and kept after the sets are destroyed.
RtCharsetDesc g_CellSize{};

} // namespace

void DebugMenuCreateCharsets()
{
    for (int i = 0; i < STYLE_COUNT; ++i) {
        // A filled slot is kept, so a repeated call creates no set twice.
        if (g_apCharsets[i] == nullptr)
            g_apCharsets[i] = RtCharsetCreate(&STYLE_COLORS[i].foreground, &STYLE_COLORS[i].background);
    }
    if (g_apCharsets[0] != nullptr)
        RtCharsetGetDesc(g_apCharsets[0], &g_CellSize);
}

void DebugMenuDestroyCharsets()
{
    // Taken by reference so that the slot itself is cleared; otherwise the next creation would
    // skip it.
    for (RtCharset*& pCharset : g_apCharsets) {
        if (pCharset != nullptr)
            RtCharsetDestroy(pCharset);
        pCharset = nullptr;
    }
}

int32_t DebugMenuCellWidth() { return g_CellSize.width; }

int32_t DebugMenuCellHeight() { return g_CellSize.height; }

int DebugMenuPrint(EDebugMenuStyle eStyle, int32_t nX, int32_t nY, const char* pFormat, ...)
{
    char sLine[LINE_SIZE];
    va_list args;
    va_start(args, pFormat);
    rwvsprintf(sLine, sizeof(sLine), pFormat, args);
    va_end(args);
    RtCharset* pCharset = g_apCharsets[static_cast<int>(eStyle)];
    if (pCharset != nullptr)
        RtCharsetPrint(pCharset, sLine, nX, nY);
    return static_cast<int>(rwstrlen(sLine));
}

int DebugMenuPrintLabel(const char* pLabel, int32_t nX, int32_t nY, bool bHighlighted, uint32_t nWidth, bool bBlank)
{
    char sPad[LINE_SIZE] = {};
    size_t nLength = rwstrlen(pLabel);
    // With nWidth 10, "Speed" gets 5 blanks and the answer is 10, or 11 with bBlank. A label wider
    // than the column gets none, where the bare unsigned subtraction would wrap.
    size_t nPad = nWidth > nLength ? nWidth - nLength : 0;
    for (size_t i = 0; i < nPad && i + 1 < sizeof(sPad); ++i)
        sPad[i] = ' ';
    return DebugMenuPrint(bHighlighted ? EDebugMenuStyle::HIGHLIGHT : EDebugMenuStyle::NORMAL, nX, nY,
                          bBlank ? "%s %s" : "%s%s", pLabel, sPad);
}
