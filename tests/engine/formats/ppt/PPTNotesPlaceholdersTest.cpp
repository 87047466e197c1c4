// Notes pages added to a slide show that keeps its records: the notes master's and a notes
// page's placeholders, their shape records, and what the saved file reads back as.
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>

#include <string>
#include <vector>

#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/ppt/PPTInfo.h"
#include "engine/formats/ppt/PPTModifier.h"
#include "engine/formats/ppt/PPTOfficeArtClientRecords.h"
#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/formats/ppt/records/PPTDocumentRecords.h"
#include "engine/formats/ppt/records/PPTListRecords.h"
#include "engine/formats/ppt/records/PPTRoundTripRecords.h"
#include "engine/formats/ppt/records/PPTShapeRecords.h"
#include "engine/formats/ppt/records/PPTShapeTextRecords.h"
#include "engine/formats/ppt/records/PPTSlideContainers.h"
#include "engine/formats/ppt/records/PPTSlidePartRecords.h"
#include "engine/formats/ppt/records/PPTTextRecords.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/SlideNotes.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "platform/foundation/Data.h"
#include "tests/support/ppt/PPTSavedAndReadAgain.h"

using namespace tsr;

namespace {

// One placeholder flattened to plain values, so that a whole drawing can be compared with a
// literal table in one EXPECT_EQ. The kind comes from the test, the rest from the records.
struct NotesPlaceholderRecord {
    int32_t kind;
    std::string name;
    // Counts bytes of UTF-16 text with its closing zero unit: "Header Placeholder 1" has 20
    // characters, so (20 + 1) * 2 = 42.
    uint32_t nameLength;  // the name property's value
    // In units of 1/576 inch, as the model's boxes show: 432 here is 0.75 there.
    std::vector<int32_t> anchor;  // left, top, right, bottom
    int32_t placementId;  // -1: a header-and-footer placeholder record instead of an atom
    // The atom's size; when placementId is -1 it holds the header-and-footer record's
    // placeholderId instead, or -2 if the shape's first round-trip record is of another type.
    int32_t size;
    int32_t textType;  // -1: no text box
};

// Reads the name from the complex data of the shape's primary options. The whole area is taken, so
// the result is the name alone just as long as no other property keeps data there.
std::string placeholderName(OfficeArtSpContainer* shape) {
    OfficeArtFOPT* options = shape->shapePrimaryOptions.get();
    std::string name;
    const uint8_t* area = options->GetComplexData();
    // Each unit is two bytes, low byte first. Testing i + 1 keeps an odd last byte from being read
    // past the end. Zero units are dropped, which removes the terminator, and the cast to char
    // keeps one byte, enough for the ASCII names compared here.
    for (uint32_t i = 0; i + 1 < options->GetComplexDataLength(); i += 2)
        if (char16_t unit = char16_t(area[i] | area[i + 1] << 8)) name += char(unit);
    return name;
}

// What the records of the drawing's placeholders say, in drawing order; the group's own record
// is left out.
std::vector<NotesPlaceholderRecord> placeholderRecords(NotesContainer* notes, std::vector<int32_t> kinds) {
    std::vector<NotesPlaceholderRecord> records;
    // Advances once per reported shape, not per block, so skipped blocks use up no kind.
    size_t next = 0;
    for (const auto& block : notes->drawing->OfficeArtDg->groupShape->rgfb) {
        // A block that holds something other than a shape container, such as a nested group or an
        // unknown record, gives null and is skipped.
        auto* shape = dynamic_cast<OfficeArtSpContainer*>(block->m_pContainedObject_.get());
        if (!shape || shape->shapeProp->fGroup) continue;
        NotesPlaceholderRecord record;
        // Kinds are paired with shapes by order and are not read from the records. A shape beyond
        // the list gets 0, which makes a comparison fail; a kind left over goes unnoticed, so {16,
        // 17, 29} also serves a page with two shapes.
        record.kind = next < kinds.size() ? kinds[next++] : 0;
        record.name = placeholderName(shape);
        record.nameLength = shape->shapePrimaryOptions->GetProperty(0x0380)->op;
        // From here on the shape must have a client anchor with a small rectangle and client data:
        // they are used without a null check, so the helper suits drawings made of placeholders.
        auto* anchor = dynamic_cast<PPTOfficeArtClientAnchor*>(shape->clientAnchor.get());
        auto* rect = cast<SmallRectStruct>(anchor->clientAnchorData->m_pContainedItem_.get());
        record.anchor = {rect->left, rect->top, rect->right, rect->bottom};
        auto* data = dynamic_cast<PPTOfficeArtClientData*>(shape->clientData.get());
        record.placementId = data->placeholderAtom ? data->placeholderAtom->placementId : -1;
        record.size = data->placeholderAtom ? data->placeholderAtom->size : -1;
        // Without an atom the shape must carry at least one round-trip record, since at(0) throws
        // on an empty list. The notes page's slide number takes this path and is reported as
        // placement -1, size 8.
        if (!data->placeholderAtom) {
            auto* hf =
                cast<RoundTripHFPlaceholder12Atom>(data->rgShapeClientRoundtripData.at(0)->m_pContainedItem_.get());
            record.size = hf ? hf->placeholderId : -2;
        }
        record.textType = -1;
        // The text header has to be the text box's first child; its type is what tells a notes
        // body (2) from the other text placeholders (4) in the tables below.
        if (auto* box = dynamic_cast<PPTOfficeArtClientTextbox*>(shape->clientTextbox.get()))
            record.textType = cast<TextHeaderAtom>(box->rgChildRec_.at(0)->m_pContainedItem_.get())->textType;
        records.push_back(record);
    }
    return records;
}

// Needed by the vector comparison inside EXPECT_EQ. A field added to the struct must be added here
// too, or differences in it pass unseen.
bool operator==(const NotesPlaceholderRecord& a, const NotesPlaceholderRecord& b) {
    return a.kind == b.kind && a.name == b.name && a.nameLength == b.nameLength && a.anchor == b.anchor &&
           a.placementId == b.placementId && a.size == b.size && a.textType == b.textType;
}

// GoogleTest finds this overload through the argument's namespace, so it has to stay beside the
// struct; without it a failed comparison would print raw bytes. It expects four anchor values.
void PrintTo(const NotesPlaceholderRecord& r, std::ostream* out) {
    *out << "{" << r.kind << " \"" << r.name << "\" " << r.nameLength << " " << r.anchor[0] << "," << r.anchor[1] << ","
         << r.anchor[2] << "," << r.anchor[3] << " placement " << r.placementId << " size " << r.size << " text "
         << r.textType << "}";
}

// The rectangles of the page's control group: kind and box in inches.
std::vector<std::pair<int32_t, std::vector<double>>> controlGroupRectangles(SlideBase* page) {
    std::vector<std::pair<int32_t, std::vector<double>>> rectangles;
    // Takes the first top-level group without checking that it is a control group; tests that
    // depend on that assert m_bControlGroup themselves. A page with no group gives an empty list.
    TessaryObjectGroup* group = page->GetFirstTopLevelGroup();
    if (!group) return rectangles;
    // Direct members only, in drawing order: rectangles inside a nested group and objects of other
    // classes are left out.
    for (const auto& member : group->m_pSubObjects)
        if (auto* rectangle = cast<QuilletRectangle>(member.get())) {
            double left = 0, top = 0, right = 0, bottom = 0;
            rectangle->GetExtent(&left, &top, &right, &bottom);
            rectangles.push_back({rectangle->GetShapeType(), {left, top, right, bottom}});
        }
    return rectangles;
}

// A blank slide show whose notes master is taken away, so the model makes one with the notes.
Ref<PresentationDocument> blankWithoutNotesMaster() {
    Ref<PresentationDocument> blank = PPTReaderWriter::NewPresentationForPPT();
    // The notes master is held twice, in the records and as the notes slide of the first master in
    // the model. Both have to go, or a test could find the old one where it expects a newly made
    // one.
    PPTHelper::DeleteNotesMasterSlide(blank->FindMasterSlideByIndex(0)->m_pContainer, blank->m_pPPTInfo.get());
    blank->FindMasterSlideByIndex(0)->GetSlideNotes()->SetNotesSlide_(nullptr);
    return blank;
}

}  // namespace

