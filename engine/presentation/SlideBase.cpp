/*
 * Keeps a page's drawing objects, background, notes and animation timelines in the model and
 * carries edits on to the slide-show records or the package part behind the page. The base page
 * changes its top-level group and marks the document; a slide first lets the base make the new
 * object, then hands that object to a write-through helper bound to its record container. Deleting
 * and reordering run the other way round, file structure first and model second. Copying goes
 * through the target's virtual operations, so a target slide writes its copies out itself.
 */
#include "engine/presentation/SlideBase.h"

#include <vector>

#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/foundation/ColorTransformHelper.h"
#include "engine/presentation/AnimationTimeline.h"
#include "engine/presentation/PageWriteThrough.h"
#include "engine/presentation/SlideNotes.h"
#include "engine/presentation/Transition.h"
#include "engine/richtext/undo/DocUndoAction.h"
#include "platform/foundation/Array.h"

namespace tsr {

namespace {

// The value by which a fill means no colour.
constexpr uint32_t kPageNoColorRGBA = 0xFFFFFF00;

}  // namespace

// The top-level group is made here with the page as its parent; the methods below use it without a
// null check, so it has to stay set for the page's whole life.
SlideBase::SlideBase(PresentationDocument* document)
    : m_pDocument(document), m_pTopLevelObjects(make<TessaryObjectGroup>(this, true)) {}

SlideBase::~SlideBase() {
    // Someone else may still hold the group; it must not reach a page that is gone.
    m_pTopLevelObjects->ReleaseFromParent(this);
}

bool SlideBase::InternalCallsAllowed() const {
    // The link is weak and gives null once the document has gone, so it is fetched once into a
    // local and tested before use.
    PresentationDocument* document = m_pDocument.get();
    return document ? document->InternalCallsAllowed() : true;
}

bool SlideBase::SetInternalCallsAllowed(bool allowed) {
    PresentationDocument* document = m_pDocument.get();
    return document ? document->SetInternalCallsAllowed(allowed) : true;
}

void SlideBase::SetHideBackgroundGraphics(bool hide) {
    InternalCallsScope internalCalls(m_pDocument.get());
    SetHideBackgroundGraphics_(hide);
    // The record container is asked first, so a page that has one never reaches the package
    // branch. A page with neither keeps the flag in the model alone.
    if (m_pContainer) PPTHelper::SetSlideHideBackgroundGraphics(m_pContainer, hide, pageDocumentPPTInfo(this));
    else if (m_pPPTXSlideBase) PPTXHelper::SetSlideHideBackgroundGraphics(m_pPPTXSlideBase, hide);
    SetDirty();
}

SlideBase* SlideBase::GetMasterSlide() const { return m_pMasterSlide.get(); }

void SlideBase::SetNoBackground() {
    InternalCallsScope internalCalls(m_pDocument.get());
    GetBackground()->SetFillType(kTessaryFillNone);
    // As every other background edit: a deck left clean would not be saved, nor saved on its own.
    SetDirty();
}

void SlideBase::SetBackgroundColor(uint32_t clientColor) {
    InternalCallsScope internalCalls(m_pDocument.get());
    // Converted first, because the test for no colour below is made on the RGBA value and not on
    // the client's.
    const uint32_t rgba = ColorTransformHelper::ClientColorToRGBA(clientColor);
    TessaryFillStyle* background = GetBackground();
    if (rgba == kPageNoColorRGBA) {
        // The colour stored before is left as it is; just the fill type says that nothing is
        // painted.
        background->SetFillType(kTessaryFillNone);
    } else {
        // The colour goes in before the type: a package part takes a page colour only together
        // with the fill type, so the second call is the one that carries the new colour there.
        background->DoSetColor(rgba);
        background->SetFillType(kTessaryFillSolid);
    }
    SetDirty();
}

// Uses the storing setters and leaves the document unmarked, so a background set while a file is
// being read does not count as an edit.
void SlideBase::SetBackgroundColor_(uint32_t rgba) {
    TessaryFillStyle* background = GetBackground();
    background->SetColor_(rgba);
    background->SetFillType_(kTessaryFillSolid);
}

// Asking creates the notes but does not mark the document. Code that just wants to know whether a
// page has notes can test m_pSlideNotes instead.
SlideNotes* SlideBase::GetSlideNotes() {
    if (!m_pSlideNotes) m_pSlideNotes = make<SlideNotes>(this);
    return m_pSlideNotes.get();
}

TessaryGraphicObjectBase* SlideBase::GetBodyShape() const {
    // The walk follows list order, so moving a shape with SetObjectZOrder can change which one is
    // found.
    for (const auto& object : m_pTopLevelObjects->m_pSubObjects)
        if (auto* shape = cast<TessaryGraphicObjectBase>(object.get()); shape && shape->GetEmbeddedText(false))
            return shape;
    return nullptr;
}

void SlideBase::SetDirty() {
    // A page whose document has gone drops the mark silently, so edits on such a page still work
    // in the model.
    if (PresentationDocument* document = m_pDocument.get()) document->SetDirty();
}

uint32_t SlideBase::GetObjectCount() const { return m_pTopLevelObjects->GetSubObjectCount(); }

TessaryObjectBase* SlideBase::GetObjectAtIndex(uint32_t index) const {
    return m_pTopLevelObjects->GetObjectAtIndex(index);
}

// Unlike GetBackground this creates nothing, so looking up the fill to paint does not give the
// page a background of its own. The result is null when the page has neither a background nor a
// document.
TessaryFillStyle* SlideBase::GetBackgroundToUse() {
    if (m_pBackground) return m_pBackground.get();
    PresentationDocument* document = m_pDocument.get();
    return document ? document->GetDefaultBackground() : nullptr;
}

// After the first call the page owns a background, and from then on GetBackgroundToUse returns it
// in place of the document's default, even if no fill has been set yet.
TessaryFillStyle* SlideBase::GetBackground() {
    if (!m_pBackground) m_pBackground = make<TessaryFillStyle>(this);
    return m_pBackground.get();
}

AnimationTimeline* SlideBase::GetMainAnimationTimeline() const { return m_pMainAnimationTimeline.get(); }

MutableArray* SlideBase::GetTriggeredAnimationTimelines() const { return m_pTriggeredAnimationTimelines.get(); }

AnimationTimeline* SlideBase::GetOrCreateMainAnimationTimeline() {
    if (!m_pMainAnimationTimeline) m_pMainAnimationTimeline = make<AnimationTimeline>();
    return m_pMainAnimationTimeline.get();
}

// Looks before it creates, which keeps one timeline per trigger as long as callers come through
// here.
AnimationTimeline* SlideBase::GetOrCreateTriggeredAnimationTimeline(TessaryGraphicObjectBase* trigger) {
    if (AnimationTimeline* timeline = GetTriggeredAnimationTimeline(trigger)) return timeline;
    return CreateTriggeredAnimationTimeline(trigger);
}

// Does not check for an existing timeline: two direct calls with the same trigger add two, and the
// lookup then finds the first. The array holds the new timeline, which keeps the returned pointer
// valid after the local reference ends.
AnimationTimeline* SlideBase::CreateTriggeredAnimationTimeline(TessaryGraphicObjectBase* trigger) {
    if (!m_pTriggeredAnimationTimelines) m_pTriggeredAnimationTimelines = make<MutableArray>();
    auto timeline = make<AnimationTimeline>();
    timeline->SetTriggerObject(trigger);
    m_pTriggeredAnimationTimelines->addObject(timeline);
    return timeline.get();
}

AnimationTimeline* SlideBase::GetTriggeredAnimationTimeline(TessaryGraphicObjectBase* trigger) const {
    if (!m_pTriggeredAnimationTimelines) return nullptr;
    // Elements of another type are skipped. A null trigger matches the first timeline whose
    // trigger object is null.
    for (const Ref<Object>& element : m_pTriggeredAnimationTimelines->objects())
        if (auto* timeline = cast<AnimationTimeline>(element.get());
            timeline && timeline->GetTriggerObject() == trigger)
            return timeline;
    return nullptr;
}

TessaryLine* SlideBase::NewLine(double x1, double y1, double x2, double y2) {
    TessaryLine* line = m_pTopLevelObjects->NewLine(x1, y1, x2, y2);
    SetDirty();
    return line;
}

QuilletRectangle* SlideBase::NewRectangle(double x1, double y1, double x2, double y2) {
    QuilletRectangle* rectangle = m_pTopLevelObjects->NewRectangle(x1, y1, x2, y2);
    SetDirty();
    return rectangle;
}

QuilletRectangle* SlideBase::NewRectanglePlaceholder(double x1, double y1, double x2, double y2, int32_t shapeType) {
    TessaryObjectGroup* group = GetFirstTopLevelGroup();
    // The fallback call is virtual, so on a slide it also writes the rectangle to the file
    // structure. The group path goes past the page's own NewRectangle and its write-through.
    QuilletRectangle* rectangle = group ? group->NewRectangle(x1, y1, x2, y2) : NewRectangle(x1, y1, x2, y2);
    rectangle->SetShapeType_(shapeType);
    // Needed for the group path; the fallback has marked the document already.
    SetDirty();
    return rectangle;
}

QuilletEllipse* SlideBase::NewEllipse(double x1, double y1, double x2, double y2) {
    QuilletEllipse* ellipse = m_pTopLevelObjects->NewEllipse(x1, y1, x2, y2);
    SetDirty();
    return ellipse;
}

// Adds the change mark to what NewPolygon_ makes, so both forms build the polygon in the same way.
QuilletPolygon* SlideBase::NewPolygon(double x1, double y1, double x2, double y2, uint32_t sides) {
    QuilletPolygon* polygon = NewPolygon_(x1, y1, x2, y2, sides);
    SetDirty();
    return polygon;
}

QuilletPolygon* SlideBase::NewPolygon_(double x1, double y1, double x2, double y2, uint32_t sides) {
    return m_pTopLevelObjects->NewPolygon(x1, y1, x2, y2, sides);
}

QuilletTriangle* SlideBase::NewIsoscelesTriangle(double x1, double y1, double x2, double y2) {
    QuilletTriangle* triangle = m_pTopLevelObjects->NewIsoscelesTriangle(x1, y1, x2, y2);
    SetDirty();
    return triangle;
}

QuilletTriangle* SlideBase::NewRightAngledTriangle(double x1, double y1, double x2, double y2, bool apexAtLeft) {
    QuilletTriangle* triangle = m_pTopLevelObjects->NewRightAngledTriangle(x1, y1, x2, y2, apexAtLeft);
    SetDirty();
    return triangle;
}

// Slide does not override this, so a group added to a slide is made in the model without a
// write-through step.
TessaryObjectGroup* SlideBase::NewGroup() {
    TessaryObjectGroup* group = m_pTopLevelObjects->NewGroup();
    SetDirty();
    return group;
}

TessaryImage* SlideBase::NewImage(double x, double y, double width, double height) {
    TessaryImage* image = m_pTopLevelObjects->NewImage(x, y, width, height);
    SetDirty();
    return image;
}

// Marks the document changed although its name ends in an underscore, unlike NewPolygon_.
TessaryComplexShape* SlideBase::NewComplexShape_(double x, double y, double width, double height,
                                                 const String* presetName) {
    TessaryComplexShape* shape = m_pTopLevelObjects->NewComplexShape_(x, y, width, height, presetName);
    SetDirty();
    return shape;
}

// The group may drop the last reference to the object, so a caller that needs it afterwards must
// hold its own.
void SlideBase::DeleteObject(TessaryObjectBase* object) {
    InternalCallsScope internalCalls(m_pDocument.get());
    m_pTopLevelObjects->DeleteObject(object);
    SetDirty();
}

// With members A, B, C, moving A to index 2 takes it out first, leaving B, C, and then gives B, C,
// A.
void SlideBase::SetObjectZOrder(TessaryObjectBase* object, uint32_t index) {
    m_pTopLevelObjects->SetObjectIndex(object, index);
    SetDirty();
}

// Adds to the target without clearing it: objects already there stay.
void SlideBase::Copy(SlideBase* target) {
    target->SetHideBackgroundGraphics(m_bHideBackgroundGraphics_);
    // GetBackground makes a background on a page that has none, here and for the source below.
    // Copying a page that relied on the document's default therefore leaves both pages with their
    // own.
    TessaryFillStyle* targetBackground = target->GetBackground();
    // setContent copies from the object it is called on into its argument.
    GetBackground()->setContent(targetBackground);
    // A package part takes a page colour only with the fill type, and the content copy sets the
    // type before the colour: the part would keep the target's old colour.
    if (!target->m_pContainer && target->m_pPPTXSlideBase && targetBackground->GetFillType() == kTessaryFillSolid)
        targetBackground->SetFillType(kTessaryFillSolid);
    CopyGroup(m_pTopLevelObjects.get(), target->m_pTopLevelObjects.get(), target);
}

void SlideBase::CopyGroup(TessaryObjectGroup* source, TessaryObjectGroup* target, SlideBase* targetPage) {
    // The members as they are now: copying a page into itself must not meet its own copies.
    const std::vector<Ref<TessaryObjectBase>> members = source->m_pSubObjects;
    for (const auto& member : members) {
        if (auto* group = cast<TessaryObjectGroup>(member.get())) {
            // The new group is passed down as the target, but just nested groups are placed in it;
            // other members go to the page. A group holding a line and an inner group with an
            // ellipse gives two nested empty groups, with the line and the ellipse at the page's
            // top level.
            CopyGroup(group, target->NewGroup(), targetPage);
            continue;
        }
        // A slide show's drawing background shape is the page's background, copied as that: the
        // new page has its own, and a copy would be one more, empty box on it.
        if (IsDrawingBackgroundShape(cast<TessaryGraphicObjectBase>(member.get()))) continue;
        // Stays null for a kind that no branch below takes, and that member is then left out.
        TessaryObjectBase* copied = nullptr;
        if (cast<TessaryLine>(member.get())) copied = targetPage->NewLine(0, 0, 0, 0);
        else if (cast<QuilletEllipse>(member.get())) copied = targetPage->NewEllipse(0, 0, 0, 0);
        else if (cast<QuilletTriangle>(member.get())) copied = targetPage->NewIsoscelesTriangle(0, 0, 0, 0);
        else if (cast<QuilletRectangle>(member.get())) copied = targetPage->NewRectangle(0, 0, 0, 0);
        // With its own number of sides, so that the file structures make a shape of it: they make
        // none for a polygon of 0 sides.
        else if (auto* polygon = cast<QuilletPolygon>(member.get()))
            copied = targetPage->NewPolygon(0, 0, 0, 0, polygon->GetSides());
        else if (cast<TessaryImage>(member.get())) copied = targetPage->NewImage(0, 0, 0, 0);
        else if (auto* shape = cast<TessaryComplexShape>(member.get()))
            copied = targetPage->NewComplexShape_(0, 0, 0, 0, shape->GetPresetShapeType());
        // Comes last: the shapes above are made with an empty box and take their content from the
        // source here.
        if (copied) member->setContent(copied);
    }
}

// Goes through the direct members in list order and ignores its argument.
void SlideBase::Output_(uint32_t) {
    for (const auto& object : m_pTopLevelObjects->m_pSubObjects)
        if (object) object->Output();
}

TessaryObjectGroup* SlideBase::GetFirstTopLevelGroup() const {
    for (const auto& object : m_pTopLevelObjects->m_pSubObjects)
        if (auto* group = cast<TessaryObjectGroup>(object.get())) return group;
    return nullptr;
}

// --- Slide -------------------------------------------------------------------------------------

namespace {
// Made anew for each edit, so it works with the container the slide has at that moment.
PageWriteThrough<SlideContainerBase> slideWriteThrough(const Slide* slide) {
    return PageWriteThrough<SlideContainerBase>(slide, slide->m_pContainer);
}
}  // namespace

Slide::Slide(PresentationDocument* document) : SlideBase(document) {}

Slide::~Slide() = default;

TessaryLine* Slide::NewLine(double x1, double y1, double x2, double y2) {
    // The qualified name matters: an unqualified call would come back to this override and never
    // end.
    TessaryLine* line = SlideBase::NewLine(x1, y1, x2, y2);
    // Both writers are handed over, one for the records and one for the package, and take the same
    // two corners. The model object goes along, so it must exist before this call.
    slideWriteThrough(this).AddBox(line, PPTHelper::AddLineToSlide, PPTXHelper::AddLine, x1, y1, x2, y2);
    return line;
}

QuilletRectangle* Slide::NewRectangle(double x1, double y1, double x2, double y2) {
    QuilletRectangle* rectangle = SlideBase::NewRectangle(x1, y1, x2, y2);
    slideWriteThrough(this).AddBox(rectangle, PPTHelper::AddRectangleToSlide, PPTXHelper::AddRectangle, x1, y1, x2, y2);
    return rectangle;
}

QuilletEllipse* Slide::NewEllipse(double x1, double y1, double x2, double y2) {
    QuilletEllipse* ellipse = SlideBase::NewEllipse(x1, y1, x2, y2);
    slideWriteThrough(this).AddBox(ellipse, PPTHelper::AddEllipseToSlide, PPTXHelper::AddEllipse, x1, y1, x2, y2);
    return ellipse;
}

QuilletPolygon* Slide::NewPolygon(double x1, double y1, double x2, double y2, uint32_t sides) {
    QuilletPolygon* polygon = SlideBase::NewPolygon(x1, y1, x2, y2, sides);
    // A polygon of 0 sides stays in the model, as the file structures make no shape of it.
    slideWriteThrough(this).AddPolygon(polygon, PPTHelper::AddPolygonToSlide, x1, y1, x2, y2, sides);
    return polygon;
}

QuilletTriangle* Slide::NewIsoscelesTriangle(double x1, double y1, double x2, double y2) {
    QuilletTriangle* triangle = SlideBase::NewIsoscelesTriangle(x1, y1, x2, y2);
    slideWriteThrough(this).AddBox(triangle, PPTHelper::AddTriangleToSlide, PPTXHelper::AddTriangle, x1, y1, x2, y2);
    return triangle;
}

QuilletTriangle* Slide::NewRightAngledTriangle(double x1, double y1, double x2, double y2, bool apexAtLeft) {
    QuilletTriangle* triangle = SlideBase::NewRightAngledTriangle(x1, y1, x2, y2, apexAtLeft);
    slideWriteThrough(this).AddRightAngledTriangle(triangle, PPTHelper::AddTriangleToSlide, x1, y1, x2, y2, apexAtLeft);
    return triangle;
}

TessaryImage* Slide::NewImage(double x, double y, double width, double height) {
    TessaryImage* image = SlideBase::NewImage(x, y, width, height);
    slideWriteThrough(this).AddImageShapeRecord(image, PPTHelper::AddImageToSlide, x, y, width, height);
    return image;
}

TessaryImage* Slide::NewImageWithData(double x, double y, double width, double height, const String* path,
                                      int32_t imageType) {
    // Calls the base and not this class's NewImage, which would already add a picture shape to the
    // records; the write below would then add a second one.
    TessaryImage* image = SlideBase::NewImage(x, y, width, height);
    slideWriteThrough(this).AddImageWithFile(image, PPTHelper::AddImageToSlide, x, y, width, height, path, imageType);
    return image;
}

TessaryImage* Slide::NewImageWithDataEx(double x, double y, double width, double height, Data* data,
                                        int32_t imageType) {
    // Goes past this class's NewImage for the same reason as NewImageWithData; the two differ in
    // that the picture comes from memory here and not from a path.
    TessaryImage* image = SlideBase::NewImage(x, y, width, height);
    slideWriteThrough(this).AddImageWithData(image, PPTHelper::AddImageToSlide, x, y, width, height, data, imageType);
    return image;
}

TessaryComplexShape* Slide::NewComplexShape_(double x, double y, double width, double height,
                                             const String* presetName) {
    TessaryComplexShape* shape = SlideBase::NewComplexShape_(x, y, width, height, presetName);
    slideWriteThrough(this).AddComplexShape(shape, PPTHelper::AddShapeToSlide_, x, y, width, height, presetName);
    return shape;
}

void Slide::DeleteObject(TessaryObjectBase* object) {
    // Runs before the base call, while the object is still in the model; afterwards the group may
    // have released it.
    slideWriteThrough(this).DeleteShape(object, PPTHelper::DeleteShape);
    SlideBase::DeleteObject(object);
}

void Slide::SetObjectZOrder(TessaryObjectBase* object, uint32_t index) {
    // Written while the model still has the old order; the base call then moves the object there,
    // with the same index.
    slideWriteThrough(this).SetShapeIndex(object, index, PPTHelper::SetShapeIndex);
    SlideBase::SetObjectZOrder(object, index);
}

void Slide::Copy(SlideBase* target) {
    SlideBase::Copy(target);
    // Goes through SetHidden, so the flag reaches the target's file structure too. The transition,
    // the notes and the animation timelines are not copied.
    if (auto* slide = cast<Slide>(target)) slide->SetHidden(m_bHidden);
}

// Replaces the base walk with nothing, so a slide outputs none of its objects through this call.
void Slide::Output_(uint32_t) {}

Transition* Slide::GetTransition() const { return m_pTransition.get(); }

// Stores without marking the document or writing to a file structure.
void Slide::SetTransition_(Ref<Transition> transition) { m_pTransition = std::move(transition); }

void Slide::SetHidden(bool hidden) {
    SetHidden_(hidden);
    // As with the background graphics flag, the records come before the package, and a slide with
    // neither keeps the flag in the model.
    if (m_pContainer) PPTHelper::SetSlideHidden(m_pContainer, hidden, pageDocumentPPTInfo(this));
    else if (m_pPPTXSlideBase) PPTXHelper::SetSlideHidden(m_pPPTXSlideBase, hidden);
    SetDirty();
}

// Stops the base walk for main masters and layouts as well, since both inherit this.
void MasterSlideBase::Output_(uint32_t) {}

}  // namespace tsr
