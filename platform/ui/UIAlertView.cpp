/*
 * Puts up modal alerts and action sheets as views laid over a window, each above a dimming view
 * that takes the touches meant for what lies behind. Alerts pass through one queue: show()
 * appends, the front one is built and placed by present(), and dismissing it brings up the next.
 * Sheets have no queue and are built as they are presented. In both, m_visible guards against a
 * second dismissal, and delegates are told by button index, so the order of titles matters
 * throughout. Shown alerts are also recorded in a locked list for a caller to collect.
 */
#include "platform/ui/UIAlertView.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include "platform/graphics/DrawingContext.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

namespace {

// boxHeight() and layoutSubviews() both step down the box by these alert sizes; a change to how
// one uses them must be made in the other, or the buttons no longer fit the box.
constexpr double kAlertMargin = 12;
constexpr double kAlertButtonHeight = 43;
constexpr double kAlertFieldHeight = 31;
constexpr double kAlertGap = 8;
constexpr double kSheetButtonHeight = 44;
constexpr double kSheetWidth = 272;

// Guards shownAlertList() alone, held only for the push in show() and the swap in
// takeShownAlerts().
std::mutex& shownAlertsLock() {
    static std::mutex lock;
    return lock;
}

// Holds a reference to each alert recorded by show(), so they stay alive, even after being
// dismissed, until takeShownAlerts() empties the list.
std::vector<Ref<UIAlertView>>& shownAlertList() {
    static std::vector<Ref<UIAlertView>> alerts;
    return alerts;
}

// The alert in the window and those waiting behind it.
std::deque<Ref<UIAlertView>>& alertQueue() {
    static std::deque<Ref<UIAlertView>> queue;
    return queue;
}

// A view over the whole window that dims what is behind an alert or sheet and takes the touches
// meant for it; a tap on it runs the action (a sheet's cancel), if any.
class UIAlertDimmingView : public UIView {
public:
    std::function<void()> tapped;
    void touchesEnded(const UITouchSet&, UIEvent*) override {
        if (tapped) {
            // Called through a copy: a sheet's action takes this view down, which may destroy it
            // and the function it holds while that function is still running.
            const std::function<void()> action = tapped;
            action();
        }
    }
    void touchesBegan(const UITouchSet&, UIEvent*) override {}
};

// Bold marks the cancel button and a red fill the destructive one; the others get a translucent
// white fill.
Ref<UIButton> makeAlertButton(String* title, bool bold, bool destructive) {
    Ref<UIButton> button = UIButton::buttonWithType(UIButton::ButtonTypeCustom);
    button->setTitle(Ref<String>(title), UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->titleLabel()->setFont(bold ? UIBoldSystemFont(17) : UISystemFont(17));
    button->setBackgroundColor(destructive ? UIColor::colorWithRedGreenBlueAlpha(0.78, 0.14, 0.14, 1)
                                           : UIColor::colorWithWhite(1, 0.18));
    button->layer()->cornerRadius = 6;
    return button;
}

// Walks the tree depth first and stops at the first view made for this very item, compared by
// address. Once found is set, the calls still to come return at once.
void collectBarItemViews(UIView* view, const UIBarButtonItem* item, UIView*& found) {
    if (found) return;
    if (auto* itemView = dynamic_cast<UIBarButtonItemView*>(view); itemView && itemView->item() == item) {
        found = view;
        return;
    }
    for (const Ref<UIView>& child : view->subviews()) collectBarItemViews(child.get(), item, found);
}

}  // namespace

UIView* UIViewForBarButtonItem(UIWindow* window, const UIBarButtonItem* item) {
    if (!window || !item) return nullptr;
    // An item's own view is the answer only when it stands in this window; otherwise the window's
    // tree is searched for the view that a bar made for the item.
    if (item->customView() && item->customView()->window() == window) return item->customView();
    UIView* found = nullptr;
    collectBarItemViews(window, item, found);
    return found;
}

// --- alerts ------------------------------------------------------------------------------------

UIAlertView::UIAlertView() { setOpaque(false); }

Ref<UIAlertView> UIAlertView::alertWithTitle(Ref<String> title, Ref<String> message, UIAlertViewDelegate* delegate,
                                             Ref<String> cancelButtonTitle, const Array* otherButtonTitles) {
    Ref<UIAlertView> alert = make<UIAlertView>();
    alert->m_title = std::move(title);
    alert->m_message = std::move(message);
    alert->m_delegate = delegate;
    // The cancel title goes in first and so has index 0. With a cancel title and two others the
    // buttons are 0, 1 and 2; without one the others start at 0.
    if (cancelButtonTitle) {
        alert->m_cancelIndex = 0;
        alert->m_buttons.push_back(std::move(cancelButtonTitle));
    }
    if (otherButtonTitles) {
        // Entries that are not strings are skipped and take no index, so the ones after them move
        // down by one.
        for (const Ref<Object>& object : otherButtonTitles->objects())
            if (auto* text = cast<String>(object.get())) alert->m_buttons.push_back(Ref<String>(text));
    }
    return alert;
}

// Answers the new button's index, or -1 for no title. Button views are made from these titles in
// build(), so a title added later gets no view until the alert is built again.
int32_t UIAlertView::addButtonWithTitle(Ref<String> title) {
    if (!title) return -1;
    m_buttons.push_back(std::move(title));
    return int32_t(m_buttons.size()) - 1;
}

String* UIAlertView::buttonTitleAtIndex(int32_t index) const {
    return index >= 0 && size_t(index) < m_buttons.size() ? m_buttons[size_t(index)].get() : nullptr;
}

int32_t UIAlertView::firstOtherButtonIndex() const {
    // Cancel and one other button give 1, cancel alone gives -1, and a lone button without a
    // cancel one gives 0.
    const int32_t first = m_cancelIndex == 0 ? 1 : 0;
    return first < int32_t(m_buttons.size()) ? first : -1;
}

void UIAlertView::setAlertViewStyle(Style style) {
    m_style = style;
    // The old fields, with anything typed in them, are replaced. They join the view in build(), so
    // the style has to be set before the alert is presented.
    m_fields.clear();
    const int count = style == Style::Default ? 0 : style == Style::LoginAndPasswordInput ? 2 : 1;
    for (int i = 0; i < count; ++i) {
        Ref<UITextField> field = make<UITextField>();
        field->setBorderStyle(UITextField::BorderStyle::RoundedRect);
        field->setFont(UISystemFont(15));
        const bool secret = style == Style::SecureTextInput || (style == Style::LoginAndPasswordInput && i == 1);
        field->setSecureTextEntry(secret);
        if (style == Style::LoginAndPasswordInput)
            field->setPlaceholder(String::literal(i == 0 ? u"Login" : u"Password"));
        // The handlers hold a plain pointer: the alert owns its fields, and a counted reference
        // back would keep both alive for good.
        field->addTarget([this](UIControl*, UIEvent*) { refreshFirstOtherButton(); }, UIControlEventEditingChanged);
        field->addTarget([this, i](UIControl*, UIEvent*) { returnPressedInField(size_t(i)); },
                         UIControlEventEditingDidEndOnExit);
        m_fields.push_back(std::move(field));
    }
}

UITextField* UIAlertView::textFieldAtIndex(int32_t index) const {
    return index >= 0 && size_t(index) < m_fields.size() ? m_fields[size_t(index)].get() : nullptr;
}

void UIAlertView::show() {
    {
        // Recorded before the tests below, so an alert shown with no key window can still be
        // collected by takeShownAlerts(). The inner block lets the lock go before any view or
        // delegate code runs.
        std::lock_guard<std::mutex> guard(shownAlertsLock());
        shownAlertList().push_back(Ref<UIAlertView>(this));
    }
    if (m_visible) return;
    m_visible = true;
    UIWindow* window = UIWindow::keyWindow();
    if (!window) return;
    // Must come before the push: a stale alert left at the front would make the size below 2, and
    // the new one would wait behind something that can no longer be dismissed.
    dropAlertsOfGoneWindows();
    std::deque<Ref<UIAlertView>>& queue = alertQueue();
    m_shownFor = window;
    queue.push_back(Ref<UIAlertView>(this));
    // Only an alert alone in the queue comes up now; others wait until
    // dismissWithClickedButtonIndex() reaches them.
    if (queue.size() == 1) present(window);
}

// An alert shown whose window went away with it, or one waiting for a window that is gone,
// stands no more.
void UIAlertView::dropAlertsOfGoneWindows() {
    std::deque<Ref<UIAlertView>>& queue = alertQueue();
    std::erase_if(queue, [](const Ref<UIAlertView>& alert) {
        // An alert with a dimming view has been presented and is judged by the window it stands
        // in; one without is still waiting and is judged by the window it was shown for.
        const bool gone = alert->m_dimming ? !alert->window() : !alert->m_shownFor.get();
        if (gone) {
            alert->m_dimming = nullptr;
            alert->m_visible = false;
        }
        return gone;
    });
}

void UIAlertView::takeDownAlertsOfWindow(UIWindow* window) {
    if (!window) return;
    std::deque<Ref<UIAlertView>>& queue = alertQueue();
    // Keeps the alerts alive once the queue has let them go, and lets the views be taken down
    // after the queue is already in order.
    std::vector<Ref<UIAlertView>> gone;
    std::erase_if(queue, [&](const Ref<UIAlertView>& alert) {
        const bool ofWindow = alert->window() == window || alert->m_shownFor.get() == window;
        if (ofWindow) gone.push_back(alert);
        return ofWindow;
    });
    for (const Ref<UIAlertView>& alert : gone) {
        // Delegates are told nothing here, and no waiting alert is brought up in place of those
        // removed.
        alert->m_visible = false;
        for (const Ref<UITextField>& field : alert->m_fields)
            if (field->isFirstResponder()) field->resignFirstResponder();
        if (alert->m_dimming) alert->m_dimming->removeFromSuperview();
        alert->m_dimming = nullptr;
        alert->removeFromSuperview();
    }
}

UIAlertView* UIAlertView::currentAlert() {
    // Null also when the front alert is in no window, so a caller gets only one that is on screen.
    return alertQueue().empty() || !alertQueue().front()->window() ? nullptr : alertQueue().front().get();
}

void UIAlertView::build() {
    // Walks a copy, since each removal changes the view's own list of subviews.
    for (const Ref<UIView>& child : std::vector<Ref<UIView>>(subviews())) child->removeFromSuperview();
    m_buttonViews.clear();
    m_titleLabel = make<UILabel>();
    m_titleLabel->setFont(UIBoldSystemFont(17));
    m_titleLabel->setTextColor(UIColor::whiteColor());
    m_titleLabel->setTextAlignment(UILabel::TextAlignment::Center);
    m_titleLabel->setNumberOfLines(0);
    m_titleLabel->setText(m_title);
    addSubview(m_titleLabel);
    m_messageLabel = make<UILabel>();
    m_messageLabel->setFont(UISystemFont(15));
    m_messageLabel->setTextColor(UIColor::whiteColor());
    m_messageLabel->setTextAlignment(UILabel::TextAlignment::Center);
    m_messageLabel->setNumberOfLines(0);
    m_messageLabel->setText(m_message);
    addSubview(m_messageLabel);
    for (const Ref<UITextField>& field : m_fields) addSubview(field);
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        Ref<UIButton> button = makeAlertButton(m_buttons[i].get(), int32_t(i) == m_cancelIndex, false);
        const int32_t index = int32_t(i);
        // The index is fixed when the button is made, so m_buttonViews and m_buttons must keep the
        // same order for the delegate to hear of the right title.
        button->setTouchUpInsideAction([this, index] { dismissWithClickedButtonIndex(index); });
        addSubview(button);
        m_buttonViews.push_back(std::move(button));
    }
    // Needs the button views made above; it sets the first state of the button before anything has
    // been typed.
    refreshFirstOtherButton();
}

