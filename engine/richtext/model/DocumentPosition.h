#pragma once
// A place in the tree: a start node, a signed glyph offset relative to it and a table level. A
// position answers where it is (paragraph, table, section, run), whether it stands at the start
// or end of a word, paragraph, cell, row, table, section or the text, and moves by glyphs, words
// and paragraphs. The paragraph and table it last found are kept as hints that follow its own
// moves; edits of the tree do not reach them, so whoever keeps a position across an edit clears
// them first. DocumentRange is a pair of positions.
#include <cstdint>
#include <vector>

#include "engine/richtext/model/BaseChildObject1.h"

namespace tsr {

class CharacterStyle;
class DocumentRange;
class HiddenTextRun;
class ObjectAnchor;
class ParagraphObject;
class Section1;
class TextRun;
class Tsr_Field;

class DocumentPosition : public Object {
public:
    // init: table level 0, no after-object, zero-length objects skipped, no caches, clamped moves.
    // Out of line: the cached paragraph and table need their complete types to be made.
    DocumentPosition(BaseChildObject1* start, int32_t offset);

    // --- creation, copying and rebasing
    // Caches are not copied; the copy holds its own reference to the after-object.
    Ref<DocumentPosition> copy() const;
    Ref<DocumentPosition> copyRelativeToTopLevelParent() const;
    // Takes the other's place, paragraph and tables found, and outside flag; keeps its own table
    // level, after-object and skip flag.
    void setContent(const DocumentPosition* other);
    void ClearCache();
    void StartRelativeToParent();
    void StartRelativeToTopLevelParent();
    // A node re-created by undo replaces its former self in the caches.
    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, BaseChildObject1* node);

    // --- offsets and comparison
    // The absolute glyph offset within the start node's top-level parent. Asked about a hundred
    // times a keystroke, mostly of nodes that answer inline: kept inline itself.
    uint32_t GetGlyphOffset() const {
        const uint32_t base = m_start ? m_start->GetGlyphOffset() : 0;
        return base + static_cast<uint32_t>(m_lOffset);
    }
    // The other's absolute offset minus this one's.
    int32_t GetCharacterOffset(const DocumentPosition* other) const;
    int32_t Compare(const DocumentPosition* other) const { return GetCharacterOffset(other); }
    uint32_t GetDOCOffset();
    // 0 outside the main text.
    uint32_t GetDOCOffsetEx(bool skipZeroLength);
    uint32_t GetTableLevel() const { return m_uiTableLevel; }
    void SetTableLevel(uint32_t level) { m_uiTableLevel = level; }
    ParagraphObject* GetAfterParagraphObject() const { return m_pAfterParagraphObject.get(); }
    void SetAfterParagraphObject(ParagraphObject* object);

    // --- movement
    void Move(int32_t count);
    // Move with the paragraph and tables found kept, unasked: for a caller that knows they moved
    // with the text about the position (characters typed or deleted before it inside one
    // paragraph, none of them added or removed).
    void MoveWithFoundKept(int32_t count);
    // Never clamps; an unchanged offset keeps the caches.
    void MoveTo(int32_t glyphOffset);
    void MoveToStart();
    // Onto the last glyph, normally the final paragraph mark.
    void MoveToEnd();
    // outsideMode 0 clamps the copy's moves, 1 lets it leave the text, anything else keeps the flag.
    Ref<DocumentPosition> NewDocumentPosition(int32_t count, int32_t outsideMode) const;
    // ---- the application's names for these operations (defined in Classes/TsrAdaptors.cpp)
    Ref<DocumentPosition> documentPosition(int32_t count, int32_t outsideMode) const;
    uint32_t glyphOffset() const;
    // Answers the glyphs moved. Every walk stops at the ends of the text.
    int32_t MoveWord(int32_t count, bool toStart);
    int32_t MoveWordBoundary(bool forward);
    // False when the end (start) of the text came first.
    bool MoveToWordEnd(bool backward);
    void MoveToParagraphEnd(bool backward);

    // --- words and ranges (new ranges owned by the caller)
    static bool CharIsSpace(char16_t c, bool punctuation);
    bool IsInWord(bool startSide, bool punctuation);
    bool IsAtStartOfWord();
    bool IsAtEndOfWord();
    Ref<DocumentRange> GetWordRange(bool startSide, bool unused);
    Ref<DocumentRange> GetParagraphRange(bool unused);
    Ref<DocumentRange> GetRangeToEndOfParagraph();
    Ref<DocumentRange> GetRangeFromStartOfParagraph();

