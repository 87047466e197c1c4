// Mirrors of new floating pictures and shapes into the kept DOC file or DOCX package.
#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/formats/docx/DOCXModifier.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/OfficeDocumentHelper_Shapes.h"
#include "engine/ooxml/OpenXMLReaderWriter_ShapeTypes.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/edit/ItemPlacement.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/PositionStory.h"
#include "engine/richtext/model/RichTextTwips.h"

namespace tsr {

namespace {

// The distances of the floating item a picture belongs to, as its file is to state them.
WrapDistances floatingItemWrapDistances(const TessaryImage* picture) {
    // A null picture, or one whose parent is not a FloatingItem, yields kUnstatedWrapDistances.
    // DoAddFloatingImage mirrors its picture before giving it to an item, so new pictures take
    // that path.
    const auto* item = picture ? cast<FloatingItem>(picture->m_pParent) : nullptr;
    return item ? item->GetWrapDistances() : kUnstatedWrapDistances;
}

using DOCFloatingInsert = OfficeArtSpContainer* (DOCDocument::*)(uint32_t, int16_t, int16_t, int16_t, int16_t);
using DOCXFloatingAdd = void (DOCXDocument::*)(DOCXParagraph*, uint32_t, bool, double, double, double, double);

using FloatingMirror = void (DocumentContent::*)(TessaryObjectBase*, DocumentPosition*, double, double, double, double);

// One row pairs a shape type with the member function that mirrors it. Every function in the table
// must share the FloatingMirror signature, because LowLevelAddFloatingShape calls them all through
// the same pointer type.
struct FloatingMirrorRow {
    int32_t shapeType;
    FloatingMirror mirror;
};

// clang-format off
const FloatingMirrorRow kFloatingMirrors[] = {
    {3, &DocumentContent::LowLevelAddFloatingLine},
    {4, &DocumentContent::LowLevelAddFloatingElbowConnector},
    {5, &DocumentContent::LowLevelAddFloatingCurvedConnector},
    {6, &DocumentContent::LowLevelAddFloatingEllipse},
    {7, &DocumentContent::LowLevelAddFloatingTriangle},
    {8, &DocumentContent::LowLevelAddFloatingRectangle},
    {11, &DocumentContent::LowLevelAddFloatingDiamond},
    {12, &DocumentContent::LowLevelAddFloatingPentagon},
    {13, &DocumentContent::LowLevelAddFloatingHexagon},
    {14, &DocumentContent::LowLevelAddFloatingOctagon},
};
// clang-format on

const FloatingMirrorRow* floatingMirrorOf(int32_t shapeType) {
    // The table is constant and lives as long as the program, so callers may hold on to the
    // returned row.
    for (const FloatingMirrorRow& row : kFloatingMirrors)
        if (row.shapeType == shapeType) return &row;
    // Null covers gaps such as 9 and 10, and also 16 to 27, which callers handle as a range
    // instead of through rows.
    return nullptr;
}

// A new anchor holding a new item with the box in inches and the item's own defaults otherwise.
Ref<ObjectAnchor> newFloatingAnchor(double x, double y, double width, double height) {
    // The item is built with a raw pointer to its anchor, so the anchor has to exist first. The
    // box is in inches, the same values the DOC mirrors later convert to twips.
    auto anchor = make<ObjectAnchor>();
    auto item = make<FloatingItem>(anchor.get());
    item->SetBoxTwips(x, y, width, height);
    anchor->SetFloatingItem(item);
    return anchor;
}

// Expects the paragraph that SplitTextRun returned for this same position, so that the anchor goes
// between objects and not into the middle of a text run.
void placeFloatingAnchor(Paragraph1* paragraph, ObjectAnchor* anchor, DocumentPosition* position) {
    // Read before the anchor goes in, since this is the offset from which the length change is
    // reported below.
    const uint32_t at = position->GetGlyphOffset();
    const int32_t index = paragraph->GetIndexOfObjectAtLocation(position);
    // A negative index means no object was found at the position, and it is handed on as
    // 0xFFFFFFFF instead of being used as an index.
    paragraph->AddObject_(anchor, index < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(index));
    // Only the lengths of the paragraph and its containers and the offsets after the anchor
    // change: clearing the whole document's caches made each drawing cost a walk of all of it.
    paragraph->ContentLengthChanged(at, static_cast<int32_t>(anchor->GetGlyphLength()), false, false);
    // What the position had looked up predates the anchor. DoAddFloatingShape reads the position's
    // DOC offset right after this, and that has to be worked out with the anchor in place.
    position->ClearCache();
}

// Links a graphic to the container that the DOC insert returned. A null graphic, or one of another
// class, gets no link, but the insert has already happened by then because its result is an
// argument here.
void keepFloatingShapeContainer(TessaryObjectBase* graphic, OfficeArtSpContainer* container) {
    if (auto* shape = cast<TessaryGraphicObjectBase>(graphic)) shape->m_pShapeContainer = container;
}

}  // namespace

// True for types with a table row and for 16 to 27: 8 and 20 pass, while 9, 15 and 28 do not. The
// range must stay in step with the one in LowLevelAddFloatingShape, or a type accepted here would
// reach the model and be silently left out of the file.
bool DocumentContent::HasFloatingMirror(int32_t shapeType) {
    return floatingMirrorOf(shapeType) || (shapeType >= 16 && shapeType <= 27);
}

// Without a kept DOC file or DOCX package there is nothing to mirror into, so any type is
// accepted. With one, a type that cannot be mirrored is refused, which keeps the model from
// holding a shape that the file lacks.
bool DocumentContent::CanAddFloatingShape(int32_t shapeType) {
    Document1* document = GetDocument();
    const bool keepsFile = document && (document->m_pDOCDocument || document->GetDOCXDocument());
    return !keepsFile || HasFloatingMirror(shapeType);
}

// Mirrors the picture into the file first and changes the model afterwards, the reverse of
// DoAddFloatingShape. The returned pointer is borrowed: the local Ref ends with this call, so the
// caller relies on the paragraph for the anchor's lifetime.
ObjectAnchor* DocumentContent::DoAddFloatingImage(DocumentPosition* position, double x, double y, double width,
                                                  double height, ImageAttributes1* image) {
    if (!position || !image) return nullptr;
    // This may move the position, so it has to come before the split; otherwise the run would be
    // cut at a place where the anchor does not go.
    placeBeforeSpanningFieldEnd(position);
    Paragraph1* paragraph = SplitTextRun(position, -1);
    if (!paragraph) return nullptr;
    auto picture = make<TessaryImage>(nullptr);
    // Runs while the paragraph does not yet contain the anchor, so the file offset is that of the
    // object now standing at the position, or of the paragraph's end.
    LowLevelAddFloatingImage(picture.get(), position, x, y, width, height, image);
    Ref<ObjectAnchor> anchor = newFloatingAnchor(x, y, width, height);
    FloatingItem* item = anchor->GetFloatingItem();
    item->SetGraphic(picture.get());
    // The extent takes two corners, not a size: x 1, y 2, width 3 and height 1.5 give (1, 2) and
    // (4, 3.5).
    picture->SetExtent_(x, y, x + width, y + height);
    // Shared, not copied: the caller's picture description is the item's.
    picture->SetImage(image);
    placeFloatingAnchor(paragraph, anchor.get(), position);
    SetDirty(true, true);
    return anchor.get();
}

// Places the anchor in the model first and mirrors it afterwards, so the mirror resolves the
// position with the anchor already there. The type is checked before anything is touched, so a
// refused shape leaves text, position and file as they were.
ObjectAnchor* DocumentContent::DoAddFloatingShape(int32_t shapeType, DocumentPosition* position, double x, double y,
                                                  double width, double height) {
    if (!position || !CanAddFloatingShape(shapeType)) return nullptr;
    placeBeforeSpanningFieldEnd(position);
    Paragraph1* paragraph = SplitTextRun(position, -1);
    if (!paragraph) return nullptr;
    Ref<ObjectAnchor> anchor = newFloatingAnchor(x, y, width, height);
    FloatingItem* item = anchor->GetFloatingItem();
    placeFloatingAnchor(paragraph, anchor.get(), position);
    Ref<String> presetName = OpenXMLReaderWriter::PrstFromShapeType(shapeType);
    // The factory may return null. The anchor then stays in the text with an item that has no
    // graphic, and the mirror still runs, as the DOC paths accept a null graphic.
    Ref<TessaryObjectBase> graphic = TessaryObjectBase::CreateObjectFromType_(shapeType, presetName.get(), item);
    if (graphic) {
        item->SetGraphic(graphic.get());
        graphic->SetExtent_(x, y, x + width, y + height);
    }
    LowLevelAddFloatingShape(graphic.get(), shapeType, position, x, y, width, height);
    SetDirty(true, true);
    return anchor.get();
}

void DocumentContent::LowLevelAddFloatingShape(TessaryObjectBase* graphic, int32_t shapeType,
                                               DocumentPosition* position, double x, double y, double width,
                                               double height) {
    // These types share one mirror, which needs the type itself to choose the preset, so they are
    // dispatched by range and not through the table.
    if (shapeType >= 16 && shapeType <= 27) {
        LowLevelAddFloatingComplexShape(graphic, shapeType, position, x, y, width, height);
        return;
    }
    // A type with neither a row nor a place in the range is ignored here. DoAddFloatingShape turns
    // such types away beforehand when a file is kept.
    if (const FloatingMirrorRow* row = floatingMirrorOf(shapeType))
        (this->*row->mirror)(graphic, position, x, y, width, height);
}

namespace {

// The ten simple shapes differ only in the two calls they make.
void writeSimpleFloatingMirror(DocumentContent* content, TessaryObjectBase* graphic, DocumentPosition* position,
                               double x, double y, double width, double height, DOCFloatingInsert docInsert,
                               DOCXFloatingAdd docxAdd) {
    // A content without a document has no file, so there is nothing to mirror. A kept DOC file
    // takes precedence: the DOCX package is looked at only when there is none.
    Document1* document = content->GetDocument();
    if (!document) return;
    if (DOCDocument* doc = document->m_pDOCDocument.get()) {
        // The DOC side takes 16-bit twips, 1440 to the inch, so 2.5 inches becomes 3600. An
        // int16_t ends at 32767, about 22.75 inches, which bounds what any of these four values
        // can state.
        keepFloatingShapeContainer(
            graphic, (doc->*docInsert)(position->GetDOCOffset(), twipsFromInches16(x), twipsFromInches16(y),
                                       twipsFromInches16(width), twipsFromInches16(height)));
        return;
    }
    // DOCXParagraphAtPosition fills in the offset along with the paragraph it returns. If it finds
    // no paragraph, the package is left unchanged. Sizes go to DOCX as inches, without the twip
    // conversion.
    uint32_t offset = 0;
    DOCXDocument* package = document->GetDOCXDocument();
    DOCXParagraph* paragraph = package ? DOCXParagraphAtPosition(position, &offset) : nullptr;
    if (paragraph) (package->*docxAdd)(paragraph, offset, false, x, y, width, height);
}

}  // namespace

void DocumentContent::LowLevelAddFloatingLine(TessaryObjectBase* graphic, DocumentPosition* position, double x,
                                              double y, double width, double height) {
    // The two member pointers must name the same shape. A document uses just one of them, so a
    // mismatched pair would show up in one format and look right in the other.
    writeSimpleFloatingMirror(this, graphic, position, x, y, width, height, &DOCDocument::InsertFloatingLine,
                              &DOCXDocument::DoAddLine);
}

void DocumentContent::LowLevelAddFloatingElbowConnector(TessaryObjectBase* graphic, DocumentPosition* position,
                                                        double x, double y, double width, double height) {
    writeSimpleFloatingMirror(this, graphic, position, x, y, width, height, &DOCDocument::InsertFloatingElbowConnector,
                              &DOCXDocument::DoAddElbowConnector);
}

void DocumentContent::LowLevelAddFloatingCurvedConnector(TessaryObjectBase* graphic, DocumentPosition* position,
                                                         double x, double y, double width, double height) {
    writeSimpleFloatingMirror(this, graphic, position, x, y, width, height, &DOCDocument::InsertFloatingCurvedConnector,
                              &DOCXDocument::DoAddCurvedConnector);
}

void DocumentContent::LowLevelAddFloatingEllipse(TessaryObjectBase* graphic, DocumentPosition* position, double x,
                                                 double y, double width, double height) {
    writeSimpleFloatingMirror(this, graphic, position, x, y, width, height, &DOCDocument::InsertFloatingEllipse,
                              &DOCXDocument::DoAddEllipse);
}

void DocumentContent::LowLevelAddFloatingTriangle(TessaryObjectBase* graphic, DocumentPosition* position, double x,
                                                  double y, double width, double height) {
    writeSimpleFloatingMirror(this, graphic, position, x, y, width, height, &DOCDocument::InsertFloatingTriangle,
                              &DOCXDocument::DoAddTriangle);
}

void DocumentContent::LowLevelAddFloatingRectangle(TessaryObjectBase* graphic, DocumentPosition* position, double x,
                                                   double y, double width, double height) {
    // For a box of x 1, y 1, width 2 and height 0.5, a DOC file is given 1440, 1440, 2880 and 720,
    // and a DOCX package 1, 1, 2 and 0.5.
    writeSimpleFloatingMirror(this, graphic, position, x, y, width, height, &DOCDocument::InsertFloatingRectangle,
                              &DOCXDocument::DoAddRectangle);
}

void DocumentContent::LowLevelAddFloatingDiamond(TessaryObjectBase* graphic, DocumentPosition* position, double x,
                                                 double y, double width, double height) {
    writeSimpleFloatingMirror(this, graphic, position, x, y, width, height, &DOCDocument::InsertFloatingDiamond,
                              &DOCXDocument::DoAddDiamond);
}

void DocumentContent::LowLevelAddFloatingPentagon(TessaryObjectBase* graphic, DocumentPosition* position, double x,
                                                  double y, double width, double height) {
    writeSimpleFloatingMirror(this, graphic, position, x, y, width, height, &DOCDocument::InsertFloatingPentagon,
                              &DOCXDocument::DoAddPentagon);
}

void DocumentContent::LowLevelAddFloatingHexagon(TessaryObjectBase* graphic, DocumentPosition* position, double x,
                                                 double y, double width, double height) {
    writeSimpleFloatingMirror(this, graphic, position, x, y, width, height, &DOCDocument::InsertFloatingHexagon,
                              &DOCXDocument::DoAddHexagon);
}

void DocumentContent::LowLevelAddFloatingOctagon(TessaryObjectBase* graphic, DocumentPosition* position, double x,
                                                 double y, double width, double height) {
    // Another simple shape needs a method like this one and a row in kFloatingMirrors;
    // HasFloatingMirror then accepts it without further change.
    writeSimpleFloatingMirror(this, graphic, position, x, y, width, height, &DOCDocument::InsertFloatingOctagon,
                              &DOCXDocument::DoAddOctagon);
}

void DocumentContent::LowLevelAddFloatingComplexShape(TessaryObjectBase* graphic, int32_t shapeType,
                                                      DocumentPosition* position, double x, double y, double width,
                                                      double height) {
    Document1* document = GetDocument();
    if (!document) return;
    if (DOCDocument* doc = document->m_pDOCDocument.get()) {
        // A refusal skips only the file. The anchor that DoAddFloatingShape has already placed
        // stays in the model.
        if (!docFileTakesObjectAt(this, position)) return;
        int32_t msospt = 0;
        auto* complex = cast<TessaryComplexShape>(graphic);
        // The DOC type comes from the preset name held by the graphic, not from shapeType. A
        // graphic of another class, or a preset without a counterpart, gives 0, set again here in
        // case the failed lookup wrote to the variable.
        if (!complex || !OfficeDocumentHelper::MSOSPTFromPrst(complex->GetPresetShapeType(), &msospt)) msospt = 0;
        keepFloatingShapeContainer(
            graphic, doc->InsertFloatingComplexShape(position->GetDOCOffset(), static_cast<uint32_t>(msospt),
                                                     twipsFromInches16(x), twipsFromInches16(y),
                                                     twipsFromInches16(width), twipsFromInches16(height)));
        return;
    }
    uint32_t offset = 0;
    DOCXDocument* package = document->GetDOCXDocument();
    DOCXParagraph* paragraph = package ? DOCXParagraphAtPosition(position, &offset) : nullptr;
    // Unlike the DOC branch, this passes on the engine's own shape type, so the graphic plays no
    // part in the DOCX mirror.
    if (paragraph)
        DOCXModifier::DoAddComplexShape(package, paragraph, static_cast<uint32_t>(shapeType), offset, false, x, y,
                                        width, height);
}

void DocumentContent::LowLevelAddFloatingImage(TessaryImage* graphic, DocumentPosition* position, double x, double y,
                                               double width, double height, ImageAttributes1* image) {
    Document1* document = GetDocument();
    if (!document || !image) return;
    if (DOCDocument* doc = document->m_pDOCDocument.get()) {
        if (!docFileTakesObjectAt(this, position)) return;
        uint32_t cp = 0;
        // An object at the position gives its own offset. Otherwise the picture goes at the
        // paragraph's last character, ahead of the closing mark: offset 100 and length 12 give
        // 111. This relies on a length of at least 1. With neither object nor paragraph, cp stays
        // 0.
        if (ParagraphObject* object = position->GetParagraphObject()) cp = object->GetDOCOffset();
        else if (Paragraph1* paragraph = position->GetParagraph())
            cp = paragraph->GetDOCOffset() + paragraph->GetDOCLength() - 1;
        // Carries a second result out of InsertFloatingImage, whose return value is already taken
        // by the container.
        auto holder = make<ObjectRef>();
        // An image without data is passed as a null pointer with a count of 0, so the two always
        // agree.
        const uint8_t* bytes = image->m_pData_ ? image->m_pData_->bytes() : nullptr;
        const uint32_t count = image->m_pData_ ? static_cast<uint32_t>(image->m_pData_->length()) : 0;
        OfficeArtSpContainer* container =
            doc->InsertFloatingImage(cp, twipsFromInches16(x), twipsFromInches16(y), twipsFromInches16(width),
                                     twipsFromInches16(height), static_cast<uint32_t>(image->m_type), bytes, count,
                                     image->m_psDescription.get(), holder.get(), floatingItemWrapDistances(graphic));
        // The insert itself does not depend on the graphic; only these links do.
        // DoAddFloatingImage passes a picture not yet in the model, so it enters the text already
        // tied to its container and store entry.
        if (graphic) {
            graphic->m_pShapeContainer = container;
            graphic->m_pOfficeArtFBSE = cast<OfficeArtFBSE>(holder->Object());
        }
        return;
    }
    uint32_t offset = 0;
    DOCXDocument* package = document->GetDOCXDocument();
    DOCXParagraph* paragraph = package ? DOCXParagraphAtPosition(position, &offset) : nullptr;
    // Width and height are not handed over here; only the DOC branch uses them.
    if (paragraph) package->AddFloatingImage(paragraph, offset, x, y, image, floatingItemWrapDistances(graphic));
}

}  // namespace tsr
