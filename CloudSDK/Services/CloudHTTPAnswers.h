#pragma once
// What the REST adapters share about their HTTP answers: the certificate tests trust for their
// loopback servers, JSON answers read within bounds, a body read back from its spill file, and the
// adapters' numeric codes for the HTTP layer's failures.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/foundation/Data.h"
#include "platform/foundation/Object.h"
#include "platform/net/HTTPClient.h"

namespace tsr {

// Tests trust their loopback server's certificate through this; empty is the system's store.
// Clients made while it is set pin it.
void CloudSetTrustedCertificateFileForTesting(std::string path);
std::string CloudTrustedCertificateFileForTesting();
// Pins the test certificate on the client when one is set.
void CloudApplyTestTrust(HTTPClient& client);

// Codes for failures that carry no HTTP status; a refusal by the server is its status.
enum CloudHTTPFailureCode : int32_t {
    kCloudHTTPTransport = -1,
    kCloudHTTPCancelled = -2,
    kCloudHTTPTimedOut = -3,
    kCloudHTTPUntrustedServer = -4,
    kCloudHTTPTooManyRedirects = -5,
    kCloudHTTPHeaderTooLarge = -6,
    kCloudHTTPFile = -7,
    kCloudHTTPBadAnswer = -8,  // not JSON, too large, too deep, or not of the expected kind
};
int32_t CloudHTTPErrorCode(const HTTPError& error);

// The JSON value of an answer, or null with the reason when it is longer than maximumBytes, nests
// deeper than maximumDepth or is not JSON. The reader keeps the depth bound as it goes, so a
// hostile answer cannot make it nest deeply.
Ref<Object> CloudParseJSONAnswer(const uint8_t* bytes, size_t length, size_t maximumBytes, size_t maximumDepth,
                                 std::string* why);

// The body of a response, read back (and removed) from its spill file when it went over the
// memory cap; null when that file cannot be read.
Ref<Data> CloudResponseBodyData(const HTTPResponse& response);
// The same, taking the body out of the response rather than copying it (a download's bytes).
Ref<Data> CloudTakeResponseBodyData(HTTPResponse& response);

}  // namespace tsr
