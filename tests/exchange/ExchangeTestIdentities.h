#pragma once
// Identities for the exchange's tests: made in-process (fast, no tools needed), or by the partner
// script with the openssl command line, so that what we write is read by another implementation.
#include <gtest/gtest.h>

#include <string>

#include "platform/crypto/SelfSignedIdentity.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr::testing {

struct ExchangeIdentity {
    Ref<Data> pkcs12;
    Ref<Data> certificate;
    Ref<String> passphrase;
};

// validDays below zero gives a certificate that has already expired.
inline ExchangeIdentity MakeExchangeIdentity(const char* name, int validDays = 30, int bits = 2048) {
    crypto::SelfSignedIdentityFiles files;
    std::string error;
    const std::string passphrase = std::string("pass-") + name;
    EXPECT_TRUE(crypto::makeSelfSignedIdentity(name, bits, validDays, passphrase, &files, &error)) << error;
    return {Data::create(files.pkcs12), Data::create(files.certificateDER), String::fromUTF8(passphrase)};
}

inline std::string PartnerScript() { return FixturePath("exchange/secure/partner.sh"); }

inline std::string ShellQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The partner's files made with openssl in the folder; false (the test skips) without the tools.
inline bool MakePartnerIdentity(const std::string& folder) {
    const ToolRun run = RunShell(ShellQuoted(PartnerScript()) + " identity " + ShellQuoted(folder));
    EXPECT_TRUE(run.status == 0 || run.status == kToolMissing) << run.output;
    return run.status == 0;
}

}  // namespace tsr::testing
