// Section, note, text-box, tracked-change and comment edits made through the kept DOC file on a
// LibreOffice-made file, saved by the writer and read back by LibreOffice: its flat-text export
// shows exactly those edits (fodt_review.py lists them) and catdoc reads the edited text.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Read.h"
#include "engine/formats/doc/DocHelper_Save.h"
#include "engine/formats/doc/DocOfficeArt.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CommentX.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/Tsr_TrackChangeInfo.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Date.h"
#include "tests/engine/formats/doc/DocFindText.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using tsr::Ref;

uint32_t reviewFind(tsr::DOCDocument* document, const std::u16string& text) {
    return tsr_doc_find::DocFindMainText(document, text);
}

// A model document whose DOC offsets are the kept file's CPs: its paragraphs hold the main
// story's characters, and the file's comments are model comments whose reference marks stand
// where the file's marks stand.
struct ReviewMirror {
    Ref<tsr::Document1> model = tsr::make<tsr::Document1>();
    std::vector<tsr::CommentX*> comments;

    explicit ReviewMirror(tsr::DOCDocument* doc) {
        tsr::Section1* section = model->GetDocumentContent()->NewSection(0);
        std::u16string paragraph;
        for (uint32_t cp = 0; cp < doc->GetMainDocumentSize(); ++cp) {
            const char16_t ch = char16_t(doc->GetTextChar(cp));
            if (ch == 0x05) continue;
            if (ch != u'\r') {
                paragraph.push_back(ch);
                continue;
            }
            section->NewParagraph(0xFFFFFFFFu)->NewTextRun(0)->SetText(tsr::make<tsr::String>(paragraph).get());
            paragraph.clear();
        }
        model->GetDocumentContent()->ClearCache();
        model->SetAuthor(tsr::String::literal(u"Carla Dunn").get());
        tsr::PLC* references = doc->m_pPlcfandRef.get();
        for (uint32_t i = 0; i < references->m_uiElements; ++i) {
            const uint32_t at = references->m_pCPs[i];
            Ref<tsr::DocumentRange> range = model->newRange(at, at);
            comments.push_back(model->AddComment(range.get(), nullptr));
        }
    }
};

Ref<tsr::Document1> reviewText(const char16_t* text) {
    Ref<tsr::Document1> document = tsr::make<tsr::Document1>();
    document->GetDocumentContent()
        ->NewSection(0)
        ->NewParagraph(0xFFFFFFFFu)
        ->NewTextRun(0)
        ->SetText(tsr::String::literal(text).get());
    document->GetDocumentContent()->ClearCache();
    return document;
}

tsr::OfficeArtSpContainer* reviewTextBoxShape(tsr::DOCDocument* doc) {
    if (!doc->m_pOAContent || !doc->m_pOAContent->GetDrawing(0)) return nullptr;
    for (const auto& block : doc->m_pOAContent->GetDrawing(0)->container->groupShape->rgfb) {
        auto* shape = block ? dynamic_cast<tsr::OfficeArtSpContainer*>(block->m_pContainedObject_.get()) : nullptr;
        if (shape && shape->shapePrimaryOptions && shape->shapePrimaryOptions->GetProperty(0x0080)) return shape;
    }
    return nullptr;
}

Ref<tsr::Tsr_TrackChangeInfo> reviewStamp(double secondsSince1970) {
    Ref<tsr::Tsr_TrackChangeInfo> stamp = tsr::make<tsr::Tsr_TrackChangeInfo>();
    stamp->m_pdtTimestamp_ = tsr::Date::withTimeIntervalSince1970(secondsSince1970);
    return stamp;
}

std::vector<std::string> reviewLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("file ", 0) != 0) lines.push_back(line);
    return lines;
}

}  // namespace

