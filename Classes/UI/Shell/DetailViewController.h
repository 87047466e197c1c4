#pragma once
// The detail area of the tablet shell. With no document open it shows its own empty page (in
// portrait with an Open button that brings the file browser up in a popover); otherwise it opens
// the item it is given in the editor for its type, in the read-only viewer or in the movie
// player, puts that screen into the shell's detail area with its Close group, collapses and
// restores the browser column for full screen, and hands the closing of the document to the
// browser, which opens whatever waits or lets the empty page return.
#include <cstdint>
#include <functional>

#include "Classes/UI/AbstractOfficeDocumentViewController.h"
#include "Classes/UI/Shell/CustomSplitViewController.h"
#include "Classes/UI/Viewers/GenericFileViewController.h"
#include "Classes/UI/Viewers/MoviePlayerViewController.h"
#include "platform/ui/UIPopoverController.h"

namespace tsr {

class MasterViewController;
class MoviePlayerViewController;
class UINavigationBar;
class UIPopoverController;

class DetailViewController : public LightTintedViewController,
                             public OfficeDocumentOpener,
                             public GenericFileViewControllerDelegate,
                             public UIPopoverControllerDelegate,
                             public MoviePlayerViewControllerDelegate,
                             public SplitDetailPane {
public:
    // clang-format off
    static constexpr int32_t kContainerTag = 10001;
    static constexpr int32_t kPictureTag = 10002;
    static constexpr int32_t kHeadingTag = 10003;
    static constexpr int32_t kHintTag = 10004;
    static constexpr int32_t kStatusTag = 10006;
    static constexpr double kScreenAnimationDuration = 0.15;
    // clang-format on

    // The four editors by the kind of document they take. Each editor's screens register the
    // maker of their controller; a kind with none registered is not opened.
    enum class EditorKind : uint8_t { Spreadsheet, Presentation, WordProcessor, Document };
    using EditorMaker = std::function<Ref<AbstractOfficeDocumentViewController>()>;
    static void setEditorMaker(EditorKind kind, EditorMaker maker);
    // The maker registered for the kind; an empty one when none is.
    static const EditorMaker& editorMaker(EditorKind kind);
    // A new editor of the kind: the one registered, else the worksheet or presentation editor
    // this tree builds for spreadsheets and decks; none for a kind whose editor is not built.
    static Ref<AbstractOfficeDocumentViewController> makeEditor(EditorKind kind);
    static EditorKind editorKindForItem(const ZozuraVerazEzazed* item);

    DetailViewController();
    ~DetailViewController() override;

    // ---- fields
    bool includeSaveButton() const { return m_includeSaveButton; }
    Object* detailItem() const { return m_detailItem.get(); }
    void setDetailItem(Ref<Object> item);
    // The editor or viewer shown, or the movie player playing; none while the empty page shows.
    UIViewController* openDocument() const { return m_openDocument.get(); }
    UIViewController* masterViewController() override;
    MasterViewController* masterBrowser() const { return m_masterViewController.get(); }
    // Held: the level of the browser that asked may be popped off the column while its document
    // is open, and hears of the closing all the same.
    void setMasterViewController(MasterViewController* browser);
    UINavigationBar* navigationBar() const { return m_navigationBar.get(); }
    UIPopoverController* popoverController() const { return m_popoverController.get(); }

    // ---- opening and closing
    void openSheet(ZozuraVerazEzazed* item);
    void viewSheet(ZozuraVerazEzazed* item);
    void playMovie(ZozuraVerazEzazed* item);
    void closeSheet(ZozuraVerazEzazed* item);
    void documentWasClosed(ZozuraVerazEzazed* item) override;
    void documentWasClosed(Object* document) override;
    void documentWasSaved(ZozuraVerazEzazed* item) override;
    void serviceError(Object* error) override;
    void reloadData();
    void moviePlayerWasDismissed() override;
    void shouldShowPrintInterfaceForPath(const String*) {}
    void shouldShowPrintInterfaceForData(const Data*) {}

    // ---- detail area and screen
    void pushController(Ref<UIViewController> controller, bool animated);
    void SetEmpty();
    bool implementsFullScreen() const override { return true; }
    void makeFullScreen() override { makeFullScreen(true); }
    void makeFullScreen(bool animated);
    void fullScreenNoAnimation() override { makeFullScreen(false); }
    void fullScreenFinished();
    void restoreScreen();
    void restoreFinished();
    // A rotation lays the shell out anew: a column animation still moving ends at its last frame
    // first, with what its end does, so that the new layout starts from where the views really
    // are.
    void finishScreenAnimation() override;
    bool screenAnimationRunning() const { return m_screenAnimation != ScreenAnimation::None; }
    void showCloseButtonForViewController(UIViewController* controller);
    void repositionDocumentView();
    void UpdateMobileIronStatusMessage();
    Rect getAppRect();
    void showOpenButton();
    void hideOpenButton();
    void showOrHideOpenButton();
    void showMasterViewControllerInPopover();
    void dismissPopover() override;
    // The notifications button belongs to the cross-promotion library, which does nothing here:
    // it is built with no pending notices.
    void showNotificationsButton();
    void showNotifications() {}

    // ---- the platform's calls
    void viewDidLoad() override;
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation orientation) override;
    void didReceiveMemoryWarning() override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return true; }
    bool shouldAutorotate() const { return true; }
    uint32_t supportedInterfaceOrientations() const { return 0x1e; }
    void popoverControllerDidDismissPopover(UIPopoverController* popover) override;

private:
    enum class ScreenAnimation : uint8_t { None, FullScreen, Restore };
    CustomSplitViewController* shell() const;
    // The column's top level, the application's master pane (the levels above it hear of full
    // screen through the notices).
    MasterViewController* columnBrowser() const;
    UINavigationItem* barItem();
    bool isEditorOpen() const;
    void sendViewDimensionsChange();
    void closeOpenDocument();

    bool m_includeSaveButton = false;
    Ref<Object> m_detailItem;
    Ref<UIViewController> m_openDocument;
    Ref<MasterViewController> m_masterViewController;
    Ref<UINavigationBar> m_navigationBar;
    Ref<UIPopoverController> m_popoverController;
    // The column animation in flight, and which one: its end runs once, from the animation or
    // from a rotation that cut it short.
    ScreenAnimation m_screenAnimation = ScreenAnimation::None;
    uint64_t m_screenAnimationSerial = 0;

    // Documents on a storage service and the management status
    void wireEditorToStorage(AbstractOfficeDocumentViewController* editor, ZozuraVerazEzazed* item);
    static void editorStorageFailed(Object* target, Object* error);
    void placeStatusLabel(double pictureTop, double width);
};

}  // namespace tsr
