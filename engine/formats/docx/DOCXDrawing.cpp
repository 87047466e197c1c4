/*
 * Reads the kind, size, position, line, arrows, fill and shape of a drawing in a word-processing
 * document out of its XML element. A w:drawing element is followed as DrawingML through a chain of
 * getters that search on first use and keep what they find; w:pict and w:object go down the VML
 * path, where the shape's attributes and style text are read again on each call. The getters fetch
 * the links they depend on themselves, so callers need no set order. Positions and extents come
 * out in EMU, line widths in points, and opacities and ratios as plain fractions.
 */
#include "engine/formats/docx/DOCXDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/containers/XMLTag.h"
#include "engine/formats/docx/DOCXHelper_Conversions.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/foundation/NumericConversion.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/ooxml/DML_ShapeTree.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/WML_Drawing.h"
#include "platform/foundation/Format.h"

namespace tsr {

namespace {

using OpenXMLHelper::findDrawingChildNamed;

// A null tag gives null, so a search result can be passed straight in without a check, and callers
// only test the attribute they get back.
Ref<String> drawingAttribute(const XMLTag* tag, const char16_t* name) {
    return tag ? tag->GetUnquotedAttributeValue(String::literal(name).get()) : nullptr;
}

bool drawingTextGiven(const String* text) { return text && !text->empty(); }

// The leading decimal number of a VML value, blanks before it skipped; 0 without digits.
double leadingVMLDecimal(std::u16string_view text) {
    // Parsing stops at the first character that does not fit, so a unit may follow directly: "
    // -1.5pt" skips the blank, notes the sign, reads 1, adds 5 * 0.1 and returns -1.5.
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    double value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) value = value * 10 + (text[i] - u'0');
    if (i < text.size() && text[i] == u'.') {
        // The weight of the next decimal digit, a tenth of the one before: "2.25" adds 2 * 0.1 and
        // then 5 * 0.01.
        double scale = 0.1;
        for (++i; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i, scale /= 10)
            value += (text[i] - u'0') * scale;
    }
    return negative ? -value : value;
}

// The leading integer of a VML value, signed, held to 32 bits.
int64_t leadingVMLInteger(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    int64_t value = 0;
    // Digits past the 32-bit range are stepped over but no longer added. The value therefore stops
    // growing after at most one step beyond INT32_MAX, and the 64-bit arithmetic cannot overflow
    // however long the text is.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        if (value <= INT32_MAX) value = value * 10 + (text[i] - u'0');
    if (value > INT32_MAX) value = INT32_MAX;
    // The limit is applied before the sign, so the lowest result is -2147483647, not INT32_MIN.
    return negative ? -value : value;
}

// Only the text is folded to lower case, and only for ASCII letters, so the word has to be passed
// in lower case or it will not match.
bool containsNoCase(std::u16string_view text, std::u16string_view word) {
    if (word.size() > text.size()) return false;
    for (size_t at = 0; at + word.size() <= text.size(); ++at) {
        bool same = true;
        for (size_t k = 0; k < word.size() && same; ++k) {
            char16_t c = text[at + k];
            if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
            same = c == word[k];
        }
        if (same) return true;
    }
    return false;
}

int32_t integerOfDrawingText(const String* text) { return text ? OpenXMLHelper::NumberFromString(text) : 0; }

}  // namespace

// Nothing is searched or parsed here; that happens when a getter is first asked.
DOCXDrawing::DOCXDrawing(DOCXRun* run, bool inlineImage) : m_pDOCXRun(run), m_bInlineImage(inlineImage) {}

DOCXDrawing::~DOCXDrawing() = default;

// With no drawing tag set, this and IsPicture both answer false, and the value getters then take
// neither branch.
bool DOCXDrawing::IsDrawingML() const { return m_pXMLDrawingTag_ && m_pXMLDrawingTag_->NameView() == u"w:drawing"; }

