#include "cli/ServeCommand.h"

#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "CloudSDK/CloudServiceSDK.h"
#include "cli/PasswordSource.h"
#include "cli/TessaryCommands.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/NetService.h"
#include "platform/net/Reachability.h"
#include "platform/store/PlatformFileManager.h"
#include "webdav/SimpleWebDAVServer.h"
#include "webdav/WebDAVServerNotifications.h"

namespace tsr::ServeCommand {

namespace {

constexpr uint32_t kServeDefaultPort = 8080;
// How often the main thread gives out the server's changes (and the timers' work): a change is
// printed a fraction of a second after it happens.
constexpr long kServeTimerNanoseconds = 250'000'000;

// The port as given: digits only, at most 65535.
bool readServePort(const std::string& text, uint32_t* port) {
    if (text.empty() || text.size() > 5) return false;
    uint32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value > 65535) return false;
    *port = value;
    return true;
}

// Every connection is a descriptor: the server's 512 with the files they download need more
// than the usual soft limit of 1,024 leaves beside the program's own.
void raiseServeDescriptorLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 4096);
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

// One line on standard error per change the main thread drains, in words, with the file as a
// client names it: its path below the shared folder. A large upload's progress, which the sharing
// page shows as a bar, would be a line every 128 KB: only its start and end are printed.
std::vector<uint64_t> observeServeNotifications(const std::filesystem::path& folder) {
    struct ChangeWords {
        const char16_t* notification;
        const char* words;
    };
    static constexpr ChangeWords kChangeWords[] = {
        {u"file_added", "added"},
        {u"file_modified", "changed"},
        {u"file_deleted", "deleted"},
        {u"transfer_started", "upload started"},
        {u"transfer_finished", "upload finished"},
    };
    std::vector<uint64_t> tokens;
    for (const ChangeWords& change : kChangeWords) {
        const std::string words = change.words;
        tokens.push_back(NotificationCenter::defaultCenter().addObserver(
            String::create(std::u16string_view(change.notification)),
            [words, folder](const String*, const Dictionary* userInfo) {
                std::string line = words;
                if (userInfo) {
                    if (const auto* file = cast<String>(userInfo->objectForKey(u"filename"_s.get()))) {
                        std::string name = file->toUTF8();
                        const std::string top = folder.string();
                        if (name.compare(0, top.size(), top) == 0) name.erase(0, top.size());
                        if (name.empty() || name.front() != '/') name.insert(name.begin(), '/');
                        line += " " + name;
                    }
                    if (const auto* size = cast<Number>(userInfo->objectForKey(u"size"_s.get()));
                        size && size->longLongValue() > 0)
                        line += " (" + std::to_string(size->longLongValue()) + " bytes)";
                }
                std::fprintf(stderr, "%s\n", line.c_str());
            }));
    }
    return tokens;
}

// The sharing page's announcement: an "_http._tcp" service named by the start time, registered
// without renaming, and a lookup of it in "local." that finds the address others reach the folder
// at. Both answer on the main run loop; a failure only costs the announcement, never the serving.
struct ServeAnnouncement {
    std::unique_ptr<NetService> published;
    std::unique_ptr<NetService> lookup;
};

ServeAnnouncement announceServe(uint32_t port) {
    ServeAnnouncement announcement;
    const std::string name = "calcora_" + std::to_string(static_cast<long>(std::time(nullptr)));
    announcement.published = std::make_unique<NetService>("", "_http._tcp", name, static_cast<uint16_t>(port));
    NetService* published = announcement.published.get();
    const bool started = published->publish([published](NetServiceError error, const std::string&) {
        if (error == NetServiceError::None) {
            std::fprintf(stderr, "announced on the local network as \"%s\" (_http._tcp)\n", published->name().c_str());
        } else {
            std::fprintf(stderr, "not announced on the local network: %s\n", published->failureReason().c_str());
        }
    });
    if (!started) {
        std::fprintf(stderr, "not announced on the local network: %s\n", published->failureReason().c_str());
        return announcement;
    }
    announcement.lookup = std::make_unique<NetService>("local.", "_http._tcp", name, static_cast<uint16_t>(port));
    // Until the lookup answers, the address printed first stands; an unanswered lookup changes nothing.
    announcement.lookup->resolveWithTimeout(10.0, [port](NetServiceError error, const NetServiceResolution& found) {
        if (error != NetServiceError::None || found.addresses.empty()) return;
        std::fprintf(stderr, "found on the local network at http://%s:%u/\n", found.addresses.front().c_str(), port);
    });
    return announcement;
}

}  // namespace

