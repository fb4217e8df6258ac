#pragma once
// The entries of a reference list as plain pointers, for comparing a list with what it should
// hold: NULL stands for an empty entry or one whose instance died.
#include "TAV/Core/ReferenceList.h"

#include <vector>

namespace TestSupport {

template <class T>
std::vector<T*> Entries(const TReferenceList<T>& list)
{
    return {list.begin(), list.end()};
}

} // namespace TestSupport
