// A document read from one word-processing format and saved in the other: the file of the other
// format is built from the model at each save and not kept, so the edits made between two such
// saves reach the second, and the file the document came with still takes every edit.
#include <gtest/gtest.h>

#include <string>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "platform/foundation/Data.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

// The document's characters, paragraph marks as line feeds.
std::string crossFormatText(Document1* document) {
    std::u16string text;
    const uint32_t length = document->GetDocumentContent()->GetGlyphLength();
    for (uint32_t g = 0; g < length; ++g) {
        const char16_t c = document->GetCharacterAtOffset(g);
        text += c == 0x0D ? u'\n' : c;
    }
    return String::create(text)->toUTF8();
}

void crossFormatType(Document1* document, const char16_t* text) {
    Ref<DocumentPosition> start = document->GetDocumentContent()->newOffsetPosition(0);
    document->InsertText(start.get(), String::create(std::u16string(text)).get());
}

enum class CrossFormat { DOC, DOCX };

Ref<Data> crossFormatSave(Document1* document, CrossFormat format) {
    ErrorOb error;
    if (format == CrossFormat::DOC) return DOCReaderWriter::DocumentToDOCData(document, &error, nullptr);
    return DOCXReaderWriter::DocumentToDOCXData(document, &error, nullptr);
}

Ref<Document1> crossFormatRead(const Data* data, CrossFormat format) {
    ErrorOb error;
    if (!data) return nullptr;
    if (format == CrossFormat::DOC) return DOCReaderWriter::DocumentFromDOCData(data, &error, nullptr);
    return DOCXReaderWriter::DocumentFromDOCXData(data, &error, nullptr);
}

Ref<Document1> crossFormatOpen(const std::string& fixture, CrossFormat format) {
    const std::vector<uint8_t> bytes = testing::ReadFileBytes(testing::FixturePath(fixture));
    Ref<Data> data = Data::create(bytes.data(), bytes.size());
    return crossFormatRead(data.get(), format);
}

// The listings a checker script prints of a .docx fixture and of its save as .doc, each without
// the file name it prints first; empty (with a failure) when the save or a listing fails.
struct CrossFormatListings {
    std::string source, saved;
};

CrossFormatListings crossFormatListDOCSave(const std::string& fixture, const std::string& command) {
    Ref<Document1> model = crossFormatOpen(fixture, CrossFormat::DOCX);
    Ref<Data> saved = model ? crossFormatSave(model.get(), CrossFormat::DOC) : nullptr;
    testing::TemporaryFolder folder;
    if (!saved || !saved->writeToFile(folder.native("saved.doc").c_str(), true)) {
        ADD_FAILURE() << fixture << " did not save as .doc";
        return {};
    }
    const testing::ToolRun theirs = testing::RunPythonChecker(command + "'" + testing::FixturePath(fixture) + "'");
    const testing::ToolRun ours = testing::RunPythonChecker(command + "'" + folder.native("saved.doc") + "'");
    if (theirs.status != 0 || ours.status != 0) {
        ADD_FAILURE() << theirs.output << ours.output;
        return {};
    }
    const auto body = [](const std::string& out) { return out.substr(out.find('\n') + 1); };
    return {body(theirs.output), body(ours.output)};
}

