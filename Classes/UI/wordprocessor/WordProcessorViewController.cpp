#include "Classes/UI/wordprocessor/WordProcessorViewController.h"

#include <cmath>
#include <string>

#include "Classes/UI/ActivityScreen.h"
#include "Classes/UI/Choosers/ColorPickerView.h"
#include "Classes/UI/Choosers/NewNoteObjectViewController.h"
#include "Classes/UI/MenuItem.h"
#include "Classes/UI/MenuToolbar.h"
#include "Classes/UI/OfficeDocumentPrintingProtocol.h"
#include "Classes/UI/SaveAs/GenericNavigationController.h"
#include "Classes/UI/ShellViews.h"
#include "Classes/UI/SlidingToolbar.h"
#include "Classes/UI/Tinting.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"
#include "Classes/UI/foundation/FontPicker.h"
#include "Classes/UI/wordprocessor/DocumentStatisticsViewController.h"
#include "Classes/UI/wordprocessor/DocumentToolsViewController.h"
#include "Classes/UI/wordprocessor/SearchReplaceViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "app/wordprocessor/view/HiddenField.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/graphics/UIPrintInteractionController.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPopoverController.h"
#include "platform/ui/UIResponder.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

namespace {

Ref<String> lightEditorText(const char16_t* key) {
    if (std::optional<std::u16string_view> text = stringtable::Lookup(key)) return String::create(*text);
    return String::literal(key);
}

Ref<MenuItem> lightMenuEntry(const char16_t* image, const char16_t* label, MenuItem::Action action) {
    return MenuItem::itemWithImageNamed(String::literal(image).get(), label ? lightEditorText(label).get() : nullptr,
                                        UIBarButtonItem::StylePlain, std::move(action));
}

// The tablet's font popover page: the picker is its view.
class LightFontChooserContainer : public iPadGenericViewContainer {
public:
    Ref<FontPicker> picker;
    // A navigation controller appearing in a popover does not pass the appearance on to its
    // page here; the page's view is made once, as the popover first shows it, so the appear
    // action runs then (running again on a later appearance selects the same rows).
    void loadView() override {
        setView(picker);
        iPadGenericViewContainer::viewWillAppear(false);
    }
};

// The light view as the printing and PDF code take a printable: the view itself cannot name that
// interface, which belongs to the editors' layer above it.
class LightViewPrintable : public Object, public OfficeDocumentPrintingProtocol {
public:
    explicit LightViewPrintable(DocumentView* view) : m_view(view) {}
    void SetPageHeight(int32_t height) override {
        if (Ref<DocumentView> view = m_view.lock()) view->SetPageHeight(height);
    }
    void prepareForPrintRendering(const Rect& rect) override {
        if (Ref<DocumentView> view = m_view.lock()) view->prepareForPrintRendering(rect);
    }
    int32_t numberOfPrintPages() override {
        Ref<DocumentView> view = m_view.lock();
        return view ? view->numberOfPrintPages() : 0;
    }
    void drawPageIntoRect(int32_t page, const Rect& rect) override {
        if (Ref<DocumentView> view = m_view.lock()) view->drawPage(page, rect);
    }
    bool newPageBeginsScrolledToTop() override { return false; }
    int32_t pageContentHeight() override {
        Ref<DocumentView> view = m_view.lock();
        return view ? view->pageContentHeight() : 0;
    }
    void finishPrintRendering() override {
        if (Ref<DocumentView> view = m_view.lock()) view->finishPrintRendering();
    }

private:
    WeakRef<DocumentView> m_view;
};

}  // namespace

WordProcessorViewController::WordProcessorViewController() { setViewPushed(false); }

WordProcessorViewController::~WordProcessorViewController() {
    stopObservingKeyboard();
    if (_documentView) {
        _documentView->setDocumentViewDelegate(nullptr);
        _documentView->hiddenField = nullptr;
    }
    if (_hiddenField) _hiddenField->setDocumentView(nullptr);
    if (isViewLoaded())
        if (auto* layout = dynamic_cast<LayoutView*>(view())) layout->setController(nullptr);
}

Document* WordProcessorViewController::lightDocument() const {
    return sheet() ? cast<Document>(sheet()->workbook()) : nullptr;
}

// --- opening, saving and closing ------------------------------------------------------------------

void WordProcessorViewController::loadDownloadedSheet() {
    loadSheet(true);
    setupSaveErrorDelegate();
}

void WordProcessorViewController::doLoadSheet() {
    if (!isViewLoaded()) view();
    m_bLeftDocument = false;
    Document* document = lightDocument();
    if (document && document->objects()->count() == 0)
        document->addDocumentObject(Paragraph::initWithText(String::literal(u"").get()));
    _documentView->setDocument(Ref<Document>(document));
    if (sheet() && sheet()->isNewFile()) showKeyboard();
    if (IsIPad() && showsFormattingCommands()) updateFontToolbar();
    fadeIn(_documentView.get());
}

bool WordProcessorViewController::save() {
    hideKeyboard();
    if (!AbstractOfficeDocumentViewController::save()) return false;
    markClean();
    return true;
}

void WordProcessorViewController::markClean() {
    if (_documentView) _documentView->SetDirty(false);
}

bool WordProcessorViewController::IsDirty() { return _documentView && _documentView->IsDirty(); }

void WordProcessorViewController::saveWithDelay() {
    // A delayed save that lands after the editor left its document would write a closed item.
    if (m_bLeftDocument || !lightDocument()) return;
    save();
    if (!(sheet() && sheet()->service())) showActivityScreen(false);
}

void WordProcessorViewController::iPadSaveChanged() { doSaveWithPrompt(); }

void WordProcessorViewController::doCancelDocument() {
    Ref<WordProcessorViewController> keep(this);
    AbstractOfficeDocumentViewController::doCancelDocument();
    m_bLeftDocument = true;
    hideKeyboard();
    if (_toolBarView) _toolBarView->hideSubMenu();
    if (_documentView) _documentView->setDocument(nullptr);
    if (sheet()) sheet()->unLoad();
    stopObservingKeyboard();
    if (UINavigationController* navigation = navigationController();
        navigation && !navigation->viewControllers().empty() && navigation->viewControllers().back().get() == this)
        navigation->popViewControllerAnimated(!IsIPad());
    if (rootViewController()) rootViewController()->documentWasClosed(sheet());
}

void WordProcessorViewController::viewWillDisappear(bool animated) {
    AbstractOfficeDocumentViewController::viewWillDisappear(animated);
    if (viewPushed()) setViewPushed(false);
}

void WordProcessorViewController::didReceiveMemoryWarning() {
    if (_documentView) _documentView->cleanupUndoRedoObjects();
    AbstractOfficeDocumentViewController::didReceiveMemoryWarning();
}