// --- kinds ------------------------------------------------------------------------------------

bool DOCXDrawing::IsPicture() const {
    // An embedded object's preview is described by the same VML shapes as a w:pict, so it counts
    // as a picture and passes through the same VML code.
    return m_pXMLDrawingTag_ && (m_pXMLDrawingTag_->NameView() == u"w:pict" || IsObjectPreview());
}

bool DOCXDrawing::IsObjectPreview() const {
    return m_pXMLDrawingTag_ && m_pXMLDrawingTag_->NameView() == u"w:object";
}

// In VML a z-index in the style marks a floating shape, so its absence, or that of the whole
// style, means inline. Without a v:shape the answer is false. In DrawingML it is the presence of
// wp:inline that decides.
bool DOCXDrawing::IsInline() {
    if (IsPicture()) {
        const XMLTag* shape = findDrawingChildNamed(m_pXMLDrawingTag_, u"v:shape");
        if (!shape) return false;
        const Ref<String> style = drawingAttribute(shape, u"style");
        return !GetStyleValue(String::literal(u"z-index").get(), style.get());
    }
    return GetXMLInlineTag() != nullptr;
}

bool DOCXDrawing::IsChart() { return GetXMLChartTag() != nullptr; }

bool DOCXDrawing::IsDiagram() { return GetXMLDiagramTag() != nullptr; }

// Answers for VML groups only; a DrawingML group is found through GetXMLGroupTag instead.
bool DOCXDrawing::IsGroup() const { return IsPicture() && findDrawingChildNamed(m_pXMLDrawingTag_, u"v:group"); }

// --- elements -----------------------------------------------------------------------------------

WML_20_4_inline* DOCXDrawing::GetWML_inline() {
    // Null stands for both "not looked for yet" and "not there", so a drawing without this element
    // is searched again on each call. The parsed object stays owned by the member, and callers get
    // a plain pointer to it.
    if (!m_pWML_inline) {
        if (XMLTag* tag = findDrawingChildNamed(m_pXMLDrawingTag_, u"wp:inline"))
            m_pWML_inline = WML_20_4_inline::ParseInline(tag, nullptr);
    }
    return m_pWML_inline.get();
}

WML_20_4_anchor* DOCXDrawing::GetWML_anchor() {
    if (!m_pWML_anchor) {
        if (XMLTag* tag = findDrawingChildNamed(m_pXMLDrawingTag_, u"wp:anchor"))
            m_pWML_anchor = WML_20_4_anchor::ParseAnchor(tag, nullptr);
    }
    return m_pWML_anchor.get();
}

XMLTag* DOCXDrawing::GetXMLInlineTag() {
    WML_20_4_inline* parsed = GetWML_inline();
    return parsed ? parsed->m_pXMLTag : nullptr;
}

XMLTag* DOCXDrawing::GetXMLAnchorTag() {
    WML_20_4_anchor* parsed = GetWML_anchor();
    return parsed ? parsed->m_pXMLTag : nullptr;
}

WML_20_4_extent* DOCXDrawing::GetWML_extent() {
    // The inline element comes first: if there is one, its extent is the answer even when null,
    // and the anchor is not consulted.
    if (WML_20_4_inline* parsed = GetWML_inline()) return parsed->m_pWML_extent_.get();
    WML_20_4_anchor* anchor = GetWML_anchor();
    return anchor ? anchor->m_pWML_extent_.get() : nullptr;
}

DML_20_1_2_2_graphic* DOCXDrawing::GetDML_graphic() {
    if (WML_20_4_inline* parsed = GetWML_inline()) return parsed->m_pDML_graphic_.get();
    WML_20_4_anchor* anchor = GetWML_anchor();
    return anchor ? anchor->m_pDML_graphic_.get() : nullptr;
}

namespace {
XMLTag* graphicTagOf(DML_20_1_2_2_graphic* graphic) { return graphic ? graphic->m_pXMLTag : nullptr; }
}  // namespace

