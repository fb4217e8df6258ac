#pragma once
// TSceneView: the render target of the whole display: a colour raster of the display's size and,
// when the display has a depth buffer, a Z raster of the same size. Cameras draw into rectangles
// of it, their view ports, through windows onto its rasters; several cameras may share one view.
// A view is made from a package and must be initialised before the cameras that use it. The
// windows that cameras hold stay valid whichever of the two dies first: they own no pixels.
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/Instance.h"
#include "Kits/RenderWare/RwCamera.h"
#include "Kits/RenderWare/RwRaster.h"

class TSceneView : public TInstance {
    TAV_DECLARE_CLASS(TSceneView);

public:
    ~TSceneView() override;

    // Makes and clears the rasters of the display's size; asserts "m_pRaster != NULL" and
    // "m_pZRaster != NULL" when the kit gives none.
    void Initialize(bool bPropertiesRead) override;

    // Read from the display mode each time: the screen's aspect, and the display's width over
    // its height.
    float GetScreenAspectRatio() const;
    float GetPixelAspectRatio() const;

    // Gives the camera windows onto the view's rasters, made first when the view is not yet
    // initialised: the rectangle given in fractions of the display, each pixel value truncated
    // toward zero. Asserts "pSubRaster != NULL" when the rectangle is no window onto the view.
    void SetupCamera(RwCamera* pCamera, float fLeft, float fTop, float fWidth, float fHeight);

    RwRaster* GetRaster() const { return m_pRaster; }
    RwRaster* GetZRaster() const { return m_pZRaster; }

private:
    // The rasters of the display's size, made and cleared once.
    void CreateRasters();
    // A new window of the rectangle onto the raster, or NULL.
    static RwRaster* CreateWindow(RwRaster* pRaster, const RwRect& rect);

    RwRaster* m_pRaster = nullptr;
    RwRaster* m_pZRaster = nullptr;
};
