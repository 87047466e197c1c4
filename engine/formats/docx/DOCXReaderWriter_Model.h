#pragma once
// From a package read into part objects to the rich-text model: the conversion context and the
// steps of the walk (sections, headers and footers, paragraphs, runs, fields, notes, lists,
// comments, tables). Each model paragraph, table, paragraph object, section and header or footer
// is linked to the part object it came from, so the model's later edits reach the package.
//
// Offsets in the model count the same glyph positions as the part objects, with one exception:
// a paragraph that ends a section, or holds a field's result, has no paragraph mark in the model.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>

#include "engine/formats/docx/DOCXStyles.h"
#include "engine/ooxml/OpenXMLDocument.h"
#include "engine/richtext/model/ListInfo.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class CommentX;
class Document1;
class DocumentObjectContainer1;
class DOCXDocument;
class DOCXDocumentObjectContainer;
class DOCXFootEndnote;
class DOCXHeaderFooter;
class DOCXHyperlink;
class DOCXListNum;
class DOCXMainDocument;
class FootEndNote;
class DOCXStyle;
class DOCXParagraph;
class DOCXRevision;
class DOCXRun;
class DOCXSectionProperties;
class DOCXStyle;
class DOCXTable;
class DOCXTableCell;
class DOCXTableRow;
class HeaderFooter1;
class ListGrouping;
class ListStyle;
class NamedStyle;
class Note1;
class ObjectRef;
class Paragraph1;
class ParagraphObject;
class ParagraphStyle1;
class Section1;
class Table1;
class TableCell1;
class TableRow1;
class TextRun;
class Tsr_Field;
class Tsr_TrackChangeInfo;
class XMLTag;

// The state of one conversion: the package, the header or footer part being converted, the
// complex fields open at this point of the walk, and per kind the latest header or footer met.
// The counts of a package's list paragraphs as its file gives them, in reading order, for the
// labels of both the plain text and the pages. The instances of one abstract definition number on
// together, as the programs that write them show them; an instance's start override restarts its
// level at the instance's first item there; a deeper level restarts after a shallower item unless
// its restart level says otherwise (0 never, n only after an item at level n or above, the binary
// format's restart limit); a shallower level a label shows before any item of its own counts as
// used from its start.
class DOCXListCounter {
public:
    static constexpr uint32_t kLevels = 9;
    struct Counts {
        std::array<uint32_t, kLevels> value{};
        std::array<bool, kLevels> started{};
        // The definition's place among those counted, from 1.
        uint32_t key = 0;
    };
    // Counts an item of the instance at the level; none for an instance without a definition.
    const Counts* Count(const DOCXListNum* num, uint32_t level, DOCXDocument* document);

private:
    // How an instance counts, read the first time one of its paragraphs asks: its definition,
    // each level's start (the instance's start override in its place) and restart level (-1
    // where none is given), the levels it overrides the start of, and per level the levels its
    // text shows ("%N"), one bit each.
    struct Counting {
        const XMLTag* definition = nullptr;
        std::array<int64_t, kLevels> start{};
        std::array<int64_t, kLevels> restart{};
        std::array<bool, kLevels> startOverridden{};
        std::array<uint16_t, kLevels> shown{};
    };
    static Counting countingOf(const DOCXListNum* num, DOCXDocument* document);

    std::map<const DOCXListNum*, Counting> m_counting;
    std::map<const XMLTag*, Counts> m_counts;
    // The instance levels whose start override has taken effect.
    std::set<std::pair<const DOCXListNum*, uint32_t>> m_startOverridesTaken;
};

class DocFromDOCXHelper : public ParseOpenXMLHelper {
public:
    explicit DocFromDOCXHelper(DOCXDocument* document);
    ~DocFromDOCXHelper() override;

    // A header's own relationships and archive while a header part with relationships is
    // converted, else the main document's.
    bool GetRelationships(OpenXMLDocument* document, ObjectRef* relationships, ObjectRef* zipFile) override;
    DOCXDocument* GetDOCXDocument() const;
    // The innermost open field; none when none is open.
    Tsr_Field* GetOpenField() const;

    // A story (a header, footer or note) starts without open fields and leaves none behind: a
    // field left open in it ends with it instead of collecting the body that follows.
    Ref<MutableArray> BeginStoryFields();
    void EndStoryFields(Ref<MutableArray> saved);

