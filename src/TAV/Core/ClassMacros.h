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
