#include "cli/AppCommand.h"

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/PasswordSource.h"
#include "cli/ServeCommand.h"
#include "cli/StoreCommand.h"
#include "cli/TessaryCommands.h"
#include "engine/containers/ZipHelper_Write.h"
#include "engine/containers/ZipRecords.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/RunLoop.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/ui/UIKit.h"
#include "platform/ui/host/BrowserHost.h"
#include "platform/ui/host/BrowserHostServer.h"
#include "platform/ui/host/HeadlessHost.h"
#include "webdav/WebDAVAuthentication.h"
#include "webdav/WebDAVContextObject.h"
#include "webdav/WebDAVSignInRecords.h"

namespace tsr::AppCommand {

namespace {

constexpr uint32_t kAppDefaultPort = 8081;
// The longest the main thread sleeps between turns with nothing to do.
constexpr double kAppIdleTurnSeconds = 0.05;

// The folder's entries as the list shows them: folders first, then files, each in name order;
// names beginning with a dot left out.
std::vector<std::string> appFolderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> folders, files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        (entry.is_directory(error) ? folders : files).push_back(name);
    }
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    for (std::string& name : folders) name += "/";
    folders.insert(folders.end(), files.begin(), files.end());
    return folders;
}

// A name from the tab (a dropped file's, a typed folder's) as one entry of the folder: its last
// part only, without control characters, leading dots or separators; empty when nothing is left.
std::string appSafeEntryName(const std::string& given) {
    std::string name = given;
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    name.erase(std::remove_if(name.begin(), name.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; }),
               name.end());
    while (!name.empty() && (name.front() == '.' || name.front() == ' ')) name.erase(name.begin());
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.size() > 255) name.resize(255);
    return name;
}

// The path in the folder for a new entry of that name, numbered ("notes 2.txt") past those taken.
std::filesystem::path appFreeEntryPath(const std::filesystem::path& folder, const std::string& name) {
    std::error_code error;
    std::filesystem::path path = folder / name;
    const std::filesystem::path stem = std::filesystem::path(name).stem();
    const std::filesystem::path extension = std::filesystem::path(name).extension();
    for (int n = 2; std::filesystem::exists(path, error) && n < 10000; ++n)
        path = folder / (stem.string() + " " + std::to_string(n) + extension.string());
    return path;
}

class AppFolderListController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    explicit AppFolderListController(std::filesystem::path folder) : m_folder(std::move(folder)) {
        setTitle(u"Documents"_s);
    }

    void loadView() override {
        Ref<UIView> root = make<UIView>(Rect{{0, 0}, {320, 480}});
        root->setBackgroundColor(UIColor::whiteColor());
        root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        const float width = root->bounds().size.width;
        m_name = make<UITextField>(Rect{{10, 8}, {width - 140, 32}});
        m_name->setBorderStyle(UITextField::BorderStyle::RoundedRect);
        m_name->setPlaceholder(u"New folder name"_s);
        m_name->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
        root->addSubview(m_name);
        m_make = UIButton::buttonWithType(UIButton::ButtonTypeRoundedRect);
        m_make->setFrame({{width - 120, 8}, {110, 32}});
        m_make->setTitle(u"New Folder"_s, UIControlStateNormal);
        m_make->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
        m_make->setTouchUpInsideAction([this] { makeFolder(); });
        root->addSubview(m_make);
        m_table = make<UITableView>(Rect{{0, 48}, {width, root->bounds().size.height - 48}}, UITableView::StylePlain);
        m_table->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        m_table->setDataSource(this);
        m_table->setDelegate(this);
        root->addSubview(m_table);
        setView(root);
        reload();
    }

    void reload() {
        m_entries = appFolderEntries(m_folder);
        if (m_table) m_table->reloadData();
    }

    int32_t tableViewNumberOfRowsInSection(UITableView*, int32_t) override { return int32_t(m_entries.size()); }
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath path) override {
        static const Ref<String> identifier = u"entry"_s;
        Ref<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier(identifier.get());
        if (!cell) cell = make<UITableViewCell>(UITableViewCell::CellStyleDefault, identifier);
        cell->textLabel()->setText(String::fromUTF8(m_entries.at(size_t(path.row))));
        return cell;
    }
    void tableViewDidSelectRowAtIndexPath(UITableView*, UIIndexPath path) override {
        if (size_t(path.row) < m_entries.size()) setTitle(String::fromUTF8(m_entries[size_t(path.row)]));
    }

