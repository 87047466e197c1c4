// The records of sections (page setup, paper, headers and footers) and of the root content in the
// engine byte format: exact bytes, what survives a round trip, and the refusal of records cut
// short or holding what the writers never write.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocSerializeHelper.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/PaperInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "platform/foundation/Exception.h"
#include "tests/support/LittleEndian.h"
#include "tests/support/ReadErrorExpectation.h"
#include "tests/support/richtext/DocRecordBytes.h"

namespace tsr {
namespace {

using tsr::testing::richtext::readRecordInto;
using tsr::testing::richtext::recordBytesOf;

// An index of 0xFFFFFFFF appends: a second paragraph added this way to the default header is later
// found at index 1. The returned pointer is borrowed from the container.
Paragraph1* appendRecordTestParagraph(DocumentObjectContainer1* container, std::u16string_view text) {
    Paragraph1* paragraph = container->NewParagraph(0xFFFFFFFFu);
    paragraph->NewTextRun(0)->SetText(String::create(text).get());
    return paragraph;
}

std::u16string firstRunTextOf(BaseChildObject1* container, uint32_t paragraph) {
    auto* run = dynamic_cast<TextRunBase*>(container->GetObject(paragraph)->GetObject(0));
    return run && run->GetText() ? std::u16string(run->GetText()->view()) : u"<none>";
}

// Each shorter piece of a valid record must raise "Read Error" when read into a new receiver.
template <class Record>
void expectEveryPrefixRefused(const std::vector<uint8_t>& bytes, const std::function<Ref<Record>()>& receiver) {
    // The loop stops one short of the full size, since the whole record is valid, and starts at 0,
    // so empty input must be refused as well.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        // Each prefix gets a vector of its own size and the helper is told that size, so the bytes
        // behind the cut are not there for a reader that ignores the length.
        const std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + cut);
        EXPECT_TRUE(tsr::testing::RaisesReadError([&] {
            DocSerializeHelper context(true, uint32_t(prefix.size()));
            uint32_t offset = 0;
            // A new receiver for each cut keeps a record half read at one length from influencing
            // the next.
            receiver()->Read(prefix.data(), offset, &context);
        })) << "cut at "
            << cut;
    }
}

// A landscape paper read back, owned by the object that read it.
void expectPaperReadAs(const PaperInfo* paper, double width, double height, Object* owner) {
    // A failed ASSERT_NE leaves only this helper and not the calling test, which carries on. The
    // doubles are compared exactly because the record holds all eight bytes of each, so nothing is
    // rounded.
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->GetWidth(), width);
    EXPECT_EQ(paper->GetHeight(), height);
    EXPECT_FALSE(paper->GetPortrait());
    EXPECT_EQ(paper->GetOwner_(), owner);
}

// True only for an exception named "Write Error". A write that succeeds or fails under another
// name gives false, and anything that is not an Exception passes through and fails the test.
template <class Record>
bool writeIsRefused(Record* record) {
    try {
        recordBytesOf(record);
    } catch (const Exception& e) {
        return e.name() == "Write Error";
    }
    return false;
}

