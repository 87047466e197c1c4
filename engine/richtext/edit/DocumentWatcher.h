#pragma once
// What a document tells the code that shows it after each edit: the story the edit changed and
// the stretch of it that changed, in offsets of the text before and after the edit. A watcher
// hears an edit once, when the model is consistent again: after the outermost entry point or undo
// replay has run, never from inside one.
#include <cstdint>

namespace tsr {

class BaseChildObject1;
class Document1;

struct DocumentChange {
    // The top-level content the offsets count from: the main text, a header's or a note's text.
    BaseChildObject1* story = nullptr;
    // Where the change starts; the glyphs before it are as they were.
    uint32_t offset = 0;
    // The glyphs at the offset that now stand where `removed` glyphs stood; a change of
    // formatting only replaces a stretch by itself (inserted == removed). A change whose stretch
    // is not known covers the whole story.
    uint32_t inserted = 0;
    uint32_t removed = 0;
};

class DocumentWatcher {
public:
    virtual ~DocumentWatcher() = default;
    virtual void DocumentChanged(Document1* document, const DocumentChange& change) = 0;
};

}  // namespace tsr
