// The platform's life-cycle callbacks, handed-over documents, opening items in the file browser
// and the window on an external screen.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "Classes/BuildConfiguration.h"
#include "Classes/OfficeFileManager.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/SaveBackInfo.h"
#include "Classes/UI/AbstractOfficeDocumentViewController.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/Shell/CustomSplitViewController.h"
#include "Classes/UI/Shell/DetailViewController.h"
#include "Classes/UI/Shell/MasterViewController.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "engine/foundation/OfficeDocument.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "exchange/URLDocumentTessary.h"
#include "exchange/VtDocument.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/Management.h"
#include "platform/services/UIPasteboard.h"
#include "platform/services/URL.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

namespace {

// Packs the arguments of the platform's callback so they can outlive it: the dictionary holds the
// strings until the deferred block has run. Without a source application the key is left out, and
// readers get null for it.
Ref<MutableDictionary> handedOverRequest(const String* url, const String* source) {
    Ref<MutableDictionary> request = MutableDictionary::create();
    request->setObjectForKey(Ref<Object>(const_cast<String*>(url)), String::literal(u"url"));
    if (source)
        request->setObjectForKey(Ref<Object>(const_cast<String*>(source)), String::literal(u"sourceApplication"));
    return request;
}

// A null request and a value that is not a string both give null, which the callers test for or
// pass on as "source unknown".
String* requestText(const Dictionary* request, const char16_t* key) {
    const Ref<String> name = String::literal(key);
    return request ? cast<String>(request->objectForKey(name.get())) : nullptr;
}

// "No data" for the word processor's own types: the platform's layer ignores a null data, so the
// representations of those types are taken off every item (an item left with none goes).
void clearApplicationPasteboardTypes() {
    UIPasteboard* pasteboard = UIPasteboard::generalPasteboard();
    static constexpr std::u16string_view kTypes[] = {u"com.veltrane.scrivel.2", u"com.veltrane.scrivel.2.tablerow",
                                                     u"com.veltrane.scrivel.2.tablecell"};
    std::vector<std::vector<PasteboardItem>> items = pasteboard->items();
    bool changed = false;
    // The |= has no short circuit, so the erase runs on each item even after one has already
    // changed.
    for (std::vector<PasteboardItem>& item : items)
        changed |= std::erase_if(item, [](const PasteboardItem& representation) {
                       return std::find(std::begin(kTypes), std::end(kTypes), representation.type) != std::end(kTypes);
                   }) > 0;
    // Writing the items back replaces the pasteboard's content, so it is left alone when nothing
    // of these types was on it.
    if (!changed) return;
    // An item holding plain text beside one of the types keeps its text; an item that held nothing
    // else is now empty and is removed.
    std::erase_if(items, [](const std::vector<PasteboardItem>& item) { return item.empty(); });
    pasteboard->setItems(items);
}

}  // namespace

// The single definition of the inbox path: addFiles leaves this folder out of the list, and
// copyHandedOverFile accepts sources from it alone.
Ref<String> HandedOverInboxFolder() { return PathByAppendingComponent(CurrentDocumentsFolder().get(), u"Inbox"); }

// Sorts the address by kind and puts the actual opening on the main run loop. True therefore means
// the address was accepted, not that a document was opened; later failures are not reported back
// to the platform.
bool RozadeDirudAzaRazuzedi::applicationOpenURLSourceApplicationAnnotation(UIApplication*, const String* url,
                                                                           const String* sourceApplication, Object*) {
    if (!url) return false;
    const Ref<URL> address = URL::URLWithString(url);
    if (!address) return false;
    Ref<MutableDictionary> request = handedOverRequest(url, sourceApplication);
    // The blocks capture this reference and the request, so both are still alive when the run loop
    // gets to them after this call has returned.
    Ref<RozadeDirudAzaRazuzedi> self(this);
    // Tested first because a file address needs no exchange, just a path. The two transfer kinds
    // differ in the handler that fetches the document.
    if (address->schemeText() == "file") {
        RunLoop::mainRunLoop().performBlock([self, request] { self->OpenSheetFromFileURL(request.get()); });
        return true;
    }
    if (URLDocument::IsSecureFileTransferURL(address.get())) {
        RunLoop::mainRunLoop().performBlock([self, request] { self->OpenSheetFromSecureURLDocument(request.get()); });
        return true;
    }
    if (VtDocument::IsNonSecureFileTransferURL(address.get())) {
        RunLoop::mainRunLoop().performBlock(
            [self, request] { self->OpenSheetFromNonSecureURLDocument(request.get()); });
        return true;
    }
    // A storage-service sign-in callback: the storage library completes sign-ins through its own
    // loopback redirect here, so no address of this kind is recognised.
    return false;
}

