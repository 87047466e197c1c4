// Paragraphs, runs, fields and notes of a package into the rich-text model: the paragraph's own
// formatting, then each of its objects, a run at most one model object. Complex fields are kept
// on the context's stack from their begin to their end character; the runs after a separator
// land in the field's result.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/drawing/objects/TessaryChart.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDrawing.h"
#include "engine/formats/docx/DOCXFieldBase.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXHelper_ParagraphObjects.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXParagraphProperties.h"
#include "engine/formats/docx/DOCXReaderWriter_Drawings.h"
#include "engine/formats/docx/DOCXReaderWriter_Model.h"
#include "engine/formats/docx/DOCXRevision.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/formats/docx/DOCXRunProperties.h"
#include "engine/formats/docx/DOCXStyles.h"
#include "engine/formats/docx/DOCXTable.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLReaderWriter_ShapeTypes.h"
#include "engine/ooxml/Relationships.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/BorderInfo.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/CommentX.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Note1.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/ParagraphPosition.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/TabInfo.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/TextRunBase.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "engine/richtext/model/Tsr_TrackChangeInfo.h"

namespace tsr::DOCXReaderWriter {

namespace {

// Defined beside the reading of field marks, below.
void showDocumentProperty(Tsr_Field* field, DOCXRun* mark, DOCXParagraph* paragraph, DOCXStyle* style, uint32_t bits,
                          DocFromDOCXHelper* context);

constexpr uint32_t kDOCXModelAppend = 0xFFFFFFFFu;

// Space after a paragraph that nothing sets, outside tables: 0.14 inch.
constexpr int16_t kDOCXDefaultSpaceAfter = 202;
// Points of a run's size that no run, style or document default gives ("w:sz" never named).
constexpr double kDOCXDefaultFontSize = 10.0;
// The face of a run nothing names in a package without a styles part.
constexpr std::u16string_view kDOCXUnstyledFace = u"Calibri";
// Automatic space before or after a paragraph ("beforeAutospacing"): 14 points.
constexpr int16_t kDOCXAutoSpacing = 280;

Ref<String> paragraphAttributeOf(const XMLTag* tag, const String* prefix, const char16_t* localName) {
    return tag->GetUnquotedAttributeValueEx(prefix, String::literal(localName).get());
}

int32_t tabAlignmentOfText(const String* text) {
    static constexpr struct {
        const char16_t* name;
        int32_t value;
    } kTabAlignments[] = {{u"left", 0}, {u"center", 1}, {u"right", 2}, {u"decimal", 3}, {u"bar", 4}};
    if (!text) return 0;
    for (const auto& entry : kTabAlignments)
        if (text->view() == entry.name) return entry.value;
    return 0;
}

int32_t tabLeaderOfText(const String* text) {
    if (!text) return 0;
    if (text->view() == u"dot") return 1;
    if (text->view() == u"hyphen") return 2;
    if (text->view() == u"underscore") return 3;
    return 0;
}

// A "clear" stop hides the stop the styles set at its place, as a deleted stop of a binary
// document does; it stays in the list so that a saved file clears it again.
void addParagraphTabStops(TabInfo* info, const String* prefix, XMLTag* tabs) {
    for (uint32_t i = 0; i < tabs->GetSubTagCount(); ++i) {
        XMLTag* tab = tabs->GetSubTag(i);
        const double position = TwipsValueOfDOCXText(paragraphAttributeOf(tab, prefix, u"pos").get()) / 1440.0;
        Ref<String> type = paragraphAttributeOf(tab, prefix, u"val");
        if (type && type->view() == u"clear") {
            info->AddIgnoreTabStop_(position);
            continue;
        }
        info->AddTabStop_(position, tabAlignmentOfText(type.get()),
                          tabLeaderOfText(paragraphAttributeOf(tab, prefix, u"leader").get()));
    }
}

// The stops of the style chain, then the paragraph's own: a paragraph's "w:tabs" changes its
// style's stops, it does not replace them.
void setupParagraphTabStops(ParagraphStyle1* style, DOCXParagraph* docxParagraph, XMLTag* tabs,
                            const DOCXStyleParagraphFormatting* chained) {
    if (!tabs && (!chained || chained->tabLists.empty())) return;
    Ref<String> prefix = docxParagraph->GetNamespace();
    TabInfo* info = style->GetOrCreateTabInfo();
    if (chained)
        for (XMLTag* styleTabs : chained->tabLists) addParagraphTabStops(info, prefix.get(), styleTabs);
    if (tabs) addParagraphTabStops(info, prefix.get(), tabs);
}

// A "w:framePr" attribute: the paragraph's own, else that of the nearest style of its chain that
// gives it, as LibreOffice reads a frame a paragraph changes only in part.
Ref<String> frameAttribute(const XMLTag* own, const DOCXStyleParagraphFormatting* chained, const String* prefix,
                           const char16_t* localName) {
    if (own)
        if (Ref<String> value = paragraphAttributeOf(own, prefix, localName)) return value;
    if (chained)
        for (const XMLTag* frame : chained->frames)
            if (Ref<String> value = paragraphAttributeOf(frame, prefix, localName)) return value;
    return nullptr;
}

ParagraphPosition::Place framePlaceOfText(const String* align, bool across) {
    using Place = ParagraphPosition::Place;
    const std::u16string_view text = align ? align->view() : std::u16string_view();
    if (text == u"center") return Place::kCentre;
    if (text == u"inside") return Place::kInside;
    if (text == u"outside") return Place::kOutside;
    if (across ? text == u"right" : text == u"bottom") return Place::kEnd;
    if (across ? text == u"left" : (text == u"top" || text == u"inline")) return Place::kStart;
    return Place::kOffset;
}

// The frame of a paragraph placed down from the margins or the paper ("w:vAnchor" "margin" or
// "page"), which stands out of the flow at that place on its page. One placed from its paragraph
// ("text", or no anchor) is left in the flow.
std::optional<ParagraphPosition> docxPageFramePosition(DOCXParagraph* docxParagraph,
                                                       const DOCXStyleParagraphFormatting* chained) {
    DOCXParagraphProperties* properties = docxParagraph->GetParagraphProperties();
    const XMLTag* own = properties ? properties->GetFrameProperties() : nullptr;
    if (!own && (!chained || chained->frames.empty())) return std::nullopt;
    const Ref<String> prefix = docxParagraph->GetNamespace();
    const auto attribute = [&](const char16_t* name) { return frameAttribute(own, chained, prefix.get(), name); };
    const Ref<String> down = attribute(u"vAnchor");
    if (!down || (down->view() != u"page" && down->view() != u"margin")) return std::nullopt;
    ParagraphPosition position;
    position.verticalFrom =
        down->view() == u"page" ? ParagraphPosition::Vertical::kPage : ParagraphPosition::Vertical::kMargin;
    const Ref<String> across = attribute(u"hAnchor");
    position.horizontalFrom = !across || across->view() == u"text" ? ParagraphPosition::Horizontal::kColumn
                              : across->view() == u"page"          ? ParagraphPosition::Horizontal::kPage
                                                                    : ParagraphPosition::Horizontal::kMargin;
    // A named place wins over an offset, as it does where a frame gives both.
    const Ref<String> xAlign = attribute(u"xAlign");
    position.horizontalPlace = framePlaceOfText(xAlign.get(), true);
    if (position.horizontalPlace == ParagraphPosition::Place::kOffset)
        position.xTwips = TwipsValueOfDOCXText(attribute(u"x").get());
    const Ref<String> yAlign = attribute(u"yAlign");
    position.verticalPlace = framePlaceOfText(yAlign.get(), false);
    if (position.verticalPlace == ParagraphPosition::Place::kOffset)
        position.yTwips = TwipsValueOfDOCXText(attribute(u"y").get());
    position.widthTwips = std::max<int32_t>(0, TwipsValueOfDOCXText(attribute(u"w").get()));
    position.heightTwips = std::max<int32_t>(0, TwipsValueOfDOCXText(attribute(u"h").get()));
    const Ref<String> rule = attribute(u"hRule");
    position.heightIsExact = position.heightTwips > 0 && rule && rule->view() == u"exact";
    position.horizontalSpaceTwips = std::max<int32_t>(0, TwipsValueOfDOCXText(attribute(u"hSpace").get()));
    position.verticalSpaceTwips = std::max<int32_t>(0, TwipsValueOfDOCXText(attribute(u"vSpace").get()));
    const Ref<String> wrap = attribute(u"wrap");
    position.textBeside = !wrap || (wrap->view() != u"notBeside" && wrap->view() != u"none");
    position.standsOnPage = true;
    return position;
}

// The style of the table whose cell holds the paragraph, or none.
DOCXStyle* paragraphTableStyle(DOCXParagraph* docxParagraph) {
    auto* cell = cast<DOCXTableCell>(docxParagraph->GetDocumentObjectContainer());
    DOCXTableRow* row = cell ? cell->GetTableRow() : nullptr;
    DOCXTable* table = row ? row->GetTable() : nullptr;
    return table ? table->GetStyle(nullptr) : nullptr;
}

void setupParagraphFormatting(Paragraph1* paragraph, DOCXParagraph* docxParagraph, DocFromDOCXHelper* context,
                              bool inTable) {
    ParagraphStyle1* style = paragraph->GetOrCreateParagraphStyle();
    bool inList = false, bulleted = false;
    uint32_t level = 0, number = 0;
    docxParagraph->GetListInfo(&inList, &bulleted, &level, &number, context->GetDOCXDocument());
    if (inList) {
        style->SetList_(true);
        style->SetNumbered_(!bulleted);
        style->SetNumber_(number);
        style->SetIndentLevel_(level);
        // A bullet's text and font; a level numbered "none" the text it shows in place of a number.
        SetupParagraphBulletFromDOCXList(style, docxParagraph, context, level);
        SetupParagraphNumberFromDOCXList(style, docxParagraph, context, level, !bulleted);
    }
    const DOCXStyleParagraphFormatting* chained = nullptr;
    DOCXStyle* chainStyle = docxParagraph->GetStyle(nullptr);
    DOCXStyles* styles = context->GetDOCXDocument() ? context->GetDOCXDocument()->GetStyles() : nullptr;
    // A package without a styles part sets no space after its paragraphs, as LibreOffice lays it
    // out (the peer folder's NullHeader.docx).
    const bool unstyled = !styles || !styles->m_pXMLDocument;
    const int16_t defaultAfter = inTable || unstyled ? 0 : kDOCXDefaultSpaceAfter;
    DOCXStyle* tableStyle = inTable ? paragraphTableStyle(docxParagraph) : nullptr;
    if (chainStyle || tableStyle || (styles && styles->m_pDocDefaults)) {
        auto [found, made] = context->m_styleParagraphFormatting.try_emplace({chainStyle, tableStyle, inTable});
        if (made) {
            DOCXStyleParagraphFormatting& formatting = found->second;
            if (chainStyle) formatting = chainStyle->GetParagraphFormatting();
            // Spacing the paragraph's chain leaves unset comes from its table's style, then from
            // the document's defaults, in cells as in the body; so does the alignment, from the
            // table's style (its own paragraph properties, as a centred table style's cells).
            if (tableStyle && tableStyle != chainStyle) {
                const DOCXStyleParagraphFormatting outer = tableStyle->GetParagraphFormatting();
                formatting.TakeUnsetSpacingFrom(outer);
                if (!formatting.align) formatting.align = outer.align;
            }
            if (styles) formatting.TakeUnsetSpacingFrom(styles->GetDefaultParagraphFormatting());
            if (!chainStyle && !formatting.bottomFound) formatting.bottomMargin = defaultAfter;
        }
        chained = &found->second;
    }
    const int16_t firstLine =
        inList ? docxParagraph->GetFirstLeftMargin(level, chained) : docxParagraph->GetFirstLeftMargin(chained);
    const int16_t left = docxParagraph->GetLeftMargin(level, 0, chained);
    int16_t after = docxParagraph->GetBottomMargin(defaultAfter, chained);
    int16_t before = docxParagraph->GetTopMargin(0, chained);
    DOCXParagraphProperties* own = docxParagraph->GetParagraphProperties();
    // Automatic spacing the paragraph or a style of its chain turns on (a heading style of a file
    // saved from a web page's text, say).
    const bool autoBefore = (own && own->GetBeforeAutospacing()) || (chained && chained->beforeAutospacing);
    const bool autoAfter = (own && own->GetAfterAutospacing()) || (chained && chained->afterAutospacing);
    if (autoBefore || autoAfter) {
        if (!context->m_htmlAutoSpacing && context->GetDOCXDocument())
            context->m_htmlAutoSpacing = DocxUsesHTMLAutoSpacing(context->GetDOCXDocument());
        // Automatic spacing is 14 points, as web pages space paragraphs, and none before a
        // cell's first paragraph or the document's, nor after a cell's last, as LibreOffice lays
        // these files out; where the settings turn it off, the values written stand.
        if (context->m_htmlAutoSpacing.value_or(false)) {
            DOCXDocumentObjectContainer* container = docxParagraph->GetDocumentObjectContainer();
            const bool first = (cast<DOCXTableCell>(container) || cast<DOCXMainDocument>(container)) &&
                               container->GetDocumentObjectCount() > 0 &&
                               container->GetDocumentObject(0) == static_cast<DOCXDocumentObject*>(docxParagraph);
            const uint32_t count = container ? container->GetDocumentObjectCount() : 0;
            const bool lastInCell =
                cast<DOCXTableCell>(container) && count > 0 &&
                container->GetDocumentObject(count - 1) == static_cast<DOCXDocumentObject*>(docxParagraph);
            if (autoBefore) before = first ? 0 : kDOCXAutoSpacing;
            if (autoAfter) after = lastInCell ? 0 : kDOCXAutoSpacing;
        }
    }
    // Two list paragraphs that meet with automatic spacing, after the one and before the other,
    // stand with no space between them, whether or not the settings turn web-page spacing off, as
    // LibreOffice lays these files out.
    const void* story = docxParagraph->GetDocumentObjectContainer();
    if (inList && autoBefore && context->m_autoSpacedListItemStyle && context->m_autoSpacedListItemStory == story) {
        before = 0;
        context->m_autoSpacedListItemStyle->GetOrCreateMarginInfo()->SetBottomMargin_(0.0);
    }
    context->m_autoSpacedListItemStyle = inList && autoAfter ? style : nullptr;
    context->m_autoSpacedListItemStory = story;
    style->SetFirstLineOffset_(firstLine / 1440.0);
    MarginInfo* margins = style->GetOrCreateMarginInfo();
    margins->SetLeftMargin_(left / 1440.0);
    margins->SetBottomMargin_(after / 1440.0);
    Ref<String> align = docxParagraph->GetAlign(chained);
    style->SetAlignment_(GetTextAlignmentFromString(align.get()));
    margins->SetTopMargin_(before / 1440.0);
    margins->SetRightMargin_(docxParagraph->GetRightMargin(0, chained) / 1440.0);
    const uint32_t line = docxParagraph->GetSpacingLine(chained);
    switch (docxParagraph->GetSpacingLineRule(chained)) {
        case 1: style->GetOrCreateLineSpacing()->SetLineSpacingMultiplier_(line / 240.0, 0.0); break;
        // One point size for "exact" and "atLeast", the exact one marked so.
        case 2:
        case 3: {
            LineSpacing* spacing = style->GetOrCreateLineSpacing();
            spacing->SetLineSpacingPointSize_(line / 20.0);
            spacing->SetLineSpacingExactHeight_(docxParagraph->GetSpacingLineRule(chained) == 2);
            break;
        }
        default: break;
    }
    style->SetNoSpaceWhenAdjacentSameStyle_(docxParagraph->GetNoSpaceWhenAdjacentSameStyle(chained));
    if (docxParagraph->GetPageBreakBefore(chained)) style->SetPageBreakBefore_(true);
    // Kept with the next paragraph or together by the paragraph itself, else by its style's chain.
    if (DOCXParagraphProperties* own = docxParagraph->GetParagraphProperties()) {
        bool present = false;
        bool keepNext = own->GetToggle(u"keepNext", &present);
        if (!present) keepNext = chained && chained->keepNext;
        bool keepLines = own->GetToggle(u"keepLines", &present);
        if (!present) keepLines = chained && chained->keepLines;
        style->SetKeepWithNext_(keepNext);
        style->SetKeepTogether_(keepLines);
        // Widow control stands unless the paragraph or its chain switches it off.
        const bool widowControl = own->GetToggle(u"widowControl", &present);
        style->SetWidowControl_(present ? widowControl : !(chained && chained->widowControlOff));
        const bool snapToGrid = own->GetToggle(u"snapToGrid", &present);
        style->SetSnapToGrid_(present ? snapToGrid : !(chained && chained->snapToGridOff));
    } else if (chained && chained->snapToGridOff) {
        style->SetSnapToGrid_(false);
    }
    bool borderLeft = false, borderRight = false, borderTop = false, borderBottom = false;
    uint32_t borderColor = 0x000000FFu;
    DOCXBorderRoom borderRoom;
    docxParagraph->GetBorders(&borderLeft, &borderRight, &borderTop, &borderBottom, chained, &borderColor,
                              &borderRoom);
    if (borderLeft || borderRight || borderTop || borderBottom) {
        BorderInfo* borders = style->GetOrCreateBorderInfo();
        borders->SetTopBorder_(borderTop);
        borders->SetBottomBorder_(borderBottom);
        borders->SetLeftBorder_(borderLeft);
        borders->SetRightBorder_(borderRight);
        borders->SetColor_(borderColor);
        borders->SetRoom_(borderRoom.lineWidth, borderRoom.spaces);
    }
    DOCXParagraphProperties* properties = docxParagraph->GetParagraphProperties();
    setupParagraphTabStops(style, docxParagraph, properties ? properties->m_pXMLTabs : nullptr, chained);
    // Only a paragraph of the body stands on a page: elsewhere (a cell, a header, a note, a text
    // box) the frame is left to the flow.
    if (DOCXDocument* package = context->GetDOCXDocument(); !inTable && package && package->m_pDOCXMainDocument &&
        docxParagraph->GetDocumentObjectContainer() == package->m_pDOCXMainDocument.get())
        style->SetPosition_(docxPageFramePosition(docxParagraph, chained));
    // Shaded by the paragraph itself, else by its style's chain (a style whose black shading
    // makes a rule of an empty paragraph, as the peer folder's 52288.docx has one).
    uint32_t shading = 0xFFFFFF00u;
    if (properties && properties->GetShadingColor(&shading)) style->SetBackgroundColor_(shading);
    else if (chainStyle && chainStyle->GetParagraphShadingColor(&shading)) style->SetBackgroundColor_(shading);
    if (properties) paragraph->m_b3RTL = properties->GetRTL();
    // Right to left by the paragraph itself, else by its style's chain (a "Normal" with w:bidi
    // makes every paragraph of the document right to left, as LibreOffice prints it).
    if (paragraph->m_b3RTL == -1 && chained && chained->rightToLeft != -1) paragraph->m_b3RTL = chained->rightToLeft;
}

// Where a paragraph's objects go: the paragraph, or the result of the innermost open field once
// its separator has been read.
Paragraph1* paragraphObjectTarget(Paragraph1* paragraph, DocFromDOCXHelper* context) {
    Tsr_Field* field = context->GetOpenField();
    FieldContent* result = field ? field->GetFieldContent() : nullptr;
    if (!result) return paragraph;
    const uint32_t count = result->BaseChildObject1::GetObjectCount();
    if (count == 0) return result->NewParagraphEx(0, false);
    if (auto* last = cast<Paragraph1>(result->BaseChildObject1::GetObject(count - 1))) return last;
    return result->NewParagraphEx(kDOCXModelAppend, false);
}

// The words of a field instruction: a quoted one without its quotes (a backslash before a quote
// keeps it), any other up to the next space.
std::vector<std::u16string> simpleFieldWords(std::u16string_view code) {
    std::vector<std::u16string> words;
    size_t i = 0;
    while (i < code.size()) {
        while (i < code.size() && (code[i] == u' ' || code[i] == u'\t')) ++i;
        if (i >= code.size()) break;
        std::u16string word;
        if (code[i] == u'"') {
            for (++i; i < code.size() && code[i] != u'"'; ++i) {
                if (code[i] == u'\\' && i + 1 < code.size() && code[i + 1] == u'"') ++i;
                word.push_back(code[i]);
            }
            ++i;
        } else {
            while (i < code.size() && code[i] != u' ' && code[i] != u'\t') word.push_back(code[i++]);
        }
        words.push_back(std::move(word));
    }
    return words;
}

// A simple field whose first word is HYPERLINK is a link, as its element form is: its target is
// the address it names or, without one, the bookmark of its "\l" switch. The other switches that
// take a word ("\o" a tip, "\t" a frame) are passed over with it.
bool setupSimpleHyperlinkField(Tsr_Field* field, const String* instructions) {
    const std::vector<std::u16string> words = simpleFieldWords(instructions->view());
    if (words.empty() ||
        RirizoReruzu::CompareStringsNoCase(String::create(words[0]).get(), String::literal(u"HYPERLINK").get()) != 0)
        return false;
    std::u16string address, bookmark;
    for (size_t i = 1; i < words.size(); ++i) {
        const std::u16string& word = words[i];
        const bool takesWord = word == u"\\l" || word == u"\\o" || word == u"\\t";
        if (takesWord && i + 1 < words.size()) {
            if (word == u"\\l" && bookmark.empty()) bookmark = words[i + 1];
            ++i;
        } else if (!word.starts_with(u'\\') && address.empty()) {
            address = word;
        }
    }
    field->SetType_(Tsr_Field::kTypeHyperlink);
    field->SetHyperlinkURL_(String::create(address.empty() ? bookmark : address).get());
    return true;
}

// The type is the field's first word's, as a complex field's is: a keyword further on names no
// type ("DOCPROPERTY Pages" is no page number). A note's reference is a reference.
void setupSimpleFieldType(Tsr_Field* field, const String* instructions) {
    static constexpr struct {
        const char16_t* keyword;
        int32_t type;
    } kSimpleFieldKeywords[] = {{u"TOC", Tsr_Field::kTypeTOC},           {u"INDEX", Tsr_Field::kTypeIndex},
                                {u"PAGEREF", Tsr_Field::kTypePageRef},   {u"PAGE", Tsr_Field::kTypePage},
                                {u"NUMPAGES", Tsr_Field::kTypeNumPages}, {u"REF", Tsr_Field::kTypeRef},
                                {u"NOTEREF", Tsr_Field::kTypeRef}};
    if (!instructions || setupSimpleHyperlinkField(field, instructions)) return;
    const std::vector<std::u16string> words = simpleFieldWords(instructions->view());
    if (words.empty()) return;
    for (const auto& entry : kSimpleFieldKeywords) {
        if (RirizoReruzu::CompareStringsNoCase(String::create(words[0]).get(), String::literal(entry.keyword).get()) ==
            0) {
            field->SetType_(entry.type);
            return;
        }
    }
}

HiddenTextRun* newHiddenTextRunOf(Paragraph1* target, DOCXRun* run) {
    HiddenTextRun* hidden = target->NewHiddenTextRun(kDOCXModelAppend);
    hidden->SetDOCXParagraphObject(run);
    return hidden;
}

bool isDOCXBreakOfType(DOCXRun* run, const char16_t* name) {
    const String* type = run->GetBreakType();
    return type && RirizoReruzu::CompareStringsNoCase(type, String::literal(name).get()) == 0;
}

// The one character the model reads a run of no text as (a tab, a line break, a hyphen),
// 0 for any other: deleted, it is hidden text like a deleted word, so that it can be decided on.
char16_t characterOfDOCXRun(DOCXRun* run) {
    if (run->IsTab() || run->IsPTab()) return u'\t';
    if (run->isNoBreakHyphen()) return u'\u2011';
    if (run->isSoftHyphen()) return u'\u00AD';
    if (run->isCarriageReturn()) return u'\r';
    if (!run->IsBreak()) return 0;
    return isDOCXBreakOfType(run, u"column") || isDOCXBreakOfType(run, u"page") ? 0 : u'\r';
}

void setupRevisionObjects(Paragraph1* target, DOCXRevision* revision, DOCXParagraph* docxParagraph, DOCXStyle* style,
                          uint32_t bits, DocFromDOCXHelper* context) {
    revision->Setup();
    if (!revision->m_pParagraphObjects) return;
    for (const Ref<Object>& child : revision->m_pParagraphObjects->objects()) {
        if (auto* run = cast<DOCXRun>(child.get())) {
            if (!revision->m_bDelete) {
                ParagraphObject* made = SetupParagraphObjectDOCXRun(target, run, docxParagraph, style, bits, context);
                if (auto* textRun = cast<TextRun>(made)) AddInsertTextTrackChange(revision, textRun);
            } else if (const char16_t character = run->IsText() ? 0 : characterOfDOCXRun(run); character != 0) {
                HiddenTextRun* hidden = newHiddenTextRunOf(target, run);
                hidden->SetText(String::create(std::u16string(1, character)).get());
                AddDeleteContentTrackChange(revision, hidden);
            } else if (!run->IsText()) {
                target->AddObject_(make<DeletedContent>().get(), kDOCXModelAppend);
            } else {
                Ref<TextRun> temporary = make<TextRun>();
                SetupTextRunFromDOCXRun(temporary.get(), run, style, bits, context);
                HiddenTextRun* hidden = newHiddenTextRunOf(target, run);
                Ref<MutableString> text = MutableString::create();
                text->appendString(temporary->GetText());
                hidden->SetText(text.get());
                hidden->SetStyle(temporary->GetStyle());
                AddDeleteContentTrackChange(revision, hidden);
            }
        } else if (auto* nested = cast<DOCXRevision>(child.get())) {
            // Text inserted and then deleted: hidden, with both stamps.
            nested->Setup();
            if (!nested->m_pParagraphObjects) continue;
            for (const Ref<Object>& inner : nested->m_pParagraphObjects->objects()) {
                auto* run = cast<DOCXRun>(inner.get());
                if (!run) continue;
                HiddenTextRun* hidden = newHiddenTextRunOf(target, run);
                hidden->SetText(run->GetText());
                AddDeleteContentTrackChange(nested, hidden);
                AddInsertTextTrackChange(revision, hidden);
            }
        }
    }
}

// A link's or simple field's result: one run of its text; where a tracked deletion or insertion
// or a picture lies inside it, the text around it in runs of their own and the deleted runs hidden (the
// inserted ones stamped) between them, each linked to its package run, so that the change can be
// accepted or rejected.
void setupFieldResult(Tsr_Field* field, DOCXFieldBase* docxField, DOCXParagraph* docxParagraph, DOCXStyle* style,
                      uint32_t bits, DocFromDOCXHelper* context) {
    field->SetText(docxField->GetText().get());
    FieldContent* result = field->GetFieldContent();
    auto* paragraph = result ? cast<Paragraph1>(result->BaseChildObject1::GetObject(0)) : nullptr;
    if (!paragraph) return;
    // A picture in the result (a linked button) is an object of the result's own, drawn where it
    // stands: as the result's text it was a placeholder character with nothing to draw.
    bool holdsDrawing = false;
    for (const Ref<Object>& object : *docxField->GetRuns())
        if (auto* run = cast<DOCXRun>(object.get()); run && run->IsDrawing()) holdsDrawing = true;
    // The result's text is set as the file's runs of it are (a hyperlink's face, size and
    // colour): a run of the text alone is drawn in the default face.
    if (!docxField->HoldsRevision() && !holdsDrawing) {
        DOCXRun* first = nullptr;
        for (const Ref<Object>& object : *docxField->GetRuns())
            if ((first = cast<DOCXRun>(object.get()))) break;
        auto* textRun = paragraph->GetObjectCount() > 0 ? cast<TextRun>(paragraph->GetObjectEx(0)) : nullptr;
        if (first && textRun) SetupTextRunStyleFromDOCXRun(textRun, first, style, bits, context);
        return;
    }
    while (paragraph->GetObjectCount() != 0) paragraph->DeleteObject(0);
    Ref<MutableString> shown = MutableString::create();
    DOCXRun* shownFrom = nullptr;
    auto addShown = [&] {
        if (shown->empty()) return;
        TextRun* textRun = paragraph->NewTextRun(kDOCXModelAppend);
        textRun->SetText(shown.get());
        if (shownFrom) SetupTextRunStyleFromDOCXRun(textRun, shownFrom, style, bits, context);
        shown = MutableString::create();
        shownFrom = nullptr;
    };
    for (const Ref<Object>& object : *docxField->GetRuns()) {
        if (auto* run = cast<DOCXRun>(object.get()); run && run->IsDrawing()) {
            addShown();
            SetupDrawingObjectFromDOCXRun(paragraph, run, context);
        } else if (run) {
            if (!shownFrom) shownFrom = run;
            run->appendGlyphText(shown.get());
        } else if (auto* deletion = cast<DOCXRevision>(object.get())) {
            addShown();
            setupRevisionObjects(paragraph, deletion, docxParagraph, style, bits, context);
        }
    }
    addShown();
    field->ClearCache();
}

}  // namespace

void SetupParagraph1FromDOCXParagraph(Paragraph1* paragraph, DOCXParagraph* docxParagraph, DocFromDOCXHelper* context,
                                      bool inTable) {
    setupParagraphFormatting(paragraph, docxParagraph, context, inTable);
    if (NamedStyle* named = NamedStyleOfDOCXParagraph(docxParagraph, context)) {
        ParagraphStyle1* own = paragraph->GetOrCreateParagraphStyle();
        own->SetNamedStyle_(named);
        // A paragraph that turns its style's break off must not find the break in the style it
        // keeps: the resolved value is its own.
        bool styledBreak = false;
        if (!(own->GetMask_() & ParagraphStyle1::kPageBreakBeforeBit) && own->GetPageBreakBefore(&styledBreak) &&
            styledBreak)
            own->SetPageBreakBefore_(false);
    }
    uint32_t bits = 0;
    DOCXStyle* style = docxParagraph->GetStyle(&bits);
    const uint32_t count = docxParagraph->GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        DOCXParagraphObject* object = docxParagraph->GetParagraphObject(i);
        Paragraph1* target = paragraphObjectTarget(paragraph, context);
        if (auto* run = cast<DOCXRun>(object)) {
            SetupParagraphObjectDOCXRun(target, run, docxParagraph, style, bits, context);
        } else if (auto* hyperlink = cast<DOCXHyperlink>(object)) {
            Ref<String> url = GetHyperLinkURL(hyperlink, context);
            Tsr_Field* field = target->NewField();
            field->SetType_(1);
            field->SetHyperlinkURL_(url && !url->empty() ? url.get() : hyperlink->GetAnchor());
            setupFieldResult(field, hyperlink, docxParagraph, style, bits, context);
            field->SetDOCXParagraphObject(hyperlink);
        } else if (auto* simple = cast<DOCXField>(object)) {
            Tsr_Field* field = target->NewField();
            setupSimpleFieldType(field, simple->GetInstructions());
            field->SetInstructionsText_(simple->GetInstructions());
            setupFieldResult(field, simple, docxParagraph, style, bits, context);
            showDocumentProperty(field, nullptr, docxParagraph, style, bits, context);
            field->SetDOCXParagraphObject(simple);
        } else if (auto* revision = cast<DOCXRevision>(object)) {
            setupRevisionObjects(target, revision, docxParagraph, style, bits, context);
        }
    }
    // A paragraph of which nothing shows is as tall as its mark's face makes its line (LibreOffice
    // sets it so): the mark's own run properties over its paragraph style's, resolved as a run's;
    // so is one of nothing but floating objects' anchors.
    // A run of the given properties (none: the paragraph style's alone) resolved as the file's
    // runs are, kept apart from any run.
    const auto resolvedRunStyle = [&](XMLTag* runProperties) -> Ref<CharacterStyle> {
        Ref<DOCXRun> mark = make<DOCXRun>(docxParagraph);
        mark->m_pRunProperties = make<DOCXRunProperties>();
        mark->m_pRunProperties->m_pXMLPropertiesTag = runProperties;
        mark->m_pRunProperties->Setup_(false);
        Ref<TextRun> scratch = make<TextRun>();
        SetupTextRunStyleFromDOCXRun(scratch.get(), mark.get(), style, bits, context);
        CharacterStyle* resolved = scratch->GetCharacterStyle();
        if (!resolved) return nullptr;
        Ref<CharacterStyle> kept = make<CharacterStyle>();
        resolved->setContent(kept.get());
        kept->SetOwner_(nullptr);
        kept->SetParentInfo(nullptr);
        return kept;
    };
    if (paragraph->HoldsOnlyHiddenText() || paragraph->HoldsOnlyAnchors()) {
        DOCXParagraphProperties* properties = docxParagraph->GetParagraphProperties();
        paragraph->m_markStyle = resolvedRunStyle(properties ? properties->m_pXMLRunPropsTag : nullptr);
    }
    // A line of nothing but spaces and tabs is as tall as the paragraph style's face makes it,
    // neither its runs' nor its mark's (LibreOffice sets it so).
    if (paragraph->HoldsABlankLine()) paragraph->m_blankLineStyle = resolvedRunStyle(nullptr);
    paragraph->DoClearCache();
}

