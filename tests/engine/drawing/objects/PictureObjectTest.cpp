// Pictures: the type taken from the PNG signature, bytes from a buffer and from a file, crops,
// copies sharing the bytes, and the picture stream with its guard against a record longer than
// the bytes left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/MemoryInputStream.h"
#include "tests/support/ReadErrorExpectation.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/drawing/ObjectStream.h"
#include "tests/support/drawing/OutlineText.h"
#include "tests/support/drawing/RecordingProtocolInfo.h"

namespace tsr {
namespace {

// Fills pictures from buffers, files, other pictures and streams, and checks which type, bytes,
// crop and owner notice result. The image attributes hang off the picture and hold the byte
// buffer, which copies share by reference. Methods come in pairs: the form with a trailing
// underscore just stores, while the other also marks the owner as changed, seen here as "dirty" in
// the recorder's log. The last tests write a picture, read it back and then damage the stored
// record length.
TEST(PictureObjectTest, ANewPictureIsEmptyUncroppedAndDrawsItsBox) {
    auto picture = make<TessaryImage>(nullptr);
    picture->SetExtent_(0, 0, 2, 1);
    EXPECT_FALSE(picture->GetImage()->m_pData_);
    EXPECT_EQ(0, picture->GetImage()->m_type);
    EXPECT_FALSE(picture->IsCropped());
    EXPECT_EQ("M(0.0000,0.0000) L(1.0000,0.0000) L(1.0000,1.0000) L(0.0000,1.0000) Z",
              tsr::testing::outlineText(picture->GetPaths()));
    EXPECT_EQ(8u, picture->GetHandles().size());
    // An ellipse on the same box has the graphic base's stream and nothing more.
    auto plain = make<QuilletEllipse>(nullptr);
    plain->SetExtent_(0, 0, 2, 1);
    // The extra 50 bytes are a 4-byte record length, 14 bytes inside the record and 32 after it.
    // An empty picture adds no image bytes to that.
    EXPECT_EQ(plain->GetLength() + 50, picture->GetLength());
}

TEST(PictureObjectTest, NewBytesTakeTheirTypeFromThePngSignature) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t type;
    };
    // Type 2 needs all four bytes, 0x89 and PNG, at the very start. Other bytes get type 1 without
    // a further look, so 1 does not prove that they are a JPEG.
    const Case cases[] = {
        {"png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A}, 2},
        {"jpeg", {0xFF, 0xD8, 0xFF, 0xE0}, 1},
        {"three bytes of a png", {0x89, 'P', 'N'}, 1},
        {"png in the wrong place", {'P', 'N', 'G', 0x89}, 1},
    };
    for (const Case& c : cases) {
        auto owner = make<tsr::testing::RecordingDrawingOwner>();
        auto picture = make<TessaryImage>(owner.get());
        picture->SetData(c.bytes.data(), 0, static_cast<uint32_t>(c.bytes.size()));
        EXPECT_EQ(c.type, picture->GetImage()->m_type) << c.what;
        // Setting the bytes marks the owner once, even though both the buffer and the type change.
        EXPECT_EQ((std::vector<std::string>{"dirty"}), owner->Texts()) << c.what;
    }

    std::vector<uint8_t> twenty(20);
    // Each byte equals its own index, so a wrong offset or count shows at once.
    for (uint8_t i = 0; i < 20; ++i) twenty[i] = i;
    auto picture = make<TessaryImage>(nullptr);
    // The arguments are an offset and a count, not an end: 4 and 10 take bytes 4 to 13.
    picture->SetData(twenty.data(), 4, 10);
    EXPECT_EQ(std::vector<uint8_t>(twenty.begin() + 4, twenty.begin() + 14), picture->GetImage()->m_pData_->vector());

    // Without bytes only the owner is marked changed.
    auto owner = make<tsr::testing::RecordingDrawingOwner>();
    auto empty = make<TessaryImage>(owner.get());
    empty->DataSet();
    EXPECT_EQ(0, empty->GetImage()->m_type);
    EXPECT_EQ((std::vector<std::string>{"dirty"}), owner->Texts());
}

TEST(PictureObjectTest, BytesFromAFileAreNamedAfterIt) {
    tsr::testing::TemporaryFolder folder;
    // The length is passed explicitly. The escape \xE0 ends before the j, which is no hex digit,
    // so the string is 4 + 4 = 8 bytes.
    folder.write("photo.jpg", std::string("\xFF\xD8\xFF\xE0jfif", 8));
    for (bool writing : {false, true}) {
        auto owner = make<tsr::testing::RecordingDrawingOwner>();
        auto picture = make<TessaryImage>(owner.get());
        if (writing) picture->SetDataFromFile(folder.engine("photo.jpg").get(), 5);
        else picture->SetDataFromFile_(folder.engine("photo.jpg").get(), 5);
        EXPECT_EQ(8u, picture->GetImage()->m_pData_->length());
        // The description is the bare file name, without the folder it was read from.
        EXPECT_EQ(u"photo.jpg", picture->GetImage()->GetDescription()->u16());
        // The storing form keeps the given type; DataSet settles it from the bytes.
        EXPECT_EQ(writing ? 1 : 5, picture->GetImage()->m_type);
        EXPECT_EQ(writing ? std::vector<std::string>{"dirty"} : std::vector<std::string>{}, owner->Texts());
    }
}

TEST(PictureObjectTest, CopiesShareTheBytesAndTheCrop) {
    auto source = make<TessaryImage>(nullptr);
    const uint8_t png[] = {0x89, 'P', 'N', 'G', 1, 2};
    source->SetData(png, 0, sizeof png);
    source->GetImage()->SetDescription(String::literal(u"kept").get());
    source->m_cropTopPercentage = 0.1;
    EXPECT_TRUE(source->IsCropped());
    // Starting at -1 shows that GetCropInfo writes the uncropped sides too, as 0.
    double left = -1, top = -1, right = -1, bottom = -1;
    source->GetCropInfo(&left, &top, &right, &bottom);
    EXPECT_EQ(0, left);
    EXPECT_EQ(0.1, top);
    EXPECT_EQ(0, right);
    EXPECT_EQ(0, bottom);

    for (bool writing : {false, true}) {
        auto owner = make<tsr::testing::RecordingDrawingOwner>();
        auto target = make<TessaryImage>(owner.get());
        if (writing) source->setContent(target.get());
        else source->setContent_(target.get());
        // Equal pointers mean one shared buffer: changing its bytes in place would change both
        // pictures.
        EXPECT_EQ(source->GetImage()->m_pData_.get(), target->GetImage()->m_pData_.get()) << writing;
        EXPECT_EQ(2, target->GetImage()->m_type);
        // The description stays behind with the source, in both forms of copying.
        EXPECT_EQ(nullptr, target->GetImage()->GetDescription());
        EXPECT_EQ(0.1, target->m_cropTopPercentage);
        const auto& calls = owner->Texts();
        // The log is searched for the entry and not compared whole, so other reports made during
        // the copy do not matter.
        EXPECT_EQ(writing, std::find(calls.begin(), calls.end(), "dirty") != calls.end()) << writing;
    }
}

TEST(PictureObjectTest, APictureWrittenAndReadBackKeepsItsBytesAttributesAndCrop) {
    auto picture = make<TessaryImage>(nullptr);
    picture->SetExtent_(1, 1, 3, 2);
    const uint8_t png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    picture->SetData(png, 0, sizeof png);
    picture->GetImage()->m_uiOriginalWidth = 640;
    // A negative size and, below, a negative crop have to survive unchanged: the reader must
    // neither treat them as unsigned nor clamp them.
    picture->GetImage()->m_uiOriginalHeight = -2;
    picture->GetImage()->m_usXRatio = 1000;
    picture->GetImage()->m_usYRatio = 500;
    picture->GetImage()->SetDescription(String::literal(u"not streamed").get());
    picture->m_cropLeftPercentage = 0.25;
    picture->m_cropBottomPercentage = -0.5;
    const std::vector<uint8_t> bytes = tsr::testing::ObjectStreamBytes(picture.get());

    bool ok = false;
    auto back = tsr::testing::ObjectReadFromStream<TessaryImage>(bytes, &ok);
    EXPECT_TRUE(ok);
    const ImageAttributes1* image = back->GetImage();
    EXPECT_EQ(std::vector<uint8_t>(png, png + sizeof png), image->m_pData_->vector());
    EXPECT_EQ(2, image->m_type);
    EXPECT_EQ(640, image->m_uiOriginalWidth);
    EXPECT_EQ(-2, image->m_uiOriginalHeight);
    EXPECT_EQ(1000, image->m_usXRatio);
    EXPECT_EQ(500, image->m_usYRatio);
    // The description is not part of the stream, so a picture read back has none.
    EXPECT_EQ(nullptr, image->GetDescription());
    EXPECT_EQ(0.25, back->m_cropLeftPercentage);
    EXPECT_EQ(-0.5, back->m_cropBottomPercentage);
    // Writing the result again also covers what was not compared above, such as the box.
    EXPECT_EQ(bytes, tsr::testing::ObjectStreamBytes(back.get()));
}

TEST(PictureObjectTest, ARecordLongerThanTheBytesLeftRaisesBeforeABufferIsMade) {
    auto picture = make<TessaryImage>(nullptr);
    std::vector<uint8_t> bytes = tsr::testing::ObjectStreamBytes(picture.get());
    // Counted back from the end: 32 bytes after the record, 14 inside it and the 4 of the length
    // itself. This holds because the picture is empty; image bytes would move the field.
    const size_t recordLengthAt = bytes.size() - 32 - 14 - 4;
    // After the length field 14 + 32 = 46 bytes are left, so 47 is the smallest length that cannot
    // fit. The other value is close to the 32-bit limit, where adding to it could wrap round to a
    // small number.
    for (uint32_t length : {0xFFFFFFF0u, 14u + 32u + 1u}) {
        LittleEndian::StoreDWord(bytes.data() + recordLengthAt, length);
        // Every length gets a new picture and, inside the lambda, a new stream, so one failed read
        // cannot affect the next.
        auto back = make<TessaryImage>(nullptr);
        EXPECT_TRUE(tsr::testing::RaisesReadError([&] {
            MemoryInputStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
            back->Read(&in, nullptr);
        })) << length;
    }
}

}  // namespace
}  // namespace tsr
