#include "Classes/UI/spreadsheet/MultipleWorksheetController.h"

#include <cmath>
#include <optional>

#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/ScrollingTabView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/foundation/StringTable.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/text/TextFont.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

namespace {

// The screen the list fills: its window's bounds, which follow the rotation, or before it is in
// one the main screen's application frame.
Rect overviewScreenRect(const UIView* view) {
    Rect r = UIScreen::mainScreen()->applicationFrame();
    if (view && view->window()) r = view->window()->bounds();
    return RectMake(0, 0, r.size.width, r.size.height);
}

}  // namespace

// --- the strip ---------------------------------------------------------------------------------------

Rect UIWorksheetThumbView::worksheetFrame() const {
    const Rect r = overviewScreenRect(this);
    return RectMake(r.origin.x + 30, r.origin.y + 10, r.size.width - 60, r.size.height - 20);
}

void UIWorksheetThumbView::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    if (touches.size() == 1 && touches.front()->tapCount() == 1) {
        Point p = touches.front()->locationInView(this);
        p.y += 20;
        const Rect f = worksheetFrame();
        const Rect corner = RectMake(f.origin.x - 25 + contentOffset().x, f.origin.y - 25, 50, 50);
        // The corner square lies over the current page's delete button: a tap there is the button's.
        if (!RectContainsPoint(corner, p) && onTouched) onTouched();
    }
    UIScrollView::touchesEnded(touches, event);
}

// --- the controller ----------------------------------------------------------------------------------

MultipleWorksheetController::MultipleWorksheetController() = default;

MultipleWorksheetController::~MultipleWorksheetController() {
    if (m_scrollView) {
        m_scrollView->setDelegate(nullptr);
        m_scrollView->onTouched = nullptr;
    }
}

Workbook* MultipleWorksheetController::workbook() const {
    GridController* controller = m_worksheetView ? m_worksheetView->gridController() : nullptr;
    return controller ? controller->workbook() : nullptr;
}

Rect MultipleWorksheetController::screenRect() const {
    return overviewScreenRect(isViewLoaded() ? m_scrollView.get() : nullptr);
}

void MultipleWorksheetController::loadView() {
    const Rect r = overviewScreenRect(nullptr);
    const double rw = r.size.width, rh = r.size.height;
    m_pageControl = make<UIPageControl>();
    m_pageControl->setFrame(RectMake(0, rh - 80, rw, 40));
    GridController* controller = m_worksheetView ? m_worksheetView->gridController() : nullptr;
    if (controller) m_pageControl->setCurrentPage(int32_t(controller->currentWorksheetIndex()));
    WeakRef<MultipleWorksheetController> weak(this);
    m_pageControl->addTarget(
        [weak](UIControl* sender, UIEvent*) {
            if (Ref<MultipleWorksheetController> self = weak.lock()) self->changePage(sender);
        },
        UIControlEventValueChanged);

    const double hs = std::trunc(rh - 10 - 40 - 40 - 40);
    m_scrollView = make<UIWorksheetThumbView>(RectMake(0, 50, rw, hs));
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setDelegate(this);
    m_scrollView->onTouched = [weak] {
        if (Ref<MultipleWorksheetController> self = weak.lock()) self->touched();
    };

    m_worksheetName = make<UILabel>(RectMake(0, 10, rw, 40));
    m_worksheetName->setFont(text::TextFont::fontWithName(u"ArialMT", 22));
    m_worksheetName->setTextColor(UIColor::whiteColor());
    m_worksheetName->setBackgroundColor(UIColor::clearColor());
    m_worksheetName->setTextAlignment(UILabel::TextAlignment::Center);
    Workbook* book = workbook();
    m_worksheetName->setText(book && book->GetWorksheetCount() ? book->sheetNameAtIndex(0) : String::literal(u""));

    m_toolBarView = make<UIToolbar>();
    m_toolBarView->setFrame(RectMake(0, rh - 40, rw, 40));
    m_toolBarView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    m_toolBarView->setBarStyle(1);
    setupToolbarButtons();

    Ref<UIView> root = make<UIView>(r);
    root->setBackgroundColor(UIColor::colorWithWhite(1.0 / 3, 1));
    root->setAutoresizesSubviews(true);
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    root->addSubview(m_pageControl);
    root->addSubview(m_scrollView);
    root->addSubview(m_worksheetName);
    root->addSubview(m_toolBarView);
    setView(root);
}

