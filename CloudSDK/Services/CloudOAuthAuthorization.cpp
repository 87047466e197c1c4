#include "CloudSDK/Services/CloudOAuthAuthorization.h"

#include <utility>

#include "CloudSDK/Services/CloudHTTPAnswers.h"
#include "platform/foundation/Dictionary.h"

namespace tsr {

namespace {

std::string oauthAuthorizationText(const String* text) { return text ? text->toUTF8() : std::string(); }

std::string oauthAuthorizationForm(const std::string& text) {
    return CloudFormEncodeValue(String::fromUTF8(text))->toUTF8();
}

}  // namespace

bool CloudOAuthAuthorization::canAuthorize() {
    const Ref<String> access = accessToken();
    const Ref<String> refresh = refreshToken();
    return (access && access->length() > 0) || (refresh && refresh->length() > 0);
}

void CloudOAuthAuthorization::authorizeRequest(std::function<void(bool)> done) {
    if (!canAuthorize()) {
        m_LastFailure = 401;
        done(false);
        return;
    }
    if (!m_pRefreshClient && !shouldRefreshAccessToken()) {
        done(true);
        return;
    }
    m_Waiters.push_back(std::move(done));
    if (m_pRefreshClient) return;  // the refresh under way answers this one too
    const std::string previous = oauthAuthorizationText(refreshToken().get());
    m_pRefreshClient = make<HTTPClient>(m_sTokenURL);
    CloudApplyTestTrust(*m_pRefreshClient);
    HTTPRequest request;
    request.method = "POST";
    request.timeout = kRefreshTimeout;
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"},
                       {"Accept", "application/json"},
                       {"Cache-Control", "no-cache"}};
    std::string body = "grant_type=refresh_token&refresh_token=" + oauthAuthorizationForm(previous) +
                       "&client_id=" + oauthAuthorizationForm(m_sClientId);
    if (!m_sClientSecret.empty()) body += "&client_secret=" + oauthAuthorizationForm(m_sClientSecret);
    request.body.assign(body.begin(), body.end());
    Ref<CloudOAuthAuthorization> self(this);
    m_pRefreshClient->send(
        std::move(request),
        [self, previous](const HTTPResponse& response) {
            std::string why;
            Ref<Object> answer = CloudParseJSONAnswer(response.body.data(), response.body.size(), 64 * 1024, 8, &why);
            Ref<Dictionary> values = Ref<Dictionary>(cast<Dictionary>(answer.get()));
            if (!values) {
                const std::string text(response.body.begin(), response.body.end());
                values = self->getDictionaryForResponseString(String::fromUTF8(text));
            }
            Ref<CloudOAuthData> data = OAuthTokenKeychain::dataFromValues(values.get());
            if (!data) {
                self->m_LastFailure = 401;
                self->refreshFinished(false);
                return;
            }
            // A refresh answer may leave the refresh token out: the one held stays good.
            if (!data->m_psRefreshToken || data->m_psRefreshToken->length() == 0)
                data->m_psRefreshToken = String::fromUTF8(previous);
            if (oauthAuthorizationText(data->m_psRefreshToken.get()) != previous) {
                self->saveAuthentication(String::fromUTF8(self->m_sItemName).get(), data.get());
            } else {
                self->setAuth(data.get());
                self->updateExpirationDate();
            }
            self->refreshFinished(true);
        },
        [self](const HTTPError& error) {
            // A renewal the token address refused is a refused token; one that never got an
            // answer, or got a failure of the server's own, says nothing of the token.
            const int32_t code = CloudHTTPErrorCode(error);
            self->m_LastFailure = code == 400 || code == 401 || code == 403 ? 401 : code;
            self->refreshFinished(false);
        });
}

void CloudOAuthAuthorization::refreshFinished(bool succeeded) {
    m_pRefreshClient = nullptr;
    std::vector<std::function<void(bool)>> waiters = std::move(m_Waiters);
    m_Waiters.clear();
    for (const auto& waiter : waiters) waiter(succeeded);
}

}  // namespace tsr