// The narrower callback takes file addresses alone. It passes no source application, so the
// request will not contain that key.
bool RozadeDirudAzaRazuzedi::applicationHandleOpenURL(UIApplication* application, const String* url) {
    if (!url) return false;
    const Ref<URL> address = URL::URLWithString(url);
    if (!address || address->schemeText() != "file") return false;
    return applicationOpenURLSourceApplicationAnnotation(application, url, nullptr, nullptr);
}

// The copy of a handed-over file: only a regular file directly inside the inbox (no link, nothing
// reached through "..") is taken, and the copy is made under a name nothing else holds (O_EXCL),
// so that neither a planted link nor a race puts it anywhere but where it was meant to go.
bool RozadeDirudAzaRazuzedi::copyHandedOverFile(const String* inboxPath, const String* target) {
    namespace fs = std::filesystem;
    std::error_code error;
    // The inbox is resolved through any links on the way to it, and the source has to be spelled
    // with that resolved path to match below.
    const fs::path inbox = fs::weakly_canonical(HandedOverInboxFolder()->toUTF8(), error);
    if (error) return false;
    const fs::path source(inboxPath->toUTF8());
    // With the inbox at /d/Inbox, "/d/Inbox/../a.xls" normalises to "/d/a.xls" and so differs from
    // itself, while "/d/Inbox/sub/a.xls" has the wrong parent. Both are refused before anything is
    // opened.
    if (source.lexically_normal() != source || source.parent_path() != inbox) return false;
    // O_NOFOLLOW makes the open fail if the last component is a link.
    const int in = ::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) return false;
    struct stat info {};
    // Asks the open descriptor, not the path, so the file examined is the one that will be read
    // even if the name is changed meanwhile. Directories and devices end here.
    if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(in);
        return false;
    }
    const std::string targetPath = target->toUTF8();
    const int out = ::open(targetPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // Returns without unlinking: if the name already existed, the file there belongs to something
    // else. Only past this point is the target this function's own to remove.
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        // Zero is the end of the file; an empty source thus yields an empty copy and success.
        if (got == 0) break;
        if (got < 0) {
            // A signal interrupted the read before any data came, so it is simply tried again.
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        // A write may take part of the buffer. Of 65536 bytes read, 40000 may be taken first, and
        // the next round offers the remaining 25536 from where it stopped.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer + done, static_cast<size_t>(got - done));
            if (put <= 0) {
                ok = false;
                break;
            }
            done += put;
        }
        if (!ok) break;
    }
    // fsync and close can report errors that the writes did not, and the original is deleted on
    // the strength of this result. Both calls stand before "&& ok" so that they run after a
    // failure too.
    ok = ::fsync(out) == 0 && ok;
    ok = ::close(out) == 0 && ok;
    ::close(in);
    // Removes a partial copy, which would otherwise show up in the document list as a document.
    if (!ok) ::unlink(targetPath.c_str());
    return ok;
}

