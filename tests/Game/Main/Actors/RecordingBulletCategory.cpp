/*
 * Each record takes one path: CreateSpawnArgs makes it in the kind m_bStraight selects, and
 * PrepareInstance later copies a homing one's fields into m_aSpawns, in call order.
 */
#include "RecordingBulletCategory.h"

TAV_IMPLEMENT_CLASS(TRecordingBulletCategory, TBulletCategory, FACTORY_PRIORITY_DATA, 1);

TSpawnArgs* TRecordingBulletCategory::CreateSpawnArgs()
{
    if (m_bStraight)
        return new TStraightBulletSpawnArgs;
    return new THomingBulletSpawnArgs;
}

void TRecordingBulletCategory::PrepareInstance(TSpawnArgs& args)
{
    // Throws std::bad_cast for a record that is not homing, before anything is stored.
    const auto& homing = dynamic_cast<const THomingBulletSpawnArgs&>(args);
    m_aSpawns.push_back({homing.pParentSceneElement, homing.pParentActivity, homing.Transform, homing.pTarget,
                         homing.TargetPos, homing.SourcePos});
}
