#pragma once
// The two interfaces at the root of every reflected object. IGeneric answers, for a class id,
// the object seen as that class or interface (NULL when it is none); IRefable adds the way back
// to the instance behind an interface (NULL for refable objects that are not instances).
#include "TAV/Core/CoreIds.h"

#include <cstdint>

class TInstance;

class IGeneric {
public:
    static constexpr uint32_t GetClassId() { return ID_IGeneric; }

    virtual IGeneric* QueryInterface(uint32_t nClassId) = 0;

protected:
    ~IGeneric() = default;
};

class IRefable : public IGeneric {
public:
    static constexpr uint32_t GetClassId() { return ID_IRefable; }

    virtual TInstance* GetInstance() = 0;

protected:
    ~IRefable() = default;
};
