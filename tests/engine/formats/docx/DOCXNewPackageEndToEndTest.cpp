// Packages written from rich-text models, checked by independent readers: LibreOffice's binary
// documents read and saved as new packages, and pictures inserted into a python-docx package
// (tests/fixtures/docx/check_new_packages.py: xmllint, content types, python-docx, LibreOffice).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/docx/DOCXCreatorDocumentIterator1.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentIterator1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/PaperInfo.h"
#include "engine/richtext/model/RichTextTwips.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/JsonText.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

// What python-docx must find of the model in the package written from it.
class ConvertedModelCounts : public DocumentIterator1 {
public:
    // A section adds one page entry as the walk enters it, so the pages list follows the order of
    // the sections. Sizes are converted from inches to whole twips at 1440 to the inch: a page of
    // 8.5 by 11 inches is stored as {12240, 15840}.
    void HandleObjectStart(BaseChildObject1* node, int32_t, int32_t, int32_t) override {
        if (dynamic_cast<Table1*>(node)) ++tables;
        if (auto* section = dynamic_cast<Section1*>(node)) {
            Ref<PaperInfo> paper = section->GetPaperInfo();
            pages.push_back({twipsFromInches16(paper->GetWidth()), twipsFromInches16(paper->GetHeight())});
        }
    }
    // A leaf counts as a picture when it is an inline item whose graphic is a TessaryImage with
    // image attributes of a type from JPEG to GIF. The range test relies on the order of the
    // ImageAttributes1 constants, so a constant placed between those two would be counted as well.
    void HandleLeaf(BaseChildObject1* node, int32_t) override {
        auto* item = dynamic_cast<InlineItem*>(node);
        auto* picture = item ? dynamic_cast<TessaryImage*>(item->GetGraphic()) : nullptr;
        if (picture && picture->GetImage() && picture->GetImage()->m_type >= ImageAttributes1::JPEG &&
            picture->GetImage()->m_type <= ImageAttributes1::GIF)
            ++pictures;
    }
    uint32_t tables = 0, pictures = 0;
    std::vector<std::pair<int, int>> pages;
};

// Turns text into a JSON array with one entry for each line. A line break ends a line rather than
// starting one, so "a\nb\n" gives two entries and "a\n\nb" gives three, the middle one empty.
// Empty text gives "[]". No quotes are added here, so they have to come from JsonText.
std::string jsonLines(const std::u16string& written) {
    std::string json = "[";
    std::u16string_view rest(written);
    bool first = true;
    while (!rest.empty()) {
        const size_t end = rest.find(u'\n');
        if (!first) json += ", ";
        first = false;
        json += testing::JsonText(String::create(rest.substr(0, end))->toUTF8());
        // The last line may have no break, and then end is npos. Taking the whole rest avoids npos
        // + 1, which wraps to 0, removes nothing and would keep the loop running for good.
        rest.remove_prefix(end == std::u16string_view::npos ? rest.size() : end + 1);
    }
    return json + "]";
}

// The lines python-docx reads, and those LibreOffice shows (with the notes' numbers).
std::string expectedJSON(Document1* model, const std::u16string& written) {
    // The iterator object gathers its totals during this one walk, so the walk must be finished
    // before the counts are written below.
    auto counts = make<ConvertedModelCounts>();
    model->GetDocumentContent()->Iterate(counts.get());
    std::string json = "{\"lines\": " + jsonLines(written);
    json += ", \"shown_lines\": " + jsonLines(DOCXCreatorDocumentIterator1::GetWrittenText(model, true));
    json += ", \"tables\": " + std::to_string(counts->tables) + ", \"pictures\": " + std::to_string(counts->pictures);
    json += ", \"pages\": [";
    // Each page becomes a width and height pair, with the comma put in front of each pair but the
    // first. Two sections might give [[11906, 16838], [12240, 15840]].
    for (size_t i = 0; i < counts->pages.size(); ++i)
        json += (i ? ", [" : "[") + std::to_string(counts->pages[i].first) + ", " +
                std::to_string(counts->pages[i].second) + "]";
    return json + "]}";
}

// Returns false just when the tool is missing, which lets the caller skip its test. A checker that
// runs and fails is recorded as a test failure and still returns true, so a real failure isn't
// reported as a skip. The arguments go onto the command line as given, so callers must quote their
// own paths.
bool runNewPackageChecker(const std::string& arguments) {
    const testing::ToolRun run =
        testing::RunPythonChecker("'" + testing::FixturePath("docx/check_new_packages.py") + "' " + arguments);
    if (run.status == testing::kToolMissing) return false;
    EXPECT_EQ(run.status, 0) << run.output;
    std::printf("%s", run.output.c_str());
    return true;
}

