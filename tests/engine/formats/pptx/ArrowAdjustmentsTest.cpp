// Up, left-right, notched and curved arrows, a chevron and a home plate with adjustments of their
// own, saved by LibreOffice as a slide show and as a package (tests/fixtures/frameviews/arrows/NOTE),
// each in its own format's meaning: the package's guides (lengths as shares of the box or of its
// shorter side) and the slide show's places in the box. Both read into the same model values and
// outline, and the values written to a package mean there what the fixture's package holds, moved
// handle included; LibreOffice reads the saved packages back (arrow_modifiers.py).
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

const std::string kArrowFixtures = std::string(TSR_FIXTURES_DIR) + "/frameviews/arrows/";

// The arrows of the first slide, at any depth of its groups, in drawing order.
void collectArrows(TessaryObjectGroup* group, std::vector<TessaryComplexShape*>* arrows, int depth) {
    if (!group || depth > 3) return;
    for (const Ref<TessaryObjectBase>& member : group->GetSubObjects()) {
        if (auto* inner = dynamic_cast<TessaryObjectGroup*>(member.get())) collectArrows(inner, arrows, depth + 1);
        else if (auto* shape = dynamic_cast<TessaryComplexShape*>(member.get()); shape && shape->GetPresetShapeType())
            arrows->push_back(shape);
    }
}

std::vector<TessaryComplexShape*> arrowsOf(PresentationDocument* deck) {
    std::vector<TessaryComplexShape*> arrows;
    if (SlideBase* slide = deck ? deck->FindSlideByIndex(0) : nullptr)
        collectArrows(slide->m_pTopLevelObjects.get(), &arrows, 0);
    return arrows;
}

Ref<PresentationDocument> readArrowDeck(const std::string& path) {
    const Ref<String> file = String::fromUTF8(path);
    auto error = make<ErrorOb>();
    return path.ends_with(".pptx") ? PPTXReaderWriter::PresentationFromPPTXFile(file.get(), error.get(), nullptr)
                                   : PPTReaderWriter::PresentationFromPPTFile(file.get(), error.get(), nullptr);
}

// LibreOffice's modifiers, in 1/21,600 of the box (the up and left-right arrows' head end and shaft
// edge, the chevron's and home plate's point base, the notched arrow's head base and shaft edge, a
// curved arrow's head edge, band edge and head base), and one point of the outline drawn from them
// (its place in the first path): where the up arrow's shaft meets its head, where the left-right
// arrow's left head ends, the point's top corner, the notch (as deep as the head is long, in the
// shaft's share of the height), where the curved band starts (half its thickness past the middle:
// the band's far edge 18,000 less the head's 12,000 and the box's half, 10,800, over two).
struct ArrowAdjustment {
    const char* preset;
    double values[3];
    size_t count, point;
    double x, y;
};
constexpr double kUnit = 1 / 21600.0, kBandStart = 0.5 + 1200 * kUnit;
const ArrowAdjustment kArrows[] = {
    {"upArrow", {7000 * kUnit, 4000 * kUnit}, 2, 1, 4000 * kUnit, 7000 * kUnit},
    {"leftRightArrow", {5000 * kUnit, 6000 * kUnit}, 2, 1, 5000 * kUnit, 6000 * kUnit},
    {"chevron", {13000 * kUnit}, 1, 1, 13000 * kUnit, 0},
    {"homePlate", {15000 * kUnit}, 1, 1, 15000 * kUnit, 0},
    {"notchedRightArrow", {14000 * kUnit, 4000 * kUnit}, 2, 7, (1 - 14000 * kUnit) * (1 - 8000 * kUnit), 0.5},
    {"curvedRightArrow", {12000 * kUnit, 18000 * kUnit, 15000 * kUnit}, 3, 0, 0, kBandStart},
    {"curvedLeftArrow", {12000 * kUnit, 18000 * kUnit, 6000 * kUnit}, 3, 0, 1, kBandStart},
    {"curvedUpArrow", {12000 * kUnit, 18000 * kUnit, 6000 * kUnit}, 3, 0, kBandStart, 1},
    {"curvedDownArrow", {12000 * kUnit, 18000 * kUnit, 15000 * kUnit}, 3, 0, kBandStart, 0},
};