// Each link of the chain is looked for under the one before and kept once found.
XMLTag* DOCXDrawing::GetXMLGraphicDataTag() {
    // A missing link passes null to the next search, so the chain depends on findDrawingChildNamed
    // accepting a null parent. Once a pointer is set, these getters return it without looking at
    // the tree again, so later changes to the tree do not show.
    if (!m_pXMLGraphicDataTag)
        m_pXMLGraphicDataTag = findDrawingChildNamed(graphicTagOf(GetDML_graphic()), u"a:graphicData");
    return m_pXMLGraphicDataTag;
}

XMLTag* DOCXDrawing::GetXMLPicTag() {
    if (!m_pXMLPicTag) m_pXMLPicTag = findDrawingChildNamed(GetXMLGraphicDataTag(), u"pic:pic");
    return m_pXMLPicTag;
}

XMLTag* DOCXDrawing::GetXMLChartTag() {
    if (!m_pXMLChartTag) m_pXMLChartTag = findDrawingChildNamed(GetXMLGraphicDataTag(), u"c:chart");
    return m_pXMLChartTag;
}

XMLTag* DOCXDrawing::GetXMLDiagramTag() {
    if (!m_pXMLDiagramTag) m_pXMLDiagramTag = findDrawingChildNamed(GetXMLGraphicDataTag(), u"dgm:relIds");
    return m_pXMLDiagramTag;
}

// Unlike its neighbours this result is not kept, so each call searches again under the graphic
// data.
XMLTag* DOCXDrawing::GetXMLGroupTag() { return findDrawingChildNamed(GetXMLGraphicDataTag(), u"wpg:wgp"); }

XMLTag* DOCXDrawing::GetXMLBlipFillTag() {
    if (!m_pXMLBlipFillTag) m_pXMLBlipFillTag = findDrawingChildNamed(GetXMLPicTag(), u"pic:blipFill");
    return m_pXMLBlipFillTag;
}

XMLTag* DOCXDrawing::GetXMLBlipTag() {
    if (!m_pXMLBlipTag) m_pXMLBlipTag = findDrawingChildNamed(GetXMLBlipFillTag(), u"a:blip");
    return m_pXMLBlipTag;
}

XMLTag* DOCXDrawing::GetXMLSpPrTag() {
    if (!m_pXMLSpPrTag) m_pXMLSpPrTag = findDrawingChildNamed(GetXMLPicTag(), u"pic:spPr");
    return m_pXMLSpPrTag;
}

XMLTag* DOCXDrawing::GetXMLXFrmTag() {
    if (!m_pXMLXFrmTag) m_pXMLXFrmTag = findDrawingChildNamed(GetXMLSpPrTag(), u"a:xfrm");
    return m_pXMLXFrmTag;
}

XMLTag* DOCXDrawing::GetXMLExtTag() {
    if (!m_pXMLExtTag) m_pXMLExtTag = findDrawingChildNamed(GetXMLXFrmTag(), u"a:ext");
    return m_pXMLExtTag;
}

// Null for DrawingML, which is what ends the VML value getters early when they are asked about a
// w:drawing.
XMLTag* DOCXDrawing::GetXMLShapeTag() const {
    return IsPicture() ? DOCXHelper::GetXMLShapeFromXMLPict(m_pXMLDrawingTag_) : nullptr;
}

XMLTag* DOCXDrawing::DoGetShapeTypeXMLTag(const String* reference) const {
    return DOCXHelper::GetShapeTypeXMLTag(m_pXMLDrawingTag_, reference);
}

// --- values ---------------------------------------------------------------------------------------

Ref<String> DOCXDrawing::GetBlipEmbedRefId() { return drawingAttribute(GetXMLBlipTag(), u"r:embed"); }

