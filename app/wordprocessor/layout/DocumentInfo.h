#pragma once
// The layout state of one open word-processing document: the engine document, the page records in
// page order, the section infos met so far, the insertion point and the selection, the display
// settings that change how the text is laid out (final or original text, tracked-change colouring,
// spell checking, wrapping to the screen) and the fonts made for the text. The paragraph styles
// (DocumentInfo_ParagraphStyles.cpp) and the attributed text of the document
// (DocumentInfo_AttributedText.cpp) are operations of the same record.
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "engine/richtext/edit/DocumentWatcher.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"
#include "platform/text/AttributedString.h"
#include "platform/text/CTFramesetter.h"
#include "platform/text/CTParagraphStyle.h"

namespace tsr {

class CharacterStyle;
class Document1;
class DocumentRange;
class Paragraph1;
class ParagraphStyle1;
class Section1;
class TessaryObjectBase;
class ParagraphProperties;
class Table1;
class TableCell1;
class TableProperties;
class TableRow1;

namespace text {
class TextFont;
}

// A platform paragraph style a layout state keeps for its life, and the attributes that set it.
struct KeptParagraphStyle {
    Ref<CTParagraphStyle> style;
    Ref<Dictionary> attributes;
};

// Which paragraph style goes over which part of an attributed string until the whole string is
// built: the string's ranges all start at 0, and are applied from the last added to the first.
class ParagraphStyleApplier : public Object {
public:
    struct Range {
        int32_t location = 0;
        int32_t length = 0;
    };
    ParagraphStyle1* paragraphStyle = nullptr;
    // The paragraph whose first line may begin with its list label.
    Paragraph1* paragraph = nullptr;
    Rect rect;
    bool startOfParagraph = false;
    // The room above the paragraph's first line that the text layout adds (a field's result
    // paragraph after another; the column layout spaces paragraphs of their own).
    float spaceBefore = 0;
    Range range;
    // The platform style made of the three above, kept by the layout state, where it was made
    // while the string was built (null: made when it is applied).
    const KeptParagraphStyle* platformStyle = nullptr;
};
using ParagraphStyleApplierList = std::vector<Ref<ParagraphStyleApplier>>;

// One entry of a platform paragraph style's setting list, with room for its value.
struct ParagraphStyleSettingValue {
    CTParagraphStyleSpecifier specifier = kCTParagraphStyleSpecifierAlignment;
    uint8_t byteValue = 0;
    float floatValue = 0;
};

// What CreateParagraphStyle reads of a paragraph style and its frame, the whole of what the
// platform style is made from: equal gatherings make equal styles.
struct ParagraphStyleGathering {
    bool hasLineHeight = false, hasFirstIndent = false, hasHeadIndent = false, hasTailIndent = false,
         hasSpacing = false;
    CTParagraphStyleSpecifier lineHeightSpecifier = kCTParagraphStyleSpecifierAlignment;
    uint8_t alignment = 0, direction = 0;
    float lineHeight = 0, firstIndent = 0, headIndent = 0, tailIndent = 0, spacing = 0;
    // The room the text layout adds above the paragraph (0: none; the column layout adds it).
    float spacingBefore = 0;
    // The document's default tab interval, in points.
    float tabInterval = 36;
    // The pitch of the line grid the paragraph's lines keep to, in points (0: none).
    float lineGridPitch = 0;
    std::vector<CTTextTab> tabs;
    // The font of the file's list label the first line begins with (none without one): the line
    // takes its room.
    struct LabelFont {
        Ref<text::TextFont> font;
        bool operator==(const LabelFont& other) const {
            return CTParagraphStyleFontsAlike(font.get(), other.font.get());
        }
    } labelFont;
    // The face of the paragraph's style that a line of nothing but blanks takes (none where the
    // file keeps none for the paragraph).
    LabelFont blankLineFont;
    bool operator==(const ParagraphStyleGathering&) const = default;
};

// What the layout laid out again since the view last asked: nothing, a band of lines of one page
// (a keystroke laid out again inside its paragraph frame; the rest of the page draws as before),
// or every page from one on.
struct RelaidOut {
    // None: nothing was laid out again.
    int firstPage = -1;
    // With a band, only these lines of firstPage changed (text units on the page).
    std::optional<Rect> lines;
    // The pages from firstPage on forgot their layout for an edit the layout did not make itself
    // (an undo step, a table deleted, a change accepted): the shown ones must be laid out again.
    bool forgotten = false;
    bool any() const { return firstPage >= 0; }
};

class DocumentInfo : public Object, public DocumentWatcher {
public:
    // The size text is laid out at when no style in its chain gives one.
    static constexpr double kDefaultFontSize = 11.0;
    // The document is held for as long as its layout state lives. Nothing is laid out.
    DocumentInfo(Document1* document, float pixelsPerLogicalUnit);
    ~DocumentInfo() override;
    static Ref<DocumentInfo> initWithDocument(Document1* document, float pixelsPerLogicalUnit) {
        return make<DocumentInfo>(document, pixelsPerLogicalUnit);
    }

