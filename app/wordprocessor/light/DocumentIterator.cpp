/*
 * Gives each callback an empty body, so a pass overrides just those it needs.
 */
#include "app/wordprocessor/light/DocumentIterator.h"

#include "app/wordprocessor/light/Block.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/Table.h"

namespace tsr {

void DocumentIterator::HandleObjectStart(BaseChildObject*, int32_t, int32_t, int32_t) {}
void DocumentIterator::HandleObjectEnd(BaseChildObject*, int32_t, int32_t, int32_t) {}
void DocumentIterator::HandleLeaf(Block*, int32_t) {}

bool DocumentIterator::EmitEndParagraph(BaseChildObject* node, int32_t index, int32_t count) {
    if (cast<TableRow>(node) || cast<TableCell>(node)) return true;
    // Of three paragraphs in a cell, those at 0 and 1 return true and the last returns false; the
    // cell's own end then supplies the break.
    if (cast<Paragraph>(node) && index < count - 1) return true;
    return cast<Document>(node) != nullptr;
}

}  // namespace tsr
