/*
 * Gives the reflected test classes their factories, each with a priority and a count, and adds a
 * property check, handler tables and one global instance. The tables tie names to members of
 * TTestHandlers and are handed to the macro that implements that class. The global instance is
 * built by its declaration object, in storage which that object holds.
 */
#include "TestClasses.h"

#include "TAV/Core/ErrorReporter.h"
#include "TAV/Core/FastCast.h"
#include "TAV/Core/GlobalInstance.h"

#include <new>

TAV_IMPLEMENT_CLASS(TTestThing, TInstance, FACTORY_PRIORITY_DATA, 1);

void TTestThing::Check(IErrorReporter* pReporter)
{
    // The condition says what must hold: 0 passes, -1 does not.
    TPropertyCheck(pReporter, this).That("Value", m_nValue >= 0, "must not be negative");
}

TAV_IMPLEMENT_CLASS(TTestDerivedThing, TTestThing, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_CLASS(TTestActor, TInstance, FACTORY_PRIORITY_ACTOR, 1);
TAV_IMPLEMENT_CLASS(TTestApp, TInstance, FACTORY_PRIORITY_APPLICATION, 1);
TAV_IMPLEMENT_CLASS(TTestPooled, TInstance, FACTORY_PRIORITY_ACTIVITY, 8);
TAV_IMPLEMENT_CLASS(TTestAbstract, TInstance, FACTORY_PRIORITY_DATA, 0);

namespace {

int s_nPingEventType;

const TMethodEntry s_aHandlerMethods[] = {
    {"OnPing", "MPing", static_cast<TMethod>(&TTestHandlers::OnPing), nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

const TFieldEntry s_aHandlerFields[] = {
    {"PingEvent", &s_nPingEventType, static_cast<size_t>(OffsetOfMember(&TTestHandlers::m_nPingEvent))},
    {nullptr, nullptr, 0},
};

} // namespace

TAV_IMPLEMENT_CLASS_WITH_TABLES(TTestHandlers, TInstance, FACTORY_PRIORITY_DATA, 1, s_aHandlerMethods, s_aHandlerFields);
TAV_IMPLEMENT_CLASS(TTestGlobal, TInstance, FACTORY_PRIORITY_DATA, 1);

namespace {

// The one global instance of TTestGlobal, in context 2.
class TTestGlobalDeclaration final : public TGlobalInstanceDeclaration {
public:
    TTestGlobalDeclaration() : TGlobalInstanceDeclaration(TTestGlobal::GetFactory(), 2) {}

    // Placement new builds the instance inside m_aStorage, so it must not be passed to delete.
    TInstance* Create(uint32_t) override { return ::new (m_aStorage) TTestGlobal; }

private:
    alignas(TTestGlobal) unsigned char m_aStorage[sizeof(TTestGlobal)];
};

TTestGlobalDeclaration s_GlobalDeclaration;

} // namespace
