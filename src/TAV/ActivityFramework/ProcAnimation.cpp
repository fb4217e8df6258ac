/*
 * Supplies empty steps, so a derived class overrides only those it needs.
 */
#include "TAV/ActivityFramework/ProcAnimation.h"

TAV_IMPLEMENT_CLASS(TProcAnimation, TActivity, FACTORY_PRIORITY_ACTIVITY, 8);

void TProcAnimation::Update(float) {}

void TProcAnimation::Apply(RpHAnimHierarchy*) {}
