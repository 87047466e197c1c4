// The notes pages of the model and their placeholders. A new page is written into its parent's
// file structure as it is made (SlideNotes::LowLevelAddSlideNotes); in a slide show that keeps its
// records it then gets its notes container and persist atom, and its standard placeholders with
// their shape records: on the notes master header, date, slide image, body, footer and slide
// number, on a notes page the slide image, the body and, when the notes master has one, the slide
// number.
#include <string>

#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/drawing/officeart/OfficeBinaryHelper.h"
#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/ppt/PPTInfo.h"
#include "engine/formats/ppt/PPTOfficeArtDgContainer.h"
#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/records/PPTSlideContainers.h"
#include "engine/formats/ppt/records/PPTSlidePartRecords.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/PresentationHelper.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/SlideNotes.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/undo/DocUndoAction.h"
#include "platform/foundation/Data.h"

namespace tsr::PPTHelper {

namespace {

// A notes placeholder: its kind, the number its name carries, and its box on the 7.5 x 10 inch
// notes page.
struct NotesPlaceholderBox {
    // The key to whatever varies by kind: the name, the shape flags and the option table are all
    // chosen from it. Types 10 to 15 belong to the notes master, 16, 17 and 29 to a notes page.
    int32_t shapeType;
    uint32_t nameNumber;
    double left, top, right, bottom;
};

// clang-format off
constexpr NotesPlaceholderBox kNotesMasterHeader      = {15, 1, 0,       0,       3.25,    0.5};
constexpr NotesPlaceholderBox kNotesMasterDate        = {12, 2, 4.24826, 0,       7.49826, 0.5};
constexpr NotesPlaceholderBox kNotesMasterSlideImage  = {10, 3, 1.25,    0.75,    6.25,    4.5};
constexpr NotesPlaceholderBox kNotesMasterBody        = {11, 4, 0.75,    4.75,    6.75,    9.25};
constexpr NotesPlaceholderBox kNotesMasterFooter      = {14, 5, 0,       9.49826, 3.25,    9.99826};
constexpr NotesPlaceholderBox kNotesMasterSlideNumber = {13, 6, 4.24826, 9.49826, 7.49826, 9.99826};
// The page's three boxes repeat the master's slide image, body and slide number boxes, under types
// of their own and numbered afresh from 1. A box moved in one set has to be moved in the other to
// keep the two in line.
constexpr NotesPlaceholderBox kNotesPageSlideImage    = {16, 1, 1.25,    0.75,    6.25,    4.5};
constexpr NotesPlaceholderBox kNotesPageBody          = {17, 2, 0.75,    4.75,    6.75,    9.25};
constexpr NotesPlaceholderBox kNotesPageSlideNumber   = {29, 3, 4.24826, 9.49826, 7.49826, 9.99826};
// clang-format on

constexpr int32_t kLastPlaceholderShapeType = 29;

void addNotesPlaceholder(NotesSlide* page, const NotesPlaceholderBox& box) {
    page->NewRectanglePlaceholder(box.left, box.top, box.right, box.bottom, box.shapeType, box.nameNumber);
}

// The group that stands for the notes drawing's own group, first among the page's objects: it
// keeps the group's own shape record, as a group read from the drawing does.
void addNotesControlGroup(SlideBase* page) {
    // Made before any placeholder, because AddBodyPlaceholderToNotesIfNeeded gives up on a page
    // with no top-level group.
    TessaryObjectGroup* group = page->NewGroup();
    group->m_bControlGroup = true;
    DrawingContainer* drawing = page->m_pNotesContainer ? page->m_pNotesContainer->drawing.get() : nullptr;
    OfficeArtSpgrContainer* top = drawing && drawing->OfficeArtDg ? drawing->OfficeArtDg->groupShape.get() : nullptr;
    // The group's own record is the first block of the group container;
    // CreateRectanglePlaceholderContainer appends its shapes behind it. With no container, an
    // empty list or a first block holding something else, the group gets no record.
    if (top && !top->rgfb.empty() && top->rgfb.front())
        group->m_pShapeContainer = dynamic_cast<OfficeArtSpContainer*>(top->rgfb.front()->m_pContainedObject_.get());
}

// The master's slide-number rectangle in its first top-level group, or none.
QuilletRectangle* notesMasterSlideNumber(SlideBase* notesMaster) {
    TessaryObjectGroup* group = notesMaster ? notesMaster->GetFirstTopLevelGroup() : nullptr;
    if (!group) return nullptr;
    // Only direct members are looked at, so a slide number inside a nested group is not found; of
    // several, the first wins.
    for (const auto& member : group->m_pSubObjects)
        if (auto* rectangle = cast<QuilletRectangle>(member.get());
            rectangle && rectangle->GetShapeType() == kNotesMasterSlideNumber.shapeType)
            return rectangle;
    return nullptr;
}

// One paragraph holding the slide-number field's stand-in.
Ref<Document1> slideNumberText() {
    Ref<Document1> document = make<Document1>();
    InternalCallsScope internalCalls(document.get());
    Section1* section = document->GetDocumentContent()->NewSection(static_cast<uint32_t>(-1));
    TextRun* field = section->NewParagraph(0)->NewTextRun(static_cast<uint32_t>(-1));
    field->SetText(String::literal(u"*").get());
    field->m_bSlideNumberField_ = true;
    return document;
}

// Each kind's fixed properties, in the order they are added.
struct NotesPlaceholderProperty {
    // Ids rise within each table, and the three that AddShapePrimaryOptionsProperty appends
    // (0x033F, 0x0380, 0x03BF) are higher than those listed here, so the finished list rises
    // throughout.
    uint16_t id;
    uint32_t value;
};

// clang-format off
constexpr NotesPlaceholderProperty kSlideImageMasterProperties[] = {
    {0x007F, 0x01EF0181}, {0x0087, 1}, {0x00BF, 0x00040004}, {0x01BF, 0x00110001}, {0x01CB, 0x319C},
    {0x01FF, 0x00190019},
};
// The body, date and header tables differ only in the value under 0x0080; the slide number and
// footer tables add 0x0087 to the same set. A change to a value they share belongs in all five.
constexpr NotesPlaceholderProperty kBodyMasterProperties[] = {
    {0x007F, 0x01EF0001}, {0x0080, 0x02CA8780}, {0x00BF, 0x00040004}, {0x01BF, 0x00110001}, {0x01FF, 0x00190011},
};
constexpr NotesPlaceholderProperty kDateMasterProperties[] = {
    {0x007F, 0x01EF0001}, {0x0080, 0x02CA85A0}, {0x00BF, 0x00040004}, {0x01BF, 0x00110001}, {0x01FF, 0x00190011},
};
constexpr NotesPlaceholderProperty kSlideNumberMasterProperties[] = {
    {0x007F, 0x01EF0001}, {0x0080, 0x02CA8840}, {0x0087, 2}, {0x00BF, 0x00040004}, {0x01BF, 0x00110001},
    {0x01FF, 0x00190011},
};
constexpr NotesPlaceholderProperty kFooterMasterProperties[] = {
    {0x007F, 0x01EF0001}, {0x0080, 0x02CA8960}, {0x0087, 2}, {0x00BF, 0x00040004}, {0x01BF, 0x00110001},
    {0x01FF, 0x00190011},
};
constexpr NotesPlaceholderProperty kHeaderMasterProperties[] = {
    {0x007F, 0x01EF0001}, {0x0080, 0x02CA8480}, {0x00BF, 0x00040004}, {0x01BF, 0x00110001}, {0x01FF, 0x00190011},
};
// The master shape ids are fixed, whatever ids the notes master's placeholders have.
constexpr NotesPlaceholderProperty kSlideImagePageProperties[] = {
    {0x0004, 0}, {0x007F, 0x01EF0185}, {0x0081, 0x00016530}, {0x0082, 0x0000B298}, {0x0083, 0x00016530},
    {0x0084, 0x0000B298}, {0x0085, 0}, {0x0087, 1}, {0x0088, 0}, {0x00BF, 0x00040004}, {0x01FF, 0x00110011},
    {0x0301, 0x00000C04},
};
// 0x0301 names the master shape this one follows: 0x0C05 for the body, 0x0C04 for the slide image.
// It goes with fHaveMaster, which GetPlaceholderShapeProp sets for types 16 and 17 but not for 29,
// whose table has no such entry.
constexpr NotesPlaceholderProperty kBodyPageProperties[] = {
    {0x0004, 0}, {0x007F, 0x01EF0001}, {0x0080, 0x02C994E0}, {0x0081, 0x00016530}, {0x0082, 0x0000B298},
    {0x0083, 0x00016530}, {0x0084, 0x0000B298}, {0x0085, 0}, {0x0087, 0}, {0x0088, 0}, {0x00BF, 0x00040004},
    {0x01FF, 0x00110011}, {0x0301, 0x00000C05},
};
constexpr NotesPlaceholderProperty kSlideNumberPageProperties[] = {
    {0x007F, 0x01EF0001}, {0x0080, 0x02CA8A20}, {0x0087, 2}, {0x00BF, 0x00040004}, {0x01BF, 0x00100000},
    {0x01FF, 0x00180010},
};
// clang-format on

template <size_t N>
void addNotesPlaceholderProperties(OfficeArtFOPT* options, const NotesPlaceholderProperty (&properties)[N]) {
    for (const NotesPlaceholderProperty& property : properties)
        options->AddProperty(property.id, false, false, property.value);
}

}  // namespace

// --- the model's notes pages -----------------------------------------------------------------

NotesMasterSlide* AddNewNotesMasterSlide(SlideNotes* ownerNotes, PresentationDocument* document) {
    auto notesMaster = make<NotesMasterSlide>(document);
    ownerNotes->LowLevelAddSlideNotes(notesMaster.get());
    // Has to come after LowLevelAddSlideNotes, which gives the page its notes container when there
    // are records to keep; run earlier, it would find none and stop at the group.
    AddPlaceholdersToNotesMasterSlide(notesMaster.get());
    ownerNotes->SetNotesSlide_(notesMaster.get());
    return notesMaster.get();
}

NotesSlide* AddNewNotesSlide(SlideNotes* slideNotes, SlideBase* notesMaster, PresentationDocument* document) {
    auto notesPage = make<NotesSlide>(document);
    notesPage->m_pMasterSlide = notesMaster;
    slideNotes->LowLevelAddSlideNotes(notesPage.get());
    AddPlaceholdersToNotesSlide(notesPage.get(), notesMaster);
    slideNotes->SetNotesSlide_(notesPage.get());
    return notesPage.get();
}

void AddPlaceholdersToNotesMasterSlide(NotesMasterSlide* notesMaster) {
    addNotesControlGroup(notesMaster);
    // The placeholders are shapes of the notes records; a page without them keeps its group only.
    if (!notesMaster->m_pNotesContainer) return;
    addNotesPlaceholder(notesMaster, kNotesMasterHeader);
    addNotesPlaceholder(notesMaster, kNotesMasterDate);
    addNotesPlaceholder(notesMaster, kNotesMasterSlideImage);
    // The body goes in fourth through the shared check, which finds none on a new master and picks
    // kNotesMasterBody, so the creation order matches the name numbers 1 to 6.
    AddBodyPlaceholderToNotesIfNeeded(notesMaster);
    addNotesPlaceholder(notesMaster, kNotesMasterFooter);
    addNotesPlaceholder(notesMaster, kNotesMasterSlideNumber);
}

void AddPlaceholdersToNotesSlide(NotesSlide* notesPage, SlideBase* notesMaster) {
    addNotesControlGroup(notesPage);
    if (!notesPage->m_pNotesContainer) return;
    addNotesPlaceholder(notesPage, kNotesPageSlideImage);
    AddBodyPlaceholderToNotesIfNeeded(notesPage);
    if (!notesMasterSlideNumber(notesMaster)) return;
    QuilletRectangle* number = notesPage->NewRectanglePlaceholder(
        kNotesPageSlideNumber.left, kNotesPageSlideNumber.top, kNotesPageSlideNumber.right,
        kNotesPageSlideNumber.bottom, kNotesPageSlideNumber.shapeType, kNotesPageSlideNumber.nameNumber);
    Ref<Document1> text = slideNumberText();
    number->GetEmbeddedText(true)->SetDocument(text.get());
}

// Can be called again on the same page without adding a second body. A slide that is no notes
// page, or has no top-level group, is left as it is.
void AddBodyPlaceholderToNotesIfNeeded(SlideBase* notesPage) {
    auto* page = cast<NotesSlide>(notesPage);
    TessaryObjectGroup* group = page ? page->GetFirstTopLevelGroup() : nullptr;
    if (!group) return;
    // A notes master is a NotesSlide as well, so the cast above lets both through and this
    // narrower one picks the kind: type 11 for a master, 17 for a page. The search below then
    // looks for that same type.
    const NotesPlaceholderBox& body = cast<NotesMasterSlide>(page) ? kNotesMasterBody : kNotesPageBody;
    if (PresentationHelper::findNotesBodyPlaceholder(page, body.shapeType)) return;
    addNotesPlaceholder(page, body);
}

// --- the placeholders' shape records ---------------------------------------------------------

OfficeArtSpContainer* CreateRectanglePlaceholderContainer(DrawingContainer* drawing, int32_t shapeType,
                                                          uint32_t nameNumber, PPTInfo* info) {
    // Whatever is tested for null is tested before the drawing is touched, so a null result leaves
    // its count, last id and shape list as they were, and no shape id is used up.
    OfficeArtDgContainer* dg = drawing ? drawing->OfficeArtDg.get() : nullptr;
    if (!dg || !info || !dg->groupShape || !dg->drawingData) return nullptr;
    Ref<OfficeArtSpgrContainerFileBlock> block = info->CreateOfficeArtSpgrContainerFileBlock();
    Ref<OfficeArtSpContainer> shape = block ? block->CreateOfficeArtSpContainer() : nullptr;
    if (!shape) return nullptr;
    const uint32_t shapeId = info->GetNextContainerID();
    // The shape count and last id have to move together with the list: a block appended without
    // them would leave the drawing's data record disagreeing with its shapes.
    dg->drawingData->csp += 1;
    dg->drawingData->spidCur = shapeId;
    dg->groupShape->rgfb.push_back(block);
    block->SetContainedObject(shape);
    shape->shapeProp = GetPlaceholderShapeProp(shapeType, shapeId);

    Ref<String> name = GetPlaceholderName(shapeType, nameNumber);
    // UTF-16 bytes plus a two-byte terminator, in a vector that starts out zeroed: "Notes
    // Placeholder 2" has 19 characters and takes 2 * 19 + 2 = 40 bytes. A null name still takes 2.
    const uint32_t nameLength = 2 * (name ? name->length() : 0) + 2;
    std::vector<uint8_t> nameBytes(nameLength);
    if (name) OfficeBinaryHelper::UnicodeStringToData(name.get(), nameBytes.data(), 0, true);
    shape->shapePrimaryOptions = make<OfficeArtFOPT>();
    // Moving empties nameBytes, so the size goes on in nameLength, which becomes the value of
    // property 0x0380 and has to equal the size of this data.
    shape->shapePrimaryOptions->m_pComplexData = Data::create(std::move(nameBytes));
    // Needs the options record set just above; run first, it would fill a record that the
    // assignment then replaces.
    AddShapePrimaryOptionsProperty(shape.get(), shapeType, nameLength);

    auto* state = cast<PPTReadWriteHelper>(info->m_pReadWriteHelper_.get());
    info->SetupClientAnchor(shape.get());
    info->SetupClientDataPlaceholder(shape.get(), shapeType, state);
    info->SetupPlaceholderClientTextBox(shape.get(), shapeType);
    return shape.get();
}

// Types above 29 have no name. A type up to 29 without a case gets an empty prefix, so its name is
// a space and the number. A master kind and its page kind share a prefix: the slide image is
// "Slide Image Placeholder 3" on the master and "Slide Image Placeholder 1" on a page.
Ref<String> GetPlaceholderName(int32_t shapeType, uint32_t nameNumber) {
    if (shapeType > kLastPlaceholderShapeType) return nullptr;
    const char* prefix = "";
    switch (shapeType) {
        case 10:
        case 16: prefix = "Slide Image Placeholder"; break;
        case 11:
        case 17: prefix = "Notes Placeholder"; break;
        case 12: prefix = "Date Placeholder"; break;
        case 13:
        case 29: prefix = "Slide Number Placeholder"; break;
        case 14: prefix = "Footer Placeholder"; break;
        case 15: prefix = "Header Placeholder"; break;
        default: break;
    }
    return String::fromUTF8(std::string(prefix) + " " + std::to_string(nameNumber));
}

// The date, type 12, gets 0 like the page kinds 16, 17 and 29, although the master's header,
// footer, slide number and body get 2.
int32_t GetPlaceholderSize(int32_t shapeType) {
    switch (shapeType) {
        case 11:
        case 13:
        case 14:
        case 15: return 2;
        default: return 0;
    }
}

Ref<OfficeArtFSP> GetPlaceholderShapeProp(int32_t shapeType, uint32_t shapeId) {
    // In OfficeArt, shape type 202 is a text box and 1 a rectangle, so only the page's slide
    // number is made as a text box.
    Ref<OfficeArtFSP> record = OfficeArtFSP::initWithShapeType(shapeType == 29 ? 202 : 1);
    record->spid = shapeId;
    record->fHaveAnchor = true;
    // The notes master's kinds and the page's slide number state their own shape type; the page's
    // slide image and body, and any type not listed, rely on a master shape instead.
    if (shapeType == 29 || (shapeType >= 10 && shapeType <= 15)) record->fHaveSpt = true;
    else record->fHaveMaster = true;
    return record;
}

void AddShapePrimaryOptionsProperty(OfficeArtSpContainer* shape, int32_t shapeType, uint32_t nameByteLength) {
    if (!shape) return;
    OfficeArtFOPT* options = shape->GetOrCreateShapePrimaryOptions();
    switch (shapeType) {
        case 10: addNotesPlaceholderProperties(options, kSlideImageMasterProperties); break;
        case 11: addNotesPlaceholderProperties(options, kBodyMasterProperties); break;
        case 12: addNotesPlaceholderProperties(options, kDateMasterProperties); break;
        case 13: addNotesPlaceholderProperties(options, kSlideNumberMasterProperties); break;
        case 14: addNotesPlaceholderProperties(options, kFooterMasterProperties); break;
        case 15: addNotesPlaceholderProperties(options, kHeaderMasterProperties); break;
        case 16: addNotesPlaceholderProperties(options, kSlideImagePageProperties); break;
        case 17: addNotesPlaceholderProperties(options, kBodyPageProperties); break;
        case 29: addNotesPlaceholderProperties(options, kSlideNumberPageProperties); break;
        default: break;
    }
    options->AddProperty(0x033F, false, false, 0x00080000);
    // The only property here with bytes of its own: the value is their count, and the bytes lie in
    // m_pComplexData. Another such property would need its data placed there in the same order as
    // the properties.
    options->AddProperty(0x0380, true, true, nameByteLength);
    options->AddProperty(0x03BF, false, false, 0x00020000);
}

}  // namespace tsr::PPTHelper
