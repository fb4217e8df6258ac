#pragma once
// TDebugInstanceBinding: the instance that an entry of the debug menu's instance browser shows.
// The browser does not own it; the top page removes every entry of an instance that dies.
class TInstance;

class TDebugInstanceBinding {
public:
    explicit TDebugInstanceBinding(TInstance* pInstance) : m_pInstance(pInstance) {}
    virtual ~TDebugInstanceBinding() = default;

    TInstance* GetInstance() const { return m_pInstance; }

protected:
    TInstance* m_pInstance;
};