int32_t GetTextAlignmentFromString(const String* text) {
    if (!text) return 0;
    if (text->view() == u"center") return 1;
    if (text->view() == u"right") return 2;
    if (text->view() == u"both") return 3;
    return 0;
}

Ref<String> GetHyperLinkURL(DOCXHyperlink* hyperlink, DocFromDOCXHelper* context) {
    if (!hyperlink->m_psURL && hyperlink->m_psID && !hyperlink->m_psID->empty()) {
        Relationships* relationships = nullptr;
        if (context->m_pDOCXHeaderFooter && context->m_pDOCXHeaderFooter->m_pHeaderFooterRelationships)
            relationships = context->m_pDOCXHeaderFooter->m_pHeaderFooterRelationships.get();
        else if (DOCXDocument* document = context->GetDOCXDocument())
            relationships = document->m_pMainDocumentRelationships.get();
        if (relationships) hyperlink->m_psURL = relationships->GetTargetForID(hyperlink->m_psID.get());
    }
    return hyperlink->m_psURL;
}

void AddInsertTextTrackChange(DOCXRevision* revision, ParagraphObject* object) {
    Document1* model = object->GetDocument();
    if (!model) return;
    object->m_pTrackInsertInfo = make<Tsr_TrackChangeInfo>();
    AddTrackChange(model, object->m_pTrackInsertInfo.get(), revision);
}

