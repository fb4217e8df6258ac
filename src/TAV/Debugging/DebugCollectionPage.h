#pragma once
// TDebugCollectionPage: a page of the instance browser over one list property of an instance.
// Entered, it holds a page for each element that is an instance, labelled with the element's
// index in the list and its name ("2 - Enemy.Wave1"); it has no Save Object entry.
#include "TAV/Debugging/DebugInstancePage.h"

class IPropertyContainer;

class TDebugCollectionPage : public TDebugInstancePage {
public:
    TDebugCollectionPage(TInstance* pInstance, IPropertyContainer* pContainer)
        : TDebugInstancePage(pInstance), m_pContainer(pContainer)
    {
    }

    void SetExpanded(bool bExpanded) override;
    // "label <Collection>".
    void DrawRow(int32_t nX, int32_t nY, bool bHighlighted, uint32_t nWidth) override;

private:
    IPropertyContainer* m_pContainer;
};
