#include "engine/formats/xlsx/XLSXReaderWriter_Styles.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLTag.h"
#include "engine/formats/xls/XLSReaderWriter_Formats.h"
#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXHelper.h"
#include "engine/formats/xlsx/XLSXReaderWriter_Borders.h"
#include "engine/formats/xlsx/XLSXSpreadsheetModifier.h"
#include "engine/formats/xlsx/XLSXWorkbook.h"
#include "engine/foundation/RirizoReruzu_XMLText.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/Styles_.h"
#include "engine/spreadsheet/SpreadsheetModifier.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookStyles.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/CellFormat.h"

namespace tsr::XLSXReaderWriter {

namespace {

constexpr uint32_t kStylesNoFill = 0xFFFFFF00u;
constexpr int32_t kStylesEngineVAlignTop = 0;
constexpr int32_t kStylesEngineVAlignBottom = 2;
constexpr int32_t kStylesEngineHAlignGeneral = 0;
constexpr int32_t kStylesEngineHAlignCenter = 1;
constexpr int32_t kStylesEngineHAlignLeft = 3;
// Sizes a reader accepts for a font; the model can hold any integer.
constexpr int32_t kStylesMinFontSize = 1;
constexpr int32_t kStylesMaxFontSize = 409;

Ref<String> stylesLiteral(const char16_t* text) { return String::literal(text); }

Ref<String> stylesDecimal(int64_t value) { return String::fromUTF8(std::to_string(value)); }

XMLTag* stylesRootTag(XLSXWorkbook* xlsxWorkbook) {
    if (!xlsxWorkbook || !xlsxWorkbook->m_pXLSXDocument) return nullptr;
    Styles_* styles = xlsxWorkbook->m_pXLSXDocument->m_pStyles.get();
    return styles && styles->m_pXMLDocument ? styles->m_pXMLDocument->GetRootTag() : nullptr;
}

// User text for an attribute value, which the element tree writes as stored: markup escaped,
// and what a conforming parser would reject or normalise away handled too. Characters XML cannot
// hold are dropped (a lone surrogate becomes U+FFFD), and tab, line feed and carriage return are
// written as references so that attribute-value normalisation does not turn them into spaces.
// Null for a null or empty text.
Ref<String> stylesAttributeText(const String* text) {
    Ref<MutableString> encoded = RirizoReruzu::XMLEncode(text, true);
    if (!encoded) return nullptr;
    const std::u16string_view in = encoded->view();
    std::u16string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        const char16_t c = in[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            out.push_back(c);
            out.push_back(in[++i]);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            out.push_back(u'\uFFFD');
        } else if (c == u'\t') {
            out += u"&#9;";
        } else if (c == u'\n') {
            out += u"&#10;";
        } else if (c == u'\r') {
            out += u"&#13;";
        } else if (c >= 0x20 && c != 0xFFFE && c != 0xFFFF) {
            out.push_back(c);
        }
    }
    if (out.empty()) return nullptr;
    return String::create(std::move(out));
}

XMLTag* appendStylesTag(XMLTag* parent, const char16_t* name) {
    return parent->CreateSubTag(stylesLiteral(name).get(), false);
}

void setStylesAttribute(XMLTag* tag, const char16_t* name, const String* value) {
    if (value) tag->AddAttribute(stylesLiteral(name).get(), value);
}

void setStylesAttribute(XMLTag* tag, const char16_t* name, const char16_t* value) {
    setStylesAttribute(tag, name, stylesLiteral(value).get());
}

// A colour element of the part: rgb as FFRRGGBB, no rgb at all for a colour without alpha.
void appendStylesColor(XMLTag* parent, const char16_t* name, uint32_t color) {
    XMLTag* tag = appendStylesTag(parent, name);
    setStylesAttribute(tag, u"rgb", OpenXMLHelper::ColorStringFromColor(color, false, true, false, true).get());
}

int32_t stylesFontSize(int32_t size) { return std::clamp(size, kStylesMinFontSize, kStylesMaxFontSize); }

bool isCalibri(const String* name) { return name && name->view() == u"Calibri"; }

bool appendStyleNumberFormat(XMLTag* root, XMLTag** numFmts, uint32_t* nextCustomId, WorkbookStyle* style) {
    CellFormat* f = style->m_pCellFormat.get();
    if (!f->NonStandardNumberFormat()) return false;
    uint16_t builtIn = 0xFFFF;
    const Ref<String> code = XLSReaderWriter::GetFormatFromWorkbookStyle(style, &builtIn);
    if (const Ref<String> formatCode = stylesAttributeText(code.get())) {
        if (!*numFmts) {
            *numFmts = root->FindSubTag(stylesLiteral(u"numFmts").get(), 0);
            if (!*numFmts) *numFmts = root->CreateSubTagEx(stylesLiteral(u"numFmts").get(), false, 0);
        }
        style->m_uiNumFmtIndex = (*nextCustomId)++;
        XMLTag* numFmt = appendStylesTag(*numFmts, u"numFmt");
        setStylesAttribute(numFmt, u"numFmtId", stylesDecimal(style->m_uiNumFmtIndex).get());
        setStylesAttribute(numFmt, u"formatCode", formatCode.get());
        return true;
    }
    if (builtIn == 0xFFFF) return false;
    style->m_uiNumFmtIndex = builtIn;
    return true;
}

bool appendStyleFont(XMLTag* fonts, WorkbookStyle* style) {
    CellFormat* f = style->m_pCellFormat.get();
    if (!fonts || !f->NonStandardFont()) return false;
    style->m_uiFontIndex = fonts->GetSubTagCount();
    XMLTag* font = appendStylesTag(fonts, u"font");
    if (f->GetBold()) appendStylesTag(font, u"b");
    if (f->GetItalic()) appendStylesTag(font, u"i");
    // An empty u means single by the format, but readers (our own part model among them) take a
    // missing val for none; saying it costs nothing.
    if (f->GetUnderlineStyle() != 0) setStylesAttribute(appendStylesTag(font, u"u"), u"val", u"single");
    setStylesAttribute(appendStylesTag(font, u"sz"), u"val", stylesDecimal(stylesFontSize(f->GetFontSize_())).get());
    appendStylesColor(font, u"color", f->GetTextColor_());
    const Ref<String> name = stylesAttributeText(f->GetFontName());
    setStylesAttribute(appendStylesTag(font, u"name"), u"val", name ? name.get() : stylesLiteral(u"Calibri").get());
    setStylesAttribute(appendStylesTag(font, u"family"), u"val", u"2");
    // The scheme font would stand in for any other name, so only the default name carries it.
    if (!name || isCalibri(f->GetFontName())) setStylesAttribute(appendStylesTag(font, u"scheme"), u"val", u"minor");
    return true;
}

// A background without alpha is no colour at all, like the no-fill value itself.
bool appendStyleFill(XMLTag* fills, WorkbookStyle* style) {
    const uint32_t background = style->m_pCellFormat->GetBackgroundColor_();
    if (!fills || background == kStylesNoFill || (background & 0xFF) == 0) return false;
    style->m_uiFillIndex = fills->GetSubTagCount();
    XMLTag* patternFill = appendStylesTag(appendStylesTag(fills, u"fill"), u"patternFill");
    setStylesAttribute(patternFill, u"patternType", u"solid");
    appendStylesColor(patternFill, u"fgColor", background);
    setStylesAttribute(appendStylesTag(patternFill, u"bgColor"), u"indexed", u"64");
    return true;
}

bool appendStyleBorder(XMLTag* borders, WorkbookStyle* style) {
    CellFormat* f = style->m_pCellFormat.get();
    struct Side {
        const char16_t* name;
        int32_t code;
        uint32_t color;
    };
    const Side sides[] = {
        {u"top", f->GetTopBorderStyle(), f->GetTopBorderColor_()},
        {u"bottom", f->GetBottomBorderStyle(), f->GetBottomBorderColor_()},
        {u"left", f->GetLeftBorderStyle(), f->GetLeftBorderColor_()},
        {u"right", f->GetRightBorderStyle(), f->GetRightBorderColor_()},
    };
    if (!borders || std::all_of(std::begin(sides), std::end(sides), [](const Side& s) { return s.code == 0; }))
        return false;
    style->m_uiBorderIndex = borders->GetSubTagCount();
    XMLTag* border = appendStylesTag(borders, u"border");
    for (const char16_t* name : {u"left", u"right", u"top", u"bottom", u"diagonal"}) appendStylesTag(border, name);
    for (const Side& side : sides) {
        if (side.code != 0)
            AddBorderStyleAndColor(border->FindSubTag(stylesLiteral(side.name).get(), 0), uint32_t(side.code),
                                   side.color);
    }
    return true;
}

bool styleHasAlignment(const CellFormat* f) {
    return f->GetVAlign() != kStylesEngineVAlignBottom || f->GetHAlign() != kStylesEngineHAlignGeneral ||
           f->GetWrap() || f->GetStackedText_();
}

void appendStyleAlignment(XMLTag* xf, const CellFormat* f) {
    setStylesAttribute(xf, u"applyAlignment", u"1");
    XMLTag* tag = appendStylesTag(xf, u"alignment");
    if (f->GetVAlign() != kStylesEngineVAlignBottom)
        setStylesAttribute(tag, u"vertical", f->GetVAlign() == kStylesEngineVAlignTop ? u"top" : u"center");
    if (f->GetHAlign() != kStylesEngineHAlignGeneral) {
        setStylesAttribute(tag, u"horizontal",
                           f->GetHAlign() == kStylesEngineHAlignCenter ? u"center"
                           : f->GetHAlign() == kStylesEngineHAlignLeft ? u"left"
                                                                       : u"right");
    }
    if (f->GetWrap()) setStylesAttribute(tag, u"wrapText", u"1");
    if (f->GetStackedText_()) setStylesAttribute(tag, u"textRotation", u"255");
}

void appendStyleXf(XMLTag* cellXfs, WorkbookStyle* style, uint32_t namedXf, bool numFmt, bool font, bool fill,
                   bool alignment, bool border) {
    CellFormat* f = style->m_pCellFormat.get();
    style->m_uiXFIndex = cellXfs->GetSubTagCount();
    XMLTag* xf = appendStylesTag(cellXfs, u"xf");
    const auto idText = [](bool applied, uint32_t index) { return stylesDecimal(applied ? index : 0); };
    setStylesAttribute(xf, u"numFmtId", idText(numFmt, style->m_uiNumFmtIndex).get());
    setStylesAttribute(xf, u"fontId", idText(font, style->m_uiFontIndex).get());
    setStylesAttribute(xf, u"fillId", idText(fill, style->m_uiFillIndex).get());
    setStylesAttribute(xf, u"borderId", idText(border, style->m_uiBorderIndex).get());
    setStylesAttribute(xf, u"xfId", stylesDecimal(namedXf).get());
    if (numFmt) setStylesAttribute(xf, u"applyNumberFormat", u"1");
    if (font) setStylesAttribute(xf, u"applyFont", u"1");
    if (fill) setStylesAttribute(xf, u"applyFill", u"1");
    if (alignment) appendStyleAlignment(xf, f);
    if (border) setStylesAttribute(xf, u"applyBorder", u"1");
}

// The pieces a part's xfs are written from, and where the next custom number format goes.
struct StylesTarget {
    XMLTag* root;
    XMLTag* fonts;
    XMLTag* fills;
    XMLTag* borders;
    XMLTag** numFmts;
    uint32_t* nextCustomId;
};

// The cellStyleXfs index of the format's named style in the new part, 0 (Normal) for none. A name
// the part does not have yet is added with the look the file the workbook came from gave the style
// (a .xls's style XF), else the format's own; a .xlsx's own definition replaces it later.
uint32_t namedStyleXf(const StylesTarget& part, const WorkbookStyle* style, SpreadsheetModifier* source) {
    XMLTag* root = part.root;
    const String* name = style->m_pCellFormat->GetStyleName_();
    const Ref<String> text = stylesAttributeText(name);
    XMLTag* styleXfs = root->FindSubTag(stylesLiteral(u"cellStyleXfs").get(), 0);
    XMLTag* cellStyles = root->FindSubTag(stylesLiteral(u"cellStyles").get(), 0);
    if (!text || !styleXfs || !cellStyles) return 0;
    for (uint32_t i = 0; i < cellStyles->GetSubTagCount(); ++i) {
        const XMLTag* named = cellStyles->GetSubTag(i);
        const Ref<String> found = named->GetUnquotedAttributeValue(stylesLiteral(u"name").get());
        if (found && found->view() == text->view()) {
            const Ref<String> xfId = named->GetUnquotedAttributeValue(stylesLiteral(u"xfId").get());
            return xfId ? uint32_t(OpenXMLHelper::NumberFromString(xfId.get())) : 0;
        }
    }
    const int32_t builtIn = style->m_pCellFormat->GetStyleBuiltIn_();
    const WorkbookStyle* look = style;
    WorkbookStyle defined(nullptr);
    if (Ref<CellFormat> format = source ? source->GetNamedCellStyleFormat(name, builtIn) : nullptr) {
        defined.m_pCellFormat = std::move(format);
        appendStyleNumberFormat(root, part.numFmts, part.nextCustomId, &defined);
        appendStyleFont(part.fonts, &defined);
        appendStyleFill(part.fills, &defined);
        appendStyleBorder(part.borders, &defined);
        look = &defined;
    }
    const uint32_t index = styleXfs->GetSubTagCount();
    XMLTag* xf = appendStylesTag(styleXfs, u"xf");
    const auto idText = [](uint32_t id) { return stylesDecimal(id == 0xFFFFFFFFu ? 0 : id); };
    setStylesAttribute(xf, u"numFmtId", idText(look->m_uiNumFmtIndex).get());
    setStylesAttribute(xf, u"fontId", idText(look->m_uiFontIndex).get());
    setStylesAttribute(xf, u"fillId", idText(look->m_uiFillIndex).get());
    setStylesAttribute(xf, u"borderId", idText(look->m_uiBorderIndex).get());
    if (styleHasAlignment(look->m_pCellFormat.get())) appendStyleAlignment(xf, look->m_pCellFormat.get());
    XMLTag* named = appendStylesTag(cellStyles, u"cellStyle");
    setStylesAttribute(named, u"name", text.get());
    setStylesAttribute(named, u"xfId", stylesDecimal(index).get());
    // A built-in style from a binary workbook keeps its number, by which other programs know it.
    if (builtIn > 0) setStylesAttribute(named, u"builtinId", stylesDecimal(uint32_t(builtIn)).get());
    return index;
}

void setStylesGroupCount(XMLTag* group) {
    if (group) group->SetAttribute(stylesLiteral(u"count").get(), stylesDecimal(group->GetSubTagCount()).get());
}

}  // namespace

