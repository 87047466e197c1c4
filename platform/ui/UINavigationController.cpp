/*
 * Draws and runs the navigation bar, the toolbar and the controller that keeps a stack of screens
 * under them. A change to the stack goes through transition, which hands the stack's navigation
 * items and the top screen's toolbar items to the bars, then swaps or slides the views in the
 * content area. Each bar turns its items into views and places them at layout, and the item views
 * look up their superviews for the ground and tint to draw with. The stack is changed before
 * transition runs, so the screen being left has to be passed in.
 */
#include "platform/ui/UINavigationController.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/DrawingContext.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

namespace {

// Sizing in sizeThatFits and drawing in drawRect share these item metrics; a value changed in only
// one of the two would put titles and pictures off centre or cut them off.
constexpr double kBarMargin = 6;
constexpr double kBarItemGap = 8;
constexpr double kBarItemHeight = 30;
constexpr double kBarItemPadding = 10;
constexpr double kBarBackArrow = 10;
constexpr float kBarTitleSize = 20;
constexpr float kBarItemFontSize = 12;
constexpr double kBarImageSide = 28;
constexpr double kBarImageGap = 4;
constexpr double kBarImagePadding = 2;

// The relative luminance of a colour's red, green and blue as sRGB, 0 (black) to 1 (white).
double RelativeLuminanceOf(const graphics::Color& c) {
    // Undoes the sRGB transfer curve, since the weights below hold only for linear light. A
    // channel of 0.11 comes to about 0.012, and one of 0.96 to about 0.91. The clamp keeps
    // out-of-range channels from giving a result outside 0 to 1.
    const auto linear = [](double v) {
        v = std::clamp(v, 0.0, 1.0);
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

// The image's coverage as an image mask, so that a bar paints a picture in its ink.
Ref<graphics::Image> alphaMaskOf(const graphics::Image& image) {
    const uint32_t w = image.width(), h = image.height();
    // Widened before multiplying, so that a large picture's byte count is not worked out in 32
    // bits.
    std::vector<uint8_t> bytes(size_t(w) * h);
    uint8_t rgba[4];
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            image.pixelAt(x, y, rgba);
            // Only the fourth byte, the alpha, is kept. The picture's own colours are dropped, and
            // opaque areas come out as solid ink.
            bytes[size_t(y) * w + x] = rgba[3];
        }
    return graphics::Image::create(w, h, graphics::ImageFormat::A8, w, bytes.data(), bytes.size());
}

bool isSpace(const UIBarButtonItem* item) {
    return item->systemItem() == UIBarButtonItem::SystemItemFlexibleSpace ||
           item->systemItem() == UIBarButtonItem::SystemItemFixedSpace;
}

// Gives null for a space, which takes room but has no view: the toolbar keeps that null in its
// list, while the navigation bar leaves it out. A custom view is handed back with the frame it
// already has; any other item gets a view sized to its content.
Ref<UIView> makeBarItemView(const Ref<UIBarButtonItem>& item) {
    if (isSpace(item.get())) return nullptr;
    if (item->customView()) return Ref<UIView>(item->customView());
    Ref<UIBarButtonItemView> view = make<UIBarButtonItemView>(item);
    view->setFrame({{0, 0}, view->sizeThatFits({})});
    return view;
}

}  // namespace

// A bar's ground: its colour, a little lighter at the top, with a hairline at its foot (a toolbar's
// at its top) that parts it from the content without a band of its own.
void DrawBarGround(graphics::Context* context, const Rect& b, const graphics::Color& ground, bool lineAtTop) {
    context->saveGState();
    const double steps = 4;
    for (int i = 0; i < int(steps); ++i) {
        // The lift falls 0.04, 0.03, 0.02, 0.01 from the top band to the bottom one, each a share
        // of the way from the ground to white.
        const double lift = 0.04 * (1 - i / steps);
        context->setFillColor(graphics::Color::rgb(ground.red + (1 - ground.red) * lift,
                                                   ground.green + (1 - ground.green) * lift,
                                                   ground.blue + (1 - ground.blue) * lift, 1));
        // Band heights are rounded up so that no gap shows between bands. In a bar 42 high the
        // bands start at 0, 10.5, 21 and 31.5 and are 11 high, each painting over the last half
        // point of the one above.
        context->fillRect(RectMake(b.origin.x, b.origin.y + b.size.height * i / steps, b.size.width,
                                   std::ceil(b.size.height / steps)));
    }
    // A light ground gets a grey line, a dark one a black line. It is painted after the bands,
    // which would otherwise cover it.
    const double line = RelativeLuminanceOf(ground) > 0.5 ? 0.72 : 0;
    context->setFillColor(graphics::Color::rgb(line, line, line, 1));
    context->fillRect(RectMake(b.origin.x, lineAtTop ? b.origin.y : RectGetMaxY(b) - 1, b.size.width, 1));
    context->restoreGState();
}

// Styles 1 and 2 are dark; any other number, negative ones included, counts as light.
bool BarStyleIsDark(int32_t barStyle) { return barStyle == 1 || barStyle == 2; }

graphics::Color BarGroundForStyle(int32_t barStyle) {
    return BarStyleIsDark(barStyle) ? graphics::Color::rgb(0.11, 0.11, 0.12, 1)
                                    : graphics::Color::rgb(0.96, 0.96, 0.97, 1);
}

// Finds the ground a view is really seen against, by walking up from the view itself to the
// nearest bar that paints one. Outside any bar the answer is the light ground of style 0.
graphics::Color BarGroundUnder(const UIView* view) {
    for (const UIView* v = view; v; v = v->superview()) {
        if (auto* bar = dynamic_cast<const UINavigationBar*>(v)) return BarGroundForStyle(bar->barStyle());
        if (auto* bar = dynamic_cast<const UIToolbar*>(v)) {
            // Such a toolbar paints no ground of its own, so the search goes on to the bar around
            // it. Stopping here could pick ink for the wrong ground.
            if (bar->showsBarBeneath()) continue;
            return BarGroundForStyle(bar->barStyle());
        }
    }
    return BarGroundForStyle(0);
}

// Runs from 1 for equal luminances to 21 for black on white (1.05 / 0.05). The order of the two
// colours does not matter.
double ColorContrastRatio(const graphics::Color& a, const graphics::Color& b) {
    const double la = RelativeLuminanceOf(a), lb = RelativeLuminanceOf(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

graphics::Color ReadableInkOn(const graphics::Color& wanted, const graphics::Color& ground) {
    graphics::Color opaque = wanted;
    opaque.alpha = 1;
    if (ColorContrastRatio(opaque, ground) >= 4.5) return opaque;
    const graphics::Color black = graphics::Color::rgb(0, 0, 0, 1), white = graphics::Color::whiteColor();
    return ColorContrastRatio(black, ground) >= ColorContrastRatio(white, ground) ? black : white;
}

// The nearest tint wins, beginning with the view's own, so a tint set on a bar reaches its items
// unless something between them sets another.
graphics::Color BarTintOf(const UIView* view) {
    for (const UIView* v = view; v; v = v->superview())
        if (v->tintColor()) return v->tintColor()->color();
    return UIColor::darkTintColor()->color();
}

// Null means the item has no standard wording, and its view then has no title unless the item
// brings one.
const char16_t* UIBarButtonSystemItemTitle(UIBarButtonItem::SystemItem item) {
    switch (item) {
        case UIBarButtonItem::SystemItemDone: return u"Done";
        case UIBarButtonItem::SystemItemCancel: return u"Cancel";
        case UIBarButtonItem::SystemItemEdit: return u"Edit";
        case UIBarButtonItem::SystemItemSave: return u"Save";
        case UIBarButtonItem::SystemItemAdd: return u"+";
        case UIBarButtonItem::SystemItemAction: return u"Share";
        case UIBarButtonItem::SystemItemTrash: return u"Delete";
        case UIBarButtonItem::SystemItemRefresh: return u"Refresh";
        default: return nullptr;
    }
}

// --- item views --------------------------------------------------------------------------------

UIBarButtonItemView::UIBarButtonItemView(Ref<UIBarButtonItem> item, bool back) : m_item(std::move(item)), m_back(back) {
    // An item's own title goes before the standard wording. With neither, m_title stays null,
    // which titleShown and accessibilityLabel allow for.
    if (m_item->title()) m_title = Ref<String>(m_item->title());
    else if (const char16_t* system = UIBarButtonSystemItemTitle(m_item->systemItem()))
        m_title = String::literal(system);
    setEnabled(m_item->isEnabled());
    setTag(m_item->tag());
    // The item can outlive this view, for instance when a bar rebuilds its views, so the observer
    // holds the view weakly and does nothing once it is gone. A back view registers no observer.
    if (!m_back)
        m_item->setChangeObserver([shown = WeakRef<UIBarButtonItemView>(this)] {
            if (UIBarButtonItemView* view = shown.get()) view->itemChanged();
        });
    addTarget(
        [](UIControl* sender, UIEvent*) {
            // Holds the item for the length of the call, because its action may change the bar's
            // items and so release this view and its reference to the item.
            Ref<UIBarButtonItem> item(static_cast<UIBarButtonItemView*>(sender)->item());
            item->sendAction();
        },
        UIControlEventTouchUpInside);
}

// Takes over the item's new title and enabled state. The frame changes only when the fitting width
// does, and the bar is then asked to lay out again, as its other items have to move. The redraw is
// asked for either way, since a change such as a new tint leaves the width alone.
void UIBarButtonItemView::itemChanged() {
    if (m_item->title()) m_title = Ref<String>(m_item->title());
    setEnabled(m_item->isEnabled());
    const Rect was = frame();
    const Size fits = sizeThatFits({});
    if (fits.width != was.size.width) {
        setFrame({was.origin, {fits.width, was.size.height}});
        if (UIView* bar = superview()) bar->setNeedsLayout();
    }
    setNeedsDisplay();
}

// The first name found wins: one set on the view, then one set on the item, then the title shown.
// A picture-only item is therefore still named by its title.
String* UIBarButtonItemView::accessibilityLabel() const {
    if (String* own = UIControl::accessibilityLabel()) return own;
    if (String* item = m_item->accessibilityLabel()) return item;
    if (m_title && m_title->length()) return m_title.get();
    return m_item->title();
}

// Changes only the text drawn, not the item or the frame, so a caller has to size the view again
// afterwards.
void UIBarButtonItemView::setShownTitle(Ref<String> title) {
    m_title = std::move(title);
    setNeedsDisplay();
}

UIImage* UIBarButtonItemView::shownImage() const { return cast<UIImage>(m_item->image()); }

Size UIBarButtonItemView::imageSize() const {
    const UIImage* image = shownImage();
    if (!image) return {0, 0};
    // A picture taller than the bar's items is shown smaller, in proportion.
    const Size natural = image->size();
    // Pictures are only ever scaled down: one of 84 by 56 is shown at 42 by 28, while one of 20 by
    // 20 stays as it is.
    const double scale = natural.height > kBarImageSide ? kBarImageSide / natural.height : 1;
    return {float(natural.width * scale), float(natural.height * scale)};
}

bool UIBarButtonItemView::titleShown() const {
    // A plain item with a picture shows the picture alone (its title names it for the screens); a
    // bordered or done one shows its title beside the picture; one without a picture its title.
    return m_title && (!shownImage() || m_item->style() != UIBarButtonItem::StylePlain || m_back);
}

// Ignores the size offered and measures the content. A 40-point title takes 40 + 2 * 10 = 60, or
// 70 as a back button; with a 28-point picture beside it, 28 + 4 + 40 + 20 = 92. A 28-point
// picture alone uses the narrow padding and takes 32, which is also the least width before the
// back arrow is added.
Size UIBarButtonItemView::sizeThatFits(Size) const {
    const Ref<text::TextFont> font = UIBoldSystemFont(kBarItemFontSize);
    const bool titled = titleShown();
    const double text = titled ? text::SizeWithFont(m_title->u16(), font.get()).width : 0;
    const Size picture = imageSize();
    double content = text;
    if (picture.width > 0) content = picture.width + (titled ? kBarImageGap + text : 0);
    const double padding = picture.width > 0 && !titled ? kBarImagePadding : kBarItemPadding;
    double width = std::max(content + 2 * padding, 32.0) + (m_back ? kBarBackArrow : 0);
    // A width set on the item replaces the measured one altogether, back arrow and minimum
    // included.
    if (m_item->width() > 0) width = m_item->width();
    return {float(std::ceil(width)), float(kBarItemHeight)};
}

void UIBarButtonItemView::drawRect(const Rect&, graphics::Context* context) {
    const Rect b = bounds();
    const graphics::Color ground = BarGroundUnder(this);
    // The item's own tint, else the bar's, as long as it reads on the ground.
    graphics::Color ink = ReadableInkOn(m_item->tintColor() ? m_item->tintColor()->color() : BarTintOf(this), ground);
    // Dimmed only after the contrast check, which is made with opaque ink. An item both disabled
    // and highlighted is drawn as disabled.
    if (!isEnabled()) ink.alpha = 0.4;
    else if (isHighlighted()) ink.alpha = 0.35;
    context->saveGState();
    double left = 0;
    if (m_back) {
        // The back button: a chevron before its title.
        context->setStrokeColor(ink);
        context->setLineWidth(2);
        context->setLineCap(graphics::LineCap::Round);
        context->setLineJoin(graphics::LineJoin::Round);
        context->beginPath();
        const double mid = RectGetMidY(b);
        context->moveToPoint(b.origin.x + kBarBackArrow - 2, mid - 7);
        context->addLineToPoint(b.origin.x + 3, mid);
        context->addLineToPoint(b.origin.x + kBarBackArrow - 2, mid + 7);
        context->strokePath();
        left = kBarBackArrow;
    }
    const Ref<text::TextFont> font = UIBoldSystemFont(kBarItemFontSize);
    const bool titled = titleShown();
    const double textWidth = titled ? text::SizeWithFont(m_title->u16(), font.get()).width : 0;
    const Size picture = imageSize();
    const double content = picture.width > 0 ? picture.width + (titled ? kBarImageGap + textWidth : 0) : textWidth;
    // Centres the content in the room after the chevron: in a back button 70 wide with a 40-point
    // title, 10 + (70 - 10 - 40) / 2 = 20. Rounding keeps the picture and text on whole points.
    double x = std::round(left + (b.size.width - left - content) / 2);
    if (const UIImage* image = shownImage(); image && picture.width > 0) {
        // The picture in the ink's colour, as the bar's style asks, through its own coverage.
        if (!m_mask || m_maskOf.get() != image) {
            // Reading a picture pixel by pixel is slow, so the mask is kept between draws and made
            // again only for another image. Holding a reference in m_maskOf also keeps the old
            // image's address from being reused by a new one, which would make the comparison
            // match wrongly.
            m_mask = alphaMaskOf(*image->CGImage());
            m_maskOf = Ref<UIImage>(const_cast<UIImage*>(image));
        }
        const Rect at = RectMake(x, std::round((b.size.height - picture.height) / 2), picture.width, picture.height);
        if (m_mask) {
            context->saveGState();
            context->setFillColor(ink);
            // Turns the picture over top to bottom within its own rectangle: y becomes minY + maxY
            // - y, so for a picture from 1 to 29 the edges trade places and it still lands at 1 to
            // 29. The inner save and restore keep this from reaching the title.
            context->translateCTM(0, RectGetMinY(at) + RectGetMaxY(at));
            context->scaleCTM(1, -1);
            context->drawImage(at, *m_mask);
            context->restoreGState();
        }
        x += picture.width + kBarImageGap;
    }
    if (titled) {
        context->setFillColor(ink);
        text::DrawStringAtPoint(context, m_title->u16(), font.get(),
                                {float(x), float((b.size.height - font->lineHeight()) / 2)});
    }
    context->restoreGState();
}

// --- the navigation bar ------------------------------------------------------------------------

UINavigationBar::UINavigationBar() {
    setFrame(RectMake(0, 0, 320, kHeight));
    m_titleLabel = make<UILabel>();
    m_titleLabel->setFont(UIBoldSystemFont(kBarTitleSize));
    m_titleLabel->setTextColor(UIColor::blackColor());
    m_titleLabel->setTextAlignment(UILabel::TextAlignment::Center);
    // When the bar has less room than the title wants, layoutSubviews narrows the label, and the
    // text then shrinks from 20 towards the minimum of 12.
    m_titleLabel->setAdjustsFontSizeToFitWidth(true);
    m_titleLabel->setMinimumFontSize(12);
    addSubview(m_titleLabel);
}

UINavigationBar::~UINavigationBar() {
    // The observers hold a bare pointer to this bar, and the items may live on in their
    // controllers, so they have to be cleared before the bar goes.
    for (const Ref<UINavigationItem>& item : m_items) item->clearChangeObserver(this);
}

void UINavigationBar::setItems(std::vector<Ref<UINavigationItem>> items) {
    // Clears the old items before the new ones are observed. The two lists often share items, and
    // clearing afterwards would remove the observers just set.
    for (const Ref<UINavigationItem>& item : m_items) item->clearChangeObserver(this);
    m_items = std::move(items);
    // The top item shows its title and buttons, the one below names the back button.
    // Rebuilt at the next layout, not at once: a button's own action may change its item, and
    // several changes in a row are one rebuild.
    for (const Ref<UINavigationItem>& item : m_items)
        item->setChangeObserver(this, [this] {
            m_itemsChanged = true;
            setNeedsLayout();
        });
    refresh();
}

std::vector<UIView*> UINavigationBar::itemViews() const {
    std::vector<UIView*> views;
    if (m_backButton) views.push_back(m_backButton.get());
    for (const Ref<UIView>& v : m_left) views.push_back(v.get());
    for (const Ref<UIView>& v : m_right) views.push_back(v.get());
    return views;
}

// Throws away the views for the buttons and the title view and builds them again from the top item
// and the one below. It runs at once from setItems, and at the next layout after an item has
// changed. With no items the bar is left with an empty title.
void UINavigationBar::refresh() {
    m_itemsChanged = false;
    for (const Ref<UIView>& v : m_left) v->removeFromSuperview();
    for (const Ref<UIView>& v : m_right) v->removeFromSuperview();
    if (m_backButton) m_backButton->removeFromSuperview();
    if (m_titleView) m_titleView->removeFromSuperview();
    m_left.clear();
    m_right.clear();
    m_backButton = nullptr;
    m_titleView = nullptr;
    UINavigationItem* top = topItem();
    if (top) {
        for (const Ref<UIBarButtonItem>& item : top->leftBarButtonItems())
            if (Ref<UIView> view = makeBarItemView(item)) m_left.push_back(view);
        for (const Ref<UIBarButtonItem>& item : top->rightBarButtonItems())
            if (Ref<UIView> view = makeBarItemView(item)) m_right.push_back(view);
        UINavigationItem* below = backItem();
        // A back button needs an item below, a top item that does not hide it, and no view on the
        // left. Left items that are only spaces make no views, so they do not displace it.
        if (below && m_left.empty() && !top->hidesBackButton()) {
            // The item below names the back button: its own back item, its title, or "Back".
            Ref<UIBarButtonItem> back(below->backBarButtonItem());
            if (!back)
                back = make<UIBarButtonItem>(below->title() ? Ref<String>(below->title()) : String::literal(u"Back"),
                                             UIBarButtonItem::StyleBordered, nullptr);
            m_backButton = make<UIBarButtonItemView>(back, true);
            // Has to come before the size is taken below, as setShownTitle does not resize the
            // view.
            if (!back->title()) m_backButton->setShownTitle(String::literal(u"Back"));
            // Added beside the target every item view sets for itself, so a tap also sends the
            // back item's own action.
            m_backButton->addTarget(
                [this](UIControl*, UIEvent*) {
                    if (m_backAction) {
                        // The action usually pops a screen, which rebuilds this bar and drops the
                        // button whose handler is running. The local copy keeps the callable alive
                        // until it returns, whatever happens to the button or to m_backAction.
                        const std::function<void()> action = m_backAction;
                        action();
                    }
                },
                UIControlEventTouchUpInside);
            m_backButton->setFrame({{0, 0}, m_backButton->sizeThatFits({})});
            addSubview(m_backButton);
        }
        for (const Ref<UIView>& v : m_left) addSubview(v);
        for (const Ref<UIView>& v : m_right) addSubview(v);
        if (top->titleView()) {
            m_titleView = Ref<UIView>(top->titleView());
            addSubview(m_titleView);
        }
        // A title view takes the place of the text, so the label is emptied rather than left
        // showing behind it.
        m_titleLabel->setText(top->titleView() ? nullptr : Ref<String>(top->title()));
    } else {
        m_titleLabel->setText(nullptr);
    }
    setNeedsLayout();
    setNeedsDisplay();
}

void UINavigationBar::layoutSubviews() {
    // Done before anything is measured, so that the positions below are worked out for the new
    // views and not for those about to be removed.
    if (m_itemsChanged) refresh();
    const Rect b = bounds();
    double left = kBarMargin, right = b.size.width - kBarMargin;
    // Works inwards from both edges, moving left or right past each view and a gap. The first
    // right item therefore sits nearest the right edge, and later ones go to its left. Views keep
    // their size and are centred in height.
    auto place = [&](UIView* view, bool fromLeft) {
        const Size s = view->bounds().size;
        const double y = (b.size.height - s.height) / 2;
        if (fromLeft) {
            view->setFrame(RectMake(left, y, s.width, s.height));
            left += s.width + kBarItemGap;
        } else {
            view->setFrame(RectMake(right - s.width, y, s.width, s.height));
            right -= s.width + kBarItemGap;
        }
    };
    if (m_backButton) place(m_backButton.get(), true);
    for (const Ref<UIView>& v : m_left) place(v.get(), true);
    for (const Ref<UIView>& v : m_right) place(v.get(), false);
    // The title in the middle of the bar where it fits, else in the middle of the room left.
    const double room = std::max(0.0, right - left);
    if (m_titleView) {
        const Size s = m_titleView->bounds().size;
        const double w = std::min<double>(s.width, room);
        double x = (b.size.width - w) / 2;
        x = std::clamp(x, left, std::max(left, right - w));
        m_titleView->setFrame(RectMake(x, (b.size.height - s.height) / 2, w, s.height));
    }
    const double wanted = m_titleLabel->sizeThatFits({0, 0}).width;
    const double w = std::min(wanted, room);
    double x = (b.size.width - w) / 2;
    // In a bar 320 wide with a 70-point back button and a 50-point right item, left is 84 and
    // right is 256. A 100-point title stays centred at 110; a 160-point one would start at 80 and
    // is moved to 84. The inner max keeps the upper bound from falling below the lower one when
    // the buttons leave no room, which std::clamp does not allow.
    x = std::clamp(x, left, std::max(left, right - w));
    m_titleLabel->setFrame(RectMake(x, 0, w, b.size.height));
}

void UINavigationBar::setBarStyle(int32_t style) {
    m_barStyle = style;
    // The title in black or white, whichever reads on the new ground.
    m_titleLabel->setTextColor(BarStyleIsDark(style) ? UIColor::whiteColor() : UIColor::blackColor());
    setNeedsDisplay();
    // The item views choose their ink from the bar's ground, so they have to be drawn again as
    // well.
    for (UIView* view : itemViews()) view->setNeedsDisplay();
}

void UINavigationBar::drawRect(const Rect&, graphics::Context* context) {
    DrawBarGround(context, bounds(), BarGroundForStyle(m_barStyle), false);
}

// --- the toolbar -------------------------------------------------------------------------------

UIToolbar::UIToolbar() { setFrame(RectMake(0, 0, 320, kHeight)); }

// Replaces all the views at once; the second argument is not used, so nothing is animated.
void UIToolbar::setItems(std::vector<Ref<UIBarButtonItem>> items, bool) {
    for (const Ref<UIView>& v : m_views)
        if (v) v->removeFromSuperview();
    m_items = std::move(items);
    m_views.clear();
    for (const Ref<UIBarButtonItem>& item : m_items) {
        Ref<UIView> view = makeBarItemView(item);
        if (view) addSubview(view);
        // Pushed even when null, so that m_views[i] belongs to m_items[i]; layoutSubviews relies
        // on the two lists matching by index.
        m_views.push_back(std::move(view));
    }
    setNeedsLayout();
}

std::vector<UIView*> UIToolbar::itemViews() const {
    std::vector<UIView*> views;
    for (const Ref<UIView>& v : m_views)
        if (v) views.push_back(v.get());
    return views;
}

// Measures first, then places from left to right. With a 60-point button, a flexible space and a
// 50-point button in 320 points, used is 12 + 60 + 50 + 2 * 8 = 138 and the space gets 182. The
// buttons land at 6 and 264, the second ending at 314, one margin from the edge.
void UIToolbar::layoutSubviews() {
    const Rect b = bounds();
    // What the items and fixed spaces take; flexible spaces share the rest evenly.
    double used = 2 * kBarMargin;
    int flexible = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const UIBarButtonItem* item = m_items[i].get();
        if (item->systemItem() == UIBarButtonItem::SystemItemFlexibleSpace) ++flexible;
        else if (item->systemItem() == UIBarButtonItem::SystemItemFixedSpace) used += item->width();
        else if (m_views[i]) used += m_views[i]->bounds().size.width;
        // Gaps are counted between neighbours, spaces included, just as the second loop adds them;
        // the two loops have to agree or the last item misses the margin.
        if (i > 0) used += kBarItemGap;
    }
    // When the items need more than the bar's width the share is 0, and they run on past the right
    // edge rather than overlap.
    const double share = flexible > 0 ? std::max(0.0, b.size.width - used) / flexible : 0;
    double x = kBarMargin;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (i > 0) x += kBarItemGap;
        const UIBarButtonItem* item = m_items[i].get();
        if (item->systemItem() == UIBarButtonItem::SystemItemFlexibleSpace) {
            x += share;
        } else if (item->systemItem() == UIBarButtonItem::SystemItemFixedSpace) {
            x += item->width();
        } else if (UIView* view = m_views[i].get()) {
            const Size s = view->bounds().size;
            view->setFrame(RectMake(x, (b.size.height - s.height) / 2, s.width, s.height));
            x += s.width;
        }
    }
}

void UIToolbar::setBarStyle(int32_t style) {
    m_barStyle = style;
    setNeedsDisplay();
    for (UIView* view : itemViews()) view->setNeedsDisplay();
}

// True only for a toolbar that lies inside another bar and has a background colour set to fully
// clear. One with no background colour set does not count and paints its own ground.
bool UIToolbar::showsBarBeneath() const {
    if (!backgroundColor() || backgroundColor()->color().alpha > 0) return false;
    for (const UIView* up = superview(); up; up = up->superview())
        if (dynamic_cast<const UINavigationBar*>(up) || dynamic_cast<const UIToolbar*>(up)) return true;
    return false;
}

void UIToolbar::drawRect(const Rect&, graphics::Context* context) {
    if (!showsBarBeneath()) DrawBarGround(context, bounds(), BarGroundForStyle(m_barStyle), true);
}

// --- the controller ----------------------------------------------------------------------------

UINavigationController::UINavigationController(Ref<UIViewController> root) {
    // A null root is allowed and leaves the stack empty until something is pushed or set.
    if (root) {
        root->m_navigationController = this;
        m_stack.push_back(std::move(root));
    }
}

UINavigationController::~UINavigationController() {
    // The controllers may outlive this one, and each points back to it without owning it.
    for (const Ref<UIViewController>& controller : m_stack) controller->m_navigationController = nullptr;
}

// What the top screen presents goes before the top screen itself; null when the stack is empty.
UIViewController* UINavigationController::visibleViewController() const {
    UIViewController* top = topViewController();
    return top && top->presentedViewController() ? top->presentedViewController() : top;
}

void UINavigationController::loadView() {
    Ref<UIView> container = makeContainerView();
    // The accessors create the bars on first use, so these calls have to come before m_bar and
    // m_toolbar are used directly. The hidden flags may have been set before there were any bars,
    // and are applied here.
    container->addSubview(Ref<UIView>(navigationBar()));
    m_bar->setHidden(m_barHidden);
    container->addSubview(Ref<UIView>(toolbar()));
    m_toolbar->setHidden(m_toolbarHidden);
    setView(container);
    // Comes after setView, because layoutContainer does nothing while no view is loaded, and
    // before the top screen is placed, so that the content area already has its size.
    layoutContainer();
    if (UIViewController* top = topViewController()) {
        m_shown = Ref<UIViewController>(top);
        placeInContent(top->view());
    }
    refreshBars();
}

UINavigationBar* UINavigationController::navigationBar() {
    if (!m_bar) {
        m_bar = make<UINavigationBar>();
        m_bar->setBackAction([this] { popViewControllerAnimated(true); });
    }
    return m_bar.get();
}

UIToolbar* UINavigationController::toolbar() {
    if (!m_toolbar) m_toolbar = make<UIToolbar>();
    return m_toolbar.get();
}

// Hidden bars keep their full frames; only the content area grows into their place. Its height
// stops at 0 when the container is shorter than the bars.
void UINavigationController::layoutContainer() {
    if (!isViewLoaded()) return;
    const Rect b = view()->bounds();
    const double top = m_barHidden ? 0 : UINavigationBar::kHeight;
    const double bottom = m_toolbarHidden ? 0 : UIToolbar::kHeight;
    m_bar->setFrame(RectMake(0, 0, b.size.width, UINavigationBar::kHeight));
    m_toolbar->setFrame(RectMake(0, b.size.height - UIToolbar::kHeight, b.size.width, UIToolbar::kHeight));
    m_content->setFrame(RectMake(0, top, b.size.width, std::max(0.0, b.size.height - top - bottom)));
}

// Passes the items of the whole stack, bottom first, because the bar needs the one below the top
// to name its back button. An empty stack clears both bars.
void UINavigationController::refreshBars() {
    std::vector<Ref<UINavigationItem>> items;
    for (const Ref<UIViewController>& c : m_stack) items.push_back(Ref<UINavigationItem>(c->navigationItem()));
    navigationBar()->setItems(std::move(items));
    UIViewController* top = topViewController();
    toolbar()->setItems(top ? top->toolbarItems() : std::vector<Ref<UIBarButtonItem>>{});
}

void UINavigationController::setNavigationBarHidden(bool hidden, bool) {
    // Kept even when the bar does not exist yet, so that loadView can apply it. The second
    // argument is not used, and the change shows at once.
    m_barHidden = hidden;
    if (m_bar) m_bar->setHidden(hidden);
    layoutContainer();
}

void UINavigationController::setToolbarHidden(bool hidden, bool) {
    m_toolbarHidden = hidden;
    if (m_toolbar) m_toolbar->setHidden(hidden);
    layoutContainer();
}

// Expects the stack already changed, with from as the screen being left. The order is: bars,
// will-show call, view placed, appearance begun, then finish, at once or when the slide ends. The
// delegate's did-show call comes last in each case.
void UINavigationController::transition(Ref<UIViewController> from, bool forward, bool animated) {
    // Keeps the controller alive through delegate calls that might release it and, by way of
    // finish, until the animation ends.
    Ref<UINavigationController> self(this);
    Ref<UIViewController> to(topViewController());
    refreshBars();
    if (m_delegate && to) m_delegate->navigationControllerWillShowViewController(this, to.get(), animated);
    // With no view loaded, or the same screen still on top, there is nothing to move, but the
    // delegate still hears both calls. loadView places the top screen later.
    if (!isViewLoaded() || from == to) {
        m_shown = to;
        if (m_delegate && to) m_delegate->navigationControllerDidShowViewController(this, to.get(), animated);
        return;
    }
    const Rect area = m_content->bounds();
    UIView* incoming = to ? to->view() : nullptr;
    placeInContent(incoming);
    const bool onScreen = view()->window() != nullptr && isAppeared();
    if (to) to->beginAppearanceTransition(true, animated);
    if (from) from->beginAppearanceTransition(false, animated);
    m_shown = to;
    auto finish = [self, from, to, animated] {
        // Another transition may have brought this screen back before the slide ended, as when it
        // is popped and pushed again quickly. It is then m_shown, and its view has to stay.
        if (from && from->isViewLoaded() && from != self->m_shown) from->view()->removeFromSuperview();
        if (from) from->endAppearanceTransition();
        if (to) to->endAppearanceTransition();
        self->m_transitioning = false;
        if (self->m_delegate && to)
            self->m_delegate->navigationControllerDidShowViewController(self.get(), to.get(), animated);
    };
    // Slides only when asked to, on screen, with animations enabled and a screen to bring in;
    // otherwise everything is finished before returning. An emptied stack has no incoming view and
    // ends here.
    if (!(animated && onScreen && UIView::areAnimationsEnabled()) || !incoming) {
        finish();
        return;
    }
    // The new screen slides in from the right (or the old one out to it) over the one below.
    m_transitioning = true;
    UIView* outgoing = from && from->isViewLoaded() ? from->view() : nullptr;
    const double w = area.size.width;
    if (forward) {
        incoming->setFrame(RectMake(w, 0, w, area.size.height));
    } else {
        // Going back, the screen below starts a third of the width to the left. At 320 wide it
        // moves from about -107 to 0 while the old screen leaves for 320, kept in front so that it
        // uncovers the one below.
        incoming->setFrame(RectMake(-w / 3, 0, w, area.size.height));
        if (outgoing) m_content->bringSubviewToFront(outgoing);
    }
    // The first lambda borrows locals by reference, so it has to run before this method returns;
    // the completion owns a copy of finish and can run later.
    UIView::animateWithDuration(
        kTransitionDuration,
        [&] {
            incoming->setFrame(area);
            if (outgoing) outgoing->setFrame(RectMake(forward ? -w / 3 : w, 0, w, area.size.height));
        },
        [finish](bool) { finish(); });
}

void UINavigationController::pushViewControllerAnimated(Ref<UIViewController> controller, bool animated) {
    // A controller can be in the stack only once; pushing one already there, or null, changes
    // nothing and tells the delegate nothing.
    if (!controller || std::find(m_stack.begin(), m_stack.end(), controller) != m_stack.end()) return;
    // Read before the push, after which the top would be the new controller. The screen last shown
    // is preferred, with the top of the stack used while nothing has been shown.
    Ref<UIViewController> from = m_shown ? m_shown : Ref<UIViewController>(topViewController());
    controller->m_navigationController = this;
    m_stack.push_back(std::move(controller));
    transition(std::move(from), true, animated);
}

Ref<UIViewController> UINavigationController::popViewControllerAnimated(bool animated) {
    // The root is never popped, so an empty result means the stack was left as it was.
    if (m_stack.size() < 2) return nullptr;
    Ref<UIViewController> top = std::move(m_stack.back());
    m_stack.pop_back();
    top->m_navigationController = nullptr;
    transition(top, false, animated);
    return top;
}

// Takes off everything above the given controller and returns it bottom first: from A, B, C, D,
// going to B returns C and D. Only D is passed on as the screen being left. The result is empty
// when the controller is not in the stack or is already on top.
std::vector<Ref<UIViewController>> UINavigationController::popToViewController(UIViewController* controller,
                                                                               bool animated) {
    std::vector<Ref<UIViewController>> popped;
    auto it = std::find_if(m_stack.begin(), m_stack.end(),
                           [&](const Ref<UIViewController>& c) { return c.get() == controller; });
    if (it == m_stack.end() || it + 1 == m_stack.end()) return popped;
    Ref<UIViewController> from(topViewController());
    popped.assign(it + 1, m_stack.end());
    m_stack.erase(it + 1, m_stack.end());
    for (const Ref<UIViewController>& c : popped) c->m_navigationController = nullptr;
    transition(std::move(from), false, animated);
    return popped;
}

std::vector<Ref<UIViewController>> UINavigationController::popToRootViewControllerAnimated(bool animated) {
    if (m_stack.empty()) return {};
    return popToViewController(m_stack.front().get(), animated);
}

void UINavigationController::setViewControllers(std::vector<Ref<UIViewController>> controllers, bool animated) {
    Ref<UIViewController> from(topViewController());
    // All back pointers are cleared before the new ones are set, so that a controller in both the
    // old and new stacks ends up pointing here.
    for (const Ref<UIViewController>& c : m_stack) c->m_navigationController = nullptr;
    m_stack.clear();
    for (Ref<UIViewController>& c : controllers) {
        // Nulls and repeats are skipped: A, null, B, A gives the stack A, B, with B on top.
        if (!c || std::find(m_stack.begin(), m_stack.end(), c) != m_stack.end()) continue;
        c->m_navigationController = this;
        m_stack.push_back(std::move(c));
    }
    // Slides as a push does, even when the new top was lower in the old stack. If the top is
    // unchanged, transition moves no views.
    transition(std::move(from), true, animated);
}

void UINavigationController::loadAndPushViewController(Ref<UIViewController> controller, bool animated) {
    if (!controller) return;
    const bool wasLoaded = controller->isViewLoaded();
    UIViewController* pushed = controller.get();
    pushViewControllerAnimated(std::move(controller), animated);
    // Loads the view when the push did not, as happens while the navigation controller's own view
    // is not loaded. The check is made before the push, since the transition may load the view
    // itself.
    if (animated && !wasLoaded) pushed->view();
}

}  // namespace tsr
