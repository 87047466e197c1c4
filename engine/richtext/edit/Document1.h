#pragma once
// A word-processing document: its tree's root content, its authors and review objects, the state
// of change tracking, and the kept structures of the file it was read from (the DOC document, or
// the DOCX document on its modifier). Every edit goes through an entry point here, which runs the
// edit protocol around the content's Do operation: internal calls allowed, the entry point's
// check, an optional undo group, one undo record registered before the change, the change. Each
// step of that protocol is a scope, so an edit that throws leaves no flag set and no group open.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/foundation/OfficeDocument.h"
#include "engine/richtext/edit/DocumentWatcher.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr {

class BaseChildObject1;
class CharacterStyle;
class DocData;
class CommentX;
class DOCDocument;
class DOCXDocument;
class DocumentContent;
class DocumentInfo_;
class DocumentPosition;
class DocumentRange;
class DocSearchResults;
class FootEndNote;
class ImageAttributes1;
class InlineItem;
class MarginInfo;
class NamedStyle;
class ObjectAnchor;
class OfficeSearchCriteria;
class ObjectRef;
class PaperInfo;
class ParagraphObject;
class ParagraphStyle1;
class Section1;
class Table1;
class TableCell1;
class TableRow1;
struct CopyParams;

// Holds the kept DOCX document of a document read from DOCX.
class DocumentModifier : public OfficeDocumentModifier {
public:
    explicit DocumentModifier(OfficeDocument* document);
    ~DocumentModifier() override;

    // Typing is told to the modifier of other document kinds; here it has nothing to do.
    void InsertText() {}

    Ref<DOCXDocument> m_pDOCXDocument;
};

// The base of the kept file's own list handles; a list grouping keeps one.
class LowLevelDocumentList : public Object {};

class Document1 : public OfficeDocument {
public:
    static constexpr uint32_t kNoAuthor = 0xFFFFFFFFu;

    Document1();
    // Empties the undo and redo lists first, while the content and kept structures that the
    // records refer to are still there.
    ~Document1() override;

    // --- construction and access (no protocol, no undo)
    DocumentContent* GetDocumentContent() const { return m_pDocumentContent.get(); }
    DocumentModifier* GetDocumentModifier();
    // The kept DOCX document, none without one.
    DOCXDocument* GetDOCXDocument() const;
    uint32_t GetStyleCount() const;
    // None for an index out of range.
    NamedStyle* GetStyle(uint32_t index) const;
    // The first style of the name and kind (NamedStyle::Kind), none without one.
    NamedStyle* GetStyleNamed(std::u16string_view name, uint8_t kind) const;
    uint32_t GetGlyphOffset() const { return 0; }
    uint32_t GetGlyphLength() const;
    Ref<DocumentPosition> newStartPosition() const;
    Ref<DocumentPosition> newOffsetPosition(uint32_t glyphOffset) const;
    Ref<DocumentRange> newRange(uint32_t start, uint32_t end) const;
    // Asking makes the first section when there is none.
    uint32_t GetSectionCount() const;
    Section1* GetSection(uint32_t index) const;
    // The section holding the glyph; none at or beyond the total length. Makes no section.
    Section1* GetSectionAtOffset(uint32_t glyphOffset) const;
    char16_t GetCharacterAtOffset(uint32_t glyphOffset) const;
    uint32_t GetOffsetOfFirstColumnBreakFromOffset(uint32_t lower, uint32_t upper) const;
    uint32_t GetOffsetOfFirstPageBreakFromOffset(uint32_t lower, uint32_t upper) const;
    // The DOC character position of the glyph: through the paragraph object there (after after,
    // first non-hidden when skipZeroLength and no after), else the paragraph, the table's child or
    // the section there, whose last glyph is its mark.
    uint32_t ConvertGlyphOffsetToDOCOffset(uint32_t glyphOffset, ParagraphObject* after, bool skipZeroLength) const;
    uint32_t ConvertDOCOffsetToGlyphOffset(uint32_t docOffset) const;
    // The offset of the glyph inside its DOCX paragraph, put into holder; -1 (holder untouched)
    // when the glyph has none.
    int32_t ConvertGlyphOffsetToDOCXOffset(uint32_t glyphOffset, ObjectRef* holder) const;
    // Replace the content's default of that kind; none clears it (made again on demand).
    void SetDefaultPaperInfo(PaperInfo* info);
    void SetDefaultMarginInfo(MarginInfo* info);
    void SetDefaultParagraphStyle(ParagraphStyle1* style);
    void SetDefaultCharacterStyle(CharacterStyle* style);

