#include "cli/AppCommand.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Classes/BuildConfiguration.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/Settings/SharingServerOptions.h"
#include "cli/PasswordSource.h"
#include "cli/ServeCommand.h"
#include "cli/StoreCommand.h"
#include "cli/TessaryCommands.h"
#include "engine/containers/ZipHelper_Write.h"
#include "engine/containers/ZipRecords.h"
#include "platform/foundation/ApplicationResources.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/URLDispatcher.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/ui/UIKit.h"
#include "platform/ui/host/BrowserApplicationHost.h"
#include "platform/ui/host/BrowserHost.h"
#include "platform/ui/host/BrowserHostServer.h"
#include "platform/ui/host/HeadlessHost.h"
#include "webdav/WebDAVAuthentication.h"
#include "webdav/WebDAVContextObject.h"
#include "webdav/WebDAVSignInRecords.h"

namespace tsr::AppCommand {

namespace {

constexpr uint32_t kAppDefaultPort = 8081;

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

// A file URL for a path, every byte but the unreserved ones and "/" percent-encoded: an address
// refuses spaces and bytes past ASCII, and a "#" or "?" in a name would end its path.
std::string appFileURL(const std::string& path) {
    std::string url = "file://";
    for (const unsigned char c : path) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '/' || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            url.push_back(char(c));
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            url += escaped;
        }
    }
    return url;
}