// Return in a field goes on to the next field, and in the last one presses the first other button
// (OK) as a tap would, while that button is enabled.
void UIAlertView::returnPressedInField(size_t index) {
    if (!m_visible) return;
    // In a login alert, Return in field 0 moves to field 1; Return in field 1 goes on to the
    // button.
    if (index + 1 < m_fields.size()) {
        m_fields[index + 1]->becomeFirstResponder();
        return;
    }
    const int32_t first = firstOtherButtonIndex();
    if (first < 0) return;
    if (size_t(first) < m_buttonViews.size() && !m_buttonViews[size_t(first)]->isEnabled()) return;
    dismissWithClickedButtonIndex(first);
}

void UIAlertView::refreshFirstOtherButton() {
    const int32_t first = firstOtherButtonIndex();
    // Fields can be edited before build() has made any button, so the index is tested against the
    // views. With no delegate the button is left as it is.
    if (first < 0 || size_t(first) >= m_buttonViews.size() || !m_delegate) return;
    m_buttonViews[size_t(first)]->setEnabled(m_delegate->alertViewShouldEnableFirstOtherButton(this));
}

// Needs the labels build() makes, to measure the wrapped text. Each part adds its own height and a
// gap after it.
double UIAlertView::boxHeight() const {
    const double inner = kWidth - 2 * kAlertMargin;
    double h = kAlertMargin;
    if (m_titleLabel) h += m_titleLabel->sizeThatFits({float(inner), 0}).height + kAlertGap;
    if (m_messageLabel && m_message) h += m_messageLabel->sizeThatFits({float(inner), 0}).height + kAlertGap;
    h += double(m_fields.size()) * (kAlertFieldHeight + kAlertGap);
    const bool sideBySide = m_buttons.size() == 2;
    const size_t rows = sideBySide ? 1 : m_buttons.size();
    h += double(rows) * (kAlertButtonHeight + kAlertGap);
    // The last part's gap is taken back, leaving just the margin at the foot. With a title 20
    // high, no message, two fields and two buttons: 12 + 28 + 78 + 51 = 169, then + 12 - 8 = 173.
    return h + kAlertMargin - kAlertGap;
}