Ref<String> DOCXDrawing::GetShapeType() const {
    XMLTag* shape = GetXMLShapeTag();
    return shape ? DOCXHelper::GetShapeTypeFromXMLShapeTag(m_pXMLDrawingTag_, shape) : nullptr;
}

// Null means that the shape, its style or the named property is missing. Callers rely on telling
// this apart from a property that is there.
Ref<String> DOCXDrawing::ShapeStyleValue(const char16_t* name) const {
    const Ref<String> style = drawingAttribute(GetXMLShapeTag(), u"style");
    return GetStyleValue(String::literal(name).get(), style.get());
}

namespace {

// One coordinate of a VML point, or a length of a shape's style: a length with its unit, a bare
// number or one in "px" a CSS pixel.
double vmlCoordinatePoints(std::u16string_view text) {
    while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
    // Everything up to the first character outside this set is the number, and what follows is the
    // unit. At 96 CSS pixels to the inch a pixel is 0.75 points, so "100" gives 75 and "10px"
    // gives 7.5, while "1in" goes on to GetPointSize and gives 72. Empty text counts as a bare
    // number and gives 0.
    const size_t unit = text.find_first_not_of(u"0123456789.-+ ");
    const bool pixels = unit == std::u16string_view::npos || text.substr(unit) == u"px";
    return pixels ? leadingVMLDecimal(text) * 0.75 : DOCXDrawing::GetPointSize(String::create(text).get());
}

// Both outputs are left as they were when there is no comma, which lets the caller set defaults
// beforehand. Each half carries its own unit: "10,20pt" gives x 7.5 and y 20.
bool vmlPoint(const String* value, double* x, double* y) {
    const std::u16string_view text = value ? value->view() : std::u16string_view();
    const size_t comma = text.find(u',');
    if (comma == std::u16string_view::npos) return false;
    *x = vmlCoordinatePoints(text.substr(0, comma));
    *y = vmlCoordinatePoints(text.substr(comma + 1));
    return true;
}

}  // namespace

bool DOCXDrawing::LineEnds(double* fromX, double* fromY, double* toX, double* toY) const {
    const XMLTag* shape = IsPicture() ? GetXMLShapeTag() : nullptr;
    // Anything but a v:line returns false with the outputs untouched, so they may be read only
    // after a true result. All four pointers must be non-null, since they are written without a
    // check.
    if (!shape || shape->NameView() != u"v:line") return false;
    // The format's defaults: from the origin to 10 points right and down.
    *fromX = *fromY = 0;
    *toX = *toY = 10;
    // The results can be ignored: an absent or malformed point simply keeps the defaults set
    // above.
    vmlPoint(drawingAttribute(shape, u"from").get(), fromX, fromY);
    vmlPoint(drawingAttribute(shape, u"to").get(), toX, toY);
    return true;
}

void DOCXDrawing::GetPosition(int32_t* x, int32_t* y) {
    // Both outputs are zeroed first, so every early return and missing element below reads as
    // position 0. Either pointer may be null if the caller wants one axis only.
    if (x) *x = 0;
    if (y) *y = 0;
    if (IsDrawingML()) {
        XMLTag* anchor = GetXMLAnchorTag();
        if (!anchor) return;
        // The offset text is already in EMU and needs no conversion. A position given in another
        // way than by wp:posOffset leaves 0.
        const XMLTag* horizontal =
            findDrawingChildNamed(findDrawingChildNamed(anchor, u"wp:positionH"), u"wp:posOffset");
        const XMLTag* vertical = findDrawingChildNamed(findDrawingChildNamed(anchor, u"wp:positionV"), u"wp:posOffset");
        if (x && horizontal) *x = integerOfDrawingText(horizontal->GetCText(true).get());
        if (y && vertical) *y = integerOfDrawingText(vertical->GetCText(true).get());
    } else if (IsPicture()) {
        if (!GetXMLShapeTag()) return;
        // A line has no box in its style: its ends give it, from its anchor as a box's margins do.
        if (double x0, y0, x1, y1; LineEnds(&x0, &y0, &x1, &y1)) {
            // A line may run in any direction, so the box starts at the smaller coordinate of each
            // axis. From "30pt,10pt" to "5pt,40pt" gives x = 5 points = 63500 EMU and y = 10
            // points = 127000 EMU.
            if (x) *x = PointsToEMU(std::min(x0, x1));
            if (y) *y = PointsToEMU(std::min(y0, y1));
            return;
        }
        const Ref<String> left = ShapeStyleValue(u"margin-left");
        const Ref<String> top = ShapeStyleValue(u"margin-top");
        // The test for a missing margin matters: GetStyleLengthPoints turns null into 12 points,
        // which would shift a shape that has no margin at all.
        if (x && left) *x = PointsToEMU(GetStyleLengthPoints(left.get()));
        if (y && top) *y = PointsToEMU(GetStyleLengthPoints(top.get()));
    }
}

