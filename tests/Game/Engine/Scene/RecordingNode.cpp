/*
 * Scene node that writes a line to one log for each attach, detach, child added or child removed;
 * the log is shared by all such nodes, so it shows the order of calls across them.
 */
#include "RecordingNode.h"

TAV_IMPLEMENT_CLASS(TRecordingNode, TSceneNode, FACTORY_PRIORITY_SCENE_NODE, 1);

std::vector<std::string> TRecordingNode::s_Log;

namespace {

// A node without a name shows as "?", because a std::string must not be built from a null pointer.
std::string NodeName(TInstance* pInstance) { return pInstance->GetName() != nullptr ? pInstance->GetName() : "?"; }

} // namespace

TRecordingNode::~TRecordingNode() = default;

void TRecordingNode::OnAttached(TSceneNode* pParent) { s_Log.push_back(NodeName(this) + " attached to " + NodeName(pParent)); }

void TRecordingNode::OnDetached(TSceneNode* pParent) { s_Log.push_back(NodeName(this) + " detached from " + NodeName(pParent)); }

void TRecordingNode::OnChildAdded(TSceneElement* pChild) { s_Log.push_back(NodeName(this) + " added " + NodeName(pChild)); }

void TRecordingNode::OnChildRemoved(TSceneElement* pChild) { s_Log.push_back(NodeName(this) + " removed " + NodeName(pChild)); }
