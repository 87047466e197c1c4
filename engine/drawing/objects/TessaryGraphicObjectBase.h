#pragma once
// The base of every drawn shape: the frame's end point, line and fill, the cached outline paths and
// edit handles, the edge moves the handles use, and the drawn-shape part of the object stream.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/drawing/objects/HandleBase.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryObjectBase.h"
#include "engine/drawing/objects/TessaryPathPoint.h"
#include "engine/drawing/objects/TessaryPictureStyles.h"
#include "engine/drawing/objects/TessaryStyles.h"

namespace tsr {

class DocumentIterator1;
class OfficeArtSpContainer;
class TessaryAdjusmentPoint;
class XMLTag;
using TessaryAdjusmentPointList = std::vector<Ref<TessaryAdjusmentPoint>>;

class TessaryGraphicObjectBase : public TessaryObjectBase {
public:
    explicit TessaryGraphicObjectBase(Object* parent) : TessaryObjectBase(parent) {}
    ~TessaryGraphicObjectBase() override;

    // Made as (0, 0) when missing.
    QuilletPosition* GetEnd();
    // The writing setters of the frame report the anchor box the binary formats keep for a
    // rotated shape (ShapeHelper::ActualToRotatedLocation) after storing the new corner.
    void SetPosition(double x, double y) override;
    void SetEnd(double x, double y);
    void SetEnd_(double x, double y) override;
    // The frame's size; a missing corner counts as (0, 0) and is not made.
    void GetSize(double* width, double* height) const override;
    void SetSize(double width, double height) override;

    // Each style and info holder is made with this shape as owner on first request.
    TessaryLineStyle* GetLineStyle();
    TessaryFillStyle* GetFillStyle();
    TessaryShadowStyle* GetShadowStyle();
    TessaryEdgeStyle* GetEdgeStyle();
    TessaryReflectionStyle* GetReflectionStyle();
    Tessary3DFormatStyle* Get3DFormatStyle();
    Tessary3DRotationStyle* Get3DRotationStyle();
    TessaryAdjustPictureStyle* GetAdjustPictureStyle();
    TessaryArtisticFiltersStyle* GetArtisticFiltersStyle();
    TessaryCropInfo* GetCropInfo();
    TessaryTextBoxInfo* GetTextBoxInfo();
    TessaryAltTextInfo* GetAltTextInfo();
    // The block of the seldom used holders, made empty when missing.
    struct RareHolders;
    RareHolders& GetRareHolders();
    int32_t GetShapeType() const { return m_eShapeType; }
    // The placeholder role on a slide layout, 0 for an ordinary shape.
    void SetShapeType(int32_t role);
    void SetShapeType_(int32_t role) { m_eShapeType = role; }

    // The document is told the angle as given, before it is normalised and stored.
    void SetRotation(double radians) override;
    void SetFlipX(bool flag) override;
    void SetFlipY(bool flag) override;
    // A change of flip mirrors the cached outline before the flag is stored.
    void SetFlipX_(bool flag) override;
    void SetFlipY_(bool flag) override;
    double GetTextRotation() const { return m_angTextRotation; }
    // Stored in [-pi, pi) like the shape's rotation; a non-finite angle is stored as 0.
    void SetTextRotation_(double radians);

    // The text inside the shape; with create, a shape without text first gets one centred paragraph
    // holding one 22-point run. The caller holds its own reference.
    Ref<TessaryDocumentObject> GetEmbeddedText(bool create);
    // The application's name for GetEmbeddedText (Classes/TsrAdaptors.cpp).
    Ref<TessaryDocumentObject> embeddedText(bool create);
    // Set on every run of the shape's text; a shape without text is left without.
    void SetTextBold_(bool bold);
    void SetTextItalic_(bool italic);
    void SetTextColor_(uint32_t rgba);

    // Shortcuts to the line and fill styles. The plain forms take the engine's client colour and
    // go through the styles' writing setters; the forms ending in an underscore take 0xRRGGBBAA and
    // only store. The styles keep the colour opaque and the alpha byte as their opacity.
    void SetLineStyles(uint32_t clientColor, double thickness, int32_t dashStyle);
    void SetLineStyles_(uint32_t rgba, double thickness, int32_t dashStyle);
    void SetHasLine(bool flag) { GetLineStyle()->SetHasLine(flag); }
    void SetHasLine_(bool flag) { GetLineStyle()->SetHasLine_(flag); }
    void SetLineStyle(int32_t dashStyle) { GetLineStyle()->SetStyle(dashStyle); }
    void SetLineStyle_(int32_t dashStyle) { GetLineStyle()->SetStyle_(dashStyle); }
    void SetLineColor(uint32_t clientColor);
    void SetLineColor_(uint32_t rgba) { GetLineStyle()->SetColor_(rgba); }
    void SetLineColorWithOpacity_(uint32_t rgba);
    void SetLineThickness(double points);
    void SetLineThickness_(double points) { GetLineStyle()->SetThickness_(points); }
    void SetLineOpacity(double opacity);
    void SetLineOpacity_(double opacity) { GetLineStyle()->SetOpacity_(opacity); }
    // Also makes the fill solid.
    void SetFillColor(uint32_t clientColor);
    void SetFillColor_(uint32_t rgba);
    void SetFillColorWithOpacity_(uint32_t rgba);
    void SetFillOpacity(double opacity);
    void SetFillOpacity_(double opacity) { GetFillStyle()->SetOpacity_(opacity); }
    void SetFillType_(int32_t type) { GetFillStyle()->SetFillType_(type); }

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

