#pragma once
// TClumpAsset: a model the game shows, one kit clump read from a model file (".dff") or from a
// stream that is already open (the level's parts), handed out as clones to whoever shows it:
// scene bodies take a clone each and destroy it themselves. "UseShaders" tells the level in
// which pass the model is drawn: the shader passes when set, the plain pass otherwise.
//
// An asset read from a package looks its "Path" up along the package's search paths (the name as
// written, then with ".dff") and loads at once, unless it holds its clump (read back over
// itself, it keeps it); one whose file is not there stays empty, the reader having named the path
// at its line. An asset made by code loads when it is
// initialised with its path set. The clump must have left every world before the asset dies.
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/FixedString.h"
#include "TAV/Core/Instance.h"
#include "Kits/RenderWare/RpClump.h"

struct RwStream;
class IArchiveReader;
class TBoundingSphere;

class TClumpAsset : public TInstance {
    TAV_DECLARE_CLASS(TClumpAsset);
    TAV_DECLARE_FIELDS();

public:
    // Asserts "RpClumpGetWorld(m_pRpClump) == NULL" for a clump that is still in a world.
    ~TClumpAsset() override;

    // Loads when the asset was made by code (false) and has a path but no clump yet.
    void Initialize(bool bPropertiesRead) override;

    // Reads the clump from the file of the path. Each failure asserts ("m_pRpClump == NULL",
    // "!m_sPath.IsEmpty()", "pStream != NULL") and leaves the asset as it was: empty, unless it
    // was loaded before. A file that holds no model, or one that does not read, is told through
    // the reader of a package at the line it stands on, else asserted.
    void Load(IArchiveReader* pReader = nullptr);
    // Reads the clump from a stream standing at the clump chunk's data; the stream stays the
    // caller's. An asset with a path or a clump asserts and reads nothing.
    void ReadFromStream(RwStream* pStream);

    // A clone of the clump, the caller's to destroy; asserts "m_pRpClump != NULL" and answers NULL
    // for an empty asset.
    RpClump* CloneClump() const;
    // The asset's own clump; NULL while it is empty.
    RpClump* GetRpClump() const { return m_pRpClump; }

    bool GetUseShaderPlugin() const { return m_bUseShaderPlugin; }
    void SetUseShaderPlugin(bool bUse) { m_bUseShaderPlugin = bUse; }
    bool GetUseShaders() const { return m_bUseShaders; }
    void SetUseShaders(bool bUse) { m_bUseShaders = bUse; }
    const char* GetPath() const { return m_sPath.GetString(); }
    void SetPath(const char* pPath) { m_sPath.Assign(pPath); }
    // Kept with the other properties; nothing uses it.
    bool GetUseConnectivityData() const { return m_bUseConnectivityData; }
    void SetUseConnectivityData(bool bUse) { m_bUseConnectivityData = bUse; }

private:
    void TellLoadFailure(IArchiveReader* pReader, const char* pWhy) const;
    // Readies every atomic of a clump just read for the game's pipelines.
    void PrepareAtomics();

    bool m_bUseShaderPlugin = true;
    bool m_bUseShaders = false;
    TFixedString<256> m_sPath;
    bool m_bUseConnectivityData = false;
    RpClump* m_pRpClump = nullptr;
};

// Draws the clump's atomics in the clump's order: every one without a light sphere; with one,
// only those whose bounding sphere in world space meets the light's (spheres that only touch do
// not meet). The light sphere is in world space too.
void RenderClump(RpClump* pClump, const TBoundingSphere* pLightSphere);
// Whether the atomic's bounding sphere in world space meets the sphere (also in world space); an
// atomic without geometry has no sphere and meets none.
bool AtomicMeetsSphere(RpAtomic* pAtomic, const TBoundingSphere& sphere);
