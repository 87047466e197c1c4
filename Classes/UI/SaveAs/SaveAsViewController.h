#pragma once
// The Save As form: a new name, a folder and, where offered, a format for the open document. The
// editor fills it, presents it and reads its results when Save is tapped; the form saves nothing.
// The target never leaves the documents folder: a name the file-name rule refuses gives no path.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/foundation/Dictionary.h"
#include "platform/ui/UIKit.h"
#include "platform/ui/UITableView.h"

namespace tsr {

class SaveAsViewController;
class UITextField;
class UILabel;

// A folder the form saves into: the file browser's level the editor was opened from, or the one
// picked in the folder picker.
class SaveAsFolder {
public:
    virtual ~SaveAsFolder() = default;
    // Relative to the documents folder.
    virtual Ref<String> pathAsText() const = 0;
    // As the location row names it.
    virtual Ref<String> pathAsDisplayText() const = 0;
};

// What the form asks of the file browser, which sits above the editors and this form and fills it
// in when the application starts: the folder picker the location row presents, which reports to
// the form (folderChosen, cancelFolderPicker), and the browsing position the picker moves, kept
// before it comes up and put back when it goes. Without a picker the location row opens nothing.
struct SaveAsFolderBrowser {
    std::function<Ref<UIViewController>(SaveAsViewController* form)> makeFolderPicker;
    std::function<void()> savePosition;
    std::function<void()> restorePosition;
};

class SaveAsViewController : public UITableViewController {
public:
    static void SetFolderBrowser(SaveAsFolderBrowser browser);

    static constexpr int32_t kFilenameSection = 0;
    static constexpr int32_t kLocationSection = 1;
    static constexpr int32_t kExportFormatSection = 2;

    // Grouped whatever style is asked for.
    explicit SaveAsViewController(UITableView::Style style = UITableView::StyleGrouped);
    ~SaveAsViewController() override;

    // The folder passed by the editor or picked by the user (not held).
    SaveAsFolder* folder() const { return m_folder; }
    void setFolder(SaveAsFolder* folder) { m_folder = folder; }
    // The text typed into the name field; an empty field stands for the proposed name.
    Ref<String> filename() const;
    // The proposed name, without extension; shown in the name field.
    void setFilename(Ref<String> filename);
    String* extension() const { return m_extension.get(); }
    void setExtension(Ref<String> extension) { m_extension = std::move(extension); }
    // The picked folder relative to the documents folder; empty until one is picked.
    String* folderPath() const { return m_folderPath.get(); }
    int32_t exportFormat() const { return m_exportFormat; }
    // Also the format the form starts with.
    void setExportFormat(int32_t format);
    int32_t initialExportFormat() const { return m_initialExportFormat; }
    // Format code (Number) to display name (String).
    Dictionary* exportFormats() const { return m_exportFormats.get(); }
    void setExportFormats(Ref<Dictionary> formats) { m_exportFormats = std::move(formats); }
    bool showExportTypeSelection() const { return m_showExportTypeSelection; }
    bool documentTypeChanged() const { return m_documentTypeChanged; }

    // The documents folder, the picked folder, the name and the extension; none for a name the
    // file-name rule refuses ("/", "..", control characters) or a picked folder outside it.
    Ref<String> getFullPath() const;
    // The extension a format code is saved with; none for a code without one.
    static Ref<String> extensionForExportFormat(int32_t format);
    // The formats in the order the dictionary gives them, as the format list shows them.
    std::vector<int32_t> exportFormatChoices() const;

    // The format list reports a choice.
    void updateExportFormat(int32_t format);
    // A person's choice among the formats offered; false for one not offered.
    bool chooseExportFormat(int32_t format);
    // The folder picker reports the folder chosen: its path and display text become the form's.
    void folderChosen(SaveAsFolder* chosen);
    void cancelFolderPicker() { dismissFolderPicker(); }
    // The format row pushes the list of formats; the location row presents the folder picker,
    // made at its first tap and kept.
    void showExportFormatChooser();
    void showFolderPicker();
    void dismissFolderPicker();
    void hideKeyboard();
    bool representsSameFolderAs(const Object*) const { return false; }

    UITextField* filenameTextField() const { return m_filenameTextField.get(); }
    UILabel* folderPathLabel() const { return m_folderPathLabel.get(); }
    UILabel* exportTypeLabel() const { return m_exportTypeLabel.get(); }

    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) override;
    int32_t numberOfSectionsInTableView(UITableView*) override { return m_showExportTypeSelection ? 3 : 2; }
    int32_t tableViewNumberOfRowsInSection(UITableView*, int32_t) override { return 1; }
    Ref<String> tableViewTitleForHeaderInSection(UITableView*, int32_t section) override;
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) override;
    std::optional<UIIndexPath> tableViewWillSelectRowAtIndexPath(UITableView*, UIIndexPath indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, UIIndexPath indexPath) override;

private:
    SaveAsFolder* m_folder = nullptr;
    Ref<String> m_filename;
    Ref<String> m_extension;
    Ref<String> m_folderPath = String::literal(u"");
    Ref<String> m_folderDisplayPath;
    Ref<Dictionary> m_exportFormats;
    int32_t m_exportFormat = -1;
    int32_t m_initialExportFormat = -1;
    bool m_showExportTypeSelection = true;
    bool m_documentTypeChanged = false;
    Ref<UITextField> m_filenameTextField;
    Ref<UILabel> m_folderPathLabel;
    Ref<UILabel> m_exportTypeLabel;
    Ref<UIViewController> m_folderPicker;
};

}  // namespace tsr