void MultipleWorksheetController::viewDidLoad() { loadScrollViews(true); }

void MultipleWorksheetController::loadScrollViews(bool resetPage) {
    GridView* grid = m_worksheetView;
    GridController* controller = grid ? grid->gridController() : nullptr;
    Workbook* book = workbook();
    if (!grid || !controller || !book || !m_scrollView) return;
    const uint32_t n = book->GetWorksheetCount();
    const uint32_t current = controller->currentWorksheetIndex();
    const Point offset = grid->GetContentOffset();
    grid->SetContentOffset({0, 0});
    const Rect frame = m_scrollView->frame();
    const double wf = frame.size.width, hf = frame.size.height;
    m_scrollView->setContentSize({n * wf, hf});
    m_pageControl->setNumberOfPages(int32_t(n));
    if (resetPage) m_pageControl->setCurrentPage(int32_t(current));
    doChangePageWithAnimation(false);
    for (const Ref<UIView>& sub :
         std::vector<Ref<UIView>>(m_scrollView->subviews().begin(), m_scrollView->subviews().end()))
        sub->removeFromSuperview();
    m_pictures.clear();
    const Size pictureSize = m_scrollView->bounds().size;
    for (uint32_t i = 0; i < n; ++i) {
        const Rect page = RectMake(i * wf, 0, wf, hf);
        controller->SetWorksheetIndex(i);
        grid->setNeedsDisplay();
        Ref<graphics::Image> image;
        if (graphics::BeginImageContextWithOptions(pictureSize, false, 1.0)) {
            grid->layer()->renderInContext(graphics::GetCurrentContext());
            image = graphics::GetImageFromCurrentImageContext();
            graphics::EndImageContext();
        }
        Ref<UIImageView> picture = make<UIImageView>(image ? UIImage::imageWithCGImage(image, 1) : nullptr);
        const Rect inset =
            RectMake(page.origin.x + 30, page.origin.y + 10, page.size.width - 60, page.size.height - 20);
        picture->setFrame(inset);
        Ref<UIButton> remove = UIButton::buttonWithType(UIButton::ButtonTypeCustom);
        remove->setFrame(RectMake(inset.origin.x - 12, inset.origin.y - 12, 25, 25));
        if (m_deleteButtonImage) remove->setImage(m_deleteButtonImage, UIControlStateNormal);
        WeakRef<MultipleWorksheetController> weak(this);
        remove->addTarget(
            [weak](UIControl* sender, UIEvent*) {
                if (Ref<MultipleWorksheetController> self = weak.lock()) self->deleteSheet(sender);
            },
            UIControlEventTouchDown);
        remove->setTag(kDeleteButtonTag);
        remove->setHidden(true);
        m_scrollView->addSubview(picture);
        m_scrollView->addSubview(remove);
        m_pictures.push_back(picture);
    }
    controller->SetWorksheetIndex(current);
    grid->SetContentOffset(offset);
    grid->setNeedsDisplay();
}

void MultipleWorksheetController::repositionToolbar() {
    const Rect r = screenRect();
    if (m_toolBarView) m_toolBarView->setFrame(RectMake(0, r.size.height - 40, r.size.width, 40));
}

void MultipleWorksheetController::repositionControls() {
    const Rect r = screenRect();
    const double rw = r.size.width, rh = r.size.height;
    if (!m_scrollView) return;
    m_scrollView->setFrame(RectMake(0, 50, rw, std::trunc(rh - 130)));
    m_pageControl->setFrame(RectMake(0, rh - 80, rw, 40));
    m_toolBarView->setFrame(RectMake(0, rh - 40, rw, 40));
    m_worksheetName->setFrame(RectMake(0, 10, rw, 40));
}

void MultipleWorksheetController::didRotateFromInterfaceOrientation(UIInterfaceOrientation orientation) {
    UIViewController::didRotateFromInterfaceOrientation(orientation);
    repositionControls();
    loadScrollViews(false);
    repositionToolbar();
}

bool MultipleWorksheetController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) {
    const bool answer = m_bAllowRotate;
    m_bAllowRotate = false;
    return answer;
}

void MultipleWorksheetController::touched() {
    GridController* controller = m_worksheetView ? m_worksheetView->gridController() : nullptr;
    Workbook* book = workbook();
    if (!controller || !book) return;
    const int32_t page = m_pageControl->currentPage();
    if (page >= 0 && uint32_t(page) < book->GetWorksheetCount()) {
        if (WorkSheetViewController* editor = m_worksheetView->viewController())
            editor->showWorksheetAtIndex(uint32_t(page));
        else {
            controller->SetWorksheetIndex(uint32_t(page));
            m_worksheetView->worksheetDidChange();
        }
    }
    closeView();
}

