// The emitter's curves: their default keys and their package form, one list per curve of key
// elements, each a "Time" in 0..1 and a value.
#include "Game/Engine/ParticleSystem/ParticleEmitter.h"

#include "TAV/Design/NamedValue.h"

namespace {

// Reads the keys of one curve's list, in document order, up to the first element that is not
// one of its keys. A key outside 0..1 is passed over; a key without its value is reported.
template <class TValue, class FAdd>
void ReadCurve(IArchiveReader* pReader, const char* pList, const char* pKey, const char* pValue, FAdd&& fnAdd)
{
    if (!pReader->BeginList(pList))
        return;
    while (pReader->BeginMap(pKey)) {
        float fTime = -1.0f;
        if (ReadNamedValue(pReader, "Time", fTime) && fTime >= 0.0f && fTime <= 1.0f) {
            TValue value{};
            if (ReadNamedValue(pReader, pValue, value))
                fnAdd(fTime, value);
            else
                ArchiveError(pReader, "%s at time %g has no %s", pKey, static_cast<double>(fTime), pValue);
        }
        pReader->EndMap();
    }
    pReader->EndList();
}

} // namespace

void TParticleEmitter::SetDefaultKeys()
{
    AddColorKey(0.0f, {1.0f, 1.0f, 1.0f, 1.0f});
    AddColorKey(1.0f, {1.0f, 1.0f, 1.0f, 0.0f});
    for (float fTime : {0.0f, 1.0f}) {
        AddVelocityKey(fTime, 1.0f);
        AddParticleRateKey(fTime, 1.0f);
        AddSizeMultiplierKey(fTime, 1.0f);
        AddVisibilityKey(fTime, 1.0f);
    }
}

void TParticleEmitter::ReadKeys(IArchiveReader* pReader)
{
    ReadCurve<RwRGBAReal>(pReader, "ColorOverTime", "ColorKey", "Color",
                          [this](float fTime, const RwRGBAReal& color) { AddColorKey(fTime, color); });
    ReadCurve<float>(pReader, "VelocityOverTime", "VelocityKey", "Velocity",
                     [this](float fTime, float fValue) { AddVelocityKey(fTime, fValue); });
    ReadCurve<float>(pReader, "ParticleRate", "ParticleRateKey", "Rate",
                     [this](float fTime, float fValue) { AddParticleRateKey(fTime, fValue); });
    ReadCurve<float>(pReader, "SizeMultiplier", "SizeMultiplierKey", "Multiplier",
                     [this](float fTime, float fValue) { AddSizeMultiplierKey(fTime, fValue); });
    ReadCurve<float>(pReader, "Visibility", "VisibilityKey", "Visibility",
                     [this](float fTime, float fValue) { AddVisibilityKey(fTime, fValue); });
}
