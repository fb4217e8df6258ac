#include "TAV/Design/Property.h"

#include "TAV/Core/Assert.h"
#include "TAV/Core/DebugPrint.h"
#include "TAV/Core/DescribeInstance.h"
#include "TAV/Core/Text.h"
#include "TAV/Design/AngleProperty.h"
#include "TAV/Design/IntegerProperty.h"
#include "TAV/Design/LengthProperty.h"
#include "TAV/Design/RealProperty.h"
#include "TAV/Design/UnsignedProperty.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr double REAL_STEP = 0.1;
// The significant digits of a real's text ("%g").
constexpr int SHOWN_DIGITS = 6;
constexpr double DEGREE_STEP = 1.0;
constexpr float ANGLE_LIMIT = 3.1415f;

// Whole numbers step in 64 bits, so that the range clamps instead of wrapping.
template <class T>
void StepWhole(T& rValue, int nDelta, int64_t nMin, int64_t nMax)
{
    rValue = static_cast<T>(std::clamp(static_cast<int64_t>(rValue) + nDelta, nMin, nMax));
}

// A real as its text shows it ("%g", six significant digits). Steps start from there, so that
// they add up to what the designer sees and saves instead of drifting in the last digits.
double AsWritten(double fValue)
{
    char sText[32];
    std::snprintf(sText, sizeof(sText), "%g", fValue);
    return std::strtod(sText, nullptr);
}

// nDelta steps of fStep from fValue, landing on whole multiples of the step: a value between two
// of them takes its first step to the nearer one in the step's direction.
double StepOnGrid(double fValue, int nDelta, double fStep)
{
    const double fSteps = fValue / fStep;
    const double fNearest = std::round(fSteps);
    double fFrom = fNearest;
    if (std::fabs(fSteps - fNearest) > 1e-6 * std::max(1.0, std::fabs(fSteps)))
        fFrom = nDelta > 0 ? std::floor(fSteps) : std::ceil(fSteps);
    return (fFrom + nDelta) * fStep;
}

// A real's step: 0.1, or where its text shows no tenths, a unit of the text's last digit, so
// that every step shows and is kept when saved. Down from a power of ten, whose text shows one
// place more below it, the step is that place's unit.
double RealStepAt(double fValue, int nDelta)
{
    const double fMagnitude = std::fabs(fValue);
    if (!(fMagnitude >= 1.0) || !std::isfinite(fMagnitude))
        return REAL_STEP;
    const double fPower = std::floor(std::log10(fMagnitude));
    double fStep = std::pow(10.0, fPower - (SHOWN_DIGITS - 1));
    const bool bTowardsZero = (fValue > 0.0) == (nDelta < 0);
    if (bTowardsZero && fMagnitude == std::pow(10.0, fPower))
        fStep /= 10.0;
    return std::max(fStep, REAL_STEP);
}

void StepReal(float& rValue, int nDelta, float fMin, float fMax)
{
    const double fFrom = AsWritten(rValue);
    const double fStepped = StepOnGrid(fFrom, nDelta, RealStepAt(fFrom, nDelta));
    rValue = std::clamp(static_cast<float>(fStepped), fMin, fMax);
}

// An angle steps by whole degrees of its text, and becomes what that text reads as.
void StepAngle(float& rRadians, int nDelta)
{
    const double fDegrees = StepOnGrid(AsWritten(RoundedDegrees(rRadians)), nDelta, DEGREE_STEP);
    rRadians = std::clamp(RadiansFromDegrees(static_cast<float>(fDegrees)), -ANGLE_LIMIT, ANGLE_LIMIT);
}

bool HasComponents(EPropertyType eType)
{
    return eType == PROPERTY_VECTOR || eType == PROPERTY_POSITION || eType == PROPERTY_COLOR;
}

// The component of a vector, position or colour; NULL for a component it does not have.
float* ComponentOf(TVariant& rValue, int nComponent)
{
    if (rValue.GetType() == PROPERTY_COLOR) {
        RwRGBAReal& color = rValue.Payload<RwRGBAReal>();
        float* apComponents[] = {&color.red, &color.green, &color.blue, &color.alpha};
        return TAV_ASSERT(nComponent >= 0 && nComponent < 4) ? apComponents[nComponent] : nullptr;
    }
    RwV3d& vector = rValue.Payload<RwV3d>();
    float* apComponents[] = {&vector.x, &vector.y, &vector.z};
    return TAV_ASSERT(nComponent >= 0 && nComponent < 3) ? apComponents[nComponent] : nullptr;
}

