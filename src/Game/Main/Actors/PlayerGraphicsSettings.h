#pragma once
// TPlayerGraphicsSettings: a player's graphics settings: the display gamma. A player profile
// refers to them; nothing in the game applies them yet.
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Instance.h"

class TPlayerGraphicsSettings : public TInstance {
    TAV_DECLARE_CLASS(TPlayerGraphicsSettings);

public:
    float GetGamma() const { return m_fGamma; }
    void SetGamma(float fGamma) { m_fGamma = fGamma; }

    void WriteProperties(IArchiveWriter* pWriter) override;
    void WriteSnapshot(TSnapshot* pSnapshot) override;
    void ReadProperties(IArchiveReader* pReader) override;
    void ReadSnapshot(TSnapshot* pSnapshot) override;

private:
    template <class TArchive>
    void ExchangeProperties(TArchive* pArchive);

    float m_fGamma = 0.75f;
};
