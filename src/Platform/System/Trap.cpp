/*
 * Hands each trap to the installed hook or, without one, lets the policy choose between returning
 * to the caller and aborting.
 */
#include "Platform/System/Trap.h"

#include "Platform/System/DebugOutput.h"

#include <cstdlib>

namespace Platform {

namespace {
TrapPolicy g_eTrapPolicy = TrapPolicy::Continue;
TrapHook g_pTrapHook = nullptr;
}

void SetTrapPolicy(TrapPolicy ePolicy) { g_eTrapPolicy = ePolicy; }

TrapPolicy GetTrapPolicy() { return g_eTrapPolicy; }

TrapHook SetTrapHook(TrapHook pHook)
{
    TrapHook pPrevious = g_pTrapHook;
    g_pTrapHook = pHook;
    return pPrevious;
}

void Trap(const char* pExpression, const char* pMessage)
{
    if (g_pTrapHook != nullptr) {
        // Null texts become empty strings, so a hook can read both.
        g_pTrapHook(pExpression != nullptr ? pExpression : "", pMessage != nullptr ? pMessage : "");
        return;
    }
    if (g_eTrapPolicy == TrapPolicy::Abort) {
        DebugOutput("Stopped at a failed assertion.\n");
        // std::abort runs no atexit handlers, so the message goes out before it.
        std::abort();
    }
}

} // namespace Platform