void SetXLSXWorkbookDefaultFont(Workbook* workbook, XLSXWorkbook* xlsxWorkbook) {
    CellFormat* defaultFont = workbook ? workbook->GetDefaultFont() : nullptr;
    XMLTag* root = stylesRootTag(xlsxWorkbook);
    if (!defaultFont || !root) return;
    XMLTag* fonts = root->FindSubTag(stylesLiteral(u"fonts").get(), 0);
    XMLTag* font = fonts ? fonts->FindSubTag(stylesLiteral(u"font").get(), 0) : nullptr;
    if (!font) return;
    if (XMLTag* size = font->FindSubTag(stylesLiteral(u"sz").get(), 0))
        size->SetAttribute(stylesLiteral(u"val").get(),
                           stylesDecimal(stylesFontSize(defaultFont->GetFontSize_())).get());
    // A default font without a name keeps the template's.
    const Ref<String> name = stylesAttributeText(defaultFont->GetFontName());
    if (!name) return;
    if (XMLTag* nameTag = font->FindSubTag(stylesLiteral(u"name").get(), 0))
        nameTag->SetAttribute(stylesLiteral(u"val").get(), name.get());
    // The scheme font would be shown in place of the name given.
    if (!isCalibri(defaultFont->GetFontName())) font->DeleteSubTagByName(stylesLiteral(u"scheme").get());
}

