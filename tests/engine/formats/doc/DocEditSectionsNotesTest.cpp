// Section, note and text-box edits of the kept DOC file, on documents built by hand: column
// counts, section breaks added and removed, footnotes and endnotes with their numbering and
// note texts, and text-box texts set, replaced and renumbered (shapes in groups included).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Properties.h"
#include "engine/formats/doc/DocOfficeArt.h"
#include "engine/formats/doc/SPRM.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "tests/engine/formats/doc/DocEditFixture.h"

using namespace tsr_doc_edit;

namespace {

constexpr uint16_t kNotesSCcolumns = 0x500B;
constexpr uint16_t kNotesSBkc = 0x3009;
constexpr uint16_t kNotesCIss = 0x2A48;

std::vector<std::pair<uint16_t, uint32_t>> sectionSprms(tsr::DOCDocument* doc, uint32_t index) {
    std::vector<std::pair<uint16_t, uint32_t>> out;
    auto* section = static_cast<tsr::SEPX*>(doc->m_pSections->objectAtIndex(index));
    for (const Ref<tsr::Object>& each : section->m_pPRLs->objects()) {
        auto* sprm = static_cast<tsr::SPRM*>(each.get());
        out.emplace_back(sprm->m_usOpCode, sprm->m_usParamSize == 1 ? sprm->m_cbParam : sprm->m_wParam);
    }
    return out;
}

std::vector<std::pair<uint32_t, uint32_t>> sectionSpans(tsr::DOCDocument* doc) {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (const Ref<tsr::Object>& each : doc->m_pSections->objects()) {
        auto* section = static_cast<tsr::SEPX*>(each.get());
        out.emplace_back(section->m_cpMin_, section->m_cpMax_);
    }
    return out;
}

// Twenty characters of main text in two paragraphs, one run each way.
EditDoc twoParagraphs() {
    EditDoc e(u"aaaaaaaaa\rbbbbbbbbb\r", 20);
    e.characterPages({{{0, 20}}});
    e.paragraphPages({{{0, 10, 1}, {10, 20, 1}}});
    return e;
}

uint16_t noteNumber(tsr::PLC* plex, uint32_t index) {
    auto* element = static_cast<tsr::GenericPLCElement*>(plex->m_pElements->objectAtIndex(index));
    return uint16_t(element->m_pData[0] | element->m_pData[1] << 8);
}

Ref<tsr::Document1> textDocument(const char16_t* text) {
    Ref<tsr::Document1> document = make<tsr::Document1>();
    tsr::Section1* section = document->GetDocumentContent()->NewSection(0);
    section->NewParagraph(0xFFFFFFFFu)->NewTextRun(0)->SetText(tsr::String::literal(text).get());
    document->GetDocumentContent()->ClearCache();
    return document;
}

uint32_t textId(tsr::OfficeArtSpContainer* shape) {
    const tsr::OfficeArtFOPTE* property =
        shape->shapePrimaryOptions ? shape->shapePrimaryOptions->GetProperty(0x0080) : nullptr;
    return property ? property->op : 0;
}

uint32_t clientTextbox(tsr::OfficeArtSpContainer* shape) {
    auto* box = dynamic_cast<tsr::DOCOfficeArtClientTextbox*>(shape->clientTextbox.get());
    return box ? box->clienttextbox : 0xDEAD;
}

}  // namespace

// The operand is the count less one; a range picks the sections it touches, a range ending where
// a section starts leaving that section out, and a count below one stores one column.
TEST(DocEditSectionsTest, ColumnsGoToTheSectionsTheRangeTouches) {
    struct Case {
        const char* name;
        uint32_t first, last;
        int32_t count;
        std::vector<bool> touched;
        uint16_t operand;
    };
    const std::vector<Case> cases = {
        {"whole document", 0, 30, 2, {true, true, true}, 1},
        {"inside the middle one", 12, 15, 3, {false, true, false}, 2},
        {"ends where the last starts", 5, 20, 2, {true, true, false}, 1},
        {"an empty range at a start", 10, 10, 2, {false, true, false}, 1},
        {"zero columns", 0, 5, 0, {true, false, false}, 0},
    };
    for (const Case& c : cases) {
        EditDoc e(std::u16string(29, u'x') + u"\r", 30);
        e.sections({0, 10, 20, 30});
        e.doc->SetSectionColumns(c.first, c.last, c.count);
        for (uint32_t i = 0; i < 3; ++i) {
            uint16_t value = 0xFFFF;
            auto* section = static_cast<tsr::SEPX*>(e.doc->m_pSections->objectAtIndex(i));
            bool found = false;
            for (const Ref<tsr::Object>& each : section->m_pPRLs->objects()) {
                auto* sprm = static_cast<tsr::SPRM*>(each.get());
                if (sprm->m_usOpCode != kNotesSCcolumns) continue;
                found = true;
                value = sprm->m_wParam;
            }
            EXPECT_EQ(found, c.touched[i]) << c.name << " section " << i;
            if (found) {
                EXPECT_EQ(value, c.operand) << c.name;
            }
        }
    }
}

