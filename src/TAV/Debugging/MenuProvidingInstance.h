#pragma once
// IMenuProvidingInstance: an instance that brings its own debug-menu entry, which the instance
// browser puts first on the instance's page. No class of the game answers it yet.
#include "TAV/Core/Generic.h"
#include "TAV/Core/StaticId.h"

class TDebugMenuItem;

TAV_STATIC_ID(IMenuProvidingInstance);

class IMenuProvidingInstance : public IRefable {
public:
    static constexpr uint32_t GetClassId() { return ID_IMenuProvidingInstance; }

    // A new item for the instance's page, which the page then owns, or NULL.
    virtual TDebugMenuItem* CreateMenuItem() = 0;

protected:
    ~IMenuProvidingInstance() = default;
};
