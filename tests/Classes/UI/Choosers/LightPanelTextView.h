#pragma once
// The formatting panels' delegates over a light document: what a text view of the light editor
// does with each panel action, so that every tap in a test lands in a real document that can be
// saved and read back. Character changes go to the view's selection (or the caret), paragraph
// changes to the caret's paragraph, and table changes to the table that holds the caret. The light
// model has no text columns: the count is kept here and not saved.
#include <cstdint>

#include "Classes/UI/Choosers/ParagraphListView.h"
#include "Classes/UI/Choosers/TableStyleViewController.h"
#include "app/wordprocessor/light/TableProperties.h"
#include "app/wordprocessor/light/DocumentObjectContainer.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "app/wordprocessor/view/DocumentView.h"

namespace tsr::testing {

class LightPanelTextView : public TableStyleViewControllerDelegate, public ParagraphLayoutViewDelegate {
public:
    explicit LightPanelTextView(DocumentView* view) : m_view(view) {}

    Paragraph* caretParagraph() const { return cast<Paragraph>(m_view->insertionPoint()->paragraph()); }
    DocumentObjectContainer* caretContainer() const {
        Paragraph* paragraph = caretParagraph();
        return paragraph ? cast<DocumentObjectContainer>(paragraph->parent()) : nullptr;
    }
    // The style of the text at the caret: the caret's block, else the paragraph's first.
    StyleObject* caretStyle() const {
        if (auto* block = dynamic_cast<Block*>(m_view->insertionPoint()->block()))
            if (block->style()) return block->style();
        Paragraph* paragraph = caretParagraph();
        return paragraph && paragraph->blockCount() > 0 ? paragraph->blockAtIndex(0)->style() : nullptr;
    }
    Table* caretTable() const {
        for (BaseChildObject* node = caretParagraph(); node; node = node->parent())
            if (auto* table = cast<Table>(node)) return table;
        return nullptr;
    }

    void applyChange(int32_t mask, void (*set)(StyleChange*, StyleObject*, const void*), const void* value) {
        Ref<StyleChange> change = make<StyleChange>();
        set(change.get(), caretStyle(), value);
        change->setMask(mask);
        m_view->applyStyle(change.get(), false);
    }
    void setFontIndex(int32_t index) override {
        applyChange(
            kStyleChangeFontNameIndex,
            [](StyleChange* c, StyleObject*, const void* v) { c->setFontNameIndex(*static_cast<const int32_t*>(v)); },
            &index);
    }
    void setFontSize(float size) override {
        applyChange(
            kStyleChangeFontSize,
            [](StyleChange* c, StyleObject*, const void* v) { c->setFontSize(*static_cast<const float*>(v)); }, &size);
    }
    void setTextColor(uint32_t color) override {
        applyChange(
            kStyleChangeColor,
            [](StyleChange* c, StyleObject*, const void* v) { c->setColor(*static_cast<const uint32_t*>(v)); }, &color);
    }
    void setTextBackgroundColor(uint32_t color) override {
        applyChange(
            kStyleChangeBackColor,
            [](StyleChange* c, StyleObject*, const void* v) { c->setBackColor(*static_cast<const uint32_t*>(v)); },
            &color);
    }
    // Toggles: the opposite of the style at the caret, over the whole selection.
    void performBold() override {
        applyChange(
            kStyleChangeBold, [](StyleChange* c, StyleObject* s, const void*) { c->setBold(!(s && s->bold())); },
            nullptr);
    }
    void performItalic() override {
        applyChange(
            kStyleChangeItalic, [](StyleChange* c, StyleObject* s, const void*) { c->setItalic(!(s && s->italic())); },
            nullptr);
    }
    void performUnderline() override {
        applyChange(
            kStyleChangeUnderline,
            [](StyleChange* c, StyleObject* s, const void*) { c->setUnderline(!(s && s->underline())); }, nullptr);
    }
    uint32_t textColorFromInsertionPoint() override { return caretStyle() ? caretStyle()->color() : kLightOpaqueBlack; }
    uint32_t backgroundColorFromInsertionPoint() override {
        return caretStyle() ? caretStyle()->backColor() : kLightNoColor;
    }
    int32_t fontIndexFromInsertionPoint() override { return caretStyle() ? caretStyle()->fontNameIndex() : -1; }
    int32_t boldFromInsertionPoint() override { return caretStyle() && caretStyle()->bold(); }
    int32_t italicFromInsertionPoint() override { return caretStyle() && caretStyle()->italic(); }
    int32_t underlineFromInsertionPoint() override { return caretStyle() && caretStyle()->underline(); }
    int32_t fontSizeFromInsertionPoint() override { return caretStyle() ? int32_t(caretStyle()->fontSize()) : 12; }
    void leftAlign() override { m_view->setAlignment(0, false); }
    void centerAlign() override { m_view->setAlignment(1, false); }
    void rightAlign() override { m_view->setAlignment(2, false); }
    void justifyAlign() override { m_view->setAlignment(3, false); }
    // Text in the light editor has no vertical alignment.
    void topAlign() override {}
    void middleAlign() override {}
    void bottomAlign() override {}
    int32_t verticalAlignment() override { return 0; }
    int32_t textAlignmentFromInsertionPoint() override { return caretParagraph() ? caretParagraph()->alignment() : 0; }
    void setLineSpacingMultiplier(float multiplier) override {
        if (DocumentObjectContainer* c = caretContainer())
            c->setLineSpacingMultiplierAtInsertionPoint(multiplier, m_view->insertionPoint());
    }
    void setParagraphTopMargin(float margin) override {
        if (DocumentObjectContainer* c = caretContainer())
            c->setParagraphTopMarginAtInsertionPoint(margin, m_view->insertionPoint());
    }
    void setParagraphBottomMargin(float margin) override {
        if (DocumentObjectContainer* c = caretContainer())
            c->setParagraphBottomMarginAtInsertionPoint(margin, m_view->insertionPoint());
    }
    void indentLeft() override { m_view->indentLeft(false); }
    void indentRight() override { m_view->indentRight(false); }
    void bulletWithToggle(bool toggle) override {
        if (DocumentObjectContainer* c = caretContainer())
            c->bulletAtInsertionPointNumberingToggle(true, m_view->insertionPoint(), false, toggle);
    }
    void numberingWithToggle(bool toggle) override {
        if (DocumentObjectContainer* c = caretContainer())
            c->bulletAtInsertionPointNumberingToggle(true, m_view->insertionPoint(), true, toggle);
    }
    void clearBulleting() override {
        if (DocumentObjectContainer* c = caretContainer())
            c->bulletAtInsertionPointNumberingToggle(false, m_view->insertionPoint(), false, false);
    }
    std::optional<int32_t> GetListType() override {
        Paragraph* paragraph = caretParagraph();
        if (!paragraph) return std::nullopt;
        if (!paragraph->isBulleted()) return kParagraphListNone;
        return paragraph->numbering() ? kParagraphListNumbering : kParagraphListBullets;
    }