// A new-page break in the middle of the one section splits it after the mark; the new section
// carries the old one's modifiers with the break code, and removing the mark joins them again
// with the first one's modifiers only.
TEST(DocEditSectionsTest, SectionBreakSplitsAndItsRemovalJoins) {
    EditDoc e = twoParagraphs();
    e.sections({0, 20});
    e.doc->AddSectionBreak(5, 2);
    EXPECT_EQ(e.text(),
              u"aaaaa\x0C"
              u"aaaa\rbbbbbbbbb\r");
    EXPECT_EQ(sectionSpans(e.doc.get()), (std::vector<std::pair<uint32_t, uint32_t>>{{0, 6}, {6, 21}}));
    EXPECT_EQ(editPlexCPs(e.doc->m_pSectionTable.get()), (std::vector<uint32_t>{0, 6, 21}));
    using Sprms = std::vector<std::pair<uint16_t, uint32_t>>;
    EXPECT_EQ(sectionSprms(e.doc.get(), 0), (Sprms{{0x3000, 1}}));
    EXPECT_EQ(sectionSprms(e.doc.get(), 1), (Sprms{{0x3000, 1}, {kNotesSBkc, 2}}));
    // The mark ends a paragraph run of its own.
    EXPECT_TRUE(e.doc->IsStartOfParagraph(6));
    EXPECT_EQ(e.paragraphRuns(), (std::vector<EditRun>{{0, 6, 1}, {6, 11, 1}, {11, 21, 1}}));

    e.doc->DeleteSectionBreak(5);
    EXPECT_EQ(e.text(), u"aaaaaaaaa\rbbbbbbbbb\r");
    EXPECT_EQ(sectionSpans(e.doc.get()), (std::vector<std::pair<uint32_t, uint32_t>>{{0, 20}}));
    EXPECT_EQ(editPlexCPs(e.doc->m_pSectionTable.get()), (std::vector<uint32_t>{0, 20}));
    EXPECT_EQ(sectionSprms(e.doc.get(), 0), (Sprms{{0x3000, 1}}));
}

// A section that already has a break code passes it on changed; splitting the second of three
// sections leaves the others alone; removing the break at the start of the first section (no
// section before it) removes only the character.
TEST(DocEditSectionsTest, BreakCodeIsReplacedAndTheFirstSectionStays) {
    EditDoc e(std::u16string(29, u'x') + u"\r", 30);
    e.characterPages({{{0, 30}}});
    e.paragraphPages({{{0, 30, 1}}});
    e.sections({0, 10, 20, 30});
    auto* middle = static_cast<tsr::SEPX*>(e.doc->m_pSections->objectAtIndex(1));
    middle->m_pPRLs->addObject(tsr::SPRM::initWithByte(kNotesSBkc, 0));
    e.doc->AddSectionBreak(14, 3);
    EXPECT_EQ(sectionSpans(e.doc.get()),
              (std::vector<std::pair<uint32_t, uint32_t>>{{0, 10}, {10, 15}, {15, 21}, {21, 31}}));
    using Sprms = std::vector<std::pair<uint16_t, uint32_t>>;
    EXPECT_EQ(sectionSprms(e.doc.get(), 2), (Sprms{{0x3001, 1}, {kNotesSBkc, 3}}));
    EXPECT_EQ(sectionSprms(e.doc.get(), 1), (Sprms{{0x3001, 1}, {kNotesSBkc, 0}}));

    EditDoc f(
        u"\x0C"
        u"abc\r",
        5);
    f.characterPages({{{0, 5}}});
    f.paragraphPages({{{0, 1, 1}, {1, 5, 1}}});
    f.sections({0, 5});
    f.doc->DeleteSectionBreak(0);
    EXPECT_EQ(f.text(), u"abc\r");
    EXPECT_EQ(sectionSpans(f.doc.get()), (std::vector<std::pair<uint32_t, uint32_t>>{{0, 4}}));
}