void AddDeleteContentTrackChange(DOCXRevision* revision, ParagraphObject* object) {
    Document1* model = object->GetDocument();
    if (!model) return;
    object->m_pTrackDeleteInfo_ = make<Tsr_TrackChangeInfo>();
    AddTrackChange(model, object->m_pTrackDeleteInfo_.get(), revision);
}

void AddTrackChange(Document1* model, Tsr_TrackChangeInfo* info, DOCXRevision* revision) {
    XMLTag* element = revision->m_pXMLContainerTag.get();
    if (!element) return;
    Ref<String> id = element->GetUnquotedAttributeValue(String::literal(u"w:id").get());
    if (id && !id->empty()) {
        const int64_t value = IntegerValueOfDOCXText(id.get());
        info->SetTrackChangeNumber(model, uint32_t(std::clamp<int64_t>(value, 0, UINT32_MAX - 1)));
    }
    Ref<String> author = element->GetUnquotedAttributeValue(String::literal(u"w:author").get());
    if (author && !author->empty()) info->m_uiAuthorIndex = model->GetOrAddAuthor(author.get());
    Ref<String> date = element->GetUnquotedAttributeValue(String::literal(u"w:date").get());
    if (date && !date->empty()) info->m_pdtTimestamp_ = OpenXMLHelper::DateFromString(date.get());
}