void UIAlertView::layoutSubviews() {
    const double inner = kWidth - 2 * kAlertMargin;
    double y = kAlertMargin;
    const double titleHeight = m_titleLabel->sizeThatFits({float(inner), 0}).height;
    m_titleLabel->setFrame(RectMake(kAlertMargin, y, inner, titleHeight));
    y += titleHeight + kAlertGap;
    if (m_message) {
        const double messageHeight = m_messageLabel->sizeThatFits({float(inner), 0}).height;
        m_messageLabel->setFrame(RectMake(kAlertMargin, y, inner, messageHeight));
        y += messageHeight + kAlertGap;
    }
    for (const Ref<UITextField>& field : m_fields) {
        field->setFrame(RectMake(kAlertMargin, y, inner, kAlertFieldHeight));
        y += kAlertFieldHeight + kAlertGap;
    }
    if (m_buttonViews.size() == 2) {
        // Two buttons stand side by side, the cancel one on the left.
        const double w = (inner - kAlertGap) / 2;
        m_buttonViews[0]->setFrame(RectMake(kAlertMargin, y, w, kAlertButtonHeight));
        m_buttonViews[1]->setFrame(RectMake(kAlertMargin + w + kAlertGap, y, w, kAlertButtonHeight));
        return;
    }
    // Otherwise stacked, the cancel button at the foot.
    std::vector<UIButton*> order;
    // Three buttons with cancel at 0 are stacked 1, 2, 0; only the places change, not the indexes
    // the buttons report.
    for (size_t i = 0; i < m_buttonViews.size(); ++i)
        if (int32_t(i) != m_cancelIndex) order.push_back(m_buttonViews[i].get());
    if (m_cancelIndex >= 0 && size_t(m_cancelIndex) < m_buttonViews.size())
        order.push_back(m_buttonViews[size_t(m_cancelIndex)].get());
    for (UIButton* button : order) {
        button->setFrame(RectMake(kAlertMargin, y, inner, kAlertButtonHeight));
        y += kAlertButtonHeight + kAlertGap;
    }
}