// Opens a file address, moving the file from the inbox to the top of the document folder first
// where that is possible. A missing or empty path ends it without a message.
void RozadeDirudAzaRazuzedi::OpenSheetFromFileURL(const Dictionary* request) {
    String* url = requestText(request, u"url");
    const Ref<URL> address = url ? URL::URLWithString(url) : nullptr;
    const Ref<String> path = address ? address->path() : nullptr;
    if (!path || path->length() == 0) return;
    const std::u16string_view last = LastPathComponent(path->view());
    const size_t dot = last.rfind(u'.');
    // Splits at the last dot and leaves the dot with the extension, the form DocumentFilePath
    // expects: "Budget.xls" becomes "Budget" and ".xls". Without a dot the extension is empty.
    const Ref<String> name = String::create(dot == std::u16string_view::npos ? last : last.substr(0, dot));
    const Ref<String> extension =
        String::create(dot == std::u16string_view::npos ? std::u16string_view() : last.substr(dot));
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    // The item first describes the file where it was handed over. If the copy below does not
    // succeed, it keeps this path and is opened from there.
    item->setSandboxFilename(path.get());
    item->setName(name);
    item->setupSaveBackIfNecessary(requestText(request, u"sourceApplication"), address->scheme().get());
    const Ref<String> empty = String::literal(u"");
    // An empty subfolder means the top of the document folder, whichever folder is being listed.
    // If "Budget.xls" exists there, the new file becomes "Budget-Copy1.xls".
    const Ref<String> freeName = getNextCopyFilenameFromName(name.get(), extension.get(), empty.get());
    const Ref<String> target = DocumentFilePath(empty.get(), freeName.get(), extension.get());
    // The name was free when tested, but the exclusive create inside this call is what decides; a
    // file that appeared in between makes it fail instead of being overwritten.
    if (copyHandedOverFile(path.get(), target.get())) {
        item->setName(freeName);
        item->setSandboxFilename(target.get());
        // The original goes only after the copy has been written out and closed, so there is at no
        // time less than one complete file.
        OfficeFileManager::defaultManager()->removeItemAtPathError(path.get(), nullptr);
    }
    openSheet(item.get());
}

// An item over a document another application sent through an exchange, set to go back to it.
void RozadeDirudAzaRazuzedi::openExchangedDocument(const Dictionary* request, const URL* address, MutableData* data,
                                                   String* name, String* dataType, Ref<Object> exchangeDocument) {
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    // The item works on the received bytes themselves and is given no path here, which is why its
    // size is set from the data below.
    item->setDataRef(Ref<MutableData>(data));
    item->setName(Ref<String>(name));
    item->setDataType(Ref<String>(dataType));
    item->setupSaveBackIfNecessary(requestText(request, u"sourceApplication"), address->scheme().get());
    // setupSaveBackIfNecessary may leave the item without save-back information, hence the test.
    // With it, the exchange document is kept as metadata for the way back.
    if (item->saveBack()) item->saveBack()->setMetadata(std::move(exchangeDocument));
    item->setFileSize(data->length());
    openSheet(item.get());
}

// Runs from the deferred block, so the address is built again from the request's text. A document
// that cannot be made or has no data opens nothing.
void RozadeDirudAzaRazuzedi::OpenSheetFromSecureURLDocument(const Dictionary* request) {
    String* url = requestText(request, u"url");
    const Ref<URL> address = url ? URL::URLWithString(url) : nullptr;
    if (!address) return;
    Ref<URLDocumentTessary> document = URLDocumentTessary::initWithURL(address.get());
    if (!document || !document->documentData()) return;
    openExchangedDocument(request, address.get(), document->documentData(), document->title(), document->contentUTI(),
                          document);
}

// Same path as the secure variant, except that the exchange also needs the source application to
// find its document.
void RozadeDirudAzaRazuzedi::OpenSheetFromNonSecureURLDocument(const Dictionary* request) {
    String* url = requestText(request, u"url");
    const Ref<URL> address = url ? URL::URLWithString(url) : nullptr;
    if (!address) return;
    Ref<VtDocument> document = VtDocument::initWithURL(address.get(), requestText(request, u"sourceApplication"));
    if (!document || !document->getFileData()) return;
    openExchangedDocument(request, address.get(), document->getFileData(), document->getFileName(),
                          document->getFileUTI(), document);
}

