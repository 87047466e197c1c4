/*
 * Keeps a place in the text as a node and a glyph offset counted from that node's start, and moves
 * it, compares it and answers what lies there. Moves change the offset and may swap the node for
 * an ancestor; lookups start at the top-level parent with the absolute glyph offset. The paragraph
 * and tables found are remembered, so code that changes the place must also drop or recheck them.
 * A DocumentRange owns two such positions, and the word and paragraph ranges come from moving two
 * copies apart.
 */
#include "engine/richtext/model/DocumentPosition.h"

#include <utility>

#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "platform/foundation/TextServices.h"

namespace tsr {

namespace {

// Selects the separate innermost-table slot in GetTable_; it must never be used as an index into
// the per-level list.
constexpr uint32_t kInnermostTableLevel = 0xFFFFFFFFu;

// The span is half open: a node at offset 5 with 3 glyphs holds 5, 6 and 7 but not 8. A node
// without glyphs holds nothing.
bool glyphSpanHolds(BaseChildObject1* node, uint32_t g) {
    const uint32_t offset = node->GetGlyphOffset();
    return offset <= g && g < offset + node->GetGlyphLength();
}

// The section of the main text whose glyphs hold g; none at or beyond the end, and never a
// section made for the question.
Section1* positionSectionAtGlyphOffset(DocumentContent* content, uint32_t g) {
    uint32_t end = 0;
    const uint32_t count = content->BaseChildObject1::GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        BaseChildObject1* child = content->GetObjectEx(i);
        if (!child) continue;
        end += child->GetGlyphLength();
        // With sections of 10 and 5 glyphs, offset 9 is in the first, 10 in the second, and 15 in
        // none. An empty section never raises the end past g, so it is never the answer.
        if (end > g) return cast<Section1>(child);
    }
    return nullptr;
}

// The slot takes the other's object unless it holds that one already: a retain and release that
// cancel are two locked steps.
template <class T>
void takeHeldObject(Ref<T>& slot, const Ref<T>& from) {
    if (slot.get() != from.get()) slot = from;
}

}  // namespace

// --- creation, copying and rebasing

DocumentPosition::DocumentPosition(BaseChildObject1* start, int32_t offset) : m_start(start), m_lOffset(offset) {}

// The found paragraph and tables are not copied, so the copy looks them up for itself.
Ref<DocumentPosition> DocumentPosition::copy() const {
    auto position = make<DocumentPosition>(m_start.get(), m_lOffset);
    position->m_uiTableLevel = m_uiTableLevel;
    position->m_pAfterParagraphObject = m_pAfterParagraphObject;
    position->m_bSkipZeroLengthObjects = m_bSkipZeroLengthObjects;
    position->m_bAllowOutsideDocument = m_bAllowOutsideDocument;
    return position;
}

Ref<DocumentPosition> DocumentPosition::copyRelativeToTopLevelParent() const {
    Ref<DocumentPosition> position = copy();
    position->StartRelativeToTopLevelParent();
    return position;
}

void DocumentPosition::setContent(const DocumentPosition* other) {
    // Taking another's content keeps what this position already shares with it: the positions
    // of a run of frames hold the same node and often the same paragraph.
    if (!other || other == this) {
        // With no other content to take, the node and offset stay and just the remembered lookups
        // go.
        ClearCache();
        return;
    }
    takeHeldObject(m_start, other->m_start);
    m_lOffset = other->m_lOffset;
    takeHeldObject(m_pParagraphCache, other->m_pParagraphCache);
    // Slots are matched by level, so the list first takes the other's size; surplus tables are
    // released here.
    m_pTablesCache.resize(other->m_pTablesCache.size());
    for (size_t i = 0; i < m_pTablesCache.size(); ++i) takeHeldObject(m_pTablesCache[i], other->m_pTablesCache[i]);
    takeHeldObject(m_pInnermostTableCache, other->m_pInnermostTableCache);
    // The table level, the after-object and the zero-length flag stay this position's own, unlike
    // in copy().
    m_bAllowOutsideDocument = other->m_bAllowOutsideDocument;
}

void DocumentPosition::ClearCache() {
    m_pParagraphCache.reset();
    m_pTablesCache.clear();
    m_pInnermostTableCache.reset();
}

