// Text objects: the insets and wrap flag, copies that get a document of their own, and the text
// stream with the document's content record inside it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "tests/support/ReadErrorExpectation.h"
#include "tests/support/drawing/ObjectStream.h"
#include "tests/support/drawing/RecordingProtocolInfo.h"

namespace tsr {
namespace {

// A shape on a 3 x 2 box holding one paragraph with the text "Hello" (its text ends with the
// paragraph's mark).
Ref<QuilletRectangle> shapeWithText() {
    auto shape = make<QuilletRectangle>(nullptr);
    shape->SetExtent_(0, 0, 3, 2);
    Ref<TessaryDocumentObject> text = shape->GetEmbeddedText(true);
    Document1* document = text->GetDocument();
    const bool allowed = document->SetInternalCallsAllowed(true);
    Section1* section = cast<Section1>(document->GetDocumentContent()->GetObject(0));
    cast<Paragraph1>(section->GetObject(0))->NewTextRun(0)->SetText(String::literal(u"Hello").get());
    document->SetInternalCallsAllowed(allowed);
    return shape;
}

std::u16string textOfDocument(Document1* document) {
    return document ? document->GetDocumentContent()->GetText(false)->u16() : u"(none)";
}

TEST(TextObjectTest, ANewTextObjectHasTheDefaultInsetsAndTheShortestStream) {
    auto owner = make<tsr::testing::RecordingDrawingOwner>();
    auto shape = make<QuilletRectangle>(owner.get());
    shape->SetExtent_(0, 0, 3, 2);
    auto text = make<TessaryDocumentObject>(shape.get());
    EXPECT_EQ(0.05, text->GetTopInset());
    EXPECT_EQ(0.05, text->GetBottomInset());
    EXPECT_EQ(0.1, text->GetLeftInset());
    EXPECT_EQ(0.1, text->GetRightInset());
    EXPECT_TRUE(text->GetWrapText());
    EXPECT_EQ(0, text->GetTextAlignment());
    EXPECT_EQ(50u, text->GetLength());

    owner->Clear();
    const double before = text->GetWidth();
    text->SetRightInset_(0.2);
    text->SetLeftInset_(0.1);
    text->SetWrapText_(false);
    EXPECT_DOUBLE_EQ(before - 0.1, text->GetWidth());
    EXPECT_FALSE(text->GetWrapText());
    EXPECT_TRUE(owner->Texts().empty());
}

TEST(TextObjectTest, CopiesGetADocumentOfTheirOwn) {
    Ref<QuilletRectangle> shape = shapeWithText();
    TessaryDocumentObject* source = shape->m_pEmbeddedText.get();
    source->SetTopInset_(0.3);
    source->SetTextAlignment_(4);
    for (const Ref<TessaryObjectBase>& copied : {source->copy(), source->copyInternal()}) {
        auto* copy = cast<TessaryDocumentObject>(copied.get());
        ASSERT_TRUE(copy && copy->GetDocument());
        EXPECT_NE(source->GetDocument(), copy->GetDocument());
        EXPECT_EQ(u"Hello\r\n", textOfDocument(copy->GetDocument()));
        EXPECT_EQ(0.3, copy->GetTopInset());
        EXPECT_EQ(4, copy->GetTextAlignment());
        copy->GetDocument()->GetDocumentContent()->NewSection(static_cast<uint32_t>(-1));
        EXPECT_EQ(1u, source->GetDocument()->GetDocumentContent()->GetObjectCount());
    }
    // A text object without a document copies to one without.
    auto empty = make<TessaryDocumentObject>(nullptr);
    EXPECT_EQ(nullptr, cast<TessaryDocumentObject>(empty->copy().get())->GetDocument());
}

TEST(TextObjectTest, TextWrittenAndReadBackKeepsItsParagraphAndSettings) {
    Ref<QuilletRectangle> shape = shapeWithText();
    TessaryDocumentObject* text = shape->m_pEmbeddedText.get();
    text->SetBottomInset_(0.4);
    text->SetWrapText_(false);
    text->SetTextAlignment_(-2);
    const std::vector<uint8_t> bytes = tsr::testing::ObjectStreamBytes(text);

    bool ok = false;
    auto back = tsr::testing::ObjectReadFromStream<TessaryDocumentObject>(bytes, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(u"Hello\r\n", textOfDocument(back->GetDocument()));
    EXPECT_EQ(0.4, back->GetBottomInset());
    EXPECT_FALSE(back->GetWrapText());
    EXPECT_EQ(-2, back->GetTextAlignment());
    EXPECT_EQ(bytes, tsr::testing::ObjectStreamBytes(back.get()));

    // Without a document the record is empty and reads back as an empty document.
    auto bare = make<TessaryDocumentObject>(nullptr);
    auto emptyBack =
        tsr::testing::ObjectReadFromStream<TessaryDocumentObject>(tsr::testing::ObjectStreamBytes(bare.get()), &ok);
    EXPECT_TRUE(ok);
    ASSERT_TRUE(emptyBack->GetDocument());
    EXPECT_EQ(textOfDocument(make<Document1>().get()), textOfDocument(emptyBack->GetDocument()));
}

// A shape's default text is made when it is first asked for; what the text object hands out, writes
// and copies is the same as if it had been made with the text object, and a document installed
// before that replaces it.
TEST(TextObjectTest, TheDefaultTextIsMadeWhenFirstAskedForAndOnlyThen) {
    auto asked = make<QuilletRectangle>(nullptr);
    Document1* madeFirst = asked->GetEmbeddedText(true)->GetDocument();
    ASSERT_NE(nullptr, madeFirst);
    EXPECT_EQ(madeFirst, asked->GetEmbeddedText(true)->GetDocument());
    const std::vector<uint8_t> expected = tsr::testing::ObjectStreamBytes(asked->m_pEmbeddedText.get());

    // Written, or copied, before anyone asked for the document.
    auto written = make<QuilletRectangle>(nullptr);
    EXPECT_EQ(expected, tsr::testing::ObjectStreamBytes(written->GetEmbeddedText(true).get()));
    auto copied = make<QuilletRectangle>(nullptr);
    Ref<TessaryObjectBase> copy = copied->GetEmbeddedText(true)->copy();
    auto* copiedText = cast<TessaryDocumentObject>(copy.get());
    ASSERT_TRUE(copiedText && copiedText->GetDocument());
    EXPECT_EQ(expected, tsr::testing::ObjectStreamBytes(copiedText));
    EXPECT_NE(copiedText->GetDocument(), copied->m_pEmbeddedText->GetDocument());
    EXPECT_EQ(textOfDocument(madeFirst), textOfDocument(copiedText->GetDocument()));

    // Installed before the first request, a document (or none) is what the text holds.
    auto own = make<Document1>();
    auto replaced = make<QuilletRectangle>(nullptr);
    replaced->GetEmbeddedText(true)->SetDocument_(own.get());
    EXPECT_EQ(own.get(), replaced->m_pEmbeddedText->GetDocument());
    auto cleared = make<QuilletRectangle>(nullptr);
    cleared->GetEmbeddedText(true)->SetDocument_(nullptr);
    EXPECT_EQ(nullptr, cleared->m_pEmbeddedText->GetDocument());
    const std::vector<uint8_t> hello = tsr::testing::ObjectStreamBytes(shapeWithText()->m_pEmbeddedText.get());
    auto read = make<QuilletRectangle>(nullptr);
    MemoryInputStream in(hello.data(), static_cast<uint32_t>(hello.size()));
    TessaryDocumentObject* readText = read->GetEmbeddedText(true).get();
    ASSERT_TRUE(readText->Read(&in, nullptr));
    EXPECT_EQ(u"Hello\r\n", textOfDocument(readText->GetDocument()));
}

TEST(TextObjectTest, RecordsFromOutsideAreBoundedByTheBytesLeft) {
    auto bare = make<TessaryDocumentObject>(nullptr);
    std::vector<uint8_t> bytes = tsr::testing::ObjectStreamBytes(bare.get());
    LittleEndian::StoreDWord(bytes.data() + 11, 0xFFFFFFF0u);
    auto back = make<TessaryDocumentObject>(nullptr);
    EXPECT_TRUE(tsr::testing::RaisesReadError([&] {
        MemoryInputStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
        back->Read(&in, nullptr);
    }));

    // A record that fits but is no content leaves an empty document and reads the rest.
    std::vector<uint8_t> garbled = tsr::testing::ObjectStreamBytes(bare.get());
    LittleEndian::StoreDWord(garbled.data() + 11, 3);
    const uint8_t junk[] = {0xFF, 0xFF, 0xFF};
    garbled.insert(garbled.begin() + 15, junk, junk + 3);
    bool ok = false;
    auto survived = tsr::testing::ObjectReadFromStream<TessaryDocumentObject>(garbled, &ok);
    EXPECT_TRUE(ok);
    ASSERT_TRUE(survived->GetDocument());
    EXPECT_EQ(0.05, survived->GetTopInset());
}

}  // namespace
}  // namespace tsr
