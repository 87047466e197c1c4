#pragma once
// What the package paragraphs of an edited range held before the edit, for a document read from
// a word-processing package. Undo gives the model back its runs and styles and writes them into
// the package again, but as resolved values, with the runs the edit cut still cut: the package
// would keep properties it never had. After the model's undo the paragraphs of the range take
// their saved elements back, when they are still the same package paragraphs in number and
// place, and the model's links into them follow.
#include <vector>

#include "engine/containers/XMLTag.h"
#include "platform/foundation/Object.h"

namespace tsr {

class DOCXDocumentObjectContainer;
class DocumentContent;
class DocumentPosition;
class Document1;

class DocPackageParagraphsSnapshot {
public:
    // Copies the elements of the package paragraphs of [start, end] of its story; keeps
    // nothing for a document without a package or a range with a paragraph the package lacks.
    void Take(Document1* document, DocumentPosition* start, DocumentPosition* end);
    // Puts the copies back into the package paragraphs that [start, end] covers now; nothing when
    // they are not as many, not in the same containers, hold pictures, comments or link targets,
    // or name other notes than the live ones (whose parts the edit and its undo keep up themselves).
    void Restore(Document1* document, DocumentPosition* start, DocumentPosition* end) const;
    bool Empty() const { return m_saved.empty(); }

private:
    struct Saved {
        WeakRef<DOCXDocumentObjectContainer> container;
        Ref<XMLTag> element;
    };
    std::vector<Saved> m_saved;
};

}  // namespace tsr