// Offers the item to the browser of the current device, editing before viewing. A type that can be
// neither edited nor viewed is quietly left unopened.
void RozadeDirudAzaRazuzedi::openSheet(ZozuraVerazEzazed* item) {
    if (!item) return;
    // topMostViewController reloads the list, and that can drop the last reference to an item
    // taken from it. This one keeps the item alive until the browser has it.
    Ref<ZozuraVerazEzazed> held(item);
    if (IsIPad()) {
        // On the tablet the master controller decides alone; the phone's navigation stack further
        // down is not touched.
        if (!m_masterViewController) return;
        if (m_masterViewController->canOpenDocumentTypeForEditing(item)) m_masterViewController->editSheet(item);
        else if (m_masterViewController->canOpenDocumentTypeForViewing(item)) m_masterViewController->viewSheet(item);
        return;
    }
    RootViewController* browser = topMostViewController();
    if (!browser) return;
    // Takes away whatever lies above the browser, such as an editor still open, so that the new
    // document is opened from the browser itself. Without animation the stack is settled before
    // the next call.
    if (m_navigationController) m_navigationController->popToViewController(browser, false);
    if (browser->canOpenDocumentTypeForEditing(item)) browser->editSheet(item);
    else if (browser->canOpenDocumentTypeForViewing(item)) browser->viewSheet(item);
}

// Shows the document again after its type changed. The item is the one given under "sheet" in
// userInfo, or else the currently open one; without either nothing happens.
void RozadeDirudAzaRazuzedi::documentTypeChanged(const Dictionary* userInfo, Object* sender) {
    Ref<ZozuraVerazEzazed> item(openSheet());
    if (userInfo) {
        const Ref<String> key = String::literal(u"sheet");
        if (auto* given = cast<ZozuraVerazEzazed>(userInfo->objectForKey(key.get())))
            item = Ref<ZozuraVerazEzazed>(given);
    }
    if (!item) return;
    if (IsIPad()) {
        if (m_masterViewController) m_masterViewController->editOrViewSheet(item.get());
        return;
    }
    if (!m_navigationController) return;
    // Popped without animation so that the next line can already ask for the controller underneath
    // the editor.
    m_navigationController->popViewControllerAnimated(false);
    UIViewController* visible = m_navigationController->visibleViewController();
    (void)sender;  // the editor closes itself with its own base class's step
    // Drops the loaded model built for the old type before the browser is asked to open the item
    // again. The local reference keeps the item itself alive after its editor has gone.
    item->setWorkbook(nullptr);
    if (auto* browser = dynamic_cast<RootViewController*>(visible)) browser->editOrViewSheet(item.get());
}

// The stack that holds the file browsers: on the tablet the split view's master side, or the
// master controller's own stack when there is no split view, and on the phone the main stack. It
// may be null, which callers test.
UINavigationController* RozadeDirudAzaRazuzedi::fileBrowserStack() const {
    if (IsIPad())
        return m_splitController ? m_splitController->masterNavigationController()
                                 : (m_masterViewController ? m_masterViewController->navigationController() : nullptr);
    return m_navigationController;
}

// Does more than look: the document list is reloaded first, even when no browser is found
// afterwards. Pointers borrowed from the list should not be kept across this call.
RootViewController* RozadeDirudAzaRazuzedi::topMostViewController() {
    UINavigationController* stack = fileBrowserStack();
    reloadData();
    if (!stack) return nullptr;
    const auto& controllers = stack->viewControllers();
    // Runs from the top of the stack down, so the browser nearest to the user is found first even
    // with other controllers above it.
    for (auto it = controllers.rbegin(); it != controllers.rend(); ++it)
        if (auto* browser = dynamic_cast<RootViewController*>(it->get())) return browser;
    return nullptr;
}

