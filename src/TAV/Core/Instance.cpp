/*
 * Gives reflected objects their identity, their default behaviour and their way out. An instance
 * takes its context when constructed and, at the latest in Initialize, an id that the id map binds
 * to it. Its end runs from QueueAsGarbage, at once or by way of the garbage list, to
 * DestroyAsGarbage and Destroy, which ends the object, settles its id and returns its memory. The
 * serialising methods here do nothing but assert that no garbage is waiting.
 */
#include "TAV/Core/Instance.h"

#include "Platform/System/DebugHeap.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/ClientBlock.h"
#include "TAV/Core/DescribeInstance.h"
#include "TAV/Core/FactoryOf.h"
#include "TAV/Core/FactoryPriority.h"
#include "TAV/Core/FactoryRegistry.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/IdMap.h"
#include "TAV/Core/InstanceHook.h"
#include "TAV/Core/StillReferenced.h"

#include <algorithm>
#include <vector>

uint32_t g_nLastUniqueId = 0;

namespace {

// Serialising reads or writes references; an instance waiting for destruction would leave one
// dangling.
void AssertNoGarbage()
{
    TAV_ASSERT_MSG(g_GarbageList.IsEmpty(), "You must call TerminateGarbage before serialization");
}

} // namespace

TAV_REGISTER_FACTORY_ACCESSOR(&TInstance::GetClassFactory);

TInstance::TInstance(uint32_t) : m_nContext(GetCurrentContext()) {}

IGeneric* TInstance::QueryInterface(uint32_t nClassId)
{
    if (nClassId == ID_TInstance || nClassId == ID_IRefable || nClassId == ID_IGeneric)
        return this;
    return nullptr;
}

void TInstance::Initialize(bool)
{
    // An id taken earlier, for instance through SetName, is kept. The hooks run after this, so
    // they see an instance that has an id.
    if (m_nID == 0)
        SetId(NewUniqueId());
    CallInitializeHooks(this);
}

bool TInstance::IsGlobal() const { return false; }

void TInstance::OnPropertiesChanged() {}

void TInstance::Check(IErrorReporter*) {}

TFactory* TInstance::GetInstanceFactory() const { return GetClassFactory(); }

void TInstance::SetContext(uint8_t nContext) { m_nContext = nContext; }

void TInstance::CollectCookies(TCookieList*) { AssertNoGarbage(); }

void TInstance::WriteProperties(IArchiveWriter*) { AssertNoGarbage(); }

void TInstance::WriteSnapshot(TSnapshot*) { AssertNoGarbage(); }

void TInstance::ReadProperties(IArchiveReader*) { AssertNoGarbage(); }

void TInstance::ReadSnapshot(TSnapshot*) { AssertNoGarbage(); }

// Expects to be reached through Destroy, which notes the factory beforehand: by now the derived
// parts are gone, and GetInstanceFactory would answer TInstance's own factory.
TInstance::~TInstance()
{
    TAV_ASSERT(m_pFactoryBeforeDestruction != NULL);
    if (!m_Referrers.IsEmpty()) {
        const char* pFactoryName =
            m_pFactoryBeforeDestruction != nullptr ? m_pFactoryBeforeDestruction->GetName() : "(null)";
        TStillReferenced::Report({m_nID, GetIdMap().GetName(m_nID), pFactoryName, this}, m_Referrers);
    }
    m_nID = 0;
}

// Whatever is needed after the destructor is fetched before it: the factory and IsGlobal come from
// virtual calls that need the whole object, and the destructor sets m_nID to 0.
void TInstance::Destroy()
{
    CallDestroyHooks(this);
    TFactory* pFactory = GetInstanceFactory();
    const bool bGlobal = IsGlobal();
    const uint32_t nId = m_nID;
    m_pFactoryBeforeDestruction = pFactory;
    // Ends the object without freeing its block, which the factory takes back below. A global
    // instance's memory is left to its declaration.
    this->~TInstance();
    // A named id keeps its name for the next instance to take it; an unnamed one is gone.
    if (IsUnnamedId(nId))
        GetIdMap().Unregister(nId);
    else
        GetIdMap().ClearInstance(nId);
    if (!bGlobal && TAV_ASSERT(pFactory->m_fnRevokeInstance != NULL))
        pFactory->m_fnRevokeInstance(pFactory, this);
}

void TInstance::SetId(uint32_t nId)
{
    const uint32_t nFormerId = m_nID;
    m_nID = nId;
    GetIdMap().SetInstance(this, nFormerId);
}

const char* TInstance::GetName() const { return GetIdMap().GetName(m_nID); }

// The id map accepts the name before the instance takes the id, so a refused name leaves the
// instance under its old one. A NULL name gives the instance a fresh unnamed id.
bool TInstance::SetName(const char* pName)
{
    const uint32_t nId = pName != nullptr ? NameIdOf(pName) : NewUniqueId();
    if (!GetIdMap().SetName(nId, pName))
        return false;
    SetId(nId);
    return true;
}

// The first id is 0x80000001, the next 0x80000002. The top bit keeps them apart from HashString's
// results, which end at 0x3FFFFFFF.
uint32_t TInstance::NewUniqueId() { return ++g_nLastUniqueId | 0x80000000u; }

TInstance* TInstance::FindInstance(uint32_t nId) { return GetIdMap().GetInstance(nId); }

TFactory* TInstance::GetClassFactory()
{
    // Built on the first call, so the factory is ready whichever static initialiser asks for it
    // first.
    static TFactoryOf<TInstance> s_Factory("TInstance", FACTORY_PRIORITY_DATA, 0, nullptr);
    return &s_Factory;
}

TMemberList* TInstance::GetClassMemberList() { return &GetClassFactory()->GetMemberList(); }

void* TInstance::operator new(size_t nSize, const char* pFile, int nLine)
{
    return Platform::DebugAlloc(nSize, TAV_CLIENT_BLOCK_TYPE, pFile, nLine);
}

void TInstance::operator delete(void* pBlock) { Platform::DebugFree(pBlock); }

void TInstance::QueueAsGarbage()
{
    if (!TAV_ASSERT_MSG(IsRootInstance(), FormatAssertMessage("MarkAsGarbage was called on shared/owned instance %s",
                                                              DescribeInstance(this))))
        return;
    // During a TerminateGarbage run the instance dies inside this call; the caller must not use it
    // afterwards.
    if (g_nTerminateGarbageDepth > 0) {
        DestroyAsGarbage();
        return;
    }
    // Marking twice keeps the first place in the queue.
    if (m_GarbageNode.IsLinked())
        return;
    // Only an instance that a factory list holds can be destroyed and given back.
    if (!TAV_ASSERT(m_MemoryNode.IsLinked()))
        return;
    g_GarbageList.PushBack(&m_GarbageNode);
}

void TInstance::DestroyAsGarbage()
{
    // The instances whose destruction runs, innermost last.
    static std::vector<const TInstance*> s_aDying;
    // Unlinked before anything else, so that TerminateGarbage does not meet this node again at the
    // head of the list.
    m_GarbageNode.UnlinkIfLinked();
    // Stops a circle: if destroying A destroys B, and B marks A again, A is found here and the
    // inner call returns, leaving the outer one to finish.
    if (std::find(s_aDying.begin(), s_aDying.end(), this) != s_aDying.end())
        return;
    s_aDying.push_back(this);
    Destroy();
    // Removed as soon as it is done, since a new instance may later occupy the same address and
    // must not be taken for a dying one.
    s_aDying.pop_back();
}
