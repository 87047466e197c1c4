#pragma once
// The plain-text editor: a light text view over the item's light document, with the phone's menu
// toolbar or the tablet's format bar, the search form, the spelling switch, the statistics and
// printing. Loading, saving, auto-save and the close question are the base controller's; this
// controller attaches the loaded document to the view, keeps the view clear of the bars and the
// keyboard, and tears the screen down when the editor closes.
#include <cstdint>
#include <vector>

#include "Classes/UI/AbstractOfficeDocumentViewController.h"
#include "Classes/UI/Choosers/QuickColorView.h"
#include "Classes/UI/wordprocessor/LayoutView.h"
#include "Classes/UI/wordprocessor/QuickColorGrid.h"
#include "app/wordprocessor/view/DocumentView.h"
#include "platform/foundation/Object.h"
#include "platform/ui/UIImagePickerController.h"

namespace tsr {

class ColorChooserViewController;
class CreateTableViewController;
class FontPicker;
class HiddenField;
class PenwickToolbar;
class SearchReplaceViewController;
class SlidingToolbar;
class UISegmentedControl;

class WordProcessorViewController : public AbstractOfficeDocumentViewController,
                                    public DocumentViewProtocol,
                                    public LayoutViewDelegate,
                                    public QuickColorViewOwner,
                                    public UIImagePickerControllerDelegate {
public:
    // clang-format off
    static constexpr int32_t kGreyOverlayTag = 2001;
    static constexpr int32_t kFontPickerTag = 3003;
    static constexpr int32_t kTextColorTag = 3005;
    static constexpr int32_t kFillColorTag = 3006;
    static constexpr int32_t kFormatBarBackingTag = 3004;
    static constexpr int32_t kDocumentContainerTag = 11000;
    static constexpr int32_t kFormatBarTag = 20004;
    static constexpr int32_t kMenuToolbarTag = 20007;
    static constexpr float kBarHeight = 44;
    // Format-bar items that anchor popovers for a plain-text item.
    static constexpr int32_t kSearchItemIndex = 2;
    static constexpr int32_t kSpellStatisticsItemIndex = 4;
    // The format-bar items of the word-processing types that anchor popovers.
    static constexpr int32_t kFontItemIndex = 2;
    static constexpr int32_t kCharacterStyleItemIndex = 4;
    static constexpr int32_t kTableAndPictureItemIndex = 15;
    // The same items when the bar carries the formatting controls too.
    static constexpr int32_t kFormattingSearchItemIndex = 17;
    static constexpr int32_t kFormattingSpellStatisticsItemIndex = 19;
    // clang-format on

    WordProcessorViewController();
    ~WordProcessorViewController() override;

    // ---- fields
    DocumentView* documentView() const { return _documentView.get(); }
    PenwickToolbar* toolBarViewControl() const { return _toolBarView.get(); }
    SlidingToolbar* formatBarView() const { return _formatBarView.get(); }
    UIBarButtonItem* closeButton() const { return _closeButton.get(); }
    UIBarButtonItem* showKeyboardButton() const { return _showKeyboardButton.get(); }
    SearchReplaceViewController* searchReplaceViewController() const { return _searchReplaceViewController.get(); }
    HiddenField* hiddenField() const { return _hiddenField.get(); }
    bool keyboardVisible() const { return _keyboardVisible; }
    int32_t pageBeforeRotation() const { return _pageBeforeRotation; }
    // The light document the item holds; none before loading.
    Document* lightDocument() const;

    // ---- opening, saving and closing
    void doLoadSheet() override;
    void loadDownloadedSheet();
    using AbstractOfficeDocumentViewController::loadDownloadedSheet;
    bool save() override;
    void markClean() override;
    bool IsDirty() override;
    // The save the base's prompt and menu run: the busy overlay goes unless a storage service
    // answers later. Nothing is saved once the editor has left its document.
    void saveWithDelay() override;
    void iPadSaveChanged();
    void doCancelDocument() override;
    void viewWillDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;
    Object* printableObject() override;

    // ---- the screen
    void loadView() override;
    void viewDidLoad() override;
    UIView* toolBarView() override;
    Rect rectOfVisibleView() override;
    void repositionView();
    void repositionToolbar() override;
    void repositionIPadFormatBar();
    void showKeyboard() override;
    void hideKeyboard() override;
    void toggleKeyboard();
    void keyboardWasShown(const Dictionary* userInfo);
    void keyboardWasHidden();
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) override;
    void willRotateToInterfaceOrientation(UIInterfaceOrientation orientation, double duration) override;
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation from) override;
    void handleViewDimensionsChange() override;
    // LayoutViewDelegate: nothing here.
    void layoutSubviews() override {}
    // DocumentViewProtocol.
    void tapped() override;
    void insertionPointChanged() override;
    Rect getAppRect() override { return AbstractOfficeDocumentViewController::getAppRect(); }

    // ---- the commands
    void setupToolbarItems();
    void setupFormatBarItems();
    // The file types whose editor shows the formatting commands too.
    bool showsFormattingCommands() const;
    // The top-level menu buttons' labels as built, for the screen's own checks.
    std::vector<Ref<String>> menuLabels() const;
    // The tablet's formatting controls of the word-processing types, by segment.
    void iPadFontButtonsChanged(UISegmentedControl* control);
    void iPadCharacterStyleChanged(UISegmentedControl* control);
    void iPadAlignmentChanged(UISegmentedControl* control);
    void iPadBulletsAndNumberingChanged(UISegmentedControl* control);
    void iPadIndentChanged(UISegmentedControl* control);
    void iPadTableAndImageChanged(UISegmentedControl* control);
    // The font name and "%d pt" of the caret's style on the tablet's font control, made once.
    UISegmentedControl* GetFontControl();
    UISegmentedControl* CreateFontControl();
    void updateFontToolbar();
    void OnFontChooserAppear(UIViewController* container);
    void iPadFontChanged();
    void iPadSearchChanged(UISegmentedControl* control);
    void iPadSpellStatisticsChanged(UISegmentedControl* control);
    void iPadUndoRedoChanged(UISegmentedControl* control);
    void performUndo();
    void performRedo();
    void popoverCancelled();

    // ---- colour, font, table and picture commands
    // The phone's colour grid, toggled by its two commands over a grey overlay.
    void textColor();
    void fillColor();
    void setColor(int32_t colorTag);
    void colorSelected();
    void moreColorsSelected();
    void colorSelectionCancelled() override;
    void hideQuickColorView();
    // The tablet's colour popover from the character-style control.
    void iPadTextColor(int32_t item, int32_t segment);
    void iPadBackgroundColor(int32_t item, int32_t segment);
    void iPadSetColor(int32_t item, int32_t colorTag, int32_t segment);
    void iPadColorSelected();
    // Made on first use.
    QuickColorView* quickColorView();
    QuickColorViewController* quickColorViewController();
    ColorChooserViewController* GetMoreColorsChooser();
    // The phone's font picker, docked over the lower half of the screen while it is open.
    FontPicker* fontPicker() const;
    void fontStyle();
    void fontPickerDone();
    void fontPickerCancel();
    void updateFontPickerFromInsertionPoint();
    void table();
    void createTable(CreateTableViewController* chooser);
    void insertPicture();
    void imagePickerControllerDidFinishPickingImage(UIImagePickerController* picker, UIImage* image,
                                                    const std::string& path) override;
    void imagePickerControllerDidCancel(UIImagePickerController* picker) override;

    // ---- search, spelling, statistics and printing
    void searchText();
    void startSearchReplace(SearchReplaceViewController* form);
    void searchNext();
    void searchPrevious();
    void showNoMoreOccurrences();
    void showSpellOption();
    void spellCheckEnabledChanged(bool enabled);
    void showStatistics();
    void print();
    void presentPrintController(UIPrintInteractionController* panel) override;

