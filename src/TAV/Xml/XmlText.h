#pragma once
// A run of character data inside an element.
#include "TAV/Xml/XmlNode.h"

#include <string>
#include <string_view>

class TXmlText : public TXmlNode {
public:
    // The node keeps the view, not a copy: the characters, followed by a NUL, must live as long
    // as the node (the document keeps both in its memory).
    TXmlText(std::string_view sText, uint32_t nLine) : TXmlNode(EXmlNodeType::XML_NODE_TEXT, nLine), m_sText(sText) {}

    std::string GetText() const override { return std::string(m_sText); }
    // The text itself, valid as long as the node lives.
    const char* GetString() const { return m_sText.data(); }

private:
    std::string_view m_sText;
};
