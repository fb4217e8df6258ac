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
#include <cstdint>

namespace {

constexpr float REAL_STEP = 0.1f;
constexpr float ANGLE_STEP = 0.017452778f; // 3.1415 / 180: one degree
constexpr float ANGLE_LIMIT = 3.1415f;

// Whole numbers step in 64 bits, so that the range clamps instead of wrapping.
template <class T>
void StepWhole(T& rValue, int nDelta, int64_t nMin, int64_t nMax)
{
    rValue = static_cast<T>(std::clamp(static_cast<int64_t>(rValue) + nDelta, nMin, nMax));
}

void StepReal(float& rValue, int nDelta, float fStep, float fMin, float fMax)
{
    rValue = std::clamp(rValue + static_cast<float>(nDelta) * fStep, fMin, fMax);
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
    Step(value, nDelta, nComponent);
    SetInRange(pInstance, value);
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
        StepReal(rValue.Payload<float>(), nDelta, REAL_STEP, -FLT_MAX, FLT_MAX);
        break;
    case PROPERTY_ANGLE:
        StepReal(rValue.Payload<float>(), nDelta, ANGLE_STEP, -ANGLE_LIMIT, ANGLE_LIMIT);
        break;
    case PROPERTY_VECTOR:
    case PROPERTY_POSITION:
    case PROPERTY_COLOR:
        if (float* pComponent = ComponentOf(rValue, nComponent)) {
            const bool bColor = m_nType == PROPERTY_COLOR;
            StepReal(*pComponent, nDelta, REAL_STEP, bColor ? 0.0f : -FLT_MAX, bColor ? 1.0f : FLT_MAX);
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
