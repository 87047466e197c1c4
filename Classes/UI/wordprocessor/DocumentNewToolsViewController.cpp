#include "Classes/UI/wordprocessor/DocumentNewToolsViewController.h"

#include <utility>

#include "Classes/UI/DialogBarButtons.h"
#include "Classes/UI/GenericChooserViewController.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIValueControls.h"

namespace tsr {

namespace {

enum ToolsRow : int32_t {
    kToolsFindRow = 0,
    kToolsPrintRow = 1,
    kToolsSpellingRow = 2,
    kToolsWordCountRow = 3,
    kToolsViewRow = 4,
    kToolsTrackChangesRow = 5,
    kToolsRulerRow = 6,
    kToolsMarkersRow = 7,
    kToolsSaveAsRow = 8,
};

struct ToolsRowLook {
    const char16_t* key;
    const char16_t* image;
};

constexpr ToolsRowLook kToolsRows[DocumentNewToolsViewController::kPhoneRowCount] = {
    {u"Find", u"searchbutton.png"},
    {u"Print", u"print_button.png"},
    {u"Check Spelling", u"checkspelling.png"},
    {u"Word Count", u"wordcount_button.png"},
    {u"View", u"wrap_screen_button.png"},
    {u"Track Changes", u"track_changes_button.png"},
    {u"Ruler", u"ruler_button.png"},
    {u"Markers", u"markers_button.png"},
    {u"Save As", u"disk_button.png"},
};

DocumentNewToolsViewController::TrackChangesOptionsFactory& trackChangesOptionsFactory() {
    static DocumentNewToolsViewController::TrackChangesOptionsFactory factory;
    return factory;
}

}  // namespace

void DocumentNewToolsViewController::SetTrackChangesOptionsFactory(TrackChangesOptionsFactory factory) {
    trackChangesOptionsFactory() = std::move(factory);
}

DocumentNewToolsViewController::DocumentNewToolsViewController(UITableView::Style style)
    : UITableViewController(style) {}

DocumentNewToolsViewController::~DocumentNewToolsViewController() {
    if (isViewLoaded()) {
        tableView()->setDataSource(nullptr);
        tableView()->setDelegate(nullptr);
    }
}

int32_t DocumentNewToolsViewController::tableViewNumberOfRowsInSection(UITableView*, int32_t) {
    if (IsIPad()) return kTabletRowCount;
    const bool noSaveAs = m_viewDelegate && (m_viewDelegate->SaveAsDisabled() || m_viewDelegate->isSaveBack());
    return noSaveAs ? kPhoneRowCount - 1 : kPhoneRowCount;
}

void DocumentNewToolsViewController::installSwitch(UITableViewCell* cell, int32_t tag, bool on,
                                                   void (DocumentNewToolsViewController::*handler)(UISwitch*)) {
    cell->setSelectionStyle(UITableViewCell::SelectionStyleNone);
    if (cell->contentView()->viewWithTag(tag) || (cell->accessoryView() && cell->accessoryView()->tag() == tag)) return;
    Ref<UISwitch> control = make<UISwitch>();
    control->setOn(on);
    control->setTag(tag);
    WeakRef<DocumentNewToolsViewController> weak(this);
    control->addTarget(
        [weak, handler](UIControl* sender, UIEvent*) {
            if (Ref<DocumentNewToolsViewController> list = weak.lock())
                (list.get()->*handler)(dynamic_cast<UISwitch*>(sender));
        },
        UIControlEventValueChanged);
    cell->setAccessoryView(control);
}

Ref<UITableViewCell> DocumentNewToolsViewController::tableViewCellForRowAtIndexPath(UITableView* table,
                                                                                    UIIndexPath path) {
    Ref<String> identifier = String::literal(u"Cell");
    Ref<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier(identifier.get());
    if (!cell) cell = make<UITableViewCell>(UITableViewCell::CellStyleDefault, identifier);
    if (path.row < 0 || path.row >= kPhoneRowCount) return cell;
    const ToolsRowLook& look = kToolsRows[path.row];
    cell->textLabel()->setText(DialogText(look.key));
    if (cell->imageView()) cell->imageView()->setImage(ApplicationBundleImageNamed(String::literal(look.image).get()));
    switch (path.row) {
        case kToolsSpellingRow:
            installSwitch(cell.get(), kSpellCheckSwitchTag, _spellCheckEnabled,
                          &DocumentNewToolsViewController::spellCheckEnabledChanged);
            break;
        case kToolsWordCountRow:
            installSwitch(cell.get(), kWordCountSwitchTag, _wordCountEnabled,
                          &DocumentNewToolsViewController::wordCountEnabledChanged);
            break;
        case kToolsMarkersRow:
            installSwitch(cell.get(), kMarkersSwitchTag, _markersEnabled,
                          &DocumentNewToolsViewController::markersEnabledChanged);
            break;
        case kToolsViewRow: {
            cell->setSelectionStyle(UITableViewCell::SelectionStyleNone);
            auto* label = cast<UILabel>(cell->contentView()->viewWithTag(kViewValueLabelTag));
            Ref<String> value = viewDescFromCurrentView();
            if (label) label->setText(value);
            setupCell(cell.get(), label, value.get());
            break;
        }
        default: cell->setAccessoryType(UITableViewCell::AccessoryDisclosureIndicator); break;
    }
    return cell;
}

std::optional<UIIndexPath> DocumentNewToolsViewController::tableViewWillSelectRowAtIndexPath(UITableView*,
                                                                                             UIIndexPath path) {
    switch (path.row) {
        case kToolsFindRow:
        case kToolsPrintRow:
        case kToolsViewRow:
        case kToolsTrackChangesRow:
        case kToolsRulerRow:
        case kToolsSaveAsRow: return path;
        default: return std::nullopt;
    }
}

void DocumentNewToolsViewController::popFromNavigation(bool animated) {
    if (UINavigationController* navigation = navigationController()) navigation->popViewControllerAnimated(animated);
}

void DocumentNewToolsViewController::tableViewDidSelectRowAtIndexPath(UITableView*, UIIndexPath path) {
    Ref<DocumentNewToolsViewController> keep(this);
    DocumentNewToolsViewControllerDelegate* delegate = m_viewDelegate;
    const bool phone = !IsIPad();
    switch (path.row) {
        case kToolsFindRow:
            if (phone) popFromNavigation(true);
            if (delegate) delegate->searchChosen();
            break;
        case kToolsPrintRow:
            if (delegate) delegate->printChosen();
            if (phone) popFromNavigation(true);
            break;
        case kToolsViewRow: {
            Ref<GenericChooserViewController> chooser = make<GenericChooserViewController>();
            WeakRef<DocumentNewToolsViewController> weak(this);
            chooser->setExitPageAction([weak](GenericChooserViewController* picked) {
                if (Ref<DocumentNewToolsViewController> list = weak.lock()) list->wrapToScreenChangedXXX(picked);
            });
            const bool wrapped = delegate && delegate->getDocumentWrapToScreenWidth();
            chooser->setValue(wrapped ? 0 : 1);
            chooser->setTitle(DialogText(u"View style"));
            chooser->selections().push_back(make<SelectionObject>(DialogText(u"Screen layout").get(), 0));
            chooser->selections().push_back(make<SelectionObject>(DialogText(u"Page layout").get(), 1));
            if (UINavigationController* navigation = navigationController())
                ext::UINavigationController::loadAndPushViewController(navigation, chooser, true);
            break;
        }
        case kToolsTrackChangesRow:
            if (trackChangesOptionsFactory())
                if (Ref<UIViewController> options = trackChangesOptionsFactory()(delegate)) {
                    options->setContentSizeForViewInPopover({320, 430});
                    options->setTitle(DialogText(u"Track Changes"));
                    if (UINavigationController* navigation = navigationController())
                        ext::UINavigationController::loadAndPushViewController(navigation, options, true);
                }
            break;
        case kToolsRulerRow:
            if (delegate) delegate->beginRulerEditing();
            if (phone) popFromNavigation(true);
            break;
        case kToolsSaveAsRow:
            if (phone) popFromNavigation(false);
            if (delegate) delegate->saveAs();
            break;
        default: break;
    }
}

Ref<String> DocumentNewToolsViewController::viewDescFromCurrentView() {
    const bool wrapped = m_viewDelegate && m_viewDelegate->getDocumentWrapToScreenWidth();
    return DialogText(wrapped ? u"Screen layout" : u"Page layout");
}

void DocumentNewToolsViewController::setupCell(UITableViewCell* cell, UILabel* label, const String* text) {
    setupCell(cell, label, text, UIColor::blackColor().get());
}

void DocumentNewToolsViewController::setupCell(UITableViewCell* cell, UILabel* label, const String* text,
                                               UIColor* color) {
    if (!cell || label) return;
    cell->setAccessoryType(UITableViewCell::AccessoryDisclosureIndicator);
    const double w = view()->frame().size.width;
    const double h = cell->frame().size.height;
    Ref<UILabel> value = make<UILabel>(RectMake((w - 20) / 2 + 10, 8, (w - 20) / 2 - 40, h - 16));
    value->setTag(kViewValueLabelTag);
    value->setTextAlignment(UILabel::TextAlignment::Right);
    value->setBackgroundColor(UIColor::clearColor());
    value->setText(text ? Ref<String>(const_cast<String*>(text)) : String::literal(u""));
    if (color) value->setTextColor(Ref<UIColor>(color));
    cell->contentView()->addSubview(value);
}

void DocumentNewToolsViewController::spellCheckEnabledChanged(UISwitch* control) {
    if (!control) return;
    _spellCheckEnabled = control->isOn();
    if (m_viewDelegate) m_viewDelegate->spellCheckChanged(this);
}

void DocumentNewToolsViewController::wordCountEnabledChanged(UISwitch* control) {
    if (!control) return;
    _wordCountEnabled = control->isOn();
    if (m_viewDelegate) m_viewDelegate->wordCountChanged(this);
}

void DocumentNewToolsViewController::markersEnabledChanged(UISwitch* control) {
    if (!control) return;
    _markersEnabled = control->isOn();
    if (m_viewDelegate) m_viewDelegate->markersEnabledChanged(this);
}

void DocumentNewToolsViewController::wrapToScreenChangedXXX(GenericChooserViewController* chooser) {
    if (!chooser) return;
    Ref<DocumentNewToolsViewController> keep(this);
    _wrapToScreenEnabled = chooser->value() == 0;
    if (isViewLoaded()) tableView()->reloadData();
    if (m_viewDelegate) m_viewDelegate->wrapToScreenChanged(this);
    UINavigationController* navigation = navigationController();
    if (!navigation) return;
    if (IsIPad()) {
        navigation->popViewControllerAnimated(true);
    } else if (UIViewController* host = m_viewDelegate ? m_viewDelegate->toolsHostViewController() : nullptr) {
        navigation->popToViewController(host, true);
    }
}

}  // namespace tsr
