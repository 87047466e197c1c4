#pragma once
// The word-processing editor: DOC and DOCX documents read by the engine and shown through the
// page view. This file and DocumentViewController.cpp hold the load road (password loop and its
// failures), saving, closing and read-only mode; _Layout.cpp the views, their geometry on phone
// and tablet, the keyboard and rotation; _Search.cpp undo and redo, the find bar, zooming,
// scrolling and the three labels over the page; _Toolbars.cpp the tablet format bar, the phone
// menu toolbar and the navigation bar.
//
// The controller keeps no fields for its views: each is a subview of the root view found by its
// tag, and an absent one answers nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/UI/AbstractOfficeDocumentViewController.h"
#include "Classes/UI/Choosers/FillChooserView.h"
#include "Classes/UI/Choosers/InsertBreakViewController.h"
#include "Classes/UI/Choosers/NewNoteObjectViewController.h"
#include "Classes/UI/Choosers/ObjectStyleViewControllers.h"
#include "Classes/UI/Choosers/QuickColorView.h"
#include "Classes/UI/wordprocessor/DocumentNewToolsViewController.h"
#include "Classes/UI/wordprocessor/InsertTextViewController.h"
#include "Classes/UI/wordprocessor/QuickColorGrid.h"
#include "Classes/UI/wordprocessor/WordCountLabel.h"
#include "Classes/iPhone/DocumentRuler.h"
#include "app/wordprocessor/view/CoreTextScrollViewDelegate.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIScrollView.h"

