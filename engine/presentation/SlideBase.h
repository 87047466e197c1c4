#pragma once
// The pages of a presentation: slides, main masters, layouts, notes pages and the notes master.
// A page holds its background, the link to the master it follows, its notes, one top-level group
// with every drawing object on it, and the links to the file structure it was read from or
// written to: a record container of the kept slide-show records or a part of the kept package.
//
// The forms ending in an underscore only store, for readers. The other edits change the model,
// mark the presentation changed and, on a page kind that keeps its shapes in a file structure,
// write the change there as well: a slide into its record container, a notes page into its notes
// container, each else into its package part. Masters and layouts keep shape edits in the model.
// Coordinates are in inches.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class AnimationTimeline;
class Data;
class MutableArray;
class NotesContainer;
class OfficeArtFBSE;
class PPTXSlideBase;
class PresentationDocument;
class QuilletEllipse;
class QuilletPolygon;
class QuilletRectangle;
class QuilletTriangle;
class SlideContainerBase;
class SlideNotes;
class String;
class TessaryComplexShape;
class TessaryFillStyle;
class TessaryGraphicObjectBase;
class TessaryImage;
class TessaryLine;
class TessaryObjectBase;
class TessaryObjectGroup;
class Transition;

class SlideBase : public Object {
public:
    // The page refers to the document without holding it; a page the document has let go of (a
    // deleted master, a shallow clone kept by the editor) then belongs to no document.
    explicit SlideBase(PresentationDocument* document);
    ~SlideBase() override;

    // The document's switch; a page without document answers true and keeps nothing.
    virtual bool InternalCallsAllowed() const;
    virtual bool SetInternalCallsAllowed(bool allowed);
    virtual bool GetHideBackgroundGraphics() const { return m_bHideBackgroundGraphics_; }
    // Written through for every page kind that has a record container or a part, masters too.
    virtual void SetHideBackgroundGraphics(bool hide);
    virtual void SetHideBackgroundGraphics_(bool hide) { m_bHideBackgroundGraphics_ = hide; }
    virtual SlideBase* GetMasterSlide() const;
    // The application's name for GetMasterSlide (Classes/TsrAdaptors.cpp).
    SlideBase* masterSlide() const;
    virtual void SetNoBackground();
    // A client colour that converts to 0xFFFFFF00 means no background rather than a colour.
    virtual void SetBackgroundColor(uint32_t clientColor);
    virtual void SetBackgroundColor_(uint32_t rgba);
    // Made on first request.
    virtual SlideNotes* GetSlideNotes();
    // The first top-level object that is a drawn shape already holding text; groups are not
    // looked into.
    virtual TessaryGraphicObjectBase* GetBodyShape() const;
    // Marks the owning document changed.
    virtual void SetDirty();
    virtual uint32_t GetObjectCount() const;
    virtual TessaryObjectBase* GetObjectAtIndex(uint32_t index) const;
    // The page's own background whatever its fill, else the document's default; the master's is
    // not consulted.
    virtual TessaryFillStyle* GetBackgroundToUse();
    // Made on first request with this page as owner.
    virtual TessaryFillStyle* GetBackground();

    // The readers' timelines, held by the page. The main one is made on first request; a triggered
    // one is found by its very trigger object, not an equal one.
    virtual AnimationTimeline* GetMainAnimationTimeline() const;
    virtual MutableArray* GetTriggeredAnimationTimelines() const;
    virtual AnimationTimeline* GetOrCreateMainAnimationTimeline();
    virtual AnimationTimeline* GetOrCreateTriggeredAnimationTimeline(TessaryGraphicObjectBase* trigger);
    virtual AnimationTimeline* CreateTriggeredAnimationTimeline(TessaryGraphicObjectBase* trigger);
    virtual AnimationTimeline* GetTriggeredAnimationTimeline(TessaryGraphicObjectBase* trigger) const;