Object* WordProcessorViewController::printableObject() {
    if (!_documentView) return nullptr;
    if (!m_printable) m_printable = make<LightViewPrintable>(_documentView.get());
    return m_printable.get();
}

// --- the screen -----------------------------------------------------------------------------------

void WordProcessorViewController::loadView() {
    prepareToSetupCloseAndSaveButtons();
    const Rect screen = UIScreen::mainScreen()->bounds();
    const float navigation = navigationController() ? float(UINavigationBar::kHeight) : 0.0f;
    const float width = float(screen.size.width);
    const float visible = float(screen.size.height) - navigation - 20;
    const float top = IsIPad() ? kBarHeight : 0.0f;
    const float documentHeight = visible - kBarHeight - top;
    Ref<LayoutView> root = make<LayoutView>(RectMake(0, 0, width, visible));
    root->setBackgroundColor(UIColor::whiteColor());
    root->setAutoresizesSubviews(true);
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    root->setController(this);
    setView(root);

    if (!_documentView) {
        _hiddenField = make<HiddenField>(Rect{});
        _hiddenField->SetPreviousHiddenField(String::literal(u"").get());
        _documentView = make<DocumentView>(RectMake(0, top, width, documentHeight));
        _documentView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        _documentView->setAutoresizesSubviews(true);
        _documentView->setDocumentViewDelegate(this);
        _documentView->setMaximumZoomScale(3.0);
        _documentView->setMinimumZoomScale(0.7);
        _documentView->setBouncesZoom(true);
        _documentView->setAlpha(0);
        _documentView->hiddenField = _hiddenField.get();
        _hiddenField->setDocumentView(_documentView.get());
        if (navigationController()) _documentView->loopParentView = navigationController()->view();
        _documentContainer = make<UIScrollView>(RectMake(0, top, width, documentHeight));
        _documentContainer->setTag(kDocumentContainerTag);
        // The document view scrolls itself inside a container of its own size: a pan of the
        // container would only take the drags (a picture's handle, a selection's end) from it.
        _documentContainer->setScrollEnabled(false);
        _documentContainer->addSubview(_documentView);
        _documentView->setContentOffset({0, 0}, false);
        _toolBarView = make<PenwickToolbar>(RectMake(0, visible - kBarHeight, width, kBarHeight));
        _toolBarView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
        _toolBarView->setTag(kMenuToolbarTag);
        WeakRef<WordProcessorViewController> weak(this);
        _closeButton = ext::UIBarButtonItem::itemWithTitle(
            lightEditorText(u"CLOSE_BTN").get(), UIBarButtonItem::StyleBordered, [weak] {
                if (Ref<WordProcessorViewController> editor = weak.lock()) editor->closeDocument();
            });
        _showKeyboardButton = ext::UIBarButtonItem::itemWithImageNamed(
            String::literal(u"keyboard.png").get(), UIBarButtonItem::StylePlain, [weak] {
                if (Ref<WordProcessorViewController> editor = weak.lock()) editor->toggleKeyboard();
            });
        if (IsIPad()) {
            _formatBarView = make<SlidingToolbar>(RectMake(0, 0, width, kBarHeight));
            _formatBarView->setTag(kFormatBarTag);
            setupFormatBarItems();
            Ref<UIView> strip = make<UIView>(RectMake(0, 0, width, kBarHeight));
            strip->setBackgroundColor(UIColor::blackColor());
            strip->setTag(kFormatBarBackingTag);
            _formatBarView->addSubview(strip);
            _formatBarView->sendSubviewToBack(strip.get());
            if (substituteLeftBarButtonItem())
                navigationItem()->setLeftBarButtonItem(Ref<UIBarButtonItem>(substituteLeftBarButtonItem()));
        } else {
            setupToolbarItems();
            navigationItem()->setLeftBarButtonItem(_closeButton);
            navigationItem()->setRightBarButtonItem(_showKeyboardButton);
        }
        navigationItem()->setHidesBackButton(true);
    }
    root->addSubview(_documentContainer);
    Ref<UIView> grey = make<UIView>(RectMake(0, top, width, documentHeight));
    grey->setAlpha(0.2);
    grey->setBackgroundColor(UIColor::blackColor());
    grey->setTag(kGreyOverlayTag);
    grey->setHidden(true);
    if (IsIPad()) root->addSubview(_formatBarView);
    else root->addSubview(_toolBarView);
    root->addSubview(grey);
    repositionView();
    repositionToolbar();
    if (IsIPad()) repositionIPadFormatBar();
    Ref<ActivityScreen> overlay = make<ActivityScreen>(RectMake(0, 0, width, visible));
    overlay->setTag(kActivityScreenTag);
    overlay->setAutoresizesSubviews(true);
    overlay->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    overlay->setHidden(true);
    root->addSubview(overlay);
}

void WordProcessorViewController::viewDidLoad() {
    AbstractOfficeDocumentViewController::viewDidLoad();
    observeKeyboard();
}

UIView* WordProcessorViewController::toolBarView() {
    return IsIPad() ? static_cast<UIView*>(_formatBarView.get()) : static_cast<UIView*>(_toolBarView.get());
}

Rect WordProcessorViewController::rectOfVisibleView() {
    Rect r = IsIPad() ? view()->frame() : getAppRect();
    const float k = _documentView ? float(_documentView->keyboardHeight) : 0.0f;
    const float top = IsIPad() ? kBarHeight : 0.0f;
    return RectMake(r.origin.x, r.origin.y + top, r.size.width, r.size.height - k - kBarHeight);
}

void WordProcessorViewController::repositionView() {
    if (!isViewLoaded() || !_documentView) return;
    const Rect r = IsIPad() ? view()->frame() : getAppRect();
    const float k = float(_documentView->keyboardHeight);
    const float top = IsIPad() ? kBarHeight : 0.0f;
    const float height = std::max(0.0f, float(r.size.height) - k - kBarHeight);
    if (_toolBarView) {
        const Rect application = UIScreen::mainScreen()->applicationFrame();
        _toolBarView->setViewRect(RectMake(0, application.origin.y + UINavigationBar::kHeight, r.size.width, height));
    }
    _documentContainer->setFrame(RectMake(r.origin.x, r.origin.y + top, r.size.width, height));
    _documentView->setFrame(RectMake(0, 0, r.size.width, height));
}

void WordProcessorViewController::repositionToolbar() {
    if (!_toolBarView || IsIPad()) return;
    const Rect r = getAppRect();
    const double k = _documentView ? _documentView->keyboardHeight : 0;
    _toolBarView->setFrame(
        RectMake(r.origin.x, double(r.origin.y) + r.size.height - kBarHeight - k, r.size.width, kBarHeight));
}

