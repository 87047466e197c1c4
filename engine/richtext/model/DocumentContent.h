#pragma once
// The root of a document's tree: its sections, in order, what belongs to the whole document
// rather than to one place in it (named styles, the defaults that end every chain of style
// inheritance, the registries of notes and comment references) and the break caches of the
// whole main text.
#include <memory>
#include <vector>

#include "engine/richtext/model/BaseChildObject1.h"
#include "engine/richtext/model/OffsetCache.h"

namespace tsr {

class CharacterStyle;
class CommentReference;
class CommentX;
class DOCXParagraphObject;
class DocData;
class DocumentRange;
class ImageAttributes1;
class InlineItem;
class ObjectAnchor;
class TessaryImage;
class TessaryObjectBase;
class ParagraphObject;
class ReviewObjectBase;
class DocDeleteContentUndoAction;
class DocumentIterator1;
class DOCXParagraph;
class FootEndNote;
class DocumentPosition;
class HeaderFooter1;
class InsertTextHelper;
class MarginInfo;
class NamedStyle;
class PaperInfo;
class Paragraph1;
class ParagraphStyle1;
class Section1;
class TabInfo;
class Table1;
class TableCell1;
class TableRow1;
class TextRun;
class TextRunBase;
struct CharacterFormatValues;
struct ParagraphFormatValues;

class DocumentContent : public BaseChildObject1 {
public:
    explicit DocumentContent(Document1* document);
    ~DocumentContent() override;

    // The new section is owned by the content; an index out of range appends.
    Section1* NewSection(uint32_t index);
    // A content never answers that it has no section: the first question about its children
    // appends one, with the document's internal calls allowed for that hidden edit.
    void EnsureDocumentHasASection();
    uint32_t GetObjectCount() override;
    BaseChildObject1* GetObject(uint32_t index) override;

    uint32_t GetStyleCount() const { return m_namedStyles->count(); }
    // None for an index out of range.
    NamedStyle* GetStyle(uint32_t index) const;

    // Made on first use and owned by the content: 8.0 by 12.0 inches portrait (not 8.5 by 11.0),
    // and the page default margins.
    PaperInfo* GetOrCreateDefaultPaperInfo();
    MarginInfo* GetOrCreateDefaultMarginInfo();

    // Makes a run boundary at the position, so that an insertion or a style change there touches
    // whole runs: a text run the position lies inside (not at its start) is cut there and its
    // second half put right after it. Answers the position's paragraph; none outside every
    // paragraph. The second argument is not used.
    Paragraph1* SplitTextRun(DocumentPosition* position, int32_t unused);
    // The same cut where the position stays, also inside a package's hyperlink or simple field,
    // which SplitTextRun moves to the field's start for an object put there: the ends of a
    // deletion, whose text is taken from inside the link.
    void SplitTextRunInPlace(DocumentPosition* position);

    // A new empty content of the same document.
    Ref<BaseChildObject1> copyObject() override;
    // The sections as the parameters say, copies of the named styles and of the default paper and
    // margins; the target keeps its own default styles, registries and caches.
    void Copy_(BaseChildObject1* target, const CopyParams* params) override;
    // The sections, the named styles (16-bit count), the ten optional defaults (paper, margins,
    // paragraph and character style, the six headers and footers), then the note and
    // comment-reference registries (16-bit counts). A count beyond 16 bits fails the write.
    uint32_t GetLength(DocSerializeHelper* context) override;
    void Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;
    void Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;
    // Walks the whole document with the visitor, from the root at level 0; false when the walk
    // raised, which ends it.
    bool Iterate(DocumentIterator1* iterator);

