// The secure exchange's cryptography on a 20 MB payload against the openssl command line doing
// the same steps on the same bytes (AES-256-CBC, the key wrapped with PKCS #1 v1.5, SHA-1 and an
// RSA SHA-1 signature over digest and wrapped key; then the signature verified, the key unwrapped,
// the document decrypted and its digest checked), and the query codec on 10 MB of text against
// Python's urllib.parse.quote and unquote. Processor time (user + system) of the process trees:
// ours is this process's own, the peers' is their children's, shell and interpreter included.
//
//   bench_exchange_crypto_bench [rounds]        both comparisons, the median of the rounds
//   bench_exchange_crypto_bench growth BYTES    the codec alone once, for callgrind:
//     valgrind --tool=callgrind --toggle-collect='tsr::NSURL::url*' bench_exchange_crypto_bench growth 5000000
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/ProcessCpuTime.h"
#include "exchange/PayloadCrypto.h"
#include "exchange/URLQuery.h"
#include "platform/crypto/SelfSignedIdentity.h"

namespace {

using namespace tsr;

using bench::cpuSeconds;
using bench::median;
using bench::shellCpuSeconds;

void writeBenchFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) std::exit(1);
    std::fclose(file);
}

struct BenchIdentity {
    Ref<Data> pkcs12, certificate;
    Ref<String> passphrase;
};

