/*
 * Keeps two tables in one process-wide object behind one mutex: nonces by their text, and failed
 * sign-ins by client address. A nonce is issued, may be looked up without being spent, and is then
 * used, which is where expiry and replay are decided. For an address, the caller first reserves a
 * check, goes on only when the answer is 0, and reports the result afterwards, which clears or
 * lengthens the wait. Times are read from one replaceable clock while the mutex is held.
 */
#include "webdav/WebDAVSignInRecords.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "platform/crypto/Crypto.h"

namespace tsr {

namespace {

struct WebDAVNonceRecord {
    // Set at issue and not renewed by use, so the lifetime runs from here however often the nonce
    // is answered.
    WebDAVSignInClock::time_point issued;
    // The highest count taken; none before the first answer.
    std::optional<uint64_t> highestCount;
    bool usedWithoutCount = false;
};

struct WebDAVAddressRecord {
    uint32_t failures = 0;
    // A check is refused before this time, but only once failures has reached
    // kWebDAVFreeSignInFailures.
    WebDAVSignInClock::time_point nextCheck;
    // Moved on by refused attempts as well as by failures; it serves only to pick which address a
    // full table drops.
    WebDAVSignInClock::time_point lastSeen;
};

struct WebDAVSignInRecords {
    // Guards the fields below; the functions here take it before touching them and hold it until
    // they return.
    std::mutex lock;
    std::function<WebDAVSignInClock::time_point()> clock;
    std::unordered_map<std::u16string, WebDAVNonceRecord> nonces;
    std::unordered_map<std::string, WebDAVAddressRecord> addresses;
};

// Created on first use and never destroyed, so a thread still running while the process exits can
// go on using it.
WebDAVSignInRecords& signInRecords() {
    static WebDAVSignInRecords* const records = new WebDAVSignInRecords();
    return *records;
}

WebDAVSignInClock::duration signInSeconds(double seconds) {
    return std::chrono::duration_cast<WebDAVSignInClock::duration>(std::chrono::duration<double>(seconds));
}

// The caller must hold the lock. An installed clock runs under it, so it must not call back into a
// function that locks the records: one thread cannot take a std::mutex twice.
WebDAVSignInClock::time_point signInNowLocked(const WebDAVSignInRecords& records) {
    return records.clock ? records.clock() : WebDAVSignInClock::now();
}

// The end of the lifetime is excluded: at 299 seconds the nonce is live, at exactly 300 it has
// expired.
bool nonceExpired(const WebDAVNonceRecord& record, WebDAVSignInClock::time_point now) {
    return now - record.issued >= signInSeconds(kWebDAVNonceLifetimeSeconds);
}

}  // namespace

void SetWebDAVSignInClock(std::function<WebDAVSignInClock::time_point()> clock) {
    WebDAVSignInRecords& records = signInRecords();
    std::lock_guard<std::mutex> guard(records.lock);
    records.clock = std::move(clock);
}

WebDAVSignInClock::time_point WebDAVSignInNow() {
    WebDAVSignInRecords& records = signInRecords();
    std::lock_guard<std::mutex> guard(records.lock);
    return signInNowLocked(records);
}

Ref<String> IssueWebDAVNonce() {
    uint8_t bytes[16] = {};
    // Without a random source a nonce could be guessed, and an answer to it prepared: none is
    // handed out, and no answer to an empty nonce is ever taken.
    if (!crypto::RandomBytes(bytes, sizeof bytes)) return String::create(std::u16string_view());
    static constexpr char16_t kHex[] = u"0123456789abcdef";
    std::u16string text;
    // Two digits a byte, high half first: 0xa7 gives "a7", and 16 bytes give 32 characters.
    for (const uint8_t b : bytes) {
        text.push_back(kHex[b >> 4]);
        text.push_back(kHex[b & 15]);
    }
    WebDAVSignInRecords& records = signInRecords();
    std::lock_guard<std::mutex> guard(records.lock);
    const WebDAVSignInClock::time_point now = signInNowLocked(records);
    // Below the limit no sweep is made, so an expired nonce can still be in the table and readers
    // must test its age themselves.
    if (records.nonces.size() >= kWebDAVMaxNonces) {
        std::erase_if(records.nonces, [now](const auto& entry) { return nonceExpired(entry.second, now); });
        // Still full: the oldest goes; its client is told it is stale and asks again.
        while (records.nonces.size() >= kWebDAVMaxNonces) {
            const auto oldest =
                std::min_element(records.nonces.begin(), records.nonces.end(),
                                 [](const auto& a, const auto& b) { return a.second.issued < b.second.issued; });
            records.nonces.erase(oldest);
        }
    }
    records.nonces[text] = WebDAVNonceRecord{now, std::nullopt, false};
    return String::create(std::move(text));
}

bool IsLiveWebDAVNonce(std::u16string_view nonce) {
    WebDAVSignInRecords& records = signInRecords();
    std::lock_guard<std::mutex> guard(records.lock);
    const auto found = records.nonces.find(std::u16string(nonce));
    // Only looks: the nonce is neither spent nor, if expired, removed.
    return found != records.nonces.end() && !nonceExpired(found->second, signInNowLocked(records));
}

// Counts may skip but not repeat or fall: after 1 and 3 are accepted, 2 or 3 is Replayed. The
// first accepted answer also fixes the manner of use, since counted and uncounted answers shut
// each other out. Lookup, test and update share one hold of the lock, so of two equal answers
// arriving together only one is accepted.
WebDAVNonceUse UseWebDAVNonce(std::u16string_view nonce, std::optional<uint64_t> count) {
    WebDAVSignInRecords& records = signInRecords();
    std::lock_guard<std::mutex> guard(records.lock);
    const auto found = records.nonces.find(std::u16string(nonce));
    if (found == records.nonces.end()) return WebDAVNonceUse::Stale;
    WebDAVNonceRecord& record = found->second;
    if (nonceExpired(record, signInNowLocked(records))) {
        // record refers into the entry erased here and must not be used after this.
        records.nonces.erase(found);
        return WebDAVNonceUse::Stale;
    }
    if (!count) {
        // Without a count nothing tells a replay from a new answer.
        if (record.usedWithoutCount || record.highestCount) return WebDAVNonceUse::Replayed;
        record.usedWithoutCount = true;
        return WebDAVNonceUse::Accepted;
    }
    if (record.usedWithoutCount || (record.highestCount && *count <= *record.highestCount))
        return WebDAVNonceUse::Replayed;
    record.highestCount = *count;
    return WebDAVNonceUse::Accepted;
}

// With the header's limits, 2 failures give 0, 3 give 1 second, 4 give 2, 7 give 16, and 8 would
// give 32 but are held to 30.
double WebDAVSignInWaitAfterFailures(uint32_t failures) {
    if (failures < kWebDAVFreeSignInFailures) return 0;
    // The test above keeps this unsigned subtraction from wrapping.
    const double doublings = std::min<double>(failures - kWebDAVFreeSignInFailures, 32);
    return std::min(kWebDAVFirstSignInWaitSeconds * std::exp2(doublings), kWebDAVMaxSignInWaitSeconds);
}

double ReserveWebDAVSignInCheck(const std::string& address) {
    WebDAVSignInRecords& records = signInRecords();
    std::lock_guard<std::mutex> guard(records.lock);
    const auto found = records.addresses.find(address);
    // No record is made here; only a failure adds an address to the table.
    if (found == records.addresses.end()) return 0;
    WebDAVAddressRecord& record = found->second;
    const WebDAVSignInClock::time_point now = signInNowLocked(records);
    record.lastSeen = now;
    if (record.failures < kWebDAVFreeSignInFailures) return 0;
    if (now < record.nextCheck) return std::chrono::duration<double>(record.nextCheck - now).count();
    // This check holds the turn: another answer from the address waits behind it.
    record.nextCheck = now + signInSeconds(WebDAVSignInWaitAfterFailures(record.failures));
    return 0;
}

void NoteWebDAVSignInResult(const std::string& address, bool passed) {
    WebDAVSignInRecords& records = signInRecords();
    std::lock_guard<std::mutex> guard(records.lock);
    if (passed) {
        records.addresses.erase(address);
        return;
    }
    const WebDAVSignInClock::time_point now = signInNowLocked(records);
    auto found = records.addresses.find(address);
    if (found == records.addresses.end()) {
        if (records.addresses.size() >= kWebDAVMaxSignInAddresses) {
            // The address seen longest ago makes room; it has stopped trying, or tries slowly.
            const auto oldest =
                std::min_element(records.addresses.begin(), records.addresses.end(),
                                 [](const auto& a, const auto& b) { return a.second.lastSeen < b.second.lastSeen; });
            records.addresses.erase(oldest);
        }
        // Starts at zero because the failure itself is counted below, as for a known address.
        found = records.addresses.emplace(address, WebDAVAddressRecord{0, now, now}).first;
    }
    WebDAVAddressRecord& record = found->second;
    // Stops one short of the largest value, so the addition cannot wrap to 0 and lift the wait.
    record.failures = std::min<uint32_t>(record.failures + 1, UINT32_MAX - 1);
    record.lastSeen = now;
    // The later time wins, so a failure never shortens a turn already reserved. A check reserved
    // at 10 s with 3 failures sets 11 s; its failure at 10.5 s is the fourth and moves that to
    // 12.5 s.
    record.nextCheck = std::max(record.nextCheck, now + signInSeconds(WebDAVSignInWaitAfterFailures(record.failures)));
}

// The installed clock stays in place; only the two tables are emptied.
void ForgetWebDAVSignInRecords() {
    WebDAVSignInRecords& records = signInRecords();
    std::lock_guard<std::mutex> guard(records.lock);
    records.nonces.clear();
    records.addresses.clear();
}

}  // namespace tsr