void DocumentPosition::StartRelativeToParent() {
    if (!m_start || cast<DocumentContent>(m_start.get())) return;
    BaseChildObject1* p = m_start->GetParent();
    if (!p) return;
    // The absolute place stays the same, so the caches remain valid: offset 3 in a node at glyph
    // 40 becomes 13 in a parent at glyph 30. The sum must come before the node is replaced, as it
    // reads the old node's offset.
    m_lOffset += static_cast<int32_t>(m_start->GetGlyphOffset() - p->GetGlyphOffset());
    m_start = p;
}

void DocumentPosition::StartRelativeToTopLevelParent() {
    while (m_start && !m_start->IsTopLevelParent()) StartRelativeToParent();
}

// Matches cached nodes by number, not by pointer, and puts the given node in their place. If that
// node is of another kind the cast gives null, which empties the entry and leaves it to the next
// lookup.
void DocumentPosition::UpdateObjectNumber(uint32_t oldNumber, uint32_t, BaseChildObject1* node) {
    if (m_pParagraphCache && m_pParagraphCache->m_ulObjectNumber == oldNumber)
        m_pParagraphCache = cast<Paragraph1>(node);
    auto* table = cast<Table1>(node);
    for (Ref<Table1>& entry : m_pTablesCache) {
        if (entry && entry->m_ulObjectNumber == oldNumber) entry = table;
    }
    if (m_pInnermostTableCache && m_pInnermostTableCache->m_ulObjectNumber == oldNumber) m_pInnermostTableCache = table;
}

// --- offsets and comparison

int32_t DocumentPosition::GetCharacterOffset(const DocumentPosition* other) const {
    // Positive when the other position lies behind this one. From 12 to 7 the unsigned difference
    // wraps, and the cast turns it into -5.
    return static_cast<int32_t>(other->GetGlyphOffset() - GetGlyphOffset());
}

uint32_t DocumentPosition::GetDOCOffset() { return GetDOCOffsetEx(m_bSkipZeroLengthObjects); }

uint32_t DocumentPosition::GetDOCOffsetEx(bool skipZeroLength) {
    auto* content = cast<DocumentContent>(GetTopLevelParent());
    // A position whose top-level parent is not a DocumentContent, such as one in a header's text,
    // gets 0.
    if (!content) return 0;
    // The document's conversion knows the after-object and the paragraph marks; a content not
    // yet in a document has only its own relative offsets.
    if (Document1* document = content->GetDocument()) {
        return document->ConvertGlyphOffsetToDOCOffset(GetGlyphOffset(), m_pAfterParagraphObject.get(), skipZeroLength);
    }
    return content->GetDOCOffset() + content->GlyphOffsetToDOCOffsetRelative(GetGlyphOffset());
}

void DocumentPosition::SetAfterParagraphObject(ParagraphObject* object) {
    if (object != m_pAfterParagraphObject.get()) m_pAfterParagraphObject = object;
}

// --- movement

void DocumentPosition::dropCachesNotHolding(uint32_t g) {
    if (m_pParagraphCache && !glyphSpanHolds(m_pParagraphCache.get(), g)) {
        // A move past a paragraph's end mostly lands in the next one (a frame's end set from its
        // start, the caret stepping on). The next paragraph holding the offset is the one a
        // lookup from the top finds: every container above it holds the offset, and no sibling
        // of one holds it too.
        auto* next = cast<Paragraph1>(m_pParagraphCache->GetNextPeerObject());
        // If paragraphs hold glyphs 0 to 9 and 10 to 14, a move from the first to 12 switches to
        // the second, while a move to 15 empties the cache.
        if (next && glyphSpanHolds(next, g)) m_pParagraphCache = next;
        else m_pParagraphCache.reset();
    }
    // Entries are emptied in place rather than erased, because a table's index in this list is its
    // level.
    for (Ref<Table1>& entry : m_pTablesCache) {
        if (entry && !glyphSpanHolds(entry.get(), g)) entry.reset();
    }
    if (m_pInnermostTableCache && !glyphSpanHolds(m_pInnermostTableCache.get(), g)) m_pInnermostTableCache.reset();
}

