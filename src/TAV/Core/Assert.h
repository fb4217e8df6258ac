#pragma once
// The framework's assertion handler. Every failed precondition of the system is one call of
// AssertFailed with the source file, the line, the text of the failed expression and an optional
// message; the handler prints the failure on the debugger output, stops at the platform's trap
// and answers false, and the caller carries on after the failed check.
#include <cstddef> // NULL, which the checked expressions name

extern bool g_bInAssertion; // true while the handler runs; assertions raised meanwhile are dropped

// Answers false. A NULL message prints as an empty one.
bool AssertFailed(const char* pFile, int nLine, const char* pExpression, const char* pMessage);

// Formats an assertion message into one shared buffer (1024 characters, longer texts are cut);
// each call overwrites the previous message.
const char* FormatAssertMessage(const char* pFormat, ...) __attribute__((format(printf, 1, 2)));

// The message of an assertion is built only once the assertion has failed, inside the handler:
// an assertion that the message itself raises is dropped and only the first failure is printed.
template <class FMessage>
bool AssertFailedWithMessage(const char* pFile, int nLine, const char* pExpression, FMessage fnMessage)
{
    if (g_bInAssertion)
        return false;
    g_bInAssertion = true;
    const char* pMessage = fnMessage();
    g_bInAssertion = false;
    return AssertFailed(pFile, nLine, pExpression, pMessage);
}

// TAV_ASSERT(expression) and TAV_ASSERT_MSG(expression, message) evaluate the expression once and
// call the handler only when it is false. Both are expressions with the truth of the check, so
// that a caller can leave where carrying on would do harm:
//     if (!TAV_ASSERT(pNode != NULL)) return;
// The message is a text expression, typically FormatAssertMessage(...), evaluated only on failure.
#define TAV_ASSERT(expression) \
    (static_cast<bool>(expression) ? true : AssertFailed(__FILE__, __LINE__, #expression, nullptr))

#define TAV_ASSERT_MSG(expression, message)                                                   \
    (static_cast<bool>(expression)                                                            \
         ? true                                                                               \
         : AssertFailedWithMessage(__FILE__, __LINE__, #expression,                           \
                                   [&]() -> const char* { return (message); }))
