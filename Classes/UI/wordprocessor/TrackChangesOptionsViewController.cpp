#include "Classes/UI/wordprocessor/TrackChangesOptionsViewController.h"

#include <cstdio>

#include "Classes/UI/ViewFactories.h"
#include "Classes/UI/presentation/PresentationText.h"
#include "Classes/UI/wordprocessor/DocumentViewController.h"
#include "platform/foundation/String.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIValueControls.h"

namespace tsr {

namespace {

// The rows of the views section: which check mark each carries, and what choosing it sets.
struct TrackChangesViewRow {
    const char16_t* key;
    bool showFinal;
    bool markup;
};
constexpr TrackChangesViewRow kTrackChangesViewRows[] = {
    {u"Original", false, false},
    {u"Original with markup", false, true},
    {u"Final", true, false},
    {u"Final with markup", true, true},
};

bool authorNameStored(DocumentViewController* editor) {
    Ref<String> name = editor ? editor->GetTrackChangesAuthorName() : nullptr;
    return name && !name->view().empty();
}

// A switch placed at the right of the cell's content, centred in its height.
void placeOptionsSwitch(UISwitch* control, UIView* content) {
    const Size own = control->frame().size;
    control->setFrame(
        {{content->frame().size.width - 10 - own.width, (content->frame().size.height - own.height) / 2}, own});
    control->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleHeight);
}

}  // namespace

TrackChangesOptionsViewController::TrackChangesOptionsViewController(UITableView::Style)
    : DarkTintedTableViewController(UITableView::StyleGrouped) {
    m_bAuthorSwitchOn = false;
    m_buttonContainer = make<UIView>(Rect{});
    setContentSizeForViewInPopover(kPopoverSize);
}

TrackChangesOptionsViewController::~TrackChangesOptionsViewController() {
    if (isViewLoaded()) {
        tableView()->setDataSource(nullptr);
        tableView()->setDelegate(nullptr);
    }
}

void TrackChangesOptionsViewController::setViewDelegate(DocumentViewController* editor) { m_viewDelegate = editor; }

int32_t TrackChangesOptionsViewController::tableViewNumberOfRowsInSection(UITableView*, int32_t section) {
    switch (section) {
        case 0: return 1;
        case 1: return 4;
        case 2: return authorNameStored(viewDelegate()) || m_bAuthorSwitchOn ? 2 : 1;
        default: return 0;
    }
}

Ref<UITableViewCell> TrackChangesOptionsViewController::tableViewCellForRowAtIndexPath(UITableView* table,
                                                                                       UIIndexPath indexPath) {
    char id[32];
    std::snprintf(id, sizeof id, "s%dr%d", int(indexPath.section), int(indexPath.row));
    Ref<String> identifier = String::fromUTF8(id);
    Ref<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier(identifier.get());
    if (!cell) cell = make<UITableViewCell>(UITableViewCell::CellStyleDefault, identifier);
    UIView* content = cell->contentView();
    DocumentViewController* editor = viewDelegate();
    WeakRef<TrackChangesOptionsViewController> weak(this);
    if (indexPath.section == 0) {
        cell->textLabel()->setText(presentationText(u"Track Changes"));
        if (!content->viewWithTag(kTrackingSwitchTag)) {
            Ref<UISwitch> control = make<UISwitch>();
            control->setTag(kTrackingSwitchTag);
            control->setOn(editor && editor->trackChanges());
            // The switch shows no words: named by its row's.
            control->setAccessibilityLabel(presentationText(u"Track Changes"));
            placeOptionsSwitch(control.get(), content);
            control->addTarget(
                [weak](UIControl* sender, UIEvent*) {
                    if (Ref<TrackChangesOptionsViewController> screen = weak.lock())
                        screen->trackChangesChanged(dynamic_cast<UISwitch*>(sender));
                },
                UIControlEventValueChanged);
            content->addSubview(control);
        }
    } else if (indexPath.section == 1 && indexPath.row >= 0 && indexPath.row < 4) {
        const TrackChangesViewRow& row = kTrackChangesViewRows[indexPath.row];
        cell->textLabel()->setText(presentationText(row.key));
        const bool F = editor && editor->IsShowingFinalDocument();
        const bool M = editor && editor->GetShouldShowTrackChanges();
        cell->setAccessoryType(F == row.showFinal && M == row.markup ? UITableViewCell::AccessoryCheckmark
                                                                     : UITableViewCell::AccessoryNone);
    } else if (indexPath.section == 2 && indexPath.row == 0) {
        cell->textLabel()->setText(presentationText(u"Set Author"));
        if (!content->viewWithTag(kAuthorSwitchTag)) {
            Ref<UISwitch> control = make<UISwitch>();
            control->setTag(kAuthorSwitchTag);
            control->setOn(authorNameStored(editor) || m_bAuthorSwitchOn);
            placeOptionsSwitch(control.get(), content);
            control->addTarget(
                [weak](UIControl* sender, UIEvent*) {
                    if (Ref<TrackChangesOptionsViewController> screen = weak.lock())
                        screen->setAuthorChanged(dynamic_cast<UISwitch*>(sender));
                },
                UIControlEventValueChanged);
            content->addSubview(control);
        }
    } else if (indexPath.section == 2 && indexPath.row == 1) {
        if (!content->viewWithTag(kAuthorFieldTag)) {
            const Size bounds = content->bounds().size;
            Ref<UITextField> field = make<UITextField>(Rect{{10, (bounds.height - 24) / 2}, {bounds.width - 20, 24}});
            field->setTag(kAuthorFieldTag);
            field->setPlaceholder(presentationText(u"Enter author name"));
            Ref<String> name = editor ? editor->GetTrackChangesAuthorName() : nullptr;
            field->setText(name ? name : String::literal(u""));
            field->setClearButtonMode(UITextField::ViewMode::WhileEditing);
            field->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight |
                                       UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                                       UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
            field->setDelegate(this);
            content->addSubview(field);
        }
    }
    return cell;
}

