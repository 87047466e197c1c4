#include "platform/net/HTTPClient.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/foundation/RunLoop.h"
#include "platform/net/JSONSerialization.h"
#include "platform/net/TestHostMap.h"
#include "platform/store/PlatformFileStream.h"

namespace tsr {

namespace {

// What one read from the connection may bring: the library's 16 KiB default costs a receive for
// every 16 KiB of a large download. The library still hands the body over 16 KiB at a time, so
// a body going to a file is gathered to the same size before each write.
constexpr long kHTTPReceiveBufferBytes = 256 * 1024;

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool headerNameEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string escapeURLComponent(CURL* easy, const std::string& text) {
    char* escaped = curl_easy_escape(easy, text.data(), int(text.size()));
    std::string out = escaped ? escaped : "";
    curl_free(escaped);
    return out;
}

// What one transfer keeps while it runs on its worker.
struct HTTPTransfer {
    HTTPRequest request;
    HTTPClient::Progress progress;
    std::shared_ptr<HTTPTask> task;
    size_t memoryCap = 0;
    std::string temporaryFolder;

    HTTPResponse response;
    size_t headerBytes = 0;
    bool headerTooLarge = false;
    bool fileFailed = false;
    std::string fileFailure;
    // The body's file while it is written: the download's temporary sibling, or the spill file.
    int bodyFd = -1;
    std::string bodyPath;
    // Body bytes not yet written to bodyFd: the worker thread's own buffer, kept from one request
    // to the next so that each download does not map and fault in a fresh quarter mebibyte.
    std::vector<uint8_t>* pendingWrite = nullptr;
    bool spilled = false;
    // A refusal's body (status 400 or more) stays in memory even for a download, unwritten.
    bool refusal = false;
    FILE* upload = nullptr;
    uint64_t lastReported = 0;
    CURL* easy = nullptr;
};

bool openBodyFile(HTTPTransfer& transfer, const std::string& pattern) {
    std::string name = pattern;
    transfer.bodyFd = ::mkostemp(name.data(), O_CLOEXEC);
    if (transfer.bodyFd < 0) {
        transfer.fileFailed = true;
        transfer.fileFailure = "cannot create " + pattern;
        return false;
    }
    transfer.bodyPath = name;
    return true;
}

// At most one report a mebibyte moved (and the last), so a large transfer does not flood the loop.
void postProgressReport(HTTPTransfer& transfer, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t uploadTotal,
                        curl_off_t uploaded) {
    const uint64_t moved = uint64_t(downloaded) + uint64_t(uploaded);
    const bool complete =
        (downloadTotal > 0 && downloaded == downloadTotal) || (uploadTotal > 0 && uploaded == uploadTotal);
    if (moved == transfer.lastReported || (moved < transfer.lastReported + (1u << 20) && !complete)) return;
    transfer.lastReported = moved;
    HTTPClient::Progress progress = transfer.progress;
    RunLoop::mainRunLoop().performBlock([progress, uploaded, uploadTotal, downloaded, downloadTotal] {
        progress(uint64_t(uploaded), uint64_t(uploadTotal), uint64_t(downloaded), uint64_t(downloadTotal));
    });
}

int reportProgress(void* context, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t uploadTotal,
                   curl_off_t uploaded) {
    auto& transfer = *static_cast<HTTPTransfer*>(context);
    if (transfer.task->isCancelled()) return 1;
    if (transfer.progress) postProgressReport(transfer, downloadTotal, downloaded, uploadTotal, uploaded);
    return 0;
}

// The library calls its progress function once for all it read in one turn, which with large reads
// on a fast connection can be tens of mebibytes: a body's progress is also told as it arrives.
void reportBodyProgress(HTTPTransfer& transfer) {
    if (!transfer.progress || transfer.response.bodyLength < transfer.lastReported + (1u << 20)) return;
    curl_off_t downloadTotal = 0, uploadTotal = 0, uploaded = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &downloadTotal);
    curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_UPLOAD_T, &uploadTotal);
    curl_easy_getinfo(transfer.easy, CURLINFO_SIZE_UPLOAD_T, &uploaded);
    postProgressReport(transfer, downloadTotal > 0 ? downloadTotal : 0, curl_off_t(transfer.response.bodyLength),
                       uploadTotal > 0 ? uploadTotal : 0, uploaded);
}

