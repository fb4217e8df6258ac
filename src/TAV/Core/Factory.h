#pragma once
// The class factory: one per reflected class. It knows the class's name, priority, instance size
// and parent class, how its instances are allocated, which of them are alive, and the class's
// member declarations and method and field tables. Creating and releasing instances goes through
// it only. All factories stand on one list in descending priority (FactoryPriority.h), the order
// of every instance-wide walk.
#include "TAV/Core/Context.h"
#include "TAV/Core/CoreIds.h"
#include "TAV/Core/FactoryTables.h"
#include "TAV/Core/Generic.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/MemberList.h"
#include "TAV/Core/Node.h"
#include "TAV/Core/NodeList.h"

#include <cstddef>
#include <cstdint>

struct RwFreeList;
class TGlobalInstanceDeclaration;

// How a class's instances are allocated, chosen from the count that the class declares.
enum EFactoryMode : uint32_t {
    FACTORY_MODE_ABSTRACT = 0, // count 0: creating asserts and yields NULL
    FACTORY_MODE_POOLED = 1,   // any other count: a free list with that many entries per block
    FACTORY_MODE_HEAP = 2,     // count 1
    FACTORY_MODE_REFUSED = 3,  // count -1: no create function at all
};

// The list mask of the instance walks: bit 0 selects the global instances, bit 1 the created ones.
enum EInstanceList : uint32_t {
    INSTANCE_LIST_GLOBAL = 1,
    INSTANCE_LIST_CREATED = 2,
    INSTANCE_LISTS_ALL = 3,
};

using TInstanceCallback = void (*)(TInstance* pInstance, void* pUser);

// The factory list: every factory, highest priority first.
TNodeList& GetFactoryList();

// Number of factories in existence.
extern int g_nFactoryCount;

class TFactory : public IRefable {
public:
    using TCreateInstance = TInstance* (*)(TFactory* pFactory, uint32_t nCreationArg);
    using TRevokeInstance = void (*)(TFactory* pFactory, TInstance* pInstance);

    // Joins the factory list by priority, before the factories of equal priority already there.
    TFactory(const char* pName, int32_t nPriority, uint32_t nInstanceSize, int32_t nCount, TFactory* pParent,
             const TMethodEntry* pMethods, const TFieldEntry* pFields);
    ~TFactory();

    // A factory is refable but no instance: it answers IRefable and IGeneric only.
    IGeneric* QueryInterface(uint32_t nClassId) override;
    TInstance* GetInstance() override;
    // Creates the free list of a pooled class.
    virtual void Initialize();
    virtual void Terminate();

    // A new instance in the created list; NULL, after an assertion, for a class that cannot be
    // created or memory that cannot be had.
    TInstance* CreateInstance(uint32_t nCreationArg = 0);
    // The global instances first, then the created ones.
    TInstance* FindInstance(uint32_t nId);
    // Calls back for each instance of the selected lists in the context mask, in list order. The
    // callback may destroy the instance it is given, not another one.
    void ForEachInstance(uint32_t nListMask, TContextMask nContextMask, TInstanceCallback fnCallback, void* pUser);
    int CountInstances(uint32_t nListMask, TContextMask nContextMask);
    // True for this factory and its ancestors.
    bool IsDerivedFrom(const TFactory* pFactory) const;

    const char* GetName() const { return m_pName; }
    int32_t GetPriority() const { return m_Node.m_nPriority; }
    TFactory* GetParent() const { return m_pParent; }
    EFactoryMode GetMode() const { return m_nMode; }
    uint32_t GetInstanceSize() const { return m_nInstanceSize; }
    RwFreeList* GetFreeList() const { return m_pFreeList; }
    TMemberList& GetMemberList() { return m_MemberList; }
    // List 0 holds the global instances, list 1 the created ones.
    TNodeList& GetInstanceList(int iList) { return m_aInstanceLists[iList]; }

    int GetMethodCount() const;
    int GetFieldCount() const;
    // The method table's GetMethodCount entries; NULL for a class without one.
    const TMethodEntry* GetMethods() const { return m_pMethods; }
    // The entries holding a member, or NULL; this factory's table only, not its parents'.
    const TMethodEntry* FindMethod(TMethod pMethod) const;
    const TFieldEntry* FindField(size_t nOffset) const;
    // Names compare case-sensitively.
    const TMethodEntry* FindMethodByName(const char* pName) const;
    const TFieldEntry* FindFieldByName(const char* pName) const;

    // Declarations of global instances; see GlobalInstance.h.
    TGlobalInstanceDeclaration* GetGlobalDeclarations() const { return m_pGlobalDeclarations; }
    void AddGlobalDeclaration(TGlobalInstanceDeclaration* pDeclaration);
    void AddGlobalInstance(TInstance* pInstance);

protected:
    void SetInstanceFunctions(TCreateInstance fnCreate, TRevokeInstance fnRevoke);
    // Bytes per instance: the instance size, or the free list's entry size for a pooled class.
    size_t GetAllocationSize() const;
    // Gives back the memory of a destroyed heap or pooled instance.
    static void RevokeBlock(TFactory* pFactory, TInstance* pInstance);

private:
    friend class TInstance;

    TPriorityNode m_Node;
    RwFreeList* m_pFreeList = nullptr;
    TGlobalInstanceDeclaration* m_pGlobalDeclarations = nullptr;
    TNodeList m_aInstanceLists[2];
    TFactory* m_pParent;
    const char* m_pName;
    EFactoryMode m_nMode;
    int32_t m_nCount;
    uint32_t m_nInstanceSize;
    TMemberList m_MemberList;
    const TMethodEntry* m_pMethods;
    const TFieldEntry* m_pFields;
    TCreateInstance m_fnCreateInstance = nullptr;
    TRevokeInstance m_fnRevokeInstance = nullptr;

public:
    using TListIterator = TNodeList::TIterator<TFactory, &TFactory::m_Node>;
    using TReverseListIterator = TNodeList::TReverseIterator<TFactory, &TFactory::m_Node>;
};
