/*
 * Links a graphic of the drawing model to the inline or floating item that holds it, and carries
 * edits of the graphic on to the document's file format. An InternalSet method changes the model
 * first, then writes the change through where the property has a place in the file, then marks the
 * owning item dirty. A document with an m_pDOCDocument receives the change in the shape's
 * OfficeArt container, while any other is served through the DOCX drawing found from the item's
 * paragraph. If neither target is found, the write is dropped without an error and the model alone
 * holds the new value. The order matters, because several DOCX writes read their values back from
 * the model.
 */
#include "engine/drawing/objects/GraphicWrapper.h"

#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/officeart/OfficeBinaryHelper.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXModifier.h"
#include "engine/foundation/OfficeDocumentHelper_Shapes.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentInfo_.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Paragraph1.h"

namespace tsr {

// ---- GraphicWrapper

GraphicWrapper::GraphicWrapper(Object* parent) : m_pParent(parent) {}

// A graphic that lives on after the wrapper must not keep a parent link to it. The link is cleared
// if it names this wrapper or the wrapper's owner; a link to some other parent is left alone.
GraphicWrapper::~GraphicWrapper() {
    if (m_pGraphic && (m_pGraphic->m_pParent == this || m_pGraphic->m_pParent == m_pParent))
        m_pGraphic->m_pParent = nullptr;
}

// Null is accepted and leaves the wrapper empty. The parent link of the incoming graphic is not
// set here, so a caller that needs one sets it itself.
void GraphicWrapper::SetGraphic(TessaryObjectBase* graphic) {
    // Setting the same graphic again must change nothing: going on would clear its parent link
    // although it stays in the wrapper.
    if (graphic == m_pGraphic.get()) return;
    // The graphic given up no longer belongs to the owner.
    if (m_pGraphic && m_pGraphic->m_pParent && m_pGraphic->m_pParent == m_pParent) m_pGraphic->m_pParent = nullptr;
    m_pGraphic = graphic;
}

// Only the current owner can let go: a call with null or with another parent is ignored, so a
// former owner cannot detach a wrapper that has since been given a new one. The graphic stays in
// the wrapper, and a parent link of its own that names someone else is kept.
void GraphicWrapper::ReleaseFromParent(Object* parent) {
    if (!parent || m_pParent != parent) return;
    if (m_pGraphic && m_pGraphic->m_pParent == parent) m_pGraphic->m_pParent = nullptr;
    m_pParent = nullptr;
}

// ---- DocumentGraphicWrapper: the owner and its place

namespace {
// Answers null for a graphic that is not a TessaryGraphicObjectBase, such as a group. The callers
// use that null to skip the line, fill and text properties.
TessaryGraphicObjectBase* wrappedShape(TessaryObjectBase* graphic) { return cast<TessaryGraphicObjectBase>(graphic); }
}  // namespace

// The item through which the wrapper reaches its document, offset and paragraph. It is null if the
// owner is neither an inline nor a floating item, or is a floating item without an anchor, so each
// caller tests it.
BaseChildObject1* DocumentGraphicWrapper::ownerItem() const {
    if (auto* inlineItem = cast<InlineItem>(m_pParent)) return inlineItem;
    // A floating item reaches the document through its anchor, which stands at the item's place.
    auto* floating = cast<FloatingItem>(m_pParent);
    return floating ? floating->GetObjectAnchor() : nullptr;
}

Document1* DocumentGraphicWrapper::GetDocument() const {
    BaseChildObject1* item = ownerItem();
    return item ? item->GetDocument() : nullptr;
}

// Without an owning item the answer is 0, which cannot be told from a real offset of 0; a caller
// that must know the difference has to check the owner separately.
uint32_t DocumentGraphicWrapper::GetGlyphOffset() const {
    BaseChildObject1* item = ownerItem();
    return item ? item->GetGlyphOffset() : 0;
}

// Marks the owning item rather than the graphic. A wrapper without an owning item has nothing to
// mark, and the call does nothing.
void DocumentGraphicWrapper::SetParentDirty() {
    if (BaseChildObject1* item = ownerItem()) item->SetDirty(true, false);
}

// Reads the line style field directly, so a shape that has no line style yet answers false, as
// does a graphic that is not a shape.
bool DocumentGraphicWrapper::GetBorder() const {
    TessaryGraphicObjectBase* shape = wrappedShape(m_pGraphic.get());
    return shape && shape->m_pLineStyle && shape->m_pLineStyle->GetHasLine();
}

// Fills document whenever the pointer is given, even when the answer is null. writeGraphicThrough
// depends on this to tell a DOC document whose graphic has no container from a document that is
// not DOC at all.
OfficeArtSpContainer* DocumentGraphicWrapper::LocateDOCShape(Document1** document) const {
    Document1* owner = GetDocument();
    if (document) *document = owner;
    if (!owner || !owner->m_pDOCDocument) return nullptr;
    TessaryGraphicObjectBase* shape = wrappedShape(m_pGraphic.get());
    return shape ? shape->m_pShapeContainer : nullptr;
}

// The counterpart of LocateDOCShape for documents without an m_pDOCDocument. The paragraph and
// offset may be used only when a package is returned; paragraph is not assigned on any of the
// failing ways out.
DOCXDocument* DocumentGraphicWrapper::LocateDOCXDrawing(DOCXDocumentObject** paragraph, uint32_t* offset) const {
    Document1* owner = GetDocument();
    if (!owner || owner->m_pDOCDocument) return nullptr;
    DOCXDocument* package = owner->GetDOCXDocument();
    BaseChildObject1* item = ownerItem();
    if (!package || !item) return nullptr;
    // The item's own paragraph: an offset in a header or note story counts in that story, so a
    // lookup in the main content would find another paragraph.
    auto* holder = cast<Paragraph1>(item->GetParent());
    // An item whose parent is not a paragraph has no holder, and the lookup then fails like one
    // that finds no object.
    DOCXDocumentObject* object = holder ? holder->GetDOCXObjectHoldingChild(item, offset) : nullptr;
    if (!object) return nullptr;
    *paragraph = object;
    return package;
}

// ---- write-through

namespace {

// Runs the DOC write on the kept shape container, or the DOCX write on the drawing of the
// package; either may be empty for a property one format does not keep.
template <class DOCWrite, class DOCXWrite>
void writeGraphicThrough(const DocumentGraphicWrapper* wrapper, DOCWrite docWrite, DOCXWrite docxWrite) {
    // At most one of the two writes runs, and it runs before this function returns, which is why
    // the callers' lambdas can capture their locals and arguments by reference.
    Document1* document = nullptr;
    if (OfficeArtSpContainer* container = wrapper->LocateDOCShape(&document)) {
        docWrite(container, document);
        return;
    }
    // A DOC document whose graphic has no container stops here: it has no drawing in a package to
    // fall back on.
    if (document && document->m_pDOCDocument) return;
    DOCXDocumentObject* paragraph = nullptr;
    uint32_t offset = 0;
    if (DOCXDocument* package = wrapper->LocateDOCXDrawing(&paragraph, &offset)) docxWrite(package, paragraph, offset);
}

// The document info that some of the DOC writes take besides the container; null when there is no
// document.
OfficeBinaryInfo* docWriteBackOf(Document1* document) { return document ? document->m_pDocumentInfo.get() : nullptr; }

}  // namespace

void DocumentGraphicWrapper::LowLevelSetRotation(double radians) {
    writeGraphicThrough(
        this, [&](OfficeArtSpContainer* c, Document1*) { OfficeBinaryHelper::SetShapeRotation(c, radians); },
        [&](DOCXDocument* p, DOCXDocumentObject* o, uint32_t off) { p->SetFloatingItemRotation(o, off, radians); });
}

void DocumentGraphicWrapper::LowLevelSetFlipX(bool flip) {
    writeGraphicThrough(
        this,
        [&](OfficeArtSpContainer* c, Document1* d) { OfficeBinaryHelper::SetShapeFlipX(c, flip, docWriteBackOf(d)); },
        [&](DOCXDocument* p, DOCXDocumentObject* o, uint32_t off) { p->SetFloatingItemFlipX(o, off, flip); });
}

void DocumentGraphicWrapper::LowLevelSetFlipY(bool flip) {
    writeGraphicThrough(
        this,
        [&](OfficeArtSpContainer* c, Document1* d) { OfficeBinaryHelper::SetShapeFlipY(c, flip, docWriteBackOf(d)); },
        [&](DOCXDocument* p, DOCXDocumentObject* o, uint32_t off) { p->SetFloatingItemFlipY(o, off, flip); });
}

// Touches DOCX only; the DOC write is deliberately empty. Mind the order of the arguments: this
// method takes the width before the colour, while SetFloatingItemBorder takes the colour before
// the width.
void DocumentGraphicWrapper::writeDOCXBorder(double width, uint32_t rgba, int32_t style, double opacity) {
    writeGraphicThrough(
        this, [](OfficeArtSpContainer*, Document1*) {},
        [&](DOCXDocument* p, DOCXDocumentObject* o, uint32_t off) {
            p->SetFloatingItemBorder(o, off, rgba, width, style, opacity);
        });
}

void DocumentGraphicWrapper::LowLevelSetBorder(bool on) {
    TessaryGraphicObjectBase* shape = wrappedShape(m_pGraphic.get());
    if (!shape) return;
    // Fetched before the write because the DOCX side needs the line's values as well as the
    // switch. The DOC side needs only the switch.
    TessaryLineStyle* line = shape->GetLineStyle();
    writeGraphicThrough(
        this, [&](OfficeArtSpContainer* c, Document1*) { OfficeBinaryHelper::SetShapeHasLine(c, on); },
        [&](DOCXDocument* p, DOCXDocumentObject* o, uint32_t off) {
            // Switching off removes the border from the drawing, so switching on has to supply
            // colour, thickness, style and opacity together from the model.
            if (on)
                p->SetFloatingItemBorder(o, off, line->GetColor_(), line->GetThickness(), line->GetStyle(),
                                         line->GetOpacity());
            else p->RemoveFloatingItemBorder(o, off);
        });
}

// The DOCX drawing keeps a border only while it is on: a change of one value while it is off stays
// in the model, and switching it on writes them all.

void DocumentGraphicWrapper::LowLevelSetBorderColor(uint32_t value) {
    // The DOC container takes the value passed in, but the DOCX drawing takes the colour held by
    // the line style. The model must therefore be set before this call, as InternalSetBorderColor
    // does; otherwise the drawing would be rewritten with the old colour.
    TessaryGraphicObjectBase* shape = wrappedShape(m_pGraphic.get());
    if (!shape) return;
    TessaryLineStyle* line = shape->GetLineStyle();
    const bool on = GetBorder();
    writeGraphicThrough(
        this, [&](OfficeArtSpContainer* c, Document1*) { OfficeBinaryHelper::SetShapeLineColor(c, value); },
        [&](DOCXDocument* p, DOCXDocumentObject* o, uint32_t off) {
            // The border is rewritten as a whole, so the thickness, style and opacity go along
            // with the changed colour.
            if (on)
                p->SetFloatingItemBorder(o, off, line->GetColor_(), line->GetThickness(), line->GetStyle(),
                                         line->GetOpacity());
        });
}

void DocumentGraphicWrapper::LowLevelSetBorderWidth(double value) {
    // With the border off, a change from 1 to 2 puts 2 into the DOC container at once but leaves
    // the DOCX drawing as it is. LowLevelSetBorder(true) later sends the 2, read from the line
    // style.
    TessaryGraphicObjectBase* shape = wrappedShape(m_pGraphic.get());
    if (!shape) return;
    TessaryLineStyle* line = shape->GetLineStyle();
    const bool on = GetBorder();
    writeGraphicThrough(
        this, [&](OfficeArtSpContainer* c, Document1*) { OfficeBinaryHelper::SetShapeLineThickness(c, value); },
        [&](DOCXDocument* p, DOCXDocumentObject* o, uint32_t off) {
            if (on)
                p->SetFloatingItemBorder(o, off, line->GetColor_(), line->GetThickness(), line->GetStyle(),
                                         line->GetOpacity());
        });
}

void DocumentGraphicWrapper::LowLevelSetBorderStyle(int32_t value) {
    // As with the colour, the DOCX side reads the style back from the model and ignores the
    // argument, so the model has to be changed first.
    TessaryGraphicObjectBase* shape = wrappedShape(m_pGraphic.get());
    if (!shape) return;
    TessaryLineStyle* line = shape->GetLineStyle();
    const bool on = GetBorder();
    writeGraphicThrough(
        this, [&](OfficeArtSpContainer* c, Document1*) { OfficeBinaryHelper::SetShapeLineStyle(c, value); },
        [&](DOCXDocument* p, DOCXDocumentObject* o, uint32_t off) {
            if (on)
                p->SetFloatingItemBorder(o, off, line->GetColor_(), line->GetThickness(), line->GetStyle(),
                                         line->GetOpacity());
        });
}

void DocumentGraphicWrapper::LowLevelSetBorderOpacity(double value) {
    // This is the opacity of the line, kept apart from that of the fill, which LowLevelSetOpacity
    // writes.
    TessaryGraphicObjectBase* shape = wrappedShape(m_pGraphic.get());
    if (!shape) return;
    TessaryLineStyle* line = shape->GetLineStyle();
    const bool on = GetBorder();
    writeGraphicThrough(
        this, [&](OfficeArtSpContainer* c, Document1*) { OfficeBinaryHelper::SetShapeLineOpacity(c, value); },
        [&](DOCXDocument* p, DOCXDocumentObject* o, uint32_t off) {
            if (on)
                p->SetFloatingItemBorder(o, off, line->GetColor_(), line->GetThickness(), line->GetStyle(),
                                         line->GetOpacity());
        });
}

// In DOC this is the opacity of the fill, matching InternalSetOpacity, which changes the fill
// style of the model. The border's opacity has its own method.
void DocumentGraphicWrapper::LowLevelSetOpacity(double opacity) {
    writeGraphicThrough(
        this, [&](OfficeArtSpContainer* c, Document1*) { OfficeBinaryHelper::SetShapeFillOpacity(c, opacity); },
        [&](DOCXDocument* p, DOCXDocumentObject* o, uint32_t off) { p->SetFloatingItemOpacity(o, off, opacity); });
}

void DocumentGraphicWrapper::LowLevelSetFillType(int32_t type) {
    // The DOCX drawing does not receive the fill type: it stays in the model.
    writeGraphicThrough(
        this,
        [&](OfficeArtSpContainer* c, Document1* d) {
            OfficeDocumentHelper::SetShapeFillType(c, type, d ? d->m_pDocumentInfo.get() : nullptr);
        },
        [](DOCXDocument*, DOCXDocumentObject*, uint32_t) {});
}

void DocumentGraphicWrapper::LowLevelSetFillColor(uint32_t rgba) {
    writeGraphicThrough(
        this, [&](OfficeArtSpContainer* c, Document1*) { OfficeBinaryHelper::SetShapeFillColor(c, rgba); },
        [&](DOCXDocument* p, DOCXDocumentObject* o, uint32_t off) { p->SetFloatingItemFillColor(o, off, rgba); });
}

// The text may be null, since InternalSetShapeText lets null through; both writers are then called
// with it.
void DocumentGraphicWrapper::LowLevelSetShapeText(Document1* text) {
    writeGraphicThrough(
        this,
        [&](OfficeArtSpContainer* c, Document1* d) {
            // Unlike the formatting properties, the text is written by the DOC document itself,
            // which is given the container, and not by the container helper.
            if (d && d->m_pDOCDocument) d->m_pDOCDocument->SetShapeText(c, text);
        },
        [&](DOCXDocument* p, DOCXDocumentObject* o, uint32_t off) {
            DOCXModifier::SetFloatingShapeText(p, o, off, text);
        });
}

void DocumentGraphicWrapper::LowLevelSetEmbeddedTextAlignment(int32_t alignment) {
    writeGraphicThrough(
        this, [&](OfficeArtSpContainer* c, Document1*) { OfficeBinaryHelper::SetShapeAlignment(c, alignment); },
        [&](DOCXDocument* p, DOCXDocumentObject* o, uint32_t off) {
            p->SetFloatingShapeTextAlignment(o, off, alignment);
        });
}

// Sends style, length and width of both ends, all read from the line in the model, so a change
// must be in the model before this is called. A graphic that is not a line is ignored, and a DOC
// document is not touched.
void DocumentGraphicWrapper::writeDOCXArrows() {
    auto* line = cast<TessaryLine>(m_pGraphic.get());
    if (!line) return;
    writeGraphicThrough(
        this, [](OfficeArtSpContainer*, Document1*) {},
        [&](DOCXDocument* p, DOCXDocumentObject* o, uint32_t off) {
            p->SetFloatingItemArrows(o, off, line->GetStartArrowheadStyle(), line->GetStartArrowLength(),
                                     line->GetStartArrowWidth(), line->GetEndArrowheadStyle(),
                                     line->GetEndArrowLength(), line->GetEndArrowWidth());
        });
}

// ---- the edit family

void DocumentGraphicWrapper::InternalSetRotation(double radians) {
    // An empty wrapper returns without marking the item dirty. The border and fill setters below
    // differ: they mark it even if there is no shape to change.
    if (!m_pGraphic) return;
    m_pGraphic->SetRotation_(radians);
    // A group keeps its rotation in the model alone.
    if (wrappedShape(m_pGraphic.get())) LowLevelSetRotation(radians);
    SetParentDirty();
}

// Unlike rotation, a flip is passed on for a graphic of any kind. For one that is not a shape,
// LocateDOCShape finds no container, so in a DOC document the flip stays in the model, while in a
// DOCX one the drawing is still looked up and written.
void DocumentGraphicWrapper::InternalSetFlipX(bool flip) {
    if (!m_pGraphic) return;
    m_pGraphic->SetFlipX_(flip);
    LowLevelSetFlipX(flip);
    SetParentDirty();
}

// Follows the same path as InternalSetFlipX, including the write for graphics that are not shapes.
void DocumentGraphicWrapper::InternalSetFlipY(bool flip) {
    if (!m_pGraphic) return;
    m_pGraphic->SetFlipY_(flip);
    LowLevelSetFlipY(flip);
    SetParentDirty();
}

// The pattern of the line and fill setters: change the model, write it through, and mark the item
// dirty. For a graphic that is not a shape only the last step takes place.
void DocumentGraphicWrapper::InternalSetBorder(bool on) {
    if (TessaryGraphicObjectBase* shape = wrappedShape(m_pGraphic.get())) {
        shape->GetLineStyle()->SetHasLine_(on);
        LowLevelSetBorder(on);
    }
    SetParentDirty();
}

void DocumentGraphicWrapper::InternalSetBorderColor(uint32_t rgba) {
    if (TessaryGraphicObjectBase* shape = wrappedShape(m_pGraphic.get())) {
        // Has to come before the write, because the DOCX border is rebuilt from the line style and
        // not from the argument.
        shape->GetLineStyle()->SetColor_(rgba);
        LowLevelSetBorderColor(rgba);
    }
    SetParentDirty();
}

void DocumentGraphicWrapper::InternalSetBorderWidth(double points) {
    if (TessaryGraphicObjectBase* shape = wrappedShape(m_pGraphic.get())) {
        // The DOCX write reads the thickness back from here, so the two calls cannot change
        // places.
        shape->GetLineStyle()->SetThickness_(points);
        LowLevelSetBorderWidth(points);
    }
    SetParentDirty();
}

void DocumentGraphicWrapper::InternalSetBorderStyle(int32_t style) {
    if (TessaryGraphicObjectBase* shape = wrappedShape(m_pGraphic.get())) {
        shape->GetLineStyle()->SetStyle_(style);
        LowLevelSetBorderStyle(style);
    }
    SetParentDirty();
}

void DocumentGraphicWrapper::InternalSetBorderOpacity(double opacity) {
    if (TessaryGraphicObjectBase* shape = wrappedShape(m_pGraphic.get())) {
        shape->GetLineStyle()->SetOpacity_(opacity);
        LowLevelSetBorderOpacity(opacity);
    }
    SetParentDirty();
}

// Changes the fill only: the line style keeps its own opacity, set by InternalSetBorderOpacity.
void DocumentGraphicWrapper::InternalSetOpacity(double opacity) {
    if (TessaryGraphicObjectBase* shape = wrappedShape(m_pGraphic.get())) {
        shape->GetFillStyle()->SetOpacity_(opacity);
        LowLevelSetOpacity(opacity);
    }
    SetParentDirty();
}

// In a DOCX document the new type lives in the model alone, though the item is still marked dirty.
void DocumentGraphicWrapper::InternalSetFillType(int32_t type) {
    if (TessaryGraphicObjectBase* shape = wrappedShape(m_pGraphic.get())) {
        shape->SetFillType_(type);
        LowLevelSetFillType(type);
    }
    SetParentDirty();
}

void DocumentGraphicWrapper::InternalSetFillColor(uint32_t rgba) {
    if (TessaryGraphicObjectBase* shape = wrappedShape(m_pGraphic.get())) {
        // The colour is set through the shape and not directly on its fill style, as the opacity
        // is.
        shape->SetFillColor_(rgba);
        LowLevelSetFillColor(rgba);
    }
    SetParentDirty();
}

// Arrowheads: the DOC write touches the one value; the DOCX drawing is rewritten at both ends, and
// a length or width of an end without arrowhead stays in the model.

void DocumentGraphicWrapper::InternalSetStartArrowheadStyle(int32_t value) {
    if (auto* line = cast<TessaryLine>(m_pGraphic.get())) {
        line->SetStartArrowheadStyle_(value);
        // The DOCX write is empty here because writeDOCXArrows follows and sends the whole set;
        // writing in both places would do the work twice.
        writeGraphicThrough(
            this, [&](OfficeArtSpContainer* c, Document1*) { OfficeBinaryHelper::SetLineStartArrow(c, value); },
            [](DOCXDocument*, DOCXDocumentObject*, uint32_t) {});
        // A style is sent even when it is 0, so that taking an arrowhead away also reaches the
        // drawing.
        if (true || line->GetStartArrowheadStyle() != 0) writeDOCXArrows();
    }
    SetParentDirty();
}

void DocumentGraphicWrapper::InternalSetStartArrowLength(double value) {
    if (auto* line = cast<TessaryLine>(m_pGraphic.get())) {
        line->SetStartArrowLength_(value);
        writeGraphicThrough(
            this, [&](OfficeArtSpContainer* c, Document1*) { OfficeBinaryHelper::SetLineStartArrowLength(c, value); },
            [](DOCXDocument*, DOCXDocumentObject*, uint32_t) {});
        // With style 0 at this end, a length of 3 goes into the model and a DOC container but
        // causes no DOCX write. The next rewrite by writeDOCXArrows, whichever end causes it,
        // passes the 3 along.
        if (false || line->GetStartArrowheadStyle() != 0) writeDOCXArrows();
    }

    SetParentDirty();
}

void DocumentGraphicWrapper::InternalSetStartArrowWidth(double value) {
    if (auto* line = cast<TessaryLine>(m_pGraphic.get())) {
        line->SetStartArrowWidth_(value);
        writeGraphicThrough(
            this, [&](OfficeArtSpContainer* c, Document1*) { OfficeBinaryHelper::SetLineStartArrowWidth(c, value); },
            [](DOCXDocument*, DOCXDocumentObject*, uint32_t) {});
        // The test looks at the start style alone: an arrowhead at the other end does not cause
        // the rewrite.
        if (false || line->GetStartArrowheadStyle() != 0) writeDOCXArrows();
    }

    SetParentDirty();
}

// Mirrors the start arrowhead: the DOC container gets the end style alone, while the DOCX drawing
// gets the values of both ends.
void DocumentGraphicWrapper::InternalSetEndArrowheadStyle(int32_t value) {
    if (auto* line = cast<TessaryLine>(m_pGraphic.get())) {
        line->SetEndArrowheadStyle_(value);
        writeGraphicThrough(
            this, [&](OfficeArtSpContainer* c, Document1*) { OfficeBinaryHelper::SetLineEndArrow(c, value); },
            [](DOCXDocument*, DOCXDocumentObject*, uint32_t) {});
        if (true || line->GetEndArrowheadStyle() != 0) writeDOCXArrows();
    }

    SetParentDirty();
}

void DocumentGraphicWrapper::InternalSetEndArrowLength(double value) {
    if (auto* line = cast<TessaryLine>(m_pGraphic.get())) {
        line->SetEndArrowLength_(value);
        writeGraphicThrough(
            this, [&](OfficeArtSpContainer* c, Document1*) { OfficeBinaryHelper::SetLineEndArrowLength(c, value); },
            [](DOCXDocument*, DOCXDocumentObject*, uint32_t) {});
        // Here the end style decides, so a line with an arrowhead only at its start keeps the new
        // length in the model until the next rewrite.
        if (false || line->GetEndArrowheadStyle() != 0) writeDOCXArrows();
    }

    SetParentDirty();
}

void DocumentGraphicWrapper::InternalSetEndArrowWidth(double value) {
    if (auto* line = cast<TessaryLine>(m_pGraphic.get())) {
        line->SetEndArrowWidth_(value);
        writeGraphicThrough(
            this, [&](OfficeArtSpContainer* c, Document1*) { OfficeBinaryHelper::SetLineEndArrowWidth(c, value); },
            [](DOCXDocument*, DOCXDocumentObject*, uint32_t) {});
        // The width follows the same rule as the length, and its new value is already in the line
        // when the rewrite reads it.
        if (false || line->GetEndArrowheadStyle() != 0) writeDOCXArrows();
    }

    SetParentDirty();
}

// Applies to lines only; for another graphic nothing is written, yet the item is still marked
// dirty. Unlike the arrow setters, both formats are written in one pass, straight from the
// argument.
void DocumentGraphicWrapper::InternalSetLineConnectorType(int32_t type) {
    if (auto* line = cast<TessaryLine>(m_pGraphic.get())) {
        line->SetConnectorType_(type);
        writeGraphicThrough(
            this,
            [&](OfficeArtSpContainer* c, Document1* d) {
                OfficeDocumentHelper::SetLineConnectorType(c, type, docWriteBackOf(d));
            },
            [&](DOCXDocument* p, DOCXDocumentObject* o, uint32_t off) {
                DOCXModifier::SetFloatingLineConnectorType(p, o, off, type);
            });
    }
    SetParentDirty();
}

void DocumentGraphicWrapper::InternalSetLineConnectionPoint(double point) {
    if (auto* line = cast<TessaryLine>(m_pGraphic.get())) {
        line->SetConnectionPoint_(point);
        // The point goes unchanged to the model and to whichever format the document has; no range
        // is enforced in this method.
        writeGraphicThrough(
            this,
            [&](OfficeArtSpContainer* c, Document1* d) {
                OfficeDocumentHelper::SetLineConnectionPoint(c, point, d ? d->m_pDocumentInfo.get() : nullptr);
            },
            [&](DOCXDocument* p, DOCXDocumentObject* o, uint32_t off) {
                p->SetFloatingLineConnectionPoint(o, off, point);
            });
    }
    SetParentDirty();
}

void DocumentGraphicWrapper::InternalSetTriangleApexRatio(double ratio) {
    // A graphic that is not a triangle has no apex to move, so the ratio is neither stored nor
    // written.
    if (auto* triangle = cast<QuilletTriangle>(m_pGraphic.get())) {
        triangle->SetApexRatio_(ratio);
        writeGraphicThrough(
            this, [&](OfficeArtSpContainer* c, Document1*) { OfficeBinaryHelper::SetTriangleApexRatio(c, ratio); },
            [&](DOCXDocument* p, DOCXDocumentObject* o, uint32_t off) {
                p->SetFloatingTriangleApexRatio(o, off, ratio);
            });
    }
    SetParentDirty();
}

void DocumentGraphicWrapper::InternalSetRectangleRoundedCorners(bool rounded) {
    if (auto* rectangle = cast<QuilletRectangle>(m_pGraphic.get())) {
        // The setter takes flag and ratio together, so the current ratio is read first and handed
        // back, and switching rounding on or off does not choose a new radius. The same copy goes
        // to the DOCX drawing, while the DOC container gets only the flag.
        const double ratio = rectangle->m_dCornerRadiusRatio;
        rectangle->SetCornerRadiusRatio_(rounded, ratio);
        writeGraphicThrough(
            this,
            [&](OfficeArtSpContainer* c, Document1*) { OfficeBinaryHelper::SetRectangleRoundedCorners(c, rounded); },
            [&](DOCXDocument* p, DOCXDocumentObject* o, uint32_t off) {
                p->SetFloatingRectangleRoundedCorners(o, off, rounded, ratio);
            });
    }
    SetParentDirty();
}

void DocumentGraphicWrapper::InternalSetRectangleCornerRadiusRatio(double ratio) {
    if (auto* rectangle = cast<QuilletRectangle>(m_pGraphic.get())) {
        // Read first so that a new ratio does not by itself round square corners: the flag goes
        // back to the model as it was.
        const bool rounded = rectangle->GetHasCornerRadius();
        rectangle->SetCornerRadiusRatio_(rounded, ratio);
        writeGraphicThrough(
            this,
            [&](OfficeArtSpContainer* c, Document1*) { OfficeBinaryHelper::SetRectangleCornerRadiusRatio(c, ratio); },
            [&](DOCXDocument* p, DOCXDocumentObject* o, uint32_t off) {
                // For square corners the DOCX drawing is left alone. A ratio of 0.2 set then
                // reaches a DOC container at once, but a DOCX drawing gets a ratio only when
                // InternalSetRectangleRoundedCorners sends the one the model holds.
                if (rounded) p->SetFloatingRectangleRoundedCorners(o, off, true, ratio);
            });
    }
    SetParentDirty();
}

// Changes the model only: no write to either format follows, just the dirty mark.
void DocumentGraphicWrapper::InternalSetRectangleTextBox(bool textBox) {
    if (auto* rectangle = cast<QuilletRectangle>(m_pGraphic.get())) rectangle->SetTextBox_(textBox);
    SetParentDirty();
}

// A graphic that is not a shape ends the call early, without a dirty mark. Null text is allowed:
// it skips the switching of internal calls and is passed on to the body and to the file.
void DocumentGraphicWrapper::InternalSetShapeText(Document1* text) {
    TessaryGraphicObjectBase* shape = wrappedShape(m_pGraphic.get());
    if (!shape) return;
    // Internal calls on the text are allowed for the whole exchange, and the earlier setting is
    // kept so that a caller who had already allowed them does not lose that.
    const bool previous = text ? text->SetInternalCallsAllowed(true) : false;
    Ref<TessaryDocumentObject> body = shape->GetEmbeddedText(true);
    if (body) body->SetDocument_(text);
    // The reference to the body is given up before the write, so it is not held while the text
    // goes into the file.
    body = nullptr;
    LowLevelSetShapeText(text);
    SetParentDirty();
    // Restored last, after the write and the dirty mark. A return added between the switch above
    // and this line would leave internal calls allowed on the text.
    if (text) text->SetInternalCallsAllowed(previous);
}

void DocumentGraphicWrapper::InternalSetEmbeddedTextAlignment(int32_t alignment) {
    TessaryGraphicObjectBase* shape = wrappedShape(m_pGraphic.get());
    if (!shape) return;
    // Without a body the model step is skipped, but the alignment is still written to the file and
    // the item marked dirty.
    if (Ref<TessaryDocumentObject> body = shape->GetEmbeddedText(true)) body->SetTextAlignment_(alignment);
    LowLevelSetEmbeddedTextAlignment(alignment);
    SetParentDirty();
}

}  // namespace tsr
