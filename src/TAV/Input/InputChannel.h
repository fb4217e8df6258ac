#pragma once
// An input channel: the game's view of one logical input, bound to (device index, control id)
// pairs of the input manager. Each update turns their readings into a value and a pressed flag,
// remembering the previous flag so that a fresh press shows. Channels are members of their
// owners, which bind them once and update them once per frame before reading them.
#include "TAV/Core/Array.h"

#include <cstdint>

class TInputManager;

class TInputChannel {
public:
    // Appends a binding; the same pair bound twice counts twice.
    void Bind(uint32_t nDevice, uint32_t nControl);
    int GetBindingCount() const { return m_Controls.GetLength(); }
    // Whether the channel is bound and keys stand in for every device it reads.
    bool IsFromKeyboard(TInputManager* pManager) const;
    // fTime: the frame's elapsed time in seconds.
    virtual void Update(TInputManager* pManager, float fTime) = 0;

    float GetValue() const { return m_fValue; }
    bool IsPressed() const { return m_bPressed; }
    // True at the update where the channel went from released to pressed.
    bool WasPressed() const { return m_bPressed && !m_bPrevPressed; }
    // True at the update where the channel went from pressed to released.
    bool WasReleased() const { return !m_bPressed && m_bPrevPressed; }

    // While held, the channel reads pressed for one interval and released for the next, in turn,
    // so that WasPressed fires again at the start of each pressed stretch.
    void SetRepeat(bool bEnabled, float fInterval);

protected:
    TInputChannel() = default;
    ~TInputChannel() = default;

    // The reading of binding i: 0 when its device index holds no device.
    float ReadBinding(TInputManager* pManager, int i) const;
    // The auto-repeat step after each update.
    void UpdateRepeat(float fTime);

    TArray<uint32_t> m_Controls;
    TArray<uint32_t> m_Devices;
    float m_fThreshold = 0.4f;
    bool m_bRepeat = false;
    float m_fRepeatTime = 0.0f;
    float m_fRepeatInterval = 0.0f;
    bool m_bPressed = false;
    bool m_bPrevPressed = false;
    float m_fValue = 0.0f;
};
