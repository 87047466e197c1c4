// What the bars draw as a person sees it on the headless host: the ground their style asks for,
// titles and item titles that stand out 4.5:1 from it whatever tint a screen set, an item's picture
// drawn in the item's ink with its title beside it; and two drawings that used to be unreadable or
// out of proportion (a stretched switch, a custom label on a selected cell).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/ui/UIKit.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr {
namespace {

graphics::Color pixelColour(HeadlessHost& host, double x, double y) {
    uint8_t rgba[4];
    host.image()->pixelAt(uint32_t(x * host.scale()), uint32_t(y * host.scale()), rgba);
    return graphics::Color::rgb(rgba[0] / 255.0, rgba[1] / 255.0, rgba[2] / 255.0, 1);
}

// The drawn colour in the rectangle that stands out most from ground: the core of the text's
// strokes (antialiased edges stand out less).
graphics::Color inkIn(HeadlessHost& host, const Rect& r, const graphics::Color& ground) {
    graphics::Color best = ground;
    double most = 1;
    for (double y = r.origin.y; y < RectGetMaxY(r); ++y)
        for (double x = r.origin.x; x < RectGetMaxX(r); ++x) {
            const graphics::Color c = pixelColour(host, x, y);
            if (const double ratio = ColorContrastRatio(c, ground); ratio > most) {
                most = ratio;
                best = c;
            }
        }
    return best;
}

Rect frameInWindow(UIView* view) { return view->convertRectToView(view->bounds(), nullptr); }

struct BarCase {
    const char* name;
    int32_t barStyle;
    Ref<UIColor> tint;  // the bar's tint; none: the default
};

std::vector<BarCase> barCases() {
    return {
        {"default style, default tint", 0, nullptr},
        {"black style, default tint", 1, nullptr},
        // A screen's light tint on a light bar (white titles on light grey, before).
        {"default style, light tint", 0, UIColor::colorWithWhite(0.9, 1)},
        {"black style, light tint", 1, UIColor::colorWithWhite(0.9, 1)},
        {"black style, black tint", 1, UIColor::blackColor()},
        {"default style, white tint", 0, UIColor::whiteColor()},
        {"black translucent style, mid grey tint", 2, UIColor::colorWithWhite(0.45, 1)},
    };
}

TEST(UIBarDrawing, TitlesAndItemsReadOnTheGroundOfEveryStyle) {
    for (const BarCase& c : barCases()) {
        SCOPED_TRACE(c.name);
        HeadlessHost host({400, 100});
        Ref<UINavigationBar> bar = make<UINavigationBar>();
        bar->setFrame(RectMake(0, 0, 400, UINavigationBar::kHeight));
        bar->setBarStyle(c.barStyle);
        if (c.tint) bar->setTintColor(c.tint);
        Ref<UINavigationItem> below = make<UINavigationItem>(), top = make<UINavigationItem>();
        below->setTitle(String::literal(u"Tessary"));
        top->setTitle(String::literal(u"Documents"));
        // A clear black-style toolbar of buttons set on the bar, as the editors put theirs: its
        // button stands on the navigation bar's ground.
        Ref<UIToolbar> group = make<UIToolbar>();
        group->setFrame(RectMake(0, 0, 80, UIToolbar::kHeight));
        group->setBarStyle(1);
        group->setBackgroundColor(UIColor::clearColor());
        group->setItems({make<UIBarButtonItem>(String::literal(u"Save"), UIBarButtonItem::StyleBordered, nullptr)});
        top->setRightBarButtonItems(
            {make<UIBarButtonItem>(String::literal(u"Edit"), UIBarButtonItem::StyleBordered, nullptr),
             make<UIBarButtonItem>(Ref<UIView>(group))});
        bar->setItems({below, top});
        Ref<UIToolbar> toolbar = make<UIToolbar>();
        toolbar->setFrame(RectMake(0, 56, 400, UIToolbar::kHeight));
        toolbar->setBarStyle(c.barStyle);
        if (c.tint) toolbar->setTintColor(c.tint);
        toolbar->setItems({make<UIBarButtonItem>(String::literal(u"Organize"), UIBarButtonItem::StylePlain, nullptr)});
        host.window()->addSubview(bar);
        host.window()->addSubview(toolbar);
        host.runOnce();

        // The ground is the style's: light for the default style, near black for the black ones.
        const graphics::Color ground = pixelColour(host, 399, 30);
        const graphics::Color white = graphics::Color::whiteColor(), black = graphics::Color::rgb(0, 0, 0, 1);
        if (c.barStyle == 0) EXPECT_GT(ColorContrastRatio(ground, black), 15) << "a light bar";
        else EXPECT_GT(ColorContrastRatio(ground, white), 15) << "a black bar";

        const Rect title = frameInWindow(bar->titleLabel());
        ASSERT_GT(title.size.width, 40);
        EXPECT_GE(ColorContrastRatio(inkIn(host, title, ground), ground), 4.5) << "the title";
        for (UIView* item : bar->itemViews()) {
            if (item == group.get()) continue;
            const std::string shown = static_cast<UIBarButtonItemView*>(item)->shownTitle()->toUTF8();
            EXPECT_GE(ColorContrastRatio(inkIn(host, frameInWindow(item), ground), ground), 4.5) << shown;
        }
        ASSERT_EQ(group->itemViews().size(), 1u);
        EXPECT_GE(ColorContrastRatio(inkIn(host, frameInWindow(group->itemViews()[0]), ground), ground), 4.5)
            << "the clear toolbar's button";
        const graphics::Color toolbarGround = pixelColour(host, 399, 56 + 30);
        for (UIView* item : toolbar->itemViews())
            EXPECT_GE(ColorContrastRatio(inkIn(host, frameInWindow(item), toolbarGround), toolbarGround), 4.5)
                << "the toolbar's item";
    }
}

// A 16-point square picture, opaque in its middle 8 points, of a colour that is no bar's ink.
Ref<UIImage> squarePicture() {
    std::vector<uint8_t> bytes(16 * 16 * 4, 0);
    for (uint32_t y = 4; y < 12; ++y)
        for (uint32_t x = 4; x < 12; ++x) {
            // ARGB32, native-endian words: opaque red, premultiplied.
            const uint32_t word = 0xffd02020u;
            std::memcpy(&bytes[(y * 16 + x) * 4], &word, 4);
        }
    return UIImage::imageWithCGImage(
        graphics::Image::create(16, 16, graphics::ImageFormat::ARGB32, 16 * 4, bytes.data(), bytes.size()));
}

TEST(UIBarDrawing, AnItemShowsItsPictureInItsInkAndItsTitleBeside) {
    for (const int32_t style : {0, 1}) {
        SCOPED_TRACE(style);
        HeadlessHost host({400, 60});
        Ref<UIToolbar> toolbar = make<UIToolbar>();
        toolbar->setFrame(RectMake(0, 0, 400, UIToolbar::kHeight));
        toolbar->setBarStyle(style);
        Ref<UIBarButtonItem> pictureOnly = make<UIBarButtonItem>(nullptr, UIBarButtonItem::StylePlain, nullptr);
        pictureOnly->setImage(squarePicture());
        // A bordered item shows its title beside its picture; a plain one with a title the picture alone.
        Ref<UIBarButtonItem> both =
            make<UIBarButtonItem>(String::literal(u"Insert"), UIBarButtonItem::StyleBordered, nullptr);
        both->setImage(squarePicture());
        Ref<UIBarButtonItem> plainNamed =
            make<UIBarButtonItem>(String::literal(u"Insert"), UIBarButtonItem::StylePlain, nullptr);
        plainNamed->setImage(squarePicture());
        toolbar->setItems(
            {pictureOnly, make<UIBarButtonItem>(UIBarButtonItem::SystemItemFixedSpace, nullptr), both, plainNamed});
        host.window()->addSubview(toolbar);
        host.runOnce();
        const std::vector<UIView*> views = toolbar->itemViews();
        ASSERT_EQ(views.size(), 3u);
        const graphics::Color ground = pixelColour(host, 399, 30);

        // The picture alone: its opaque middle drawn in the bar's ink, which reads on the ground
        // (the picture's own red would not be the bar's look), the rest of it the ground.
        const Rect alone = frameInWindow(views[0]);
        const Point middle{float(RectGetMidX(alone)), float(RectGetMidY(alone))};
        const graphics::Color drawn = pixelColour(host, middle.x, middle.y);
        EXPECT_GE(ColorContrastRatio(drawn, ground), 4.5);
        EXPECT_LE(drawn.red, drawn.green + 0.02) << "tinted, not the picture's red";
        EXPECT_LT(ColorContrastRatio(pixelColour(host, middle.x - 6, middle.y), ground), 1.1)
            << "outside the picture's opaque part";

        // Picture and title: wider by the title, the picture at its left and the title's ink after it.
        const Rect pair = frameInWindow(views[1]);
        EXPECT_GT(pair.size.width, alone.size.width + 20);
        const Rect titleArea = RectMake(pair.origin.x + 10 + 16 + 4, pair.origin.y, 30, pair.size.height);
        EXPECT_GE(ColorContrastRatio(inkIn(host, titleArea, ground), ground), 4.5) << "the title beside";
        EXPECT_EQ(frameInWindow(views[2]).size.width, alone.size.width) << "a plain item's picture alone";

        // A picture changed after the item was shown is drawn at once.
        pictureOnly->setImage(nullptr);
        host.runOnce();
        EXPECT_LT(ColorContrastRatio(pixelColour(host, middle.x, middle.y), ground), 1.1);
    }
}

TEST(UIBarDrawing, ASwitchStretchedWithItsCellKeepsItsSize) {
    HeadlessHost host({200, 100});
    host.window()->setBackgroundColor(UIColor::whiteColor());
    Ref<UISwitch> control = make<UISwitch>();
    control->setFrame(RectMake(20, 10, 79, 80));  // as a cell's flexible height leaves it
    control->setOn(true, false);
    host.window()->addSubview(control);
    host.runOnce();
    const graphics::Color white = graphics::Color::whiteColor();
    // The switch, 27 points tall, in the middle of its 80: nothing drawn above or below it.
    for (double y : {12.0, 30.0, 70.0, 88.0}) EXPECT_LT(ColorContrastRatio(pixelColour(host, 59, y), white), 1.05) << y;
    EXPECT_GT(ColorContrastRatio(pixelColour(host, 30, 50), white), 1.5) << "the track";
}

TEST(UIBarDrawing, ASelectedCellsOwnLabelsTurnLight) {
    HeadlessHost host({320, 100});
    Ref<UITableViewCell> cell = make<UITableViewCell>(UITableViewCell::CellStyleDefault, String::literal(u"row"));
    cell->setFrame(RectMake(0, 0, 320, 44));
    Ref<UILabel> name = make<UILabel>(RectMake(50, 4, 200, 20));
    name->setText(String::literal(u"Letter"));
    name->setTextColor(UIColor::blackColor());
    name->setBackgroundColor(UIColor::clearColor());
    cell->contentView()->addSubview(name);
    host.window()->addSubview(cell);
    cell->setSelected(true, false);
    host.runOnce();
    const graphics::Color ground = pixelColour(host, 300, 40);
    EXPECT_GE(ColorContrastRatio(inkIn(host, frameInWindow(name.get()), ground), ground), 4.5);
    cell->setSelected(false, false);
    host.runOnce();
    EXPECT_EQ(pixelColour(host, 300, 40).red, 1) << "white again";
    EXPECT_GE(ColorContrastRatio(inkIn(host, frameInWindow(name.get()), graphics::Color::whiteColor()),
                                 graphics::Color::whiteColor()),
              4.5);
}

}  // namespace
}  // namespace tsr