// The number that a variant of a ranged type holds.
double NumberOf(const TVariant& value)
{
    if (value.GetType() == PROPERTY_INTEGER)
        return value.Payload<int32_t>();
    if (value.GetType() == PROPERTY_UNSIGNED)
        return value.Payload<uint32_t>();
    return value.Payload<float>();
}

// Sets the number that a variant of a ranged type holds; false when its type cannot hold it (an
// open end of a range, a bound beyond the type's width).
bool SetNumberOf(TVariant& rValue, double fNumber)
{
    if (!std::isfinite(fNumber))
        return false;
    if (rValue.GetType() == PROPERTY_INTEGER) {
        if (fNumber < INT32_MIN || fNumber > INT32_MAX)
            return false;
        rValue.Payload<int32_t>() = static_cast<int32_t>(fNumber);
    } else if (rValue.GetType() == PROPERTY_UNSIGNED) {
        if (fNumber < 0 || fNumber > UINT32_MAX)
            return false;
        rValue.Payload<uint32_t>() = static_cast<uint32_t>(fNumber);
    } else {
        if (std::fabs(fNumber) > FLT_MAX)
            return false;
        rValue.Payload<float>() = static_cast<float>(fNumber);
    }
    return true;
}

// Reads a number's text into the variant, which holds a value of the number's type; false when
// the text does not read.
bool ParseNumber(const char* pText, TVariant& rValue)
{
    const char* pEnd = nullptr;
    switch (rValue.GetType()) {
    case PROPERTY_INTEGER:
        return ParseInteger(pText, rValue.Payload<int32_t>(), &pEnd);
    case PROPERTY_UNSIGNED:
        return ParseUnsigned(pText, rValue.Payload<uint32_t>(), &pEnd);
    case PROPERTY_ANGLE:
        return ParseAngle(pText, rValue.Payload<float>(), &pEnd);
    case PROPERTY_LENGTH:
        return ParseLength(pText, rValue.Payload<float>(), &pEnd);
    default:
        return ParseReal(pText, rValue.Payload<float>(), &pEnd);
    }
}

} // namespace

TProperty::TProperty(TMemberList* pList, const char* pName, EPropertyType eType,
                     std::unique_ptr<TPropertyGetter> pGetter, std::unique_ptr<TPropertySetter> pSetter,
                     std::optional<TValueRange> range)
    : TFactoryNode(pList, pName, std::move(pGetter), std::move(pSetter)), m_nType(eType), m_Range(range)
{
}

int TProperty::GetComponentCount() const
{
    if (m_nType == PROPERTY_COLOR)
        return 4;
    return HasComponents(m_nType) ? 3 : 1;
}

void TProperty::StepComponent(TInstance* pInstance, int nDelta, int nComponent)
{
    if (IsReadOnly())
        return;
    TVariant value;
    Get(pInstance, value);
    if (value.GetType() != m_nType)
        return;
    if (!m_Range)
        Step(value, nDelta, nComponent);
    else if (!StepInRange(value, nDelta, nComponent))
        return;
    Set(pInstance, value);
}

bool TProperty::StepInRange(TVariant& rValue, int nDelta, int nComponent) const
{
    TVariant stepped = rValue;
    Step(stepped, nDelta, nComponent);
    if (HoldsAsWritten(stepped)) {
        rValue = stepped;
        return true;
    }
    // Past a bound the range holds, the bound itself is the last value.
    const bool bUp = NumberOf(stepped) > NumberOf(rValue);
    if (bUp ? m_Range->m_bMostHeld : m_Range->m_bLeastHeld) {
        TVariant bound = rValue;
        if (SetNumberOf(bound, bUp ? m_Range->m_fMost : m_Range->m_fLeast) && HoldsAsWritten(bound)) {
            rValue = bound;
            return true;
        }
    }
    // Else the longest step that stays inside: fewer steps stay inside if more do.
    int64_t nInside = 0;
    int64_t nOutside = nDelta;
    while (nOutside - nInside > 1 || nOutside - nInside < -1) {
        const int64_t nMiddle = nInside + (nOutside - nInside) / 2;
        stepped = rValue;
        Step(stepped, static_cast<int>(nMiddle), nComponent);
        (HoldsAsWritten(stepped) ? nInside : nOutside) = nMiddle;
    }
    if (nInside == 0)
        return false;
    Step(rValue, static_cast<int>(nInside), nComponent);
    return true;
}

