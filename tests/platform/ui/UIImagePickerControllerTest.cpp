// The photo picker over a library folder of the test's own: only picture files listed, a chosen
// picture read and handed over with its path, a file that is no picture refused with an alert,
// and Cancel.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/UIKit.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

struct PickingDelegate : UIImagePickerControllerDelegate {
    std::vector<std::string> calls;
    Size size;
    void imagePickerControllerDidFinishPickingImage(UIImagePickerController*, UIImage* image,
                                                    const std::string& path) override {
        calls.push_back("picked " + std::filesystem::path(path).filename().string());
        size = image->size();
    }
    void imagePickerControllerDidCancel(UIImagePickerController*) override { calls.push_back("cancel"); }
};

TEST(UIImagePickerController, ListsPicturesAndHandsTheChosenOneOver) {
    testing::TemporaryFolder folder;
    HeadlessHost host;
    // A 3 × 2 picture drawn by the drawing layer, a file that only claims to be one, and others.
    Ref<graphics::Context> bitmap = graphics::CreateBitmapContext(3, 2);
    Ref<UIImage> drawn = UIImage::imageWithCGImage(bitmap->makeImage());
    Ref<Data> png = drawn->pngData();
    folder.write("b-chart.png", std::vector<uint8_t>(png->bytes(), png->bytes() + png->length()));
    folder.write("a-broken.JPG", std::vector<uint8_t>{'n', 'o', 't'});
    folder.write("notes.txt", std::vector<uint8_t>{'x'});
    std::filesystem::create_directory(folder.path() / "photos.png");
    UIImagePickerController::setPhotoLibraryFolder("");
    EXPECT_FALSE(UIImagePickerController::isSourceTypeAvailable(UIImagePickerController::SourceType::PhotoLibrary));
    UIImagePickerController::setPhotoLibraryFolder(folder.path().string());
    EXPECT_TRUE(UIImagePickerController::isSourceTypeAvailable(UIImagePickerController::SourceType::PhotoLibrary));
    EXPECT_FALSE(UIImagePickerController::isSourceTypeAvailable(UIImagePickerController::SourceType::Camera));
    EXPECT_EQ(UIImagePickerController::libraryFileNames(), (std::vector<std::string>{"a-broken.JPG", "b-chart.png"}));

    PickingDelegate delegate;
    Ref<UIImagePickerController> picker = make<UIImagePickerController>();
    picker->setDelegate(&delegate);
    host.window()->setRootViewController(picker);
    host.runUntilIdle();
    auto* list = dynamic_cast<UITableViewController*>(picker->topViewController());
    ASSERT_NE(list, nullptr);
    // The second row, by touch.
    const Rect row = list->tableView()->rectForRowAtIndexPath({0, 1});
    host.tap(list->tableView()->convertPointToView({float(RectGetMidX(row)), float(RectGetMidY(row))}, nullptr));
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"picked b-chart.png"}));
    EXPECT_EQ(delegate.size, (Size{3, 2}));
    // The broken one: an alert, nothing handed over.
    UIAlertView::takeShownAlerts();
    picker->pick("a-broken.JPG");
    EXPECT_EQ(UIAlertView::takeShownAlerts().size(), 1u);
    if (UIAlertView* alert = UIAlertView::currentAlert()) alert->dismissWithClickedButtonIndex(0);
    // A name that is not in the list is not read.
    picker->pick("../../etc/passwd");
    EXPECT_EQ(delegate.calls.size(), 1u);
    ASSERT_NE(picker->navigationBar()->itemViews().size(), 0u);
    host.advance(1);
    UIView* cancel = picker->navigationBar()->itemViews().back();
    host.tap(cancel->convertPointToView({10, 10}, nullptr));
    EXPECT_EQ(delegate.calls.back(), "cancel");
    UIImagePickerController::setPhotoLibraryFolder("");
}

}  // namespace
}  // namespace tsr
