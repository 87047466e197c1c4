// A small gallery of views (nested transforms, clipping, alpha, hidden views, shadows, borders and
// rounded corners) composed by the headless host, against the same scenes written as SVG and
// rendered by rsvg-convert (tests/fixtures/ui/gallery/NOTE), by SSIM over 7 × 7 windows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/UIKit.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/Files.h"
#include "tests/support/ImageSimilarity.h"

namespace tsr {
namespace {

// Scene descriptions held as plain values become live view trees, which the headless host composes
// on a white 160 × 120 window and which are compared as grey levels. Both tests draw on the same
// list of scenes. One scores each picture against a stored PNG named after the scene; the other
// needs no fixture, since it compares the host's picture after many small changes with the host's
// own first picture.
struct SceneView {
    Rect frame;
    uint32_t fill = 0;  // 0xRRGGBB; 0xffffffff: none
    std::vector<SceneView> children;
    Transform transform;
    double alpha = 1;
    bool clips = false;
    bool hidden = false;
    double borderWidth = 0;
    uint32_t borderColour = 0;
    double radius = 0;
    bool shadowed = false;
    Size shadowOffset;
    double shadowRadius = 0, shadowOpacity = 0;
};

// A colour uses only the low 24 bits, so this value cannot clash with one: white is 0x00ffffff.
constexpr uint32_t kNone = 0xffffffff;

// The top byte is ignored and the colour is opaque: 0xffcc00 gives 1, 0.8 and 0. kNone would come
// out as white, so callers must test for it first.
Ref<UIColor> colourOf(uint32_t rgb) {
    return UIColor::colorWithRedGreenBlueAlpha(((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0,
                                               (rgb & 255) / 255.0, 1);
}

// Builds the tree depth first. The frame goes in before the transform, so it is the rectangle as
// it stands unturned, and children are added in list order, so later ones lie over earlier ones.
Ref<UIView> build(const SceneView& s) {
    Ref<UIView> view = make<UIView>(s.frame);
    if (s.fill != kNone) view->setBackgroundColor(colourOf(s.fill));
    view->setTransform(s.transform);
    view->setAlpha(s.alpha);
    view->setClipsToBounds(s.clips);
    view->setHidden(s.hidden);
    CALayer* layer = view->layer();
    layer->borderWidth = s.borderWidth;
    layer->borderColor = colourOf(s.borderColour)->color();
    layer->cornerRadius = s.radius;
    if (s.shadowed) {
        layer->shadowOffset = s.shadowOffset;
        layer->shadowRadius = s.shadowRadius;
        layer->shadowOpacity = s.shadowOpacity;
    }
    for (const SceneView& child : s.children) view->addSubview(build(child));
    return view;
}

// Fills the matrix as a, b, c, d and no translation. For example, turned(0, 0.75) only shrinks to
// three quarters, and turned(45) has 0.707 in all four places, negative in the third.
Transform turned(double degrees, double scale = 1) {
    const double r = degrees * M_PI / 180;
    return {scale * std::cos(r), scale * std::sin(r), -scale * std::sin(r), scale * std::cos(r), 0, 0};
}

SceneView box(double x, double y, double w, double h, uint32_t fill, std::vector<SceneView> children = {}) {
    SceneView s;
    s.frame = RectMake(x, y, w, h);
    s.fill = fill;
    s.children = std::move(children);
    return s;
}

// The scenes of make_gallery.py, built as views.
std::vector<std::pair<std::string, SceneView>> gallery() {
    // Each name is also the stem of the reference PNG, so renaming a scene means renaming its
    // fixture.
    std::vector<std::pair<std::string, SceneView>> scenes;
    {
        // Braced lists copy their elements, so each view must be complete before it goes into its
        // parent; a transform set on grandchild after child is built would be lost.
        SceneView grandchild = box(20, 10, 20, 20, 0xcc0000);
        grandchild.transform = turned(45);
        SceneView child = box(10, 10, 60, 40, 0xffcc00, {grandchild});
        child.transform = turned(0, 0.75);
        SceneView parent = box(30, 20, 100, 80, 0x3366cc, {child});
        parent.transform = turned(20);
        scenes.push_back({"nested", parent});
    }
    {
        // The orange child runs from 30 to 90 in a parent 60 wide, so clipping cuts 30 off its
        // right and bottom. The second pair does not clip, and its child must show 20 beyond the
        // parent.
        SceneView clipping = box(10, 20, 60, 60, 0x2e8b57, {box(30, 30, 60, 60, 0xff8800)});
        clipping.clips = true;
        scenes.push_back({"clipping", box(0, 0, 160, 120, kNone,
                                          {clipping, box(90, 20, 40, 40, 0x2e8b57, {box(20, 20, 40, 40, 0xff8800)})})});
    }
    {
        // The squares overlap, and there fading the group as one gives another colour than fading
        // each square by itself. The black bar passes behind both faded views, so they blend with
        // black as well as white.
        SceneView group = box(20, 20, 90, 80, kNone, {box(0, 0, 60, 60, 0xff0000), box(30, 20, 60, 60, 0x0000ff)});
        group.alpha = 0.5;
        SceneView faint = box(120, 30, 30, 60, 0x00aa00);
        faint.alpha = 0.3;
        scenes.push_back({"alpha", box(0, 0, 160, 120, kNone, {box(0, 50, 160, 20, 0x000000), group, faint})});
    }
    {
        // White would stand out on the brown parent if the hidden child were drawn. The second
        // parent is hidden itself and must take its visible child with it.
        SceneView hiddenChild = box(10, 10, 40, 40, 0xffffff);
        hiddenChild.hidden = true;
        SceneView hiddenParent = box(90, 10, 60, 100, 0x884400, {box(10, 10, 40, 40, 0x00ccff)});
        hiddenParent.hidden = true;
        scenes.push_back({"hidden", box(0, 0, 160, 120, kNone,
                                        {box(10, 10, 60, 100, 0x884400, {hiddenChild, box(10, 60, 40, 30, 0x00ccff)}),
                                         hiddenParent})});
    }
    {
        SceneView shadowed = box(20, 20, 50, 50, 0xcc3333);
        shadowed.shadowed = true;
        shadowed.shadowOffset = {4, 6};
        shadowed.shadowRadius = 6;
        shadowed.shadowOpacity = 0.6;
        // The child sticks out 10 to the left, 20 to the right and 10 below, so it reaches the two
        // lower rounded corners and must be cut along their curve.
        SceneView rounded = box(90, 25, 50, 70, 0xffffff, {box(-10, 40, 80, 40, 0x66aa22)});
        rounded.borderWidth = 3;
        rounded.borderColour = 0x003366;
        rounded.radius = 12;
        rounded.clips = true;
        scenes.push_back({"shadow", box(0, 0, 160, 120, kNone, {shadowed, rounded})});
    }
    return scenes;
}

TEST(UIGallery, ScenesComposedByTheHostMatchAnIndependentRenderer) {
    for (const auto& [name, scene] : gallery()) {
        SCOPED_TRACE(name);
        const std::vector<double> reference =
            testing::GreyOfPNGFile(testing::FixturePath("ui/gallery/" + name + ".png"));
        // The comparison below is told 160 × 120, so a picture of another size must stop the test
        // here.
        ASSERT_EQ(reference.size(), size_t(160 * 120));
        HeadlessHost host({160, 120});
        host.window()->setBackgroundColor(UIColor::whiteColor());
        host.window()->addSubview(build(scene));
        host.runOnce();
        const std::vector<double> drawn = testing::GreyOfImage(*host.image());
        const double similarity = testing::StructuralSimilarity(drawn, reference, 160, 120);
        RecordProperty("ssim_" + name, std::to_string(similarity));
        EXPECT_GE(similarity, 0.98);
    }
}

// The same scene drawn whole and drawn piece by piece as its views change back and forth gives
// the same picture: damage covers everything a change touches. A stale region would be tens of
// levels off; the only differences allowed are the few levels by which Cairo's coverage of an
// antialiased edge differs when a clip (the damage rectangle) crosses it (7 at most here).
TEST(UIGallery, RecomposingOnlyTheDamageGivesTheWholePicture) {
    for (const auto& [name, scene] : gallery()) {
        SCOPED_TRACE(name);
        HeadlessHost host({160, 120});
        host.window()->setBackgroundColor(UIColor::whiteColor());
        Ref<UIView> root = build(scene);
        host.window()->addSubview(root);
        host.runOnce();
        const std::vector<double> whole = testing::GreyOfImage(*host.image());
        // Every view moved away, turned and faded, then put back, one turn each way.
        std::vector<UIView*> all;
        std::function<void(UIView*)> collect = [&](UIView* v) {
            all.push_back(v);
            for (const Ref<UIView>& child : v->subviews()) collect(child.get());
        };
        collect(root.get());
        // Parents come before their children, and hidden views are changed too.
        for (UIView* v : all) {
            const Point centre = v->center();
            const Transform t = v->transform();
            const double alpha = v->alpha();
            // The centre is saved and not the frame, which for a transformed view is only its
            // bounding box in UIKit.
            v->setCenter({centre.x + 13, centre.y - 7});
            v->setTransform(t.concat(Transform::rotation(0.3)));
            v->setAlpha(alpha / 2);
            // The changed state has to be composed before it is undone; otherwise the two changes
            // would cancel out and no damage would be drawn.
            host.runOnce();
            v->setCenter(centre);
            v->setTransform(t);
            v->setAlpha(alpha);
            host.runOnce();
        }
        const std::vector<double> pieced = testing::GreyOfImage(*host.image());
        ASSERT_EQ(pieced.size(), whole.size());
        size_t worst = 0;
        for (size_t i = 0; i < whole.size(); ++i)
            if (std::fabs(pieced[i] - whole[i]) > std::fabs(pieced[worst] - whole[worst])) worst = i;
        // Pixels lie row by row, 160 to a row: index 5000 is reported as (40, 31).
        EXPECT_LE(std::fabs(pieced[worst] - whole[worst]), 10) << "at (" << worst % 160 << ", " << worst / 160 << ")";
    }
}

}  // namespace
}  // namespace tsr