    float lineSpacingMultiplierFromInsertionPoint() override {
        return caretParagraph() ? caretParagraph()->GetLineSpacingMultiplier() : 1;
    }
    uint32_t columnCountAtInsertionPoint() override { return m_columns; }
    void setColumnCountAtInsertionPoint(uint32_t count) override { m_columns = count; }
    float paragraphTopMarginFromInsertionPoint() override {
        return caretParagraph() ? float(caretParagraph()->topMargin()) : 0;
    }
    float paragraphBottomMarginFromInsertionPoint() override {
        return caretParagraph() ? float(caretParagraph()->bottomMargin()) : 0;
    }

    // The table's counts as its row colours give them, and changed by colouring it again.
    uint32_t GetHeaderRowCount() override { return count(&TableProperties::numberOfHeaderRows); }
    uint32_t GetHeaderColumnCount() override { return count(&TableProperties::numberOfHeaderColumns); }
    uint32_t GetFooterRowCount() override { return count(&TableProperties::numberOfFooterRows); }
    void SetHeaderRowCount(uint32_t n) override { recolour(&TableProperties::numberOfHeaderRows, n); }
    void SetHeaderColumnCount(uint32_t n) override { recolour(&TableProperties::numberOfHeaderColumns, n); }
    void SetFooterRowCount(uint32_t n) override { recolour(&TableProperties::numberOfFooterRows, n); }
    uint32_t GetTableRowCount() override {
        Table* table = caretTable();
        return table ? table->objects()->count() : 0;
    }
    uint32_t GetTableColumnCount() override {
        Table* table = caretTable();
        auto* first = table && table->objects()->count() > 0 ? cast<TableRow>(table->GetObjectAtIndex(0)) : nullptr;
        return first ? first->objects()->count() : 0;
    }
    void tableWasSelected(TableProperties* properties) override {
        Table* table = caretTable();
        if (!table || !properties) return;
        // The preset's colours and counts over this table's own rows and columns.
        Ref<TableProperties> applied = copyOfProperties(properties);
        applied->numberOfNormalRows =
            int32_t(table->objects()->count()) - applied->numberOfHeaderRows - applied->numberOfFooterRows;
        applied->numberOfNormalColumns = int32_t(GetTableColumnCount()) - applied->numberOfHeaderColumns;
        table->updateFromProperties(applied.get());
        m_style = applied;
    }
    TableProperties* lastStyle() const { return m_style.get(); }

private:
    static Ref<TableProperties> copyOfProperties(const TableProperties* properties) {
        Ref<TableProperties> copy = make<TableProperties>();
        copy->fromTableProperties(properties);
        return copy;
    }
    uint32_t count(int32_t TableProperties::*field) {
        Table* table = caretTable();
        Ref<TableProperties> current = table ? table->GetCalculatedTableProperties() : nullptr;
        return current && current.get()->*field > 0 ? uint32_t(current.get()->*field) : 0;
    }
    void recolour(int32_t TableProperties::*field, uint32_t n) {
        Table* table = caretTable();
        if (!table) return;
        Ref<TableProperties> current =
            m_style ? copyOfProperties(m_style.get()) : table->GetCalculatedTableProperties();
        if (!current) return;
        current.get()->*field = int32_t(n);
        current->numberOfNormalRows =
            int32_t(table->objects()->count()) - current->numberOfHeaderRows - current->numberOfFooterRows;
        current->numberOfNormalColumns = int32_t(GetTableColumnCount()) - current->numberOfHeaderColumns;
        table->updateFromProperties(current.get());
        m_style = current;
    }

    DocumentView* m_view;
    uint32_t m_columns = 1;
    Ref<TableProperties> m_style;
};

}  // namespace tsr::testing