    // --- creation and display
    Document1* document() const { return _document.get(); }
    // The document as laid out: with its tracked changes applied, or its original text.
    Document1* GetDocument() const;
    void SetShowFinalDocument(bool showFinal);
    bool GetShowFinalDocument() const { return m_bShowFinalDocument; }
    void SetShouldShowTrackChanges(bool show) { m_bShouldShowTrackChanges = show; }
    bool GetShouldShowTrackChanges() const { return m_bShouldShowTrackChanges; }
    void SetSpellCheckEnabled(bool enabled) { m_bSpellCheckEnabled = enabled; }
    bool IsSpellCheckEnabled() const { return m_bSpellCheckEnabled; }
    float GetPixelsPerLogicalUnit() const { return m_userCoordLogicalUnitRatio; }
    void SetScreenWidthInLogicalUnits(double width) { m_fLogScreenWidth = width; }
    double GetScreenWidthInLogicalUnits() const { return m_fLogScreenWidth; }
    bool wrapToScreenWidth() const { return _wrapToScreenWidth; }
    void setWrapToScreenWidth(bool wrap) { _wrapToScreenWidth = wrap; }
    float xMarginWhenScreenWrapping() const { return _xMarginWhenScreenWrapping; }
    void setXMarginWhenScreenWrapping(float margin) { _xMarginWhenScreenWrapping = margin; }
    float yMarginWhenScreenWrapping() const { return _yMarginWhenScreenWrapping; }
    void setYMarginWhenScreenWrapping(float margin) { _yMarginWhenScreenWrapping = margin; }
    // A length scaled from the first page's paper width to the screen width; 0 without a page.
    double proportionateScreenWidth(double length);
    // Authors are numbered in the order the layout meets them; none answers the count and is not
    // kept.
    uint32_t GetTrackChangeAuthorIndex(const String* author);

