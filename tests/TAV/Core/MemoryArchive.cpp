/*
 * Writes a tree of named nodes, reads it back and prints it. Writer and reader each keep a stack
 * of open groups whose last entry is the current one: a begin pushes, an end pops, and values go
 * to or come from the top. The root stays at the bottom, so begins and ends must pair up.
 */
#include "MemoryArchive.h"

#include "TAV/Core/Instance.h"

#include <strings.h>

#include <cstdio>

namespace TestSupport {

namespace {

void AppendLines(const ArchiveNode& node, int nDepth, std::string& rText)
{
    for (const ArchiveNode& child : node.children) {
        rText += std::string(static_cast<size_t>(nDepth) * 2, ' ') + child.sName;
        rText += child.text ? "=" + *child.text + "\n" : "\n";
        AppendLines(child, nDepth + 1, rText);
    }
}

} // namespace

std::string ArchiveNode::Text() const
{
    std::string sText;
    AppendLines(*this, 0, sText);
    return sText;
}

void MemoryArchiveWriter::WriteValue(const char* pName, const char* pText)
{
    // The name and text are copied into the node.
    m_Open.back()->children.push_back(ArchiveNode::Value(pName, pText));
}

void MemoryArchiveWriter::Begin(const char* pName)
{
    m_Open.back()->children.push_back(ArchiveNode::Group(pName, {}));
    // The pointer stays good because the parent's vector can grow only after this group has been
    // closed and popped.
    m_Open.push_back(&m_Open.back()->children.back());
}

const char* MemoryArchiveReader::ReadValue(const char* pName)
{
    const ArchiveNode* pChild = FindChild(pName);
    // The text belongs to the tree, so it lasts only while the tree is unchanged.
    return pChild != nullptr && pChild->text ? pChild->text->c_str() : nullptr;
}

bool MemoryArchiveReader::Error(const char* pFormat, va_list args)
{
    char sText[256];
    // Longer messages are cut to 255 characters.
    std::vsnprintf(sText, sizeof(sText), pFormat, args);
    m_Errors.emplace_back(sText);
    return false;
}

void MemoryArchiveReader::Warning(const char* pFormat, va_list args)
{
    char sText[256];
    std::vsnprintf(sText, sizeof(sText), pFormat, args);
    m_Warnings.emplace_back(sText);
}

const ArchiveNode* MemoryArchiveReader::FindChild(const char* pName)
{
    TOpen& open = m_Open.back();
    const std::vector<ArchiveNode>& children = open.pNode->children;
    if (open.bList) {
        // A miss leaves the cursor where it is, so the same item can be tried under another name.
        if (open.nNext >= children.size() || strcasecmp(children[open.nNext].sName.c_str(), pName) != 0)
            return nullptr;
        return &children[open.nNext++];
    }
    // In a map the first of several equal names wins.
    for (const ArchiveNode& child : children)
        if (strcasecmp(child.sName.c_str(), pName) == 0)
            return &child;
    return nullptr;
}

bool MemoryArchiveReader::Begin(const char* pName, bool bList)
{
    const ArchiveNode* pChild = FindChild(pName);
    // Nothing is pushed on failure, so the caller must end only what began with true.
    if (pChild == nullptr)
        return false;
    m_Open.push_back({pChild, bList, 0});
    return true;
}

std::string RefText(const TInstance* pInstance)
{
    char sText[32];
    std::snprintf(sText, sizeof(sText), "REF:$%08X", pInstance->GetId());
    return sText;
}

} // namespace TestSupport
