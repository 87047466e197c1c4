// The insert chooser and the create-table chooser: the segments with and without the tables
// page, on the headless tablet a shape and a table style tapped reaching the listener, pictures
// in each of the eight orientations arriving upright once, the camera and oversized pictures
// refused, and the create-table chooser closing itself before it reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/UI/Choosers/NewNoteObjectViewController.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

struct InsertListener : NewNoteObjectViewControllerDelegate {
    std::vector<Ref<UIImage>> images;
    std::vector<TableProperties*> tables;
    std::vector<TessaryObjectBase*> shapes;
    void imageAdded(UIImage* image) override { images.emplace_back(image); }
    void tableChosen(TableProperties* properties) override { tables.push_back(properties); }
    void shapeChosen(TessaryObjectBase* shape) override { shapes.push_back(shape); }
};

TEST(NewNoteObjectViewController, SegmentsWithAndWithoutTheTablesPage) {
    struct Case {
        bool tables;
        std::vector<std::string> titles;
        int32_t shapesPage;
    };
    for (const Case& c : {Case{false, {"Media", "Shapes"}, 1}, Case{true, {"Media", "Tables", "Shapes"}, 2}}) {
        Ref<NewNoteObjectViewController> chooser = make<NewNoteObjectViewController>();
        chooser->setShowTableTab(c.tables);
        EXPECT_EQ(chooser->contentSizeForViewInPopover(), (Size{320, 460}));
        chooser->view();
        tsr::UISegmentedControl* control = chooser->GetSegmentedControl();
        ASSERT_EQ(control->numberOfSegments(), c.titles.size());
        for (size_t i = 0; i < c.titles.size(); ++i)
            EXPECT_EQ(control->titleForSegmentAtIndex(i)->toUTF8(), c.titles[i]);
        ASSERT_EQ(chooser->views().size(), c.titles.size());
        EXPECT_EQ(chooser->views()[0].get(), chooser->imagePicker()->view());
        chooser->setSelectedPageIndex(c.shapesPage);
        UIView* shown = chooser->GetViewContainer()->subviews().front().get();
        EXPECT_NE(dynamic_cast<PageableShapeChooserView*>(shown), nullptr) << c.tables;
        if (c.tables) {
            chooser->setSelectedPageIndex(1);
            EXPECT_NE(dynamic_cast<PageableTableChooserView*>(chooser->GetViewContainer()->subviews().front().get()),
                      nullptr);
        }
        // The picker inside the chooser shows no Cancel button of its own.
        UIBarButtonItem* right = chooser->imagePicker()->topViewController()->navigationItem()->rightBarButtonItem();
        ASSERT_NE(right, nullptr);
        EXPECT_NE(right->customView(), nullptr);
        EXPECT_EQ(right->title(), nullptr);
    }
}

TEST(NewNoteObjectViewController, AShapeAndATableTappedInThePopoverReachTheListener) {
    HeadlessHost host;
    Ref<UIViewController> editor = make<UIViewController>();
    host.window()->setRootViewController(editor);
    host.runUntilIdle();
    Ref<NewNoteObjectViewController> chooser = make<NewNoteObjectViewController>();
    chooser->setShowTableTab(true);
    InsertListener listener;
    Ref<UIPopoverController> popover = make<UIPopoverController>(make<TintedNavigationController>(chooser));
    popover->setPopoverContentSize(chooser->contentSizeForViewInPopover());
    ASSERT_TRUE(
        popover->presentPopoverFromRect(RectMake(500, 10, 40, 40), editor->view(), UIPopoverArrowDirectionAny, false));
    chooser->setSelectedPageIndex(2);
    chooser->setDelegate(&listener);
    host.runUntilIdle();
    host.advance(1);
    auto* shapes = dynamic_cast<PageableShapeChooserView*>(chooser->views()[2].get());
    ASSERT_NE(shapes, nullptr);
    auto* ellipse = static_cast<BaseOfficeDocumentFrameView*>(shapes->chooserView()->subviews()[5].get());
    const Point at =
        ellipse->convertPointToView({ellipse->bounds().size.width / 2, ellipse->bounds().size.height / 2}, nullptr);
    host.touchDown(0, at);
    host.advance(0.3);
    host.touchUp(0, at);
    host.advance(1);
    ASSERT_EQ(listener.shapes.size(), 1u);
    EXPECT_EQ(listener.shapes[0], ellipse->GetQuilletObjectBase());

    chooser->setSelectedPageIndex(1);
    host.advance(1);
    auto* tables = dynamic_cast<PageableTableChooserView*>(chooser->views()[1].get());
    ASSERT_NE(tables, nullptr);
    auto* example = static_cast<ExampleTable*>(tables->chooserView()->subviews()[1].get());
    host.tap(
        example->convertPointToView({example->bounds().size.width / 2, example->bounds().size.height / 2}, nullptr));
    ASSERT_EQ(listener.tables.size(), 1u);
    EXPECT_EQ(listener.tables[0], example->tableProperties());
    EXPECT_EQ(listener.tables[0]->numberOfHeaderColumns, 0) << "the second preset: a header row only";
    popover->dismissPopoverAnimated(false);
}

