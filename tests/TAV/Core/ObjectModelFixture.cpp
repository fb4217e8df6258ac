/*
 * Starts and stops the object model around each test, logs the deaths of instances through a hook
 * and prints addresses and ids as fixed-width hex. The log registers itself when constructed and
 * unregisters when destroyed.
 */
#include "ObjectModelFixture.h"

#include "TAV/Core/FactoryRegistry.h"
#include "TAV/Core/Garbage.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/InstanceWalks.h"

#include <cinttypes>
#include <cstdio>

void ObjectModelTest::SetUp()
{
    // Reset before the factories start, so that anything created while they start is numbered
    // alike in every test.
    g_nLastUniqueId = 0;
    g_nCurrentContext = 0;
    CreateAllFactories();
}

void ObjectModelTest::TearDown()
{
    // Must come before TerminateAllFactories, as the checks below still walk the factories and
    // count what is left in them.
    DestroyInstances(ALL_CONTEXTS);
    EXPECT_TRUE(g_GarbageList.IsEmpty());
    for (TFactory::TListIterator it(GetFactoryList()); it.Next();)
        EXPECT_EQ(it.Get()->CountInstances(INSTANCE_LISTS_ALL, ALL_CONTEXTS), 0) << it.Get()->GetName() << " left behind";
    TerminateAllFactories();
    g_nCurrentContext = 0;
}

TDestroyLog::TDestroyLog() : TInstanceHook(0) { Register(); }

TDestroyLog::~TDestroyLog() { Unregister(); }

void TDestroyLog::OnDestroy(TInstance* pInstance) { m_aIds.push_back(pInstance->GetId()); }

std::string AddressText(const void* p)
{
    char sText[32];
    std::snprintf(sText, sizeof(sText), "%016" PRIXPTR, reinterpret_cast<uintptr_t>(p));
    return sText;
}

std::string IdText(uint32_t nId)
{
    char sText[16];
    std::snprintf(sText, sizeof(sText), "%08" PRIx32, nId);
    return sText;
}
