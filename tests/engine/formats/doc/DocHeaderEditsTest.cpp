// Typing, paragraph marks and deletions in the headers and footers of an opened DOC file reach
// the header story of the file it keeps: the save holds the edited story and every other story
// as before, read back by our reader and by LibreOffice (through its .docx export, read with
// python-docx). An undone edit saves the unedited stories.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/richtext/TreeBuilders.h"
#include "tests/support/richtext/TreeDump.h"

namespace {

using tsr::Ref;

using HeaderSlot = std::pair<uint32_t, uint32_t>;  // section, kind
using HeaderTexts = std::map<HeaderSlot, std::string>;

// The slots of lo_stories.doc whose stories hold text: all six of the first section, the two
// headers of the second, whose stories are the file's last.
const HeaderSlot kHeaderEditSlots[] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 0}, {1, 1}};
constexpr HeaderSlot kHeaderEditLastSlot = {1, 1};

Ref<tsr::Document1> headerEditsRead(const tsr::Data* data) {
    tsr::ErrorOb error;
    return tsr::DOCReaderWriter::DocumentFromDOCData(data, &error, nullptr);
}

Ref<tsr::Document1> headerEditsFixture() {
    const std::vector<uint8_t> bytes = tsr::testing::ReadFileBytes(tsr::testing::FixturePath("doc/lo_stories.doc"));
    Ref<tsr::Data> data = tsr::Data::create(bytes.data(), bytes.size());
    return headerEditsRead(data.get());
}

// The model saved as a DOC file and read back; none when either fails.
Ref<tsr::Document1> headerEditsSavedAndRead(tsr::Document1* model) {
    tsr::ErrorOb error;
    Ref<tsr::MutableData> saved = tsr::DOCReaderWriter::DocumentToDOCData(model, &error, nullptr);
    return saved ? headerEditsRead(saved.get()) : nullptr;
}

tsr::HeaderFooter1* headerEditsSlot(tsr::Document1* model, HeaderSlot slot) {
    tsr::Section1* section = slot.first < model->GetSectionCount() ? model->GetSection(slot.first) : nullptr;
    return section ? section->GetHeaderFooter(slot.second) : nullptr;
}

// A story's paragraphs joined by "/", empty ones left out, as the python-docx lister prints them.
std::string headerEditsText(tsr::HeaderFooter1* header) {
    if (!header) return "-";
    std::string out;
    for (uint32_t i = 0; i < header->BaseChildObject1::GetObjectCount(); ++i) {
        auto* paragraph = tsr::cast<tsr::Paragraph1>(header->BaseChildObject1::GetObject(i));
        Ref<tsr::MutableString> all = paragraph ? paragraph->GetText(false) : nullptr;
        std::string text;
        if (all)
            for (char16_t c : all->view())
                if (c != u'\r' && c != u'\n') text += c < 0x80 ? char(c) : '?';
        if (!text.empty()) out += (out.empty() ? "" : "/") + text;
    }
    return out;
}

HeaderTexts headerEditsTexts(tsr::Document1* model) {
    HeaderTexts texts;
    for (const HeaderSlot& slot : kHeaderEditSlots) texts[slot] = headerEditsText(headerEditsSlot(model, slot));
    return texts;
}

void headerEditsType(tsr::Document1* model, tsr::HeaderFooter1* header, uint32_t at, const char16_t* text) {
    model->InsertText(header->newOffsetPosition(at).get(), tsr::String::create(std::u16string(text)).get());
}

void headerEditsDelete(tsr::Document1* model, tsr::HeaderFooter1* header, uint32_t from, uint32_t to) {
    model->DeleteContent(header->newOffsetPosition(from).get(), header->newOffsetPosition(to).get());
}

struct HeaderEditCase {
    const char* name;
    // Edits the header of the slot and says in the texts what every story then holds.
    std::function<void(tsr::Document1*, tsr::HeaderFooter1*, HeaderTexts*, HeaderSlot)> edit;
};

