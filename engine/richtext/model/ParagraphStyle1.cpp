/*
 * Stores, resolves, copies and restores paragraph properties, and turns single changes into
 * document edits. A mask bit decides whether most stored values count: setters write value and bit
 * together, and lookups pass over an unmarked value to the parent and then the named style. List
 * membership has no bit here and lives in a ListInfo made on demand. The setters ending in an
 * underscore write straight into this style, while the public ones fill an ownerless partial style
 * and hand it to the document for the owning paragraph. Copying and undo both go through
 * setContent, which gives the target its own sub-objects.
 */
#include "engine/richtext/model/ParagraphStyle1.h"

#include "engine/foundation/ColorTransformHelper.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/BorderInfo.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/ListInfo.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/TabInfo.h"

namespace tsr {

namespace {

// The paragraph style of the named style a style is based on; none without one.
ParagraphStyle1* namedParagraphStyleOf(const ParagraphStyle1* style) {
    NamedStyle* namedStyle = style->GetNamedStyle();
    return namedStyle ? namedStyle->m_pParagraphStyle.get() : nullptr;
}

// The value lookup: this style when its bit is set, else the parent, else the named style's
// paragraph style.
template <class T, class Again>
bool resolveParagraphProperty(const ParagraphStyle1* style, uint16_t bit, const T& stored, T* place, Again again) {
    // The callback is the same public getter, so the parent is asked with its own fallbacks, not
    // just for its stored field.
    return resolveInfoValue(style, bit, stored, place,
                            {cast<ParagraphStyle1>(style->GetParentInfo()), namedParagraphStyleOf(style)}, again);
}

// The object lookup: the own object with its bit, else the parent's answer; when that finds
// nothing, the named style's paragraph style.
template <class T, class Again>
T* resolveParagraphObject(const ParagraphStyle1* style, uint16_t bit, T* own, Again again) {
    // The parent's answer already includes the parent's named style, so that one wins over the
    // named style of this style. With margins in both named styles and none set directly, the
    // parent's named style supplies them.
    T* found = nullptr;
    // A set bit with no object behind it skips the parent, but the named style is still asked
    // below.
    if (style->GetMask_() & bit) {
        found = own;
    } else if (const ParagraphStyle1* parent = cast<ParagraphStyle1>(style->GetParentInfo())) {
        found = again(parent);
    }
    if (found) return found;
    const ParagraphStyle1* named = namedParagraphStyleOf(style);
    return named ? again(named) : nullptr;
}

// The list lookup: the own list info (which asks its parent), then the named style's paragraph
// style.
template <class T, class Ask, class Again>
bool resolveParagraphListProperty(ParagraphStyle1* style, T* /*place*/, Ask ask, Again again) {
    // Asking makes the list info when there is none, so even a plain read can add an object to the
    // style; this is why the list getters are not const.
    if (ask(style->GetListInfo())) return true;
    ParagraphStyle1* named = namedParagraphStyleOf(style);
    return named && again(named);
}

// A copy of a sub-object, owned by the style that receives it.
template <class T>
Ref<T> paragraphStylePartCopy(const T* part, ParagraphStyle1* newOwner) {
    // The temporary that copy() returns lives to the end of this statement, so the new reference
    // is taken before the temporary lets go.
    Ref<T> copied(cast<T>(part->copy().get()));
    if (copied) copied->SetOwner_(newOwner);
    return copied;
}

// Hands a partial style to the document as the undoable edit of the paragraph. The range ends
// one glyph into the paragraph: a range that ends where it starts reaches the paragraph for the
// edit itself, but the undo snapshot only takes the paragraphs a range overlaps.
void handPartialParagraphStyleToDocument(Document1* document, Paragraph1* paragraph, ParagraphStyle1* partial) {
    Ref<DocumentPosition> start = paragraph->newStartPosition();
    // A paragraph of 12 glyphs gives the range from 0 to 1, counted from its start; one without
    // glyphs gives the empty range from 0 to 0, since there is no glyph to step over.
    Ref<DocumentPosition> end = paragraph->newOffsetPosition(paragraph->GetGlyphLength() > 0 ? 1 : 0);
    document->SetParagraphStyleEx(start.get(), end.get(), partial);
}

}  // namespace

ParagraphStyle1::ParagraphStyle1(Object* owner) : FormatStyleBase(owner) {}

ParagraphStyle1::~ParagraphStyle1() = default;

bool ParagraphStyle1::GetAlignment(int32_t* place) const {
    return resolveParagraphProperty(this, kAlignmentBit, m_eAlignment, place,
                                    [place](const ParagraphStyle1* s) { return s->GetAlignment(place); });
}

bool ParagraphStyle1::GetFirstLineOffset(double* place) const {
    return resolveParagraphProperty(this, kFirstLineOffsetBit, m_firstLineOffset, place,
                                    [place](const ParagraphStyle1* s) { return s->GetFirstLineOffset(place); });
}

bool ParagraphStyle1::GetNoSpaceWhenAdjacentSameStyle(bool* place) const {
    return resolveParagraphProperty(
        this, kNoSpaceWhenAdjacentSameStyleBit, m_bNoSpaceWhenAdjacentSameStyle, place,
        [place](const ParagraphStyle1* s) { return s->GetNoSpaceWhenAdjacentSameStyle(place); });
}

bool ParagraphStyle1::GetPageBreakBefore(bool* place) const {
    return resolveParagraphProperty(this, kPageBreakBeforeBit, m_bPageBreakBefore, place,
                                    [place](const ParagraphStyle1* s) { return s->GetPageBreakBefore(place); });
}

bool ParagraphStyle1::GetBackgroundColor_(uint32_t* place) const {
    return resolveParagraphProperty(this, kBackgroundColorBit, m_colBackground, place,
                                    [place](const ParagraphStyle1* s) { return s->GetBackgroundColor_(place); });
}

bool ParagraphStyle1::GetBackgroundColor(uint32_t* place) const {
    // The lookup writes into a local first, so the caller's place never sees the unconverted RGBA
    // value and may be null when only the answer matters. The starting colour goes nowhere: an
    // unresolved lookup returns before it is used.
    uint32_t rgba = 0xFFFFFF00;
    if (!GetBackgroundColor_(&rgba)) return false;
    if (place) *place = ColorTransformHelper::RGBAToClientColor(rgba);
    return true;
}

// The object returned may belong to the parent or to a named style, and changing it would change
// every style that resolves to it. To change this style alone, take the object from
// GetOrCreateMarginInfo. The same holds for the three getters below.
MarginInfo* ParagraphStyle1::GetMarginInfo() const {
    return resolveParagraphObject(this, kMarginInfoBit, m_pMarginInfo.get(),
                                  [](const ParagraphStyle1* s) { return s->GetMarginInfo(); });
}

LineSpacing* ParagraphStyle1::GetLineSpacing() const {
    return resolveParagraphObject(this, kLineSpacingBit, m_pLineSpacing.get(),
                                  [](const ParagraphStyle1* s) { return s->GetLineSpacing(); });
}

TabInfo* ParagraphStyle1::GetTabInfo() const {
    return resolveParagraphObject(this, kTabInfoBit, m_pTabInfo.get(),
                                  [](const ParagraphStyle1* s) { return s->GetTabInfo(); });
}

BorderInfo* ParagraphStyle1::GetBorderInfo() const {
    return resolveParagraphObject(this, kBorderInfoBit, m_pBorderInfo.get(),
                                  [](const ParagraphStyle1* s) { return s->GetBorderInfo(); });
}

bool ParagraphStyle1::GetList(bool* place) {
    return resolveParagraphListProperty(
        this, place, [place](ListInfo* i) { return i->GetList(place); },
        [place](ParagraphStyle1* s) { return s->GetList(place); });
}

bool ParagraphStyle1::GetNumbered(bool* place) {
    return resolveParagraphListProperty(
        this, place, [place](ListInfo* i) { return i->GetNumbered(place); },
        [place](ParagraphStyle1* s) { return s->GetNumbered(place); });
}

bool ParagraphStyle1::GetIndentLevel(uint32_t* place) {
    return resolveParagraphListProperty(
        this, place, [place](ListInfo* i) { return i->GetIndentLevel(place); },
        [place](ParagraphStyle1* s) { return s->GetIndentLevel(place); });
}

bool ParagraphStyle1::GetNumber(uint32_t* place) {
    return resolveParagraphListProperty(
        this, place, [place](ListInfo* i) { return i->GetNumber(place); },
        [place](ParagraphStyle1* s) { return s->GetNumber(place); });
}

bool ParagraphStyle1::GetBulletedList() {
    bool list = false;
    bool numbered = false;
    GetList(&list);
    GetNumbered(&numbered);
    // A list flag resolved to true with no numbered flag found anywhere makes a bulleted list.
    return list && !numbered;
}

bool ParagraphStyle1::GetNumberedList() {
    bool list = false;
    bool numbered = false;
    GetList(&list);
    GetNumbered(&numbered);
    // The numbered flag alone is not enough: with list false and numbered true the paragraph is
    // neither bulleted nor numbered.
    return list && numbered;
}

ListInfo* ParagraphStyle1::GetListInfo() {
    if (!m_pListInfo) {
        m_pListInfo = make<ListInfo>(this);
        // The parent's GetListInfo makes its own list info in turn, so one call can create them
        // all the way up the parent chain. The named style is not linked in here; the list lookup
        // asks it separately.
        if (auto* parent = cast<ParagraphStyle1>(m_pParentInfo.get()))
            m_pListInfo->SetParentInfo(parent->GetListInfo());
    }
    return m_pListInfo.get();
}

// Value and bit must be set together: without the bit the getter looks past the value and
// setContent does not copy it. Nothing here passes through the document, so this setter and its
// neighbours record no undo themselves.
void ParagraphStyle1::SetAlignment_(int32_t alignment) {
    m_eAlignment = alignment;
    m_wMask_ |= kAlignmentBit;
}

void ParagraphStyle1::SetFirstLineOffset_(double inches) {
    m_firstLineOffset = inches;
    m_wMask_ |= kFirstLineOffsetBit;
}

void ParagraphStyle1::SetNoSpaceWhenAdjacentSameStyle_(bool noSpace) {
    m_bNoSpaceWhenAdjacentSameStyle = noSpace;
    m_wMask_ |= kNoSpaceWhenAdjacentSameStyleBit;
}

void ParagraphStyle1::SetPageBreakBefore_(bool pageBreak) {
    m_bPageBreakBefore = pageBreak;
    m_wMask_ |= kPageBreakBeforeBit;
}

void ParagraphStyle1::SetBackgroundColor_(uint32_t rgba) {
    m_colBackground = rgba;
    m_wMask_ |= kBackgroundColorBit;
}

// The list setters touch no bit of this style's mask; the list info itself holds what was set, and
// it is made here if needed.
void ParagraphStyle1::SetList_(bool list) { GetListInfo()->SetList_(list); }

void ParagraphStyle1::SetNumbered_(bool numbered) { GetListInfo()->SetNumbered_(numbered); }

void ParagraphStyle1::SetNumber_(uint32_t number) { GetListInfo()->SetNumber_(number); }

void ParagraphStyle1::SetIndentLevel_(uint32_t level) { GetListInfo()->SetIndentLevel_(level); }

// The test is on the own member, not on the resolved margins, so a style that only inherits
// margins gets a new object instead of the inherited one. From then on GetMarginInfo answers with
// the new object, and no inherited values are copied into it here.
MarginInfo* ParagraphStyle1::GetOrCreateMarginInfo() {
    if (!m_pMarginInfo) {
        // The bit is set only when the object is made, so an object must never be left in place
        // with its bit cleared.
        m_wMask_ |= kMarginInfoBit;
        m_pMarginInfo = make<MarginInfo>(this);
        if (GetOwner_()) m_pMarginInfo->SetupParagraphDefaults();
    }
    return m_pMarginInfo.get();
}

// Line spacing, tabs and borders are made alike and, unlike margins, get no paragraph defaults
// here, whether or not the style has an owner.
LineSpacing* ParagraphStyle1::GetOrCreateLineSpacing() {
    if (!m_pLineSpacing) {
        m_wMask_ |= kLineSpacingBit;
        m_pLineSpacing = make<LineSpacing>(this);
    }
    return m_pLineSpacing.get();
}

TabInfo* ParagraphStyle1::GetOrCreateTabInfo() {
    if (!m_pTabInfo) {
        m_wMask_ |= kTabInfoBit;
        m_pTabInfo = make<TabInfo>(this);
    }
    return m_pTabInfo.get();
}

BorderInfo* ParagraphStyle1::GetOrCreateBorderInfo() {
    if (!m_pBorderInfo) {
        m_wMask_ |= kBorderInfoBit;
        m_pBorderInfo = make<BorderInfo>(this);
    }
    return m_pBorderInfo.get();
}

// This style's own field is not touched here; the change reaches the paragraph only through the
// document. The partial style has just the alignment bit set, so the edit names no other masked
// property.
void ParagraphStyle1::SetAlignment(int32_t alignment) {
    auto partial = make<ParagraphStyle1>();
    partial->SetAlignment_(alignment);
    applyPartialStyleToOwningParagraph(this, partial);
}

void ParagraphStyle1::SetFirstLineOffset(double inches) {
    auto partial = make<ParagraphStyle1>();
    partial->SetFirstLineOffset_(inches);
    applyPartialStyleToOwningParagraph(this, partial);
}

void ParagraphStyle1::SetList(bool list) {
    auto partial = make<ParagraphStyle1>();
    // An explicit false is stored too, which differs from leaving the flag unset: it can switch
    // off a list that would otherwise be inherited.
    partial->SetList_(list);
    applyPartialStyleToOwningParagraph(this, partial);
}

void ParagraphStyle1::applyPartialStyleToOwningParagraph(const InfoBase* info, ParagraphStyle1* partial) {
    auto* paragraph = cast<Paragraph1>(info ? info->GetOwningObject() : nullptr);
    Document1* document = paragraph ? paragraph->GetDocument() : nullptr;
    // Past this check info cannot be null, since without it there is no paragraph and so no
    // document.
    if (!document || !partial) return;
    // The previous setting is kept and put back afterwards, so an edit made inside another one
    // does not end the outer one's permission.
    const bool previous = info->SetInternalCallsAllowed(true);
    handPartialParagraphStyleToDocument(document, paragraph, partial);
    info->SetInternalCallsAllowed(previous);
}

void ParagraphStyle1::restoreFromSnapshot(const ParagraphStyle1* snapshot) {
    // Restoring from itself would clear the very values that are to be copied, so it must stop
    // here.
    if (!snapshot || snapshot == this) return;
    Object* owner = GetOwner_();
    // Owner and parent are held across the copy and set again afterwards, whatever the base part
    // of setContent does with them. The reference also keeps the parent alive meanwhile.
    Ref<InfoBase> parent = m_pParentInfo;
    // A sub-object left behind without its bit would be unseen, yet GetOrCreate would hand it out
    // again without setting the bit: what the snapshot does not hold goes.
    m_pMarginInfo.reset();
    m_pLineSpacing.reset();
    m_pTabInfo.reset();
    m_pBorderInfo.reset();
    // The list info has no bit, and setContent leaves the target's alone when the source has none;
    // without this reset, a paragraph made into a list after the snapshot would stay one.
    m_pListInfo.reset();
    // setContent writes most plain values only where the snapshot's bit is set, so the rest must
    // return to their defaults first. If a paragraph was centred after a snapshot without
    // alignment, GetAlignment_ would otherwise still give 1 instead of 0.
    m_firstLineOffset = 0;
    m_bNoSpaceWhenAdjacentSameStyle = false;
    m_bPageBreakBefore = false;
    m_bKeepWithNext = false;
    m_bKeepTogether = false;
    m_position.reset();
    m_bWidowControl = true;
    m_bSnapToGrid = true;
    m_eAlignment = kAlignLeft;
    m_colBackground = 0xFFFFFF00;
    snapshot->setContent(this);
    SetOwner_(owner);
    SetParentInfo(parent.get());
    if (m_pListInfo) {
        auto* parentStyle = cast<ParagraphStyle1>(parent.get());
        // The copied list info is tied to the list info of the parent kept above, so flags it does
        // not hold are looked up there. Without a parent style the link is cleared.
        m_pListInfo->SetParentInfo(parentStyle ? parentStyle->GetListInfo() : nullptr);
    }
}

Ref<InfoBase> ParagraphStyle1::copy() const {
    // The copy is made with the same owner, but the paragraph or named style does not thereby hold
    // it. Its sub-objects are owned by the copy, not by this style.
    auto style = make<ParagraphStyle1>(m_pOwner_.get());
    setContent(style);
    return style;
}

void ParagraphStyle1::setContent(InfoBase* target) const {
    // Runs before the type check, so a target of another kind still gets the shared base part.
    FormatStyleBase::setContent(target);
    ParagraphStyle1* style = cast<ParagraphStyle1>(target);
    if (!style || style == this) return;
    // Both tests are needed: the bit says whether the object counts, and the copying helper reads
    // through the pointer without checking it. When either fails, the target keeps the margins it
    // had.
    if ((m_wMask_ & kMarginInfoBit) && m_pMarginInfo)
        style->m_pMarginInfo = paragraphStylePartCopy(m_pMarginInfo.get(), style);
    if ((m_wMask_ & kLineSpacingBit) && m_pLineSpacing) {
        style->m_pLineSpacing = paragraphStylePartCopy(m_pLineSpacing.get(), style);
    }
    if ((m_wMask_ & kTabInfoBit) && m_pTabInfo) style->m_pTabInfo = paragraphStylePartCopy(m_pTabInfo.get(), style);
    if ((m_wMask_ & kBorderInfoBit) && m_pBorderInfo)
        style->m_pBorderInfo = paragraphStylePartCopy(m_pBorderInfo.get(), style);
    if (m_wMask_ & kFirstLineOffsetBit) style->m_firstLineOffset = m_firstLineOffset;
    if (m_wMask_ & kNoSpaceWhenAdjacentSameStyleBit)
        style->m_bNoSpaceWhenAdjacentSameStyle = m_bNoSpaceWhenAdjacentSameStyle;
    if (m_wMask_ & kPageBreakBeforeBit) style->m_bPageBreakBefore = m_bPageBreakBefore;
    // The keeps, the position, widow control and the line grid are copied without asking the mask,
    // so they overwrite the target even when the source never set them. A source with widow
    // control at its default of true turns it on again in a target where it was off.
    style->m_bKeepWithNext = m_bKeepWithNext;
    style->m_bKeepTogether = m_bKeepTogether;
    style->m_position = m_position;
    style->m_bWidowControl = m_bWidowControl;
    style->m_bSnapToGrid = m_bSnapToGrid;
    if (m_wMask_ & kAlignmentBit) style->m_eAlignment = m_eAlignment;
    if (m_wMask_ & kBackgroundColorBit) style->m_colBackground = m_colBackground;
    // Presence stands in for a bit here: a source that never made a list info leaves the target's
    // list untouched, which is why restoreFromSnapshot clears it beforehand.
    if (m_pListInfo) style->m_pListInfo = paragraphStylePartCopy(m_pListInfo.get(), style);
}

}  // namespace tsr
