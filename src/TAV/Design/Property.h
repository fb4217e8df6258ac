#pragma once
// The declaration of an editable property: its value type's rules for stepping and typing one
// component at a time come with it (see Property.cpp for the steps and ranges). Strings and
// enumerations have their own kinds (StringProperty.h, EnumProperty.h). A number may declare the
// range the class can use (ValueRange.h): an edit that leaves it is refused with a line.
#include "TAV/Design/FactoryNode.h"
#include "TAV/Design/PropertyDesigner.h"
#include "TAV/Design/ValueRange.h"

#include <optional>

class TProperty : public IPropertyDesigner, public TFactoryNode {
public:
    TProperty(TMemberList* pList, const char* pName, EPropertyType eType, std::unique_ptr<TPropertyGetter> pGetter,
              std::unique_ptr<TPropertySetter> pSetter, std::optional<TValueRange> range = std::nullopt);

    EPropertyType GetType() const override { return m_nType; }
    IPropertyDesigner* GetDesigner() override { return this; }
    const TValueRange* GetRange() const override { return m_Range ? &*m_Range : nullptr; }

    int GetComponentCount() const override;
    void StepComponent(TInstance* pInstance, int nDelta, int nComponent) override;
    // A vector's or colour's component as a real ("%g"); any other value as its text.
    void FormatComponent(TInstance* pInstance, int nComponent, std::span<char> buffer) override;
    // A vector's or colour's component from a real, a colour's clamped to 0..1; a component
    // text that does not read keeps the component's value. Any other value from its text.
    void ParseComponent(TInstance* pInstance, int nComponent, const char* pText) override;
    bool IsReadOnly() const override { return TFactoryNode::IsReadOnly(); }

protected:
    // Changes the value (of this property's type) by nDelta steps.
    virtual void Step(TVariant& rValue, int nDelta, int nComponent) const;

private:
    // Sets the value unless the range refuses it, which is told on the debugger output.
    void SetInRange(TInstance* pInstance, const TVariant& value);
    // Steps a ranged value as far as it stays inside the range: to a bound the range holds, else
    // to the last step inside. False when no step stays inside (the value is left as it was).
    bool StepInRange(TVariant& rValue, int nDelta, int nComponent) const;
    // Whether the range holds the value, and the value that its text reads as once saved.
    bool HoldsAsWritten(const TVariant& value) const;

    EPropertyType m_nType;
    std::optional<TValueRange> m_Range;
};