namespace {

TextRun* newCharacterRun(Paragraph1* target, char16_t character) {
    TextRun* run = target->NewTextRun(kDOCXModelAppend);
    run->SetText(String::create(std::u16string(1, character)).get());
    return run;
}

// A note's model text, from the note with that id in the notes part; a note the package lacks
// gets one empty paragraph.
void setupReferencedNote(Note1* note, DOCXFootEndnotes* notes, DOCXRun* run, DocFromDOCXHelper* context) {
    DOCXFootEndnote* docxNote = notes ? notes->FindItemByID(run->GetFootEndnoteReferenceID()) : nullptr;
    if (docxNote) SetupFootEndnoteFromDOCXFootEndnote(note, docxNote, context);
    if (!note->GetNoteText(false)) note->GetNoteText(true);
}

// The child of the element with that local name in the element's own namespace, none without.
const XMLTag* childNamed(const XMLTag* tag, std::u16string_view localName) {
    if (!tag) return nullptr;
    const Ref<String> prefix = tag->GetNamespace();
    const std::u16string_view p = prefix ? prefix->view() : std::u16string_view(u"w");
    for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i)
        if (const XMLTag* child = tag->GetSubTag(i); DOCXHelper::elementNameIs(child, p, localName)) return child;
    return nullptr;
}

