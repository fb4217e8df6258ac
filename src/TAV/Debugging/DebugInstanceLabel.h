#pragma once
// The text by which the debug menu names an instance: its name, or for an unnamed instance its
// class and id ("TApplication $80000001"). Cut to the buffer.
#include <span>

class TInstance;

void FormatDebugInstanceLabel(const TInstance* pInstance, std::span<char> buffer);
