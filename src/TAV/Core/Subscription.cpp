/*
 * Creates and ends the links between handlers and events, in entries taken from a pool that lives
 * from the event module's Initialize to its Terminate. NewSubscription enters a link in both
 * lists, and DeleteSubscription detaches it before the entry returns to the pool.
 */
#include "TAV/Core/Subscription.h"

#include "Kits/RenderWare/RwFreeList.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/EventBase.h"
#include "TAV/Core/EventHandler.h"
#include "TAV/Core/Module.h"

#include <new>

namespace {

// The event module: the owner of the subscription pool.
class TEventModule final : public TModule {
public:
    static constexpr int32_t ENTRIES_PER_BLOCK = 16;
    static constexpr int32_t ALIGNMENT = 16;

    TEventModule() : TModule(0) {}

    void Initialize() override
    {
        // A second Initialize keeps the existing pool, whose entries may be in use.
        if (!TAV_ASSERT(m_pPool == NULL))
            return;
        m_pPool = RwFreeListCreate(sizeof(TSubscription), ENTRIES_PER_BLOCK, ALIGNMENT, 0);
    }

    void Terminate() override
    {
        RwFreeListDestroy(m_pPool);
        m_pPool = nullptr;
    }

    void* Allocate()
    {
        if (!TAV_ASSERT_MSG(m_pPool != NULL, "Subscriptions exist only while the event module runs"))
            return nullptr;
        return RwFreeListAlloc(m_pPool);
    }

    void Free(void* pEntry)
    {
        // After Terminate the pool is gone along with its entries, so a late delete has nothing to
        // give back.
        if (m_pPool != nullptr)
            RwFreeListFree(m_pPool, pEntry);
    }

private:
    RwFreeList* m_pPool = nullptr;
};

TEventModule s_EventModule;

} // namespace

TSubscription* NewSubscription(TEventHandler* pHandler, TEventBase* pEvent)
{
    void* pEntry = s_EventModule.Allocate();
    // Tested before either list is touched, so a failed allocation leaves handler and event
    // unchanged.
    if (pEntry == nullptr)
        return nullptr;
    auto* pSubscription = ::new (pEntry) TSubscription{pHandler, pEvent, {}, {}};
    pHandler->m_Subscriptions.PushFront(&pSubscription->m_HandlerNode);
    pEvent->m_Subscriptions.PushFront(&pSubscription->m_EventNode);
    return pSubscription;
}

void DeleteSubscription(TSubscription* pSubscription)
{
    // Forget receives the subscription while it is still intact, so it must run before the
    // destructor and the release of the entry.
    pSubscription->m_pEvent->Forget(pSubscription);
    pSubscription->~TSubscription();
    s_EventModule.Free(pSubscription);
}
