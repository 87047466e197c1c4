#pragma once
// A slide, master or layout of a presentation, as far as the drawing objects on it need one: the
// presentation it belongs to, the records it was read from, and marking the presentation changed.
// The presentation model fills in the rest.
#include "platform/foundation/Object.h"

namespace tsr {

class OfficeArtFBSE;
class PresentationDocument;
class XMLTag;

class SlideBase : public Object {
public:
    // Out of line: the members' destructors need the complete blip-store entry type.
    explicit SlideBase(PresentationDocument* document);
    ~SlideBase() override;

    // Marks the owning presentation changed; nothing without one.
    virtual void SetDirty();

    PresentationDocument* m_pDocument;  // the presentation, not held
    Object* m_pContainer = nullptr;  // the kept binary slide record, not held
    Object* m_pNotesContainer = nullptr;  // the kept binary notes record, not held
    XMLTag* m_pPPTXSlideBase = nullptr;  // the kept XML slide, not held
    Ref<OfficeArtFBSE> m_pOfficeArtFBSE_;  // the blip-store entry of the background picture
};

// A slide of the presentation's slide list.
class Slide : public SlideBase {
public:
    using SlideBase::SlideBase;
};

// Masters and layouts: drawing objects on them are written back, but editing them marks nothing
// through the drawing objects.
class MasterSlideBase : public SlideBase {
public:
    using SlideBase::SlideBase;
};

}  // namespace tsr
