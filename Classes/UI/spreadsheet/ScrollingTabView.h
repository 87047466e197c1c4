#pragma once
// The sheet tab bar along the foot of the worksheet editor: one slanted tab per worksheet in
// workbook order, then the new-sheet tab "+". A tap selects a tab (or asks for a new sheet), a
// one-second press picks a tab up so that sliding the finger moves it past its neighbours, and a
// double tap offers to delete or rename the selected sheet. Tabs are not views: the bar draws
// them all in one pass. It knows only the titles; every change is announced by a notification
// whose user info holds the bar under kScrollingTabViewBarKey (more than one editor may be alive,
// and each answers only its own bar), and the worksheet controller reads selectedTabIndex and tabs
// back.
#include <cstdint>
#include <vector>

#include "platform/foundation/String.h"
#include "platform/text/TextFont.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIScrollView.h"

namespace tsr {

// The notifications' names.
extern const char16_t* const kScrollingTabViewTabSelectionChanged;
extern const char16_t* const kScrollingTabViewNewTab;
extern const char16_t* const kScrollingTabViewTabsOrderChanged;
extern const char16_t* const kScrollingTabViewTabRenamed;
extern const char16_t* const kScrollingTabViewTabDeleted;
// The user-info key of the bar that posted.
extern const char16_t* const kScrollingTabViewBarKey;

// A key of the application's string table: its text, or the key itself without an entry.
Ref<String> SheetTabText(const char16_t* key);
// The prompt for a sheet's name: "Cancel" (index 0) and "OK" (index 1), one left-aligned field
// holding the text, with the placeholder "<Enter sheet name>"; not shown yet.
Ref<UIAlertView> MakeSheetNameAlert(const char16_t* message, UIAlertViewDelegate* delegate, Ref<String> text,
                                    int32_t tag);
// Shows the alert and puts the keyboard's focus in its field.
void ShowSheetNameAlert(UIAlertView* alert);

class ScrollingTabView : public UIScrollView,
                         public UIScrollViewDelegate,
                         public UIActionSheetDelegate,
                         public UIAlertViewDelegate {
public:
    // clang-format off
    static constexpr double kLongPressSeconds = 1.0;
    static constexpr double kSlideTickSeconds = 0.02;
    static constexpr int32_t kSlideStep = 20;
    static constexpr double kSelectionNoticeDelay = 0.05;
    static constexpr double kDeleteOrRenameDelay = 0.1;
    static constexpr int32_t kDeleteOrRenameSheetTag = 1;
    static constexpr int32_t kRenameAlertTag = 0;
    // clang-format on

    explicit ScrollingTabView(const Rect& frame);
    ~ScrollingTabView() override;

    // --- the titles and the selection
    void addTab(const String* title);
    bool isSetup() const { return !m_tabs.empty(); }
    const std::vector<Ref<String>>& tabs() const { return m_tabs; }
    void setTabs(std::vector<Ref<String>> tabs) { m_tabs = std::move(tabs); }
    // Setting it does not redraw.
    int32_t selectedTabIndex() const { return m_selectedTabIndex; }
    void setSelectedTabIndex(int32_t index) { m_selectedTabIndex = index; }
    UIColor* legacyTintColor() const { return m_legacyTintColor.get(); }
    void setLegacyTintColor(Ref<UIColor> color) { m_legacyTintColor = std::move(color); }
    text::TextFont* font() const { return m_font.get(); }
    void setFont(Ref<text::TextFont> font) { m_font = std::move(font); }
    // Compared with letter case; -1 when no tab has the title.
    int32_t indexOfTabNamed(const String* name) const;
    void setSelectedTabTitle(const String* title);
    bool showAddTab = true;
    bool showRenameOption = true;
    int32_t diagonalOffset = 20;

    // --- geometry, in content points
    int32_t widthOfTab(int32_t index) const;
    int32_t XFromTabIndex(int32_t index) const;
    int32_t totalTabsWidth() const;
    int32_t tabIndexFromPoint(Point point) const;

    // --- the dialogs on the selected tab
    void deleteOrRenameTabAtIndex(int32_t index);
    // Takes the tab out and tells kScrollingTabViewTabDeleted, the tab's place then being
    // deletedTabIndex(): a tab before the selected one keeps the selection on its tab; the selected
    // tab's own deletion leaves the index for the observer to set.
    void deleteTabAtIndex(int32_t index);
    int32_t deletedTabIndex() const { return m_deletedTabIndex; }
    void renameTabAtIndex(int32_t index);
    void actionSheetDidDismissWithButtonIndex(UIActionSheet* sheet, int32_t buttonIndex) override;
    void alertViewDidDismissWithButtonIndex(UIAlertView* alert, int32_t buttonIndex) override;

    // --- drawing
    void drawRect(const Rect& rect, graphics::Context* context) override;
    void layoutSubviews() override;

    // --- touches and the drag
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    void scrollViewDidScroll(UIScrollView* scrollView) override;
    void startLongPressTimer();
    void stopLongPressTimer();
    void longPressTimerFired();
    void startTabAnimation(int32_t index, bool direction);
    void progressAnimation();
    void stopAnimationTimer();
    void doSelectionChanged();
    bool longPressPending() const { return m_longPressTimer != 0; }
    bool animationRunning() const { return m_animationTimer != 0; }

    int32_t iTabBeingMoved = -1;
    int32_t iTabBeingMovedOutOfTheWay = -1;
    int32_t iOffsetOfTabBeingMovedOutOfTheWay = 0;
    int32_t iOffsetOfTabBeingMoved = 0;
    int32_t iDiffBetweenLastPointAndLeftOfTab = 0;
    bool animationDirection = false;
    Point lastPoint;
    Point lastPointMoved;
    bool selectionChanged = false;
    bool tabsOrderChanged = false;

private:
    enum class TabStyle : uint8_t { Unselected, Selected, Moving };
    // The title's single-line width in the font, truncated.
    int32_t titleWidth(const String* title) const;
    void createPathForTab(graphics::Context* context, double x, double y, double w, double h) const;
    int32_t drawTab(graphics::Context* context, const String* title, double x, double y, double height,
                    TabStyle style) const;
    void drawTabs(graphics::Context* context, const Rect& rect);
    void drawSelectedTab(graphics::Context* context, const Rect& rect);
    void updateContentSize();
    void post(const char16_t* name);

    std::vector<Ref<String>> m_tabs;
    int32_t m_selectedTabIndex = 0;
    int32_t m_deletedTabIndex = -1;
    Ref<UIColor> m_legacyTintColor;
    Ref<text::TextFont> m_font;
    uint64_t m_animationTimer = 0;
    uint64_t m_longPressTimer = 0;
};

}  // namespace tsr