TEST(DocCrossFormatSaves, EditsBetweenTwoSavesInTheOtherFormatReachTheSecond) {
    const struct {
        const char* fixture;
        CrossFormat from, to;
    } cases[] = {
        {"doc/lo_paragraphs.doc", CrossFormat::DOC, CrossFormat::DOCX},
        {"docx/pd_content.docx", CrossFormat::DOCX, CrossFormat::DOC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        Ref<Document1> model = crossFormatOpen(c.fixture, c.from);
        ASSERT_TRUE(model);
        DOCDocument* keptDOC = model->m_pDOCDocument.get();
        DOCXDocument* keptPackage = model->GetDOCXDocument();
        ASSERT_TRUE(c.from == CrossFormat::DOC ? keptDOC != nullptr : keptPackage != nullptr);

        Ref<Data> first = crossFormatSave(model.get(), c.to);
        ASSERT_TRUE(first);
        // The document still keeps only the file it came with.
        EXPECT_EQ(model->m_pDOCDocument.get(), keptDOC);
        EXPECT_EQ(model->GetDOCXDocument(), keptPackage);

        crossFormatType(model.get(), u"Typed after the first save. ");
        const std::string edited = crossFormatText(model.get());
        ASSERT_EQ(edited.rfind("Typed after the first save. ", 0), 0u) << edited;

        Ref<Document1> firstRead = crossFormatRead(first.get(), c.to);
        ASSERT_TRUE(firstRead);
        EXPECT_EQ(crossFormatText(firstRead.get()).find("Typed after"), std::string::npos);

        // The second save in the other format, and a save in the document's own format, both
        // hold the edit.
        for (CrossFormat format : {c.to, c.from}) {
            SCOPED_TRACE(format == CrossFormat::DOC ? "to .doc" : "to .docx");
            Ref<Data> saved = crossFormatSave(model.get(), format);
            ASSERT_TRUE(saved);
            Ref<Document1> again = crossFormatRead(saved.get(), format);
            ASSERT_TRUE(again);
            EXPECT_EQ(crossFormatText(again.get()).rfind("Typed after the first save. ", 0), 0u)
                << crossFormatText(again.get());
        }
    }
}

// A document with neither file (made from another format's text) keeps the file its first save
// builds; from then on a save in the other format builds its file without keeping it.
TEST(DocCrossFormatSaves, ADocumentWithoutAFileKeepsTheFirstOneBuilt) {
    for (CrossFormat first : {CrossFormat::DOC, CrossFormat::DOCX}) {
        SCOPED_TRACE(first == CrossFormat::DOC ? ".doc first" : ".docx first");
        Ref<Document1> model = make<Document1>();
        ASSERT_TRUE(crossFormatSave(model.get(), first));
        const bool keepsDOC = first == CrossFormat::DOC;
        EXPECT_EQ(model->m_pDOCDocument != nullptr, keepsDOC);
        EXPECT_EQ(model->GetDOCXDocument() != nullptr, !keepsDOC);
        ASSERT_TRUE(crossFormatSave(model.get(), keepsDOC ? CrossFormat::DOCX : CrossFormat::DOC));
        EXPECT_EQ(model->m_pDOCDocument != nullptr, keepsDOC);
        EXPECT_EQ(model->GetDOCXDocument() != nullptr, !keepsDOC);
    }
}

// Indents and tab stops of a python-docx file saved as .doc, as LibreOffice reads both: the
// writer left first-line indents and tab stops out, and wrote a right-to-left paragraph's logical
// indents as the older physical ones, so LibreOffice put its left indent on both sides.
TEST(DocCrossFormatSaves, IndentsAndTabStopsOfADOCXSavedAsDOCReachLibreOffice) {
    if (!testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    if (!testing::HavePythonModule("docx") || !testing::HavePythonModule("lxml"))
        GTEST_SKIP() << "python3-docx or python3-lxml is not installed";
    const CrossFormatListings listed = crossFormatListDOCSave(
        "wpeditor/ruler/ruler.docx", "'" + testing::FixturePath("wpeditor/ruler/read_ruler.py") + "' ");
    EXPECT_EQ(listed.saved, listed.source) << "python-docx's reading of the source:\n" << listed.source;
    EXPECT_NE(listed.source.find("720 0 360 2160:left"), std::string::npos) << listed.source;
}

// A python-docx file saved as .doc, as LibreOffice reads the save (model_saves.py): a header's
// paragraph alignment, run fonts, inline picture and table, a run font the built file's font table
// did not hold and a later section's columns all came out of the writer's reach (the header as
// plain paragraphs, a cell per line after a tab; the runs in the style's font; one column). A run
// the source leaves to its document's defaults reads in their face, the theme's minor font
// (Cambria in python-docx's template).
TEST(DocCrossFormatSaves, HeadersFontsAndColumnsOfADOCXSavedAsDOCReachLibreOffice) {
    if (!testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    if (!testing::HavePythonModule("docx")) GTEST_SKIP() << "python3-docx is not installed";
    const CrossFormatListings listed = crossFormatListDOCSave(
        "doc/model_saves/model_saves.docx", "'" + testing::FixturePath("doc/model_saves/model_saves.py") + "' list ");
    std::string expected = listed.source;
    for (size_t at; (at = expected.find(":-:")) != std::string::npos;) expected.replace(at, 3, ":Cambria:");
    EXPECT_EQ(listed.saved, expected) << "python-docx's reading of the source:\n" << listed.source;
    for (const char* line : {"section 2 columns=2", "hp CENTER pictures=0", "hp LEFT pictures=1", "ht H0|H1/H2|H3",
                             "Gentium:Gentium Plus:b", "p Gentium body runs=Gentium body:Gentium Plus:-"})
        EXPECT_NE(listed.source.find(line), std::string::npos) << line << " in\n" << listed.source;
}

}  // namespace
}  // namespace tsr
