#include "RecordingNode.h"

TAV_IMPLEMENT_CLASS(TRecordingNode, TSceneNode, FACTORY_PRIORITY_SCENE_NODE, 1);

std::vector<std::string> TRecordingNode::s_Log;

namespace {

std::string NameOf(TInstance* pInstance) { return pInstance->GetName() != nullptr ? pInstance->GetName() : "?"; }

} // namespace

TRecordingNode::~TRecordingNode() = default;

void TRecordingNode::OnAttached(TSceneNode* pParent) { s_Log.push_back(NameOf(this) + " attached to " + NameOf(pParent)); }

void TRecordingNode::OnDetached(TSceneNode* pParent) { s_Log.push_back(NameOf(this) + " detached from " + NameOf(pParent)); }

void TRecordingNode::OnChildAdded(TSceneElement* pChild) { s_Log.push_back(NameOf(this) + " added " + NameOf(pChild)); }

void TRecordingNode::OnChildRemoved(TSceneElement* pChild) { s_Log.push_back(NameOf(this) + " removed " + NameOf(pChild)); }
