/*
 * Keeps each class's instances, memory mode and tables, and links the factory into the shared
 * priority list. The constructor derives the mode from the declared count, and the mode decides
 * which create function is set and whether Initialize makes a free list. CreateInstance calls that
 * function and files the result in the created list, while global instances enter the other list
 * through AddGlobalInstance. Terminate must run before a pooled factory is destroyed.
 */
#include "TAV/Core/Factory.h"

#include "Kits/RenderWare/RwFreeList.h"
#include "Kits/RenderWare/RwString.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/GlobalInstance.h"

namespace {

constexpr int32_t FREE_LIST_ALIGNMENT = 16;

// The default case takes in every other value: 64 gives a pooled class, and so does -2.
EFactoryMode ModeOfCount(int32_t nCount)
{
    switch (nCount) {
    case -1:
        return FACTORY_MODE_REFUSED;
    case 0:
        return FACTORY_MODE_ABSTRACT;
    case 1:
        return FACTORY_MODE_HEAP;
    default:
        return FACTORY_MODE_POOLED;
    }
}

TInstance* CreateAbstract(TFactory*, uint32_t)
{
    TAV_ASSERT(false);
    return nullptr;
}

void RevokeAbstract(TFactory*, TInstance*) { TAV_ASSERT(false); }

// Walks a table of entries up to the one whose name is NULL.
template <class TEntry, class FMatches>
const TEntry* FindEntry(const TEntry* pTable, FMatches fnMatches)
{
    // A NULL table counts as an empty one, so lookups in a class without tables answer NULL.
    for (const TEntry* pEntry = pTable; pEntry != nullptr && pEntry->m_pName != nullptr; ++pEntry)
        if (fnMatches(*pEntry))
            return pEntry;
    return nullptr;
}

template <class TEntry>
int CountEntries(const TEntry* pTable)
{
    int nCount = 0;
    while (pTable != nullptr && pTable[nCount].m_pName != nullptr)
        ++nCount;
    return nCount;
}

} // namespace

int g_nFactoryCount = 0;

TNodeList& GetFactoryList()
{
    // Built on the first call, so a factory constructed during static initialisation finds the
    // list ready, whichever source file it stands in.
    static TNodeList s_Factories;
    return s_Factories;
}

TFactory::TFactory(const char* pName, int32_t nPriority, uint32_t nInstanceSize, int32_t nCount, TFactory* pParent,
                   const TMethodEntry* pMethods, const TFieldEntry* pFields)
    : m_Node(nPriority), m_pParent(pParent), m_pName(pName), m_nMode(ModeOfCount(nCount)), m_nCount(nCount),
      m_nInstanceSize(nInstanceSize), m_pMethods(pMethods), m_pFields(pFields)
{
    // Chains the member list to the parent's, so the parent factory has to exist first and outlive
    // this one.
    m_MemberList.m_pParentList = pParent != nullptr ? &pParent->m_MemberList : nullptr;
    GetFactoryList().InsertByPriority(&m_Node);
    // A refused class gets no functions here, and its NULL create pointer makes CreateInstance
    // assert.
    if (m_nMode == FACTORY_MODE_ABSTRACT)
        SetInstanceFunctions(&CreateAbstract, &RevokeAbstract);
    ++g_nFactoryCount;
}

TFactory::~TFactory()
{
    TAV_ASSERT(m_pFreeList == NULL);
    m_aInstanceLists[0].Clear();
    m_aInstanceLists[1].Clear();
    m_Node.UnlinkIfLinked();
    --g_nFactoryCount;
}

IGeneric* TFactory::QueryInterface(uint32_t nClassId)
{
    return nClassId == ID_IRefable || nClassId == ID_IGeneric ? this : nullptr;
}

TInstance* TFactory::GetInstance() { return nullptr; }

void TFactory::Initialize()
{
    // The mode is tested first, so the assertion concerns pooled classes only; it stops a second
    // Initialize from losing the first free list.
    if (m_nMode != FACTORY_MODE_POOLED || !TAV_ASSERT(m_pFreeList == NULL))
        return;
    m_pFreeList = RwFreeListCreate(static_cast<int32_t>(m_nInstanceSize), m_nCount, FREE_LIST_ALIGNMENT, 0);
}

void TFactory::Terminate()
{
    if (m_pFreeList == nullptr)
        return;
    RwFreeListDestroy(m_pFreeList);
    // Lets Initialize run again and satisfies the destructor's assertion.
    m_pFreeList = nullptr;
}