// Writes the gathered body bytes; false (and the transfer's file failure set) when they cannot be.
bool flushPendingBody(HTTPTransfer& transfer) {
    if (transfer.bodyFd < 0 || transfer.pendingWrite->empty()) return true;
    const bool wrote = platformstore::WriteWholeToDescriptor(transfer.bodyFd, transfer.pendingWrite->data(),
                                                             transfer.pendingWrite->size());
    transfer.pendingWrite->clear();
    if (!wrote) {
        transfer.fileFailed = true;
        transfer.fileFailure = "cannot write " + transfer.bodyPath;
    }
    return wrote;
}

// A body kept in memory is given the room its announced length asks, within the memory cap, so
// that it is not copied again and again as it grows.
void reserveAnnouncedBody(HTTPTransfer& transfer) {
    curl_off_t announced = -1;
    if (curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) != CURLE_OK) return;
    if (announced > 0 && uint64_t(announced) <= transfer.memoryCap) transfer.response.body.reserve(size_t(announced));
}

size_t receiveBody(char* bytes, size_t size, size_t count, void* context) {
    auto& transfer = *static_cast<HTTPTransfer*>(context);
    const size_t length = size * count;
    if (transfer.bodyFd < 0 && !transfer.request.downloadFile.empty() && !transfer.refusal) {
        // A refusal is no download: its body is the server's reason, which the caller reads from
        // the error, and the download file is left as it was.
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        transfer.refusal = status >= 400;
        if (!transfer.refusal && !openBodyFile(transfer, transfer.request.downloadFile + ".XXXXXX")) return 0;
    }
    if (transfer.bodyFd < 0 && transfer.response.body.size() + length > transfer.memoryCap) {
        // Over the cap: what came so far and the rest go to a temporary file.
        const std::string folder = transfer.temporaryFolder.empty() ? std::filesystem::temp_directory_path().string()
                                                                    : transfer.temporaryFolder;
        if (!openBodyFile(transfer, folder + "/tsr-http-body-XXXXXX")) return 0;
        transfer.spilled = true;
        if (!platformstore::WriteWholeToDescriptor(transfer.bodyFd, transfer.response.body.data(),
                                                   transfer.response.body.size())) {
            transfer.fileFailed = true;
            transfer.fileFailure = "cannot write " + transfer.bodyPath;
            return 0;
        }
        transfer.response.body.clear();
        transfer.response.body.shrink_to_fit();
    }
    if (transfer.bodyFd >= 0) {
        std::vector<uint8_t>& pending = *transfer.pendingWrite;
        if (pending.capacity() < size_t(kHTTPReceiveBufferBytes)) pending.reserve(size_t(kHTTPReceiveBufferBytes));
        if (pending.size() + length > size_t(kHTTPReceiveBufferBytes) && !flushPendingBody(transfer)) return 0;
        if (length >= size_t(kHTTPReceiveBufferBytes)) {
            if (!platformstore::WriteWholeToDescriptor(transfer.bodyFd, reinterpret_cast<const uint8_t*>(bytes),
                                                       length)) {
                transfer.fileFailed = true;
                transfer.fileFailure = "cannot write " + transfer.bodyPath;
                return 0;
            }
        } else {
            pending.insert(pending.end(), bytes, bytes + length);
        }
    } else {
        if (transfer.response.body.empty()) reserveAnnouncedBody(transfer);
        transfer.response.body.insert(transfer.response.body.end(), bytes, bytes + length);
    }
    transfer.response.bodyLength += length;
    reportBodyProgress(transfer);
    return length;
}

size_t receiveHeader(char* bytes, size_t size, size_t count, void* context) {
    auto& transfer = *static_cast<HTTPTransfer*>(context);
    const size_t length = size * count;
    transfer.headerBytes += length;
    if (length > HTTPClient::kMaximumHeaderLine || transfer.headerBytes > HTTPClient::kMaximumHeaderBytes) {
        transfer.headerTooLarge = true;
        return 0;
    }
    std::string_view line(bytes, length);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    // Each response of a redirect chain starts with its status line: only the last one's headers stay.
    if (line.rfind("HTTP/", 0) == 0) {
        transfer.response.headers.clear();
        return length;
    }
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) return length;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    transfer.response.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    return length;
}

size_t sendFromFile(char* buffer, size_t size, size_t count, void* context) {
    auto& transfer = *static_cast<HTTPTransfer*>(context);
    const size_t read = std::fread(buffer, 1, size * count, transfer.upload);
    if (read == 0 && std::ferror(transfer.upload)) return CURL_READFUNC_ABORT;
    return read;
}

