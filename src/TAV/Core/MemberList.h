#pragma once
// The member declarations of one class (its reflected properties), inside its factory. New
// declarations go in front; a walk that reaches the end of a class's own nodes continues with
// the member list of its base class, so a class's members come before its bases' members.
class TFactoryNode;

struct TMemberList {
    // The base class's list; NULL for TInstance.
    TMemberList* m_pParentList = nullptr;
    TFactoryNode* m_pFirst = nullptr;
};