// A begin mark's check-box form data (w:ffData's w:checkBox): its state, w:checked where the
// box has one (no value is checked), else its w:default, and the mark's run as its look.
void setupCheckBoxOfField(Tsr_Field* field, DOCXRun* run, DOCXStyle* style, uint32_t bits,
                          DocFromDOCXHelper* context) {
    const XMLTag* box = childNamed(childNamed(run->GetFldCharTag(), u"ffData"), u"checkBox");
    if (!box) return;
    bool checked = false;
    for (std::u16string_view state : {u"checked", u"default"}) {
        const XMLTag* given = childNamed(box, state);
        if (!given) continue;
        const Ref<String> prefix = given->GetNamespace();
        const Ref<String> value = given->GetUnquotedAttributeValueEx(prefix.get(), String::literal(u"val").get());
        checked = !value || OpenXMLHelper::BoolFromString(value.get());
        break;
    }
    field->m_eCheckBox = checked ? Tsr_Field::kCheckBoxChecked : Tsr_Field::kCheckBoxUnchecked;
    field->m_pCheckBoxLook = make<TextRun>();
    SetupTextRunStyleFromDOCXRun(field->m_pCheckBoxLook.get(), run, style, bits, context);
}

DOCXDocument* packageOfParagraph(DOCXParagraph* paragraph, DocFromDOCXHelper* context) {
    DOCXMainDocument* main = paragraph ? paragraph->GetMainDocument() : nullptr;
    if (main && main->m_pDOCXDocument) return main->m_pDOCXDocument.get();
    return context->GetDOCXDocument();
}

// A document-property field whose value a reader takes from the package's properties shows that
// value in place of the result the file stores, in the stored result's look, else the mark's.
void showDocumentProperty(Tsr_Field* field, DOCXRun* mark, DOCXParagraph* paragraph, DOCXStyle* style, uint32_t bits,
                          DocFromDOCXHelper* context) {
    FieldContent* instructions = field->m_pFieldInstructions.get();
    const Ref<String> code = instructions ? instructions->GetText(false) : nullptr;
    DOCXDocument* package = code ? packageOfParagraph(paragraph, context) : nullptr;
    const Ref<String> value = package ? package->DocumentPropertyText(code->view()) : nullptr;
    if (!value) return;
    const bool stored = field->GetGlyphLength() != 0;
    field->SetText(value.get());
    FieldContent* result = stored || !mark ? nullptr : field->GetFieldContent();
    auto* shown = result ? cast<Paragraph1>(result->BaseChildObject1::GetObject(0)) : nullptr;
    if (auto* run = shown && shown->GetObjectCount() > 0 ? cast<TextRun>(shown->GetObjectEx(0)) : nullptr)
        SetupTextRunStyleFromDOCXRun(run, mark, style, bits, context);
}

}  // namespace

ParagraphObject* SetupDrawingObjectFromDOCXRun(Paragraph1* target, DOCXRun* run, DocFromDOCXHelper* context) {
    DOCXDrawing* drawing = run->m_pDrawing.get();
    const bool inlined = drawing->IsInline();
    if (drawing->IsObjectPreview() && inlined) {
        // An embedded object's stand-in picture prints as its bitmap, as LibreOffice prints it.
        InlineItem* item = target->NewImage(kDOCXModelAppend);
        item->m_bObjectPreview = true;
        SetupInlineImageFromDOCXRun(item, run, context);
        return item;
    }
    if (drawing->IsPicture()) {
        if (!inlined) {
            ObjectAnchor* anchor = target->NewObjectAnchor();
            SetupFloatingPictureFromDOCXRun(anchor, run, context);
            return anchor;
        }
        const Ref<String> preset = drawing->GetShapeType();
        InlineItem* item =
            target->NewShape(OpenXMLReaderWriter::ShapeTypeFromPrst(preset.get()), preset.get(), kDOCXModelAppend);
        SetupInlinePictureFromDOCXRun(item, run, context);
        return item;
    }
    if (drawing->IsChart() || drawing->IsDiagram()) {
        const bool chart = drawing->IsChart();
        if (!inlined) {
            ObjectAnchor* anchor = target->NewObjectAnchor();
            if (chart) SetupFloatingChartFromDOCXRun(anchor, run, context);
            else SetupFloatingDiagramFromDOCXRun(anchor, run, context);
            return anchor;
        }
        InlineItem* item = target->NewInlineItem(kDOCXModelAppend);
        Ref<TessaryObjectBase> graphic = chart ? SetupChartFromDOCXRun(item, run, context)
                                               : Ref<TessaryObjectBase>(SetupDiagramFromDOCXRun(item, run, context));
        item->SetGraphic(graphic.get());
        return item;
    }
    if (!inlined) {
        ObjectAnchor* anchor = target->NewObjectAnchor();
        // A shape is no picture: read as one it had no bytes and showed as a picture that could
        // not be decoded.
        if (drawing->GetXMLGroupTag()) SetupFloatingDrawingGroupFromDOCXRun(anchor, run, context);
        else if (!drawing->GetXMLPicTag() &&
                 OpenXMLHelper::findDrawingChildNamed(drawing->GetXMLGraphicDataTag(), u"wps:wsp"))
            SetupFloatingDrawingShapeFromDOCXRun(anchor, run, context);
        else SetupFloatingImageFromDOCXRun(anchor, run, context);
        return anchor;
    }
    InlineItem* item = target->NewImage(kDOCXModelAppend);
    SetupInlineImageFromDOCXRun(item, run, context);
    return item;
}