    // --- copy and paste (edit/DocumentContent_CopyPaste.cpp)
    // Checks a copy range: the start below the end, and both ends at one table level once a
    // deeper end standing at its table's start stands for the whole table (its level is lowered).
    bool ValidateCopyDataArguments(DocumentPosition* start, DocumentPosition* end);
    // Copies of the paragraph-level objects of the range, the two end paragraphs partly; none
    // when the start is not below the end. No validation.
    Ref<DocData> CopyData(DocumentPosition* start, DocumentPosition* end);
    Ref<DocData> CopyData(DocumentRange* range);
    // A paragraph copied between the absolute glyph offsets (runs cut, every other leaf whole);
    // any other object copied whole.
    Ref<BaseChildObject1> DoCopyDocumentObject(BaseChildObject1* object, uint32_t start, uint32_t end);
    Ref<Paragraph1> DoCopyParagraph(Paragraph1* paragraph, uint32_t start, uint32_t end);
    // Replays the objects at the position through the document's edits; terminatorMode 1 puts a
    // paragraph break after every paragraph, -1 after every one but the list's last object.
    // Answers the glyphs added.
    uint32_t DoPasteData(DocumentPosition* position, const Array* list, int32_t terminatorMode);
    // Fills the target row from the source row cell by cell; the cells of a longer source row beyond
    // the target's last cell go into that last cell (see the .cpp).
    void SetupPastedRows(TableRow1* source, TableRow1* target, DocumentPosition* position);
    static Ref<CharacterStyle> StyleToForcedStyle(const CharacterStyle* style);

    Document1* GetDocument() override { return m_pDocument.get(); }
    uint32_t DoGetGlyphOffset() override { return 0; }
    // Where the main text starts in the kept DOC file.
    uint32_t GetDOCOffset() override;
    // Drops the break caches with the node caches.
    void DoClearCache() override;
    // Any change of length moves the breaks after it: the break caches go too.
    void ContentLengthChanged(uint32_t t, int32_t d, bool a, bool b) override;

    // What a run or paragraph without formatting of its own shows: made on first use, nothing set.
    CharacterStyle* GetOrCreateDefaultCharacterStyle();
    CharacterStyle* GetCharacterStyle() override { return GetOrCreateDefaultCharacterStyle(); }
    // The default as it stands, none before first use; storing none lets the next use make one.
    CharacterStyle* GetDefaultCharacterStyle_() const { return m_pDefaultCharacterStyle.get(); }
    void SetDefaultCharacterStyle_(CharacterStyle* style);

    // Made on first use and owned by the content, nothing set.
    ParagraphStyle1* GetOrCreateDefaultParagraphStyle();
    ParagraphStyle1* GetParagraphStyle() override { return GetOrCreateDefaultParagraphStyle(); }
    ParagraphStyle1* GetDefaultParagraphStyle_() const { return m_pDefaultParagraphStyle.get(); }
    void SetDefaultParagraphStyle_(ParagraphStyle1* style);
    // The paragraph-style edit without its undo record: the kept file structures first, then the
    // paragraphs from the start position's to the end position's (that one only when the end is
    // not at its start) take the style, then the document is marked changed.
    void DoSetParagraphStyle(DocumentPosition* start, DocumentPosition* end, ParagraphStyle1* style, bool all);