    // Not owned: the walk's current header or footer part.
    DOCXHeaderFooter* m_pDOCXHeaderFooter = nullptr;
    // Not owned: the note whose text the walk reads, which takes the look of its mark's run.
    FootEndNote* m_pNoteBeingRead = nullptr;
    Ref<MutableArray> m_pFieldStack;
    WeakRef<HeaderFooter1> m_pPrevDefaultHeader;
    WeakRef<HeaderFooter1> m_pPrevDefaultFooter;
    WeakRef<HeaderFooter1> m_pPrevFirstHeader;
    WeakRef<HeaderFooter1> m_pPrevFirstFooter;
    WeakRef<HeaderFooter1> m_pPrevEvenHeader;
    WeakRef<HeaderFooter1> m_pPrevEvenFooter;

    // What a bulleted paragraph takes from a level of its list: nothing for a level that is no
    // bullet or a picture bullet, else the level's text and font, each where it has one. A level
    // numbered "none" shows its text without its numbers (often nothing) in place of a number.
    struct ListLevelBullet {
        bool shown = false;
        Ref<String> text;
        Ref<String> fontName;
        // A numbered level's label as the paragraph's list info keeps it (ListInfo::GetNumberText).
        Ref<String> numberText;
        // What follows it ("suff"): ListInfo's tab, space or nothing.
        uint32_t labelFollow = 0;
        // The label's own size in points (its level's w:sz), 0 where the level names none.
        double size = 0;
    };
    // Per list and level (its place among the definition's levels), made the first time a
    // paragraph asks: the package does not change while it is read, and a long list would
    // otherwise read its level's definition again for every item.
    std::map<std::pair<const DOCXListNum*, uint32_t>, ListLevelBullet> m_listLevelBullets;

    DOCXListCounter m_listCounter;
    ListNumberKeeper m_listNumbers;

    // The run formatting a paragraph's style gives (through the styles it is based on, with the
    // conditional formatting of a table's style for the cell's bits): each value with whether the
    // chain sets it. Made the first time a run asks, per style and bits, as the list levels are:
    // every text run not naming its underline, colour or highlight walked the chain for each.
    struct StyleRunFormatting {
        Ref<String> font, color, highlight;
        double size = 0;
        int32_t underline = 0;
        bool sizeFound = false, bold = false, boldFound = false, italic = false, italicFound = false,
             underlineFound = false;
    };
    std::map<std::pair<const DOCXStyle*, uint32_t>, StyleRunFormatting> m_styleRunFormatting;

    // The paragraph formatting a paragraph's style gives through its chain, the spacing it leaves
    // unset from the table's style and the document's defaults, made the first time a paragraph
    // of that style asks: each paragraph not naming its own walked the chain for a dozen values.
    // A table's conditional formatting sets no paragraph values, so the two styles and whether
    // the paragraph stands in a cell are the key.
    std::map<std::tuple<const DOCXStyle*, const DOCXStyle*, bool>, DOCXStyleParagraphFormatting>
        m_styleParagraphFormatting;

    // The named style made for each style of the package, read before the walk.
    std::map<const DOCXStyle*, NamedStyle*> m_namedStyles;

    // DocxUsesHTMLAutoSpacing of the package, asked once.
    std::optional<bool> m_htmlAutoSpacing;
    // The paragraph read last, where it stands in a list with automatic spacing after: its own
    // style and the story it is in, so that a list paragraph with automatic spacing before right
    // after it takes that space away from both. Any other paragraph read clears it.
    ParagraphStyle1* m_autoSpacedListItemStyle = nullptr;
    const void* m_autoSpacedListItemStory = nullptr;
    // DocxLayoutMode of the package, asked once.
    std::optional<int32_t> m_layoutMode;
    // DocxTableStylesKeepNormalSizes of the package, asked once.
    std::optional<bool> m_tableStylesKeepNormalSizes;
};