// Footnotes and endnotes alike: the first creates both plexes and the story with its closing
// marks; a second one before it is numbered 1 and the first becomes 2; each note's text is the
// mark, a space, the text and a paragraph mark, its mark a superscript special character.
TEST(DocEditNotesTest, NotesAreNumberedInTextOrder) {
    struct Kind {
        const char* name;
        void (tsr::DOCDocument::*add)(uint32_t, const tsr::String*);
        Ref<tsr::GenericPLC> tsr::DOCDocument::*refPlex;
        Ref<tsr::GenericPLC> tsr::DOCDocument::*textPlex;
        uint32_t tsr::FIB::*count;
    };
    const std::vector<Kind> kinds = {
        {"footnote", &tsr::DOCDocument::AddFootnote, &tsr::DOCDocument::m_pPlcffndRef, &tsr::DOCDocument::m_pPlcffndTxt,
         &tsr::FIB::ccpFtn},
        {"endnote", &tsr::DOCDocument::AddEndnote, &tsr::DOCDocument::m_pPlcfendRef, &tsr::DOCDocument::m_pPlcfendTxt,
         &tsr::FIB::ccpEdn},
    };
    for (const Kind& k : kinds) {
        EditDoc e(u"abcdefgh\r", 9);
        e.characterPages({{{0, 9}}});
        e.paragraphPages({{{0, 9, 1}}});
        tsr::DOCDocument* doc = e.doc.get();
        (doc->*k.add)(4, editString(u"abc").get());
        ASSERT_TRUE(doc->*k.refPlex) << k.name;
        ASSERT_TRUE(doc->*k.textPlex) << k.name;
        EXPECT_EQ(editPlexCPs((doc->*k.refPlex).get())[0], 4u) << k.name;
        EXPECT_EQ(noteNumber((doc->*k.refPlex).get(), 0), 1u) << k.name;

        (doc->*k.add)(1, editString(u"x").get());
        EXPECT_EQ(e.text().substr(0, 11),
                  u"a\x02"
                  u"bcd\x02"
                  u"efgh\r")
            << k.name;
        const std::vector<uint32_t> references = editPlexCPs((doc->*k.refPlex).get());
        ASSERT_EQ(references.size(), 3u) << k.name;
        EXPECT_EQ(references[0], 1u);
        EXPECT_EQ(references[1], 5u);
        EXPECT_EQ(noteNumber((doc->*k.refPlex).get(), 0), 1u) << k.name;
        EXPECT_EQ(noteNumber((doc->*k.refPlex).get(), 1), 2u) << k.name;
        // The story: both notes in text order and the story's closing paragraph.
        EXPECT_EQ(doc->m_pFIB.get()->*k.count, 11u) << k.name;
        EXPECT_EQ(editPlexCPs((doc->*k.textPlex).get()), (std::vector<uint32_t>{0, 4, 10, 11})) << k.name;
        const uint32_t story =
            k.count == &tsr::FIB::ccpFtn ? doc->GetFootnoteDocumentOffset() : doc->GetEndnoteDocumentOffset();
        EXPECT_EQ(e.text().substr(story, 11), u"\x02 x\r\x02 abc\r\r") << k.name;
        // The text of all stories ends with one more paragraph mark.
        EXPECT_EQ(doc->m_cpFullTextLength, 11u + 11u + 1u) << k.name;
        for (uint32_t cp : {1u, 5u, story, story + 4}) {
            uint32_t page = 0, run = 0;
            tsr::CHPX* chpx = doc->GetCHPXAtOffset(cp, &page, &run);
            ASSERT_TRUE(chpx) << k.name << " " << cp;
            uint8_t value = 0;
            EXPECT_TRUE(tsr::DocHelper::GetPropertyByte(chpx, tsr::sprmCFSpec, &value)) << k.name << " " << cp;
            EXPECT_TRUE(tsr::DocHelper::GetPropertyByte(chpx, kNotesCIss, &value)) << k.name << " " << cp;
            EXPECT_EQ(value, 1u);
        }
    }
}

