// Edits made through the model on documents read from .doc, saved by the writer and read back by
// the engine's own reader: the saved text is the text the model showed before saving.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CommentX.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "platform/foundation/Data.h"
#include "tests/engine/formats/doc/LibreOfficeSavedExport.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using tsr::Ref;

Ref<tsr::Document1> modelEditsRead(const tsr::Data* bytes) {
    tsr::ErrorOb error;
    return bytes ? tsr::DOCReaderWriter::DocumentFromDOCData(bytes, &error, nullptr) : nullptr;
}

Ref<tsr::Document1> modelEditsReadFixture(const std::string& fixture) {
    Ref<tsr::Data> bytes = tsr::Data::createWithContentsOfFile(tsr::testing::FixturePath(fixture).c_str());
    return modelEditsRead(bytes.get());
}

std::u16string modelEditsText(const tsr::Document1* document) {
    std::u16string all;
    for (uint32_t i = 0; i < document->GetGlyphLength(); ++i) all.push_back(document->GetCharacterAtOffset(i));
    return all;
}

Ref<tsr::Document1> modelEditsSavedAndRead(tsr::Document1* document) {
    tsr::ErrorOb error;
    Ref<tsr::MutableData> saved = tsr::DOCReaderWriter::DocumentToDOCData(document, &error, nullptr);
    return modelEditsRead(saved.get());
}

// The paragraph of the text that starts with the prefix (marks end paragraphs and cells).
std::u16string modelEditsParagraph(const std::u16string& text, const std::u16string& prefix) {
    const size_t at = text.find(prefix);
    if (at == std::u16string::npos) return u"(no paragraph starts with that)";
    const size_t begin = at == 0 ? 0 : text.find_last_of(u"\r\a", at - 1) + 1;
    const size_t end = text.find_first_of(u"\r\a", at);
    return text.substr(begin, end - begin);
}

}  // namespace

// touches.doc holds "See " HYPERLINK "the link" " for more.", LibreOffice's save of a python-docx
// document (tests/fixtures/docview/touches). A field taken whole by a replacement took its marks
// and instruction out of the file but stayed in the model, still counting them: the letter typed
// after it was saved that many characters further on, past the table that follows.
TEST(DocModelEditsSave, AFieldReplacedWholeIsSavedWithTheTypingWhereItWasTyped) {
    struct Case {
        const char16_t* from;  // the selection runs from the start of this text...
        const char16_t* to;  // ...to the start of this one
        const char16_t* paragraph;
    };
    const std::vector<Case> cases = {
        {u"See", u" for more", u"X for more."},
        {u"the link", u" for more", u"See X for more."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from, c.from + std::char_traits<char16_t>::length(c.from)) + " .. " +
                     std::string(c.to, c.to + std::char_traits<char16_t>::length(c.to)));
        Ref<tsr::Document1> document = modelEditsReadFixture("docview/touches/touches.doc");
        ASSERT_TRUE(document);
        const std::u16string before = modelEditsText(document.get());
        const size_t from = before.find(c.from);
        const size_t to = before.find(c.to);
        ASSERT_NE(from, std::u16string::npos);
        ASSERT_NE(to, std::u16string::npos);
        Ref<tsr::DocumentRange> range = document->newRange(uint32_t(from), uint32_t(to));
        document->ReplaceContent(range.get(), tsr::String::literal(u"X").get());
        const std::u16string edited = modelEditsText(document.get());
        ASSERT_EQ(modelEditsParagraph(edited, c.paragraph), c.paragraph);
        Ref<tsr::Document1> back = modelEditsSavedAndRead(document.get());
        ASSERT_TRUE(back);
        const std::u16string saved = modelEditsText(back.get());
        EXPECT_EQ(modelEditsParagraph(saved, c.paragraph), c.paragraph);
        EXPECT_EQ(modelEditsParagraph(saved, u"After"), u"After the table.");
        EXPECT_EQ(saved, edited);
    }
}

// review_lo.doc (tests/fixtures/wpeditor/review) holds a comment on "noted" in "The third
// paragraph has a noted word.". Deleting it took its reference mark out of the file twice over:
// once with the comment and again with the model's mark, which by then was the space after it.
TEST(DocModelEditsSave, ADeletedCommentTakesOnlyItsMark) {
    Ref<tsr::Document1> document = modelEditsReadFixture("wpeditor/review/review_lo.doc");
    ASSERT_TRUE(document);
    const std::u16string before = modelEditsText(document.get());
    const size_t word = before.find(u"noted");
    ASSERT_NE(word, std::u16string::npos);
    tsr::CommentX* comment = nullptr;
    for (uint32_t i = 0; document->m_pReviewObjects && i < document->m_pReviewObjects->count(); ++i) {
        auto* each = tsr::cast<tsr::CommentX>(document->m_pReviewObjects->objectAtIndex(i));
        if (each && each->GetGlyphOffset() >= word && each->GetGlyphOffset() <= word + 5) comment = each;
    }
    ASSERT_TRUE(comment) << "no comment on the word";
    const size_t comments = document->m_pReviewObjects->count();
    document->DeleteComment(comment);
    const std::u16string edited = modelEditsText(document.get());
    ASSERT_EQ(modelEditsParagraph(edited, u"The third"), u"The third paragraph has a noted word.");
    Ref<tsr::Document1> back = modelEditsSavedAndRead(document.get());
    ASSERT_TRUE(back);
    const std::u16string saved = modelEditsText(back.get());
    EXPECT_EQ(modelEditsParagraph(saved, u"The third"), u"The third paragraph has a noted word.");
    EXPECT_EQ(saved, edited);
    ASSERT_TRUE(back->m_pReviewObjects);
    EXPECT_EQ(back->m_pReviewObjects->count(), comments - 1) << "the other comments stay";
}

