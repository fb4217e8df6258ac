#pragma once
// Sets a global for the life of a scope and puts the old value back when the scope ends, so that
// a load or a save leaves the global as it found it whichever way it returns.

template <class T>
class TScopedValue {
public:
    TScopedValue(T& rVariable, T value) : m_rVariable(rVariable), m_OldValue(rVariable) { rVariable = value; }
    ~TScopedValue() { m_rVariable = m_OldValue; }
    TScopedValue(const TScopedValue&) = delete;
    TScopedValue& operator=(const TScopedValue&) = delete;

private:
    T& m_rVariable;
    T m_OldValue;
};
