#pragma once
// The base of every drawn shape: the frame's end point, line and fill, the cached outline paths and
// edit handles, the edge moves the handles use, and the drawn-shape part of the object stream.
#include <cstdint>
#include <vector>

#include "engine/drawing/objects/HandleBase.h"
#include "engine/drawing/objects/TessaryObjectBase.h"
#include "engine/drawing/objects/TessaryPathPoint.h"
#include "engine/drawing/objects/TessaryStyles.h"

namespace tsr {

class TessaryGraphicObjectBase : public TessaryObjectBase {
public:
    explicit TessaryGraphicObjectBase(Object* parent) : TessaryObjectBase(parent) {}
    ~TessaryGraphicObjectBase() override;

    QuilletPosition* GetEnd() const { return m_pEnd.get(); }
    void SetEnd(double x, double y);
    void SetEnd_(double x, double y) override;
    // The frame's size; a shape without an end point has none.
    void GetSize(double* width, double* height) const override;

    TessaryLineStyle* GetLineStyle();
    TessaryFillStyle* GetFillStyle();
    void SetFillType_(int32_t type) { GetFillStyle()->SetFillType_(type); }
    void SetFillColor_(uint32_t rgba) { GetFillStyle()->SetColor_(rgba); }
    int32_t GetShapeType() const { return m_eShapeType; }
    void SetShapeType(int32_t code);
    void SetShapeType_(int32_t code) { m_eShapeType = code; }

    void SetRotation(double radians) override;
    // Setting a flip mirrors the cached outline when the flip changes.
    void SetFlipX(bool flag) override;
    void SetFlipY(bool flag) override;
    void SetFlipX_(bool flag) override;
    void SetFlipY_(bool flag) override;

    // Copies what the mask selects from the source through this shape's writing setters.
    virtual void SetupFromShape(TessaryGraphicObjectBase* source, uint32_t mask);
    void setContent(TessaryObjectBase* target) const override;
    void setContent_(TessaryObjectBase* target) const override;

    const std::vector<Ref<HandleBase>>& GetHandles();
    virtual void SetupHandles();
    void SetupFrameHandles();
    // Parameter handles are tried before the frame handles.
    HandleBase* GetHandleAtPosition(double x, double y, double tolerance);
    // Drops the handle list; the next GetHandles builds it again.
    void ResetHandles() { m_pHandles.clear(); }

    const TessaryPathList& GetPaths();
    void ResetPaths() {
        m_pPaths.clear();
        m_bPathsBuilt = false;
    }
    // The preset's outline for this frame, with the preset's default adjust points.
    TessaryPathList GetPrimitivePaths(const String* presetName) const;
    // The preset's outline with one adjust value, limited by the preset to 0 ... 1.
    TessaryPathList GetPrimitivePaths1(const String* presetName, double value) const;
    // height / width, or 0 for a frame without width or height: outlines of a flat frame stay
    // finite.
    double GetAspectRatio() const;

    // Move one edge of the frame given in x1 ... y2 to v; when it passes the opposite edge the two
    // change places and crossed (when given) is set. A rotated frame is then shifted so that the
    // unmoved edge stays in place on the page. Nothing is stored in the shape.
    virtual void SetLeftPosition(double v, double& x1, double& y1, double& x2, double& y2, bool* crossed);
    virtual void SetRightPosition(double v, double& x1, double& y1, double& x2, double& y2, bool* crossed);
    virtual void SetTopPosition(double v, double& x1, double& y1, double& x2, double& y2, bool* crossed);
    virtual void SetBottomPosition(double v, double& x1, double& y1, double& x2, double& y2, bool* crossed);
    void AdjustForLeftRightChangeWhileRotated(double oldCentre, double& x1, double& y1, double& x2, double& y2) const;
    void AdjustForTopBottomChangeWhileRotated(double oldCentre, double& x1, double& y1, double& x2, double& y2) const;

    uint32_t GetLength() const override;
    bool Read(BaseBinaryInputStream* stream, Object* context) override;
    bool Write(BaseBinaryOutputStream* stream, Object* context) const override;

    Ref<QuilletPosition> m_pEnd;
    std::vector<Ref<HandleBase>> m_pHandles;
    bool m_bMaintainAspectRatio = false;
    Ref<TessaryLineStyle> m_pLineStyle;
    Ref<TessaryFillStyle> m_pFillStyle;
    TessaryPathList m_pPaths;
    int32_t m_eShapeType = 0;
    double m_dTextRotation = 0;
    bool m_bBackground_ = false;

protected:
    // Builds the outline of the unflipped frame into m_pPaths; the base builds nothing.
    virtual void DoSetupPaths() {}
    void FlipPaths();

private:
    bool m_bPathsBuilt = false;
};

}  // namespace tsr
