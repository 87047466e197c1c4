#pragma once
// A presentation: its masters and slides in order, the slide size in inches, the default
// background, and the file structures it was read with, into which every edit is written as it is
// made: the kept records of a binary slide show (whose write-back object the drawing objects on
// its slides also use) or the kept XML package.
//
// Loading operations (NewSlide, NewMasterSlide, NewLayoutSlide, the forms ending in an underscore)
// only store; editing operations change the model, write the change into the file structure of
// the slide concerned and mark the document changed. No edit records an undo step.
#include <cstdint>
#include <vector>

#include "engine/formats/ppt/PPTInfo.h"
#include "engine/foundation/OfficeDocument.h"

namespace tsr {

class LayoutSlide;
class MasterSlide;
class MasterSlideBase;
class PPTXDocument;
class SlideBase;
class Slide;
class TessaryFillStyle;

class PresentationDocument : public OfficeDocument {
public:
    PresentationDocument();
    ~PresentationDocument() override;

    std::vector<Ref<MasterSlideBase>>& GetMasterSlides() { return m_pMasterSlides; }
    std::vector<Ref<Slide>>& GetSlides() { return m_pSlides_; }

    MasterSlide* CreateMasterSlide();
    LayoutSlide* CreateLayoutSlide();
    MasterSlide* NewMasterSlide();
    // Entered in no list: the caller keeps it.
    Ref<LayoutSlide> NewLayoutSlide();
    void AddMasterSlide(MasterSlideBase* master);
    // Slides that follow the master keep following it; no file structure changes.
    void DeleteMasterSlide(MasterSlideBase* master);

    // At the index (the end when it is past it), following the master, else the first master
    // when there is one.
    Slide* CreateSlide(uint32_t index, SlideBase* master);
    // None when the source follows a page that is not a master or layout.
    Slide* CloneSlide(Slide* source, uint32_t index);
    // A copy that is in no list and no file structure, for the caller to keep; making it leaves
    // the document changed.
    Ref<Slide> ShallowCloneSlide(Slide* source);
    Slide* NewSlide();
    void SetSlideWidth_(double inches) { m_slideWidth = inches; }
    void SetSlideHeight_(double inches) { m_slideHeight = inches; }
    // Nothing for an index past the last slide.
    void DeleteSlide(uint32_t index);
    // "to" is a position in the list as it stands before the move (the count meaning the end):
    // the slide ends up before the slide that stood there. False, with nothing changed, for a
    // "from" past the last slide or a "to" past the end; moving a slide onto its own position is
    // no change.
    bool MoveSlide(uint32_t from, uint32_t to);
    // ---- the application's names for these operations (defined in Classes/TsrAdaptors.cpp)
    uint32_t slideCount() const;
    Slide* slideAtIndex(uint32_t index) const;
    MasterSlideBase* masterSlideAtIndex(uint32_t index) const;
    // The slide size rounded to a float; 0 for a size no float holds.
    float slideWidth() const;
    float slideHeight() const;
    bool isDirty() const;
    // clean must be true: false is reported as a programming error and then treated as true.
    void setClean(bool clean, bool clearLastChange);
    Slide* createSlide(uint32_t index, SlideBase* master);
    void deleteSlideAtIndex(uint32_t index);
    bool moveSlideFrom(uint32_t from, uint32_t to);
    uint32_t GetSlideCount() const { return static_cast<uint32_t>(m_pSlides_.size()); }
    uint32_t GetMasterSlideCount() const { return static_cast<uint32_t>(m_pMasterSlides.size()); }
    TessaryFillStyle* GetDefaultBackground() const;
    void SetDefaultBackground(TessaryFillStyle* background) { SetDefaultBackground_(background); }
    void SetDefaultBackground_(TessaryFillStyle* background);
    Slide* FindSlideByIndex(uint32_t index) const;
    MasterSlideBase* FindMasterSlideByIndex(uint32_t index) const;
    // By identity; -1 when absent.
    int32_t FindSlideIndex(const SlideBase* slide) const;
    int32_t FindMasterSlideIndex(const SlideBase* master) const;
    static void Test() {}
    void Output();

    std::vector<Ref<MasterSlideBase>> m_pMasterSlides;
    std::vector<Ref<Slide>> m_pSlides_;
    // Layouts that slides follow but that no master list shows (a slide show's title masters): held
    // here for the slides' master links alone.
    std::vector<Ref<LayoutSlide>> m_pFollowedLayouts_;
    double m_slideWidth = 10.0;
    double m_slideHeight = 7.5;
    Ref<TessaryFillStyle> m_pDefaultBackground;
    Ref<PPTInfo> m_pPPTInfo;
    Ref<PPTXDocument> m_pPPTXDocument;
};

}  // namespace tsr
