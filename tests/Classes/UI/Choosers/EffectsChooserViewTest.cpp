// The Effects page: the percentage shown for an object's opacity, every slider movement reported
// with the label already showing it, the row that cannot be selected, and one slider however
// often the cell is asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/UI/Choosers/EffectsChooserView.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr {
namespace {

struct OpacityLog : EffectsViewDelegate {
    std::vector<std::pair<float, std::string>> seen;  // the value and the label at that moment
    void TransparencyChanged(float value, EffectsChooserView* chooser) override {
        seen.emplace_back(value, chooser->label()->text()->toUTF8());
    }
};

TEST(EffectsChooserView, TheLabelShowsTheOpacityTruncatedToAWholePercent) {
    struct Case {
        double opacity;
        const char* label;
    };
    const Case cases[] = {{1.0, "100%"}, {0.0, "0%"}, {0.505, "50%"}, {0.999, "99%"}, {0.4, "40%"}};
    for (const Case& c : cases) {
        Ref<QuilletRectangle> shape = make<QuilletRectangle>(nullptr);
        shape->GetFillStyle()->SetOpacity_(c.opacity);
        Ref<EffectsChooserView> effects = make<EffectsChooserView>();
        effects->SetTessaryGraphicObjectBase(shape.get());
        EXPECT_EQ(effects->label()->text()->toUTF8(), c.label) << c.opacity;
        EXPECT_FLOAT_EQ(float(effects->slider()->value()), float(c.opacity));
        EXPECT_EQ(effects->slider()->minimumValue(), 0.0);
        EXPECT_EQ(effects->slider()->maximumValue(), 1.0);
    }
}

TEST(EffectsChooserView, DraggingReportsEveryValueWithTheLabelAlreadyUpdated) {
    Ref<QuilletRectangle> shape = make<QuilletRectangle>(nullptr);
    shape->GetFillStyle()->SetOpacity_(1.0);
    Ref<EffectsChooserView> effects = make<EffectsChooserView>(RectMake(0, 0, 320, 460), UITableView::StylePlain);
    OpacityLog log;
    effects->setViewDelegate(&log);
    effects->SetTessaryGraphicObjectBase(shape.get());
    HeadlessHost host;
    host.window()->addSubview(effects);
    host.runUntilIdle();
    tsr::UISlider* slider = effects->slider();
    ASSERT_TRUE(slider->window()) << "the slider stands in the row";
    EXPECT_EQ(effects->tableViewTitleForHeaderInSection(effects.get(), 0)->toUTF8(), "Opacity");
    const Rect thumb = slider->thumbRect();
    const Point from = slider->convertPointToView({thumb.origin.x + 11, thumb.origin.y + 11}, nullptr);
    const Point to = slider->convertPointToView({slider->bounds().size.width / 2, thumb.origin.y + 11}, nullptr);
    host.drag(from, to, 8, 0.3);
    ASSERT_GE(log.seen.size(), 3u);
    float last = 2;
    for (const auto& [value, label] : log.seen) {
        EXPECT_LT(value, last) << "moving down";
        last = value;
        EXPECT_EQ(label, std::to_string(int(value * 100)) + "%");
    }
    EXPECT_NEAR(log.seen.back().first, 0.5, 0.05);
    EXPECT_EQ(shape->GetFillStyle()->GetOpacity(), 1.0) << "the page reports; the listener applies";
    effects->removeFromSuperview();
}

TEST(EffectsChooserView, TheRowCannotBeSelectedAndKeepsOneSlider) {
    Ref<EffectsChooserView> effects = make<EffectsChooserView>(RectMake(0, 0, 320, 460), UITableView::StylePlain);
    effects->layoutIfNeeded();
    EXPECT_EQ(effects->tableViewWillSelectRowAtIndexPath(effects.get(), {0, 0}), std::nullopt);
    effects->tapRowAtIndexPath({0, 0});
    EXPECT_EQ(effects->indexPathForSelectedRow(), std::nullopt);
    Ref<UITableViewCell> first = effects->tableViewCellForRowAtIndexPath(effects.get(), {0, 0});
    Ref<UITableViewCell> again = effects->tableViewCellForRowAtIndexPath(effects.get(), {0, 0});
    for (UITableViewCell* cell : {first.get(), again.get()}) {
        int sliders = 0, labels = 0;
        for (const Ref<UIView>& child : cell->contentView()->subviews()) {
            sliders += child.get() == effects->slider();
            labels += child.get() == effects->label();
        }
        EXPECT_LE(sliders, 1);
        EXPECT_LE(labels, 1);
    }
    EXPECT_EQ(effects->slider()->superview(), effects->label()->superview());
}

}  // namespace
}  // namespace tsr
