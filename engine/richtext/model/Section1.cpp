/*
 * Gives a section its closing mark, its page setup and six header and footer slots, and settles
 * which header or footer a page shows. Reads by kind go through one slot lookup, and a page's slot
 * is chosen first, with links to earlier sections followed only afterwards. Paper and margins come
 * either from the section itself or, as a temporary copy, from the document content above it. Much
 * here depends on the section's place among its siblings: the mark, the following section and the
 * inheritance of headers all change when sections are added or removed.
 */
#include "engine/richtext/model/Section1.h"

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/PaperInfo.h"

namespace tsr {

// The holder exists from the start and is only re-pointed later, so the DOCX accessors use it
// without a null check.
Section1::Section1() : m_pDOCXParagraphRef_(make<ObjectRef>()) {}

Section1::~Section1() = default;

// Only an empty section makes its paragraph, and only then is it asked whether it is the last
// (a search of its parent's children): every lookup by offset in a long section counts its
// children, and a section that has some needs neither.
uint32_t Section1::GetObjectCount() {
    if (childCount() == 0) EnsureHasAParagraphEx(IsLastObjectInParent());
    return BaseChildObject1::GetObjectCount();
}

BaseChildObject1* Section1::GetObject(uint32_t index) {
    if (childCount() == 0) EnsureHasAParagraphEx(IsLastObjectInParent());
    return BaseChildObject1::GetObject(index);
}

// Children of 5 and 3 glyphs make 9 in a section that another follows, and 8 in the last one,
// which has no mark.
uint32_t Section1::DoGetGlyphLength() { return sumOfChildGlyphLengths() + sectionMarkLength(); }

uint32_t Section1::GetDOCLength() {
    // The length is summed once and then kept, including whether the section had a mark at that
    // moment. The flag has to be cleared when the children change or when the section becomes, or
    // stops being, the last.
    if (!m_bDOCLengthLoaded) {
        m_cpDOCLength = sumOfChildDOCLengths() + sectionMarkLength();
        m_bDOCLengthLoaded = true;
    }
    return m_cpDOCLength;
}

char16_t Section1::GetCharacterAtOffset(uint32_t t) {
    // Only a section mark answers for the section: the last section's last glyph belongs to its
    // last child (a row of a closing table answers its row mark).
    const uint32_t after = GetGlyphAfterOffset();
    // The test for after > 0 comes first because the subtraction is unsigned and would wrap at 0.
    // With an after offset of 12, t = 11 and anything above give the mark, while 10 goes on to the
    // children.
    if (sectionMarkLength() && after > 0 && t >= after - 1) return 0x0D;
    return BaseChildObject1::GetCharacterAtOffset(t);
}

DOCXParagraph* Section1::GetDOCXParagraph() const { return cast<DOCXParagraph>(m_pDOCXParagraphRef_->Object()); }

void Section1::SetDOCXParagraph(DOCXParagraph* paragraph) {
    // The holder is pointed at the paragraph before it is registered, and it is the holder that
    // the package learns of. A null paragraph empties the holder and registers nothing.
    m_pDOCXParagraphRef_->SetRef(Ref<Object>(paragraph));
    if (!paragraph) return;
    Document1* document = GetDocument();
    if (DOCXDocument* docx = document ? document->GetDOCXDocument() : nullptr)
        docx->RegisterObject(m_pDOCXParagraphRef_);
}

Ref<Object> Section1::GetLowLevelCookie() { return Ref<Object>(GetDOCXParagraph()); }

// Hands out the address of the slot, so callers can read, fill or empty it through one mapping.
// Null for an unknown kind has to be checked before use.
Ref<HeaderFooter1>* Section1::headerFooterSlot(uint32_t kind) {
    switch (kind) {
        case kEvenHeaderKind: return &m_pEvenHeader;
        case kDefaultHeaderKind: return &m_pDefaultHeader;
        case kEvenFooterKind: return &m_pEvenFooter;
        case kDefaultFooterKind: return &m_pDefaultFooter;
        case kFirstHeaderKind: return &m_pFirstHeader;
        case kFirstFooterKind: return &m_pFirstFooter;
        default: return nullptr;
    }
}

HeaderFooter1* Section1::GetHeaderFooter(uint32_t kind) const {
    // The cast only lets the const reader share the mapping above; nothing is changed through it.
    Ref<HeaderFooter1>* slot = const_cast<Section1*>(this)->headerFooterSlot(kind);
    return slot ? slot->get() : nullptr;
}

uint32_t Section1::GetHeaderFooterKind(const HeaderFooter1* headerFooter) const {
    // A null argument skips the loop, as it would otherwise match the first empty slot and be
    // reported as that kind.
    for (uint32_t kind = 0; headerFooter && kind < kHeaderFooterKindCount; ++kind) {
        if (GetHeaderFooter(kind) == headerFooter) return kind;
    }
    return kHeaderFooterKindCount;
}

HeaderFooter1* Section1::pageHeaderFooter(uint32_t page, uint32_t pageInSection, bool footer) {
    HeaderFooter1* chosen;
    auto* content = cast<DocumentContent>(GetParent());
    // The first-page slot wins over the odd and even choice, and when it is empty the page shows
    // nothing. Otherwise, page index 3 (the fourth page) has its low bit set and takes the even
    // slot, provided that slot is filled and the content distinguishes odd and even pages; if not,
    // it takes the default slot.
    if (pageInSection == 0 && m_bDifferentFirstPage) {
        chosen = footer ? m_pFirstFooter.get() : m_pFirstHeader.get();
    } else if (HeaderFooter1* even = footer ? m_pEvenFooter.get() : m_pEvenHeader.get();
               (page & 1) && even && content && content->m_bDifferentOddEvenHeaders) {
        chosen = even;
    } else {
        chosen = footer ? m_pDefaultFooter.get() : m_pDefaultHeader.get();
    }
    return chosen ? chosen->GetHeaderFooterToUse() : nullptr;
}

HeaderFooter1* Section1::GetPageHeader(uint32_t page, uint32_t pageInSection) {
    return pageHeaderFooter(page, pageInSection, false);
}

HeaderFooter1* Section1::GetPageFooter(uint32_t page, uint32_t pageInSection) {
    return pageHeaderFooter(page, pageInSection, true);
}

PaperInfo* Section1::GetOrCreatePaperInfo() {
    // Once made, the section's own paper is what GetPaperInfo returns, so the document's default
    // no longer applies to this section.
    if (!m_pPaperInfo) m_pPaperInfo = make<PaperInfo>(this);
    return m_pPaperInfo.get();
}

MarginInfo* Section1::GetOrCreateMarginInfo() {
    if (!m_pMarginInfo) m_pMarginInfo = newPageDefaultMarginInfo(this);
    return m_pMarginInfo.get();
}

namespace {

// The own info, or else a copy of the content's default that the section owns but does not keep.
template <class Info, class MakeDefault>
Ref<Info> sectionInfoOrDefaultCopy(Section1* section, Info* own, MakeDefault makeDefault) {
    // The own info is returned itself, so changes to it reach the section. Changes to the copy
    // made below are lost unless the caller hands it back through SetPaperInfo_ or SetMarginInfo_.
    if (own) return Ref<Info>(own);
    auto* content = cast<DocumentContent>(section->GetParent());
    if (!content) return nullptr;
    // The previous setting is put back afterwards rather than false, so a caller that had already
    // allowed internal calls keeps that permission.
    const bool allowed = section->SetInternalCallsAllowed(true);
    Ref<Info> result = cast<Info>(makeDefault(content)->copy());
    section->SetInternalCallsAllowed(allowed);
    if (result) result->SetOwner_(section);
    return result;
}

}  // namespace

Ref<PaperInfo> Section1::GetPaperInfo() {
    return sectionInfoOrDefaultCopy(this, m_pPaperInfo.get(),
                                    [](DocumentContent* content) { return content->GetOrCreateDefaultPaperInfo(); });
}

Ref<MarginInfo> Section1::GetMarginInfo() {
    return sectionInfoOrDefaultCopy(this, m_pMarginInfo.get(),
                                    [](DocumentContent* content) { return content->GetOrCreateDefaultMarginInfo(); });
}

void Section1::SetPaperInfo_(PaperInfo* paper) {
    if (paper != m_pPaperInfo.get()) m_pPaperInfo = paper;
}

void Section1::SetMarginInfo_(MarginInfo* margins) {
    if (margins != m_pMarginInfo.get()) m_pMarginInfo = margins;
}

// The new header or footer gets this section as its parent, which the search for its kind and for
// earlier sections starts from. It has no link, so it shows its own content.
HeaderFooter1* Section1::getOrCreateHeaderFooterInSlot(Ref<HeaderFooter1>& slot) {
    if (!slot) slot = make<HeaderFooter1>(this);
    return slot.get();
}

HeaderFooter1* Section1::GetOrCreateFirstHeader() { return getOrCreateHeaderFooterInSlot(m_pFirstHeader); }
HeaderFooter1* Section1::GetOrCreateFirstFooter() { return getOrCreateHeaderFooterInSlot(m_pFirstFooter); }
HeaderFooter1* Section1::GetOrCreateDefaultHeader() { return getOrCreateHeaderFooterInSlot(m_pDefaultHeader); }
HeaderFooter1* Section1::GetOrCreateDefaultFooter() { return getOrCreateHeaderFooterInSlot(m_pDefaultFooter); }
HeaderFooter1* Section1::GetOrCreateEvenHeader() { return getOrCreateHeaderFooterInSlot(m_pEvenHeader); }
HeaderFooter1* Section1::GetOrCreateEvenFooter() { return getOrCreateHeaderFooterInSlot(m_pEvenFooter); }

HeaderFooter1* Section1::GetOrCreateHeaderFooter(uint32_t kind) {
    Ref<HeaderFooter1>* slot = headerFooterSlot(kind);
    return slot ? getOrCreateHeaderFooterInSlot(*slot) : nullptr;
}

Section1* Section1::GetNextSection() { return cast<Section1>(GetNextPeerObject()); }

void Section1::DoOutput(uint32_t level, uint32_t flags) {
    if (flags & 0x200) return;
    BaseChildObject1::DoOutput(level, flags);
}

Ref<BaseChildObject1> Section1::copyObject() { return make<Section1>(); }

// Fills the target from this section: the container part, the page setup, then the six slots. A
// slot that is empty here is emptied in the target too.
void Section1::Copy_(BaseChildObject1* target, const CopyParams* params) {
    BaseChildObject1::Copy_(target, params);
    auto* copy = cast<Section1>(target);
    if (!copy) return;
    CopyPageSetup_(copy);
    for (uint32_t kind : {kDefaultHeaderKind, kDefaultFooterKind, kFirstHeaderKind, kFirstFooterKind, kEvenHeaderKind,
                          kEvenFooterKind}) {
        HeaderFooter1* source = GetHeaderFooter(kind);
        Ref<HeaderFooter1>* slot = copy->headerFooterSlot(kind);
        *slot = source ? cast<HeaderFooter1>(source->copy(params)) : nullptr;
        // HeaderFooter1::copyObject puts the copy under the source's section, so it has to be
        // moved to the new one. Otherwise its kind and its inheritance would be looked up in the
        // wrong section.
        if (*slot) (*slot)->SetParent(copy);
    }
}

void Section1::CopyPageSetup_(Section1* target) const {
    // Copying onto itself would replace the section's own paper and margins with copies, leaving
    // pointers to the old objects behind.
    if (!target || target == this) return;
    target->m_pPaperInfo = copyInfoOwnedBy(m_pPaperInfo.get(), target);
    target->m_pMarginInfo = copyInfoOwnedBy(m_pMarginInfo.get(), target);
    target->m_gutterMargin = m_gutterMargin;
    target->m_headerDistance = m_headerDistance;
    target->m_footerDistance = m_footerDistance;
    target->m_breakType_ = m_breakType_;
    target->m_uiColumns = m_uiColumns;
    target->m_columnSpacing = m_columnSpacing;
    target->m_bPageNumberRestart = m_bPageNumberRestart;
    target->m_uiPageNumber = m_uiPageNumber;
    target->m_pageNumberFormat = m_pageNumberFormat;
    target->m_bShowEndNotes = m_bShowEndNotes;
    target->m_lineGridPitch = m_lineGridPitch;
}

Ref<BaseChildObject1> Section1::newPlaceholderImpl() { return make<Section1Placeholder>(); }

HeaderFooter1* HeaderFooter1::GetHeaderFooterToUse() {
    // Each step goes to an earlier section, so the walk ends within the section count; the bound
    // only guards against a tree the model would never build.
    auto* section = cast<Section1>(GetParent());
    BaseChildObject1* content = section ? section->GetParent() : nullptr;
    // A header outside any content gets a bound of 1, so at most one link is followed. In a
    // content of three sections the bound is 4, more than the two steps a chain from the last
    // section to the first can take.
    const uint32_t bound = content ? content->GetObjectCount() + 1 : 1;
    HeaderFooter1* current = this;
    for (uint32_t step = 0; step < bound; ++step) {
        HeaderFooter1* next = current->liveInheritTarget();
        if (!next) break;
        current = next;
    }
    return current;
}

void HeaderFooter1::SetInheritFrom(HeaderFooter1* from) {
    m_pInheritFrom = from;
    // The flag outlives the target: a weak reference that no longer locks looks the same as one
    // never set, and only the flag tells a lost link, which is resolved anew, from no link at all.
    m_bHasInheritLink = from != nullptr;
}

HeaderFooter1* HeaderFooter1::liveInheritTarget() {
    if (!m_bHasInheritLink) return nullptr;
    auto* section = cast<Section1>(GetParent());
    BaseChildObject1* content = section ? section->GetParent() : nullptr;
    const uint32_t kind = section ? section->GetHeaderFooterKind(this) : Section1::kHeaderFooterKindCount;
    const int32_t index = content ? content->GetObjectIndex(section) : -1;
    // Without a place in a content or a slot in its section, there are no earlier sections to
    // compare with, so the stored target is returned as it is, or null when it is gone.
    if (index < 0 || kind == Section1::kHeaderFooterKindCount) return GetInheritFrom();
    Ref<HeaderFooter1> target = m_pInheritFrom.lock();
    if (target) {
        auto* targetSection = cast<Section1>(target->GetParent());
        const int32_t targetIndex = targetSection ? content->GetObjectIndex(targetSection) : -1;
        // Requiring a smaller index makes every step of the walk move towards the first section,
        // so links cannot form a circle.
        if (targetIndex >= 0 && targetIndex < index) return target.get();
    }
    // Sections whose slot is empty are passed over. If the linked section at index 2 was removed,
    // a header that stood at index 3 now stands at 2 and tries 1, then 0.
    for (int32_t i = index - 1; i >= 0; --i) {
        auto* earlier = cast<Section1>(content->GetObjectEx(static_cast<uint32_t>(i)));
        if (HeaderFooter1* slot = earlier ? earlier->GetHeaderFooter(kind) : nullptr) return slot;
    }
    return nullptr;
}

uint32_t HeaderFooter1::GetDOCOffset() {
    // With a start of 40 and a header story at 1200 the result is 1240. If the main text then
    // grows by 10 characters, the next call gives 1250 and resets the children. Without a kept DOC
    // file the start offset stands alone.
    uint32_t cp = m_cpStartOffset;
    if (Document1* document = GetDocument()) {
        if (DOCDocument* doc = document->m_pDOCDocument.get()) cp += doc->GetHeaderDocumentOffset();
    }
    // The paragraphs inside keep offsets summed from this one: they go when the story moved.
    if (m_bDOCOffsetLoaded && cp != m_cpDOCOffset) {
        for (uint32_t i = 0; i < childCount(); ++i) {
            if (BaseChildObject1* child = childAtIndex(i)) child->ResetOffset();
        }
    }
    m_cpDOCOffset = cp;
    m_bDOCOffsetLoaded = true;
    return cp;
}

Ref<BaseChildObject1> HeaderFooter1::copyObject() {
    auto copy = make<HeaderFooter1>();
    // The parent is set at once so that the copy can reach a section even before Copy_ assigns it
    // to another one.
    copy->SetParent(GetParent());
    return copy;
}

}  // namespace tsr
