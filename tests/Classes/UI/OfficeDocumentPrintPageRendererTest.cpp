// The print page renderer between the print system and a printable view: the calls a view with
// and without the optional step receives, the page count it answers or leaves, and the printing
// recorded once per preparation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/UI/Analytics.h"
#include "Classes/UI/OfficeDocumentPrintPageRenderer.h"
#include "platform/graphics/UIPrintPageRenderer.h"
#include "platform/ui/UIGeometry.h"

using namespace tsr;

namespace {

class RecordingPrintable : public Object, public OfficeDocumentPrintingProtocol {
public:
    RecordingPrintable(int32_t pages, bool preparesPages) : m_pages(pages), m_preparesPages(preparesPages) {}
    std::vector<std::string> calls;
    void SetPageHeight(int32_t height) override { calls.push_back("height " + std::to_string(height)); }
    void prepareForPrintRendering(const Rect&) override { calls.push_back("prepare"); }
    int32_t numberOfPrintPages() override { return m_pages; }
    void drawPageIntoRect(int32_t page, const Rect&) override { calls.push_back("draw " + std::to_string(page)); }
    bool newPageBeginsScrolledToTop() override { return true; }
    int32_t pageContentHeight() override { return 0; }
    void finishPrintRendering() override { calls.push_back("finish"); }
    void prepareForPrintPageIntoRect(int32_t page, const Rect&) override {
        if (m_preparesPages) calls.push_back("prepare page " + std::to_string(page));
    }

private:
    int32_t m_pages;
    bool m_preparesPages;
};

}  // namespace

TEST(OfficeDocumentPrintPageRenderer, ForwardsEachStepAndRecordsOncePerPreparation) {
    struct Case {
        const char* name;
        int32_t pages;
        bool preparesPages;
        Rect printable;
        int64_t expectedPages;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"only the required steps",
         2,
         false,
         RectMake(18, 18, 576, 756),
         2,
         {"height 756", "prepare", "draw 0", "draw 1", "finish"}},
        {"with the optional page step",
         2,
         true,
         RectMake(18, 18, 576, 756),
         2,
         {"height 756", "prepare", "prepare page 0", "draw 0", "prepare page 1", "draw 1", "finish"}},
        {"a count past any document's",
         5000000,
         false,
         RectMake(18, 18, 576, 756),
         1,
         {"height 756", "prepare", "draw 0", "finish"}},
        {"a page with no height", 4, false, RectMake(18, 18, 576, 0), 1, {"prepare", "draw 0", "finish"}},
    };
    for (const Case& c : cases) {
        Ref<HeadlessAnalytics> analytics = make<HeadlessAnalytics>();
        SetAnalyticsObject(analytics);
        Ref<RecordingPrintable> printable = make<RecordingPrintable>(c.pages, c.preparesPages);
        Ref<OfficeDocumentPrintPageRenderer> renderer = OfficeDocumentPrintPageRenderer::initWithView(printable.get());
        renderer->setPrintableRect(c.printable);
        const int64_t pages = renderer->numberOfPages();
        EXPECT_EQ(pages, c.expectedPages) << c.name;
        renderer->prepareForDrawingPages(0, pages);
        for (int64_t page = 0; page < pages; ++page) renderer->drawContentForPageAtIndex(page, c.printable);
        renderer->finishedPrinting();
        EXPECT_EQ(printable->calls, c.calls) << c.name;
        ASSERT_EQ(analytics->events().size(), 1u) << c.name << ": once per preparation, not per page";
        EXPECT_EQ(analytics->events()[0].category, "Action");
        EXPECT_EQ(analytics->events()[0].action, "Office document printed");
        EXPECT_EQ(analytics->events()[0].label, "");
        SetAnalyticsObject(nullptr);
    }
}

TEST(OfficeDocumentPrintPageRenderer, AnObjectThatPrintsNothingKeepsThePlatformCount) {
    Ref<Object> plain = make<Object>();
    Ref<OfficeDocumentPrintPageRenderer> renderer = OfficeDocumentPrintPageRenderer::initWithView(plain.get());
    EXPECT_EQ(renderer->numberOfPages(), UIPrintPageRenderer().numberOfPages());
    renderer->prepareForDrawingPages(0, 1);
    renderer->drawContentForPageAtIndex(0, renderer->printableRect());
    renderer->finishedPrinting();
}
