#include "cli/ServeCommand.h"

#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "CloudSDK/CloudServiceSDK.h"
#include "cli/PasswordSource.h"
#include "cli/TessaryCommands.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Number.h"
#include "platform/store/PlatformFileManager.h"
#include "webdav/SimpleWebDAVServer.h"
#include "webdav/WebDAVServerNotifications.h"

namespace tsr::ServeCommand {

namespace {

constexpr uint32_t kServeDefaultPort = 8080;
constexpr int kServeTimerSeconds = 3;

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

// One line on standard error per change the main thread drains.
std::vector<uint64_t> observeServeNotifications() {
    std::vector<uint64_t> tokens;
    for (const char16_t* name :
         {u"file_added", u"file_deleted", u"transfer_started", u"transfer_progressed", u"transfer_finished"}) {
        tokens.push_back(NotificationCenter::defaultCenter().addObserver(
            String::create(std::u16string_view(name)), [](const String* posted, const Dictionary* userInfo) {
                std::string line = posted->toUTF8();
                if (userInfo) {
                    if (const auto* file = cast<String>(userInfo->objectForKey(u"filename"_s.get())))
                        line += " " + file->toUTF8();
                    if (const auto* size = cast<Number>(userInfo->objectForKey(u"size"_s.get())))
                        line += " " + std::to_string(size->longLongValue());
                }
                std::fprintf(stderr, "%s\n", line.c_str());
            }));
    }
    return tokens;
}

}  // namespace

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
        std::fprintf(stderr, "tessary: a password for serve goes with --user\n");
        return kExitUsage;
    }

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

    const std::vector<uint64_t> tokens = observeServeNotifications();
    std::thread serverThread([&server] { server->runHostLoop(); });
    const timespec period{kServeTimerSeconds, 0};
    for (;;) {
        const int signal = sigtimedwait(&stopSignals, nullptr, &period);
        if (signal == SIGINT || signal == SIGTERM) break;
        if (signal < 0 && errno != EAGAIN && errno != EINTR) break;
        if (signal < 0 && errno == EAGAIN) CloudServiceSDK::timerEvent();
    }
    server->stopHostLoop();
    serverThread.join();
    CloudServiceSDK::timerEvent();
    for (const uint64_t token : tokens) NotificationCenter::defaultCenter().removeObserver(token);
    server = nullptr;
    return kExitSuccess;
}

}  // namespace tsr::ServeCommand