namespace {

// One table serves both axes: "page" gives 1, the text-related words give 2, and 0 covers every
// other word as well as a missing attribute.
int32_t positionModeOfRelativeFrom(const String* relativeFrom) {
    const std::u16string_view from = relativeFrom ? relativeFrom->view() : std::u16string_view();
    if (from == u"page") return 1;
    if (from == u"column" || from == u"character" || from == u"paragraph" || from == u"line") return 2;
    return 0;
}

}  // namespace

void DOCXDrawing::GetPositionModes(int32_t* horizontal, int32_t* vertical) {
    if (horizontal) *horizontal = 0;
    if (vertical) *vertical = 0;
    // Only an anchored DrawingML drawing has modes to read; inline drawings and VML keep the zeros
    // set above.
    XMLTag* anchor = IsDrawingML() ? GetXMLAnchorTag() : nullptr;
    if (!anchor) return;
    if (const XMLTag* position = findDrawingChildNamed(anchor, u"wp:positionH"); position && horizontal)
        *horizontal = positionModeOfRelativeFrom(drawingAttribute(position, u"relativeFrom").get());
    if (const XMLTag* position = findDrawingChildNamed(anchor, u"wp:positionV"); position && vertical)
        *vertical = positionModeOfRelativeFrom(drawingAttribute(position, u"relativeFrom").get());
}

void DOCXDrawing::GetOriginalExtent(int32_t* width, int32_t* height) {
    if (width) *width = 0;
    if (height) *height = 0;
    if (IsDrawingML()) {
        const WML_20_4_extent* extent = GetWML_extent();
        if (!extent) return;
        // The extent's attributes are already EMU text, and a missing one gives 0.
        if (width) *width = integerOfDrawingText(extent->m_psCx.get());
        if (height) *height = integerOfDrawingText(extent->m_psCy.get());
    } else if (double x0, y0, x1, y1; IsPicture() && LineEnds(&x0, &y0, &x1, &y1)) {
        // The absolute difference makes the size independent of the line's direction; a horizontal
        // line has height 0.
        if (width) *width = PointsToEMU(std::fabs(x1 - x0));
        if (height) *height = PointsToEMU(std::fabs(y1 - y0));
    } else if (IsPicture() && GetXMLShapeTag()) {
        // An absent size reads as the 12 points every unreadable length gives.
        if (width) *width = PointsToEMU(GetStyleLengthPoints(ShapeStyleValue(u"width").get()));
        // Bare numbers are pixels here too: a height of "100" is 75 points, or 952500 EMU.
        if (height) *height = PointsToEMU(GetStyleLengthPoints(ShapeStyleValue(u"height").get()));
    }
}

void DOCXDrawing::GetExtent(int32_t* width, int32_t* height) {
    // This is the size in the picture's own transform, not the one in the wp:extent that
    // GetOriginalExtent reads. When there is no a:ext the outputs are not touched, so the caller
    // must set them beforehand.
    const XMLTag* ext = GetXMLExtTag();
    if (!ext) return;
    if (width) *width = integerOfDrawingText(drawingAttribute(ext, u"cx").get());
    if (height) *height = integerOfDrawingText(drawingAttribute(ext, u"cy").get());
}

