// DocHelper1's pictures, data characters and drawn objects met by the walk: inline pictures from
// their records in the Data stream, data characters kept as anchors with their records, and drawn
// objects built from the shapes of the file's drawings, a text box's story becoming its text.
// Every location, index and size here comes from the file: each is checked against what it
// points into before it is used.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <iterator>
#include <limits>
#include <string>

#include "engine/containers/CompoundFile.h"
#include "engine/containers/FixedPoint_.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCTraverser.h"
#include "engine/formats/doc/DocHelper1.h"
#include "engine/formats/doc/DocParseState.h"
#include "engine/formats/doc/PICF.h"
#include "engine/formats/doc/Spa.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/OfficeDocumentHelper_Shapes.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentInfo_.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/undo/DocUndoAction.h"
#include "platform/foundation/Data.h"

namespace tsr::DocHelper1 {

namespace {

constexpr uint16_t kDrawnTextIdProperty = 0x0080;  // lTxid: (text box index + 1) << 16
constexpr double kDrawnTwipsPerInch = 1440.0;

// Twips held to what the model's 16-bit fields take, instead of wrapping to the other sign.
int16_t drawnHeldTwips(int64_t twips) {
    return int16_t(
        std::clamp<int64_t>(twips, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

// ratio thousandths of size, cut toward zero; the product cannot overflow in 64 bits.
int16_t drawnScaledTwips(uint16_t ratio, int16_t size) { return drawnHeldTwips(int64_t(ratio) * size / 1000); }

// Keeps a text-box story on the document's list of stories being converted while it is.
class DrawnTextBoxStoryScope {
public:
    DrawnTextBoxStoryScope(DOCDocument* document, uint32_t first, uint32_t last) : m_pDocument(document) {
        m_pDocument->m_textBoxStoriesInConversion_.emplace_back(first, last);
    }
    ~DrawnTextBoxStoryScope() { m_pDocument->m_textBoxStoriesInConversion_.pop_back(); }
    DrawnTextBoxStoryScope(const DrawnTextBoxStoryScope&) = delete;
    DrawnTextBoxStoryScope& operator=(const DrawnTextBoxStoryScope&) = delete;

private:
    DOCDocument* m_pDocument;
};

// The text-box story the shape's lTxid names, converted into the drawing object's text. The main
// drawing's shapes take the main text-box story, the others the headers'. No text for an index
// past the plex, a story that does not lie inside its part of the text, one holding nothing but
// its two closing marks, or one that overlaps a story being converted (a text box that would
// contain itself) or would nest deeper than the cap.
void drawnConvertTextBox(DOCDocument* document, Document1* model, TessaryGraphicObjectBase* graphic,
                         const OfficeArtSpContainer* shape, bool mainDrawing) {
    const PLC* plex = mainDrawing ? static_cast<const PLC*>(document->m_pPlcftxbxTxt.get())
                                  : static_cast<const PLC*>(document->m_pPlcfhdrtxbxTxt.get());
    if (!plex || plex->m_uiElements == 0 || !plex->m_pCPs || !shape->shapePrimaryOptions) return;
    const OfficeArtFOPTE* textId = shape->shapePrimaryOptions->GetProperty(kDrawnTextIdProperty);
    if (!textId) return;
    const uint32_t storyNumber = textId->op >> 16;
    if (storyNumber == 0 || storyNumber > plex->m_uiElements) return;
    const uint32_t start = plex->m_pCPs[storyNumber - 1];
    const uint32_t storyEnd = plex->m_pCPs[storyNumber];
    // The story's closing paragraph mark and the mark that ends every text-box story stay out.
    if (storyEnd < 2 || start >= storyEnd - 2) return;
    const uint32_t end = storyEnd - 2;
    const FIB* fib = document->m_pFIB.get();
    const uint64_t mainStoryOffset = uint64_t(fib->ccpText) + fib->ccpFtn + fib->ccpHdd + fib->ccpAtn + fib->ccpEdn;
    const uint64_t storyOffset = mainDrawing ? mainStoryOffset : mainStoryOffset + fib->ccpTxbx;
    const uint32_t storySize = mainDrawing ? fib->ccpTxbx : fib->ccpHdrTxbx;
    if (storyEnd > storySize || storyOffset + storyEnd > document->m_cpFullTextLength) return;
    const uint32_t first = uint32_t(storyOffset + start);
    const uint32_t last = uint32_t(storyOffset + end);
    const auto& open = document->m_textBoxStoriesInConversion_;
    if (open.size() >= kMostNestedTextBoxes) return;
    for (const auto& [openFirst, openLast] : open)
        if (first < openLast && openFirst < last) return;
    DrawnTextBoxStoryScope storyScope(document, first, last);
    Ref<TessaryDocumentObject> text = graphic->GetEmbeddedText(true);
    Document1* textDocument = text->GetDocument();
    if (!textDocument) return;
    InternalCallsScope internalCalls(textDocument);
    textDocument->m_cpDocumentDOCOffset = first;
    auto* section = cast<Section1>(textDocument->GetDocumentContent()->BaseChildObject1::GetObject(0));
    if (!section) return;
    ParseDocumentObjectContainer(document, model, section, uint32_t(storyOffset), first, last);
}

}  // namespace

Ref<PICFAndOfficeArtData> ReadDataStreamPicture(const Data* stream, uint32_t location) {
    if (!stream || uint64_t(location) + 4 > stream->length()) return nullptr;
    const uint8_t* at = stream->bytes() + location;
    const uint32_t lcb = uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
    // Read within its own length: the reader would otherwise run on into the next record.
    if (lcb < PICF::GetLength() || uint64_t(location) + lcb > stream->length()) return nullptr;
    MemoryInputStream input(at, lcb);
    Ref<PICFAndOfficeArtData> record = make<PICFAndOfficeArtData>();
    try {
        if (!record->Read(&input)) return nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
    return record;
}

namespace {

// An inline picture's crops, fractions of each side of what its picture holds: from its shape's
// properties (cropFromTop 0x0100, cropFromBottom, cropFromLeft, cropFromRight: 16.16 fractions, a
// negative one adding room), else from the picture's own crops in twips of its unscaled size.
// Crops that leave nothing of a side are left off: the picture shows whole.
void readInlinePictureCrops(const PICFAndOfficeArtData* record, TessaryImage* image) {
    const PICMID* size = record->picf->picmid.get();
    double crops[4] = {size->dyaGoal ? double(size->dyaCropTop) / size->dyaGoal : 0,
                       size->dyaGoal ? double(size->dyaCropBottom) / size->dyaGoal : 0,
                       size->dxaGoal ? double(size->dxaCropLeft) / size->dxaGoal : 0,
                       size->dxaGoal ? double(size->dxaCropRight) / size->dxaGoal : 0};
    if (const OfficeArtSpContainer* shape = record->picture ? record->picture->shape.get() : nullptr) {
        bool named = false;
        double own[4] = {};
        for (const OfficeArtPropertyBase* table :
             {static_cast<const OfficeArtPropertyBase*>(shape->shapePrimaryOptions.get()),
              static_cast<const OfficeArtPropertyBase*>(shape->shapeTertiaryOptions1.get())})
            for (uint16_t i = 0; table && i < 4; ++i)
                if (const OfficeArtFOPTE* entry = table->GetProperty(uint16_t(0x0100 + i))) {
                    FixedPoint_ number;
                    number.FromDWORD(entry->op);
                    own[i] = number.GetNumber();
                    named = true;
                }
        if (named) std::copy(std::begin(own), std::end(own), std::begin(crops));
    }
    if (!(1 - crops[0] - crops[1] > 0) || !(1 - crops[2] - crops[3] > 0)) return;
    image->m_cropTopPercentage = crops[0];
    image->m_cropBottomPercentage = crops[1];
    image->m_cropLeftPercentage = crops[2];
    image->m_cropRightPercentage = crops[3];
}

}  // namespace

void AddInlineImage(DOCDocument* document, DocConversionCursor* cursor, const PAP* pap, uint32_t cp, InlineItem* item,
                    DocParseState* state) {
    CreateParagraphIfNecessary(document, pap, cursor, cp, state);
    if (cursor->m_pParagraph && item) cursor->m_pParagraph->AddObject_(item, 0xFFFFFFFFu);
    cursor->m_pObject = nullptr;
}

void HandlePictureCharacter(DOCDocument* document, Document1*, DocumentInfo_*, DocConversionCursor* cursor,
                            const PAP* pap, uint32_t cp, uint32_t pictureLocation, DocParseState* state) {
    if (!document || !cursor || !document->m_dataStream) return;
    try {
        Ref<InlineItem> item = make<InlineItem>();
        Ref<TessaryImage> image = make<TessaryImage>(item.get());
        item->SetGraphic(image.get());
        if (Ref<PICFAndOfficeArtData> record = ReadDataStreamPicture(document->m_dataStream.get(), pictureLocation)) {
            document->UpdatePIBIndex(record.get());
            ImageAttributes1* attributes = image->GetImage();
            int64_t shownWidth = attributes ? attributes->m_uiOriginalWidth : 0;
            int64_t shownHeight = attributes ? attributes->m_uiOriginalHeight : 0;
            const OfficeArtFBSE* entry = record->GetOfficeArtFBSE();
            if (attributes && entry && entry->embeddedBlip) {
                const PICMID* size = record->picf->picmid.get();
                attributes->m_uiOriginalWidth = drawnHeldTwips(size->dxaGoal);
                attributes->m_uiOriginalHeight = drawnHeldTwips(size->dyaGoal);
                attributes->m_usXRatio = size->mx;
                attributes->m_usYRatio = size->my;
                Ref<ImageAttributes1> picture =
                    OfficeDocumentHelper::ImageAttributesFromOABlip(entry->embeddedBlip.get());
                attributes->m_type = picture->m_type;
                attributes->m_pData_ = picture->m_pData_;
                readInlinePictureCrops(record.get(), image.get());
                // The picture takes its unscaled size less its crops, scaled, as LibreOffice
                // sizes it: the shape's own crops say what part of it shows there.
                shownWidth = int64_t(size->dxaGoal) - size->dxaCropLeft - size->dxaCropRight;
                shownHeight = int64_t(size->dyaGoal) - size->dyaCropTop - size->dyaCropBottom;
                if (shownWidth <= 0 || shownHeight <= 0) shownWidth = size->dxaGoal, shownHeight = size->dyaGoal;
            }
            if (attributes) {
                const int16_t width = drawnScaledTwips(attributes->m_usXRatio, drawnHeldTwips(shownWidth));
                const int16_t height = drawnScaledTwips(attributes->m_usYRatio, drawnHeldTwips(shownHeight));
                image->SetEnd_(width / kDrawnTwipsPerInch, height / kDrawnTwipsPerInch);
            }
        }
        AddInlineImage(document, cursor, pap, cp, item.get(), state);
    } catch (const std::exception&) {
        // The character adds nothing more; the walk goes on with the next one.
    }
    cursor->m_pObject = nullptr;
}

void HandleEmbeddedObjectCharacter(DOCDocument* document, DocConversionCursor* cursor, const PAP* pap, uint32_t cp,
                                   uint32_t storage, DocParseState* state) {
    cursor->m_pObject = nullptr;
    const CompoundFile* file = document ? document->m_pCompoundFile_.get() : nullptr;
    if (!file) return;
    const std::string folder = "\\ObjectPool\\_" + std::to_string(storage) + "\\";
    uint32_t sizeLength = 0, pictureLength = 0;
    const uint8_t* size = file->GetStreamData(String::fromUTF8(folder + "\x03PIC").get(), &sizeLength);
    const uint8_t* picture = file->GetStreamData(String::fromUTF8(folder + "\x03META").get(), &pictureLength);
    // The size stream gives the shown width and height in twips as 32-bit numbers at 20 and 24
    // and their scales in thousandths at 44 and 48; the picture stream's metafile follows its
    // mapping mode and extents (8 bytes).
    constexpr uint32_t kSizeLength = 52, kPictureHeader = 8;
    if (!size || !picture || sizeLength < kSizeLength || pictureLength <= kPictureHeader) return;
    const auto word = [&](uint32_t at) { return int64_t(int32_t(uint32_t(size[at]) | uint32_t(size[at + 1]) << 8 |
                                                                 uint32_t(size[at + 2]) << 16 | uint32_t(size[at + 3]) << 24)); };
    const int64_t width = word(20), height = word(24);
    const int64_t xScale = word(44), yScale = word(48);
    if (width <= 0 || height <= 0) return;
    Ref<InlineItem> item = make<InlineItem>();
    item->m_bPrintsAsRecords = true;
    Ref<TessaryImage> image = make<TessaryImage>(item.get());
    item->SetGraphic(image.get());
    ImageAttributes1* attributes = image->GetImage();
    if (!attributes) return;
    attributes->m_type = ImageAttributes1::WMF;
    attributes->m_pData_ = Data::create(picture + kPictureHeader, pictureLength - kPictureHeader);
    attributes->m_uiOriginalWidth = drawnHeldTwips(width);
    attributes->m_uiOriginalHeight = drawnHeldTwips(height);
    attributes->m_usXRatio = xScale > 0 && xScale <= 0xFFFF ? uint16_t(xScale) : 1000;
    attributes->m_usYRatio = yScale > 0 && yScale <= 0xFFFF ? uint16_t(yScale) : 1000;
    const int16_t shownWidth = drawnScaledTwips(attributes->m_usXRatio, drawnHeldTwips(width));
    const int16_t shownHeight = drawnScaledTwips(attributes->m_usYRatio, drawnHeldTwips(height));
    image->SetEnd_(shownWidth / kDrawnTwipsPerInch, shownHeight / kDrawnTwipsPerInch);
    AddInlineImage(document, cursor, pap, cp, item.get(), state);
}

void HandleDataCharacter(DOCDocument* document, Document1*, DocumentInfo_*, DocConversionCursor* cursor, const PAP* pap,
                         uint32_t cp, uint32_t pictureLocation, DocParseState* state) {
    if (!document || !cursor) return;
    cursor->m_pObject = nullptr;
    const Data* stream = document->m_dataStream.get();
    if (!stream || pictureLocation >= stream->length()) return;
    try {
        MemoryInputStream input(stream->bytes(), pictureLocation, uint32_t(stream->length() - pictureLocation));
        Ref<NilPICFAndBinData> record = make<NilPICFAndBinData>();
        if (!record->Read(&input)) return;
        CreateParagraphIfNecessary(document, pap, cursor, cp, state);
        if (!cursor->m_pParagraph) return;
        Ref<DataAnchor> anchor = make<DataAnchor>();
        anchor->m_uiDOCDataLocation = pictureLocation;
        cursor->m_pParagraph->AddObject_(anchor.get(), 0xFFFFFFFFu);
        cursor->m_pObject = nullptr;
        document->m_pBinaryData->addObject(record);
    } catch (const std::exception&) {
        // As for pictures: nothing more is added.
    }
}

namespace {

// A binary drawing's wrap distances where its shape names none: 9 points left and right.
constexpr WrapDistances kDrawnWrapDistanceDefaults = {114300, 0, 114300, 0};

// The shape's own wrap distances (dxWrapDistLeft 0x0384, dyWrapDistTop 0x0385, dxWrapDistRight
// 0x0386, dyWrapDistBottom 0x0387, EMU), the defaults for those it does not name. A value past
// 31 bits is none rather than a negative length.
WrapDistances drawnWrapDistances(const OfficeArtSpContainer* shape) {
    WrapDistances distances = kDrawnWrapDistanceDefaults;
    int32_t* sides[] = {&distances.left, &distances.top, &distances.right, &distances.bottom};
    for (const OfficeArtPropertyBase* table :
         {static_cast<const OfficeArtPropertyBase*>(shape->shapePrimaryOptions.get()),
          static_cast<const OfficeArtPropertyBase*>(shape->shapeTertiaryOptions1.get())})
        for (uint16_t i = 0; table && i < 4; ++i)
            if (const OfficeArtFOPTE* entry = table->GetProperty(uint16_t(0x0384 + i)))
                *sides[i] = entry->op > uint32_t(INT32_MAX) ? 0 : int32_t(entry->op);
    return distances;
}

}  // namespace

OfficeArtSpContainer* GetContainerFromFileBlocks(DocumentInfo_* info,
                                                 const std::vector<Ref<OfficeArtSpgrContainerFileBlock>>& blocks,
                                                 uint32_t shapeId) {
    // Groups nest no deeper than the OfficeArt reader lets them (64), so the recursion is bounded.
    for (const Ref<OfficeArtSpgrContainerFileBlock>& block : blocks) {
        OfficeArtBase* record = block ? block->m_pContainedObject_.get() : nullptr;
        if (auto* shape = dynamic_cast<DOCOfficeArtSpContainer*>(record)) {
            if (shape->shapeProp && shape->shapeProp->spid == shapeId) return shape;
        } else if (auto* group = dynamic_cast<OfficeArtSpgrContainer*>(record)) {
            if (OfficeArtSpContainer* found = GetContainerFromFileBlocks(info, group->rgfb, shapeId)) return found;
        }
    }
    return nullptr;
}

void HandleDrawnObject(DOCDocument* document, Document1* model, DocumentInfo_* info, DocConversionCursor* cursor,
                       const PAP* pap, uint32_t cp, DocParseState* state) {
    if (!document || !cursor) return;
    cursor->m_pObject = nullptr;
    // Both kinds of item need the anchor: a character without one stands for no shape.
    Spa* anchor = state ? state->FindSpa(cp) : nullptr;
    if (!anchor) return;
    CreateParagraphIfNecessary(document, pap, cursor, cp, state);
    Paragraph1* paragraph = cursor->m_pParagraph;
    if (!paragraph) return;
    const Rca* box = anchor->rca.get();
    const int16_t left = drawnHeldTwips(box->left);
    const int16_t top = drawnHeldTwips(box->top);
    const int16_t right = drawnHeldTwips(box->right);
    const int16_t bottom = drawnHeldTwips(box->bottom);

    InlineItem* inlineItem = nullptr;
    FloatingItem* floatingItem = nullptr;
    Object* owner = nullptr;
    if (anchor->fAnchorDock) {
        inlineItem = paragraph->NewShape(0, nullptr, 0xFFFFFFFFu);
        owner = inlineItem;
    } else {
        ObjectAnchor* objectAnchor = paragraph->NewObjectAnchor();
        Ref<FloatingItem> item = make<FloatingItem>(objectAnchor);
        objectAnchor->SetFloatingItem(item);
        item->m_leftTwips = left;
        item->m_topTwips = top;
        item->m_rightTwips = right;
        item->m_bottomTwips = bottom;
        item->m_iHorizontalPosition = anchor->bx == 1 || anchor->bx == 2 ? anchor->bx : 0;
        item->m_iVerticalPosition = anchor->by == 1 || anchor->by == 2 ? anchor->by : 0;
        item->m_eWrapType = WRToWrapType(anchor->wr);
        item->m_bBelowText = anchor->fBelowText;
        item->m_wrapDistances = kDrawnWrapDistanceDefaults;
        floatingItem = item.get();
        owner = floatingItem;
    }

    // The last drawing that holds the id decides.
    Ref<TessaryGraphicObjectBase> graphic;
    const size_t drawings = document->m_pOAContent ? document->m_pOAContent->Drawings.size() : 0;
    for (size_t i = 0; i < drawings; ++i) {
        OfficeArtWordDrawing* drawing = document->m_pOAContent->Drawings[i].get();
        OfficeArtSpgrContainer* group = drawing && drawing->container ? drawing->container->groupShape.get() : nullptr;
        if (!group) continue;
        OfficeArtSpContainer* shape = GetContainerFromFileBlocks(info, group->rgfb, anchor->lid);
        if (!shape) continue;
        DOCTraverser traverser(info);
        shape->Traverse(&traverser);
        graphic = traverser.TakeCurrentShape();
        if (!graphic) continue;
        graphic->m_pParent = owner;
        graphic->m_pShapeContainer = shape;
        graphic->SetExtent_(left / kDrawnTwipsPerInch, top / kDrawnTwipsPerInch, right / kDrawnTwipsPerInch,
                            bottom / kDrawnTwipsPerInch);
        if (auto* picture = cast<TessaryImage>(graphic.get())) {
            if (ImageAttributes1* attributes = picture->GetImage()) {
                attributes->m_uiOriginalWidth = drawnHeldTwips(int32_t(right) - left);
                attributes->m_uiOriginalHeight = drawnHeldTwips(int32_t(bottom) - top);
            }
            picture->m_isObjectPreview = shape->shapeProp && shape->shapeProp->fOleShape;
        }
        drawnConvertTextBox(document, model, graphic.get(), shape, i == 0);
        if (floatingItem) floatingItem->m_wrapDistances = drawnWrapDistances(shape);
    }
    if (graphic) {
        if (inlineItem) inlineItem->SetGraphic(graphic.get());
        else floatingItem->SetGraphic(graphic.get());
    }
    cursor->m_pObject = nullptr;
}

}  // namespace tsr::DocHelper1
