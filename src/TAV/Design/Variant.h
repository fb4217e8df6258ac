#pragma once
// A value of any property type, tagged with its type code: what accessors hand out and take,
// and what editors change. A string is held as a pointer to the text, not a copy.
#include "Kits/RenderWare/RwColor.h"
#include "Kits/RenderWare/RwMatrix.h"
#include "Kits/RenderWare/RwVector.h"
#include "TAV/Design/PropertyType.h"

#include <cstdint>
#include <type_traits>

class TInstance;

class TVariant {
public:
    TVariant() : m_Matrix{} {}
    // T is the payload's own type: bool; int32_t for integers and enumerations; uint32_t for
    // unsigned numbers and ids; float for reals, times, angles and lengths; RwV3d for vectors
    // and positions; RwRGBAReal; const char*; TInstance*; RwMatrix.
    template <class T>
    TVariant(EPropertyType eType, const T& value) : TVariant()
    {
        m_nType = eType;
        Payload<T>() = value;
    }

    EPropertyType GetType() const { return m_nType; }

    template <class T>
    T& Payload()
    {
        if constexpr (std::is_same_v<T, bool>)
            return m_bValue;
        else if constexpr (std::is_same_v<T, int32_t>)
            return m_nValue;
        else if constexpr (std::is_same_v<T, uint32_t>)
            return m_uValue;
        else if constexpr (std::is_same_v<T, float>)
            return m_fValue;
        else if constexpr (std::is_same_v<T, RwV3d>)
            return m_vValue;
        else if constexpr (std::is_same_v<T, RwRGBAReal>)
            return m_Color;
        else if constexpr (std::is_same_v<T, const char*>)
            return m_pText;
        else if constexpr (std::is_same_v<T, TInstance*>)
            return m_pInstance;
        else {
            static_assert(std::is_same_v<T, RwMatrix>, "no variant payload of this type");
            return m_Matrix;
        }
    }
    template <class T>
    const T& Payload() const
    {
        return const_cast<TVariant*>(this)->Payload<T>();
    }

private:
    EPropertyType m_nType = PROPERTY_NONE;
    union {
        bool m_bValue;
        int32_t m_nValue;
        uint32_t m_uValue;
        float m_fValue;
        RwV3d m_vValue;
        RwRGBAReal m_Color;
        const char* m_pText;
        TInstance* m_pInstance;
        RwMatrix m_Matrix;
    };
};