    // --- pages and sections
    // Pages are appended only by newEmptyPageInfo and dropped only from the end.
    std::vector<Ref<CoreTextPageInfo>>& pageInfos() { return _pageInfos; }
    int GetPageCount() const { return int(_pageInfos.size()); }
    // A new page appended to the page list, which holds it.
    CoreTextPageInfo* newEmptyPageInfo();
    // The page (one of the list, or one it dropped) may have lost its known end: its layout was
    // forgotten, it was marked, it stopped being the last page or its continuation was emptied
    // or replaced. The pages counted as having known ends stop before it.
    void pageEndMayBeLost(const CoreTextPageInfo* page);
    std::vector<Ref<SectionInfo>>& sectionInfos() { return _sectionInfos; }
    SectionInfo* AddSectionInfoFromSection(Section1* section);
    SectionInfo* FindSectionInfoFromSection(const Section1* section) const;
    SectionInfo* GetOrCreateSectionInfoFromSection(Section1* section);
    Section1* GetFirstSection() const;
    // What the layout could not place and left out, each said once, in the order met (a
    // section's text after a page that placed none of it); and why the pagination stopped
    // before the end of the text, empty while it did not.
    const std::vector<std::string>& layoutLeftOut() const { return _layoutLeftOut; }
    void noteLayoutLeftOut(std::string what);
    const std::string& layoutStopped() const { return _layoutStopped; }
    // Whether some laid-out text shows the document's page count (a "NUMPAGES" field), and the
    // count it shows: the one set here once the whole document was laid out, else the pages laid
    // out so far.
    bool pageCountShown() const { return _pageCountShown; }
    int shownPageCount();
    void setKnownPageCount(int count) { _knownPageCount = count; }
    void setLayoutStopped(std::string why) { _layoutStopped = std::move(why); }
    // Page n; laid out on demand when it is missing or, with mustBeLaidOut, not laid out.
    CoreTextPageInfo* GetPageInfo(int n) { return GetPageInfo(n, true); }
    CoreTextPageInfo* GetPageInfo(int n, bool mustBeLaidOut);
    // The page a walk from the first page finds, laying out each page it meets without a known
    // end (a forgotten one first) and more as needed; the last page for a position past the text.
    CoreTextPageInfo* GetPageContainingDocumentPosition(const DocumentPosition* position, bool favourEarlierPage);
    // The last page whose floating objects show the drawing object; none when no page does.
    CoreTextPageInfo* FindPageInfoContainingTessaryObjectBase(const TessaryObjectBase* object) const;
    void InvalidateSpellErrorsFrom(const DocumentPosition* from, const DocumentPosition* to, CoreTextPageInfo* page);

    // --- insertion point and selection
    DocumentPosition* insertionPoint() const { return _mInsertionPoint.get(); }
    // Copied in; the selection becomes empty there.
    void setInsertionPoint(const DocumentPosition* position);
    DocumentRange* GetSelectionRange() const { return selectionRange.get(); }
    // Copied in; the insertion point takes the range's start.
    void SetSelectionRange(const DocumentRange* range);
    void CollapseSelectionRange();
    void UpdateSelectionRangeFromInsertionPoint();
    // The insertion point to the offset under the point (page points) of that page, the selection
    // collapsed onto it. The favour flags follow where it landed: the start of a line when the
    // point picked a line's start, and the page touched when it is that page's last position,
    // which the next page also starts with.
    void UpdateInsertionPointFromPointOnPage(const Point& point, const CoreTextPageInfo* page);
    bool GetFavourStartOfLine() const { return insertionPointFavoursStartOfLine; }
    bool favoursStartOfLine() const { return insertionPointFavoursStartOfLine; }
    void setFavoursStartOfLine(bool favour) { insertionPointFavoursStartOfLine = favour; }
    bool GetFavourEarlierPage() const { return insertionPointFavoursStartOfPage; }
    void SetFavourEarlierPage(bool favour) { insertionPointFavoursStartOfPage = favour; }
    CharacterStyle* nextCharacterStyle() const { return m_pNextCharacterStyle.get(); }
    // The point of the position on the page that holds it (top of its line, caret x); the unset
    // point (-1, -1) when it is on no laid-out line.
    Point GetPointFromDocumentPosition(const DocumentPosition* position, bool favourEarlierPage,
                                       bool favourStartOfLine);

