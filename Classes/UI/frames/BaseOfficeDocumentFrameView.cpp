#include "Classes/UI/frames/BaseOfficeDocumentFrameView.h"

#include "engine/drawing/objects/TessaryObjectBase.h"

namespace tsr {

BaseOfficeDocumentFrameView::BaseOfficeDocumentFrameView(const Rect& frame) : m_frame(frame) {}

BaseOfficeDocumentFrameView::~BaseOfficeDocumentFrameView() = default;

void BaseOfficeDocumentFrameView::SetQuilletObjectBase(TessaryObjectBase* object) {
    m_pQuilletObject = Ref<TessaryObjectBase>(object);
}

}  // namespace tsr