// Changes the place and returns its new glyph offset, but leaves the caches alone; dealing with
// them is up to the caller.
uint32_t DocumentPosition::moveOffsetBy(int32_t n) {
    if (n >= 0) {
        // The start node is kept even when the offset runs past its end: offset 8 in a paragraph
        // of 10 glyphs, moved by 5, becomes 13 and lies in what follows.
        m_lOffset += n;
        const uint32_t g = GetGlyphOffset();
        BaseChildObject1* top = GetTopLevelParent();
        const uint32_t length = top->GetGlyphLength();
        // The limit is the length itself, one past the last glyph. In a text of 20 glyphs, moving
        // 5 on from 18 ends at 20, counted from the top-level parent.
        if (!m_bAllowOutsideDocument && g > length) {
            m_start = top;
            m_lOffset = static_cast<int32_t>(length);
            return length;
        }
        return g;
    }
    // A header's text is a world of its own: moving back stops at its start rather than
    // carrying on into the main text its parent belongs to.
    while (m_lOffset < -n && !m_start->IsTopLevelParent()) StartRelativeToParent();
    // Climbing has made the offset large enough where it could. Offset 2 in a paragraph 6 glyphs
    // into its parent, moved by -5, is first rebased to 8 and then becomes 3. What is still
    // negative lies before the top-level parent's start.
    m_lOffset += n;
    if (!m_bAllowOutsideDocument && m_lOffset < 0) m_lOffset = 0;
    return GetGlyphOffset();
}

void DocumentPosition::Move(int32_t n) {
    if (!m_start) return;
    dropCachesNotHolding(moveOffsetBy(n));
}

// Moves without rechecking the caches, so GetParagraph and GetTable_ can go on answering for the
// place that was left.
void DocumentPosition::MoveWithFoundKept(int32_t n) {
    if (m_start) moveOffsetBy(n);
}

void DocumentPosition::MoveTo(int32_t glyphOffset) {
    // Rebasing comes first because glyphOffset counts from the top-level parent. An unchanged
    // offset then keeps the caches, and no offset is checked against the length.
    StartRelativeToTopLevelParent();
    if (glyphOffset == m_lOffset) return;
    m_lOffset = glyphOffset;
    ClearCache();
}

void DocumentPosition::MoveToStart() {
    if (m_start && !cast<DocumentContent>(m_start.get())) {
        BaseChildObject1* container = m_start->GetTopLevelContainer();
        // A section is not the limit: from one, the position goes to the start of the whole text
        // above it, while another container gives its own start.
        if (container && cast<Section1>(container)) container = container->GetTopLevelParent_();
        if (container) m_start = container;
    }
    m_lOffset = 0;
    ClearCache();
}

void DocumentPosition::MoveToEnd() {
    if (!m_start) return;
    BaseChildObject1* node = GetTopLevelParent();
    // Descends to the deepest last node, stopping above leaves and empty nodes. GetObjectCount()
    // may itself add the paragraph a container requires, so this walk can change the tree.
    while (node->GetObjectCount() != 0) {
        BaseChildObject1* last = node->GetLastObject();
        if (!last || last->GetGlyphLength() == 0 || cast<ParagraphObject>(last)) break;
        node = last;
    }
    m_start = node;
    m_lOffset = static_cast<int32_t>(node->GetGlyphLength()) - 1;
    ClearCache();
}

Ref<DocumentPosition> DocumentPosition::NewDocumentPosition(int32_t count, int32_t outsideMode) const {
    Ref<DocumentPosition> position = copy();
    // Values other than 0 and 1 keep the copied setting. It has to be in place before the move,
    // which reads it when limiting the offset.
    if (outsideMode == 0) position->m_bAllowOutsideDocument = false;
    else if (outsideMode == 1) position->m_bAllowOutsideDocument = true;
    position->Move(count);
    return position;
}

template <class Stop>
void DocumentPosition::stepUntil(int32_t direction, Stop stop) {
    for (;;) {
        const uint32_t before = GetGlyphOffset();
        // Moves before asking, so a position already at a stop goes on to the next one instead of
        // staying.
        Move(direction);
        if (stop()) return;
        // Without a stop after the last word the walk would otherwise go on for ever.
        if (GetGlyphOffset() == before) return;
        // Needed besides the check for no progress: when places outside the document are allowed,
        // the offset keeps changing beyond its ends.
        if (direction > 0 ? IsAtEndOfDocument() : IsAtStartOfDocument()) return;
    }
}