void WordProcessorViewController::repositionIPadFormatBar() {
    if (!_formatBarView || !isViewLoaded()) return;
    const Rect f = view()->frame();
    UIView* strip = _formatBarView->viewWithTag(kFormatBarBackingTag);
    if (strip) strip->setFrame(RectMake(f.origin.x, f.origin.y, f.size.width, kBarHeight));
    const float y = strip && IsIOS7OrLater() && getNavigationControllerBottom() >= 0 ? getNavigationControllerBottom()
                                                                                     : float(f.origin.y);
    _formatBarView->setFrame(RectMake(f.origin.x, y, f.size.width, kBarHeight));
}

void WordProcessorViewController::showKeyboard() {
    if (_documentView) _documentView->becomeFirstResponder();
}

void WordProcessorViewController::hideKeyboard() {
    if (_documentView && _documentView->isFirstResponder()) _documentView->resignFirstResponder();
}

void WordProcessorViewController::toggleKeyboard() {
    if (_keyboardVisible) hideKeyboard();
    else showKeyboard();
}

void WordProcessorViewController::observeKeyboard() {
    if (!m_keyboardObservers.empty()) return;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    WeakRef<WordProcessorViewController> weak(this);
    m_keyboardObservers.push_back(center.addObserver(String::literal(UIKeyboardDidShowNotification).get(),
                                                     [weak](const String*, const Dictionary* info) {
                                                         if (Ref<WordProcessorViewController> editor = weak.lock())
                                                             editor->keyboardWasShown(info);
                                                     }));
    m_keyboardObservers.push_back(center.addObserver(String::literal(UIKeyboardDidHideNotification).get(),
                                                     [weak](const String*, const Dictionary*) {
                                                         if (Ref<WordProcessorViewController> editor = weak.lock())
                                                             editor->keyboardWasHidden();
                                                     }));
}

void WordProcessorViewController::stopObservingKeyboard() {
    for (uint64_t token : m_keyboardObservers) NotificationCenter::defaultCenter().removeObserver(token);
    m_keyboardObservers.clear();
}

void WordProcessorViewController::keyboardWasShown(const Dictionary* userInfo) {
    if (!_documentView) return;
    if (_showKeyboardButton)
        _showKeyboardButton->setImage(ApplicationBundleImageNamed(String::literal(u"keyboard_pressed.png").get()));
    _keyboardVisible = true;
    const Rect frame = KeyboardFrameFromUserInfo(userInfo);
    _documentView->keyboardHeight = int32_t(std::trunc(frame.size.height));
    repositionView();
    _documentView->didBecomeFirstResponder();
    repositionToolbar();
}

void WordProcessorViewController::keyboardWasHidden() {
    if (!_documentView) return;
    if (_showKeyboardButton)
        _showKeyboardButton->setImage(ApplicationBundleImageNamed(String::literal(u"keyboard.png").get()));
    _keyboardVisible = false;
    _documentView->keyboardHeight = 0;
    repositionView();
    _documentView->didResignFirstResponder();
    repositionToolbar();
}

bool WordProcessorViewController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) {
    if (_toolBarView) setCurrentToolbarPage(_toolBarView->currentPage());
    return true;
}

void WordProcessorViewController::willRotateToInterfaceOrientation(UIInterfaceOrientation orientation,
                                                                   double duration) {
    AbstractOfficeDocumentViewController::willRotateToInterfaceOrientation(orientation, duration);
    if (_formatBarView) _pageBeforeRotation = _formatBarView->currentPage();
    if (_toolBarView) {
        setCurrentToolbarPage(_toolBarView->currentPage());
        _toolBarView->hideSubMenu();
    }
}

void WordProcessorViewController::didRotateFromInterfaceOrientation(UIInterfaceOrientation from) {
    AbstractOfficeDocumentViewController::didRotateFromInterfaceOrientation(from);
    if (_documentView) _documentView->orientationChanged();
    if (_toolBarView && !IsIPad()) {
        const UIWindow* window = UIApplication::sharedApplication()->keyWindow();
        _toolBarView->setOrientation(
            int32_t(window ? window->interfaceOrientation() : UIInterfaceOrientation::Portrait));
        setupToolbarItems();
        _toolBarView->setPage(currentToolbarPage());
    }
    repositionView();
    repositionToolbar();
    repositionIPadFormatBar();
    if (ActivityScreen* screen = activityScreen()) {
        Rect bounds = view()->bounds();
        bounds.size.height -= kBarHeight;
        screen->setFrame(bounds);
    }
    if (_formatBarView) {
        _formatBarView->setPage(_pageBeforeRotation);
        _formatBarView->snapToCurrentPage();
    }
}

void WordProcessorViewController::handleViewDimensionsChange() {
    repositionView();
    repositionToolbar();
    repositionIPadFormatBar();
}

void WordProcessorViewController::tapped() {
    if (IsIPad() && showsFormattingCommands()) updateFontToolbar();
}

void WordProcessorViewController::insertionPointChanged() { updateFontPickerFromInsertionPoint(); }

// --- the commands ---------------------------------------------------------------------------------

bool WordProcessorViewController::showsFormattingCommands() const {
    const int32_t type = sheet() ? sheet()->fileType() : FileTypeTXT;
    return type == FileTypeDOC || type == FileTypeDOCX;
}

int32_t WordProcessorViewController::searchItemIndex() const {
    return showsFormattingCommands() ? kFormattingSearchItemIndex : kSearchItemIndex;
}

int32_t WordProcessorViewController::spellStatisticsItemIndex() const {
    return showsFormattingCommands() ? kFormattingSpellStatisticsItemIndex : kSpellStatisticsItemIndex;
}

std::vector<Ref<String>> WordProcessorViewController::menuLabels() const { return m_menuLabels; }

