#pragma once
// The text forms of jointed models and their animations, one statement a line ('#' starts a
// comment):
//
// A rig (".rig"): the joint tree and the boxes that the joints carry.
//     joint ID NAME PARENT X Y Z        a joint with its node id, placed in its parent ("-": none,
//                                       for the one root joint); parents come before children
//     box BONES X0 Y0 Z0 X1 Y1 Z1 R G B  a box between two corners in the model's space, coloured;
//                                       BONES is NAME or up to four NAME:WEIGHT joined by ','
//
// Keys (".keys"): an animation of a rig's joints.
//     rig FILE                          the rig, relative to the keys file
//     duration SECONDS
//     key NAME TIME AX AY AZ ANGLE [X Y Z]  the joint turned by ANGLE degrees about the axis, at
//                                       its place in the rig or at the one given
//
// Every fault is reported as "FILE:LINE: message".
#include "Kits/RenderWare/RwColor.h"
#include "Kits/RenderWare/RwVector.h"

#include <string>
#include <vector>

struct RigJoint {
    int32_t nID;
    std::string sName;
    int nParent; // index of the parent joint, -1 for the root
    RwV3d place;
};

struct RigBone {
    int nJoint;
    float fWeight;
};

struct RigBox {
    std::vector<RigBone> bones;
    RwV3d low;
    RwV3d high;
    RwRGBA colour;
};

struct Rig {
    std::vector<RigJoint> joints;
    std::vector<RigBox> boxes;
};

struct RigKey {
    int nJoint;
    float fTime;
    RwV3d axis;
    float fAngle;
    RwV3d place;
};

struct RigKeys {
    Rig rig;
    float fDuration = 0.0f;
    std::vector<RigKey> keys;
};

// False with the fault in sError.
bool ReadRig(const std::string& sPath, Rig& rig, std::string& sError);
bool ReadRigKeys(const std::string& sPath, RigKeys& keys, std::string& sError);
