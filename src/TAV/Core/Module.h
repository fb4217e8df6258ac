#pragma once
// A framework service that starts after every factory exists and stops before the factories
// do. Modules stand on one list in descending priority: they are initialised from the first to
// the last and terminated from the last to the first.
#include "TAV/Core/Node.h"

#include <cstdint>

class TModule {
public:
    // Joins the module list by priority; the module leaves it when it dies.
    explicit TModule(int32_t nPriority);
    virtual ~TModule() = default;
    TModule(const TModule&) = delete;
    TModule& operator=(const TModule&) = delete;

    virtual void Initialize() = 0;
    virtual void Terminate() = 0;

private:
    friend void InitializeAllModules();
    friend void TerminateAllModules();

    TPriorityNode m_Node;
};

// Every module, first to last.
void InitializeAllModules();
// Every module, last to first.
void TerminateAllModules();