    // Authors are one whatever their case; indices never change.
    void SetAuthor(const String* name);
    uint32_t AddAuthor(const String* name);
    // None for kNoAuthor and any other index out of range.
    String* GetAuthor(uint32_t index) const;
    uint32_t GetOrAddAuthor(const String* name);
    uint32_t GetCurrentAuthorIndex() const { return m_uiAuthor; }
    // What a revision is stamped with: the current author, and with tracking on an empty name
    // rather than none when there is no author.
    Ref<String> GetAuthorForRevision() const;
    uint32_t GetAuthorCount() const { return m_authors->count(); }

    // A new document with copies of the content (its default styles too, so that the copy shows
    // the same formatting), the review objects and the authors; with
    // m_bCopyLowLevelObjects it shares this document's kept DOC document. Owned by the caller.
    Ref<Document1> copy(const CopyParams* params);

    // --- edit entry points
    // The undoable paragraph-style edit: the properties the partial style sets go to every
    // paragraph of the range, in the kept file structures and the model.
    void SetParagraphStyleEx(DocumentPosition* start, DocumentPosition* end, ParagraphStyle1* style);
    void SetParagraphStyle(DocumentRange* range, ParagraphStyle1* style);
    // The undoable character-style edit: the runs are cut at both ends, then every run of the
    // range takes what the partial style sets, in the model and the kept file structures.
    void SetTextStyle(DocumentPosition* start, DocumentPosition* end, CharacterStyle* style);
    void SetTextStyle(DocumentRange* range, CharacterStyle* style);
    // The undoable named-style edit: the paragraphs of the range and their runs are linked to it.
    void SetNamedStyle(DocumentPosition* start, DocumentPosition* end, NamedStyle* namedStyle);
    void SetNamedStyle(DocumentRange* range, NamedStyle* namedStyle);
    // The undoable character-style edit of runs: the runs are cut at both ends, then every run of
    // the range is in the character style (kind kCharacterKind), or with none in no character style;
    // in the model and the kept file structures.
    void SetRunNamedStyle(DocumentPosition* start, DocumentPosition* end, NamedStyle* characterStyle);

    // Typing (Document1_Typing.cpp): the text, marks making new paragraphs, at the position,
    // which ends behind it; one undo step "Insert Text". An empty text does nothing.
    void InsertText(DocumentPosition* position, const String* text);

    // Deleting (Document1_Delete.cpp): one undo step "Delete Content" holding a record per deleted
    // stretch and mark; the end position is left at the start. Replacing deletes, then types the
    // text where the deletion left the end, as one step "Replace Text".
    void DeleteContent(DocumentPosition* start, DocumentPosition* end);
    void DeleteContent(DocumentRange* range);
    void DeleteImage(DocumentPosition* position);
    void ReplaceContent(DocumentPosition* start, DocumentPosition* end, const String* text);
    void ReplaceContent(DocumentRange* range, const String* text);

    // Tables, breaks and notes (Document1_Tables.cpp, Document1_Sections.cpp, Document1_Notes.cpp).
    // A table of rows x columns empty cells at the position, which moves past it; none, with
    // nothing changed, for 0 rows or columns, more columns than a DOC row holds, more cells than
    // the file can count, or a position in no paragraph or table.
    Table1* CreateTable(DocumentPosition* position, uint32_t columns, uint32_t rows);
    // The table with its contents, one undo step.
    void DeleteTable(Table1* table);
    // 0 columns are stored as 1, more than 12 as 12.
    void SetSectionColumns(DocumentPosition* start, DocumentPosition* end, uint32_t columns);
    // Refused inside a table: the mark would land in a cell.
    void AddSectionBreak(DocumentPosition* position, int32_t type);
    // Only at the end of a section that is not the last; elsewhere nothing happens.
    void DeleteSectionBreak(DocumentPosition* position);
    // Both move the position past the new break.
    void AddPageBreak(DocumentPosition* position);
    void AddColumnBreak(DocumentPosition* position);
    // A note with the text at the position, which moves past its mark; none, and nothing changed,
    // for no or an empty text.
    FootEndNote* AddFootnote(DocumentPosition* position, const String* text);
    FootEndNote* AddEndnote(DocumentPosition* position, const String* text);

