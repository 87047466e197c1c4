// An up arrow and a left-right arrow with adjustments of their own, saved by LibreOffice as a
// package and as a slide show (tests/fixtures/frameviews/arrows/NOTE), each in its own format's
// meaning: the package's guides (the shaft's thickness, the head's length as a share of the
// shorter side) and the slide show's places in the box. Both read into the same model values and
// outline, and the values written to a package mean there what LibreOffice wrote, moved handle
// included; LibreOffice reads the saved packages back (arrow_modifiers.py).
#include <gtest/gtest.h>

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

// LibreOffice's modifiers, in 1/21,600 of the box: the head's end and the shaft's edge.
struct ArrowAdjustment {
    const char* preset;
    double head, shaft;
};
const ArrowAdjustment kArrows[] = {{"upArrow", 7000 / 21600.0, 4000 / 21600.0},
                                   {"leftRightArrow", 5000 / 21600.0, 6000 / 21600.0}};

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
            EXPECT_NEAR(arrows[i]->GetAdjustValue(0), kArrows[i].head, 1e-4);
            EXPECT_NEAR(arrows[i]->GetAdjustValue(1), kArrows[i].shaft, 1e-4);
            // The outline is drawn from them: the up arrow's shaft meets its head at (shaft, head),
            // the left-right arrow's left head ends at (head, 0) and its shaft starts at height shaft.
            const TessaryPathList& paths = arrows[i]->GetPaths();
            ASSERT_FALSE(paths.empty());
            const auto& points = paths[0]->m_pPoints;
            ASSERT_GE(points.size(), 3u);
            const bool up = i == 0;
            EXPECT_NEAR(points[1]->m_x1_, up ? kArrows[i].shaft : kArrows[i].head, 1e-4);
            EXPECT_NEAR(points[1]->m_y1_, up ? kArrows[i].head : kArrows[i].shaft, 1e-4);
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
        EXPECT_NEAR(back[0]->GetAdjustValue(0), saved == moved ? 0.5 : kArrows[0].head, 1e-4);
        EXPECT_NEAR(back[1]->GetAdjustValue(1), kArrows[1].shaft, 1e-4);
    }
    const testing::ToolRun run =
        testing::RunPythonChecker(kArrowFixtures + "arrow_modifiers.py '" + fromSlideShow + "' '" + moved + "'");
    if (run.status == testing::kToolMissing) GTEST_SKIP() << run.output;
    ASSERT_EQ(run.status, 0) << run.output;
    // What LibreOffice wrote into arrows.pptx for the same arrows; the moved head half the
    // height down, three quarters of the shorter side. A slide show keeps the box in whole master
    // units, whose rounding moves a guide of the deck saved from it by a few hundred-thousandths.
    // clang-format off
    const struct { const char* kind; double adj1, adj2, tolerance; } expected[] = {
        {"1 ooxml-upArrow",        62963, 48611, 40}, {"1 ooxml-leftRightArrow", 44444, 61728, 40},
        {"2 ooxml-upArrow",        62963, 75000, 2},  {"2 ooxml-leftRightArrow", 44444, 61728, 2},
    };
    // clang-format on
    std::istringstream lines(run.output);
    for (const auto& arrow : expected) {
        std::string deck, kind;
        double adj1 = 0, adj2 = 0;
        ASSERT_TRUE(lines >> deck >> kind >> adj1 >> adj2) << run.output;
        EXPECT_EQ(deck + " " + kind, arrow.kind);
        EXPECT_NEAR(adj1, arrow.adj1, arrow.tolerance) << arrow.kind;
        EXPECT_NEAR(adj2, arrow.adj2, arrow.tolerance) << arrow.kind;
    }
}

}  // namespace
}  // namespace tsr