TEST(ArrowAdjustments, BothFormatsReadTheSameArrowsAndAPackageKeepsTheirMeaning) {
    Ref<PresentationDocument> package = readArrowDeck(kArrowFixtures + "arrows.pptx");
    Ref<PresentationDocument> slideShow = readArrowDeck(kArrowFixtures + "arrows.ppt");
    for (PresentationDocument* deck : {package.get(), slideShow.get()}) {
        SCOPED_TRACE(deck == package.get() ? "pptx" : "ppt");
        const std::vector<TessaryComplexShape*> arrows = arrowsOf(deck);
        ASSERT_EQ(arrows.size(), std::size(kArrows));
        for (size_t i = 0; i < arrows.size(); ++i) {
            SCOPED_TRACE(kArrows[i].preset);
            EXPECT_EQ(arrows[i]->GetPresetShapeType()->toUTF8(), kArrows[i].preset);
            // The guides are five digits: a value lies within their rounding of LibreOffice's.
            for (size_t k = 0; k < kArrows[i].count; ++k)
                EXPECT_NEAR(arrows[i]->GetAdjustValue(uint32_t(k)), kArrows[i].values[k], 1e-4) << "value " << k;
            // The outline is drawn from them.
            const TessaryPathList& paths = arrows[i]->GetPaths();
            ASSERT_FALSE(paths.empty());
            const auto& points = paths[0]->m_pPoints;
            ASSERT_GT(points.size(), kArrows[i].point);
            EXPECT_NEAR(points[kArrows[i].point]->m_x1_, kArrows[i].x, 1e-4);
            EXPECT_NEAR(points[kArrows[i].point]->m_y1_, kArrows[i].y, 1e-4);
        }
    }

    // Saved as packages: the slide show into a new one, the package into itself after its up
    // arrow's head handle is moved to the middle.
    testing::TemporaryFolder folder;
    const std::string fromSlideShow = folder.native("from-ppt.pptx"), moved = folder.native("moved.pptx");
    auto error = make<ErrorOb>();
    ASSERT_TRUE(PPTXReaderWriter::PresentationToPPTXFile(slideShow.get(), String::fromUTF8(fromSlideShow).get(),
                                                         error.get(), nullptr));
    arrowsOf(package.get())[0]->SetAdjustValue(0, 0.5);
    ASSERT_TRUE(
        PPTXReaderWriter::PresentationToPPTXFile(package.get(), String::fromUTF8(moved).get(), error.get(), nullptr));
    for (const std::string& saved : {fromSlideShow, moved}) {
        SCOPED_TRACE(saved);
        Ref<PresentationDocument> read = readArrowDeck(saved);
        const std::vector<TessaryComplexShape*> back = arrowsOf(read.get());
        ASSERT_EQ(back.size(), std::size(kArrows));
        for (size_t i = 0; i < back.size(); ++i)
            for (size_t k = 0; k < kArrows[i].count; ++k)
                EXPECT_NEAR(back[i]->GetAdjustValue(uint32_t(k)),
                            saved == moved && i == 0 && k == 0 ? 0.5 : kArrows[i].values[k], 1e-4)
                    << kArrows[i].preset << " value " << k;
    }
    const testing::ToolRun run =
        testing::RunPythonChecker(kArrowFixtures + "arrow_modifiers.py '" + fromSlideShow + "' '" + moved + "'");
    if (run.status == testing::kToolMissing) GTEST_SKIP() << run.output;
    ASSERT_EQ(run.status, 0) << run.output;
    // What arrows.pptx holds for the same arrows (LibreOffice's own guides for the up and
    // left-right arrows); the moved head half the height down, three quarters of the shorter side.
    // A slide show keeps the box in whole master units (1/576 inch), whose rounding moves a guide
    // of the deck saved from it as much as it moves the box's sides' ratio: 6 cm over 3 cm is
    // 1,361 over 680, 0.07 % more.
    const struct {
        const char* kind;
        std::vector<double> guides;
    } expected[] = {
        {"ooxml-upArrow", {62963, 48611}},
        {"ooxml-leftRightArrow", {44444, 61728}},
        {"ooxml-chevron", {79630}},
        {"ooxml-homePlate", {61111}},
        {"ooxml-notchedRightArrow", {62963, 70370}},
        {"ooxml-curvedRightArrow", {18519, 74074, 30556}},
        {"ooxml-curvedLeftArrow", {18519, 74074, 27778}},
        {"ooxml-curvedUpArrow", {18519, 74074, 27778}},
        {"ooxml-curvedDownArrow", {18519, 74074, 30556}},
    };
    std::istringstream lines(run.output);
    for (const std::string deck : {"1", "2"}) {
        for (const auto& arrow : expected) {
            std::string line, number, kind;
            ASSERT_TRUE(std::getline(lines, line)) << run.output;
            std::istringstream fields(line);
            fields >> number >> kind;
            EXPECT_EQ(number + " " + kind, deck + " " + arrow.kind);
            const bool moved = deck == "2";
            for (size_t k = 0; k < arrow.guides.size(); ++k) {
                double guide = std::nan("");
                fields >> guide;
                const double want = moved && k == 1 && kind == "ooxml-upArrow" ? 75000 : arrow.guides[k];
                EXPECT_NEAR(guide, want, moved ? 2 : std::fmax(40, want * 0.001))
                    << deck << " " << arrow.kind << " guide " << k + 1;
            }
        }
    }
}

}  // namespace
}  // namespace tsr
