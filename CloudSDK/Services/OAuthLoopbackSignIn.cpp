/*
 * Runs one OAuth code sign-in across two threads: a detached thread waits on a loopback socket for
 * the browser's redirect, and the main thread does the rest. start launches the listener, waits
 * for its port, builds the page's address around it and hands that to the page opener. The
 * redirect's query travels through post to redirectArrived on the main thread, exchangeCode trades
 * its code for tokens, and finish reports the end once. The thread and the sign-in share the
 * listener, which refers back weakly, so either side may go first.
 */
#include "CloudSDK/Services/OAuthLoopbackSignIn.h"

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "CloudSDK/Services/CloudHTTPAnswers.h"
#include "platform/crypto/Crypto.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/AsyncSocket.h"
#include "platform/net/HTTPClient.h"

namespace tsr {

namespace {

std::mutex g_pageOpenerLock;
OAuthLoopbackSignIn::PageOpener* g_pageOpener = nullptr;

// A connection whose request grows past 16384 bytes is dropped, even if its head is complete by
// then.
constexpr size_t kMaximumRedirectRequest = 16 * 1024;
constexpr double kRedirectReadSeconds = 10;
// Goes into the redirect address and is compared with the request's path, so both sides must use
// this one constant.
constexpr const char* kCallbackPath = "/callback";

// Three bytes make four characters; a tail of one byte makes two and a tail of two makes three,
// with no padding. So 24 bytes give 32 characters, and 32 bytes give 40 for the first 30 plus 3
// for the last two, 43 in all.
std::string base64URL(const uint8_t* bytes, size_t length) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string text;
    for (size_t i = 0; i < length; i += 3) {
        const uint32_t chunk = (uint32_t{bytes[i]} << 16) | (i + 1 < length ? uint32_t{bytes[i + 1]} << 8 : 0) |
                               (i + 2 < length ? uint32_t{bytes[i + 2]} : 0);
        text.push_back(alphabet[(chunk >> 18) & 63]);
        text.push_back(alphabet[(chunk >> 12) & 63]);
        if (i + 1 < length) text.push_back(alphabet[(chunk >> 6) & 63]);
        if (i + 2 < length) text.push_back(alphabet[chunk & 63]);
    }
    return text;
}

// Random bytes as base64url text; empty when the system has no randomness to give.
std::string randomSignInText(size_t bytes) {
    std::vector<uint8_t> random(bytes);
    if (!crypto::RandomBytes(random.data(), random.size())) return std::string();
    return base64URL(random.data(), random.size());
}

std::string signInEncoded(const std::string& text) { return CloudFormEncodeValue(String::fromUTF8(text))->toUTF8(); }

// Gives empty text for a null dictionary or when no String comes out of it, so callers need to
// test for empty alone.
std::string signInText(const Dictionary* values, const char16_t* key) {
    const String* text =
        values ? cast<const String>(values->objectForKey(String::create(std::u16string_view(key)))) : nullptr;
    return text ? text->toUTF8() : std::string();
}

// The text goes into the page unescaped, so callers pass fixed sentences. Content-Length counts
// the body's bytes, and "Connection: close" matches the disconnect that answer asks for after
// writing.
std::string redirectAnswer(int status, const char* reason, const char* text) {
    const std::string body =
        std::string("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Tessary</title></head><body><p>") +
        text + "</p></body></html>";
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\nConnection: close\r\n"
           "Content-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace

// The listener's side, on its own thread: accepts, reads one request's head, answers it, and
// hands the redirect's query to the main thread.
struct OAuthLoopbackSignIn::Listener final : net::AsyncSocketDelegate {
    net::AsyncSocketLoop loop;
    Ref<net::AsyncSocket> listening;
    std::vector<Ref<net::AsyncSocket>> connections;
    std::vector<std::pair<net::AsyncSocket*, std::string>> heads;
    // Raised on the listener's thread when a redirect is taken, while cancelled is raised from the
    // sign-in's side and read by run.
    std::atomic<bool> answered{false};
    std::atomic<bool> cancelled{false};
    WeakRef<OAuthLoopbackSignIn> owner;

    // The reference is good until heads next grows or loses an entry.
    std::string& headOf(net::AsyncSocket* socket) {
        for (auto& [known, head] : heads)
            if (known == socket) return head;
        heads.emplace_back(socket, std::string());
        return heads.back().second;
    }

    // The block carries its own copy of the weak owner, since it may run after the listener is
    // gone. The lock is taken on the main thread, and a sign-in already destroyed hears nothing.
    void post(std::string query, std::string failure) {
        WeakRef<OAuthLoopbackSignIn> signIn = owner;
        RunLoop::mainRunLoop().performBlock([signIn, query = std::move(query), failure = std::move(failure)] {
            if (Ref<OAuthLoopbackSignIn> alive = signIn.lock()) alive->redirectArrived(query, failure);
        });
    }

    void answer(net::AsyncSocket* socket, const std::string& text) {
        socket->writeData(std::vector<uint8_t>(text.begin(), text.end()), kRedirectReadSeconds, 0);
        socket->disconnectAfterWriting();
    }

    // For "GET /callback?code=a&state=b HTTP/1.1" the spaces are at 3 and 28, the target is the 24
    // characters between them, and its '?' at 9 leaves "code=a&state=b" to post. Requests with
    // another method or path are answered without raising answered, so the wait goes on.
    void handle(net::AsyncSocket* socket, const std::string& head) {
        const size_t lineEnd = head.find("\r\n");
        const std::string line = head.substr(0, lineEnd);
        const size_t first = line.find(' '), second = line.find(' ', first == std::string::npos ? 0 : first + 1);
        if (first == std::string::npos || second == std::string::npos || line.compare(0, first, "GET") != 0) {
            answer(socket, redirectAnswer(400, "Bad Request", "This address takes a sign-in answer only."));
            return;
        }
        const std::string target = line.substr(first + 1, second - first - 1);
        const size_t mark = target.find('?');
        if (target.substr(0, mark) != kCallbackPath) {
            answer(socket, redirectAnswer(404, "Not Found", "Nothing is here."));
            return;
        }
        // The exchange raises the flag and tells whether it was up before, so of several
        // connections a single one passes its query on and later ones get 410.
        if (answered.exchange(true)) {
            answer(socket, redirectAnswer(410, "Gone", "This sign-in has already been answered."));
            return;
        }
        answer(socket, redirectAnswer(200, "OK", "The sign-in has reached Tessary. You may close this tab."));
        // One redirect: no further connection is taken.
        listening->disconnect();
        // A redirect without a query posts two empty texts; redirectArrived then rejects it for
        // having no state.
        post(mark == std::string::npos ? std::string() : target.substr(mark + 1), std::string());
    }

    void onSocketDidAcceptNewSocket(net::AsyncSocket*, net::AsyncSocket* socket) override {
        if (answered) {
            socket->disconnect();
            return;
        }
        connections.emplace_back(socket);
        socket->readDataWithTimeout(kRedirectReadSeconds, 0);
    }
    void onSocketDidConnect(net::AsyncSocket*) override {}
    void onSocketDidReadData(net::AsyncSocket* socket, Data* data, int64_t) override {
        std::string& head = headOf(socket);
        head.append(reinterpret_cast<const char*>(data->bytes()), data->length());
        if (head.size() > kMaximumRedirectRequest) {
            socket->disconnect();
            return;
        }
        // The head may arrive in pieces, so the blank line is looked for in all that has been
        // gathered, and another read is asked for until it appears.
        if (head.find("\r\n\r\n") != std::string::npos) handle(socket, head);
        else socket->readDataWithTimeout(kRedirectReadSeconds, 0);
    }
    void onSocketDidWriteData(net::AsyncSocket*, int64_t) override {}
    void onSocketWillDisconnectWithError(net::AsyncSocket*, int32_t) override {}
    void onSocketDidDisconnect(net::AsyncSocket* socket) override {
        for (auto i = heads.begin(); i != heads.end(); ++i)
            if (i->first == socket) {
                heads.erase(i);
                break;
            }
        // Once answered, the loop ends when the answer has gone out.
        if (answered && socket != listening.get()) loop.stop();
    }

    // Runs the loop in slices of 0.2 seconds so that the cancel flag and the deadline are looked
    // at between them. The steady clock keeps the limit unaffected by changes to the system's
    // time.
    void run(double timeLimit) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeLimit);
        while (!cancelled && std::chrono::steady_clock::now() < deadline && loop.runFor(0.2)) {
        }
        // Once a redirect has been answered its query is already posted, so neither a cancel nor
        // the time limit posts a second outcome.
        if (!answered) post(std::string(), cancelled ? "cancelled" : "the sign-in timed out");
        for (const Ref<net::AsyncSocket>& connection : connections) connection->disconnect();
        if (listening) listening->disconnect();
        // Let the closes run before the sockets go.
        loop.runFor(0);
        // Releases the sockets on this thread; the sign-in may hold the listener itself for
        // longer.
        connections.clear();
        listening = nullptr;
    }
};