// First goes to the edge of the current word, then k stops on, or back when k is negative; k of 0
// does just the first part. The result is the whole signed distance. In "ab cd ef", from 1 with k
// of 1 and toStart false, it goes to 2, then to 5, and returns 4.
int32_t DocumentPosition::MoveWord(int32_t k, bool toStart) {
    const uint32_t from = GetGlyphOffset();
    MoveToWordEnd(toStart);
    auto stop = [&] {
        return toStart ? IsAtStartOfWord() || IsAtStartOfParagraph() : IsAtEndOfWord() || IsAtEndOfParagraph();
    };
    for (int32_t i = 0; i < k; ++i) stepUntil(1, stop);
    for (int32_t i = 0; i < -k; ++i) stepUntil(-1, stop);
    return static_cast<int32_t>(GetGlyphOffset() - from);
}

int32_t DocumentPosition::MoveWordBoundary(bool forward) {
    const uint32_t from = GetGlyphOffset();
    for (;;) {
        if (forward ? IsAtEndOfDocument() : IsAtStartOfDocument()) break;
        const uint32_t before = GetGlyphOffset();
        Move(forward ? 1 : -1);
        if (GetGlyphOffset() == before) break;
        // Word ends are no stops here, in either direction. Going forward from 0 in "ab cd" passes
        // 2 and stops at 3.
        if (IsAtStartOfWord() || IsAtStartOfParagraph() || IsAtEndOfParagraph()) break;
    }
    return static_cast<int32_t>(GetGlyphOffset() - from);
}

// Tests before moving, so a position already at the wanted edge stays put. On false the position
// has not gone back: it remains where the walk ended.
bool DocumentPosition::MoveToWordEnd(bool backward) {
    for (;;) {
        if (backward ? IsAtStartOfWord() : IsAtEndOfWord()) return true;
        if (backward ? IsAtStartOfDocument() : IsAtEndOfDocument()) return false;
        const uint32_t before = GetGlyphOffset();
        Move(backward ? -1 : 1);
        if (GetGlyphOffset() == before) return false;
    }
}

void DocumentPosition::MoveToParagraphEnd(bool backward) {
    for (;;) {
        // The document test belongs to the forward case alone. It is needed because a paragraph
        // without an end mark never reports its end; going backward, the check for no progress
        // ends the walk.
        if (backward ? IsAtStartOfParagraph() : IsAtEndOfParagraph() || IsAtEndOfDocument()) return;
        const uint32_t before = GetGlyphOffset();
        Move(backward ? -1 : 1);
        if (GetGlyphOffset() == before) return;
    }
}

// --- words and ranges

bool DocumentPosition::CharIsSpace(char16_t c, bool punctuation) {
    if (text::IsWhiteSpace(c)) return true;
    // En space, em space and 0 count as spaces too; characterAtGlyph gives 0 when the position has
    // no node.
    if (c == 0x2002 || c == 0x2003 || c == 0) return true;
    // With punctuation set, any character that is not alphanumeric separates words, so "re-do" is
    // two words; otherwise it is one.
    return punctuation && !text::IsAlphanumeric(c);
}

char16_t DocumentPosition::characterAtGlyph(uint32_t glyphOffset) const {
    BaseChildObject1* top = GetTopLevelParent();
    return top ? top->GetCharacterAtOffset(glyphOffset) : 0;
}

// The position lies between two characters, and s and q tell whether the one after and the one
// before are spaces. Between two letters it is in a word, between two spaces it is not. At an edge
// startSide decides: in "ab cd", 2 counts when it is false and 3 when it is true.
bool DocumentPosition::IsInWord(bool startSide, bool punctuation) {
    const uint32_t g = GetGlyphOffset();
    const bool s = CharIsSpace(characterAtGlyph(g), punctuation);
    if (g == 0) return startSide && !s;
    const bool q = CharIsSpace(characterAtGlyph(g - 1), punctuation);
    if (!q && !s) return true;
    if (!q && s) return !startSide;
    if (q && !s) return startSide;
    return false;
}