TEST(PPTNotesPlaceholders, ANewNotesMasterGetsItsSixPlaceholders) {
    Ref<PresentationDocument> blank = blankWithoutNotesMaster();
    Slide* slide = blank->FindSlideByIndex(0);
    // Giving notes to an ordinary slide is what triggers the new notes master. It is then looked
    // up through the master slide's own SlideNotes, not through this slide's.
    slide->GetSlideNotes()->SetNotesDocument(make<Document1>().get());
    auto* notesMaster = cast<NotesMasterSlide>(blank->FindMasterSlideByIndex(0)->GetSlideNotes()->GetNotesSlide());
    ASSERT_TRUE(notesMaster && notesMaster->m_pNotesContainer);
    DocumentContainer* document = blank->m_pPPTInfo->GetDocumentContainer();
    // The document atom must point at the same persist id as the model's page, or the records and
    // the model would name different notes masters.
    EXPECT_EQ(document->documentAtom->notesMasterPersistIdRef, notesMaster->m_persistIdRef);

    // clang-format off
    const std::vector<NotesPlaceholderRecord> expected = {
        {15, "Header Placeholder 1", 42, {0, 0, 1872, 288}, 10, 2, 4},
        {12, "Date Placeholder 2", 38, {2447, 0, 4319, 288}, 7, 0, 4},
        {10, "Slide Image Placeholder 3", 52, {720, 432, 3600, 2592}, 5, 0, -1},
        {11, "Notes Placeholder 4", 40, {432, 2736, 3888, 5328}, 6, 2, 2},
        {14, "Footer Placeholder 5", 42, {0, 5471, 1872, 5759}, 9, 2, 4},
        {13, "Slide Number Placeholder 6", 54, {2447, 5471, 4319, 5759}, 8, 2, 4},
    };
    // clang-format on
    EXPECT_EQ(placeholderRecords(notesMaster->m_pNotesContainer, {15, 12, 10, 11, 14, 13}), expected);
    // In the model: the control group standing for the drawing's own group holds them.
    TessaryObjectGroup* group = notesMaster->GetFirstTopLevelGroup();
    // Block 0 of the drawing is the group's own shape record and the placeholders start at block
    // 1, so member n of the model's group answers to block n + 1.
    ASSERT_TRUE(group && group->m_bControlGroup);
    EXPECT_EQ(group->m_pShapeContainer,
              notesMaster->m_pNotesContainer->drawing->OfficeArtDg->groupShape->rgfb[0]->m_pContainedObject_.get());
    const auto rectangles = controlGroupRectangles(notesMaster);
    ASSERT_EQ(rectangles.size(), 6u);
    // Index 3 is "Notes Placeholder 4", checked against its record's anchor at 576 units to the
    // inch: 432 / 576 = 0.75, 2736 / 576 = 4.75, 3888 / 576 = 6.75 and 5328 / 576 = 9.25.
    EXPECT_EQ(rectangles[3], (std::pair<int32_t, std::vector<double>>{11, {0.75, 4.75, 6.75, 9.25}}));
    // Their shape records: rectangles of their own geometry, the slide image with its line width.
    OfficeArtSpContainer* image = cast<QuilletRectangle>(group->m_pSubObjects[2].get())->m_pShapeContainer;
    EXPECT_EQ(image->shapeProp->GetInstance(), 1);
    EXPECT_TRUE(image->shapeProp->fHaveSpt);
    EXPECT_FALSE(image->shapeProp->fHaveMaster);
    // Line widths are in EMU, 914400 to the inch, so 12700 is one point (914400 / 72).
    EXPECT_EQ(image->shapePrimaryOptions->GetProperty(0x01CB)->op, 12700u);
    // The id 0x0380 with its two top flag bits set: 0xC000 | 0x0380 = 0xC380. The highest bit
    // marks a complex property, whose value is the byte length of data kept apart from it.
    EXPECT_EQ(image->shapePrimaryOptions->GetProperty(0x0380)->opid.GetWord(), 0xC380);
}