    // The paragraphs a range touches: the end's paragraph only when the range reaches into it, so
    // a range ending at a paragraph's start leaves that one out; an empty range gives its own.
    void GetParagraphsOfRange(DocumentPosition* start, DocumentPosition* end, Paragraph1** first, Paragraph1** last);
    // The character-style edit without its undo record: the text runs of the range take the style
    // (every property with all, else those it sets), then the kept file structures, then the
    // document is marked changed. Nothing for an empty or reversed range.
    void DoSetTextStyle(DocumentPosition* start, DocumentPosition* end, CharacterStyle* style, bool all);
    void HighLevelSetTextStyle(DocumentPosition* start, DocumentPosition* end, CharacterStyle* style, bool all);
    // The named-style edit without its undo record: the paragraphs of the range and their runs are
    // linked to the named style, then a kept DOC file gives them its style identifier. The caller
    // marks the document changed.
    void DoSetNamedStyle(DocumentPosition* start, DocumentPosition* end, NamedStyle* namedStyle);
    void HighLevelSetNamedStyle(DocumentPosition* start, DocumentPosition* end, NamedStyle* namedStyle);
    // DOC only: the package has no place for the link yet, so a document read from DOCX keeps it in
    // the model alone.
    void ApplyLowLevelNamedStyle(NamedStyle* namedStyle, DocumentPosition* start, DocumentPosition* end);
    // The character-style edit of runs without its undo record: the text runs of the range, cut at
    // both ends, are in the character style, or in none (then linked to their paragraph's named
    // style), then the kept file's runs name it (a package's by its id, a DOC file's by its
    // style-sheet index), then the document is marked changed.
    void DoSetRunNamedStyle(DocumentPosition* start, DocumentPosition* end, NamedStyle* characterStyle);
    void ApplyLowLevelRunNamedStyle(NamedStyle* characterStyle, DocumentPosition* start, DocumentPosition* end);
    // --- floating pictures and shapes (edit/DocumentContent_Floating.cpp)
    // Whether a floating shape of the type has a writer in the kept DOC and DOCX structures.
    static bool HasFloatingMirror(int32_t shapeType);
    // Each writes the new object at the position (inches) and keeps the records the DOC file
    // answers in the drawing object; without a kept file nothing is written.
    void LowLevelAddFloatingShape(TessaryObjectBase* graphic, int32_t shapeType, DocumentPosition* position, double x,
                                  double y, double width, double height);
    // The ten simple shapes, each with its own DOC and DOCX call (codes 3 to 8 and 11 to 14).
    void LowLevelAddFloatingLine(TessaryObjectBase* graphic, DocumentPosition* position, double x, double y,
                                 double width, double height);
    void LowLevelAddFloatingElbowConnector(TessaryObjectBase* graphic, DocumentPosition* position, double x, double y,
                                           double width, double height);
    void LowLevelAddFloatingCurvedConnector(TessaryObjectBase* graphic, DocumentPosition* position, double x, double y,
                                            double width, double height);
    void LowLevelAddFloatingEllipse(TessaryObjectBase* graphic, DocumentPosition* position, double x, double y,
                                    double width, double height);
    void LowLevelAddFloatingTriangle(TessaryObjectBase* graphic, DocumentPosition* position, double x, double y,
                                     double width, double height);
    void LowLevelAddFloatingRectangle(TessaryObjectBase* graphic, DocumentPosition* position, double x, double y,
                                      double width, double height);
    void LowLevelAddFloatingDiamond(TessaryObjectBase* graphic, DocumentPosition* position, double x, double y,
                                    double width, double height);
    void LowLevelAddFloatingPentagon(TessaryObjectBase* graphic, DocumentPosition* position, double x, double y,
                                     double width, double height);
    void LowLevelAddFloatingHexagon(TessaryObjectBase* graphic, DocumentPosition* position, double x, double y,
                                    double width, double height);
    void LowLevelAddFloatingOctagon(TessaryObjectBase* graphic, DocumentPosition* position, double x, double y,
                                    double width, double height);
    void LowLevelAddFloatingComplexShape(TessaryObjectBase* graphic, int32_t shapeType, DocumentPosition* position,
                                         double x, double y, double width, double height);
    void LowLevelAddFloatingImage(TessaryImage* graphic, DocumentPosition* position, double x, double y, double width,
                                  double height, ImageAttributes1* image);
    // A new anchor with its item at the position, the run cut there first; the box in inches.
    // The picture shares the caller's image. A shape type that has no writer in a kept DOC or DOCX
    // file is refused while one is kept (none, nothing changed): its glyph would have no character
    // in the file and every later position would be off by one.
    ObjectAnchor* DoAddFloatingImage(DocumentPosition* position, double x, double y, double width, double height,
                                     ImageAttributes1* image);
    ObjectAnchor* DoAddFloatingShape(int32_t shapeType, DocumentPosition* position, double x, double y, double width,
                                     double height);
    // Whether a floating shape of the type can be added: always without a kept file.
    bool CanAddFloatingShape(int32_t shapeType);
    // --- inline pictures and shapes (edit/DocumentContent_InlineItems.cpp)
    // Each needs the position at a run boundary; the new item's glyph goes at the position, which
    // then moves past it. The picture copies the image's content (not its description) and takes
    // its scaled size; the shape takes the size in inches. None where no paragraph holds the
    // position.
    InlineItem* DoInsertImage(DocumentPosition* position, ImageAttributes1* image);
    void LowLevelInsertImage(DocumentPosition* position, ImageAttributes1* image);
    InlineItem* HighLevelInsertImage(DocumentPosition* position, ImageAttributes1* image);
    InlineItem* DoInsertShape(DocumentPosition* position, int32_t shapeType, const String* presetName, double width,
                              double height);
    void LowLevelInsertShape(TessaryObjectBase* graphic, DocumentPosition* position, int32_t shapeType, double width,
                             double height);
    // --- typing text and paragraph marks (edit/DocumentContent_InsertText.cpp)
    // Refuses an empty text; a text that starts with a mark keeps the position's table level
    // when every table around the position starts there (the mark goes before the table or into
    // its first cell), else the position takes its paragraph's table level.
    bool ValidateInsertTextArguments(DocumentPosition* position, const String* text);
    // Inserts the text, creating a paragraph at every mark; the helper collects the runs that
    // received the pieces. The position ends behind what was inserted.
    void DoInsertText(DocumentPosition* position, const String* text, InsertTextHelper* helper);
    // One piece without marks; none (and nothing written anywhere) where no paragraph can hold it.
    TextRun* DoInsertParagraphText(DocumentPosition* position, const String* text);
    TextRun* HighLevelInsertParagraphText(DocumentPosition* position, const String* text);
    // The paragraph holding the position, else at the end of a section its last paragraph when
    // the section's mark ends it (it has none of its own), else a new paragraph without mark.
    Paragraph1* GetOrCreateParagraphAtLocation(DocumentPosition* position);
    void LowLevelInsertParagraphTextFixup(TextRun* run, Ref<Object> cookie, DocumentPosition* position);
    // Stamps the run as an insertion and marks the text in the kept file, while tracking is on.
    void TrackInsertTextChange(TextRun* run, DocumentPosition* position, const String* text);
    // A paragraph mark at the position (Return); none (and nothing written) where no paragraph
    // can be made. The position moves one glyph on.
    Paragraph1* DoCreateParagraph(DocumentPosition* position);
    Paragraph1* HighLevelCreateParagraph(DocumentPosition* position, int32_t index);
    // An empty paragraph before the table one level deeper than the position's, when that table
    // starts at the position.
    Paragraph1* PossiblyCreateParagraphBeforeTable(DocumentPosition* position);
    // Return on an empty list item ends the list: both paragraphs leave it, at left margin 0.
    void PossiblyRemoveListProperty(Paragraph1* paragraph);

