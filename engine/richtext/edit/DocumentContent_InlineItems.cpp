// Inline pictures and shapes put into the text, with their mirrors in the kept DOC file or DOCX
// package.
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/officeart/OfficeBinaryReaderWriter.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/formats/docx/DOCXModifier.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/edit/ItemPlacement.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/PositionStory.h"
#include "engine/richtext/model/RichTextTwips.h"

namespace tsr {

namespace {

// A found index passes through, so 3 stays 3. A negative one, meaning no object at the position,
// becomes 0xFFFFFFFF for the unsigned parameter of NewImage and NewShape.
uint32_t inlineInsertionIndex(Paragraph1* paragraph, DocumentPosition* position) {
    const int32_t index = paragraph->GetIndexOfObjectAtLocation(position);
    return index < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(index);
}

// The new item is in the model; the position moves past its glyph. The story it went into, a
// header's as well as the main text, counts it from now on.
void finishInlineInsertion(DocumentContent* content, DocumentPosition* position) {
    // All the caches go before the move, because Move(1) has to count with lengths that include
    // the new glyph.
    content->SetDirty(true, true);
    content->ClearCache();
    // The content's own cache was cleared just above, so the story is cleared separately only when
    // it is a different object.
    if (BaseChildObject1* story = storyOfPositionOr(content, position); story != content) story->DoClearCache();
    position->ClearCache();
    position->Move(1);
}

}  // namespace

InlineItem* DocumentContent::DoInsertImage(DocumentPosition* position, ImageAttributes1* image) {
    if (!position || !image || !position->GetParagraph()) return nullptr;
    placeBeforeSpanningFieldEnd(position);
    // The file is written before the item enters the paragraph, so the DOC offset is read from the
    // text as it was. DoInsertShape works the other way round.
    LowLevelInsertImage(position, image);
    InlineItem* item = HighLevelInsertImage(position, image);
    finishInlineInsertion(this, position);
    return item;
}

// Reads the image without a null check, so callers must pass a real one, as DoInsertImage ensures.
void DocumentContent::LowLevelInsertImage(DocumentPosition* position, ImageAttributes1* image) {
    Document1* document = GetDocument();
    if (!document) return;
    if (DOCDocument* doc = document->m_pDOCDocument.get()) {
        if (!docFileTakesObjectAt(this, position)) return;
        const uint8_t* bytes = image->m_pData_ ? image->m_pData_->bytes() : nullptr;
        const uint32_t count = image->m_pData_ ? static_cast<uint32_t>(image->m_pData_->length()) : 0;
        // The DOC file gets the original size and the two scale ratios separately, while the
        // model's picture below gets the scaled result.
        doc->InsertImage(position->GetDOCOffset(), static_cast<uint32_t>(image->m_type), image->m_uiOriginalWidth,
                         image->m_uiOriginalHeight, image->m_usXRatio, image->m_usYRatio, bytes, count);
        return;
    }
    uint32_t offset = 0;
    DOCXDocument* package = document->GetDOCXDocument();
    DOCXParagraph* paragraph = package ? DOCXParagraphAtPosition(position, &offset) : nullptr;
    if (paragraph) package->InsertImage(paragraph, offset, image);
}

// Adds the item to the model only. An image measuring 2880 by 1440 twips ends its picture at 2 by
// 1 inches. If the new item holds no TessaryImage, it is returned without content or size.
InlineItem* DocumentContent::HighLevelInsertImage(DocumentPosition* position, ImageAttributes1* image) {
    Paragraph1* paragraph = position->GetParagraph();
    if (!paragraph) return nullptr;
    InlineItem* item = paragraph->NewImage(inlineInsertionIndex(paragraph, position));
    auto* picture = cast<TessaryImage>(item->GetGraphic());
    if (!picture) return item;
    image->setContent(picture->m_image.get());
    // The scaled size, each side cut toward zero in twips as the picture description holds it.
    picture->SetEnd_(image->GetWidth() / 1440.0, image->GetHeight() / 1440.0);
    return item;
}

// Unlike DoInsertImage, this puts the item in the model before the file. A null position, or one
// without a paragraph, returns null with nothing inserted.
InlineItem* DocumentContent::DoInsertShape(DocumentPosition* position, int32_t shapeType, const String* presetName,
                                           double width, double height) {
    if (position) placeBeforeSpanningFieldEnd(position);
    Paragraph1* paragraph = position ? position->GetParagraph() : nullptr;
    if (!paragraph) return nullptr;
    InlineItem* item = paragraph->NewShape(shapeType, presetName, inlineInsertionIndex(paragraph, position));
    TessaryObjectBase* graphic = item->GetGraphic();
    if (graphic) {
        double left = 0, top = 0;
        // Only the start corner is needed. The new graphic may not begin at zero, so the size is
        // added to it: a left of 0.5 and a width of 2 end at 2.5.
        graphic->GetExtent(&left, &top, nullptr, nullptr);
        graphic->SetEnd_(left + width, top + height);
    }
    SetDirty(true, true);
    ClearCache();
    position->ClearCache();
    // The item's glyph stands at the position now: its DOC place is where the file's character goes.
    LowLevelInsertShape(graphic, position, shapeType, width, height);
    // The mirror has just resolved the position, so its cache is dropped again before the step
    // past the new glyph.
    position->ClearCache();
    position->Move(1);
    return item;
}

void DocumentContent::LowLevelInsertShape(TessaryObjectBase* graphic, DocumentPosition* position, int32_t shapeType,
                                          double width, double height) {
    Document1* document = GetDocument();
    if (!document) return;
    if (DOCDocument* doc = document->m_pDOCDocument.get()) {
        // A refusal leaves the file alone, while the item already in the model stays.
        if (!docFileTakesObjectAt(this, position)) return;
        OfficeArtSpContainer* container = doc->InsertInlineShape(
            position->GetDOCOffset(), static_cast<uint32_t>(OfficeBinaryReaderWriter::MSOSPTFromShapeType(shapeType)),
            twipsFromInches16(width), twipsFromInches16(height));
        // A null graphic or one of another class is skipped; the file has its shape either way,
        // only the link is missing.
        if (auto* shape = cast<TessaryGraphicObjectBase>(graphic)) shape->m_pShapeContainer = container;
        return;
    }
    uint32_t offset = 0;
    DOCXDocument* package = document->GetDOCXDocument();
    DOCXParagraph* paragraph = package ? DOCXParagraphAtPosition(position, &offset) : nullptr;
    // DOCX takes the engine's shape type and inches directly, where the DOC branch converts both.
    if (paragraph)
        DOCXModifier::InsertShape(package, paragraph, offset, static_cast<uint32_t>(shapeType), width, height);
}

}  // namespace tsr
