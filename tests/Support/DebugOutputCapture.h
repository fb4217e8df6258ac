#pragma once
// Records everything written to the debugger output while it lives, through the output's log
// file, so that a test can compare the text.
#include <string>

namespace TestSupport {

class DebugOutputCapture {
public:
    DebugOutputCapture();
    ~DebugOutputCapture();
    DebugOutputCapture(const DebugOutputCapture&) = delete;
    DebugOutputCapture& operator=(const DebugOutputCapture&) = delete;

    // The text written since the capture began.
    std::string Text() const;

private:
    std::string m_sPath;
};

} // namespace TestSupport
