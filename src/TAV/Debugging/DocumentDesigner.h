#pragma once
// IDocumentDesigner: an instance that is saved as a document of its own choosing: "Save Object"
// writes it to the designer's file name, with the further instances the designer adds to the
// selection. It is asked for by the class id of "IPropertyDesigner". No class of the game
// answers it yet.
#include "TAV/Core/CoreIds.h"
#include "TAV/Core/Generic.h"
#include "TAV/Core/InstanceMap.h"

class IDocumentDesigner : public IRefable {
public:
    static constexpr uint32_t GetClassId() { return ID_IPropertyDesigner; }

    // The data path of the instance's document, without the "_checkout" that a file that cannot
    // be written gets.
    virtual const char* GetDocumentFileName() = 0;
    virtual void AddToSelection(TInstanceMap* pSelection) = 0;

protected:
    ~IDocumentDesigner() = default;
};