void UIAlertView::present(UIWindow* window) {
    // Keeps the alert alive through the delegate calls, which may drop other references to it.
    Ref<UIAlertView> keep(this);
    if (m_delegate) m_delegate->willPresentAlertView(this);
    // Built after the delegate's willPresentAlertView, so titles, buttons or fields it changes
    // there are in what comes up.
    build();
    Ref<UIAlertDimmingView> dimming = make<UIAlertDimmingView>();
    dimming->setFrame(window->bounds());
    dimming->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    dimming->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    m_dimming = dimming;
    // Added before the alert itself, so that the alert lies above it and gets its own touches.
    window->addSubview(m_dimming);
    const Rect area = window->bounds();
    const double h = boxHeight();
    // Centred and rounded to whole units: a box 173 high in a window 768 high starts at 384 - 86.5
    // = 297.5, rounded to 298.
    setFrame(RectMake(std::round(RectGetMidX(area) - kWidth / 2), std::round(RectGetMidY(area) - h / 2), kWidth, h));
    // With all four margins flexible, the box keeps its size and its place in the middle as the
    // window is resized.
    setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                        UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    window->addSubview(Ref<UIView>(this));
    // Gives the fields their frames before the first one takes the focus.
    layoutIfNeeded();
    if (!m_fields.empty()) m_fields.front()->becomeFirstResponder();
    if (m_delegate) m_delegate->didPresentAlertView(this);
}

