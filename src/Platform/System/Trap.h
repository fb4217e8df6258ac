#pragma once
// The breakpoint trap that a failed assertion stops in. There is no debugger to stop in here:
// the program carries on (the console's "go on" after the break) or aborts, as configured.
// Tests install a hook that records each trap instead.

namespace Platform {

enum class TrapPolicy { Continue, Abort };

void SetTrapPolicy(TrapPolicy ePolicy);
TrapPolicy GetTrapPolicy();

// Receives the failed expression and the message (empty when none) of each trap.
using TrapHook = void (*)(const char* pExpression, const char* pMessage);

// Installs the hook (nullptr removes it) and answers the previous one. While a hook is
// installed the policy is not applied.
TrapHook SetTrapHook(TrapHook pHook);

void Trap(const char* pExpression, const char* pMessage);

} // namespace Platform