// A note without text stores the mark, the space and the paragraph mark; a CP past the main
// story adds nothing.
TEST(DocEditNotesTest, NoteWithoutTextAndOutsideTheStory) {
    EditDoc e(u"ab\r", 3);
    e.characterPages({{{0, 3}}});
    e.paragraphPages({{{0, 3, 1}}});
    e.doc->AddFootnote(9, nullptr);
    EXPECT_EQ(e.text(), u"ab\r");
    EXPECT_FALSE(e.doc->m_pPlcffndRef);
    e.doc->AddFootnote(2, nullptr);
    EXPECT_EQ(e.text(), u"ab\x02\r\x02 \r\r\r");
    EXPECT_EQ(e.doc->m_pFIB->ccpFtn, 4u);
}

namespace {

// A drawing whose group holds a shape and a nested group with a second shape.
struct TextBoxDoc {
    EditDoc e{u"ab\r", 3};
    Ref<tsr::DOCOfficeArtSpContainer> first = make<tsr::DOCOfficeArtSpContainer>();
    Ref<tsr::DOCOfficeArtSpContainer> nested = make<tsr::DOCOfficeArtSpContainer>();

    TextBoxDoc() {
        e.characterPages({{{0, 3}}});
        e.paragraphPages({{{0, 3, 1}}});
        e.doc->m_pOAContent = make<tsr::OfficeArtContent>();
        Ref<tsr::OfficeArtWordDrawing> drawing = make<tsr::OfficeArtWordDrawing>();
        tsr::OfficeArtSpgrContainer* group = drawing->container->CreateGroupShape();
        Ref<tsr::DOCOfficeArtSpgrContainer> inner = make<tsr::DOCOfficeArtSpgrContainer>();
        first->shapeProp = tsr::OfficeArtFSP::initWithShapeType(202);
        first->shapeProp->spid = 1025;
        nested->shapeProp = tsr::OfficeArtFSP::initWithShapeType(202);
        nested->shapeProp->spid = 1026;
        addBlock(group, first);
        addBlock(inner.get(), nested);
        addBlock(group, inner);
        e.doc->m_pOAContent->Drawings.push_back(drawing);
    }

    static void addBlock(tsr::OfficeArtSpgrContainer* group, Ref<tsr::OfficeArtBase> record) {
        Ref<tsr::DOCOfficeArtSpgrContainerFileBlock> block = make<tsr::DOCOfficeArtSpgrContainerFileBlock>();
        block->m_pContainedObject_ = std::move(record);
        group->rgfb.push_back(block);
    }

    std::u16string story() const {
        return e.text().substr(e.doc->GetTextboxDocumentOffset(), e.doc->GetTextboxDocumentSize());
    }
    std::vector<int32_t> links() const {
        std::vector<int32_t> out;
        for (const Ref<tsr::Object>& each : e.doc->m_pPlcftxbxBkd->m_pElements->objects())
            out.push_back(static_cast<tsr::Tbkd*>(each.get())->itxbxs);
        return out;
    }
};

}  // namespace

// Each text goes to the end of the story with its paragraph mark and one more; the shape and its
// client text box name the entry. Setting text again on the first shape removes its entry first,
// so the nested shape's entry, now the first, is named 1 through both links, and the new text
// follows it. An empty document leaves the shape without text.
TEST(DocEditTextBoxTest, TextSetTwiceRenumbersTheShapesAfterIt) {
    TextBoxDoc t;
    tsr::DOCDocument* doc = t.e.doc.get();
    doc->SetShapeText(t.first.get(), textDocument(u"hi").get());
    EXPECT_EQ(textId(t.first.get()), 0x10000u);
    EXPECT_EQ(clientTextbox(t.first.get()), 0x10000u);
    doc->SetShapeText(t.nested.get(), textDocument(u"xyz").get());
    EXPECT_EQ(textId(t.nested.get()), 0x20000u);
    EXPECT_EQ(t.story(), u"hi\r\rxyz\r\r\r");
    EXPECT_EQ(editPlexCPs(doc->m_pPlcftxbxTxt.get())[0], 0u);
    EXPECT_EQ(editPlexCPs(doc->m_pPlcftxbxTxt.get())[1], 4u);
    EXPECT_EQ(editPlexCPs(doc->m_pPlcftxbxTxt.get())[2], 9u);
    auto* story = static_cast<tsr::FTXBXS*>(doc->m_pPlcftxbxTxt->m_pElements->objectAtIndex(1));
    EXPECT_EQ(story->lid, 1026u);
    EXPECT_EQ(t.links(), (std::vector<int32_t>{0, 1, -1}));

    doc->SetShapeText(t.first.get(), textDocument(u"new").get());
    EXPECT_EQ(t.story(), u"xyz\r\rnew\r\r\r");
    EXPECT_EQ(textId(t.nested.get()), 0x10000u);
    EXPECT_EQ(clientTextbox(t.nested.get()), 0x10000u);
    EXPECT_EQ(textId(t.first.get()), 0x20000u);
    EXPECT_EQ(t.links(), (std::vector<int32_t>{0, 1, -1}));

    doc->SetShapeText(t.first.get(), textDocument(u"").get());
    EXPECT_EQ(t.story(), u"xyz\r\r\r");
    EXPECT_EQ(textId(t.first.get()), 0u);
    EXPECT_EQ(clientTextbox(t.first.get()), 0u);
    EXPECT_EQ(textId(t.nested.get()), 0x10000u);

    doc->SetShapeText(t.nested.get(), nullptr);
    EXPECT_EQ(doc->GetTextboxDocumentSize(), 0u);
    EXPECT_EQ(doc->m_cpFullTextLength, 3u);
}