namespace {

std::u16string_view stylesLocalName(std::u16string_view name) {
    const size_t colon = name.find(u':');
    return colon == std::u16string_view::npos ? name : name.substr(colon + 1);
}

// The children of the local name, in order.
std::vector<const XMLTag*> stylesChildren(const XMLTag* parent, std::u16string_view local) {
    std::vector<const XMLTag*> children;
    for (uint32_t i = 0; parent && i < parent->GetSubTagCount(); ++i)
        if (stylesLocalName(parent->GetSubTag(i)->NameView()) == local) children.push_back(parent->GetSubTag(i));
    return children;
}

const XMLTag* stylesChild(const XMLTag* parent, std::u16string_view local) {
    const std::vector<const XMLTag*> children = stylesChildren(parent, local);
    return children.empty() ? nullptr : children.front();
}

// Appends a copy of the element to the group; its index there.
uint32_t appendStylesCopy(XMLTag* group, const XMLTag* element) {
    const uint32_t index = group->GetSubTagCount();
    group->AddTag(element->copy(), true);
    return index;
}

int64_t stylesNumberAttribute(const XMLTag* tag, const char16_t* name, int64_t fallback) {
    const Ref<String> text = tag->GetUnquotedAttributeValue(stylesLiteral(name).get());
    if (!text || text->empty()) return fallback;
    int64_t value = 0;
    for (char16_t c : text->view()) {
        if (c < u'0' || c > u'9' || value > (int64_t{1} << 40)) return fallback;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// What a cellStyle says of its style beside its name and xf.
constexpr std::initializer_list<const char16_t*> kStylesCellStyleAttributes = {u"builtinId", u"customBuiltin",
                                                                               u"hidden", u"iLevel"};

// The attributes of the list that the source has, set on the target.
void copyStylesAttributes(XMLTag* target, const XMLTag* source, std::initializer_list<const char16_t*> attributes) {
    for (const char16_t* attribute : attributes)
        if (const Ref<String> value = source->GetUnquotedAttributeValue(stylesLiteral(attribute).get()))
            target->SetAttribute(stylesLiteral(attribute).get(), value.get());
}

// Normal keeps the name its file gave it ("Standard" …), which no cell carries. A .xlsx's own
// cellStyles then find it present and add no second style of its number.
void renameNormalStyle(XMLTag* root, SpreadsheetModifier* source) {
    const Ref<String> name = source ? stylesAttributeText(source->GetNormalCellStyleName().get()) : nullptr;
    XMLTag* cellStyles = name ? root->FindSubTag(stylesLiteral(u"cellStyles").get(), 0) : nullptr;
    for (const XMLTag* style : stylesChildren(cellStyles, u"cellStyle"))
        if (stylesNumberAttribute(style, u"builtinId", -1) == 0)
            const_cast<XMLTag*>(style)->SetAttribute(stylesLiteral(u"name").get(), name.get());
}

// The xf a save wrote for a named style, made the file's own (its ids already the new part's).
void replaceStyleXf(XMLTag* target, const XMLTag* source) {
    if (!target) return;
    for (const char16_t* attribute : {u"numFmtId", u"fontId", u"fillId", u"borderId"})
        target->SetAttribute(stylesLiteral(attribute).get(),
                             stylesDecimal(stylesNumberAttribute(source, attribute, 0)).get());
    copyStylesAttributes(
        target, source,
        {u"applyNumberFormat", u"applyFont", u"applyFill", u"applyBorder", u"applyAlignment", u"applyProtection"});
    target->DeleteAllSubTags();
    for (const XMLTag* child : stylesChildren(source, u"alignment")) appendStylesCopy(target, child);
    for (const XMLTag* child : stylesChildren(source, u"protection")) appendStylesCopy(target, child);
}

}  // namespace

void KeepFileStyles(const XMLTag* source, XMLTag* target) {
    if (!source || !target) return;
    // An element of another prefix than the new part's would name nothing there.
    for (uint32_t i = 0; i < source->GetSubTagCount(); ++i)
        if (source->GetSubTag(i)->NameView().find(u':') != std::u16string_view::npos) return;

    // The file's custom number formats, used or not: the new part's own where it has the same code
    // under an id readers take for a custom one in a named style's xf too (164 on; below, they
    // read the built-in format of the id).
    constexpr int64_t kFirstCustomId = 164;
    XMLTag* numFmts = target->FindSubTag(stylesLiteral(u"numFmts").get(), 0);
    std::unordered_map<std::u16string, int64_t> codes;
    int64_t nextId = kFirstCustomId;
    for (const XMLTag* numFmt : stylesChildren(numFmts, u"numFmt")) {
        const Ref<String> code = numFmt->GetUnquotedAttributeValue(stylesLiteral(u"formatCode").get());
        const int64_t id = stylesNumberAttribute(numFmt, u"numFmtId", -1);
        if (code && id >= kFirstCustomId) codes.emplace(std::u16string(code->view()), id);
        nextId = std::max(nextId, id + 1);
    }
    std::unordered_map<int64_t, int64_t> numFmtIds;
    for (const XMLTag* numFmt : stylesChildren(stylesChild(source, u"numFmts"), u"numFmt")) {
        const Ref<String> code = numFmt->GetUnquotedAttributeValue(stylesLiteral(u"formatCode").get());
        const int64_t id = stylesNumberAttribute(numFmt, u"numFmtId", -1);
        if (!code || id < 0) continue;
        auto found = codes.find(std::u16string(code->view()));
        if (found == codes.end()) {
            if (!numFmts) numFmts = target->CreateSubTagEx(stylesLiteral(u"numFmts").get(), false, 0);
            XMLTag* added = appendStylesTag(numFmts, u"numFmt");
            setStylesAttribute(added, u"numFmtId", stylesDecimal(nextId).get());
            setStylesAttribute(added, u"formatCode", code.get());
            found = codes.emplace(std::u16string(code->view()), nextId++).first;
        }
        numFmtIds[id] = found->second;
    }

    // The file's named cell styles, each with the font, fill, border and format its xf names.
    XMLTag* fonts = target->FindSubTag(stylesLiteral(u"fonts").get(), 0);
    XMLTag* fills = target->FindSubTag(stylesLiteral(u"fills").get(), 0);
    XMLTag* borders = target->FindSubTag(stylesLiteral(u"borders").get(), 0);
    XMLTag* styleXfs = target->FindSubTag(stylesLiteral(u"cellStyleXfs").get(), 0);
    XMLTag* cellStyles = target->FindSubTag(stylesLiteral(u"cellStyles").get(), 0);
    if (fonts && fills && borders && styleXfs && cellStyles) {
        // The new part's named styles: Normal from the template, and those the model's cells are
        // in, which the save gave a definition of their first cell's look. The file's own
        // definition replaces that one.
        std::unordered_map<std::u16string, XMLTag*> names;
        for (const XMLTag* style : stylesChildren(cellStyles, u"cellStyle"))
            if (const Ref<String> name = style->GetUnquotedAttributeValue(stylesLiteral(u"name").get()))
                names.emplace(std::u16string(name->view()), const_cast<XMLTag*>(style));
        const std::vector<const XMLTag*> sourceXfs = stylesChildren(stylesChild(source, u"cellStyleXfs"), u"xf");
        struct Part {
            const char16_t* attribute;
            std::vector<const XMLTag*> from;
            XMLTag* to;
            std::unordered_map<int64_t, uint32_t> copied;
        };
        Part parts[] = {{u"fontId", stylesChildren(stylesChild(source, u"fonts"), u"font"), fonts, {}},
                        {u"fillId", stylesChildren(stylesChild(source, u"fills"), u"fill"), fills, {}},
                        {u"borderId", stylesChildren(stylesChild(source, u"borders"), u"border"), borders, {}}};
        for (const XMLTag* style : stylesChildren(stylesChild(source, u"cellStyles"), u"cellStyle")) {
            const Ref<String> name = style->GetUnquotedAttributeValue(stylesLiteral(u"name").get());
            const int64_t xfId = stylesNumberAttribute(style, u"xfId", -1);
            if (!name || xfId < 0 || xfId >= int64_t(sourceXfs.size())) continue;
            const auto present = names.find(std::u16string(name->view()));
            const int64_t presentXf = present == names.end() ? -1 : stylesNumberAttribute(present->second, u"xfId", -1);
            if (present != names.end() && (presentXf <= 0 || presentXf >= int64_t(styleXfs->GetSubTagCount())))
                continue;
            Ref<XMLTag> xf = sourceXfs[size_t(xfId)]->copy();
            bool whole = true;
            for (Part& part : parts) {
                const int64_t id = stylesNumberAttribute(xf.get(), part.attribute, 0);
                if (id < 0 || id >= int64_t(part.from.size())) {
                    whole = false;
                    break;
                }
                auto found = part.copied.find(id);
                if (found == part.copied.end())
                    found = part.copied.emplace(id, appendStylesCopy(part.to, part.from[size_t(id)])).first;
                xf->SetAttribute(stylesLiteral(part.attribute).get(), stylesDecimal(found->second).get());
            }
            if (!whole) continue;
            const int64_t numFmtId = stylesNumberAttribute(xf.get(), u"numFmtId", 0);
            if (numFmtId >= kFirstCustomId) {
                const auto mapped = numFmtIds.find(numFmtId);
                xf->SetAttribute(stylesLiteral(u"numFmtId").get(),
                                 stylesDecimal(mapped == numFmtIds.end() ? 0 : mapped->second).get());
            }
            if (present != names.end()) {
                replaceStyleXf(styleXfs->GetSubTag(uint32_t(presentXf)), xf.get());
                copyStylesAttributes(present->second, style, kStylesCellStyleAttributes);
                names.erase(present);
                continue;
            }
            const uint32_t index = styleXfs->GetSubTagCount();
            styleXfs->AddTag(std::move(xf), true);
            // Only the attributes the part's own namespace gives: another's prefix (a revision
            // id) is declared on the file's root, not on the new part's.
            XMLTag* named = appendStylesTag(cellStyles, u"cellStyle");
            copyStylesAttributes(named, style, {u"name"});
            named->SetAttribute(stylesLiteral(u"xfId").get(), stylesDecimal(index).get());
            copyStylesAttributes(named, style, kStylesCellStyleAttributes);
            names.emplace(std::u16string(name->view()), named);
        }
    }
    // The file's differential formats, whole and in order: the conditional formats a save keeps
    // name them by index. The model makes none, so the new part's list is empty.
    XMLTag* dxfs = target->FindSubTag(stylesLiteral(u"dxfs").get(), 0);
    if (dxfs && dxfs->GetSubTagCount() == 0)
        for (const XMLTag* dxf : stylesChildren(stylesChild(source, u"dxfs"), u"dxf")) appendStylesCopy(dxfs, dxf);
    for (XMLTag* group : {numFmts, fonts, fills, borders, styleXfs, cellStyles, dxfs}) setStylesGroupCount(group);
}

void SetupWorkbookStyles(WorkbookStyles* styles, Workbook* workbook, XLSXWorkbook* xlsxWorkbook) {
    if (!styles || !workbook) return;
    for (uint32_t i = 0; i < workbook->GetWorksheetCount(); ++i) {
        if (Worksheet* sheet = workbook->FindWorksheetByIndex(i)) sheet->SetupWorksheetStyles(styles);
    }
    XMLTag* root = stylesRootTag(xlsxWorkbook);
    if (root) renameNormalStyle(root, workbook->GetSpreadsheetModifier());
    if (styles->GetCount() == 0 || !root) return;
    XMLTag* fonts = root->FindSubTag(stylesLiteral(u"fonts").get(), 0);
    XMLTag* fills = root->FindSubTag(stylesLiteral(u"fills").get(), 0);
    XMLTag* borders = root->FindSubTag(stylesLiteral(u"borders").get(), 0);
    XMLTag* cellXfs = root->FindSubTag(stylesLiteral(u"cellXfs").get(), 0);
    XMLTag* numFmts = nullptr;
    uint32_t nextCustomId = XLSXHelper::GetFirstCustomNumFmtIndex();
    const StylesTarget part{root, fonts, fills, borders, &numFmts, &nextCustomId};
    // A .xlsx's own styles part gives its styles' definitions later (KeepFileStyles): asked here
    // too, their looks would leave fonts and fills no xf names.
    SpreadsheetModifier* source = workbook->GetSpreadsheetModifier();
    if (const auto* xlsx = dynamic_cast<XLSXSpreadsheetModifier*>(source);
        xlsx && xlsx->m_pXLSXDocument_ && xlsx->m_pXLSXDocument_->m_pStyles)
        source = nullptr;
    for (uint32_t i = 0; i < styles->GetCount(); ++i) {
        WorkbookStyle* style = styles->GetStyleAt(i);
        if (!style || !style->m_pCellFormat) continue;
        CellFormat* f = style->m_pCellFormat.get();
        const bool numFmt = appendStyleNumberFormat(root, &numFmts, &nextCustomId, style);
        const bool font = appendStyleFont(fonts, style);
        const bool fill = appendStyleFill(fills, style);
        const bool alignment = styleHasAlignment(f);
        const bool border = appendStyleBorder(borders, style);
        if (cellXfs && (numFmt || font || fill || alignment || border || f->GetStyleName_()))
            appendStyleXf(cellXfs, style, namedStyleXf(part, style, source), numFmt, font, fill, alignment, border);
    }
    XMLTag* styleXfs = root->FindSubTag(stylesLiteral(u"cellStyleXfs").get(), 0);
    XMLTag* cellStyles = root->FindSubTag(stylesLiteral(u"cellStyles").get(), 0);
    for (XMLTag* group : {numFmts, fonts, fills, borders, cellXfs, styleXfs, cellStyles}) setStylesGroupCount(group);
}

}  // namespace tsr::XLSXReaderWriter
