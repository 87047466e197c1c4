// The word-processing editor's bars: the tablet format bar of momentary segmented controls, the
// phone menu toolbar whose top-level buttons open sub-menus, the navigation bar's buttons and the
// small toolbar of insert, info and tools buttons beside them.
#include <cmath>
#include <string>
#include <vector>

#include "Classes/UI/MenuItem.h"
#include "Classes/UI/MenuToolbar.h"
#include "Classes/UI/ShellViews.h"
#include "Classes/UI/SlidingToolbar.h"
#include "Classes/UI/Tinting.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"
#include "Classes/UI/presentation/PresentationText.h"
#include "Classes/UI/wordprocessor/DocumentViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "platform/foundation/Array.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIValueControls.h"

namespace tsr {

namespace {

Ref<String> imageNameText(const char16_t* name) { return String::literal(name); }

// A momentary, dark-grey control of image segments whose value change runs the action with the
// control, its touched segment selected.
Ref<UISegmentedControl> formatBarControl(std::initializer_list<const char16_t*> images,
                                         std::initializer_list<double> widths,
                                         std::function<void(UISegmentedControl* control)> action) {
    // The two lists are matched by position, so each picture needs a width at the same place. A
    // width beyond the last picture would address a segment that does not exist.
    std::vector<Ref<Object>> names;
    for (const char16_t* image : images) names.push_back(String::literal(image));
    Ref<UISegmentedControl> control = ext::UISegmentedControl::segmentsWithImageNames(Array::create(names).get());
    // The widths are summed as they are applied, so the frame fits the segments exactly: four
    // widths of 50 give a control 200 wide and 30 high.
    size_t index = 0;
    double total = 0;
    for (double width : widths) {
        control->setWidth(width, index++);
        total += width;
    }
    control->setFrame(RectMake(0, 0, total, 30));
    // A momentary control keeps no segment highlighted, so touching the same segment twice sends
    // its command twice. Lasting state has to be shown another way, as the paragraph mark control
    // does with its picture.
    control->setMomentary(true);
    ext::UISegmentedControl::setLegacyTintColor(control.get(), UIColor::colorWithWhite(0.33, 1));
    // The cast holds because this handler is attached to no other control than the one made here.
    // The closure copies the action but not the control, so the control does not end up owning
    // itself.
    control->addTarget([action](UIControl* sender, UIEvent*) { action(static_cast<UISegmentedControl*>(sender)); },
                       UIControlEventValueChanged);
    return control;
}

Ref<UIBarButtonItem> flexibleSpace() {
    return make<UIBarButtonItem>(UIBarButtonItem::SystemItemFlexibleSpace, nullptr);
}

}  // namespace

// SetupRightNavigationBarToolbar uses this both for the width of its spacers and, off the phone,
// for the width of the whole toolbar, so a change here resizes both.
float DocumentViewController::GetToolbarButtonSpacing() { return IsIPhone() ? 15.0f : 35.0f; }

// Fills the format bar and does nothing when there is none. Except for the font control, the
// controls are made anew on each call, with their tint back at the dark grey, so a custom colour
// from setToolbarButtonsTintColor has to be applied after this.
void DocumentViewController::setupFormatBarItems() {
    SlidingToolbar* bar = formatBar();
    if (!bar) return;
    // Each control hands itself to its command, which reads the segment touched.
    using ControlCommand = void (DocumentViewController::*)(UISegmentedControl*);
    // The closure keeps a plain pointer to the controller, so the controller must outlive the
    // controls that hold it.
    auto command = [this](ControlCommand handler) {
        return [this, handler](UISegmentedControl* control) { (this->*handler)(control); };
    };
    Ref<UISegmentedControl> saveControl =
        formatBarControl({u"save.png"}, {40}, command(&DocumentViewController::iPadSaveChanged));
    // The setting is read once, while the bar is being built. This method does not follow later
    // changes, so the picture has to be updated elsewhere or by building the bar again.
    const bool marks = settings()->GetDrawParagraphMarkers();
    Ref<UISegmentedControl> marksControl = formatBarControl({marks ? u"paragraph_on.png" : u"paragraph.png"}, {40},
                                                            command(&DocumentViewController::nonPrintableChanged));
    // This control comes from GetFontControl instead of being made here, so it may already have
    // segments. Without clearing them first, a second run would leave four segments instead of
    // two.
    Ref<UISegmentedControl> fontControl(GetFontControl());
    fontControl->removeAllSegments();
    fontControl->insertSegmentWithTitle(String::literal(u""), 0);
    fontControl->insertSegmentWithTitle(String::literal(u""), 1);
    // The two widths, 130 and 40, add up to the 170 of the frame below; change them together.
    fontControl->setWidth(130, 0);
    fontControl->setWidth(40, 1);
    fontControl->setFrame(RectMake(0, 0, 170, 30));
    fontControl->setMomentary(true);
    ext::UISegmentedControl::setLegacyTintColor(fontControl.get(), UIColor::colorWithWhite(0.33, 1));
    // The handler receives only the control, so the order of the pictures is an agreement with it:
    // segment 0 is left, 1 center, 2 right and 3 justified. The same holds for the other controls
    // with several segments.
    Ref<UISegmentedControl> alignment =
        formatBarControl({u"left.png", u"center.png", u"right.png", u"justified.png"}, {50, 50, 50, 50},
                         command(&DocumentViewController::iPadAlignmentChanged));
    Ref<UISegmentedControl> style =
        formatBarControl({u"bold.png", u"Italicised.png", u"underline.png", u"color_text.png", u"color_fill.png"},
                         {50, 50, 50, 50, 50}, command(&DocumentViewController::iPadCharacterStyleChanged));
    // The pictures named in words for a person who does not see them.
    style->setAccessibilityLabelsForSegments(
        {presentationText(u"Bold"), presentationText(u"Italic"), presentationText(u"Underline")});
    // With a single segment there is nothing to tell apart, so the command is called without the
    // control.
    Ref<UISegmentedControl> breakControl =
        formatBarControl({u"insert_break.png"}, {40}, [this](UISegmentedControl*) { iPadBreakChanged(); });
    Ref<UISegmentedControl> undoRedo =
        formatBarControl({u"undo.png", u"redo.png"}, {50, 50}, command(&DocumentViewController::iPadUndoRedoChanged));
    Ref<UISegmentedControl> bullets = formatBarControl(
        {u"bullet.png", u"numbering.png"}, {50, 50}, command(&DocumentViewController::iPadBulletsAndNumberingChanged));
    Ref<UISegmentedControl> indent = formatBarControl({u"indent_left.png", u"indent_right.png"}, {50, 50},
                                                      command(&DocumentViewController::iPadIndentChanged));
    // Each control becomes the custom view of a bar item, which is how setToolbarButtonsTintColor
    // finds it again later.
    auto item = [](const Ref<UISegmentedControl>& control) { return make<UIBarButtonItem>(Ref<UIView>(control)); };
    // When saving is not offered, a flexible space takes the save control's place, so the bar has
    // 17 items either way. Undo/redo and bullets have no space between them and so stay side by
    // side.
    bar->setItems({showSaveButton() ? item(saveControl) : flexibleSpace(), flexibleSpace(), item(fontControl),
                   flexibleSpace(), item(style), flexibleSpace(), item(breakControl), flexibleSpace(), item(undoRedo),
                   item(bullets), flexibleSpace(), item(indent), flexibleSpace(), item(marksControl), flexibleSpace(),
                   item(alignment), flexibleSpace()},
                  true);
    // Runs last, once the font control has its two segments and has been handed to the bar.
    updateFontToolbar();
}

// The counterpart of setupFormatBarItems for the menu toolbar; it returns at once when there is no
// such toolbar. The entries and sub-menus are all built first and only then placed on the bar.
void DocumentViewController::setupToolbarItems() {
    MenuToolbar* toolbar = menuToolbar();
    if (!toolbar) return;
    ZozuraVerazEzazed* item = sheet();
    // Without a sheet this is false, and the ordinary Save wording and Save As rule apply.
    const bool saveBackInfo = item && item->saveBack();
    auto entry = [](const char16_t* label, const char16_t* image, MenuItem::Action action) {
        return MenuItem::itemWithImageNamed(imageNameText(image).get(), presentationText(label).get(),
                                            UIBarButtonItem::StylePlain, std::move(action));
    };
    // A top-level button has neither label nor action, as its only work is to open its sub-items.
    auto menu = [](const char16_t* image) {
        return MenuItem::itemWithImageNamed(imageNameText(image).get(), nullptr, UIBarButtonItem::StylePlain, nullptr);
    };
    // The page view's own operations, on the page shown when the item is chosen.
    auto pageCommand = [this](void (CoreTextScrollView::*operation)()) {
        // The page is looked up inside the closure, at the moment of the tap, so the items keep
        // working after the page view is replaced. With no page the tap does nothing.
        return [this, operation] {
            if (CoreTextScrollView* page = pageView()) (page->*operation)();
        };
    };
    auto editorAction = [this](void (DocumentViewController::*operation)()) {
        return [this, operation] { (this->*operation)(); };
    };

    // Kept in a variable because it has two possible places: first in the save menu, or directly
    // on the bar.
    Ref<MenuItem> saveEntry = entry(saveBackInfo ? u"Save Back" : u"Save", u"save.png", [this] { save(); });
    Ref<MenuItem> saveMenu = menu(u"save.png");
    saveMenu->addSubItem(saveEntry);
    // With save-back the menu reads Save Back, Close. Without it, and where saving under another
    // name is supported, it reads Save, Save As, Close.
    if (supportsSaveAs() && !saveBackInfo) saveMenu->addSubItem(entry(u"Save As", u"saveas.png", [this] { saveAs(); }));
    saveMenu->addSubItem(entry(u"Close", u"close.png", [this] { closeDocument(); }));

    // The first three entries act on the page view, while the two colours and the font style go to
    // the controller's own methods.
    Ref<MenuItem> textMenu = menu(u"color_text.png");
    textMenu->addSubItems({entry(u"Bold", u"bold.png", pageCommand(&CoreTextScrollView::performBold)),
                           entry(u"Italic", u"Italicised.png", pageCommand(&CoreTextScrollView::performItalic)),
                           entry(u"Underline", u"underline.png", pageCommand(&CoreTextScrollView::performUnderline)),
                           entry(u"Text Color", u"color_text.png", editorAction(&DocumentViewController::textColor)),
                           entry(u"Fill Color", u"color_fill.png", editorAction(&DocumentViewController::fillColor)),
                           entry(u"Font Style", u"font_style.png", editorAction(&DocumentViewController::fontStyle))});
    Ref<MenuItem> alignMenu = menu(u"left.png");
    alignMenu->addSubItems({entry(u"Left Align", u"left.png", pageCommand(&CoreTextScrollView::leftAlign)),
                            entry(u"Middle Align", u"center.png", pageCommand(&CoreTextScrollView::centerAlign)),
                            entry(u"Right Align", u"right.png", pageCommand(&CoreTextScrollView::rightAlign)),
                            entry(u"Justify Align", u"justified.png", pageCommand(&CoreTextScrollView::justifyAlign))});
    Ref<MenuItem> indentMenu = menu(u"indent_left.png");
    // The casts pin the form without arguments, the only one pageCommand accepts, which settles
    // the choice if the name is overloaded.
    indentMenu->addSubItems(
        {entry(u"Indent Left", u"indent_left.png",
               pageCommand(static_cast<void (CoreTextScrollView::*)()>(&CoreTextScrollView::indentLeft))),
         entry(u"Indent Right", u"indent_right.png",
               pageCommand(static_cast<void (CoreTextScrollView::*)()>(&CoreTextScrollView::indentRight)))});
    Ref<MenuItem> bulletMenu = menu(u"bullet.png");
    bulletMenu->addSubItems({entry(u"Bullet Paragraph", u"bullet.png", pageCommand(&CoreTextScrollView::bullet)),
                             entry(u"Number Paragraph", u"numbering.png", pageCommand(&CoreTextScrollView::numbering)),
                             entry(u"Remove Bullets", u"close.png", pageCommand(&CoreTextScrollView::clearBulleting))});

    // Everything added to the bar goes between this call and endMenuDefinition, in the order it is
    // to appear.
    toolbar->startMenuDefinition();
    // In the save-back case one tap saves directly, with no sub-menu and so no Close entry on this
    // bar.
    if (showSaveButton()) toolbar->addMenuItem(isSaveBack() ? Ref<UIBarButtonItem>(saveEntry) : saveMenu);
    toolbar->addMenuItems({textMenu, alignMenu, indentMenu, bulletMenu});
    // Undo and Redo sit at the top level and act at once instead of opening a menu.
    toolbar->addMenuItems({entry(u"Undo", u"undo.png", [this] { DoUndo(); }),
                           entry(u"Redo", u"redo.png", [this] { DoRedo(); }), MenuItem::itemWithFlexibleSpacer(),
                           MenuItem::itemWithFlexibleSpacer(), MenuItem::itemWithFlexibleSpacer()});
    toolbar->endMenuDefinition();
}

// Chooses the left and right buttons from the device and the ruler mode as they are at the time of
// the call, so it must run again after m_bRulerEditingMode changes.
void DocumentViewController::configureNavigationButtons() {
    if (IsIPad()) {
        // Without a substitute the left item is left as it was, not cleared.
        if (UIBarButtonItem* substitute = substituteLeftBarButtonItem())
            ext::UIViewController::setNavigationItemLeftBarButtonItem(this, Ref<UIBarButtonItem>(substitute));
    } else if (m_bRulerEditingMode) {
        ext::UIViewController::setNavigationItemLeftBarButtonItem(this, nullptr);
    } else {
        SetCloseButton();
    }
    // A navigation bar shows its own back button when there is no left item, as in ruler mode on
    // the phone. Hiding it stops the user from leaving the document that way.
    navigationItem()->setHidesBackButton(true);
    // On the iPad, SetupRightNavigationBarToolbar fills this same right-hand slot, so whichever of
    // the two methods runs later decides what is shown there.
    if (m_bRulerEditingMode) SetRulerDoneButton();
    else SetKeyboardButton();
}

void DocumentViewController::SetKeyboardButton() {
    ext::UIViewController::setNavigationItemRightBarButtonItem(
        this, ext::UIBarButtonItem::itemWithImageNamed(imageNameText(u"keyboard.png").get(),
                                                       UIBarButtonItem::StylePlain, [this] { showKeyboard(nullptr); }));
}

void DocumentViewController::SetCloseButton() {
    ext::UIViewController::setNavigationItemLeftBarButtonItem(
        this, ext::UIBarButtonItem::itemWithTitle(presentationText(u"CLOSE_BTN").get(), UIBarButtonItem::StyleBordered,
                                                  [this] { closeDocument(); }));
}

// The command is passed by name as text, so the compiler will not notice if the name is changed on
// one side only.
void DocumentViewController::SetRulerDoneButton() {
    ext::UIViewController::setNavigationItemRightBarButtonItem(
        this, ext::UIBarButtonItem::itemWithTitle(presentationText(u"Done").get(), UIBarButtonItem::StyleBordered,
                                                  [this] { editorCommand("endRulerEditing"); }));
}

// This button and the Cancel button below overwrite their slots without remembering what was
// there, so the ordinary buttons have to be set again once the picker is finished.
void DocumentViewController::SetFontPickerDoneButton() {
    ext::UIViewController::setNavigationItemRightBarButtonItem(
        this, ext::UIBarButtonItem::itemWithTitle(presentationText(u"Done").get(), UIBarButtonItem::StyleBordered,
                                                  [this] { fontPickerDone(); }));
}

void DocumentViewController::SetFontPickerCancelButton() {
    ext::UIViewController::setNavigationItemLeftBarButtonItem(
        this, ext::UIBarButtonItem::itemWithTitle(presentationText(u"Cancel").get(), UIBarButtonItem::StyleBordered,
                                                  [this] { fontPickerCancel(); }));
}

void DocumentViewController::SetupRightNavigationBarToolbar() {
    const float spacing = GetToolbarButtonSpacing();
    // On the iPad the width follows the spacing: 3 * 35 + 66 + 22 = 193. The phone uses a fixed
    // 160, and its flexible spacers share out whatever the buttons leave.
    const double width = IsIPhone() ? 160 : std::trunc(3 * spacing + 66 + 22);
    Ref<TransparentToolbar> toolbar = make<TransparentToolbar>(RectMake(0, 0, width, 44));
    toolbar->setBarStyle(1);
    toolbar->setBackgroundColor(UIColor::clearColor());
    // The info button doubles as the sign that the toolbar is already built. On a later call the
    // toolbar made above is simply dropped, and the buttons, m_rightToolbar and the navigation bar
    // stay as they are.
    if (_infoButton) return;
    m_rightToolbar = toolbar;
    // Pictures only, named in words for a person who does not see them.
    auto button = [](const char16_t* image, const char16_t* words, std::function<void()> action) {
        Ref<UIBarButtonItem> item = ext::UIBarButtonItem::itemWithImageNamed(
            imageNameText(image).get(), UIBarButtonItem::StylePlain, std::move(action));
        item->setAccessibilityLabel(presentationText(words));
        return item;
    };
    // The action reads _infoButton when tapped, because the member is not yet assigned while the
    // closure is being made. Capturing the item itself would also make it hold a reference to
    // itself. The tools button works the same way.
    _infoButton = button(u"info.png", u"Info", [this] { infoButtonPressed(_infoButton.get()); });
    Ref<UIBarButtonItem> tools = button(u"spanner.png", u"Tools", [this] { toolButtonPressed(m_toolsButton.get()); });
    m_toolsButton = tools;
    _insertObjectButton = button(u"insert_picture.png", u"Insert Object", [this] { showNoteObjectChooser(); });
    // Makes a new spacer on each call, since the toolbar needs two separate items. The fixed kind
    // used on the iPad takes its width from the spacing.
    auto spacer = [&] {
        Ref<UIBarButtonItem> space = make<UIBarButtonItem>(
            IsIPad() ? UIBarButtonItem::SystemItemFixedSpace : UIBarButtonItem::SystemItemFlexibleSpace, nullptr);
        space->setWidth(spacing);
        return space;
    };
    toolbar->setItems({_insertObjectButton, spacer(), _infoButton, spacer(), tools});
    // The toolbar ends up in one of two places: the right-hand item on the iPad, or the title view
    // on the phone. In ruler mode on the phone, a label of the same size takes the title view and
    // the toolbar is not shown.
    if (IsIPad()) {
        ext::UIViewController::setNavigationItemRightBarButtonItem(this, make<UIBarButtonItem>(Ref<UIView>(toolbar)));
    } else if (m_bRulerEditingMode) {
        Ref<UILabel> label = make<UILabel>(toolbar->frame());
        label->setText(presentationText(u"Edit Tabs \rand Margins"));
        // The text contains a line break, and a label shows only one line unless told otherwise.
        label->setNumberOfLines(2);
        label->setBackgroundColor(UIColor::clearColor());
        label->setTextColor(UIColor::whiteColor());
        label->setTextAlignment(UILabel::TextAlignment::Center);
        navigationItem()->setTitleView(label);
    } else {
        Ref<UIView> holder = make<UIView>(toolbar->frame());
        holder->setBackgroundColor(UIColor::clearColor());
        holder->addSubview(toolbar);
        navigationItem()->setTitleView(holder);
    }
    // Info starts disabled in all three layouts and must be enabled through _infoButton. Because
    // of the early return above, a repeated call does not disable it again.
    _infoButton->setEnabled(false);
}

void DocumentViewController::setToolbarTintColor(UIColor* color) {
    if (!color) return;
    // Only one bar is coloured: the menu toolbar gets its turn only when there is no format bar.
    // The ruler, if present, takes the colour as its background in either case.
    if (SlidingToolbar* bar = formatBar()) bar->setLegacyTintColor(Ref<UIColor>(color));
    else if (MenuToolbar* toolbar = menuToolbar()) toolbar->setLegacyTintColor(Ref<UIColor>(color));
    if (UIView* rulerView = ruler()) rulerView->setBackgroundColor(Ref<UIColor>(color));
}

void DocumentViewController::setToolbarButtonsTintColor(UIColor* color) {
    if (!color) return;
    // The phone's menu toolbar comes first here; on other devices, or when it is absent, the
    // format bar is used.
    if (MenuToolbar* toolbar = IsIPhone() ? menuToolbar() : nullptr) {
        for (const Ref<UIBarButtonItem>& item : toolbar->items())
            ext::UIBarButtonItem::setLegacyTintColor(item.get(), Ref<UIColor>(color));
    } else if (SlidingToolbar* bar = formatBar()) {
        // The flexible spaces hold no segmented control, so the cast lets them be skipped and only
        // the controls are tinted.
        for (const Ref<UIBarButtonItem>& item : bar->items())
            if (auto* control = cast<UISegmentedControl>(item->customView()))
                ext::UISegmentedControl::setLegacyTintColor(control, Ref<UIColor>(color));
    }
}

}  // namespace tsr