// An empty opener removes the installed one, after which start returns false.
void OAuthLoopbackSignIn::setPageOpener(PageOpener opener) {
    std::lock_guard<std::mutex> hold(g_pageOpenerLock);
    delete g_pageOpener;
    g_pageOpener = opener ? new PageOpener(std::move(opener)) : nullptr;
}

OAuthLoopbackSignIn::OAuthLoopbackSignIn(OAuthSignInSettings settings, Ref<OAuthTokenKeychain> store)
    : m_Settings(std::move(settings)), m_pStore(std::move(store)) {}

// Raising the flag is enough: the thread's own share keeps the listener alive until run notices
// it, and the weak owner no longer leads to a completion.
OAuthLoopbackSignIn::~OAuthLoopbackSignIn() {
    if (m_pListener) m_pListener->cancelled = true;
}

std::string OAuthLoopbackSignIn::codeChallengeForVerifier(const std::string& verifier) {
    const std::array<uint8_t, 32> digest = crypto::SHA256(verifier.data(), verifier.size());
    return base64URL(digest.data(), digest.size());
}

// Good for one sign-in: m_pListener is not reset once set, so a later call returns false. A
// failure before that point leaves it null.
bool OAuthLoopbackSignIn::start(Completion completion, double timeLimitSeconds) {
    if (m_pListener || !m_pStore) return false;
    m_sState = randomSignInText(24);
    // 32 random bytes: a verifier of 43 characters, as RFC 7636 asks at the least.
    m_sVerifier = randomSignInText(32);
    if (m_sState.empty() || m_sVerifier.empty()) return false;

    auto listener = std::make_shared<Listener>();
    listener->owner = WeakRef<OAuthLoopbackSignIn>(this);
    // The redirect address needs the port the system picks on the other thread, so start blocks
    // until the promise delivers it.
    std::promise<uint16_t> portPromise;
    std::future<uint16_t> port = portPromise.get_future();
    std::thread([listener, timeLimitSeconds, promise = std::move(portPromise)]() mutable {
        listener->listening = net::AsyncSocket::create(&listener->loop, listener.get());
        std::string error;
        if (!listener->listening->acceptOnAddress("127.0.0.1", 0, &error)) {
            promise.set_value(0);
            return;
        }
        promise.set_value(listener->listening->localPort());
        listener->run(timeLimitSeconds);
    }).detach();
    // Zero stands for both a failed listen and no answer within 10 seconds.
    const uint16_t listeningPort =
        port.wait_for(std::chrono::seconds(10)) == std::future_status::ready ? port.get() : 0;
    if (listeningPort == 0) {
        // After a time-out the thread may still get its port later; with the flag up, run leaves
        // its loop at the first test.
        listener->cancelled = true;
        listener->loop.stop();
        return false;
    }
    m_pListener = listener;
    m_Completion = std::move(completion);
    m_sRedirectURI = "http://127.0.0.1:" + std::to_string(listeningPort) + kCallbackPath;
    std::string page = m_Settings.authorizationURL;
    // An address with no query gets '?', so "/request" becomes "/request?response_type=code...";
    // one that already has a query is extended with '&'.
    page += page.find('?') == std::string::npos ? '?' : '&';
    page += "response_type=code&client_id=" + signInEncoded(m_Settings.clientId) +
            "&redirect_uri=" + signInEncoded(m_sRedirectURI) + "&state=" + signInEncoded(m_sState) +
            "&code_challenge=" + codeChallengeForVerifier(m_sVerifier) + "&code_challenge_method=S256";
    if (!m_Settings.scope.empty()) page += "&scope=" + signInEncoded(m_Settings.scope);
    m_sAuthorizationPage = page;

    // Copied under the lock and called outside it, so an opener may call setPageOpener without a
    // deadlock.
    PageOpener opener;
    {
        std::lock_guard<std::mutex> hold(g_pageOpenerLock);
        if (g_pageOpener) opener = *g_pageOpener;
    }
    if (!opener || !opener(m_sAuthorizationPage)) {
        // Dropped before cancel, because the listener still posts "cancelled" and the caller has
        // already been told by the false returned.
        m_Completion = nullptr;
        cancel();
        return false;
    }
    return true;
}