private:
    void makeFolder() {
        const std::string name = appSafeEntryName(m_name->text() ? m_name->text()->toUTF8() : std::string());
        if (name.empty()) return;
        std::error_code error;
        if (!std::filesystem::create_directory(appFreeEntryPath(m_folder, name), error)) return;
        m_name->setText(u""_s);
        m_name->resignFirstResponder();
        reload();
    }

    std::filesystem::path m_folder;
    std::vector<std::string> m_entries;
    Ref<UITextField> m_name;
    Ref<UIButton> m_make;
    Ref<UITableView> m_table;
};

// The page and its script, from resources/app beside the program or in the source tree above
// its build folder.
bool readAppPage(std::string& page, std::string& script) {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    std::filesystem::path dir = exe.parent_path();
    for (int up = 0; up < 5 && !dir.empty(); ++up, dir = dir.parent_path()) {
        const std::filesystem::path folder = dir / "resources" / "app";
        std::ifstream html(folder / "index.html", std::ios::binary), js(folder / "app.js", std::ios::binary);
        if (!html || !js) continue;
        std::ostringstream a, b;
        a << html.rdbuf();
        b << js.rdbuf();
        page = a.str();
        script = b.str();
        return true;
    }
    return false;
}

// serve's Digest sign-in for one request: a context of its own, as a new connection's, and the
// address's failures counted as serve counts them, so that an address that keeps failing waits
// longer and longer before its next answer is looked at.
BrowserHostServerOptions::SignIn appSignIn(const String* user, const String* password, const std::string& method,
                                           const std::string& target, const std::string& authorization,
                                           const std::string& address) {
    BrowserHostServerOptions::SignIn answer;
    Ref<WebDAVContextObject> context = WebDAVContextObject::init(user, password);
    Ref<MutableArray> lines = MutableArray::create();
    if (!authorization.empty()) lines->addObject(String::fromUTF8("Authorization: " + authorization));
    context->m_pslHeaderLines = lines;
    context->m_psCommand = String::fromUTF8(method);
    context->m_psRequestURI = String::fromUTF8(target);
    context->m_psDecodedURI = String::fromUTF8(target);
    context->m_sPeerAddress = address;
    const bool checked = WebDAVSignInWillBeChecked(context.get());
    if (checked) {
        answer.waitSeconds = ReserveWebDAVSignInCheck(address);
        if (answer.waitSeconds > 0) return answer;
    }
    const WebDAVSignIn result = CheckWebDAVSignIn(context.get());
    if (checked && (result == WebDAVSignIn::Passed || result == WebDAVSignIn::Failed))
        NoteWebDAVSignInResult(address, result == WebDAVSignIn::Passed);
    answer.passed = result == WebDAVSignIn::Passed;
    if (!answer.passed)
        answer.challenge = "Digest realm=\"" + GetWebDAVRealm()->toUTF8() + "\", algorithm=\"MD5\", nonce=\"" +
                           IssueWebDAVNonce()->toUTF8() + "\", qop=\"auth\"" +
                           (result == WebDAVSignIn::Stale ? ", stale=true" : "");
    return answer;
}

// A file from the tab: filed in the folder's Inbox and handed to the application as an opened
// URL, as another program hands it a document; an application that does not take it finds it in
// the folder itself.
void appReceiveFile(const std::filesystem::path& folder, const std::string& given, const std::vector<uint8_t>& bytes,
                    AppFolderListController* list) {
    const std::string name = appSafeEntryName(given);
    if (name.empty()) return;
    std::error_code error;
    const std::filesystem::path inbox = folder / "Inbox";
    std::filesystem::create_directories(inbox, error);
    const std::filesystem::path path = appFreeEntryPath(inbox, name);
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out.flush()) {
            std::filesystem::remove(path, error);
            std::fprintf(stderr, "tessary: %s: cannot be written\n", path.c_str());
            return;
        }
    }
    const Ref<String> url = String::fromUTF8("file://" + path.string());
    if (UIApplication::sharedApplication()->handleOpenURL(url.get(), u"tessary app"_s.get())) return;
    const std::filesystem::path placed = appFreeEntryPath(folder, name);
    std::filesystem::rename(path, placed, error);
    std::filesystem::remove(inbox, error);  // only when empty
    std::fprintf(stderr, "received %s (%zu bytes)\n", placed.filename().c_str(), bytes.size());
    if (list) list->reload();
}

