// The entry points that put pictures and shapes into the text, inline or floating.
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/ooxml/OpenXMLReaderWriter_ShapeTypes.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/undo/DocInsertItemUndoActions.h"

namespace tsr {

namespace {

// A record registered for a place no paragraph holds would, on undo, take whatever stands there.
bool itemPlaceIsInParagraph(DocumentPosition* position) { return position && position->GetParagraph(); }

}  // namespace

// Without an image, or at a position in no paragraph, the check stops before the run is cut, so
// the text stays whole and the answer is none.
InlineItem* Document1::InsertImage(DocumentPosition* position, ImageAttributes1* image) {
    InlineItem* item = nullptr;
    RunEditProtocol([&] { return image && itemPlaceIsInParagraph(position); }, nullptr,
                    [&] { return Ref<UndoAction>(make<DocInsertImageUndoAction>(this, position, image).get()); },
                    [&] {
                        // The cut belongs to the change, so the record is made while the run is
                        // still in one piece. The item then goes in between runs, not inside one.
                        m_pDocumentContent->SplitTextRun(position, -1);
                        item = m_pDocumentContent->DoInsertImage(position, image);
                    });
    return item;
}

InlineItem* Document1::InsertShape(DocumentPosition* position, int32_t shapeType, double width, double height) {
    InlineItem* item = nullptr;
    // Looked up once, ahead of the protocol, so that the record and the change are given the same
    // name.
    Ref<String> presetName = OpenXMLReaderWriter::PrstFromShapeType(shapeType);
    RunEditProtocol(
        [&] { return itemPlaceIsInParagraph(position); }, nullptr,
        [&] {
            return Ref<UndoAction>(
                make<DocInsertShapeUndoAction>(this, position, shapeType, presetName.get(), width, height).get());
        },
        [&] {
            m_pDocumentContent->SplitTextRun(position, -1);
            item = m_pDocumentContent->DoInsertShape(position, shapeType, presetName.get(), width, height);
        });
    return item;
}

// Here the position is moved by this method, not by the content's operation.
ObjectAnchor* Document1::AddFloatingImage(DocumentPosition* position, double x, double y, ImageAttributes1* image) {
    ObjectAnchor* anchor = nullptr;
    // The image measures in twips, 1440 to the inch, while the anchor takes inches: a width of
    // 2160 gives 1.5. This runs before the check, so a missing image must be survived here; its 0
    // is never used, since the check then refuses.
    const double width = image ? image->GetWidth() / 1440.0 : 0;
    const double height = image ? image->GetHeight() / 1440.0 : 0;
    RunEditProtocol([&] { return image && itemPlaceIsInParagraph(position); }, nullptr,
                    [&] {
                        return Ref<UndoAction>(
                            make<DocAddFloatingImageUndoAction>(this, position, x, y, width, height, image).get());
                    },
                    [&] {
                        anchor = m_pDocumentContent->DoAddFloatingImage(position, x, y, width, height, image);
                        // What the position has cached dates from before the anchor's glyph went
                        // in, so it is dropped before the position steps over that glyph. Without
                        // an anchor there is no new glyph, and the position stays where it was.
                        position->ClearCache();
                        if (anchor) position->Move(1);
                    });
    return anchor;
}

ObjectAnchor* Document1::AddFloatingShape(int32_t shapeType, DocumentPosition* position, double x, double y,
                                          double width, double height) {
    ObjectAnchor* anchor = nullptr;
    // Whether the content can take the shape type is asked in the check, because a refusal must
    // come before the record is registered. The place is tested first, so a missing position never
    // gets as far as that question.
    RunEditProtocol(
        [&] { return itemPlaceIsInParagraph(position) && m_pDocumentContent->CanAddFloatingShape(shapeType); }, nullptr,
        [&] {
            return Ref<UndoAction>(
                make<DocAddFloatingShapeUndoAction>(this, shapeType, position, x, y, width, height).get());
        },
        [&] {
            anchor = m_pDocumentContent->DoAddFloatingShape(shapeType, position, x, y, width, height);
            // Same order as for a floating image: forget the cached place, then step over the new
            // glyph if there is one.
            position->ClearCache();
            if (anchor) position->Move(1);
        });
    return anchor;
}

}  // namespace tsr
