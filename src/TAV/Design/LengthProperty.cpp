/*
 * Hands length texts to the metric helpers: formatting passes a number-then-unit pattern, and
 * parsing first insists on a ppEnd.
 */
#include "TAV/Design/LengthProperty.h"

#include "TAV/Core/Assert.h"
#include "TAV/Core/Metric.h"

char* FormatLength(float fMetres, std::span<char> buffer) { return FormatMetricLength(fMetres, buffer, "%g%s"); }

bool ParseLength(const char* pText, float& rMetres, const char** ppEnd)
{
    if (!TAV_ASSERT(ppEnd != NULL))
        return false;
    return ParseMetricLength(pText, rMetres, ppEnd);
}
