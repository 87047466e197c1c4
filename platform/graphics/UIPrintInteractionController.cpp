#include "platform/graphics/UIPrintInteractionController.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/foundation/RunLoop.h"
#include "platform/store/PlatformFileStream.h"

namespace tsr {

namespace {

std::mutex& printHostLock() {
    static std::mutex lock;
    return lock;
}

UIPrintHost& printHostSlot() {
    static UIPrintHost host;
    return host;
}

UIPrintHost currentPrintHost() {
    std::lock_guard<std::mutex> hold(printHostLock());
    return printHostSlot();
}

// A job's name is the document's title: at most this many bytes of it name the file.
constexpr size_t kPrintFileNameBytes = 200;
// Numbered names tried before a folder is taken as full of this job's files.
constexpr int kPrintFileNumbers = 1000;

}  // namespace

UIPrintInteractionController* UIPrintInteractionController::sharedPrintController() {
    static Ref<UIPrintInteractionController> shared = make<UIPrintInteractionController>();
    return shared.get();
}

bool UIPrintInteractionController::isPrintingAvailable() { return static_cast<bool>(currentPrintHost()); }

void UIPrintInteractionController::setPrintHost(UIPrintHost host) {
    std::lock_guard<std::mutex> hold(printHostLock());
    printHostSlot() = std::move(host);
}

std::string UIPrintInteractionController::fileNameForJob(const std::string& jobName) {
    // Nothing of the title may lead out of the folder or hide the file: separators and control
    // characters become "_", and leading dots and spaces go.
    std::string name;
    for (const char c : jobName) {
        const auto byte = static_cast<unsigned char>(c);
        name += (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) ? '_' : c;
    }
    const size_t start = name.find_first_not_of(". ");
    name = start == std::string::npos ? std::string() : name.substr(start);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.size() > kPrintFileNameBytes) {
        size_t cut = kPrintFileNameBytes;
        // Not inside a character: back to the first byte of the one the cut falls in.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    if (name.empty()) name = "Print";
    return name + ".pdf";
}

UIPrintHost UIPrintInteractionController::printHostWritingInto(std::string folder) {
    return [folder = std::move(folder)](const std::vector<uint8_t>& pdf, const UIPrintInfo& info, std::string* error) {
        std::string stem = fileNameForJob(info.jobName);
        stem.resize(stem.size() - 4);  // ".pdf"
        for (int number = 1; number <= kPrintFileNumbers; ++number) {
            const std::string path =
                folder + "/" + stem + (number == 1 ? std::string() : " " + std::to_string(number)) + ".pdf";
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0 && errno == EEXIST) continue;
            if (fd < 0) {
                if (error) *error = "cannot create " + path + ": " + std::strerror(errno);
                return false;
            }
            const bool wrote = platformstore::WriteWholeToDescriptor(fd, pdf.data(), pdf.size());
            if (::close(fd) != 0 || !wrote) {
                ::unlink(path.c_str());
                if (error) *error = "cannot write " + path;
                return false;
            }
            return true;
        }
        if (error) *error = "no free name for " + stem + ".pdf in " + folder;
        return false;
    };
}

bool UIPrintInteractionController::presentAnimated(bool, Completion completion) {
    if (m_presented || !isPrintingAvailable() || (!printPageRenderer && !printFormatter)) return false;
    m_presented = true;
    m_completion = std::move(completion);
    const uint64_t job = ++m_job;
    Ref<UIPrintInteractionController> self(this);
    RunLoop::mainRunLoop().performBlock([self, job] { self->runJob(job); });
    return true;
}

void UIPrintInteractionController::dismissAnimated(bool) {
    if (!m_presented) return;
    m_presented = false;
    ++m_job;  // the job posted by the presentation no longer runs
    Completion completion = std::move(m_completion);
    m_completion = nullptr;
    if (completion) completion(this, false, std::string());
}

void UIPrintInteractionController::runJob(uint64_t job) {
    if (!m_presented || job != m_job) return;
    m_presented = false;
    Completion completion = std::move(m_completion);
    m_completion = nullptr;

    Ref<UIPrintInfo> info = printInfo ? printInfo : UIPrintInfo::printInfo();
    Ref<UIPrintPageRenderer> renderer = printPageRenderer;
    if (!renderer) {
        renderer = make<UIPrintPageRenderer>();
        renderer->addPrintFormatterStartingAtPageAtIndex(printFormatter, 0);
    }
    // The paper for the job's orientation, and what a printer reaches of it.
    Size paper = paperSize;
    if (info->orientation == UIPrintInfoOrientation::Landscape) std::swap(paper.width, paper.height);
    renderer->setPaperRect({{0, 0}, paper});
    const auto margin = float(paperMargin);
    renderer->setPrintableRect({{margin, margin}, {paper.width - 2 * margin, paper.height - 2 * margin}});

    std::vector<uint8_t> pdf;
    std::string error;
    bool completed = PrintRendererToPDF(*renderer, *info, [&pdf](const uint8_t* bytes, size_t length) {
        pdf.insert(pdf.end(), bytes, bytes + length);
        return true;
    });
    if (std::string why = renderer->printFailure(); !why.empty()) {
        // Pages that leave out what they should show do not reach a printer as if they were whole.
        completed = false;
        error = std::move(why);
    } else if (!completed) {
        error = "the job has no pages, or its PDF could not be made";
    } else if (const UIPrintHost host = currentPrintHost()) {
        completed = host(pdf, *info, &error);
    } else {
        completed = false;
        error = "printing is not available";
    }
    if (completion) completion(this, completed, error);
    if (delegate) delegate->printInteractionControllerDidFinishJob(this);
}

}  // namespace tsr