bool DocumentPosition::IsAtStartOfWord() {
    const uint32_t g = GetGlyphOffset();
    if (CharIsSpace(characterAtGlyph(g), false)) return false;
    return g == 0 || CharIsSpace(characterAtGlyph(g - 1), false);
}

bool DocumentPosition::IsAtEndOfWord() {
    const uint32_t g = GetGlyphOffset();
    if (g == 0) return false;
    BaseChildObject1* top = GetTopLevelParent();
    // At or beyond the end of the text a word always ends, whatever comes before, which lets
    // MoveToWordEnd finish there.
    if (!top || g >= top->GetGlyphLength()) return true;
    const char16_t before = characterAtGlyph(g - 1);
    // Unlike CharIsSpace, this does not take a 0 before the position for a space.
    if (text::IsWhiteSpace(before) || before == 0x2002 || before == 0x2003) return false;
    return CharIsSpace(characterAtGlyph(g), false);
}

namespace {

// The range between two moved copies of a position: on their common start node when they
// share one, else on the top-level parent.
Ref<DocumentRange> rangeBetweenMovedCopies(const DocumentPosition* self, const DocumentPosition* from,
                                           const DocumentPosition* to) {
    // Moving back can rebase one copy on an ancestor, and then the two offsets count from
    // different nodes. Absolute offsets on the top-level parent are used in that case.
    if (from->m_start == to->m_start) {
        return DocumentRange::initWithOffsets(from->m_start.get(), static_cast<uint32_t>(from->m_lOffset),
                                              static_cast<uint32_t>(to->m_lOffset));
    }
    return DocumentRange::initWithOffsets(self->GetTopLevelParent(), from->GetGlyphOffset(), to->GetGlyphOffset());
}

}  // namespace

Ref<DocumentRange> DocumentPosition::GetWordRange(bool startSide, bool) {
    // At a word's edge startSide decides whether there is a range. In "ab cd" at 2, false gives 0
    // to 2 and true gives null.
    if (!IsInWord(startSide, false)) return nullptr;
    Ref<DocumentPosition> from = copy(), to = copy();
    from->MoveToWordEnd(true);
    to->MoveToWordEnd(false);
    return rangeBetweenMovedCopies(this, from.get(), to.get());
}

Ref<DocumentRange> DocumentPosition::GetParagraphRange(bool) {
    Ref<DocumentPosition> from = copy(), to = copy();
    // For a paragraph with an end mark at glyphs 10 to 19 the range runs from 10 to 19, the offset
    // of the mark itself.
    from->MoveToParagraphEnd(true);
    to->MoveToParagraphEnd(false);
    return rangeBetweenMovedCopies(this, from.get(), to.get());
}

Ref<DocumentRange> DocumentPosition::GetRangeToEndOfParagraph() {
    // IsAtEndOfDocument() is also true when there is no top-level parent, so top is not null
    // below.
    if (IsAtEndOfDocument() || IsAtEndOfParagraph()) return nullptr;
    BaseChildObject1* top = GetTopLevelParent();
    const uint32_t g = GetGlyphOffset();
    Paragraph1* paragraph = top->GetParagraphAtOffset(g);
    if (!paragraph) return nullptr;
    return DocumentRange::initWithOffsets(top, g, paragraph->GetGlyphOffset() + paragraph->GetGlyphLength() - 1);
}

Ref<DocumentRange> DocumentPosition::GetRangeFromStartOfParagraph() {
    if (IsAtStartOfParagraph()) return nullptr;
    Ref<DocumentPosition> from = copy();
    from->MoveToParagraphEnd(true);
    // The end is counted from the moved copy's node, which may differ from this position's. With
    // the copy at offset 0, glyph 10, and this position at glyph 14, the offsets are 0 and 4.
    return DocumentRange::initWithOffsets(from->m_start.get(), static_cast<uint32_t>(from->m_lOffset),
                                          static_cast<uint32_t>(from->m_lOffset + from->GetCharacterOffset(this)));
}

// --- predicates

bool DocumentPosition::IsAtStartOfDocument() { return GetGlyphOffset() == 0; }

