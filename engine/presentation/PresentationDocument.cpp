/*
 * Keeps a presentation's lists of masters and slides, and carries each slide edit through to the
 * file structure the slide came from. An edit of the slide list changes the model, then either the
 * binary records (when the slide, or for a new slide its master, has a container) or the XML
 * package, and marks the document changed. Lookups go through two small templates shared by both
 * lists. The lists hold the references, so the raw pointers handed out last as long as the page
 * stays listed.
 */
#include "engine/presentation/PresentationDocument.h"

#include <algorithm>

#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/pptx/PPTXDocument.h"
#include "engine/formats/pptx/PPTXPresentation.h"
#include "engine/formats/pptx/PPTXSlideBase.h"
#include "engine/presentation/SlideBase.h"

namespace tsr {

namespace {

// Compares by identity, so an equal copy of a page is not found.
template <class Page>
int32_t presentationPageIndex(const std::vector<Ref<Page>>& pages, const SlideBase* page) {
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i].get() == page) return static_cast<int32_t>(i);
    return -1;
}

// An index past the end gives null, and so does a -1 from the index lookup passed on here, since
// it turns into the largest uint32_t.
template <class Page>
Page* presentationPageAt(const std::vector<Ref<Page>>& pages, uint32_t index) {
    return index < pages.size() ? pages[index].get() : nullptr;
}

}  // namespace

PresentationDocument::PresentationDocument() = default;

// Cleared by hand because members are destroyed in reverse order of declaration, which would
// release the file structures, declared last, ahead of the pages.
PresentationDocument::~PresentationDocument() {
    // The pages go before the file structures they point into.
    m_pMasterSlides.clear();
    m_pSlides_.clear();
    m_pFollowedLayouts_.clear();
    m_pPPTInfo = nullptr;
    m_pPPTXDocument = nullptr;
    m_pDefaultBackground = nullptr;
}

MasterSlide* PresentationDocument::CreateMasterSlide() {
    auto master = make<MasterSlide>(this);
    AddMasterSlide(master.get());
    return master.get();
}

LayoutSlide* PresentationDocument::CreateLayoutSlide() {
    auto layout = make<LayoutSlide>(this);
    AddMasterSlide(layout.get());
    return layout.get();
}

// Unlike CreateMasterSlide this does not mark the document changed, so a reader can build the list
// without leaving a freshly opened document dirty.
MasterSlide* PresentationDocument::NewMasterSlide() {
    auto master = make<MasterSlide>(this);
    m_pMasterSlides.push_back(master);
    return master.get();
}

Ref<LayoutSlide> PresentationDocument::NewLayoutSlide() { return make<LayoutSlide>(this); }

void PresentationDocument::AddMasterSlide(MasterSlideBase* master) {
    m_pMasterSlides.push_back(master);
    SetDirty();
}

void PresentationDocument::DeleteMasterSlide(MasterSlideBase* master) {
    // A master that is not in the list removes nothing, yet the document is still marked changed.
    const int32_t index = FindMasterSlideIndex(master);
    if (index >= 0) m_pMasterSlides.erase(m_pMasterSlides.begin() + index);
    SetDirty();
}

// The master decides where the slide is written: one with a record container leads to a new slide
// record, otherwise the package, if there is one, gets a new part. With neither, the slide lives
// in the model alone.
Slide* PresentationDocument::CreateSlide(uint32_t index, SlideBase* master) {
    auto slide = make<Slide>(this);
    if (!master) master = FindMasterSlideByIndex(0);
    slide->m_pMasterSlide = master;
    // Clamped before the insert and reused for the file structures, so the model and the file
    // agree on the place: with 3 slides, an index of 10 becomes 3 in both.
    index = std::min(index, GetSlideCount());
    m_pSlides_.insert(m_pSlides_.begin() + index, slide);
    if (master && master->m_pContainer) {
        slide->m_pContainer = PPTHelper::AddEmptySlide(m_pPPTInfo.get(), master->m_pContainer, slide.get());
        // The new record comes last among the slide records: it takes the slide's place there too.
        if (slide->m_pContainer) PPTHelper::MoveSlide(slide->m_pContainer, index, m_pPPTInfo.get());
    } else if (m_pPPTXDocument && m_pPPTXDocument->m_pPPTXPresentation) {
        slide->m_pPPTXSlideBase = m_pPPTXDocument->m_pPPTXPresentation->NewSlide(index);
    }
    SetDirty();
    return slide.get();
}

