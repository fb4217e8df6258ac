/*
 * Keeps two maps in step: one from id to name and instance, the other from name back to id. An
 * entry's Name doubles as the key of the name map, so binding, renaming and removal go through
 * both, with UnbindName as the common way out. Static ids enter in Initialize and keep their
 * names; run-time entries own copies of theirs. Changing calls assert while the map is not
 * initialised, whereas lookups quietly find nothing.
 */
#include "TAV/Core/IdMap.h"

#include "Kits/RenderWare/RwString.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/DebugPrint.h"
#include "TAV/Core/DescribeInstance.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/StaticId.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int ID_MAP_BUCKETS = 257;
constexpr int32_t MODULE_PRIORITY_ID_MAP = 0x7FFFFFFF;

bool g_bIsInitialized = false;

TIdMap s_IdMap;

// The case-insensitive comparison, under the name the console's runtime gave it.
int stricmp(const char* pA, const char* pB) { return rwstricmp(pA, pB); }

} // namespace

TIdMap& GetIdMap() { return s_IdMap; }

TIdMap::TIdMap() : TModule(MODULE_PRIORITY_ID_MAP) {}

TIdMap::~TIdMap() { Terminate(); }

void TIdMap::Initialize()
{
    // A second start without a Terminate between them asserts and leaves the maps as they are.
    if (!TAV_ASSERT(!g_bIsInitialized))
        return;
    m_MapIdToInfo.Init(ID_MAP_BUCKETS);
    m_MapNameToId.Init(ID_MAP_BUCKETS);
    g_bIsInitialized = true;
    // Takes id 0 for the name "NULL", so SetName refuses to give 0 another name and FindId("NULL")
    // succeeds with 0.
    RegisterStatic("NULL", 0);
    for (const TStaticIdNode* pNode = GetStaticIds(); pNode != nullptr; pNode = pNode->m_pNext)
        RegisterStatic(pNode->m_pName, pNode->m_nId);
}

void TIdMap::Terminate()
{
    g_bIsInitialized = false;
    // Names are released before the maps are cleared, while the entries that own the copies can
    // still be reached.
    for (TMap<uint32_t, TIdInfo>::TIterator it(&m_MapIdToInfo); it.Next();)
        UnbindName(it.Get()->Value);
    m_MapIdToInfo.Clear();
    m_MapNameToId.Clear();
}

void TIdMap::RegisterStatic(const char* pName, uint32_t nValue)
{
    // A clash leaves the first registration in place: the map's names and ids stay one to one.
    if (!TAV_ASSERT(g_bIsInitialized) || !TAV_ASSERT(m_MapIdToInfo.Find(nValue) == NULL) ||
        !TAV_ASSERT(m_MapNameToId.Find(pName) == NULL))
        return;
    TMap<uint32_t, TIdInfo>::TEntry* pEntry = m_MapIdToInfo.Set(nValue, {pName, nullptr, true});
    m_MapNameToId.Set(pEntry->Value.Name, nValue);
}

void TIdMap::Unregister(uint32_t nId)
{
    if (!TAV_ASSERT(g_bIsInitialized))
        return;
    TMap<uint32_t, TIdInfo>::TEntry* pEntry = m_MapIdToInfo.Find(nId);
    // A static id asserts here and stays in the map.
    if (pEntry == nullptr || !TAV_ASSERT(!pEntry->Value.IsRegistered))
        return;
    UnbindName(pEntry->Value);
    m_MapIdToInfo.Remove(pEntry);
}