// A damaged file whose text plex ends a note past its story (the comment plex of a fuzzed file
// did): deleting the note's reference takes the story's own text and no more. The stories after
// it (here the endnotes) went with it while the story's count fell only to 0, so the text held
// fewer characters than the stories count, and the save did not read again.
TEST(DocEditNotesTest, NoteEndingPastItsStoryTakesOnlyTheStoryWhenDeleted) {
    EditDoc e(u"abcdefgh\r", 9);
    e.characterPages({{{0, 9}}});
    e.paragraphPages({{{0, 9, 1}}});
    tsr::DOCDocument* doc = e.doc.get();
    doc->AddFootnote(4, editString(u"abc").get());
    doc->AddFootnote(1, editString(u"x").get());
    doc->AddEndnote(8, editString(u"yz").get());
    const std::u16string endnotes = e.text().substr(doc->GetEndnoteDocumentOffset(), doc->m_pFIB->ccpEdn);
    ASSERT_EQ(endnotes, u"\x02 yz\r\r");
    // The first footnote ends 2^25 characters on: past every story.
    tsr::PLC* footnotes = doc->m_pPlcffndTxt.get();
    ASSERT_EQ(editPlexCPs(footnotes), (std::vector<uint32_t>{0, 4, 10, 11}));
    footnotes->m_pCPs[1] = 0x02000004;

    doc->DeleteContent(0, 3);  // "a", the first footnote's reference, "b"
    // That note's element went, and with it the footnote story from the note's start to the
    // story's end (the second note's text and the closing mark too); the endnotes stay whole.
    EXPECT_EQ(e.text().substr(0, doc->m_pFIB->ccpText),
              u"cd\x02"
              u"ef\x02"
              u"gh\r");
    EXPECT_EQ(doc->m_pFIB->ccpFtn, 0u);
    EXPECT_EQ(e.text().substr(doc->GetEndnoteDocumentOffset(), doc->m_pFIB->ccpEdn), endnotes);
    EXPECT_EQ(doc->m_cpFullTextLength, doc->GetStoriesTextLength());
}

// A damaged file whose reference plex holds a note that its text plex lacks: the new note's text
// goes at the story's end instead of past it.
TEST(DocEditNotesTest, ReferencesWithoutTextsTakeTheNoteAtTheStoryEnd) {
    EditDoc e(u"ab\r", 3);
    e.characterPages({{{0, 3}}});
    e.paragraphPages({{{0, 3, 1}}});
    e.doc->m_pPlcffndRef = make<tsr::GenericPLC>(2);
    fillEditPlex(e.doc->m_pPlcffndRef.get(), {0, 3}, [](size_t) {
        Ref<tsr::GenericPLCElement> element = make<tsr::GenericPLCElement>();
        element->m_ulDataLength = 2;
        element->m_pData.assign(2, 0);
        return element;
    });
    e.doc->m_pPlcffndTxt = make<tsr::GenericPLC>(0);
    e.doc->AddFootnote(2, editString(u"x").get());
    EXPECT_EQ(e.text().substr(0, 4), u"ab\x02\r");
    EXPECT_EQ(e.text().substr(e.doc->GetFootnoteDocumentOffset(), 4), u"\x02 x\r");
    EXPECT_EQ(noteNumber(e.doc->m_pPlcffndRef.get(), 1), 2u);
}