void MultipleWorksheetController::updateWorksheetNameFromPage(int32_t page) {
    Workbook* book = workbook();
    const bool has = book && page >= 0 && uint32_t(page) < book->GetWorksheetCount();
    if (m_worksheetName) m_worksheetName->setText(has ? book->sheetNameAtIndex(uint32_t(page)) : String::literal(u""));
}

void MultipleWorksheetController::pageWasChanged(int32_t page) { updateWorksheetNameFromPage(page); }

void MultipleWorksheetController::doChangePageWithAnimation(bool animated) {
    const int32_t p = m_pageControl->currentPage();
    const Rect frame = m_scrollView->frame();
    m_scrollView->scrollRectToVisible(RectMake(p * frame.size.width, 0, frame.size.width, frame.size.height), animated);
    pageControlUsed = true;
    pageWasChanged(p);
}

void MultipleWorksheetController::changePage(Object*) { doChangePageWithAnimation(true); }

void MultipleWorksheetController::scrollViewDidScroll(UIScrollView* scrollView) {
    if (pageControlUsed || !scrollView) return;
    const double wf = scrollView->frame().size.width;
    if (!(wf > 0)) return;
    const int32_t p = int32_t(std::floor((scrollView->contentOffset().x - wf / 2) / wf)) + 1;
    m_pageControl->setCurrentPage(p);
    pageWasChanged(m_pageControl->currentPage());
}

void MultipleWorksheetController::scrollViewDidEndDecelerating(UIScrollView*) { pageControlUsed = false; }
void MultipleWorksheetController::scrollViewWillBeginDragging(UIScrollView*) { pageControlUsed = false; }

void MultipleWorksheetController::setupToolbarButtons() {
    if (!m_toolBarView) return;
    WeakRef<MultipleWorksheetController> weak(this);
    const auto button = [weak](const char16_t* key, void (MultipleWorksheetController::*action)()) {
        return make<UIBarButtonItem>(SheetTabText(key), UIBarButtonItem::StyleDone, [weak, action] {
            if (Ref<MultipleWorksheetController> self = weak.lock()) (self.get()->*action)();
        });
    };
    Ref<UIBarButtonItem> space = make<UIBarButtonItem>(UIBarButtonItem::SystemItemFlexibleSpace, nullptr);
    if (m_editingMode)
        m_toolBarView->setItems({button(u"New Sheet", &MultipleWorksheetController::newSheet),
                                 button(u"Rename Sheet", &MultipleWorksheetController::renameSheet), space,
                                 button(u"Done", &MultipleWorksheetController::done)},
                                true);
    else
        m_toolBarView->setItems({button(u"Edit", &MultipleWorksheetController::edit), space,
                                 button(u"Done", &MultipleWorksheetController::done)},
                                true);
}

Ref<String> MultipleWorksheetController::getNewWorksheetName() { return FirstFreeDefaultSheetName(workbook()); }

void MultipleWorksheetController::newSheet() {
    Ref<UIAlertView> alert =
        MakeSheetNameAlert(u"Enter a name for the new sheet", this, getNewWorksheetName(), kNewSheetAlertTag);
    ShowSheetNameAlert(alert.get());
}

void MultipleWorksheetController::renameSheet() {
    Workbook* book = workbook();
    Worksheet* sheet = book ? book->FindWorksheetByIndex(uint32_t(std::max(0, m_pageControl->currentPage()))) : nullptr;
    Ref<UIAlertView> alert = MakeSheetNameAlert(u"Enter a new name for the sheet", this,
                                                sheet ? sheet->GetName() : nullptr, kRenameAlertTag);
    ShowSheetNameAlert(alert.get());
}

void MultipleWorksheetController::deleteSheet(Object*) {
    Ref<UIAlertView> alert = make<UIAlertView>();
    alert->setTitle(SheetTabText(u"Delete Sheet"));
    alert->setMessage(SheetTabText(u"Are you sure you wish to delete this sheet?"));
    alert->setDelegate(this);
    alert->setCancelButtonIndex(alert->addButtonWithTitle(SheetTabText(u"Cancel")));
    alert->addButtonWithTitle(SheetTabText(u"OK"));
    alert->setTag(kDeleteAlertTag);
    alert->show();
}