const HeaderEditCase kHeaderEditCases[] = {
    {"type a word",
     [](tsr::Document1* model, tsr::HeaderFooter1* header, HeaderTexts* texts, HeaderSlot slot) {
         headerEditsType(model, header, 3, u"word ");
         (*texts)[slot].insert(3, "word ");
     }},
    {"type a paragraph mark",
     [](tsr::Document1* model, tsr::HeaderFooter1* header, HeaderTexts* texts, HeaderSlot slot) {
         headerEditsType(model, header, 4, u"\r");
         (*texts)[slot].insert(4, "/");
     }},
    {"delete a character",
     [](tsr::Document1* model, tsr::HeaderFooter1* header, HeaderTexts* texts, HeaderSlot slot) {
         headerEditsDelete(model, header, 1, 2);
         (*texts)[slot].erase(1, 1);
     }},
    // A mark typed first makes the second paragraph; the deletion takes the ends of both and the
    // mark between them.
    {"delete across two paragraphs",
     [](tsr::Document1* model, tsr::HeaderFooter1* header, HeaderTexts* texts, HeaderSlot slot) {
         headerEditsType(model, header, 5, u"\r");
         headerEditsDelete(model, header, 2, 8);
         (*texts)[slot].erase(2, 5);
     }},
    // The later stories of the file start elsewhere after the first edit: the second edit, in
    // the file's last header story, must find its own place.
    {"type here, then in the last header",
     [](tsr::Document1* model, tsr::HeaderFooter1* header, HeaderTexts* texts, HeaderSlot slot) {
         headerEditsType(model, header, 3, u"word ");
         (*texts)[slot].insert(3, "word ");
         headerEditsDelete(model, header, 0, 1);
         (*texts)[slot].erase(0, 1);
         headerEditsType(model, headerEditsSlot(model, kHeaderEditLastSlot), 0, u"Z");
         (*texts)[kHeaderEditLastSlot].insert(0, "Z");
     }},
    {"undo back to unedited",
     [](tsr::Document1* model, tsr::HeaderFooter1* header, HeaderTexts*, HeaderSlot) {
         headerEditsType(model, header, 3, u"word\rmore ");
         headerEditsDelete(model, header, 1, 6);
         tsr::OfficeUndoManager* undo = model->GetUndoManager();
         ASSERT_TRUE(undo->Undo(nullptr));
         ASSERT_TRUE(undo->Undo(nullptr));
     }},
};