// The threads that run transfers, each with one library handle it keeps. A request takes an idle
// worker or starts another, so requests still run side by side; but a run of requests one after
// another is served by one thread and one handle, whose receive buffer and internal state are
// made once rather than for every request. Workers wait for work for the life of the program.
class HTTPWorkerPool {
public:
    using Job = std::function<void(CURL*)>;

    static HTTPWorkerPool& shared() {
        static HTTPWorkerPool* pool = new HTTPWorkerPool;  // never destroyed: workers may outlive main
        return *pool;
    }

    void run(Job job) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(job));
        // Every queued job has an idle worker of its own, or a new one.
        if (m_jobs.size() > m_idle) std::thread([this] { work(); }).detach();
        else m_wake.notify_one();
    }

private:
    void work() {
        CURL* easy = curl_easy_init();
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            ++m_idle;
            m_wake.wait(lock, [this] { return !m_jobs.empty(); });
            --m_idle;
            Job job = std::move(m_jobs.front());
            m_jobs.pop_front();
            lock.unlock();
            curl_easy_reset(easy);
            job(easy);
            job = nullptr;  // what the request held goes before the worker waits again
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    size_t m_idle = 0;
};

}  // namespace

// The cookie jar and connection caches of one client, shared by its requests' handles.
struct HTTPClient::Core {
    CURLSH* share = nullptr;
    std::mutex locks[CURL_LOCK_DATA_LAST];

    Core() {
        share = curl_share_init();
        curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &Core::lock);
        curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &Core::unlock);
        curl_share_setopt(share, CURLSHOPT_USERDATA, this);
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
        // Requests of one client to one server take the open connection again rather than a new
        // connection and handshake each.
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    }
    ~Core() { curl_share_cleanup(share); }
    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* context) {
        static_cast<Core*>(context)->locks[data].lock();
    }
    static void unlock(CURL*, curl_lock_data data, void* context) { static_cast<Core*>(context)->locks[data].unlock(); }
};

bool HTTPRequest::setJSONBody(const Object* object) {
    const std::string text = JSONSerialization::stringWithJSONObject(object);
    if (text.empty()) return false;
    body.assign(text.begin(), text.end());
    headers.emplace_back("Content-Type", "application/json");
    return true;
}

std::string HTTPResponse::headerValue(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (headerNameEquals(key, name)) return value;
    return {};
}

Ref<Object> HTTPResponse::JSONObject(std::string* error) const {
    return JSONSerialization::JSONObjectWithBytes(body.data(), body.size(), error);
}

HTTPClient::HTTPClient(std::string baseURL) : m_baseURL(std::move(baseURL)) {
    initialiseCurlOnce();
    m_core = std::make_shared<Core>();
}

HTTPClient::~HTTPClient() = default;

std::string HTTPClient::URLForRequest(const HTTPRequest& request) const {
    std::string url;
    if (request.path.find("://") != std::string::npos) {
        url = request.path;
    } else {
        url = m_baseURL;
        if (!request.path.empty()) {
            const bool slashEnds = !url.empty() && url.back() == '/';
            const bool slashStarts = request.path.front() == '/';
            if (slashEnds && slashStarts) url.pop_back();
            if (!slashEnds && !slashStarts) url += '/';
            url += request.path;
        }
    }
    if (request.query.empty()) return url;
    CURL* easy = curl_easy_init();
    url += url.find('?') == std::string::npos ? '?' : '&';
    for (size_t i = 0; i < request.query.size(); ++i) {
        if (i) url += '&';
        url +=
            escapeURLComponent(easy, request.query[i].first) + "=" + escapeURLComponent(easy, request.query[i].second);
    }
    curl_easy_cleanup(easy);
    return url;
}