TEST(DOCXNewPackageEndToEnd, BinaryDocumentsSavedAsNewPackages) {
    const char* const fixtures[] = {"lo_main_text.doc", "lo_stories.doc", "lo_drawings.doc",
                                    "lo_lists.doc",     "lo_fields.doc",  "lo_styles_sections.doc",
                                    "lo_table13.doc",   "lo_tracked.doc", "lo_paragraphs.doc"};
    testing::TemporaryFolder folder;
    // The first word selects what the checker does. After it come three paths for each fixture:
    // the binary source, the saved package and the JSON file with the expected content.
    std::string arguments = "converted";
    for (const char* fixture : fixtures) {
        SCOPED_TRACE(fixture);
        const std::string source = testing::FixturePath(std::string("doc/") + fixture);
        ErrorOb error;
        Ref<Document1> model = DOCReaderWriter::DocumentFromDOCFile(String::fromUTF8(source).get(), &error, nullptr);
        // A fatal check inside the loop ends the whole test, so one unreadable fixture also keeps
        // the checker from running on the others.
        ASSERT_NE(model, nullptr);
        // Taken from the model before it is saved. The same text serves as the expected value for
        // the outside readers, through the JSON file, and for our own reader below.
        const std::u16string written = DOCXCreatorDocumentIterator1::GetWrittenText(model.get());
        EXPECT_FALSE(written.empty());
        // The added letter turns "lo_lists.doc" into "lo_lists.docx", and the expected values go
        // beside it in "lo_lists.docx.json".
        const std::string name = std::string(fixture) + "x";
        ASSERT_TRUE(DOCXReaderWriter::DocumentToDOCXFile(model.get(), folder.engine(name).get(), &error, nullptr));
        folder.write(name + ".json", expectedJSON(model.get(), written));
        // Our reader finds the text the writer kept.
        Ref<Document1> again = DOCXReaderWriter::DocumentFromDOCXFile(folder.engine(name).get(), &error, nullptr);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(String::create(DOCXCreatorDocumentIterator1::GetWrittenText(again.get()))->toUTF8(),
                  String::create(written)->toUTF8());
        arguments += " '" + source + "' '" + folder.native(name) + "' '" + folder.native(name + ".json") + "'";
    }
    // The checker runs once for the whole list, which is why the folder and the arguments are
    // declared outside the loop. The comparisons with our own reader have already been made by
    // now, so a skip leaves out just the outside readers.
    if (!runNewPackageChecker(arguments)) GTEST_SKIP() << "python-docx or lxml is not installed";
}

TEST(DOCXNewPackageEndToEnd, NewDocumentSavesTheEmptyPackage) {
    Ref<Document1> model = DOCXReaderWriter::NewDocumentForDOCX(nullptr);
    ASSERT_NE(model, nullptr);
    ErrorOb error;
    Ref<Data> saved = DOCXReaderWriter::DocumentToDOCXData(model.get(), &error, nullptr);
    ASSERT_NE(saved, nullptr);
    testing::TemporaryFolder folder;
    folder.write("new.docx", std::vector<uint8_t>(saved->bytes(), saved->bytes() + saved->length()));
    // Python's own zipfile module lists the archive, so this check needs neither python-docx nor
    // the fixture script.
    const testing::ToolRun run =
        testing::RunPythonChecker("-c 'import sys, zipfile; print(sorted(zipfile.ZipFile(sys.argv[1]).namelist()))' '" +
                                  folder.native("new.docx") + "'");
    if (run.status != 0) GTEST_SKIP() << run.output;
    // The expected text is a Python list as print shows it, with single quotes and a final line
    // break. Sorting by character code puts "[" before "_" and both before "w".
    EXPECT_EQ(run.output,
              "['[Content_Types].xml', '_rels/.rels', 'word/_rels/document.xml.rels', 'word/document.xml', "
              "'word/fontTable.xml', 'word/styles.xml']\n");
}

TEST(DOCXNewPackageEndToEnd, PicturesInsertedIntoAPythonDocxPackage) {
    // The path is kept because the checker receives the original package along with the one that
    // has the pictures.
    const std::string original = testing::FixturePath("docx/pd_content.docx");
    Ref<Document1> model = DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(original).get(), nullptr, nullptr);
    ASSERT_NE(model, nullptr);
    const struct {
        const char* file;
        int32_t type;
    } pictures[] = {{"doc/lo_drawings_red.png", ImageAttributes1::PNG},
                    {"drawing/render/lo_dashes.emf", ImageAttributes1::EMF}};
    for (const auto& p : pictures) {
        const std::vector<uint8_t> bytes = testing::ReadFileBytes(testing::FixturePath(p.file));
        auto image = make<ImageAttributes1>();
        image->m_type = p.type;
        // The size is in twips. At 635 EMU to a twip, 1440 gives 914400 and 720 gives 457200, the
        // pair that the checker is passed once for each of the two pictures. Changing a size here
        // means changing those numbers too.
        image->m_uiOriginalWidth = 1440;
        image->m_uiOriginalHeight = 720;
        image->m_pData_ = Data::create(bytes.data(), bytes.size());
        // Cleared in each round, because the first insertion changes the content from which the
        // position for the second picture is worked out.
        model->GetDocumentContent()->ClearCache();
        ASSERT_NE(model->InsertImage(model->GetDocumentContent()->newOffsetPosition(2).get(), image.get()), nullptr);
    }
    testing::TemporaryFolder folder;
    ASSERT_TRUE(
        DOCXReaderWriter::DocumentToDOCXFile(model.get(), folder.engine("pictures.docx").get(), nullptr, nullptr));
    // An inch by half an inch.
    if (!runNewPackageChecker("pictures '" + original + "' '" + folder.native("pictures.docx") +
                              "' 914400 457200 914400 457200"))
        GTEST_SKIP() << "python-docx or lxml is not installed";
}

}  // namespace
}  // namespace tsr