TEST(SectionRecord, HasItsExactBytes) {
    using namespace tsr::testing;
    auto section = make<Section1>();
    Paragraph1* body = appendRecordTestParagraph(section.get(), u"x");
    PaperInfo* paper = section->GetOrCreatePaperInfo();
    paper->SetWidth_(8.5);
    paper->SetHeight_(11.0);
    paper->SetPortrait_(false);
    section->m_gutterMargin = 0.25;
    section->m_headerDistance = 0.4;
    section->m_footerDistance = 0.6;
    Paragraph1* header = appendRecordTestParagraph(section->GetOrCreateDefaultHeader(), u"h");
    section->SetBreakType_(0);
    section->SetColumnCount_(2);
    section->m_columnSpacing = 0.5;
    section->m_bPageNumberRestart = true;
    section->m_uiPageNumber = 3;
    section->m_bShowEndNotes = false;

    // The paper record is two zero bytes, the width, the height and the portrait flag: 2 + 8 + 8 +
    // 1 = 19 bytes.
    std::vector<uint8_t> paperBytes = {0, 0};
    AppendLEDouble(paperBytes, 8.5);
    AppendLEDouble(paperBytes, 11.0);
    paperBytes.push_back(0);
    EXPECT_EQ(recordBytesOf(paper), paperBytes);
    EXPECT_EQ(paperBytes.size(), 19u);

    // A four-byte child count, here 1, then the byte 2 that precedes a paragraph. The root content
    // has a 1 in the same place before a section.
    std::vector<uint8_t> expected = {1, 0, 0, 0, 2};
    expected = ConcatBytes({expected, recordBytesOf(body), {1}, paperBytes, {0}});
    for (double inches : {0.25, 0.4, 0.6}) AppendLEDouble(expected, inches);
    // The six header and footer slots, default header first: presence 1, then its own child count
    // of 1, the byte 2 and its paragraph. The five zeros are the slots left empty.
    expected = ConcatBytes({expected, {1, 1, 0, 0, 0, 2}, recordBytesOf(header), {0, 0, 0, 0, 0}});
    // The tail is break type 1, columns 2, spacing 8, restart flag 1, page number 4 and end note
    // flag 1, together 17 bytes. With two presence bytes for paper and margins, three doubles and
    // six slot bytes, that makes the 49 counted below: 2 + 24 + 6 + 17.
    expected.push_back(0);  // continuous
    AppendLE16(expected, 2);
    AppendLEDouble(expected, 0.5);
    expected.push_back(1);
    AppendLE32(expected, 3);
    expected.push_back(0);
    EXPECT_EQ(recordBytesOf(section.get()), expected);
    // The container part, 49 bytes of its own, the paper and the header.
    EXPECT_EQ(expected.size(), 4 + 1 + recordBytesOf(body).size() + 49 + 19 + 4 + 1 + recordBytesOf(header).size());
}

// A section with every field of the record set differently from its construction.
Ref<Section1> fullSectionForRecords() {
    auto section = make<Section1>();
    appendRecordTestParagraph(section.get(), u"body");
    section->GetOrCreatePaperInfo()->SetWidth_(11.0);
    section->GetOrCreatePaperInfo()->SetHeight_(17.0);
    section->GetOrCreatePaperInfo()->SetPortrait_(false);
    section->GetOrCreateMarginInfo()->SetLeftMargin_(0.75);
    section->m_gutterMargin = 0.1;
    section->m_headerDistance = 0.3;
    section->m_footerDistance = 0.35;
    // Each slot gets its own text, "kind 0" to "kind 5", so a header read back into another slot
    // is noticed.
    for (uint32_t kind = 0; kind < Section1::kHeaderFooterKindCount; ++kind) {
        HeaderFooter1* headerFooter = section->GetOrCreateHeaderFooter(kind);
        appendRecordTestParagraph(headerFooter, u"kind " + std::u16string(1, char16_t(u'0' + kind)));
        // Set to 9 so that the 0 found after reading shows the offset was left out of the record,
        // not merely never set.
        headerFooter->m_cpStartOffset = 9;
    }
    appendRecordTestParagraph(section->GetDefaultHeader(), u"second");
    section->SetBreakType_(4);
    section->SetColumnCount_(3);
    section->m_columnSpacing = 0.25;
    section->m_bPageNumberRestart = true;
    section->m_uiPageNumber = 12;
    section->m_bShowEndNotes = false;
    section->m_bDifferentFirstPage = true;
    return section;
}

