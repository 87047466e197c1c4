#include "engine/presentation/SlideBase.h"

#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"
#include "engine/presentation/PresentationDocument.h"

namespace tsr {

SlideBase::SlideBase(PresentationDocument* document) : m_pDocument(document) {}

SlideBase::~SlideBase() = default;

void SlideBase::SetDirty() {
    if (m_pDocument) m_pDocument->SetDirty();
}

}  // namespace tsr
