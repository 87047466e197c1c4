// Pictures and shapes edited through the kept DOC file on a file LibreOffice made from a
// hand-written flat text document (tests/fixtures/doc/lo_edits_drawing.*, see NOTE), saved by the
// writer and exported again by LibreOffice: the export holds the inserted pictures' own bytes and every
// inserted picture in the frame where it was placed, the deleted shape is gone and the others stay; the saved
// Data stream is padded to its sector run and every table of the FIB lies inside its stream.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Read.h"
#include "engine/formats/doc/DocHelper_Save.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/richtext/model/DocumentInfo_.h"
#include "engine/richtext/model/WrapDistances.h"
#include "platform/foundation/Data.h"
#include "tests/engine/formats/doc/DocFindText.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

uint32_t drawingEditsFind(DOCDocument* document, const std::u16string& text) {
    return tsr_doc_find::DocFindMainText(document, text);
}

std::vector<std::string> drawingEditsLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

TEST(LibreOfficeDrawingEdits, InsertedPicturesKeepTheirBytesAndPlaces) {
    if (!testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    if (!testing::HavePythonModule("lxml") || !testing::HavePythonModule("olefile"))
        GTEST_SKIP() << "python3-lxml or python3-olefile is not installed";
    const std::vector<uint8_t> jpeg = testing::ReadFileBytes(testing::FixturePath("doc/lo_edits_drawing_green.jpg"));
    const std::vector<uint8_t> png = testing::ReadFileBytes(testing::FixturePath("doc/lo_drawings_red.png"));
    ASSERT_FALSE(jpeg.empty() || png.empty());
    Ref<Data> bytes = Data::createWithContentsOfFile(testing::FixturePath("doc/lo_edits_drawing.doc").c_str());
    ASSERT_TRUE(bytes);
    Ref<DocumentInfo_> info = make<DocumentInfo_>();
    ErrorOb error;
    Ref<DOCDocument> doc = DocHelper::ReadDOCDocumentFromDOCData(bytes.get(), &error, info.get(), nullptr);
    ASSERT_TRUE(doc);

    // Inline: a JPEG half an inch square after the picture read, a PNG before the last paragraph's
    // text, then widened to two inches.
    doc->InsertImage(drawingEditsFind(doc.get(), u" in line."), 1, 720, 720, 1000, 1000, jpeg.data(),
                     uint32_t(jpeg.size()));
    const uint32_t last = drawingEditsFind(doc.get(), u"Last paragraph.");
    doc->InsertImage(last, 2, 1440, 720, 1000, 1000, png.data(), uint32_t(png.size()));
    doc->SetImageWidth(last, 2880);
    // Floating, both before the square's anchor: a JPEG one inch square at the column's left edge
    // and a rectangle, which is then deleted again.
    const uint32_t shape = drawingEditsFind(doc.get(), u"A shape");
    OfficeArtSpContainer* rectangle = doc->InsertFloatingRectangle(shape, 0, 0, 500, 500);
    ASSERT_NE(rectangle, nullptr);
    ASSERT_NE(doc->InsertFloatingImage(shape, 0, 0, 1440, 1440, 1, jpeg.data(), uint32_t(jpeg.size()), nullptr, nullptr,
                                       tsr::kUnstatedWrapDistances),
              nullptr);
    doc->DeleteFloatingItem(shape + 1, rectangle->shapeProp->spid, nullptr);

    Ref<MutableData> saved = DocHelper::WriteDOCDocumentToDOCData(doc.get(), &error, nullptr);
    ASSERT_TRUE(saved);
    testing::TemporaryFolder folder;
    folder.write("edited.doc", std::vector<uint8_t>(saved->bytes(), saved->bytes() + saved->length()));
    const testing::ToolRun run = testing::RunShell(
        "timeout -k 10 300 soffice --headless --norestore -env:UserInstallation=file://" + folder.native("profile") +
        " --convert-to fodt --outdir '" + folder.native("out") + "' '" + folder.native("edited.doc") + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    const testing::ToolRun check =
        testing::RunPythonChecker("'" + testing::FixturePath("doc/fodt_drawing_check.py") + "' '" +
                                  folder.native("edited.doc") + "' '" + folder.native("out/edited.fodt") + "'");
    ASSERT_EQ(check.status, 0) << check.output;
    // Both pictures come back byte for byte; a JPEG is compared through its end-of-image marker,
    // since LibreOffice exports the 17 bytes that follow a JPEG blip in its stream as well (see the
    // checker).
    const std::vector<std::string> expected = {
        "data 0",
        "image png as-char cb10a5ab7188934f6eac977fe72420797d8595f0 - - 0.6in 0.6in",
        "image jpeg as-char 6b950ef6f12737870ce850d2101bab498b1ec568 - - 0.5in 0.5in",
        "image jpeg char 6b950ef6f12737870ce850d2101bab498b1ec568 0in 0in 1in 1in",
        "shape custom-shape char 3in 0.2in 1.0004in 0.7504in",
        "textbox Boxed text.",
        "image png as-char a708accb9b7f246a1bd92304c777a3c619057ed9 - - 2in 0.5in",
    };
    const std::vector<std::string> seen = drawingEditsLines(check.output);
    EXPECT_EQ(seen, expected) << check.output;
}

}  // namespace
}  // namespace tsr
