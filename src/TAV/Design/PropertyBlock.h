#pragma once
// A class's declared properties, in one block in its source file, one line per property with
// the property's name next to its accessors:
//
//     TAV_PROPERTIES(TClock) {
//         TAV_PROPERTY(REAL, "TimeScale", GetTimeScale, SetTimeScale);
//         TAV_RANGED_PROPERTY(INTEGER, "Count", AtLeast(1), GetCount, SetCount); // ValueRange.h
//         TAV_PROPERTY(TIME, "Time", GetTime);                        // read-only
//         TAV_PROPERTY(POINTER, "Owner", GetOwner, SetOwner);         // accepts what GetOwner returns
//         TAV_POINTER_PROPERTY("Level", ID_TLevel, GetLevel, SetLevel); // accepts the class of the id
//         TAV_REQUIRED_PROPERTY(POINTER, "Target", GetTarget);         // named at load when unset
//         TAV_ENUM_PROPERTY("Mode", s_ModeTable, GetMode, SetMode);
//         TAV_LIST_PROPERTY(TIME, "Intervals", GetIntervals);         // a std::vector<float>&
//         TAV_LIST_PROPERTY(POINTER, "Sides", GetSides);              // a TReferenceList<TSide>&
//         TAV_NODE_LIST_PROPERTY("Children", GetChildren, TActivity, m_ChildNode);
//     }
//
// TAV_PROPERTY's first word names the value type (the EPropertyType without "PROPERTY_"); the
// getter's result and the setter's parameter convert to that type (TVector3 for a vector, an
// enumeration or a narrow number for an integer, a pointer to the accepted class for a
// pointer). Without a setter the property is read-only. The block runs from a static
// initialiser: it builds the class's factory first, and the declarations live until the
// program exits. Within a block, later lines stand first in the member list.
#include "TAV/Core/FactoryOf.h"
#include "TAV/Design/EnumProperty.h"
#include "TAV/Design/ListContainer.h"
#include "TAV/Design/Property.h"
#include "TAV/Design/PropertyAccessor.h"
#include "TAV/Design/PropertyDeclaration.h"
#include "TAV/Design/StlContainer.h"
#include "TAV/Design/StringProperty.h"
#include "TAV/Design/ValueRange.h"
#include "TAV/Design/ValueType.h"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#define TAV_PROPERTIES(TClass)                                                                     \
    namespace {                                                                                    \
    struct TClass##_Properties final : TPropertyBlock<TClass> {                                    \
        TClass##_Properties();                                                                     \
    } s_##TClass##_Properties;                                                                     \
    }                                                                                              \
    TClass##_Properties::TClass##_Properties()

#define TAV_PROPERTY(Type, pName, Get, ...)                                                        \
    Declare<PROPERTY_##Type>(pName, &TOwner::Get __VA_OPT__(, &TOwner::__VA_ARGS__))
// A number whose values the class can use lie in the range (ValueRange.h): packages and the
// debug menu cannot give it others.
#define TAV_RANGED_PROPERTY(Type, pName, range, Get, ...)                                          \
    DeclareRanged<PROPERTY_##Type>(pName, range, &TOwner::Get __VA_OPT__(, &TOwner::__VA_ARGS__))
// A reference or a text the class cannot work without: a package that leaves it unset (missing,
// empty, or naming nothing it can take) is named once at load (RequiredProperties.h), and the
// class stands idle without it.
#define TAV_REQUIRED_PROPERTY(Type, pName, Get, ...)                                               \
    DeclareRequired<PROPERTY_##Type>(pName, &TOwner::Get __VA_OPT__(, &TOwner::__VA_ARGS__))
// For a class that the declaring class knows only by its id: the getter answers a TInstance*.
#define TAV_POINTER_PROPERTY(pName, nClassId, Get, ...)                                            \
    DeclarePointer(pName, nClassId, &TOwner::Get __VA_OPT__(, &TOwner::__VA_ARGS__))
#define TAV_ENUM_PROPERTY(pName, table, Get, ...)                                                  \
    DeclareEnum(pName, table, &TOwner::Get __VA_OPT__(, &TOwner::__VA_ARGS__))
#define TAV_LIST_PROPERTY(ItemType, pName, GetList) DeclareList<PROPERTY_##ItemType>(pName, &TOwner::GetList)
#define TAV_NODE_LIST_PROPERTY(pName, GetList, TItem, Node)                                        \
    DeclareNodeList<TItem, &TItem::Node>(pName, &TOwner::GetList)

// What TAV_PROPERTIES builds on: the block of TClass owns the declarations it makes.
template <class TClass>
class TPropertyBlock {
public:
    TPropertyBlock(const TPropertyBlock&) = delete;
    TPropertyBlock& operator=(const TPropertyBlock&) = delete;

protected:
    using TOwner = TClass;

    TPropertyBlock() : m_pMembers(&GetFactoryOf<TClass>()->GetMemberList()) {}
    ~TPropertyBlock() = default;