TEST(DocHeaderEditsTest, EditsOfEachHeaderAndFooterSaveTheEditedStoryAndNoOther) {
    Ref<tsr::Document1> unedited = headerEditsFixture();
    ASSERT_TRUE(unedited);
    const HeaderTexts uneditedTexts = headerEditsTexts(unedited.get());
    for (const auto& [slot, text] : uneditedTexts) ASSERT_GT(text.size(), 8u) << slot.first << "/" << slot.second;
    tsr::ErrorOb error;
    Ref<tsr::Document1> uneditedAgain = headerEditsSavedAndRead(unedited.get());
    ASSERT_TRUE(uneditedAgain);
    const std::string uneditedMain = tsr::testing::richtext::dumpTree(uneditedAgain->GetDocumentContent());

    tsr::testing::TemporaryFolder folder;
    std::map<std::string, HeaderTexts> expectedByFile;
    for (const HeaderSlot& slot : kHeaderEditSlots) {
        for (size_t c = 0; c < std::size(kHeaderEditCases); ++c) {
            const HeaderEditCase& edit = kHeaderEditCases[c];
            const std::string file =
                "s" + std::to_string(slot.first) + "k" + std::to_string(slot.second) + "c" + std::to_string(c);
            SCOPED_TRACE(file + ": " + edit.name);
            Ref<tsr::Document1> model = headerEditsFixture();
            ASSERT_TRUE(model);
            // The file records changes; these edits change the text rather than mark it.
            model->m_bTrackChanges = false;
            tsr::HeaderFooter1* header = headerEditsSlot(model.get(), slot);
            ASSERT_NE(header, nullptr);
            HeaderTexts expected = uneditedTexts;
            edit.edit(model.get(), header, &expected, slot);
            ASSERT_EQ(headerEditsTexts(model.get()), expected);

            Ref<tsr::MutableData> saved = tsr::DOCReaderWriter::DocumentToDOCData(model.get(), &error, nullptr);
            ASSERT_TRUE(saved);
            Ref<tsr::Document1> again = headerEditsRead(saved.get());
            ASSERT_TRUE(again);
            EXPECT_EQ(headerEditsTexts(again.get()), expected);
            EXPECT_EQ(tsr::testing::richtext::dumpTree(again->GetDocumentContent()), uneditedMain);
            folder.write(file + ".doc", std::vector<uint8_t>(saved->bytes(), saved->bytes() + saved->length()));
            expectedByFile[file] = std::move(expected);
        }
    }

    if (!tsr::testing::HaveCommand("soffice") || !tsr::testing::HavePythonModule("docx"))
        GTEST_SKIP() << "LibreOffice or python3-docx is not installed";
    const tsr::testing::ToolRun convert =
        tsr::testing::RunShell("cd '" + folder.native("") +
                               "' && timeout -k 10 900 soffice --headless --norestore -env:UserInstallation=file://" +
                               folder.native("profile") + " --convert-to docx *.doc");
    ASSERT_EQ(convert.status, 0) << convert.output;
    const tsr::testing::ToolRun listed =
        tsr::testing::RunShell("cd '" + folder.native("") + "' && " + tsr::testing::PythonProgram() + " '" +
                               tsr::testing::FixturePath("doc/docx_header_texts.py") + "' *.docx");
    ASSERT_EQ(listed.status, 0) << listed.output;
    std::map<std::string, HeaderTexts> shown;
    std::istringstream lines(listed.output);
    for (std::string line; std::getline(lines, line);) {
        // file|section|slot|text
        const size_t a = line.find('|'), b = line.find('|', a + 1), d = line.find('|', b + 1);
        if (a == std::string::npos || b == std::string::npos || d == std::string::npos) continue;
        const HeaderSlot slot = {uint32_t(std::stoul(line.substr(a + 1, b - a - 1))),
                                 uint32_t(std::stoul(line.substr(b + 1, d - b - 1)))};
        if (std::find(std::begin(kHeaderEditSlots), std::end(kHeaderEditSlots), slot) != std::end(kHeaderEditSlots))
            shown[line.substr(0, a)][slot] = line.substr(d + 1);
    }
    EXPECT_EQ(shown, expectedByFile) << listed.output;
}

// A header the model made has no story in the kept file, which cannot take its text: the save
// is then made from the model, and holds the typing with the file's other stories.
TEST(DocHeaderEditsTest, TypingInAHeaderTheFileHasNoStoryForIsSavedFromTheModel) {
    Ref<tsr::Document1> model = headerEditsFixture();
    ASSERT_TRUE(model);
    model->m_bTrackChanges = false;
    HeaderTexts expected = headerEditsTexts(model.get());
    constexpr HeaderSlot slot = {0, tsr::Section1::kDefaultHeaderKind};
    tsr::HeaderFooter1* header = headerEditsSlot(model.get(), slot);
    ASSERT_NE(header, nullptr);
    // What a header made in the model looks like: text of its own, no place in the file.
    header->m_bDOCStory = false;
    headerEditsType(model.get(), header, 3, u"word ");
    expected[slot].insert(3, "word ");
    tsr::ErrorOb error;
    Ref<tsr::MutableData> saved = tsr::DOCReaderWriter::DocumentToDOCData(model.get(), &error, nullptr);
    ASSERT_TRUE(saved);
    Ref<tsr::Document1> again = headerEditsRead(saved.get());
    ASSERT_TRUE(again);
    EXPECT_EQ(headerEditsTexts(again.get()), expected);
    // The kept file itself never took the text: its header story has the length it was read with.
    Ref<tsr::Document1> unedited = headerEditsFixture();
    ASSERT_TRUE(unedited);
    EXPECT_EQ(model->m_pDOCDocument->GetHeaderDocumentSize(), unedited->m_pDOCDocument->GetHeaderDocumentSize());
}

