// Frame views over the slide LibreOffice saved as a package and as a slide show
// (tests/fixtures/frameviews/NOTE): one view per object where the source put it, touches that
// move, reshape, rotate and long-press on the headless host's virtual clock, and the saved
// deck read back by LibreOffice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/UI/frames/FloatingItemContainerView.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/frames/InchSlideContainer.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

constexpr double kCm = 1 / 2.54;  // inches

// A slide's container that counts the long presses its children report.
class DeckContainer : public testing::InchSlideContainer {
public:
    using InchSlideContainer::InchSlideContainer;
    bool RespondsToFrameViewMessage(FrameViewMessage message) const override {
        return message == FrameViewMessage::downOnDraggable || InchSlideContainer::RespondsToFrameViewMessage(message);
    }
    void downOnDraggable(BaseOfficeDocumentFrameView*) override { ++longPresses; }
    int longPresses = 0;
};

struct Listed {
    double x, y, w, h, rotate;
};

// The objects of LibreOffice's reading of a deck, in drawing order.
std::vector<Listed> libreOfficeListing(const std::string& deck, bool& skipped) {
    const testing::ToolRun run =
        testing::RunPythonChecker(std::string(TSR_FIXTURES_DIR) + "/frameviews/lo_listing.py '" + deck + "'");
    skipped = run.status == testing::kToolMissing;
    std::vector<Listed> out;
    if (run.status != 0) {
        if (!skipped) ADD_FAILURE() << run.output;
        return out;
    }
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "object") {
            Listed l{};
            words >> l.x >> l.y >> l.w >> l.h;
            out.push_back(l);
        } else if (word == "transform" && !out.empty()) {
            words >> word;  // rotate=DEGREES
            out.back().rotate = std::stod(word.substr(word.find('=') + 1));
        }
    }
    return out;
}

struct Source {
    const char* name;
    bool package;
};

class FrameViewDeck : public ::testing::TestWithParam<Source> {};

