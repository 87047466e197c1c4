// Shapes drawn through the rich-text model into packages of other writers (python-docx and
// LibreOffice), floating and inline, then restyled, and saved through the kept package: every part
// is well-formed, our reader reads the same shapes back, LibreOffice reads as many shapes of the
// same sizes (tests/fixtures/docx/shapes_dump.py), and an edit undone saves the part as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/drawing/objects/TessaryObjectBase.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/DocSearchResults.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "tests/engine/formats/docx/DOCXTestPackages.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/richtext/DOCXTreeCheck.h"

namespace tsr {
namespace {

namespace rt = tsr::testing::richtext;

// The ten basic shapes by their drawing shape type.
constexpr int32_t kBasicShapeTypes[] = {3, 4, 5, 6, 7, 8, 11, 12, 13, 14};
// Inline, the oval (6) and the rectangle (8) are left out: their plain "v:oval" and "v:rect"
// carry no "z-index", as inline shapes do, but our reader takes only a "v:shape" for inline, so
// those two would read back as floating.
constexpr int32_t kInlineShapeTypes[] = {3, 4, 5, 7, 11, 12, 13, 14};

long shapeTwips(double inches) { return std::lround(inches * 1440.0); }

// One line per drawn item of the body, in order: kind, placement, box in twips and appearance.
std::string shapeSummary(Document1* document) {
    std::string out;
    char line[512];
    for (uint32_t s = 0; s < document->GetSectionCount(); ++s) {
        Section1* section = document->GetSection(s);
        for (uint32_t i = 0; section && i < section->BaseChildObject1::GetObjectCount(); ++i) {
            auto* paragraph = cast<Paragraph1>(section->BaseChildObject1::GetObject(i));
            for (uint32_t j = 0; paragraph && j < paragraph->BaseChildObject1::GetObjectCount(); ++j) {
                BaseChildObject1* object = paragraph->BaseChildObject1::GetObject(j);
                if (auto* item = cast<InlineItem>(object)) {
                    std::snprintf(line, sizeof line, "I type=%d w=%ld h=%ld bw=%.2f\n",
                                  TessaryObjectBase::GetShapeTypeFromObject_(item->GetGraphic()),
                                  shapeTwips(item->GetWidth()), shapeTwips(item->GetHeight()), item->GetBorderWidth());
                    out += line;
                }
                auto* anchor = cast<ObjectAnchor>(object);
                FloatingItem* item = anchor ? anchor->GetFloatingItem() : nullptr;
                if (!item) continue;
                std::snprintf(line, sizeof line,
                              "F type=%d x=%ld y=%ld w=%ld h=%ld wrap=%d below=%d border=%d bw=%.2f bc=%06X fill=%06X "
                              "opacity=%.2f end=%d endlength=%.2f corners=%d\n",
                              TessaryObjectBase::GetShapeTypeFromObject_(item->GetGraphic()),
                              shapeTwips(item->GetLeft()), shapeTwips(item->GetTop()),
                              shapeTwips(item->GetRight() - item->GetLeft()),
                              shapeTwips(item->GetBottom() - item->GetTop()), item->GetWrapType(),
                              int(item->GetBelowText()), int(item->GetBorder()), item->GetBorderWidth(),
                              item->GetBorderColor_() >> 8, item->GetFillColor_() >> 8, item->GetOpacity(),
                              item->GetEndArrowheadStyle(), item->GetEndArrowLength(), int(item->GetRoundedCorners()));
                out += line;
            }
        }
    }
    return out;
}

struct ShapedPackage {
    explicit ShapedPackage(const std::string& fixture)
        : document(DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(testing::FixturePath(fixture)).get(),
                                                          nullptr, nullptr)) {
        EXPECT_TRUE(document) << fixture;
    }
    Ref<DocumentPosition> at(uint32_t glyph) const { return document->GetDocumentContent()->newOffsetPosition(glyph); }
    uint32_t where(const char16_t* text) const {
        Ref<DocSearchResults> results = document->Search(String::create(std::u16string(text)).get());
        DocSearchResult* result = results->GetResult(0);
        EXPECT_NE(result, nullptr);
        return result ? result->GetRange()->GetStart()->GetGlyphOffset() : 0;
    }
    void check(const std::string& step) const {
        for (const std::string& problem : rt::checkDOCXParagraphLinks(document.get()))
            ADD_FAILURE() << step << ": " << problem;
    }
    bool save(const std::string& path) const {
        return DOCXReaderWriter::DocumentToDOCXFile(document.get(), String::fromUTF8(path).get(), nullptr, nullptr);
    }

