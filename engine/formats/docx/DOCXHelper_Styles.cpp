// The styles part of a new package: document defaults, the latent-style table, and the eight
// styles the part objects and list and table edits refer to.
#include <string>

#include "engine/formats/docx/DOCXHelper.h"

namespace tsr::DOCXHelper {

using OpenXMLHelper::AppendTemplateTag;

namespace {

// The table styles whose plain and accented names the latent table lists, priorities 60 to 73.
constexpr const char16_t* kLatentTableStyleNames[] = {
    u"Light Shading", u"Light List",       u"Light Grid",    u"Medium Shading 1", u"Medium Shading 2",
    u"Medium List 1", u"Medium List 2",    u"Medium Grid 1", u"Medium Grid 2",    u"Medium Grid 3",
    u"Dark List",     u"Colorful Shading", u"Colorful List", u"Colorful Grid",
};

// Covers the table indexes from first up to but not including end, so end may be at most 14. An
// accent of 0 gives the plain names.
void addLatentTableStyles(XMLTag* latent, uint32_t first, uint32_t end, int accent) {
    for (uint32_t i = first; i < end; ++i) {
        std::u16string name(kLatentTableStyleNames[i]);
        if (accent > 0) {
            name += u" Accent ";
            // Builds a single digit, so this holds for accents 1 to 9; the callers use 1 to 6.
            // Index 0 with accent 2 gives "Light Shading Accent 2".
            name += char16_t(u'0' + accent);
        }
        // The priority follows the index in the table, not the position in the range, so a split
        // range keeps its numbers: index 6, "Medium List 2", is 66 in the plain set and in every
        // accent.
        AddLatentStyleException(latent, String::create(std::move(name)).get(), false, 60 + i, false, 0);
    }
}

// For names that are literals. Names put together at run time go to AddLatentStyleException
// directly.
void addLatentStyle(XMLTag* latent, const char16_t* name, bool semiHidden, uint32_t priority, bool unhide,
                    uint32_t qFormat) {
    AddLatentStyleException(latent, String::literal(name).get(), semiHidden, priority, unhide, qFormat);
}

// Writes 137 exceptions in a fixed order, giving the values where a style departs from the
// defaults that SetupStyles puts on "w:latentStyles". The priorities of styles that the part also
// defines match those definitions: "List Paragraph" has 34 in both places and "Table Grid" 59.
void addLatentStyleExceptions(XMLTag* latent) {
    addLatentStyle(latent, u"Normal", false, 0, false, 1);
    addLatentStyle(latent, u"heading 1", false, 9, false, 1);
    // Headings 2 to 9 are hidden until used, unlike heading 1, which is why that one has a line of
    // its own above.
    for (char16_t n = u'2'; n <= u'9'; ++n)
        AddLatentStyleException(latent, String::create(std::u16string(u"heading ") + n).get(), true, 9, true, 1);
    for (char16_t n = u'1'; n <= u'9'; ++n)
        AddLatentStyleException(latent, String::create(std::u16string(u"toc ") + n).get(), true, 39, true, 0);
    addLatentStyle(latent, u"caption", true, 35, true, 1);
    addLatentStyle(latent, u"Title", false, 10, false, 1);
    addLatentStyle(latent, u"Default Paragraph Font", true, 1, true, 0);
    addLatentStyle(latent, u"Subtitle", false, 11, false, 1);
    addLatentStyle(latent, u"Strong", false, 22, false, 1);
    addLatentStyle(latent, u"Emphasis", false, 20, false, 1);
    addLatentStyle(latent, u"Table Grid", false, 59, false, 0);
    // No priority is written here, so the table's default of 99 holds. Hidden and not unhidden by
    // use, the style stays out of sight even once a document uses it.
    addLatentStyle(latent, u"Placeholder Text", true, kNoLatentPriority, false, 0);
    addLatentStyle(latent, u"No Spacing", false, 1, false, 1);
    addLatentTableStyles(latent, 0, 14, 0);
    // Accent 1 is listed in two pieces, indexes 0 to 5 here and 6 to 13 further down, with four
    // other styles in between. Together the two calls cover each name once.
    addLatentTableStyles(latent, 0, 6, 1);
    addLatentStyle(latent, u"Revision", true, kNoLatentPriority, false, 0);
    addLatentStyle(latent, u"List Paragraph", false, 34, false, 1);
    addLatentStyle(latent, u"Quote", false, 29, false, 1);
    addLatentStyle(latent, u"Intense Quote", false, 30, false, 1);
    addLatentTableStyles(latent, 6, 14, 1);
    for (int accent = 2; accent <= 6; ++accent) addLatentTableStyles(latent, 0, 14, accent);
    addLatentStyle(latent, u"Subtle Emphasis", false, 19, false, 1);
    addLatentStyle(latent, u"Intense Emphasis", false, 21, false, 1);
    addLatentStyle(latent, u"Subtle Reference", false, 31, false, 1);
    addLatentStyle(latent, u"Intense Reference", false, 32, false, 1);
    addLatentStyle(latent, u"Book Title", false, 33, false, 1);
    addLatentStyle(latent, u"Bibliography", true, 37, true, 0);
    addLatentStyle(latent, u"TOC Heading", true, 39, true, 1);
}

// Returns the "w:style" rather than the name, so callers append the rest to it. The schema fixes
// the order of a style's children: name, base, link, priority, the visibility flags, "w:rsid",
// then the paragraph, run and table properties. Callers have to append in that order.
XMLTag* appendDefaultStyleTag(XMLTag* root, OpenXMLHelper::TemplateAttributes attributes, const char16_t* name) {
    XMLTag* style = AppendTemplateTag(root, u"w:style", attributes);
    AppendTemplateTag(style, u"w:name", {{u"w:val", name}});
    return style;
}

// For elements whose whole content is one "w:val"; the run defaults use it as well as the styles.
void appendDefaultStyleValue(XMLTag* style, const char16_t* element, const char16_t* value) {
    AppendTemplateTag(style, element, {{u"w:val", value}});
}

// With the rule "auto" the line value counts 240ths of a line, so 240 is single spacing. The zero
// "w:after" leaves no gap below a paragraph.
void appendSingleLineSpacing(XMLTag* paragraphProperties) {
    AppendTemplateTag(paragraphProperties, u"w:spacing",
                      {{u"w:after", u"0"}, {u"w:line", u"240"}, {u"w:lineRule", u"auto"}});
}

// Widths are in twips: 108 is 5.4 points at the left and right, with nothing above or below. The
// order top, left, bottom, right is the one the schema asks for.
void appendDefaultTableCellMargins(XMLTag* tableProperties) {
    XMLTag* margins = AppendTemplateTag(tableProperties, u"w:tblCellMar");
    AddTableCellMar(margins, String::literal(u"w:top").get(), 0);
    AddTableCellMar(margins, String::literal(u"w:left").get(), 108);
    AddTableCellMar(margins, String::literal(u"w:bottom").get(), 0);
    AddTableCellMar(margins, String::literal(u"w:right").get(), 108);
}

}  // namespace

// Builds the part in the order the schema sets: document defaults, latent styles, then the styles.
// The package argument is unnamed because the content is the same for every new package. The
// caller receives the document and nothing here keeps hold of it.
Ref<XMLDocument> SetupStyles(DOCXDocument*) {
    Ref<XMLDocument> document = newFixedPartDocument(
        u"w:styles", {{u"xmlns:r", u"http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
                      {u"xmlns:w", u"http://schemas.openxmlformats.org/wordprocessingml/2006/main"}});
    XMLTag* root = document->GetRootTag();
    XMLTag* defaults = AppendTemplateTag(root, u"w:docDefaults");
    // AppendTemplateTag returns the element it has just added, so the nested call puts "w:rPr"
    // inside "w:rPrDefault".
    XMLTag* runDefaults = AppendTemplateTag(AppendTemplateTag(defaults, u"w:rPrDefault"), u"w:rPr");
    // The defaults name theme fonts, not typefaces, so they follow the document's theme.
    AppendTemplateTag(runDefaults, u"w:rFonts",
                      {{u"w:asciiTheme", u"minorHAnsi"},
                       {u"w:eastAsiaTheme", u"minorHAnsi"},
                       {u"w:hAnsiTheme", u"minorHAnsi"},
                       {u"w:cstheme", u"minorBidi"}});
    // Font sizes are in half-points: 22 is 11 points. "w:szCs" is the same size for complex
    // scripts.
    appendDefaultStyleValue(runDefaults, u"w:sz", u"22");
    appendDefaultStyleValue(runDefaults, u"w:szCs", u"22");
    AppendTemplateTag(runDefaults, u"w:lang", {{u"w:val", u"en-GB"}, {u"w:eastAsia", u"en-US"}, {u"w:bidi", u"ar-SA"}});
    appendSingleLineSpacing(AppendTemplateTag(AppendTemplateTag(defaults, u"w:pPrDefault"), u"w:pPr"));
    // AddLatentStyleException leaves out an attribute that would repeat one of these defaults.
    // Changing "w:defSemiHidden", "w:defUnhideWhenUsed" or "w:defQFormat" here would therefore
    // silently change the meaning of the entries that omit it. The count covers the styles known
    // to the application, not the exceptions listed below it.
    XMLTag* latent = AppendTemplateTag(root, u"w:latentStyles",
                                       {{u"w:defLockedState", u"0"},
                                        {u"w:defUIPriority", u"99"},
                                        {u"w:defSemiHidden", u"1"},
                                        {u"w:defUnhideWhenUsed", u"1"},
                                        {u"w:defQFormat", u"0"},
                                        {u"w:count", u"267"}});
    addLatentStyleExceptions(latent);
    // Each base is added before the styles built on it: "Normal" before the list, header and
    // footer styles, the default character style before the two linked ones, and "TableNormal"
    // before "TableGrid".
    AddNormalStyle(root);
    AddDefaultParagraphFontStyle(root);
    AddTableNormalStyle(root);
    AddNumberingStyle(root);
    AddBulletedListStyle(root);
    AddTableGridStyle(root);
    AddHeaderFooterStyles(true, root);
    AddHeaderFooterStyles(false, root);
    return document;
}

// Writes only what differs from the defaults on "w:latentStyles". "heading 2", with true, 9, true,
// 1, gets a name, "w:uiPriority" 9 and "w:qFormat" 1; "Normal" also gets "0" for the two flags it
// turns off.
void AddLatentStyleException(XMLTag* latentStyles, const String* name, bool semiHidden, uint32_t priority,
                             bool unhideWhenUsed, uint32_t qFormat) {
    if (!latentStyles) return;
    XMLTag* exception = AppendTemplateTag(latentStyles, u"w:lsdException");
    setEscapedAttribute(exception, String::literal(u"w:name").get(), name);
    if (!semiHidden) exception->AddAttribute(String::literal(u"w:semiHidden").get(), String::literal(u"0").get());
    // Zero is a real priority, the one "Normal" has, so a missing priority needs its own constant.
    if (priority != kNoLatentPriority)
        exception->AddAttribute(String::literal(u"w:uiPriority").get(), decimalText(priority).get());
    if (!unhideWhenUsed)
        exception->AddAttribute(String::literal(u"w:unhideWhenUsed").get(), String::literal(u"0").get());
    if (qFormat != 0) exception->AddAttribute(String::literal(u"w:qFormat").get(), decimalText(qFormat).get());
}

// The default paragraph style, used by paragraphs that name none. It sets fonts only for the ASCII
// and high ANSI ranges; East Asian and complex scripts still take theirs from the document
// defaults.
void AddNormalStyle(XMLTag* root) {
    XMLTag* style = appendDefaultStyleTag(
        root, {{u"w:type", u"paragraph"}, {u"w:default", u"1"}, {u"w:styleId", u"Normal"}}, u"Normal");
    AppendTemplateTag(style, u"w:qFormat");
    appendDefaultStyleValue(style, u"w:rsid", u"0067633D");
    AppendTemplateTag(AppendTemplateTag(style, u"w:rPr"), u"w:rFonts",
                      {{u"w:ascii", u"Helvetica"}, {u"w:hAnsi", u"Helvetica"}});
}

// The default character style. It carries no formatting of its own and serves as the base of the
// linked header and footer styles.
void AddDefaultParagraphFontStyle(XMLTag* root) {
    XMLTag* style = appendDefaultStyleTag(
        root, {{u"w:type", u"character"}, {u"w:default", u"1"}, {u"w:styleId", u"DefaultParagraphFont"}},
        u"Default Paragraph Font");
    appendDefaultStyleValue(style, u"w:uiPriority", u"1");
    AppendTemplateTag(style, u"w:semiHidden");
    AppendTemplateTag(style, u"w:unhideWhenUsed");
}

// The id "TableNormal" and the name "Normal Table" differ; "w:basedOn" in the grid style refers to
// the id, while the name is what identifies the built-in style.
void AddTableNormalStyle(XMLTag* root) {
    XMLTag* style = appendDefaultStyleTag(
        root, {{u"w:type", u"table"}, {u"w:default", u"1"}, {u"w:styleId", u"TableNormal"}}, u"Normal Table");
    appendDefaultStyleValue(style, u"w:uiPriority", u"99");
    AppendTemplateTag(style, u"w:semiHidden");
    AppendTemplateTag(style, u"w:unhideWhenUsed");
    AppendTemplateTag(style, u"w:qFormat");
    XMLTag* properties = AppendTemplateTag(style, u"w:tblPr");
    // The type "dxa" means the width is in twips.
    AppendTemplateTag(properties, u"w:tblInd", {{u"w:w", u"0"}, {u"w:type", u"dxa"}});
    appendDefaultTableCellMargins(properties);
}

// The default numbering style, meaning no list: it holds no numbering properties at all.
void AddNumberingStyle(XMLTag* root) {
    XMLTag* style = appendDefaultStyleTag(
        root, {{u"w:type", u"numbering"}, {u"w:default", u"1"}, {u"w:styleId", u"NoList"}}, u"No List");
    appendDefaultStyleValue(style, u"w:uiPriority", u"99");
    AppendTemplateTag(style, u"w:semiHidden");
    AppendTemplateTag(style, u"w:unhideWhenUsed");
}

void AddBulletedListStyle(XMLTag* root) {
    XMLTag* style =
        appendDefaultStyleTag(root, {{u"w:type", u"paragraph"}, {u"w:styleId", u"ListParagraph"}}, u"List Paragraph");
    appendDefaultStyleValue(style, u"w:basedOn", u"Normal");
    appendDefaultStyleValue(style, u"w:uiPriority", u"34");
    AppendTemplateTag(style, u"w:qFormat");
    appendDefaultStyleValue(style, u"w:rsid", u"00BE01B9");
    XMLTag* properties = AppendTemplateTag(style, u"w:pPr");
    // 720 twips is half an inch.
    AppendTemplateTag(properties, u"w:ind", {{u"w:left", u"720"}});
    // Drops the space before and after between neighbouring paragraphs of this same style, so list
    // items stay together.
    AppendTemplateTag(properties, u"w:contextualSpacing");
}

void AddTableGridStyle(XMLTag* root) {
    XMLTag* style = appendDefaultStyleTag(root, {{u"w:type", u"table"}, {u"w:styleId", u"TableGrid"}}, u"Table Grid");
    appendDefaultStyleValue(style, u"w:basedOn", u"TableNormal");
    appendDefaultStyleValue(style, u"w:uiPriority", u"59");
    appendDefaultStyleValue(style, u"w:rsid", u"00DB2ADA");
    // States single spacing in the style itself, so text in such a table does not depend on the
    // document defaults for it.
    appendSingleLineSpacing(AppendTemplateTag(style, u"w:pPr"));
    XMLTag* properties = AppendTemplateTag(style, u"w:tblPr");
    AppendTemplateTag(properties, u"w:tblInd", {{u"w:w", u"0"}, {u"w:type", u"dxa"}});
    XMLTag* borders = AppendTemplateTag(properties, u"w:tblBorders");
    // The four outer edges, then the lines between rows and between columns, in the order the
    // schema gives them.
    for (const char16_t* side : {u"w:top", u"w:left", u"w:bottom", u"w:right", u"w:insideH", u"w:insideV"})
        AddTableBorder(borders, String::literal(side).get());
    appendDefaultTableCellMargins(properties);
}

// The side is the full element name with its prefix, such as "w:left", and the width is in twips.
// Without a parent or a side nothing is added.
void AddTableCellMar(XMLTag* cellMargins, const String* side, int32_t twips) {
    if (!cellMargins || !side) return;
    XMLTag* tag = cellMargins->CreateSubTag(side, false);
    tag->AddAttribute(String::literal(u"w:w").get(), decimalText(twips).get());
    tag->AddAttribute(String::literal(u"w:type").get(), String::literal(u"dxa").get());
}

void AddTableBorder(XMLTag* borders, const String* side) {
    if (!borders || !side) return;
    XMLTag* tag = borders->CreateSubTag(side, false);
    // Border widths count eighths of a point, so 4 is a half-point line. The theme colour takes
    // precedence where a theme is present, and "000000" stands in for it otherwise.
    const std::pair<const char16_t*, const char16_t*> attributes[] = {{u"w:val", u"single"},
                                                                      {u"w:sz", u"4"},
                                                                      {u"w:space", u"0"},
                                                                      {u"w:color", u"000000"},
                                                                      {u"w:themeColor", u"text1"}};
    for (const auto& [name, value] : attributes)
        tag->AddAttribute(String::literal(name).get(), String::literal(value).get());
}

// Adds two styles per call, one for paragraphs and one for characters, each naming the other in
// "w:link" so that they act as a pair. SetupStyles calls it once for the header and once for the
// footer.
void AddHeaderFooterStyles(bool header, XMLTag* root) {
    if (!root) return;
    // The style id is capitalised but the name is lower case, "Header" against "header"; links
    // refer to the id.
    XMLTag* paragraph =
        header ? appendDefaultStyleTag(root, {{u"w:type", u"paragraph"}, {u"w:styleId", u"Header"}}, u"header")
               : appendDefaultStyleTag(root, {{u"w:type", u"paragraph"}, {u"w:styleId", u"Footer"}}, u"footer");
    appendDefaultStyleValue(paragraph, u"w:basedOn", u"Normal");
    appendDefaultStyleValue(paragraph, u"w:link", header ? u"HeaderChar" : u"FooterChar");
    appendDefaultStyleValue(paragraph, u"w:uiPriority", u"99");
    AppendTemplateTag(paragraph, u"w:unhideWhenUsed");
    appendDefaultStyleValue(paragraph, u"w:rsid", u"00875AF0");
    XMLTag* properties = AppendTemplateTag(paragraph, u"w:pPr");
    XMLTag* tabs = AppendTemplateTag(properties, u"w:tabs");
    // A centred stop at 4513 twips and a right-aligned one at 9026, exactly twice as far, so the
    // centre stop lies midway between the left margin and the right stop.
    AppendTemplateTag(tabs, u"w:tab", {{u"w:val", u"center"}, {u"w:pos", u"4513"}});
    AppendTemplateTag(tabs, u"w:tab", {{u"w:val", u"right"}, {u"w:pos", u"9026"}});
    appendSingleLineSpacing(properties);
    // "w:customStyle" marks the character style as one that is not built in, unlike the paragraph
    // style it belongs to.
    XMLTag* character =
        header ? appendDefaultStyleTag(
                     root, {{u"w:type", u"character"}, {u"w:customStyle", u"1"}, {u"w:styleId", u"HeaderChar"}},
                     u"Header Char")
               : appendDefaultStyleTag(
                     root, {{u"w:type", u"character"}, {u"w:customStyle", u"1"}, {u"w:styleId", u"FooterChar"}},
                     u"Footer Char");
    appendDefaultStyleValue(character, u"w:basedOn", u"DefaultParagraphFont");
    // The link back must name the paragraph style's id from above, or the pair comes apart.
    appendDefaultStyleValue(character, u"w:link", header ? u"Header" : u"Footer");
    appendDefaultStyleValue(character, u"w:uiPriority", u"99");
    appendDefaultStyleValue(character, u"w:rsid", u"00875AF0");
}

}  // namespace tsr::DOCXHelper
