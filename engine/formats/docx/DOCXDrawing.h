#pragma once
// The drawing of a run: a DrawingML "w:drawing" (an inline "wp:inline" or a floating "wp:anchor")
// or a legacy VML "w:pict" holding a VML shape. It only reads the tree; every change to a drawing
// is made by the package's edit operations.
//
// Elements it finds are remembered for the wrapper's life, so an edit that changes the drawing's
// children after a look-up is not seen; a look-up that found nothing is tried again next time.
// Positions and sizes are EMU, line widths points, opacities and ratios fractions of 1.0, colours
// 0xRRGGBBAA. Operations with out-parameters write only those given, and those answering YES or
// NO write nothing when they answer NO, so a caller presets the defaults it wants.
#include <cstdint>

#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class DML_20_1_2_2_graphic;
class DOCXRun;
class WML_20_4_anchor;
class WML_20_4_extent;
class WML_20_4_inline;
class XMLTag;

class DOCXDrawing : public Object {
public:
    DOCXDrawing(DOCXRun* run, bool inlineImage);
    ~DOCXDrawing() override;

    // --- kinds ----------------------------------------------------------------------------
    // A VML drawing ("w:pict"), or an embedded object's VML stand-in picture.
    bool IsPicture() const;
    // An embedded object ("w:object") whose VML shape holds its stand-in picture.
    bool IsObjectPreview() const;
    // VML: a "v:shape" child whose style has no "z-index" entry; DrawingML: a "wp:inline" child.
    bool IsInline();
    bool IsChart();
    bool IsDiagram();
    // A "w:pict" holding a "v:group".
    bool IsGroup() const;

    // --- elements -------------------------------------------------------------------------
    WML_20_4_inline* GetWML_inline();
    WML_20_4_anchor* GetWML_anchor();
    XMLTag* GetXMLInlineTag();
    XMLTag* GetXMLAnchorTag();
    // Those of the inline object when there is one, else of the anchor.
    WML_20_4_extent* GetWML_extent();
    DML_20_1_2_2_graphic* GetDML_graphic();
    XMLTag* GetXMLGraphicDataTag();
    XMLTag* GetXMLPicTag();
    XMLTag* GetXMLChartTag();
    XMLTag* GetXMLDiagramTag();
    // The DrawingML group ("wpg:wgp") of the graphic data, or none.
    XMLTag* GetXMLGroupTag();
    XMLTag* GetXMLBlipFillTag();
    XMLTag* GetXMLBlipTag();
    XMLTag* GetXMLSpPrTag();
    XMLTag* GetXMLXFrmTag();
    XMLTag* GetXMLExtTag();
    // The VML shape element of a "w:pict"; none for a "w:drawing".
    XMLTag* GetXMLShapeTag() const;
    // The "v:shapetype" child of the drawing element that the reference ("#" and an id) names,
    // case ignored; none when there is none.
    XMLTag* DoGetShapeTypeXMLTag(const String* reference) const;

    // --- values ---------------------------------------------------------------------------
    // The "r:embed" of the picture's "a:blip", or none.
    Ref<String> GetBlipEmbedRefId();
    // The preset name of the VML shape, or none.
    Ref<String> GetShapeType() const;
    // The floating position: an anchor's offsets ("wp:align" reads as 0), a VML shape's margins.
    // A VML line's ends in points ("from" and "to"); false for any other shape.
    bool LineEnds(double* fromX, double* fromY, double* toX, double* toY) const;
    void GetPosition(int32_t* x, int32_t* y);
    // What the anchor's offsets are measured from, as the floating item keeps it: 1 the page, 0 the
    // margin, 2 the column or character (horizontally) and the paragraph or line (vertically).
    // Both 0 for a drawing without an anchor's positions.
    void GetPositionModes(int32_t* horizontal, int32_t* vertical);
    // The drawing's size: "wp:extent", or a VML shape's "width" and "height" (12 points when
    // missing).
    void GetOriginalExtent(int32_t* width, int32_t* height);
    // The picture's own "a:ext"; outputs unchanged without one.
    void GetExtent(int32_t* width, int32_t* height);
    void GetEmbeddedTextAlignmentType(int32_t* code) const;
    bool GetLineDetails(uint32_t* color, double* width, int32_t* dash, double* opacity);
    bool GetStartArrowDetails(int32_t* style, double* length, double* width) const;
    bool GetEndArrowDetails(int32_t* style, double* length, double* width) const;
    bool GetFillOpacity(double* opacity) const;
    bool GetRoundedRect(double* ratio) const;
    bool GetShapeAdjust(double* adjustment) const;

    // --- helpers --------------------------------------------------------------------------
    // The value of a CSS-like "style" entry: pieces split at ";" outside double quotes, key and
    // value at the first ":", keys compared exactly (a blank in front of a key makes it another).
    static Ref<String> GetStyleValue(const String* name, const String* style);
    // A VML length in points: the leading number with its unit ("in", "cm", "mm", "pt"); "em",
    // "ex", "%", pixels and bare numbers read as 12 points, as does none.
    static double GetPointSize(const String* length);
    // A length of a VML shape's style in points: as GetPointSize, but pixels ("px") and bare
    // numbers are CSS pixels, three quarters of a point; none reads as GetPointSize's 12 points.
    static double GetStyleLengthPoints(const String* length);
    // A VML fraction: "50%" 0.5, "32768f" 0.5 (sixteenths of a 65536th), else a decimal number.
    static double GetRealValue(const String* text);
    // Printed with six decimals ("0.500000").
    static Ref<String> GetRealFromValue(double value);
    // Points to EMU, rounded half away from zero and held to 32 bits.
    static int32_t PointsToEMU(double points);

    // The run owns the drawing; a caller may keep the drawing longer.
    WeakRef<DOCXRun> m_pDOCXRun;
    // The drawing element in the run; none when the run turned out to hold no drawing.
    XMLTag* m_pXMLDrawingTag_ = nullptr;
    Ref<WML_20_4_inline> m_pWML_inline;
    Ref<WML_20_4_anchor> m_pWML_anchor;
    XMLTag* m_pXMLGraphicDataTag = nullptr;
    XMLTag* m_pXMLPicTag = nullptr;
    XMLTag* m_pXMLBlipFillTag = nullptr;
    XMLTag* m_pXMLBlipTag = nullptr;
    XMLTag* m_pXMLSpPrTag = nullptr;
    XMLTag* m_pXMLXFrmTag = nullptr;
    XMLTag* m_pXMLExtTag = nullptr;
    XMLTag* m_pXMLChartTag = nullptr;
    XMLTag* m_pXMLDiagramTag = nullptr;
    bool m_bInlineImage;

private:
    bool IsDrawingML() const;
    Ref<String> ShapeStyleValue(const char16_t* name) const;
    bool ArrowDetails(const char16_t* arrow, const char16_t* length, const char16_t* width, int32_t* style,
                      double* lengthRatio, double* widthRatio) const;
};

}  // namespace tsr
