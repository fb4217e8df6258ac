#include "Game/Main/SceneElements/FlowCameraPoint.h"

#include "Game/Engine/Scene/Bezier.h"
#include "Game/Main/SceneElements/FlowPathFile.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/Matrix.h"

#include <algorithm>

TFlowCameraPoint::TFlowCameraPoint() = default;
TFlowCameraPoint::~TFlowCameraPoint() = default;

void TFlowCameraPoint::Initialize(bool bPropertiesRead)
{
    TActor::Initialize(bPropertiesRead);
    // Read back over itself (a saved point loaded again), the point keeps the path it loaded.
    if (m_pBezier == nullptr)
        Load(bPropertiesRead);
    m_fPosition = 0.0f;
    UpdateSelf(0.0f);
}

void TFlowCameraPoint::Load(bool bPropertiesRead)
{
    if (TAV_ASSERT(m_pBezier == NULL))
        m_pBezier = ReadFlowPathFile(m_sAnimationFilename, bPropertiesRead);
}

void TFlowCameraPoint::UpdateSelf(float fFrameTime)
{
    // Without its path (its package's load or the file's read named why) the point stays put.
    if (m_pBezier != nullptr) {
        m_fPosition = std::max(std::min(m_fPosition, m_pBezier->GetEndTime()), m_pBezier->GetStartTime());
        TMatrix mFrame;
        m_pBezier->GetMatrix(m_fPosition, &mFrame, -1);
        SetLocalTransform(&mFrame);
    }
    TActor::UpdateSelf(fFrameTime);
}