void WordProcessorViewController::setupToolbarItems() {
    if (!_toolBarView) return;
    WeakRef<WordProcessorViewController> weak(this);
    // Each entry reaches the editor only while it lives: the menu can outlast a closed editor.
    auto command = [weak](void (WordProcessorViewController::*step)()) {
        return [weak, step] {
            if (Ref<WordProcessorViewController> editor = weak.lock()) (editor.get()->*step)();
        };
    };
    auto viewCommand = [weak](void (DocumentView::*step)()) {
        return [weak, step] {
            if (Ref<WordProcessorViewController> editor = weak.lock())
                if (DocumentView* view = editor->documentView()) (view->*step)();
        };
    };
    std::vector<Ref<UIBarButtonItem>> top;
    m_menuLabels.clear();
    auto addGroup = [&](Ref<MenuItem> group, const char16_t* label) {
        top.push_back(group);
        m_menuLabels.push_back(label ? lightEditorText(label) : String::literal(u""));
    };
    if (showSaveButton()) {
        Ref<MenuItem> group = lightMenuEntry(u"save.png", nullptr, nullptr);
        group->addSubItem(lightMenuEntry(u"save.png", u"Save", [weak] {
            if (Ref<WordProcessorViewController> editor = weak.lock()) editor->save();
        }));
        if (supportsSaveAs() && !(sheet() && sheet()->saveBack()))
            group->addSubItem(lightMenuEntry(u"saveas.png", u"Save As", command(&WordProcessorViewController::saveAs)));
        group->addSubItem(lightMenuEntry(u"close.png", u"Close", command(&WordProcessorViewController::closeDocument)));
        addGroup(group, u"Save");
    }
    if (showsFormattingCommands()) {
        Ref<MenuItem> style = lightMenuEntry(u"color_text.png", nullptr, nullptr);
        style->addSubItems(
            {lightMenuEntry(u"bold.png", u"Bold", viewCommand(&DocumentView::performBold)),
             lightMenuEntry(u"Italicised.png", u"Italic", viewCommand(&DocumentView::performItalic)),
             lightMenuEntry(u"underline.png", u"Underline", viewCommand(&DocumentView::performUnderline)),
             lightMenuEntry(u"color_text.png", u"Text Color", command(&WordProcessorViewController::textColor)),
             lightMenuEntry(u"color_fill.png", u"Fill Color", command(&WordProcessorViewController::fillColor)),
             lightMenuEntry(u"font_style.png", u"Font Style", command(&WordProcessorViewController::fontStyle))});
        addGroup(style, u"Bold");
        Ref<MenuItem> align = lightMenuEntry(u"left.png", nullptr, nullptr);
        align->addSubItems(
            {lightMenuEntry(u"left.png", u"Left Align", viewCommand(&DocumentView::leftAlign)),
             lightMenuEntry(u"center.png", u"Middle Align", viewCommand(&DocumentView::centerAlign)),
             lightMenuEntry(u"right.png", u"Right Align", viewCommand(&DocumentView::rightAlign)),
             lightMenuEntry(u"justified.png", u"Justify Align", viewCommand(&DocumentView::justifyAlign))});
        addGroup(align, u"Left Align");
        Ref<MenuItem> indent = lightMenuEntry(u"indent_left.png", nullptr, nullptr);
        indent->addSubItems(
            {lightMenuEntry(u"indent_left.png", u"Indent Left", viewCommand(&DocumentView::indentLeft)),
             lightMenuEntry(u"indent_right.png", u"Indent Right", viewCommand(&DocumentView::indentRight))});
        addGroup(indent, u"Indent Left");
        Ref<MenuItem> bullets = lightMenuEntry(u"bullet.png", nullptr, nullptr);
        bullets->addSubItems(
            {lightMenuEntry(u"bullet.png", u"Bullet Paragraph", viewCommand(&DocumentView::bullet)),
             lightMenuEntry(u"numbering.png", u"Number Paragraph", viewCommand(&DocumentView::numbering))});
        addGroup(bullets, u"Bullet Paragraph");
        Ref<MenuItem> insert = lightMenuEntry(u"insert_object.png", nullptr, nullptr);
        insert->addSubItems(
            {lightMenuEntry(u"table.png", u"Insert Table", command(&WordProcessorViewController::table)),
             lightMenuEntry(u"insert_picture.png", u"Insert Picture",
                            command(&WordProcessorViewController::insertPicture))});
        addGroup(insert, u"Insert Table");
    }
    Ref<MenuItem> find = lightMenuEntry(u"search.png", u"Find", nullptr);
    find->addSubItems(
        {lightMenuEntry(u"search.png", u"Find", command(&WordProcessorViewController::searchText)),
         lightMenuEntry(u"search_prev.png", u"Find Previous", command(&WordProcessorViewController::searchPrevious)),
         lightMenuEntry(u"search_next.png", u"Find Next", command(&WordProcessorViewController::searchNext))});
    addGroup(find, u"Find");
    Ref<MenuItem> wordCount =
        lightMenuEntry(u"wordcount.png", u"WORD_COUNT", command(&WordProcessorViewController::showStatistics));
    if (IsIOS4OrLater()) {
        Ref<MenuItem> tools = lightMenuEntry(u"tools.png", u"Tools", nullptr);
        tools->addSubItem(wordCount);
        tools->addSubItem(
            lightMenuEntry(u"spell.png", u"SPELL_CHECK", command(&WordProcessorViewController::showSpellOption)));
        if (UIPrintInteractionController::isPrintingAvailable())
            tools->addSubItem(lightMenuEntry(u"print.png", u"Print", command(&WordProcessorViewController::print)));
        addGroup(tools, u"Tools");
    } else {
        addGroup(wordCount, u"WORD_COUNT");
    }
    addGroup(lightMenuEntry(u"undo.png", u"Undo", command(&WordProcessorViewController::performUndo)), u"Undo");
    addGroup(lightMenuEntry(u"redo.png", u"Redo", command(&WordProcessorViewController::performRedo)), u"Redo");
    _toolBarView->startMenuDefinition();
    _toolBarView->addMenuItems(top);
    _toolBarView->endMenuDefinition();
}