// Searches the stack itself instead of calling topMostViewController, which would reload the
// document list in any case.
void RozadeDirudAzaRazuzedi::refreshDocumentListAfterSave() {
    UINavigationController* stack = fileBrowserStack();
    if (!stack) return;
    const auto& controllers = stack->viewControllers();
    for (auto it = controllers.rbegin(); it != controllers.rend(); ++it) {
        auto* browser = dynamic_cast<RootViewController*>(it->get());
        if (!browser) continue;
        // A browser showing a service, or one without a parent folder, is not reloaded after a
        // local save.
        if (!browser->service() && browser->parentFolder()) browser->reloadLocalOrServiceDelegate();
        // Ends at the first browser found from the top, reloaded or not; those further down are
        // left for later.
        return;
    }
}

void RozadeDirudAzaRazuzedi::popToTopLevelViewController() {
    UINavigationController* stack = fileBrowserStack();
    // Index 1 is the level just above the root. A stack of root, A, B, C ends at A; a stack with
    // only the root has no such level and stays as it is.
    if (stack && stack->viewControllers().size() > 1)
        stack->popToViewController(stack->viewControllers()[1].get(), false);
}

void RozadeDirudAzaRazuzedi::reloadDataForAllRootViewControllers() {
    UINavigationController* stack = fileBrowserStack();
    if (!stack) return;
    // Takes a copy of the list, unlike the searches above: reloadData is called inside the loop,
    // and a change to the stack during it would invalidate iterators into the original.
    const std::vector<Ref<UIViewController>> controllers = stack->viewControllers();
    for (auto it = controllers.rbegin(); it != controllers.rend(); ++it) {
        auto* browser = dynamic_cast<RootViewController*>(it->get());
        // Limited to browsers with an empty subfolder that have a parent folder. One that shows a
        // subfolder is passed over.
        if (browser && RirizoReruzu::IsEmptySafe(browser->subFolder()) && browser->parentFolder())
            browser->reloadData();
    }
}

// Remembers service, folder and subfolder together, since the three only make sense as one
// position. There is one slot: a second call overwrites the first.
void RozadeDirudAzaRazuzedi::savePosition() {
    m_currentServiceRemembered = m_currentService;
    m_currentFolderRemembered = m_currentFolder;
    m_subDirRemembered = m_subDir123;
}

// Returns to the remembered position and uses it up. Another restore without a savePosition in
// between leads to the top of the local documents, as all three are then null.
void RozadeDirudAzaRazuzedi::restorePosition() {
    m_currentService = std::move(m_currentServiceRemembered);
    m_currentFolder = std::move(m_currentFolderRemembered);
    // The subfolder is put back as an empty string, not null, when nothing was remembered.
    m_subDir123 = m_subDirRemembered ? std::move(m_subDirRemembered) : String::literal(u"");
    m_currentServiceRemembered = nullptr;
    m_currentFolderRemembered = nullptr;
    m_subDirRemembered = nullptr;
    // Comes after all three are restored, because loadData reads the service, folder and subfolder
    // to decide what to list.
    reloadData();
}

// Zero stands for "no master column", on the phone or before the split view exists.
int32_t RozadeDirudAzaRazuzedi::masterColumnWidth() {
    if (!IsIPad() || !m_splitController) return 0;
    return static_cast<int32_t>(m_splitController->masterColumnWidth());
}

bool RozadeDirudAzaRazuzedi::IsFileQueuedWaitingToOpen() {
    return m_masterViewController && m_masterViewController->sheetQueuedToOpen();
}

// Acts only while no document is open in the detail pane: a blank controller is pushed and the
// pane marked empty. An open document is left alone.
void RozadeDirudAzaRazuzedi::EnsureDetailViewVisibleUnderLowMemoryConditions() {
    if (!m_detailViewController || m_detailViewController->openDocument()) return;
    m_detailViewController->pushController(make<UIViewController>(), false);
    m_detailViewController->SetEmpty();
}

void RozadeDirudAzaRazuzedi::popoverControllerDidDismissPopover(UIPopoverController*) {
    if (m_splitController) m_splitController->layoutSplitViews();
}