bool DocumentPosition::IsAtEndOfDocument() {
    BaseChildObject1* top = GetTopLevelParent();
    if (!top) return true;
    // The end is the last glyph, not the place after it: 19 in a text of 20. In 64 bits an empty
    // text gives -1, where unsigned arithmetic would wrap to a huge value.
    return static_cast<int64_t>(GetGlyphOffset()) >=
           static_cast<int64_t>(top->GetGlyphOffset()) + top->GetGlyphLength() - 1;
}

bool DocumentPosition::IsAtStartOfParagraph() {
    Paragraph1* paragraph = GetParagraph();
    return paragraph && GetGlyphOffset() == paragraph->GetGlyphOffset();
}

bool DocumentPosition::IsAtEndOfParagraph() {
    Paragraph1* paragraph = GetParagraph();
    // A paragraph without an end mark has no end position, so its last glyph does not count as
    // one.
    return paragraph && paragraph->GetHasEndMarker() &&
           GetGlyphOffset() == paragraph->GetGlyphOffset() + paragraph->GetGlyphLength() - 1;
}

bool DocumentPosition::IsAtStartOfCell() {
    Paragraph1* paragraph = GetParagraph();
    auto* cell = paragraph ? cast<TableCell1>(paragraph->GetParent()) : nullptr;
    return cell && GetGlyphOffset() == cell->GetGlyphOffset();
}

bool DocumentPosition::IsAtEndOfCell() {
    Paragraph1* paragraph = GetParagraph();
    // Just the direct parent is looked at, so a paragraph inside a field content within a cell is
    // not at the cell's end.
    auto* cell = paragraph ? cast<TableCell1>(paragraph->GetParent()) : nullptr;
    return cell && GetGlyphOffset() == cell->GetGlyphOffset() + cell->GetGlyphLength() - 1;
}

bool DocumentPosition::IsAtEndOfRow() {
    // Checks the rows of the innermost table whatever m_uiTableLevel holds, whereas
    // IsAtStartOfTable follows that level.
    Table1* table = GetTable_(kInnermostTableLevel);
    if (!table) return false;
    const uint32_t g = GetGlyphOffset();
    for (uint32_t i = 0; i < table->GetObjectCount(); ++i) {
        BaseChildObject1* row = table->GetObjectEx(i);
        if (row && g == row->GetGlyphOffset() + row->GetGlyphLength() - 1) return true;
    }
    return false;
}

bool DocumentPosition::IsAtStartOfTable() {
    Table1* table = GetTable_(m_uiTableLevel);
    return table && GetGlyphOffset() == table->GetGlyphOffset();
}

bool DocumentPosition::IsAtStartOfSection() {
    Section1* section = GetSection();
    // Without a section, as in a header or beyond the last section, only glyph 0 counts as a
    // start.
    return GetGlyphOffset() == (section ? section->GetGlyphOffset() : 0);
}

bool DocumentPosition::IsAtEndOfSection() {
    Section1* section = GetSection();
    return section && GetGlyphOffset() == section->GetGlyphOffset() + section->GetGlyphLength() - 1;
}

// --- lookups

BaseChildObject1* DocumentPosition::GetTopLevelParent() const {
    return m_start ? m_start->GetTopLevelParent_() : nullptr;
}

Document1* DocumentPosition::GetDocument() const {
    BaseChildObject1* top = GetTopLevelParent();
    return top ? top->GetDocument() : nullptr;
}

Section1* DocumentPosition::GetSection() {
    auto* content = cast<DocumentContent>(GetTopLevelParent());
    return content ? positionSectionAtGlyphOffset(content, GetGlyphOffset()) : nullptr;
}

BaseChildObject1* DocumentPosition::GetTopLevelDocumentObjectContainer() {
    if (!m_start) return nullptr;
    if (cast<DocumentContent>(m_start.get())) return GetSection();
    // Climbs from the start node and ignores the offset, so a position whose offset runs past its
    // node still gets the container of that node.
    for (BaseChildObject1* node = m_start.get(); node; node = node->GetParent()) {
        if (cast<Section1>(node) || cast<HeaderFooter1>(node)) return node;
    }
    return nullptr;
}

Paragraph1* DocumentPosition::GetParagraph() {
    Paragraph1* paragraph = GetParagraphEx(false, m_bSkipZeroLengthObjects);
    // When skipping empty paragraphs finds nothing, an empty one is accepted.
    if (!paragraph && m_bSkipZeroLengthObjects) paragraph = GetParagraphEx(false, false);
    return paragraph;
}

