#pragma once
// Texts that name instances in messages.
#include <cinttypes>
#include <cstdint>

class TInstance;

// Addresses print as the console printed them: upper-case hex digits, zero-padded to the width
// of a pointer, no prefix of their own.
#define TAV_PRI_ADDR "%016" PRIXPTR
inline uintptr_t AddressValue(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// A name for a "%s": "(null)" for NULL.
inline const char* PrintableName(const char* pName) { return pName != nullptr ? pName : "(null)"; }

// An instance as the person who wrote its package knows it: its name, else its class and id
// ("TEnemyCategory $80000001"), its class alone while it has no id ("TEnemyCategory without ID"),
// or "(null)". The text lives in one of the buffers below: whoever keeps it past the next
// eight descriptions keeps a copy.
const char* LabelInstance(const TInstance* pInstance);

// "(id=0x... name='...' type=... addr=0x...)", or "(null)". The text lives in the next of eight
// rotating buffers, so one message may hold up to eight descriptions.
const char* DescribeInstance(const TInstance* pInstance);