void MultipleWorksheetController::showError(const char16_t* message) {
    Ref<UIAlertView> alert = make<UIAlertView>();
    alert->setTitle(SheetTabText(u"Error"));
    alert->setMessage(SheetTabText(message));
    alert->setDelegate(this);
    alert->addButtonWithTitle(SheetTabText(u"OK"));
    alert->show();
}

void MultipleWorksheetController::doDeleteSheet() {
    Workbook* book = workbook();
    if (!book) return;
    if (book->GetWorksheetCount() < 2) {
        Ref<UIAlertView> alert = make<UIAlertView>();
        alert->setTitle(SheetTabText(u"Delete Sheet"));
        alert->setMessage(SheetTabText(u"You cannot delete the last sheet!"));
        alert->setCancelButtonIndex(alert->addButtonWithTitle(SheetTabText(u"OK")));
        alert->show();
        return;
    }
    const int32_t page = m_pageControl->currentPage();
    if (page < 0 || uint32_t(page) >= book->GetWorksheetCount()) return;
    GridController* controller = m_worksheetView->gridController();
    book->deleteWorksheetAtIndex(uint32_t(page));
    book->SetDirty();
    // The current sheet keeps its place in the list: an index past the end names the new last one.
    const uint32_t current = std::min(controller->currentWorksheetIndex(), book->GetWorksheetCount() - 1);
    if (WorkSheetViewController* editor = m_worksheetView->viewController()) editor->showWorksheetAtIndex(current);
    else controller->SetWorksheetIndex(current);
    loadScrollViews(true);
    showOrHideDeleteButtons(true);
}

void MultipleWorksheetController::alertViewDidDismissWithButtonIndex(UIAlertView* alert, int32_t buttonIndex) {
    if (!alert || buttonIndex != 1) return;
    if (alert->tag() == kDeleteAlertTag) {
        doDeleteSheet();
        return;
    }
    UITextField* field = alert->textFieldAtIndex(0);
    Ref<String> name = String::create(field && field->text() ? field->text()->view() : std::u16string_view());
    if (name->length() == 0) return;
    Workbook* book = workbook();
    GridController* controller = m_worksheetView ? m_worksheetView->gridController() : nullptr;
    if (!book || !controller) return;
    WorkSheetViewController* editor = m_worksheetView->viewController();
    if (alert->tag() == kNewSheetAlertTag) {
        if (book->FindWorksheetByName(name.get())) {
            showError(u"Failed to create the worksheet. A worksheet already exists with this name.");
            return;
        }
        if (!Worksheet::IsValidSheetName(name.get())) {
            showError(u"INVALID_WORKSHEET_NAME");
            return;
        }
        book->addEmptyWorksheet(name.get());
        if (editor) editor->showWorksheetAtIndex(book->GetWorksheetCount() - 1);
        else controller->SetWorksheetIndex(book->GetWorksheetCount() - 1);
        dismissViewControllerAnimated(true);
        return;
    }
    if (alert->tag() == kRenameAlertTag) {
        if (book->FindWorksheetByName(name.get())) {
            showError(u"Failed to rename the worksheet. A worksheet already exists with this name.");
            return;
        }
        if (!Worksheet::IsValidSheetName(name.get())) {
            showError(u"INVALID_WORKSHEET_NAME");
            return;
        }
        if (Worksheet* sheet = book->FindWorksheetByIndex(uint32_t(std::max(0, m_pageControl->currentPage())))) {
            sheet->SetName(name.get());
            book->SetDirty();
        }
        if (editor) {
            editor->reloadWorksheetTabs();
            editor->handleNameChange();
        }
        loadScrollViews(false);
        showOrHideDeleteButtons(true);
    }
}

void MultipleWorksheetController::closeView() { dismissViewControllerAnimated(true); }

void MultipleWorksheetController::showOrHideDeleteButtons(bool show) {
    if (!m_scrollView) return;
    for (const Ref<UIView>& sub : m_scrollView->subviews())
        if (sub->tag() == kDeleteButtonTag) sub->setHidden(!show);
}

void MultipleWorksheetController::done() {
    if (m_editingMode) {
        m_editingMode = false;
        setupToolbarButtons();
        showOrHideDeleteButtons(false);
        return;
    }
    touched();
}

void MultipleWorksheetController::edit() {
    m_editingMode = true;
    setupToolbarButtons();
    showOrHideDeleteButtons(true);
}

}  // namespace tsr