    // Pictures and shapes (Document1_Items.cpp), each one undo step; none, and nothing changed,
    // where no paragraph holds the position. The position moves past the new glyph.
    // An inline picture of the image's scaled size; the image's content is copied.
    InlineItem* InsertImage(DocumentPosition* position, ImageAttributes1* image);
    // An inline shape of the type (codes 1 to 27 make one) and size in inches.
    InlineItem* InsertShape(DocumentPosition* position, int32_t shapeType, double width, double height);
    // A floating picture with its top left at (x, y) inches, of the image's scaled size; the item
    // shares the image.
    ObjectAnchor* AddFloatingImage(DocumentPosition* position, double x, double y, ImageAttributes1* image);
    // A floating shape; refused while a DOC or DOCX file is kept that has no form for the type.
    ObjectAnchor* AddFloatingShape(int32_t shapeType, DocumentPosition* position, double x, double y, double width,
                                   double height);

    // Comments (Document1_Comments.cpp), each one undo step. Any text is taken, none too.
    CommentX* AddComment(DocumentRange* range, const String* text);
    void DeleteComment(CommentX* comment);
    void SetCommentText(CommentX* comment, const String* text);
    bool AnyComments() const { return m_pReviewObjects && m_pReviewObjects->count() > 0; }
    // Comments of a final document always show; otherwise only tracked deletions do.
    bool ShowAnyReviewObjectBubbles();

    // Change tracking (Document1_TrackChanges.cpp). Switching to the current setting records
    // nothing; otherwise one undo step, and the kept file follows.
    void EnableTrackChanges(bool enable);
    void DoEnableTrackChanges(bool enable);
    // The model's flag alone, for readers.
    void EnableTrackChanges_(bool enable);
    void LowLevelEnableTrackChanges(bool enable);
    bool TrackChangesEnabled() const { return m_bTrackChanges; }
    // Leaf by leaf, last first: one undo record per changed leaf, no step for the whole.
    void AcceptAllChanges();
    void RejectAllChanges();
    bool AnyTrackChanges();
    // Comments first, then the tracked changes, merged where they touch.
    void GetReviewObjectsInRange(MutableArray* array, DocumentRange* range);
    // A copy showing the text before its changes: insertions hidden as deletions by their
    // inserter, deletions shown as insertions by their deleter. Owned by the caller; this document
    // must outlive it.
    Ref<Document1> GetOriginalDocument();
    void SetupOriginalDocument(BaseChildObject1* node);
    Document1* GetFinalDocument() const { return m_pFinalDocument.get(); }
    bool IsFinalDocument() const { return !m_pFinalDocument; }
    // ---- the application's names for these operations (defined in Classes/TsrAdaptors.cpp)
    uint32_t glyphLength() const;
    uint32_t glyphOffset() const;
    Ref<DocumentPosition> startPosition() const;
    Section1* sectionAtIndex(uint32_t index) const;
    // The style first, then the range: SetTextStyle and SetParagraphStyleEx take them the other way.
    void setTextStyle(CharacterStyle* style, DocumentPosition* from, DocumentPosition* to);
    void setParagraphStyle(ParagraphStyle1* style, DocumentPosition* from, DocumentPosition* to);
    bool isFinalDocument() const;

    // Copy and paste (DocumentContent_CopyPaste.cpp). A copy answers new content, none for a
    // range that is empty, reversed or ends inside a table it does not cover from its start.
    Ref<DocData> CopyData(DocumentPosition* start, DocumentPosition* end);
    Ref<DocData> CopyData(DocumentRange* range);
    Ref<DocData> CopyTable(Table1* table);
    Ref<DocData> CopyRow(TableRow1* row);
    Ref<DocData> CopyCell(TableCell1* cell);
    // Replays the content at the position, which moves behind it, as one undo step "Paste";
    // answers the glyphs the paste added.
    uint32_t PasteData(DocumentPosition* position, DocData* data);
    // The eight properties a pasted run shows, resolved through the style, with fallbacks.
    Ref<CharacterStyle> StyleToForcedStyle(const CharacterStyle* style);