void DOCXDrawing::GetEmbeddedTextAlignmentType(int32_t* code) const {
    // The code is 0 unless a VML shape's style names a text anchor, so DrawingML also gives 0.
    if (code) *code = 0;
    if (!code || !IsPicture()) return;
    if (const Ref<String> anchor = ShapeStyleValue(u"v-text-anchor"))
        *code = DOCXHelper::ETATFromVTextAnchor(anchor.get());
}

namespace {

// Whether the shape type a VML shape names, where its picture defines it, leaves the line on (as
// the format does where nothing says otherwise).
bool shapeTypeIsStroked(const XMLTag* picture, const XMLTag* shape) {
    // The answer is true when the shape names no type, when the type is not found, or when the
    // type has no stroked attribute; only an explicit value there can turn the line off.
    const Ref<String> type = drawingAttribute(shape, u"type");
    const XMLTag* shapeType = type ? DOCXHelper::GetShapeTypeXMLTag(picture, type.get()) : nullptr;
    const Ref<String> stroked = shapeType ? drawingAttribute(shapeType, u"stroked") : nullptr;
    return !stroked || OpenXMLHelper::BoolFromString(stroked.get());
}

}  // namespace

// The result tells whether a line was described. Outputs are written only for what is found, so
// the caller must fill in its defaults first. Any of the VML outputs may be null.
bool DOCXDrawing::GetLineDetails(uint32_t* color, double* width, int32_t* dash, double* opacity) {
    if (IsDrawingML()) {
        const XMLTag* picture = GetXMLPicTag();
        return picture && OpenXMLHelper::GetLineDetailsFromXMLPicTag(picture, color, width, dash, opacity);
    }
    if (!IsPicture()) return false;
    const XMLTag* shape = GetXMLShapeTag();
    if (!shape) return false;
    bool described = false;
    const Ref<String> stroked = drawingAttribute(shape, u"stroked");
    // A missing stroked attribute counts as on. When it is off, colour and weight are ignored and
    // the default line below is not applied.
    if (!stroked || OpenXMLHelper::BoolFromString(stroked.get())) {
        const Ref<String> strokeColor = drawingAttribute(shape, u"strokecolor");
        const Ref<String> strokeWeight = drawingAttribute(shape, u"strokeweight");
        described = strokeColor || strokeWeight;
        // The current colour is read and handed on as the second argument, so the caller's
        // variable must hold a value before the call.
        if (strokeColor && color) *color = OpenXMLHelper::ColorFromColorString(strokeColor.get(), *color);
        if (strokeWeight && width) *width = GetPointSize(strokeWeight.get());
        // A shape that says nothing of its line has the format's default one, three quarters of a
        // point of black, as the files' other readers draw it: a text box, a line, and a flow
        // chart's empty box alike. A picture's shape type turns its line off, and so does any
        // type that says so.
        if (!described && shape->NameView() != u"v:group" && !findDrawingChildNamed(shape, u"v:imagedata") &&
            shapeTypeIsStroked(m_pXMLDrawingTag_, shape)) {
            if (color) *color = 0x000000FFu;
            if (width) *width = 0.75;
            described = true;
        }
    }
    const XMLTag* stroke = findDrawingChildNamed(shape, u"v:stroke");
    // Dash and opacity are found only on v:stroke; without it they keep the caller's values, and
    // the attributes read above decide the result.
    if (!stroke) return described;
    if (dash) {
        const Ref<String> style = drawingAttribute(stroke, u"dashstyle");
        const std::u16string_view word = style ? style->view() : std::u16string_view();
        if (word == u"dot") *dash = 1;
        else if (word == u"dash") *dash = 2;
        else if (word == u"lgDash") *dash = 3;
        else if (word == u"1 1") {
            // The pattern "1 1" is told apart by its line ends: round ends give 4, while other or
            // missing ends give 1, the same code as "dot". A missing or unlisted style falls
            // through to 0 and overwrites what the caller had.
            const Ref<String> endcap = drawingAttribute(stroke, u"endcap");
            *dash = endcap && endcap->view() == u"round" ? 4 : 1;
        } else *dash = 0;
    }
    const Ref<String> strokeOpacity = drawingAttribute(stroke, u"opacity");
    if (drawingTextGiven(strokeOpacity.get()) && opacity) *opacity = GetRealValue(strokeOpacity.get());
    return true;
}