void WordProcessorViewController::setupFormatBarItems() {
    if (!_formatBarView) return;
    WeakRef<WordProcessorViewController> weak(this);
    auto control = [&](std::vector<const char16_t*> images,
                       void (WordProcessorViewController::*handler)(UISegmentedControl*), float segmentWidth) {
        std::vector<Ref<Object>> names;
        for (const char16_t* image : images) names.push_back(String::literal(image));
        Ref<Array> list = Array::create(names);
        Ref<UISegmentedControl> segments = ext::UISegmentedControl::segmentsWithImageNames(list.get());
        segments->setMomentary(true);
        for (size_t k = 0; k < images.size(); ++k) segments->setWidth(segmentWidth, k);
        // As wide as its segments: a wider control draws its box past them, where no segment
        // answers a tap.
        segments->setFrame(RectMake(0, 0, segmentWidth * double(images.size()), 30));
        if (handler)
            segments->addTarget(
                [weak, handler](UIControl* sender, UIEvent*) {
                    if (Ref<WordProcessorViewController> editor = weak.lock())
                        (editor.get()->*handler)(dynamic_cast<UISegmentedControl*>(sender));
                },
                UIControlEventValueChanged);
        return make<UIBarButtonItem>(Ref<UIView>(segments));
    };
    // A control's pictures named in words for a person who does not see them.
    auto named = [](Ref<UIBarButtonItem> item, std::initializer_list<Ref<String>> words) {
        if (auto* segments = cast<UISegmentedControl>(item->customView()))
            segments->setAccessibilityLabelsForSegments(words);
        return item;
    };
    auto flex = [] { return make<UIBarButtonItem>(UIBarButtonItem::SystemItemFlexibleSpace, nullptr); };
    std::vector<Ref<UIBarButtonItem>> items;
    if (showSaveButton()) {
        Ref<UIBarButtonItem> save = control({u"save.png"}, nullptr, 40);
        cast<UISegmentedControl>(save->customView())
            ->addTarget(
                [weak](UIControl*, UIEvent*) {
                    if (Ref<WordProcessorViewController> editor = weak.lock()) editor->iPadSaveChanged();
                },
                UIControlEventValueChanged);
        items.push_back(save);
    } else {
        items.push_back(flex());
    }
    items.push_back(flex());
    if (showsFormattingCommands()) {
        auto fixed = [] {
            Ref<UIBarButtonItem> space = make<UIBarButtonItem>(UIBarButtonItem::SystemItemFixedSpace, nullptr);
            space->setWidth(0);
            return space;
        };
        Ref<UISegmentedControl> font(GetFontControl());
        font->removeAllSegments();
        font->insertSegmentWithTitle(String::literal(u""), 0);
        font->insertSegmentWithTitle(String::literal(u""), 1);
        font->setWidth(130, 0);
        font->setWidth(40, 1);
        font->setFrame(RectMake(0, 0, 170, 30));
        font->setMomentary(true);
        items.push_back(make<UIBarButtonItem>(Ref<UIView>(font)));
        items.push_back(flex());
        items.push_back(
            named(control({u"bold.png", u"Italicised.png", u"underline.png", u"color_text.png", u"color_fill.png"},
                          &WordProcessorViewController::iPadCharacterStyleChanged, 50),
                  {lightEditorText(u"Bold"), lightEditorText(u"Italic"), lightEditorText(u"Underline")}));
        items.push_back(flex());
        items.push_back(control({u"left.png", u"center.png", u"right.png", u"justified.png"},
                                &WordProcessorViewController::iPadAlignmentChanged, 50));
        for (int k = 0; k < 4; ++k) items.push_back(fixed());
        items.push_back(control({u"bullet.png", u"numbering.png"},
                                &WordProcessorViewController::iPadBulletsAndNumberingChanged, 50));
        items.push_back(flex());
        items.push_back(
            control({u"indent_left.png", u"indent_right.png"}, &WordProcessorViewController::iPadIndentChanged, 50));
        items.push_back(flex());
        items.push_back(
            control({u"table.png", u"insert_picture.png"}, &WordProcessorViewController::iPadTableAndImageChanged, 50));
        items.push_back(flex());
    }
    items.push_back(named(control({u"search.png"}, &WordProcessorViewController::iPadSearchChanged, 50),
                          {lightEditorText(u"Find")}));
    items.push_back(flex());
    std::vector<const char16_t*> tools = {u"spell.png", u"wordcount.png"};
    if (UIPrintInteractionController::isPrintingAvailable()) tools.push_back(u"print.png");
    items.push_back(control(tools, &WordProcessorViewController::iPadSpellStatisticsChanged, 50));
    items.push_back(flex());
    items.push_back(control({u"undo.png", u"redo.png"}, &WordProcessorViewController::iPadUndoRedoChanged, 50));
    if (!showsFormattingCommands())
        for (int k = 0; k < 7; ++k) items.push_back(flex());
    _formatBarView->setItems(items, true);
    if (showsFormattingCommands()) updateFontToolbar();
}

UISegmentedControl* WordProcessorViewController::formatBarControl(int32_t index) const {
    if (!_formatBarView) return nullptr;
    std::vector<Ref<UIBarButtonItem>> items = _formatBarView->items();
    if (index < 0 || size_t(index) >= items.size()) return nullptr;
    return cast<UISegmentedControl>(items[size_t(index)]->customView());
}

void WordProcessorViewController::iPadSearchChanged(UISegmentedControl*) { searchText(); }

void WordProcessorViewController::iPadCharacterStyleChanged(UISegmentedControl* control) {
    if (!_documentView || !control) return;
    switch (control->selectedSegmentIndex()) {
        case 0: _documentView->performBold(); break;
        case 1: _documentView->performItalic(); break;
        case 2: _documentView->performUnderline(); break;
        case 3: iPadTextColor(kCharacterStyleItemIndex, 3); break;
        case 4: iPadBackgroundColor(kCharacterStyleItemIndex, 4); break;
        default: break;
    }
}

void WordProcessorViewController::iPadAlignmentChanged(UISegmentedControl* control) {
    if (!_documentView || !control) return;
    switch (control->selectedSegmentIndex()) {
        case 0: _documentView->leftAlign(); break;
        case 1: _documentView->centerAlign(); break;
        case 2: _documentView->rightAlign(); break;
        case 3: _documentView->justifyAlign(); break;
        default: break;
    }
}

void WordProcessorViewController::iPadBulletsAndNumberingChanged(UISegmentedControl* control) {
    if (!_documentView || !control) return;
    const int32_t segment = control->selectedSegmentIndex();
    if (segment == 0) _documentView->bullet();
    else if (segment == 1) _documentView->numbering();
}

void WordProcessorViewController::iPadIndentChanged(UISegmentedControl* control) {
    if (!_documentView || !control) return;
    const int32_t segment = control->selectedSegmentIndex();
    if (segment == 0) _documentView->indentLeft();
    else if (segment == 1) _documentView->indentRight();
}

void WordProcessorViewController::iPadTableAndImageChanged(UISegmentedControl* control) {
    const int32_t segment = control ? control->selectedSegmentIndex() : -1;
    if (segment == 0) table();
    else if (segment == 1) insertPicture();
}

UISegmentedControl* WordProcessorViewController::CreateFontControl() {
    _fontControl = make<UISegmentedControl>();
    WeakRef<WordProcessorViewController> weak(this);
    _fontControl->addTarget(
        [weak](UIControl* sender, UIEvent*) {
            if (Ref<WordProcessorViewController> editor = weak.lock())
                editor->iPadFontButtonsChanged(dynamic_cast<UISegmentedControl*>(sender));
        },
        UIControlEventValueChanged);
    return _fontControl.get();
}

UISegmentedControl* WordProcessorViewController::GetFontControl() {
    return _fontControl ? _fontControl.get() : CreateFontControl();
}

void WordProcessorViewController::updateFontToolbar() {
    UISegmentedControl* control = GetFontControl();
    if (!_documentView || control->numberOfSegments() < 2) return;
    control->setTitle(StyleObject::fontDisplayNameFromIndex(caretFontIndex()), 0);
    control->setTitle(String::create(format::PrintfU16("%d pt", _documentView->fontSizeFromInsertionPoint())), 1);
}