ParagraphObject* SetupParagraphObjectDOCXRun(Paragraph1* target, DOCXRun* run, DOCXParagraph* docxParagraph,
                                             DOCXStyle* style, uint32_t bits, DocFromDOCXHelper* context) {
    ParagraphObject* made = nullptr;
    if (run->IsText()) {
        if (!run->HasText()) return nullptr;
        TextRun* textRun = target->NewTextRun(kDOCXModelAppend);
        SetupTextRunFromDOCXRun(textRun, run, style, bits, context);
        made = textRun;
    } else if (run->IsDrawing()) {
        made = SetupDrawingObjectFromDOCXRun(target, run, context);
    } else if (const char16_t character = characterOfDOCXRun(run); character != 0) {
        // A tab or line break of a formatted run is as large, bold and coloured as its text.
        TextRun* characterRun = newCharacterRun(target, character);
        SetupTextRunStyleFromDOCXRun(characterRun, run, style, bits, context);
        made = characterRun;
    } else if (const char16_t symbol = run->symbolCharacter(); symbol != 0) {
        // A symbol is its character in the symbol's own face, sized and coloured as the run.
        TextRun* symbolRun = newCharacterRun(target, symbol);
        SetupTextRunStyleFromDOCXRun(symbolRun, run, style, bits, context);
        if (Ref<String> face = run->symbolFont(); face && !face->empty())
            symbolRun->GetOrCreateCharacterStyle()->SetFontName_(face.get());
        made = symbolRun;
    } else if (run->IsEmbeddedObject()) {
        if (Document1* model = target->GetDocument()) ++model->m_uiUnreadObjectPreviews;
    } else if (run->IsBreak()) {
        // A column or page break; a line break is a character.
        if (isDOCXBreakOfType(run, u"column")) made = target->NewColumnBreak(kDOCXModelAppend);
        else made = target->NewPageBreak(kDOCXModelAppend);
    } else if (run->IsFldChar()) {
        if (DOCXHelper::isFldCharOfType(run, u"begin")) {
            Tsr_Field* field = target->NewField();
            setupCheckBoxOfField(field, run, style, bits, context);
            context->m_pFieldStack->addObject(field);
            made = field;
        } else if (DOCXHelper::isFldCharOfType(run, u"separate")) {
            if (Tsr_Field* field = context->GetOpenField()) field->SeparatorRead();
        } else if (context->m_pFieldStack->count() > 0) {
            // A check box's result, which the file leaves empty, is a placeholder the page draws
            // the box in.
            if (Tsr_Field* field = context->GetOpenField();
                field && field->m_eCheckBox != Tsr_Field::kCheckBoxNone && field->GetGlyphLength() == 0) {
                field->SetText(String::create(std::u16string_view(&Tsr_Field::kCheckBoxPlaceholder, 1)).get());
            } else if (field) {
                showDocumentProperty(field, run, docxParagraph, style, bits, context);
            }
            context->m_pFieldStack->removeLastObject();
        }
    } else if (run->IsInstrText()) {
        Tsr_Field* field = context->GetOpenField();
        FieldContent* instructions = field ? field->GetInstructions() : nullptr;
        // A new field's instructions hold nothing yet: their text goes into one paragraph
        // without a mark, or no instruction would ever be kept and no field typed.
        if (instructions && instructions->BaseChildObject1::GetObjectCount() == 0)
            instructions->NewParagraphEx(0, false);
        auto* first = instructions ? cast<Paragraph1>(instructions->BaseChildObject1::GetObject(0)) : nullptr;
        if (first && run->GetInstrTextTag()) {
            TextRun* instruction = first->NewTextRun(kDOCXModelAppend);
            instruction->SetText(run->GetInstrTextTag()->GetCText(true).get());
        }
    } else if (run->IsFootnoteRef() || run->IsEndnoteRef()) {
        // The note's own mark keeps no object: the page draws the note's number in its place
        // (raised in the look of the note's text, SetupFootEndnoteFromDOCXFootEndnote).
        if (FootEndNote* note = context->m_pNoteBeingRead; note && !note->m_pMarkLook) {
            note->m_pMarkLook = make<TextRun>();
            SetupTextRunStyleFromDOCXRun(note->m_pMarkLook.get(), run, style, bits, context);
        }
    } else if (run->IsFootnoteReference() || run->IsEndnoteReference()) {
        const bool endnote = !run->IsFootnoteReference();
        // Made directly: the walk enters notes in the content's lists at its end.
        Ref<FootEndNote> note = make<FootEndNote>(endnote);
        target->AddObject_(note.get(), kDOCXModelAppend);
        DOCXDocument* package = packageOfParagraph(docxParagraph, context);
        DOCXFootEndnotes* notes =
            package ? (endnote ? package->m_pEndnotes.get() : package->m_pFootnotes.get()) : nullptr;
        setupReferencedNote(note.get(), notes, run, context);
        made = note.get();
    } else if (run->IsCommentReference()) {
        Ref<CommentReference> reference = make<CommentReference>();
        target->AddObject_(reference.get(), kDOCXModelAppend);
        made = reference.get();
    }
    if (made) made->SetDOCXParagraphObject(run);
    return made;
}

namespace {

// A value the run's properties state as off, which outweighs a style's, as no value does not.
constexpr int32_t kDOCXRunStatedOff = -1;

// Whether the run's own properties hold the element of that name (in their own prefix, "w" where
// they name none), and its "w:val", none where it has no value.
bool docxRunValue(const XMLTag* properties, std::u16string_view name, Ref<String>* value) {
    if (!properties) return false;
    const Ref<String> prefix = properties->GetNamespace();
    const std::u16string_view p = prefix ? prefix->view() : std::u16string_view(u"w");
    for (uint32_t i = 0; i < properties->GetSubTagCount(); ++i) {
        const XMLTag* child = properties->GetSubTag(i);
        if (!DOCXHelper::elementNameIs(child, p, name)) continue;
        *value = child->GetUnquotedAttributeValueEx(prefix.get(), String::literal(u"val").get());
        return true;
    }
    return false;
}

// Which of two toggles of the run's own is on: 1 the first, 2 the second, `winner` where both
// are; toggles whose "w:val" says off state none (kDOCXRunStatedOff where no other is on); 0
// where neither is there.
int32_t docxRunToggles(const XMLTag* properties, std::u16string_view first, std::u16string_view second,
                       int32_t winner) {
    if (!properties) return 0;
    const Ref<String> prefix = properties->GetNamespace();
    const std::u16string_view p = prefix ? prefix->view() : std::u16string_view(u"w");
    int32_t on = 0;
    bool statedOff = false;
    for (uint32_t i = 0; i < properties->GetSubTagCount(); ++i) {
        const XMLTag* child = properties->GetSubTag(i);
        const bool isFirst = DOCXHelper::elementNameIs(child, p, first);
        if (!isFirst && !DOCXHelper::elementNameIs(child, p, second)) continue;
        const Ref<String> value = child->GetUnquotedAttributeValueEx(prefix.get(), String::literal(u"val").get());
        if (value && !OpenXMLHelper::BoolFromString(value.get())) statedOff = true;
        else on = on != 0 && on != (isFirst ? 1 : 2) ? winner : (isFirst ? 1 : 2);
    }
    return on == 0 && statedOff ? kDOCXRunStatedOff : on;
}

// The run's own "w:strike" (1, a line through the text) or "w:dstrike" (2, a double one), the
// double winning.
int32_t docxRunStrikethrough(const XMLTag* properties) { return docxRunToggles(properties, u"strike", u"dstrike", 2); }

// The run's own capitals: 1 "w:caps" (all capitals, which outweighs small ones), 2 "w:smallCaps",
// as a .doc's sprmCFCaps and sprmCFSmallCaps.
int32_t docxRunCapitals(const XMLTag* properties) { return docxRunToggles(properties, u"caps", u"smallCaps", 1); }

// The run's own "w:vanish": 1 hidden, 2 a toggle whose "w:val" says shown (which outweighs a
// style's), 0 none.
int32_t docxRunVanish(const XMLTag* properties) {
    Ref<String> value;
    if (!docxRunValue(properties, u"vanish", &value)) return 0;
    return value && !OpenXMLHelper::BoolFromString(value.get()) ? 2 : 1;
}

}  // namespace