// Each paragraph of a story with its alignment and its text runs, bold ones starred: what a
// format edit of a header changes, and what must stay as it was in every other story.
std::string headerEditsLooks(tsr::BaseChildObject1* story) {
    if (!story) return "-";
    std::string out;
    for (uint32_t i = 0; i < story->BaseChildObject1::GetObjectCount(); ++i) {
        auto* paragraph = tsr::cast<tsr::Paragraph1>(story->BaseChildObject1::GetObject(i));
        if (!paragraph) continue;
        int32_t alignment = 0;
        if (paragraph->m_style) paragraph->m_style->GetAlignment(&alignment);
        out += "[" + std::to_string(alignment) + "] " + tsr::testing::richtext::boldRunsOf(paragraph) + "\n";
    }
    return out;
}

std::map<HeaderSlot, std::string> headerEditsLooksOfAll(tsr::Document1* model) {
    std::map<HeaderSlot, std::string> looks;
    for (const HeaderSlot& slot : kHeaderEditSlots) looks[slot] = headerEditsLooks(headerEditsSlot(model, slot));
    return looks;
}

void headerEditsAlign(tsr::Document1* model, tsr::HeaderFooter1* header, int32_t alignment) {
    Ref<tsr::ParagraphStyle1> style = tsr::make<tsr::ParagraphStyle1>();
    style->SetAlignment_(alignment);
    model->SetParagraphStyleEx(header->newOffsetPosition(0).get(), header->newOffsetPosition(1).get(), style.get());
}

// The story's whole text as UTF-8, tables and marks included.
std::string headerEditsWholeText(tsr::BaseChildObject1* story) {
    Ref<tsr::MutableString> text = story ? story->GetText(false) : nullptr;
    return text ? text->toUTF8() : "-";
}