// Both cases run in full, from making the page to reading it back from the saved file. The trace
// prints masterNumber, to tell which pass failed.
TEST(PPTNotesPlaceholders, ANotesPageTakesTheSlideNumberOnlyWhenItsMasterHasOne) {
    for (bool masterNumber : {true, false}) {
        SCOPED_TRACE(masterNumber);
        Ref<PresentationDocument> blank = blankWithoutNotesMaster();
        SlideNotes* ownerNotes = blank->FindMasterSlideByIndex(0)->GetSlideNotes();
        // Made directly through the helper this time, with no notes document set, so the master
        // can be changed before any notes page is derived from it.
        NotesMasterSlide* notesMaster = PPTHelper::AddNewNotesMasterSlide(ownerNotes, blank.get());
        if (!masterNumber) {
            TessaryObjectGroup* group = notesMaster->GetFirstTopLevelGroup();
            // The slide number is the last of the six placeholders in the master's drawing order,
            // hence back().
            group->DeleteObject(group->m_pSubObjects.back().get());
        }
        // Has to be read after the master is made and before the page is: the page's first
        // placeholder atom must receive exactly this number.
        const int32_t before =
            cast<PPTReadWriteHelper>(blank->m_pPPTInfo->m_pReadWriteHelper_.get())->m_nextPlaceholderPosition;
        Slide* slide = blank->FindSlideByIndex(0);
        NotesSlide* notesPage = PPTHelper::AddNewNotesSlide(slide->GetSlideNotes(), notesMaster, blank.get());
        ASSERT_TRUE(notesPage->m_pNotesContainer);
        EXPECT_EQ(slide->GetSlideNotes()->GetNotesSlide(), notesPage);
        EXPECT_EQ(notesPage->GetMasterSlide(), notesMaster);

        // The boxes repeat the master's for the same placeholders, while placement ids differ: 11
        // and 12 here, 5 and 6 there. The slide image is 2880 by 2160 units, or 5 by 3.75 inches.
        std::vector<NotesPlaceholderRecord> expected = {
            {16, "Slide Image Placeholder 1", 52, {720, 432, 3600, 2592}, 11, 0, -1},
            {17, "Notes Placeholder 2", 40, {432, 2736, 3888, 5328}, 12, 0, 2},
        };
        // Third on the page, so its name ends in 3, though the master's ends in 6. It has no atom;
        // the 8 is its header-and-footer id, equal to the placement id of the master's slide
        // number.
        if (masterNumber)
            expected.push_back({29, "Slide Number Placeholder 3", 54, {2447, 5471, 4319, 5759}, -1, 8, 4});
        EXPECT_EQ(placeholderRecords(notesPage->m_pNotesContainer, {16, 17, 29}), expected);
        // The placeholder atoms take the document's next positions.
        auto* first = dynamic_cast<PPTOfficeArtClientData*>(
            cast<OfficeArtSpContainer>(
                notesPage->m_pNotesContainer->drawing->OfficeArtDg->groupShape->rgfb[1]->m_pContainedObject_.get())
                ->clientData.get());
        EXPECT_EQ(first->placeholderAtom->position, before);
        // The page's placeholders follow the master's by fixed shape ids.
        OfficeArtSpContainer* image =
            cast<QuilletRectangle>(notesPage->GetFirstTopLevelGroup()->m_pSubObjects[0].get())->m_pShapeContainer;
        EXPECT_TRUE(image->shapeProp->fHaveMaster);
        // The same literal id holds in both passes, because removing the master's last placeholder
        // does not touch its slide image.
        EXPECT_EQ(image->shapePrimaryOptions->GetProperty(0x0301)->op, 0xC04u);
        if (masterNumber) {
            QuilletRectangle* number =
                cast<QuilletRectangle>(notesPage->GetFirstTopLevelGroup()->m_pSubObjects[2].get());
            ASSERT_TRUE(number);
            // The record instance carries the shape type: 202 here, against 1 for the master's
            // slide image.
            EXPECT_EQ(number->m_pShapeContainer->shapeProp->GetInstance(), 202);
            // The embedded text may be missing, so it is tested before its document is taken; the
            // assertion after it then fails cleanly instead of the test crashing.
            Document1* text = number->GetEmbeddedText(false) ? number->GetEmbeddedText(false)->GetDocument() : nullptr;
            ASSERT_TRUE(text);
            EXPECT_EQ(text->GetDocumentContent()->GetText(false)->u16().substr(0, 1), u"*");
            // Its text box carries the slide-number field.
            auto* box = dynamic_cast<PPTOfficeArtClientTextbox*>(number->m_pShapeContainer->clientTextbox.get());
            ASSERT_TRUE(box);
            // The field record is searched for among the children because its position is not part
            // of the rule, unlike the text header's.
            EXPECT_TRUE(std::any_of(box->rgChildRec_.begin(), box->rgChildRec_.end(), [](const auto& child) {
                return cast<SlideNumberMCAtom>(child->m_pContainedItem_.get()) != nullptr;
            }));
        }

        // The body is added once, however often it is asked for.
        PPTHelper::AddBodyPlaceholderToNotesIfNeeded(notesPage);
        PPTHelper::AddBodyPlaceholderToNotesIfNeeded(notesPage);
        // Just the count is compared: 3 with a slide number, 2 without. A second body would raise
        // it by one.
        EXPECT_EQ(placeholderRecords(notesPage->m_pNotesContainer, {16, 17, 29}).size(), expected.size());

        // Saved and read back: the notes page with its placeholders on its slide.
        Ref<Data> data = PPTReaderWriter::PresentationToPPTData(blank.get(), make<ErrorOb>().get(), nullptr);
        ASSERT_TRUE(data);
        Ref<PresentationDocument> again =
            PPTReaderWriter::PresentationFromPPTData(data.get(), make<ErrorOb>().get(), nullptr);
        ASSERT_TRUE(again);
        SlideBase* readPage = again->FindSlideByIndex(0)->GetSlideNotes()->GetNotesSlide();
        ASSERT_TRUE(readPage);
        const auto rectangles = controlGroupRectangles(readPage);
        std::vector<int32_t> kinds;
        // Boxes are ignored after reading; what must survive is which placeholders exist and in
        // what order.
        for (const auto& rectangle : rectangles) kinds.push_back(rectangle.first);
        // The slide number's header-and-footer record names the master's slide number: it reads
        // as that kind.
        EXPECT_EQ(kinds, masterNumber ? std::vector<int32_t>({16, 17, 13}) : std::vector<int32_t>({16, 17}));
    }
}

