/*
 * Gathers factory accessors in a linked list, then brings the factories up and down together.
 * Calling the accessors creates the factories, which then initialise in priority order before the
 * modules start; termination runs the other way round.
 */
#include "TAV/Core/FactoryRegistry.h"

#include "Kits/RenderWare/RwString.h"
#include "TAV/Core/Factory.h"
#include "TAV/Core/Module.h"

namespace {
// Constant-initialised, so it is valid before the first static initialiser registers.
TFactoryAccessorNode* g_pFactoryAccessors = nullptr;
}

TFactoryAccessorNode* RegisterFactoryAccessor(TFactoryAccessorNode* pNode, TFactoryAccessor fnAccessor)
{
    pNode->m_fnAccessor = fnAccessor;
    // The node itself becomes the link, so it must stay alive and be registered once; a second
    // time could close the list into a loop.
    pNode->m_pNext = g_pFactoryAccessors;
    g_pFactoryAccessors = pNode;
    return pNode;
}

void CreateAllFactories()
{
    for (TFactoryAccessorNode* pNode = g_pFactoryAccessors; pNode != nullptr; pNode = pNode->m_pNext)
        pNode->m_fnAccessor();
    for (TFactory::TListIterator it(GetFactoryList()); it.Next();)
        it.Get()->Initialize();
    InitializeAllModules();
}

void TerminateAllFactories()
{
    TerminateAllModules();
    for (TFactory::TReverseListIterator it(GetFactoryList()); it.Next();)
        it.Get()->Terminate();
}

TFactory* FindFactory(const char* pName)
{
    for (TFactory::TListIterator it(GetFactoryList()); it.Next();)
        if (rwstrcmp(it.Get()->GetName(), pName) == 0)
            return it.Get();
    return nullptr;
}

TFactory* FindClassNamed(const char* pName)
{
    // Ignores case, unlike FindFactory: "ttimer" finds TTimer here. Among names differing only in
    // case, the first in the list wins.
    for (TFactory::TListIterator it(GetFactoryList()); it.Next();)
        if (rwstricmp(it.Get()->GetName(), pName) == 0)
            return it.Get();
    return nullptr;
}
