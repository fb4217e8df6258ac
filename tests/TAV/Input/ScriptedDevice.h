#pragma once
// Input devices and a manager whose readings the test sets: each poll copies the scripted
// values into the controls.
#include "TAV/Input/InputManager.h"

#include <map>

class ScriptedDevice : public TInputDevice {
public:
    explicit ScriptedDevice(int nPort = 0) { m_nPort = nPort; }
    void Close() override {}
    bool IsConnected() override { return true; }
    void BuildControls() override {}
    void Poll() override
    {
        for (int i = 0; i < m_Controls.GetLength(); ++i) {
            auto it = m_Script.find(m_Controls[i].m_nId);
            float fValue = it != m_Script.end() ? it->second : 0.0f;
            m_Controls[i].m_fValue = fValue;
            m_Controls[i].m_bPressed = fValue != 0.0f;
        }
    }

    void Set(uint32_t nId, float fValue) { m_Script[nId] = fValue; }

private:
    std::map<uint32_t, float> m_Script;
};

// Two scripted devices at indices 0 and 1, each with controls 0 .. 3 of the types given.
class ScriptedManager : public TInputManager {
public:
    ScriptedManager()
    {
        for (int nDevice = 0; nDevice < 2; ++nDevice) {
            auto* pDevice = new ScriptedDevice(nDevice);
            pDevice->AddControl(0, CONTROL_TYPE_ANALOG_BUTTON);
            pDevice->AddControl(1, CONTROL_TYPE_ANALOG_BUTTON);
            pDevice->AddControl(2, CONTROL_TYPE_BUTTON);
            pDevice->AddControl(3, CONTROL_TYPE_STICK);
            AddDevice(pDevice);
        }
    }
    ~ScriptedManager() override { Shutdown(); }

    // Sets a reading and polls, as the frame's input update would.
    void Set(uint32_t nDevice, uint32_t nControl, float fValue)
    {
        static_cast<ScriptedDevice*>(GetDevice(nDevice))->Set(nControl, fValue);
        Update(0.0f);
    }
};
