#pragma once
// The smallest running object model: factories and modules started for each test, every
// instance the test left behind destroyed afterwards, and the unnamed-id counter back at 0, so
// that tests do not depend on one another.
#include "TAV/Core/Factory.h"
#include "TAV/Core/InstanceHook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class ObjectModelTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    template <class T>
    T* Create(uint32_t nCreationArg = 0)
    {
        return static_cast<T*>(T::GetFactory()->CreateInstance(nCreationArg));
    }

    template <class T>
    T* CreateNamed(const char* pName)
    {
        T* pInstance = Create<T>();
        pInstance->SetName(pName);
        return pInstance;
    }
};

// Records the ids of the instances that die while it lives, in order.
class TDestroyLog final : public TInstanceHook {
public:
    TDestroyLog();
    ~TDestroyLog() override;

    void OnInitialize(TInstance*) override {}
    void OnDestroy(TInstance* pInstance) override;

    std::vector<uint32_t> m_aIds;
};

// An address as messages print it: sixteen upper-case hex digits.
std::string AddressText(const void* p);
// An id as messages print it: eight lower-case hex digits.
std::string IdText(uint32_t nId);