    // --- deleting content and joining paragraphs (edit/DocumentContent_Delete.cpp)
    // The content between the two positions, section by section; section breaks go through the
    // document's undoable deletion. The start never moves: what follows closes up behind it.
    void DoDeleteContent(DocumentPosition* start, DocumentPosition* end);
    void DeleteSectionContent(DocumentPosition* start, DocumentPosition* end);
    // Refuses an empty or reversed range and one that leaves a table cell or enters a table other
    // than at its start; sets both table levels to where their objects share a container.
    bool ValidateDeleteContentArguments(DocumentPosition* start, DocumentPosition* end);
    // Within one section: whole tables first, then paragraph stretches and marks, each with its
    // undo record. The end is left at the start. deleted (may be none) receives what was taken out.
    // endsFound: what both positions have found since the model last changed stands (their
    // caches cleared, then only looked up); else they look up afresh.
    void DoDeleteSectionContent(DocumentPosition* start, DocumentPosition* end, MutableArray* deleted,
                                bool endsFound = false);
    // The tables lying wholly between the positions, last first; answers the glyphs they held.
    uint32_t DoDeleteContainedTables(DocumentPosition* start, DocumentPosition* end);
    void DeleteParagraphContent(DocumentPosition* start, DocumentPosition* end, MutableArray* deleted);
    // runsSplit: the runs are cut at both positions already (by the deletion's undo record).
    void DoDeleteParagraphContent(DocumentPosition* start, DocumentPosition* end, MutableArray* deleted,
                                  bool runsSplit = false);
    // The mark at the position: the next paragraph joins. Before a table, the mark of a paragraph
    // with content stays and the table goes whole instead. Answers the glyphs counted.
    uint32_t DeleteParagraphBreak(DocumentPosition* position);
    void DoDeleteParagraphBreak(DocumentPosition* position);
    void HighLevelDeleteParagraphContent(DocumentPosition* start, DocumentPosition* end, MutableArray* deleted);
    // Joins the paragraph at the position with what follows; false (nothing changed) when a table
    // follows a paragraph with content. removed (may be none) receives the glyphs removed.
    bool MergeParagraphs(DocumentPosition* position, uint32_t* removed);
    uint32_t DeleteNextDocumentObject(DocumentPosition* position);
    // The kept file's part of a deletion; with tracking on, the package objects now holding the
    // deleted text (none for DOC).
    Ref<MutableArray> LowLevelDeleteParagraphContent(DocumentPosition* start, DocumentPosition* end);
    void DoLowLevelDeleteContent(DocumentPosition* start, DocumentPosition* end);
    Ref<MutableArray> DoLowLevelTrackOrDeleteContent(DocumentPosition* start, DocumentPosition* end);
    void DoLowLevelTrackContent(TextRun* run, MutableArray* results);
    void LowLevelDeleteParagraphContentFixup(MutableArray* deleted, Ref<MutableArray> results);
    void AddLowLevelDeletedContent(Array* results, MutableArray* flat);
    void FixupUndoDeleteContentAction(DocDeleteContentUndoAction* action, MutableArray* deleted);