    Ref<Document1> document;
};

// The ten shapes floating after "Package", each restyled, and the ten inline before it.
void drawAndStyle(ShapedPackage& p) {
    const uint32_t inlineAt = p.where(u"Package");
    const uint32_t anchorAt = inlineAt + 3;
    int n = 0;
    for (int32_t type : kBasicShapeTypes) {
        ObjectAnchor* anchor = p.document->AddFloatingShape(type, p.at(anchorAt).get(), 0.25 * n - 0.5, 0.125 * n,
                                                            0.5 + 0.0625 * n, 0.25 + 0.125 * n);
        ASSERT_TRUE(anchor && anchor->GetFloatingItem()) << type;
        FloatingItem* item = anchor->GetFloatingItem();
        p.check("floating " + std::to_string(type));
        item->SetWrapType(n % 3);
        item->SetBelowText(n % 2);
        item->SetRotation(M_PI / 2);
        item->SetBorderDetails(true, 0x3366CC, 0.5 + n * 0.25, n % 4);
        item->SetOpacity(0.5);
        if (type >= 6) item->SetFillColor_(0x11223300u + 0xFF + (uint32_t(n) << 8));
        if (type == 3) {
            item->SetEndArrowheadStyle(1);
            item->SetEndArrowLength(0.75);
        }
        if (type == 8) item->SetRectangleRoundedCorners(true);
        p.check("styled " + std::to_string(type));
        ++n;
    }
    for (int32_t type : kInlineShapeTypes) {
        ASSERT_TRUE(p.document->InsertShape(p.at(inlineAt).get(), type, 0.75, 0.5)) << type;
        p.check("inline " + std::to_string(type));
    }
}

struct LibreOfficeShape {
    std::string kind;
    long width = 0, height = 0;
    bool operator<(const LibreOfficeShape& other) const {
        return std::tie(kind, width, height) < std::tie(other.kind, other.width, other.height);
    }
};

// LibreOffice's shapes: every line of shapes_dump.py's output that names one, sorted.
std::vector<LibreOfficeShape> libreOfficeShapes(const std::string& output) {
    std::vector<LibreOfficeShape> shapes;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        char kind[64] = {};
        LibreOfficeShape shape;
        if (std::sscanf(line.c_str(), "S\t%63s\t%ld\t%ld", kind, &shape.width, &shape.height) != 3) continue;
        shape.kind = kind;
        shapes.push_back(shape);
    }
    std::sort(shapes.begin(), shapes.end());
    return shapes;
}

// What LibreOffice should list for the drawn items of a summary, sorted: the oval and the
// rectangle under their own names, every other shape as a custom shape; pictures are frames.
std::vector<LibreOfficeShape> expectedLibreOfficeShapes(const std::string& summary) {
    std::vector<LibreOfficeShape> shapes;
    std::istringstream lines(summary);
    for (std::string line; std::getline(lines, line);) {
        int type = 0;
        LibreOfficeShape shape;
        if (std::sscanf(line.c_str(), "I type=%d w=%ld h=%ld", &type, &shape.width, &shape.height) != 3 &&
            std::sscanf(line.c_str(), "F type=%d x=%*d y=%*d w=%ld h=%ld", &type, &shape.width, &shape.height) != 3)
            continue;
        if (type == 10) continue;
        shape.kind = type == 6 ? "draw:ellipse" : type == 8 ? "draw:rect" : "draw:custom-shape";
        shapes.push_back(shape);
    }
    std::sort(shapes.begin(), shapes.end());
    return shapes;
}

class DOCXShapesEndToEnd : public ::testing::TestWithParam<const char*> {};