namespace DOCXReaderWriter {

// --- the document, sections, headers and footers --------------------------------------------
void SetupDocument1FromDOCXDocument(Document1* model, DOCXDocument* document, DocFromDOCXHelper* context);
// Whether the settings part (read already) leaves automatic paragraph spacing as web pages space
// paragraphs (14 points before and after) and the larger of two paragraphs' spaces between them:
// true unless its "w:compat" holds "w:doNotUseHTMLParagraphAutoSpacing".
bool DocxUsesHTMLAutoSpacing(DOCXDocument* document);
// The layout mode the settings part names ("w:compatSetting" "compatibilityMode" in "w:compat"):
// 15 and above lay tables out as the newer versions do; 0 where none is named.
int32_t DocxLayoutMode(DOCXDocument* document);
// Whether the settings part turns "overrideTableStyleFontSizeAndJustification" on: where it does
// not, a cell paragraph in the default paragraph style whose size that style sets at 11 or 12
// points takes its table style's size instead (LibreOffice's reading of such files).
bool DocxTableStylesKeepNormalSizes(DOCXDocument* document);
// Presence of "w:trackRevisions" in the settings part switches tracking on, whatever its value.
void SetupEnableTrackChangesFromDOCXDocument(Document1* model, DOCXDocument* document, DocFromDOCXHelper* context);
void SetupSection1FromDOCXMainDocument(Section1* section, DOCXMainDocument* mainDocument, DocFromDOCXHelper* context);
// Walks the part container into the model container the holder holds; a paragraph carrying
// section properties in the body ends the current section, and the holder then holds the next.
void DoSetupDocumentObjectContainer1FromDOCXDocumentObjectContainer(ObjectRef* holder,
                                                                    DOCXDocumentObjectContainer* container,
                                                                    DocFromDOCXHelper* context, bool inTable);
void SetupTableCell1FromDOCXDocumentObjectContainer(TableCell1* cell, DOCXTableCell* docxCell,
                                                    DocFromDOCXHelper* context);
// The cell's margins ("w:tcMar", each side it lacks from its table's "w:tblCellMar") into the
// model cell's own margin information, not into a paragraph style: a cell answers for the
// document's default style, which every cell would overwrite in turn.
void SetupCellMargins(TableCell1* cell, DOCXTableCell* docxCell);
// Twips of the left margin the table's "w:tblCellMar" gives cells that name none; the format's
// default of 108 where it gives none in twips.
int32_t DOCXTableCellLeftMarginTwips(DOCXTable* table);
// The widths of the border lines above and below the cell: the cell's "tcBorders", else the
// table's "tblBorders", else its style's (through the styles it is based on); "top" for the
// first row and "insideH" above every other, "bottom" below the last row only.
void SetupCellBorderWidths(TableCell1* cell, DOCXTableCell* docxCell);
void SetupSection1FromDOCXSectionProperties(Section1* section, DOCXSectionProperties* properties,
                                            DocFromDOCXHelper* context);
// 0 continuous, 1 next column, 2 next page, 3 even page, 4 odd page; letter case ignored,
// anything else a next page.
int32_t SectionBreakTypeFromString(const String* text);
void SetupSection1HeadersFootersFromDOCXSectionProperties(Section1* section, DOCXSectionProperties* properties,
                                                          DocFromDOCXHelper* context);
void SetupSection1HeaderFooter(HeaderFooter1* headerFooter, const String* relationshipId, DocFromDOCXHelper* context);
void SetupHeaderFooter1FromDOCXHeaderFooter(HeaderFooter1* headerFooter, DOCXHeaderFooter* part,
                                            DocFromDOCXHelper* context);

// --- paragraphs ------------------------------------------------------------------------------
void SetupParagraph1FromDOCXParagraph(Paragraph1* paragraph, DOCXParagraph* docxParagraph, DocFromDOCXHelper* context,
                                      bool inTable);
// Whether the paragraph's mark is hidden: by the mark's own "w:vanish" (whose "w:val" may show it
// again), else by the paragraph style's chain.
bool DOCXParagraphMarkIsHidden(DOCXParagraph* docxParagraph);
// 1 "center", 2 "right", 3 "both"; anything else (and none) 0. Letter case counts.
int32_t GetTextAlignmentFromString(const String* text);
Ref<String> GetHyperLinkURL(DOCXHyperlink* hyperlink, DocFromDOCXHelper* context);
void AddInsertTextTrackChange(DOCXRevision* revision, ParagraphObject* object);
void AddDeleteContentTrackChange(DOCXRevision* revision, ParagraphObject* object);
void AddTrackChange(Document1* model, Tsr_TrackChangeInfo* info, DOCXRevision* revision);

// --- runs, fields and notes --------------------------------------------------------------------
ParagraphObject* SetupParagraphObjectDOCXRun(Paragraph1* target, DOCXRun* run, DOCXParagraph* docxParagraph,
                                             DOCXStyle* style, uint32_t conditionalBits, DocFromDOCXHelper* context);
// The run's drawing by its kind, inline or floating: a VML shape, a chart, a diagram, else a picture.
ParagraphObject* SetupDrawingObjectFromDOCXRun(Paragraph1* target, DOCXRun* run, DocFromDOCXHelper* context);
void SetupTextRunFromDOCXRun(TextRun* textRun, DOCXRun* run, DOCXStyle* style, uint32_t conditionalBits,
                             DocFromDOCXHelper* context);
// The formatting part of that: the run's own properties over its character style's chain and
// its paragraph style's, and the character style it names; for a character run (a tab, a line
// break) as for text.
void SetupTextRunStyleFromDOCXRun(TextRun* textRun, DOCXRun* run, DOCXStyle* style, uint32_t conditionalBits,
                                  DocFromDOCXHelper* context);
void SetupFootEndnoteFromDOCXFootEndnote(Note1* note, DOCXFootEndnote* docxNote, DocFromDOCXHelper* context);

// --- named styles --------------------------------------------------------------------------------
// The styles part into the model's named styles, entered in the context for the walk.
void SetupNamedStylesFromDOCXDocument(Document1* model, DOCXDocument* document, DocFromDOCXHelper* context);
// The named style of the paragraph's "w:pStyle", else of the part's default paragraph style; none
// before the styles are read or without a styles part.
NamedStyle* NamedStyleOfDOCXParagraph(DOCXParagraph* docxParagraph, DocFromDOCXHelper* context);
NamedStyle* NamedStyleOfDOCXStyle(const DOCXStyle* style, DocFromDOCXHelper* context);

// --- lists ---------------------------------------------------------------------------------------
void SetupListsFromDOCXDocument(Document1* model, DOCXDocument* document, DocFromDOCXHelper* context);
void SetupListGrouping(ListGrouping* grouping, DOCXListNum* num);
void SetupListLevelStyle(ListStyle* style, XMLTag* level);
// A bulleted paragraph's bullet text and font, from the level of its list the package paragraph
// names, or a numbered one's text in place of its number where the level's format is "none";
// nothing for any other level.
void SetupParagraphBulletFromDOCXList(ParagraphStyle1* style, DOCXParagraph* docxParagraph, DocFromDOCXHelper* context,
                                      uint32_t level);
// A list paragraph's count as its file gives it (each definition's levels counted in reading
// order, bullets too); a numbered one keeps what the model needs of it (ListNumberKeeper), its
// label the counts the page would not find.
void SetupParagraphNumberFromDOCXList(ParagraphStyle1* style, DOCXParagraph* docxParagraph, DocFromDOCXHelper* context,
                                      uint32_t level, bool numbered);
// "none" 0, "bullet" 1, then the other formats from 2 in alphabetical order; anything else 14
// (decimal). Letter case counts.
int32_t NumFmtToListStyle(const String* format);
// The number format a list style writes ("decimal" for one the formats do not name).
Ref<String> ListStyleToNumFmt(int32_t style);
int32_t JcToNumberAlignment(const String* text);

// --- comments ------------------------------------------------------------------------------------
void SetupComments(Document1* model, DOCXDocument* document);
void SetupCommentsFromDocumentObjectContainer(Document1* model, DOCXDocument* document,
                                              DocumentObjectContainer1* container, MutableArray* startMarkers,
                                              MutableArray* comments);
void SetupCommentsFromParagraph(Document1* model, DOCXDocument* document, Paragraph1* paragraph,
                                MutableArray* startMarkers, MutableArray* comments);
void SetupCommentsFromTable(Document1* model, DOCXDocument* document, Table1* table, MutableArray* startMarkers,
                            MutableArray* comments);
void SetupCommentText(DOCXDocument* document, CommentX* comment, uint32_t commentId);

// --- tables ---------------------------------------------------------------------------------------
void SetupTable1FromDOCXTable(Table1* table, DOCXTable* docxTable, DocFromDOCXHelper* context);
void SetupTableRow1FromDOCXTableRow(TableRow1* row, DOCXTableRow* docxRow, DocFromDOCXHelper* context);
void SetupTableCell1FromDOCXTableCell(TableCell1* cell, DOCXTableCell* docxCell, uint32_t* column,
                                      DocFromDOCXHelper* context);

// The leading decimal digits of the text with an optional sign, 0 without any; held to 64 bits.
int64_t IntegerValueOfDOCXText(const String* text);
// That value held to a signed 16-bit number, as lengths in twips are.
int16_t TwipsValueOfDOCXText(const String* text);

// A list level's text ("%1.%2)") piece by piece, as a label is made of it: each "%N" names level
// N - 1, any other unit stands for itself, and a bullet level's text is all its own units. Only
// its start is read: a hostile level text would otherwise stand at its full length before every
// item.
template <class Literal, class Placeholder>
void ForEachLevelTextPiece(const String* text, bool bullet, Literal&& literal, Placeholder&& placeholder) {
    constexpr size_t kMostLabelUnits = 64;
    const std::u16string_view pattern = text ? text->view().substr(0, kMostLabelUnits) : std::u16string_view();
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char16_t ch = pattern[i];
        if (bullet || ch != u'%' || i + 1 >= pattern.size() || pattern[i + 1] < u'1' || pattern[i + 1] > u'9')
            literal(ch);
        else placeholder(uint32_t(pattern[++i] - u'1'));
    }
}

}  // namespace DOCXReaderWriter
}  // namespace tsr