// The flag goes up before the loop is stopped, so that run finds it and posts "cancelled" instead
// of a time-out. The completion is not called from here; the news comes later through the main run
// loop.
void OAuthLoopbackSignIn::cancel() {
    if (!m_pListener) return;
    m_pListener->cancelled = true;
    m_pListener->loop.stop();
}

void OAuthLoopbackSignIn::redirectArrived(const std::string& query, const std::string& failure) {
    if (m_bFinished) return;
    if (!failure.empty()) {
        finish(failure);
        return;
    }
    const Ref<Dictionary> values = m_pStore->getDictionaryForResponseString(String::fromUTF8(query));
    const std::string state = signInText(values, u"state");
    // The state is compared before anything else in the query is used, so an error or a code
    // counts only when it comes with this sign-in's random text.
    if (state.empty() || state != m_sState) {
        finish("the sign-in answer did not belong to this sign-in");
        return;
    }
    const std::string refusal = signInText(values, u"error");
    if (!refusal.empty()) {
        finish("the service refused the sign-in: " + refusal);
        return;
    }
    const std::string code = signInText(values, u"code");
    if (code.empty()) {
        finish("the sign-in answer held no code");
        return;
    }
    exchangeCode(code);
}

// Repeats the redirect address given to the authorisation page and sends the verifier whose hash
// went there as the challenge, which lets the service tie the code to this sign-in.
void OAuthLoopbackSignIn::exchangeCode(const std::string& code) {
    Ref<HTTPClient> client = make<HTTPClient>(m_Settings.tokenURL);
    CloudApplyTestTrust(*client);
    m_pExchangeClient = client;
    HTTPRequest request;
    request.method = "POST";
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}, {"Accept", "application/json"}};
    std::string body =
        "grant_type=authorization_code&code=" + signInEncoded(code) + "&redirect_uri=" + signInEncoded(m_sRedirectURI) +
        "&client_id=" + signInEncoded(m_Settings.clientId) + "&code_verifier=" + signInEncoded(m_sVerifier);
    if (!m_Settings.clientSecret.empty()) body += "&client_secret=" + signInEncoded(m_Settings.clientSecret);
    request.body.assign(body.begin(), body.end());
    request.timeout = 60;
    // The callbacks hold the sign-in weakly: if it is released during the exchange, the answer is
    // dropped and no tokens are saved.
    WeakRef<OAuthLoopbackSignIn> self(this);
    client->send(
        std::move(request),
        [self](const HTTPResponse& response) {
            Ref<OAuthLoopbackSignIn> signIn = self.lock();
            if (!signIn) return;
            Ref<Object> answer = response.JSONObject();
            Ref<Dictionary> values = Ref<Dictionary>(cast<Dictionary>(answer.get()));
            // An answer that is not a JSON dictionary is read again as form-encoded text. Success
            // rests on finding token data in the values, not on the HTTP status.
            if (!values) {
                const std::string text(response.body.begin(), response.body.end());
                values = signIn->m_pStore->getDictionaryForResponseString(String::fromUTF8(text));
            }
            Ref<CloudOAuthData> data = OAuthTokenKeychain::dataFromValues(values);
            if (!data) {
                signIn->finish("the service's token answer held no access token");
                return;
            }
            // Saved before finish, so the completion runs with the store already written to.
            signIn->m_pStore->saveAuthentication(String::fromUTF8(signIn->m_Settings.itemName), data);
            signIn->finish(std::string());
        },
        [self](const HTTPError& error) {
            if (Ref<OAuthLoopbackSignIn> signIn = self.lock())
                signIn->finish("the service did not exchange the sign-in code: " + error.message);
        });
}

// Each outcome ends here, and m_bFinished lets the first one through. It is set before the
// completion runs, so a "cancelled" posted by the cancel below is ignored by redirectArrived.
void OAuthLoopbackSignIn::finish(const std::string& error) {
    if (m_bFinished) return;
    m_bFinished = true;
    cancel();
    if (Completion completion = std::move(m_Completion)) completion(error);
}

}  // namespace tsr
