#include "Classes/UI/Choosers/TableChooserView.h"

#include <algorithm>
#include <cmath>

#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/foundation/DrawingFunctions.h"
#include "platform/foundation/StringTable.h"

namespace tsr {

namespace {

constexpr int32_t kExamplesPerPage = 4;

int32_t miniatureCount(int32_t count) { return std::clamp(count, 0, kTablePropertiesMostMiniatureCells); }

}  // namespace

ExampleTable::ExampleTable() : m_tableProperties(make<TableProperties>()) {
    setBackgroundColor(UIColor::clearColor());
    m_tableProperties->lineColor = 0xC0C0C0A0;
}

Ref<ExampleTable> ExampleTable::copy() const {
    Ref<ExampleTable> made = make<ExampleTable>();
    made->m_tableProperties->fromTableProperties(m_tableProperties.get());
    return made;
}

void ExampleTable::drawRect(const Rect& R, graphics::Context* context) {
    UIView::drawRect(R, context);
    if (!context || !m_tableProperties) return;
    const TableProperties& P = *m_tableProperties;
    const int32_t headerRows = miniatureCount(P.numberOfHeaderRows), footerRows = miniatureCount(P.numberOfFooterRows);
    const int32_t normalRows = miniatureCount(P.numberOfNormalRows);
    const int32_t headerColumns = miniatureCount(P.numberOfHeaderColumns);
    const int32_t n = normalRows + headerRows + footerRows, m = headerColumns + miniatureCount(P.numberOfNormalColumns);
    if (n < 1 || m < 1) return;
    const Rect r{{R.origin.x + 4, R.origin.y + 4}, {R.size.width - 8, R.size.height - 8}};
    context->saveGState();
    const graphics::Color rowColour = CGColorFromRGBA(P.rowColor),
                          alternateColour = CGColorFromRGBA(P.rowColorAlternate);
    context->setShouldAntialias(false);

    context->setStrokeColor(graphics::Color::blackColor());
    context->setShadowWithColor({0, 0}, 4, graphics::Color::grey(1.0 / 3, 1));
    context->strokeRect(Rect{r.origin, {r.size.width - 1, r.size.height}});
    context->setShadowWithColor({0, 0}, 0, graphics::Color::grey(0, 0));

    SetStrokeColorRGBA(context, P.lineColor);
    context->setLineWidth(P.lineThickness);
    const double h = std::trunc(r.size.height / n), w = std::trunc(r.size.width / m);
    if (headerColumns >= 1) {
        SetFillColorRGBA(context, P.headerColumnColor);
        context->fillRect(Rect{{r.origin.x, r.origin.y + headerRows * h + 0.5}, {headerColumns * w, normalRows * h}});
    }
    double y = std::trunc(r.origin.y);
    graphics::Color current = rowColour;
    bool onAlternate = false;
    for (int32_t i = 0; i < n; ++i) {
        if (i < headerRows) {
            SetFillColorRGBA(context, P.headerRowColor);
            context->fillRect(Rect{{r.origin.x, y}, {r.size.width, h}});
            current = rowColour;
            onAlternate = false;
        } else {
            const bool footer = i >= n - footerRows;
            if (footer) current = CGColorFromRGBA(P.footerColor);
            const double rowHeight = i == n - 1 ? std::trunc(r.origin.y + r.size.height - y) : h;
            context->setFillColor(current);
            if (footer) context->fillRect(Rect{{r.origin.x, y}, {r.size.width, rowHeight}});
            else
                context->fillRect(
                    Rect{{r.origin.x + headerColumns * w, y}, {r.size.width - headerColumns * w, rowHeight}});
            if (!footer && P.alternatingRowColors) {
                onAlternate = !onAlternate;
                current = onAlternate ? alternateColour : rowColour;
            }
        }
        if (i > 0) {
            context->moveToPoint(r.origin.x, y);
            context->addLineToPoint(r.origin.x + r.size.width, y);
            context->strokePath();
        }
        y += h;
    }
    double x = std::trunc(r.origin.x);
    for (int32_t j = 0; j < m; ++j) {
        context->moveToPoint(x, r.origin.y);
        context->addLineToPoint(x, r.origin.y + r.size.height - 1);
        context->strokePath();
        x += w;
    }
    context->setLineWidth(1);
    context->setStrokeColor(graphics::Color::blackColor());
    context->strokeRect(Rect{r.origin, {r.size.width - 1, r.size.height}});
    context->setShouldAntialias(true);
    context->restoreGState();
}

void ExampleTable::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    UIView::touchesEnded(touches, event);
    if (m_delegate) m_delegate->exampleTableWasSelected(this);
}

TableChooserView::TableChooserView() : BaseChooserView(Rect{}) {
    m_bNeedsLayout = true;
    for (int32_t i = 0; i < kTablePropertiesPresetCount; ++i) {
        Ref<ExampleTable> example = make<ExampleTable>();
        example->setTableProperties(NewTablePropertiesPreset(i));
        example->setDelegate(this);
        // A miniature shows no words: named by its place among the styles.
        std::u16string words(stringtable::Lookup(u"Table style %@").value_or(u"%@"));
        if (const size_t at = words.find(u"%@"); at != std::u16string::npos) {
            const std::string number = std::to_string(i + 1);
            words.replace(at, 2, std::u16string(number.begin(), number.end()));
        }
        example->setAccessibilityLabel(String::create(std::move(words)));
        addSubview(example);
    }
}

