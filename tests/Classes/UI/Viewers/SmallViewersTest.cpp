// The PDF screen, its dismissable navigation controller and the movie screen on the headless host.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Classes/UI/Viewers/MoviePlayerViewController.h"
#include "Classes/UI/Viewers/TsrPDFViewController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/Files.h"

using namespace tsr;

TEST(TsrPDFViewController, ShowsThePDFAndTheDoneButtonClosesIt) {
    // The skip comes before the host is built, so a machine without the PDF library reports a
    // skipped test instead of failing on the content check below.
    if (!graphics::PDFPages::available()) GTEST_SKIP() << "poppler-glib is not installed";
    HeadlessHost host;
    Ref<UIViewController> under = make<UIViewController>();
    host.window()->setRootViewController(under);
    host.runUntilIdle();
    Ref<TsrPDFViewController> pdf = TsrPDFViewController::initWithData(
        tsr::testing::ReadFileText(tsr::testing::FixturePath("app/viewers/three-pages.pdf")));
    Ref<UIDismissableNavigationController> navigation =
        UIDismissableNavigationController::initWithRootViewController(pdf);
    // A fatal check, because the lines after it read a view that is filled once the controller is
    // on screen.
    ASSERT_TRUE(under->presentViewController(navigation, false));
    host.advance(0.1);
    ASSERT_EQ(pdf->webView()->content(), GenericFileView::Content::PDF);
    EXPECT_EQ(pdf->webView()->pdfPages()->pageCount(), 3);
    EXPECT_TRUE(pdf->data().empty()) << "the bytes go to the view";
    // An offset of minus the top inset is the scrolled-to-top position: with an inset of 44 it
    // would be -44, which puts the first page below the bar and not under it.
    EXPECT_EQ(pdf->webView()->contentOffset().y, -pdf->webView()->contentInset().top);
    UIBarButtonItem* done = pdf->navigationItem()->rightBarButtonItem();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->systemItem(), UIBarButtonItem::SystemItemDone);
    // The action is sent directly, with no touch. The host then gets a second of its own time
    // before the presented controller is checked, so that the dismissal can finish.
    EXPECT_TRUE(done->sendAction());
    host.advance(1);
    EXPECT_EQ(under->presentedViewController(), nullptr);
}

TEST(MoviePlayerViewController, TellsItsParentOnceItHasGone) {
    struct Parent : MoviePlayerViewControllerDelegate {
        int dismissed = 0;
        void moviePlayerWasDismissed() override { ++dismissed; }
    };
    // It overrides nothing, so the second pass runs the dismissal through the delegate's own
    // default for the callback.
    struct Silent : MoviePlayerViewControllerDelegate {};
    HeadlessHost host;
    Ref<UIViewController> under = make<UIViewController>();
    host.window()->setRootViewController(under);
    host.runUntilIdle();
    Parent parent;
    Silent silent;
    // The casts give both list elements one pointer type. With a plain Parent* and Silent* the
    // type of the braced list could not be deduced.
    for (MoviePlayerViewControllerDelegate* told : {static_cast<MoviePlayerViewControllerDelegate*>(&parent),
                                                    static_cast<MoviePlayerViewControllerDelegate*>(&silent)}) {
        Ref<MoviePlayerViewController> movie = MoviePlayerViewController::initWithContentURL(u"/movies/a.mov"_s, told);
        EXPECT_EQ(movie->scalingMode(), MoviePlayerViewController::ScalingMode::AspectFit);
        EXPECT_EQ(movie->controlStyle(), MoviePlayerViewController::ControlStyle::Fullscreen);
        EXPECT_TRUE(movie->isFullscreen());
        ASSERT_TRUE(under->presentViewController(movie, false));
        host.runUntilIdle();
        movie->dismiss();
        host.advance(1);
        // The same presenting controller serves both passes, so it must be free again before the
        // next movie is presented.
        EXPECT_EQ(under->presentedViewController(), nullptr);
    }
    // Checked after both passes: the first adds one, and the pass with the silent delegate must
    // leave the count alone.
    EXPECT_EQ(parent.dismissed, 1);
}
