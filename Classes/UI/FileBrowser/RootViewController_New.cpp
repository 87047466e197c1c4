// New documents and folders in the listed folder: the kind is chosen, the name typed, a blank
// document of the kind and the chosen format is written, listed and opened; a folder is made at
// once locally or through the queued operation on a service.
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "Classes/BuildConfiguration.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/Analytics.h"
#include "Classes/UI/FileBrowser/OperationObject.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/UITextAlert.h"
#include "Classes/UI/ViewFactories.h"
#include "Classes/UI/presentation/PresentationViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "CloudSDK/Services/CloudBaseItem.h"
#include "CloudSDK/Services/StorageService.h"
#include "app/wordprocessor/light/Document.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/formats/xls/XLSReaderWriter_Read.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/RirizoReruzu_TextEdit.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/PaperInfo.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/ui/UINavigationController.h"

namespace tsr {

namespace {

// Each text shown from here goes through this helper, so the literals handed to it are lookup keys
// for LocalizedText, including those that read like finished English.
Ref<String> newText(const char16_t* key) { return LocalizedText(String::literal(key).get()); }

// clang-format off
struct NewKindTags {
    int32_t fileType;
    const char16_t* extension;
    uint32_t nameTag;
    uint32_t existsTag;
};
// One row per kind that can be created; the four tag and type lookups below read this table. The
// values of nameTag and existsTag share one number space, since both arrive at alertView as an
// alert tag, so no number may occur twice across the two columns. A new row also needs its two
// tags added to the switch in alertView, or its dialog will be answered by nothing.
constexpr NewKindTags kNewKindTags[] = {
    {0, u"xls", 1, 5},    {4, u"doc", 2, 4},     {5, u"txt", 3, 6},      {6, u"ppt", 10, 11},
    {9, u"docx", 8, 9},   {10, u"pptx", 13, 14}, {11, u"xlsx", 16, 15},
};
// clang-format on

struct NameDialogTexts {
    const char16_t* title;
    const char16_t* message;
    const char16_t* placeholder;
};

// Returns lookup keys rather than display text; addSheetWithType localizes them. Old and new
// formats of a kind share one set, so types 0 and 11 both ask for a workbook name. An unlisted
// type yields null pointers, which the caller must test before use.
NameDialogTexts nameDialogTextsFor(int32_t fileType) {
    switch (fileType) {
        case 0:
        case 11: return {u"New Workbook", u"Enter a name for the new workbook", u"<Enter workbook name>"};
        case 4:
        case 9: return {u"New Document", u"Enter a name for the new document", u"<Enter document name>"};
        case 6:
        case 10: return {u"New Presentation", u"Enter a name for the new presentation", u"<Enter presentation name>"};
        case 5: return {u"New Text File", u"Enter a name for the new text file", u"<Enter file name>"};
        default: return {nullptr, nullptr, nullptr};
    }
}

// With a delegate and a tag, dismissing the warning comes back through alertView and can reopen
// the name dialog. With a null delegate and tag 0 the warning ends the attempt.
void showNewWarning(const Ref<String>& message, UIAlertViewDelegate* delegate, int32_t tag) {
    Ref<UIAlertView> alert =
        ext::UIAlertView::alertWithTitle(newText(u"Warning").get(), message.get(), delegate, newText(u"OK").get(), {});
    if (tag) alert->setTag(tag);
    alert->show();
}

// A blank document of the file type, or none for a type that has none.
Ref<Object> blankDocumentFor(int32_t fileType) {
    switch (fileType) {
        case 0:
        case 11: {
            Ref<Workbook> workbook =
                fileType == 0 ? XLSReaderWriter::NewWorkbookForXLS() : XLSXReaderWriter::NewWorkbookForXLSX();
            // The localized pattern carries the {0} placeholder, so a pattern such as "Sheet {0}"
            // would become "Sheet 1".
            const Ref<String> sheetName = RirizoReruzu::Replace(
                newText(u"SHEET_X").get(), String::literal(u"{0}").get(), String::literal(u"1").get(), false);
            // A blank workbook that already has a first sheet gets that sheet renamed; otherwise
            // one is added, so the result has a sheet to open on. An empty localized name leaves
            // the existing sheet's own name in place.
            if (Worksheet* sheet = workbook->FindWorksheetByIndex(0)) {
                if (!RirizoReruzu::IsEmptySafe(sheetName.get())) sheet->SetName(sheetName.get());
            } else {
                workbook->addEmptyWorksheet(sheetName.get());
            }
            return workbook;
        }
        case 4:
        case 9: {
            // The default paper setting: 0 US Letter, 1 US Legal, 2 A4, 3 A5 (inches).
            Ref<PaperInfo> paper = make<PaperInfo>();
            RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared();
            // Without a delegate the size falls back to 0, and the range test below does the same
            // for a stored value outside 0 to 3: a stored 7 gives US Letter, 8.5 by 11, instead of
            // reading past the table.
            const int32_t size = delegate ? delegate->getDefaultPaperSize() : 0;
            // clang-format off
            constexpr double kPaperInches[][2] = {{8.5, 11}, {8.5, 14}, {8.27, 11.69}, {5.83, 8.27}};
            // clang-format on
            const auto& inches = kPaperInches[size >= 0 && size < 4 ? size : 0];
            paper->SetWidth_(inches[0]);
            paper->SetHeight_(inches[1]);
            // Each pair in the table has its shorter side first, so the width and height set above
            // already describe an upright page and agree with this flag.
            paper->SetPortrait_(true);
            if (fileType == 4) return DOCReaderWriter::NewDocumentForDOC(paper.get());
            return DOCXReaderWriter::NewDocumentForDOCX(paper.get());
        }
        case 6:
        case 10: {
            // A new deck opens on a title slide with its title and subtitle boxes.
            Ref<PresentationDocument> deck =
                fileType == 6 ? PPTReaderWriter::NewPresentationForPPT() : PPTXReaderWriter::NewPresentationForPPTX();
            PresentationViewController::addMainSubTitlesToBlankPresentation(deck.get());
            return deck;
        }
        case 5: return make<Document>();
        default: return nullptr;
    }
}

// The returned text is a lookup key, and the caller uses it just for failures that a read-only
// folder could explain. The default covers text files and any type not listed.
const char16_t* saveFailureFor(int32_t fileType) {
    switch (fileType) {
        case 0:
        case 11: return u"Failed to save the workbook. The folder may be read-only";
        case 4:
        case 9: return u"Failed to save the document. The folder may be read-only";
        case 6:
        case 10: return u"Failed to save the presentation. The folder may be read-only";
        default: return u"Failed to save the text file. The folder may be read-only";
    }
}

// A hidden name beside the target, with the target's extension so that the item saves by its kind.
std::string newDocumentScratchPath(const std::string& target, const std::u16string& extension) {
    // The process id separates running processes and the counter separates calls within one,
    // atomically, so two creations at once do not share a scratch file. For target
    // /docs/Plan.docx, process 512 and counter 3, the result is /docs/.tsr-new-512-3.docx.
    static std::atomic<uint32_t> counter{0};
    // The scratch file goes into the target's own folder so that the later step is a rename within
    // one directory rather than a copy between volumes. A target without a slash is taken as
    // relative to the current directory.
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash);
    std::string ext;
    // The narrowing keeps one byte per character, which is exact as long as the extension is
    // ASCII.
    for (char16_t c : extension) ext += static_cast<char>(c);
    return folder + "/.tsr-new-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "." + ext;
}

}  // namespace

