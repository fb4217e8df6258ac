#pragma once
// The kit's debug messages. Every message goes to one handler with its type; without a handler
// of the caller's the text is printed on the debugger output. Messages never stop the program.

enum RwDebugType {
    rwDEBUGASSERT = 1,
    rwDEBUGERROR = 2,
    rwDEBUGMESSAGE = 3,
    rwDEBUGTRACE = 4,
};

using RwDebugHandler = void (*)(RwDebugType eType, const char* pText);

// Installs the handler (NULL: print) and answers the previous one.
RwDebugHandler RwDebugSetHandler(RwDebugHandler pHandler);

// Sends "function: text" to the handler; the text is printf-formatted.
void RwDebugSendMessage(RwDebugType eType, const char* pFunction, const char* pFormat, ...)
    __attribute__((format(printf, 3, 4)));
