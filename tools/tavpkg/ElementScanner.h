#pragma once
// The instance elements of a package or document and where each stands in its text: from its
// start tag to the end of its end tag, and between the two tags; with the properties right inside
// it, and the names that the file's tavIdName lines bind.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct TSpan {
    std::string sName;
    uint32_t nLine = 0;
    size_t nBegin = 0;
    size_t nInnerBegin = 0;
    size_t nInnerEnd = 0;
    size_t nEnd = 0;
    bool bEmptyTag = false;
    // An instance's ID and Context attributes, its properties (the elements right inside it),
    // and the names its "Changed" attribute gives (which a document that Save Object wrote has,
    // empty when the designer changed nothing), missing when it has none.
    std::string sId;
    uint32_t nContext = 0;
    std::optional<std::vector<std::string>> changed;
    std::vector<TSpan> properties;
};

struct TScannedText {
    // The root element's name: "tavPackage" for a package, "tavDocument" for a saved object.
    std::string sRoot;
    std::vector<TSpan> instances;
    // Name to id text, in lower case: a name is one in any letter case.
    std::map<std::string, std::string> names;
    // The encoding that the XML declaration names; empty without one.
    std::string sDeclaredEncoding;
};

// Scans UTF-8 text whatever its declaration says. False with the parser's message and line for
// a text that is no well-formed XML.
bool ScanElements(const std::string& sText, TScannedText& scanned, std::string& sError, uint32_t& nErrorLine);
