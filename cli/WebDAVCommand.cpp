#include "cli/WebDAVCommand.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "CloudSDK/Services/CloudOfficeFileManager.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/WebDAVServiceDefinition.h"
#include "cli/PasswordSource.h"
#include "cli/TessaryCommands.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/RunLoop.h"
#include "platform/store/PlatformFileManager.h"
#include "webdav/WebDAVHelper.h"
#include "webdav/WebDAVItems.h"
#include "webdav/WebDAVService.h"

namespace tsr::WebDAVAccountCommand {

namespace {

using TessaryCommands::kExitFailure;
using TessaryCommands::kExitSuccess;
using TessaryCommands::kExitUsage;

// Where a command points: the folder that becomes the account's root, and the entry in it (none
// for a command on the folder itself).
struct WebDAVLocation {
    bool secure = false;
    std::string host;
    uint32_t port = 0;
    std::string folder;  // decoded, without leading or trailing "/"
    std::string entry;  // decoded last segment, or empty
    bool entryIsFolder = false;
};

std::string decodedURLText(const std::string& text) {
    const Ref<String> decoded = WebDAVHelper::DecodeHRef(String::fromUTF8(text));
    return decoded ? decoded->toUTF8() : text;
}

// "http[s]://host[:port]/path"; with an entry, the path's last segment is the entry.
bool readWebDAVURL(const std::string& url, bool withEntry, WebDAVLocation& out, std::string& error) {
    size_t at = 0;
    if (url.rfind("https://", 0) == 0) {
        out.secure = true;
        at = 8;
    } else if (url.rfind("http://", 0) == 0) {
        at = 7;
    } else {
        error = url + ": not an http:// or https:// address";
        return false;
    }
    const size_t slash = url.find('/', at);
    const std::string authority = url.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
    std::string path = slash == std::string::npos ? "/" : url.substr(slash);
    const size_t colon = authority.rfind(':');
    out.host = authority.substr(0, colon);
    out.port = out.secure ? 443 : 80;
    if (colon != std::string::npos) {
        const std::string digits = authority.substr(colon + 1);
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos ||
            std::stoul(digits) == 0 || std::stoul(digits) > 65535) {
            error = url + ": the port must be a number from 1 to 65535";
            return false;
        }
        out.port = static_cast<uint32_t>(std::stoul(digits));
    }
    if (out.host.empty()) {
        error = url + ": no host";
        return false;
    }
    path = decodedURLText(path);
    while (!path.empty() && path.front() == '/') path.erase(0, 1);
    if (withEntry) {
        out.entryIsFolder = !path.empty() && path.back() == '/';
        while (!path.empty() && path.back() == '/') path.pop_back();
        const size_t last = path.rfind('/');
        out.entry = last == std::string::npos ? path : path.substr(last + 1);
        path = last == std::string::npos ? std::string() : path.substr(0, last);
        if (out.entry.empty()) {
            error = url + ": names no file or folder below the server's top";
            return false;
        }
    }
    while (!path.empty() && path.back() == '/') path.pop_back();
    out.folder = path;
    return true;
}

// What the account reports back; the command waits until one of the pairs has answered.
class WebDAVCommandTarget : public Object {
public:
    bool done = false;
    Ref<String> error;
    Ref<Object> result;

    // The account whose listings report here: a failed one ends with its cause.
    StorageService* service = nullptr;

    static void finished(Object* target, Object* argument) {
        auto* self = static_cast<WebDAVCommandTarget*>(target);
        self->done = true;
        self->result = argument;
        if (const String* cause = self->service ? self->service->listingFailureCause() : nullptr)
            self->error = String::create(cause->view());
    }
    static void failed(Object* target, Object* argument) {
        auto* self = static_cast<WebDAVCommandTarget*>(target);
        self->done = true;
        const String* message = cast<String>(argument);
        self->error = message ? String::create(message->view()) : String::create(std::u16string_view());
    }

