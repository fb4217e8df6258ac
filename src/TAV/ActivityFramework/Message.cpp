/*
 * Builds a message on its own stack and runs the receiver's handler before returning, so nothing
 * is queued.
 */
#include "TAV/ActivityFramework/Message.h"

#include "TAV/ActivityFramework/MessageReceiver.h"

bool DeliverMessage(uint32_t nId, IMessageReceiver* pSender, IMessageReceiver* pReceiver, void* pParam, uint32_t nParam)
{
    const TMessage message(nId, pSender, pReceiver, pParam, nParam);
    if (pReceiver == nullptr)
        return false;
    pReceiver->HandleMessage(message);
    return true;
}
