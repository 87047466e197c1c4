#pragma once
// Documents of paragraphs and tables for the container, walk and document tests: paragraphs of
// one text run each, tables built through rows and cells, and a document object of a fixed
// height that records the width it was last laid out at.
#include <string>
#include <vector>

#include "app/wordprocessor/Paragraph.h"
#include "app/wordprocessor/Table.h"
#include "tests/app/wordprocessor/LightTestSupport.h"

namespace tsr::lighttest {

// A paragraph of one run holding the text (none for an empty text), appended to the container.
inline Ref<Paragraph> addParagraph(DocumentObjectContainer* container, std::u16string_view text) {
    Ref<Paragraph> paragraph = make<Paragraph>();
    if (!text.empty()) paragraph->AddObject(textBlock(text));
    container->addDocumentObject(paragraph);
    return paragraph;
}

// A table of rows of cells appended to the container; each cell holds one paragraph per text.
inline Ref<Table> addTable(DocumentObjectContainer* container,
                           const std::vector<std::vector<std::vector<std::u16string>>>& rows) {
    Ref<Table> table = container->NewTable();
    for (const auto& cells : rows) {
        Ref<TableRow> row = table->NewRow();
        for (const auto& paragraphs : cells) {
            Ref<TableCell> cell = row->NewCell();
            for (const std::u16string& text : paragraphs) addParagraph(cell.get(), text);
        }
    }
    return table;
}

// Stands for a paragraph whose lines add up to a known height.
class FixedHeightObject : public DocumentObject {
public:
    explicit FixedHeightObject(float height, int32_t level = 0) : fixedHeight(height) { SetLevel(level); }
    float height() const override { return fixedHeight; }
    void recalculateLines(Rect rectangle, bool*, uint32_t fromLine) override {
        laidOutWidth = rectangle.size.width;
        laidOutFromLine = fromLine;
        ++layouts;
    }

    float fixedHeight;
    float laidOutWidth = -1;
    uint32_t laidOutFromLine = 0;
    int layouts = 0;
};

inline Ref<FixedHeightObject> addFixed(DocumentObjectContainer* container, float height, int32_t top = 0,
                                       int32_t bottom = 0) {
    Ref<FixedHeightObject> object = make<FixedHeightObject>(height);
    object->setTopMargin(top);
    object->setBottomMargin(bottom);
    container->addDocumentObject(object);
    return object;
}

}  // namespace tsr::lighttest