    // --- editing (DocumentInfo_Editing.cpp). The model operations record their own undo steps;
    // no undo boundary is set here. The two answering operations are true when pages were laid
    // out again (every visible page must be redrawn), false when only the frame at the caret
    // changed or nothing was edited. An insertion point or range outside its text (a stale
    // position after the text shrank) is refused and changes nothing.
    bool insertTextAtCurrentInsertionPoint(const String* text);
    // An empty selection on a table row's end mark moves to the end of the row's last cell, where
    // the caret is drawn: the mark takes no text, and the cell's mark before it cannot go. Answers
    // whether it moved.
    bool MoveInsertionPointOffRowMark();
    bool deleteBackwardFromInsertionPoint();
    bool CanBackspace(const DocumentPosition* position);
    void deleteContentInRange(const DocumentRange* range);
    void replaceTextInRange(const DocumentRange* range, const String* text);
    void DeleteContentInSelectionRangeRememberingCharacterStyle();
    CharacterStyle* GetNextCharacterStyle() const { return m_pNextCharacterStyle.get(); }
    // None clears the pending style; otherwise the properties the style sets are merged into it.
    void SetNextCharacterStyle(const CharacterStyle* style);
    // The page and every later one forget their layout; they stay listed.
    void invalidateLayoutFrom(CoreTextPageInfo* page);
    // Every page forgets its layout (its paper kept): an edit heard from outside needs no more.
    void forgetEveryPagesLayout();

    // --- what changed (the document's watcher). An edit the layout did not make itself makes
    // the pages from the first forget their layout when the view next asks; takeRelaidOut answers
    // what was laid out again since it was last asked, and starts over.
    void DocumentChanged(Document1* document, const DocumentChange& change) override;
    RelaidOut takeRelaidOut();
    // A text frame of the pages laid out again after the last edit whose text was this one, which
    // the new layout may place again instead of laying the text out (the framesetter checks that
    // it can); none when there is none.
    const CTFrame* textFrameToReuse(const AttributedString* text) const;
    // Offers the page's paragraphs that hold all their text to the layouts that follow, which
    // place their lines again where they still fit; the offer stands until cleared.
    void offerTextFramesOfPageForReuse(CoreTextPageInfo* page);
    void clearTextFramesToReuse() { _textFramesToReuse.clear(); }
    // The offsets kept after p move by d (an unsigned count added with wrap-around, so all ones
    // is one glyph back); none moves below its page's first glyph. paragraphsKept: the edit
    // typed or deleted characters inside one paragraph, adding or removing no paragraph or table
    // (ParagraphFrame::IncrementDocumentOffsetsBy).
    void IncrementOffsetsInParagraphFramesAfter(const DocumentPosition* p, uint32_t d, bool paragraphsKept = false);
    void IncrementOffsetsInParagraphFramesAfter(const DocumentPosition* p, ColumnInfo* column, uint32_t d,
                                                bool paragraphsKept = false);
    void IncrementOffsetsInPage(CoreTextPageInfo* page, uint32_t d, const DocumentPosition* p);
    // IncrementOffsetsInPage for every page from index from on, each page's continuation moved too.
    void IncrementOffsetsInPagesFrom(size_t from, uint32_t d, const DocumentPosition* p);
    void IncrementSpellErrorRangesAfter(const DocumentPosition* p, uint32_t d);
    // The range's characters without paragraph breaks.
    Ref<String> textFromSelection(const DocumentRange* range);

    // --- table styles (DocumentInfo_Editing.cpp): the style's colours and character formatting
    // written into the table's rows and cells, each an undoable model edit. The layout is not
    // touched: the caller lays the pages out again.
    void updateTable(Table1* table, TableProperties* properties);
    void updateRow(TableRow1* row, TableProperties* properties, bool headerRow, bool footerRow);
    void updateStyleForCell(TableCell1* cell, ParagraphProperties* properties);