TEST(LibreOfficeDocReviewEdits, LibreOfficeSeesTheSectionNoteBoxChangeAndCommentEdits) {
    if (!tsr::testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    if (!tsr::testing::HavePythonModule("lxml")) GTEST_SKIP() << "python3-lxml is not installed";
    Ref<tsr::Data> bytes =
        tsr::Data::createWithContentsOfFile(tsr::testing::FixturePath("doc/lo_edits_review.doc").c_str());
    ASSERT_TRUE(bytes);
    tsr::ErrorOb error;
    Ref<tsr::DOCDocument> doc = tsr::DocHelper::ReadDOCDocumentFromDOCData(bytes.get(), &error, nullptr, nullptr);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->m_pPlcfandRef->m_uiElements, 2u);
    ASSERT_EQ(doc->m_pSections->count(), 2u);

    // Comments first, while the model's offsets are the file's CPs.
    ReviewMirror mirror(doc.get());
    ASSERT_EQ(mirror.comments.size(), 2u);
    const uint32_t alpha = reviewFind(doc.get(), u"Alpha");
    Ref<tsr::DocumentRange> range = mirror.model->newRange(alpha, alpha + 5);
    tsr::CommentX* added = mirror.model->AddComment(range.get(), tsr::String::literal(u"New remark.").get());
    added->m_pdtTimestamp_ = tsr::Date::withTimeIntervalSince1970(1709647620.0);  // 2024-03-05 14:07 UTC
    doc->AddComment(added);
    doc->SetCommentText(mirror.comments[1], tsr::String::literal(u"Point remark, longer now.").get());
    doc->DeleteComment(mirror.comments[0]);

    // Sections: a new-page break after the first paragraph, LibreOffice's break before the
    // landscape page removed, two columns throughout.
    doc->AddSectionBreak(reviewFind(doc.get(), u" delta.") + 7, 2);
    ASSERT_EQ(doc->m_pSections->count(), 3u);
    doc->DeleteSectionBreak(static_cast<tsr::SEPX*>(doc->m_pSections->objectAtIndex(2))->m_cpMin_ - 1);
    ASSERT_EQ(doc->m_pSections->count(), 2u);
    doc->SetSectionColumns(0, doc->GetMainDocumentSize(), 2);

    // Notes and the text box.
    doc->AddFootnote(reviewFind(doc.get(), u" beta"), tsr::String::literal(u"Added footnote.").get());
    doc->AddEndnote(reviewFind(doc.get(), u" gamma"), tsr::String::literal(u"Added endnote.").get());
    tsr::OfficeArtSpContainer* box = reviewTextBoxShape(doc.get());
    ASSERT_TRUE(box);
    doc->SetShapeText(box, reviewText(u"Changed box.").get());

    // Tracked changes by two authors: one insertion and one deletion stay tracked, an insertion
    // is accepted and a deletion rejected.
    doc->EnableTrackChanges(true);
    const Ref<tsr::Tsr_TrackChangeInfo> annStamp = reviewStamp(1709647620.0);  // 2024-03-05 14:07
    const Ref<tsr::Tsr_TrackChangeInfo> bobStamp = reviewStamp(1709717400.0);  // 2024-03-06 09:30
    const uint32_t last = reviewFind(doc.get(), u"Last paragraph.");
    doc->InsertText(tsr::String::literal(u"Very ").get(), last);
    doc->TrackInsertTextChange(annStamp.get(), last, 5, tsr::String::literal(u"Ann Able").get());
    const uint32_t more = reviewFind(doc.get(), u"and more.");
    doc->InsertText(tsr::String::literal(u"much ").get(), more + 4);
    doc->TrackInsertTextChange(bobStamp.get(), more + 4, 5, tsr::String::literal(u"Bob Baker").get());
    doc->AcceptTrackInsertTextChange(bobStamp.get(), more + 4, 5);
    doc->TrackDeleteContentChange(bobStamp.get(), reviewFind(doc.get(), u"The second"), 4,
                                  tsr::String::literal(u"Bob Baker").get());
    const uint32_t anchor = reviewFind(doc.get(), u"Box anchor");
    doc->TrackDeleteContentChange(annStamp.get(), anchor, 4, tsr::String::literal(u"Ann Able").get());
    doc->RejectTrackDeleteContentChange(annStamp.get(), anchor, 4);

    Ref<tsr::MutableData> saved = tsr::DocHelper::WriteDOCDocumentToDOCData(doc.get(), &error, nullptr);
    ASSERT_TRUE(saved);
    tsr::testing::TemporaryFolder folder;
    folder.write("review.doc", std::vector<uint8_t>(saved->bytes(), saved->bytes() + saved->length()));
    const tsr::testing::ToolRun run = tsr::testing::RunShell(
        "timeout -k 10 300 soffice --headless --norestore -env:UserInstallation=file://" + folder.native("profile") +
        " --convert-to fodt --outdir '" + folder.native("out") + "' '" + folder.native("review.doc") + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    const tsr::testing::ToolRun summary = tsr::testing::RunPythonChecker(
        "'" + tsr::testing::FixturePath("doc/fodt_review.py") + "' '" + folder.native("out/review.fodt") + "'");
    ASSERT_EQ(summary.status, 0) << summary.output;
    // The new break ends the first paragraph, whose mark then stands alone; the removed break
    // joins the paragraphs around it, as deleting any paragraph's mark does. Notes and changes
    // are listed in text order.
    const std::vector<std::string> expected = {
        "section 0 2",
        "p Alpha beta gamma delta.",
        "section 1 2",
        "p ",
        "p A note here and much more.",
        "p Commented words here, and a point there.",
        "p Box anchor.The second section.",
        "p Very Last paragraph.",
        "note footnote Added footnote.",
        "note endnote Added endnote.",
        "note footnote Footnote text.",
        "box Changed box.",
        "change deletion Bob Baker 2024-03-06T09:30:00",
        "change insertion Ann Able 2024-03-05T14:07:00",
        "comment Carla Dunn 2024-03-05T14:07:00 ranged New remark.",
        "comment Bob Baker 2024-03-06T09:30:00 point Point remark, longer now.",
    };
    EXPECT_EQ(reviewLines(summary.output), expected) << summary.output;

    if (!tsr::testing::HaveCommand("catdoc")) GTEST_SKIP() << "catdoc is not installed";
    const tsr::testing::ToolRun text = tsr::testing::RunShell("catdoc -w '" + folder.native("review.doc") + "'");
    ASSERT_EQ(text.status, 0) << text.output;
    for (const char* part : {"beta gamma delta.", "and much more.", "Very Last paragraph.", "Added footnote.",
                             "Added endnote.", "New remark.", "Point remark, longer now.", "Changed box."})
        EXPECT_NE(text.output.find(part), std::string::npos) << part << "\n" << text.output;
    EXPECT_EQ(text.output.find("Ranged remark."), std::string::npos) << text.output;
    EXPECT_EQ(text.output.find("Box text."), std::string::npos) << text.output;
}
