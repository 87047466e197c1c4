/*
 * Checks image blocks and the attributes they record: bytes, type, natural size in twips and
 * per-mille ratios. A picture given to a block is encoded into its attributes, and a copied block
 * goes the other way, decoding those bytes when its picture is first asked for. A block's width
 * and height therefore come from the picture it holds, from the recorded natural size, or from a
 * fixed fallback, and the tests set these to different values to tell them apart. Display sizes
 * also need a document with a registered view. The last test hands the recorded PNG to Pillow as
 * an independent reader.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/containers/ZipHelper_CRC.h"
#include "engine/drawing/emf/EMFHelper.h"
#include "platform/graphics/PictureCodec.h"
#include "tests/app/wordprocessor/LightTestSupport.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

using lighttest::objectWith;

// Each byte follows from its position, wrapping at 256: byte 0 is 3, byte 3 is 24, byte 36 is 255
// and byte 37 is 6. The four channels of a pixel differ, alpha included, so swapped channels or
// lost transparency would show up when pixels are compared.
Ref<Picture> patternPicture(uint32_t width, uint32_t height) {
    // Widening the first factor makes the whole product size_t arithmetic instead of 32-bit.
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7 + 3);
    return make<Picture>(width, height, PixelLayout::RGBA, std::move(pixels));
}

// Decodes the recorded bytes afresh, so a comparison tests what was stored and not the picture the
// block still holds.
Ref<Picture> decodedAttributes(const ImageAttributes* attributes) {
    return picture::DecodePicture(attributes->m_pData.get(), attributes->m_ulDataLength);
}

TEST(ImageBlock, APictureIsRecordedAsPNGAtEighteenTwipsAPixel) {
    Ref<Picture> original = patternPicture(100, 50);
    Ref<StyleChange> style = make<StyleChange>();
    Ref<ImageBlock> block = make<ImageBlock>(original, style);
    EXPECT_EQ(block->ownStyle(), style.get());
    EXPECT_EQ(block->width(), 100);
    EXPECT_EQ(block->height(), 50.0f);
    EXPECT_EQ(block->image(), original.get());
    const ImageAttributes* attributes = block->imageAttributes();
    EXPECT_EQ(attributes->m_type, ImageAttributes::kPNGImage);
    // 100 pixels times 18 twips; the height is 50 * 18 = 900.
    EXPECT_EQ(attributes->m_uiOriginalWidth, 1800u);
    EXPECT_EQ(attributes->m_uiOriginalHeight, 900u);
    EXPECT_EQ(attributes->m_usXRatio, 1000);
    EXPECT_EQ(attributes->m_usYRatio, 1000);
    Ref<Picture> recorded = decodedAttributes(attributes);
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->pixels(), original->pixels());
    // In the text a picture takes one place, and a single space stands in for it, so lengths and
    // offsets agree with text().
    EXPECT_EQ(block->blockLength(), 1);
    EXPECT_EQ(block->text()->u16(), u" ");
}

// Two ways to have no picture: none given, or bytes that fail to decode. Both show the 40 by 40
// fallback, while the recorded fields stay as they were set.
TEST(ImageBlock, NoPictureOrBytesThatDoNotDecodeShowFortyByForty) {
    Ref<ImageBlock> none = make<ImageBlock>(Ref<Picture>(), nullptr);
    EXPECT_EQ(none->width(), 40);
    EXPECT_EQ(none->height(), 40.0f);
    EXPECT_EQ(none->imageAttributes()->m_type, ImageAttributes::kPNGImage);
    EXPECT_EQ(none->imageAttributes()->m_ulDataLength, 0u);
    EXPECT_EQ(none->imageAttributes()->m_uiOriginalWidth, 0u);
    EXPECT_FALSE(none->image());

    const std::vector<std::vector<uint8_t>> undecodable = {
        {1, 2, 3, 4, 5, 6, 7, 8},
        // A PNG header announcing 100,000 by 100,000 pixels: past the cap, never allocated.
        testing::ReadFileBytes(testing::FixturePath("light/pictures/rgb.png")),
    };
    for (size_t i = 0; i < undecodable.size(); ++i) {
        SCOPED_TRACE(i);
        // A copy, because the table is const and the second entry is patched below.
        std::vector<uint8_t> bytes = undecodable[i];
        if (i == 1) {
            // The header's width and height, and its checksum after them.
            for (size_t at : {16, 20}) bytes[at] = 0, bytes[at + 1] = 1, bytes[at + 2] = 0x86, bytes[at + 3] = 0xA0;
            // A PNG chunk checksum covers the chunk type and data but not the length before them:
            // 4 + 13 = 17 bytes from offset 12. It must be recomputed, or the file could be
            // refused for a bad checksum before its size is looked at.
            const uint32_t crc = ZipHelper::CalculteCRC(bytes.data() + 12, 17);
            // The checksum is stored most significant byte first, right after the covered bytes:
            // 12 + 17 = 29.
            for (int k = 0; k < 4; ++k) bytes[29 + size_t(k)] = uint8_t(crc >> (24 - 8 * k));
        }
        Ref<ImageBlock> block = make<ImageBlock>();
        block->imageAttributes()->SetData(bytes.data(), uint32_t(bytes.size()));
        // 900 twips would be 50 pixels, so a width of 40 shows that the recorded size is not used
        // while the bytes do not decode.
        block->imageAttributes()->m_uiOriginalWidth = 900;
        EXPECT_EQ(block->width(), 40);
        EXPECT_EQ(block->height(), 40.0f);
        EXPECT_FALSE(block->image());

        // Bytes given after a failure are decoded: what failed before is not remembered for them.
        const std::vector<uint8_t> good = testing::ReadFileBytes(testing::FixturePath("light/pictures/grey.png"));
        block->imageAttributes()->SetData(good.data(), uint32_t(good.size()));
        // 50 is what the 900 twips set above come to at 18 a pixel.
        EXPECT_EQ(block->width(), 50);
        EXPECT_TRUE(block->image());
    }
}

// A copy carries the bytes, natural size and ratios; it decodes its picture again on first use
// and shows it at the recorded natural size.
TEST(ImageBlock, ACopyHoldsNoPictureUntilUsedAndRebuildsItFromItsBytes) {
    Ref<Picture> original = patternPicture(100, 50);
    Ref<ImageBlock> source = make<ImageBlock>(original, make<StyleChange>());
    // Now at odds with the 100-pixel picture, so that the widths below tell which of the two a
    // block goes by.
    source->imageAttributes()->m_uiOriginalWidth = 900;  // 50 pixels
    source->imageAttributes()->m_usXRatio = 1500;
    source->imageAttributes()->SetDescription(String::literal(u"a pattern"));

    // The copy must own its attributes, data and description; the pointer comparisons below fail
    // if one of them is shared with the source.
    Ref<ImageBlock> copy = cast<ImageBlock>(source->copyObject());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->imageAttributes(), source->imageAttributes());
    EXPECT_NE(copy->imageAttributes()->m_pData.get(), source->imageAttributes()->m_pData.get());
    EXPECT_EQ(copy->imageAttributes()->m_usXRatio, 1500);
    EXPECT_EQ(copy->imageAttributes()->GetDescription()->u16(), u"a pattern");
    EXPECT_NE(copy->imageAttributes()->GetDescription(), source->imageAttributes()->GetDescription());
    // The source holds its picture: its size is the picture's.
    EXPECT_EQ(source->width(), 100);
    // 900 / 18 = 50, although the picture the bytes decode to is 100 pixels wide.
    EXPECT_EQ(copy->width(), 50);
    EXPECT_EQ(copy->height(), 50.0f);
    Picture* rebuilt = copy->image();
    ASSERT_TRUE(rebuilt);
    EXPECT_NE(rebuilt, original.get());
    EXPECT_EQ(rebuilt->pixels(), original->pixels());
    // An image block's own style is not part of its copy.
    EXPECT_FALSE(copy->ownStyle());

    // A natural size beyond the int32 range shows as the largest one.
    Ref<ImageBlock> huge = cast<ImageBlock>(source->copyObject());
    // Converted straight to int32 this value would turn into -1 and give a negative width.
    huge->imageAttributes()->m_uiOriginalWidth = 0xFFFFFFFF;
    EXPECT_EQ(huge->width(), TwipsToPixels(std::numeric_limits<int32_t>::max()));
}

// Unlike copyObject, this constructor takes a style and gives the block a picture at once, so its
// size is the picture's, not the recorded one.
TEST(ImageBlock, ABlockMadeFromAnotherTakesAFreshBitmapItsSizeAndRatios) {
    Ref<ImageBlock> source = make<ImageBlock>(patternPicture(30, 20), nullptr);
    source->imageAttributes()->m_uiOriginalHeight = 720;
    source->imageAttributes()->m_usYRatio = 250;
    Ref<StyleChange> style = make<StyleChange>();
    Ref<ImageBlock> block = make<ImageBlock>(source.get(), style);
    EXPECT_EQ(block->ownStyle(), style.get());
    EXPECT_EQ(block->width(), 30);
    // The recorded 720 twips would be 40 pixels; the held picture's 20 wins.
    EXPECT_EQ(block->height(), 20.0f);
    ASSERT_TRUE(block->image());
    EXPECT_NE(block->image(), source->image());
    EXPECT_EQ(block->image()->pixels(), source->image()->pixels());
    EXPECT_EQ(block->imageAttributes()->m_uiOriginalWidth, 540u);
    EXPECT_EQ(block->imageAttributes()->m_uiOriginalHeight, 720u);
    EXPECT_EQ(block->imageAttributes()->m_usYRatio, 250);
}

TEST(ImageBlock, DisplaySizeIsZoomTimesSizeTimesRatio) {
    Ref<Document> document = make<Document>();
    Ref<ImageBlock> block = make<ImageBlock>(patternPicture(100, 40), nullptr);
    // The block finds its zoom through the document it belongs to, so it has to be placed in one
    // first.
    objectWith(document.get(), {block});
    block->imageAttributes()->m_usXRatio = 500;
    block->imageAttributes()->m_usYRatio = 2250;
    EXPECT_EQ(block->GetXDisplayRatio(), 0.5f);
    EXPECT_EQ(block->GetDisplayWidth(), 0.0f);  // no view yet
    Ref<DocumentView> view = make<DocumentView>(1.5f);
    document->registerView(view.get());
    // 1.5 * 100 * 500 / 1000 = 75, and for the height 1.5 * 40 * 2250 / 1000 = 135.
    EXPECT_EQ(block->GetDisplayWidth(), 75.0f);
    EXPECT_EQ(block->GetDisplayHeight(), 135.0f);
    view->setScaleFactor(1.3f);
    // 1.3f lies slightly below 1.3. Rounded to float, its product with 100 is exactly 130, which
    // halves to 65; the same product kept in double would stay under 65 and truncate to 64.
    EXPECT_EQ(block->widthBetween(0, 1), std::trunc(1.3f * 100.0f * 0.5f));
    EXPECT_EQ(block->widthBetween(0, 1), 65.0f);
    // The block has the single place 0 to 1. An empty range, one past the end and one reaching
    // beyond it all measure zero.
    for (auto [start, end] : {std::pair{0u, 0u}, std::pair{1u, 2u}, std::pair{0u, 2u}})
        EXPECT_EQ(block->widthBetween(start, end), 0.0f);
}

TEST(ImageAttributes, TheMetafileIsReadOnlyFromBytesOfThatType) {
    const std::vector<uint8_t> emf = testing::ReadFileBytes(testing::FixturePath("drawing/emf/shapes.emf"));
    ASSERT_FALSE(emf.empty());
    Ref<ImageAttributes> attributes = make<ImageAttributes>();
    attributes->SetData(emf.data(), uint32_t(emf.size()));
    // The bytes are a metafile already, but the type does not say so yet: the type decides, not
    // the content.
    EXPECT_FALSE(attributes->GetEMFObject());
    attributes->m_type = ImageAttributes::kEMFImage;
    Ref<EMFObject> metafile = attributes->GetEMFObject();
    ASSERT_TRUE(metafile);
    EXPECT_TRUE(metafile->m_pHeaderRecord);
    EXPECT_FALSE(metafile->m_pRecords.empty());
    // Changing the type back withholds the metafile even though it was read successfully a moment
    // ago.
    attributes->m_type = ImageAttributes::kPNGImage;
    EXPECT_FALSE(attributes->GetEMFObject());
}

// Pictures written by Pillow go into a block and come out as the PNG it records: Pillow reads that
// PNG with the size and pixels of the file it came from.
TEST(ImageBlock, PillowReadsTheRecordedPNGAsTheOriginalPicture) {
    if (!testing::HavePythonModule("PIL")) GTEST_SKIP() << "python3-pil is not installed";
    testing::TemporaryFolder folder;
    for (const char* file : {"rgb.png", "rgba.png", "grey.png", "palette.png", "grey16.png", "interlaced.png",
                             "photo.jpg", "drawing.gif"}) {
        SCOPED_TRACE(file);
        const std::string path = testing::FixturePath(std::string("light/pictures/") + file);
        const std::vector<uint8_t> bytes = testing::ReadFileBytes(path);
        Ref<Picture> picture = picture::DecodePicture(bytes.data(), bytes.size());
        ASSERT_TRUE(picture);
        Ref<ImageBlock> block = make<ImageBlock>(picture, nullptr);
        const ImageAttributes* attributes = block->imageAttributes();
        EXPECT_EQ(attributes->m_uiOriginalWidth, 18 * picture->pixelWidth());
        EXPECT_EQ(attributes->m_uiOriginalHeight, 18 * picture->pixelHeight());
        // Stops the test before an empty file is written and handed to the checker.
        ASSERT_GT(attributes->m_ulDataLength, 0u);
        folder.write("recorded.png", std::vector<uint8_t>(attributes->m_pData.get(),
                                                          attributes->m_pData.get() + attributes->m_ulDataLength));
        // The checker gets the original file first and the recorded one second. Exit status 0
        // means they agree; otherwise its output becomes the failure message.
        const testing::ToolRun run =
            testing::RunPythonChecker(testing::FixturePath("light/pictures/check_recorded.py") + " " + path + " " +
                                      folder.native("recorded.png"));
        EXPECT_EQ(run.status, 0) << run.output;
    }
}

}  // namespace
}  // namespace tsr
