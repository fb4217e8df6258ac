/*
 * Turns colours into percent texts and back, a channel of 1 being 100%. ParseColor moves one
 * cursor through the text with ScanPercent, collects the percentages in rColor and divides them at
 * the end.
 */
#include "TAV/Design/ColorProperty.h"

#include "TAV/Core/Assert.h"
#include "TAV/Core/Text.h"

namespace {

double Percent(float fChannel) { return static_cast<double>(fChannel * 100.0f); }

// A component and the blanks and '%' signs after it.
bool ScanPercent(const char*& rpChar, float& rValue)
{
    const char* pChar = nullptr;
    if (!ScanReal(rpChar, rValue, &pChar))
        return false;
    while (IsBlank(*pChar) || *pChar == '%')
        ++pChar;
    // The cursor moves only on success, so a missing alpha leaves it just after blue.
    rpChar = pChar;
    return true;
}

} // namespace

char* FormatColor(const RwRGBAReal& color, std::span<char> buffer)
{
    return PrintInto(buffer, "%g%% %g%% %g%% %g%%", Percent(color.red), Percent(color.green), Percent(color.blue),
                     Percent(color.alpha));
}

bool ParseColor(const char* pText, RwRGBAReal& rColor, const char** ppEnd)
{
    if (!TAV_ASSERT(ppEnd != NULL))
        return false;
    rColor = {0.0f, 0.0f, 0.0f, 0.0f};
    const char* pChar = pText;
    // On failure rColor is left with zeros or undivided percentages, so the answer must be checked
    // before the colour is used.
    if (!ScanPercent(pChar, rColor.red) || !ScanPercent(pChar, rColor.green) || !ScanPercent(pChar, rColor.blue))
        return false;
    if (!ScanPercent(pChar, rColor.alpha))
        rColor.alpha = 100.0f;
    // Dividing keeps every whole percentage exact both ways (30% reads as 0.3f, not 0.29999998f).
    rColor.red /= 100.0f;
    rColor.green /= 100.0f;
    rColor.blue /= 100.0f;
    rColor.alpha /= 100.0f;
    *ppEnd = pChar;
    return true;
}
