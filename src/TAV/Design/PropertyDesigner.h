#pragma once
// The editing interface of a declared property whose value a tool may step and type component
// by component (the debug menu's instance browser). A vector has three components, a colour
// four, every other value one. Changes go through the property's own getter and setter. Its
// class id is ID_IPropertyDesigner.
#include <span>

class TInstance;

class IPropertyDesigner {
public:
    virtual ~IPropertyDesigner() = default;

    virtual int GetComponentCount() const = 0;
    // Changes one component by nDelta steps of its type, within the type's range; nothing for
    // a read-only property.
    virtual void StepComponent(TInstance* pInstance, int nDelta, int nComponent) = 0;
    virtual void FormatComponent(TInstance* pInstance, int nComponent, std::span<char> buffer) = 0;
    // Sets one component from its text; nothing for a read-only property.
    virtual void ParseComponent(TInstance* pInstance, int nComponent, const char* pText) = 0;
    virtual bool IsReadOnly() const = 0;
};
