// Floating pictures and shapes of the kept file: an anchor character in the main story, its shape
// anchor in the main story's anchor plex, a shape container in the main drawing, and for pictures
// a blip-store entry with the picture's record. Adding or removing one renumbers the anchors and
// blip indexes the other shapes name.
#include <algorithm>

#include "engine/containers/CompoundFile.h"
#include "engine/drawing/officeart/OfficeBinaryHelper.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCDocument_EditPages.h"
#include "engine/formats/doc/DocHelper1.h"
#include "engine/formats/doc/DocHelper1_DataStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/OfficeDocumentHelper_Shapes.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/richtext/model/WrapDistances.h"

namespace tsr {

namespace {

// Both insertion paths put this one character into the main text. DeleteFloatingItem later removes
// exactly one character at the same position, so the mark has to stay one character long.
constexpr char16_t kFloatingAnchorChar = 0x08;
// The shape property that names a picture's blip-store entry. Its value counts from 1 while the
// store's vector counts from 0, hence the entryIndex + 1 and removedEntry + 1 wherever it is
// written or compared.
constexpr uint16_t kFloatingPibProperty = 0x0104;

// The shape-id source and client-record factory of a document read without a drawing-property
// object: it hands out ids above every id its drawings hold.
class KeptDocDrawingInfo : public OfficeBinaryInfo {
public:
    // The helper is set up at construction, so the object is complete before keptDocDrawingInfo
    // hands it to the shape builders.
    KeptDocDrawingInfo() { m_pReadWriteHelper_ = make<DOCReadWriteHelper>(); }
    // The factories below make the DOC flavours of the client records. The anchor type matters
    // most: renumbering and attachFloatingShapeAt look for DOCOfficeArtClientAnchor by
    // dynamic_cast and pass over an anchor record of another type.
    void SetupClientAnchor(OfficeArtSpContainer* container) override {
        container->clientAnchor = make<DOCOfficeArtClientAnchor>();
    }
    void SetupClientData(OfficeArtSpContainer* container) override {
        container->clientData = make<DOCOfficeArtClientData>();
    }
    void SetupClientTextBox(OfficeArtSpContainer* container) override {
        container->clientTextbox = make<DOCOfficeArtClientTextbox>();
    }
    Ref<OfficeArtSpgrContainerFileBlock> CreateOfficeArtSpgrContainerFileBlock() override {
        return make<DOCOfficeArtSpgrContainerFileBlock>();
    }
};

// Returns the document's id source, creating it on first use. It is stored in m_pDocumentInfo_, so
// later calls find it by the cast and go on with the same id sequence; a stored object of another
// type is replaced. The returned pointer is owned by the document.
OfficeBinaryInfo* keptDocDrawingInfo(DOCDocument* document) {
    if (auto* info = dynamic_cast<OfficeBinaryInfo*>(document->m_pDocumentInfo_.get())) return info;
    Ref<KeptDocDrawingInfo> info = make<KeptDocDrawingInfo>();
    // Existing drawings are scanned before the first id is handed out. Without this a new shape
    // could take an id already in use, and deletion and the below-text switch, which look shapes
    // up by id, could hit the wrong one.
    if (document->m_pOAContent)
        for (const Ref<OfficeArtWordDrawing>& drawing : document->m_pOAContent->Drawings)
            if (drawing && drawing->container) drawing->container->UpdateNextContainerID(info.get());
    document->m_pDocumentInfo_ = info;
    return info.get();
}

// Picks the blip record class for an entry's blip type; 5 and 18 share the JPEG class. An unlisted
// type gives null, which AddImageData reports as a length of 0.
Ref<OfficeArtBlip> floatingBlipForType(uint16_t blipType) {
    switch (blipType) {
        case 2: return make<OfficeArtBlipEMF>();
        case 3: return make<OfficeArtBlipWMF>();
        case 4: return make<OfficeArtBlipPICT>();
        case 5:
        case 18: return make<OfficeArtBlipJPEG>();
        case 6: return make<OfficeArtBlipPNG>();
        case 7: return make<OfficeArtBlipDIB>();
        case 17: return make<OfficeArtBlipTIFF>();
        default: return nullptr;
    }
}

// A null block, an empty block and a block holding a nested group all give null, so callers need
// one test. floatingGroupOf is the counterpart for groups.
OfficeArtSpContainer* floatingShapeOf(OfficeArtSpgrContainerFileBlock* block) {
    return block ? dynamic_cast<OfficeArtSpContainer*>(block->m_pContainedObject_.get()) : nullptr;
}

OfficeArtSpgrContainer* floatingGroupOf(OfficeArtSpgrContainerFileBlock* block) {
    return block ? dynamic_cast<OfficeArtSpgrContainer*>(block->m_pContainedObject_.get()) : nullptr;
}

// Gives the top group of drawing 0, or null as soon as one link of the chain is absent; unlike
// SetupForDrawing it creates nothing.
OfficeArtSpgrContainer* mainFloatingGroup(DOCDocument* document) {
    OfficeArtWordDrawing* drawing = document->m_pOAContent ? document->m_pOAContent->GetDrawing(0) : nullptr;
    return drawing && drawing->container ? drawing->container->groupShape.get() : nullptr;
}

// Renumbering after a shape or picture went: a picture naming a later blip-store entry than the
// removed one moves down, as does an anchor index above the removed anchor's.
void lowerFloatingReferences(OfficeArtSpContainer* shape, uint32_t removedEntry, uint32_t removedAnchor) {
    // With kNoBlipEntry no store entry went away and the picture numbers stay. Otherwise, after
    // the entry at index 1 is removed, a shape naming 3 now names 2, while one naming 1 keeps its
    // number.
    if (removedEntry != DOCDocument::kNoBlipEntry && shape->shapePrimaryOptions) {
        if (OfficeArtFOPTE* pib = shape->shapePrimaryOptions->GetProperty(kFloatingPibProperty))
            if (pib->op > removedEntry + 1) pib->op -= 1;
    }
    // Anchor indexes count from 0 and are compared directly: after anchor 3 is removed, 5 becomes
    // 4 and 2 stays.
    if (auto* anchor = dynamic_cast<DOCOfficeArtClientAnchor*>(shape->clientAnchor.get()))
        if (anchor->clientanchor > removedAnchor) anchor->clientanchor -= 1;
}

// Removes the shape with the id wherever it lies in the group tree and renumbers the others; true
// when it was found.
bool removeFloatingShape(DOCDocument* document, OfficeArtSpgrContainer* group, uint32_t shapeId, uint32_t removedEntry,
                         uint32_t removedAnchor) {
    bool found = false;
    // Walking from the back keeps the indexes still to be visited valid when a block is erased.
    for (size_t i = group->rgfb.size(); i-- > 0;) {
        OfficeArtSpgrContainerFileBlock* block = group->rgfb[i].get();
        if (OfficeArtSpgrContainer* inner = floatingGroupOf(block)) {
            // The recursive call stands before the "or" on purpose. With found first,
            // short-circuiting would skip inner groups once the shape was found, and their shapes
            // would keep outdated numbers.
            found = removeFloatingShape(document, inner, shapeId, removedEntry, removedAnchor) || found;
            continue;
        }
        OfficeArtSpContainer* shape = floatingShapeOf(block);
        if (!shape) continue;
        // The group's own shape describes the group: it is never the item deleted.
        const bool isGroupShape = shape->shapeProp && shape->shapeProp->fGroup;
        // A shape without a property record has no id to match and goes on to the renumbering.
        // Once a match has been found at this level or in a group already visited, further shapes
        // here are just renumbered.
        if (!found && !isGroupShape && shape->shapeProp && shape->shapeProp->spid == shapeId) {
            // The shape's text is cleared while its container still exists; the erase that follows
            // may release the container, so neither block nor shape may be used after it.
            document->SetShapeText(shape, nullptr);
            group->rgfb.erase(group->rgfb.begin() + ptrdiff_t(i));
            found = true;
            continue;
        }
        // Reached by each remaining shape, including a group's own shape, and also when the id is
        // not found anywhere. The anchor and store entry are already gone by then, so the numbers
        // have to follow regardless.
        lowerFloatingReferences(shape, removedEntry, removedAnchor);
    }
    return found;
}

}  // namespace

// Returns the drawing in slot 0, making it if the slot is empty or absent. It leaves the drawing
// group's header alone apart from the drawing count, so a caller that needs the whole layer uses
// SetupForDrawing.
OfficeArtWordDrawing* DOCDocument::GetOrCreateDrawing() {
    if (!m_pOAContent) m_pOAContent = make<OfficeArtContent>();
    std::vector<Ref<OfficeArtWordDrawing>>& drawings = m_pOAContent->Drawings;
    if (!drawings.empty() && drawings[0]) return drawings[0].get();
    Ref<OfficeArtWordDrawing> drawing = make<OfficeArtWordDrawing>();
    drawing->dgglbl = 0;
    // The drawing's record names the drawing id its cluster in the drawing group holds.
    drawing->container->drawingData->SetInstance(1);
    // An existing but empty slot 0 is filled in place rather than pushed, so drawings behind it
    // keep their indexes.
    if (drawings.empty()) drawings.push_back(drawing);
    else drawings[0] = drawing;
    // The count can be raised only when the group block exists, which is why SetupForDrawing
    // creates that block before calling here.
    if (OfficeArtFDGGBlock* block = m_pOAContent->DrawingGroupData->drawingGroup.get()) block->head.cdgSaved += 1;
    return drawing.get();
}

// Brings the drawing layer to the state in which a shape can be added: content, id source, drawing
// group header, id cluster, drawing 0 and its top group. Parts already present are kept, so it can
// be called before each insertion.
OfficeArtWordDrawing* DOCDocument::SetupForDrawing() {
    if (!m_pOAContent) m_pOAContent = make<OfficeArtContent>();
    // Fetched before new records are made, so a first-time scan sees just the shapes the document
    // already had.
    OfficeBinaryInfo* info = keptDocDrawingInfo(this);
    OfficeArtDggContainer* group = m_pOAContent->DrawingGroupData.get();
    if (!group->drawingGroup) {
        group->drawingGroup = make<OfficeArtFDGGBlock>();
        group->drawingGroup->head.cidcl = 1;
        group->drawingGroup->head.cspSaved = 0;
        group->drawingGroup->head.cdgSaved = 0;
    }
    OfficeArtFDGGBlock* block = group->drawingGroup.get();
    block->head.spidMax = info->GetHighestContainerID();
    // The first cluster is given to drawing 1, the same id GetOrCreateDrawing sets on its record.
    // On a fresh header cidcl goes from 1 to 2 here, so it stands one above the number of
    // clusters.
    if (block->Rgidcl.empty()) {
        block->AddIDCL(1, 2);
        block->head.cidcl += 1;
    }
    OfficeArtWordDrawing* drawing = GetOrCreateDrawing();
    DOCOfficeArtDgContainer* container = drawing->container.get();
    // A new top group needs a shape of its own that describes the group. It carries fGroup, the
    // flag by which removeFloatingShape knows not to delete it, and it takes an id from the same
    // source as ordinary shapes.
    if (!container->groupShape) {
        OfficeArtSpgrContainer* top = container->CreateGroupShape();
        Ref<DOCOfficeArtSpgrContainerFileBlock> holder = make<DOCOfficeArtSpgrContainerFileBlock>();
        Ref<DOCOfficeArtSpContainer> own = make<DOCOfficeArtSpContainer>();
        own->shapeGroup = make<OfficeArtFSPGR>();
        own->shapeProp = OfficeArtFSP::initWithShapeType(0);
        own->shapeProp->spid = info->GetNextContainerID();
        own->shapeProp->fGroup = true;
        own->shapeProp->fPatriarch = true;
        holder->SetContainedObject(own);
        // The group's own shape becomes the first block of the new group, ahead of shapes added
        // later.
        top->rgfb.push_back(holder);
        block->head.cspSaved += 1;
    }
    return drawing;
}

// Adds the anchor for the character at cp and returns its index in the plex. The caller must store
// that index in the shape's client anchor and pass it to AdjustExistingImagesForInsertedSpa, since
// later anchors have moved up by one.
uint32_t DOCDocument::SetupSpa(uint32_t cp, uint32_t shapeId, int16_t left, int16_t top, int16_t width, int16_t height,
                               uint8_t wrap, bool anchorLock) {
    Ref<Spa> anchor = make<Spa>();
    // The id ties the anchor to its shape; SetFloatingItemBelowText goes from anchor to shape
    // through it.
    anchor->lid = shapeId;
    anchor->rca->left = left;
    anchor->rca->top = top;
    // The rectangle holds edges, not sizes, and the sums are 32-bit: left 30000 with width 10000
    // gives right 40000, which an int16_t could not hold. A left of -500 with width 2000 gives
    // 1500.
    anchor->rca->right = int32_t(left) + width;
    anchor->rca->bottom = int32_t(top) + height;
    anchor->bx = 2;
    anchor->by = 2;
    anchor->wr = wrap;
    anchor->wrk = 0;
    anchor->fBelowText = false;
    anchor->fAnchorDock = anchorLock;
    return m_pPlcspaMom->AddElementEx(cp, anchor, GetMainDocumentSize(), false, 0);
}

// Appends a store entry for a new picture and returns it; the store owns it. The index handed out
// counts from 0. The entry has no picture data yet, and its size stays 0 until AddImageData
// succeeds.
OfficeArtFBSE* DOCDocument::SetupStoreContainerFileBlock(uint32_t pictureFormat, const UID_CLASS* uid,
                                                         uint32_t* outIndex) {
    if (!m_pOAContent) m_pOAContent = make<OfficeArtContent>();
    OfficeArtDggContainer* group = m_pOAContent->DrawingGroupData.get();
    if (!group->blipStore) group->blipStore = make<OfficeArtBStoreContainer>();
    OfficeArtBStoreContainer* store = group->blipStore.get();
    const uint8_t blipType = OfficeDocumentHelper::ImageTypeToMSOBlipType(int32_t(pictureFormat));
    Ref<OfficeArtFBSE> entry = OfficeArtFBSE::initWithBlipType(blipType);
    if (uid) uid->CopyToData(entry->rgbUid.data);
    entry->tag = 0xFF;
    entry->size = 0;
    // The new entry starts with one user. DeleteFloatingItem counts this down and drops the entry
    // when it reaches 0.
    entry->cRef = 1;
    entry->foDelay = 0;
    Ref<OfficeArtBStoreContainerFileBlock> block = make<OfficeArtBStoreContainerFileBlock>();
    block->SetContainedObject(entry);
    store->rgfb.push_back(block);
    if (outIndex) *outIndex = uint32_t(store->rgfb.size() - 1);
    // The store's instance number is raised with each entry added and lowered with each one
    // removed, to keep step with the list.
    store->SetInstance(uint16_t(store->GetInstance() + 1));
    return entry.get();
}

// Wraps the picture bytes in a blip record, serializes it and keeps the result beside the store
// entry. Returns the serialized length, which is also written to the entry, or 0 when there is no
// entry, no record class for its type or the write fails; the entry then stays in the store with
// its size unchanged.
uint32_t DOCDocument::AddImageData(OfficeArtFBSE* entry, const UID_CLASS* uid, const uint8_t* bytes,
                                   uint32_t byteCount) {
    if (!entry || !m_pOAContent) return 0;
    Ref<OfficeArtBlip> blip = floatingBlipForType(entry->GetInstance());
    if (!blip) return 0;
    // The blip gets the same identifier the caller gave the store entry, so the two records agree.
    if (uid) uid->CopyToData(blip->rgbUid1.data);
    blip->tag = 0xFF;
    // A null pointer is treated as an empty picture whatever byteCount says.
    blip->SetData(bytes, bytes ? byteCount : 0, true);
    MemoryOutputStream out(blip->GetFullLength());
    if (!blip->Write(&out)) return 0;
    uint32_t length = 0;
    const uint8_t* written = out.GetBytes(&length);
    Ref<ImageData> image = make<ImageData>();
    image->Setup(entry, std::vector<uint8_t>(written, written + length));
    // The pictures are kept at their entries' indexes: the writer pairs them by position.
    size_t index = m_pOAContent->m_imageData.size();
    // Normally the entry's position in the store decides the slot; the end of the picture list is
    // used just when the entry is not in the store.
    if (const OfficeArtBStoreContainer* store = m_pOAContent->DrawingGroupData->blipStore.get()) {
        for (size_t i = 0; i < store->rgfb.size(); ++i)
            if (store->rgfb[i] && store->rgfb[i]->m_pContainedObject_.get() == entry) index = i;
    }
    // The list may be shorter than the store, for instance when an earlier picture failed to
    // write. With one picture kept and the new entry at index 2, it grows to three and slot 1
    // stays empty.
    if (m_pOAContent->m_imageData.size() <= index) m_pOAContent->m_imageData.resize(index + 1);
    m_pOAContent->m_imageData[index] = image;
    entry->size = length;
    return length;
}

// Makes room in the numbering after an anchor, and possibly a store entry, was inserted. Call it
// once per insertion, after SetupSpa: a second call would push the same numbers up again.
void DOCDocument::AdjustExistingImagesForInsertedSpa(uint32_t anchorIndex, uint32_t entryIndex,
                                                     OfficeArtSpContainer* newShape) {
    OfficeArtSpgrContainer* group = mainFloatingGroup(this);
    if (!group) return;
    for (size_t i = group->rgfb.size(); i-- > 0;)
        DoAdjustExistingImagesForInsertedSpa(anchorIndex, entryIndex, group->rgfb[i].get(), newShape);
}

void DOCDocument::DoAdjustExistingImagesForInsertedSpa(uint32_t anchorIndex, uint32_t entryIndex,
                                                       OfficeArtSpgrContainerFileBlock* block,
                                                       OfficeArtSpContainer* newShape) {
    // A nested group has no numbers of its own to change here; its blocks, its own shape among
    // them, are handled by the recursion.
    if (OfficeArtSpgrContainer* inner = floatingGroupOf(block)) {
        for (const Ref<OfficeArtSpgrContainerFileBlock>& child : inner->rgfb)
            DoAdjustExistingImagesForInsertedSpa(anchorIndex, entryIndex, child.get(), newShape);
        return;
    }
    OfficeArtSpContainer* shape = floatingShapeOf(block);
    // The new shape is left out because it already carries its final numbers.
    if (!shape || shape == newShape) return;
    // The mirror of lowerFloatingReferences. For an entry inserted at index 1, names of 2 and
    // above go up by one; for an entry appended at the end, existing pictures name lower numbers
    // and keep them.
    if (entryIndex != kNoBlipEntry && shape->shapePrimaryOptions) {
        if (OfficeArtFOPTE* pib = shape->shapePrimaryOptions->GetProperty(kFloatingPibProperty))
            if (pib->op >= entryIndex + 1) pib->op += 1;
    }
    // Equality counts too: the shape that had the new anchor's index has been pushed one place on.
    if (auto* anchor = dynamic_cast<DOCOfficeArtClientAnchor*>(shape->clientAnchor.get()))
        if (anchor->clientanchor >= anchorIndex) anchor->clientanchor += 1;
}

OfficeArtSpContainer* DOCDocument::InsertFloatingImage(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                       int16_t height, uint32_t pictureFormat, const uint8_t* bytes,
                                                       uint32_t byteCount, const String* description,
                                                       ObjectRef* blipHolder, const WrapDistances& distances) {
    // A cp equal to the size is accepted and puts the picture at the very end. Beyond that,
    // nothing is changed.
    if (cp > GetMainDocumentSize()) return nullptr;
    Ref<String> mark = make<String>(&kFloatingAnchorChar, 1);
    // The character must stand before the anchor is added, because SetupSpa passes the main
    // document size along and that size has to include it.
    InsertMainDocumentText(mark.get(), cp, false);
    SetupPictureCharacterProperties(cp, 0);
    return InsertFloatingImageSpa(cp, left, top, width, height, pictureFormat, bytes, byteCount, description,
                                  blipHolder, distances);
}

// Builds the picture once its anchor character is in the text; the text itself is not touched
// here. The result is owned by the group tree. A picture whose data could not be stored still gets
// its shape, as the result of AddImageData is not consulted.
OfficeArtSpContainer* DOCDocument::InsertFloatingImageSpa(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                          int16_t height, uint32_t pictureFormat, const uint8_t* bytes,
                                                          uint32_t byteCount, const String* fileName,
                                                          ObjectRef* blipHolder, const WrapDistances& distances) {
    OfficeBinaryInfo* info = keptDocDrawingInfo(this);
    // The id is drawn first because the anchor, the drawing's spidCur and the shape record all
    // have to carry the same one.
    const uint32_t shapeId = info->GetNextContainerID();
    const uint32_t anchorIndex = SetupSpa(cp, shapeId, left, top, width, height, DocHelper1::WrapTypeToWR(1), false);
    Ref<UID_CLASS> uid = make<UID_CLASS>();
    uid->Generate();
    OfficeArtWordDrawing* drawing = SetupForDrawing();
    uint32_t entryIndex = 0;
    OfficeArtFBSE* entry = SetupStoreContainerFileBlock(pictureFormat, uid.get(), &entryIndex);
    // Null is passed for the new shape because it is not built yet. It joins the group further
    // down, after the others are renumbered, so its own numbers are not shifted.
    AdjustExistingImagesForInsertedSpa(anchorIndex, entryIndex, nullptr);
    AddImageData(entry, uid.get(), bytes, byteCount);
    DOCOfficeArtDgContainer* container = drawing->container.get();
    container->drawingData->csp += 1;
    container->drawingData->spidCur = shapeId;

    Ref<DOCOfficeArtSpgrContainerFileBlock> block = make<DOCOfficeArtSpgrContainerFileBlock>();
    Ref<DOCOfficeArtSpContainer> shape = make<DOCOfficeArtSpContainer>();
    shape->shapeProp = OfficeArtFSP::initWithShapeType(75);
    shape->shapeProp->spid = shapeId;
    shape->shapeProp->fHaveAnchor = true;
    shape->shapeProp->fHaveSpt = true;
    Ref<OfficeArtFOPT> table = make<OfficeArtFOPT>();
    addDocPictureProperty(table.get(), 0x00BF, 0);
    // The store index is turned into the 1-based name: the first entry is written as 1.
    addDocPictureProperty(table.get(), kFloatingPibProperty, entryIndex + 1, true);
    addDocPictureProperty(table.get(), 0x013F, 0x00060000);
    addDocPictureProperty(table.get(), 0x01BF, 0x00100000);
    addDocPictureProperty(table.get(), 0x01FF, 0x00080000);
    addDocPictureTextProperty(table.get(), 0x0380, String::literal(u"Picture 0").get());
    // dxWrapDistLeft, dyWrapDistTop, dxWrapDistRight, dyWrapDistBottom: a reader would otherwise
    // take the format's 9 points left and right and none above and below.
    addDocPictureProperty(table.get(), 0x0384, uint32_t(distances.left));
    addDocPictureProperty(table.get(), 0x0385, uint32_t(distances.top));
    addDocPictureProperty(table.get(), 0x0386, uint32_t(distances.right));
    addDocPictureProperty(table.get(), 0x0387, uint32_t(distances.bottom));
    // Bit 21 is set and bit 5 clear, so by the two bits SetFloatingItemBelowText uses, the picture
    // states explicitly that it is not behind the text. That agrees with the fBelowText of false
    // set by SetupSpa.
    addDocPictureProperty(table.get(), 0x03BF, 0x00220000);
    // InsertFloatingImage passes its description through this parameter. The full string goes into
    // one property and its file stub into the other, or the full string into both when there is no
    // stub.
    if (fileName) {
        Ref<String> stub = RirizoReruzu::GetFileStub(fileName);
        addDocPictureTextProperty(table.get(), 0x0105, stub ? stub.get() : fileName);
        addDocPictureTextProperty(table.get(), 0x0381, fileName);
    }
    shape->shapePrimaryOptions = table;
    Ref<DOCOfficeArtClientAnchor> anchor = make<DOCOfficeArtClientAnchor>();
    anchor->clientanchor = anchorIndex;
    shape->clientAnchor = anchor;
    block->SetContainedObject(shape);
    container->groupShape->rgfb.push_back(block);
    m_pOAContent->DrawingGroupData->drawingGroup->head.cspSaved += 1;
    // The holder gets the entry object itself. DeleteFloatingItem finds the entry by identity, so
    // this same object is what it must be given to release the picture.
    if (blipHolder) blipHolder->SetRef(Ref<Object>(entry));
    return shape.get();
}

namespace {

// What every floating shape shares around its builder once its anchor character stands at cp:
// the drawing layer, the shape's count and its anchor, and the renumbering of the shapes already
// there. None, with nothing added but what the builder left, when the builder makes no shape.
template <class Build>
OfficeArtSpContainer* attachFloatingShapeAt(DOCDocument* document, uint32_t cp, int16_t left, int16_t top,
                                            int16_t width, int16_t height, bool anchorLock, Build build) {
    // The layer has to exist before the builder runs, since the builder receives its container and
    // id source.
    OfficeArtWordDrawing* drawing = document->SetupForDrawing();
    OfficeArtSpContainer* shape = build(drawing->container.get(), keptDocDrawingInfo(document));
    if (!shape || !shape->shapeProp) return nullptr;
    // The builder chooses the id, so the anchor can be made only now, the reverse of the picture
    // path, where the id is drawn first.
    const uint32_t shapeId = shape->shapeProp->spid;
    OfficeArtFDGG& head = document->m_pOAContent->DrawingGroupData->drawingGroup->head;
    // SetupForDrawing set spidMax before the builder took its id, so the header is raised here if
    // the new id is higher.
    head.spidMax = std::max(head.spidMax, shapeId);
    head.cspSaved += 1;
    const uint32_t anchorIndex = document->SetupSpa(cp, shapeId, left, top, width, height, 0, anchorLock);
    auto* anchor = dynamic_cast<DOCOfficeArtClientAnchor*>(shape->clientAnchor.get());
    // An anchor record the builder already made is reused; a missing one, or one of another type,
    // is replaced so that the index has a place to go.
    if (!anchor) {
        Ref<DOCOfficeArtClientAnchor> made = make<DOCOfficeArtClientAnchor>();
        anchor = made.get();
        shape->clientAnchor = made;
    }
    anchor->clientanchor = anchorIndex;
    // The shape is named as the one to skip: if the builder has already put it in the group, its
    // index, say 2, would match the comparison and become 3. No store entry was added, so picture
    // numbers stay.
    document->AdjustExistingImagesForInsertedSpa(anchorIndex, DOCDocument::kNoBlipEntry, shape);
    return shape;
}

// The same with the anchor character and its run inserted first, and taken out again when no
// shape hangs from it.
template <class Build>
OfficeArtSpContainer* insertKeptFloatingShape(DOCDocument* document, uint32_t cp, int16_t left, int16_t top,
                                              int16_t width, int16_t height, bool anchorLock, Build build) {
    if (cp > document->GetMainDocumentSize()) return nullptr;
    Ref<String> mark = make<String>(&kFloatingAnchorChar, 1);
    document->InsertMainDocumentText(mark.get(), cp, false);
    document->SetupPictureCharacterProperties(cp, 0);
    OfficeArtSpContainer* shape = attachFloatingShapeAt(document, cp, left, top, width, height, anchorLock, build);
    // Undoes the text insertion at the same position and length. The drawing layer set up in the
    // meantime remains.
    if (!shape) document->DeleteMainDocumentText(cp, 1);
    return shape;
}

// Shared by the three connector methods, which differ just in the shape type and connector style
// they pass; their anchors are not locked.
OfficeArtSpContainer* insertKeptFloatingLine(DOCDocument* document, uint32_t cp, uint16_t shapeType,
                                             uint32_t connectorStyle, int16_t left, int16_t top, int16_t width,
                                             int16_t height) {
    return insertKeptFloatingShape(
        document, cp, left, top, width, height, false, [&](OfficeArtDgContainer* drawing, OfficeBinaryInfo* info) {
            return OfficeBinaryHelper::CreateLineContainer(drawing, shapeType, connectorStyle, info);
        });
}

}  // namespace

// The general route for shapes chosen by number. The number is narrowed to 16 bits for the
// builder, so values above 65535 would lose their upper part.
OfficeArtSpContainer* DOCDocument::DoInsertShape(uint32_t cp, uint32_t shapeType, int16_t left, int16_t top,
                                                 int16_t width, int16_t height, bool anchorLock) {
    return insertKeptFloatingShape(
        this, cp, left, top, width, height, anchorLock, [&](OfficeArtDgContainer* drawing, OfficeBinaryInfo* info) {
            return OfficeBinaryHelper::CreateShapeContainer(drawing, uint16_t(shapeType), info);
        });
}

// For text that already holds the anchor character at cp. When the builder makes no shape, the
// result is null and the text stays as it was, unlike DoInsertShape, which removes the character
// it inserted.
OfficeArtSpContainer* DOCDocument::AttachFloatingShape(uint32_t cp, uint32_t shapeType, int16_t left, int16_t top,
                                                       int16_t width, int16_t height) {
    // No bound on cp here: a file being written has its text but not yet its sizes.
    return attachFloatingShapeAt(
        this, cp, left, top, width, height, false, [&](OfficeArtDgContainer* drawing, OfficeBinaryInfo* info) {
            return OfficeBinaryHelper::CreateShapeContainer(drawing, uint16_t(shapeType), info);
        });
}

// Goes the same way as a floating shape, with a zero offset and a locked anchor; SetupSpa records
// the lock in fAnchorDock.
OfficeArtSpContainer* DOCDocument::InsertInlineShape(uint32_t cp, uint32_t shapeType, int16_t width, int16_t height) {
    return DoInsertShape(cp, shapeType, 0, 0, width, height, true);
}

OfficeArtSpContainer* DOCDocument::InsertFloatingComplexShape(uint32_t cp, uint32_t shapeType, int16_t left,
                                                              int16_t top, int16_t width, int16_t height) {
    return DoInsertShape(cp, shapeType, left, top, width, height, false);
}

OfficeArtSpContainer* DOCDocument::InsertFloatingPolygon(uint32_t cp, uint32_t shapeType, int16_t left, int16_t top,
                                                         int16_t width, int16_t height) {
    return DoInsertShape(cp, shapeType, left, top, width, height, false);
}

OfficeArtSpContainer* DOCDocument::InsertFloatingLine(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                      int16_t height) {
    return insertKeptFloatingLine(this, cp, 20, 0, left, top, width, height);
}

OfficeArtSpContainer* DOCDocument::InsertFloatingElbowConnector(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                                int16_t height) {
    return insertKeptFloatingLine(this, cp, 34, 1, left, top, width, height);
}

OfficeArtSpContainer* DOCDocument::InsertFloatingCurvedConnector(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                                 int16_t height) {
    return insertKeptFloatingLine(this, cp, 38, 2, left, top, width, height);
}

OfficeArtSpContainer* DOCDocument::InsertFloatingEllipse(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                         int16_t height) {
    return insertKeptFloatingShape(this, cp, left, top, width, height, false,
                                   [](OfficeArtDgContainer* drawing, OfficeBinaryInfo* info) {
                                       return OfficeBinaryHelper::CreateEllipseContainer(drawing, info);
                                   });
}

OfficeArtSpContainer* DOCDocument::InsertFloatingTriangle(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                          int16_t height) {
    return insertKeptFloatingShape(this, cp, left, top, width, height, false,
                                   [](OfficeArtDgContainer* drawing, OfficeBinaryInfo* info) {
                                       return OfficeBinaryHelper::CreateTriangleContainer(drawing, info);
                                   });
}

OfficeArtSpContainer* DOCDocument::InsertFloatingRectangle(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                           int16_t height) {
    return insertKeptFloatingShape(this, cp, left, top, width, height, false,
                                   [](OfficeArtDgContainer* drawing, OfficeBinaryInfo* info) {
                                       return OfficeBinaryHelper::CreateRectangleContainer(drawing, info);
                                   });
}

// The named polygons from here on fix a shape type and go through InsertFloatingPolygon, so bounds
// check, anchor and undo are those of insertKeptFloatingShape.
OfficeArtSpContainer* DOCDocument::InsertFloatingDiamond(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                         int16_t height) {
    return InsertFloatingPolygon(cp, 4, left, top, width, height);
}

OfficeArtSpContainer* DOCDocument::InsertFloatingPentagon(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                          int16_t height) {
    return InsertFloatingPolygon(cp, 56, left, top, width, height);
}

OfficeArtSpContainer* DOCDocument::InsertFloatingHexagon(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                         int16_t height) {
    return InsertFloatingPolygon(cp, 9, left, top, width, height);
}

OfficeArtSpContainer* DOCDocument::InsertFloatingOctagon(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                         int16_t height) {
    return InsertFloatingPolygon(cp, 10, left, top, width, height);
}

// Takes an item apart in dependency order: anchor, store entry, shape, then text. The two removed
// indexes are collected on the way because the remaining shapes can be renumbered only once both
// are known.
void DOCDocument::DeleteFloatingItem(uint32_t cp, uint32_t shapeId, Object* blipStoreEntry) {
    PlcfSpa* anchors = m_pPlcspaMom.get();
    if (!anchors->m_pCPs) return;
    // kNoBlipEntry doubles here as the mark for "no anchor found".
    uint32_t anchorIndex = kNoBlipEntry;
    for (uint32_t i = 0; i < anchors->m_uiElements; ++i) {
        if (anchors->m_pCPs[i] == cp) {
            anchorIndex = i;
            break;
        }
    }
    // No anchor starts there: nothing is known to belong to the item, so nothing changes.
    if (anchorIndex == kNoBlipEntry) return;
    anchors->DeleteElementEx(anchorIndex, 0);

    // The entry may be shared by other shapes showing the same picture: it goes with its last user.
    uint32_t removedEntry = kNoBlipEntry;
    OfficeArtBStoreContainer* store = m_pOAContent ? m_pOAContent->DrawingGroupData->blipStore.get() : nullptr;
    if (store && blipStoreEntry) {
        // The entry is matched by object identity. With two users the count drops to 1, the entry
        // stays and removedEntry keeps its no-entry value, so no picture number moves.
        for (size_t i = 0; i < store->rgfb.size(); ++i) {
            if (!store->rgfb[i] || store->rgfb[i]->m_pContainedObject_.get() != blipStoreEntry) continue;
            auto* entry = static_cast<OfficeArtFBSE*>(store->rgfb[i]->m_pContainedObject_.get());
            if (entry->cRef > 0) entry->cRef -= 1;
            if (entry->cRef == 0) {
                removedEntry = uint32_t(i);
                store->rgfb.erase(store->rgfb.begin() + ptrdiff_t(i));
                if (store->GetInstance() > 0) store->SetInstance(uint16_t(store->GetInstance() - 1));
                std::vector<Ref<ImageData>>& images = m_pOAContent->m_imageData;
                // The picture list is indexed like the store, so the same position goes from both.
                // It can be shorter than the store, hence the bound.
                if (i < images.size()) images.erase(images.begin() + ptrdiff_t(i));
            }
            break;
        }
    }

    OfficeArtWordDrawing* drawing = m_pOAContent ? m_pOAContent->GetDrawing(0) : nullptr;
    if (drawing && drawing->container && drawing->container->groupShape) {
        if (drawing->container->drawingData && drawing->container->drawingData->csp > 0)
            drawing->container->drawingData->csp -= 1;
        // The call also renumbers the remaining shapes, so it is needed even if the id matches
        // none; the saved-shape count drops only when a shape was really removed.
        if (removeFloatingShape(this, drawing->container->groupShape.get(), shapeId, removedEntry, anchorIndex)) {
            if (OfficeArtFDGGBlock* block = m_pOAContent->DrawingGroupData->drawingGroup.get())
                if (block->head.cspSaved > 0) block->head.cspSaved -= 1;
        }
    }
    // The character goes last, because cp is what located the anchor and removing text shifts the
    // positions behind it.
    DeleteMainDocumentText(cp, 1);
}

// The setting is kept in two places, the anchor and the shape's property table, and both are
// changed together. Without an anchor at cp nothing happens; without a drawing only the anchor is
// changed.
void DOCDocument::SetFloatingItemBelowText(uint32_t cp, bool belowText) {
    Spa* spa = FindMainDocumentSpa(cp);
    if (!spa) return;
    spa->fBelowText = belowText;
    if (!m_pOAContent || !m_pOAContent->GetDrawing(0)) return;
    // fBehindDocument is bit 5, its use bit 21: set with the use bit, the value is read.
    constexpr uint32_t kBehindDocument = 0x00000020, kUseBehindDocument = 0x00200000;
    const uint32_t shapeId = spa->lid;
    // The search covers nested groups too, as the shape may lie inside one.
    DocEditForEachShape(m_pOAContent->GetDrawing(0)->container->groupShape.get(), [&](OfficeArtSpContainer* shape) {
        if (!shape->shapeProp || shape->shapeProp->spid != shapeId) return;
        if (!shape->shapePrimaryOptions) shape->shapePrimaryOptions = make<OfficeArtFOPT>();
        // The property holds other flags as well, so it is fetched or created as 0 and then
        // changed bit by bit.
        OfficeArtFOPTE* flags = shape->shapePrimaryOptions->GetOrCreateProperty(0x03BF, 0);
        // A value of 0x00220000 becomes 0x00220020 for below the text and returns to 0x00220000
        // when switched back. The use bit is set in both cases, so "not behind" is stated rather
        // than left to a default.
        flags->op = (flags->op & ~kBehindDocument) | kUseBehindDocument | (belowText ? kBehindDocument : 0);
    });
}

// The file keeps no z-order of its own for floating items: their order is the drawing's.
void DOCDocument::SetZOrder(OfficeArtSpContainer* /*shape*/, uint32_t /*index*/) {}

}  // namespace tsr