TEST(SectionRecord, PageSetupAndHeadersSurviveButTheFirstPageFlagAndTheHeaderOffsets) {
    Ref<Section1> section = fullSectionForRecords();
    const std::vector<uint8_t> bytes = recordBytesOf(section.get());
    auto back = make<Section1>();
    readRecordInto(back.get(), bytes);

    expectPaperReadAs(back->m_pPaperInfo.get(), 11.0, 17.0, back.get());
    ASSERT_NE(back->m_pMarginInfo, nullptr);
    EXPECT_EQ(back->m_pMarginInfo->GetLeftMargin_(), 0.75);
    EXPECT_EQ(back->m_pMarginInfo->GetMask_(), section->m_pMarginInfo->GetMask_());
    EXPECT_EQ(back->m_gutterMargin, 0.1);
    EXPECT_EQ(back->m_headerDistance, 0.3);
    EXPECT_EQ(back->m_footerDistance, 0.35);
    for (uint32_t kind = 0; kind < Section1::kHeaderFooterKindCount; ++kind) {
        HeaderFooter1* headerFooter = back->GetHeaderFooter(kind);
        ASSERT_NE(headerFooter, nullptr) << kind;
        EXPECT_EQ(headerFooter->parent.get(), back.get());
        EXPECT_EQ(headerFooter->m_cpStartOffset, 0u);
        EXPECT_EQ(firstRunTextOf(headerFooter, 0), u"kind " + std::u16string(1, char16_t(u'0' + kind)));
    }
    ASSERT_EQ(back->GetDefaultHeader()->GetObjectCount(), 2u);
    EXPECT_EQ(firstRunTextOf(back->GetDefaultHeader(), 1), u"second");
    EXPECT_EQ(firstRunTextOf(back.get(), 0), u"body");
    EXPECT_EQ(back->GetBreakType(), 4);
    EXPECT_EQ(back->GetColumnCount(), 3u);
    EXPECT_EQ(back->GetColumnSpacing(), 0.25);
    EXPECT_TRUE(back->m_bPageNumberRestart);
    EXPECT_EQ(back->m_uiPageNumber, 12u);
    EXPECT_FALSE(back->m_bShowEndNotes);
    EXPECT_FALSE(back->m_bDifferentFirstPage);
    // Writing the copy again gives the same bytes although its first-page flag is false and its
    // header offsets are 0, where the source had true and 9: neither is part of the record.
    EXPECT_EQ(recordBytesOf(back.get()), bytes);

    // Without paper, margins or headers only the presence bytes stand for them.
    auto plain = make<Section1>();
    readRecordInto(plain.get(), recordBytesOf(make<Section1>().get()));
    EXPECT_EQ(plain->m_pPaperInfo, nullptr);
    EXPECT_EQ(plain->m_pMarginInfo, nullptr);
    for (uint32_t kind = 0; kind < Section1::kHeaderFooterKindCount; ++kind)
        EXPECT_EQ(plain->GetHeaderFooter(kind), nullptr);
}

TEST(SectionRecord, EveryPrefixIsRefused) {
    expectEveryPrefixRefused<Section1>(recordBytesOf(fullSectionForRecords().get()), [] { return make<Section1>(); });
}

// The page layout divides the text width among the columns: a record must hold at least one, and
// a count beyond the record's 16 bits is not written as another.
TEST(SectionRecord, ColumnCountsTheRecordCannotHoldAreRefused) {
    auto section = make<Section1>();
    std::vector<uint8_t> bytes = recordBytesOf(section.get());
    // Counted back from the end: end note flag 1, page number 4, restart flag 1, column spacing 8,
    // then the two bytes of the count itself.
    const size_t columns = bytes.size() - 1 - 4 - 1 - 8 - 2;
    // Checks that the offset hits the column count, which is 1 in a new section, before the bytes
    // there are overwritten. A changed layout stops the test here.
    ASSERT_EQ(tsr::testing::LE16At(bytes, columns), 1);
    const struct {
        uint16_t stored;
        bool reads;
    } cases[] = {{0, false}, {1, true}, {0xFFFF, true}};
    for (const auto& c : cases) {
        // Low byte first, as the record stores it. The record keeps its length, so a refusal can
        // be due only to the value.
        bytes[columns] = uint8_t(c.stored);
        bytes[columns + 1] = uint8_t(c.stored >> 8);
        auto back = make<Section1>();
        if (c.reads) {
            readRecordInto(back.get(), bytes);
            EXPECT_EQ(back->GetColumnCount(), c.stored);
        } else {
            EXPECT_TRUE(tsr::testing::RaisesReadError([&] { readRecordInto(back.get(), bytes); })) << c.stored;
        }
    }
    // The setter takes both counts and the refusal comes when writing. Cut to 16 bits, 0x10000
    // would be stored as 0, a count the reader itself refuses.
    for (uint32_t count : {0u, 0x10000u}) {
        section->SetColumnCount_(count);
        EXPECT_TRUE(writeIsRefused(section.get())) << count;
    }
}

