/*
 * Turns the XML of a workbook's styles part into CellFormat values. An xf element is found by its
 * index or through a cell style's name, and setupXLSXFormatFromXf then follows its font, fill and
 * border ids into the part's lists, with font and fill colours settled by GetColor. Formats looked
 * up by index are built on demand and kept in the XLSXStyleCache the caller supplies, which owns
 * them; a named style's format is built anew on each call and belongs to the caller. Missing
 * elements mostly end in a default, a null or an untouched out-parameter, not in an error.
 */
#include "engine/formats/xlsx/XLSXReaderWriter_ReadStyles.h"

#include <algorithm>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLHelper.h"
#include "engine/containers/XMLTag.h"
#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXHelper.h"
#include "engine/formats/xlsx/XLSXReadNames.h"
#include "engine/formats/xlsx/XLSXReaderWriter_Borders.h"
#include "engine/formats/xlsx/XLSXStyles.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLReaderWriter_ThemeColors.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookStyles.h"
#include "engine/spreadsheet/cells/CellFormat.h"

namespace tsr {

// The helper only borrows its document, so it must not outlive it; GetColor makes one for the
// length of a single theme lookup.
XMLDocument* XLSXSetupShapeHelper::GetThemeXMLDocument() {
    return m_pXLSXDocument ? m_pXLSXDocument->GetThemesXMLDocument() : nullptr;
}

namespace XLSXReaderWriter {

namespace {

// Opaque black: what a font or border colour starts from before the file's own colour is read.
constexpr uint32_t kXLSXReadBlack = 0x000000FF;
// The text rotation that stands for text in a column, one character under another.
constexpr int32_t kXLSXStackedTextRotation = 255;
// White with a zero alpha byte: the result for a fill that has no pattern, is of type "none" or
// names no foreground colour.
constexpr uint32_t kXLSXReadNoColor = 0xFFFFFF00;
// The largest font size the model keeps from a file; larger sizes are no size a sheet shows.
constexpr int32_t kXLSXReadMaxFontSize = 409;


// A child in the element's own namespace.
const XMLTag* xlsxStyleChild(const XMLTag* tag, const Ref<String>& localName) {
    // Accepting null lets calls be nested, as in the fonts-then-font lookup of
    // SetWorkbookDefaultFont, with one test at the end.
    if (!tag) return nullptr;
    // The prefix comes from the parent, so a part that writes "x:fonts" has its "x:font" children
    // found as readily as one without prefixes.
    const Ref<String> prefix = tag->GetNamespace();
    return tag->FindSubTagEx(prefix.get(), localName.get(), 0);
}

// b, i and u stand for true unless their val says otherwise.
bool xlsxFontFlag(const XMLTag* flag, bool underline) {
    // The element must exist: callers test for it first, because a missing b, i or u means "leave
    // the value alone" and not "false".
    const Ref<String> value = flag->GetUnquotedAttributeValue(xlsxReadNames().val.get());
    if (!value) return true;
    // The val of u names a kind of underline, not a truth value, so "none" is compared as a word
    // before the general boolean reading.
    if (underline && value->view() == u"none") return false;
    return OpenXMLHelper::BoolFromString(value.get());
}

// The number of xf elements of cellXfs: the indexes a file may use.
uint32_t xlsxCellFormatCount(XLSXStyles* styles) {
    XMLDocument* document = styles ? styles->m_pXMLDocument.get() : nullptr;
    const XMLTag* root = document ? document->GetRootTag() : nullptr;
    const XMLTag* group = xlsxStyleChild(root, xlsxReadNames().cellXfs);
    // A count of 0 makes GetXLSXStylesStyleFormat refuse every index.
    if (!group) return 0;
    const Ref<String> prefix = group->GetNamespace();
    // The xf elements themselves are counted; the group's own count attribute is not consulted, so
    // a wrong one cannot widen the range of accepted indexes.
    uint32_t count = 0;
    for (uint32_t i = 0; i < group->GetSubTagCount(); ++i)
        if (group->GetSubTag(i)->MatchFullName(prefix.get(), xlsxReadNames().xf.get())) ++count;
    return count;
}

// An attribute's value with its entities decoded (font names may hold "&amp;").
Ref<String> xlsxDecodedAttribute(const XMLTag* tag, const Ref<String>& name) {
    // A missing tag or attribute gives null, distinct from an empty string; the font readers rely
    // on that to keep the name they already have.
    const Ref<String> raw = tag ? tag->GetUnquotedAttributeValue(name.get()) : nullptr;
    return raw ? Ref<String>(XMLHelper::XMLDecode(raw.get())) : nullptr;
}

// The name of the cell style whose cellStyleXfs entry the xf's xfId names; null for none, and
// for the Normal style, which every cell not in another is in. A built-in style's number goes to
// *builtIn (-1 for one of the file's own).
Ref<String> xlsxCellStyleName(const XMLTag* root, const XMLTag* xf, int32_t* builtIn) {
    static const Ref<String> xfIdName = String::literal(u"xfId");
    static const Ref<String> cellStylesName = String::literal(u"cellStyles");
    static const Ref<String> cellStyleName = String::literal(u"cellStyle");
    static const Ref<String> nameName = String::literal(u"name");
    static const Ref<String> builtinIdName = String::literal(u"builtinId");
    const Ref<String> xfId = xf->GetUnquotedAttributeValue(xfIdName.get());
    const XMLTag* group = xfId ? xlsxStyleChild(root, cellStylesName) : nullptr;
    if (!group) return nullptr;
    const Ref<String> prefix = group->GetNamespace();
    for (uint32_t i = 0; i < group->GetSubTagCount(); ++i) {
        const XMLTag* style = group->GetSubTag(i);
        if (!style->MatchFullName(prefix.get(), cellStyleName.get())) continue;
        const Ref<String> id = style->GetUnquotedAttributeValue(xfIdName.get());
        // The ids are compared as written, not as numbers: "3" matches "3" but not "03".
        if (!id || id->view() != xfId->view()) continue;
        const Ref<String> builtin = style->GetUnquotedAttributeValue(builtinIdName.get());
        const Ref<String> name = xlsxDecodedAttribute(style, nameName);
        // The first cellStyle with this xfId decides. When it is Normal or has no name the search
        // ends here, and *builtIn keeps what the caller put in.
        if ((builtin && builtin->view() == u"0") || !name || name->empty() || name->view() == u"Normal") return nullptr;
        // A missing builtinId becomes -1. A builtinId of "1", or one above kLastBuiltInCellStyle,
        // also leaves -1 in *builtIn while the name is still returned.
        const int64_t number = builtin ? int64_t(OpenXMLHelper::NumberFromString(builtin.get())) : -1;
        // The outline levels' styles (1 and 2) are numbered by level too: kept by name alone.
        *builtIn = number > 2 && number <= kLastBuiltInCellStyle ? int32_t(number) : -1;
        return name;
    }
    return nullptr;
}

XLSXStyles* xlsxPackageStyles(XLSXDocument* document) {
    return document ? cast<XLSXStyles>(document->m_pStyles.get()) : nullptr;
}

}  // namespace

void SetWorkbookDefaultFont(Workbook* workbook, XLSXDocument* document) {
    if (!workbook || !xlsxPackageStyles(document)) return;
    XMLDocument* tree = document->GetStylesXMLDocument();
    const XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    const XLSXReadNames& names = xlsxReadNames();
    // Any missing level, from the root down to the font, arrives here as null, so this one test
    // covers them all and the workbook keeps its present font.
    const XMLTag* font = xlsxStyleChild(xlsxStyleChild(root, names.fonts), names.font);
    if (!font) return;
    // Only size and name are filled in; bold, colour and the rest stay as a new CellFormat has
    // them, whatever the file's font says.
    Ref<CellFormat> format = make<CellFormat>();
    const XMLTag* size = xlsxStyleChild(font, names.sz);
    const Ref<String> sizeText = size ? size->GetUnquotedAttributeValue(names.val.get()) : nullptr;
    // The file may hold any number here, so it is clamped: "1000" is stored as 409.
    format->SetFontSize_(std::clamp(OpenXMLHelper::NumberFromString(sizeText.get()), 0, kXLSXReadMaxFontSize));
    const XMLTag* name = xlsxStyleChild(font, names.name);
    if (Ref<String> nameText = xlsxDecodedAttribute(name, names.val)) format->SetFontName(nameText.get());
    workbook->SetDefaultFont(format.get());
}

void GetStyleAttributes(XLSXDocument* document, XLSXStyleCache* cache, uint32_t index, bool* bold, bool* italic,
                        bool* underline, uint32_t* textColor, ObjectRef* fontName, int32_t* fontSize,
                        uint32_t* backgroundColor, int32_t* topBorderStyle, int32_t* bottomBorderStyle,
                        int32_t* leftBorderStyle, int32_t* rightBorderStyle, uint32_t* topBorderColor,
                        uint32_t* bottomBorderColor, uint32_t* leftBorderColor, uint32_t* rightBorderColor,
                        int32_t* verticalAlignment, int32_t* horizontalAlignment, bool* wrap) {
    XLSXStyles* styles = xlsxPackageStyles(document);
    if (!styles) return;
    const CellFormat* format = GetXLSXStylesStyleFormat(styles, cache, index);
    // Returning before the first write means callers must give their variables sensible defaults
    // beforehand.
    if (!format) return;
    if (bold) *bold = format->GetBold();
    if (italic) *italic = format->GetItalic();
    // The model's underline style is a number; any style other than 0 is reported as underlined.
    if (underline) *underline = format->GetUnderlineStyle() != 0;
    if (textColor) *textColor = format->GetTextColor_();
    if (fontName) fontName->SetRef(Ref<Object>(format->GetFontName()));
    if (fontSize) *fontSize = format->GetFontSize_();
    if (backgroundColor) *backgroundColor = format->GetBackgroundColor_();
    if (topBorderStyle) *topBorderStyle = format->GetTopBorderStyle();
    if (bottomBorderStyle) *bottomBorderStyle = format->GetBottomBorderStyle();
    if (leftBorderStyle) *leftBorderStyle = format->GetLeftBorderStyle();
    if (rightBorderStyle) *rightBorderStyle = format->GetRightBorderStyle();
    if (topBorderColor) *topBorderColor = format->GetTopBorderColor_();
    if (bottomBorderColor) *bottomBorderColor = format->GetBottomBorderColor_();
    if (leftBorderColor) *leftBorderColor = format->GetLeftBorderColor_();
    if (rightBorderColor) *rightBorderColor = format->GetRightBorderColor_();
    if (verticalAlignment) *verticalAlignment = format->GetVAlign();
    if (horizontalAlignment) *horizontalAlignment = format->GetHAlign();
    if (wrap) *wrap = format->GetWrap();
}

namespace {

// The font, fill, border and alignment an xf of either list applies, on the format.
void setupXLSXFormatFromXf(XLSXStyles* styles, const XMLTag* xf, CellFormat* format) {
    const XLSXReadNames& names = xlsxReadNames();
    XLSXDocument* document = cast<XLSXDocument>(styles->m_pOpenXMLDocument);
    // In each of the four blocks a piece that does not apply leaves the format's own defaults, and
    // its id is not even read.
    if (XLSXHelper::StylePieceApplies(xf, names.applyFont.get())) {
        // A negative id is turned away before the cast to unsigned, which would turn -1 into
        // 4294967295.
        const int32_t id = OpenXMLHelper::GetAttributeNumber(xf, names.fontId.get());
        if (const XMLTag* font = id >= 0 ? styles->GetFont(uint32_t(id)) : nullptr) {
            // GetFontAttributes writes only what it finds, so these are the values of a font that
            // says nothing: a font element holding just b comes out bold, black and 11 points.
            bool bold = false;
            bool italic = false;
            bool underline = false;
            uint32_t color = kXLSXReadBlack;
            Ref<ObjectRef> name = make<ObjectRef>();
            int32_t size = 11;
            GetFontAttributes(document, font, &bold, &italic, &underline, &color, name.get(), &size);
            format->SetBold(bold);
            format->SetItalic(italic);
            format->SetUnderlineStyle(underline ? 1 : 0);
            format->SetTextColor_(color);
            // Without a name in the file the format keeps its own font name instead of being given
            // a null one.
            if (name->Str()) format->SetFontName(name->Str());
            format->SetFontSize_(size);
        }
    }
    if (XLSXHelper::StylePieceApplies(xf, names.applyFill.get())) {
        const int32_t id = OpenXMLHelper::GetAttributeNumber(xf, names.fillId.get());
        if (const XMLTag* fill = id >= 0 ? styles->GetFill(uint32_t(id)) : nullptr)
            format->SetBackgroundColor_(GetFillColor(document, fill));
    }
    if (XLSXHelper::StylePieceApplies(xf, names.applyBorder.get())) {
        const int32_t id = OpenXMLHelper::GetAttributeNumber(xf, names.borderId.get());
        if (const XMLTag* border = id >= 0 ? styles->GetBorder(uint32_t(id)) : nullptr) {
            // The three arrays share one order, top, bottom, left, right, and the setters below
            // pick by that position; changing one array means changing them all.
            uint32_t colors[4] = {kXLSXReadBlack, kXLSXReadBlack, kXLSXReadBlack, kXLSXReadBlack};
            const Ref<String>* sides[4] = {&names.top, &names.bottom, &names.left, &names.right};
            int32_t codes[4] = {};
            for (int side = 0; side < 4; ++side)
                codes[side] = int32_t(GetBorderStyleFromTag(xlsxStyleChild(border, *sides[side]), &colors[side]));
            format->SetTopBorderStyle(codes[0]);
            format->SetBottomBorderStyle(codes[1]);
            format->SetLeftBorderStyle(codes[2]);
            format->SetRightBorderStyle(codes[3]);
            format->SetTopBorderColor_(colors[0]);
            format->SetBottomBorderColor_(colors[1]);
            format->SetLeftBorderColor_(colors[2]);
            format->SetRightBorderColor_(colors[3]);
        }
    }
    if (XLSXHelper::StylePieceApplies(xf, names.applyAlignment.get())) {
        // Alignment sits inside the xf itself, so unlike font, fill and border there is no id to
        // follow.
        if (const XMLTag* alignment = xlsxStyleChild(xf, names.alignment)) {
            if (Ref<String> vertical = alignment->GetUnquotedAttributeValue(names.vertical.get())) {
                const std::u16string_view v = vertical->view();
                // Values the model has no code for, such as "justify", fall to 2, bottom. Without
                // the attribute the format's default is kept.
                format->SetVAlign(v == u"top" ? 0 : v == u"center" ? 1 : 2);
            }
            if (Ref<String> horizontal = alignment->GetUnquotedAttributeValue(names.horizontal.get())) {
                const std::u16string_view h = horizontal->view();
                format->SetHAlign(h == u"center" ? 1 : h == u"right" ? 2 : 3);
            }
            // Wrapping and stacking are set whenever there is an alignment element, while the two
            // codes above need their attribute to be present.
            format->SetWrap(OpenXMLHelper::GetAttributeBoolean(alignment, names.wrapText.get()));
            // Only the value 255 has a meaning here: a rotation of 45 gives unstacked text and its
            // angle is not kept.
            format->SetStackedText_(OpenXMLHelper::GetAttributeNumber(alignment, names.textRotation.get()) ==
                                    kXLSXStackedTextRotation);
        }
    }
}

}  // namespace

CellFormat* GetXLSXStylesStyleFormat(XLSXStyles* styles, XLSXStyleCache* cache, uint32_t index) {
    if (!styles || !cache) return nullptr;
    // A separate flag records the sizing because a part without cell formats rightly has an empty
    // vector, which would otherwise be counted again on each call. The size is fixed from then on,
    // so one cache must serve one styles part.
    if (!cache->m_bSized) {
        cache->m_formats.resize(xlsxCellFormatCount(styles));
        cache->m_bSized = true;
    }
    // With three xf elements the indexes 0 to 2 pass and 3 gives null, which callers can tell from
    // a plain default format.
    if (index >= cache->m_formats.size()) return nullptr;
    if (cache->m_formats[index]) return cache->m_formats[index].get();

    Ref<CellFormat> format = make<CellFormat>();
    // If no xf is found the default format is still cached below, so the same index is not looked
    // up again.
    if (const XMLTag* xf = styles->GetCellXF(index)) {
        setupXLSXFormatFromXf(styles, xf, format.get());
        XMLDocument* tree = styles->m_pXMLDocument.get();
        int32_t builtIn = -1;
        Ref<String> styleName = xlsxCellStyleName(tree ? tree->GetRootTag() : nullptr, xf, &builtIn);
        format->SetStyleName_(std::move(styleName), builtIn);
    }
    // The cache's reference keeps the format alive once the local one goes; the raw pointer
    // returned is good for as long as the cache holds the entry.
    cache->m_formats[index] = format;
    return format.get();
}

Ref<CellFormat> GetXLSXNamedStyleFormat(XLSXStyles* styles, const String* name, int32_t builtIn) {
    // A name is required even when builtIn alone decides the match: a null name gives a null
    // result.
    XMLDocument* tree = styles && name ? styles->m_pXMLDocument.get() : nullptr;
    const XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    const XMLTag* group = root ? xlsxStyleChild(root, String::literal(u"cellStyles")) : nullptr;
    const XMLTag* xfs = root ? xlsxStyleChild(root, String::literal(u"cellStyleXfs")) : nullptr;
    if (!group || !xfs) return nullptr;
    const Ref<String> prefix = group->GetNamespace();
    for (uint32_t i = 0; i < group->GetSubTagCount(); ++i) {
        const XMLTag* style = group->GetSubTag(i);
        if (!style->MatchFullName(prefix.get(), String::literal(u"cellStyle").get())) continue;
        const Ref<String> id = style->GetUnquotedAttributeValue(String::literal(u"builtinId").get());
        const Ref<String> styleName = xlsxDecodedAttribute(style, String::literal(u"name"));
        // A built-in style goes by number because its name may differ between files: builtIn 5
        // matches builtinId "5" whatever it is called. Otherwise the name decides, and only among
        // styles that carry no builtinId.
        const bool same = builtIn >= 0 ? id && int64_t(OpenXMLHelper::NumberFromString(id.get())) == builtIn
                                       : !id && styleName && styleName->view() == name->view();
        if (!same) continue;
        const Ref<String> xfId = style->GetUnquotedAttributeValue(String::literal(u"xfId").get());
        const int64_t index = xfId ? int64_t(OpenXMLHelper::NumberFromString(xfId.get())) : -1;
        // The xfId is a place among the children of cellStyleXfs: with four entries 3 is the last
        // accepted. A missing xfId was made -1 and fails here too, and no later style of the same
        // name is tried.
        if (index < 0 || index >= int64_t(xfs->GetSubTagCount())) return nullptr;
        Ref<CellFormat> format = make<CellFormat>();
        const XMLTag* xf = xfs->GetSubTag(uint32_t(index));
        setupXLSXFormatFromXf(styles, xf, format.get());
        // A cell's number format is its own in the model, but a style's belongs to its look.
        if (Ref<String> code = XLSXHelper::GetXfNumberFormatCode(styles, xf)) format->SetXLSFormat_(std::move(code));
        return format;
    }
    return nullptr;
}

Ref<String> GetXLSXNormalStyleName(XLSXStyles* styles) {
    XMLDocument* tree = styles ? styles->m_pXMLDocument.get() : nullptr;
    const XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    const XMLTag* group = root ? xlsxStyleChild(root, String::literal(u"cellStyles")) : nullptr;
    if (!group) return nullptr;
    const Ref<String> prefix = group->GetNamespace();
    for (uint32_t i = 0; i < group->GetSubTagCount(); ++i) {
        const XMLTag* style = group->GetSubTag(i);
        if (!style->MatchFullName(prefix.get(), String::literal(u"cellStyle").get())) continue;
        const Ref<String> id = style->GetUnquotedAttributeValue(String::literal(u"builtinId").get());
        // A style without a builtinId is one of the file's own and is passed over, even if it is
        // called "Normal".
        if (!id || OpenXMLHelper::NumberFromString(id.get()) != 0) continue;
        Ref<String> name = xlsxDecodedAttribute(style, String::literal(u"name"));
        // The first style numbered 0 settles the answer: "Standard" is returned, while "Normal",
        // an empty name or none gives null.
        return name && !name->empty() && name->view() != u"Normal" ? name : nullptr;
    }
    return nullptr;
}

void GetFontAttributes(XLSXDocument* document, const XMLTag* font, bool* bold, bool* italic, bool* underline,
                       uint32_t* color, ObjectRef* fontName, int32_t* size) {
    if (!font) return;
    const XLSXReadNames& names = xlsxReadNames();
    // Both the child and the out-parameter are tested, here and below, so callers may pass null
    // for values they do not want.
    if (const XMLTag* b = xlsxStyleChild(font, names.b); b && bold) *bold = xlsxFontFlag(b, false);
    if (const XMLTag* i = xlsxStyleChild(font, names.i); i && italic) *italic = xlsxFontFlag(i, false);
    if (const XMLTag* u = xlsxStyleChild(font, names.u); u && underline) *underline = xlsxFontFlag(u, true);
    // An sz element without a val leaves the caller's size as it was.
    if (const XMLTag* sz = xlsxStyleChild(font, names.sz); sz && size) {
        if (Ref<String> text = sz->GetUnquotedAttributeValue(names.val.get()))
            *size = std::clamp(OpenXMLHelper::NumberFromString(text.get()), 0, kXLSXReadMaxFontSize);
    }
    // Once a color element exists the caller's value is replaced, by black if the element leads to
    // no colour.
    if (const XMLTag* colorTag = xlsxStyleChild(font, names.color); colorTag && color)
        *color = GetColor(document, colorTag, kXLSXReadBlack);
    if (const XMLTag* name = xlsxStyleChild(font, names.name); name && fontName) {
        if (Ref<String> text = xlsxDecodedAttribute(name, names.val)) fontName->SetRef(text);
    }
}

uint32_t GetFillColor(XLSXDocument* document, const XMLTag* fill) {
    const XLSXReadNames& names = xlsxReadNames();
    // A gradient fill has no patternFill child and so reads as no colour.
    const XMLTag* pattern = xlsxStyleChild(fill, names.patternFill);
    if (!pattern) return kXLSXReadNoColor;
    const Ref<String> type = pattern->GetUnquotedAttributeValue(names.patternType.get());
    // A pattern without a type counts as "none", even if it holds colours.
    if (!type || type->view() == u"none") return kXLSXReadNoColor;
    // In a solid pattern the visible colour is fgColor, so bgColor is not looked at.
    const XMLTag* foreground = xlsxStyleChild(pattern, names.fgColor);
    if (!foreground) return kXLSXReadNoColor;
    return GetColor(document, foreground, kXLSXReadNoColor);
}

uint32_t GetColor(XLSXDocument* document, const XMLTag* color, uint32_t fallback) {
    if (!color) return fallback;
    const XLSXReadNames& names = xlsxReadNames();
    // Having rgb ends the search: the fallback is passed along for text that yields no colour, and
    // theme and indexed are not tried after it.
    if (Ref<String> rgb = color->GetUnquotedAttributeValue(names.rgb.get()))
        return OpenXMLHelper::ColorFromColorString(rgb.get(), fallback);
    if (Ref<String> theme = color->GetUnquotedAttributeValue(names.theme.get())) {
        const int32_t index = OpenXMLHelper::NumberFromString(theme.get());
        // Refused before the cast below, which would make a negative index a huge positive one.
        if (index < 0) return fallback;
        Ref<XLSXSetupShapeHelper> hook = make<XLSXSetupShapeHelper>(document);
        // A package without a theme part (or a scheme without that colour) names no colour: the
        // font's text then keeps its black rather than turning invisible, and a fill stays none.
        const uint32_t found = OpenXMLReaderWriter::GetThemeColor_(uint32_t(index), hook.get());
        return found == OpenXMLReaderWriter::kNoThemeColor ? fallback : found;
    }
    if (Ref<String> indexed = color->GetUnquotedAttributeValue(names.indexed.get())) {
        const int32_t index = OpenXMLHelper::NumberFromString(indexed.get());
        // The indexed colours are asked of the document, so without one there is nothing to look
        // in.
        if (!document) return fallback;
        // A negative index becomes the largest unsigned value, so it is answered as an index past
        // the end of the palette and not as some real entry.
        return document->GetIndexedColor(index < 0 ? 0xFFFFFFFFu : uint32_t(index));
    }
    return fallback;
}

}  // namespace XLSXReaderWriter
}  // namespace tsr
