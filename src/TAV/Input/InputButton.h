#pragma once
// A digital channel: pressed when a bound control reads anything but 0 (all of them with
// require-all set). Its value stays 0.
#include "TAV/Input/InputChannel.h"

class TInputButton : public TInputChannel {
public:
    void Update(TInputManager* pManager, float fTime) override;
    void SetRequireAll(bool bRequireAll) { m_bRequireAll = bRequireAll; }

private:
    bool m_bRequireAll = false;
};
