#pragma once
// Start-up and shut-down of the factories and modules, and the search for a factory by name.
// Every class registers its factory accessor from a static initialiser; no factory exists
// before CreateAllFactories calls the accessors (or something calls one directly).
#include "TAV/Core/StaticId.h"

class TFactory;

using TFactoryAccessor = TFactory* (*)();

struct TFactoryAccessorNode {
    TFactoryAccessorNode* m_pNext;
    TFactoryAccessor m_fnAccessor;
};

// Stores the accessor in the node and pushes it at the head of the accessor list.
TFactoryAccessorNode* RegisterFactoryAccessor(TFactoryAccessorNode* pNode, TFactoryAccessor fnAccessor);

// Calls every accessor (a base class's factory comes into being before its derived ones),
// initialises every factory from the first to the last, then every module (the id map first).
void CreateAllFactories();
// Terminates the modules from the last to the first (the id map last), then the factories.
void TerminateAllFactories();

// The factory whose name equals the text exactly, or NULL.
TFactory* FindFactory(const char* pName);
// The class that a data file names, wherever a class name stands in it (an instance element, a
// reference's class, a method's): the factory whose name equals the text in any letter case, or
// NULL. No two classes differ in case alone: a class's id is that of its lower-cased name.
TFactory* FindClassNamed(const char* pName);

#define TAV_REGISTER_FACTORY_ACCESSOR(fnAccessor)                                                  \
    [[maybe_unused]] static TFactoryAccessorNode* const TAV_CONCAT(s_pFactoryAccessorNode_, __COUNTER__) = [] { \
        static TFactoryAccessorNode s_Node;                                                        \
        return RegisterFactoryAccessor(&s_Node, fnAccessor);                                       \
    }()