// A 3 x 2 picture of six distinct opaque colours.
Ref<UIImage> sixColourPicture() {
    const uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0, 0, 255, 255, 255, 0, 255};
    return UIImage::imageWithCGImage(graphics::Image::createFromRGBBytes(3, 2, 9, rgb, sizeof rgb));
}

std::vector<uint32_t> pixelsOf(const graphics::Image* image) {
    std::vector<uint32_t> out;
    for (uint32_t y = 0; y < image->height(); ++y)
        for (uint32_t x = 0; x < image->width(); ++x) {
            uint8_t p[4];
            image->pixelAt(x, y, p);
            out.push_back(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
        }
    return out;
}

TEST(NewNoteObjectViewController, PicturesInEachOrientationArriveUprightOnce) {
    Ref<NewNoteObjectViewController> chooser = make<NewNoteObjectViewController>();
    InsertListener listener;
    chooser->setDelegate(&listener);
    chooser->view();
    UIImagePickerController* picker = chooser->imagePicker();
    const Ref<UIImage> stored = sixColourPicture();
    for (int32_t orientation = 0; orientation < 8; ++orientation) {
        SCOPED_TRACE(orientation);
        listener.images.clear();
        chooser->imagePickerController(picker, stored.get(), orientation);
        ASSERT_EQ(listener.images.size(), 1u);
        const graphics::Image* got = listener.images[0]->CGImage();
        const bool turned = orientation == 2 || orientation == 3 || orientation == 6 || orientation == 7;
        EXPECT_EQ(got->width(), turned ? 2u : 3u);
        EXPECT_EQ(got->height(), turned ? 3u : 2u);
        EXPECT_EQ(pixelsOf(got), pixelsOf(RotateImageToOrientation(stored->CGImage(), orientation).get()));
    }
    // Up stays as stored; down is turned half round; up mirrored is flipped left to right.
    chooser->imagePickerController(picker, stored.get(), 0);
    chooser->imagePickerController(picker, stored.get(), 1);
    chooser->imagePickerController(picker, stored.get(), 4);
    const std::vector<uint32_t> asStored = pixelsOf(stored->CGImage());
    const std::vector<uint32_t> up = pixelsOf(listener.images[1]->CGImage());
    const std::vector<uint32_t> down = pixelsOf(listener.images[2]->CGImage());
    const std::vector<uint32_t> mirrored = pixelsOf(listener.images[3]->CGImage());
    EXPECT_EQ(up, asStored);
    EXPECT_EQ(down, std::vector<uint32_t>(asStored.rbegin(), asStored.rend()));
    EXPECT_EQ(mirrored[0], asStored[2]);
    EXPECT_EQ(mirrored[3], asStored[5]);

    // The saved-photos album gives a picture too; the camera none.
    listener.images.clear();
    picker->setSourceType(UIImagePickerController::SourceType::SavedPhotosAlbum);
    chooser->imagePickerController(picker, stored.get(), 0);
    EXPECT_EQ(listener.images.size(), 1u);
    picker->setSourceType(UIImagePickerController::SourceType::Camera);
    chooser->imagePickerController(picker, stored.get(), 0);
    EXPECT_EQ(listener.images.size(), 1u);
}

// The bytes of a PNG whose header announces that size and no more (the codec refuses it before
// its pixels): the signature and an IHDR chunk with its CRC.
std::string pngHeaderOfSize(uint32_t width, uint32_t height) {
    std::string chunk = "IHDR";
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(char((v >> shift) & 0xFF));
    chunk += std::string("\x08\x02\x00\x00\x00", 5);
    uint32_t crc = 0xFFFFFFFF;
    for (unsigned char c : chunk) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    crc ^= 0xFFFFFFFF;
    std::string png = "\x89PNG\r\n\x1a\n";
    png += std::string("\x00\x00\x00\x0d", 4) + chunk;
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(char((crc >> shift) & 0xFF));
    return png;
}

TEST(NewNoteObjectViewController, APictureTheCodecRefusesGivesAMessageAndNoImage) {
    HeadlessHost host;
    testing::TemporaryFolder library;
    testing::WriteFileText(library.native("huge.png"), pngHeaderOfSize(20000, 20000));
    testing::WriteFileText(library.native("broken.jpg"), "not a picture at all");
    const std::string before = UIImagePickerController::photoLibraryFolder();
    UIImagePickerController::setPhotoLibraryFolder(library.native("."));
    Ref<NewNoteObjectViewController> chooser = make<NewNoteObjectViewController>();
    InsertListener listener;
    chooser->setDelegate(&listener);
    chooser->view();
    for (const char* name : {"huge.png", "broken.jpg"}) {
        chooser->imagePicker()->pick(name);
        host.runUntilIdle();
        EXPECT_TRUE(listener.images.empty()) << name;
        UIAlertView* alert = UIAlertView::currentAlert();
        ASSERT_NE(alert, nullptr) << name;
        alert->dismissWithClickedButtonIndex(0);
        host.runUntilIdle();
    }
    // No picture at all from a picker gives none either.
    chooser->imagePickerController(chooser->imagePicker(), nullptr, 0);
    host.runUntilIdle();
    EXPECT_TRUE(listener.images.empty());
    if (UIAlertView* alert = UIAlertView::currentAlert()) alert->dismissWithClickedButtonIndex(0);
    host.runUntilIdle();
    UIImagePickerController::setPhotoLibraryFolder(before);
}

TEST(CreateTableViewController, AChosenStyleIsStoredTheChooserClosesThenReports) {
    HeadlessHost host;
    Ref<UIViewController> editor = make<UIViewController>();
    // The stack off the window: its pops run on the clock, and nothing is composed.
    Ref<UINavigationController> navigation = make<UINavigationController>(editor);
    navigation->view();
    host.runUntilIdle();
    Ref<CreateTableViewController> chooser = make<CreateTableViewController>();
    int exits = 0;
    size_t stackAtExit = 0;
    TableProperties* readAtExit = nullptr;
    chooser->setExitPageTarget(editor.get());
    chooser->setExitPageAction([&](CreateTableViewController* c) {
        ++exits;
        readAtExit = c->tableProperties();
        stackAtExit = navigation->viewControllers().size();
    });
    EXPECT_FALSE(chooser->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation::Portrait));
    navigation->pushViewControllerAnimated(chooser, false);
    host.runUntilIdle();
    EXPECT_EQ(chooser->title()->toUTF8(), "Create Table");
    Ref<TableProperties> preset = NewTablePropertiesPreset(3);
    chooser->tableWasSelected(preset.get());
    host.advance(1);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(readAtExit, preset.get());
    EXPECT_EQ(stackAtExit, 1u) << "popped before the exit action";
    EXPECT_EQ(navigation->topViewController(), editor.get());

    // Cancel without a cancel action only pops; with one, it is told.
    Ref<CreateTableViewController> second = make<CreateTableViewController>();
    navigation->pushViewControllerAnimated(second, false);
    host.runUntilIdle();
    second->cancel();
    host.advance(1);
    EXPECT_EQ(navigation->topViewController(), editor.get());
    int cancels = 0;
    Ref<CreateTableViewController> third = make<CreateTableViewController>();
    third->setCancelTarget(editor.get());
    third->setCancelAction([&] { ++cancels; });
    navigation->pushViewControllerAnimated(third, false);
    host.runUntilIdle();
    third->cancel();
    host.advance(1);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(exits, 1);
}

}  // namespace
}  // namespace tsr
