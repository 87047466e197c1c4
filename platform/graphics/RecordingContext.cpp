/*
 * Turns drawing calls into a list of operations that can be read back one by one, in call order.
 * Drawing calls start from a record stamped with the current blend mode, alpha and innermost
 * shadow; clips, saves, restores and layer ends start from a bare record with default values.
 * Saves and transparency layers push the blend mode and alpha onto one shared stack, so the two
 * must be nested properly: a restore inside a layer without its own save would take the layer's
 * entry. Shadows have a separate stack that save and restore leave alone.
 */
#include "platform/graphics/RecordingContext.h"


namespace tsr::graphics {

namespace {
RecordedOperation recordedOperationOf(RecordedOperation::Kind kind) {
    RecordedOperation op;
    op.kind = kind;
    return op;
}
}  // namespace

// Copies the state at the moment of the call, so a later change of alpha or blend mode leaves
// operations already in the list as they were.
RecordedOperation RecordingBackend::operationOf(RecordedOperation::Kind kind) const {
    RecordedOperation op = recordedOperationOf(kind);
    op.blend = m_blend;
    op.alpha = m_alpha;
    // Only the innermost shadow counts; shadows are not combined. The empty one a layer pushes
    // therefore hides those outside it.
    if (!m_shadows.empty()) op.shadow = m_shadows.back();
    return op;
}

void RecordingBackend::save() {
    m_saved.push_back({m_blend, m_alpha});
    operations.push_back(recordedOperationOf(RecordedOperation::Kind::Save));
}
void RecordingBackend::restore() {
    // An unmatched restore leaves the state alone but is still recorded, so the list shows the
    // calls as they came.
    if (!m_saved.empty()) {
        m_blend = m_saved.back().blend;
        m_alpha = m_saved.back().alpha;
        m_saved.pop_back();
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

// A clip paints nothing, so blend mode, alpha and shadow keep their defaults whatever is in force.
void RecordingBackend::clip(const Path& path, FillRule rule, bool) {
    RecordedOperation op = recordedOperationOf(RecordedOperation::Kind::Clip);
    op.path = path;
    op.rule = rule;
    operations.push_back(std::move(op));
}

void RecordingBackend::recordImage(RecordedOperation::Kind kind, const Image& image, const Transform& imageToBase) {
    RecordedOperation op = operationOf(kind);
    // The operation refers to the caller's image instead of copying it, so a later change to its
    // pixels would show in the recording. The cast is there because the field holds a non-const
    // image.
    op.image = Ref<Image>(const_cast<Image*>(&image));
    op.ctm = imageToBase;
    operations.push_back(std::move(op));
}

void RecordingBackend::drawImage(const Image& image, const Transform& imageToBase, bool, bool) {
    recordImage(RecordedOperation::Kind::Image, image, imageToBase);
}

void RecordingBackend::drawTiledImage(const Image& image, const Transform& imageToBase, bool, bool) {
    recordImage(RecordedOperation::Kind::TiledImage, image, imageToBase);
}

void RecordingBackend::drawImageMask(const Image& mask, const Transform& imageToBase, bool, const Color& color,
                                     bool tiled, bool) {
    recordImage(tiled ? RecordedOperation::Kind::TiledImageMask : RecordedOperation::Kind::ImageMask, mask,
                imageToBase);
    // The mask's operation is the last in the list only until something else is recorded, so the
    // colour must be set right after recordImage.
    operations.back().color = color;
}

// The points are kept as passed, with the transform beside them: a test wanting base-space
// positions has to apply ctm itself.
void RecordingBackend::drawLinearGradient(const Gradient& gradient, Point start, Point end, const Transform& ctm,
                                          bool extendStart, bool extendEnd, bool) {
    RecordedOperation op = operationOf(RecordedOperation::Kind::Gradient);
    op.extendStart = extendStart;
    op.extendEnd = extendEnd;
    op.gradient = gradient;
    op.start = start;
    op.end = end;
    op.ctm = ctm;
    operations.push_back(std::move(op));
}

void RecordingBackend::drawRadialGradient(const Gradient& gradient, Point startCenter, double startRadius,
                                          Point endCenter, double endRadius, const Transform& ctm, bool extendStart,
                                          bool extendEnd) {
    RecordedOperation op = operationOf(RecordedOperation::Kind::RadialGradient);
    op.gradient = gradient;
    op.start = startCenter;
    op.startRadius = startRadius;
    op.end = endCenter;
    op.endRadius = endRadius;
    op.ctm = ctm;
    op.extendStart = extendStart;
    op.extendEnd = extendEnd;
    operations.push_back(std::move(op));
}

void RecordingBackend::clipToMask(const Image& mask, const Transform& imageToBase, bool, bool) {
    RecordedOperation op = recordedOperationOf(RecordedOperation::Kind::ClipMask);
    op.image = Ref<Image>(const_cast<Image*>(&mask));
    op.ctm = imageToBase;
    operations.push_back(std::move(op));
}

// A layer is recorded with the alpha and mode it is composited with; inside it, drawing is plain
// until its end, which brings back what was in force.
void RecordingBackend::beginTransparencyLayer(double alpha, BlendMode mode) {
    RecordedOperation op = recordedOperationOf(RecordedOperation::Kind::BeginLayer);
    // Read before the empty shadow is pushed below; afterwards the layer would record no shadow.
    // With alpha 0.5 in force and a layer begun at 0.8, the layer records 0.8, a fill inside it 1,
    // and a fill after its end 0.5 again.
    if (!m_shadows.empty()) op.shadow = m_shadows.back();
    op.alpha = alpha;
    op.blend = mode;
    operations.push_back(std::move(op));
    m_saved.push_back({m_blend, m_alpha});
    m_blend = BlendMode::Normal;
    m_alpha = 1;
    // The layer casts the shadow as a whole; what is drawn inside casts none of its own.
    m_shadows.push_back({});
}

void RecordingBackend::endTransparencyLayer() {
    operations.push_back(recordedOperationOf(RecordedOperation::Kind::EndLayer));
    // Removes the top shadow, which is the layer's empty one only if every shadow begun inside the
    // layer has been ended.
    if (!m_shadows.empty()) m_shadows.pop_back();
    if (!m_saved.empty()) {
        m_blend = m_saved.back().blend;
        m_alpha = m_saved.back().alpha;
        m_saved.pop_back();
    }
}

void RecordingBackend::drawGlyphs(const GlyphRun& run, const Transform& ctm, const Color& color, bool) {
    RecordedOperation op = operationOf(RecordedOperation::Kind::Glyphs);
    op.glyphs = run;
    op.ctm = ctm;
    op.color = color;
    // Without a face the family name stays empty.
    if (run.face) op.faceFamily = run.face->familyName();
    operations.push_back(std::move(op));
}

Ref<Context> CreateRecordingContext(double height) {
    return make<Context>(std::make_unique<RecordingBackend>(), FlippedTransform(height));
}

// The context keeps ownership of the backend, so the pointer must not be deleted or used after the
// context is gone. A null context or another kind of backend gives null.
RecordingBackend* RecordingOf(Context* context) {
    return context ? dynamic_cast<RecordingBackend*>(context->backend()) : nullptr;
}

}  // namespace tsr::graphics