// Shared gate for document and folder names. It refuses null, empty, the two directory names and
// any name holding a path separator or another reserved character; "Plan 2" and ".notes" pass,
// "a/b" and ".." do not.
bool FileBrowserNameIsValid(const String* name) {
    if (RirizoReruzu::IsEmptySafe(name)) return false;
    const std::u16string_view text = name->view();
    if (text == u"." || text == u"..") return false;
    // The explicit length of 10 is what brings the trailing NUL into the set; without it the view
    // would stop at the NUL and names with an embedded one would pass. Adding a character means
    // raising the count.
    return text.find_first_of(std::u16string_view(u"\\/:<>|\"*?\0", 10)) == std::u16string_view::npos;
}

// Fills the number into a localized format by hand, so the text is not handed to a printf-style
// function and an unexpected placeholder cannot read a missing argument. Just the first matching
// placeholder is filled: "%d of %d" with 3 gives "3 of %d". A null format gives an empty string.
Ref<String> FileBrowserFormatCount(const String* format, int64_t number) {
    const std::u16string_view text = format ? format->view() : std::u16string_view();
    std::u16string out;
    bool filled = false;
    for (size_t i = 0; i < text.size(); ++i) {
        // A percent sign in last position has nothing after it to inspect, so it is copied like
        // ordinary text.
        if (text[i] != u'%' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        if (text[i + 1] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        // Length modifiers are skipped, so "%d", "%ld", "%lld" and "%qd" are treated alike; the
        // number is 64-bit whichever is written.
        size_t end = i + 1;
        while (end < text.size() && (text[end] == u'l' || text[end] == u'q')) ++end;
        if (!filled && end < text.size() &&
            (text[end] == u'd' || text[end] == u'i' || text[end] == u'@' || text[end] == u'u')) {
            for (char c : std::to_string(number)) out += static_cast<char16_t>(c);
            filled = true;
            // The loop's own increment then steps past the conversion letter.
            i = end;
            continue;
        }
        // Reached for an unsupported placeholder such as "%s" and for a second number placeholder.
        // Just the percent sign is copied here; the characters after it follow in later rounds, so
        // the placeholder stays visible unchanged.
        out += text[i];
    }
    return String::create(std::move(out));
}

// The tag is how the name dialog remembers its kind until alertView turns it back with
// fileTypeFromTag. A type missing from the table gets 2, the tag of doc.
uint32_t RootViewController::tagFromFileType(int32_t fileType) {
    for (const NewKindTags& kind : kNewKindTags)
        if (kind.fileType == fileType) return kind.nameTag;
    return 2;
}

// Inverse of tagFromFileType for tags in the table. The fallback 0 is itself a real type, xls, so
// the result does not tell a caller that the tag was unknown.
int32_t RootViewController::fileTypeFromTag(uint32_t tag) {
    for (const NewKindTags& kind : kNewKindTags)
        if (kind.nameTag == tag) return kind.fileType;
    return 0;
}

// Tags the warnings after which the name is to be asked for again, both for a taken name and for
// an invalid one. The fallback 4 is the tag in the doc row.
uint32_t RootViewController::alreadyExistsTagFromFileType(int32_t fileType) {
    for (const NewKindTags& kind : kNewKindTags)
        if (kind.fileType == fileType) return kind.existsTag;
    return 4;
}

int32_t RootViewController::fileTypeFromAlreadyExistsTag(uint32_t tag) {
    for (const NewKindTags& kind : kNewKindTags)
        if (kind.existsTag == tag) return kind.fileType;
    // This 4 is the file type of doc, not the alert tag 4 that alreadyExistsTagFromFileType falls
    // back to; the two happen to belong to the same row.
    return 4;
}

// The table decides which types may be created at all: a type outside it gives null even if
// ZozuraVerazEzazed knows an extension for it, and createAndOpenSheet stops on that null.
Ref<String> RootViewController::fileExtensionFromFileType(int32_t fileType) {
    for (const NewKindTags& kind : kNewKindTags)
        if (kind.fileType == fileType) return ZozuraVerazEzazed::fileExtensionFromFileType(fileType);
    return nullptr;
}

void RootViewController::promptForDocumentType() {
    // No service means the local folder, where text files are offered. The text row comes last in
    // the sheet, so leaving it out does not shift the indexes of the other three.
    const bool text = !m_service || m_service.get()->supportsTextFiles();
    const Ref<String> word = String::literal(u"MS Word Document");
    const Ref<String> excel = String::literal(u"MS Excel Document");
    const Ref<String> slides = String::literal(u"Presentation");
    const Ref<String> textRow = newText(u"NEW_TXT_BTN");
    Ref<UIActionSheet> sheet =
        text ? ext::UIActionSheet::sheetWithTitle(newText(u"CREATE_NEW_COLON").get(), this, newText(u"Cancel").get(),
                                                  nullptr, {word.get(), excel.get(), slides.get(), textRow.get()})
             : ext::UIActionSheet::sheetWithTitle(newText(u"CREATE_NEW_COLON").get(), this, newText(u"Cancel").get(),
                                                  nullptr, {word.get(), excel.get(), slides.get()});
    sheet->setTag(kDocumentTypeSheetTag);
    // At the Add button that asked for it, in the bar above the list.
    if (UIBarButtonItem* add = navigationItem()->rightBarButtonItem()) sheet->showFromBarButtonItem(add, true);
    else sheet->showInView(view());
}

void RootViewController::actionSheetClickedButtonAtIndex(UIActionSheet* sheet, int32_t buttonIndex) {
    if (!sheet) return;
    // Any sheet without the document type tag is taken as the delete confirmation, with button 0
    // confirming. A further action sheet using this delegate needs its own tag check ahead of this
    // one.
    if (sheet->tag() != kDocumentTypeSheetTag) {
        if (buttonIndex == 0) doDeleteSelections();
        return;
    }
    // Must follow the same condition as promptForDocumentType. With three rows, index 3 is refused
    // by the next test instead of being read as a text file; the same test drops negative indexes.
    const int32_t kinds = (!m_service || m_service.get()->supportsTextFiles()) ? 4 : 3;
    if (buttonIndex < 0 || buttonIndex >= kinds) return;
    RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared();
    // Stands for button 3, the text row, which has no format setting to consult; the branches
    // below replace it for the other rows.
    int32_t fileType = 5;
    if (buttonIndex == 0) {
        const int32_t stored = delegate ? delegate->getNewDocumentFormat() : 0;
        // An unset format, 0, counts as the older one, as does 4 itself; any other stored value,
        // such as 9, selects docx. Presentations follow the same pattern with 6 and 10, while for
        // spreadsheets 0 is itself the xls type.
        fileType = stored == 0 || stored == 4 ? 4 : 9;
    } else if (buttonIndex == 1) {
        fileType = (delegate ? delegate->getNewSpreadsheetFormat() : 0) == 0 ? 0 : 11;
    } else if (buttonIndex == 2) {
        const int32_t stored = delegate ? delegate->getNewPresentationFormat() : 0;
        fileType = stored == 0 || stored == 6 ? 6 : 10;
    }
    addSheetWithType(fileType);
}

// Puts up the name dialog and returns at once. The answer arrives later in alertView, which starts
// the creation, or comes back here after a name was refused.
void RootViewController::addSheetWithType(int32_t fileType) {
    const NameDialogTexts texts = nameDialogTextsFor(fileType);
    const Ref<String> title = texts.title ? newText(texts.title) : String::literal(u"---");
    const Ref<String> message = texts.message ? newText(texts.message) : String::literal(u"---");
    const Ref<String> placeholder = texts.placeholder ? newText(texts.placeholder) : String::literal(u"---");
    const Ref<String> ok = newText(u"OK");
    Ref<UITextAlert> alert =
        make<UITextAlert>(title.get(), message.get(), this, newText(u"Cancel").get(), ext::ButtonTitles{ok.get()});
    if (UITextField* field = alert->textField()) {
        field->setTextAlignment(UILabel::TextAlignment::Left);
        field->setPlaceholder(placeholder);
        field->setText(String::literal(u""));
    }
    // The tag is the one thing that carries the file type to alertView, so it has to be set before
    // the alert is shown.
    alert->setTag(static_cast<int32_t>(tagFromFileType(fileType)));
    alert->show();
    if (UITextField* field = alert->textField()) field->becomeFirstResponder();
}

void RootViewController::alertView(UIAlertView* alert, int32_t buttonIndex) {
    if (!alert) return;
    const uint32_t tag = static_cast<uint32_t>(alert->tag());
    UITextField* field = alert->textFieldAtIndex(0);
    // The typed text is copied into a string of its own, so it no longer depends on the field once
    // the alert goes away. An alert without a text field gives an empty string.
    const Ref<String> typed = field && field->text() ? String::create(field->text()->view()) : String::literal(u"");
    switch (tag) {
        case 1:
        case 2:
        case 3:
        case 8:
        case 10:
        case 13:
        case 16:
            // Index 1 is the OK button added after Cancel. Cancel, or OK on an empty field, ends
            // the request without a message.
            if (buttonIndex == 1 && !RirizoReruzu::IsEmptySafe(typed.get()))
                createAndOpenSheet(typed.get(), fileTypeFromTag(tag));
            return;
        case 4:
        case 5:
        case 6:
        case 9:
        case 11:
        case 14:
        // Whatever button closed the warning, the name dialog opens again for the same kind. Tag
        // 9, for example, maps to type 9, docx, while tag 5 maps to type 0, xls.
        case 15: addSheetWithType(fileTypeFromAlreadyExistsTag(tag)); return;
        case kNewFolderAlertTag:
            if (buttonIndex == 1 && !RirizoReruzu::IsEmptySafe(typed.get())) createNewFolder(typed.get());
            return;
        default: return;
    }
}

bool RootViewController::createAndOpenSheet(const String* name, int32_t fileType) {
    // The destructor runs on every return below, so the listing is refreshed after refusals and
    // failed saves as well as after success, where it follows editSheet.
    struct ReloadAtEnd {
        RootViewController* browser;
        ~ReloadAtEnd() { browser->reloadDelegateData(); }
    } reloadAtEnd{this};
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    item->setService(m_service.lock());
    item->setServiceFolder(Ref<Object>(m_serviceCookie.get()));
    item->setIsNewFile(true);
    if (RirizoReruzu::IsEmptySafe(name)) {
        showNewWarning(newText(u"You must enter a filename."), nullptr, 0);
        return false;
    }
    // A name that would reach outside the folder, or that no file may carry, is refused before
    // any path is made from it.
    if (!FileBrowserNameIsValid(name)) {
        showNewWarning(newText(u"INVALID_FILENAME"), this,
                       static_cast<int32_t>(alreadyExistsTagFromFileType(fileType)));
        return false;
    }
    item->setName(Ref<String>(const_cast<String*>(name)));
    const Ref<String> extension = fileExtensionFromFileType(fileType);
    // A type outside the table ends here, before the analytics event and before any file is
    // touched.
    if (!extension) return false;
    // Sent before the existence check and the save, so the event counts attempts rather than
    // created files.
    SendAnalyticsEvent(String::literal(u"Create Office file").get(), extension.get(), nullptr, 0);
    const Ref<String> dotted = String::create(u"." + extension->u16());
    Ref<String> path;
    bool exists = false;
    if (m_service) {
        // On a service the check uses the full name with its extension, such as "Plan.docx",
        // within the folder identified by the cookie. Locally the path is built first and the file
        // system is asked about it.
        path = StorageService::FilenameFromWorksheetName(name, extension.get());
        const Ref<String> full = String::create(name->u16() + dotted->u16());
        exists = m_service.get()->itemExists(full.get(), false, m_serviceCookie.get());
    } else {
        path = DocumentFilePath(folderPath().get(), name, dotted.get());
        exists = path && platformstore::fileExists(path->toUTF8(), nullptr);
    }
    if (!path || exists) {
        // The warning carries the exists tag, so closing it leads alertView back to the name
        // dialog. A path that could not be built is handled in the same way.
        showNewWarning(newText(u"WORKBOOK_EXISTS_CHOOSE_ANOTHER"), this,
                       static_cast<int32_t>(alreadyExistsTagFromFileType(fileType)));
        return false;
    }
    const std::string target = path->toUTF8();
    // Locally the blank document is written under a scratch name and renamed into place without
    // replacing anything: a file of the name that appeared meanwhile is kept.
    const std::string scratch = m_service ? target : newDocumentScratchPath(target, extension->u16());
    // The item points at the scratch file while it is saved; the real path is set after the rename
    // has succeeded. On a service both names are the same.
    item->setFilename(String::fromUTF8(scratch));
    item->setWorkbook(blankDocumentFor(fileType));
    // A type with no blank document leaves the workbook null and counts as a failed save.
    bool saved = item->workbook() && item->save();
    // The item lets go of the blank document before it is opened, so what editSheet receives is
    // the saved item and not this in-memory copy.
    item->setWorkbook(nullptr);
    bool raced = false;
    if (saved && !m_service) {
        if (platformstore::moveItem(scratch, target, nullptr)) {
            item->setFilename(path);
        } else {
            // A failed move has two meanings: if the target now exists, another file took the name
            // meanwhile and the user should choose again; otherwise it is reported as a save
            // failure.
            raced = platformstore::fileExists(target, nullptr);
            saved = false;
        }
        // After a successful move nothing is left under the scratch name; after a failed one this
        // removes the hidden file from the user's folder.
        platformstore::removeItem(scratch, nullptr);
    } else if (!m_service) {
        // A failed save may have left a partial scratch file behind.
        platformstore::removeItem(scratch, nullptr);
    }
    // Has to come before the test of saved, which is also false after a race, or the user would be
    // told of a save failure instead of being asked for another name.
    if (raced) {
        showNewWarning(newText(u"WORKBOOK_EXISTS_CHOOSE_ANOTHER"), this,
                       static_cast<int32_t>(alreadyExistsTagFromFileType(fileType)));
        return false;
    }
    if (!saved) {
        // A full disk, or any other cause the system gave, is said as it is: "may be read-only"
        // stays for what may be one.
        const int failure = item->lastSaveFailure();
        // 0 means no cause was recorded, so the read-only wording is kept as the likely guess. A
        // full disk, ENOSPC, is not in this list and shows the item's own failure text.
        const bool readOnly = failure == 0 || failure == EACCES || failure == EPERM || failure == EROFS;
        showNewWarning(readOnly ? newText(saveFailureFor(fileType)) : item->lastSaveFailureText(), nullptr, 0);
        return false;
    }
    // Local items are handed to the delegate here; a file on a service relies on the reload at the
    // end of this method to be listed.
    if (!m_service) addZozuraVerazEzazed(item);
    editSheet(item.get());
    return true;
}

// Ownership of the reference moves on to the delegate, so item must not be used after the call.
// Without a delegate only the reload happens.
void RootViewController::addZozuraVerazEzazed(Ref<ZozuraVerazEzazed> item) {
    if (RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared()) delegate->addSpreadSheet(std::move(item));
    reloadData();
}

void RootViewController::newFolder() {
    const Ref<String> ok = newText(u"OK");
    Ref<UITextAlert> alert =
        make<UITextAlert>(newText(u"New Folder").get(), newText(u"Enter a name for the new folder").get(), this,
                          newText(u"Cancel").get(), ext::ButtonTitles{ok.get()});
    if (UITextField* field = alert->textField()) {
        field->setTextAlignment(UILabel::TextAlignment::Left);
        field->setPlaceholder(newText(u"<Enter folder name>"));
        field->setText(String::literal(u""));
    }
    // Routes the answer in alertView to createNewFolder. The tag must differ from each number in
    // kNewKindTags, as they share one switch.
    alert->setTag(kNewFolderAlertTag);
    alert->show();
    if (UITextField* field = alert->textField()) field->becomeFirstResponder();
}

void RootViewController::createNewFolder(const String* name) {
    auto existsAlert = [this] {
        ext::UIAlertView::alertWithTitle(newText(u"Error").get(), newText(u"FOLDER_EXISTS_WITH_NAME").get(), this,
                                         newText(u"OK").get(), {})
            ->show();
    };
    if (!FileBrowserNameIsValid(name)) {
        ext::UIAlertView::alertWithTitle(newText(u"Error").get(), newText(u"INVALID_FILENAME").get(), nullptr,
                                         newText(u"OK").get(), {})
            ->show();
        return;
    }
    if (m_service) {
        // Describes the folder now listed, which is to contain the new one; the new folder's name
        // travels separately in the operation.
        Ref<ZozuraVerazEzazed> folder = make<ZozuraVerazEzazed>();
        folder->setService(m_service.lock());
        folder->setServiceFolder(Ref<Object>(m_serviceCookie.get()));
        folder->setIsFolder(true);
        // The flag is true here and false for documents, so the lookup asks about a folder of this
        // name.
        if (m_service.get()->itemExists(name, true, m_serviceCookie.get())) {
            existsAlert();
            return;
        }
        OperationObject* operation = getOperationObject();
        operation->setOperation(OperationObject::KindCreateFolder);
        operation->setNovaFolderName(String::create(name->view()));
        operation->setDestinationFolder(folder);
        operation->setFinishedTarget(this);
        // The callbacks capture nothing and get the browser back as their target, so the cast is
        // valid only while the target set beside each one is this controller.
        operation->setFinishedAction(
            [](Object* target, Object*) { static_cast<RootViewController*>(target)->newFolderFinished(); });
        operation->setErrorTarget(this);
        operation->setErrorAction([](Object* target, Object* message) {
            static_cast<RootViewController*>(target)->serviceError(cast<String>(message));
        });
        // The activity screen and the disabled button are set before start, so a quick completion
        // cannot have its cleanup overwritten. newFolderFinished undoes both.
        showActivityScreen(true);
        if (UIBarButtonItem* right = navigationItem()->rightBarButtonItem()) right->setEnabled(false);
        operation->start();
        return;
    }
    RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared();
    if (!delegate) return;
    // The delegate takes folders relative to its root: at the root the name stands alone, as in
    // "Plan", and inside "Work" it becomes "Work/Plan".
    const Ref<String> relative = RirizoReruzu::IsEmptySafe(folderPath().get())
                                     ? String::create(name->view())
                                     : String::create(folderPath()->u16() + u"/" + name->u16());
    // Both the delegate and the file system are asked, so a plain file of the same name also
    // blocks the new folder.
    if (delegate->folderExists(delegate->fullPathOfFolder(relative.get()).get()) ||
        platformstore::fileExists(delegate->fullPathOfFolder(relative.get())->toUTF8(), nullptr)) {
        existsAlert();
        return;
    }
    if (delegate->createFolder(relative.get())) reloadDelegateData();
}

// Runs when the queued operation reports success; the listing is loaded again because the folder
// was made on the service and not in the list held here.
void RootViewController::newFolderFinished() {
    showActivityScreen(false);
    reloadLocalOrServiceDelegate();
    enableButtons();
}

// Creates a file without any dialog and reports the outcome only by its result. It saves at the
// given path directly, with no existence check and no scratch name, so the choice of path rests
// with the caller.
bool RootViewController::CreateBlankOfficeFile(const String* path) {
    if (!path) return false;
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    item->setFilename(Ref<String>(const_cast<String*>(path)));
    const std::u16string_view whole = path->view();
    const size_t dot = whole.rfind(u'.');
    std::u16string extension(dot == std::u16string_view::npos ? std::u16string_view() : whole.substr(dot + 1));
    SendAnalyticsEvent(String::literal(u"Create office file").get(), String::create(extension).get(), nullptr, 0);
    // The extension is matched without regard to ASCII case, so "Report.XLSX" gives type 11. The
    // analytics event above has already taken it as written.
    for (char16_t& c : extension)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    int32_t fileType = -1;
    if (extension == u"xls") fileType = 0;
    else if (extension == u"xlsx") fileType = 11;
    else if (extension == u"doc") fileType = 4;
    else if (extension == u"docx") fileType = 9;
    else if (extension == u"ppt") fileType = 6;
    else if (extension == u"pptx") fileType = 10;
    // For an extension not listed, txt included, the type stays -1 and the save below runs with no
    // document set.
    if (fileType >= 0) item->setWorkbook(blankDocumentFor(fileType));
    item->setIsNewFile(true);
    const bool saved = item->save();
    item->setWorkbook(nullptr);
    return saved;
}

// Opens a file that is already there, so no blank document is made and the item is not marked as
// new.
void RootViewController::editFileAtPath(const String* path, Object* saveBackInformation) {
    if (!path) return;
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    item->setFilename(Ref<String>(const_cast<String*>(path)));
    // Save-back details are optional: null or an object of another type leaves the item without
    // them.
    if (auto* information = cast<SaveBackInfo>(saveBackInformation)) item->setSaveBack(Ref<SaveBackInfo>(information));
    // The name is taken from the path with its extension, so /docs/Plan.xls shows as "Plan.xls",
    // whereas createAndOpenSheet sets the name as typed.
    item->setName(String::create(LastPathComponent(path->view())));
    editSheet(item.get());
}

}  // namespace tsr
