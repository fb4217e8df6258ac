#include "Game/Main/Actors/CannonNames.h"

TCannonNames::TCannonNames(const std::string& sKind)
    : m_asNames{"STATE_" + sKind + "_Starting",
                "STATE_" + sKind + "_Ending",
                "STATE_" + sKind + "_IdleSequence",
                "STATE_" + sKind + "_AimSequence",
                "STATE_" + sKind + "_FireSequence",
                sKind + "_BasePosture.animdesc",
                sKind + "_RotateX.animdesc",
                sKind + "_RotateZ.animdesc",
                sKind + "_Firing.animdesc",
                sKind + "_HELP_Rotation.JointAsset",
                sKind + "_HELPATT_BulletSpawner.JointAsset",
                sKind + "_HELP_Root.JointAsset"}
{
    for (size_t i = 0; i < m_asNames.size(); ++i)
        RegisterStaticId(&m_aNodes[i], m_asNames[i].c_str(), StaticNameId(m_asNames[i]));
}