// Paragraph and character formats of a header or footer in an opened DOC file, and breaks put
// in, land in that story of the saved file: the story's paragraphs read back with them, the main
// text and every other story as they were. A header the file has no text for (the model's own)
// cannot take a format, nor can the file's header story take a table or a picture: the document
// is then saved from the model, whose writer keeps the text of every story (not every look), and
// nothing of the edit lands in another story.
TEST(DocHeaderEditsTest, FormatsAndObjectsOfAHeaderSaveInItAndNowhereElse) {
    const struct {
        const char* name;
        bool modelsOwnHeader;
        bool savedFromModel;
        std::function<void(tsr::Document1*, tsr::HeaderFooter1*)> edit;
        const char* shows = nullptr;  // in the edited story's dump read back
    } cases[] = {
        {"centre the first paragraph", false, false,
         [](tsr::Document1* model, tsr::HeaderFooter1* header) {
             headerEditsAlign(model, header, tsr::ParagraphStyle1::kAlignCenter);
         }},
        // The first alignment leaves the paragraph's CP known; typing in the file's first story
        // then moves this one, and the second alignment must find where it lies now.
        {"align, type in the first story, align again", false, false,
         [](tsr::Document1* model, tsr::HeaderFooter1* header) {
             headerEditsAlign(model, header, tsr::ParagraphStyle1::kAlignCenter);
             tsr::HeaderFooter1* first = headerEditsSlot(model, {0, 0});
             if (first != header) headerEditsType(model, first, 0, u"moved ");
             headerEditsAlign(model, header, tsr::ParagraphStyle1::kAlignRight);
         }},
        // A deletion under review marks the story's runs at their CPs, which typing in the file's
        // first story has moved.
        {"type in the first story, delete here under review", false, false,
         [](tsr::Document1* model, tsr::HeaderFooter1* header) {
             headerEditsAlign(model, header, tsr::ParagraphStyle1::kAlignCenter);
             tsr::HeaderFooter1* first = headerEditsSlot(model, {0, 0});
             if (first != header) headerEditsType(model, first, 0, u"moved ");
             model->EnableTrackChanges(true);
             headerEditsDelete(model, header, 1, 3);
         },
         "deleted"},
        {"bold the first word", false, false,
         [](tsr::Document1* model, tsr::HeaderFooter1* header) {
             Ref<tsr::CharacterStyle> bold = tsr::make<tsr::CharacterStyle>();
             bold->SetBold_(true);
             model->SetTextStyle(header->newOffsetPosition(0).get(), header->newOffsetPosition(4).get(), bold.get());
         }},
        {"a page break", false, false,
         [](tsr::Document1* model, tsr::HeaderFooter1* header) {
             model->AddPageBreak(header->newOffsetPosition(3).get());
         },
         "PageBreak"},
        {"centre a header the model made", true, true,
         [](tsr::Document1* model, tsr::HeaderFooter1* header) {
             headerEditsAlign(model, header, tsr::ParagraphStyle1::kAlignCenter);
         }},
        {"a table", false, true,
         [](tsr::Document1* model, tsr::HeaderFooter1* header) {
             model->CreateTable(header->newOffsetPosition(3).get(), 2, 1);
         }},
        {"a picture", false, true,
         [](tsr::Document1* model, tsr::HeaderFooter1* header) {
             model->InsertImage(header->newOffsetPosition(3).get(), tsr::testing::richtext::smallPicture().get());
         }},
    };
    Ref<tsr::Document1> unedited = headerEditsFixture();
    ASSERT_TRUE(unedited);
    Ref<tsr::Document1> uneditedAgain = headerEditsSavedAndRead(unedited.get());
    ASSERT_TRUE(uneditedAgain);
    const std::string uneditedMain = tsr::testing::richtext::dumpTree(uneditedAgain->GetDocumentContent());
    const std::string uneditedMainText = headerEditsWholeText(uneditedAgain->GetDocumentContent());
    const std::string uneditedMainLooks = headerEditsLooks(uneditedAgain->GetDocumentContent());
    // A save from the model writes the main text in its own way (the marks of comments apart):
    // the unedited document saved so is what an edit saved so is held to.
    Ref<tsr::Document1> fromModel = headerEditsFixture();
    ASSERT_TRUE(fromModel);
    fromModel->m_bDOCFileMissesEdits = true;
    Ref<tsr::Document1> fromModelAgain = headerEditsSavedAndRead(fromModel.get());
    ASSERT_TRUE(fromModelAgain);
    const std::string fromModelMainText = headerEditsWholeText(fromModelAgain->GetDocumentContent());
    for (const HeaderSlot& slot : {HeaderSlot{0, 0}, HeaderSlot{0, 3}, kHeaderEditLastSlot}) {
        for (const auto& edit : cases) {
            SCOPED_TRACE(std::to_string(slot.first) + "/" + std::to_string(slot.second) + ": " + edit.name);
            Ref<tsr::Document1> model = headerEditsFixture();
            ASSERT_TRUE(model);
            model->m_bTrackChanges = false;
            tsr::HeaderFooter1* header = headerEditsSlot(model.get(), slot);
            ASSERT_NE(header, nullptr);
            // What a header made in the model looks like: no text in the file, no start there.
            if (edit.modelsOwnHeader) {
                header->m_bDOCStory = false;
                header->m_cpStartOffset = 0;
            }
            edit.edit(model.get(), header);
            std::map<HeaderSlot, std::string> looks = headerEditsLooksOfAll(model.get());
            HeaderTexts texts = headerEditsTexts(model.get());
            ASSERT_NE(tsr::testing::richtext::dumpTree(header),
                      tsr::testing::richtext::dumpTree(headerEditsSlot(uneditedAgain.get(), slot)));
            EXPECT_EQ(model->m_bDOCFileMissesEdits, edit.savedFromModel);

            Ref<tsr::Document1> again = headerEditsSavedAndRead(model.get());
            ASSERT_TRUE(again);
            EXPECT_EQ(headerEditsWholeText(again->GetDocumentContent()),
                      edit.savedFromModel ? fromModelMainText : uneditedMainText);
            if (edit.savedFromModel) {
                // The stories the edit did not reach read back as unedited, looks included.
                looks.erase(slot);
                texts.erase(slot);
                std::map<HeaderSlot, std::string> looksAgain = headerEditsLooksOfAll(again.get());
                HeaderTexts textsAgain = headerEditsTexts(again.get());
                looksAgain.erase(slot);
                textsAgain.erase(slot);
                EXPECT_EQ(looksAgain, looks);
                EXPECT_EQ(textsAgain, texts);
                continue;
            }
            EXPECT_EQ(tsr::testing::richtext::dumpTree(again->GetDocumentContent()), uneditedMain);
            EXPECT_EQ(headerEditsLooks(again->GetDocumentContent()), uneditedMainLooks);
            EXPECT_EQ(headerEditsTexts(again.get()), texts);
            EXPECT_EQ(headerEditsLooksOfAll(again.get()), looks);
            if (edit.shows)
                EXPECT_NE(tsr::testing::richtext::dumpTree(headerEditsSlot(again.get(), slot)).find(edit.shows),
                          std::string::npos);
        }
    }
}