void WordProcessorViewController::iPadFontButtonsChanged(UISegmentedControl* control) {
    const int32_t segment = control ? control->selectedSegmentIndex() : -1;
    if (segment != 0 && segment != 1) return;
    Ref<LightFontChooserContainer> container = make<LightFontChooserContainer>();
    container->picker = make<FontPicker>(RectMake(0, 0, 320, 220));
    container->setTarget(this);
    container->setAppearAction([](Object* target, iPadGenericViewContainer* shown) {
        if (auto* editor = dynamic_cast<WordProcessorViewController*>(target)) editor->OnFontChooserAppear(shown);
    });
    WeakRef<WordProcessorViewController> weak(this);
    container->navigationItem()->setRightBarButtonItem(
        ext::UIBarButtonItem::itemWithTitle(lightEditorText(u"Apply").get(), UIBarButtonItem::StyleBordered, [weak] {
            if (Ref<WordProcessorViewController> editor = weak.lock()) editor->iPadFontChanged();
        }));
    presentToolPopover(make<TintedNavigationController>(Ref<UIViewController>(container)), {320, 220}, kFontItemIndex,
                       -1);
}

void WordProcessorViewController::OnFontChooserAppear(UIViewController* container) {
    auto* picker = container ? cast<FontPicker>(container->view()) : nullptr;
    UISegmentedControl* control = GetFontControl();
    if (!picker || control->numberOfSegments() < 2) return;
    // From the bar's titles: the popover opens on what the bar shows.
    picker->SetSelectedFontSize(float(FontPicker::SizeFromTitle(control->titleForSegmentAtIndex(1))));
    picker->SetSelectedFontName(control->titleForSegmentAtIndex(0));
}

void WordProcessorViewController::iPadFontChanged() {
    UIPopoverController* popover = popOverController();
    auto* navigation = popover ? cast<UINavigationController>(popover->contentViewController()) : nullptr;
    UIViewController* top = navigation ? navigation->topViewController() : nullptr;
    auto* picker = top ? cast<FontPicker>(top->view()) : nullptr;
    if (picker && _documentView) {
        if (Ref<String> name = picker->GetSelectedFontName()) _documentView->setFontFace(name.get());
        const int32_t size = picker->GetSelectedFontSize();
        if (size > 0) _documentView->setFontSize(size);
    }
    updateFontToolbar();
    popoverCancelled();
}

void WordProcessorViewController::iPadSpellStatisticsChanged(UISegmentedControl* control) {
    const int32_t segment = control ? control->selectedSegmentIndex() : -1;
    if (segment == 0) showSpellOption();
    else if (segment == 1) showStatistics();
    else print();
}

void WordProcessorViewController::iPadUndoRedoChanged(UISegmentedControl* control) {
    const int32_t segment = control ? control->selectedSegmentIndex() : -1;
    if (segment == 0) performUndo();
    else if (segment == 1) performRedo();
}

void WordProcessorViewController::performUndo() {
    if (_documentView) _documentView->performUndo();
}

void WordProcessorViewController::performRedo() {
    if (_documentView) _documentView->performRedo();
}

void WordProcessorViewController::popoverCancelled() {
    if (UIPopoverController* popover = popOverController()) popover->dismissPopoverAnimated(true);
    cleanupPopoverController();
}

void WordProcessorViewController::presentToolPopover(Ref<UIViewController> content, Size size, int32_t item,
                                                     int32_t segment) {
    content->setContentSizeForViewInPopover(size);
    Ref<UIPopoverController> popover = make<UIPopoverController>(content);
    popover->setPopoverContentSize(size);
    setPopover(popover, item, segment);
    std::vector<Ref<UIBarButtonItem>> items =
        _formatBarView ? _formatBarView->items() : std::vector<Ref<UIBarButtonItem>>{};
    UIBarButtonItem* anchor = item >= 0 && size_t(item) < items.size() ? items[size_t(item)].get() : nullptr;
    UISegmentedControl* control = formatBarControl(item);
    if (segment >= 0 && control)
        popover->presentPopoverFromRect(rectOfButtonInSegmentedView(control, segment), control,
                                        UIPopoverArrowDirectionUp, true);
    else if (anchor) popover->presentPopoverFromBarButtonItem(anchor, UIPopoverArrowDirectionUp, true);
    else popover->presentPopoverFromRect(RectMake(0, 0, 1, 1), view(), UIPopoverArrowDirectionUp, true);
}

// --- colour, font, table and picture commands ------------------------------------------------------

QuickColorView* WordProcessorViewController::quickColorView() {
    const Rect app = getAppRect();
    const float documentHeight =
        _documentContainer ? float(_documentContainer->frame().size.height) : float(app.size.height);
    WeakRef<WordProcessorViewController> weak(this);
    return m_quickColors.view(
        RectMake((float(app.size.width) - 240) / 2, std::max(0.0f, (documentHeight - 280) / 2), 240, 280), this, this,
        [weak] {
            if (Ref<WordProcessorViewController> editor = weak.lock()) {
                if (IsIPad()) editor->iPadColorSelected();
                else editor->colorSelected();
            }
        });
}

QuickColorViewController* WordProcessorViewController::quickColorViewController() {
    if (!_quickColorViewController) {
        _quickColorViewController = make<QuickColorViewController>();
        QuickColorView* grid = _quickColorViewController->colorView();
        grid->setViewController(this);
        grid->setTarget(this);
        WeakRef<WordProcessorViewController> weak(this);
        grid->setColorSelectedAction([weak] {
            if (Ref<WordProcessorViewController> editor = weak.lock()) editor->iPadColorSelected();
        });
    }
    return _quickColorViewController.get();
}

ColorChooserViewController* WordProcessorViewController::GetMoreColorsChooser() {
    if (!_moreColorsChooser) _moreColorsChooser = make<ColorChooserViewController>();
    return _moreColorsChooser.get();
}

void WordProcessorViewController::textColor() {
    if (_documentView) GetMoreColorsChooser()->setColor(_documentView->textColorFromInsertionPoint());
    setColor(kTextColorTag);
}

void WordProcessorViewController::fillColor() {
    if (_documentView) GetMoreColorsChooser()->setColor(_documentView->backgroundColorFromInsertionPoint());
    setColor(kFillColorTag);
}

void WordProcessorViewController::setColor(int32_t colorTag) {
    GetMoreColorsChooser()->redraw();
    quickColorView();
    // The command toggles: pressed again while the grid shows, it closes it.
    if (m_quickColors.shows()) {
        hideQuickColorView();
        return;
    }
    if (!IsIPad()) hideKeyboard();
    m_quickColors.show(this, colorTag);
}

void WordProcessorViewController::applyColor(int32_t colorTag, uint32_t color) {
    if (!_documentView) return;
    if (colorTag == kTextColorTag) _documentView->setTextColor(color);
    else if (colorTag == kFillColorTag) _documentView->setTextBackgroundColor(color);
}

void WordProcessorViewController::colorSelected() {
    m_quickColors.picked(
        this, GetMoreColorsChooser(), [this](int32_t tag, uint32_t color) { applyColor(tag, color); },
        [this] { moreColorsSelected(); });
}

