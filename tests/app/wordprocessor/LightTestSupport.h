#pragma once
// Small light-model trees for the tests, a view that measures with the pinned face, and an
// iterator that writes down what the walk reports.
#include <functional>
#include <string>
#include <vector>

#include "app/wordprocessor/light/Block.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/DocumentIterator.h"
#include "app/wordprocessor/light/DocumentObject.h"
#include "app/wordprocessor/light/ImageBlock.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "app/wordprocessor/view/DocumentView.h"
#include "platform/text/TextFont.h"
#include "tests/support/Files.h"

namespace tsr::lighttest {

// Measures every style in the face kept with the fixtures (tests/fixtures/light/fonts/NOTE), at
// the style's size times the zoom, so that widths are the same on every machine.
class PinnedFontView : public DocumentView {
public:
    using DocumentView::DocumentView;
    Ref<text::TextFont> FontFromStyle(const StyleObject* style) const override {
        if (!style) return nullptr;
        return text::TextFont::fontFromFile(testing::FixturePath("light/fonts/DejaVuSans-Subset.ttf"),
                                            style->fontSize() * getScaleFactor());
    }
};

inline Ref<TextBlock> textBlock(std::u16string_view text, Ref<StyleChange> style = nullptr) {
    Ref<TextBlock> block = make<TextBlock>();
    Ref<String> string = String::create(text);
    block->setText(string.get());
    if (style) block->setStyle(std::move(style));
    return block;
}

// A document object standing for a paragraph, holding the blocks, added to the parent.
inline Ref<DocumentObject> objectWith(BaseChildObject* parent, std::vector<Ref<Block>> blocks) {
    Ref<DocumentObject> object = make<DocumentObject>();
    for (Ref<Block>& block : blocks) object->AddObject(std::move(block));
    if (parent) parent->AddObject(object);
    return object;
}

// Each call as a line: "start <kind> depth index count", "end ...", "leaf <kind> depth".
class RecordingIterator : public DocumentIterator {
public:
    std::vector<std::string> events;
    // Called after recording a start, with the node; may change the tree.
    std::function<void(BaseChildObject*, int32_t depth)> onStart;
    std::function<void(Block*)> onLeaf;

    static std::string kindOf(const BaseChildObject* node) {
        if (cast<Document>(const_cast<BaseChildObject*>(node))) return "document";
        if (cast<DocumentObject>(const_cast<BaseChildObject*>(node))) return "object";
        if (cast<ImageBlock>(const_cast<BaseChildObject*>(node))) return "image";
        if (cast<TextBlock>(const_cast<BaseChildObject*>(node))) return "text";
        return "node";
    }
    void HandleObjectStart(BaseChildObject* node, int32_t depth, int32_t index, int32_t count) override {
        events.push_back("start " + kindOf(node) + " " + std::to_string(depth) + " " + std::to_string(index) + " " +
                         std::to_string(count));
        if (onStart) onStart(node, depth);
    }
    void HandleObjectEnd(BaseChildObject* node, int32_t depth, int32_t index, int32_t count) override {
        events.push_back("end " + kindOf(node) + " " + std::to_string(depth) + " " + std::to_string(index) + " " +
                         std::to_string(count));
    }
    void HandleLeaf(Block* block, int32_t depth) override {
        events.push_back("leaf " + kindOf(block) + " " + std::to_string(depth));
        if (onLeaf) onLeaf(block);
    }
};

}  // namespace tsr::lighttest