Paragraph1* DocumentPosition::GetParagraphEx(bool inField, bool skipZeroLength) {
    if (m_pParagraphCache) {
        const bool cachedInField = cast<FieldContent>(m_pParagraphCache->GetParent()) != nullptr;
        const bool empty = m_pParagraphCache->GetGlyphLength() == 0;
        // A remembered paragraph is reused only if it suits this question. A lookup that does not
        // skip empty paragraphs drops a non-empty one, since an empty paragraph at the same offset
        // could be the answer.
        if (cachedInField != inField || (skipZeroLength && empty) || (!skipZeroLength && !empty))
            m_pParagraphCache.reset();
    }
    if (!m_pParagraphCache) {
        BaseChildObject1* top = GetTopLevelParent();
        if (!top) return nullptr;
        m_pParagraphCache = top->GetParagraphAtOffsetEx(GetGlyphOffset(), inField, skipZeroLength);
    }
    return m_pParagraphCache.get();
}

Table1* DocumentPosition::GetTable_(uint32_t level) {
    Ref<Table1>* slot = &m_pInnermostTableCache;
    if (level != kInnermostTableLevel) {
        if (m_pTablesCache.size() <= level) m_pTablesCache.resize(static_cast<size_t>(level) + 1);
        // The pointer is taken after the resize, which may move the entries. A null result is not
        // remembered as such: the next call searches again.
        slot = &m_pTablesCache[level];
    }
    if (*slot) return slot->get();
    BaseChildObject1* top = GetTopLevelParent();
    if (!top) return nullptr;
    *slot = top->GetTableAtOffset(GetGlyphOffset(), level);
    return slot->get();
}

BaseChildObject1* DocumentPosition::GetDocumentObject(uint32_t level) {
    Paragraph1* paragraph = GetParagraph();
    if (!paragraph) return nullptr;
    // For a paragraph at table level 2, level 0 gives the table at 1, level 1 the table at 2, and
    // level 2 the paragraph itself.
    if (paragraph->GetTableLevel() > level) return GetTable_(level + 1);
    return paragraph;
}

ParagraphObject* DocumentPosition::GetParagraphObjectEx(bool inField, BaseChildObject1* after, bool skipZeroLength) {
    BaseChildObject1* top = GetTopLevelParent();
    if (!top) return nullptr;
    const uint32_t g = GetGlyphOffset();
    // Goes around the paragraph cache, neither using nor changing it. A paragraph with glyphs is
    // preferred, an empty one is the fallback, and inField matters only for the leaf search.
    Paragraph1* paragraph = top->GetParagraphAtOffsetEx(g, false, true);
    if (!paragraph) paragraph = top->GetParagraphAtOffsetEx(g, false, false);
    return paragraph ? paragraph->DoGetParagraphObjectAtOffsetEx(g, inField, after, skipZeroLength) : nullptr;
}

ParagraphObject* DocumentPosition::GetParagraphObject() {
    ParagraphObject* object = GetParagraphObjectEx(false, m_pAfterParagraphObject.get(), m_bSkipZeroLengthObjects);
    // If nothing is found behind the after-object, the search starts again with the first leaf at
    // the offset.
    if (!object && m_pAfterParagraphObject) object = GetParagraphObjectEx(false, nullptr, m_bSkipZeroLengthObjects);
    return object;
}

ParagraphObject* DocumentPosition::GetNonHiddenParagraphObject() {
    // Leaves without glyphs are not skipped here; each hidden run or deleted stretch met becomes
    // the point to search on from.
    ParagraphObject* object = GetParagraphObjectEx(false, nullptr, false);
    while (object && (cast<HiddenTextRun>(object) || cast<DeletedContent>(object)))
        object = GetParagraphObjectEx(false, object, false);
    return object;
}

