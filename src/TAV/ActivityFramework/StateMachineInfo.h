#pragma once
// The state of a state machine and the handler that it runs. A handler branches on
// nCurrentState, then on the message id; it answers true for what it handles and requests a
// switch by setting nNextState and bChangeState, which the machine performs right after any
// message that the handler answered true for.
#include "TAV/Core/Crc32.h"

#include <cstdint>

class TInstance;
class TStateMachine;
struct TMessage;
struct TStateMachineInfo;

// The state of every new machine. The other state ids are name ids of state names, which the
// owner's source file registers as static ids so that debug output can name them.
inline constexpr uint32_t GLOBAL_STATE = 0;

// TAV_STATE_ID(GAMESTATE_GameInit, "GameInit.GameState") declares the constant
// ID_GAMESTATE_GameInit; TAV_REGISTER_NAMED_ID(ID_GAMESTATE_GameInit, "GameInit.GameState") in one
// source file registers the name.
#define TAV_STATE_ID(Name, pStateName) inline constexpr uint32_t ID_##Name = StaticNameId(pStateName)

using TStateMachineHandler = bool (*)(TStateMachine* pMachine, TStateMachineInfo* pInfo, const TMessage* pMessage);
// A member handler of the owner's class, called on pObject; bound with
// TStateMachine::SetInClassProcessStateMachine.
using TInClassStateMachineHandler = bool (TInstance::*)(TStateMachine* pMachine, TStateMachineInfo* pInfo,
                                                        const TMessage* pMessage);

struct TStateMachineInfo {
    // Used when set, before the member handler.
    TStateMachineHandler pProcessStateMachine = nullptr;
    TInClassStateMachineHandler pInClassProcessStateMachine = nullptr;
    TInstance* pObject = nullptr;
    uint32_t nCurrentState = GLOBAL_STATE;
    uint32_t nNextState = GLOBAL_STATE;
    bool bChangeState = false;
};
