#include "app/wordprocessor/layout/DocumentInfo.h"

#include <algorithm>

#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Section1.h"
#include "platform/text/TextFont.h"

namespace tsr {

DocumentInfo::DocumentInfo(Document1* document, float pixelsPerLogicalUnit)
    : _document(document), m_userCoordLogicalUnitRatio(pixelsPerLogicalUnit) {
    if (_document) {
        _mInsertionPoint = _document->newOffsetPosition(0);
        selectionRange = _document->newRange(0, 0);
        _document->AddWatcher(this);
    }
}

DocumentInfo::~DocumentInfo() {
    if (_document) _document->RemoveWatcher(this);
    // Pages first: their records point at the section infos and at this record. A page a view
    // still holds must not report to it afterwards.
    for (const Ref<CoreTextPageInfo>& page : _pageInfos) page->forgetParent();
    _pageInfos.clear();
    _sectionInfos.clear();
}

Document1* DocumentInfo::GetDocument() const {
    return m_bShowFinalDocument ? _document.get() : m_pOriginalDocument.get();
}

void DocumentInfo::SetShowFinalDocument(bool showFinal) {
    if (showFinal == m_bShowFinalDocument) return;
    m_bShowFinalDocument = showFinal;
    if (showFinal) m_pOriginalDocument = nullptr;
    else if (_document) m_pOriginalDocument = _document->GetOriginalDocument();
}

double DocumentInfo::proportionateScreenWidth(double length) {
    if (_pageInfos.empty()) return 0.0;
    return _pageInfos.front()->proportionateScreenWidth(length, m_fLogScreenWidth);
}

uint32_t DocumentInfo::GetTrackChangeAuthorIndex(const String* author) {
    const auto count = uint32_t(trackChangeAuthors.size());
    if (!author) return count;
    auto [entry, added] = trackChangeAuthors.try_emplace(std::u16string(author->view()), count);
    return entry->second;
}

CoreTextPageInfo* DocumentInfo::newEmptyPageInfo() {
    Ref<CoreTextPageInfo> page = CoreTextPageInfo::initWithDocumentInfo(this);
    // The list may have been cut below the count (a caller dropping pages from the end): the new
    // page, not laid out, stops it.
    _pagesWithKnownEnds = std::min(_pagesWithKnownEnds, _pageInfos.size());
    _pageInfos.push_back(page);
    return page.get();
}

void DocumentInfo::pageEndMayBeLost(const CoreTextPageInfo* page) {
    const int32_t n = page ? page->pageNumber() : 0;
    // A page whose number does not say its place (one dropped from the list, or not yet
    // numbered) stops the count at the first page: the look-up asks them all again once.
    const size_t at = n >= 0 && size_t(n) < _pageInfos.size() && _pageInfos[size_t(n)].get() == page ? size_t(n) : 0;
    _pagesWithKnownEnds = std::min(_pagesWithKnownEnds, at);
}

SectionInfo* DocumentInfo::AddSectionInfoFromSection(Section1* section) {
    Ref<SectionInfo> info = SectionInfo::initWithSection(section);
    _sectionInfos.push_back(info);
    return info.get();
}

SectionInfo* DocumentInfo::FindSectionInfoFromSection(const Section1* section) const {
    for (const Ref<SectionInfo>& info : _sectionInfos)
        if (info->section() == section) return info.get();
    return nullptr;
}

SectionInfo* DocumentInfo::GetOrCreateSectionInfoFromSection(Section1* section) {
    if (SectionInfo* found = FindSectionInfoFromSection(section)) return found;
    return AddSectionInfoFromSection(section);
}

Section1* DocumentInfo::GetFirstSection() const {
    if (!_document || _document->GetSectionCount() == 0) return nullptr;
    return _document->GetSection(0);
}

void DocumentInfo::noteLayoutLeftOut(std::string what) {
    if (std::find(_layoutLeftOut.begin(), _layoutLeftOut.end(), what) == _layoutLeftOut.end())
        _layoutLeftOut.push_back(std::move(what));
}

CoreTextPageInfo* DocumentInfo::GetPageInfo(int n, bool mustBeLaidOut) {
    CoreTextPageInfo* page = n >= 0 && n < GetPageCount() ? _pageInfos[size_t(n)].get() : nullptr;
    if (page && (!mustBeLaidOut || page->IsSetup())) return page;
    return DocumentLayoutHelper::EnsurePageSetup(n, this);
}

CoreTextPageInfo* DocumentInfo::GetPageContainingDocumentPosition(const DocumentPosition* position,
                                                                  bool favourEarlierPage) {
    if (!position) return nullptr;
    const auto holds = [&](CoreTextPageInfo* page) {
        ColumnContinuationObject* continuation = page->pageContinuationInfo();
        DocumentPosition* last = continuation ? continuation->GetLastDocumentPosition() : nullptr;
        const int32_t c = last ? last->Compare(position) : 0;
        return c < 0 || page->lastPage() || (c == 0 && favourEarlierPage);
    };
    const auto endKnown = [](CoreTextPageInfo* page) {
        if (!page->IsSetup() || page->markedForDeletion()) return false;
        ColumnContinuationObject* continuation = page->pageContinuationInfo();
        return page->lastPage() || (continuation && continuation->GetLastDocumentPosition());
    };
    // The pages whose end is known come first (an edit forgets the layout from its page on), and
    // their ends only grow from page to page: the first of them that holds the position is found
    // by halving, so that a keystroke deep in a long document does not compare every page before
    // it. Each comparison asks the model for two offsets.
    // The page found last is tried first, as a run of keystrokes asks for the same page: it is the
    // page the halving would find where every page up to it has a known end, it holds the
    // position and the page before it does not. The pages counted as having known ends are not
    // asked again; only those after them are, up to the page found last, and only where it does
    // not answer, on to the first page without a known end.
    const size_t hint = _pageOfLastPosition;
    size_t known = std::min(_pagesWithKnownEnds, _pageInfos.size());
    while (known <= hint && known < _pageInfos.size() && endKnown(_pageInfos[known].get())) ++known;
    _pagesWithKnownEnds = known;
    if (known > hint && holds(_pageInfos[hint].get()) && (hint == 0 || !holds(_pageInfos[hint - 1].get())))
        return _pageInfos[hint].get();
    while (known < _pageInfos.size() && endKnown(_pageInfos[known].get())) ++known;
    _pagesWithKnownEnds = known;
    size_t low = 0, high = known;
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (holds(_pageInfos[middle].get())) high = middle;
        else low = middle + 1;
    }
    if (low < known) {
        _pageOfLastPosition = low;
        return _pageInfos[low].get();
    }
    // Beyond them each page is laid out before it is asked: a page whose layout an edit forgot has
    // no end to compare with, and passing over it would lay out new pages after the last one, to
    // the end of the document, looking for a position that page holds.
    for (int i = int(known);; ++i) {
        CoreTextPageInfo* page = DocumentLayoutHelper::EnsurePageSetup(i, this);
        if (!page || GetPageCount() <= i) break;
        if (holds(page)) {
            _pageOfLastPosition = size_t(i);
            return page;
        }
    }
    return _pageInfos.empty() ? nullptr : _pageInfos.back().get();
}

