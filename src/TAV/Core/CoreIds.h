#pragma once
// The class ids that the framework core names itself.
#include "TAV/Core/StaticId.h"

TAV_STATIC_ID(IGeneric);
TAV_STATIC_ID(IRefable);
TAV_STATIC_ID(TInstance);
TAV_STATIC_ID(TFactory);
TAV_STATIC_ID(TEventBase);
TAV_STATIC_ID(IPropertyDesigner);

