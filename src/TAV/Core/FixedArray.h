#pragma once
// The framework's fixed-capacity array: N elements in place, no count. An index out of range
// asserts and answers a scratch element.
#include "TAV/Core/Assert.h"
#include "TAV/Core/ScratchElement.h"

template <class T, int N>
class TFixedArray {
public:
    T& operator[](int iObject)
    {
        if (!TAV_ASSERT(iObject >= 0 && iObject < N))
            return ScratchElement<T>();
        return m_aObjects[iObject];
    }

    const T& operator[](int iObject) const { return const_cast<TFixedArray&>(*this)[iObject]; }

private:
    T m_aObjects[N];
};