TEST(RootContentRecord, AFreshContentIsItsSectionAndEmptyCountsAndPresenceBytes) {
    auto content = make<DocumentContent>(nullptr);
    const std::vector<uint8_t> bytes = recordBytesOf(content.get());
    const std::vector<uint8_t> section = recordBytesOf(content->GetObject(0));
    // After the section come two bytes of named style count, ten presence bytes and two counts of
    // two bytes each. The ten stand for the four default infos (paper, margins, paragraph style,
    // character style) and the six default headers and footers.
    const std::vector<uint8_t> expected =
        tsr::testing::ConcatBytes({{1, 0, 0, 0, 1}, section, {0, 0}, std::vector<uint8_t>(10, 0), {0, 0, 0, 0}});
    EXPECT_EQ(bytes, expected);
}

// Two sections, a named style, all four default infos and one default footer.
Ref<DocumentContent> fullContentForRecords() {
    auto content = make<DocumentContent>(nullptr);
    appendRecordTestParagraph(content->NewSection(0xFFFFFFFFu), u"one");
    Section1* second = content->NewSection(0xFFFFFFFFu);
    appendRecordTestParagraph(second, u"two");
    second->SetColumnCount_(2);
    second->GetOrCreatePaperInfo()->SetWidth_(5.0);
    auto style = make<NamedStyle>();
    style->setStyleName(String::literal(u"Body").get());
    style->m_pCharacterStyle->SetItalic_(true);
    content->m_namedStyles->addObject(style);
    // Just the orientation is changed, so width and height keep the 8 and 12 that the round trip
    // is checked against.
    content->GetOrCreateDefaultPaperInfo()->SetPortrait_(false);
    content->GetOrCreateDefaultMarginInfo()->SetTopMargin_(2.0);
    content->GetOrCreateDefaultParagraphStyle()->SetAlignment_(ParagraphStyle1::kAlignRight);
    content->GetOrCreateDefaultCharacterStyle()->SetBold_(true);
    content->m_pDefaultEvenFooter = make<HeaderFooter1>();
    appendRecordTestParagraph(content->m_pDefaultEvenFooter.get(), u"footer");
    return content;
}

