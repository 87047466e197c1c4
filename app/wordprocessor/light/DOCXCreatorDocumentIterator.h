#pragma once
// Light documents saved as word-processing packages: one walk of the tree builds the package's
// part objects inside an empty package, which is then saved. Only the body is written (headers
// and footers stay behind), on pages with 1-inch margins; paragraphs keep their alignment, their
// side margins (pixels), their space before and after (points), list membership and multiplier
// line spacing, runs their character formatting, tables their cells and cell colours, and PNG and
// JPEG pictures their shown size (the drawing's extent and frame; the natural size is the
// picture's own). Link addresses are not written.
#include <cstdint>

#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/DocumentIterator.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr {

class DOCXDocument;
class DOCXDocumentObjectContainer;
class DOCXParagraph;
class DOCXRun;
class ImageBlock;
class TextBlock;

class DOCXCreatorDocumentIterator : public DocumentIterator {
public:
    DOCXCreatorDocumentIterator() = default;
    ~DOCXCreatorDocumentIterator() override;

    // The package is the caller's and must outlive the walk; the stack starts with its main
    // document part, the cell index at 0.
    void init(DOCXDocument* document);

    void HandleObjectStart(BaseChildObject* node, int32_t depth, int32_t index, int32_t count) override;
    void HandleObjectEnd(BaseChildObject* node, int32_t depth, int32_t index, int32_t count) override;
    void HandleLeaf(Block* block, int32_t depth) override;

    // Walks a header or footer into the package container given, leaving the stack as it was.
    // False when the walk stopped early.
    bool SetupHeaderFooter(DocumentHeaderFooter* headerFooter, DOCXDocumentObjectContainer* container, uint32_t depth,
                           uint32_t index);

    // How many containers are open, the main document part included: 1 after a whole walk.
    uint32_t stackDepth() const { return m_pDOCXObjectStack ? m_pDOCXObjectStack->count() : 0; }

    DOCXDocument* m_pDOCXDocument = nullptr;
    Ref<MutableArray> m_pDOCXObjectStack;
    uint32_t m_uiCellIndex = 0;

private:
    Object* topObject() const;
    DOCXParagraph* topParagraph() const;
    void pushObject(Object* object);
    void popObject();
    void startParagraph(BaseChildObject* node);
    void writeTextBlock(TextBlock* block);
    void writePicture(ImageBlock* block);
};

// The same as WriteDocumentToDOCXFile.
bool SaveDocumentToDOCXFile(Document* document, const String* path);
// Builds and saves the package of the document as it stands (the document is not changed); false
// when the walk or the save failed, the file then left as it was.
bool WriteDocumentToDOCXFile(Document* document, const String* path);
// The package the save writes, built in memory; none when the walk failed.
Ref<DOCXDocument> CreateDOCXDocumentFromDocument(Document* document);

}  // namespace tsr
