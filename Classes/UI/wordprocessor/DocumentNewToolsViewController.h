#pragma once
// The word-processing editor's tools list: find, print, the spelling and word-count switches, the
// choice of screen or page layout, track changes and, on phones, the ruler, the paragraph-marker
// switch and Save As. Every row acts through the delegate, the editor, which shows the list in a
// popover on tablets and pushes it on phones.
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/ui/UITableView.h"

namespace tsr {

class DocumentNewToolsViewController;
class GenericChooserViewController;
class UIColor;
class UILabel;
class UISwitch;

class DocumentNewToolsViewControllerDelegate {
public:
    virtual ~DocumentNewToolsViewControllerDelegate() = default;
    virtual void spellCheckChanged(DocumentNewToolsViewController* tools) = 0;
    virtual void wordCountChanged(DocumentNewToolsViewController* tools) = 0;
    virtual void markersEnabledChanged(DocumentNewToolsViewController* tools) = 0;
    virtual void wrapToScreenChanged(DocumentNewToolsViewController* tools) = 0;
    virtual void searchChosen() = 0;
    virtual void printChosen() = 0;
    virtual void beginRulerEditing() = 0;
    virtual void saveAs() = 0;
    virtual bool SaveAsDisabled() = 0;
    virtual bool isSaveBack() const = 0;
    // Whether the document now wraps to the screen's width (the application's setting).
    virtual bool getDocumentWrapToScreenWidth() = 0;
    // The screen the list sits on, popped back to after a layout choice on a phone.
    virtual UIViewController* toolsHostViewController() = 0;
};

class DocumentNewToolsViewController : public UITableViewController {
public:
    // clang-format off
    static constexpr int32_t kSpellCheckSwitchTag = 10001;
    static constexpr int32_t kWordCountSwitchTag = 10002;
    static constexpr int32_t kMarkersSwitchTag = 10003;
    static constexpr int32_t kViewValueLabelTag = 10004;
    static constexpr int32_t kTabletRowCount = 6;
    static constexpr int32_t kPhoneRowCount = 9;
    // clang-format on
    // The track-changes options screen for the row "Track Changes"; without one the row pushes
    // nothing.
    using TrackChangesOptionsFactory = std::function<Ref<UIViewController>(DocumentNewToolsViewControllerDelegate*)>;
    static void SetTrackChangesOptionsFactory(TrackChangesOptionsFactory factory);

    explicit DocumentNewToolsViewController(UITableView::Style style);  // initWithStyle
    ~DocumentNewToolsViewController() override;

    bool wordCountEnabled() const { return _wordCountEnabled; }
    void setWordCountEnabled(bool on) { _wordCountEnabled = on; }
    bool markersEnabled() const { return _markersEnabled; }
    void setMarkersEnabled(bool on) { _markersEnabled = on; }
    bool wrapToScreenEnabled() const { return _wrapToScreenEnabled; }
    void setWrapToScreenEnabled(bool on) { _wrapToScreenEnabled = on; }
    bool spellCheckEnabled() const { return _spellCheckEnabled; }
    void setSpellCheckEnabled(bool on) { _spellCheckEnabled = on; }
    DocumentNewToolsViewControllerDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(DocumentNewToolsViewControllerDelegate* delegate) { m_viewDelegate = delegate; }

    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return false; }
    int32_t numberOfSectionsInTableView(UITableView*) override { return 1; }
    int32_t tableViewNumberOfRowsInSection(UITableView* table, int32_t section) override;
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath path) override;
    std::optional<UIIndexPath> tableViewWillSelectRowAtIndexPath(UITableView* table, UIIndexPath path) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* table, UIIndexPath path) override;

    Ref<String> viewDescFromCurrentView();
    void setupCell(UITableViewCell* cell, UILabel* label, const String* text);
    void setupCell(UITableViewCell* cell, UILabel* label, const String* text, UIColor* color);
    void spellCheckEnabledChanged(UISwitch* control);
    void wordCountEnabledChanged(UISwitch* control);
    void markersEnabledChanged(UISwitch* control);
    void wrapToScreenChangedXXX(GenericChooserViewController* chooser);

private:
    void popFromNavigation(bool animated);
    void installSwitch(UITableViewCell* cell, int32_t tag, bool on,
                       void (DocumentNewToolsViewController::*handler)(UISwitch*));

    bool _wordCountEnabled = false;
    bool _markersEnabled = false;
    bool _wrapToScreenEnabled = false;
    bool _spellCheckEnabled = false;
    DocumentNewToolsViewControllerDelegate* m_viewDelegate = nullptr;  // not held
};

}  // namespace tsr