    // The cached outline, built by SetupPaths on first request; empty when the class draws none.
    const TessaryPathList& GetPaths();
    // Builds the outline of the unflipped frame afresh, then mirrors it by the current flips.
    void SetupPaths();
    void FlipPaths() { DoFlipPaths(m_bFlipX, m_bFlipY); }
    // Drops the outline; the next GetPaths builds it again.
    void ResetPaths() {
        m_pPaths.clear();
        m_bPathsBuilt = false;
    }
    // A new empty path at the end of the outline, for a reader that draws a shape's own geometry;
    // the outline then counts as built, so GetPaths keeps what the reader drew.
    TessaryPath* CreatePath();
    // Mirrors every point of the cached outline; nothing when neither flag is set.
    void DoFlipPaths(bool flipX, bool flipY);
    // A copy of each cached path, for a copied shape; empty when no outline is cached.
    TessaryPathList copyPaths() const { return copyPathList(m_pPaths); }
    static TessaryPathList copyPathList(const TessaryPathList& paths);
    // The preset's outline for this frame, with this shape's adjust points for it.
    TessaryPathList GetPrimitivePaths(const String* presetName) const;
    // The preset's outline with one adjust value, limited by the preset to 0 ... 1.
    TessaryPathList GetPrimitivePaths1(const String* presetName, double value) const;
    // The preset's default adjust points at this frame's ratio; a shape that keeps adjust values
    // of its own answers those.
    virtual TessaryAdjusmentPointList GetAdjustmentPoints(const String* presetName) const;
    // height / width, or 0 for a frame without width or height: outlines of a flat frame stay
    // finite.
    double GetAspectRatio() const;

    // Move one edge of the frame given as left, top, right, bottom to v; when it passes the
    // opposite edge the two change places and flipped (when given) is set. A rotated frame is then
    // shifted so that the unmoved edge stays in place on the page. The moved edge and its opposite
    // must be given; the other two may be absent and are then left out of that shift. Nothing is
    // stored in the shape.
    virtual void SetLeftPosition(double v, double* left, double* top, double* right, double* bottom, bool* flipped);
    virtual void SetRightPosition(double v, double* left, double* top, double* right, double* bottom, bool* flipped);
    virtual void SetTopPosition(double v, double* left, double* top, double* right, double* bottom, bool* flipped);
    virtual void SetBottomPosition(double v, double* left, double* top, double* right, double* bottom, bool* flipped);
    void AdjustForLeftRightChangeWhileRotated(double oldCentre, double* left, double* top, double* right,
                                              double* bottom) const;
    void AdjustForTopBottomChangeWhileRotated(double oldCentre, double* left, double* top, double* right,
                                              double* bottom) const;

    uint32_t GetLength() const override;
    bool Read(BaseBinaryInputStream* stream, Object* context) override;
    bool Write(BaseBinaryOutputStream* stream, Object* context) const override;

    InlineMember<QuilletPosition> m_pEnd;
    std::vector<Ref<HandleBase>> m_pHandles;
    // Nearly every shape read has a line and a fill: they are kept inside the shape like the corners.
    InlineMember<TessaryLineStyle> m_pLineStyle;
    InlineMember<TessaryFillStyle> m_pFillStyle;
    // The holders that shapes read from files seldom have, in one block made with the first of them:
    // ten empty references in every shape cost it their room, and each its check when it is dropped.
    struct RareHolders {
        Ref<TessaryShadowStyle> m_pShadowStyle;
        Ref<TessaryEdgeStyle> m_pEdgeStyle;
        Ref<TessaryReflectionStyle> m_pReflectionStyle;
        Ref<Tessary3DFormatStyle> m_p3DFormatStyle;
        Ref<Tessary3DRotationStyle> m_p3DRotationStyle;
        Ref<TessaryAdjustPictureStyle> m_pAdjustPictureStyle;
        Ref<TessaryArtisticFiltersStyle> m_pArtisticFiltersStyle;
        Ref<TessaryCropInfo> m_pCropInfo;
        Ref<TessaryTextBoxInfo> m_pTextBoxInfo;
        Ref<TessaryAltTextInfo> m_pAltTextInfo;
    };
    std::unique_ptr<RareHolders> m_pRareHolders;
    Ref<TessaryDocumentObject> m_pEmbeddedText;
    TessaryPathList m_pPaths;
    // The flags share the word of the role, so that a shape with its line and corners inside it
    // stays within the pool's largest block.
    int32_t m_eShapeType = 0;
    bool m_bMaintainAspectRatio = false;
    bool m_bBackground_ = false;
    double m_angTextRotation = 0;
    // The OfficeArt shape container the object was read from, which the write-back object changes;
    // not owned: the document that keeps the records outlives its drawing objects.
    OfficeArtSpContainer* m_pShapeContainer = nullptr;
    // The DrawingML shape element the object was read from, not owned: the package's element tree
    // outlives the objects read from it.
    XMLTag* m_pXMLShapeTag = nullptr;

protected:
    // Builds the outline of the unflipped frame into m_pPaths; the base builds nothing.
    virtual void DoSetupPaths() {}

private:
    // Tells the write-back interface the anchor box of the frame (left, top, width, height) as the
    // binary formats keep it for the stored rotation.
    void reportAdjustedPosition(OfficeProtocolInfo* info, double x, double y, double width, double height);
    void reportAdjustedExtent(OfficeProtocolInfo* info, double x, double y, double width, double height);
    void takePathsOf(const TessaryGraphicObjectBase* source);
    void iterateText(DocumentIterator1* iterator);

    bool m_bPathsBuilt = false;
};

// Whether the object stands for its drawing's background shape, which paints the page's
// background and is no shape a reader of the page sees (the page holds it as its background).
bool IsDrawingBackgroundShape(const TessaryGraphicObjectBase* object);

}  // namespace tsr