namespace tsr {

class CoreTextScrollView;
class FloatingItem;
class SwitchableViewController;
class TableProperties;
class TessaryObjectBase;
class UIImage;
class Document1;
class DocumentRange;
class DocSearchResults;
class OfficeSearchResult;
class PaperInfo;
class SearchBarView;
class SlidingToolbar;
class MenuToolbar;
class UISegmentedControl;
class ZoomLabel;
// word-processor editor commands
class ColorChooserViewController;
class FontPicker;
class PageViewFormattingDelegate;
class QuickColorView;

// The reading position: a page and the glyph at the top of the view on it.
struct _page_scroll_info {
    int32_t page = 0;
    float percentage = 0;  // carried, never computed
    uint32_t documentOffset = 0;
};

// The application's settings the editor reads, with the defaults a build without them has.
class DocumentEditorSettings {
public:
    virtual ~DocumentEditorSettings() = default;
    // 0 US Letter, 1 US Legal, 2 A4, 3 A5.
    virtual int32_t getDefaultPaperSize() { return 0; }
    // 2 wrap, 1 no wrap, 0 wrap on phones only.
    virtual int32_t getDocumentWrapToScreenWidth() { return m_wrapToScreenWidth; }
    virtual bool getDocumentSpellCheckEnabled() { return m_spellCheckEnabled; }
    virtual bool getDocumentWordCountEnabled() { return m_wordCountEnabled; }
    virtual Ref<String> GetTrackChangesAuthorName() { return m_trackChangesAuthorName; }
    // Reviewing: the author name under "track_changes_author_name"; kept here without a store.
    virtual void SetTrackChangesAuthorName(const String* name) {
        m_trackChangesAuthorName = name ? name->copy() : nullptr;
    }
    // ---- word-processor editor commands: what the tools list and the format bar store
    virtual void setDocumentWrapToScreenWidth(bool wrap) { m_wrapToScreenWidth = wrap ? 2 : 1; }
    virtual void setDocumentSpellCheckEnabled(bool on) { m_spellCheckEnabled = on; }
    virtual void setDocumentWordCountEnabled(bool on) { m_wordCountEnabled = on; }
    virtual bool GetDrawParagraphMarkers() { return m_drawParagraphMarkers; }
    virtual void SetDrawParagraphMarkers(bool on) { m_drawParagraphMarkers = on; }

private:
    int32_t m_wrapToScreenWidth = 1;
    bool m_spellCheckEnabled = true;
    bool m_wordCountEnabled = true;
    bool m_drawParagraphMarkers = false;
    Ref<String> m_trackChangesAuthorName;
};

class DocumentViewController : public AbstractOfficeDocumentViewController,
                               public CoreTextScrollViewDelegate,
                               public UIScrollViewDelegate,
                               public UIGestureRecognizerDelegate,
                               public DocumentRulerDelegate,
                               // insertions and floating objects
                               public NewNoteObjectViewControllerDelegate,
                               public QuilletImageStyleViewControllerDelegate,
                               public PageableFillChooserViewDelegate,
                               public QuickColorViewOwner,
                               public WordCountLabelDelegate,
                               public DocumentNewToolsViewControllerDelegate,
                               public SemiModalPresentationListener,
                               public InsertBreakViewControllerDelegate,
                               public InsertTextViewControllerDelegate {
public:
    // clang-format off
    static constexpr int32_t kGreyOverlayTag = 2001;
    static constexpr int32_t kFontPickerTag = 3003;
    static constexpr int32_t kZoomLabelTag = 20001;
    static constexpr int32_t kPageViewTag = 20002;
    static constexpr int32_t kRulerTag = 20003;
    static constexpr int32_t kFormatBarTag = 20004;
    static constexpr int32_t kWordCountLabelTag = 20005;
    static constexpr int32_t kSearchBarTag = 20006;
    static constexpr int32_t kMenuToolbarTag = 20007;
    static constexpr int32_t kQuickMessageTag = 20008;
    static constexpr double kQuickMessageSeconds = 3.0;
    static constexpr float kPhoneMenuToolbarHeight = 44.0f;
    // clang-format on

    DocumentViewController();
    ~DocumentViewController() override;

    // ---- settings; none reads the defaults
    // The one given, else the application's for an editor the shell made, else the editor's own.
    DocumentEditorSettings* settings();
    void setSettings(DocumentEditorSettings* settings) { m_settings = settings; }
    static void SetPaperPropertiesFromDefaultTemplate(PaperInfo* paper, DocumentEditorSettings* settings);

    // ---- the document (DocumentViewController.cpp)
    Document1* loadedDocument() const;
    void loadSheet(bool downloaded) override;
    void loadDownloadedSheet(Ref<CloudBaseItem> cookie) override;
    void doLoadSheet() override;
    bool IsDirty() override;
    void markClean() override;
    bool save() override;
    void saveWithDelay() override;
    void doCancelDocument() override;
    void SetPixelsPerLogicalUnit();
    void SetReadOnly(bool readOnly);
    bool readOnly() const { return m_bReadOnly; }
    Object* printableObject() override;
    bool AnyTrackChangeBubblesToShow();
    void SetShouldShowTrackChanges(bool show);
    bool GetShouldShowTrackChanges() const { return m_bShouldShowTrackChanges; }
    void viewDidLoad() override;
    void textChanged() {}
    bool handleAlertView(UIAlertView* alert, int32_t buttonIndex) override;
    // Whether the layout wraps to the screen for this device, from the setting.
    bool wrapSetting();

    // ---- views and geometry (_Layout.cpp)
    void loadView() override;
    void CreateActivityScreen();
    CoreTextScrollView* pageView() const;
    UIView* ruler() const;
    SlidingToolbar* formatBar() const;
    // The tablet format bar's item at the index; none past its items or without the bar.
    UIBarButtonItem* formatBarItemAt(int32_t index) const;
    // That item's segmented control; none where the item holds something else.
    UISegmentedControl* formatBarControlAt(int32_t index) const;
    MenuToolbar* menuToolbar() const;
    UIView* toolBarView() override;
    float GetRulerTopWhenVisible();
    float GetRulerTopWhenHidden();
    // How far the status and navigation bars reach down over this editor's views, in their
    // coordinates: the offset the bars, the ruler and the page start below.
    float barsBottomInView();
    float GetRulerHeight();
    float GetIPadToolbarHeight();
    bool shouldShowIPhoneToolbar();
    int32_t rulerTop() const { return m_iRulerTop; }
    bool rulerVisible() const { return m_bRulerVisible; }
    bool rotating() const { return m_bRotating; }
    void ShowRulerBar(bool show);
    void rulerWasShown();
    // The ruler out of sight once it has slid away: it peeks from under no bar.
    void rulerWasHidden();
    void repositionRuler();
    void SetRulerOffsetFromPage();
    void SetRulerScaleFromPageDimensions();
    void repositionView();
    void repositionViewMaintainingContentOffset();
    void repositionCoreTextScrollView();
    void repositioniPhoneToolbar();
    void SetupToolbarViewRect();
    void registerForKeyboardNotifications();
    void deRegisterForKeyboardNotifications();
    void keyboardWillBeShown(const Dictionary* info);
    void keyboardWasShown(const Dictionary* info);
    void keyboardWillBeHidden(const Dictionary* info);
    void keyboardWasHidden(const Dictionary* info);
    void showKeyboard();
    void showKeyboard(Object* sender);
    void hideKeyboard() override;
    void willRotateToInterfaceOrientation(UIInterfaceOrientation orientation, double duration) override;
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation previous) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return true; }
    bool rulerEditingMode() const { return m_bRulerEditingMode; }

    // ---- undo, search, zoom and labels (_Search.cpp)
    void DoUndo();
    void DoRedo();
    void ClearDocumentInfoCache();
    void SetSelectionFromUndoRedoCookieSelectionRange(const DocumentRange* range);
    void registerForSearchBarNotifications();
    void deRegisterForSearchBarNotifications();
    SearchBarView* searchBar() const;
    void showSearchBar(bool show);
    void repositionSearchBar();
    void startSearch();
    void searchNext();
    void searchPrevious();
    void searchFinished();
    void ViewSearchResult(OfficeSearchResult* match);
    UIView* viewForZoomingInScrollView(UIScrollView* scrollView) override;
    void scrollViewWillBeginZooming(UIScrollView* scrollView, UIView* view) override;
    void scrollViewDidZoom(UIScrollView* scrollView) override;
    void scrollViewDidEndZoomingWithViewAtScale(UIScrollView* scrollView, UIView* view, double scale) override;
    void scrollViewDidScroll(UIScrollView* scrollView) override;
    void scrollViewDidEndDragging(UIScrollView* scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(UIScrollView* scrollView) override;
    void scrollViewDidEndScrollingAnimation(UIScrollView* scrollView) override;
    _page_scroll_info GetPageScrollInfo();
    void SetPageScrollInfo(const _page_scroll_info& info);
    void SetupDefaultMinMaxZoomScales(CoreTextScrollView* view);
    void SetupMinMaxZoomScalesForShowingTrackChanges(CoreTextScrollView* view);
    bool scrollViewZooming() const { return m_bScrollViewZooming; }
    void CreateZoomLabel();
    void CreateWordCountLabel();
    ZoomLabel* zoomLabel() const;
    ZoomLabel* wordCountLabel() const;
    ZoomLabel* quickMessage() const;
    void showZoomLabel(bool show);
    void updateZoomLabel(float zoom);
    void positionZoomLabel(Point p1, Point p2);
    void zoomGestureReceived() {}
    bool gestureRecognizerShouldBegin(UIGestureRecognizer* recognizer) override;
    void showWordCountLabel(bool show);
    void updateWordCountLabel(uint32_t count);
    void positionWordCountLabel(bool animated);
    // The words of the document as the statistics count them, shown on the label.
    void updateWordCountIfNecessary();
    void wordCountLabelWasTouched() override { showStatistics(); }
    void showStatistics();
    // Who shows the statistics screen for the document; none shows nothing.
    using StatisticsPresenter = std::function<void(DocumentViewController*, Document1*, ZoomLabel*)>;
    static void setStatisticsPresenter(StatisticsPresenter presenter);
    void showQuickMessage(const String* text);
    void removeQuickMessage(UIView* message);
    float GetRulerBottom();
    Rect rectOfVisibleView() override;

    // ---- bars (_Toolbars.cpp)
    static constexpr int32_t GetFontControlButtonIndex() { return 2; }
    static constexpr int32_t GetCharacterStyleControlButtonIndex() { return 4; }
    static constexpr int32_t GetInsertBreakButtonIndex() { return 6; }
    float GetToolbarButtonSpacing();
    bool newObjectChooserShouldIncludeTablePicker() override { return true; }
    void setupFormatBarItems();
    void setupToolbarItems();
    void configureNavigationButtons();
    void SetKeyboardButton();
    void SetCloseButton();
    void SetRulerDoneButton();
    void SetFontPickerDoneButton();
    void SetFontPickerCancelButton();
    void SetupRightNavigationBarToolbar();
    void setToolbarTintColor(UIColor* color) override;
    void setToolbarButtonsTintColor(UIColor* color) override;
    UIBarButtonItem* infoButton() const { return _infoButton.get(); }
    UIBarButtonItem* insertObjectButton() const { return _insertObjectButton.get(); }
    UIToolbar* rightNavigationToolbar() const { return m_rightToolbar.get(); }
    void enableButtons();

    // The commands the bars and menus reach that later editor work fills in (formatting,
    // insertion, tools). Each is counted by name, so that a bar's control can be seen to reach it.
    void editorCommand(const char* name);
    const std::vector<std::string>& editorCommands() const { return m_editorCommands; }

    // ---- the page view's reports
    void selectionChanged() override;
    void FloatingObjectSelected(BaseOfficeDocumentFrameView*) override;
    void touched() override;
    void spaceInserted() override;
    void returnInserted() override;
    void contentAdded() override;
    void contentDeleted() override;
    void contentWillDelete() override {}
    void subObjectDidBeginRotating() override;
    void subObjectDidFinishRotating() override;
    void showInsertEndFootnoteAt(DocumentPosition* position, bool endnote) override;
    void showInsertCommentAt(DocumentRange* range) override;
    void coreTextScrollViewDidBecomeFirstResponder() override;
    void coreTextScrollViewDidResignFirstResponder() override;
    void shakeGestureReceived() override;
    void InsertBreakOfType(int32_t type) override;
    void characterStyleDidChange() override;
    void scrollViewDidEndZooming(CoreTextScrollView* view, UIView* zoomed, float scale) override;
    void trackChangeWasAcceptedOrRejected() override;
    void trackChangeWillBeAcceptedOrRejected() override;
    void ShowPage(uint32_t page) override;

    // ---- the answers to the page view and the ruler (_Callbacks.cpp)
    DocumentRuler* documentRuler() const;
    void SetUndoBoundary();
    void ShowRulerIfAppropriate();
    void beginRulerEditing() override;
    void endRulerEditing();
    void paragraphFirstLineIndentStyleChangedByRuler(DocumentRuler* ruler) override;
    void paragraphLeftIndentStyleChangedByRuler(DocumentRuler* ruler) override;
    void paragraphRightIndentStyleChangedByRuler(DocumentRuler* ruler) override;
    void paragraphTabStyleChangedByRuler(DocumentRuler* ruler, TabStop1* stop) override;
    void tabStopInsertedAt(double position) override;
    void rulerBarWillChange() override;
    void rulerBarDidChange() override;

    // ---- insertions and floating objects (_Insert.cpp)
    // Break types: 0 tab, 1 tab stop, 2 page, 3 column, 4 continuous section, 5 next-page section.
    void breakWasInserted(int32_t type) override;
    // The format bar's break button: the break chooser in a popover from bar item 6.
    static constexpr int32_t kBreakButtonIndex = 6;
    static constexpr Size kBreakChooserSize{320, 260};
    void iPadBreakChanged();
    void insertNonConflictingTabStop();
    // The first of 0.25, 0.75 ... inches that no stop sits at exactly, within the printable width;
    // past it the search starts again 0.2 inches further on.
    static double NonConflictingTabStopPosition(const std::vector<double>& stops, double printableWidth);
    // The footnote, endnote and comment dialog: a popover at the position on a tablet, a modal
    // screen on a phone; its done button inserts what was typed at the end of the selection the
    // dialog was opened with (a comment over all of it).
    static constexpr Size kInsertTextDialogSize{300, 200};
    void showInsertTextDialog(int32_t type, DocumentPosition* position);
    void didInsertTextItem(InsertTextViewController* dialog) override;
    // What the dialog's insert does (type 0, 1, 2) with its text and the range it was opened for.
    void insertTextItem(int32_t type, const String* text, DocumentRange* range);
    void showNoteObjectChooser();
    // Pictures wider than this arrive this wide; larger or pixel-less ones insert nothing.
    static constexpr int32_t kInsertedPictureWidth = 500;
    static constexpr uint32_t kMostPictureSide = 16384;
    static constexpr uint64_t kMostPicturePixels = 64ull * 1024 * 1024;
    void imageAdded(UIImage* image) override;
    void tableChosen(TableProperties* properties) override;
    void shapeChosen(TessaryObjectBase* shape) override;
    // The style panels' edits of the selected floating object.
    FloatingItem* FloatingItemForFrameView(BaseOfficeDocumentFrameView* frameView);
    void TransparencyChanged(float value, BaseOfficeDocumentFrameView* frameView) override;
    // Index 0 sends the object behind the text; any other brings it in front at that place.
    void SetZOrder(uint32_t zOrder, BaseOfficeDocumentFrameView* frameView) override;
    bool IsFloating(BaseOfficeDocumentFrameView* frameView) override { return frameView != nullptr; }
    void SetIsFloating(bool floating, BaseOfficeDocumentFrameView* frameView, int32_t wrapType) override;
    int32_t GetWrapType(BaseOfficeDocumentFrameView* frameView) override;
    void SetWrapType(int32_t wrapType, BaseOfficeDocumentFrameView* frameView) override;
    void propertiesChangedInQuilletShapeStyleViewController(SwitchableViewController* controller,
                                                            uint32_t mask) override;

    // ---- reviewing (_TrackChanges.cpp): tracking and its author, the four views of the
    // document (original or final, with or without markup), accepting or rejecting all, and the
    // comments panel shown and hidden as bubbles come and go
    static constexpr int32_t kPageLayoutPromptTag = 7;
    // Control characters dropped and at most 255 UTF-16 units kept, a pair never split: what a
    // saved file's author table can hold.
    static Ref<String> CleanTrackChangesAuthorName(const String* name);
    void setTrackChanges(bool on);
    bool trackChanges();
    Ref<String> GetTrackChangesAuthorName();
    void SetTrackChangesAuthorName(const String* name);
    void SetShowTrackChanges(bool show);
    void PromptForBestViewForShowingTrackChanges();
    void ShowOrHideTrackChangeCommentsPanelAsNecessary();
    void SetShowFinalDocument(bool showFinal);
    bool IsShowingFinalDocument();
    void AcceptAllTrackChanges() { AcceptOrRejectAllTrackChanges(true); }
    void RejectAllTrackChanges() { AcceptOrRejectAllTrackChanges(false); }
    void AcceptOrRejectAllTrackChanges(bool accept);
    bool askedToSwitchToPageLayout() const { return m_bAskedToSwitchToPageLayout; }
    // The prompt's answer; true when the alert was the prompt.
    bool handlePageLayoutPrompt(UIAlertView* alert, int32_t buttonIndex);

    // ---- word-processor editor commands: character and paragraph formatting (_Formatting.cpp)
    static constexpr int32_t kTextColorTag = 3005;
    static constexpr int32_t kFillColorTag = 3006;
    UISegmentedControl* CreateFontControl();
    UISegmentedControl* GetFontControl();
    UISegmentedControl* fontControl() { return GetFontControl(); }
    QuickColorView* quickColorView();
    ColorChooserViewController* moreColorsChooser();
    // The page view's formatting operations as the style panels and the named styles call them.
    PageViewFormattingDelegate* formattingDelegate();
    void iPadCharacterStyleChanged(UISegmentedControl* control);
    void iPadTextColor(int32_t itemIndex, int32_t segmentIndex);
    void iPadBackgroundColor(int32_t itemIndex, int32_t segmentIndex);
    void iPadSetColor(int32_t itemIndex, int32_t segmentIndex);
    void propertiesChangedInPageableFillChooserView(PageableFillChooserView* chooser) override;
    void iPadFontButtonsChanged(UISegmentedControl* control);
    void OnFontChooserAppear(UIViewController* container);
    void iPadFontChanged();
    void iPadAlignmentChanged(UISegmentedControl* control);
    void iPadBulletsAndNumberingChanged(UISegmentedControl* control);
    void iPadIndentChanged(UISegmentedControl* control);
    void iPadUndoRedoChanged(UISegmentedControl* control);
    void iPadSaveChanged(UISegmentedControl* control);
    void nonPrintableChanged(UISegmentedControl* control);
    void textColor();
    void fillColor();
    void setColor(int32_t colorTag);
    void colorSelected();
    void moreColorsSelected();
    void colorSelectionCancelled() override;
    void hideQuickColorView();
    void fontStyle();
    void fontPickerDone();
    void fontPickerCancel();
    FontPicker* dockedFontPicker();
    void updateFontPickerFromInsertionPoint();
    void ShowiPhoneToolbar(bool show);
    void updateFontToolbar();
    void updateFontStyleToolbar();
    // The images updateFontStyleToolbar last gave segments 0 to 2, by name.
    const std::vector<std::string>& fontStyleImageNames() const { return m_fontStyleImageNames; }

    // ---- word-processor editor commands: tools, view settings and style panels (_Tools.cpp)
    void toolButtonPressed(UIBarButtonItem* button);
    bool SaveAsDisabled() override;
    bool isSaveBack() const override { return AbstractOfficeDocumentViewController::isSaveBack(); }
    void saveAs() override { AbstractOfficeDocumentViewController::saveAs(); }
    void searchChosen() override;
    void printChosen() override;
    UIViewController* printInteractionControllerParentViewController();
    void spellCheckChanged(DocumentNewToolsViewController* tools) override;
    void wordCountChanged(DocumentNewToolsViewController* tools) override;
    void markersEnabledChanged(DocumentNewToolsViewController* tools) override;
    void wrapToScreenChanged(DocumentNewToolsViewController* tools) override;
    bool getDocumentWrapToScreenWidth() override { return wrapSetting(); }
    UIViewController* toolsHostViewController() override { return this; }
    void SetDocumentWrapToScreenWidth(bool wrap, bool animated) override;
    void SetDocumentWrapToScreenWidth(bool wrap) { SetDocumentWrapToScreenWidth(wrap, true); }
    void infoButtonPressed(UIBarButtonItem* button);
    using AbstractOfficeDocumentViewController::pushSemiModalViewController;
    void pushSemiModalViewController(Ref<UIViewController> panel) override;
    void didPushSemiModalViewController() override;
    void didPopSemiModalViewController();
    UIBarButtonItem* toolsButton() const { return m_toolsButton.get(); }
    // The print page view printChosen made; none before.
    CoreTextScrollView* printPageView() const { return m_printPageView.get(); }
    // ---- rulers and the shake
    static constexpr int32_t kShakeAlertTag = 3002;  // the shake's undo-or-redo question
    void SetRulerZoomFromPage();

private:
    // The document's author: the stored name, else the device owner's.
    void setDocumentAuthorFromSettings();

    bool isLandscape();
    void undoOrRedoOneStep(bool redo);
    void layoutBarsForOrientation();
    void contentChanged();
    // The match after (forward) or before the caret in a fresh search of the bar's text.
    void restartSearchFromCaret(bool forward);
    void dropSearch();

    DocumentEditorSettings m_defaultSettings;
    DocumentEditorSettings* m_settings = nullptr;  // the application's; not held
    Ref<Document1> document;
    int32_t m_iRulerTop = 0;
    bool m_bRulerVisible = false;
    bool m_bRotating = false;
    uint32_t lastNewQuilletObjectPageIndexChosen = 0;
    float m_fRememberedMinimumZoomScale = 0;
    float m_fRememberedMaximumZoomScale = 0;
    bool m_bRulerEditingMode = false;
    bool m_bShouldShowTrackChanges = false;
    bool m_bReadOnly = false;
    bool m_bAskedToSwitchToPageLayout = false;
    bool m_bScrollViewZooming = false;
    _page_scroll_info m_previousScrollInfo;
    Ref<UIBarButtonItem> _infoButton;
    Ref<UIBarButtonItem> _insertObjectButton;
    Ref<UIToolbar> m_rightToolbar;
    std::vector<uint64_t> m_keyboardObservers;
    std::vector<uint64_t> m_searchObservers;
    // The running search: the bar's two values point at these.
    Ref<DocSearchResults> m_searchResults;
    Ref<OfficeSearchResult> m_currentMatch;
    // Edits since the running search was made: its offsets no longer hold.
    bool m_bEditedSinceSearch = false;
    std::vector<std::string> m_editorCommands;
    // ---- word-processor editor commands
    void applyQuickColor(int32_t colorTag, uint32_t color);
    Ref<UISegmentedControl> _fontControl;
    QuickColorGrid m_quickColors{kGreyOverlayTag};
    Ref<ColorChooserViewController> m_moreColorsChooser;
    std::unique_ptr<PageViewFormattingDelegate> m_formattingDelegate;
    std::unique_ptr<DocumentEditorSettings> m_applicationSettings;
    std::vector<std::string> m_fontStyleImageNames;
    Ref<CoreTextScrollView> m_printPageView;
    Ref<UIBarButtonItem> m_toolsButton;
    Ref<Object> m_printable;
    CoreTextScrollView* m_printableSource = nullptr;  // the page the printable wraps; not held
};

}  // namespace tsr