    // --- the kept DOC file (when the document has one) or else the kept DOCX package
    // Puts text into the kept structures at the position; answers the package's new run, if any.
    Ref<Object> LowLevelInsertParagraphText(TextRunBase* run, DocumentPosition* position, const String* text);
    // Writes the style's formatting over the range: every property with all, else those it sets.
    // Nothing for no style or an empty range.
    void ApplyLowLevelStyle(CharacterStyle* style, DocumentPosition* start, DocumentPosition* end, bool all);
    // Marks the run's text, glyphLength long from glyphOffset, as an insertion under review.
    void LowLevelTrackInsertTextChange(TextRunBase* run, uint32_t glyphOffset, uint32_t glyphLength);
    // Writes the properties named by bits over cpLength DOC characters from cp, or the same
    // glyphs in the package's paragraphs of the story they count in (none: the main text).
    void LowLevelSetCharacterFormat(uint32_t cp, uint32_t cpLength, uint32_t glyphOffset, uint32_t glyphLength,
                                    const CharacterFormatValues& values, uint16_t bits,
                                    BaseChildObject1* story = nullptr);

    // Writes what the partial style sets (every property with all) for the paragraphs of the range.
    void ApplyLowLevelParagraphStyle(ParagraphStyle1* style, DocumentPosition* start, DocumentPosition* end, bool all);
    // True when a paragraph from first to last (last only with includeLast; none: to the end) is in
    // a list whose numbered flag is not the style's.
    bool ListTypeDiffers(Paragraph1* first, Paragraph1* last, bool includeLast, ParagraphStyle1* style);
    // Writes the properties named by bits for the paragraphs from first to last.
    void LowLevelSetParagraphFormat(Paragraph1* first, Paragraph1* last, const ParagraphFormatValues& values,
                                    uint16_t bits);
    // A paragraph mark at the position (DOC), or the package paragraph split there (DOCX), which
    // is answered for LowLevelCreateParagraphFixup.
    Ref<Object> LowLevelCreateParagraph(Paragraph1* paragraph, DocumentPosition* position);
    // The package paragraph a paragraph without mark of its own ends in; none for DOC.
    Ref<Object> LowLevelFindParagraph(DocumentPosition* position);
    // Links the paragraph to the package paragraph made or found for it; gives that object up.
    void LowLevelCreateParagraphFixup(Paragraph1* paragraph, Ref<Object> object, DocumentPosition* position,
                                      uint32_t glyphOffset, bool flag);