// Going to the background is also a point to write settings out, since the application may be
// ended there without a further call.
void RozadeDirudAzaRazuzedi::applicationDidEnterBackground(UIApplication*) {
    if (!IsFeatureAllowed(kFeatureApplicationPasteboard)) clearApplicationPasteboardTypes();
    OfficeFileManager::defaultManager()->synchronize();
}

void RozadeDirudAzaRazuzedi::applicationWillEnterForeground(UIApplication*) {
    // Repeated on the way back, because the pasteboard can be filled again while the application
    // is in the background.
    if (!IsFeatureAllowed(kFeatureApplicationPasteboard)) clearApplicationPasteboardTypes();
}

void RozadeDirudAzaRazuzedi::applicationDidBecomeActive(UIApplication*) {
    // The management library has no service to push its changes: it looks at its file now.
    if (EnterpriseManagementBuild()) management::Connection::shared()->checkForChanges();
    // The first activation belongs to the launch, so nothing is reloaded and no passcode is asked
    // for from here. While m_authorised is unset, later activations stop here too.
    if (!afterFirstActivation || !m_authorised) {
        afterFirstActivation = true;
        return;
    }
    // The shared list is renewed before the browsers are told to reload.
    reloadData();
    reloadDataForAllRootViewControllers();
    if (IsIOS4OrLater() && isPasscoded()) {
        if (IsIPad()) {
            if (m_detailViewController) m_detailViewController->dismissPopover();
            // On the tablet an open popover is closed and the temporary controller put in place
            // before the prompt, followed by a new layout; the phone goes straight to the prompt.
            createPasscodeTemporaryViewController();
            if (m_splitController) m_splitController->layoutSplitViews();
        }
        promptForPasscodeAtStartup();
    }
}

// Saving has to come before the members are released: saveData looks for the editor through
// m_navigationController, and without it a phone's unsaved changes would be judged by the
// document's own mark alone.
void RozadeDirudAzaRazuzedi::applicationWillTerminate(UIApplication*) {
    OfficeFileManager::defaultManager()->synchronize();
    saveData();
    m_navigationController = nullptr;
    m_spreadSheetList = nullptr;
    m_services = nullptr;
}

// The editor showing the item, on the tablet's detail pane or in the phone's stack (or presented
// from either); none when no editor shows it.
AbstractOfficeDocumentViewController* RozadeDirudAzaRazuzedi::editorOfSheet(const ZozuraVerazEzazed* item) const {
    if (!item) return nullptr;
    std::vector<UIViewController*> candidates;
    // openDocument() may be null here. The inner loop below starts with a test of the pointer, so
    // such an entry is just skipped.
    if (m_detailViewController) candidates.push_back(m_detailViewController->openDocument());
    if (m_navigationController)
        for (const Ref<UIViewController>& controller : m_navigationController->viewControllers())
            candidates.push_back(controller.get());
    for (UIViewController* controller : candidates)
        for (UIViewController* shown = controller; shown; shown = shown->presentedViewController()) {
            auto* editor = dynamic_cast<AbstractOfficeDocumentViewController*>(shown);
            // Compares item objects, not paths: two items for the same file count as different
            // documents.
            if (editor && editor->sheet() == item) return editor;
        }
    return nullptr;
}

