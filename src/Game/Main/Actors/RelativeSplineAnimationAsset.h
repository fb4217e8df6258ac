#pragma once
// TRelativeSplineAnimationAsset: a path for a world enemy, read from a bezier animation file. The
// path's points lie in the frame of the flow turtle and its key times are flow animation times,
// so a world enemy that follows it travels beside the game plane. The file, named by
// "AnimationFilename" (a data path), is read once when the asset is initialised; the asset owns
// the path until it dies. A new name after that does not read the path again.
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/FixedString.h"
#include "TAV/Core/Instance.h"

#include <memory>

class TBezier;

class TRelativeSplineAnimationAsset : public TInstance {
    TAV_DECLARE_CLASS(TRelativeSplineAnimationAsset);
    // "AnimationFilename".
    TAV_DECLARE_FIELDS();

public:
    TRelativeSplineAnimationAsset();
    ~TRelativeSplineAnimationAsset() override;

    // The base's, then Load, once: initialised again (read back over itself), it keeps its path.
    void Initialize(bool bPropertiesRead) override;
    // Reads the path file. Asserts a path already read, and a file that cannot be read whole as
    // ReadFlowPathFile tells; a name left at "notset" was named as the package loaded. There is no
    // path then.
    void Load(bool bPropertiesRead);

    // The path read at initialisation; NULL before, or when it could not be read.
    TBezier* GetBezier() const { return m_pBezier.get(); }

    const char* GetAnimationFilename() const { return m_sAnimationFilename; }
    // A name of 256 characters or more is refused with an assertion; the name stays as it was.
    void SetAnimationFilename(const char* pFilename);

private:
    TFixedString<256> m_sAnimationFilename;
    std::unique_ptr<TBezier> m_pBezier;
};