    // The tab stops of the paragraph become the whole list of the tab info, in the kept DOC file
    // (as added tabs of its tab-change property) or DOCX package (without its ignore stops).
    void LowLevelSetTabStops(Paragraph1* paragraph, TabInfo* tabInfo);

    uint32_t GetOffsetOfFirstPageBreakFromOffset(uint32_t lower, uint32_t upper);
    uint32_t GetOffsetOfFirstColumnBreakFromOffset(uint32_t lower, uint32_t upper);

    // --- tables (edit/DocumentContent_Tables.cpp): the kept file first, while the position still
    // describes the unchanged model, then the model, then the links between the two.
    // Answers the new table, none where the position has no paragraph or table to put it by; the
    // position moves past the table (and the paragraph mark made before it).
    Table1* DoCreateTable(DocumentPosition* position, uint32_t columns, uint32_t rows);
    // paragraphAfter receives the paragraph made after the table, none when the table went before
    // the position's paragraph.
    Table1* HighLevelCreateTable(DocumentPosition* position, uint32_t columns, uint32_t rows,
                                 Paragraph1** paragraphAfter);
    // The package's new table (DOCX only), for LowLevelCreateTableFixup.
    Ref<Object> LowLevelCreateTable(BaseChildObject1* placed, DocumentPosition* position, uint32_t columns,
                                    uint32_t rows);
    void LowLevelCreateTableFixup(Table1* table, Ref<Object> docxTable, Paragraph1* paragraphAfter);
    // Empties every cell, registers the deletion's undo record (when undo records), then deletes.
    void InternalDeleteTableAndContents(Table1* table);
    void DoDeleteTable(Table1* table);
    void HighLevelDeleteTable(Table1* table);
    void LowLevelDeleteTable(Table1* table);

    // --- rows, cells and grid columns of a table (edit/DocumentContent_TableParts.cpp): the kept
    // file's side of the table model's edits, called from their Do operations.
    void SetLowLevelRowHeight(TableRow1* row, bool specified, double height, bool exact);
    void SetLowLevelCellWidth(TableCell1* cell, bool specified, bool percentage, int16_t twips, double fraction);
    void SetLowLevelCellDisplayedWidth(TableCell1* cell, int16_t twips);
    // The package's new row (DOCX only), for Table1::LowLevelCreateRowFixup.
    Ref<Object> LowLevelInsertRow(Table1* table, uint32_t rowIndex, uint32_t cellCount);
    void LowLevelDeleteRow(Table1* table, uint32_t rowIndex);
    void LowLevelDeleteCell(TableRow1* row, uint32_t cellIndex);
    // The grid and the spans exist in DOCX alone.
    void LowLevelSetGridCol(Table1* table, uint32_t column, int16_t twips);
    void LowLevelInsertGridCol(Table1* table, uint32_t column, int16_t twips);
    void LowLevelDeleteGridCol(Table1* table, uint32_t column);
    void LowLevelSetColSpan(TableCell1* cell, uint32_t span);

