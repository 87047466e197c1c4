// The record side of slide and shape edits. The slide-show format keeps no records yet, so there
// is nothing to change: every operation leaves the model's edit in the model alone and answers no
// record.
#include "engine/formats/ppt/PPTHelper.h"

namespace tsr::PPTHelper {

SlideContainerBase* AddEmptySlide(PPTInfo*, SlideContainerBase*, SlideBase*) { return nullptr; }
void MoveSlide(SlideContainerBase*, uint32_t, PPTInfo*) {}
void DeleteSlide(SlideContainerBase*, PPTInfo*) {}
void SetSlideHidden(SlideContainerBase*, bool, PPTInfo*) {}
void SetSlideHideBackgroundGraphics(SlideContainerBase*, bool, PPTInfo*) {}

OfficeArtSpContainer* AddLineToSlide(SlideContainerBase*, double, double, double, double, PPTInfo*) { return nullptr; }
OfficeArtSpContainer* AddRectangleToSlide(SlideContainerBase*, double, double, double, double, PPTInfo*) {
    return nullptr;
}
OfficeArtSpContainer* AddEllipseToSlide(SlideContainerBase*, double, double, double, double, PPTInfo*) {
    return nullptr;
}
OfficeArtSpContainer* AddTriangleToSlide(SlideContainerBase*, double, double, double, double, PPTInfo*) {
    return nullptr;
}
OfficeArtSpContainer* AddPolygonToSlide(SlideContainerBase*, double, double, double, double, uint32_t, PPTInfo*) {
    return nullptr;
}
OfficeArtSpContainer* AddImageToSlide(SlideContainerBase*, double, double, double, double, PPTInfo*, ObjectRef*) {
    return nullptr;
}
OfficeArtSpContainer* AddShapeToSlide_(SlideContainerBase*, double, double, double, double, int32_t, PPTInfo*) {
    return nullptr;
}
void DeleteShape(SlideContainerBase*, OfficeArtSpContainer*, OfficeArtFBSE*, PPTInfo*) {}
void SetShapeIndex(SlideContainerBase*, OfficeArtSpContainer*, uint32_t, PPTInfo*) {}

OfficeArtSpContainer* AddLineToNotesSlide(NotesContainer*, double, double, double, double, PPTInfo*) { return nullptr; }
OfficeArtSpContainer* AddRectangleToNotesSlide(NotesContainer*, double, double, double, double, PPTInfo*) {
    return nullptr;
}
OfficeArtSpContainer* AddEllipseToNotesSlide(NotesContainer*, double, double, double, double, PPTInfo*) {
    return nullptr;
}
OfficeArtSpContainer* AddTriangleToNotesSlide(NotesContainer*, double, double, double, double, PPTInfo*) {
    return nullptr;
}
OfficeArtSpContainer* AddPolygonToNotesSlide(NotesContainer*, double, double, double, double, uint32_t, PPTInfo*) {
    return nullptr;
}
OfficeArtSpContainer* AddImageToNotesSlide(NotesContainer*, double, double, double, double, PPTInfo*, ObjectRef*) {
    return nullptr;
}
OfficeArtSpContainer* AddShapeToNotesSlide_(NotesContainer*, double, double, double, double, int32_t, PPTInfo*) {
    return nullptr;
}
void DeleteNotesShape(NotesContainer*, OfficeArtSpContainer*, OfficeArtFBSE*, PPTInfo*) {}
void SetNotesShapeIndex(NotesContainer*, OfficeArtSpContainer*, uint32_t, PPTInfo*) {}
OfficeArtSpContainer* AddRectanglePlaceholderToSlide(NotesContainer*, double, double, double, double, int32_t, uint32_t,
                                                     PPTInfo*) {
    return nullptr;
}

}  // namespace tsr::PPTHelper
