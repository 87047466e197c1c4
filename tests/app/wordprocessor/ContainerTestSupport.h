#pragma once
// Documents of paragraphs and tables for the container, walk and document tests: paragraphs of
// one text run each, tables built through rows and cells, and a document object of a fixed
// height that records the width it was last laid out at.
#include <string>
#include <vector>

#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/Table.h"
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

// A document with a view that measures, for the selection commands: paragraphs of one run at the
// document's width, tables of one-paragraph cells, ranges and carets by character index.
struct SelectionTestBody {
    Ref<Document> document = make<Document>();
    Ref<PinnedFontView> view = make<PinnedFontView>(1.0f);

    explicit SelectionTestBody(int32_t width, const std::vector<std::u16string>& texts = {}) {
        document->registerView(view.get());
        document->setWidth(width);
        for (const std::u16string& text : texts) add(text);
    }
    Paragraph* add(std::u16string_view text) {
        Ref<Paragraph> paragraph = document->NewParagraph();
        cast<TextBlock>(paragraph->blockAtIndex(0))->setText(String::create(text).get());
        paragraph->setWidth(document->width());
        paragraph->recalculateLines();
        return paragraph.get();
    }
    Table* addTable(const std::vector<std::vector<std::vector<std::u16string>>>& rows) {
        Ref<Table> table = lighttest::addTable(document.get(), rows);
        table->setWidth(document->width());
        table->updateColumnWidths();
        return table.get();
    }
    Paragraph* at(int32_t index) const { return cast<Paragraph>(document->GetObjectAtIndex(index)); }
    static Paragraph* cellParagraph(Table* table, int32_t row, int32_t cell, int32_t index = 0) {
        return cast<Paragraph>(
            cast<TableRow>(table->GetObjectAtIndex(row))->cellAtIndex(cell)->GetObjectAtIndex(index));
    }
    static Ref<SelectionRange> range(Paragraph* from, int32_t start, Paragraph* to, int32_t end) {
        Ref<SelectionRange> range = make<SelectionRange>();
        from->updateInsertionPointFromCharIndex(range->ipstart(), start);
        to->updateInsertionPointFromCharIndex(range->ipend(), end);
        range->setSelected(true);
        return range;
    }
    static Ref<InsertionPoint> caret(Paragraph* paragraph, int32_t index) {
        Ref<InsertionPoint> p = make<InsertionPoint>();
        paragraph->updateInsertionPointFromCharIndex(p.get(), index);
        return p;
    }
};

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
