#pragma once
// Global instances: instances that exist independent of packages, declared by static objects
// that belong to a class's factory. They are created and initialised at start-up (and again
// after a full package load replaces their contexts) and live in the factory's global list; their
// memory stays with their declaration, so a class that declares one answers true to IsGlobal.
#include "TAV/Core/Context.h"

#include <cstdint>

class TFactory;
class TInstance;

class TGlobalInstanceDeclaration {
public:
    // Joins the factory's declarations.
    TGlobalInstanceDeclaration(TFactory* pFactory, uint8_t nContext);
    TGlobalInstanceDeclaration(const TGlobalInstanceDeclaration&) = delete;
    TGlobalInstanceDeclaration& operator=(const TGlobalInstanceDeclaration&) = delete;

    virtual TInstance* Create(uint32_t nCreationArg) = 0;

    TGlobalInstanceDeclaration* GetNext() const { return m_pNext; }
    uint8_t GetContext() const { return m_nContext; }

protected:
    ~TGlobalInstanceDeclaration() = default;

private:
    friend class TFactory;

    TGlobalInstanceDeclaration* m_pNext = nullptr;
    uint8_t m_nContext;
};

// For every factory, first to last: creates the instance of every declaration whose context the
// mask selects and adds it to the factory's global list.
void CreateGlobalInstances(TContextMask nContextMask, uint32_t nCreationArg);
// Initialises every global instance in the mask with the flag.
void InitializeGlobalInstances(TContextMask nContextMask, bool bPropertiesRead);
