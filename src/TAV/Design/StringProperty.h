#pragma once
// String property texts: the text itself, written "(null)" for a NULL text and read whole,
// without parsing. And the declaration of a string property, whose text a tool shows but does
// not edit.
#include "TAV/Design/Property.h"

#include <span>

char* FormatString(const char* pValue, std::span<char> buffer);
bool ParseString(const char* pText, const char*& rValue, const char** ppEnd);

class TStringProperty final : public TProperty {
public:
    TStringProperty(TMemberList* pList, const char* pName, std::unique_ptr<TPropertyGetter> pGetter,
                    std::unique_ptr<TPropertySetter> pSetter)
        : TProperty(pList, pName, PROPERTY_STRING, std::move(pGetter), std::move(pSetter))
    {
    }

    // For the designer only: stepping and typing leave a string alone. FromText and Set still
    // write it when it has a setter.
    bool IsReadOnly() const override { return true; }
};