    // New drawing objects at the page's top level, owned by the top-level group.
    virtual TessaryLine* NewLine(double x1, double y1, double x2, double y2);
    virtual QuilletRectangle* NewRectangle(double x1, double y1, double x2, double y2);
    // In the first group among the top-level objects when there is one, else through this page's
    // own NewRectangle; the shape type is only stored.
    virtual QuilletRectangle* NewRectanglePlaceholder(double x1, double y1, double x2, double y2, int32_t shapeType);
    virtual QuilletEllipse* NewEllipse(double x1, double y1, double x2, double y2);
    virtual QuilletPolygon* NewPolygon(double x1, double y1, double x2, double y2, uint32_t sides);
    // The readers' polygon: no change mark, never written through.
    virtual QuilletPolygon* NewPolygon_(double x1, double y1, double x2, double y2, uint32_t sides);
    virtual QuilletTriangle* NewIsoscelesTriangle(double x1, double y1, double x2, double y2);
    virtual QuilletTriangle* NewRightAngledTriangle(double x1, double y1, double x2, double y2, bool apexAtLeft);
    virtual TessaryObjectGroup* NewGroup();
    // A box rather than two corners.
    virtual TessaryImage* NewImage(double x, double y, double width, double height);
    virtual TessaryComplexShape* NewComplexShape_(double x, double y, double width, double height,
                                                  const String* presetName);
    // At any depth of the top-level group; a group itself is never found, so deleting or moving
    // one changes nothing (the document is still marked changed).
    virtual void DeleteObject(TessaryObjectBase* object);
    // The index counts the list that holds the object, after it is taken out.
    virtual void SetObjectZOrder(TessaryObjectBase* object, uint32_t index);
    // The hide-background-graphics flag, the background and the drawing objects into the target,
    // all through its writing operations, so a target with a file structure receives them.
    virtual void Copy(SlideBase* target);
    // Groups come back as empty groups in the target group; every other copied object is made
    // through the target page's own operations, at its top level. Text objects, parallelograms
    // and the kinds the page cannot make (tables, charts, diagrams) are not copied.
    virtual void CopyGroup(TessaryObjectGroup* source, TessaryObjectGroup* target, SlideBase* targetPage);
    virtual void Output_(uint32_t level);

    // The first group among the top-level objects, which stands for the page drawing's own group
    // on pages made with one.
    TessaryObjectGroup* GetFirstTopLevelGroup() const;

    bool m_bHideBackgroundGraphics_ = false;
    Ref<TessaryFillStyle> m_pBackground;
    WeakRef<SlideBase> m_pMasterSlide;  // the master or layout followed, not held
    Ref<SlideNotes> m_pSlideNotes;
    WeakRef<PresentationDocument> m_pDocument;  // not held
    Ref<TessaryObjectGroup> m_pTopLevelObjects;
    SlideContainerBase* m_pContainer = nullptr;  // held by the kept records
    NotesContainer* m_pNotesContainer = nullptr;  // held by the kept records
    uint32_t m_persistIdRef = 0;
    Ref<OfficeArtFBSE> m_pOfficeArtFBSE_;  // the blip-store entry of the background picture
    PPTXSlideBase* m_pPPTXSlideBase = nullptr;  // held by the kept package
    Ref<AnimationTimeline> m_pMainAnimationTimeline;
    Ref<MutableArray> m_pTriggeredAnimationTimelines;
};

// A slide of the show: its shape edits, the hidden flag and the hide-background-graphics flag
// are written into its record container or its part.
class Slide : public SlideBase {
public:
    explicit Slide(PresentationDocument* document);
    // The application's name for NewRectangle (Classes/TsrAdaptors.cpp).
    QuilletRectangle* addRectangleAtX(double x, double y, double endX, double endY);
    ~Slide() override;

