#include "CloudSDK/Services/ShareFile/ShareFileClient.h"

#include <unistd.h>
#include <utility>

#include "CloudSDK/Services/CloudHTTPAnswers.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Encodings.h"
#include "platform/net/JSONSerialization.h"

namespace tsr {

namespace {

const char kShareFileFormType[] = "application/x-www-form-urlencoded;charset=UTF-8";

// The GET of an operation or a download, with the header fields every such request sends.
HTTPRequest shareFileGetRequest(const std::string& path) {
    HTTPRequest request;
    request.path = path;
    request.headers = {{"Content-Type", kShareFileFormType}, {"Connection", "Keep-Alive"}};
    return request;
}

ShareFileDelegate* shareFileDelegateOf(Object* callback) { return dynamic_cast<ShareFileDelegate*>(callback); }

Ref<Dictionary> shareFileAnswerOf(const HTTPResponse& response, std::string* why) {
    if (!response.bodyFile.empty()) {
        ::unlink(response.bodyFile.c_str());
        *why = "the answer is too large";
        return nullptr;
    }
    return ShareFileParseAnswer(response.body.data(), response.body.size(), why);
}

}  // namespace

ShareFileError::ShareFileError(int32_t code, const std::string& message) : m_iCode(code) {
    Ref<MutableDictionary> info = MutableDictionary::create();
    info->setObjectForKey(String::fromUTF8(message), String::fromUTF8("errorMessage"));
    m_pUserInfo = info;
}

Ref<ShareFileError> ShareFileError::fromHTTPError(const HTTPError& error) {
    const int32_t code = CloudHTTPErrorCode(error);
    // A refusal carries the service's own reason, which is what the user should read.
    std::string message = error.message;
    if (error.kind == HTTPError::Kind::Status && error.response.bodyFile.empty()) {
        std::string why;
        const Ref<Dictionary> answer =
            ShareFileParseAnswer(error.response.body.data(), error.response.body.size(), &why);
        auto* reason = answer ? cast<String>(answer->objectForKey(String::fromUTF8("errorMessage").get())) : nullptr;
        if (reason && reason->length() > 0) message = reason->toUTF8();
    }
    return make<ShareFileError>(code, message);
}

std::string ShareFileError::errorMessage() const {
    auto* message = cast<String>(m_pUserInfo->objectForKey(String::fromUTF8("errorMessage").get()));
    return message ? message->toUTF8() : std::string();
}

Ref<Dictionary> ShareFileParseAnswer(const uint8_t* bytes, size_t length, std::string* why) {
    Ref<Object> parsed =
        CloudParseJSONAnswer(bytes, length, kShareFileMaximumAnswerBytes, kShareFileMaximumAnswerDepth, why);
    if (!parsed) return nullptr;
    Ref<Dictionary> answer = cast<Dictionary>(parsed.get());
    if (!answer) *why = "the answer is not a JSON object";
    return answer;
}

ShareFileClient::ShareFileClient(std::string baseURL, std::string domain, std::string subdomain)
    : HTTPClient(std::move(baseURL)), m_pURLs(std::move(domain), std::move(subdomain)) {
    CloudApplyTestTrust(*this);
}

Ref<ShareFileClient> ShareFileClient::initWithBaseURLAndDomains(const std::string& baseURL, const std::string& domain,
                                                                const std::string& subdomain) {
    return make<ShareFileClient>(baseURL, domain, subdomain);
}

void ShareFileClient::setTrustedCertificateFileForTesting(std::string path) {
    CloudSetTrustedCertificateFileForTesting(std::move(path));
}

void ShareFileClient::doAuthentication(const std::string& userName, const std::string& password,
                                       const std::string& domain, const std::string& subdomain, Object* callback) {
    m_pDelegate = callback;
    HTTPRequest request;
    request.method = "POST";
    request.path = ShareFileAuthenticationURL(domain, subdomain);
    request.headers = {{"password", password},
                       {"username", userName},
                       {"Content-Type", kShareFileFormType},
                       {"Connection", "Keep-Alive"}};
    Ref<ShareFileClient> self(this);
    Ref<Object> target(callback);
    send(
        std::move(request),
        [self, target](const HTTPResponse& response) {
            std::string why;
            Ref<Dictionary> answer = shareFileAnswerOf(response, &why);
            ShareFileDelegate* delegate = shareFileDelegateOf(target.get());
            if (!answer) {
                self->m_pURLs.setAuthId({});
                if (delegate)
                    delegate->authenticationFailed(make<ShareFileError>(ShareFileError::kBadAnswer, why), nullptr);
                return;
            }
            // A "value" that is not text leaves the client without an auth id, as an absent one does.
            auto* value = cast<String>(answer->objectForKey(String::fromUTF8("value").get()));
            self->m_pURLs.setAuthId(value ? value->toUTF8() : std::string());
            if (delegate) delegate->authenticationSucceeded(answer.get());
        },
        [self, target](const HTTPError& error) {
            self->m_pURLs.setAuthId({});
            if (ShareFileDelegate* delegate = shareFileDelegateOf(target.get()))
                delegate->authenticationFailed(ShareFileError::fromHTTPError(error), nullptr);
        });
}

std::shared_ptr<HTTPTask> ShareFileClient::sendOperation(HTTPRequest request, Object* callback, Object* state,
                                                         Answer kind) {
    Ref<ShareFileClient> self(this);
    Ref<Object> target(callback);
    Ref<Object> held(state);
    return send(
        std::move(request),
        [self, target, held, kind](HTTPResponse& response) {
            (void)self;
            ShareFileDelegate* delegate = shareFileDelegateOf(target.get());
            if (!delegate) return;
            if (kind == Answer::File) {
                delegate->operationSucceeded(held.get(), nullptr);
                return;
            }
            if (kind == Answer::Data) {
                // The body is the answer's alone: taken, not copied (a megabyte a file).
                Ref<Data> body = CloudTakeResponseBodyData(response);
                if (!body) {
                    delegate->operationFailed(
                        make<ShareFileError>(ShareFileError::kFile, "the download could not be read back"), held.get());
                    return;
                }
                delegate->fileDownloadOperationProgressed(held.get(), body.get());
                delegate->operationSucceeded(held.get(), nullptr);
                return;
            }
            std::string why;
            Ref<Dictionary> answer = shareFileAnswerOf(response, &why);
            if (!answer) {
                delegate->operationFailed(make<ShareFileError>(ShareFileError::kBadAnswer, why), held.get());
                return;
            }
            delegate->operationSucceeded(held.get(), answer.get());
        },
        [self, target, held](const HTTPError& error) {
            (void)self;
            if (ShareFileDelegate* delegate = shareFileDelegateOf(target.get()))
                delegate->operationFailed(ShareFileError::fromHTTPError(error), held.get());
        });
}

std::shared_ptr<HTTPTask> ShareFileClient::getWithPath(const std::string& path, Object* callback, Object* state,
                                                       bool isData) {
    return sendOperation(shareFileGetRequest(path), callback, state, isData ? Answer::Data : Answer::JSON);
}

std::shared_ptr<HTTPTask> ShareFileClient::downloadFromPath(const std::string& path, Object* callback, Object* state) {
    return getWithPath(path, callback, state, true);
}

std::shared_ptr<HTTPTask> ShareFileClient::downloadFromPath(const std::string& path, Object* callback, Object* state,
                                                            const std::string& toFile) {
    HTTPRequest request = shareFileGetRequest(path);
    request.downloadFile = toFile;
    return sendOperation(std::move(request), callback, state, Answer::File);
}

std::shared_ptr<HTTPTask> ShareFileClient::uploadToPath(const std::string& uploadURL, const std::string& fileName,
                                                        const Data* data, Object* callback, Object* state) {
    HTTPRequest request;
    request.method = "POST";
    const Ref<String> encoded = CloudRirizoReruzu::URIEncode(String::fromUTF8(fileName).get());
    request.path = uploadURL + "&raw=1&filename=" + encoded->toUTF8() + "&fmt=json";
    if (data) request.body.assign(data->bytes(), data->bytes() + data->length());
    request.headers = {{"Content-Type", "application/octet-stream"},
                       {"Content-Length", std::to_string(request.body.size())}};
    // Upload results go to the callback object of the sign-in; one given here serves only a client
    // that has not signed in, so that its results are not dropped.
    Ref<Object> signedIn = m_pDelegate.lock();
    return sendOperation(std::move(request), signedIn ? signedIn.get() : callback, state, Answer::JSON);
}

}  // namespace tsr