    // --- paragraph styles for layout (DocumentInfo_ParagraphStyles.cpp). Each Setup operation
    // fills the setting only when it answers true.
    // With the paragraph given, a first line that begins with its file's list label begins its text
    // after the label (ListLabelTextStart).
    // spaceBefore is the room the text layout leaves above the paragraph (ParagraphStyleApplier).
    Ref<CTParagraphStyle> CreateParagraphStyle(ParagraphStyle1* style, bool includeFirstLineIndent, const Rect& frame,
                                               Paragraph1* labelled = nullptr, float spaceBefore = 0);
    // CreateParagraphStyle in its two steps: what it reads, and the style made of that.
    void GatherParagraphStyle(ParagraphStyle1* style, bool includeFirstLineIndent, const Rect& frame,
                              ParagraphStyleGathering& gathering, Paragraph1* labelled = nullptr,
                              float spaceBefore = 0);
    static Ref<CTParagraphStyle> ParagraphStyleFromGathering(const ParagraphStyleGathering& gathering);
    bool SetupLineHeightSetting(ParagraphStyle1* style, ParagraphStyleSettingValue* setting, float* value);
    bool SetupWritingDirectionSetting(ParagraphStyle1* style, ParagraphStyleSettingValue* setting, uint8_t* value);
    bool SetupAlignmentSetting(ParagraphStyle1* style, ParagraphStyleSettingValue* setting, uint8_t* value,
                               bool rightToLeft);
    bool SetupFirstIndentSetting(ParagraphStyle1* style, ParagraphStyleSettingValue* setting, float* value);
    bool SetupHeadIndentSetting(ParagraphStyle1* style, ParagraphStyleSettingValue* setting, float* value,
                                bool rightToLeft);
    bool SetupTailIndentSetting(ParagraphStyle1* style, ParagraphStyleSettingValue* setting, float* value,
                                float frameWidth, bool rightToLeft);
    // Without the style's own stops, twelve at the document's default interval (tabInterval, in
    // points).
    bool SetupTabStopsSetting(ParagraphStyle1* style, std::vector<CTTextTab>* tabs, float tabInterval = 36);
    // The document's default tab interval in points.
    float DefaultTabInterval() const;
    bool SetupParagraphSpacing(ParagraphStyle1* style, ParagraphStyleSettingValue* setting, float* value);

