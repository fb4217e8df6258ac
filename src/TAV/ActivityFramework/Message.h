#pragma once
// The message record that activities send each other, and the one function that delivers it.
// Every builder takes the pointer parameter before the integer one.
#include <cstdint>

class IMessageReceiver;

// The ids that the system sends. Animations also send the ids that their time events carry.
inline constexpr uint32_t MSG_Entry = 1;             // a state machine enters a state
inline constexpr uint32_t MSG_Exit = 2;              // a state machine leaves its state
inline constexpr uint32_t MSG_Update = 3;            // pParam: the frame time (float, seconds)
inline constexpr uint32_t MSG_Finished = 4;          // the sender has finished
inline constexpr uint32_t MSG_AnimationEnd = 5;      // an animation reached its end
inline constexpr uint32_t MSG_AnimationStart = 6;    // an animation playing backwards passed its start
inline constexpr uint32_t MSG_AnimationReleased = 7; // pParam: the animation that a mixer dropped

struct TMessage {
    TMessage(uint32_t nMessageId, IMessageReceiver* pFrom, IMessageReceiver* pTo, void* pParameter = nullptr,
             uint32_t nParameter = 0)
        : nId(nMessageId), pSender(pFrom), pReceiver(pTo), nParam(nParameter), pParam(pParameter)
    {
    }

    uint32_t nId;
    // NULL when the sender names none.
    IMessageReceiver* pSender;
    // The addressee; it stays the same while the message is offered on to sub-activities.
    IMessageReceiver* pReceiver;
    uint32_t nParam;
    void* pParam;
};

// Hands the message to the receiver's HandleMessage. False only when there is no receiver: a
// receiver that leaves the message unhandled still counts as delivered.
bool DeliverMessage(uint32_t nId, IMessageReceiver* pSender, IMessageReceiver* pReceiver, void* pParam = nullptr,
                    uint32_t nParam = 0);
