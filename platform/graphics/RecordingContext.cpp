#include "platform/graphics/RecordingContext.h"

#include "platform/text/FontFace.h"

namespace tsr::graphics {

namespace {
RecordedOperation recordedOperationOf(RecordedOperation::Kind kind) {
    RecordedOperation op;
    op.kind = kind;
    return op;
}
}  // namespace

RecordedOperation RecordingBackend::operationOf(RecordedOperation::Kind kind) const {
    RecordedOperation op = recordedOperationOf(kind);
    op.blend = m_blend;
    return op;
}

void RecordingBackend::save() {
    m_savedBlends.push_back(m_blend);
    operations.push_back(recordedOperationOf(RecordedOperation::Kind::Save));
}
void RecordingBackend::restore() {
    if (!m_savedBlends.empty()) {
        m_blend = m_savedBlends.back();
        m_savedBlends.pop_back();
    }
    operations.push_back(recordedOperationOf(RecordedOperation::Kind::Restore));
}

void RecordingBackend::fill(const Path& path, FillRule rule, const Color& color, bool) {
    RecordedOperation op = operationOf(RecordedOperation::Kind::Fill);
    op.path = path;
    op.rule = rule;
    op.color = color;
    operations.push_back(std::move(op));
}

void RecordingBackend::stroke(const Path& path, const Transform& ctm, const LineStyle& line, const Color& color, bool) {
    RecordedOperation op = operationOf(RecordedOperation::Kind::Stroke);
    op.path = path;
    op.ctm = ctm;
    op.line = line;
    op.color = color;
    operations.push_back(std::move(op));
}

void RecordingBackend::clip(const Path& path, FillRule rule) {
    RecordedOperation op = recordedOperationOf(RecordedOperation::Kind::Clip);
    op.path = path;
    op.rule = rule;
    operations.push_back(std::move(op));
}

void RecordingBackend::drawImage(const Image& image, const Transform& imageToBase, bool) {
    RecordedOperation op = operationOf(RecordedOperation::Kind::Image);
    op.image = Ref<Image>(const_cast<Image*>(&image));
    op.ctm = imageToBase;
    operations.push_back(std::move(op));
}

void RecordingBackend::drawLinearGradient(const Gradient& gradient, Point start, Point end, const Transform& ctm, bool,
                                          bool) {
    RecordedOperation op = operationOf(RecordedOperation::Kind::Gradient);
    op.gradient = gradient;
    op.start = start;
    op.end = end;
    op.ctm = ctm;
    operations.push_back(std::move(op));
}

void RecordingBackend::drawGlyphs(const GlyphRun& run, const Transform& ctm, const Color& color, bool) {
    RecordedOperation op = operationOf(RecordedOperation::Kind::Glyphs);
    op.glyphs = run;
    op.ctm = ctm;
    op.color = color;
    if (run.face) op.faceFamily = run.face->familyName();
    operations.push_back(std::move(op));
}

Ref<Context> CreateRecordingContext(double height) {
    return make<Context>(std::make_unique<RecordingBackend>(), FlippedTransform(height));
}

RecordingBackend* RecordingOf(Context* context) {
    return context ? dynamic_cast<RecordingBackend*>(context->backend()) : nullptr;
}

}  // namespace tsr::graphics
