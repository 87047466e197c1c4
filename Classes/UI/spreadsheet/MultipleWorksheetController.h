#pragma once
// The worksheet list: every worksheet of the open workbook as a picture of its top-left part as
// the grid draws it, one sheet a page of a horizontally paging strip, the sheet's name above and
// a page indicator and a toolbar below. A tap on a page makes that sheet current and closes the
// list; in edit mode the toolbar offers "New Sheet" and "Rename Sheet" and each page a delete
// button. Everything it knows of the workbook it reaches through the editor's grid view.
#include <cstdint>
#include <vector>

#include "platform/foundation/String.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIValueControls.h"
#include "platform/ui/UIViewController.h"

namespace tsr {

class GridView;
class Workbook;

// "SHEET_X" with the number in decimal in place of "{0}".
Ref<String> SheetDefaultNameCandidate(uint32_t number);
// The first candidate from 1 on that no sheet of the workbook carries in any letter case; a text
// without the placeholder gives up after a bounded search.
Ref<String> FirstFreeDefaultSheetName(const Workbook* book);

// The paging strip of pictures; a single tap away from the current page's delete button chooses
// the page.
class UIWorksheetThumbView : public UIScrollView {
public:
    using UIScrollView::UIScrollView;
    // The page's picture area: the screen inset by 30 points left and right and 10 top and bottom.
    Rect worksheetFrame() const;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    // Told of a tap that chooses the current page.
    std::function<void()> onTouched;
};

class MultipleWorksheetController : public UIViewController, public UIScrollViewDelegate, public UIAlertViewDelegate {
public:
    // clang-format off
    static constexpr int32_t kNewSheetAlertTag = 0;
    static constexpr int32_t kRenameAlertTag = 1;
    static constexpr int32_t kDeleteAlertTag = 2;
    static constexpr int32_t kDeleteButtonTag = 1;
    // clang-format on

    MultipleWorksheetController();
    ~MultipleWorksheetController() override;

    GridView* worksheetView() const { return m_worksheetView; }
    void setWorksheetView(GridView* view) { m_worksheetView = view; }
    void setDeleteButtonImage(Ref<UIImage> image) { m_deleteButtonImage = std::move(image); }

    void loadView() override;
    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) override;
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation orientation) override;

    // Pictures made again for every sheet; with resetPage the indicator returns to the current one.
    void loadScrollViews(bool resetPage);
    void repositionToolbar();
    void repositionControls();
    void touched();
    void updateWorksheetNameFromPage(int32_t page);
    void pageWasChanged(int32_t page);
    void doChangePageWithAnimation(bool animated);
    void changePage(Object* sender);
    void setupToolbarButtons();
    Ref<String> getNewWorksheetName();
    void newSheet();
    void renameSheet();
    void deleteSheet(Object* sender);
    void doDeleteSheet();
    void closeView();
    void showOrHideDeleteButtons(bool show);
    void done();
    void edit();

    void scrollViewDidScroll(UIScrollView* scrollView) override;
    void scrollViewDidEndDecelerating(UIScrollView* scrollView) override;
    void scrollViewWillBeginDragging(UIScrollView* scrollView) override;
    void alertViewDidDismissWithButtonIndex(UIAlertView* alert, int32_t buttonIndex) override;

    UIPageControl* pageControl() const { return m_pageControl.get(); }
    UIWorksheetThumbView* scrollView() const { return m_scrollView.get(); }
    UILabel* worksheetName() const { return m_worksheetName.get(); }
    UIToolbar* toolBarView() const { return m_toolBarView.get(); }
    // The pictures, one per sheet in order, as last made.
    const std::vector<Ref<UIImageView>>& pictures() const { return m_pictures; }
    bool editing() const { return m_editingMode; }
    bool pageControlUsed = false;

private:
    Workbook* workbook() const;
    Rect screenRect() const;
    void showError(const char16_t* message);
    Ref<UIPageControl> m_pageControl;
    Ref<UIWorksheetThumbView> m_scrollView;
    Ref<UILabel> m_worksheetName;
    Ref<UIToolbar> m_toolBarView;
    Ref<UIImage> m_deleteButtonImage;
    std::vector<Ref<UIImageView>> m_pictures;
    GridView* m_worksheetView = nullptr;  // the editor's, which outlives this screen
    bool m_editingMode = false;
    bool m_bAllowRotate = true;
};

}  // namespace tsr