TInstance* TFactory::CreateInstance(uint32_t nCreationArg)
{
    if (!TAV_ASSERT(m_fnCreateInstance != NULL))
        return nullptr;
    TInstance* pInstance = m_fnCreateInstance(this, nCreationArg);
    if (!TAV_ASSERT(pInstance != NULL))
        return nullptr;
    // Joins the list only after construction, so a constructor that walks the instances does not
    // meet its own object.
    m_aInstanceLists[1].PushBack(&pInstance->m_MemoryNode);
    return pInstance;
}

TInstance* TFactory::FindInstance(uint32_t nId)
{
    // The first match wins, so a global instance hides a created one with the same id.
    for (TNodeList& list : m_aInstanceLists)
        for (TInstance::TListIterator it(list); it.Next();)
            if (it.Get()->GetId() == nId)
                return it.Get();
    return nullptr;
}

void TFactory::ForEachInstance(uint32_t nListMask, TContextMask nContextMask, TInstanceCallback fnCallback, void* pUser)
{
    for (int iList = 0; iList < 2; ++iList) {
        // List 0 is tested against bit value 1 and list 1 against 2, so a mask of 2 skips the
        // global instances.
        if ((nListMask & (1u << iList)) == 0)
            continue;
        for (TInstance::TListIterator it(m_aInstanceLists[iList]); it.Next();)
            if (MatchesContextMask(nContextMask, it.Get()))
                fnCallback(it.Get(), pUser);
    }
}

int TFactory::CountInstances(uint32_t nListMask, TContextMask nContextMask)
{
    int nCount = 0;
    // A lambda without captures converts to the plain callback pointer, so the counter travels
    // through pUser.
    ForEachInstance(nListMask, nContextMask, [](TInstance*, void* pCount) { ++*static_cast<int*>(pCount); }, &nCount);
    return nCount;
}

bool TFactory::IsDerivedFrom(const TFactory* pFactory) const
{
    // Starts at this factory itself, so a class counts as derived from itself; a NULL argument
    // gives false.
    for (const TFactory* pAncestor = this; pAncestor != nullptr; pAncestor = pAncestor->m_pParent)
        if (pAncestor == pFactory)
            return true;
    return false;
}

int TFactory::GetMethodCount() const { return CountEntries(m_pMethods); }

int TFactory::GetFieldCount() const { return CountEntries(m_pFields); }

const TMethodEntry* TFactory::FindMethod(TMethod pMethod) const
{
    return FindEntry(m_pMethods, [pMethod](const TMethodEntry& entry) { return entry.m_pMethod == pMethod; });
}

const TFieldEntry* TFactory::FindField(size_t nOffset) const
{
    return FindEntry(m_pFields, [nOffset](const TFieldEntry& entry) { return entry.m_nOffset == nOffset; });
}

const TMethodEntry* TFactory::FindMethodByName(const char* pName) const
{
    return FindEntry(m_pMethods, [pName](const TMethodEntry& entry) { return rwstrcmp(entry.m_pName, pName) == 0; });
}

const TFieldEntry* TFactory::FindFieldByName(const char* pName) const
{
    return FindEntry(m_pFields, [pName](const TFieldEntry& entry) { return rwstrcmp(entry.m_pName, pName) == 0; });
}

void TFactory::AddGlobalDeclaration(TGlobalInstanceDeclaration* pDeclaration)
{
    // Pushes in front, so the declarations are met in reverse order of their adding.
    pDeclaration->m_pNext = m_pGlobalDeclarations;
    m_pGlobalDeclarations = pDeclaration;
}

void TFactory::AddGlobalInstance(TInstance* pInstance) { m_aInstanceLists[0].PushBack(&pInstance->m_MemoryNode); }

void TFactory::SetInstanceFunctions(TCreateInstance fnCreate, TRevokeInstance fnRevoke)
{
    m_fnCreateInstance = fnCreate;
    m_fnRevokeInstance = fnRevoke;
}

size_t TFactory::GetAllocationSize() const
{
    if (m_nMode != FACTORY_MODE_POOLED)
        return m_nInstanceSize;
    // Rounds up to the next multiple of 16, which works because 16 is a power of two: 20 becomes
    // 35 and is masked to 32, while 32 becomes 47 and stays 32.
    return (m_nInstanceSize + FREE_LIST_ALIGNMENT - 1) & ~size_t{FREE_LIST_ALIGNMENT - 1};
}

// Counterpart of the TInstance::operator new call in TFactoryOf's Create; it runs no destructor,
// so the instance must already be destroyed.
void TFactory::RevokeBlock(TFactory*, TInstance* pInstance) { TInstance::operator delete(pInstance); }