void UIAlertView::dismissWithClickedButtonIndex(int32_t buttonIndex) {
    if (!m_visible) return;
    // The queue may hold the last reference, and it is dropped below while members are still in
    // use.
    Ref<UIAlertView> keep(this);
    // Cleared before the delegate is called, so a dismissal made from inside its callbacks returns
    // at once instead of running twice.
    m_visible = false;
    if (m_delegate) m_delegate->alertView(this, buttonIndex);
    if (m_delegate) m_delegate->alertViewWillDismissWithButtonIndex(this, buttonIndex);
    for (const Ref<UITextField>& field : m_fields)
        if (field->isFirstResponder()) field->resignFirstResponder();
    const bool wasShown = superview() != nullptr;
    // Read before the removal, after which the alert is in no window; the next alert needs it.
    UIWindow* window = this->window();
    if (m_dimming) m_dimming->removeFromSuperview();
    m_dimming = nullptr;
    removeFromSuperview();
    std::deque<Ref<UIAlertView>>& queue = alertQueue();
    // Out of the queue before the last delegate call, so an alert shown from that callback finds
    // its right place: alone, it is presented by show() itself.
    queue.erase(std::remove(queue.begin(), queue.end(), keep), queue.end());
    if (m_delegate) m_delegate->alertViewDidDismissWithButtonIndex(this, buttonIndex);
    // The next alert waiting comes up.
    dropAlertsOfGoneWindows();
    // Dismissing an alert that was only waiting leaves the front one alone. The superview test
    // passes over a front alert already up, such as one the delegate has just shown.
    if (wasShown && window && !queue.empty() && !queue.front()->superview()) queue.front()->present(window);
}

std::vector<Ref<UIAlertView>> UIAlertView::takeShownAlerts() {
    std::lock_guard<std::mutex> guard(shownAlertsLock());
    std::vector<Ref<UIAlertView>> alerts;
    // The caller gets the references and the list starts again empty, so an alert is handed over
    // once for each show().
    alerts.swap(shownAlertList());
    return alerts;
}

void UIAlertView::drawRect(const Rect&, graphics::Context* context) {
    // The 2-wide stroke lies half on each side of its path; inset by 1, it covers 0 to 2 from the
    // edge and is not cut off by the bounds.
    const Rect b = RectInset(bounds(), 1, 1);
    const graphics::Color tint = UIColor::darkTintColor()->color();
    context->saveGState();
    context->beginPath();
    AddLayerShape(context, b, 10);
    context->setFillColor(graphics::Color::rgb(tint.red, tint.green, tint.blue, 0.94));
    context->fillPath();
    context->beginPath();
    AddLayerShape(context, b, 10);
    context->setStrokeColor(graphics::Color::rgb(1, 1, 1, 0.8));
    context->setLineWidth(2);
    context->strokePath();
    context->restoreGState();
}

// --- action sheets -----------------------------------------------------------------------------

UIActionSheet::UIActionSheet(Ref<String> title, UIActionSheetDelegate* delegate, Ref<String> cancelButtonTitle,
                             Ref<String> destructiveButtonTitle, const Array* otherButtonTitles)
    : m_title(std::move(title)), m_delegate(delegate) {
    // Titles go in as destructive, others, cancel, which is also the order from top to bottom.
    // With one destructive, two others and a cancel, the indexes are 0, 1 and 2, and 3.
    setOpaque(false);
    if (destructiveButtonTitle) {
        m_destructiveIndex = 0;
        m_titles.push_back(std::move(destructiveButtonTitle));
    }
    if (otherButtonTitles)
        for (const Ref<Object>& object : otherButtonTitles->objects())
            if (auto* text = cast<String>(object.get())) m_titles.push_back(Ref<String>(text));
    if (cancelButtonTitle) {
        m_cancelIndex = int32_t(m_titles.size());
        m_titles.push_back(std::move(cancelButtonTitle));
    }
}

