#pragma once
// The system layer: forwards to its console level, PLSysOpen and PLSysClose.

void SysOpen();
void SysClose();