    TessaryLine* NewLine(double x1, double y1, double x2, double y2) override;
    QuilletRectangle* NewRectangle(double x1, double y1, double x2, double y2) override;
    QuilletEllipse* NewEllipse(double x1, double y1, double x2, double y2) override;
    QuilletPolygon* NewPolygon(double x1, double y1, double x2, double y2, uint32_t sides) override;
    QuilletTriangle* NewIsoscelesTriangle(double x1, double y1, double x2, double y2) override;
    // The records receive the box only; the package part also the apex side.
    QuilletTriangle* NewRightAngledTriangle(double x1, double y1, double x2, double y2, bool apexAtLeft) override;
    // Only the records receive a picture shape here: the package needs the picture itself, which
    // NewImageWithData gives it.
    TessaryImage* NewImage(double x, double y, double width, double height) override;
    TessaryComplexShape* NewComplexShape_(double x, double y, double width, double height,
                                          const String* presetName) override;
    void DeleteObject(TessaryObjectBase* object) override;
    void SetObjectZOrder(TessaryObjectBase* object, uint32_t index) override;
    // Also the hidden flag, when the target is a slide.
    void Copy(SlideBase* target) override;
    void Output_(uint32_t level) override;

    Transition* GetTransition() const;
    // Keeps the readers' transition in place of the one held before; none leaves the slide without.
    void SetTransition_(Ref<Transition> transition);
    bool GetHidden() const { return m_bHidden; }
    void SetHidden(bool hidden);
    void SetHidden_(bool hidden) { m_bHidden = hidden; }
    // A picture shape with the file's bytes, written into the file structure once. A file that
    // cannot be read raises the read error and leaves the new shape without a picture.
    TessaryImage* NewImageWithData(double x, double y, double width, double height, const String* path,
                                   int32_t imageType);
    TessaryImage* NewImageWithDataEx(double x, double y, double width, double height, Data* data, int32_t imageType);

    bool m_bHidden = false;
    Ref<Transition> m_pTransition;
};

// Main masters and layouts: shape edits stay in the model. The page edits they inherit still
// reach a main master's record container.
class MasterSlideBase : public SlideBase {
public:
    using SlideBase::SlideBase;
    void Output_(uint32_t level) override;
};

class MasterSlide : public MasterSlideBase {
public:
    using MasterSlideBase::MasterSlideBase;
};

class LayoutSlide : public MasterSlideBase {
public:
    using MasterSlideBase::MasterSlideBase;
};

// A notes page: its shape edits are written into its notes container or its part. Its master link
// holds the notes master. A plain NewImage stays in the model.
class NotesSlide : public SlideBase {
public:
    using SlideBase::SlideBase;

    void DeleteObject(TessaryObjectBase* object) override;
    void SetObjectZOrder(TessaryObjectBase* object, uint32_t index) override;
    TessaryLine* NewLine(double x1, double y1, double x2, double y2) override;
    QuilletRectangle* NewRectangle(double x1, double y1, double x2, double y2) override;
    using SlideBase::NewRectanglePlaceholder;
    // The records also receive the number that names the placeholder shape.
    virtual QuilletRectangle* NewRectanglePlaceholder(double x1, double y1, double x2, double y2, int32_t shapeType,
                                                      uint32_t nameNumber);
    QuilletTriangle* NewRightAngledTriangle(double x1, double y1, double x2, double y2, bool apexAtLeft) override;
    QuilletTriangle* NewIsoscelesTriangle(double x1, double y1, double x2, double y2) override;
    QuilletEllipse* NewEllipse(double x1, double y1, double x2, double y2) override;
    QuilletPolygon* NewPolygon(double x1, double y1, double x2, double y2, uint32_t sides) override;
    TessaryImage* NewImageWithData(double x, double y, double width, double height, const String* path,
                                   int32_t imageType);
    TessaryImage* NewImageWithDataEx(double x, double y, double width, double height, Data* data, int32_t imageType);
    TessaryComplexShape* NewComplexShape_(double x, double y, double width, double height,
                                          const String* presetName) override;
    void Output_(uint32_t level) override;
};

// The one notes master of a presentation, kept by the notes of the master that owns it.
class NotesMasterSlide : public NotesSlide {
public:
    using NotesSlide::NotesSlide;
};

}  // namespace tsr
