#include "Game/Main/SceneElements/FlowCameraPoint.h"

#include "Game/Engine/Scene/Bezier.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/Matrix.h"
#include "TAV/Core/PathResolver.h"

#include <algorithm>
#include <cstring>

TFlowCameraPoint::TFlowCameraPoint() = default;
TFlowCameraPoint::~TFlowCameraPoint() = default;

void TFlowCameraPoint::Initialize(bool bPropertiesRead)
{
    TActor::Initialize(bPropertiesRead);
    Load();
    m_fPosition = 0.0f;
    UpdateSelf(0.0f);
}

void TFlowCameraPoint::Load()
{
    if (!TAV_ASSERT(m_pBezier == NULL) || !TAV_ASSERT(strcmp(m_sAnimationFilename, "notset") != 0))
        return;
    auto pBezier = std::make_unique<TBezier>();
    const bool bLoaded = pBezier->Load(TFixedString<256>(GetDataPath(m_sAnimationFilename)));
    if (!TAV_ASSERT_MSG(bLoaded != false,
                        FormatAssertMessage("The path file \"%s\" cannot be read", m_sAnimationFilename.GetString())))
        return;
    m_pBezier = std::move(pBezier);
}

void TFlowCameraPoint::UpdateSelf(float fFrameTime)
{
    if (TAV_ASSERT(m_pBezier != NULL)) {
        m_fPosition = std::max(std::min(m_fPosition, m_pBezier->GetEndTime()), m_pBezier->GetStartTime());
        TMatrix mFrame;
        m_pBezier->GetMatrix(m_fPosition, &mFrame, -1);
        SetLocalTransform(&mFrame);
    }
    TActor::UpdateSelf(fFrameTime);
}
