#pragma once
// One attribute of an element: an interned name and its value.
#include <string>
#include <string_view>

class TXmlAttribute {
public:
    explicit TXmlAttribute(const std::string* pName) : m_pName(pName) {}
    virtual ~TXmlAttribute() = default;
    TXmlAttribute(const TXmlAttribute&) = delete;
    TXmlAttribute& operator=(const TXmlAttribute&) = delete;

    const std::string* GetName() const { return m_pName; }
    void SetValue(std::string_view sValue) { m_sValue = sValue; }
    const std::string& GetValue() const { return m_sValue; }

private:
    const std::string* m_pName;
    std::string m_sValue;
};
