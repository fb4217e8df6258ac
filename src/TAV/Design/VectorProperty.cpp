/*
 * Writes a vector's three components as text and reads them back through ParseVectorWith, where
 * ScanReal reads each component and moves the end past it.
 */
#include "TAV/Design/VectorProperty.h"

#include "TAV/Core/Assert.h"
#include "TAV/Core/Text.h"

char* FormatVector(const RwV3d& vValue, std::span<char> buffer)
{
    return PrintInto(buffer, "%g  %g  %g", static_cast<double>(vValue.x), static_cast<double>(vValue.y),
                     static_cast<double>(vValue.z));
}

bool ParseVector(const char* pText, RwV3d& rValue, const char** ppEnd)
{
    if (!TAV_ASSERT(ppEnd != NULL))
        return false;
    return ParseVectorWith(pText, rValue, ppEnd, ScanReal);
}
