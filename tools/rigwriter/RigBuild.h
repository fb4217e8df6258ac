#pragma once
// Kit objects from the text forms: the skinned clump of a rig (a root frame, one frame per joint
// with its node id, the hierarchy on the root joint, one prelit, skinned atomic of the boxes on
// the root frame) and the animation of keys (one leading keyframe per node at time 0, its rest
// pose where the keys give none, then the keys in time order, each linked to its node's keyframe
// before it). The hierarchy and skin plug-ins must be attached.
#include "RigSource.h"

#include "Kits/RenderWare/RpClump.h"
#include "Kits/RenderWare/RtAnim.h"

// NULL with the reason in sError.
RpClump* BuildRigClump(const Rig& rig, std::string& sError);
RtAnimAnimation* BuildRigAnimation(const RigKeys& keys, std::string& sError);