CoreTextPageInfo* DocumentInfo::FindPageInfoContainingTessaryObjectBase(const TessaryObjectBase* object) const {
    CoreTextPageInfo* found = nullptr;
    for (const Ref<CoreTextPageInfo>& page : _pageInfos)
        for (const Ref<FloatingItemInfo>& entry : page->floatingObjects()) {
            const ObjectAnchor* anchor = entry->anchor();
            const FloatingItem* item = anchor ? anchor->GetFloatingItem() : nullptr;
            if (object && item && item->GetGraphic() == object) found = page.get();
        }
    return found;
}

void DocumentInfo::InvalidateSpellErrorsFrom(const DocumentPosition* from, const DocumentPosition* to,
                                             CoreTextPageInfo* page) {
    if (page) page->InvalidateSpellErrorsFrom(from, to);
}

void DocumentInfo::setInsertionPoint(const DocumentPosition* position) {
    if (!position || !_mInsertionPoint) return;
    _mInsertionPoint->setContent(position);
    UpdateSelectionRangeFromInsertionPoint();
}

void DocumentInfo::SetSelectionRange(const DocumentRange* range) {
    if (!range || !selectionRange) return;
    selectionRange->setContent(range);
    // A range handed over end first (a handle dragged past the other) is the same stretch of
    // text: kept in order, as deleting, replacing and pasting over it read it from its start.
    if (range->GetStart() && range->GetEnd() && range->GetStart()->Compare(range->GetEnd()) < 0) {
        const Ref<DocumentRange> given = range->copy();
        selectionRange->SetStart(given->GetEnd());
        selectionRange->SetEnd(given->GetStart());
    }
    if (_mInsertionPoint) _mInsertionPoint->setContent(selectionRange->GetStart());
}

void DocumentInfo::CollapseSelectionRange() {
    if (!selectionRange || !_mInsertionPoint) return;
    _mInsertionPoint->setContent(selectionRange->GetStart());
    selectionRange->SetEnd(selectionRange->GetStart());
}

void DocumentInfo::UpdateSelectionRangeFromInsertionPoint() {
    if (!selectionRange || !_mInsertionPoint) return;
    selectionRange->SetStart(_mInsertionPoint.get());
    selectionRange->SetEnd(_mInsertionPoint.get());
}

void DocumentInfo::UpdateInsertionPointFromPointOnPage(const Point& point, const CoreTextPageInfo* page) {
    if (!page || !_mInsertionPoint) return;
    bool favourStart = false;
    DocumentLayoutHelper::UpdateDocumentPositionFromPointOnPage(_mInsertionPoint.get(), point, page, &favourStart);
    insertionPointFavoursStartOfLine = favourStart;
    UpdateSelectionRangeFromInsertionPoint();
    // Only a page's very last position is shared with the next page; anywhere else the earlier
    // page must not be favoured, or a tap at the top of a page would put the caret at the foot of
    // the one before.
    const DocumentPosition* end = page->GetEndingDocumentPosition(this);
    const bool atPageEnd = end && end->Compare(_mInsertionPoint.get()) == 0;
    insertionPointFavoursStartOfPage = atPageEnd;
    if (atPageEnd) insertionPointFavoursStartOfLine = false;
}

}  // namespace tsr
