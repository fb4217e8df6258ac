#pragma once
// Registration that costs two lines: one in the class body, one in the class's source file.
//
//     class TFighterActor : public TPhysicalActor {
//         TAV_DECLARE_CLASS(TFighterActor);
//     public:
//         ...
//     };
//
//     TAV_IMPLEMENT_CLASS(TFighterActor, TPhysicalActor, FACTORY_PRIORITY_ACTOR, 1);
//
// Classes live in the global namespace; the class name is the factory's name and the name of
// the class id. A class constructor may take the factory's u32 creation argument or nothing.
#include "TAV/Core/Crc32.h"
#include "TAV/Core/FactoryOf.h"
#include "TAV/Core/FactoryPriority.h"
#include "TAV/Core/FactoryRegistry.h"
#include "TAV/Core/StaticId.h"

#include <type_traits>

// TAV_DECLARE_CLASS(TClass): the first line of a reflected class's body. Declares
//   GetClassId()     the class id: the name id of the class name, a constant;
//   GetFactory()     the class factory, made on its first call;
//   GetMemberList()  the factory's member list, where the class's properties are declared;
// and the overrides that every class has: QueryInterface (its own class id, then its base's),
// GetInstance (itself) and GetInstanceFactory. It leaves the access private, as a class body
// starts, and lets the factory reach private constructors.
#define TAV_DECLARE_CLASS(TClass)                                                                  \
public:                                                                                            \
    static constexpr uint32_t GetClassId() { return StaticNameId(#TClass); }                      \
    static TFactory* GetFactory();                                                                 \
    static TMemberList* GetMemberList();                                                           \
    IGeneric* QueryInterface(uint32_t nClassId) override;                                          \
    TInstance* GetInstance() override;                                                             \
    TFactory* GetInstanceFactory() const override;                                                 \
                                                                                                   \
private:                                                                                           \
    friend class TFactoryOf<TClass>

// TAV_DECLARE_FIELDS(): in the body of a class that stores fields of its own, after
// TAV_DECLARE_CLASS. The class names its stored fields once, in one member template over the
// medium, and TAV_IMPLEMENT_FIELDS(TClass, TBase) in its source file (which includes
// TAV/Design/FieldExchange.h) defines the four overrides that store and restore it
// (WriteProperties, ReadProperties, WriteSnapshot, ReadSnapshot): each lets the base class
// exchange its fields first, then runs the list with the package's writer or reader, or with the
// snapshot being written or read:
//
//     class TTimer : public TInstance {
//         TAV_DECLARE_CLASS(TTimer);
//         TAV_DECLARE_FIELDS();
//     ...
//     TAV_IMPLEMENT_FIELDS(TTimer, TInstance);
//
//     template <class TArchive>
//     void TTimer::ExchangeProperties(TArchive* pArchive)
//     {
//         ExchangeNamedValue(pArchive, "Interval", m_fInterval);
//         ExchangeNamedValue(pArchive, "ElapsedCount", m_nElapsedCount);
//     }
//
// A class whose snapshot holds other fields than its package declares
// TAV_DECLARE_FIELDS_WITH_SNAPSHOT() and implements TAV_IMPLEMENT_FIELDS_WITH_SNAPSHOT(TClass,
// TBase): snapshots then run a second list, ExchangeSnapshot, of the same form. Both macros
// leave the access private.
#define TAV_DECLARE_FIELDS()                                                                       \
public:                                                                                            \
    void WriteProperties(IArchiveWriter* pWriter) override;                                        \
    void ReadProperties(IArchiveReader* pReader) override;                                         \
    void WriteSnapshot(TSnapshot* pSnapshot) override;                                             \
    void ReadSnapshot(TSnapshot* pSnapshot) override;                                              \
                                                                                                   \
private:                                                                                           \
    template <class TArchive>                                                                      \
    void ExchangeProperties(TArchive* pArchive)

#define TAV_DECLARE_FIELDS_WITH_SNAPSHOT()                                                         \
    TAV_DECLARE_FIELDS();                                                                          \
    template <class TArchive>                                                                      \
    void ExchangeSnapshot(TArchive* pArchive)

#define TAV_IMPLEMENT_FIELDS(TClass, TBase) TAV_IMPLEMENT_FIELD_LISTS(TClass, TBase, ExchangeProperties)
#define TAV_IMPLEMENT_FIELDS_WITH_SNAPSHOT(TClass, TBase) TAV_IMPLEMENT_FIELD_LISTS(TClass, TBase, ExchangeSnapshot)

#define TAV_IMPLEMENT_FIELD_LISTS(TClass, TBase, SnapshotList)                                     \
    void TClass::WriteProperties(IArchiveWriter* pWriter)                                          \
    {                                                                                              \
        TBase::WriteProperties(pWriter);                                                           \
        ExchangeProperties(pWriter);                                                               \
    }                                                                                              \
    void TClass::ReadProperties(IArchiveReader* pReader)                                           \
    {                                                                                              \
        TBase::ReadProperties(pReader);                                                            \
        ExchangeProperties(pReader);                                                               \
    }                                                                                              \
    void TClass::WriteSnapshot(TSnapshot* pSnapshot)                                               \
    {                                                                                              \
        TBase::WriteSnapshot(pSnapshot);                                                           \
        TSnapshotWriting writing{pSnapshot};                                                       \
        SnapshotList(&writing);                                                                    \
    }                                                                                              \
    void TClass::ReadSnapshot(TSnapshot* pSnapshot)                                                \
    {                                                                                              \
        TBase::ReadSnapshot(pSnapshot);                                                            \
        TSnapshotReading reading{pSnapshot};                                                       \
        SnapshotList(&reading);                                                                    \
    }                                                                                              \
    static_assert(std::is_base_of_v<TBase, TClass>, #TClass " must derive from " #TBase)

// TAV_IMPLEMENT_CLASS(TClass, TBase, nPriority, nCount): once, at namespace scope in the class's
// source file. Defines what TAV_DECLARE_CLASS declared and registers, from a static initialiser,
// the factory accessor and the class name's static id. The priority is one of FactoryPriority.h;
// the count chooses the allocation: -1 refused, 0 abstract, 1 heap, more a pool of that many
// entries per block. TAV_IMPLEMENT_CLASS_WITH_TABLES adds the factory's method and field tables.
#define TAV_IMPLEMENT_CLASS(TClass, TBase, nPriority, nCount)                                      \
    TAV_IMPLEMENT_CLASS_WITH_TABLES(TClass, TBase, nPriority, nCount, nullptr, nullptr)

#define TAV_IMPLEMENT_CLASS_WITH_TABLES(TClass, TBase, nPriority, nCount, pMethods, pFields)       \
    IGeneric* TClass::QueryInterface(uint32_t nClassId)                                            \
    {                                                                                              \
        if (nClassId == GetClassId())                                                              \
            return static_cast<IGeneric*>(static_cast<TInstance*>(this));                          \
        return TBase::QueryInterface(nClassId);                                                    \
    }                                                                                              \
    TAV_IMPLEMENT_CLASS_REGISTRATION(TClass, TBase, nPriority, nCount, pMethods, pFields)

// TAV_IMPLEMENT_CLASS_WITH_INTERFACE(TClass, TBase, nPriority, nCount, IInterface): as
// TAV_IMPLEMENT_CLASS, for a class that implements an interface beside its base class: its
// QueryInterface also answers the interface's class id, with the interface part of the object.
#define TAV_IMPLEMENT_CLASS_WITH_INTERFACE(TClass, TBase, nPriority, nCount, IInterface)           \
    IGeneric* TClass::QueryInterface(uint32_t nClassId)                                            \
    {                                                                                              \
        if (nClassId == GetClassId())                                                              \
            return static_cast<IGeneric*>(static_cast<TInstance*>(this));                          \
        if (nClassId == IInterface::GetClassId())                                                  \
            return static_cast<IGeneric*>(static_cast<IInterface*>(this));                         \
        return TBase::QueryInterface(nClassId);                                                    \
    }                                                                                              \
    TAV_IMPLEMENT_CLASS_REGISTRATION(TClass, TBase, nPriority, nCount, nullptr, nullptr)

// Everything of a class's implementation but QueryInterface.
#define TAV_IMPLEMENT_CLASS_REGISTRATION(TClass, TBase, nPriority, nCount, pMethods, pFields)      \
    static_assert(std::is_base_of_v<TBase, TClass>, #TClass " must derive from " #TBase);         \
    static_assert((nCount) <= 0 || !std::is_abstract_v<TClass>, #TClass " is abstract: count 0"); \
    TFactory* TClass::GetFactory()                                                                 \
    {                                                                                              \
        static TFactoryOf<TClass> s_Factory(#TClass, nPriority, nCount, GetFactoryOf<TBase>(), pMethods, pFields); \
        return &s_Factory;                                                                         \
    }                                                                                              \
    TMemberList* TClass::GetMemberList() { return &GetFactory()->GetMemberList(); }                \
    TInstance* TClass::GetInstance() { return this; }                                              \
    TFactory* TClass::GetInstanceFactory() const { return GetFactory(); }                          \
    TAV_REGISTER_FACTORY_ACCESSOR(&TClass::GetFactory);                                            \
    TAV_REGISTER_NAMED_ID(TClass::GetClassId(), #TClass)
