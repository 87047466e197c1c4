#pragma once
// The print panel as the platform offers it: one shared controller that is given the job's print
// information and a page renderer (or a single print formatter), is presented, and reports the
// job's end to its completion handler and its delegate. There is no printer here: the panel
// chooses the paper for the job's orientation, draws the renderer's pages into a PDF and hands it
// to the host (a file in a folder on the command line, a download in the browser). Without a host
// printing is not available and the panel cannot be presented. The job runs on a later turn of the
// main run loop, as the platform's panel answers after it has been on screen.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/graphics/UIPrintPageRenderer.h"

namespace tsr {

class UIPrintInteractionController;

class UIPrintInteractionControllerDelegate {
public:
    virtual ~UIPrintInteractionControllerDelegate() = default;
    // The job has ended: its PDF was handed to the host, whether the host took it or not.
    virtual void printInteractionControllerDidFinishJob(UIPrintInteractionController* controller) { (void)controller; }
};

// What the host does with a job's PDF; false, with the reason, when it could not take it.
using UIPrintHost = std::function<bool(const std::vector<uint8_t>& pdf, const UIPrintInfo& info, std::string* error)>;

class UIPrintInteractionController : public Object {
public:
    static UIPrintInteractionController* sharedPrintController();
    // Whether a host takes print jobs.
    static bool isPrintingAvailable();
    // The host the jobs go to; none makes printing unavailable.
    static void setPrintHost(UIPrintHost host);
    // A host that writes each job into the folder as the job's name with ".pdf", the name made
    // safe for a file name and numbered rather than replacing a file already there.
    static UIPrintHost printHostWritingInto(std::string folder);
    // The file name printHostWritingInto gives a job's name before numbering.
    static std::string fileNameForJob(const std::string& jobName);

    Ref<UIPrintInfo> printInfo;
    Ref<UIPrintPageRenderer> printPageRenderer;
    Ref<UIPrintFormatter> printFormatter;  // printed on a plain renderer when there is no renderer
    UIPrintInteractionControllerDelegate* delegate = nullptr;
    // The paper in portrait, in points, and the margin the printable rectangle keeps on each side.
    Size paperSize{612, 792};
    double paperMargin = 18;

    using Completion =
        std::function<void(UIPrintInteractionController* controller, bool completed, const std::string& error)>;
    // Presents the panel; the job runs on a later turn and the completion (which may be none) is
    // told whether the host took it, and why not (the renderer's printFailure first: such a job
    // reaches no host). False, and no completion, when printing is not available,
    // there is neither a renderer nor a formatter, or the panel is already presented.
    bool presentAnimated(bool animated, Completion completion);
    // Takes the panel away before its job has run: the completion is told the job did not
    // complete, and the delegate hears nothing.
    void dismissAnimated(bool animated);
    bool isPresented() const { return m_presented; }

private:
    void runJob(uint64_t job);

    bool m_presented = false;
    uint64_t m_job = 0;
    Completion m_completion;
};

}  // namespace tsr