    // --- sections, columns, page and column breaks (edit/DocumentContent_Sections.cpp)
    // The sections from the start's to the end's take the count; the end's only when the range
    // reaches into it.
    void DoSetSectionColumns(DocumentPosition* start, DocumentPosition* end, uint32_t columns);
    void HighLevelSetSectionColumns(DocumentPosition* start, DocumentPosition* end, uint32_t columns);
    void LowLevelSetSectionColumns(DocumentPosition* start, DocumentPosition* end, uint32_t columns);
    // A section mark at the position, which moves past it; answers the new section, which begins
    // with type and has the earlier one's columns, paper and margins.
    Section1* DoAddSectionBreak(DocumentPosition* position, int32_t type);
    Paragraph1* HighLevelAddSectionBreak(DocumentPosition* position, int32_t type);
    Ref<Object> LowLevelAddSectionBreak(DocumentPosition* position, int32_t type);
    void LowLevelAddSectionBreakFixup(Paragraph1* before, Paragraph1* made, Ref<Object> docxParagraph,
                                      DOCXParagraph* fieldEnd);
    // The mark ending the position's section goes; the section keeps its own properties and takes
    // the next one's content, in the model and both kept files.
    void DoDeleteSectionBreak(DocumentPosition* position);
    void HighLevelDeleteSectionBreak(DocumentPosition* position);
    void LowLevelDeleteSectionBreak(DocumentPosition* position);
    void DoAddPageBreak(DocumentPosition* position);
    void DoAddColumnBreak(DocumentPosition* position);
    void HighLevelAddPageBreak(DocumentPosition* position);
    void HighLevelAddColumnBreak(DocumentPosition* position);
    void LowLevelAddPageBreak(DocumentPosition* position);
    void LowLevelAddColumnBreak(DocumentPosition* position);

    // --- footnotes and endnotes (edit/DocumentContent_Notes.cpp)
    // A note holding the text at the position, in the model and the kept file.
    FootEndNote* DoAddFootnote(DocumentPosition* position, const String* text);
    FootEndNote* DoAddEndnote(DocumentPosition* position, const String* text);
    FootEndNote* HighLevelAddFootnote(DocumentPosition* position, const String* text);
    FootEndNote* HighLevelAddEndnote(DocumentPosition* position, const String* text);
    // before: a deleted package run at the position the reference goes right before.
    void LowLevelAddFootnote(DocumentPosition* position, const String* text, DOCXParagraphObject* before = nullptr);
    void LowLevelAddEndnote(DocumentPosition* position, const String* text, DOCXParagraphObject* before = nullptr);
    // The package's own reference and note a copy kept (DOCXDocument::PutBackNoteReference) at the
    // position; none, nothing written, when they cannot come back.
    DOCXParagraphObject* LowLevelPutBackNote(DocumentPosition* position, Object* kept, DOCXParagraphObject* before);
    // Enters the note in the registry, in glyph order after any note at the same offset, and
    // numbers it; the notes after it move up one.
    void AddedFootEndNoteAtLocation(FootEndNote* note, uint32_t glyphOffset);
    // Takes the note out of the registry; the notes after it move down one, so no number is lost.
    void RemovedFootEndNote(FootEndNote* note);
    // While a reader fills a new content, the notes and comment references it places are not
    // entered one by one (each entry clears the content's caches and asks every earlier note where
    // it lies, which grows with notes times text); RegisterNotesAndCommentsInOrder_ then enters
    // them all at once, in document order, numbered as one-by-one entry would number them.
    bool m_bRegistrationDeferred_ = false;
    void RegisterNotesAndCommentsInOrder_();
    // While registration is deferred, AddObject_ and MoveObject report here what they place. A
    // note or comment reference appended at the very end of the content (its parent the last
    // child all the way up) is kept in a list: when every one was, the list is in document order
    // and the registration takes it instead of walking the whole tree again, which on a long
    // document means reading every node back from memory. Anything else placed or moved that
    // could hold one, or a registered one placed elsewhere, makes the registration walk the tree.
    void DeferredChildPlaced_(BaseChildObject1* parent, BaseChildObject1* child, bool appended);
    void DeferredPlacingOutOfOrder_() { m_bDeferredPlacedInOrder_ = false; }
    std::vector<Ref<BaseChildObject1>> m_deferredPlaced_;
    bool m_bDeferredPlacedInOrder_ = true;