// The page and its script, from the program's resources/app.
bool readAppPage(std::string& page, std::string& script) {
    for (const std::string& resources : resources::CandidateFolders()) {
        const std::filesystem::path folder = std::filesystem::path(resources) / "app";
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
// URL, as another program hands it a document (the shell copies it among the documents); an
// application that does not take it leaves it in the folder itself.
void appReceiveFile(const std::filesystem::path& folder, const std::string& given, const std::vector<uint8_t>& bytes) {
    const std::string name = appSafeEntryName(given);
    if (name.empty()) return;
    // Neither a link planted as the Inbox nor one under the dropped file's name may carry the
    // bytes out of the folder: the file is made only where no link leads.
    Ref<String> error;
    const std::optional<std::string> path = platformstore::writeNewFileInFolder(
        folder.string(), "Inbox", name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
        &error);
    if (!path) {
        std::fprintf(stderr, "tessary: %s was not received: %s\n", name.c_str(),
                     error ? error->toUTF8().c_str() : "cannot be written");
        return;
    }
    const Ref<String> url = String::fromUTF8(appFileURL(*path));
    if (UIApplication::sharedApplication()->handleOpenURL(url.get(), u"tessary app"_s.get())) return;
    const std::optional<std::string> placed = platformstore::moveFileToFreeName(*path, folder.string(), name, &error);
    if (!placed) {
        std::fprintf(stderr, "tessary: %s was received but left in the Inbox: %s\n", name.c_str(),
                     error ? error->toUTF8().c_str() : "cannot be moved");
        return;
    }
    ::rmdir((folder / "Inbox").c_str());  // only when empty
    std::fprintf(stderr, "received %s (%zu bytes)\n", std::filesystem::path(*placed).filename().c_str(), bytes.size());
}

// The schemes whose URLs the application takes from other programs of the same user: the secure
// exchange's and the edit-and-return exchange's.
std::vector<std::string> appURLSchemes() { return {"tessary-edit", EditAndReturnURLScheme()->toUTF8()}; }

// Serves the schemes while the application runs: each URL another process sends is handed to the
// shell's URL handling on the main run loop, as the platform hands an application a URL. The
// dispatcher refuses connections of other users' processes.
class AppURLSchemes {
public:
    AppURLSchemes() {
        std::string reason;
        URLDispatcher* dispatcher = URLDispatcher::shared(&reason);
        if (!dispatcher) {
            std::fprintf(stderr, "tessary: no URLs are taken from other programs: %s\n", reason.c_str());
            return;
        }
        for (const std::string& scheme : appURLSchemes()) {
            const bool taken = dispatcher->registerScheme(
                scheme,
                [](const URL* url) {
                    const Ref<String> text = String::fromUTF8(std::string(url->absoluteText()));
                    return UIApplication::sharedApplication()->handleOpenURL(text.get(), u"tessary open"_s.get());
                },
                &reason);
            if (taken) m_served.push_back(scheme);
            else std::fprintf(stderr, "tessary: %s URLs are not taken: %s\n", scheme.c_str(), reason.c_str());
        }
    }
    ~AppURLSchemes() {
        if (URLDispatcher* dispatcher = URLDispatcher::shared())
            for (const std::string& scheme : m_served) dispatcher->unregisterScheme(scheme);
    }
    AppURLSchemes(const AppURLSchemes&) = delete;
    AppURLSchemes& operator=(const AppURLSchemes&) = delete;

private:
    std::vector<std::string> m_served;
};

// The application's delegate class: the shell, launched as the platform's entry launches it.
UIApplicationDelegateClass appShellDelegateClass() { return UIApplicationDelegateClass::of<RozadeDirudAzaRazuzedi>(); }

int appApplicationMain(UIApplicationHost& host) {
    char name[] = "tessary";
    char* argv[] = {name, nullptr};
    return UIApplicationMain(1, argv, appShellDelegateClass(), host);
}

// The headless host as the entry's host for --snapshot: the launch runs until nothing is left to
// do, and the picture is of that state.
class AppSnapshotHost : public UIApplicationHost {
public:
    explicit AppSnapshotHost(Size size) : host(size, 1) {}
    UIWindow* applicationWindow() override { return host.window(); }
    int runApplication(UIApplication* application) override {
        host.runUntilIdle();
        host.advance(1);
        host.runUntilIdle();
        for (const Point& point : taps) {
            host.tap(point);
            host.advance(1);
            host.runUntilIdle();
        }
        written = host.writePNG(path);
        application->terminate();
        RunLoop::mainRunLoop().runUntilIdle();
        return written ? TessaryCommands::kExitSuccess : TessaryCommands::kExitFailure;
    }
    HeadlessHost host;
    std::string path;
    std::vector<Point> taps;
    bool written = false;
};

// "X,Y;X,Y…": whole points within the window's size; false for anything else.
bool readAppSnapshotTaps(const std::string& text, Size size, std::vector<Point>& taps) {
    std::istringstream in(text);
    std::string pair;
    while (std::getline(in, pair, ';')) {
        const size_t comma = pair.find(',');
        if (comma == std::string::npos || pair.size() > 11) return false;
        const std::string x = pair.substr(0, comma), y = pair.substr(comma + 1);
        for (const std::string& side : {x, y})
            if (side.empty() || side.find_first_not_of("0123456789") != std::string::npos) return false;
        const Point point{float(std::stoi(x)), float(std::stoi(y))};
        if (point.x >= size.width || point.y >= size.height || taps.size() >= 64) return false;
        taps.push_back(point);
    }
    return !taps.empty();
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
    std::vector<Point> taps;
    if (commandLine.taps && !readAppSnapshotTaps(*commandLine.taps, size, taps)) {
        std::fprintf(stderr, "tessary: --taps needs points X,Y within the window, separated by ';'\n");
        return TessaryCommands::kExitUsage;
    }
    platformstore::setDocumentsFolder(folder.string());
    AppSnapshotHost host(size);
    host.taps = std::move(taps);
    if (commandLine.phone) UIDevice::currentDevice()->setUserInterfaceIdiom(UIUserInterfaceIdiom::Phone);
    if (commandLine.tablet) UIDevice::currentDevice()->setUserInterfaceIdiom(UIUserInterfaceIdiom::Pad);
    host.path = *commandLine.snapshot;
    appApplicationMain(host);
    if (!host.written) return TessaryCommands::Fail(*commandLine.snapshot, "cannot be written");
    return TessaryCommands::kExitSuccess;
}


}  // namespace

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
    // The screens draw their pictures from the resources, and the browser needs the page: without
    // them a person would see a window of file names and cut toolbars.
    if (resources::FolderHolding("images").empty()) {
        std::fprintf(stderr, "tessary: %s\n", resources::NotFoundMessage("images").c_str());
        return kExitFailure;
    }
    if (commandLine.snapshot) return writeAppSnapshot(commandLine, folder);
    BrowserHostServerOptions options;
    options.address = commandLine.bind.value_or("127.0.0.1");
    // The settings page's file sharing reaches as far as the application's own page does.
    SetSharingServerAddress(options.address);
    options.port = uint16_t(port);
    if (!readAppPage(options.page, options.script)) {
        std::fprintf(stderr, "tessary: %s\n", resources::NotFoundMessage("app").c_str());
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
    // Small tiles go as deflated rows, through the zip writer's deflate; larger ones as PNG.
    BrowserHost host(layout, [](const uint8_t* bytes, size_t length, std::vector<uint8_t>& out) {
        if (length > UINT32_MAX) return false;
        ZipFileData data;
        if (!ZipHelper::Deflate(bytes, uint32_t(length), &data)) return false;
        out.assign(data.m_pData, data.m_pData + data.m_ulDataLength);
        return true;
    });
    // The stop signals are waited for on a thread of their own, which wakes the main thread from
    // its sleep; so is work another thread posts to the main run loop.
    std::atomic<bool> stopped{false};
    std::thread signalWaiter([&stopSignals, &stopped, &server] {
        int signal = 0;
        while (sigwait(&stopSignals, &signal) == 0 && signal != SIGINT && signal != SIGTERM) {
        }
        stopped = true;
        server.wake();
    });
    RunLoop::mainRunLoop().setPostedObserver([&server] { server.wake(); });
    BrowserApplicationHost entryHost(host, server, stopped);
    host.setLayoutChanged([&entryHost](bool) { entryHost.relaunchAfterThisTurn(); });
    host.setFileReceived(
        [&folder](const std::string& name, const std::vector<uint8_t>& bytes) { appReceiveFile(folder, name, bytes); });
    entryHost.onFirstTurn([&options, &server] {
        const bool v6 = options.address.find(':') != std::string::npos;
        std::printf("http://%s%s%s:%u/\n", v6 ? "[" : "", options.address.c_str(), v6 ? "]" : "", server.boundPort());
        std::fflush(stdout);
    });
    // The shell builds its screens for the layout at launch: a tab that crosses the tablet width
    // gets the application launched again for the other layout, what it held saved on the way.
    {
        const AppURLSchemes schemes;
        while (appApplicationMain(entryHost) == BrowserApplicationHost::kRelaunch) host.applicationWillRelaunch();
    }
    RunLoop::mainRunLoop().setPostedObserver(nullptr);
    signalWaiter.join();
    server.stop();
    return kExitSuccess;
}

int Open(const CommandLine& commandLine) {
    const std::string& text = commandLine.operands.front();
    const Ref<URL> url = URL::URLWithString(text);
    if (!url || url->schemeText().empty()) return TessaryCommands::Fail(text, "not a URL");
    std::string reason;
    URLDispatcher* dispatcher = URLDispatcher::shared(&reason);
    if (!dispatcher) return TessaryCommands::Fail(text, reason);
    if (!dispatcher->openURL(url.get()))
        return TessaryCommands::Fail(
            text, "no running tessary app of this user takes " + std::string(url->schemeText()) + " URLs");
    return TessaryCommands::kExitSuccess;
}

}  // namespace tsr::AppCommand
