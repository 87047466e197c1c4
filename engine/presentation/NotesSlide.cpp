/*
 * Carries each edit of a notes page to two places: the page's objects, through SlideBase, and the
 * file's own form, which is either the binary records under m_pNotesContainer or the XML of a PPTX
 * slide. New shapes are made by SlideBase first, because the write-through needs the object it is
 * to link. Deleting goes the other way round. NewRectanglePlaceholder does its writing directly,
 * since its record must also be moved within the drawing.
 */
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/presentation/PageWriteThrough.h"

namespace tsr {

namespace {
// Made afresh for each edit, so it works with the container the page has at that moment.
PageWriteThrough<NotesContainer> notesWriteThrough(const NotesSlide* page) {
    return PageWriteThrough<NotesContainer>(page, page->m_pNotesContainer);
}
}  // namespace

void NotesSlide::DeleteObject(TessaryObjectBase* object) {
    // The write-through is given the object itself, so it has to run before SlideBase deletes it.
    notesWriteThrough(this).DeleteShape(object, PPTHelper::DeleteNotesShape);
    SlideBase::DeleteObject(object);
}

void NotesSlide::SetObjectZOrder(TessaryObjectBase* object, uint32_t index) {
    // The same index goes to the file's form and to the page, so a change to one call's index
    // needs the same change in the other.
    notesWriteThrough(this).SetShapeIndex(object, index, PPTHelper::SetNotesShapeIndex);
    SlideBase::SetObjectZOrder(object, index);
}

TessaryLine* NotesSlide::NewLine(double x1, double y1, double x2, double y2) {
    TessaryLine* line = SlideBase::NewLine(x1, y1, x2, y2);
    // Both helpers are handed over, one for the binary records and one for the XML; the same
    // corner coordinates serve either.
    notesWriteThrough(this).AddBox(line, PPTHelper::AddLineToNotesSlide, PPTXHelper::AddLine, x1, y1, x2, y2);
    return line;
}

QuilletRectangle* NotesSlide::NewRectangle(double x1, double y1, double x2, double y2) {
    QuilletRectangle* rectangle = SlideBase::NewRectangle(x1, y1, x2, y2);
    notesWriteThrough(this).AddBox(rectangle, PPTHelper::AddRectangleToNotesSlide, PPTXHelper::AddRectangle, x1, y1, x2,
                                   y2);
    return rectangle;
}

QuilletRectangle* NotesSlide::NewRectanglePlaceholder(double x1, double y1, double x2, double y2, int32_t shapeType,
                                                      uint32_t nameNumber) {
    // The placeholder joins the group standing for the drawing's own group, before the objects
    // added on top of it since; the records append it to the drawing, so it moves back there.
    TessaryObjectGroup* group = GetFirstTopLevelGroup();
    // Has to be counted before SlideBase adds the placeholder, or the new rectangle could count
    // itself. Nested groups are left out: a control group holding a rectangle, a line and a group
    // gives 2.
    uint32_t drawnBefore = 0;
    if (group && group->m_bControlGroup)
        for (const auto& member : group->m_pSubObjects)
            if (!cast<TessaryObjectGroup>(member.get())) ++drawnBefore;
    QuilletRectangle* rectangle = SlideBase::NewRectanglePlaceholder(x1, y1, x2, y2, shapeType);
    // The binary records come first, and the XML is written only when there is no notes container.
    // With neither, the placeholder exists only on the page.
    if (m_pNotesContainer) {
        PPTInfo* info = pageDocumentPPTInfo(this);
        rectangle->m_pShapeContainer =
            PPTHelper::AddRectanglePlaceholderToSlide(m_pNotesContainer, x1, y1, x2, y2, shapeType, nameNumber, info);
        // Moves the record only if one was made and a control group gave a count. In the example
        // above it goes to index 2; without such a group it stays where it was appended.
        if (rectangle->m_pShapeContainer && group && group->m_bControlGroup)
            PPTHelper::SetNotesShapeIndex(m_pNotesContainer, rectangle->m_pShapeContainer, drawnBefore, info);
    } else if (m_pPPTXSlideBase) rectangle->m_pXMLShapeTag = PPTXHelper::AddRectangle(m_pPPTXSlideBase, x1, y1, x2, y2);
    return rectangle;
}

QuilletTriangle* NotesSlide::NewRightAngledTriangle(double x1, double y1, double x2, double y2, bool apexAtLeft) {
    QuilletTriangle* triangle = SlideBase::NewRightAngledTriangle(x1, y1, x2, y2, apexAtLeft);
    // A call of its own, because AddBox is given only corners and apexAtLeft has to reach the file
    // too.
    notesWriteThrough(this).AddRightAngledTriangle(triangle, PPTHelper::AddTriangleToNotesSlide, x1, y1, x2, y2,
                                                   apexAtLeft);
    return triangle;
}

QuilletTriangle* NotesSlide::NewIsoscelesTriangle(double x1, double y1, double x2, double y2) {
    QuilletTriangle* triangle = SlideBase::NewIsoscelesTriangle(x1, y1, x2, y2);
    notesWriteThrough(this).AddBox(triangle, PPTHelper::AddTriangleToNotesSlide, PPTXHelper::AddTriangle, x1, y1, x2,
                                   y2);
    return triangle;
}

QuilletEllipse* NotesSlide::NewEllipse(double x1, double y1, double x2, double y2) {
    QuilletEllipse* ellipse = SlideBase::NewEllipse(x1, y1, x2, y2);
    notesWriteThrough(this).AddBox(ellipse, PPTHelper::AddEllipseToNotesSlide, PPTXHelper::AddEllipse, x1, y1, x2, y2);
    return ellipse;
}

QuilletPolygon* NotesSlide::NewPolygon(double x1, double y1, double x2, double y2, uint32_t sides) {
    QuilletPolygon* polygon = SlideBase::NewPolygon(x1, y1, x2, y2, sides);
    // The number of sides goes to both the object and the file, so that they describe the same
    // polygon.
    notesWriteThrough(this).AddPolygon(polygon, PPTHelper::AddPolygonToNotesSlide, x1, y1, x2, y2, sides);
    return polygon;
}

TessaryImage* NotesSlide::NewImageWithData(double x, double y, double width, double height, const String* path,
                                           int32_t imageType) {
    // SlideBase gets only position and size; the path and the image type go to the write-through
    // alone.
    TessaryImage* image = SlideBase::NewImage(x, y, width, height);
    notesWriteThrough(this).AddImageWithFile(image, PPTHelper::AddImageToNotesSlide, x, y, width, height, path,
                                             imageType);
    return image;
}

TessaryImage* NotesSlide::NewImageWithDataEx(double x, double y, double width, double height, Data* data,
                                             int32_t imageType) {
    // Differs from NewImageWithData in its source: the bytes come from memory, and they too bypass
    // SlideBase.
    TessaryImage* image = SlideBase::NewImage(x, y, width, height);
    notesWriteThrough(this).AddImageWithData(image, PPTHelper::AddImageToNotesSlide, x, y, width, height, data,
                                             imageType);
    return image;
}

TessaryComplexShape* NotesSlide::NewComplexShape_(double x, double y, double width, double height,
                                                  const String* presetName) {
    // The preset name is needed twice, to shape the object and to write the file's shape.
    TessaryComplexShape* shape = SlideBase::NewComplexShape_(x, y, width, height, presetName);
    notesWriteThrough(this).AddComplexShape(shape, PPTHelper::AddShapeToNotesSlide_, x, y, width, height, presetName);
    return shape;
}

// Has no effect, whatever value is passed.
void NotesSlide::Output_(uint32_t) {}

}  // namespace tsr