    // --- the attributed text of the document (DocumentInfo_AttributedText.cpp); the caller owns
    // what the Get operations answer.
    Ref<MutableAttributedString> GetAttributedStringFromDocumentRange(DocumentRange* range, CoreTextPageInfo* page,
                                                                      const Rect& frame, bool* pageBreak,
                                                                      bool* columnBreak, bool checkSpelling,
                                                                      bool forcedPlacement);
    // A note's label and text for the note area; empty for a note without a paragraph.
    Ref<MutableAttributedString> GetAttributedStringFromFootnote(FootnoteInfo* note, CoreTextPageInfo* page,
                                                                 const Rect& rect);
    MutableAttributedString* UpdateAttributedStringFromParagraph(MutableAttributedString* string, Paragraph1* paragraph,
                                                                 DocumentRange* range, CoreTextPageInfo* page,
                                                                 const Rect& frame, bool* pageBreak, bool* columnBreak,
                                                                 bool checkSpelling,
                                                                 ParagraphStyleApplierList& appliers);
    void AddCharacterStyleAttributesFromTextRun(CharacterStyle* style, MutableAttributedString* string, NSRange range);
    // The font of a paragraph mark that follows nothing shown: its own mark's, as the file gave
    // it, else the default face.
    void addParagraphMarkFont(MutableAttributedString* string, Paragraph1* paragraph, NSRange range);
    // The style's font, and its font and colour as the attributes a text run's characters take.
    text::TextFont* StyledFont(CharacterStyle* style);
    Ref<MutableDictionary> CharacterStyleAttributes(CharacterStyle* style);
    // Those with no ligatures and no pair kerning, as a paragraph's text takes them, and the
    // paragraph's platform style when one is given (it must be one KeepParagraphStyle answered):
    // one dictionary for each font, colour and paragraph style, kept (a string's runs share it;
    // it never changes).
    const Dictionary* TextRunAttributes(CharacterStyle* style, const CTParagraphStyle* paragraphStyle = nullptr);
    // The run's attributes with its font at the size of a small capital standing for a lower-case
    // letter.
    const Dictionary* SmallCapitalAttributes(const Dictionary* attributes);
    // Room after each letter that an Asian and a Latin letter (or digit) meet at, in the kerning
    // the layout spaces letters by.
    void addAsianLatinRoom(MutableAttributedString* string);
    // The piece appended in capitals, one unit for one (a small capital standing for a lower-case
    // letter at the smaller size).
    void appendCapitals(MutableAttributedString* string, std::u16string_view piece, const Dictionary* attributes,
                        int32_t capitals);
    // CreateParagraphStyle's style, as the one of equal settings the layout state keeps for its
    // life: paragraphs of one style share it, and so can the dictionaries their runs take. Null
    // for a style that is not kept (one with a setting that is not a number).
    const KeptParagraphStyle* KeepParagraphStyle(ParagraphStyle1* style, bool includeFirstLineIndent, const Rect& frame,
                                                 Paragraph1* labelled = nullptr, float spaceBefore = 0);
    // The kept style of the made one's settings, kept now where none was; null where not kept.
    const KeptParagraphStyle* keepParagraphStyleMade(Ref<CTParagraphStyle> made);
    // Held by the font cache for the life of the layout state.
    text::TextFont* LookupOrCreateFontFromName(const String* fontName, double size);
    void SetAttributedTextColor(MutableAttributedString* string, NSRange range, Ref<Object> colour);
    void AddTrackChangesStyleAttributes(MutableAttributedString* string, DocumentRange* range, CoreTextPageInfo* page);
    void AddSpellRangesForStringIfNecessary(CoreTextPageInfo* page, std::u16string_view text, uint32_t glyphOffset);
    void SetFootnoteCharacterStyleForAttributedString(MutableAttributedString* string);
    CharacterStyle* GetCharacterStyleAtDocumentPosition(DocumentPosition* position);
    ParagraphStyle1* GetParagraphStyleAtDocumentPosition(DocumentPosition* position);
    size_t fontCacheCount() const { return m_pFontCache.size(); }

private:
    // The paragraph frame at the caret before a keystroke, to tell the lines it changed from.
    struct FrameBeforeKeystroke {
        Ref<ParagraphFrame> frame;
        Ref<CTFrame> text;
        Rect draw;
        uint32_t caret = 0;
        size_t spellingErrors = 0;
    };
    FrameBeforeKeystroke frameBeforeKeystroke();
    // Notes the lines the keystroke changed in the frame at the caret: those that differ from
    // the frame before it, else the whole frame.
    void noteLinesRelaidByKeystroke(const FrameBeforeKeystroke& before);
    void noteRelaidPagesFrom(int page, bool forgotten = false);
    // Counts the layout's own edits, which it lays out itself.
    struct OwnEditScope {
        explicit OwnEditScope(DocumentInfo* info);
        ~OwnEditScope() { --info->_ownEdits; }
        OwnEditScope(const OwnEditScope&) = delete;
        OwnEditScope& operator=(const OwnEditScope&) = delete;
        DocumentInfo* info;
    };
    // CanBackspace on a position of the caller's, whose paragraph start it has already asked.
    bool canBackspaceFrom(DocumentPosition* p, bool atParagraphStart);
    Ref<MutableDictionary> characterStyleAttributes(text::TextFont* font, CharacterStyle* style);
    // depth counts the fields whose results are being added, so that a field inside its own
    // result, or nested without end, stops adding text; a result paragraph's spaceBefore is the
    // room above it (ParagraphStyleApplier), and holder the paragraph holding the field.
    void addParagraphText(MutableAttributedString* string, Paragraph1* paragraph, DocumentRange* range,
                          CoreTextPageInfo* page, const Rect& frame, bool* pageBreak, bool* columnBreak,
                          bool checkSpelling, ParagraphStyleApplierList& appliers, uint32_t depth,
                          float spaceBefore = 0, Paragraph1* holder = nullptr);
    // The page whose layout an edit at the position changes first: for a header's or footer's
    // text the first page.
    CoreTextPageInfo* pageForEditAt(const DocumentPosition* position, bool favourEarlierPage);
    bool positionInsideItsText(const DocumentPosition* position) const;
    // Lays the pages out again from the page, or from the one before it where the edit at the
    // offset lies in the page's first frame and the page before is not known to be kept. With the
    // edit's change of length known (the text before the offset untouched, nothing removed past
    // it but the glyphs the shift takes away), the pages after the first relaid one whose start
    // comes out where it was keep their layout, shifted.
    void fullRelayoutFrom(CoreTextPageInfo* page, uint32_t editOffset, bool pageBeforeKept = false,
                          std::optional<int32_t> glyphShift = std::nullopt);
    // Whether the laid-out page is the text's last, as its layout found it.
    bool endsTheText(CoreTextPageInfo* page);
    // Where the laid-out page n ends, where that is a plain position outside tables and notes.
    std::optional<uint32_t> plainPageEnd(size_t n) const;
    // Whether the page, laid out again, ends where it ended before the edit (oldEnd, before the
    // shift) and its later pages can keep their layout.
    bool pageEndsAsBefore(CoreTextPageInfo* page, std::optional<uint32_t> oldEnd, uint32_t editOffset,
                          int32_t glyphShift);
    // Moves the offsets of the pages from `from` on by the shift, as a keystroke does.
    void shiftLaterPages(size_t from, uint32_t editOffset, int32_t glyphShift);
    void applyParagraphStyles(MutableAttributedString* string, const ParagraphStyleApplierList& appliers,
                              const Rect& frame);

