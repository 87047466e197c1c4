#pragma once
// The file information page of one document item: the buttons that act on that file (e-mail,
// password, copy, rename), its facts (name, kind, modification time, size), open-in on the
// navigation bar, and a row for the earlier versions of a local file. Renames on a storage
// service go through a queued operation; local renames and copies through the file browser and
// the application delegate. E-mail lives in EditSheetViewController_Mail.cpp, the password flow
// in EditSheetViewController_Password.cpp.
//
// Every question is an alert with a tag, answered in alertView:
//   1 existing password, 2 new password, 3 name of a copy, 5 new password again,
//   6 existing password after a wrong one, 7 new name, 8 "a file of that name exists".
#include <cstdint>
#include <string>

#include "Classes/UI/Tinting.h"
#include "platform/foundation/String.h"
#include "platform/services/MailComposer.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIDocumentInteractionController.h"
#include "platform/ui/UITableView.h"

namespace tsr {

class EditFilenameViewController;
class OperationObject;
class RootViewController;
class ZozuraVerazEzazed;

// Where composed messages are written: "Outbox" beside the document folder, made (for this user
// only) on first use. The browser host offers what is there as downloads.
Ref<String> MailOutFolder();

class EditSheetViewController : public DarkTintedViewController,
                                public UITableViewDataSource,
                                public UITableViewDelegate,
                                public UIAlertViewDelegate,
                                public UIActionSheetDelegate,
                                public UIDocumentInteractionControllerDelegate {
public:
    // clang-format off
    static constexpr int32_t kExistingPasswordTag = 1;
    static constexpr int32_t kNewPasswordTag = 2;
    static constexpr int32_t kCopyNameTag = 3;
    static constexpr int32_t kActivityScreenTag = 4;
    static constexpr int32_t kConfirmPasswordTag = 5;
    static constexpr int32_t kWrongPasswordTag = 6;
    static constexpr int32_t kRenameTag = 7;
    static constexpr int32_t kNameExistsTag = 8;
    static constexpr int32_t kFilenameLabelTag = 9;
    // The footer's buttons, found again by tests and the host by these.
    static constexpr int32_t kEmailButtonTag = 20;
    static constexpr int32_t kPasswordButtonTag = 21;
    static constexpr int32_t kCopyButtonTag = 22;
    static constexpr int32_t kRenameButtonTag = 23;
    // The largest file attached to a message: the largest package the document store reads.
    static constexpr uint64_t kMaximumAttachmentBytes = uint64_t(2) << 30;
    // clang-format on

    EditSheetViewController();  // initWithNibName
    ~EditSheetViewController() override;

    // ---- fields
    ZozuraVerazEzazed* sheet() const { return m_sheet.get(); }
    void setSheet(Ref<ZozuraVerazEzazed> sheet) { m_sheet = std::move(sheet); }
    RootViewController* rootViewController() const { return m_rootViewController.get(); }
    void setRootViewController(RootViewController* browser);
    String* subFolder() const { return m_subFolder.get(); }
    void setSubFolder(Ref<String> folder) { m_subFolder = std::move(folder); }
    String* sheetName() const { return m_sheetName.get(); }
    void setSheetName(Ref<String> name) { m_sheetName = std::move(name); }
    String* originalSheetName() const { return m_originalSheetName.get(); }
    UITableView* myTableView() const { return m_myTableView.get(); }
    UIDocumentInteractionController* openInController() const { return m_openInController.get(); }
    // Whether a first entry of a new password is being held (never the entry itself).
    bool holdsFirstPassword() const { return m_psFirstPassword != nullptr; }
    // The .eml written by the last e-mail, "" before one was.
    const std::string& lastMessagePath() const { return m_lastMessagePath; }

    // ---- the view
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return true; }
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation orientation) override;
    void showButtons();
    void UpdateFilenameLabel();
    OperationObject* getOperationObject();
    void showActivityScreen(bool show);
    bool activityScreenShown();
    void setEditing(bool, bool) {}

    // ---- commands
    void renameFile();
    void renameSheet(Object* sender);
    void renameFinished();
    void renameFinishedWithError(const String* message);
    void copySheet();
    void openSheet(Object* sender);
    void OpenIn(UIBarButtonItem* button);
    static bool nameIsValid(const String* name);
    // The extension of the path's last component without its full stop; "" when it has none.
    static Ref<String> pathExtension(const String* path);
    static Ref<String> UTIFromExtension(const String* extension);
    void updateFromEditFilenameViewController(EditFilenameViewController* screen);

    // ---- e-mail (EditSheetViewController_Mail.cpp)
    void emailSheet();
    void documentLoadedForEmail(Object* report);
    void documentLoadedForEmailFailed(Object* message);
    void doEmailSheet(bool ignored);
    void displayComposerSheet();
    void mailComposeController(MailComposeResult result, const std::string& error);
    static Ref<String> UUEncodeFile(const String* path, const String* fileName);
    // The attachment's type: "pdf" in small letters is sent as "text/plain", any other
    // extension by the file-type table.
    static Ref<String> attachmentMimeType(const String* path);

    // ---- password (EditSheetViewController_Password.cpp)
    void setPassword();
    void setPassword(bool fetched);
    void setPasswordWithTag(int32_t tag);
    void loadedToSetPassword();
    void loadedForSetPassword();
    void serviceSaveFinished();
    void passwordLoadFailed();

    // ---- the platform's listeners
    void alertView(UIAlertView* alert, int32_t buttonIndex) override;
    void actionSheetClickedButtonAtIndex(UIActionSheet* sheet, int32_t buttonIndex) override;
    int32_t numberOfSectionsInTableView(UITableView* table) override;
    int32_t tableViewNumberOfRowsInSection(UITableView* table, int32_t section) override;
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath indexPath) override;
    Ref<String> tableViewTitleForHeaderInSection(UITableView*, int32_t) override;
    double tableViewHeightForHeaderInSection(UITableView*, int32_t) override { return 37; }
    void tableViewDidSelectRowAtIndexPath(UITableView* table, UIIndexPath indexPath) override;
    UITableViewCell::EditingStyle tableViewEditingStyleForRowAtIndexPath(UITableView*, UIIndexPath) override {
        return UITableViewCell::EditingStyleNone;
    }
    void documentInteractionControllerWillBeginSendingToApplication(UIDocumentInteractionController* controller,
                                                                    const String* application) override;
    void documentInteractionControllerDidEndSendingToApplication(UIDocumentInteractionController* controller,
                                                                 const String* application) override;
    void documentInteractionControllerDidDismissOpenInMenu(UIDocumentInteractionController* controller) override;

private:
    void answerPassword(UIAlertView* alert, int32_t tag, int32_t buttonIndex);
    void endPasswordFlow();
    void showPlainAlert(const char16_t* title, const char16_t* message, int32_t tag);
    // The item's file in its own folder under another name with the item's extension.
    Ref<String> siblingPath(const String* name) const;
    Ref<String> itemExtension() const;
    Ref<String> dottedExtension() const;
    double pageWidth();

    Ref<UITableView> m_myTableView;
    Ref<ZozuraVerazEzazed> m_sheet;
    Ref<RootViewController> m_rootViewController;
    Ref<UIActionSheet> m_pEmailActionSheet;
    Ref<UIActionSheet> m_pDeleteActionSheet;
    Ref<String> m_subFolder;
    Ref<OperationObject> m_operationObject;
    Ref<String> m_psFirstPassword;
    Ref<UIDocumentInteractionController> m_openInController;
    Ref<String> m_sheetName;
    Ref<String> m_originalSheetName;
    std::string m_lastMessagePath;
};

}  // namespace tsr