bool ReadPort(const std::string& text, uint32_t* port) { return readServePort(text, port); }

int ReadSignIn(const CommandLine& commandLine, const char* command, std::optional<std::string>& password) {
    using TessaryCommands::kExitFailure;
    using TessaryCommands::kExitSuccess;
    using TessaryCommands::kExitUsage;
    password.reset();
    if (commandLine.user) {
        if (commandLine.user->empty()) {
            std::fprintf(stderr, "tessary: --user needs a name\n");
            return kExitUsage;
        }
        PasswordSource source(commandLine);
        std::string reason;
        if (!source.Given(password, reason)) {
            std::fprintf(stderr, "tessary: %s\n", reason.c_str());
            return kExitFailure;
        }
        if (!password) {
            std::fprintf(stderr, "tessary: --user needs the password in --password-file\n");
            return kExitUsage;
        }
    } else if (commandLine.passwordFile || commandLine.password) {
        std::fprintf(stderr, "tessary: a password for %s goes with --user\n", command);
        return kExitUsage;
    }
    return kExitSuccess;
}

int Run(const CommandLine& commandLine) {
    using TessaryCommands::kExitFailure;
    using TessaryCommands::kExitSuccess;
    using TessaryCommands::kExitUsage;

    uint32_t port = kServeDefaultPort;
    if (commandLine.port && !readServePort(*commandLine.port, &port)) {
        std::fprintf(stderr, "tessary: --port needs a number from 0 to 65535\n");
        return kExitUsage;
    }
    const std::string address = commandLine.bind.value_or("127.0.0.1");
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::canonical(commandLine.operands.front(), error);
    if (error || !std::filesystem::is_directory(folder, error)) {
        std::fprintf(stderr, "tessary: %s: not a folder\n", commandLine.operands.front().c_str());
        return kExitFailure;
    }
    std::optional<std::string> password;
    if (const int status = ReadSignIn(commandLine, "serve", password); status != kExitSuccess) return status;

    // The signals are taken by this thread alone, in sigtimedwait; the server's thread, started
    // after this, inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    raiseServeDescriptorLimit();
    platformstore::setDocumentsFolder(folder.string());
    SetWebDAVServerOptions(true, true, true);
    SetWebDAVFolderPageISODates(true);
    Ref<SimpleWebDAVServer> server = make<SimpleWebDAVServer>();
    if (commandLine.user) {
        server->SetCredentials(String::fromUTF8(*commandLine.user), String::fromUTF8(*password));
        PasswordSource::Wipe(*password);
    }
    if (!server->initWithTCPPort(
            port, nullptr, [](Object*) {}, address)) {
        std::fprintf(stderr, "tessary: cannot listen on %s port %u: %s\n", address.c_str(), port,
                     server->listenError().c_str());
        return kExitFailure;
    }
    const bool v6 = address.find(':') != std::string::npos;
    std::printf("http://%s%s%s:%u/\n", v6 ? "[" : "", address.c_str(), v6 ? "]" : "", server->boundPort());
    std::fflush(stdout);

    const std::vector<uint64_t> tokens = observeServeNotifications(folder);
    ServeAnnouncement announcement;
    // Served on loopback only, the folder is not announced: no one else could open it.
    if (!Reachability::isLoopbackBindAddress(address)) announcement = announceServe(server->boundPort());
    std::thread serverThread([&server] { server->runHostLoop(); });
    const timespec period{0, kServeTimerNanoseconds};
    for (;;) {
        const int signal = sigtimedwait(&stopSignals, nullptr, &period);
        if (signal == SIGINT || signal == SIGTERM) break;
        if (signal < 0 && errno != EAGAIN && errno != EINTR) break;
        if (signal < 0 && errno == EAGAIN) {
            CloudServiceSDK::timerEvent();
            RunLoop::mainRunLoop().runUntilIdle();
        }
    }
    announcement = {};
    server->stopHostLoop();
    serverThread.join();
    CloudServiceSDK::timerEvent();
    for (const uint64_t token : tokens) NotificationCenter::defaultCenter().removeObserver(token);
    server = nullptr;
    return kExitSuccess;
}

}  // namespace tsr::ServeCommand
