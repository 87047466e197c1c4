#pragma once
// The passes that repair a light document after loading or before saving, and the pass that
// spreads a new width down the tree. Each is made for one walk (Document::Iterate) and only
// changes the children of the node it is handed, never those of a node whose children are being
// walked.
#include "app/wordprocessor/light/DocumentIterator.h"
#include "platform/foundation/String.h"

namespace tsr {

class Document;
class StyleChange;

// Trims the white space at both ends of every text run.
class SplitTextBlockParagraphDocumentIterator : public DocumentIterator {
public:
    void HandleLeaf(Block* block, int32_t depth) override;
};

// Removes the text runs without text from every paragraph; pictures stay, and a paragraph may be
// left with no blocks.
class EmptyTextBlockRemoverDocumentIterator : public DocumentIterator {
public:
    void HandleObjectStart(BaseChildObject* node, int32_t depth, int32_t index, int32_t count) override;
};

// Fills what may not be empty: a cell gets a paragraph, a paragraph an empty run in the default
// style, a row a cell, a table a row. What is added is walked in the same pass, so an empty table
// ends with one row, one cell, one paragraph and one empty run.
class EnsureNoEmptyContainersDocumentIterator : public DocumentIterator {
public:
    void HandleObjectStart(BaseChildObject* node, int32_t depth, int32_t index, int32_t count) override;
};

// Empties the runs of a paragraph that holds nothing but spaces; its runs stay, empty.
class RemoverTrailingWhitespaceDocumentIterator : public DocumentIterator {
public:
    void HandleObjectStart(BaseChildObject* node, int32_t depth, int32_t index, int32_t count) override;
};

// Gives a picture without a style a copy of the style of the text before it, or of the document's
// default style when no text comes before it.
class EnsureImagesHaveStyleDocumentIterator : public DocumentIterator {
public:
    explicit EnsureImagesHaveStyleDocumentIterator(const Document* document);
    void HandleLeaf(Block* block, int32_t depth) override;

    // The style of the most recent text run met; not owned.
    const StyleChange* lastStyle = nullptr;
};

// Makes no-break spaces plain spaces and the 8-bit code page's curly single quotes (U+0091,
// U+0092) apostrophes, which some fonts draw as nothing. Other characters stay.
class EnsurePrintableCharactersDocumentIterator : public DocumentIterator {
public:
    EnsurePrintableCharactersDocumentIterator();
    void HandleLeaf(Block* block, int32_t depth) override;

    const Ref<String> hardSpaceCharacterSet;
    const Ref<String> apostropheCharacterSet;
    const Ref<String> psHardBreak;
    const Ref<String> psApostrophe1;
    const Ref<String> psApostrophe2;
};

// Every node below the document takes its width from its parent's, parents first: a cell its
// row's width divided among the row's cells, a table in the document body its container's less
// 50 and its margins, anything else its parent's less its margins. Blocks keep theirs.
class SetWidthObjectIterator : public DocumentIterator {
public:
    void HandleObjectStart(BaseChildObject* node, int32_t depth, int32_t index, int32_t count) override;
};

}  // namespace tsr
