#pragma once
// A workbook's styles part turned into the formatting values of the workbook model as a workbook
// is read: bold, italic, underline, text colour, font name and size, background colour, the four
// border styles and colours, alignment and wrapping of each cell format (xf of cellXfs), and the
// workbook's default font. The number format of a style is read apart (XLSXReaderWriter_NumberFormats.h).
//
// Colours are 0xRRGGBBAA: 0x000000FF opaque black, 0xFFFFFF00 no colour. Model alignment codes:
// vertical 0 top, 1 centre, 2 bottom; horizontal 0 general, 1 centre, 2 right, 3 left.
#include <cstdint>
#include <vector>

#include "engine/ooxml/OpenXMLSetupShapeHelper.h"
#include "platform/foundation/Object.h"

namespace tsr {
class CellFormat;
class ObjectRef;
class Workbook;
class XLSXDocument;
class XLSXStyles;
class XMLTag;
}  // namespace tsr

namespace tsr {

// The hook object through which a cell style's theme colour is looked up in the package's theme.
class XLSXSetupShapeHelper : public OpenXMLSetupShapeHelper {
public:
    explicit XLSXSetupShapeHelper(XLSXDocument* document) : m_pXLSXDocument(document) {}

    XMLDocument* GetThemeXMLDocument() override;

    XLSXDocument* m_pXLSXDocument = nullptr;
};

// The formats of one worksheet read, by style index: each index built once and shared by the
// sheet's rows, cells and columns. Its size is the part's cell-format count, taken on first use;
// an index from a file at or past it has no format and never grows the cache.
struct XLSXStyleCache {
    bool m_bSized = false;
    std::vector<Ref<CellFormat>> m_formats;
};

namespace XLSXReaderWriter {

// The package's first font gives the workbook a new default font (its size in whole points and
// its name); without a styles part or a font the workbook keeps the one it has.
void SetWorkbookDefaultFont(Workbook* workbook, XLSXDocument* document);

// The formatting values of a style index through the out-parameters given (null ones are not
// written); nothing is written when the package has no styles object or the index no format.
void GetStyleAttributes(XLSXDocument* document, XLSXStyleCache* cache, uint32_t index, bool* bold, bool* italic,
                        bool* underline, uint32_t* textColor, ObjectRef* fontName, int32_t* fontSize,
                        uint32_t* backgroundColor, int32_t* topBorderStyle, int32_t* bottomBorderStyle,
                        int32_t* leftBorderStyle, int32_t* rightBorderStyle, uint32_t* topBorderColor,
                        uint32_t* bottomBorderColor, uint32_t* leftBorderColor, uint32_t* rightBorderColor,
                        int32_t* verticalAlignment, int32_t* horizontalAlignment, bool* wrap);

// The format of a style index, built on first use and owned by the cache; null for an index at or
// past the part's cell-format count. An xf's font, fill, border and alignment count only with
// their apply flags; its cell style (xfId) gives the format its style's name, except for the
// Normal style; protection, indent and rotation are not read.
CellFormat* GetXLSXStylesStyleFormat(XLSXStyles* styles, XLSXStyleCache* cache, uint32_t index);
// The font, fill, border and alignment the part's cellStyleXfs entry of a named cell style gives
// (a built-in style found by its builtinId, any other by its name), or null where it has none.
Ref<CellFormat> GetXLSXNamedStyleFormat(XLSXStyles* styles, const String* name, int32_t builtIn);
// The name the part gives the style of built-in number 0 (Normal) where it is not "Normal", or
// null.
Ref<String> GetXLSXNormalStyleName(XLSXStyles* styles);

// b, i and u children read by their val (absent is true; "0", "false" and the like are false, as
// is u val="none"); sz's val as whole points, color through GetColor, name's val. Values not
// found keep what the caller put in.
void GetFontAttributes(XLSXDocument* document, const XMLTag* font, bool* bold, bool* italic, bool* underline,
                       uint32_t* color, ObjectRef* fontName, int32_t* size);
// A pattern fill of any type but "none" reads as solid in its fgColor; anything else as no colour.
uint32_t GetFillColor(XLSXDocument* document, const XMLTag* fill);
// The first of rgb, theme and indexed that the element has decides; without any, the fallback.
// tint and auto are not read.
uint32_t GetColor(XLSXDocument* document, const XMLTag* color, uint32_t fallback);

}  // namespace XLSXReaderWriter
}  // namespace tsr