bool DOCXParagraphMarkIsHidden(DOCXParagraph* docxParagraph) {
    DOCXParagraphProperties* properties = docxParagraph->GetParagraphProperties();
    if (properties && properties->m_pXMLVanishTag) return properties->GetVanish();
    uint32_t bits = 0;
    int32_t vanish = 0;
    StyleChainWalk walk;
    for (DOCXStyle* chained = docxParagraph->GetStyle(&bits); vanish == 0 && walk.Enter(chained);
         chained = chained->basedOnStyle())
        if (DOCXRunProperties* styled = chained->GetRunProperties())
            vanish = docxRunVanish(styled->m_pXMLPropertiesTag);
    return vanish == 1;
}

namespace {

// The model's raised and lowered text, as a .doc's sprmCIss stores them.
constexpr int32_t kDOCXSuperscript = 1, kDOCXSubscript = 2;

// The run's own "w:vertAlign": raised ("superscript"), lowered ("subscript"); stated off for
// "baseline" or a value of no meaning; 0 for none.
int32_t docxRunVerticalAlign(const XMLTag* properties) {
    Ref<String> value;
    if (!docxRunValue(properties, u"vertAlign", &value)) return 0;
    if (value && value->view() == u"superscript") return kDOCXSuperscript;
    if (value && value->view() == u"subscript") return kDOCXSubscript;
    return kDOCXRunStatedOff;
}

// Letter spacing stated, however small, kept apart from none (0): the twips plus this bias.
constexpr int32_t kDOCXLetterSpacingBias = 0x10000;

// The run's own "w:spacing" (twentieths of a point added after each character, negative to
// condense), biased by kDOCXLetterSpacingBias; 0 where the run states none.
int32_t docxRunLetterSpacing(const XMLTag* properties) {
    Ref<String> value;
    if (!docxRunValue(properties, u"spacing", &value)) return 0;
    return value ? kDOCXLetterSpacingBias + TwipsValueOfDOCXText(value.get()) : 0;
}

// The run's own "w:kern" (the least size, in half points, its pairs of letters are kerned from)
// plus one, so that a stated 0 (no kerning) stands apart from none (0).
int32_t docxRunKerning(const XMLTag* properties) {
    Ref<String> value;
    if (!docxRunValue(properties, u"kern", &value)) return 0;
    const double halfPoints = value ? OpenXMLHelper::NumberFromString(value.get()) : 0;
    return halfPoints >= 1 && halfPoints <= 3276 ? int32_t(halfPoints) + 1 : 1;
}

// The character style a run's "w:rStyle" names, or none.
DOCXStyle* docxRunCharacterStyle(const XMLTag* properties, DocFromDOCXHelper* context) {
    DOCXDocument* document = context && properties ? context->GetDOCXDocument() : nullptr;
    DOCXStyles* styles = document ? document->GetStyles() : nullptr;
    Ref<String> id;
    if (!styles || !docxRunValue(properties, u"rStyle", &id)) return nullptr;
    return id ? cast<DOCXStyle>(styles->FindStyle(id.get())) : nullptr;
}

DocFromDOCXHelper::StyleRunFormatting styleRunFormattingOf(DOCXStyle* style, uint32_t bits) {
    DocFromDOCXHelper::StyleRunFormatting made;
    made.font = style->GetFont_(bits);
    made.size = style->GetFontSize(&made.sizeFound, bits);
    made.bold = style->GetBold(&made.boldFound, bits);
    made.italic = style->GetItalic(&made.italicFound, bits);
    made.underline = style->GetUnderlineStyle(&made.underlineFound, bits);
    made.color = style->GetColor_(bits);
    made.highlight = style->GetHighlight_(bits);
    return made;
}

}  // namespace

void SetupTextRunFromDOCXRun(TextRun* textRun, DOCXRun* run, DOCXStyle* style, uint32_t bits,
                             DocFromDOCXHelper* context) {
    // The model holds the text now, and the package's text element too. The text is decoded once
    // from the XML and not again: a document whose text reads "&lt;" keeps those four characters.
    textRun->AdoptText(run->TakeReadText());
    SetupTextRunStyleFromDOCXRun(textRun, run, style, bits, context);
}