// The names are a prefix, a space and the number. Kinds 0 and 1 have an empty prefix, which leaves
// " 12" and " 7", while kind 30 has no name at all and gives null. Kinds 13 and 29 share a name
// but differ in size, 2 against 0.
TEST(PPTNotesPlaceholders, PlaceholderNamesAndSizes) {
    struct Case {
        int32_t kind;
        uint32_t number;
        const char16_t* name;  // null: none
        int32_t size;
    };
    const Case cases[] = {
        {10, 3, u"Slide Image Placeholder 3", 0},
        {16, 1, u"Slide Image Placeholder 1", 0},
        {11, 4, u"Notes Placeholder 4", 2},
        {17, 2, u"Notes Placeholder 2", 0},
        {12, 2, u"Date Placeholder 2", 0},
        {13, 6, u"Slide Number Placeholder 6", 2},
        {29, 3, u"Slide Number Placeholder 3", 0},
        {14, 5, u"Footer Placeholder 5", 2},
        {15, 1, u"Header Placeholder 1", 2},
        {1, 7, u" 7", 0},
        {0, 12, u" 12", 0},
        {30, 1, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Ref<String> name = PPTHelper::GetPlaceholderName(c.kind, c.number);
        if (c.name) {
            ASSERT_TRUE(name);
            EXPECT_EQ(name->u16(), std::u16string(c.name));
        } else {
            EXPECT_FALSE(name);
        }
        EXPECT_EQ(PPTHelper::GetPlaceholderSize(c.kind), c.size);
    }
    // A kind without a name: the name property holds the zero unit alone.
    Ref<PresentationDocument> blank = PPTReaderWriter::NewPresentationForPPT();
    Slide* slide = blank->FindSlideByIndex(0);
    OfficeArtSpContainer* shape = PPTHelper::CreateRectanglePlaceholderContainer(slide->m_pContainer->drawing.get(), 31,
                                                                                 1, blank->m_pPPTInfo.get());
    ASSERT_TRUE(shape);
    // The same length rule as for real names: no characters plus the zero unit, (0 + 1) * 2 = 2
    // bytes. The complex area has the same length, so nothing else is stored in it.
    EXPECT_EQ(shape->shapePrimaryOptions->GetProperty(0x0380)->op, 2u);
    EXPECT_EQ(shape->shapePrimaryOptions->GetComplexDataLength(), 2u);
}

// Works on the records through PPTModifier alone. Which notes are made depends on the page's
// class: a NotesMasterSlide fills the document's reference, a NotesSlide the slide's own.
TEST(PPTNotesPlaceholders, TheNotesModifierMakesAndTakesTheNotesRecords) {
    Ref<PresentationDocument> blank = blankWithoutNotesMaster();
    PPTInfo* info = blank->m_pPPTInfo.get();
    MasterSlideBase* master = blank->FindMasterSlideByIndex(0);
    Slide* slide = blank->FindSlideByIndex(0);
    auto notesMaster = make<NotesMasterSlide>(blank.get());
    NotesContainer* masterRecords = PPTModifier::AddSlideNotes(master->m_pContainer, notesMaster.get(), info);
    ASSERT_TRUE(masterRecords);
    // The call also ties the new records to the page it was given, besides returning them.
    EXPECT_EQ(notesMaster->m_pNotesContainer, masterRecords);
    auto notesPage = make<NotesSlide>(blank.get());
    NotesContainer* pageRecords = PPTModifier::AddSlideNotes(slide->m_pContainer, notesPage.get(), info);
    ASSERT_TRUE(pageRecords);
    EXPECT_NE(slide->m_pContainer->slideAtom->notesIdRef, 0u);
    // Any other page has no notes records.
    auto other = make<Slide>(blank.get());
    // A plain Slide is refused with null, although the container passed is the same valid one as
    // before.
    EXPECT_FALSE(PPTModifier::AddSlideNotes(slide->m_pContainer, other.get(), info));

    // Deleting takes no page, so the container decides: a slide's clears its notesIdRef, a
    // master's clears the document's notes master reference. Zero means that there are no notes.
    PPTModifier::DeleteSlideNotes(slide->m_pContainer, info);
    EXPECT_EQ(slide->m_pContainer->slideAtom->notesIdRef, 0u);
    PPTModifier::DeleteSlideNotes(master->m_pContainer, info);
    EXPECT_EQ(info->GetDocumentContainer()->documentAtom->notesMasterPersistIdRef, 0u);
}

TEST(PPTNotesPlaceholders, ANotesPageReadsBackOnItsSlideWhateverItsNotesId) {
    // Notes for the second slide alone, then given again to the first: their notes ids are not
    // their slides' ids.
    Ref<PresentationDocument> blank = PPTReaderWriter::NewPresentationForPPT();
    Slide* second = blank->CreateSlide(1, blank->FindMasterSlideByIndex(0));
    // The second slide goes first on purpose, so that the order in which notes are made differs
    // from the order of the slides.
    second->GetSlideNotes()->SetNotesDocument(make<Document1>().get());
    Slide* first = blank->FindSlideByIndex(0);
    first->GetSlideNotes()->SetNotesDocument(make<Document1>().get());
    first->GetSlideNotes()->SetNotesDocument(nullptr);
    first->GetSlideNotes()->SetNotesDocument(make<Document1>().get());
    // Persist ids are noted before saving because they identify the pages after reading: the test
    // expects them to survive the round trip.
    const uint32_t secondPage = second->GetSlideNotes()->GetNotesSlide()->m_persistIdRef;
    const uint32_t firstPage = first->GetSlideNotes()->GetNotesSlide()->m_persistIdRef;
    // Guards the premise of the test. Were the notes id equal to the slide's id, a reader that
    // matched pages by slide id would pass too.
    ASSERT_NE(second->m_pContainer->slideAtom->notesIdRef, 0x101u);

    Ref<Data> data = PPTReaderWriter::PresentationToPPTData(blank.get(), make<ErrorOb>().get(), nullptr);
    ASSERT_TRUE(data);
    Ref<PresentationDocument> again =
        PPTReaderWriter::PresentationFromPPTData(data.get(), make<ErrorOb>().get(), nullptr);
    ASSERT_TRUE(again);
    ASSERT_EQ(again->GetSlideCount(), 2u);
    SlideBase* readFirst = again->FindSlideByIndex(0)->GetSlideNotes()->GetNotesSlide();
    SlideBase* readSecond = again->FindSlideByIndex(1)->GetSlideNotes()->GetNotesSlide();
    // Checked before the ids are compared, since both pages are dereferenced below.
    ASSERT_TRUE(readFirst && readSecond);
    // The first slide's latest notes page: the one the model let go of stays in the records,
    // before it.
    EXPECT_EQ(readFirst->m_persistIdRef, firstPage);
    EXPECT_EQ(readSecond->m_persistIdRef, secondPage);
}

namespace {

// The notes page's drawn objects in drawing order: rectangles by their kind, others by class.
std::vector<std::string> notesDrawingOrder(SlideBase* page) {
    std::vector<std::string> order;
    // A std::function, captured by reference, because the lambda calls itself for nested groups. A
    // group adds no entry of its own, so the list shows stacking order but not which group an
    // object belongs to.
    std::function<void(TessaryObjectBase*)> walk = [&](TessaryObjectBase* object) {
        if (auto* group = cast<TessaryObjectGroup>(object)) {
            for (const auto& member : group->m_pSubObjects) walk(member.get());
        } else if (auto* rectangle = cast<QuilletRectangle>(object)) {
            order.push_back("rectangle " + std::to_string(rectangle->GetShapeType()));
        } else if (cast<QuilletEllipse>(object)) {
            order.push_back("ellipse");
        } else if (object) {
            order.push_back("other");
        }
    };
    // A null page gives an empty list, so a notes page lost on reading shows up as a mismatch
    // rather than a crash.
    for (uint32_t i = 0; page && i < page->GetObjectCount(); ++i) walk(page->GetObjectAtIndex(i));
    return order;
}

}  // namespace

TEST(PPTNotesPlaceholders, ABodyAddedAgainKeepsItsPlaceBelowObjectsAddedSince) {
    // The body is taken from a notes page, an ellipse drawn there, and notes given again, which
    // adds the body back to the page's own group: under the ellipse, in the model and the file.
    Ref<PresentationDocument> blank = PPTReaderWriter::NewPresentationForPPT();
    SlideNotes* notes = blank->FindSlideByIndex(0)->GetSlideNotes();
    notes->SetNotesDocument(make<Document1>().get());
    SlideBase* page = notes->GetNotesSlide();
    ASSERT_TRUE(page);
    // Taken while the body is still in place; this is the order that must come back, with the
    // ellipse after it.
    const std::vector<std::string> first = notesDrawingOrder(page);
    TessaryObjectGroup* group = page->GetFirstTopLevelGroup();
    ASSERT_TRUE(group && group->m_bControlGroup);
    TessaryObjectBase* body = nullptr;
    // The body is only remembered here and deleted after the loop, as deleting it changes the list
    // being walked.
    for (const auto& member : group->m_pSubObjects)
        if (auto* rectangle = cast<QuilletRectangle>(member.get()); rectangle && rectangle->GetShapeType() == 17)
            body = rectangle;
    ASSERT_TRUE(body);
    page->DeleteObject(body);
    page->NewEllipse(1, 1, 2, 2);
    // No null is set in between, so the page already there has to get its body back. Were the body
    // put on top of the page instead, the list would end in "ellipse", "rectangle 17".
    notes->SetNotesDocument(make<Document1>().get());
    std::vector<std::string> expected = first;
    expected.push_back("ellipse");
    ASSERT_EQ(notesDrawingOrder(page), expected);

    Ref<PresentationDocument> again = tsr::testing::PPTSavedAndReadAgain(blank.get());
    ASSERT_TRUE(again);
    EXPECT_EQ(notesDrawingOrder(again->FindSlideByIndex(0)->GetSlideNotes()->GetNotesSlide()), expected);
}

TEST(PPTNotesPlaceholders, ABodyAddedBehindARecordOfAnUnknownKindKeepsItsPlaceInTheFile) {
    // A notes page read from a file whose drawing keeps, in front of its shapes, a record of a kind
    // the drawing classes do not model: the page has no object for it. Notes given again add the
    // body on top of the page's own group, and the file must place it there too, not one shape
    // lower for the record the model does not count.
    Ref<PresentationDocument> blank = PPTReaderWriter::NewPresentationForPPT();
    SlideNotes* notes = blank->FindSlideByIndex(0)->GetSlideNotes();
    notes->SetNotesDocument(make<Document1>().get());
    auto* page = cast<NotesSlide>(notes->GetNotesSlide());
    ASSERT_TRUE(page && page->m_pNotesContainer);
    TessaryObjectGroup* group = page->GetFirstTopLevelGroup();
    ASSERT_TRUE(group && group->m_bControlGroup);
    for (const auto& member : group->m_pSubObjects)
        if (auto* rectangle = cast<QuilletRectangle>(member.get()); rectangle && rectangle->GetShapeType() == 17) {
            // Leaving the loop at once is required: the deletion changes m_pSubObjects, and its
            // iterators must not be used afterwards.
            page->DeleteObject(rectangle);
            break;
        }
    // A plain rectangle, reported as "rectangle 0", gives the returning body a neighbour to be
    // placed above.
    page->NewRectangle(1, 5, 6, 9);
    Ref<OfficeArtUnknownRecord> unknown = make<OfficeArtUnknownRecord>();
    unknown->SetupRecordHeader(0, 0, 0xB004);
    Ref<OfficeArtSpgrContainerFileBlock> block = make<OfficeArtSpgrContainerFileBlock>();
    block->SetContainedObject(unknown);
    // A reference, so that the insertion below changes the page's own records and not a copy.
    auto& blocks = page->m_pNotesContainer->drawing->OfficeArtDg->groupShape->rgfb;
    ASSERT_FALSE(blocks.empty());
    // Goes right after block 0, the group's own record, and before the first shape. The shapes now
    // sit one block further on than the model's count suggests: member n is at block n + 2 instead
    // of n + 1. The assertion above makes begin() + 1 valid.
    blocks.insert(blocks.begin() + 1, block);

    // The first round trip turns the prepared drawing into a document that was really read from a
    // file; the body is added to that one, and the second round trip checks where it was written.
    Ref<PresentationDocument> read = tsr::testing::PPTSavedAndReadAgain(blank.get());
    ASSERT_TRUE(read);
    SlideNotes* readNotes = read->FindSlideByIndex(0)->GetSlideNotes();
    std::vector<std::string> expected = notesDrawingOrder(readNotes->GetNotesSlide());
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(expected.back(), "rectangle 0");
    readNotes->SetNotesDocument(make<Document1>().get());
    // The body belongs last, above the plain rectangle. Counting the unknown record as a shape
    // would write it one place lower, and the file would read back as "rectangle 17", "rectangle
    // 0".
    expected.push_back("rectangle 17");
    ASSERT_EQ(notesDrawingOrder(readNotes->GetNotesSlide()), expected);

    Ref<PresentationDocument> again = tsr::testing::PPTSavedAndReadAgain(read.get());
    ASSERT_TRUE(again);
    EXPECT_EQ(notesDrawingOrder(again->FindSlideByIndex(0)->GetSlideNotes()->GetNotesSlide()), expected);
}