    std::vector<Ref<SectionInfo>> _sectionInfos;
    std::vector<Ref<CoreTextPageInfo>> _pageInfos;
    // The index of the page GetPageContainingDocumentPosition found last: where it asks first.
    size_t _pageOfLastPosition = 0;
    // So many pages from the first have known ends, at least: lowered by pageEndMayBeLost and by a
    // page appended, raised by the look-up as it finds more. A keystroke deep in a long document
    // then does not ask every page before its own again.
    size_t _pagesWithKnownEnds = 0;
    Ref<Document1> _document;
    RelaidOut _relaidOut;
    uint32_t _ownEdits = 0;
    bool _editHeardFromOutside = false;
    // The earliest offset of the main text such an edit changed.
    uint32_t _outsideEditFrom = 0;
    bool insertionPointFavoursStartOfLine = true;
    bool insertionPointFavoursStartOfPage = false;
    Ref<DocumentRange> selectionRange;
    float m_userCoordLogicalUnitRatio = 1;
    bool m_bSpellCheckEnabled = false;
    Ref<CharacterStyle> m_pNextCharacterStyle;
    double m_fLogScreenWidth = 0;
    bool m_bShowFinalDocument = true;
    bool m_bShouldShowTrackChanges = true;
    std::map<std::u16string, uint32_t> trackChangeAuthors;
    std::unordered_map<std::string, Ref<text::TextFont>> m_pFontCache;
    // By the full-size font, the colour, the paragraph's style and the run's super- or subscript.
    std::map<std::tuple<const text::TextFont*, uint32_t, const CTParagraphStyle*, int32_t>, Ref<Dictionary>>
        m_textRunAttributes;
    // A run's attributes with the font at a small capital's size, by the run's attributes (held
    // with them, so that no other dictionary comes to stand at the key's address).
    std::unordered_map<const Dictionary*, std::pair<Ref<Dictionary>, Ref<Dictionary>>> m_smallCapitalAttributes;
    // The runs of the paragraph text being built that space their letters, with the room in
    // points (addParagraphText).
    std::vector<std::pair<NSRange, double>> m_letterSpacedRuns;
    // The runs of the paragraph being built whose letters are kerned in pairs, set as letter
    // spacing is (addParagraphText).
    std::vector<NSRange> m_kernedRuns;
    // The kept platform paragraph styles, by their settings; each key is held by its value.
    struct ParagraphStyleSettingsHash {
        size_t operator()(const CTParagraphStyle* style) const;
    };
    struct ParagraphStyleSettingsEqual {
        bool operator()(const CTParagraphStyle* a, const CTParagraphStyle* b) const { return a->isEqual(b); }
    };
    std::unordered_map<const CTParagraphStyle*, KeptParagraphStyle, ParagraphStyleSettingsHash,
                       ParagraphStyleSettingsEqual>
        m_keptParagraphStyles;
    // The kept styles again, by what their paragraphs' styles gave (an entry of the table above
    // each, which never moves): a paragraph whose reading is known takes its style without one
    // being made to be compared. Only kept styles are found here.
    struct ParagraphStyleGatheringHash {
        size_t operator()(const ParagraphStyleGathering& gathering) const;
    };
    std::unordered_map<ParagraphStyleGathering, const KeptParagraphStyle*, ParagraphStyleGatheringHash>
        m_keptParagraphStylesByGathering;
    ParagraphStyleGathering m_paragraphStyleGathering;  // the reading in progress, its stops' room kept
    // A style's font by what chooses it: its family name (none for a style without one), bold,
    // italic and size. The family list and the faces a name picks are made once a process and
    // the font cache never lets a font go, so a font found stays the one a style of these values
    // gets; finding it was most of the cost of a paragraph's text.
    // Looked up by a view of the name, kept with a copy of it.
    template <class Text>
    struct StyledFontChoice {
        Text family;
        bool named = false, bold = false, italic = false;
        double size = 0;
    };
    using StyledFontKey = StyledFontChoice<std::u16string>;
    using StyledFontLookup = StyledFontChoice<std::u16string_view>;
    struct StyledFontKeyHash {
        using is_transparent = void;
        size_t operator()(const StyledFontLookup& key) const;
        size_t operator()(const StyledFontKey& key) const {
            return (*this)(StyledFontLookup{key.family, key.named, key.bold, key.italic, key.size});
        }
    };
    struct StyledFontKeyEqual {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const StyledFontChoice<A>& a, const StyledFontChoice<B>& b) const {
            // The family compared as bytes: the library compares 16-bit units one by one.
            return a.named == b.named && a.bold == b.bold && a.italic == b.italic && a.size == b.size &&
                   TextBytesEqual{}(a.family, b.family);
        }
    };
    std::unordered_map<StyledFontKey, text::TextFont*, StyledFontKeyHash, StyledFontKeyEqual> m_styledFonts;
    Ref<Document1> m_pOriginalDocument;
    bool _wrapToScreenWidth = false;
    float _xMarginWhenScreenWrapping = 0;
    float _yMarginWhenScreenWrapping = 0;
    Ref<DocumentPosition> _mInsertionPoint;
    // One step of the lookup keys' hashes: the value folded in, multiplied and its high bits
    // mixed down.
    static uint64_t mixHash(uint64_t hash, uint64_t value) {
        hash = (hash ^ value) * 0x9E3779B97F4A7C15ull;
        return hash ^ (hash >> 29);
    }
    // A paragraph's text hashed by its length and some units spread over it: every frame of the
    // two pages offered and every frame laid out asks, and a match compares the whole text
    // anyway, so a pass over every unit (most of the look-up's cost) bought nothing.
    struct SampledTextHash {
        size_t operator()(std::u16string_view text) const;
    };
    // A found text is still compared whole, by bytes: the character type's own comparison goes
    // unit by unit and cost the look-up as much again as the hash.
    struct TextBytesEqual {
        bool operator()(std::u16string_view a, std::u16string_view b) const {
            return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * 2) == 0);
        }
    };
    // The paragraphs' text frames of the pages an edit lays out again, by their text: a line
    // gained or lost moves the paragraphs after it, whose lines stay as they were. Each key views
    // the text its own frame was laid out from, which the frame holds and never changes.
    std::unordered_map<std::u16string_view, Ref<CTFrame>, SampledTextHash, TextBytesEqual> _textFramesToReuse;
    std::vector<std::string> _layoutLeftOut;
    bool _pageCountShown = false;
    int _knownPageCount = 0;
    std::string _layoutStopped;
};

}  // namespace tsr