std::shared_ptr<HTTPTask> HTTPClient::send(HTTPRequest request, Success success, Failure failure, Progress progress) {
    auto task = std::make_shared<HTTPTask>();
    auto transfer = std::make_shared<HTTPTransfer>();
    const std::string url = URLForRequest(request);
    transfer->request = std::move(request);
    transfer->progress = std::move(progress);
    transfer->task = task;
    transfer->memoryCap = m_memoryBodyCap;
    transfer->temporaryFolder = m_temporaryFolder;
    std::shared_ptr<Core> core = m_core;
    const int maximumRedirects = m_maximumRedirects;
    const std::string pinned = m_pinnedCertificateFile;

    HTTPWorkerPool::shared().run([transfer, core, url, maximumRedirects, pinned, success = std::move(success),
                                  failure = std::move(failure)](CURL* easy) mutable {
        HTTPTransfer& t = *transfer;
        const HTTPRequest& request = t.request;
        t.easy = easy;
        thread_local std::vector<uint8_t> workerPendingWrite;
        workerPendingWrite.clear();
        t.pendingWrite = &workerPendingWrite;
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_SHARE, core->share);
        curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");  // the cookie engine, in memory only
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, long(maximumRedirects));
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!pinned.empty()) {
            curl_easy_setopt(easy, CURLOPT_CAINFO, pinned.c_str());
            curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
        }
        const double seconds = request.timeout > 0 && std::isfinite(request.timeout) ? request.timeout : 60;
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(seconds * 1000));
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, long(std::ceil(seconds)));
        curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kHTTPReceiveBufferBytes);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &receiveBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &receiveHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &reportProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &t);

        // A test's host map sends a named host elsewhere; the name is still what TLS checks.
        curl_slist* routes = nullptr;
        for (const net::TestHostRoute& route : net::TestHostRoutes()) {
            const std::string address =
                route.address.find(':') == std::string::npos ? route.address : "[" + route.address + "]";
            routes = curl_slist_append(routes, (route.host + ":" + std::to_string(route.port) + ":" + address + ":" +
                                                std::to_string(route.toPort))
                                                   .c_str());
        }
        curl_easy_setopt(easy, CURLOPT_CONNECT_TO, routes);
        curl_slist* headers = nullptr;
        for (const auto& [name, value] : request.headers)
            headers = curl_slist_append(headers, (name + (value.empty() ? ";" : ": " + value)).c_str());
        curl_mime* mime = nullptr;
        bool fileMissing = false;
        if (!request.uploadFile.empty()) {
            t.upload = std::fopen(request.uploadFile.c_str(), "rb");
            std::error_code error;
            const auto size = std::filesystem::file_size(request.uploadFile, error);
            if (!t.upload || error) {
                fileMissing = true;
            } else {
                curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
                curl_easy_setopt(easy, CURLOPT_READFUNCTION, &sendFromFile);
                curl_easy_setopt(easy, CURLOPT_READDATA, &t);
                curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, curl_off_t(size));
                if (request.method != "PUT") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
            }
        } else if (!request.form.empty()) {
            mime = curl_mime_init(easy);
            for (const HTTPFormPart& part : request.form) {
                curl_mimepart* field = curl_mime_addpart(mime);
                curl_mime_name(field, part.name.c_str());
                curl_mime_data(field, reinterpret_cast<const char*>(part.bytes.data()), part.bytes.size());
                if (!part.fileName.empty()) curl_mime_filename(field, part.fileName.c_str());
                if (!part.contentType.empty()) curl_mime_type(field, part.contentType.c_str());
            }
            curl_easy_setopt(easy, CURLOPT_MIMEPOST, mime);
            if (request.method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        } else if (!request.body.empty() || request.method == "POST") {
            // Never null: a null body would make curl read the body from standard input.
            static const char kNoBody[] = "";
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS,
                             request.body.empty() ? kNoBody : reinterpret_cast<const char*>(request.body.data()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
            if (request.method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        } else if (request.method == "HEAD") {
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else if (request.method != "GET") {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);

        const CURLcode code = fileMissing ? CURLE_READ_ERROR : curl_easy_perform(easy);
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        char* effective = nullptr;
        curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective);
        t.response.statusCode = status;
        t.response.url = effective ? effective : url;
        // The handle stays with the worker; it lets go of this client's connections, which stay in
        // the client's cache for its next request. The cookie file's name goes first, while the
        // share still holds the cookies (a reset would drop the name without freeing it).
        curl_easy_setopt(easy, CURLOPT_COOKIEFILE, nullptr);
        curl_easy_setopt(easy, CURLOPT_SHARE, nullptr);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
        curl_easy_setopt(easy, CURLOPT_MIMEPOST, nullptr);
        curl_easy_setopt(easy, CURLOPT_CONNECT_TO, nullptr);
        curl_slist_free_all(routes);
        t.easy = nullptr;
        curl_mime_free(mime);
        curl_slist_free_all(headers);
        if (t.upload) std::fclose(t.upload);

        // The download file is replaced only by a whole body; a failed one leaves nothing behind.
        bool ok = code == CURLE_OK && status < 400;
        if (ok && !flushPendingBody(t)) ok = false;
        if (t.bodyFd >= 0 && ::close(t.bodyFd) != 0 && ok) {
            ok = false;
            t.fileFailed = true;
            t.fileFailure = "cannot write " + t.bodyPath;
        }
        if (!request.downloadFile.empty()) {
            if (ok && t.bodyPath.empty()) {
                // An empty body: the file is made empty too.
                const int fd = ::open(request.downloadFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                if (fd < 0 || ::close(fd) != 0) {
                    ok = false;
                    t.fileFailed = true;
                    t.fileFailure = "cannot write " + request.downloadFile;
                }
            } else if (ok && ::rename(t.bodyPath.c_str(), request.downloadFile.c_str()) != 0) {
                ok = false;
                t.fileFailed = true;
                t.fileFailure = "cannot replace " + request.downloadFile;
            }
            if (ok) {
                t.response.bodyFile = request.downloadFile;
            } else if (!t.bodyPath.empty()) {
                ::unlink(t.bodyPath.c_str());
            }
        } else if (t.spilled) {
            t.response.bodyFile = t.bodyPath;
        }

        HTTPError error;
        if (!ok) {
            if (fileMissing) {
                error.kind = HTTPError::Kind::File;
                error.message = "cannot read " + request.uploadFile;
            } else if (t.task->isCancelled()) {
                error.kind = HTTPError::Kind::Cancelled;
                error.message = "cancelled";
            } else if (t.headerTooLarge) {
                error.kind = HTTPError::Kind::HeaderTooLarge;
                error.message = "the response's header is too large";
            } else if (t.fileFailed) {
                error.kind = HTTPError::Kind::File;
                error.message = t.fileFailure;
            } else if (code == CURLE_OK) {
                error.kind = HTTPError::Kind::Status;
                error.message = "the server answered " + std::to_string(status);
            } else {
                switch (code) {
                    case CURLE_OPERATION_TIMEDOUT: error.kind = HTTPError::Kind::TimedOut; break;
                    case CURLE_PEER_FAILED_VERIFICATION:
                    case CURLE_SSL_CACERT_BADFILE:
                    case CURLE_SSL_CONNECT_ERROR: error.kind = HTTPError::Kind::TLS; break;
                    case CURLE_TOO_MANY_REDIRECTS: error.kind = HTTPError::Kind::TooManyRedirects; break;
                    default: error.kind = HTTPError::Kind::Transport; break;
                }
                error.message = curl_easy_strerror(code);
            }
            if (t.spilled && !t.response.bodyFile.empty()) {
                ::unlink(t.response.bodyFile.c_str());
                t.response.bodyFile.clear();
            }
            error.response = t.response;
        }
        t.pendingWrite = nullptr;
        // The shared connections (and their TLS sessions) go with the client's last reference:
        // this thread lets go of its own before the answer can reach the main thread, which may
        // then end the program while this thread has not yet returned.
        core.reset();
        RunLoop::mainRunLoop().performBlock([transfer = std::move(transfer), ok, error = std::move(error),
                                             success = std::move(success), failure = std::move(failure)] {
            if (ok) {
                if (success) success(transfer->response);
            } else if (failure) {
                failure(error);
            }
        });
    });
    return task;
}

std::shared_ptr<HTTPTask> HTTPClient::getPath(const std::string& path, const HTTPFields& query, Success success,
                                              Failure failure) {
    HTTPRequest request;
    request.path = path;
    request.query = query;
    return send(std::move(request), std::move(success), std::move(failure));
}

std::shared_ptr<HTTPTask> HTTPClient::postPathJSON(const std::string& path, const Object* json, Success success,
                                                   Failure failure) {
    HTTPRequest request;
    request.method = "POST";
    request.path = path;
    if (!request.setJSONBody(json)) {
        HTTPError error;
        error.kind = HTTPError::Kind::Transport;
        error.message = "the object cannot be written as JSON";
        RunLoop::mainRunLoop().performBlock([failure, error] {
            if (failure) failure(error);
        });
        return std::make_shared<HTTPTask>();
    }
    return send(std::move(request), std::move(success), std::move(failure));
}

}  // namespace tsr
