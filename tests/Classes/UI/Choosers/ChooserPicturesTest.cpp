// Each chooser as the headless tablet draws it, against the reviewed pictures in
// tests/fixtures/ui/choosers/ (NOTE there): the fill chooser on each of its pages with a pick
// marked, the more-colours page and the number stepper. Grey-level structural similarity of at
// least 0.99; TSR_WRITE_CHOOSER_FIXTURES=FOLDER writes the pictures again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Classes/UI/Choosers/ColorPickerView.h"
#include "Classes/UI/Choosers/FillChooserView.h"
#include "Classes/UI/Choosers/NumberUpDownView.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/ReviewedWindowPicture.h"

namespace tsr {
namespace {

void expectChooserLooksAsReviewed(HeadlessHost& host, const std::string& name) {
    testing::ExpectWindowLooksAsReviewed(host, "ui/choosers", name, "TSR_WRITE_CHOOSER_FIXTURES");
}

TEST(ChooserPictures, EachChooserAsDrawn) {
    HeadlessHost host;
    Ref<UIView> backdrop = make<UIView>(RectMake(0, 0, 1024, 768));
    backdrop->setBackgroundColor(UIColor::whiteColor());
    host.window()->addSubview(backdrop);

    Ref<PageableFillChooserView> fill = make<PageableFillChooserView>();
    fill->setFrame(RectMake(20, 20, 320, 480));
    backdrop->addSubview(fill);
    host.runUntilIdle();
    FillChooserView* grid = fill->pagedView()->chooserView();
    ASSERT_TRUE(grid->pickColorAtPoint({50, 360}));  // swatch 3, shade 2

    Ref<ColorChooserViewController> colours = make<ColorChooserViewController>();
    colours->setColor(0x00FF00FF);
    colours->view()->setFrame(RectMake(380, 20, 320, 460));
    backdrop->addSubview(Ref<UIView>(colours->view()));

    Ref<NumberUpDownView> stepper = make<NumberUpDownView>(RectMake(760, 40, 120, 70));
    stepper->setNumber(2.25f);
    stepper->setDecimalPlaces(1);
    stepper->setSuffix(String::literal(u"pt"));
    backdrop->addSubview(stepper);
    host.runUntilIdle();
    expectChooserLooksAsReviewed(host, "choosers_page1");

    for (int page : {1, 2}) {
        fill->pagedView()->setContentOffset({page * 320.0, 0});
        host.runUntilIdle();
        expectChooserLooksAsReviewed(host, "choosers_page" + std::to_string(page + 1));
    }
}

}  // namespace
}  // namespace tsr