    template <EPropertyType eType, class FGet, class FSet = std::nullptr_t>
    void Declare(const char* pName, FGet get, FSet set = nullptr)
    {
        static_assert(eType != PROPERTY_ENUM, "an enumeration is declared with its table");
        using TType = TValueType<eType>;
        if constexpr (eType == PROPERTY_POINTER) {
            using TTarget = std::remove_cv_t<std::remove_pointer_t<std::invoke_result_t<FGet, TClass*>>>;
            DeclarePointer(pName, TTarget::GetClassId(), get, set);
        } else {
            auto pGetter = std::make_unique<TGetterOf<TClass, TType, FGet>>(get);
            auto pSetter = MakeSetter<TType>(set);
            if constexpr (eType == PROPERTY_MATRIX)
                Add<TPropertyDeclaration>(pName, eType, std::move(pGetter), std::move(pSetter));
            else if constexpr (eType == PROPERTY_STRING)
                Add<TStringProperty>(pName, std::move(pGetter), std::move(pSetter));
            else
                Add<TProperty>(pName, eType, std::move(pGetter), std::move(pSetter));
        }
    }

    template <EPropertyType eType, class FGet, class FSet = std::nullptr_t>
    void DeclareRanged(const char* pName, const TValueRange& range, FGet get, FSet set = nullptr)
    {
        static_assert(IsRangedType(eType), "only a number has a range");
        using TType = TValueType<eType>;
        Add<TProperty>(pName, eType, std::make_unique<TGetterOf<TClass, TType, FGet>>(get), MakeSetter<TType>(set),
                       range);
    }

    template <EPropertyType eType, class FGet, class FSet = std::nullptr_t>
    void DeclareRequired(const char* pName, FGet get, FSet set = nullptr)
    {
        static_assert(eType == PROPERTY_POINTER || eType == PROPERTY_STRING, "only a reference or a text can be unset");
        Declare<eType>(pName, get, set);
        m_Declarations.back()->MarkRequired();
    }

    template <class FGet, class FSet = std::nullptr_t>
    void DeclarePointer(const char* pName, uint32_t nClassId, FGet get, FSet set = nullptr)
    {
        using TType = TValueType<PROPERTY_POINTER>;
        Add<TPointerDeclaration>(pName, nClassId, std::make_unique<TGetterOf<TClass, TType, FGet>>(get),
                                 MakeSetter<TType>(set));
    }

    template <class FGet, class FSet = std::nullptr_t>
    void DeclareEnum(const char* pName, const TEnumTable& table, FGet get, FSet set = nullptr)
    {
        using TType = TValueType<PROPERTY_ENUM>;
        Add<TEnumProperty>(pName, table, std::make_unique<TGetterOf<TClass, TType, FGet>>(get, TType{&table}),
                           MakeSetter<TType>(set, TType{&table}));
    }

    // A list in a standard sequence container of instance pointers, times, vectors or strings.
    template <EPropertyType eItemType, class FGetList>
    void DeclareList(const char* pName, FGetList getList)
    {
        static_assert(eItemType == PROPERTY_POINTER || eItemType == PROPERTY_TIME || eItemType == PROPERTY_VECTOR ||
                          eItemType == PROPERTY_STRING,
                      "lists hold instance pointers, times, vectors or strings");
        // An instance that another context's reload destroys must not stay reachable through the
        // list: its entries are registered pointers (TReferenceList), which read as NULL then.
        using TItem = typename std::remove_cvref_t<std::invoke_result_t<FGetList, TClass*>>::value_type;
        static_assert(eItemType != PROPERTY_POINTER || requires(const TItem& item) { item.GetLivePtr(); },
                      "a list of instance pointers holds registered pointers: a TReferenceList");
        Add<TPropertyDeclaration>(pName, eItemType,
                                  std::make_unique<TStlContainer<TClass, TValueType<eItemType>, FGetList>>(getList));
    }

    // A TNodeList of instances of TItem linked through their member pNode.
    template <class TItem, auto pNode, class FGetList>
    void DeclareNodeList(const char* pName, FGetList getList)
    {
        Add<TPropertyDeclaration>(pName, PROPERTY_POINTER,
                                  std::make_unique<TListContainer<TClass, TItem, pNode, FGetList>>(getList));
    }

private:
    template <class TType, class FSet>
    static std::unique_ptr<TPropertySetter> MakeSetter(FSet set, TType type = {})
    {
        if constexpr (std::is_null_pointer_v<FSet>)
            return nullptr;
        else
            return std::make_unique<TSetterOf<TClass, TType, FSet>>(set, type);
    }

    template <class TDeclaration, class... TArgs>
    void Add(TArgs&&... args)
    {
        m_Declarations.push_back(std::make_unique<TDeclaration>(m_pMembers, std::forward<TArgs>(args)...));
    }

    TMemberList* m_pMembers;
    std::vector<std::unique_ptr<TFactoryNode>> m_Declarations;
};
