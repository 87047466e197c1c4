// The insert chooser's pages as the headless tablet draws them, against the reviewed pictures in
// tests/fixtures/ui/insert/ (NOTE there): the four pages of shapes and the six of table styles.
// Grey-level structural similarity of at least 0.99; TSR_WRITE_INSERT_FIXTURES=FOLDER writes
// them again.
#include <gtest/gtest.h>

#include <string>

#include "Classes/UI/Choosers/ShapeChooserView.h"
#include "Classes/UI/Choosers/TableChooserView.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/ReviewedWindowPicture.h"

namespace tsr {
namespace {

TEST(InsertPictures, ShapePagesAndTablePages) {
    HeadlessHost host;
    Ref<UIView> backdrop = make<UIView>(RectMake(0, 0, 1024, 768));
    backdrop->setBackgroundColor(UIColor::whiteColor());
    host.window()->addSubview(backdrop);
    Ref<PageableShapeChooserView> shapes = make<PageableShapeChooserView>();
    shapes->setFrame(RectMake(20, 20, 320, 480));
    backdrop->addSubview(shapes);
    Ref<PageableTableChooserView> tables = make<PageableTableChooserView>();
    tables->setFrame(RectMake(380, 20, 320, 272));
    backdrop->addSubview(tables);
    host.runUntilIdle();
    host.advance(1);  // the first layout's growth has ended
    for (int page = 0; page < 6; ++page) {
        if (page < 4) shapes->chooserView()->setContentOffset({page * 320.0, 0});
        tables->chooserView()->setContentOffset({page * 320.0, 0});
        host.runUntilIdle();
        testing::ExpectWindowLooksAsReviewed(host, "ui/insert", "insert_page" + std::to_string(page + 1),
                                             "TSR_WRITE_INSERT_FIXTURES");
    }
}

}  // namespace
}  // namespace tsr