bool TIdMap::SetName(uint32_t nId, const char* pNewName)
{
    if (!TAV_ASSERT(g_bIsInitialized))
        return false;
    TMap<uint32_t, TIdInfo>::TEntry* pEntry = m_MapIdToInfo.Find(nId);
    // A static id answers false even for its own name; the assertion only tells apart a different
    // name that came out at the same id.
    if (pEntry != nullptr && pEntry->Value.IsRegistered) {
        if (pNewName != nullptr)
            TAV_ASSERT_MSG(stricmp(pEntry->Value.Name, pNewName)==0,
                           FormatAssertMessage("Duplicate identifier %s and %s (%08" PRIx32 ")\n",
                                               pEntry->Value.Name, pNewName, nId));
        return false;
    }
    // Returns before touching an entry: no entry is made for the id, and a name it already has
    // stays bound.
    if (pNewName == nullptr)
        return true;
    // Checked before anything changes, so a refusal leaves both maps as they were. A name already
    // bound to this same id passes and is bound anew.
    if (const TMap<const char*, uint32_t>::TEntry* pBound = m_MapNameToId.Find(pNewName);
        pBound != nullptr && pBound->Value != nId)
        return false;

    if (pEntry == nullptr)
        pEntry = m_MapIdToInfo.Set(nId, {nullptr, nullptr, false});
    else
        UnbindName(pEntry->Value);
    // The copy frees the caller to drop its text. The name map is keyed by this copy, which
    // therefore has to live until UnbindName removes the key.
    pEntry->Value.Name = strdup(pNewName);
    m_MapNameToId.Set(pEntry->Value.Name, nId);
    return true;
}

void TIdMap::SetInstance(TInstance* pInstance, uint32_t nFormerId)
{
    if (!TAV_ASSERT(g_bIsInitialized) || !TAV_ASSERT(pInstance!=NULL))
        return;
    // Clearing comes first so that an unchanged id works: if the former and current ids are both
    // 5, entry 5 is emptied and then filled again below.
    ClearInstance(nFormerId);
    // Id 0 means no id yet, so no instance is recorded under it.
    if (pInstance->GetId() == 0)
        return;
    m_MapIdToInfo.GetOrAdd(pInstance->GetId())->Value.Instance = pInstance;
}

void TIdMap::ClearInstance(uint32_t nId)
{
    if (!TAV_ASSERT(g_bIsInitialized))
        return;
    if (TMap<uint32_t, TIdInfo>::TEntry* pEntry = m_MapIdToInfo.Find(nId))
        pEntry->Value.Instance = nullptr;
}

const char* TIdMap::GetName(uint32_t nId) const
{
    if (!g_bIsInitialized)
        return nullptr;
    const TMap<uint32_t, TIdInfo>::TEntry* pEntry = m_MapIdToInfo.Find(nId);
    return pEntry != nullptr ? pEntry->Value.Name : nullptr;
}

bool TIdMap::FindId(const char* pName, uint32_t& nId) const
{
    if (!g_bIsInitialized || pName == nullptr)
        return false;
    const TMap<const char*, uint32_t>::TEntry* pEntry = m_MapNameToId.Find(pName);
    if (pEntry == nullptr)
        return false;
    nId = pEntry->Value;
    return true;
}

// An unknown name and "NULL" both give 0 here; FindId tells them apart.
uint32_t TIdMap::GetId(const char* pName) const
{
    uint32_t nId = 0;
    return FindId(pName, nId) ? nId : 0;
}

TInstance* TIdMap::GetInstance(uint32_t nId) const
{
    if (!g_bIsInitialized)
        return nullptr;
    const TMap<uint32_t, TIdInfo>::TEntry* pEntry = m_MapIdToInfo.Find(nId);
    return pEntry != nullptr ? pEntry->Value.Instance : nullptr;
}

void TIdMap::Dump() const
{
    if (!g_bIsInitialized)
        return;
    for (TMap<uint32_t, TIdInfo>::TIterator it(&m_MapIdToInfo); it.Next();)
        DebugPrint("Name='%s' ID=$%08" PRIx32 " Instance=0x%08" PRIxPTR "\n", PrintableName(it.Get()->Value.Name),
                   it.Get()->Key, reinterpret_cast<uintptr_t>(it.Get()->Value.Instance));
}

void TIdMap::UnbindName(TIdInfo& info)
{
    if (info.Name == nullptr)
        return;
    // The key goes before the text is freed, because the key is that very text.
    m_MapNameToId.Remove(m_MapNameToId.Find(info.Name));
    // A static registration's text belongs to whoever registered it and must not be freed.
    if (!info.IsRegistered)
        std::free(const_cast<char*>(info.Name));
    info.Name = nullptr;
}
