#pragma once
// A light text view on screen (a frame, measuring with the pinned face) over a document of
// paragraphs and tables, drawn into the recording context, with the recorded operations sorted
// by kind for the tests to read.
#include <string>
#include <vector>

#include "app/wordprocessor/light/Line.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/InsertionPoint.h"
#include "platform/graphics/RecordingContext.h"
#include "tests/app/wordprocessor/ContainerTestSupport.h"

namespace tsr::lighttest {

struct LightView {
    Ref<Document> document = make<Document>();
    Ref<PinnedFontView> view;
    Ref<graphics::Context> context;

    explicit LightView(float scale = 1.0f, Rect frame = RectMake(0, 0, 768, 1024)) : view(make<PinnedFontView>(frame)) {
        view->setScaleFactor(scale);
    }
    static Ref<StyleChange> style(float size = 10.0f, uint32_t colour = kLightOpaqueBlack) {
        return make<StyleChange>(false, false, false, 0, size, colour, kLightNoColor);
    }
    // A paragraph of one run per text, each of the size given (10 points for the ones left out).
    Paragraph* add(const std::vector<std::u16string>& runs, const std::vector<float>& sizes = {},
                   DocumentObjectContainer* into = nullptr) {
        Ref<Paragraph> paragraph = make<Paragraph>();
        for (size_t k = 0; k < runs.size(); ++k)
            paragraph->AddObject(textBlock(runs[k], style(k < sizes.size() ? sizes[k] : 10.0f)));
        (into ? into : document.get())->addDocumentObject(paragraph);
        return paragraph.get();
    }
    Paragraph* add(const std::u16string& text) { return add(std::vector<std::u16string>{text}); }
    // Attaches the document: the view lays it out at its width.
    void attach() { view->setDocument(document); }
    void relayout() { document->recalculateLines(); }

    const std::vector<graphics::RecordedOperation>& draw() {
        context = graphics::CreateRecordingContext(1024);
        view->drawRect(view->bounds(), context.get());
        return graphics::RecordingOf(context.get())->operations;
    }
    // A routine's own drawing, into a fresh recording made current.
    template <class F>
    const std::vector<graphics::RecordedOperation>& record(F&& draw) {
        context = graphics::CreateRecordingContext(1024);
        graphics::PushContext(context.get());
        draw();
        graphics::PopContext();
        return graphics::RecordingOf(context.get())->operations;
    }
    static std::vector<graphics::RecordedOperation> only(const std::vector<graphics::RecordedOperation>& all,
                                                         graphics::RecordedOperation::Kind kind) {
        std::vector<graphics::RecordedOperation> out;
        for (const auto& op : all)
            if (op.kind == kind) out.push_back(op);
        return out;
    }
    static std::u16string textOf(const std::vector<graphics::RecordedOperation>& all) {
        std::u16string out;
        for (const auto& op : all)
            if (op.kind == graphics::RecordedOperation::Kind::Glyphs) out += op.glyphs.text;
        return out;
    }
    static Line* lineAt(Paragraph* paragraph, size_t index) {
        return cast<Line>(paragraph->lines()->objects()[index].get());
    }
};

}  // namespace tsr::lighttest
