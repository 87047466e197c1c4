#pragma once
// What a chooser drew, read back from the recording context in the view's own coordinates (the
// recording is flipped, as a bitmap context starts).
#include <cmath>
#include <vector>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/ui/UIView.h"

namespace tsr::testing {

struct ChooserRecording {
    Ref<graphics::Context> context;
    double height;

    explicit ChooserRecording(double viewHeight)
        : context(graphics::CreateRecordingContext(viewHeight)), height(viewHeight) {}
    const std::vector<graphics::RecordedOperation>& operations() const {
        return graphics::RecordingOf(context.get())->operations;
    }
    // The rectangle a recorded path covers, in the view's coordinates.
    Rect userBounds(const graphics::RecordedOperation& op) const {
        const Rect box = op.path.boundingBox();
        return Rect{{box.origin.x, height - box.origin.y - box.size.height}, box.size};
    }
    // The recorded fills (in order) whose path covers exactly that rectangle.
    std::vector<const graphics::RecordedOperation*> fillsOver(const Rect& rect, double tolerance = 1e-6) const {
        std::vector<const graphics::RecordedOperation*> found;
        for (const graphics::RecordedOperation& op : operations()) {
            if (op.kind != graphics::RecordedOperation::Kind::Fill) continue;
            const Rect r = userBounds(op);
            if (std::fabs(r.origin.x - rect.origin.x) < tolerance &&
                std::fabs(r.origin.y - rect.origin.y) < tolerance &&
                std::fabs(r.size.width - rect.size.width) < tolerance &&
                std::fabs(r.size.height - rect.size.height) < tolerance)
                found.push_back(&op);
        }
        return found;
    }
    std::vector<const graphics::RecordedOperation*> of(graphics::RecordedOperation::Kind kind) const {
        std::vector<const graphics::RecordedOperation*> found;
        for (const graphics::RecordedOperation& op : operations())
            if (op.kind == kind) found.push_back(&op);
        return found;
    }
};

inline uint32_t PackedOf(const graphics::Color& color) { return RGBAFromCGColor(color); }

}  // namespace tsr::testing
