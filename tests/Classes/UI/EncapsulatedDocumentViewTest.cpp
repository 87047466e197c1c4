// Text typed into a shape's note view through its hidden field: the field's own answers, its
// changes worked out against its previous text (compared with the field's text itself over random
// edit scripts), whole characters only, the double-space full stop, returns in tables, and the
// note's margins and height.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Classes/UI/EncapsulatedDocumentView.h"
#include "Classes/UI/ShapeTextView.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/EngineDocumentConversion.h"
#include "app/wordprocessor/light/InsertionPoint.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/richtext/edit/Document1.h"

namespace tsr {
namespace {

// The document's text, paragraphs joined by line feeds.
std::u16string documentText(Document* document) {
    std::u16string out;
    bool first = true;
    for (const Ref<Object>& each : document->objects()->objects()) {
        if (!first) out += u'\n';
        first = false;
        if (auto* object = cast<DocumentObject>(each.get()))
            if (Ref<String> text = object->textFromDocumentObject()) out += text->view();
    }
    return out;
}

bool wholeCharacters(std::u16string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

// The field changed as the platform changes it: the delegate asked, the text set when allowed,
// the change reported.
void fieldEdit(EncapsulatedDocumentView* view, uint32_t location, uint32_t length, const std::u16string& replacement) {
    HiddenField* field = view->hiddenTextField();
    std::u16string text(field->text()->view());
    if (!view->textFieldShouldChangeCharactersInRange(field, location, length, replacement)) return;
    text.replace(location, length, replacement);
    field->setText(String::create(text));
    view->textChanged(field);
}

// The same change made by the field itself, as a key or a pick from the keyboard's suggestions
// makes it: the range selected and replaced in place, the field asking and reporting.
void fieldEditInPlace(EncapsulatedDocumentView* view, uint32_t location, uint32_t length,
                      const std::u16string& replacement) {
    HiddenField* field = view->hiddenTextField();
    field->setSelection(location, location + length);
    field->insertText(replacement);
}

class CountingView : public DocumentView {
public:
    using DocumentView::DocumentView;
    int became = 0, resigned = 0;
    void didBecomeFirstResponder() override { ++became; }
    void didResignFirstResponder() override { ++resigned; }
};

TEST(HiddenField, RefusesEveryActionKeepsACopyOfItsTextAndPassesFocusOnOnlyWhenTold) {
    Ref<HiddenField> field = make<HiddenField>(RectMake(0, 0, 0, 0));
    for (const char* action : {"copy:", "paste:", "cut:", "select:", "selectAll:"})
        EXPECT_FALSE(field->canPerformAction(action, nullptr)) << action;
    field->SetPreviousHiddenField(nullptr);
    ASSERT_NE(field->previousText(), nullptr);
    EXPECT_EQ(field->previousText()->length(), 0u);
    Ref<MutableString> typed = MutableString::create(u"abc");
    field->setFieldText(typed.get());
    typed->appendString(String::literal(u"d").get());
    EXPECT_EQ(field->text()->u16(), u"abc");
    EXPECT_EQ(field->previousText()->u16(), u"abc");

    Ref<CountingView> view = make<CountingView>(1.0f);
    field->setDocumentView(view.get());
    EXPECT_EQ(field->nextResponder(), view.get());
    EXPECT_FALSE(field->callResponderCallbacks());
    field->becomeFirstResponder();
    field->resignFirstResponder();
    EXPECT_EQ(view->became + view->resigned, 0);
    field->setCallResponderCallbacks(true);
    field->becomeFirstResponder();
    field->resignFirstResponder();
    EXPECT_EQ(view->became, 1);
    EXPECT_EQ(view->resigned, 1);
}

TEST(EncapsulatedDocumentView, FirstDifferences) {
    struct Case {
        std::u16string a, b;
        uint32_t index;
    };
    const Case cases[] = {{u"", u"", 0}, {u"abc", u"abd", 2}, {u"ab", u"abc", 2}, {u"abc", u"ab", 2}, {u"x", u"y", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(EncapsulatedDocumentView::getIndexOfFirstDifferenceBetween(c.a, c.b), c.index);
}

TEST(EncapsulatedDocumentView, RandomFieldEditsLeaveTheDocumentHoldingTheFieldsText) {
    // Pieces with characters of two units and with combining marks, so that changes begin in the
    // middle of a character: e + U+0301 against e + U+0302, two emoji sharing their high half.
    const std::vector<std::u16string> pieces = {u"a",
                                                u"word ",
                                                u"é",
                                                u"é",
                                                u"ê",
                                                u"\U0001F600",
                                                u"\U0001F601",
                                                u"Ελλάδα ",
                                                u"x\u0308",
                                                u"  ",
                                                u"\U0001F44D\U0001F3FD"};
    // The field's text set whole, edited in place, or each in turn: the field's own edits tell it
    // where its text and its previous text part, and setting the text whole must undo that.
    using Edit = void (*)(EncapsulatedDocumentView*, uint32_t, uint32_t, const std::u16string&);
    const Edit ways[] = {fieldEdit, fieldEditInPlace};
    std::mt19937 random(219);
    for (int script = 0; script < 120; ++script) {
        Ref<DocumentNoteView> view = make<DocumentNoteView>(RectMake(0, 0, 300, 60));
        HiddenField* field = view->hiddenTextField();
        for (int step = 0; step < 30; ++step) {
            const Edit fieldEdit = ways[script % 3 < 2 ? script % 3 : random() % 2];
            const std::u16string text(field->text()->view());
            const int kind = int(random() % 3);
            if (kind == 0 || text.empty()) {
                fieldEdit(view.get(), uint32_t(text.size()), 0, pieces[random() % pieces.size()]);
            } else if (kind == 1) {
                // Backspace: the last character, one or two units.
                const uint32_t units = text.size() >= 2 && text.back() >= 0xDC00 && text.back() <= 0xDFFF ? 2 : 1;
                fieldEdit(view.get(), uint32_t(text.size()) - units, units, u"");
            } else {
                // A correction of the end: the field's last piece replaced by another.
                const std::u16string piece = pieces[random() % pieces.size()];
                uint32_t from = uint32_t(text.size()) - std::min<uint32_t>(uint32_t(text.size()), 2);
                if (from > 0 && text[from] >= 0xDC00 && text[from] <= 0xDFFF) --from;
                fieldEdit(view.get(), from, uint32_t(text.size()) - from, piece);
            }
            const std::u16string held = documentText(view->document());
            ASSERT_EQ(held, field->text()->u16()) << "script " << script << " step " << step;
            ASSERT_TRUE(wholeCharacters(held));
            ASSERT_EQ(field->previousText()->u16(), field->text()->u16());
        }
    }
}

TEST(EncapsulatedDocumentView, ADoubleSpaceAfterTheRealWhitespacePrefixBecomesAFullStop) {
    Ref<DocumentNoteView> view = make<DocumentNoteView>(RectMake(0, 0, 300, 60));
    HiddenField* field = view->hiddenTextField();
    fieldEdit(view.get(), 0, 0, u"end ");
    // The field now holds only its prefix: the word's last letter and the space.
    field->setPrefix(String::literal(u"d "));
    field->setBPrefixContainsRealWhitespace(true);
    field->setFieldText(String::literal(u"d ").get());
    fieldEdit(view.get(), 2, 0, u" ");
    EXPECT_EQ(documentText(view->document()), u"end. ");
    // A backspace of what was typed after the prefix: the field and the document lose it.
    fieldEdit(view.get(), 2, 1, u"");
    EXPECT_EQ(field->text()->u16(), u"d ");
    EXPECT_EQ(documentText(view->document()), u"end.");
    // One more while the field holds only its prefix: the document loses a character, the
    // field keeps its prefix.
    fieldEdit(view.get(), 1, 1, u"");
    EXPECT_EQ(field->text()->u16(), u"d ");
    EXPECT_EQ(documentText(view->document()), u"end");
}

TEST(EncapsulatedDocumentView, ALongPasteIsOneWrite) {
    Ref<DocumentNoteView> view = make<DocumentNoteView>(RectMake(0, 0, 300, 60));
    std::u16string paste;
    for (int i = 0; i < 20000; ++i) paste += u"word ";
    fieldEdit(view.get(), 0, 0, paste);
    EXPECT_EQ(documentText(view->document()), paste);
    // One step to undo it all.
    view->undo();
    EXPECT_EQ(documentText(view->document()), u"");
}

TEST(DocumentNoteView, SpecialCharactersAndReturnsInTables) {
    Ref<DocumentNoteView> view = make<DocumentNoteView>(RectMake(0, 0, 300, 60));
    EXPECT_FALSE(view->handleSpecialCharacters(String::literal(u"\n\n").get()));
    EXPECT_FALSE(view->handleSpecialCharacters(String::literal(u"\t").get()));
    // A line feed outside a table is not the note's.
    EXPECT_FALSE(view->handleSpecialCharacters(String::literal(u"\n").get()));
    Table* table = view->insertTable(2, 2, true);
    ASSERT_NE(table, nullptr);
    const size_t rows = table->objects()->count();
    // In the top-left cell: not handled.
    EXPECT_FALSE(view->handleSpecialCharacters(String::literal(u"\n").get()));
    TableCell* last = table->bottomRightCell();
    auto* paragraph = cast<Paragraph>(last->firstDocumentObject());
    view->insertionPoint()->setParagraph(paragraph);
    paragraph->moveInsertionPointToEnd(view->insertionPoint());
    EXPECT_TRUE(view->handleSpecialCharacters(String::literal(u"\n").get()));
    EXPECT_EQ(table->objects()->count(), rows + 1);
    auto* newRow = cast<TableRow>(table->objects()->objects().back().get());
    EXPECT_EQ(view->insertionPoint()->paragraph(), newRow->cellAtIndex(0)->firstDocumentObject());
}

TEST(DocumentNoteView, MarginsFollowTheScaleAndTheHeightTheText) {
    struct Case {
        float scale;
        float left, right, top, bottom;
    };
    const Case cases[] = {{1.0f, 10, 10, 2, 15}, {2.0f, 20, 20, 4, 30}};
    for (const Case& c : cases) {
        Ref<DocumentNoteView> view = make<DocumentNoteView>(RectMake(0, 0, 300, 60));
        view->setScaleFactor(c.scale);
        EXPECT_FLOAT_EQ(view->GetLeftMargin(), c.left);
        EXPECT_FLOAT_EQ(view->GetRightMargin(), c.right);
        EXPECT_FLOAT_EQ(view->GetTopMargin(), c.top);
        EXPECT_FLOAT_EQ(view->GetBottomMargin(), c.bottom);
    }
    Ref<DocumentNoteView> view = make<DocumentNoteView>(RectMake(0, 0, 300, 60));
    view->setScaleFactor(1.0f);
    Ref<DocumentNoteView> made = make<DocumentNoteView>(RectMake(0, 0, 300, 60));
    // Created at the initial scale: the margins written are the scale's.
    EXPECT_EQ(made->document()->topMargin(), int32_t(made->GetTopMargin()));
    EXPECT_EQ(made->document()->bottomMargin(), int32_t(made->GetBottomMargin()));
    fieldEdit(view.get(), 0, 0, u"several words of text that wrap over more than one line in the note");
    view->document()->recalculateLines();
    view->updateDocumentSize();
    EXPECT_EQ(view->frame().size.height, view->documentHeight() + 5);
    EXPECT_EQ(view->frame().size.width, 300);
}


// The shape view's side: a model object, the vertical alignment, what it was told.
class ShapeOwner : public ShapeTextViewDelegate {
public:
    Ref<TessaryGraphicObjectBase> shape = make<TessaryComplexShape>(nullptr, String::literal(u"rect").get());
    int32_t vertical = 0;
    int changes = 0, resigned = 0;
    TessaryGraphicObjectBase* GetShapeModelObject() override { return shape.get(); }
    int32_t GetVerticalAlign() override { return vertical; }
    void SetVerticalAlign(int32_t alignment) override { vertical = alignment; }
    void textChangedInShapeTextView() override { ++changes; }
    void shapeTextViewDidResignFirstResponder(ShapeTextView*) override { ++resigned; }
    bool isWidthFixed() override { return true; }
    // The embedded text read back into a light document.
    Ref<Document> modelText() {
        Ref<TessaryDocumentObject> text = shape->embeddedText(false);
        return text && text->GetDocument() ? CreateDocumentFromEngineDocument(text->GetDocument()) : nullptr;
    }
};

TEST(ShapeTextView, ANewViewAtScaleOneKeepsTheTenPointStyleWhileAnsweringTwentyTwo) {
    Ref<ShapeTextView> view = make<ShapeTextView>(RectMake(0, 0, 200, 80));
    EXPECT_FLOAT_EQ(view->getScaleFactor(), 1.0f);
    EXPECT_FLOAT_EQ(view->defaultParagraphStyle()->fontSize(), 22.0f);
    EXPECT_FLOAT_EQ(view->document()->defaultParagraphStyle()->fontSize(), 10.0f);
    view->setNoteScaleFactor(2.0f);
    EXPECT_FLOAT_EQ(view->getScaleFactor(), 2.0f);
}

TEST(ShapeTextView, StylesAndAlignmentsOverTheWholeTextAreWrittenBackAtOnce) {
    Ref<ShapeTextView> view = make<ShapeTextView>(RectMake(0, 0, 200, 80));
    ShapeOwner owner;
    view->setDelegate(&owner);
    fieldEdit(view.get(), 0, 0, u"shape\ttext");
    EXPECT_GT(owner.changes, 0);
    EXPECT_TRUE(view->IsDirty());
    // Tab is typed as a character.
    EXPECT_EQ(documentText(view->document()), u"shape\ttext");
    Ref<StyleChange> bold = make<StyleChange>(true, false, false, 0, 10.0f, 0x000000FFu, 0xFFFFFF00u);
    bold->setMask(1);
    view->applyStyle(bold.get());
    EXPECT_FALSE(view->selectedRange()->selected());
    EXPECT_FALSE(view->IsDirty());
    Ref<Document> written = owner.modelText();
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(documentText(written.get()), u"shape\ttext");
    auto* paragraph = cast<Paragraph>(written->firstDocumentObject());
    for (int32_t k = 0; k < paragraph->blockCount(); ++k) EXPECT_TRUE(paragraph->blockAtIndex(k)->style()->bold());
    view->middleAlign();
    EXPECT_EQ(owner.vertical, 1);
    EXPECT_EQ(view->verticalAlignment(), 1);
}

TEST(ShapeTextView, EndingAnEditConvertsOnlyAfterAChangeAndBeforeTheViewLetsGo) {
    Ref<ShapeTextView> view = make<ShapeTextView>(RectMake(0, 0, 200, 80));
    ShapeOwner owner;
    view->setDelegate(&owner);
    view->resignFirstResponder();
    EXPECT_EQ(owner.resigned, 1);
    EXPECT_EQ(owner.shape->embeddedText(false), nullptr);
    fieldEdit(view.get(), 0, 0, u"Hello w\u00F6rld \u2713");
    fieldEdit(view.get(), 12, 1, u"");
    view->resignFirstResponder();
    EXPECT_FALSE(view->IsDirty());
    EXPECT_FALSE(view->isUserInteractionEnabled());
    Ref<Document> written = owner.modelText();
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(documentText(written.get()), u"Hello w\u00F6rld ");
}

TEST(ShapeTextView, TheShapeViewPlacesItsTextAtTheTopTheMiddleOrTheBottom) {
    struct Case {
        int32_t align;
        const char* what;
    };
    const Case cases[] = {{0, "top"}, {1, "middle"}, {2, "bottom"}};
    double tops[3] = {};
    for (const Case& c : cases) {
        Ref<ShapeFrameView> shape = make<ShapeFrameView>(RectMake(0, 0, 240, 200));
        Ref<ShapeTextView> text = make<ShapeTextView>(RectMake(0, 0, 10, 10));
        shape->m_eVerticalAlign = c.align;
        shape->SetShapeTextView(text);
        // Typed once the text has its place, then placed again as the shape view does.
        fieldEdit(text.get(), 0, 0, u"two lines of text inside a shape that wraps");
        shape->DoPositionShapeTextView(true);
        const Rect place = shape->GetTextFrame();
        const Rect at = text->frame();
        SCOPED_TRACE(c.what);
        EXPECT_EQ(text->superview(), shape.get());
        EXPECT_EQ(shape->GetShapeTextView(), text.get());
        // The document takes the text rectangle's width; the view is as wide, as tall as its text.
        EXPECT_EQ(text->document()->width(), int32_t(place.size.width));
        EXPECT_EQ(at.size.width, place.size.width);
        EXPECT_GT(at.size.height, 0);
        EXPECT_LT(at.size.height, place.size.height);
        tops[c.align] = at.origin.y;
    }
    // Top at the text rectangle's top, the middle below it, the bottom lower still.
    EXPECT_LT(tops[0], tops[1]);
    EXPECT_LT(tops[1], tops[2]);
}

}  // namespace
}  // namespace tsr
