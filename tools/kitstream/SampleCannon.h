#pragma once
// A small jointed model, a cannon: a base that turns about y (joint 1) carrying a barrel that
// pitches about x (joint 2) with a muzzle at its end (joint 3), and a sight beside the barrel
// (joint 4). One skinned atomic on the clump's frame draws the base and the barrel, each box
// following its joint. Its two animations turn the base once round in 2 s ("RotateY") and raise
// the barrel by 45 degrees and back in 1 s ("RotateX"). The stream tests, the fuzz seeds and the
// animation tests use it; the hierarchy and skin plug-ins must be attached.
#include "Kits/RenderWare/RpClump.h"
#include "Kits/RenderWare/RtAnim.h"

enum SampleCannonJoint : int32_t {
    CANNON_BASE = 1,
    CANNON_BARREL = 2,
    CANNON_MUZZLE = 3,
    CANNON_SIGHT = 4,
};

// NULL when out of memory or the plug-ins are not attached.
RpClump* CreateSampleCannon();
RtAnimAnimation* CreateSampleCannonRotateY();
RtAnimAnimation* CreateSampleCannonRotateX();