Slide* PresentationDocument::CloneSlide(Slide* source, uint32_t index) {
    SlideBase* master = source->GetMasterSlide();
    // Checked before anything is created, so a refusal leaves the document as it was. A source
    // without a master passes, and CreateSlide then falls back to the first master.
    if (master && !cast<MasterSlideBase>(master)) return nullptr;
    Slide* slide = CreateSlide(index, master);
    source->Copy(slide);
    return slide;
}

Ref<Slide> PresentationDocument::ShallowCloneSlide(Slide* source) {
    auto slide = make<Slide>(this);
    slide->m_pMasterSlide = source->GetMasterSlide();
    source->Copy(slide.get());
    return slide;
}

Slide* PresentationDocument::NewSlide() {
    auto slide = make<Slide>(this);
    m_pSlides_.push_back(slide);
    return slide.get();
}

// The file structure is edited first, while the list still holds the slide: the erase may drop the
// last reference to it.
void PresentationDocument::DeleteSlide(uint32_t index) {
    Slide* slide = FindSlideByIndex(index);
    if (!slide) return;
    if (slide->m_pContainer) {
        PPTHelper::DeleteSlide(slide->m_pContainer, m_pPPTInfo.get());
    } else if (PPTXSlideBase* part = slide->m_pPPTXSlideBase) {
        if (part->m_pPPTXPresentation) part->m_pPPTXPresentation->DeleteSlide(part);
    }
    m_pSlides_.erase(m_pSlides_.begin() + index);
    SetDirty();
}

bool PresentationDocument::MoveSlide(uint32_t from, uint32_t to) {
    const uint32_t count = GetSlideCount();
    if (from >= count || to > count) return false;
    if (to == from) return true;
    // The local reference keeps the slide alive between the erase and the insert.
    Ref<Slide> slide = std::move(m_pSlides_[from]);
    m_pSlides_.erase(m_pSlides_.begin() + from);
    // The file structures take the position as it stood before the move.
    if (slide->m_pContainer) {
        PPTHelper::MoveSlide(slide->m_pContainer, to, m_pPPTInfo.get());
    } else if (slide->m_pPPTXSlideBase && m_pPPTXDocument && m_pPPTXDocument->m_pPPTXPresentation) {
        m_pPPTXDocument->m_pPPTXPresentation->MoveSlide(slide->m_pPPTXSlideBase, to);
    }
    // Taking the slide out shifted everything after it down by one. With A B C D, from 0 and to 3,
    // the erase leaves B C D and "to" becomes 2, giving B C A D: A stands before D, as asked. The
    // file structures were given the 3.
    if (to > from) --to;
    m_pSlides_.insert(m_pSlides_.begin() + to, std::move(slide));
    SetDirty();
    return true;
}

TessaryFillStyle* PresentationDocument::GetDefaultBackground() const { return m_pDefaultBackground.get(); }

// Only stores the background; the document is not marked changed.
void PresentationDocument::SetDefaultBackground_(TessaryFillStyle* background) { m_pDefaultBackground = background; }

Slide* PresentationDocument::FindSlideByIndex(uint32_t index) const { return presentationPageAt(m_pSlides_, index); }

MasterSlideBase* PresentationDocument::FindMasterSlideByIndex(uint32_t index) const {
    return presentationPageAt(m_pMasterSlides, index);
}

int32_t PresentationDocument::FindSlideIndex(const SlideBase* slide) const {
    return presentationPageIndex(m_pSlides_, slide);
}

int32_t PresentationDocument::FindMasterSlideIndex(const SlideBase* master) const {
    return presentationPageIndex(m_pMasterSlides, master);
}

void PresentationDocument::Output() {
    for (const auto& slide : m_pSlides_) slide->Output_(0);
}

}  // namespace tsr
