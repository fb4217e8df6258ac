#pragma once
// A node of a parsed XML tree: an element or a run of text, with the line it was read on.
#include <cstdint>
#include <string>

enum class EXmlNodeType : uint32_t {
    XML_NODE_ELEMENT = 1,
    XML_NODE_TEXT = 2,
};

class TXmlNode {
public:
    TXmlNode(EXmlNodeType eNodeType, uint32_t nLine) : m_nLine(nLine), m_eNodeType(eNodeType) {}
    virtual ~TXmlNode() = default;
    TXmlNode(const TXmlNode&) = delete;
    TXmlNode& operator=(const TXmlNode&) = delete;

    // All text of the node, at any depth below it.
    virtual std::string GetText() const = 0;

    uint32_t GetLine() const { return m_nLine; }
    EXmlNodeType GetNodeType() const { return m_eNodeType; }

private:
    uint32_t m_nLine;
    EXmlNodeType m_eNodeType;
};