// Shared by both ends of the line, which differ only in the attribute names passed in.
bool DOCXDrawing::ArrowDetails(const char16_t* arrow, const char16_t* length, const char16_t* width, int32_t* style,
                               double* lengthRatio, double* widthRatio) const {
    if (!IsPicture()) return false;
    const XMLTag* stroke = findDrawingChildNamed(GetXMLShapeTag(), u"v:stroke");
    if (!stroke) return false;
    const Ref<String> arrowWord = drawingAttribute(stroke, arrow);
    // The arrow attribute decides the result: without it nothing is written, even if a length or
    // width is given. Once it is present, the length and width helpers are called even for missing
    // attributes and then receive null.
    if (!arrowWord) return false;
    if (style) *style = DOCXHelper::GetArrowheadStyleFromArrow(arrowWord.get());
    if (lengthRatio) *lengthRatio = DOCXHelper::GetArrowLengthFromString(drawingAttribute(stroke, length).get());
    if (widthRatio) *widthRatio = DOCXHelper::GetArrowWidthFromString(drawingAttribute(stroke, width).get());
    return true;
}

bool DOCXDrawing::GetStartArrowDetails(int32_t* style, double* length, double* width) const {
    return ArrowDetails(u"startarrow", u"startarrowlength", u"startarrowwidth", style, length, width);
}

bool DOCXDrawing::GetEndArrowDetails(int32_t* style, double* length, double* width) const {
    return ArrowDetails(u"endarrow", u"endarrowlength", u"endarrowwidth", style, length, width);
}

bool DOCXDrawing::GetFillOpacity(double* opacity) const {
    if (!IsPicture()) return false;
    const Ref<String> value = drawingAttribute(findDrawingChildNamed(GetXMLShapeTag(), u"v:fill"), u"opacity");
    // A missing v:fill, a missing opacity and an empty one all return false and leave the output
    // alone, so the caller can keep its own default.
    if (!drawingTextGiven(value.get())) return false;
    if (opacity) *opacity = GetRealValue(value.get());
    return true;
}

bool DOCXDrawing::GetRoundedRect(double* ratio) const {
    if (!IsPicture()) return false;
    const XMLTag* rectangle = findDrawingChildNamed(m_pXMLDrawingTag_, u"v:roundrect");
    if (!rectangle) return false;
    const Ref<String> arcSize = drawingAttribute(rectangle, u"arcsize");
    // True means that there is a rounded rectangle, not that a ratio was read: without an arcsize
    // the caller's value stays. "10923f" is 10923 / 65536, about 0.1667.
    if (drawingTextGiven(arcSize.get()) && ratio) *ratio = GetRealValue(arcSize.get());
    return true;
}

bool DOCXDrawing::GetShapeAdjust(double* adjustment) const {
    if (!IsPicture()) return false;
    const XMLTag* shape = GetXMLShapeTag();
    if (!shape) return false;
    const Ref<String> adj = drawingAttribute(shape, u"adj");
    // Only the first adjustment is used, since reading stops at the comma: "5400,10800" gives 5400
    // / 21600 = 0.25. A shape without an adj still returns true and leaves the output unchanged.
    if (drawingTextGiven(adj.get()) && adjustment) *adjustment = double(leadingVMLInteger(adj->view())) / 21600.0;
    return true;
}