// A paragraph mark typed just before a field of a header goes before the field's begin mark, at
// the CP the file holds the field at: typing in the main text moves the header story, and the
// field's CP must be taken where the story lies now.
TEST(DocHeaderEditsTest, AMarkBeforeAHeadersFieldGoesWhereTheFieldIsNow) {
    const std::vector<uint8_t> bytes =
        tsr::testing::ReadFileBytes(tsr::testing::FixturePath("doc/lo_header_field.doc"));
    Ref<tsr::Data> data = tsr::Data::create(bytes.data(), bytes.size());
    Ref<tsr::Document1> model = headerEditsRead(data.get());
    ASSERT_TRUE(model);
    model->m_bTrackChanges = false;
    tsr::HeaderFooter1* header = headerEditsSlot(model.get(), {0, tsr::Section1::kDefaultHeaderKind});
    ASSERT_NE(header, nullptr);
    ASSERT_EQ(headerEditsText(header), "Page 1 here");
    // Centring the field's paragraph asks the file where the paragraph is; the typing in the main
    // text moves the header story on in the file; the mark then goes before the field.
    headerEditsAlign(model.get(), header, tsr::ParagraphStyle1::kAlignCenter);
    model->InsertText(model->GetDocumentContent()->newOffsetPosition(0).get(),
                      tsr::String::create(std::u16string(u"More ")).get());
    headerEditsType(model.get(), header, 5, u"\r");
    const std::string edited = headerEditsWholeText(header);
    ASSERT_EQ(edited, "Page \r\n1 here\r\n");
    Ref<tsr::Document1> again = headerEditsSavedAndRead(model.get());
    ASSERT_TRUE(again);
    EXPECT_FALSE(model->m_bDOCFileMissesEdits);
    EXPECT_EQ(headerEditsWholeText(headerEditsSlot(again.get(), {0, tsr::Section1::kDefaultHeaderKind})), edited);
    EXPECT_EQ(headerEditsWholeText(again->GetDocumentContent()).substr(0, 10), "More Body ");
}

}  // namespace
