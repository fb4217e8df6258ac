/*
 * Registers the static id that IMenuProvidingInstance::GetClassId returns.
 */
#include "TAV/Debugging/MenuProvidingInstance.h"

TAV_REGISTER_STATIC_ID(IMenuProvidingInstance);
