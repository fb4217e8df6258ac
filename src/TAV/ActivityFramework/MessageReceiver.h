#pragma once
// The receiver side of messages: every activity is one. Registered pointers to a receiver link
// to the instance that GetInstance answers.
#include "TAV/Core/Generic.h"
#include "TAV/Core/StaticId.h"

struct TMessage;

TAV_STATIC_ID(IMessageReceiver);

class IMessageReceiver : public IRefable {
public:
    static constexpr uint32_t GetClassId() { return ID_IMessageReceiver; }

    // True when the message was handled. The message lives on its sender's stack and is valid
    // only during the call.
    virtual bool HandleMessage(const TMessage& message) = 0;

protected:
    ~IMessageReceiver() = default;
};
