// The table style chooser: the 24 presets' fields, the miniatures' drawing (plain, banded, with a
// footer, an uneven height and crafted counts), the strip's layout and pages, and on the headless
// tablet a tap on a miniature handing over its preset's own properties.
#include <gtest/gtest.h>

#include <vector>

#include "Classes/UI/Choosers/TableChooserView.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/Choosers/ChooserRecording.h"

namespace tsr {
namespace {

using graphics::RecordedOperation;

TEST(TableProperties, TheTwentyFourPresets) {
    struct Layout {
        int32_t headerRows, headerColumns, normalRows, footerRows;
    };
    const Layout layouts[] = {{1, 1, 3, 0}, {1, 0, 3, 0}, {0, 0, 4, 0}, {1, 1, 3, 1}};
    // Each scheme's first preset: banded, row, alternate, header row, header column, footer, line.
    struct Scheme {
        bool banded;
        uint32_t colours[6];
        uint32_t line;
    };
    const Scheme schemes[] = {
        {false, {0xFFFFFFFF, 0xC4C4C4FF, 0xA0A0A0FF, 0xDCDCDCFF, 0xA0A0A0FF}, 0x606060FF},
        {true, {0xFFFFFFFF, 0xC4C4C4FF, 0x808080FF, 0x606060FF, 0x808080FF}, 0x606060FF},
        {true, {0xFFFFFFFF, 0xDCDCDCFF, 0x000080FF, 0x408040FF, 0x000080FF}, 0xFFFFFFFF},
        {true, {0xFFFFFFFF, 0xDCDCFFFF, 0x000080FF, 0x000080FF, 0x000080FF}, 0x808080FF},
        {true, {0xFFFFFFFF, 0xDCFFDCFF, 0x408040FF, 0x008000FF, 0x408040FF}, 0xC4C4C4FF},
        {true, {0xFFFFFFFF, 0xC4C4C4FF, 0xFF8000FF, 0xFF8000FF, 0xFFFFFFFF}, 0x808080FF},
    };
    for (int32_t i = 0; i < kTablePropertiesPresetCount; ++i) {
        SCOPED_TRACE(i + 1);
        Ref<TableProperties> p = NewTablePropertiesPreset(i);
        ASSERT_TRUE(p);
        const Layout& l = layouts[i % 4];
        EXPECT_EQ(p->numberOfHeaderRows, l.headerRows);
        EXPECT_EQ(p->numberOfHeaderColumns, l.headerColumns);
        EXPECT_EQ(p->numberOfNormalRows, l.normalRows);
        EXPECT_EQ(p->numberOfNormalColumns, 3);
        EXPECT_EQ(p->numberOfFooterRows, l.footerRows);
        EXPECT_EQ(p->lineThickness, 1);
        EXPECT_EQ(p->headerRowProperties->characterStyle()->mask(), 0x21);
        EXPECT_TRUE(p->headerRowProperties->characterStyle()->bold());
        EXPECT_EQ(p->headerRowProperties->characterStyle()->color(), 0xFFFFFFFFu);
        EXPECT_EQ(p->bodyRowProperties->characterStyle()->mask(), 0);
        EXPECT_EQ(p->footerRowProperties->characterStyle()->mask(), 0);
        if (i % 4 == 0) {
            const Scheme& s = schemes[i / 4];
            EXPECT_EQ(p->alternatingRowColors, s.banded);
            const uint32_t got[] = {p->rowColor, p->rowColorAlternate, p->headerRowColor, p->headerColumnColor,
                                    p->footerColor};
            for (int c = 0; c < 5; ++c) EXPECT_EQ(got[c], s.colours[c]) << c;
            EXPECT_EQ(p->lineColor, s.line);
        }
    }
    // The schemes' odd ones out.
    EXPECT_EQ(NewTablePropertiesPreset(10)->rowColor, 0xDCDCDCFFu);
    EXPECT_EQ(NewTablePropertiesPreset(13)->headerColumnColor, 0x408040FFu);
    EXPECT_EQ(NewTablePropertiesPreset(15)->footerColor, 0x0000FFFFu);
    EXPECT_FALSE(NewTablePropertiesPreset(24));
    EXPECT_FALSE(NewTablePropertiesPreset(-1));
}

TEST(TableProperties, CopyingMergesTheTextStyles) {
    Ref<TableProperties> target = make<TableProperties>();
    target->bodyRowProperties->characterStyle()->setItalic(true);
    target->bodyRowProperties->characterStyle()->setMask(kStyleChangeItalic);
    Ref<TableProperties> preset = NewTablePropertiesPreset(7);
    preset->bodyRowProperties->setAlignment(2);
    target->fromTableProperties(preset.get());
    EXPECT_EQ(target->numberOfFooterRows, 1);
    EXPECT_EQ(target->lineColor, 0x606060FFu);
    EXPECT_EQ(target->headerRowProperties->characterStyle()->mask(), 0x21);
    // The light model's merge takes the attributes the other's mask sets and then its mask as it
    // stands: nothing set, so the italic value stays and the mask is the preset's.
    EXPECT_TRUE(target->bodyRowProperties->characterStyle()->italic());
    EXPECT_EQ(target->bodyRowProperties->characterStyle()->mask(), 0);
    EXPECT_EQ(target->bodyRowProperties->alignment(), 2);
}

struct Miniature {
    std::vector<std::pair<Rect, uint32_t>> fills;
    std::vector<Rect> lines;  // the grid lines (zero width or height)
};

Miniature drawMiniature(TableProperties* properties, double width, double height) {
    Ref<ExampleTable> example = make<ExampleTable>();
    example->setFrame(RectMake(0, 0, width, height));
    example->setTableProperties(Ref<TableProperties>(properties));
    testing::ChooserRecording recording(height);
    example->drawRect(example->bounds(), recording.context.get());
    Miniature m;
    for (const auto* op : recording.of(RecordedOperation::Kind::Fill))
        m.fills.emplace_back(recording.userBounds(*op), testing::PackedOf(op->color));
    for (const auto* op : recording.of(RecordedOperation::Kind::Stroke)) {
        const Rect r = recording.userBounds(*op);
        if (r.size.width == 0 || r.size.height == 0) m.lines.push_back(r);
    }
    return m;
}

TEST(ExampleTable, APlainPresetBandedOneAndAFooter) {
    // 130 x 86: inset 122 x 78. Preset 3: four rows of 19 (the last 21), three columns of 40.
    const Miniature plain = drawMiniature(NewTablePropertiesPreset(2).get(), 130, 86);
    ASSERT_EQ(plain.fills.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(plain.fills[i].second, 0xFFFFFFFFu) << i;
        EXPECT_EQ(plain.fills[i].first, RectMake(4, 4 + 19.0 * double(i), 122, i == 3 ? 21 : 19)) << i;
    }
    ASSERT_EQ(plain.lines.size(), 3u + 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(plain.lines[i], RectMake(4, 4 + 19.0 * double(i + 1), 122, 0)) << i;
    for (size_t j = 0; j < 3; ++j) EXPECT_EQ(plain.lines[3 + j], RectMake(4 + 40.0 * double(j), 4, 0, 77)) << j;

    // Preset 5: the header column band over the body rows only, the body rows white, grey, white.
    const Miniature banded = drawMiniature(NewTablePropertiesPreset(4).get(), 130, 86);
    ASSERT_EQ(banded.fills.size(), 1u + 4u);
    EXPECT_EQ(banded.fills[0], (std::pair{RectMake(4, 4 + 19 + 0.5, 30, 3 * 19), 0x606060FFu}));
    EXPECT_EQ(banded.fills[1].second, 0x808080FFu);  // the header row
    EXPECT_EQ(banded.fills[2], (std::pair{RectMake(34, 23, 92, 19), 0xFFFFFFFFu}));
    EXPECT_EQ(banded.fills[3].second, 0xC4C4C4FFu);
    EXPECT_EQ(banded.fills[4], (std::pair{RectMake(34, 61, 92, 21), 0xFFFFFFFFu}));

    // Preset 4: the footer row across the whole width, header column included.
    const Miniature footer = drawMiniature(NewTablePropertiesPreset(3).get(), 130, 86);
    ASSERT_EQ(footer.fills.size(), 1u + 5u);
    EXPECT_EQ(footer.fills.back().first.origin.x, 4);
    EXPECT_EQ(footer.fills.back().first.size.width, 122);
    EXPECT_EQ(footer.fills.back().second, 0xA0A0A0FFu);
}

TEST(ExampleTable, CountsPastThePresetsAreHeldAndEmptyTablesDrawNothing) {
    Ref<TableProperties> crafted = make<TableProperties>();
    crafted->numberOfNormalRows = 1000000000;
    crafted->numberOfNormalColumns = 2000000000;
    crafted->rowColor = 0xFFFFFFFF;
    const Miniature huge = drawMiniature(crafted.get(), 400, 400);
    EXPECT_EQ(huge.fills.size(), 64u);
    Ref<TableProperties> empty = make<TableProperties>();
    empty->numberOfNormalColumns = 3;
    EXPECT_TRUE(drawMiniature(empty.get(), 130, 86).fills.empty());
    EXPECT_TRUE(drawMiniature(empty.get(), 130, 86).lines.empty());
}

struct TableListener : PageableTableChooserViewDelegate {
    std::vector<TableProperties*> chosen;
    void tableWasSelected(TableProperties* properties) override { chosen.push_back(properties); }
};

TEST(PageableTableChooserView, StripPagesAndTaps) {
    HeadlessHost host;
    Ref<PageableTableChooserView> outer = make<PageableTableChooserView>();
    outer->setFrame(RectMake(50, 50, 320, 272));
    TableListener listener;
    outer->setDelegate(&listener);
    host.window()->addSubview(outer);
    host.runUntilIdle();
    host.advance(1);
    TableChooserView* strip = outer->chooserView();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetContentSize(), (Size{1920, 232}));
    EXPECT_EQ(strip->contentSize(), (Size{1920, 232}));
    EXPECT_EQ(outer->pageControl()->numberOfPages(), 6);
    ASSERT_EQ(strip->subviews().size(), 24u);
    EXPECT_EQ(strip->subviews()[5]->frame(), RectMake(320 + 20 + 150, 20, 130, 86));
    EXPECT_EQ(strip->subviews()[7]->frame(), RectMake(320 + 20 + 150, 126, 130, 86));

    outer->pageControl()->setCurrentPage(3);
    outer->pageControl()->sendActionsForControlEvents(UIControlEventValueChanged);
    host.advance(1);
    EXPECT_EQ(strip->contentOffset().x, 960);
    for (int32_t index : {12, 15}) {
        auto* example = static_cast<ExampleTable*>(strip->subviews()[size_t(index)].get());
        const Rect f = example->frame();
        host.advance(1);
        host.tap(strip->convertPointToView({f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2}, nullptr));
        ASSERT_FALSE(listener.chosen.empty());
        EXPECT_EQ(listener.chosen.back(), example->tableProperties()) << "the preset's own object";
    }
    EXPECT_EQ(listener.chosen.size(), 2u);
    outer->removeFromSuperview();
}

}  // namespace
}  // namespace tsr
