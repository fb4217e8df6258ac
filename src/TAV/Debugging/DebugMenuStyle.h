#pragma once
// How the debug menu prints: three character sets shared by every item (normal white on black,
// highlighted black on white, disabled grey on black, all half transparent), the size of their
// character cell, and the half window of a page (g_nDebugMenuHalfRows: a page shows at most
// 2 x N + 1 items around its selection). The root menu creates the sets when it opens and
// destroys them when it closes; until then printing draws nothing.
#include <cstdint>

enum class EDebugMenuStyle { NORMAL, HIGHLIGHT, DISABLED };

extern int g_nDebugMenuHalfRows;

void DebugMenuCreateCharsets();
void DebugMenuDestroyCharsets();

int32_t DebugMenuCellWidth();
int32_t DebugMenuCellHeight();

// Formatted text with its first cell at (nX, nY), cut to a screen line. Answers the number of
// characters printed.
int DebugMenuPrint(EDebugMenuStyle eStyle, int32_t nX, int32_t nY, const char* pFormat, ...)
    __attribute__((format(printf, 4, 5)));

// A row's label padded with blanks to the label column nWidth, highlighted or normal, with one
// blank between label and padding when asked ("%s %s", else "%s%s"). Answers the characters
// printed.
int DebugMenuPrintLabel(const char* pLabel, int32_t nX, int32_t nY, bool bHighlighted, uint32_t nWidth, bool bBlank);
