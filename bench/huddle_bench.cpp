// The Huddle client's own side of bench/huddle_bench.py (which starts the fake server and runs
// the peer):
//   --list CERT HOST TOKEN URL ROUNDS       ROUNDS listings of the folder resource at URL, each
//                                           answer parsed and mapped into items; prints the
//                                           processor seconds of one round
//   --download CERT HOST TOKEN LIST FOLDER  every content URL of the file LIST (one a line)
//                                           downloaded into FOLDER as the service stores
//                                           downloads; prints the processor seconds of them all
//   --map FILE                              a saved folder answer parsed and mapped once (for
//                                           callgrind, counted inside huddleBenchMap)
// HOST is the API host with its port; TOKEN an access token the server takes.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CloudSDK/Services/CloudHTTPAnswers.h"
#include "CloudSDK/Services/Huddle/HuddleService.h"
#include "bench/ProcessCpuTime.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/RunLoop.h"

namespace {

using namespace tsr;


// Forwards to the service, as the client's target would be, and counts what has ended.
class HuddleBenchTarget : public Object, public HuddleDelegate {
public:
    explicit HuddleBenchTarget(HuddleService* service) : m_service(service) {}
    void operationSucceeded(Object* state, Object* result) override {
        m_service->operationSucceeded(state, result);
        ++ended;
    }
    void operationFailed(HuddleError* error, Object* state) override {
        std::fprintf(stderr, "failed: %d %s\n", error ? error->code() : 0, error ? error->message().c_str() : "");
        m_service->operationFailed(error, state);
        ++ended;
        ++failed;
    }
    void fileDownloadOperationProgressed(Object* state, Data* data) override {
        m_service->fileDownloadOperationProgressed(state, data);
    }
    size_t ended = 0;
    size_t failed = 0;

private:
    HuddleService* m_service;
};

Ref<HuddleClient> huddleBenchClient(const std::string& cert, const std::string& host, const std::string& token,
                                    HuddleService* service) {
    CloudSetTrustedCertificateFileForTesting(cert);
    HuddleService::setAPIHostForTesting(host);
    Ref<HuddleClient> client = HuddleClient::initWithBaseURL(HuddleService::entryPoint(), service);
    Ref<HuddleAuthorization> auth = client->session()->authForService();
    Ref<CloudOAuthData> data = make<CloudOAuthData>();
    data->m_psAccessToken = String::fromUTF8(token);
    data->m_uiExpiresIn = 3600;
    auth->setAuth(data.get());
    auth->updateExpirationDate();
    client->session()->setAuth(auth.get());
    return client;
}

void huddleBenchWait(const HuddleBenchTarget* target, size_t count) {
    while (target->ended < count) {
        RunLoop::mainRunLoop().waitForWork(0.05);
        RunLoop::mainRunLoop().runOnce();
    }
}

[[gnu::noinline]] size_t huddleBenchMap(HuddleService* service, const std::string& text) {
    std::string why;
    Ref<Object> answer = CloudParseJSONAnswer(reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                                              kHuddleMaximumAnswerBytes, kHuddleMaximumAnswerDepth, &why);
    Ref<HuddleFolder> folder = HuddleFolder::initWithService(service, nullptr);
    service->operationSucceeded(folder.get(), answer.get());
    return folder->m_pSubEntries->count();
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    Ref<HuddleService> service = make<HuddleService>();
    if (args.size() == 6 && args[0] == "--list") {
        Ref<HuddleBenchTarget> target = make<HuddleBenchTarget>(service.get());
        Ref<HuddleClient> client = huddleBenchClient(args[1], args[2], args[3], service.get());
        const int rounds = std::stoi(args[5]);
        const double start = bench::cpuSeconds(RUSAGE_SELF);
        size_t entries = 0;
        for (int i = 0; i < rounds; ++i) {
            Ref<HuddleFolder> folder = HuddleFolder::initWithService(service.get(), nullptr);
            client->getWithPath(args[4], target.get(), folder.get());
            huddleBenchWait(target.get(), size_t(i + 1));
            entries = folder->m_pSubEntries->count();
        }
        const double seconds = (bench::cpuSeconds(RUSAGE_SELF) - start) / rounds;
        std::fprintf(stderr, "%zu entries a listing\n", entries);
        std::printf("%.6f\n", seconds);
        return target->failed ? 1 : 0;
    }
    if (args.size() == 6 && args[0] == "--download") {
        Ref<HuddleBenchTarget> target = make<HuddleBenchTarget>(service.get());
        Ref<HuddleClient> client = huddleBenchClient(args[1], args[2], args[3], service.get());
        std::ifstream list(args[4]);
        std::vector<std::string> urls;
        for (std::string line; std::getline(list, line);)
            if (!line.empty()) urls.push_back(line);
        const double start = bench::cpuSeconds(RUSAGE_SELF);
        // One at a time, as the peer fetches them.
        for (size_t i = 0; i < urls.size(); ++i) {
            Ref<HuddleDocument> document = HuddleDocument::initWithService(service.get(), nullptr);
            document->setItemFullFileName(String::fromUTF8(args[5] + "/" + std::to_string(i) + ".bin"));
            Ref<HuddleDownloadFileHelper> state = make<HuddleDownloadFileHelper>(document.get());
            client->downloadFromPath(urls[i], target.get(), state.get());
            huddleBenchWait(target.get(), i + 1);
        }
        std::printf("%.6f\n", bench::cpuSeconds(RUSAGE_SELF) - start);
        return target->failed ? 1 : 0;
    }
    if (args.size() == 2 && args[0] == "--map") {
        std::ifstream in(args[1], std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::printf("%zu\n", huddleBenchMap(service.get(), text));
        return 0;
    }
    std::fprintf(stderr, "usage: see the top of bench/huddle_bench.cpp\n");
    return 2;
}
