#pragma once
// Parses a text into a document through a memory stream, keeping the errors it reported.
#include "TAV/Xml/XmlDocument.h"
#include "Support/MemoryStreams.h"

#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

struct ParsedXml {
    std::unique_ptr<TXmlDocument> pDocument = std::make_unique<TXmlDocument>();
    std::vector<std::string> Errors;
    std::vector<uint32_t> ReadSizes;
};

inline ParsedXml ParseXml(std::string sText)
{
    ParsedXml parsed;
    MemoryInputStream stream(std::move(sText));
    parsed.pDocument->Parse(&stream);
    parsed.Errors = stream.Errors();
    parsed.ReadSizes = stream.ReadSizes();
    return parsed;
}

} // namespace TestSupport