int32_t UIActionSheet::addButtonWithTitle(Ref<String> title) {
    if (!title) return -1;
    // Goes after the cancel title if there is one, whose index stays as it was; the new button
    // then stands below it.
    m_titles.push_back(std::move(title));
    return int32_t(m_titles.size()) - 1;
}

String* UIActionSheet::buttonTitleAtIndex(int32_t index) const {
    return index >= 0 && size_t(index) < m_titles.size() ? m_titles[size_t(index)].get() : nullptr;
}

int32_t UIActionSheet::firstOtherButtonIndex() const {
    // Searches rather than assuming a place, since the destructive button may come first and
    // cancel may lie between others added later.
    for (int32_t i = 0; i < int32_t(m_titles.size()); ++i)
        if (i != m_cancelIndex && i != m_destructiveIndex) return i;
    return -1;
}

void UIActionSheet::showInView(UIView* view) {
    // A view in no window shows nothing, and the delegate is not told.
    if (view && view->window()) present(view->window(), nullptr);
}

void UIActionSheet::showFromRect(const Rect& rect, UIView* view, bool) {
    if (!view || !view->window()) return;
    // Converted to the window's coordinates, in which present() compares it with the window's
    // bounds.
    const Rect anchor = view->convertRectToView(rect, nullptr);
    present(view->window(), &anchor);
}

void UIActionSheet::showFromBarButtonItem(UIBarButtonItem* item, bool) {
    UIWindow* window = UIWindow::keyWindow();
    UIView* view = UIViewForBarButtonItem(window, item);
    if (!view) {
        // With no view for the item there is nothing to point at, so the sheet comes up across the
        // foot of the window.
        if (window) present(window, nullptr);
        return;
    }
    const Rect anchor = view->convertRectToView(view->bounds(), nullptr);
    present(window, &anchor);
}

void UIActionSheet::present(UIWindow* window, const Rect* anchor) {
    if (m_visible) return;
    m_visible = true;
    Ref<UIAlertDimmingView> dimming = make<UIAlertDimmingView>();
    dimming->setFrame(window->bounds());
    // Beside an anchor the view is fully clear but still there, since it is what catches the tap
    // outside that cancels.
    dimming->setBackgroundColor(UIColor::colorWithWhite(0, anchor ? 0.0 : 0.3));
    // Holds a plain pointer, as the sheet owns the dimming view and drops it when dismissed.
    dimming->tapped = [this] { cancelFromOutside(); };
    m_dimming = dimming;
    window->addSubview(m_dimming);
    for (const Ref<UIView>& child : std::vector<Ref<UIView>>(subviews())) child->removeFromSuperview();
    m_buttonViews.clear();
    const Rect area = window->bounds();
    // An anchor makes a narrow box beside it; without one the sheet is as wide as the window.
    const double width = anchor ? kSheetWidth : area.size.width;
    double y = kAlertMargin;
    if (m_title) {
        Ref<UILabel> label = make<UILabel>();
        label->setFont(UISystemFont(13));
        label->setTextColor(UIColor::colorWithWhite(1, 0.85));
        label->setTextAlignment(UILabel::TextAlignment::Center);
        label->setNumberOfLines(0);
        label->setText(m_title);
        const double h = label->sizeThatFits({float(width - 2 * kAlertMargin), 0}).height;
        label->setFrame(RectMake(kAlertMargin, y, width - 2 * kAlertMargin, h));
        addSubview(label);
        y += h + kAlertGap;
    }
    for (size_t i = 0; i < m_titles.size(); ++i) {
        // Beside an anchor the cancel button is left out: a tap outside cancels.
        if (anchor && int32_t(i) == m_cancelIndex) {
            // An empty place keeps the view indexes in step with m_titles; whoever reads
            // m_buttonViews must expect a null here.
            m_buttonViews.push_back(nullptr);
            continue;
        }
        Ref<UIButton> button =
            makeAlertButton(m_titles[i].get(), int32_t(i) == m_cancelIndex, int32_t(i) == m_destructiveIndex);
        const int32_t index = int32_t(i);
        button->setTouchUpInsideAction([this, index] {
            // The delegate or the dismissal may drop the last other reference while this action
            // still uses the sheet. If the delegate dismisses it itself, the call after that
            // returns at once.
            Ref<UIActionSheet> keep(this);
            if (m_delegate) m_delegate->actionSheetClickedButtonAtIndex(this, index);
            dismissWithClickedButtonIndex(index, true);
        });
        button->setFrame(RectMake(kAlertMargin, y, width - 2 * kAlertMargin, kSheetButtonHeight));
        addSubview(button);
        y += kSheetButtonHeight + kAlertGap;
        m_buttonViews.push_back(std::move(button));
    }
    // As in the alert, the last gap gives way to the margin. Two buttons and no title: y is 12 + 2
    // * 52 = 116, and the height 116 + 12 - 8 = 120.
    const double height = y + kAlertMargin - kAlertGap;
    if (!anchor) {
        setFrame(RectMake(0, area.size.height - height, width, height));
    } else {
        // Below the anchor where it fits, else above it, kept inside the window.
        double top = RectGetMaxY(*anchor) + 4;
        // For a sheet 120 high in a window 768 high, an anchor from 700 to 740 gives 744 + 120 =
        // 864, too low, so top becomes 700 - 4 - 120 = 576.
        if (top + height > area.size.height) top = RectGetMinY(*anchor) - 4 - height;
        // An anchor centred at 1000 in a window 1024 wide asks for 864 and gets 1024 - 272 - 4 =
        // 748. The inner max keeps the upper bound from falling below 4 in a narrow window, as
        // std::clamp requires.
        const double left =
            std::clamp(RectGetMidX(*anchor) - width / 2, 4.0, std::max(4.0, area.size.width - width - 4));
        setFrame(RectMake(left, std::max(0.0, top), width, height));
    }
    window->addSubview(Ref<UIView>(this));
}