BenchIdentity makeBenchIdentity(const std::string& folder, const std::string& name) {
    crypto::SelfSignedIdentityFiles files;
    std::string error;
    if (!crypto::makeSelfSignedIdentity(name, 2048, 30, "bench-pass", &files, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
    writeBenchFile(folder + "/" + name + ".p12", files.pkcs12);
    writeBenchFile(folder + "/" + name + ".der", files.certificateDER);
    // The command line's keys as PEM, made once and not timed.
    const std::string base = folder + "/" + name;
    shellCpuSeconds("openssl pkcs12 -in '" + base + ".p12' -passin pass:bench-pass -nodes -nocerts -out '" + base +
                    ".key.pem' 2>/dev/null && openssl x509 -inform DER -in '" + base + ".der' -out '" + base +
                    ".cert.pem' && openssl x509 -in '" + base + ".cert.pem' -pubkey -noout > '" + base + ".pub.pem'");
    return {Data::create(files.pkcs12), Data::create(files.certificateDER), String::literal(u"bench-pass")};
}

// Sender and receiver steps, as a send and its receipt make them.
double ourExchangeSeconds(const Data* document, const BenchIdentity& sender, const BenchIdentity& receiver) {
    const double before = cpuSeconds(RUSAGE_SELF);
    Ref<MutableData> key = NSData::randomKey();
    Ref<MutableData> iv = NSData::randomIV();
    Ref<Data> encrypted = NSData::encryptWithSymmetricKey(document, key.get(), iv.get());
    Ref<Data> digest = NSData::getSHA1(document);
    Ref<Data> wrapped = NSData::encryptWithCertificate(key.get(), receiver.certificate.get());
    Ref<MutableData> signedBytes = MutableData::create(digest->vector());
    signedBytes->appendData(wrapped.get());
    Ref<Data> signature = NSData::signWithCertificate(signedBytes.get(), sender.pkcs12.get(), sender.passphrase.get());

    const bool verified = NSData::verifySignature(signedBytes.get(), signature.get(), sender.certificate.get());
    Ref<Data> unwrapped =
        NSData::decryptWithCertificate(wrapped.get(), receiver.pkcs12.get(), receiver.passphrase.get());
    Ref<MutableData> opened = NSData::decryptWithSymmetricKey(encrypted.get(), unwrapped.get(), iv.get());
    const bool whole = opened && NSData::getSHA1(opened.get())->isEqual(digest.get());
    const double seconds = cpuSeconds(RUSAGE_SELF) - before;
    if (!verified || !whole) {
        std::fprintf(stderr, "our exchange failed\n");
        std::exit(1);
    }
    return seconds;
}

std::string opensslExchangeScript(const std::string& folder) {
    const std::string f = "'" + folder + "'";
    return "cd " + f +
           " && openssl rand 32 > key.bin && openssl rand 16 > iv.bin"
           " && K=$(od -An -v -tx1 key.bin | tr -d ' \\n') && V=$(od -An -v -tx1 iv.bin | tr -d ' \\n')"
           " && openssl enc -aes-256-cbc -K $K -iv $V -in document.bin -out encrypted.bin"
           " && openssl dgst -sha1 -binary document.bin > sha1.bin"
           " && openssl pkeyutl -encrypt -pubin -inkey receiver.pub.pem -pkeyopt rsa_padding_mode:pkcs1"
           " -in key.bin -out wrapped.bin"
           " && cat sha1.bin wrapped.bin > signed.bin"
           " && openssl dgst -sha1 -sign sender.key.pem -out signature.bin signed.bin"
           " && openssl dgst -sha1 -verify sender.pub.pem -signature signature.bin signed.bin > /dev/null"
           " && openssl pkeyutl -decrypt -inkey receiver.key.pem -pkeyopt rsa_padding_mode:pkcs1"
           " -in wrapped.bin -out unwrapped.bin"
           " && K2=$(od -An -v -tx1 unwrapped.bin | tr -d ' \\n')"
           " && openssl enc -d -aes-256-cbc -K $K2 -iv $V -in encrypted.bin -out opened.bin"
           " && [ \"$(openssl dgst -sha1 -binary opened.bin | od -An -v -tx1)\" = \"$(od -An -v -tx1 sha1.bin)\" ]";
}

// Text with words, spaces, punctuation and a few characters outside ASCII.
std::u16string benchText(size_t units) {
    static const std::u16string_view pieces[] = {
        u"Quarterly", u" ", u"report", u"&", u"50%",    u" ", u"r\u00e9sum\u00e9",
        u"/",         u"?", u"a=b",    u"+", u"\u20ac", u"-", u"data_set.v2"};
    std::u16string text;
    text.reserve(units + 16);
    std::mt19937 random(7);
    while (text.size() < units) text += pieces[random() % std::size(pieces)];
    text.resize(units);
    return text;
}

double ourCodecSeconds(const String* text) {
    const double before = cpuSeconds(RUSAGE_SELF);
    Ref<String> encoded = NSURL::urlEncode(text);
    Ref<String> decoded = NSURL::urlDecode(encoded.get());
    const double seconds = cpuSeconds(RUSAGE_SELF) - before;
    if (!decoded || decoded->u16() != text->u16()) {
        std::fprintf(stderr, "the codec did not round-trip\n");
        std::exit(1);
    }
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "growth") {
        Ref<String> text = String::create(benchText(std::strtoul(argv[2], nullptr, 10)));
        ourCodecSeconds(text.get());
        return 0;
    }
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    char pattern[] = "/tmp/tsr-exchange-bench-XXXXXX";
    if (!::mkdtemp(pattern)) return 1;
    const std::string folder = pattern;

    std::vector<uint8_t> bytes(20 << 20);
    std::mt19937_64 random(1);
    for (size_t i = 0; i < bytes.size(); i += 8) {
        const uint64_t v = random();
        std::copy_n(reinterpret_cast<const uint8_t*>(&v), std::min<size_t>(8, bytes.size() - i), bytes.data() + i);
    }
    writeBenchFile(folder + "/document.bin", bytes);
    const Ref<Data> document = Data::create(std::move(bytes));
    const BenchIdentity sender = makeBenchIdentity(folder, "sender");
    const BenchIdentity receiver = makeBenchIdentity(folder, "receiver");

    std::vector<double> ours, theirs;
    const std::string script = opensslExchangeScript(folder);
    for (int i = 0; i < rounds; ++i) {
        ours.push_back(ourExchangeSeconds(document.get(), sender, receiver));
        theirs.push_back(shellCpuSeconds(script));
    }
    std::printf("20 MB exchange: ours %.3f s, openssl %.3f s, ours / openssl %.2f (goal <= 1.1)\n", median(ours),
                median(theirs), median(ours) / median(theirs));

    const Ref<String> text = String::create(benchText(10 << 20));
    {
        FILE* file = std::fopen((folder + "/text.txt").c_str(), "wb");
        const std::string utf8 = text->toUTF8();
        std::fwrite(utf8.data(), 1, utf8.size(), file);
        std::fclose(file);
    }
    const std::string python = std::string(access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3") +
                               " -c 'import sys, urllib.parse as p\n"
                               "t = open(sys.argv[1], encoding=\"utf-8\").read()\n"
                               "e = p.quote(t, safe=\"-._~\")\n"
                               "assert p.unquote_plus(e) == t' '" +
                               folder + "/text.txt'";
    std::vector<double> codec, pythons;
    for (int i = 0; i < rounds; ++i) {
        codec.push_back(ourCodecSeconds(text.get()));
        pythons.push_back(shellCpuSeconds(python));
    }
    std::printf("10 M characters encoded and decoded: ours %.3f s, Python %.3f s, Python / ours %.2f (goal >= 5)\n",
                median(codec), median(pythons), median(pythons) / median(codec));
    std::filesystem::remove_all(folder);
    return 0;
}