TEST(RootContentRecord, SectionsStylesAndDefaultsSurvive) {
    Ref<DocumentContent> content = fullContentForRecords();
    const std::vector<uint8_t> bytes = recordBytesOf(content.get());
    auto back = make<DocumentContent>(nullptr);
    readRecordInto(back.get(), bytes);

    ASSERT_EQ(back->GetObjectCount(), 2u);
    EXPECT_EQ(firstRunTextOf(back->GetObject(0), 0), u"one");
    auto* second = cast<Section1>(back->GetObject(1));
    EXPECT_EQ(firstRunTextOf(second, 0), u"two");
    EXPECT_EQ(second->GetColumnCount(), 2u);
    ASSERT_NE(second->m_pPaperInfo, nullptr);
    EXPECT_EQ(second->m_pPaperInfo->GetWidth(), 5.0);
    ASSERT_EQ(back->GetStyleCount(), 1u);
    EXPECT_EQ(back->GetStyle(0)->styleName()->view(), u"Body");
    EXPECT_TRUE(back->GetStyle(0)->m_pCharacterStyle->GetItalic_());
    expectPaperReadAs(back->m_pDefaultPaperInfo.get(), 8.0, 12.0, back.get());
    ASSERT_NE(back->m_pDefaultMarginInfo, nullptr);
    EXPECT_EQ(back->m_pDefaultMarginInfo->GetTopMargin_(), 2.0);
    EXPECT_EQ(back->m_pDefaultMarginInfo->GetOwner_(), back.get());
    // GetOrCreate would make a style that the record had lost, so a null check would prove nothing
    // here; the alignment and the owner are compared instead.
    EXPECT_EQ(back->GetOrCreateDefaultParagraphStyle()->GetAlignment_(), ParagraphStyle1::kAlignRight);
    EXPECT_EQ(back->GetOrCreateDefaultParagraphStyle()->GetOwner_(), back.get());
    EXPECT_TRUE(back->GetOrCreateDefaultCharacterStyle()->GetBold_());
    EXPECT_EQ(back->GetOrCreateDefaultCharacterStyle()->GetOwner_(), back.get());
    ASSERT_NE(back->m_pDefaultEvenFooter, nullptr);
    EXPECT_EQ(back->m_pDefaultEvenFooter->parent.get(), nullptr);
    EXPECT_EQ(firstRunTextOf(back->m_pDefaultEvenFooter.get(), 0), u"footer");
    // The even footer was the only one written, so another filled slot would mean that presence
    // bytes were read in the wrong order.
    for (HeaderFooter1* absent :
         {back->m_pDefaultDefaultHeader.get(), back->m_pDefaultDefaultFooter.get(), back->m_pDefaultFirstHeader.get(),
          back->m_pDefaultFirstFooter.get(), back->m_pDefaultEvenHeader.get()})
        EXPECT_EQ(absent, nullptr);
    EXPECT_EQ(recordBytesOf(back.get()), bytes);
}

TEST(RootContentRecord, EveryPrefixAndAnyRegisteredNoteOrCommentReferenceAreRefused) {
    const std::vector<uint8_t> bytes = recordBytesOf(fullContentForRecords().get());
    auto newContent = [] { return make<DocumentContent>(nullptr); };
    expectEveryPrefixRefused<DocumentContent>(bytes, newContent);
    // The two registry counts end the record; the model has no class to read an entry into yet.
    for (size_t count : {bytes.size() - 4, bytes.size() - 2}) {
        // A new copy each time, so that one count at a time is nonzero. The offsets size - 4 and
        // size - 2 are the low bytes of the two counts, so writing 1 there makes a count of one.
        std::vector<uint8_t> registered = bytes;
        registered[count] = 1;
        EXPECT_TRUE(tsr::testing::RaisesReadError([&] { readRecordInto(newContent().get(), registered); })) << count;
    }
}

TEST(RootContentRecord, MoreNamedStylesThanSixteenBitsHoldFailTheWrite) {
    auto content = make<DocumentContent>(nullptr);
    // The offset is measured back from the end of a record without styles. The styles themselves
    // follow their count, so it stays valid after they are added.
    const size_t styleCount = recordBytesOf(content.get()).size() - 2 - 10 - 4;
    for (uint32_t i = 0; i < 0xFFFF; ++i) content->m_namedStyles->addObject(make<NamedStyle>());
    EXPECT_EQ(tsr::testing::LE16At(recordBytesOf(content.get()), styleCount), 0xFFFF);
    // 65535 styles are the most the two-byte count can hold and are still written. One more would
    // be stored as 0, so the write has to fail.
    content->m_namedStyles->addObject(make<NamedStyle>());
    EXPECT_TRUE(writeIsRefused(content.get()));
}

}  // namespace
}  // namespace tsr