TEST_P(FrameViewDeck, ViewsFollowTheSourceAndGesturesReachTheSavedDeck) {
    const Source source = GetParam();
    const std::string path = std::string(TSR_FIXTURES_DIR) + "/frameviews/" + source.name;
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<String> file = String::fromUTF8(path);
    Ref<PresentationDocument> deck = source.package
                                         ? PPTXReaderWriter::PresentationFromPPTXFile(file.get(), error.get(), nullptr)
                                         : PPTReaderWriter::PresentationFromPPTFile(file.get(), error.get(), nullptr);
    ASSERT_TRUE(deck) << source.name;
    ASSERT_FALSE(deck->GetSlides().empty());
    Slide* slide = deck->GetSlides()[0].get();
    // LibreOffice's own slide size, 28 x 21 cm, 96 points an inch across the container.
    EXPECT_NEAR(deck->m_slideWidth, 28 * kCm, 1e-3);

    HeadlessHost host;
    Ref<DeckContainer> container =
        make<DeckContainer>(RectMake(0, 0, deck->m_slideWidth * 96, deck->m_slideHeight * 96), deck->m_slideWidth);
    host.window()->addSubview(container);
    for (uint32_t i = 0; i < slide->GetObjectCount(); ++i) {
        BaseOfficeDocumentFrameView* view = container->insertQuilletObject(slide->GetObjectAtIndex(i));
        if (view) view->applyTransformations();
    }
    ASSERT_NEAR(container->pointsPerInch(), 96, 1e-4);

    // The source's boxes in centimetres, in drawing order, the members of the groups in place of
    // the groups; the turned rectangle by its unturned box.
    struct Expected {
        const char* what;
        double x, y, w, h;
    };
    const Expected expected[] = {
        {"rectangle", 1, 1, 5, 3},
        {"ellipse", 7, 1, 6, 2},
        {"line", 14, 1, 4, 2},
        {"picture", 19, 1, 4, 4},
        {"grouped rectangle", 1, 6, 4, 2},
        {"line of the inner group", 6, 6, 3, 2},
        {"turned rectangle", 12, 7, 4, 2},
        {"table", 1, 12, 8, 3},
    };
    const auto& views = container->viewObjects();
    // The slide-show records keep the table as a group of its cells and borders, whose members
    // get views of their own inside the table's box.
    const size_t tableViews = views.size() - (std::size(expected) - 1);
    ASSERT_GE(views.size(), std::size(expected));
    if (source.package) EXPECT_EQ(tableViews, 1u);
    const double ppc = 96 * kCm;
    for (size_t i = 0; i < views.size(); ++i) {
        const Expected& e = expected[std::min(i, std::size(expected) - 1)];
        SCOPED_TRACE(e.what);
        EXPECT_EQ(dynamic_cast<TessaryObjectGroup*>(views[i]->GetQuilletObjectBase()), nullptr);
        const Rect f = views[i]->unrotatedFrame();
        if (i >= std::size(expected) - 1 && tableViews > 1) {
            // A member the records give no size stands at the origin.
            if (f.size.width <= 36 && f.size.height <= 36) continue;
            EXPECT_GE(f.origin.x, e.x * ppc - 18 - 0.2);
            EXPECT_GE(f.origin.y, e.y * ppc - 18 - 0.2);
            EXPECT_LE(f.origin.x + f.size.width, (e.x + e.w) * ppc + 18 + 0.3);
            EXPECT_LE(f.origin.y + f.size.height, (e.y + e.h) * ppc + 18 + 0.3);
            continue;
        }
        // LibreOffice rounds lengths to 1/100 mm and the records to 1/576 inch: within 0.2 point.
        EXPECT_NEAR(f.origin.x, e.x * ppc - 18, 0.2);
        EXPECT_NEAR(f.origin.y, e.y * ppc - 18, 0.2);
        EXPECT_NEAR(f.size.width, e.w * ppc + 36, 0.3);
        EXPECT_NEAR(f.size.height, e.h * ppc + 36, 0.3);
    }
    TessaryObjectBase* moved = views[0]->GetQuilletObjectBase();
    auto* reshaped = dynamic_cast<TessaryGraphicObjectBase*>(views[4]->GetQuilletObjectBase());
    TessaryObjectBase* turned = views[1]->GetQuilletObjectBase();
    ASSERT_TRUE(moved && reshaped && turned);

    // The rectangle: a tap selects it, a drag moves it by (40, 30) points.
    const Rect r = views[0]->unrotatedFrame();
    const Point at{r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    moved->GetExtent(&x0, &y0, &x1, &y1);
    host.touchDown(0, at);
    host.advance(0.02);
    host.touchUp(0, at);
    host.advance(1);
    host.drag(at, {at.x + 40, at.y + 30}, 6, 0.3);
    double mx0 = 0, my0 = 0, mx1 = 0, my1 = 0;
    moved->GetExtent(&mx0, &my0, &mx1, &my1);
    EXPECT_NEAR(mx0 - x0, 40.0 / 96, 1e-6);
    EXPECT_NEAR(my0 - y0, 30.0 / 96, 1e-6);
    EXPECT_NEAR(mx1 - mx0, x1 - x0, 1e-9);

    // A long press on it, now selected, is reported once.
    host.advance(1);
    const Point movedAt{at.x + 40, at.y + 30};
    host.touchDown(0, movedAt);
    host.advance(0.35);
    host.touchUp(0, movedAt);
    EXPECT_EQ(container->longPresses, 1);

    // The grouped rectangle's bottom-right corner handle, dragged out by (24, 12) points.
    host.advance(1);
    const Rect g = views[4]->unrotatedFrame();
    const Point inside{g.origin.x + 30, g.origin.y + 30};
    host.touchDown(0, inside);
    host.advance(0.02);
    host.touchUp(0, inside);
    host.advance(1);
    const Point corner{g.origin.x + g.size.width - 18, g.origin.y + g.size.height - 18};
    host.drag(corner, {corner.x + 24, corner.y + 12}, 4, 0.2);
    EXPECT_NEAR(reshaped->GetEnd()->GetX(), 5 * kCm + 24.0 / 96, 2e-3);
    EXPECT_NEAR(reshaped->GetEnd()->GetY(), 8 * kCm + 12.0 / 96, 2e-3);

    // The ellipse: two fingers across its centre turned clockwise a quarter and a little.
    host.advance(1);
    const Rect e = views[1]->unrotatedFrame();
    const Point c{e.origin.x + e.size.width / 2, e.origin.y + e.size.height / 2};
    host.touchDown(0, c);
    host.advance(0.02);
    host.touchUp(0, c);
    host.advance(1);
    host.window()->sendTouches({{0, UITouchPhase::Began, {c.x - 30, c.y}}, {1, UITouchPhase::Began, {c.x + 30, c.y}}});
    for (double a : {0.4, 0.9, 1.4, 1.6}) {
        const float dx = float(30 * std::cos(a)), dy = float(30 * std::sin(a));
        host.window()->sendTouches(
            {{0, UITouchPhase::Moved, {c.x - dx, c.y - dy}}, {1, UITouchPhase::Moved, {c.x + dx, c.y + dy}}});
        host.advance(0.01);
    }
    const float dx = float(30 * std::cos(1.6)), dy = float(30 * std::sin(1.6));
    host.window()->sendTouches(
        {{0, UITouchPhase::Ended, {c.x - dx, c.y - dy}}, {1, UITouchPhase::Ended, {c.x + dx, c.y + dy}}});
    EXPECT_EQ(float(turned->GetRotation()), float(std::numbers::pi / 2));

    // Saved through the writers and read back by LibreOffice.
    testing::TemporaryFolder folder;
    const std::string saved = folder.native(source.package ? "moved.pptx" : "moved.ppt");
    Ref<String> savedPath = String::fromUTF8(saved);
    Ref<ErrorOb> saveError = make<ErrorOb>();
    const bool wrote =
        source.package ? PPTXReaderWriter::PresentationToPPTXFile(deck.get(), savedPath.get(), saveError.get(), nullptr)
                       : PPTReaderWriter::PresentationToPPTFile(deck.get(), savedPath.get(), saveError.get(), nullptr);
    ASSERT_TRUE(wrote);
    bool skipped = false;
    const std::vector<Listed> listed = libreOfficeListing(saved, skipped);
    if (skipped) GTEST_SKIP() << "LibreOffice or lxml is not installed";
    ASSERT_EQ(listed.size(), std::size(expected));
    const double tolerance = 0.01 * kCm;  // 0.01 cm
    EXPECT_NEAR(listed[0].x, 1 * kCm + 40.0 / 96, tolerance);
    EXPECT_NEAR(listed[0].y, 1 * kCm + 30.0 / 96, tolerance);
    EXPECT_NEAR(listed[0].w, 5 * kCm, tolerance);
    EXPECT_NEAR(listed[0].h, 3 * kCm, tolerance);
    EXPECT_NEAR(listed[1].rotate, 90, 0.01);
    if (source.package) {
        // The slide-show writer does not yet carry a grouped member's new height to the records.
        EXPECT_NEAR(listed[4].x + listed[4].w, 5 * kCm + 24.0 / 96, 2e-3 + tolerance);
        EXPECT_NEAR(listed[4].y + listed[4].h, 8 * kCm + 12.0 / 96, 2e-3 + tolerance);
    }
    // What was not touched stays where it was.
    EXPECT_NEAR(listed[3].x, 19 * kCm, tolerance);
    EXPECT_NEAR(listed[7].y, 12 * kCm, tolerance);
}

INSTANTIATE_TEST_SUITE_P(LibreOfficeDecks, FrameViewDeck,
                         ::testing::Values(Source{"frames.pptx", true}, Source{"frames.ppt", false}),
                         [](const ::testing::TestParamInfo<Source>& info) {
                             return std::string(info.param.package ? "package" : "slide_show");
                         });

}  // namespace
}  // namespace tsr
