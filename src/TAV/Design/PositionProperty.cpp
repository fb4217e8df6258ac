/*
 * Writes and reads a position as three lengths in x, y, z order, leaving number and unit of each
 * to the length functions.
 */
#include "TAV/Design/PositionProperty.h"

#include "TAV/Core/Assert.h"
#include "TAV/Core/Text.h"
#include "TAV/Design/LengthProperty.h"
#include "TAV/Design/VectorProperty.h"

char* FormatPosition(const RwV3d& vValue, std::span<char> buffer)
{
    // Each piece starts where the previous one ended, so pEnd must be carried from call to call.
    char* pEnd = FormatLength(vValue.x, buffer);
    pEnd = PrintInto(RemainingAfter(buffer, pEnd), " ");
    pEnd = FormatLength(vValue.y, RemainingAfter(buffer, pEnd));
    pEnd = PrintInto(RemainingAfter(buffer, pEnd), " ");
    return FormatLength(vValue.z, RemainingAfter(buffer, pEnd));
}

bool ParsePosition(const char* pText, RwV3d& rValue, const char** ppEnd)
{
    if (!TAV_ASSERT(ppEnd != NULL))
        return false;
    return ParseVectorWith(pText, rValue, ppEnd, ParseLength);
}