bool TProperty::HoldsAsWritten(const TVariant& value) const
{
    if (!m_Range->Holds(NumberOf(value)))
        return false;
    char sText[64];
    FormatNumber(m_nType, NumberOf(value), sText);
    TVariant readBack = value;
    return ParseNumber(sText, readBack) && m_Range->Holds(NumberOf(readBack));
}

void TProperty::FormatComponent(TInstance* pInstance, int nComponent, std::span<char> buffer)
{
    if (!HasComponents(m_nType)) {
        ToText(pInstance, buffer);
        return;
    }
    buffer[0] = '\0';
    TVariant value;
    Get(pInstance, value);
    if (value.GetType() != m_nType)
        return;
    if (const float* pComponent = ComponentOf(value, nComponent))
        FormatReal(*pComponent, buffer);
}

void TProperty::ParseComponent(TInstance* pInstance, int nComponent, const char* pText)
{
    if (IsReadOnly())
        return;
    if (!HasComponents(m_nType) && !m_Range) {
        FromText(pInstance, pText);
        return;
    }
    TVariant value;
    Get(pInstance, value);
    if (value.GetType() != m_nType)
        return;
    if (m_Range) {
        if (ParseNumber(pText, value))
            SetInRange(pInstance, value);
        return;
    }
    float* pComponent = ComponentOf(value, nComponent);
    if (pComponent == nullptr)
        return;
    float fComponent = 0.0f;
    const char* pEnd = nullptr;
    if (ScanReal(pText, fComponent, &pEnd))
        *pComponent = m_nType == PROPERTY_COLOR ? std::clamp(fComponent, 0.0f, 1.0f) : fComponent;
    Set(pInstance, value);
}

void TProperty::Step(TVariant& rValue, int nDelta, int nComponent) const
{
    switch (m_nType) {
    case PROPERTY_BOOLEAN: {
        int32_t nValue = rValue.Payload<bool>() ? 1 : 0;
        StepWhole(nValue, nDelta, 0, 1);
        rValue.Payload<bool>() = nValue != 0;
        break;
    }
    case PROPERTY_INTEGER:
        StepWhole(rValue.Payload<int32_t>(), nDelta, INT32_MIN, INT32_MAX);
        break;
    case PROPERTY_UNSIGNED:
    case PROPERTY_ID:
        StepWhole(rValue.Payload<uint32_t>(), nDelta, 0, UINT32_MAX);
        break;
    case PROPERTY_REAL:
    case PROPERTY_TIME:
    case PROPERTY_LENGTH:
        StepReal(rValue.Payload<float>(), nDelta, -FLT_MAX, FLT_MAX);
        break;
    case PROPERTY_ANGLE:
        StepAngle(rValue.Payload<float>(), nDelta);
        break;
    case PROPERTY_VECTOR:
    case PROPERTY_POSITION:
    case PROPERTY_COLOR:
        if (float* pComponent = ComponentOf(rValue, nComponent)) {
            const bool bColor = m_nType == PROPERTY_COLOR;
            StepReal(*pComponent, nDelta, bColor ? 0.0f : -FLT_MAX, bColor ? 1.0f : FLT_MAX);
        }
        break;
    default:
        break;
    }
}

void TProperty::SetInRange(TInstance* pInstance, const TVariant& value)
{
    if (!m_Range || m_Range->Holds(NumberOf(value))) {
        Set(pInstance, value);
        return;
    }
    char sText[64];
    char sKept[64];
    char sMessage[256];
    FormatNumber(m_nType, NumberOf(value), sText);
    ToText(pInstance, sKept);
    FormatOutOfRange(*m_Range, m_nType, sText, sKept, sMessage);
    DebugPrint("%s: %s: %s\n", LabelInstance(pInstance), GetName(), sMessage);
}
