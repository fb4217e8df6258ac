#pragma once
// Static name ids: constants of the program, each registered once by a static initialiser so
// that the id map can name it from start-up on.
//
//   TAV_STATIC_ID(TSceneNode);            in a header: the constant ID_TSceneNode
//   TAV_REGISTER_STATIC_ID(TSceneNode);   in one source file: its registration
//   TAV_REGISTER_NAMED_ID(nId, "Name");   a registration for a name that is no identifier
#include "TAV/Core/Crc32.h"

#include <cstdint>

struct TStaticIdNode {
    TStaticIdNode* m_pNext;
    const char* m_pName;
    uint32_t m_nId;
};

// Stores the name and the id in the node and pushes it at the head of the static-id list. Node
// and name are static data that live as long as the program.
TStaticIdNode* RegisterStaticId(TStaticIdNode* pNode, const char* pName, uint32_t nId);

// The head of the static-id list: the registrations in reverse order of the static initialisers.
const TStaticIdNode* GetStaticIds();

// The registrations' variables are numbered by __COUNTER__, not __LINE__: a unity build compiles
// several source files as one, where two registrations may stand on the same line of their files.
#define TAV_CONCAT_INNER(a, b) a##b
#define TAV_CONCAT(a, b) TAV_CONCAT_INNER(a, b)

#define TAV_STATIC_ID(Name) inline constexpr uint32_t ID_##Name = StaticNameId(#Name)

#define TAV_REGISTER_NAMED_ID(nId, pName)                                                          \
    [[maybe_unused]] static TStaticIdNode* const TAV_CONCAT(s_pStaticIdNode_, __COUNTER__) = [] {    \
        static TStaticIdNode s_Node;                                                               \
        return RegisterStaticId(&s_Node, pName, nId);                                              \
    }()

#define TAV_REGISTER_STATIC_ID(Name) TAV_REGISTER_NAMED_ID(ID_##Name, #Name)