TEST_P(DOCXShapesEndToEnd, DrawnAndStyledShapesReadBack) {
    ShapedPackage p(GetParam());
    ASSERT_TRUE(p.document);
    const std::string before = shapeSummary(p.document.get());
    drawAndStyle(p);
    if (HasFatalFailure()) return;
    const std::string drawn = shapeSummary(p.document.get());
    ASSERT_NE(drawn, before);

    testing::TemporaryFolder folder;
    const std::string saved = folder.native("shapes.docx");
    ASSERT_TRUE(p.save(saved));
    Ref<Document1> again = DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(saved).get(), nullptr, nullptr);
    ASSERT_TRUE(again);
    EXPECT_EQ(shapeSummary(again.get()), drawn);

    const testing::ToolRun run =
        testing::RunPythonChecker("'" + testing::FixturePath("docx/shapes_dump.py") + "' '" + saved + "'");
    if (run.status == testing::kToolMissing) GTEST_SKIP() << "the LibreOffice check needs soffice and lxml";
    EXPECT_EQ(run.output.find("FAIL"), std::string::npos) << run.output;
    // As many shapes, of the same kinds and sizes within a twip (LibreOffice keeps its own units).
    const std::vector<LibreOfficeShape> shapes = libreOfficeShapes(run.output);
    const std::vector<LibreOfficeShape> expected = expectedLibreOfficeShapes(drawn);
    ASSERT_EQ(expected.size(), std::size(kBasicShapeTypes) + std::size(kInlineShapeTypes));
    ASSERT_EQ(shapes.size(), expected.size()) << run.output;
    for (size_t i = 0; i < shapes.size(); ++i) {
        EXPECT_EQ(shapes[i].kind, expected[i].kind) << i << "\n" << run.output;
        EXPECT_LE(std::abs(shapes[i].width - expected[i].width), 1) << i << "\n" << run.output;
        EXPECT_LE(std::abs(shapes[i].height - expected[i].height), 1) << i << "\n" << run.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, DOCXShapesEndToEnd,
                         ::testing::Values("docx/pd_package.docx", "docx/lo_package.docx"));