// --- helpers --------------------------------------------------------------------------------------

Ref<String> DOCXDrawing::GetStyleValue(const String* name, const String* style) {
    if (!name || !style) return nullptr;
    const std::u16string_view text = style->view();
    size_t start = 0;
    bool quoted = false;
    // The loop runs one step past the last character so that the final declaration is closed
    // without a trailing semicolon. In "margin-left:10pt;z-index:1" the second piece ends only at
    // i == text.size(), and asking for z-index gives "1".
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] == u'"') quoted = !quoted;
        // A semicolon inside double quotes belongs to the value, for instance in a quoted font
        // name. The end of the text closes the piece even if a quote is still open.
        if (i < text.size() && (text[i] != u';' || quoted)) continue;
        const std::u16string_view piece = text.substr(start, i - start);
        start = i + 1;
        const size_t colon = piece.find(u':');
        if (colon == std::u16string_view::npos) continue;
        // The name must match exactly, case and blanks included, and the first match wins.
        // Everything after the first colon is returned, so a later colon stays in the value, and
        // an empty value comes back as an empty string rather than null.
        if (piece.substr(0, colon) == name->view()) return String::create(piece.substr(colon + 1));
    }
    return nullptr;
}

double DOCXDrawing::GetPointSize(const String* length) {
    const std::u16string_view text = length ? length->view() : std::u16string_view();
    const double number = leadingVMLDecimal(text);
    // Units are searched anywhere in the text, and these are tested first; they depend on a font
    // or a container that is not known here, so the number is dropped for a fixed 12 points.
    if (containsNoCase(text, u"em") || containsNoCase(text, u"ex") || containsNoCase(text, u"%")) return 12.0;
    if (containsNoCase(text, u"in")) return number * 72.0;
    // An inch is 2.54 cm or 25.4 mm and has 72 points, so "2.54cm", "25.4mm" and "1in" all give
    // 72.
    if (containsNoCase(text, u"cm")) return number / 2.54 * 72.0;
    if (containsNoCase(text, u"mm")) return number / 25.4 * 72.0;
    if (containsNoCase(text, u"pt")) return number;
    // Null, empty text and bare numbers end here as well. Callers for whom a bare number means
    // pixels must go through vmlCoordinatePoints, which handles that case first.
    return 12.0;
}

double DOCXDrawing::GetStyleLengthPoints(const String* length) {
    // Null and empty differ: null gives the 12 points of GetPointSize, while an empty string is
    // read as a bare number and gives 0.
    return length ? vmlCoordinatePoints(length->view()) : GetPointSize(length);
}

double DOCXDrawing::GetRealValue(const String* text) {
    // This test must come before the suffix checks, because back() on an empty view is undefined.
    if (!text || text->empty()) return 0.0;
    const std::u16string_view view = text->view();
    // Signed: a negative fraction before a suffix reads as the negative it says.
    if (view.back() == u'%') return double(leadingVMLInteger(view)) / 100.0;
    // The suffix "f" marks a fraction in 65536ths, so "32768f", "50%" and "0.5" all give 0.5.
    if (view.back() == u'f') return double(leadingVMLInteger(view)) / 65536.0;
    return leadingVMLDecimal(view);
}

Ref<String> DOCXDrawing::GetRealFromValue(double value) {
    // A point whatever the user's decimal separator: a comma would end the attribute's number.
    return String::fromUTF8(format::Printf("%lf", value));
}

// There are 914400 EMU to an inch and so 12700 to a point: 0.75 points give 9525. Rounding comes
// before the narrowing cast, so a product just below a whole number is not cut down by one.
int32_t DOCXDrawing::PointsToEMU(double points) { return SaturatingCast<int32_t>(std::round(points * 12700.0)); }

}  // namespace tsr
