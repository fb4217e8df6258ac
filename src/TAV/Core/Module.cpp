/*
 * Keeps the one list that module constructors join, and walks it both ways to start and stop the
 * modules.
 */
#include "TAV/Core/Module.h"

#include "TAV/Core/NodeList.h"

namespace {

TNodeList& GetModuleList()
{
    // Built on first use, so a static module in any source file can register.
    static TNodeList s_Modules;
    return s_Modules;
}

} // namespace

TModule::TModule(int32_t nPriority) : m_Node(nPriority) { GetModuleList().InsertByPriority(&m_Node); }

void InitializeAllModules()
{
    for (TNodeList::TIterator<TModule, &TModule::m_Node> it(GetModuleList()); it.Next();)
        it.Get()->Initialize();
}

void TerminateAllModules()
{
    for (TNodeList::TReverseIterator<TModule, &TModule::m_Node> it(GetModuleList()); it.Next();)
        it.Get()->Terminate();
}