protected:
    const char16_t* loadFailedMessageKey() const override { return u"An error occurred while opening the document."; }
    const char16_t* passwordRequiredMessageKey() const override { return u"ENTER_DOCUMENT_PASSWORD"; }

private:
    int32_t spellStatisticsItemIndex() const;
    int32_t searchItemIndex() const;
    void observeKeyboard();
    void stopObservingKeyboard();
    // The segmented control of the format bar's item at the index; none for another item.
    UISegmentedControl* formatBarControl(int32_t index) const;
    void presentToolPopover(Ref<UIViewController> content, Size size, int32_t item, int32_t segment);
    void applyColor(int32_t colorTag, uint32_t color);
    void restoreNavigationButtons();
    int32_t caretFontIndex() const;

    bool _keyboardVisible = false;
    int32_t _pageBeforeRotation = 0;
    bool m_bLeftDocument = false;
    Ref<DocumentView> _documentView;
    Ref<UIScrollView> _documentContainer;
    Ref<HiddenField> _hiddenField;
    Ref<UIBarButtonItem> _closeButton;
    Ref<UIBarButtonItem> _doneButton;
    Ref<UIBarButtonItem> _cancelButton;
    Ref<SlidingToolbar> _formatBarView;
    Ref<PenwickToolbar> _toolBarView;
    Ref<UIBarButtonItem> _showKeyboardButton;
    Ref<SearchReplaceViewController> _searchReplaceViewController;
    Ref<UISegmentedControl> _fontControl;
    QuickColorGrid m_quickColors{kGreyOverlayTag};
    Ref<QuickColorViewController> _quickColorViewController;
    Ref<ColorChooserViewController> _moreColorsChooser;
    Ref<UIImagePickerController> _imagePicker;
    Ref<Object> m_printable;
    std::vector<Ref<String>> m_menuLabels;
    std::vector<uint64_t> m_keyboardObservers;
};

}  // namespace tsr