void WordProcessorViewController::moreColorsSelected() {
    if (IsIPad()) {
        applyColor(quickColorViewController()->colorView()->tag(), GetMoreColorsChooser()->color());
        if (UIPopoverController* popover = popOverController()) popover->dismissPopoverAnimated(true);
        cleanupPopoverController();
        if (_documentView) _documentView->setNeedsDisplay();
        return;
    }
    applyColor(quickColorView()->tag(), GetMoreColorsChooser()->color());
}

void WordProcessorViewController::colorSelectionCancelled() {
    if (IsIPad()) {
        if (UIPopoverController* popover = popOverController()) popover->dismissPopoverAnimated(true);
        cleanupPopoverController();
    } else {
        hideQuickColorView();
    }
}

void WordProcessorViewController::hideQuickColorView() { m_quickColors.hide(this); }

void WordProcessorViewController::iPadTextColor(int32_t item, int32_t segment) {
    iPadSetColor(item, kTextColorTag, segment);
}

void WordProcessorViewController::iPadBackgroundColor(int32_t item, int32_t segment) {
    iPadSetColor(item, kFillColorTag, segment);
}

void WordProcessorViewController::iPadSetColor(int32_t item, int32_t colorTag, int32_t segment) {
    QuickColorViewController* content = quickColorViewController();
    content->colorView()->setTag(colorTag);
    content->colorView()->setMoreColors(false);
    presentToolPopover(Ref<UIViewController>(content), {240, 280}, item, segment);
}

void WordProcessorViewController::iPadColorSelected() {
    QuickColorView* grid = quickColorViewController()->colorView();
    if (!grid->moreColors()) {
        applyColor(grid->tag(), grid->color());
        if (UIPopoverController* popover = popOverController()) popover->dismissPopoverAnimated(true);
        cleanupPopoverController();
        return;
    }
    // "More colors": the full chooser takes the popover's place, applied by its own button.
    ColorChooserViewController* chooser = GetMoreColorsChooser();
    chooser->setColor(grid->color());
    chooser->setTitle(lightEditorText(u"Choose Color"));
    Ref<TintedNavigationController> holder = make<TintedNavigationController>(Ref<UIViewController>(chooser));
    WeakRef<WordProcessorViewController> weak(this);
    chooser->navigationItem()->setRightBarButtonItem(
        ext::UIBarButtonItem::itemWithTitle(lightEditorText(u"Apply").get(), UIBarButtonItem::StyleBordered, [weak] {
            if (Ref<WordProcessorViewController> editor = weak.lock()) editor->moreColorsSelected();
        }));
    if (UIPopoverController* popover = popOverController()) {
        popover->setContentViewController(holder, true);
        popover->setPopoverContentSize(chooser->contentSizeForViewInPopoverView());
    }
}

FontPicker* WordProcessorViewController::fontPicker() const {
    return isViewLoaded()
               ? cast<FontPicker>(const_cast<WordProcessorViewController*>(this)->view()->viewWithTag(kFontPickerTag))
               : nullptr;
}

void WordProcessorViewController::fontStyle() {
    if (!_documentView || fontPicker()) return;
    WeakRef<WordProcessorViewController> weak(this);
    _doneButton =
        ext::UIBarButtonItem::itemWithTitle(lightEditorText(u"Done").get(), UIBarButtonItem::StyleDone, [weak] {
            if (Ref<WordProcessorViewController> editor = weak.lock()) editor->fontPickerDone();
        });
    navigationItem()->setRightBarButtonItem(_doneButton);
    if (!IsIPad()) {
        hideKeyboard();
        _cancelButton = ext::UIBarButtonItem::itemWithTitle(
            lightEditorText(u"Cancel").get(), UIBarButtonItem::StyleBordered, [weak] {
                if (Ref<WordProcessorViewController> editor = weak.lock()) editor->fontPickerCancel();
            });
        navigationItem()->setLeftBarButtonItem(_cancelButton);
    }
    const Rect app = getAppRect();
    const float w = float(app.size.width), h = float(app.size.height);
    Ref<FontPicker> picker = make<FontPicker>(RectMake(0, h / 2, w, h / 2));
    picker->setTag(kFontPickerTag);
    picker->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(picker);
    updateFontPickerFromInsertionPoint();
}

void WordProcessorViewController::updateFontPickerFromInsertionPoint() {
    FontPicker* picker = fontPicker();
    if (!picker || !_documentView) return;
    picker->SetSelectedFontSize(float(_documentView->fontSizeFromInsertionPoint()));
    picker->SetSelectedFontName(StyleObject::fontDisplayNameFromIndex(caretFontIndex()).get());
}

int32_t WordProcessorViewController::caretFontIndex() const {
    int32_t index = _documentView ? _documentView->fontIndexFromInsertionPoint() : -1;
    // A style of no family of its own shows the document's default paragraph family.
    if (index == -1)
        if (Document* document = lightDocument())
            if (StyleChange* paragraphStyle = document->defaultParagraphStyle())
                index = paragraphStyle->fontNameIndex();
    return index;
}

void WordProcessorViewController::restoreNavigationButtons() {
    navigationItem()->setRightBarButtonItem(_showKeyboardButton);
    if (!IsIPad()) navigationItem()->setLeftBarButtonItem(_closeButton);
    _doneButton = nullptr;
    _cancelButton = nullptr;
}

void WordProcessorViewController::fontPickerDone() {
    FontPicker* picker = fontPicker();
    if (picker && _documentView) {
        const int32_t size = picker->GetSelectedFontSize();
        if (size > 0) _documentView->setFontSize(size);
        if (Ref<String> name = picker->GetSelectedFontName()) _documentView->setFontFace(name.get());
    }
    if (picker) picker->removeFromSuperview();
    restoreNavigationButtons();
}

void WordProcessorViewController::fontPickerCancel() {
    if (FontPicker* picker = fontPicker()) picker->removeFromSuperview();
    restoreNavigationButtons();
}

void WordProcessorViewController::table() {
    hideKeyboard();
    Ref<CreateTableViewController> chooser = make<CreateTableViewController>();
    chooser->setExitPageTarget(this);
    WeakRef<WordProcessorViewController> weak(this);
    chooser->setExitPageAction([weak](CreateTableViewController* made) {
        if (Ref<WordProcessorViewController> editor = weak.lock()) editor->createTable(made);
    });
    if (!IsIPad()) {
        setViewPushed(true);
        if (UINavigationController* navigation = navigationController())
            navigation->pushViewControllerAnimated(chooser, true);
        return;
    }
    chooser->setCancelTarget(this);
    chooser->setCancelAction([weak] {
        if (Ref<WordProcessorViewController> editor = weak.lock()) editor->popoverCancelled();
    });
    presentToolPopover(make<TintedNavigationController>(Ref<UIViewController>(chooser)), {320, 220},
                       kTableAndPictureItemIndex, 0);
}