    // --- review (edit/Document1_TrackChanges.cpp)
    // The tracked changes of the range, those that touch with one kind and author joined.
    void GetTrackChangesInRange(MutableArray* array, DocumentRange* range);
    bool DoAnyTrackChanges(BaseChildObject1* object);
    // Comments (edit/DocumentContent_Comments.cpp). Adding puts the reference mark just after the
    // range; deleting removes the comment's records from the kept file, then the mark as content.
    CommentX* DoAddComment(DocumentRange* range, const String* text);
    CommentX* HighLevelAddComment(DocumentRange* range, const String* text);
    void LowLevelAddComment(CommentX* comment);
    void DoDeleteComment(CommentX* comment);
    void DoDeleteParagraphObject(ParagraphObject* object);
    void DoSetCommentText(CommentX* comment, const String* text);
    void LowLevelSetCommentText(CommentX* comment, const String* text);
    void HighLevelSetCommentText(CommentX* comment, const String* text);
    // Enters a comment in the review list before any at the same or a later offset; answers where.
    uint32_t AddComment_(CommentX* comment);
    uint32_t AddReviewObject_(ReviewObjectBase* object);
    // After any reference at the same offset.
    void AddedCommentReferenceAtLocation(CommentReference* reference, uint32_t glyphOffset);
    // The reference left its paragraph: it and its comment leave the lists.
    void RemovedCommentReference(CommentReference* reference);
    // The comments touching the range: those ending after its start, and an empty one at it.
    void GetCommentsInRange(MutableArray* array, DocumentRange* range);
    void GetReviewObjectsInRange(MutableArray* array, DocumentRange* range);
    // Appends the paragraph objects overlapping the range: the start's paragraph's, then those of
    // the following paragraphs up to the end's at the start paragraph's table level. A
    // zero-length object counts when it lies strictly inside; an empty range inside an object
    // gives that object, one at a boundary nothing.
    void GetParagraphObjectsInRange(MutableArray* array, DocumentPosition* start, DocumentPosition* end);
    void GetParagraphParagraphObjectsInRange(MutableArray* array, Paragraph1* paragraph, DocumentPosition* start,
                                             DocumentPosition* end);
    // Whether the object holds a tracked deletion (a hidden run) anywhere below it. The flag only
    // travels down.
    bool DoShowAnyReviewObjectBubbles(BaseChildObject1* object, bool finalDocument);

    // Fields, in the order the model declares them.
    Ref<MutableArray> m_namedStyles;
    Ref<PaperInfo> m_pDefaultPaperInfo;
    Ref<MarginInfo> m_pDefaultMarginInfo;
    // Document-wide defaults that no edit sets; only the byte format carries them.
    Ref<HeaderFooter1> m_pDefaultDefaultHeader;
    Ref<HeaderFooter1> m_pDefaultDefaultFooter;
    Ref<HeaderFooter1> m_pDefaultFirstHeader;
    Ref<HeaderFooter1> m_pDefaultFirstFooter;
    Ref<HeaderFooter1> m_pDefaultEvenHeader;
    Ref<HeaderFooter1> m_pDefaultEvenFooter;
    Ref<MutableArray> m_pFootEndNotes;
    Ref<MutableArray> m_pCommentReferences;
    // Nothing adds to these two yet.
    Ref<MutableArray> m_pObjectAnchors;
    bool m_bDifferentOddEvenHeaders = false;
    // A paragraph's space before adds to the space after of the one above it where the file says
    // so (a .docx's w:doNotUseHTMLParagraphAutoSpacing); else the larger of the two stands
    // between them.
    bool m_bParagraphSpacesAdd = false;
    // Past a paragraph's own tab stops a tab goes to the next multiple of this, in inches: the
    // file's default tab interval (a .docx's w:defaultTabStop, a .doc's dxaTab), half an inch
    // where it names none.
    double m_dDefaultTabInterval = 0.5;
    Ref<MutableArray> m_pLists;

private:
    // Not held: the document owns its content.
    WeakRef<Document1> m_pDocument;
    std::unique_ptr<OffsetCache> m_pPageBreakOffsets;
    std::unique_ptr<OffsetCache> m_pColumnBreakOffsets;
    Ref<CharacterStyle> m_pDefaultCharacterStyle;
    Ref<ParagraphStyle1> m_pDefaultParagraphStyle;
};

}  // namespace tsr
