// Inline pictures: the Data-stream record a picture becomes, the walk that writes a converted
// document's pictures, and inserting, numbering and resizing inline pictures in a kept file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/formats/doc/DOCEncryptionDataCopier.h"
#include "engine/formats/doc/DocHelper1.h"
#include "engine/formats/doc/DocHelper_Conversion.h"
#include "engine/formats/doc/PICF.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "tests/engine/formats/doc/DocEditFixture.h"
#include "tests/support/StreamBytes.h"
#include "tests/support/richtext/TreeBuilders.h"

namespace tsr {
namespace {

using tsr_doc_edit::EditDoc;

// The two pictures differ in both length, seven bytes against five, and content, so a record
// holding the wrong picture or starting at a wrong offset shows up in the comparisons below.
const uint8_t kPictureBytesA[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
const uint8_t kPictureBytesB[] = {0xFF, 0xD8, 0xFF, 0xE0, 9};

std::u16string pictureText(const OfficeArtFOPT* table, uint16_t id) {
    const OfficeArtFOPTE* entry = table->GetProperty(id);
    if (!entry) return u"<none>";
    if (entry->m_psText) return std::u16string(entry->m_psText->view());
    // Read from a file: the text lies in the table's complex data, its terminating zero included.
    std::u16string text;
    const uint8_t* data = entry->GetComplexData();
    // For complex data op is the length in bytes. "Image 3" with its zero takes 16 bytes, so i
    // runs from 0 to 14 and gives eight units, the last of which is popped below. Testing i + 1
    // keeps an odd length from reading one byte too far, and null data gives an empty text.
    for (uint32_t i = 0; data && i + 1 < entry->op; i += 2) text.push_back(char16_t(data[i] | data[i + 1] << 8));
    if (!text.empty() && text.back() == 0) text.pop_back();
    return text;
}

// The record read back from bytes, as a reader of the file sees it: within its own length.
Ref<PICFAndOfficeArtData> readPictureRecord(const uint8_t* bytes, uint32_t length, uint32_t at) {
    auto record = make<PICFAndOfficeArtData>();
    // The sum is made in 64 bits because a position near the top of the 32-bit range would wrap:
    // 0xFFFFFFFE + 4 would become 2 and pass. On failure the caller still gets a non-null,
    // default-made record.
    if (uint64_t(at) + 4 > length) {
        ADD_FAILURE() << "no record at " << at;
        return record;
    }
    // The first four bytes hold the record's whole length, little-endian and counting themselves.
    // Each byte is widened before its shift, since a promoted int would shift a high top byte into
    // its sign bit.
    const uint32_t lcb = uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                         uint32_t(bytes[at + 3]) << 24;
    EXPECT_LE(uint64_t(at) + lcb, length);
    // EXPECT_LE above does not stop the function, so the length is clamped here to stay inside the
    // buffer. Ending the input at the record's own length also makes a reader that runs on into
    // the next record meet the end of its input.
    MemoryInputStream input(bytes + at, std::min(lcb, length - at));
    EXPECT_TRUE(record->Read(&input));
    return record;
}

TEST(DocPictureDataStream, PictureFromImageBuildsTheHeaderShapeAndBlipOfEachType) {
    struct Case {
        int32_t type;
        uint8_t blipType;
        const char16_t* description;
        uint16_t blipRecord;  // 0: none
    };
    // Types 2 and 1 each give a blip and a file-like description. Type 7 stands for a type with
    // neither: the shape, names and numbers are still built, but the description property is
    // absent and the entry holds no blip.
    const Case cases[] = {{2, 6, u"Image_3.PNG", 0xF01E}, {1, 5, u"Image_3.JPG", 0xF01D}, {7, 0, u"<none>", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The arguments are type, goal width and height, the two scales, the bytes and their
        // length, then shape id 1030 and picture number 3. The scales differ, as do the goals, so
        // swapped axes would fail.
        Ref<PICFAndOfficeArtData> record =
            DocHelper1::PictureFromImage(c.type, 2880, 1440, 500, 1000, kPictureBytesA, sizeof kPictureBytesA, 1030, 3);
        EXPECT_EQ(record->picf->mfpf->mm, 0x0064);
        EXPECT_EQ(record->picf->picmid->dxaGoal, 2880);
        EXPECT_EQ(record->picf->picmid->dyaGoal, 1440);
        EXPECT_EQ(record->picf->picmid->mx, 500);
        EXPECT_EQ(record->picf->picmid->my, 1000);
        OfficeArtSpContainer* shape = record->picture->shape.get();
        EXPECT_EQ(shape->shapeProp->GetInstance(), 75);
        EXPECT_EQ(shape->shapeProp->spid, 1030u);
        EXPECT_TRUE(shape->shapeProp->fHaveAnchor && shape->shapeProp->fHaveSpt);
        EXPECT_FALSE(shape->shapeProp->fGroup || shape->shapeProp->fChild);
        const OfficeArtFOPT* table = shape->shapePrimaryOptions.get();
        ASSERT_NE(table->GetProperty(0x0104), nullptr);
        // The picture number is stored here as passed, counting from 1, and it also ends the names
        // checked below.
        EXPECT_EQ(table->GetProperty(0x0104)->op, 3u);
        EXPECT_TRUE(table->GetProperty(0x0104)->opid.fBid);
        EXPECT_FALSE(table->GetProperty(0x0380)->opid.fBid);
        EXPECT_EQ(pictureText(table, 0x0105), u"Image 3");
        EXPECT_EQ(pictureText(table, 0x0380), u"Picture 3");
        EXPECT_EQ(pictureText(table, 0x0381), c.description);
        EXPECT_EQ(table->GetProperty(0x03BF)->op, 0x00020000u);
        // The client data counts from zero with the top bit set: picture number 3 gives 0x80000000
        // + (3 - 1) = 0x80000002.
        EXPECT_EQ(static_cast<DocOfficeArtClientData_*>(shape->clientData.get())->clientdata, 0x80000002u);
        OfficeArtFBSE* entry = record->GetOfficeArtFBSE();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetInstance(), c.blipType);
        EXPECT_EQ(entry->foDelay, 0xFFFFFFFFu);
        EXPECT_EQ(entry->cRef, 0u);
        // Without a blip there are no picture bytes to compare, so type 7 leaves before the round
        // trip.
        if (c.blipRecord == 0) {
            EXPECT_EQ(entry->embeddedBlip, nullptr);
            continue;
        }
        EXPECT_EQ(entry->btWin32, c.blipType);
        EXPECT_EQ(entry->btMacOS, c.blipType);
        ASSERT_NE(entry->embeddedBlip, nullptr);
        EXPECT_EQ(entry->embeddedBlip->rh.recType, c.blipRecord);
        // The blip does not own its data, so the caller's bytes must outlive the record. Here they
        // are a constant array that lasts for the whole program.
        EXPECT_FALSE(entry->embeddedBlip->m_bOwnsData);
        // The entry and its blip must carry the same 16-byte identifier. Both are raw arrays, so
        // they are copied into vectors to be compared by content.
        EXPECT_EQ(std::vector<uint8_t>(entry->rgbUid.data, entry->rgbUid.data + 16),
                  std::vector<uint8_t>(entry->embeddedBlip->rgbUid1.data, entry->embeddedBlip->rgbUid1.data + 16));

        // Written and read again, the record keeps its size, picture number and bytes.
        MemoryOutputStream out;
        ASSERT_TRUE(record->Write(&out));
        std::vector<uint8_t> bytes = testing::WrittenBytes(out);
        Ref<PICFAndOfficeArtData> back = readPictureRecord(bytes.data(), uint32_t(bytes.size()), 0);
        // The stored length covers the complete record, header included, and so equals everything
        // written.
        EXPECT_EQ(back->picf->lcb, bytes.size());
        EXPECT_EQ(back->picf->picmid->dxaGoal, 2880);
        EXPECT_EQ(back->picture->shape->shapePrimaryOptions->GetProperty(0x0104)->op, 3u);
        OfficeArtBlip* blip = back->GetOfficeArtFBSE()->embeddedBlip.get();
        ASSERT_NE(blip, nullptr);
        EXPECT_EQ(std::vector<uint8_t>(blip->m_data, blip->m_data + blip->m_ulDataLength),
                  std::vector<uint8_t>(std::begin(kPictureBytesA), std::end(kPictureBytesA)));
    }
}

// Covers a small negative size and the lowest 16-bit one. Kept as unsigned 16-bit values they
// would turn into 65531 and 32768, huge sizes in place of none.
TEST(DocPictureDataStream, ANegativeGoalSizeIsWrittenAsZeroNotWrapped) {
    Ref<PICFAndOfficeArtData> record =
        DocHelper1::PictureFromImage(2, -5, INT16_MIN, 1000, 1000, kPictureBytesA, sizeof kPictureBytesA, 1, 1);
    EXPECT_EQ(record->picf->picmid->dxaGoal, 0);
    EXPECT_EQ(record->picf->picmid->dyaGoal, 0);
}

TEST(DocPictureDataStream, TheDataStreamPassWritesEachInlinePictureInOrderAndRemembersWhere) {
    Ref<Document1> document = make<Document1>();
    Paragraph1* paragraph = document->GetDocumentContent()->NewSection(0)->NewParagraph(0);
    testing::richtext::appendTextRun(paragraph, u"ab");
    // The tree was filled directly, so cached content is dropped before any position is asked for
    // by offset.
    document->GetDocumentContent()->ClearCache();
    auto picture = [](const uint8_t* bytes, uint32_t length) {
        Ref<ImageAttributes1> image = make<ImageAttributes1>();
        image->m_type = ImageAttributes1::PNG;
        image->m_uiOriginalWidth = 1440;
        image->m_uiOriginalHeight = 720;
        image->m_pData_ = Data::create(bytes, length);
        return image;
    };
    auto at = [&](uint32_t offset) { return document->GetDocumentContent()->newOffsetPosition(offset); };
    // Each insertion adds one character, so later offsets count the earlier items: after the three
    // calls the paragraph is a, picture, shape, picture, b.
    InlineItem* first = document->InsertImage(at(1).get(), picture(kPictureBytesA, sizeof kPictureBytesA).get());
    // The shape lies between the pictures to show that the pass steps over it: it gets no cookie,
    // and the second picture still takes number 2, not 3.
    InlineItem* shape = document->InsertShape(at(2).get(), 1, 0.5, 0.5);
    InlineItem* second = document->InsertImage(at(3).get(), picture(kPictureBytesB, sizeof kPictureBytesB).get());
    ASSERT_TRUE(first && shape && second);

    MemoryOutputStream out;
    EXPECT_TRUE(DocHelper1::SetupDataStream(document.get(), &out));
    std::vector<uint8_t> bytes = testing::WrittenBytes(out);
    // The pass leaves each picture's stream position in a holder attached to the item. The cast
    // gives null for a missing cookie or one of another type, which the assertion below catches
    // before the holders are used.
    auto* firstHolder = dynamic_cast<ImageDataHolder*>(first->GetSaveLoadCookie());
    auto* secondHolder = dynamic_cast<ImageDataHolder*>(second->GetSaveLoadCookie());
    ASSERT_TRUE(firstHolder && secondHolder);
    EXPECT_EQ(shape->GetSaveLoadCookie(), nullptr);
    EXPECT_EQ(firstHolder->m_ulDataPosition, 0u);
    Ref<PICFAndOfficeArtData> one = readPictureRecord(bytes.data(), uint32_t(bytes.size()), 0);
    // Records lie end to end without padding: the second starts where the first one's length ends,
    // and the check on the total size shows that nothing follows the second.
    EXPECT_EQ(secondHolder->m_ulDataPosition, one->picf->lcb);
    Ref<PICFAndOfficeArtData> two =
        readPictureRecord(bytes.data(), uint32_t(bytes.size()), secondHolder->m_ulDataPosition);
    EXPECT_EQ(secondHolder->m_ulDataPosition + two->picf->lcb, bytes.size());
    EXPECT_EQ(one->picture->shape->shapeProp->spid, 1u);
    EXPECT_EQ(two->picture->shape->shapeProp->spid, 2u);
    EXPECT_EQ(static_cast<DocOfficeArtClientData_*>(one->picture->shape->clientData.get())->clientdata, 0x80000000u);
    EXPECT_EQ(static_cast<DocOfficeArtClientData_*>(two->picture->shape->clientData.get())->clientdata, 0x80000001u);
    EXPECT_EQ(pictureText(one->picture->shape->shapePrimaryOptions.get(), 0x0381), u"Image_1.PNG");
    OfficeArtBlip* blip = two->GetOfficeArtFBSE()->embeddedBlip.get();
    EXPECT_EQ(std::vector<uint8_t>(blip->m_data, blip->m_data + blip->m_ulDataLength),
              std::vector<uint8_t>(std::begin(kPictureBytesB), std::end(kPictureBytesB)));
}

// The picture matters here: it gives the pass a record to write, so the stream's refusal has to
// come back through the return value.
TEST(DocPictureDataStream, AFailedWriteEndsTheDataStreamPass) {
    Ref<Document1> document = make<Document1>();
    Paragraph1* paragraph = document->GetDocumentContent()->NewSection(0)->NewParagraph(0);
    testing::richtext::appendTextRun(paragraph, u"ab");
    document->GetDocumentContent()->ClearCache();
    document->InsertImage(document->GetDocumentContent()->newOffsetPosition(1).get(),
                          testing::richtext::smallPicture().get());
    testing::FailingOutputStream refusing;
    EXPECT_FALSE(DocHelper1::SetupDataStream(document.get(), &refusing));
}

// A kept file "abcd" with one character and one paragraph run.
struct KeptPictures {
    EditDoc e{u"abcd\r", 5};
    KeptPictures() {
        e.characterPages({{{0, 5}}});
        e.paragraphPages({{{0, 5, 0}}});
    }
    DOCDocument* doc() const { return e.doc.get(); }
    // Finds the record's stream position through the character run at cp, which must be a picture
    // character. fData starts true so that a call that leaves it untouched fails the check below
    // instead of passing by chance.
    uint32_t location(uint32_t cp) const {
        uint32_t at = 0;
        bool fData = true;
        EXPECT_TRUE(DocHelper::GetSpecialCharacterPictureInfo(doc()->GetCHPXAtOffset(cp, nullptr, nullptr), &at, &fData,
                                                              nullptr, nullptr));
        EXPECT_FALSE(fData);
        return at;
    }
    // Parses the record afresh from the current stream bytes on each call, so a check after an
    // edit sees what was stored, not an object kept from before. The document must already have a
    // data stream.
    Ref<PICFAndOfficeArtData> record(uint32_t cp) const {
        const Data* data = doc()->m_dataStream.get();
        return readPictureRecord(data->bytes(), uint32_t(data->length()), location(cp));
    }
};

TEST(DocInlinePictures, PicturesAfterTheOnesReadTakeTheNextShapeIdsAndBlipIndexes) {
    KeptPictures k;
    // A picture read from the file with shape id 1030 and blip index 3.
    Ref<PICFAndOfficeArtData> read =
        DocHelper1::PictureFromImage(2, 100, 100, 1000, 1000, kPictureBytesA, sizeof kPictureBytesA, 1030, 3);
    // Only the numbering is taken from the record. Nothing is stored, so the data stream is still
    // null until the first insertion creates it.
    k.doc()->UpdatePIBIndex(read.get());
    EXPECT_EQ(k.doc()->m_dataStream, nullptr);
    k.doc()->InsertImage(1, 2, 1440, 720, 1000, 1000, kPictureBytesA, sizeof kPictureBytesA);
    k.doc()->InsertImage(3, 1, 720, 360, 500, 500, kPictureBytesB, sizeof kPictureBytesB);
    // The literal is split because b and c are hex digits: written together, \x01b would be read
    // as the single character 0x1B.
    EXPECT_EQ(k.e.text(), std::u16string(u"a\x01"
                                         u"b\x01"
                                         u"cd\r"));
    ASSERT_NE(k.doc()->m_dataStream, nullptr);
    EXPECT_EQ(k.location(1), 0u);
    Ref<PICFAndOfficeArtData> first = k.record(1);
    Ref<PICFAndOfficeArtData> second = k.record(3);
    EXPECT_EQ(k.location(3), first->picf->lcb);
    // Shape ids and picture numbers run on separately from the highest ones seen: 1030 leads to
    // 1031 and 1032, and 3 leads to 4 and 5.
    EXPECT_EQ(first->picture->shape->shapeProp->spid, 1031u);
    EXPECT_EQ(second->picture->shape->shapeProp->spid, 1032u);
    EXPECT_EQ(first->picture->shape->shapePrimaryOptions->GetProperty(0x0104)->op, 4u);
    EXPECT_EQ(second->picture->shape->shapePrimaryOptions->GetProperty(0x0104)->op, 5u);
    EXPECT_EQ(second->picf->picmid->dxaGoal, 720);
    EXPECT_EQ(second->picf->picmid->mx, 500);
    EXPECT_EQ(second->GetOfficeArtFBSE()->GetInstance(), 5);
    // A record with a lower id or index leaves the numbering where it is.
    Ref<PICFAndOfficeArtData> lower =
        DocHelper1::PictureFromImage(2, 100, 100, 1000, 1000, kPictureBytesA, sizeof kPictureBytesA, 7, 1);
    k.doc()->UpdatePIBIndex(lower.get());
    uint32_t shapeId = 0;
    // Asking also uses the number up. The insertions ended at 5 and 1032, so this call gives 6 and
    // 1033, and the next gives 7. A caller that needs no shape id may pass null.
    EXPECT_EQ(k.doc()->GetNextIDAndIndex(&shapeId), 6u);
    EXPECT_EQ(shapeId, 1033u);
    EXPECT_EQ(k.doc()->GetNextIDAndIndex(nullptr), 7u);
}

TEST(DocInlinePictures, ResizingTheSecondPictureRewritesOnlyItsGoalSize) {
    KeptPictures k;
    k.doc()->InsertImage(1, 2, 1440, 720, 1000, 1000, kPictureBytesA, sizeof kPictureBytesA);
    k.doc()->InsertImage(3, 2, 1440, 720, 1000, 1000, kPictureBytesB, sizeof kPictureBytesB);
    // A copy, not a pointer, because the resizes below change the stream that the document holds.
    const std::vector<uint8_t> before(k.doc()->m_dataStream->bytes(),
                                      k.doc()->m_dataStream->bytes() + k.doc()->m_dataStream->length());
    k.doc()->SetImageWidth(3, 2000);
    // 32767 is the largest signed 16-bit value and must be stored unclamped.
    k.doc()->SetImageHeight(3, 32767);
    // Neither text characters nor pictures whose run carries data change.
    k.doc()->SetImageWidth(0, 99);
    k.doc()->SetImageWidth(4, 99);
    const uint8_t* after = k.doc()->m_dataStream->bytes();
    // This has to stop the test on a mismatch, since the loop below indexes the new bytes by the
    // old length.
    ASSERT_EQ(k.doc()->m_dataStream->length(), before.size());
    const uint32_t second = k.location(3);
    for (uint32_t i = 0; i < before.size(); ++i) {
        // The goal width and height are two 16-bit fields at bytes 28 to 31 of the record. Only
        // these four bytes of the second record may differ; the first record, the scales and the
        // picture bytes must stay as they were.
        if (i >= second + 28 && i < second + 32) continue;
        ASSERT_EQ(after[i], before[i]) << "byte " << i;
    }
    EXPECT_EQ(k.record(3)->picf->picmid->dxaGoal, 2000);
    EXPECT_EQ(k.record(3)->picf->picmid->dyaGoal, 32767);
    EXPECT_EQ(k.record(1)->picf->picmid->dxaGoal, 1440);
    // A negative width is stored as zero when resizing too, the same rule as when a record is
    // built.
    k.doc()->SetImageWidth(3, -40);
    EXPECT_EQ(k.record(3)->picf->picmid->dxaGoal, 0);
}

TEST(DocInlinePictures, AResizeOfAPictureWhoseRecordDoesNotReadChangesNothing) {
    KeptPictures k;
    k.doc()->InsertImage(1, 2, 1440, 720, 1000, 1000, kPictureBytesA, sizeof kPictureBytesA);
    // The record is cut to its first 20 bytes.
    Ref<MutableData> cut =
        MutableData::create(std::vector<uint8_t>(k.doc()->m_dataStream->bytes(), k.doc()->m_dataStream->bytes() + 20));
    // The length at the front of the record still states its full size, but the stream now ends at
    // byte 20, before the goal size at byte 28, so the record cannot be read whole.
    k.doc()->m_dataStream = cut;
    k.doc()->SetImageWidth(1, 5);
    EXPECT_EQ(std::vector<uint8_t>(cut->bytes(), cut->bytes() + cut->length()),
              std::vector<uint8_t>(cut->bytes(), cut->bytes() + 20));
    EXPECT_EQ(cut->length(), 20u);
    // A picture character whose run says its record is a data record is left alone too.
    KeptPictures data;
    data.doc()->InsertImage(1, 2, 1440, 720, 1000, 1000, kPictureBytesA, sizeof kPictureBytesA);
    data.doc()->SetCharacterPropertyByte(1, 1, 0x0806, 1);  // sprmCFData
    data.doc()->SetImageWidth(1, 5);
    const Data* stream = data.doc()->m_dataStream.get();
    // Read straight from position 0, where the only picture lies. KeptPictures::record would fail
    // here, because location expects the run not to be marked as data.
    EXPECT_EQ(readPictureRecord(stream->bytes(), uint32_t(stream->length()), 0)->picf->picmid->dxaGoal, 1440);
}

}  // namespace
}  // namespace tsr