    // Turns the main run loop until a pair has answered, asleep while the operation's thread works
    // (a transfer of minutes would otherwise wake this thread hundreds of times a second).
    void wait() {
        while (!done) {
            if (RunLoop::mainRunLoop().runOnce() == 0) RunLoop::mainRunLoop().waitForWork(1.0);
        }
    }
    bool failedWithMessage() const { return error != nullptr; }
    void reset() {
        done = false;
        error = nullptr;
        result = nullptr;
    }
};

// A private application home next to where the command writes, so that a download's copy moves
// out of the temporary folder without being copied again.
class WebDAVCommandHome {
public:
    explicit WebDAVCommandHome(const std::filesystem::path& near) {
        std::string pattern = (near / ".tessary-webdav-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return;
        m_path = pattern;
        std::error_code ignored;
        std::filesystem::create_directories(m_path / "Documents", ignored);
        std::filesystem::create_directories(m_path / "tmp", ignored);
        platformstore::setDocumentsFolder((m_path / "Documents").string());
    }
    ~WebDAVCommandHome() {
        if (m_path.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    bool ready() const { return !m_path.empty(); }

private:
    std::filesystem::path m_path;
};

std::string formatEntryDate(const Date* date) {
    if (!date) return "-";
    const std::time_t seconds = static_cast<std::time_t>(date->timeIntervalSinceReferenceDate() + 978307200.0);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

void printEntries(const Array* entries) {
    for (const Ref<Object>& entry : *entries) {
        const CloudBaseItem* item = cast<CloudBaseItem>(entry.get());
        if (!item) continue;
        const String* name = item->isFolder() ? item->itemName() : item->itemFileName();
        std::string line = name ? name->toUTF8() : std::string();
        if (item->isFolder()) line += "/";
        line += "\t" + std::to_string(item->fileSize()) + "\t" + formatEntryDate(item->modifiedTime());
        std::printf("%s\n", line.c_str());
    }
}

// The account's failure as a sentence after the address it concerns. A sign-in refused when no
// user was given is the server asking for one.
int reportFailure(const WebDAVCommandTarget& target, const std::string& url, bool userGiven) {
    std::string message = target.error ? target.error->toUTF8() : std::string();
    const std::string refusedSignIn =
        CloudRirizoReruzu::LocalizeString(String::literal(u"AUTH_FAILED_WRONG_PASSWORD").get(), nullptr)->toUTF8();
    if (message == refusedSignIn && !userGiven) message = "the server asks for a user name: pass --user";
    if (message.empty()) message = "the server refused the operation";
    std::fprintf(stderr, "tessary: %s: %s\n", url.c_str(), message.c_str());
    return kExitFailure;
}

// The entry of the listed folder with that name: a folder when asked for one, else either kind.
CloudBaseItem* findListedEntry(const Array* entries, const std::string& name, bool folderOnly) {
    for (const Ref<Object>& entry : *entries) {
        CloudBaseItem* item = cast<CloudBaseItem>(entry.get());
        if (!item || (folderOnly && !item->isFolder())) continue;
        const String* shown = item->isFolder() ? item->itemName() : item->itemFileName();
        if (shown && shown->toUTF8() == name) return item;
    }
    return nullptr;
}

bool readCredentials(const CommandLine& commandLine, const WebDAVLocation& location,
                     std::optional<std::string>& password, int& status) {
    if (!commandLine.user) {
        if (commandLine.passwordFile || commandLine.password) {
            std::fprintf(stderr, "tessary: a password for webdav goes with --user\n");
            status = kExitUsage;
            return false;
        }
        return true;
    }
    PasswordSource source(commandLine);
    std::string reason;
    if (!source.Given(password, reason)) {
        std::fprintf(stderr, "tessary: %s\n", reason.c_str());
        status = kExitFailure;
        return false;
    }
    if (!password && PasswordSource::CanPrompt())
        password = PasswordSource::Prompt(*commandLine.user + "@" + location.host, false);
    if (!password) {
        std::fprintf(stderr, "tessary: --user needs a password: --password-file F, or a terminal to ask on\n");
        status = kExitUsage;
        return false;
    }
    return true;
}

}  // namespace

int Run(const CommandLine& commandLine) {
    const std::string& action = commandLine.operands[0];
    const bool withEntry = action == "get" || action == "rm";
    const std::string& url = action == "put" ? commandLine.operands[2] : commandLine.operands[1];
    WebDAVLocation location;
    std::string error;
    if (!readWebDAVURL(url, withEntry, location, error)) {
        std::fprintf(stderr, "tessary: %s\n", error.c_str());
        return kExitUsage;
    }
    // The name becomes the last segment of the new folder's address as it stands: a "/" or a
    // dot segment in it would make the folder somewhere else than in the URL's folder.
    if (action == "mkdir") {
        const std::string& name = commandLine.operands[2];
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
            std::fprintf(stderr, "tessary: %s: a folder name is one name, without \"/\", and not \".\" or \"..\"\n",
                         name.c_str());
            return kExitUsage;
        }
    }
    std::optional<std::string> password;
    int status = kExitSuccess;
    if (!readCredentials(commandLine, location, password, status)) return status;

    std::filesystem::path near = std::filesystem::temp_directory_path();
    if (action == "get") {
        const std::filesystem::path destination = std::filesystem::absolute(commandLine.operands[2]);
        near = destination.parent_path();
    }
    WebDAVCommandHome home(near);
    if (!home.ready()) {
        std::fprintf(stderr, "tessary: %s: cannot make a temporary folder\n", near.string().c_str());
        return kExitFailure;
    }

    // The account as the account form holds it: host and path, port, SSL switch.
    WebDAVServiceDefinition* definition = WebDAVServiceDefinition::sharedManager();
    Ref<WebDAVService> service = WebDAVService::initForNewAccount(definition);
    service->setServer(String::fromUTF8(location.host + "/" + location.folder));
    service->setPort(location.port);
    service->setUseSSL(location.secure);
    if (commandLine.user) {
        service->setValueAtIndexPath(String::fromUTF8(*commandLine.user), *definition->usernameFieldIndex());
        service->setValueAtIndexPath(String::fromUTF8(*password), *definition->passwordFieldIndex());
        PasswordSource::Wipe(*password);
    }
    service->setup();

    Ref<WebDAVCommandTarget> target = make<WebDAVCommandTarget>();
    target->service = service.get();
    for (StorageService::Pair pair :
         {StorageService::Pair::GetDocuments, StorageService::Pair::Loaded, StorageService::Pair::Saved,
          StorageService::Pair::Deleted, StorageService::Pair::CreatedFolder})
        service->setPair(pair, target, &WebDAVCommandTarget::finished);
    service->setErrorDelegate(target, &WebDAVCommandTarget::failed);

    // Every subcommand starts where the file browser does: the account's top listing.
    if (service->loadFilesInBackground(false)) target->wait();
    if (target->failedWithMessage()) return reportFailure(*target, url, commandLine.user.has_value());
    const Ref<MutableArray> entries = service->enumerateFiles(nullptr);

    if (action == "ls") {
        printEntries(entries);
        return kExitSuccess;
    }
    target->reset();
    if (action == "mkdir") {
        service->createFolder(String::fromUTF8(commandLine.operands[2]), nullptr);
        target->wait();
        return target->failedWithMessage() ? reportFailure(*target, url, commandLine.user.has_value()) : kExitSuccess;
    }
    if (action == "put") {
        const std::filesystem::path file = commandLine.operands[1];
        std::error_code problem;
        if (!std::filesystem::is_regular_file(file, problem)) {
            std::fprintf(stderr, "tessary: %s: not a file\n", file.string().c_str());
            return kExitFailure;
        }
        CloudBaseItem* existing = findListedEntry(entries, file.filename().string(), false);
        if (existing && existing->isFolder()) {
            std::fprintf(stderr, "tessary: %s: a folder of that name is on the server\n",
                         file.filename().string().c_str());
            return kExitFailure;
        }
        service->saveFile(String::fromUTF8(std::filesystem::absolute(file).string()),
                          String::fromUTF8(file.stem().string()), existing, service->rootFolder());
        target->wait();
        return target->failedWithMessage() ? reportFailure(*target, url, commandLine.user.has_value()) : kExitSuccess;
    }
    CloudBaseItem* item = findListedEntry(entries, location.entry, location.entryIsFolder);
    if (!item) {
        std::fprintf(stderr, "tessary: %s: not found on the server\n", url.c_str());
        return kExitFailure;
    }
    if (action == "rm") {
        if (item->isFolder()) service->deleteFolder(item);
        else service->deleteFile(item);
        target->wait();
        return target->failedWithMessage() ? reportFailure(*target, url, commandLine.user.has_value()) : kExitSuccess;
    }
    // get
    if (item->isFolder()) {
        std::fprintf(stderr, "tessary: %s: a folder; get takes a file\n", url.c_str());
        return kExitFailure;
    }
    Ref<String> local;
    service->loadFile(item, &local);
    target->wait();
    if (target->failedWithMessage()) return reportFailure(*target, url, commandLine.user.has_value());
    const std::filesystem::path from = local->toUTF8();
    const std::filesystem::path to = commandLine.operands[2];
    std::error_code problem;
    std::filesystem::rename(from, to, problem);
    if (problem) {
        problem.clear();
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, problem);
    }
    if (problem) {
        std::fprintf(stderr, "tessary: %s: %s\n", to.string().c_str(), problem.message().c_str());
        return kExitFailure;
    }
    return kExitSuccess;
}

}  // namespace tsr::WebDAVAccountCommand
