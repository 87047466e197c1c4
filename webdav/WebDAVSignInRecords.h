#pragma once
// What the local-network server remembers of Digest sign-ins beyond one request: the nonces it
// has handed out, each with the time it was made and the highest count a client has answered it
// with, and the failed sign-ins of each client address, which make that address wait longer and
// longer before its next answer is checked. Shared by every connection of the process, and
// bounded: the oldest entries make room for new ones.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/String.h"

namespace tsr {

using WebDAVSignInClock = std::chrono::steady_clock;

// A nonce answers for this long after it was made; then the client is told it is stale.
inline constexpr double kWebDAVNonceLifetimeSeconds = 300.0;
inline constexpr size_t kWebDAVMaxNonces = 4096;
// Failures from one address that are answered at once; after them each check waits, first
// kWebDAVFirstSignInWaitSeconds, twice as long after each further failure, at most
// kWebDAVMaxSignInWaitSeconds.
inline constexpr uint32_t kWebDAVFreeSignInFailures = 3;
inline constexpr double kWebDAVFirstSignInWaitSeconds = 1.0;
inline constexpr double kWebDAVMaxSignInWaitSeconds = 30.0;
inline constexpr size_t kWebDAVMaxSignInAddresses = 4096;

// The clock the records read: a test sets its own; an empty one puts the steady clock back.
void SetWebDAVSignInClock(std::function<WebDAVSignInClock::time_point()> clock);
WebDAVSignInClock::time_point WebDAVSignInNow();

// A new nonce: 128 random bits in hexadecimal, remembered from now on.
Ref<String> IssueWebDAVNonce();
// Whether the nonce was issued and has not expired.
bool IsLiveWebDAVNonce(std::u16string_view nonce);

enum class WebDAVNonceUse {
    Accepted,
    // Not issued here (another run's, or forgotten) or expired: the client may ask again.
    Stale,
    // A count not above the highest already taken, or a second use without a count.
    Replayed,
};
// Takes one answer to the nonce: with a count (quality of protection given) it must exceed every
// count taken before; without one the nonce answers once.
WebDAVNonceUse UseWebDAVNonce(std::u16string_view nonce, std::optional<uint64_t> count);

// Seconds the address must still wait before an answer of its is checked; 0 when it may be
// checked now, and the check then holds the address's next turn, so that answers sent on many
// connections at once wait one behind the other.
double ReserveWebDAVSignInCheck(const std::string& address);
// A checked answer: a pass forgets the address's failures, a failure counts.
void NoteWebDAVSignInResult(const std::string& address, bool passed);
// How long the address's next answer will wait after one more failure, for what is reported.
double WebDAVSignInWaitAfterFailures(uint32_t failures);

// Tests: everything forgotten.
void ForgetWebDAVSignInRecords();

}  // namespace tsr
