#pragma once
// The console level of the system layer. Opening and closing have nothing to do on this console.
#include <string>

void PLSysOpen();
void PLSysClose();

// The full data path of a name: a leading ".", "/", "\" and ":" are dropped (each once, in that
// order), "D:\Data\" is put in front unless the name starts with it, and '/' become '\'.
std::string PLSysGetDataPath(const char* pName);
