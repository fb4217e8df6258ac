#pragma once
// TDebugDisplay: the framework's on-screen overlay of watched values and recent messages. The
// graphics layer creates, opens, draws and closes the one display; while open it is reachable as
// the module's display (Get), and it watches instance destruction to drop the watches of
// instances that die.
#include "Kits/RenderWare/RtCharset.h"
#include "TAV/Core/Array.h"
#include "TAV/Core/InstanceHook.h"
#include "TAV/Debugging/DebugWatch.h"

#include <cstdint>

class TDebugDisplay : public TInstanceHook {
public:
    static constexpr int MESSAGE_LINES = 10;
    static constexpr int MESSAGE_SIZE = 100; // bytes of a message line, its terminator included

    TDebugDisplay();
    ~TDebugDisplay() override;

    // The open display, or NULL.
    static TDebugDisplay* Get() { return s_pDebugDisplay; }

    // Joins the instance hooks and creates the character set, white on black, half transparent;
    // the character set module must be open.
    void Open();
    // Drops every watch, destroys the character set and leaves the instance hooks.
    void Close();

    // The value is read at every draw. A watch without its name or value is refused.
    void AddWatch(const char* pName, const int* pValue);
    void AddWatch(const char* pName, const float* pValue);
    void AddWatch(const char* pName, const RwV3d* pValue);
    void AddInstanceWatch(TInstance* pInstance, TFactoryNode* pProperty);
    // The first plain watch whose name begins with the text, if any.
    void RemoveWatch(const char* pName);
    int GetWatchCount() const { return m_Watches.GetLength(); }
    const TDebugWatch& GetWatch(int nIndex) const { return m_Watches[nIndex]; }

    // Overwrites the oldest message line; a longer text is cut to the line.
    void AddMessage(const char* pText);
    // The message lines from the oldest (row 0) to the newest; lines not yet written are empty.
    const char* GetMessage(int nRow) const;

    // One line per watch from (nX, nY) down, then "Messages:" and the message lines; each line
    // one character cell high, empty ones included.
    void Draw(int32_t nX, int32_t nY);

    void OnInitialize(TInstance* pInstance) override;
    void OnDestroy(TInstance* pInstance) override;

private:
    void AddPlainWatch(const char* pName, const void* pValue, uint32_t nType);
    void RemoveWatchAt(int nIndex);

    static TDebugDisplay* s_pDebugDisplay;

    TArray<TDebugWatch> m_Watches;
    RtCharset* m_pCharset = nullptr;
    RtCharsetDesc m_CharsetDesc{};
    char m_aMessages[MESSAGE_LINES][MESSAGE_SIZE] = {};
    int m_nNextMessage = 0;
};
