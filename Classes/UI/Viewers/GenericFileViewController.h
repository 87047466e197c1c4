#pragma once
// The read-only viewer: one document item shown in a web view without an editor, with a vertical
// scroll bar of its own, a navigation bar that fades on the phone, printing, and the reading
// position remembered per file across launches.
#include <cstdint>
#include <string>

#include "Classes/UI/Viewers/UIHookWindow.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIKit.h"
#include "platform/ui/UIWebView.h"

namespace tsr {

class ZozuraVerazEzazed;
class GenericFileView;
class UISlider;

class GenericFileViewControllerDelegate {
public:
    virtual ~GenericFileViewControllerDelegate() = default;
    virtual void serviceError(Object* error) = 0;
    virtual void documentWasClosed(Object* document) = 0;
    virtual void shouldShowPrintInterfaceForData(Data* data) { (void)data; }
    virtual void shouldShowPrintInterfaceForPath(String* path) { (void)path; }
};

class GenericFileViewController : public UIViewController,
                                  public UIWebViewDelegate,
                                  public UIGestureRecognizerDelegate,
                                  public UIHookWindowDelegate,
                                  public UIAlertViewDelegate {
public:
    static constexpr int32_t kActivityScreenTag = 106;
    static constexpr int32_t kScrollBarTag = 107;
    static constexpr double kNavigationBarShowSeconds = 4.0;
    static constexpr double kScrollBarShowSeconds = 5.0;
    static constexpr double kScrollBarBackgroundSeconds = 1.0;

    GenericFileViewController();
    ~GenericFileViewController() override;
    // Not held: the delegate is the screen that pushed the viewer and outlives it on the stack.
    GenericFileViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(GenericFileViewControllerDelegate* delegate) { m_delegate = delegate; }
    ZozuraVerazEzazed* sheet() const { return m_sheet.get(); }
    void setSheet(Ref<ZozuraVerazEzazed> sheet);
    // On a tablet, the button the shell wants at the left of the navigation bar (not held).
    UIBarButtonItem* substituteLeftBarButtonItem() const { return m_substituteLeftBarButtonItem; }
    void setSubstituteLeftBarButtonItem(UIBarButtonItem* item) { m_substituteLeftBarButtonItem = item; }

    GenericFileView* webView() const { return m_webView.get(); }
    UISlider* scrollBar() const;
    bool mainViewLoaded() const { return m_bMainViewLoaded; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return true; }
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation from) override;

    // The storage service's targets. fileDownloadedFromService shows the copy that came and takes
    // the busy overlay down; serviceLoadedFile is it as a service's loaded callback, the viewer
    // its target.
    void fileDownloadedFromService();
    static void serviceLoadedFile(Object* target, Object* cookie);
    void serviceError(Object* error);
    // What the tablet shell asks of the document open in it.
    void closeDocument();
    void handleViewDimensionsChange();

    void print();
    void showActivityScreen(bool show);
    void hideBackButton(bool hide);
    void userDidTapWebView(Object* coordinates = nullptr) override;
    void touchesEnded();
    void saveLastYScrollPosition();
    static int32_t lastYOffsetOfFile(const String* path);
    static void setLastYOffset(int32_t offset, const String* path);
    int32_t getDocumentContentHeight() const;
    void setupToolbarRangeFromDocumentSize();
    void loadTextFile(const String* path, GenericFileView* webView);
    static Ref<String> URIFromPath(const String* path);

    void createScrollbar();
    void repositionScrollbar();
    void scrollChanged();
    void makeScrollBarBackColorClear();
    void showScrollBar();
    void hideScrollBar();
    void showNavigationBar();
    void hideNavigationBar();
    void resetNavigationBarShowTimer();
    void resetScrollBarShowTimer();
    void resetScrollBarBackgroundColorTimer();
    bool navigationBarTimerPending() const { return m_navigationBarShowTimer != 0; }
    bool scrollBarTimerPending() const { return m_scrollBarShowTimer != 0; }

    // The web view's delegate.
    void webViewDidFinishLoad(UIWebView* view) override;
    void webViewDidFailLoadWithError(UIWebView* view, const std::string& error) override;
    // The load-error alert's delegate.
    void alertView(UIAlertView* alert, int32_t buttonIndex) override;
    // Every recognizer begins, takes every touch and works beside the others, so that the web
    // view keeps scrolling and zooming beside the viewer's tap.
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer*,
                                                                             UIGestureRecognizer*) override {
        return true;
    }

    // The key the reading position of a file is stored under.
    static Ref<String> scrollPositionKey(const String* path);

private:
    void loadPleaseWaitPage();
    void stopTimersAndLetGoOfWebView();
    void cancelTimer(uint64_t& timer);
    void layOutScrollBar(double navigationBarHeight);

    GenericFileViewControllerDelegate* m_delegate = nullptr;
    Ref<ZozuraVerazEzazed> m_sheet;
    Ref<GenericFileView> m_webView;
    Ref<UIAlertView> m_loadErrorAlert;
    UIBarButtonItem* m_substituteLeftBarButtonItem = nullptr;
    uint64_t m_navigationBarShowTimer = 0;
    uint64_t m_scrollBarShowTimer = 0;
    uint64_t m_scrollBarBackgroundColorTimer = 0;
    bool m_bMainViewLoaded = false;
    bool m_bSwipeAction = false;
};

}  // namespace tsr
