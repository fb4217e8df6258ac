#pragma once
// Reflected classes of the framework tests, one per kind of factory the tests need.
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/OwnedPtr.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Core/ReferenceList.h"

// A data class that refers to one instance and to a list of others and owns another; its check
// wants a value that is not negative.
class TTestThing : public TInstance {
    TAV_DECLARE_CLASS(TTestThing);

public:
    void OnPropertiesChanged() override { ++m_nChanges; }
    void Check(IErrorReporter* pReporter) override;

    TRawPtr<TInstance> m_pOther;
    TReferenceList<TInstance> m_Others;
    TOwnedPtr<TInstance> m_pOwned;
    int m_nValue = 0;
    int m_nChanges = 0;
};

// Same priority as its base: it stands before it in the factory list.
class TTestDerivedThing : public TTestThing {
    TAV_DECLARE_CLASS(TTestDerivedThing);

public:
    int m_aExtra[4] = {};
};

class TTestActor : public TInstance {
    TAV_DECLARE_CLASS(TTestActor);
};

class TTestApp : public TInstance {
    TAV_DECLARE_CLASS(TTestApp);

public:
    // Keeps the creation argument that the factory passed.
    explicit TTestApp(uint32_t nCreationArg) : TInstance(nCreationArg), m_nCreationArg(nCreationArg) {}

    uint32_t m_nCreationArg;
};

// Pooled: eight entries per block.
class TTestPooled : public TInstance {
    TAV_DECLARE_CLASS(TTestPooled);

private:
    TTestPooled() = default;
};

// Declared with the count 0: no instances.
class TTestAbstract : public TInstance {
    TAV_DECLARE_CLASS(TTestAbstract);

public:
    virtual void Act() = 0;
};

// Publishes a handler method and an event field.
class TTestHandlers : public TInstance {
    TAV_DECLARE_CLASS(TTestHandlers);

public:
    void OnPing() { ++m_nPings; }

    int m_nPings = 0;
    int m_nPingEvent = 0;
};

// A global instance: its memory belongs to its declaration (TestClasses.cpp).
class TTestGlobal : public TInstance {
    TAV_DECLARE_CLASS(TTestGlobal);

public:
    bool IsGlobal() const override { return true; }
};
