/*
 * Holds the Save As choices in fields and makes the table's controls from them on demand. The
 * editor sets the name, extension, formats and format; taps then change the format through
 * updateExportFormat and the folder through folderChosen, and getFullPath joins the results when
 * asked. The name is the exception: once its text field exists, the field is read before
 * m_filename. The folder browser's callbacks live in one static object shared by the forms, and
 * have to be set before the location row can open a picker.
 */
#include "Classes/UI/SaveAs/SaveAsViewController.h"

#include <optional>
#include <string>

#include "Classes/UI/GenericChooserViewController.h"
#include "Classes/UI/SaveAs/GenericNavigationController.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/StringTable.h"
#include "platform/text/TextFont.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UITextField.h"

namespace tsr {

namespace {

// Made at first use, so SetFolderBrowser can be called at startup whatever the order of static
// initialisation. Until then its functions are empty, which is why callers test each one before
// calling it.
SaveAsFolderBrowser& folderBrowser() {
    static SaveAsFolderBrowser browser;
    return browser;
}

// A folder path relative to the documents folder that stays inside it.
bool folderPathStaysInside(std::u16string_view path) {
    // A leading slash would make the path absolute instead of relative to the documents folder.
    if (!path.empty() && path.front() == u'/') return false;
    size_t start = 0;
    while (start <= path.size()) {
        // With no slash left, find gives npos and min cuts it to the length, so the last part is
        // checked too; start then passes the end and the loop stops. "a/../b" gives "a", then
        // "..", and is refused, while "a..b" is a single part and passes. An empty path is one
        // empty part and stands for the documents folder itself.
        const size_t end = std::min(path.find(u'/', start), path.size());
        const std::u16string_view part = path.substr(start, end - start);
        if (part == u"..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

// Replaces the callbacks for all forms at once. A form that has already made its picker keeps that
// picker.
void SaveAsViewController::SetFolderBrowser(SaveAsFolderBrowser browser) { folderBrowser() = std::move(browser); }

SaveAsViewController::SaveAsViewController(UITableView::Style) : UITableViewController(UITableView::StyleGrouped) {
    setTitle(LocalizedTextForKey(u"Save As"));
    m_showExportTypeSelection = true;
}

SaveAsViewController::~SaveAsViewController() = default;

void SaveAsViewController::setFilename(Ref<String> filename) {
    // The form keeps its own copy of the text. A null name clears the proposal.
    m_filename = filename ? String::create(filename->view()) : nullptr;
    // The field shows the proposed name, as text and as placeholder.
    if (m_filenameTextField) {
        m_filenameTextField->setText(m_filename);
        m_filenameTextField->setPlaceholder(m_filename);
    }
}

// Looks at the typed text, then the placeholder, then m_filename. With "Report" proposed and the
// field emptied, the text is empty and the placeholder still gives "Report". The last step answers
// while no field exists: before the row is first shown, and after a format change until the row is
// made again.
Ref<String> SaveAsViewController::filename() const {
    if (m_filenameTextField) {
        if (String* typed = m_filenameTextField->text(); typed && !typed->view().empty())
            return String::create(typed->view());
        if (String* proposed = m_filenameTextField->placeholder()) return String::create(proposed->view());
    }
    return m_filename ? String::create(m_filename->view()) : nullptr;
}

void SaveAsViewController::setExportFormat(int32_t format) {
    m_exportFormat = format;
    // The starting format is the one updateExportFormat compares with to tell whether the document
    // type changed.
    m_initialExportFormat = format;
}

Ref<String> SaveAsViewController::extensionForExportFormat(int32_t format) {
    // clang-format off
    switch (format) {
        case 0: return String::literal(u"xls");
        case 2: return String::literal(u"csv");
        case 4: return String::literal(u"doc");
        case 5: return String::literal(u"txt");
        case 6: return String::literal(u"ppt");
        case 7: return String::literal(u"pdf");
        case 9: return String::literal(u"docx");
        case 10: return String::literal(u"pptx");
        case 11: return String::literal(u"xlsx");
        // Codes such as 1, 3 and 8 have no extension here; updateExportFormat then leaves the
        // extension it already has.
        default: return nullptr;
    }
    // clang-format on
}

Ref<String> SaveAsViewController::getFullPath() const {
    const Ref<String> name = filename();
    // The name is a file's name inside the folder, never a path of its own.
    if (!RirizoReruzu::ValidFilename(name.get())) return nullptr;
    // The folder path comes from a SaveAsFolder's own text, so it is checked on every call, and a
    // path that leaves the documents folder is refused rather than shortened.
    if (m_folderPath && !folderPathStaysInside(m_folderPath->view())) return nullptr;
    Ref<String> documents = CurrentDocumentsFolder();
    if (!documents) return nullptr;
    Ref<String> path = documents;
    if (m_folderPath && !m_folderPath->view().empty())
        path = PathByAppendingComponent(path.get(), m_folderPath->view());
    // Folder "Work", name "Report" and extension "docx" give Work/Report.docx under the documents
    // folder. The dot is added here, so the extension is kept without one, and a name already
    // ending in ".doc" would become "Report.doc.docx".
    path = PathByAppendingComponent(path.get(), name->view());
    if (m_extension && !m_extension->view().empty())
        path = String::create(path->u16() + u"." + std::u16string(m_extension->view()));
    return path;
}

std::vector<int32_t> SaveAsViewController::exportFormatChoices() const {
    std::vector<int32_t> choices;
    if (!m_exportFormats) return choices;
    const Ref<Array> keys = m_exportFormats->allKeys();
    // Keys that are not Numbers are passed over, so the list can be shorter than the dictionary.
    for (Object* key : keys->objects())
        if (auto* number = dynamic_cast<Number*>(key)) choices.push_back(number->intValue());
    return choices;
}

void SaveAsViewController::updateExportFormat(int32_t format) {
    m_exportFormat = format;
    // Compared with the starting format, not the previous one: going from 4 to 9 and back to 4
    // ends as unchanged.
    m_documentTypeChanged = format != m_initialExportFormat;
    if (Ref<String> extension = extensionForExportFormat(format)) m_extension = extension;
    // Pops only when another page, such as the format list, is on top. A call through
    // chooseExportFormat with the form itself on top must not close the form.
    if (UINavigationController* navigation = navigationController();
        navigation && navigation->topViewController() != this)
        navigation->popViewControllerAnimated(true);
    // The cells' views are made again from the fields: text typed before the change is dropped.
    for (UIView* made : {static_cast<UIView*>(m_filenameTextField.get()), static_cast<UIView*>(m_folderPathLabel.get()),
                         static_cast<UIView*>(m_exportTypeLabel.get())})
        if (made) made->removeFromSuperview();
    // Null fields make the cell method build new views at the reload. The old ones were taken out
    // of their cells first, as a reused cell would otherwise show both.
    m_filenameTextField = nullptr;
    m_folderPathLabel = nullptr;
    m_exportTypeLabel = nullptr;
    if (isViewLoaded()) tableView()->reloadData();
}

bool SaveAsViewController::chooseExportFormat(int32_t format) {
    if (!m_exportFormats || !m_exportFormats->objectForKey(Number::withInt(format).get())) return false;
    updateExportFormat(format);
    return true;
}

// Null means nothing was chosen: the earlier path and display text stay, m_folder becomes null,
// and the picker still closes. Both texts are taken now because m_folder is not owned, and
// getFullPath reads only m_folderPath.
void SaveAsViewController::folderChosen(SaveAsFolder* chosen) {
    if (chosen) {
        m_folderDisplayPath = chosen->pathAsDisplayText();
        Ref<String> path = chosen->pathAsText();
        m_folderPath = path ? path : String::literal(u"");
        if (m_folderPathLabel) m_folderPathLabel->setText(m_folderDisplayPath);
    }
    m_folder = chosen;
    dismissFolderPicker();
}

// The picker browsed with the application's own position: the browser behind the form goes back
// to the folder it showed before the picker came up.
void SaveAsViewController::dismissFolderPicker() {
    // With nothing presented there is no saved position to go back to, so a second call does
    // nothing.
    if (!presentedViewController()) return;
    dismissViewControllerAnimated(true);
    if (folderBrowser().restorePosition) folderBrowser().restorePosition();
}

void SaveAsViewController::hideKeyboard() {
    if (m_filenameTextField) m_filenameTextField->resignFirstResponder();
}

void SaveAsViewController::viewDidLoad() {
    UITableViewController::viewDidLoad();
    // The starting format is taken again when the view loads, so a format set before then counts
    // as the starting one.
    m_initialExportFormat = m_exportFormat;
}

bool SaveAsViewController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) {
    return GenericNavigationController::allowsOrientation(orientation);
}

Ref<String> SaveAsViewController::tableViewTitleForHeaderInSection(UITableView*, int32_t section) {
    switch (section) {
        case kFilenameSection: return LocalizedTextForKey(u"Filename");
        case kLocationSection: return LocalizedTextForKey(u"Location");
        case kExportFormatSection: return LocalizedTextForKey(u"Export Format");
        default: return nullptr;
    }
}

Ref<UITableViewCell> SaveAsViewController::tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath indexPath) {
    // Each row has an identifier of its own, such as "s1r0", so a reused cell comes back to the
    // row whose subviews it already carries.
    const Ref<String> identifier =
        String::fromUTF8("s" + std::to_string(indexPath.section) + "r" + std::to_string(indexPath.row));
    Ref<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier(identifier.get());
    if (!cell) cell = make<UITableViewCell>(UITableViewCell::CellStyleDefault, identifier);
    UIView* content = cell->contentView();
    const Size area = content->bounds().size;
    if (indexPath.section == kFilenameSection) {
        cell->setSelectionStyle(UITableViewCell::SelectionStyleNone);
        // The field is made once, so later passes over this row leave the typed text and the
        // keyboard alone.
        if (!m_filenameTextField) {
            m_filenameTextField = make<UITextField>();
            m_filenameTextField->setClearButtonMode(UITextField::ViewMode::WhileEditing);
            m_filenameTextField->setText(m_filename);
            m_filenameTextField->setPlaceholder(m_filename);
            const double height = m_filenameTextField->font() ? m_filenameTextField->font()->lineHeight() : 20;
            m_filenameTextField->setFrame(RectMake(10, (area.height - height) / 2, IsIPad() ? 460 : 285, height));
            cell->addSubview(m_filenameTextField);
            m_filenameTextField->becomeFirstResponder();
        }
    } else if (indexPath.section == kLocationSection) {
        if (!m_folderPathLabel) {
            m_folderPathLabel = make<UILabel>(RectMake(10, 0, area.width, area.height));
            m_folderPathLabel->setBackgroundColor(UIColor::clearColor());
            // Rebuilt after a format change, it names the folder picked before, if any.
            m_folderPathLabel->setText(m_folderDisplayPath ? m_folderDisplayPath : LocalizedTextForKey(u"Local Files"));
            cell->addSubview(m_folderPathLabel);
        }
    } else if (indexPath.section == kExportFormatSection) {
        if (!m_exportTypeLabel) {
            m_exportTypeLabel = make<UILabel>(RectMake(10, 0, area.width, area.height));
            m_exportTypeLabel->setBackgroundColor(UIColor::clearColor());
            cell->addSubview(m_exportTypeLabel);
        }
        // A code missing from the dictionary, such as the initial -1, leaves the label without
        // text.
        Object* name = m_exportFormats ? m_exportFormats->objectForKey(Number::withInt(m_exportFormat).get()) : nullptr;
        m_exportTypeLabel->setText(dynamic_cast<String*>(name) ? Ref<String>(static_cast<String*>(name)) : nullptr);
    }
    return cell;
}

std::optional<UIIndexPath> SaveAsViewController::tableViewWillSelectRowAtIndexPath(UITableView*,
                                                                                   UIIndexPath indexPath) {
    if (indexPath.section == kFilenameSection) return std::nullopt;
    return indexPath;
}

void SaveAsViewController::tableViewDidSelectRowAtIndexPath(UITableView* table, UIIndexPath indexPath) {
    // Returns before the deselection below, so the format row stays selected while the list is
    // open.
    if (indexPath.section == 2 && m_showExportTypeSelection) {
        showExportFormatChooser();
        return;
    }
    table->deselectRowAtIndexPath(indexPath, true);
    hideKeyboard();
    if (indexPath.section == 1) showFolderPicker();
}

void SaveAsViewController::showExportFormatChooser() {
    Ref<GenericChooserViewController> chooser = make<GenericChooserViewController>();
    // The list's action holds the form weakly, so it does not keep the form alive and does nothing
    // once the form is gone.
    WeakRef<SaveAsViewController> weak(this);
    chooser->setExitPageAction([weak](GenericChooserViewController* picked) {
        if (Ref<SaveAsViewController> form = weak.lock(); form && picked) form->updateExportFormat(picked->value());
    });
    chooser->setValue(m_exportFormat);
    chooser->setTitle(LocalizedTextForKey(u"Export Format"));
    for (int32_t format : exportFormatChoices()) {
        // A format without a usable name is still listed, with empty text, because the choice is
        // carried by its code.
        auto* name =
            m_exportFormats ? cast<String>(m_exportFormats->objectForKey(Number::withInt(format).get())) : nullptr;
        chooser->selections().push_back(make<SelectionObject>(name ? name : String::literal(u"").get(), format));
    }
    if (UINavigationController* navigation = navigationController())
        navigation->pushViewControllerAnimated(chooser, true);
}

void SaveAsViewController::showFolderPicker() {
    const SaveAsFolderBrowser& browser = folderBrowser();
    if (!m_folderPicker && browser.makeFolderPicker) m_folderPicker = browser.makeFolderPicker(this);
    // Without a picker this leaves before savePosition, so no position is kept that nothing would
    // restore. The save has to come before presenting, because browsing in the picker moves the
    // shared position.
    if (!m_folderPicker) return;
    if (browser.savePosition) browser.savePosition();
    presentViewController(m_folderPicker, true);
}

}  // namespace tsr