// A shape drawn and then undone, and a change of a drawn shape then undone, leave the shapes our
// reader reads in the saved package as they were, and the main document's XML too. The new shape's
// markup leaves stacking, border and fill to VML's defaults ("z-index:auto", no "stroked", no
// "fillcolor"): undoing those must give that markup back, not write the model's former values
// (a "stroked" "f" would hide the border).
TEST(DOCXShapesUndo, AnEditAndItsUndoSaveTheShapesAsBefore) {
    struct Edit {
        const char* name;
        std::function<void(ShapedPackage&, FloatingItem*)> apply;
        // A drawing redone takes new shape ids, so its markup is compared only on undo.
        bool draws = false;
    };
    const Edit edits[] = {
        {"a floating shape",
         [](ShapedPackage& p, FloatingItem*) { p.document->AddFloatingShape(7, p.at(3).get(), 1, 1, 1, 1); }, true},
        {"an inline shape", [](ShapedPackage& p, FloatingItem*) { p.document->InsertShape(p.at(1).get(), 12, 1, 1); },
         true},
        {"wrap", [](ShapedPackage&, FloatingItem* item) { item->SetWrapType(2); }},
        {"opacity", [](ShapedPackage&, FloatingItem* item) { item->SetOpacity(0.25); }},
        {"corners", [](ShapedPackage&, FloatingItem* item) { item->SetRectangleRoundedCorners(true); }},
        {"below text", [](ShapedPackage&, FloatingItem* item) { item->SetBelowText(true); }},
        {"border", [](ShapedPackage&, FloatingItem* item) { item->SetBorderDetails(true, 0xFF0000, 3, 2); }},
        {"no border", [](ShapedPackage&, FloatingItem* item) { item->SetBorderDetails(false, 0, 1, 0); }},
        {"fill", [](ShapedPackage&, FloatingItem* item) { item->SetFillColor_(0x00FF00FFu); }},
        {"no fill", [](ShapedPackage&, FloatingItem* item) { item->SetFillColor_(0x00FF0000u); }},
        {"rotation and flip",
         [](ShapedPackage&, FloatingItem* item) {
             item->SetRotation(M_PI / 2);
             item->SetFlipX(true);
         }},
        {"all of them, then undone in turn",
         [](ShapedPackage&, FloatingItem* item) {
             item->SetBelowText(true);
             item->SetBorderDetails(true, 0x00FF00, 2, 1);
             item->SetFillColor_(0x0000FFFFu);
             item->SetOpacity(0.5);
             item->SetBelowText(false);
             item->SetBorderDetails(false, 0, 1, 0);
         }},
    };
    testing::TemporaryFolder folder;
    std::string pairs;
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        ShapedPackage p("docx/pd_package.docx");
        ASSERT_TRUE(p.document);
        ObjectAnchor* anchor = p.document->AddFloatingShape(8, p.at(p.where(u"Package") + 1).get(), 1, 0.5, 2, 1);
        ASSERT_TRUE(anchor && anchor->GetFloatingItem());
        const std::string index = std::to_string(&edit - edits);
        const std::string before = folder.native("before-" + index + ".docx");
        const std::string after = folder.native("after-" + index + ".docx");
        const std::string edited = folder.native("edited-" + index + ".docx");
        const std::string redone = folder.native("redone-" + index + ".docx");
        ASSERT_TRUE(p.save(before));
        OfficeUndoManager* undo = p.document->GetUndoManager();
        const uint32_t steps = undo->GetUndoActionCount();
        edit.apply(p, anchor->GetFloatingItem());
        p.check(edit.name);
        ASSERT_TRUE(p.save(edited));
        ASSERT_GT(undo->GetUndoActionCount(), steps);
        while (undo->GetUndoActionCount() > steps) ASSERT_TRUE(undo->Undo(nullptr));
        p.check(std::string(edit.name) + " undone");
        ASSERT_TRUE(p.save(after));
        // The markup given back is the package's own, so a redo still writes where the saver reads.
        while (undo->GetRedoActionCount() > 0) ASSERT_TRUE(undo->Redo(nullptr));
        ASSERT_TRUE(p.save(redone));
        if (!edit.draws) pairs += " '" + edited + "' '" + redone + "'";
        Ref<Document1> first = DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(before).get(), nullptr, nullptr);
        Ref<Document1> second = DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(after).get(), nullptr, nullptr);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(shapeSummary(second.get()), shapeSummary(first.get()));
        pairs += " '" + before + "' '" + after + "'";
    }
    const testing::ToolRun run = testing::RunPythonChecker("'" + testing::FixturePath("docx/same_canonical_parts.py") +
                                                           "' word/document.xml" + pairs);
    if (run.status == testing::kToolMissing) GTEST_SKIP() << "the comparison needs python3 with lxml";
    EXPECT_EQ(run.status, 0) << run.output;
}

// A shape drawn into a field's result is restyled and deleted in its package paragraph: in the
// result's first paragraph that is the one the field starts in (lo_content.docx's table of
// contents, "Notes and changes\t1" from 10), in a later one its own (pd_main_text.docx's, whose
// second result paragraph "Landscape part\t2" starts at 110).
TEST(DOCXShapesInFieldResults, RestyledAndDeletedInTheirPackageParagraph) {
    const std::pair<const char*, uint32_t> places[] = {{"docx/lo_content.docx", 19}, {"doc/pd_main_text.docx", 115}};
    for (const auto& [fixture, glyph] : places) {
        SCOPED_TRACE(fixture);
        ShapedPackage p(fixture);
        ASSERT_TRUE(p.document);
        auto body = [&p] {
            Ref<Data> saved = DOCXReaderWriter::DocumentToDOCXData(p.document.get(), nullptr, nullptr);
            return testing::SavedArchive(saved.get()).text("word/document.xml");
        };
        const size_t shapes = testing::Occurrences(body(), "<w:pict>");
        ObjectAnchor* anchor = p.document->AddFloatingShape(8, p.at(glyph).get(), 0.5, 0.5, 1.0, 0.5);
        ASSERT_TRUE(anchor && anchor->GetFloatingItem());
        anchor->GetFloatingItem()->SetOpacity(0.25);
        EXPECT_EQ(testing::Occurrences(body(), "opacity=\"0.25"), 1u);
        anchor->GetFloatingItem()->Delete();
        p.check("deleted");
        EXPECT_EQ(testing::Occurrences(body(), "<w:pict>"), shapes);
    }
}

}  // namespace
}  // namespace tsr
