#pragma once
// A run of character data inside an element.
#include "TAV/Xml/XmlNode.h"

#include <string>
#include <string_view>

class TXmlText : public TXmlNode {
public:
    TXmlText(std::string_view sText, uint32_t nLine) : TXmlNode(EXmlNodeType::XML_NODE_TEXT, nLine), m_sText(sText) {}

    std::string GetText() const override { return m_sText; }
    // The text itself, valid as long as the node lives.
    const char* GetString() const { return m_sText.c_str(); }

private:
    std::string m_sText;
};
