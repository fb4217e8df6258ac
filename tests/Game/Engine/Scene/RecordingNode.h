#pragma once
// A scene node that writes every attach, detach, child-added and child-removed call it gets into
// a shared log, as "<node> added <child>", "<element> attached to <node>" and so on, by name.
#include "Game/Engine/Scene/SceneNode.h"

#include <string>
#include <vector>

class TRecordingNode : public TSceneNode {
    TAV_DECLARE_CLASS(TRecordingNode);

public:
    ~TRecordingNode() override;

    void OnAttached(TSceneNode* pParent) override;
    void OnDetached(TSceneNode* pParent) override;
    void OnChildAdded(TSceneElement* pChild) override;
    void OnChildRemoved(TSceneElement* pChild) override;

    static std::vector<std::string> s_Log;
};