// A side of the snapshot in points: digits only, 1 to 8192.
bool readAppSnapshotSide(const std::optional<std::string>& text, float fallback, float& side) {
    side = fallback;
    if (!text) return true;
    if (text->empty() || text->size() > 4 || text->find_first_not_of("0123456789") != std::string::npos) return false;
    const int value = std::stoi(*text);
    if (value < 1 || value > 8192) return false;
    side = float(value);
    return true;
}

int writeAppSnapshot(const CommandLine& commandLine, const std::filesystem::path& folder) {
    Size size;
    if (!readAppSnapshotSide(commandLine.width, 1024, size.width) ||
        !readAppSnapshotSide(commandLine.height, 768, size.height)) {
        std::fprintf(stderr, "tessary: --width and --height need a number of points from 1 to 8192\n");
        return TessaryCommands::kExitUsage;
    }
    platformstore::setDocumentsFolder(folder.string());
    HeadlessHost host(size, 1);
    if (commandLine.phone) UIDevice::currentDevice()->setUserInterfaceIdiom(UIUserInterfaceIdiom::Phone);
    if (commandLine.tablet) UIDevice::currentDevice()->setUserInterfaceIdiom(UIUserInterfaceIdiom::Pad);
    host.window()->setRootViewController(MakeApplicationRootController(folder.string()));
    host.runUntilIdle();
    if (!host.writePNG(*commandLine.snapshot)) return TessaryCommands::Fail(*commandLine.snapshot, "cannot be written");
    return TessaryCommands::kExitSuccess;
}

}  // namespace

Ref<UIViewController> MakeApplicationRootController(const std::string& folder) {
    return make<UINavigationController>(make<AppFolderListController>(folder));
}

