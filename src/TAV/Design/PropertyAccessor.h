#pragma once
// The accessors through which a property declaration reaches the value on an instance: a getter
// and, for a writable property, a setter, each holding one member function of the declaring
// class. Both first convert the instance to that class (TInstance's own take it as it is). A
// class of several bases needs no adjustment of its own: a member function pointer carries it.
#include "TAV/Core/Assert.h"
#include "TAV/Core/Cast.h"
#include "TAV/Core/Instance.h"
#include "TAV/Design/ValueConversion.h"
#include "TAV/Design/Variant.h"

#include <functional>
#include <span>
#include <type_traits>

class TPropertyGetter {
public:
    virtual ~TPropertyGetter() = default;
    virtual void Get(TInstance* pInstance, TVariant& rValue) const = 0;
    // The value's text; an empty text when it cannot be read.
    virtual void ToText(TInstance* pInstance, std::span<char> buffer) const = 0;
};

class TPropertySetter {
public:
    virtual ~TPropertySetter() = default;
    // False, with the setter not called, for a variant of another type.
    virtual bool Set(TInstance* pInstance, const TVariant& value) const = 0;
    // False, with the setter not called, for a text that does not read; text after a valid
    // value is ignored.
    virtual bool FromText(TInstance* pInstance, const char* pText) const = 0;
};

// The instance as the class that declares a property; NULL, after an assertion, for an instance
// of another class.
template <class TClass>
TClass* OwnerOf(TInstance* pInstance)
{
    TClass* pObject = nullptr;
    if constexpr (std::is_same_v<TClass, TInstance>)
        pObject = pInstance;
    else
        pObject = Cast<TClass>(pInstance);
    TAV_ASSERT(pObject!=NULL);
    return pObject;
}

// FGet: a member function of TClass (or of a base) without arguments whose result converts to
// the value type TType::TValue.
template <class TClass, class TType, class FGet>
class TGetterOf final : public TPropertyGetter {
    using TValue = typename TType::TValue;
    using TResult = std::invoke_result_t<FGet, TClass*>;
    static_assert(TType::TYPE != PROPERTY_STRING || std::is_pointer_v<TResult> || std::is_lvalue_reference_v<TResult>,
                  "a string getter hands out a text that outlives the call");

public:
    explicit TGetterOf(FGet get, TType type = {}) : m_get(get), m_Type(type) {}

    void Get(TInstance* pInstance, TVariant& rValue) const override
    {
        TValue value{};
        if (Read(pInstance, value))
            rValue = TVariant(TType::TYPE, value);
    }

    void ToText(TInstance* pInstance, std::span<char> buffer) const override
    {
        buffer[0] = '\0';
        TValue value{};
        if (Read(pInstance, value))
            m_Type.Format(value, buffer);
    }

private:
    bool Read(TInstance* pInstance, TValue& rValue) const
    {
        if (!TAV_ASSERT(m_get != NULL))
            return false;
        TClass* pObject = OwnerOf<TClass>(pInstance);
        if (pObject == nullptr)
            return false;
        rValue = ToPropertyValue<TValue>(std::invoke(m_get, pObject));
        return true;
    }

    FGet m_get;
    TType m_Type;
};

// The parameter type of a setter, without reference and const.
template <class FSet>
struct TSetterParameter;
template <class TResult, class TClass, class TParam>
struct TSetterParameter<TResult (TClass::*)(TParam)> {
    using Type = std::remove_cvref_t<TParam>;
};

// FSet: a member function of TClass (or of a base) with one parameter that the value type
// TType::TValue converts to; its result is ignored.
template <class TClass, class TType, class FSet>
class TSetterOf final : public TPropertySetter {
    using TValue = typename TType::TValue;
    using TParam = typename TSetterParameter<FSet>::Type;

public:
    explicit TSetterOf(FSet set, TType type = {}) : m_set(set), m_Type(type) {}

    bool Set(TInstance* pInstance, const TVariant& value) const override
    {
        if (!TAV_ASSERT(m_set != NULL) || value.GetType() != TType::TYPE)
            return false;
        return Write(pInstance, value.Payload<TValue>());
    }

    bool FromText(TInstance* pInstance, const char* pText) const override
    {
        if (!TAV_ASSERT(m_set != NULL))
            return false;
        TValue value{};
        const char* pEnd = nullptr;
        if (!m_Type.Parse(pText, value, &pEnd))
            return false;
        return Write(pInstance, value);
    }

private:
    bool Write(TInstance* pInstance, const TValue& value) const
    {
        TClass* pObject = OwnerOf<TClass>(pInstance);
        if (pObject == nullptr)
            return false;
        std::invoke(m_set, pObject, FromPropertyValue<TParam>(value));
        return true;
    }

    FSet m_set;
    TType m_Type;
};