TableChooserView::~TableChooserView() {
    m_viewDelegate = nullptr;
    for (const Ref<UIView>& child : subviews())
        if (auto* example = dynamic_cast<ExampleTable*>(child.get())) example->setDelegate(nullptr);
}

Rect TableChooserView::FrameOfExample(int32_t index, double width) {
    const int32_t tw = int32_t((width - 60) / 2), th = 2 * tw / 3;
    const int32_t page = index / kExamplesPerPage, q = index % kExamplesPerPage;
    const int32_t c = q % 2, r = q / 2;
    return Rect{{page * width + 20 + c * (tw + 20), double(20 + r * (th + 20))}, {double(tw), double(th)}};
}

Size TableChooserView::GetContentSize() const {
    const double width = frame().size.width;
    const int32_t th = 2 * int32_t((width - 60) / 2) / 3;
    const int32_t count = int32_t(subviews().size());
    const int32_t pages = (count + kExamplesPerPage - 1) / kExamplesPerPage;
    return {pages * width, double(2 * th + 60)};
}

void TableChooserView::layoutSubviews() {
    BaseChooserView::layoutSubviews();
    if (!m_bNeedsLayout) return;
    m_bNeedsLayout = false;
    const double width = frame().size.width;
    const auto& examples = subviews();
    for (size_t k = 0; k < examples.size(); ++k) {
        const Rect final = FrameOfExample(int32_t(k), width);
        examples[k]->setFrame(
            Rect{{final.origin.x + double(int32_t(final.size.width) / 2), final.origin.y}, {1, final.size.height}});
    }
    // The miniatures grow out of their centre lines.
    UIView::animateWithDuration(0.2, [&] {
        for (size_t k = 0; k < examples.size(); ++k) examples[k]->setFrame(FrameOfExample(int32_t(k), width));
    });
    const Size content = GetContentSize();
    if (m_viewDelegate) m_viewDelegate->tableChooserViewContentSizeDidChange(content);
    setContentSize(content);
}

void TableChooserView::exampleTableWasSelected(ExampleTable* example) {
    if (example && m_viewDelegate) m_viewDelegate->tableWasSelected(example->tableProperties());
}

namespace {

Ref<TableChooserView> makeTableStrip(UIView* owner, TableChooserViewDelegate* listener, UIScrollViewDelegate* scroll) {
    Ref<TableChooserView> chooser = make<TableChooserView>();
    chooser->setAutoresizesSubviews(true);
    chooser->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    chooser->setTag(kTableChooserViewTag);
    chooser->setViewDelegate(listener);
    if (scroll) chooser->setDelegate(scroll);
    owner->addSubview(chooser);
    return chooser;
}

TableChooserView* tableStripOf(const UIView* owner) {
    for (const Ref<UIView>& child : owner->subviews())
        if (child->tag() == kTableChooserViewTag)
            if (auto* chooser = dynamic_cast<TableChooserView*>(child.get())) return chooser;
    return nullptr;
}

}  // namespace

PageableTableChooserView::PageableTableChooserView() {
    setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.9, 0.9, 0.93, 1));
    Ref<TableChooserView> chooser = makeTableStrip(this, this, this);
    if (IsIOS7OrLater() && IsIPhone()) chooser->setContentInset(UIEdgeInsets{64, 0, 0, 0});
}

TableChooserView* PageableTableChooserView::chooserView() const { return tableStripOf(this); }

void PageableTableChooserView::layoutSubviews() {
    PageableChooserView::layoutSubviews();
    placeContentAboveIndicator(chooserView());
}

void PageableTableChooserView::pageChanged(tsr::UIPageControl* indicator) {
    scrollContentToPage(chooserView(), indicator);
}

void PageableTableChooserView::tableChooserViewContentSizeDidChange(Size size) {
    setPageCountForContentWidth(size.width);
}

void PageableTableChooserView::tableWasSelected(TableProperties* properties) {
    if (m_delegate) m_delegate->tableWasSelected(properties);
}

TableStyleChooserView::TableStyleChooserView() {
    setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.9, 0.9, 0.93, 1));
    makeTableStrip(this, this, nullptr);
}

TableChooserView* TableStyleChooserView::chooserView() const { return tableStripOf(this); }

void TableStyleChooserView::layoutSubviews() {
    const Size own = frame().size;
    if (TableChooserView* chooser = chooserView())
        chooser->setFrame(Rect{{0, 0}, {own.width, own.height - kPageableChooserIndicatorHeight}});
}

void TableStyleChooserView::tableWasSelected(TableProperties* properties) {
    if (m_viewDelegate) m_viewDelegate->tableWasSelected(properties);
}

}  // namespace tsr