int Run(const CommandLine& commandLine) {
    using TessaryCommands::kExitFailure;
    using TessaryCommands::kExitSuccess;
    using TessaryCommands::kExitUsage;

    uint32_t port = kAppDefaultPort;
    if (commandLine.port && !ServeCommand::ReadPort(*commandLine.port, &port)) {
        std::fprintf(stderr, "tessary: --port needs a number from 0 to 65535\n");
        return kExitUsage;
    }
    std::optional<std::string> password;
    if (const int status = ServeCommand::ReadSignIn(commandLine, "app", password); status != kExitSuccess)
        return status;
    std::filesystem::path folder;
    std::error_code error;
    if (!commandLine.operands.empty()) {
        folder = std::filesystem::canonical(commandLine.operands.front(), error);
        if (error || !std::filesystem::is_directory(folder, error))
            return TessaryCommands::Fail(commandLine.operands.front(), "not a folder");
    } else {
        const std::optional<std::string> documents = StoreCommand::DocumentFolder(commandLine);
        if (!documents) return kExitFailure;
        folder = *documents;
    }
    if (commandLine.snapshot) return writeAppSnapshot(commandLine, folder);
    BrowserHostServerOptions options;
    options.address = commandLine.bind.value_or("127.0.0.1");
    options.port = uint16_t(port);
    if (!readAppPage(options.page, options.script)) {
        std::fprintf(stderr, "tessary: the application's page (resources/app) is missing beside the program\n");
        return kExitFailure;
    }
    if (commandLine.user) {
        const Ref<String> user = String::fromUTF8(*commandLine.user);
        const Ref<String> secret = String::fromUTF8(*password);
        PasswordSource::Wipe(*password);
        options.signIn = [user, secret](const std::string& method, const std::string& target,
                                        const std::string& authorization, const std::string& address) {
            return appSignIn(user.get(), secret.get(), method, target, authorization, address);
        };
    }

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Listening before the application launches: a port that cannot be had leaves it unlaunched.
    // The server's thread starts after the mask, so the signals stay this thread's.
    BrowserHostServer server(options);
    std::string reason;
    if (!server.start(reason)) {
        std::fprintf(stderr, "tessary: cannot listen on %s port %u: %s\n", options.address.c_str(), port,
                     reason.c_str());
        return kExitFailure;
    }

    platformstore::setDocumentsFolder(folder.string());
    BrowserHost::Layout layout = commandLine.phone    ? BrowserHost::Layout::Phone
                                 : commandLine.tablet ? BrowserHost::Layout::Tablet
                                                      : BrowserHost::Layout::FollowTab;
    // A tile goes as PNG or as deflated rows, whichever is smaller: the zip writer's deflate.
    BrowserHost host(layout, [](const uint8_t* bytes, size_t length, std::vector<uint8_t>& out) {
        if (length > UINT32_MAX) return false;
        ZipFileData data;
        if (!ZipHelper::Deflate(bytes, uint32_t(length), &data)) return false;
        out.assign(data.m_pData, data.m_pData + data.m_ulDataLength);
        return true;
    });
    // The application shell's launch takes this place once it is joined: its delegate's launch
    // builds the screens, which follow the layout as the tab's width changes.
    Ref<UIViewController> root = MakeApplicationRootController(folder.string());
    host.window()->setRootViewController(root);
    host.setLayoutChanged([&host, &root, &folder](bool) {
        root = MakeApplicationRootController(folder.string());
        host.window()->setRootViewController(root);
    });
    host.setFileReceived([&root, &folder](const std::string& name, const std::vector<uint8_t>& bytes) {
        auto* navigation = dynamic_cast<UINavigationController*>(root.get());
        auto* list =
            navigation ? dynamic_cast<AppFolderListController*>(navigation->viewControllers().front().get()) : nullptr;
        appReceiveFile(folder, name, bytes, list);
    });
    UIApplication* application = UIApplication::sharedApplication();
    application->launch(nullptr);

    const bool v6 = options.address.find(':') != std::string::npos;
    std::printf("http://%s%s%s:%u/\n", v6 ? "[" : "", options.address.c_str(), v6 ? "]" : "", server.boundPort());
    std::fflush(stdout);

    std::deque<BrowserHostServer::Incoming> holdover;
    const timespec noWait{0, 0};
    for (;;) {
        const int signal = sigtimedwait(&stopSignals, nullptr, &noWait);
        if (signal == SIGINT || signal == SIGTERM) break;
        double wait = kAppIdleTurnSeconds;
        double next = 0;
        if (RunLoop::mainRunLoop().hasPendingWork() && RunLoop::mainRunLoop().nextTimerDate(next))
            wait = std::clamp(next - Date::now()->timeIntervalSinceReferenceDate(), 0.0, wait);
        if (holdover.empty()) {
            server.waitForIncoming(wait);
            BrowserHostServer::Taken taken = server.take();
            if (taken.connected) host.tabConnected();
            if (taken.disconnected && !taken.connected) host.tabDisconnected();
            if (taken.screenDisconnected && !taken.screenConnected) host.secondScreenDisconnected();
            if (taken.screenConnected) host.secondScreenConnected(BrowserHost::kTabletSize);
            // The second screen's tab says only its size.
            for (const BrowserHostServer::Incoming& message : taken.screenMessages) {
                BrowserEvent event;
                if (!message.binary && ParseBrowserMessage(message.bytes, event) == BrowserMessageError::None &&
                    event.kind == BrowserEvent::Kind::Resize)
                    host.secondScreenResized(event.size);
            }
            for (BrowserHostServer::Incoming& message : taken.messages) holdover.push_back(std::move(message));
        }
        while (!holdover.empty()) {
            const BrowserHostServer::Incoming& message = holdover.front();
            BrowserMessageError refused = BrowserMessageError::None;
            const bool taken = message.binary
                                   ? host.receiveBinary(reinterpret_cast<const uint8_t*>(message.bytes.data()),
                                                        message.bytes.size(), refused)
                                   : host.receiveText(message.bytes, refused);
            if (!taken) break;
            if (refused != BrowserMessageError::None)
                std::fprintf(stderr, "tessary: a message from the tab refused: %s\n", BrowserMessageErrorText(refused));
            holdover.pop_front();
        }
        server.send(host.turn());
    }
    application->terminate();
    RunLoop::mainRunLoop().runUntilIdle();
    server.stop();
    return kExitSuccess;
}

}  // namespace tsr::AppCommand
