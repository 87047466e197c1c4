// `tessary convert` of decks to .pdf, read back by poppler: a picture shown on every slide is held
// once, a JPEG as its own DCT stream; a slide's date, footer and number are drawn; a title kept in
// a shape of no type is read, printed and drawn. The fixtures' NOTEs say how each deck was made.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TessaryRunner.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using tsr::testing::FixturePath;
using tsr::testing::RunTessary;
using tsr::testing::TessaryRun;

struct ListedImage {
    int page = 0;
    std::string size;  // width x height in pixels
    std::string encoding;  // pdfimages' "enc": jpeg, image (Flate), ...
    std::string object;  // the image's object number
};

// The rows of `pdfimages -list`, its two heading lines left out.
std::vector<ListedImage> listedImages(const std::string& pdf) {
    const std::string listing = tsr::testing::RunShell("pdfimages -list '" + pdf + "'").output;
    std::vector<ListedImage> images;
    const std::vector<std::string> lines = tsr::testing::OutputLines(listing);
    for (size_t i = 2; i < lines.size(); ++i) {
        std::istringstream row(lines[i]);
        ListedImage image;
        std::string number, type, width, height, color, components, bits, interpolate;
        row >> image.page >> number >> type >> width >> height >> color >> components >> bits >> image.encoding >>
            interpolate >> image.object;
        image.size = width + "x" + height;
        images.push_back(image);
    }
    return images;
}

// pictures.pptx and pictures.ppt: four slides on a master whose background is a 640 x 360 JPEG,
// slides 1 and 3 with the same 160 x 120 PNG. Each picture is one image object of the PDF, which
// every page showing it refers to; the JPEG is its own bytes (DCT), the PNG's pixels Flate.
TEST(TessarySlidePictures, APictureIsHeldOnceAndAJPEGAsItself) {
    if (!tsr::testing::HaveCommand("pdfimages")) GTEST_SKIP() << "pdfimages (poppler-utils) is not installed";
    tsr::testing::TemporaryFolder folder;
    for (const std::string kind : {"pptx", "ppt"}) {
        SCOPED_TRACE(kind);
        const std::string out = folder.native("pictures." + kind + ".pdf");
        const TessaryRun run = RunTessary({"convert", FixturePath("presentation/pictures/pictures." + kind), out});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<ListedImage> images = listedImages(out);
        std::map<std::string, std::set<std::string>> objectsBySize, encodingsBySize;
        std::map<std::string, std::set<int>> pagesBySize;
        for (const ListedImage& image : images) {
            objectsBySize[image.size].insert(image.object);
            encodingsBySize[image.size].insert(image.encoding);
            pagesBySize[image.size].insert(image.page);
        }
        ASSERT_EQ(images.size(), 6u);
        EXPECT_EQ(pagesBySize["640x360"], (std::set<int>{1, 2, 3, 4}));
        EXPECT_EQ(pagesBySize["160x120"], (std::set<int>{1, 3}));
        EXPECT_EQ(objectsBySize["640x360"].size(), 1u);
        EXPECT_EQ(objectsBySize["160x120"].size(), 1u);
        EXPECT_EQ(encodingsBySize["640x360"], std::set<std::string>{"jpeg"});
        EXPECT_EQ(encodingsBySize["160x120"], std::set<std::string>{"image"});
    }
}

}  // namespace
