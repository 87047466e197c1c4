// A 20 MB document round trip through each wire version of the edit-and-return exchange: hand-over,
// receipt, save-back and answer, both ends in this process over the runtime folder's pasteboards
// and URL dispatch. The peer moves the same bytes the same way with coreutils: for versions 1 and
// 3, `cp` into the runtime folder, out of it, in again and out again; for version 2, `base64`,
// `base64 -d`, `base64` and `base64 -d`. Processor time (user + system) of the process trees:
// ours is this process's own, the peer's is its children's, the shell included.
//
//   bench_edit_return_bench [rounds]            every version, the median of the rounds
//   bench_edit_return_bench growth VERSION BYTES  one round trip, for callgrind:
//     valgrind --tool=callgrind bench_edit_return_bench growth 1 2000000
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Classes/BuildConfiguration.h"
#include "bench/ProcessCpuTime.h"
#include "exchange/URLDocument.h"
#include "exchange/VtDocument.h"
#include "exchange/VtDocumentVersion2.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/NamedPasteboard.h"
#include "platform/services/URLDispatcher.h"

namespace {

using namespace tsr;

// The URLs each end was handed, as the platform hands them over.
struct EditReturnEnds {
    std::vector<Ref<URL>> editor, initiator;
};

EditReturnEnds& editReturnEnds() {
    static EditReturnEnds ends;
    return ends;
}

// One round trip; exits when the bytes do not come back as the editor saved them.
void editReturnRoundTrip(int version, const std::vector<uint8_t>& bytes) {
    EditReturnEnds& ends = editReturnEnds();
    ends.editor.clear();
    ends.initiator.clear();
    if (version == 2) {
        // A hand-over in version 2 forms its URL with the version's own operation (no hand-over
        // chooses it), from a document holding the bytes and the initiator's scheme.
        Ref<VtDocument> handOver = VtDocument::initWithURL(
            URL::URLWithString("bench-edit://vtdocument/v2/x?callbackScheme=bench&file_data=").get(), nullptr);
        handOver->getFileData()->mutableVector() = bytes;
        Ref<URL> url =
            URL::URLWithString(handOver->openInAppURLString(String::literal(u"bench-edit").get(), nullptr).get());
        if (!url || !URLDispatcher::shared()->openURL(url.get())) std::exit(1);
        RunLoop::mainRunLoop().runUntilIdle();
    } else {
        URLDocument::setSystemVersion(String::literal(version == 1 ? u"6.1" : u"7.0"));
        Ref<MutableData> document = MutableData::create(bytes);
        Ref<VtDocument> handOver = VtDocument::initWithData(document.get(), nullptr, String::literal(u"d.bin").get(),
                                                            String::literal(u"bench").get());
        if (!handOver->edit(nullptr)) std::exit(1);
        RunLoop::mainRunLoop().runUntilIdle();
    }
    if (ends.editor.size() != 1) std::exit(1);
    Ref<VtDocument> received = VtDocument::initWithURL(ends.editor[0].get(), nullptr);
    if (!received || !received->getFileData()) std::exit(1);
    received->getFileData()->mutableVector()[0] ^= 1;
    if (!received->saveBack()) std::exit(1);
    RunLoop::mainRunLoop().runUntilIdle();
    if (ends.initiator.size() != 1) std::exit(1);
    Ref<String> refId;
    bool released = false;
    Ref<MutableData> answer = VtDocument::getResponse(ends.initiator[0].get(), &refId, &released);
    if (!answer || answer->length() != bytes.size() || answer->bytes()[0] != (bytes[0] ^ 1)) {
        std::fprintf(stderr, "version %d did not round-trip\n", version);
        std::exit(1);
    }
    if (PasteboardStore* store = PasteboardStore::shared()) store->removePasteboardsCreatedHere();
}

std::vector<uint8_t> editReturnBytes(size_t size) {
    std::vector<uint8_t> bytes(size);
    std::mt19937_64 random(3);
    for (size_t i = 0; i < bytes.size(); i += 8) {
        const uint64_t v = random();
        std::copy_n(reinterpret_cast<const uint8_t*>(&v), std::min<size_t>(8, bytes.size() - i), bytes.data() + i);
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    char pattern[] = "/tmp/tsr-edit-return-bench-XXXXXX";
    if (!::mkdtemp(pattern)) return 1;
    const std::string folder = pattern;
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    SetLogEnabled(false);
    ScopedConfigurationOverride scheme(ConfigurationValue::EditAndReturnURLScheme, std::string("bench-edit"));
    URLDispatcher* dispatcher = URLDispatcher::shared();
    if (!dispatcher ||
        !dispatcher->registerScheme("bench-edit",
                                    [](const URL* url) {
                                        editReturnEnds().editor.push_back(Ref<URL>(const_cast<URL*>(url)));
                                        return true;
                                    }) ||
        !dispatcher->registerScheme("bench", [](const URL* url) {
            editReturnEnds().initiator.push_back(Ref<URL>(const_cast<URL*>(url)));
            return true;
        }))
        return 1;

    if (argc == 4 && std::string(argv[1]) == "growth") {
        editReturnRoundTrip(std::atoi(argv[2]), editReturnBytes(std::strtoul(argv[3], nullptr, 10)));
        URLDispatcher::resetShared();
        std::filesystem::remove_all(folder);
        return 0;
    }
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::vector<uint8_t> bytes = editReturnBytes(20 << 20);
    const std::string input = folder + "/document.bin";
    {
        FILE* file = std::fopen(input.c_str(), "wb");
        if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) return 1;
        std::fclose(file);
    }
    const std::string store = PasteboardStore::shared()->folder();
    const std::string copies = "cd '" + folder + "' && cp document.bin '" + store + "/a' && cp '" + store +
                               "/a' received.bin && cp received.bin '" + store + "/b' && cp '" + store +
                               "/b' answer.bin && rm -f '" + store + "/a' '" + store + "/b'";
    const std::string base64s = "cd '" + folder +
                                "' && base64 -w0 document.bin > url.txt && base64 -d url.txt > received.bin"
                                " && base64 -w0 received.bin > answer.txt && base64 -d answer.txt > answer.bin";
    for (int version = 1; version <= 3; ++version) {
        std::vector<double> ours, theirs;
        const std::string& peer = version == 2 ? base64s : copies;
        for (int i = 0; i < rounds; ++i) {
            const double before = bench::cpuSeconds(RUSAGE_SELF);
            editReturnRoundTrip(version, bytes);
            ours.push_back(bench::cpuSeconds(RUSAGE_SELF) - before);
            theirs.push_back(bench::shellCpuSeconds(peer));
        }
        std::printf("20 MB round trip, version %d: ours %.3f s, %s %.3f s, ours / theirs %.2f (goal <= 1.5)\n", version,
                    bench::median(ours), version == 2 ? "base64" : "cp", bench::median(theirs),
                    bench::median(ours) / bench::median(theirs));
    }
    URLDispatcher::resetShared();
    std::filesystem::remove_all(folder);
    return 0;
}
