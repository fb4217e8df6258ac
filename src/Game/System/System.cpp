/*
 * Gives callers an open and a close call without the console's header.
 */
#include "Game/System/System.h"

#include "Game/System/Xbox/PLSYS.h"

void SysOpen() { PLSysOpen(); }

void SysClose() { PLSysClose(); }
