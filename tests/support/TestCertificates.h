#pragma once
// Certificates a test makes with the openssl program, in its own temporary folder: an authority of
// its own and server certificates for chosen host names signed by it, so that a client can be
// made to trust the authority and a server can present the names of a real service. P-256 keys
// keep the making quick. Nothing made here is kept past the test.
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr::testing {

// <name>.pem and <name>.key in the folder.
struct TestCertificateFiles {
    std::string certificate;
    std::string key;
    bool made = false;
};

inline TestCertificateFiles MakeTestAuthority(const TemporaryFolder& folder, const std::string& name) {
    TestCertificateFiles files{folder.native(name + ".pem"), folder.native(name + ".key")};
    const ToolRun run = RunShell(
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj '/CN=" + name +
        "' -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign -keyout '" +
        files.key + "' -out '" + files.certificate + "' 2>&1");
    files.made = run.status == 0;
    return files;
}

// A server certificate for the DNS names, signed by the authority.
inline TestCertificateFiles MakeTestServerCertificate(const TemporaryFolder& folder, const std::string& name,
                                                      const TestCertificateFiles& authority,
                                                      const std::vector<std::string>& hostNames) {
    TestCertificateFiles files{folder.native(name + ".pem"), folder.native(name + ".key")};
    std::string names;
    for (const std::string& host : hostNames) names += (names.empty() ? "DNS:" : ",DNS:") + host;
    folder.write(name + ".ext", "subjectAltName=" + names + "\nbasicConstraints=CA:FALSE\n");
    const ToolRun run = RunShell(
        "openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj '/CN=" + hostNames.front() +
        "' -keyout '" + files.key + "' -out '" + folder.native(name + ".csr") + "' 2>&1 && openssl x509 -req -in '" +
        folder.native(name + ".csr") + "' -CA '" + authority.certificate + "' -CAkey '" + authority.key +
        "' -days 2 -extfile '" + folder.native(name + ".ext") + "' -out '" + files.certificate + "' 2>&1");
    files.made = run.status == 0;
    return files;
}

// The SHA-256 fingerprint of a PEM certificate's DER form, as bytes; empty when it cannot be read.
inline std::vector<uint8_t> TestCertificateSHA256(const std::string& certificate) {
    const ToolRun run = RunShell("openssl x509 -in '" + certificate + "' -noout -fingerprint -sha256");
    std::vector<uint8_t> bytes;
    const size_t equals = run.output.find('=');
    if (run.status != 0 || equals == std::string::npos) return bytes;
    for (size_t i = equals + 1; i + 1 < run.output.size(); ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(run.output[i]))) continue;
        bytes.push_back(static_cast<uint8_t>(std::stoi(run.output.substr(i, 2), nullptr, 16)));
        ++i;
    }
    return bytes;
}

}  // namespace tsr::testing