void UIActionSheet::cancelFromOutside() {
    Ref<UIActionSheet> keep(this);
    // The delegate hears of the cancel first, then of the dismissal with the cancel button's
    // index; no click is reported.
    if (m_delegate) m_delegate->actionSheetCancel(this);
    dismissWithClickedButtonIndex(m_cancelIndex, true);
}

void UIActionSheet::dismissWithClickedButtonIndex(int32_t buttonIndex, bool) {
    if (!m_visible) return;
    Ref<UIActionSheet> keep(this);
    // Cleared first, so a delegate that dismisses the sheet again from a callback does nothing
    // more.
    m_visible = false;
    if (m_delegate) m_delegate->actionSheetWillDismissWithButtonIndex(this, buttonIndex);
    if (m_dimming) m_dimming->removeFromSuperview();
    m_dimming = nullptr;
    removeFromSuperview();
    if (m_delegate) m_delegate->actionSheetDidDismissWithButtonIndex(this, buttonIndex);
}

void UIActionSheet::takeDownSheetsOfWindow(UIWindow* window) {
    if (!window) return;
    // present() adds sheets straight to the window, so its direct subviews are enough to look
    // through; a copy is walked because removals change the list.
    for (const Ref<UIView>& child : std::vector<Ref<UIView>>(window->subviews())) {
        auto* sheet = dynamic_cast<UIActionSheet*>(child.get());
        if (!sheet || !sheet->m_visible) continue;
        const Ref<UIActionSheet> keep(sheet);
        // Taken down without a word to the delegate, unlike a dismissal.
        sheet->m_visible = false;
        if (sheet->m_dimming) sheet->m_dimming->removeFromSuperview();
        sheet->m_dimming = nullptr;
        sheet->removeFromSuperview();
    }
}

void UIActionSheet::drawRect(const Rect&, graphics::Context* context) {
    const graphics::Color tint = UIColor::darkTintColor()->color();
    context->saveGState();
    context->beginPath();
    AddLayerShape(context, bounds(), 8);
    context->setFillColor(graphics::Color::rgb(tint.red, tint.green, tint.blue, 0.94));
    context->fillPath();
    context->restoreGState();
}

}  // namespace tsr