void WordProcessorViewController::createTable(CreateTableViewController* chooser) {
    if (chooser && chooser->tableProperties() && _documentView)
        _documentView->tableWithProperties(chooser->tableProperties());
    if (IsIPad()) popoverCancelled();
}

void WordProcessorViewController::insertPicture() {
    hideKeyboard();
    if (!UIImagePickerController::isSourceTypeAvailable(UIImagePickerController::SourceType::PhotoLibrary)) return;
    setViewPushed(true);
    _imagePicker = make<UIImagePickerController>();
    _imagePicker->setSourceType(UIImagePickerController::SourceType::PhotoLibrary);
    _imagePicker->setDelegate(this);
    if (!IsIPad()) {
        presentModalViewController(_imagePicker, true);
        return;
    }
    presentToolPopover(_imagePicker, {320, 480}, kTableAndPictureItemIndex, 1);
}

void WordProcessorViewController::imagePickerControllerDidFinishPickingImage(UIImagePickerController* picker,
                                                                             UIImage* image, const std::string&) {
    Ref<WordProcessorViewController> keep(this);
    if (!IsIPad() && picker) dismissModalViewControllerAnimated(true);
    if (image && _documentView) _documentView->insertImage(image);
    if (IsIPad()) popoverCancelled();
    _imagePicker = nullptr;
}

void WordProcessorViewController::imagePickerControllerDidCancel(UIImagePickerController*) {
    Ref<WordProcessorViewController> keep(this);
    if (IsIPad()) popoverCancelled();
    else dismissModalViewControllerAnimated(true);
    _imagePicker = nullptr;
}

// --- search, spelling, statistics and printing ------------------------------------------------------

void WordProcessorViewController::searchText() {
    if (IsIPad()) _searchReplaceViewController = nullptr;
    if (!_searchReplaceViewController) {
        _searchReplaceViewController = make<SearchReplaceViewController>();
        _searchReplaceViewController->setExitPageTarget(this);
        _searchReplaceViewController->setExitPageAction([](UIResponder* target, SearchReplaceViewController* form) {
            if (auto* editor = dynamic_cast<WordProcessorViewController*>(target)) editor->startSearchReplace(form);
        });
    }
    if (!IsIPad()) {
        setViewPushed(true);
        if (UINavigationController* navigation = navigationController())
            navigation->pushViewControllerAnimated(_searchReplaceViewController, true);
        return;
    }
    _searchReplaceViewController->setCancelTarget(this);
    _searchReplaceViewController->setCancelAction([](Object* target) {
        if (auto* editor = dynamic_cast<WordProcessorViewController*>(target)) editor->popoverCancelled();
    });
    Ref<TintedNavigationController> holder = make<TintedNavigationController>(_searchReplaceViewController);
    presentToolPopover(holder, {320, 220}, searchItemIndex(), -1);
}

void WordProcessorViewController::startSearchReplace(SearchReplaceViewController* form) {
    if (!form || !_documentView) return;
    Ref<String> text = form->GetSearchText();
    _documentView->becomeFirstResponder();
    if (!_documentView->searchForTextFromCurrentPosition(text.get(), true, form->caseSensitive(), form->wholeWord()))
        showNoMoreOccurrences();
}

void WordProcessorViewController::searchNext() {
    SearchReplaceViewController* form = _searchReplaceViewController.get();
    if (!form || !_documentView) return;
    Ref<String> text = form->GetSearchText();
    if (!_documentView->searchForTextFromCurrentPosition(text.get(), true, form->caseSensitive(), form->wholeWord()))
        showNoMoreOccurrences();
}

void WordProcessorViewController::searchPrevious() {
    SearchReplaceViewController* form = _searchReplaceViewController.get();
    if (!form || !_documentView) return;
    Ref<String> text = form->GetSearchText();
    if (!_documentView->searchForTextFromCurrentPosition(text.get(), false, form->caseSensitive(), form->wholeWord()))
        showNoMoreOccurrences();
}

void WordProcessorViewController::showNoMoreOccurrences() {
    Ref<UIAlertView> alert = ext::UIAlertView::alertWithTitle(lightEditorText(u"Find Text").get(),
                                                              lightEditorText(u"NO_MORE_OCCURRENCES_FOUND").get(),
                                                              nullptr, lightEditorText(u"OK").get(), {nullptr});
    alert->show();
}

void WordProcessorViewController::showSpellOption() {
    if (!_documentView) return;
    Ref<DocumentToolsViewController> tools = make<DocumentToolsViewController>(UITableView::StylePlain);
    tools->setSpellCheckEnabled(_documentView->spellCheckEnabled);
    tools->setSpellCheckChangedTarget(this);
    tools->setSpellCheckChangedAction([](Object* target, bool enabled) {
        if (auto* editor = dynamic_cast<WordProcessorViewController*>(target))
            editor->spellCheckEnabledChanged(enabled);
    });
    if (!IsIPad()) {
        presentModalViewController(make<GenericNavigationController>(tools), true);
        return;
    }
    presentToolPopover(tools, DocumentToolsViewController::kPopoverSize, spellStatisticsItemIndex(), 0);
}

void WordProcessorViewController::spellCheckEnabledChanged(bool enabled) {
    if (!_documentView) return;
    _documentView->spellCheckEnabled = enabled;
    if (enabled) _documentView->spellCheck();
    else _documentView->clearSpellingErrors();
    _documentView->setNeedsDisplay();
}

void WordProcessorViewController::showStatistics() {
    Ref<DocumentStatisticsViewController> statistics =
        DocumentStatisticsViewController::controllerWithDocument(lightDocument());
    if (!IsIPad()) {
        presentModalViewController(make<GenericNavigationController>(statistics), true);
        return;
    }
    presentToolPopover(statistics, {DocumentStatisticsViewController::kPopoverWidth, 240}, spellStatisticsItemIndex(),
                       1);
}

void WordProcessorViewController::print() {
    if (Object* printable = printableObject()) printView(printable);
}

void WordProcessorViewController::presentPrintController(UIPrintInteractionController* panel) {
    if (!IsIPad() || !panel) {
        AbstractOfficeDocumentViewController::presentPrintController(panel);
        return;
    }
    std::vector<Ref<UIBarButtonItem>> items =
        _formatBarView ? _formatBarView->items() : std::vector<Ref<UIBarButtonItem>>{};
    const int32_t index = spellStatisticsItemIndex();
    // The sheet hangs from the spelling-and-statistics control; the panel here has no anchor of
    // its own, so it is presented as the phone's is once that control exists.
    if (index >= 0 && size_t(index) < items.size()) panel->presentAnimated(true, nullptr);
    else AbstractOfficeDocumentViewController::presentPrintController(panel);
}

}  // namespace tsr