void SetupTextRunStyleFromDOCXRun(TextRun* textRun, DOCXRun* run, DOCXStyle* style, uint32_t bits,
                                  DocFromDOCXHelper* context) {
    DOCXRunProperties* properties = run->GetRunProperties();
    DOCXStyles* packageStyles =
        context && context->GetDOCXDocument() ? context->GetDOCXDocument()->GetStyles() : nullptr;
    Ref<String> font = packageStyles ? packageStyles->RunPropertiesFace(properties) : properties->GetFont_();
    bool sizeFound = false, boldFound = false, italicFound = false, underlineFound = false;
    double size = properties->GetFontSize(&sizeFound);
    bool bold = properties->GetBold(&boldFound);
    bool italic = properties->GetItalic(&italicFound);
    int32_t underline = properties->GetUnderlineStyle(&underlineFound);
    Ref<String> color = properties->GetColor_();
    Ref<String> highlight = properties->GetHighlight_();
    DocFromDOCXHelper::StyleRunFormatting unkept;
    const auto chainOf = [&](DOCXStyle* chainStyle,
                             uint32_t chainBits) -> const DocFromDOCXHelper::StyleRunFormatting& {
        if (!context) return unkept = styleRunFormattingOf(chainStyle, chainBits);
        auto [found, made] = context->m_styleRunFormatting.try_emplace({chainStyle, chainBits});
        if (made) found->second = styleRunFormattingOf(chainStyle, chainBits);
        return found->second;
    };
    // What the run names itself wins; the rest, and whether it is set at all, comes from its
    // character style's chain, then from its paragraph style's.
    const auto inheritFrom = [&](const DocFromDOCXHelper::StyleRunFormatting& chained) {
        auto inherit = [](auto& value, bool& found, const auto& chainValue, bool chainFound) {
            if (found) return;
            value = chainValue;
            found = chainFound;
        };
        if (!font) font = chained.font;
        inherit(size, sizeFound, chained.size, chained.sizeFound);
        inherit(bold, boldFound, chained.bold, chained.boldFound);
        inherit(italic, italicFound, chained.italic, chained.italicFound);
        inherit(underline, underlineFound, chained.underline, chained.underlineFound);
        if (!color) color = chained.color;
        if (!highlight) highlight = chained.highlight;
    };
    DOCXStyle* runStyle = docxRunCharacterStyle(properties->m_pXMLPropertiesTag, context);
    if (runStyle) inheritFrom(chainOf(runStyle, 0));
    if (style) {
        const bool sizeNamed = sizeFound;
        inheritFrom(chainOf(style, bits));
        auto* paragraph = cast<DOCXParagraph>(run->GetDOCXParent());
        auto* cell = paragraph ? cast<DOCXTableCell>(paragraph->GetDocumentObjectContainer()) : nullptr;
        DOCXTableRow* row = cell ? cell->GetTableRow() : nullptr;
        DOCXTable* table = row ? row->GetTable() : nullptr;
        uint32_t tableBits = 0;
        DOCXStyle* tableStyle = table ? table->GetStyle(&tableBits) : nullptr;
        // An 11 or 12 point size the default paragraph style gives a cell's text yields to its
        // table style's, else the document's defaults' ("w:sz": their "w:szCs" alone does not
        // count here), else the format's 10 points, unless the settings keep it: LibreOffice sets
        // these cells so (the peer folder's filenames.docx, whose table holds 10-point lines
        // among 11-point ones).
        if (!sizeNamed && sizeFound && (size == 11.0 || size == 12.0) && tableStyle && tableStyle != style &&
            packageStyles && style == packageStyles->m_pDefaultParagraphStyle && context &&
            context->GetDOCXDocument()) {
            if (!context->m_tableStylesKeepNormalSizes)
                context->m_tableStylesKeepNormalSizes = DocxTableStylesKeepNormalSizes(context->GetDOCXDocument());
            if (!*context->m_tableStylesKeepNormalSizes) {
                const DocFromDOCXHelper::StyleRunFormatting& tabled = chainOf(tableStyle, 0);
                const DOCXDefaultRunFormatting& defaults = packageStyles->GetDefaultRunFormatting();
                size = tabled.sizeFound ? tabled.size : defaults.latinSizeFound ? defaults.size : kDOCXDefaultFontSize;
                    }
        }
        if (color && color->view() == u"auto" && tableStyle) color = tableStyle->GetColor_(bits);
        // The regions of a table style (its first row's bold, say) set what the paragraph's own
        // chain leaves unset, as LibreOffice sets them; its face and size stay the paragraph's.
        if (tableStyle && tableStyle != style && bits != 0) {
            DocFromDOCXHelper::StyleRunFormatting regions = chainOf(tableStyle, bits);
            regions.font = nullptr;
            regions.sizeFound = false;
            inheritFrom(regions);
        }
    }
    // The face and size neither the run nor its chain names are the document's defaults'.
    if ((!font || !sizeFound) && context) {
        DOCXDocument* document = context->GetDOCXDocument();
        if (DOCXStyles* styles = document ? document->GetStyles() : nullptr) {
            const DOCXDefaultRunFormatting& defaults = styles->GetDefaultRunFormatting();
            if (!font) font = defaults.font;
            if (!sizeFound && defaults.sizeFound) {
                size = defaults.size;
                sizeFound = true;
            }
            // A size that nothing in a package with styles names is the format's default, 10
            // points, as LibreOffice sets it; in a package without a styles part LibreOffice sets
            // 11, the layout's own default (the peer folder's testAttachedTemplate.docx), and its
            // face is Calibri (drawn in Carlito), not the layout's default sans face (the peer
            // folder's NullHeader.docx, testAttachedTemplate.docx and Bug60341.docx).
            if (!sizeFound && (styles->m_pDocDefaults || styles->m_pDefaultParagraphStyle)) {
                size = kDOCXDefaultFontSize;
                sizeFound = true;
            }
            if (!font && !styles->m_pXMLDocument) font = String::create(kDOCXUnstyledFace);
        }
    }
    Ref<CharacterStyle> characterStyle = make<CharacterStyle>();
    if (boldFound) characterStyle->SetBold_(bold);
    if (italicFound) characterStyle->SetItalic_(italic);
    // The style's number as the run properties give it (1 single, 12 double, 14 wave, ...), which
    // the page draws; what is written back stays an underline or none.
    if (underlineFound) characterStyle->SetUnderlineStyle_(underline);
    if (sizeFound) characterStyle->SetFontSize_(size > 0 ? size : 11.0, 1.0);
    characterStyle->SetFontName_(font.get());
    if (color) characterStyle->SetTextColor_(OpenXMLHelper::ColorFromColorString(color.get(), 0x000000FFu));
    if (highlight) {
        characterStyle->SetHighlightColor_(OpenXMLHelper::ColorFromColorString(highlight.get(), 0xFFFFFF00u));
    } else {
        uint32_t shading = 0xFFFFFF00u;
        if (properties->GetShadingColor_(&shading)) characterStyle->SetHighlightColor_(shading);
    }
    // Struck, raised, lowered or hidden by the run itself, else by its character style's chain,
    // else by its paragraph style's (a paragraph style hiding its text hides every run that does
    // not show itself again).
    const auto ownElseStyled = [&](int32_t (*read)(const XMLTag*)) {
        int32_t value = read(properties->m_pXMLPropertiesTag);
        for (DOCXStyle* first : {runStyle, style}) {
            StyleChainWalk walk;
            for (DOCXStyle* chained = first; value == 0 && walk.Enter(chained); chained = chained->basedOnStyle())
                if (DOCXRunProperties* styled = chained->GetRunProperties()) value = read(styled->m_pXMLPropertiesTag);
        }
        return value;
    };
    if (const int32_t strike = ownElseStyled(docxRunStrikethrough); strike > 0)
        characterStyle->SetStrikethroughStyle_(strike);
    if (const int32_t script = ownElseStyled(docxRunVerticalAlign); script > 0)
        characterStyle->SetSuperSubscriptStyle_(script);
    if (const int32_t capitals = ownElseStyled(docxRunCapitals); capitals > 0)
        characterStyle->SetCapsStyle_(capitals);
    if (const int32_t vanish = ownElseStyled(docxRunVanish); vanish != 0) characterStyle->SetHidden_(vanish == 1);
    if (const int32_t spacing = ownElseStyled(docxRunLetterSpacing); spacing != 0)
        characterStyle->SetLetterSpacingTwips_(int16_t(spacing - kDOCXLetterSpacingBias));
    // Kerned from a size by the run, its chains, else the document's defaults.
    int32_t kerning = ownElseStyled(docxRunKerning);
    if (kerning == 0 && packageStyles) kerning = docxRunKerning(packageStyles->GetDefaultRunFormatting().properties);
    if (kerning > 1) characterStyle->SetKerningFromHalfPoints_(uint16_t(kerning - 1));
    // The run keeps the character style it names beside what that gives it.
    if (runStyle) characterStyle->SetNamedStyle_(NamedStyleOfDOCXStyle(runStyle, context));
    // Made for this run alone: held as it is, not copied.
    textRun->AdoptStyle_(std::move(characterStyle));
    run->ReleaseReadProperties();
}

void SetupFootEndnoteFromDOCXFootEndnote(Note1* note, DOCXFootEndnote* docxNote, DocFromDOCXHelper* context) {
    XMLTag* element = docxNote->m_pXMLTag.get();
    if (!element) return;
    Ref<String> prefix = docxNote->GetNamespace();
    XMLTag* first = element->FindSubTagEx(prefix.get(), String::literal(u"p").get(), 0);
    if (!first) return;
    Paragraph1* text = note->GetNoteText(true);
    Ref<DOCXParagraph> docxParagraph = make<DOCXParagraph>(docxNote);
    docxParagraph->m_pXMLContainerTag = first;
    // The note keeps the paragraph so that the model's link to it stays good.
    docxNote->InsertDocumentObject(docxParagraph.get(), 0xFFFFFFFFu);
    Ref<MutableArray> bodyFields = context->BeginStoryFields();
    FootEndNote* const outer = context->m_pNoteBeingRead;
    context->m_pNoteBeingRead = cast<FootEndNote>(note);
    SetupParagraph1FromDOCXParagraph(text, docxParagraph.get(), context, false);
    context->m_pNoteBeingRead = outer;
    // A note whose text holds its mark shows its number raised in the look of the text after it,
    // whatever the mark's own run says, as LibreOffice prints it (the mark's run's look where no
    // text follows).
    if (auto* footEnd = cast<FootEndNote>(note); footEnd && footEnd->m_pMarkLook) {
        for (uint32_t i = 0; i < text->GetObjectCount(); ++i)
            if (auto* run = cast<TextRun>(text->GetObject(i)); run && run->GetStyle()) {
                footEnd->m_pMarkLook->SetStyleClone(run->GetStyle());
                break;
            }
        if (CharacterStyle* look = footEnd->m_pMarkLook->GetStyle()) look->SetSuperSubscriptStyle_(kDOCXSuperscript);
    }
    // The model's note is one paragraph, linked to the package's first; the later paragraphs are
    // read as the first is, and their shown texts kept with the package's note, so that the
    // note's shown text (a document built from the model takes it) holds them all after
    // paragraph marks, as a binary document's note reads.
    Ref<MutableString> later = MutableString::create();
    for (uint32_t k = 1;; ++k) {
        XMLTag* laterElement = element->FindSubTagEx(prefix.get(), String::literal(u"p").get(), k);
        if (!laterElement) break;
        Ref<DOCXParagraph> laterParagraph = make<DOCXParagraph>(docxNote);
        laterParagraph->m_pXMLContainerTag = laterElement;
        Ref<Paragraph1> scratch = make<Paragraph1>(true);
        SetupParagraph1FromDOCXParagraph(scratch.get(), laterParagraph.get(), context, false);
        later->appendString(String::literal(u"\r").get());
        for (uint32_t i = 0; i < scratch->GetObjectCount(); ++i)
            if (auto* run = cast<TextRun>(scratch->GetObject(i)); run && run->GetText())
                later->appendString(run->GetText());
    }
    if (!later->empty()) docxNote->m_psLaterParagraphsText = later;
    context->EndStoryFields(std::move(bodyFields));
    text->SetDOCXDocumentObject(docxParagraph.get());
}

}  // namespace tsr::DOCXReaderWriter