    // Search (DocSearchResults.cpp): every occurrence of the text, whatever its case, as one term;
    // none without a text. Owned by the caller.
    Ref<DocSearchResults> Search(const String* text);
    Ref<DocSearchResults> DoSearch(OfficeSearchCriteria* criteria);

    // The edit protocol every entry point runs. check answers false to stop before anything
    // changes; groupKey (or none) opens an undo group closed with that title; makeRecord (called
    // only while undo records) answers the record registered before change runs. The watchers
    // hear the change once it has run (see EditNoticeScope): over the stretch from start to end
    // (positions before the change; an insertion gives its place twice), or over the whole main
    // text where the entry point names none.
    template <class Check, class MakeRecord, class Change>
    bool RunEditProtocol(Check check, const char16_t* groupKey, MakeRecord makeRecord, Change change) {
        return RunEditProtocol(nullptr, nullptr, check, groupKey, makeRecord, change);
    }
    template <class Check, class MakeRecord, class Change>
    bool RunEditProtocol(const DocumentPosition* start, const DocumentPosition* end, Check check,
                         const char16_t* groupKey, MakeRecord makeRecord, Change change);

    // --- watchers: told of every edit and undo or redo replay. Not held: a watcher removes
    // itself before it goes. Adding one twice keeps it once.
    void AddWatcher(DocumentWatcher* watcher);
    void RemoveWatcher(DocumentWatcher* watcher);

    // One edit as the watchers hear it. Scopes nest; only the outermost one tells, when it ends
    // after Done, what changed over the stretch it was opened on: an edit made of other edits,
    // or an undo step replaying entry points, is heard once. The length of the story before and
    // after gives what was inserted in place of what was removed.
    class EditNoticeScope {
    public:
        EditNoticeScope(Document1* document, const DocumentPosition* start, const DocumentPosition* end);
        ~EditNoticeScope();
        EditNoticeScope(const EditNoticeScope&) = delete;
        EditNoticeScope& operator=(const EditNoticeScope&) = delete;
        void Done() { m_bDone = true; }

    private:
        Document1* m_pScopeDocument;
        bool m_bOutermost = false;
        bool m_bDone = false;
        Ref<BaseChildObject1> m_pStory;
        uint32_t m_uiLengthBefore = 0;
        DocumentChange m_change;
    };

    Ref<DocumentContent> m_pDocumentContent;
    uint32_t m_uiAuthor = kNoAuthor;
    // The comments, in the order of their start.
    Ref<MutableArray> m_pReviewObjects;
    bool m_bTrackChanges = false;
    // The other version of a document with tracked changes; not held.
    WeakRef<Document1> m_pFinalDocument;
    uint32_t m_uiNextTrackChangeNumber = 0;
    bool m_bTrackedChangesNeedMerging = true;
    Ref<MutableArray> m_authors;
    uint32_t m_cpDocumentDOCOffset = 0;
    Ref<DOCDocument> m_pDOCDocument;
    // An edit the kept DOC file could not take (text of a header it has no story for): its
    // saves are made from the model from then on, which holds the edit.
    bool m_bDOCFileMissesEdits = false;
    // Embedded objects the reading kept nothing of, not even their preview (a package's
    // "w:object"): the pages leave them out, and say so.
    uint32_t m_uiUnreadObjectPreviews = 0;
    Ref<DocumentInfo_> m_pDocumentInfo;

private:
    std::vector<DocumentWatcher*> m_watchers;
    uint32_t m_uiEditNoticeDepth = 0;
};

}  // namespace tsr

#include "engine/richtext/undo/DocUndoAction.h"

namespace tsr {

template <class Check, class MakeRecord, class Change>
bool Document1::RunEditProtocol(const DocumentPosition* start, const DocumentPosition* end, Check check,
                                const char16_t* groupKey, MakeRecord makeRecord, Change change) {
    InternalCallsScope internalCalls(this);
    if (!check()) return false;
    EditNoticeScope notice(this, start, end);
    std::optional<UndoGroupScope> group;
    if (groupKey) group.emplace(this, groupKey);
    if (GetUndoEnabled()) {
        Ref<UndoAction> record = makeRecord();
        if (record) RegisterUndoAction_(record.get());
    }
    change();
    notice.Done();
    return true;
}

}  // namespace tsr
