#pragma once
// TInstance: the base of every reflected object. An instance carries a 32-bit id that the id map
// binds to a name, a context number, an ownership state and the list of registered pointers that
// point at it. It is created and its memory given back only by its class factory, and it dies in
// two steps: marked as garbage, then destroyed when the garbage list is emptied.
//
// Its declared properties, for inspection and editing, read and write through the accessors
// below: "(ID)" GetId, "(Ownership)" GetOwnership (enumeration OWNERSHIP), "(Name)" GetName and
// SetName, "(RefCount)" GetRefCount, "(Context)" GetContext. They belong to the member list of
// TInstance's factory (GetClassMemberList).
#include "TAV/Core/Context.h"
#include "TAV/Core/CoreIds.h"
#include "TAV/Core/Generic.h"
#include "TAV/Core/Node.h"
#include "TAV/Core/NodeList.h"

#include <cstddef>
#include <cstdint>

class IArchiveReader;
class IArchiveWriter;
class IErrorReporter;
class TCookieList;
class TFactory;
class TSmartPtrBase;
class TSnapshot;
struct TMemberList;

// Who holds an instance. None and Root are roots, the only instances that may be marked as
// garbage; an Owned instance dies when its owned pointer lets it go.
enum OWNERSHIP : uint8_t {
    OWNERSHIP_None = 0,
    OWNERSHIP_Root = 1,
    OWNERSHIP_Shared = 0x80,
    OWNERSHIP_Owned = 0x81,
};

// The counter behind unnamed ids; snapshots save and restore it.
extern uint32_t g_nLastUniqueId;

class TInstance : public IRefable {
public:
    // The creation argument is the one the factory was given; TInstance ignores it.
    explicit TInstance(uint32_t nCreationArg = 0);

    // The virtual operations, in table order; QueryInterface and GetInstance (pure: every
    // concrete class returns itself) open the table.
    IGeneric* QueryInterface(uint32_t nClassId) override;
    // Gives an instance without an id a new unnamed one and tells the instance hooks; overrides
    // call it first. The flag is the caller's: the package reader passes true. It may run more
    // than once on one instance (a full package load that takes over a live instance initialises
    // it again): an override that links the instance into a list must not link it twice.
    virtual void Initialize(bool bPropertiesRead);
    virtual bool IsGlobal() const;
    // Overrides recompute what they derive from their properties after an edit.
    virtual void OnPropertiesChanged();
    // Overrides test their invariants after loading and report each failure with a TPropertyCheck.
    virtual void Check(IErrorReporter* pReporter);
    virtual TFactory* GetInstanceFactory() const;
    virtual void SetContext(uint8_t nContext);
    // The five serialising operations assert that no instance waits on the garbage list.
    virtual void CollectCookies(TCookieList* pCookies);
    virtual void WriteProperties(IArchiveWriter* pWriter);
    virtual void WriteSnapshot(TSnapshot* pSnapshot);
    virtual void ReadProperties(IArchiveReader* pReader);
    virtual void ReadSnapshot(TSnapshot* pSnapshot);
    // Runs only through Destroy. Every registered pointer that still points here is left holding
    // TAV_INVALID_PTR and reported on the debugger output, at the end of the garbage run when
    // the instance dies in one (StillReferenced.h).
    virtual ~TInstance();
    // Tells the hooks, runs the destructor, updates the id map and hands the memory back to the
    // factory. Overrides do their own tear-down first and then call it.
    virtual void Destroy();

    uint32_t GetId() const { return m_nID; }
    // Moves the instance's binding in the id map from its old id to the new one; 0 only unbinds.
    void SetId(uint32_t nId);
    // The id map's name of the instance's id, or NULL.
    const char* GetName() const;
    // Takes the id of the name as given (not lower-cased), or a new unnamed id for NULL. False,
    // with the id unchanged, when the id map refuses the name.
    bool SetName(const char* pName);
    uint8_t GetContext() const { return m_nContext; }
    OWNERSHIP GetOwnership() const { return static_cast<OWNERSHIP>(m_nOwnership); }
    uint16_t GetRefCount() const { return m_nRefCount; }
    bool IsRootInstance() const { return m_nOwnership < OWNERSHIP_Shared; }

    // 0x80000001, 0x80000002, ...: never reused.
    static uint32_t NewUniqueId();
    static bool IsUnnamedId(uint32_t nId) { return (nId & 0x80000000u) != 0; }
    static TInstance* FindInstance(uint32_t nId);

    static constexpr uint32_t GetClassId() { return ID_TInstance; }
    static TFactory* GetClassFactory();
    static TMemberList* GetClassMemberList();

    // Instance memory is a debug-heap block of the framework's client type, allocated and freed
    // by the class factories only.
    static void* operator new(size_t nSize, const char* pFile, int nLine);
    static void operator delete(void* pBlock);

private:
    friend class TFactory;
    friend class TSmartPtrBase;
    friend void MarkAsGarbage(TInstance* pInstance);
    friend void TerminateGarbage();

    void QueueAsGarbage();
    // Destroys the instance unless its destruction runs already: a tear-down that reaches the
    // instance again through a cycle of lists (a container among its own children) ends there.
    void DestroyAsGarbage();

    uint32_t m_nID = 0;
    uint8_t m_nContext;
    uint8_t m_nOwnership = OWNERSHIP_None;
    uint16_t m_nRefCount = 0;
    TNode m_MemoryNode;
    TNode m_GarbageNode;
    TNodeList m_Referrers;
    TFactory* m_pFactoryBeforeDestruction = nullptr;

public:
    // Walks over a factory's instance list (each instance's memory node is in one of them).
    using TListIterator = TNodeList::TIterator<TInstance, &TInstance::m_MemoryNode>;
};
