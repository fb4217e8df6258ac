#pragma once
// The two tables of named members that a factory publishes besides its properties: the methods
// that delegates may bind and the event fields that field references may name. Each table ends
// with an entry whose name is NULL.
#include <cstddef>

class TInstance;
struct TEventKind;

// A handler method, stored with an erased signature; whoever calls it converts it back to the
// signature of the event it handles.
using TMethod = void (TInstance::*)();

struct TMethodEntry {
    const char* m_pName;
    // The name of the method's signature, which names the kind of event it handles.
    const char* m_pSignature;
    TMethod m_pMethod;
    // The kind of event the method takes (EventKind.h); NULL for an entry that does not say. The
    // erased method cannot tell it: a virtual method's is its slot in the virtual table, which
    // methods of unrelated classes share.
    const TEventKind* m_pKind;
};

struct TFieldEntry {
    const char* m_pName;
    // Stands for the field's event type.
    const void* m_pType;
    // The field's byte offset within an instance of the class.
    size_t m_nOffset;
};
