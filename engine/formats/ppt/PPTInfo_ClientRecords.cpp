// The client records of the shape containers built for new drawing objects: the anchor, the
// slide-show properties and the text box each new shape of a slide, a notes page or a notes
// master starts with.
#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/ppt/PPTHelper_Shapes.h"
#include "engine/formats/ppt/PPTInfo.h"
#include "engine/formats/ppt/PPTOfficeArtClientRecords.h"
#include "engine/formats/ppt/PPTOfficeArtDgContainer.h"
#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/records/PPTDocumentRecords.h"
#include "engine/formats/ppt/records/PPTRoundTripRecords.h"
#include "engine/formats/ppt/records/PPTShapeRecords.h"
#include "engine/formats/ppt/records/PPTShapeTagExtensions.h"
#include "engine/formats/ppt/records/PPTShapeTextRecords.h"
#include "engine/formats/ppt/records/PPTStructures.h"
#include "engine/formats/ppt/records/PPTTextExceptions.h"
#include "engine/formats/ppt/records/PPTTextRecords.h"
#include "engine/formats/ppt/records/PPTTextRuns.h"
#include "engine/formats/ppt/records/PPTTextStyleRecords.h"

namespace tsr {

namespace {

// Placeholder shape types of the notes pages whose records differ from the others'.
constexpr int32_t kNotesMasterSlideImage = 10;
constexpr int32_t kNotesMasterBody = 11;
constexpr int32_t kNotesSlideImage = 16;
constexpr int32_t kNotesBody = 17;
constexpr int32_t kNotesPageSlideNumber = 29;

constexpr int32_t kTextTypeNotes = 2;
constexpr int32_t kTextTypeOther = 4;

// The master slide number of the header-and-footer placeholders.
constexpr int32_t kMasterSlideNumberPlaceholderId = 8;

// A child of the client data's round-trip list holding the record, both with the record's header.
template <class Record>
Ref<ShapeClientRoundtripDataSubContainerOrAtom> shapeRoundtripChild(Ref<Record> record, uint8_t recVer,
                                                                    uint16_t recType) {
    record->SetupRecordHeader(recVer, 0, recType);
    Ref<ShapeClientRoundtripDataSubContainerOrAtom> child = make<ShapeClientRoundtripDataSubContainerOrAtom>();
    child->SetupRecordHeader(recVer, 0, recType);
    child->m_pContainedItem_ = std::move(record);
    return child;
}

Ref<PPTOfficeArtClientData> newPPTClientData() {
    Ref<PPTOfficeArtClientData> data = make<PPTOfficeArtClientData>();
    data->SetupRecordHeader(0xF, 0, 0xF011);
    return data;
}

// The "___PPT9" binary tag with one empty ninth-version text property.
Ref<ShapeProgTagsContainer> newPPT9ShapeTags() {
    Ref<PP9ShapeBinaryTagExtension> extension = make<PP9ShapeBinaryTagExtension>();
    extension->SetupRecordHeader(0, 0, 0x0FBA);
    extension->tagName.SetString(String::literal(u"___PPT9").get());
    extension->rhData.Setup(0, 0, 0x138B);
    extension->styleTextPropAtom->SetupRecordHeader(0, 0, 0x0FAC);
    extension->styleTextPropAtom->rgStyleTextProp9.push_back(make<StyleTextProp9>());

    Ref<ShapeProgBinaryTagContainer> binaryTag = make<ShapeProgBinaryTagContainer>();
    binaryTag->SetupRecordHeader(0xF, 0, 0x138A);
    binaryTag->rec->SetupRecordHeader(0, 0, 0x0FBA);
    binaryTag->rec->m_pContainedItem_ = extension;

    Ref<ShapeProgTagsSubContainerOrAtom> tag = make<ShapeProgTagsSubContainerOrAtom>();
    tag->SetupRecordHeader(0xF, 0, 0x138A);
    tag->m_pContainedItem_ = binaryTag;

    Ref<ShapeProgTagsContainer> tags = make<ShapeProgTagsContainer>();
    tags->SetupRecordHeader(0xF, 0, 0x1388);
    tags->rgChildRec.push_back(tag);
    return tags;
}

// Centred, wrapped paragraph and white character runs over the one character of an empty text.
Ref<StyleTextPropAtom> newEmptyTextStyle() {
    Ref<StyleTextPropAtom> style = make<StyleTextPropAtom>();
    Ref<TextPFRun> paragraph = make<TextPFRun>();
    paragraph->count = 1;
    paragraph->indentLevel = 0;
    paragraph->pf->SetAlign(1);
    paragraph->pf->SetWrapFlags(true, true, true);
    style->rgTextPFRun.push_back(paragraph);
    Ref<TextCFRun> characters = make<TextCFRun>();
    characters->count = 1;
    characters->cf->SetFontRef(2);
    characters->cf->SetAnsiFontRef(2);
    characters->cf->SetColor(0xFF, 0xFF, 0xFF, 0xFE);
    style->rgTextCFRun.push_back(characters);
    return style;
}

Ref<TextSpecialInfoAtom> newEmptyTextSpecialInfo() {
    Ref<TextSpecialInfoAtom> special = make<TextSpecialInfoAtom>();
    Ref<TextSIRun> run = make<TextSIRun>();
    run->count = 1;
    run->si->SetSpell(false, false, false);
    run->si->SetLang(0x0809);
    run->si->SetAltLang(0);
    special->rgSIRun.push_back(run);
    return special;
}

// The left margins of outline levels 2 to 5 in master units.
Ref<TextRulerAtom> newNewShapeRuler() {
    Ref<TextRulerAtom> ruler = make<TextRulerAtom>();
    TextRuler* margins = ruler->textRuler.get();
    margins->fLeftMargin2 = margins->fLeftMargin3 = margins->fLeftMargin4 = margins->fLeftMargin5 = true;
    margins->leftMargin2 = 468;
    margins->leftMargin3 = 720;
    margins->leftMargin4 = 1008;
    margins->leftMargin5 = 1296;
    return ruler;
}

}  // namespace

void PPTInfo::SetupClientAnchor(OfficeArtSpContainer* container) {
    if (!container) return;
    Ref<PPTOfficeArtClientAnchor> anchor = make<PPTOfficeArtClientAnchor>();
    anchor->clientAnchorData->m_pContainedItem_ = CreateSmallRect(0, 0, 0, 0);
    container->clientAnchor = anchor;
}

void PPTInfo::SetupClientData(OfficeArtSpContainer* container) {
    if (!container) return;
    Ref<PPTOfficeArtClientData> data = newPPTClientData();
    data->rgShapeClientRoundtripData.push_back(shapeRoundtripChild(newPPT9ShapeTags(), 0xF, 0x1388));
    container->clientData = data;
}

void PPTInfo::SetupClientTextBox(OfficeArtSpContainer* container) { SetupClientTextBox(container, kTextTypeOther); }

void PPTInfo::SetupClientTextBox(OfficeArtSpContainer* container, int32_t textType) {
    if (!container) return;
    Ref<PPTOfficeArtClientTextbox> box = make<PPTOfficeArtClientTextbox>();
    Ref<TextHeaderAtom> header = make<TextHeaderAtom>();
    header->textType = textType;
    PPTHelper::appendTextClientRecord(box.get(), header);
    PPTHelper::appendTextClientRecord(box.get(), newEmptyTextStyle());
    PPTHelper::appendTextClientRecord(box.get(), newEmptyTextSpecialInfo());
    PPTHelper::appendTextClientRecord(box.get(), newNewShapeRuler());
    container->clientTextbox = box;
}

Ref<OfficeArtSpgrContainerFileBlock> PPTInfo::CreateOfficeArtSpgrContainerFileBlock() {
    return make<PPTOfficeArtSpgrContainerFileBlock>();
}

void PPTInfo::SetupClientDataPlaceholder(OfficeArtSpContainer* container, int32_t placeholderShapeType,
                                         PPTReadWriteHelper* state) {
    if (!container) return;
    Ref<PPTOfficeArtClientData> data = newPPTClientData();
    if (placeholderShapeType == kNotesPageSlideNumber) {
        Ref<RoundTripHFPlaceholder12Atom> placeholder = make<RoundTripHFPlaceholder12Atom>();
        placeholder->placeholderId = kMasterSlideNumberPlaceholderId;
        data->rgShapeClientRoundtripData.push_back(shapeRoundtripChild(placeholder, 0, 0x0420));
    } else {
        Ref<PlaceholderAtom> placeholder = make<PlaceholderAtom>();
        placeholder->placementId = PPTHelper::PlaceholderEnumFromShapeType(placeholderShapeType);
        placeholder->position = state ? state->GetNextPlaceholderPosition() : 0;
        placeholder->size = PPTHelper::GetPlaceholderSize(placeholderShapeType);
        data->placeholderAtom = placeholder;
    }
    container->clientData = data;
}

void PPTInfo::SetupPlaceholderClientTextBox(OfficeArtSpContainer* container, int32_t placeholderShapeType) {
    if (!container) return;
    switch (placeholderShapeType) {
        case kNotesMasterSlideImage:
        case kNotesSlideImage: return;
        case kNotesMasterBody:
        case kNotesBody: SetupClientTextBox(container, kTextTypeNotes); return;
        default: break;
    }
    SetupClientTextBox(container, kTextTypeOther);
    if (placeholderShapeType != kNotesPageSlideNumber) return;
    Ref<SlideNumberMCAtom> field = make<SlideNumberMCAtom>();
    field->position = 0;
    if (auto* box = dynamic_cast<PPTOfficeArtClientTextbox*>(container->clientTextbox.get()))
        PPTHelper::appendTextClientRecord(box, field);
}

Ref<SmallRectStruct> PPTInfo::CreateSmallRect(int16_t top, int16_t left, int16_t right, int16_t bottom) {
    Ref<SmallRectStruct> rect = make<SmallRectStruct>();
    rect->top = top;
    rect->left = left;
    rect->right = right;
    rect->bottom = bottom;
    return rect;
}

DocumentContainer* PPTInfo::GetDocumentContainer() const {
    auto* state = cast<PPTReadWriteHelper>(m_pReadWriteHelper_.get());
    if (!state) return nullptr;
    for (const Ref<LiveRecordHolder>& holder : state->m_pLiveRecords)
        if (auto* document = cast<DocumentContainer>(holder->m_pPPTRecord.get())) return document;
    return nullptr;
}

}  // namespace tsr