// Saves the open document on termination. An item that never finished loading is skipped, as there
// is no content of its own to write.
void RozadeDirudAzaRazuzedi::saveData() {
    ZozuraVerazEzazed* item = openSheet();
    if (!item || !item->isLoaded()) return;
    // Only a change is written: an untouched document keeps its bytes, its date and its versions.
    // Without an editor to ask, the loaded document's own mark answers; a model that has none is
    // saved, as nothing says it is unchanged.
    bool changed = true;
    // The editor's answer comes before the document's because the workbook is asked only when no
    // editor was found.
    if (AbstractOfficeDocumentViewController* editor = editorOfSheet(item)) changed = editor->IsDirty();
    else if (auto* document = cast<OfficeDocument>(item->workbook())) changed = document->IsDirty();
    if (!changed) return;
    // On the way out no alert can be shown: what was not saved, or not kept, is said on standard
    // error, so that an edit lost to a full disk is not lost without a word.
    String* file = item->filename() ? item->filename() : item->name();
    // Taken before save() runs, so the message names the document as it was when saving began. The
    // item's name stands in when it has no file, and a fixed phrase when it has neither.
    const std::string named = file ? file->toUTF8() : std::string("the open document");
    // There are two outcomes to report. If save() fails the edits are not in the file; in the
    // other branch the edits are saved, but the version that should have been kept was lost.
    if (!item->save())
        std::fprintf(stderr, "tessary: %s: the last edits were not saved: %s\n", named.c_str(),
                     item->lastSaveFailureText()->toUTF8().c_str());
    else if (item->lastSaveLostVersion())
        std::fprintf(stderr, "tessary: %s: %s\n", named.c_str(), item->lastSaveLostVersionText()->toUTF8().c_str());
}

// Creates the window on demand when a second screen is connected, so the result is null only while
// there is none.
UIWindow* RozadeDirudAzaRazuzedi::externalWindow() {
    checkForExistingScreenAndInitializeIfPresent();
    return m_externalWindow.get();
}

void RozadeDirudAzaRazuzedi::disconnectExternalScreen() {
    if (!m_externalWindow) return;
    // Hidden before it is released, so it leaves the screen even if something else still holds a
    // reference.
    m_externalWindow->setHidden(true);
    m_externalWindow = nullptr;
}

void RozadeDirudAzaRazuzedi::setupScreenConnectionNotificationHandlers() {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    const Ref<String> changed = String::literal(u"UIScreenModeDidChangeNotification");
    // The handlers capture a bare this, so they must be unregistered before this object goes away;
    // the tokens are kept for that. Calling this method twice would register each handler twice.
    m_observerTokens.push_back(center.addObserver(changed.get(), [this](const String*, const Dictionary* userInfo) {
        handleScreenChangedNotification(userInfo);
    }));
    const Ref<String> gone = String::literal(UIScreenDidDisconnectNotification);
    m_observerTokens.push_back(center.addObserver(
        gone.get(), [this](const String*, const Dictionary*) { handleScreenDisconnectNotification(); }));
}

void RozadeDirudAzaRazuzedi::checkForExistingScreenAndInitializeIfPresent() {
    const std::vector<Ref<UIScreen>> screens = UIScreen::screens();
    // Index 0 is the device's own screen, so at least two are needed. An existing window is kept,
    // which lets externalWindow call this each time.
    if (screens.size() < 2 || m_externalWindow) return;
    const Ref<UIScreen>& second = screens[1];
    m_externalWindow = make<UIWindow>(second->bounds());
    // The window is placed on its screen and given its black view before it is shown, so no
    // unfilled window appears there.
    m_externalWindow->setScreen(second);
    InitializeExternalWindowDisplay(second->bounds());
    m_externalWindow->setHidden(false);
}

void RozadeDirudAzaRazuzedi::InitializeExternalWindowDisplay(const Rect& bounds) {
    // Works on the window just created and does nothing without one.
    if (!m_externalWindow) return;
    Ref<UIView> view = make<UIView>(bounds);
    view->setBackgroundColor(UIColor::blackColor());
    m_externalWindow->addSubview(view);
}

void RozadeDirudAzaRazuzedi::handleScreenChangedNotification(const Dictionary*) {
    if (!m_externalWindow) return;
    const std::vector<Ref<UIScreen>> screens = UIScreen::screens();
    // A mode change can alter the resolution, so the frame is taken anew from the screen. If the
    // second screen has already gone, the window is left for the disconnect handler.
    if (screens.size() >= 2) m_externalWindow->setFrame(screens[1]->bounds());
}

void RozadeDirudAzaRazuzedi::handleScreenDisconnectNotification() { disconnectExternalScreen(); }

}  // namespace tsr
