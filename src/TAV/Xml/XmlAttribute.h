#pragma once
// One attribute of an element: an interned name and its value.
#include <memory_resource>
#include <string>
#include <string_view>

class TXmlAttribute {
public:
    // The value is kept in pMemory, which must outlive the attribute.
    TXmlAttribute(const std::string* pName, std::pmr::memory_resource* pMemory) : m_pName(pName), m_sValue(pMemory) {}
    virtual ~TXmlAttribute() = default;
    TXmlAttribute(const TXmlAttribute&) = delete;
    TXmlAttribute& operator=(const TXmlAttribute&) = delete;

    const std::string* GetName() const { return m_pName; }
    void SetValue(std::string_view sValue) { m_sValue = sValue; }
    const std::pmr::string& GetValue() const { return m_sValue; }

private:
    const std::string* m_pName;
    std::pmr::string m_sValue;
};