namespace {

// The first leaf of kind T at the position, passing over leaves of other kinds.
template <class T>
T* positionLeafOfKind(DocumentPosition* position, BaseChildObject1* after) {
    for (int guard = 0; guard < 1 << 20; ++guard) {
        ParagraphObject* object = position->GetParagraphObjectEx(false, after, false);
        if (!object) return nullptr;
        if (auto* answer = cast<T>(object)) return answer;
        // Getting the same leaf back means the search cannot advance, so it ends here instead of
        // using up the guard.
        if (object == after) return nullptr;
        after = object;
    }
    return nullptr;
}

}  // namespace

TextRun* DocumentPosition::GetTextRunAtDocumentPosition() { return GetTextRunAtDocumentPositionEx(nullptr); }

TextRun* DocumentPosition::GetTextRunAtDocumentPositionEx(BaseChildObject1* after) {
    return positionLeafOfKind<TextRun>(this, after);
}

ObjectAnchor* DocumentPosition::GetObjectAnchorAtDocumentPosition() {
    // Looks at one leaf only: if the first one with glyphs is not an anchor the answer is null,
    // while the text run lookups pass over other leaves.
    return cast<ObjectAnchor>(GetParagraphObjectEx(false, nullptr, true));
}

HiddenTextRun* DocumentPosition::GetHiddenTextRunAtDocumentPosition() {
    return GetHiddenTextRunAtDocumentPositionEx(nullptr);
}

HiddenTextRun* DocumentPosition::GetHiddenTextRunAtDocumentPositionEx(BaseChildObject1* after) {
    return positionLeafOfKind<HiddenTextRun>(this, after);
}

Tsr_Field* DocumentPosition::GetFieldAtDocumentPosition(uint32_t) { return cast<Tsr_Field>(GetParagraphObject()); }

// At a paragraph's start the style comes from the first run there, elsewhere from the character
// before the position. Between a bold "ab" and a plain "cd" the answer is the bold style.
CharacterStyle* DocumentPosition::GetCharacterStyle() {
    if (IsAtStartOfParagraph()) {
        TextRun* run = GetTextRunAtDocumentPosition();
        return run ? run->GetCharacterStyle() : nullptr;
    }
    const uint32_t g = GetGlyphOffset();
    // Reached at glyph 0 only when no paragraph was found; there is no character before it to ask.
    if (g == 0) return nullptr;
    Ref<DocumentPosition> before = copy();
    before->Move(-1);
    auto* run = cast<TextRun>(before->GetParagraphObjectEx(false, nullptr, false));
    return run ? run->GetCharacterStyle() : nullptr;
}

// --- DocumentRange

DocumentRange::DocumentRange(const DocumentPosition* start, const DocumentPosition* end)
    : m_start(start->copy()), m_end(end->copy()) {}

// Takes over the given positions without copying, so later changes made to them through other
// references change the range too.
DocumentRange::DocumentRange(Adopting, Ref<DocumentPosition> start, Ref<DocumentPosition> end)
    : m_start(std::move(start)), m_end(std::move(end)) {}

Ref<DocumentRange> DocumentRange::initWithOffsets(BaseChildObject1* node, uint32_t start, uint32_t end) {
    // The two positions made here are the range's own: copies of positions just made are the same
    // positions, and making them was two allocations more for every paragraph frame laid out.
    return make<DocumentRange>(Adopting{}, make<DocumentPosition>(node, static_cast<int32_t>(start)),
                               make<DocumentPosition>(node, static_cast<int32_t>(end)));
}

Ref<DocumentRange> DocumentRange::copy() const {
    const int32_t start = m_start->m_lOffset;
    // Both new positions use the start's node. With the start at offset 2, glyph 32, and the end
    // at glyph 45 on another node, the offsets are 2 and 15. Table levels and flags are not
    // carried over.
    return initWithOffsets(m_start->m_start.get(), static_cast<uint32_t>(start),
                           static_cast<uint32_t>(start + m_start->GetCharacterOffset(m_end.get())));
}

// The two position objects stay and just take new content; other must not be null.
void DocumentRange::setContent(const DocumentRange* other) {
    m_start->setContent(other->m_start.get());
    m_end->setContent(other->m_end.get());
}

void DocumentRange::ClearCache() {
    m_start->ClearCache();
    m_end->ClearCache();
}

void DocumentRange::SetTableLevel(uint32_t level) {
    m_start->SetTableLevel(level);
    m_end->SetTableLevel(level);
}

}  // namespace tsr
