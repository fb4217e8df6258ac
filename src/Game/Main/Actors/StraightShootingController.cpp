/*
 * Answers the state machine's events: entry into the global state requests Aiming, which then
 * accepts entry and update messages without acting on them.
 */
#include "Game/Main/Actors/StraightShootingController.h"

#include "TAV/ActivityFramework/Message.h"

TAV_IMPLEMENT_CLASS(TStraightShootingController, TShootingController, FACTORY_PRIORITY_CONTROLLER, 1);

TAV_REGISTER_STATIC_ID(StraightShootingController_Aiming);
TAV_REGISTER_STATIC_ID(StraightShootingController_Shooting);

bool TStraightShootingController::HandleStateEvent(TStateMachine*, TStateMachineInfo* pInfo,
                                                   const TMessage* pMessage)
{
    switch (pInfo->nCurrentState) {
    case GLOBAL_STATE:
        // Other messages leave the global state unhandled, so Aiming is requested once per entry
        // and not again on updates.
        if (pMessage->nId != MSG_Entry)
            return false;
        pInfo->RequestState(ID_StraightShootingController_Aiming);
        return true;
    case ID_StraightShootingController_Aiming:
        return pMessage->nId == MSG_Entry || pMessage->nId == MSG_Update;
    default:
        return false;
    }
}