// A floating picture inserted into lo_drawings.doc (tests/fixtures/doc) and one LibreOffice put
// there, each set behind the text, and LibreOffice's export of the save: LibreOffice takes the
// shape's own behind-document bit before the anchor's below-text bit, so both must say behind.
// Only the anchor's bit was set, and LibreOffice drew the inserted picture in front of the text.
TEST(DocModelEditsSave, PicturesSetBehindTheTextAreReadAsBehindIt) {
    if (!tsr::testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    if (!tsr::testing::HavePythonModule("lxml")) GTEST_SKIP() << "python3-lxml is not installed";
    Ref<tsr::Document1> document = modelEditsReadFixture("doc/lo_drawings.doc");
    ASSERT_TRUE(document);
    // The first floating item LibreOffice wrote, before the insertion moves it on.
    tsr::FloatingItem* theirs = nullptr;
    for (uint32_t i = 0; i < document->GetGlyphLength() && !theirs; ++i) {
        tsr::ObjectAnchor* anchor = document->newOffsetPosition(i)->GetObjectAnchorAtDocumentPosition();
        if (anchor && tsr::cast<tsr::TessaryImage>(anchor->GetFloatingItem()->GetGraphic()))
            theirs = anchor->GetFloatingItem();
    }
    ASSERT_TRUE(theirs) << "no floating picture in the fixture";
    const std::vector<uint8_t> png = tsr::testing::ReadFileBytes(tsr::testing::FixturePath("doc/lo_drawings_blue.png"));
    ASSERT_FALSE(png.empty());
    auto picture = tsr::make<tsr::ImageAttributes1>();
    picture->m_uiOriginalWidth = 1440;
    picture->m_uiOriginalHeight = 1440;
    picture->m_usXRatio = 1000;
    picture->m_usYRatio = 1000;
    picture->m_type = tsr::ImageAttributes1::PNG;
    picture->m_pData_ = tsr::Data::create(png.data(), png.size());
    tsr::ObjectAnchor* ours = document->AddFloatingImage(document->newOffsetPosition(0).get(), 2, 2, picture.get());
    ASSERT_TRUE(ours);
    ours->GetFloatingItem()->SetBelowText(true);
    theirs->SetBelowText(true);

    // The model's save of a document read from .doc writes its kept file.
    tsr::testing::TemporaryFolder folder;
    ASSERT_FALSE(tsr::testing::SavedDocAsFlatText(document->m_pDOCDocument.get(), folder, "behind").empty());
    const tsr::testing::ToolRun frames = tsr::testing::RunPythonChecker(
        "'" + tsr::testing::FixturePath("doc/fodt_run_through.py") + "' '" + folder.native("behind.fodt") + "'");
    ASSERT_EQ(frames.status, 0) << frames.output;
    // Ours is named as the insertion names it; of LibreOffice's two pictures one was set behind.
    // A frame whose style says nothing runs in front of the text.
    std::map<std::string, std::string> runThrough;
    std::istringstream lines(frames.output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string anchor, through, wrap, name;
        words >> anchor >> through >> wrap;
        std::getline(words >> std::ws, name);
        if (anchor != "as-char") runThrough[name] = through == "-" ? "foreground" : through;
    }
    ASSERT_EQ(runThrough.size(), 3u) << frames.output;
    EXPECT_EQ(runThrough["Picture 0"], "background") << frames.output;
    runThrough.erase("Picture 0");
    size_t behind = 0;
    for (const auto& [name, through] : runThrough) behind += through == "background" ? 1 : 0;
    EXPECT_EQ(behind, 1u) << "LibreOffice's pictures\n" << frames.output;
}

namespace {

// Whether the document's first paragraph is in a list, as its format resolves.
bool modelEditsFirstParagraphInList(tsr::Document1* document) {
    tsr::DocumentContent* content = document->GetDocumentContent();
    Ref<tsr::DocumentPosition> start = content->newOffsetPosition(0);
    tsr::Paragraph1* first = nullptr;
    tsr::Paragraph1* last = nullptr;
    content->GetParagraphsOfRange(start.get(), start.get(), &first, &last);
    bool inList = false;
    tsr::ParagraphStyle1* style = first ? first->GetParagraphStyle() : nullptr;
    return style && style->GetList(&inList) && inList;
}

}  // namespace

// lo_styles_sections.doc's heading is in a list by its own properties and by its style (Heading 1,
// whose properties name the same list). Taking it out of the list took only its own properties
// away, so the save read back in its style's list again.
TEST(DocModelEditsSave, AParagraphTakenOutOfAListStaysOutWhereItsStyleIsInOne) {
    Ref<tsr::Document1> model = modelEditsReadFixture("doc/lo_styles_sections.doc");
    ASSERT_TRUE(model);
    ASSERT_TRUE(modelEditsFirstParagraphInList(model.get()));
    Ref<tsr::DocumentPosition> start = model->GetDocumentContent()->newOffsetPosition(0);
    auto noList = tsr::make<tsr::ParagraphStyle1>();
    noList->SetList_(false);
    model->SetParagraphStyleEx(start.get(), start.get(), noList.get());
    ASSERT_FALSE(modelEditsFirstParagraphInList(model.get()));
    Ref<tsr::Document1> back = modelEditsSavedAndRead(model.get());
    ASSERT_TRUE(back);
    EXPECT_FALSE(modelEditsFirstParagraphInList(back.get()));
    EXPECT_EQ(modelEditsParagraph(modelEditsText(back.get()), u"A heading"), u"A heading");
}
