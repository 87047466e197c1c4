/*
 * Builds and paints the find bar and turns typing, arrow presses and the end of editing into
 * notifications. Each change to the text replaces a one-shot timer, and the timer's firing posts
 * the request to search; a listener then reads the text through GetSearchString(). When editing
 * ends, the bar announces it and leaves its superview, which may drop the last outside reference,
 * so the methods that can lead there hold one of their own until they return.
 */
#include "Classes/UI/wordprocessor/SearchBarView.h"

#include "Classes/UI/Tinting.h"
#include "Classes/UI/ViewFactories.h"
#include "Classes/UI/foundation/DrawingFunctions.h"
#include "Classes/UI/presentation/PresentationText.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIGeometry.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIViewController.h"

namespace tsr {

namespace {

void postSearchBarNotice(const char16_t* name) {
    NotificationCenter::defaultCenter().postNotification(String::literal(name).get(), nullptr);
}

const graphics::Color kSearchBarOutline = graphics::Color::grey(1.0 / 3.0);

}  // namespace

SearchBarView::SearchBarView(const Rect& frame) {
    setFrame(frame);
    const double w = frame.size.width, h = frame.size.height;
    ext::UIToolbar::setLegacyTintColor(this, UIColor::clearColor());
    setBackgroundColor(UIColor::clearColor());
    setClipsToBounds(true);
    CALayer* bar = layer();
    bar->cornerRadius = 7;
    // A layer that masks to its bounds would cut off the shadow set up below, so this stays after
    // setClipsToBounds.
    bar->masksToBounds = false;
    bar->shadowColor = graphics::Color::blackColor();
    bar->shadowOpacity = 0.3;
    bar->shadowRadius = 3;
    bar->shadowOffset = {0, 0};

    // The 100 points left over make room for the 80-point arrow pair and the gaps.
    // layoutSubviews() places the field again with the same size rule.
    searchTextField = make<UITextField>(RectMake(0, 0, w - 100, h - 14));
    searchTextField->setBackgroundColor(UIColor::whiteColor());
    searchTextField->setBorderStyle(UITextField::BorderStyle::Bezel);
    searchTextField->setClearButtonMode(UITextField::ViewMode::Always);
    searchTextField->traits().autocorrectionType = UITextInputTraits::Autocorrection::No;
    searchTextField->traits().autocapitalizationType = UITextInputTraits::Autocapitalization::None;
    CALayer* field = searchTextField->layer();
    field->cornerRadius = 4;
    field->borderColor = kSearchBarOutline;
    field->borderWidth = 1;
    searchTextField->setDelegate(this);
    searchTextField->setPlaceholder(presentationText(u"Search"));

    m_arrowControl = ext::UISegmentedControl::segmentsWithImageNames(
        Array::create({String::literal(u"prev.png"), String::literal(u"next.png")}).get());
    m_arrowControl->setFrame(RectMake(0, 0, 80, h - 14));
    // Momentary segments do not stay selected, so pressing the same arrow again reports again.
    m_arrowControl->setMomentary(true);
    ext::UISegmentedControl::setLegacyTintColor(m_arrowControl.get(),
                                                UIColor::colorWithRedGreenBlueAlpha(0.9, 0.9, 0.9, 1));
    // Captures a plain pointer because the bar owns the control: a counted reference here would
    // form a cycle and the bar would never be destroyed.
    m_arrowControl->addTarget(
        [this](UIControl* sender, UIEvent*) { prevOrNextPressed(static_cast<UISegmentedControl*>(sender)); },
        UIControlEventValueChanged);

    setItems({make<UIBarButtonItem>(Ref<UIView>(searchTextField)),
              make<UIBarButtonItem>(UIBarButtonItem::SystemItemFlexibleSpace, nullptr),
              make<UIBarButtonItem>(Ref<UIView>(m_arrowControl))});
    ext::UIView::setModernTintColor(this, ext::UIColor::darkTintColor());
}

// A pending timer keeps the bar alive and fires once more; only the editor drops it.
SearchBarView::~SearchBarView() {
    // The field is counted and may outlive the bar, so it must not keep the pointer to it.
    if (searchTextField) searchTextField->setDelegate(nullptr);
}

void SearchBarView::layoutSubviews() {
    // The toolbar's own layout goes first so that the field's frame below has the last word. In a
    // 320 by 44 bar the field gets x 10, y 7, width 220 and height 30.
    UIToolbar::layoutSubviews();
    const Rect b = bounds();
    searchTextField->setFrame(RectMake(10, 7, b.size.width - 100, b.size.height - 14));
}

void SearchBarView::drawRect(const Rect& rect, graphics::Context* context) {
    if (!context) return;
    const Rect r = bounds();
    // The clips below only ever narrow one another, and the matching restore lifts them all. Each
    // fill covers the one before except for a one-point rim: for 320 by 44 bounds, grey fills
    // everything, white the inner 318 by 42, and the gradient the innermost 316 by 40.
    context->saveGState();
    context->beginPath();
    AddRoundedRectPath(context, r, 6);
    context->clip();
    UIToolbar::drawRect(rect, context);
    context->setFillColor(kSearchBarOutline);
    context->fillRect(r);
    const Rect inner = RectInset(r, 1, 1);
    context->beginPath();
    AddRoundedRectPath(context, inner, 5);
    context->clip();
    context->setFillColor(graphics::Color::grey(1));
    context->fillRect(inner);
    const Rect body = RectInset(inner, 1, 1);
    context->beginPath();
    AddRoundedRectPath(context, body, 5);
    context->clip();
    const float top[4] = {0.8f, 0.8f, 0.83f, 0.4f};
    const float bottom[4] = {0.4f, 0.4f, 0.43f, 0.6f};
    DrawLinearGradientInRect(body, top, bottom, true);
    context->restoreGState();
}

Ref<String> SearchBarView::GetSearchString() const {
    // The text is copied, so further typing does not alter a string already handed out.
    String* text = searchTextField ? searchTextField->text() : nullptr;
    return text ? String::create(text->view()) : String::literal(u"");
}

void SearchBarView::SetFocus() { searchTextField->becomeFirstResponder(); }

void SearchBarView::LoseFocus() {
    // Resigning can run textFieldDidEndEditing(), which takes the bar out of its superview; this
    // reference keeps it alive for the rest of the method.
    Ref<SearchBarView> keep(this);
    searchTextField->resignFirstResponder();
    postSearchBarNotice(kSearchBarViewFinishedSearching);
}

void SearchBarView::prevOrNextPressed(UISegmentedControl* control) {
    // Segment 0 is the prev.png arrow; any other index, or no control at all, counts as next.
    postSearchBarNotice(control && control->selectedSegmentIndex() == 0 ? kSearchBarViewSearchPrevious
                                                                        : kSearchBarViewSearchNext);
}

// Asked before the field takes the change, so the new text is not read here but after the delay.
// Changes at 0, 0.3 and 0.5 seconds lead to one notice, at about 1.2 seconds. Every change is
// accepted.
bool SearchBarView::textFieldShouldChangeCharactersInRange(UITextField*, uint32_t, uint32_t, const std::u16string&) {
    if (searchTimer) RestartSearchTimer();
    else StartSearchTimer();
    return true;
}

void SearchBarView::textFieldDidEndEditing(UITextField*) {
    Ref<SearchBarView> keep(this);
    postSearchBarNotice(kSearchBarViewFinishedSearching);
    removeFromSuperview();
}

void SearchBarView::StartSearchTimer() {
    // Keeps at most one timer pending. Overwriting the number of a live timer would leave it
    // running with no way to cancel it.
    InvalidateSearchTimer();
    Ref<SearchBarView> keep(this);
    searchTimer = RunLoop::mainRunLoop().scheduleTimer(kSearchDelay, false, [keep] { keep->searchTimerFired(); });
}

// The loop's timers have no fire date to move: the pending one gives way to one a full delay
// from now, which is the same to whoever listens.
void SearchBarView::RestartSearchTimer() { StartSearchTimer(); }

void SearchBarView::searchTimerFired() {
    Ref<SearchBarView> keep(this);
    // Cleared before the notice goes out: a listener that starts a new timer in response keeps its
    // number, and searchTimerPending() already answers false.
    searchTimer = 0;
    postSearchBarNotice(kSearchBarViewBeginSearch);
}

void SearchBarView::InvalidateSearchTimer() {
    if (!searchTimer) return;
    // The number is copied and cleared first, since dropping the timer can release the reference
    // its block holds to the bar. No member is touched after the call.
    const uint64_t timer = searchTimer;
    searchTimer = 0;
    RunLoop::mainRunLoop().invalidateTimer(timer);
}

}  // namespace tsr
