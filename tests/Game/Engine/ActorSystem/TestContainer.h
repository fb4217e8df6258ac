#pragma once
// A container for the tests: it logs its own step ("P self"), the broadcasts it receives
// ("P begin", "P end", "P render", "P debug", "P reset") and what it hears of its descendants
// ("P heard L+X" when container L got X, "P heard L-X" when L lost it), in the activity log.
#include "Game/Engine/ActorSystem/ActivityContainer.h"

#include <functional>
#include <string>

class TTestContainer : public TActivityContainer {
    TAV_DECLARE_CLASS(TTestContainer);

public:
    void UpdateSelf(float fFrameTime) override;
    void BeginFrame(float fFrameTime) override;
    void EndFrame(float fFrameTime) override;
    void Render() override;
    void RenderDebug() override;
    void Reset() override;
    void OnDescendantAdded(TActivityContainer* pContainer, TActivity* pActivity) override;
    void OnDescendantRemoved(TActivityContainer* pContainer, TActivity* pActivity) override;

    // Runs with each entry that the container logs ("self", "reset", ...), after logging it.
    std::function<void(const std::string& sWhat)> m_fnOnEvent;

private:
    void Log(const std::string& sWhat);
};