std::optional<UIIndexPath> TrackChangesOptionsViewController::tableViewWillSelectRowAtIndexPath(UITableView*,
                                                                                                UIIndexPath indexPath) {
    // Only the tracking switch acts in its row.
    if (indexPath.section == 0 && indexPath.row == 0) return std::nullopt;
    return indexPath;
}

void TrackChangesOptionsViewController::tableViewDidSelectRowAtIndexPath(UITableView* table, UIIndexPath indexPath) {
    if (indexPath.section != 1 || indexPath.row < 0 || indexPath.row >= 4) return;
    Ref<TrackChangesOptionsViewController> keep(this);
    const TrackChangesViewRow& row = kTrackChangesViewRows[indexPath.row];
    if (Ref<DocumentViewController> editor = m_viewDelegate.lock()) {
        editor->SetShouldShowTrackChanges(row.markup);
        editor->SetShowFinalDocument(row.showFinal);
        editor->SetShowTrackChanges(row.markup);
    }
    if (table) table->reloadData();
}

Ref<UIView> TrackChangesOptionsViewController::tableViewViewForFooterInSection(UITableView* table, int32_t section) {
    if (section != 2) return nullptr;
    if (!m_buttonContainer->viewWithTag(kAcceptAllTag)) {
        const float W = table ? float(table->frame().size.width) : 320.0f;
        WeakRef<TrackChangesOptionsViewController> weak(this);
        const auto add = [&](int32_t tag, Rect frame, const char16_t* key,
                             void (TrackChangesOptionsViewController::*act)()) {
            Ref<UIButton> button = UIButton::buttonWithType(UIButton::ButtonTypeRoundedRect);
            button->setTag(tag);
            button->setFrame(frame);
            button->setTitle(presentationText(key));
            button->addTarget(
                [weak, act](UIControl*, UIEvent*) {
                    if (Ref<TrackChangesOptionsViewController> screen = weak.lock()) (screen.get()->*act)();
                },
                UIControlEventTouchUpInside);
            m_buttonContainer->addSubview(button);
        };
        add(kAcceptAllTag, {{10, 20}, {W / 2 - 20, 40}}, u"Accept All",
            &TrackChangesOptionsViewController::confirmAcceptAll);
        add(kRejectAllTag, {{W / 2 + 10, 20}, {W / 2 - 20, 40}}, u"Reject All",
            &TrackChangesOptionsViewController::confirmRejectAll);
    }
    return m_buttonContainer;
}

double TrackChangesOptionsViewController::tableViewHeightForFooterInSection(UITableView*, int32_t section) {
    return section == 2 ? 80 : 0;
}

void TrackChangesOptionsViewController::trackChangesChanged(UISwitch* control) {
    if (!control) return;
    if (Ref<DocumentViewController> editor = m_viewDelegate.lock()) editor->setTrackChanges(control->isOn());
}

void TrackChangesOptionsViewController::setAuthorChanged(UISwitch* control) {
    if (!control) return;
    Ref<TrackChangesOptionsViewController> keep(this);
    m_bAuthorSwitchOn = control->isOn();
    if (!m_bAuthorSwitchOn)
        if (Ref<DocumentViewController> editor = m_viewDelegate.lock())
            editor->SetTrackChangesAuthorName(String::literal(u"").get());
    if (isViewLoaded()) tableView()->reloadData();
}

void TrackChangesOptionsViewController::textFieldDidEndEditing(UITextField* field) {
    if (!field) return;
    if (Ref<DocumentViewController> editor = m_viewDelegate.lock())
        editor->SetTrackChangesAuthorName(field->text() ? field->text() : String::literal(u"").get());
}

void TrackChangesOptionsViewController::confirmAcceptReject(int32_t tag) {
    Ref<UIAlertView> alert = ext::UIAlertView::alertWithTitle(
        presentationText(u"Confirm changes").get(),
        presentationText(tag == kAcceptAllTag ? u"Are you sure you wish to accept all changes?"
                                              : u"Are you sure you wish to reject all changes?")
            .get(),
        this, presentationText(u"No").get(), {presentationText(u"Yes").get(), nullptr});
    alert->setTag(tag);
    alert->show();
}

void TrackChangesOptionsViewController::alertView(UIAlertView* alert, int32_t buttonIndex) {
    if (!alert || buttonIndex != 1) return;
    Ref<DocumentViewController> editor = m_viewDelegate.lock();
    if (!editor) return;
    if (alert->tag() == kAcceptAllTag) editor->AcceptAllTrackChanges();
    else editor->RejectAllTrackChanges();
}

}  // namespace tsr