    // --- predicates
    bool IsAtStartOfDocument();
    bool IsAtEndOfDocument();
    bool IsAtStartOfParagraph();
    bool IsAtEndOfParagraph();
    bool IsAtStartOfCell();
    bool IsAtEndOfCell();
    bool IsAtEndOfRow();
    bool IsAtStartOfTable();
    bool IsAtStartOfSection();
    bool IsAtEndOfSection();

    // --- lookups
    BaseChildObject1* GetTopLevelParent() const;
    Document1* GetDocument() const;
    // None outside the main text and at or beyond its end.
    Section1* GetSection();
    BaseChildObject1* GetTopLevelDocumentObjectContainer();
    Paragraph1* GetParagraph();
    Paragraph1* GetParagraphEx(bool inField, bool skipZeroLength);
    // 0xFFFFFFFF asks for the innermost table, which has a cache slot of its own: the answer
    // never depends on what was asked before.
    Table1* GetTable_(uint32_t tableLevel);
    BaseChildObject1* GetDocumentObject(uint32_t tableLevel);
    ParagraphObject* GetParagraphObjectEx(bool inField, BaseChildObject1* after, bool skipZeroLength);
    ParagraphObject* GetParagraphObject();
    // The anchor of a floating item standing at the position, passing over empty leaves; none else.
    ObjectAnchor* GetObjectAnchorAtDocumentPosition();
    ParagraphObject* GetNonHiddenParagraphObject();
    TextRun* GetTextRunAtDocumentPosition();
    TextRun* GetTextRunAtDocumentPositionEx(BaseChildObject1* after);
    HiddenTextRun* GetHiddenTextRunAtDocumentPosition();
    HiddenTextRun* GetHiddenTextRunAtDocumentPositionEx(BaseChildObject1* after);
    Tsr_Field* GetFieldAtDocumentPosition(uint32_t unused);
    // The style typing at the position takes.
    CharacterStyle* GetCharacterStyle();

    Ref<BaseChildObject1> m_start;
    int32_t m_lOffset = 0;
    uint32_t m_uiTableLevel = 0;
    Ref<ParagraphObject> m_pAfterParagraphObject;
    bool m_bSkipZeroLengthObjects = true;
    Ref<Paragraph1> m_pParagraphCache;
    // Indexed by table level; a null entry is an empty slot. Empty until first used.
    std::vector<Ref<Table1>> m_pTablesCache;
    Ref<Table1> m_pInnermostTableCache;
    bool m_bAllowOutsideDocument = false;

private:
    // The offset moved by the count, clamped as Move clamps it; answers the new absolute offset.
    uint32_t moveOffsetBy(int32_t count);
    // Drops the cached paragraph and tables that no longer contain the absolute offset.
    void dropCachesNotHolding(uint32_t glyphOffset);
    // The character at glyph offset i of the top-level parent.
    char16_t characterAtGlyph(uint32_t glyphOffset) const;
    // Steps one glyph at a time until stop holds; each round takes at least one step and ends at
    // the ends of the text.
    template <class Stop>
    void stepUntil(int32_t direction, Stop stop);
};

class DocumentRange : public Object {
public:
    // Keeps copies of both.
    DocumentRange(const DocumentPosition* start, const DocumentPosition* end);
    // Keeps these two themselves, which no one else holds.
    struct Adopting {};
    DocumentRange(Adopting, Ref<DocumentPosition> start, Ref<DocumentPosition> end);
    static Ref<DocumentRange> initWithOffsets(BaseChildObject1* node, uint32_t start, uint32_t end);

    // The end re-expressed on the start's node; table levels, after-objects and outside flags
    // are not carried.
    Ref<DocumentRange> copy() const;
    void setContent(const DocumentRange* other);
    DocumentPosition* GetStart() const { return m_start.get(); }
    DocumentPosition* GetEnd() const { return m_end.get(); }
    void SetStart(const DocumentPosition* position) { m_start->setContent(position); }
    void SetEnd(const DocumentPosition* position) { m_end->setContent(position); }
    bool IsEmpty() const { return m_start->Compare(m_end.get()) == 0; }
    void ClearCache();
    void SetTableLevel(uint32_t level);
    Document1* GetDocument() const { return m_start->GetDocument(); }
    // The application's name for GetDocument (Classes/TsrAdaptors.cpp).
    Document1* document123() const;

    Ref<DocumentPosition> m_start;
    Ref<DocumentPosition> m_end;
};

}  // namespace tsr
