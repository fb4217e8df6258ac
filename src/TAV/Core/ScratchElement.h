#pragma once
// What an array answers for an index out of range, after its assertion: a scratch element that
// belongs to no array, reset to its default value on each use. A caller that carries on reads a
// default value and writes where it harms nothing; no memory outside the elements is touched.

template <class T>
T& ScratchElement()
{
    static T s_Scratch{};
    s_Scratch = T{};
    return s_Scratch;
}
