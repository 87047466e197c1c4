// The helpers the screens share: parent folders, temporary files, unique names against a listing,
// sizes as text, list labels, version tests, small geometry, service names, the pasteboard, cells
// and buttons, and images scaled and turned upright (against ImageMagick, see
// tests/fixtures/appfunctions/NOTE.md).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <set>
#include <string>

#include "Classes/UI/Analytics.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/services/UIPasteboard.h"
#include "platform/ui/UIKit.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/ImageSimilarity.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestApplicationHome.h"

using namespace tsr;

// The folder is what stands before the last slash once a trailing slash is set aside, so
// "docs/sub/" gives "docs" and not "docs/sub". A bare name has no folder and gives an empty
// string, while the root is its own parent.
TEST(UIFoundationFunctions, ParentFolderPath) {
    const std::pair<const char*, const char*> cases[] = {
        {"/docs/a.xlsx", "/docs"}, {"/a.xlsx", "/"}, {"a.xlsx", ""}, {"docs/sub/", "docs"}, {"/", "/"}, {"", ""},
    };
    for (const auto& [path, parent] : cases)
        EXPECT_EQ(ParentFolderPath(String::fromUTF8(path).get())->toUTF8(), parent) << path;
}

TEST(UIFoundationFunctions, UniqueNameInList) {
    // The chained names are there on purpose. If each try were put before the last try instead of
    // before the name given, "X" would go _1_X, _2__1_X and end at _3__2__1_X. Counting from the
    // given name finds X, _1_X and _2_X taken and ends at _3_X.
    const Ref<Array> listing = Array::create({u"plan (recovered).xlsx"_s, u"_1_Other.doc"_s, u"Other.doc"_s,
                                              u"_1__2__1_X"_s, u"X"_s, u"_1_X"_s, u"_2__1_X"_s, u"_2_X"_s});
    const std::pair<const char*, const char*> cases[] = {
        {"Plan (Recovered).xlsx", "_1_Plan (Recovered).xlsx"},
        {"New.doc", "New.doc"},
        // Each candidate is the next number before the name given.
        {"Other.doc", "_2_Other.doc"},
        {"X", "_3_X"},
        {"_1_X", "_1__1_X"},
    };
    for (const auto& [name, unique] : cases)
        EXPECT_EQ(UniqueNameInList(listing.get(), String::fromUTF8(name).get())->toUTF8(), unique) << name;
    // With no listing nothing is taken, so the name comes back without a number.
    EXPECT_EQ(UniqueNameInList(nullptr, u"a"_s.get())->toUTF8(), "a");
    // Compared ignoring case; the result keeps the case it was given.
    const Ref<Array> reports = Array::create({u"Report"_s, u"_1_Report"_s, u"_2_report"_s});
    // "_1_Report" and "_2_report" both count as taken for "REPORT", so the numbered candidates
    // must be compared ignoring case too, not just the bare name.
    EXPECT_EQ(UniqueNameInList(reports.get(), u"REPORT"_s.get())->toUTF8(), "_3_REPORT");
}

// Units step by 1024 with at most one decimal, and a decimal of zero is dropped. The unit is
// chosen before rounding: 1048575 is still below 1 MB, so it is 1023.999 KB and reads "1024 KB".
// GB is the largest unit, so 5.5 * 1024 GB reads "5632 GB".
TEST(UIFoundationFunctions, LocalizedFileSizeText) {
    const std::pair<double, const char*> cases[] = {
        {0, "0 bytes"},
        {1023, "1023 bytes"},
        {1024, "1 KB"},
        {1536, "1.5 KB"},
        {3000, "2.9 KB"},
        // Halves round away from zero, as decimal arithmetic rounds them (1.25 KB, 1.75 KB).
        {1280, "1.3 KB"},
        {1792, "1.8 KB"},
        {102399, "100 KB"},
        {102400, "100 KB"},
        {1048575, "1024 KB"},
        {1048576, "1 MB"},
        {1.05 * 1024 * 1024, "1.1 MB"},
        {100.0 * 1024 * 1024 * 1024 - 1, "100 GB"},
        {1.5 * 1024 * 1024 * 1024, "1.5 GB"},
        {200.0 * 1024 * 1024, "200 MB"},
        {5.5 * 1024 * 1024 * 1024 * 1024, "5632 GB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(LocalizedFileSizeText(bytes)->toUTF8(), text) << bytes;
}

TEST(UIFoundationFunctions, FileSizeAndDate) {
    tsr::testing::TemporaryFolder folder;
    folder.write("f", std::string(1234, 'x'));
    EXPECT_EQ(FileSizeOfPath(folder.engine("f").get()), 1234u);
    EXPECT_NE(FileModificationDate(folder.engine("f").get()), nullptr);
    // A missing file has size 0, the same answer an empty file gives, so only the missing date
    // tells the two apart.
    EXPECT_EQ(FileSizeOfPath(folder.engine("missing").get()), 0u);
    EXPECT_EQ(FileModificationDate(folder.engine("missing").get()), nullptr);
}

// The function must create the file and not just propose a name. The checks therefore look at what
// is on disk: a regular, empty file that its owner alone may read and write.
TEST(UIFoundationFunctions, TemporaryFilesAreNewAndTheUsersOwn) {
    tsr::testing::TemporaryFolder folder;
    const Ref<String> home = String::fromUTF8(folder.path().string());
    std::set<std::string> made;
    for (int i = 0; i < 20; ++i) {
        Ref<String> path = CreateTemporaryFileInFolder(home.get(), u"xlsx"_s.get());
        ASSERT_TRUE(path);
        // The insert reports false for a path already in the set, so a name handed out twice in
        // the 20 rounds fails here.
        EXPECT_TRUE(made.insert(path->toUTF8()).second) << "a name of its own each time";
        EXPECT_EQ(ParentFolderPath(path.get())->toUTF8(), folder.path().string());
        struct stat info {};
        // lstat does not follow a symbolic link, so a link in the file's place would fail the
        // regular file check below instead of passing as its target.
        ASSERT_EQ(::lstat(path->toUTF8().c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        // The mask keeps the permission bits and drops the file type bits that st_mode also holds;
        // 0600 is read and write for the owner and nothing for group or others.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(info.st_size, 0);
        // The extra 1 skips the slash between the folder and the file name.
        const std::string file = path->toUTF8().substr(folder.path().string().size() + 1);
        // Only the length of the pattern counts here: "tmp", six characters that vary, then
        // ".xlsx", 14 in all. That is why the extension is looked for at index 9 below.
        EXPECT_EQ(file.size(), std::string("tmpXXXXXX.xlsx").size()) << file;
        EXPECT_EQ(file.substr(0, 3), "tmp");
        EXPECT_EQ(file.substr(9), ".xlsx");
    }
    // An extension cannot lead out of the folder; none gives no dot.
    Ref<String> escaped = CreateTemporaryFileInFolder(home.get(), u"../../evil"_s.get());
    ASSERT_TRUE(escaped);
    // Had the slashes of the extension survived into the path, its parent would be some other
    // folder than the one given.
    EXPECT_EQ(ParentFolderPath(escaped.get())->toUTF8(), folder.path().string());
    Ref<String> bare = CreateTemporaryFileInFolder(home.get(), nullptr);
    ASSERT_TRUE(bare);
    // The search starts after the folder and its slash, so a dot in the folder's own path cannot
    // be mistaken for one in the file name.
    EXPECT_EQ(bare->toUTF8().find('.', folder.path().string().size() + 1), std::string::npos);
    // No folder there: no file, and no path that another process could create in its place.
    EXPECT_FALSE(CreateTemporaryFileInFolder(folder.engine("missing").get(), u"doc"_s.get()));
    // Without a folder argument the file goes into the folder that TemporaryFolderPath names.
    Ref<String> inTemporaryFolder = CreateTemporaryFile(u"pdf"_s.get());
    ASSERT_TRUE(inTemporaryFolder);
    EXPECT_EQ(ParentFolderPath(inTemporaryFolder.get())->toUTF8(), TemporaryFolderPath()->toUTF8());
    EXPECT_EQ(FileSizeOfPath(inTemporaryFolder.get()), 0u);
    // Size 0 alone would also fit a file that is not there; the date shows that it exists.
    EXPECT_NE(FileModificationDate(inTemporaryFolder.get()), nullptr);
}

// The result says whether a directory stands at the path afterwards, not whether one was made, so
// a folder already there counts as success.
TEST(UIFoundationFunctions, EnsureDirectoryExists) {
    tsr::testing::TemporaryFolder folder;
    folder.write("file", "x");
    EXPECT_TRUE(EnsureDirectoryExists(String::fromUTF8(folder.path().string()).get()));
    EXPECT_FALSE(EnsureDirectoryExists(folder.engine("file").get())) << "a file is in the way";
    EXPECT_TRUE(EnsureDirectoryExists(folder.engine("a/b/c").get())) << "made with its parents";
    // Asked of the file system itself, so a true result without a folder behind it would be
    // noticed.
    EXPECT_TRUE(std::filesystem::is_directory(folder.native("a/b/c")));
    // A parent that is a regular file cannot hold a folder, so creating the parents fails as well.
    EXPECT_FALSE(EnsureDirectoryExists(folder.engine("file/below").get()));
}

TEST(UIFoundationFunctions, ListLabels) {
    // The letters count without a zero: 26 is "z", 27 starts over at "aa", 52 is 26 + 26 or "az",
    // and 702 is 26 * 26 + 26 or "zz", the last label of two letters.
    const std::pair<int32_t, const char*> alphabetic[] = {
        {1, "a."},
        {3, "c."},
        {26, "z."},
        {27, "aa."},
        {52, "az."},
        {53, "ba."},
        {702, "zz."},
        // Past two letters, and below 1: the decimal number.
        {703, "703."},
        {0, "0."},
        {-4, "-4."},
    };
    for (const auto& [n, label] : alphabetic) EXPECT_EQ(AlphabeticListLabel(n)->toUTF8(), label) << n;
    // Only the last two digits become a numeral, so 110 reads as 10, "(x)", and 250 as 50, "(l)".
    // Zero and negative numbers give a plain "0", without the brackets of the numerals or the full
    // stop of the decimal labels.
    const std::pair<int32_t, const char*> roman[] = {
        {0, "0"},
        {-3, "0"},
        {1, "(i)"},
        {4, "(iv)"},
        {9, "(ix)"},
        {10, "(x)"},
        {14, "(xiv)"},
        {40, "(xl)"},
        {90, "(xc)"},
        {99, "(xcix)"},
        {110, "(x)"},
        {111, "(xi)"},
        {250, "(l)"},
        // A tens digit of 0 past 99 has no numeral there.
        {100, "100."},
        {105, "105."},
        {200, "200."},
        {1009, "1009."},
    };
    for (const auto& [n, label] : roman) EXPECT_EQ(RomanListLabel(n)->toUTF8(), label) << n;
}

TEST(UIFoundationFunctions, SystemVersions) {
    struct Case {
        const char* version;
        int32_t major, minor;
        bool from42;
    };
    // Parts are read as numbers, and one that is missing counts as 0: "10" is 10.0 and "4." is
    // 4.0. "10" must come out later than 4.2, although it sorts before it as text. A third part,
    // as in "4.3.1", changes nothing, and with no digits before the first dot, as in ".5", the
    // minor part is 0 too.
    const Case cases[] = {
        {"4.2", 4, 2, true}, {"4.3.1", 4, 3, true}, {"5.0", 5, 0, true}, {"4.1", 4, 1, false}, {"3.2", 3, 2, false},
        {"7.1", 7, 1, true}, {"", 0, 0, false},     {".5", 0, 0, false}, {"10", 10, 0, true},  {"4.", 4, 0, false},
    };
    for (const Case& c : cases) {
        const Ref<String> version = String::fromUTF8(c.version);
        EXPECT_EQ(SystemMajorVersion(version.get()), c.major) << c.version;
        EXPECT_EQ(SystemMinorVersion(version.get()), c.minor) << c.version;
        EXPECT_EQ(IsSystemVersion42OrLater(version.get()), c.from42) << c.version;
    }
    // No version string reads as version 0, the same as an empty one.
    EXPECT_EQ(SystemMajorVersion(nullptr), 0);
    // The headless device: a tablet on system 7.
    EXPECT_TRUE(IsIPad());
    EXPECT_FALSE(IsIPhone());
    EXPECT_TRUE(IsIOS7OrLater() && IsIOS5OrLater() && IsIOS4OrLater() && IsIOS42OrLater());
    // A host that turns the device into a phone while the process runs (a narrowed browser tab)
    // is followed by the next question, and back.
    UIDevice::currentDevice()->setUserInterfaceIdiom(UIUserInterfaceIdiom::Phone);
    EXPECT_TRUE(IsIPhone());
    EXPECT_FALSE(IsIPad());
    // The current device is shared by the whole process, so it has to become a tablet again for
    // the tests that run after this one.
    UIDevice::currentDevice()->setUserInterfaceIdiom(UIUserInterfaceIdiom::Pad);
    EXPECT_TRUE(IsIPad());
}

TEST(UIFoundationFunctions, Geometry) {
    EXPECT_FLOAT_EQ(NormalizeAngle(4 * M_PI), 0);
    // Whole turns are taken off and the sign stays: -1 is not moved up to 2 * pi - 1.
    EXPECT_FLOAT_EQ(NormalizeAngle(-1), -1);
    EXPECT_FLOAT_EQ(NormalizeAngle(2 * M_PI + 0.5), 0.5f);
    // 1e12 radians are about 1.6e11 turns, so taking them off one at a time would not finish in
    // useful time. The tolerance is absolute because little precision is left at this size.
    EXPECT_NEAR(NormalizeAngle(1e12), std::fmod(1e12, 6.283185307179586), 1e-3) << "no endless loop";
    // The point p, then the ends a and b of the segment, then the distance expected between them.
    struct Segment {
        float px, py, ax, ay, bx, by, distance;
    };
    // The rows past the ends are 3 off along the line and 4 off across it, giving 5; the distance
    // to the endless line would be only 4. With A = B the segment has no length to divide by, so
    // that case needs an answer of its own.
    const Segment segments[] = {
        {0, 5, -10, 0, 10, 0, 5},  // foot inside: perpendicular
        {13, 4, -10, 0, 10, 0, 5},  // past B: distance to B
        {-13, -4, -10, 0, 10, 0, 5},  // before A
        {3, 4, 0, 0, 0, 0, 5},  // A = B: distance to A
    };
    for (const Segment& s : segments)
        EXPECT_FLOAT_EQ(DistanceFromPointToSegment(s.px, s.py, s.ax, s.ay, s.bx, s.by), s.distance) << s.px;
    // Each number is cut towards zero by itself: -1.9 becomes -1, where rounding down would give
    // -2, and the size 3.5 by 2.2 becomes 3 by 2 without regard to the origin.
    EXPECT_EQ(MakeIntegralRect(1.9f, -1.9f, 3.5f, 2.2f), (Rect{{1, -1}, {3, 2}}));
    // A negative height becomes 0 and the origin stays; the rectangle is not turned over to cover
    // the same area.
    EXPECT_EQ(MakeRectNonNegativeHeight(1, 2, 3, -4), (Rect{{1, 2}, {3, 0}}));
    EXPECT_EQ(RectWithSize(3, 4), (Rect{{0, 0}, {3, 4}}));
    EXPECT_FLOAT_EQ(PointToPointDistance(1, 1, 4, 5), 5);
}

// Numbers without a service of their own, here 16, 99 and -1, get the same name as type 8 instead
// of an empty text or null.
TEST(UIFoundationFunctions, ServiceDisplayNames) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "WebDAV"},     {4, "Dropbox"},      {7, "iCloud"},       {8, "Local files"},  {10, "SkyDrive"},
        {15, "Storegate"}, {16, "Local files"}, {99, "Local files"}, {-1, "Local files"},
    };
    for (const auto& [type, name] : cases) EXPECT_EQ(ServiceDisplayName(type)->toUTF8(), name) << type;
}

TEST(UIFoundationFunctions, AMessageAlertHasOneOKButton) {
    // Takes away alerts that earlier tests may have left, so that the single alert counted below
    // is the one shown here.
    UIAlertView::takeShownAlerts();
    ShowMessageAlert(u"Saved"_s.get(), u"The copy is in Documents."_s.get());
    const std::vector<Ref<UIAlertView>> shown = UIAlertView::takeShownAlerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->title()->toUTF8(), "Saved");
    EXPECT_EQ(shown[0]->message()->toUTF8(), "The copy is in Documents.");
    // With no delegate nobody is told of the tap on OK; the alert only informs.
    EXPECT_EQ(shown[0]->delegate(), nullptr);
    ASSERT_EQ(shown[0]->buttonTitles().size(), 1u);
    EXPECT_EQ(shown[0]->buttonTitles()[0]->toUTF8(), "OK");
    // Taking the list of shown alerts does not dismiss them, so the alert is still up at this
    // point.
    EXPECT_TRUE(shown[0]->isVisible());
}

// Months and days count from 1, and the week starts on Sunday, so Saturday is 7. Case is ignored.
TEST(UIFoundationFunctions, MonthAndDayNames) {
    EXPECT_EQ(MonthIndexFromName(u"march"_s.get()), 3);
    EXPECT_EQ(MonthIndexFromShortName(u"DEC"_s.get()), 12);
    EXPECT_EQ(DayIndexFromName(u"Sunday"_s.get()), 1);
    EXPECT_EQ(DayIndexFromShortName(u"sat"_s.get()), 7);
    // Full and short names are separate lists. "Mar" is no full name, and a name not found gives
    // the largest int32_t, so callers must check for it before using the result as an index.
    EXPECT_EQ(MonthIndexFromName(u"Mar"_s.get()), 2147483647);
    EXPECT_TRUE(IsShortMonthName(u"Mar"_s.get()));
    EXPECT_FALSE(IsDayName(u"Sun"_s.get()));
    EXPECT_TRUE(IsShortDayName(u"Sun"_s.get()));
    // Null is simply not a name; it gives false.
    EXPECT_FALSE(IsMonthName(nullptr));
}

namespace {

// Decodes a fixture into an image of three bytes a pixel. Null means that the file did not decode
// or has another number of channels; callers assert on the result before they use it.
Ref<graphics::Image> decodedFixtureImage(const std::string& name) {
    const std::vector<uint8_t> bytes = tsr::testing::ReadFileBytes(tsr::testing::FixturePath("appfunctions/" + name));
    Ref<Picture> picture = picture::DecodePicture(bytes.data(), bytes.size());
    if (!picture || picture->channels() != 3) return nullptr;
    std::vector<uint8_t> rgb;
    // Rows are fetched one at a time and appended whole, so the buffer has the picture's own row
    // length, which is then passed on as the stride.
    for (uint32_t y = 0; y < picture->pixelHeight(); ++y)
        rgb.insert(rgb.end(), picture->row(y), picture->row(y) + picture->bytesPerRow());
    return graphics::Image::createFromRGBBytes(picture->pixelWidth(), picture->pixelHeight(),
                                               uint32_t(picture->bytesPerRow()), rgb.data(), rgb.size());
}

}  // namespace

// The photo's rows turned upright for each Exif orientation and scaled to 30 wide match what
// ImageMagick's -auto-orient -resize 30x makes of the same rows so tagged: SSIM of the greys over
// 7 x 7 windows, at least 0.97.
TEST(UIFoundationFunctions, PhotosTurnUprightAndScaleAsImageMagickDoesThem) {
    Ref<graphics::Image> photo = decodedFixtureImage("photo.jpg");
    ASSERT_TRUE(photo);
    ASSERT_EQ(photo->width(), 60u);
    for (int32_t exif = 1; exif <= 8; ++exif) {
        SCOPED_TRACE(exif);
        // The Exif value, 1 to 8, is not the orientation the turning function takes; it has to go
        // through the conversion first.
        Ref<graphics::Image> upright = RotateImageToOrientation(photo.get(), ImageOrientationFromExifOrientation(exif));
        ASSERT_TRUE(upright);
        // Scaling comes after turning, because the 30 is the width of the upright picture. In the
        // other order a quarter turn would make it the height.
        Ref<graphics::Image> scaled = ScaleImageToWidth(upright.get(), 30);
        ASSERT_TRUE(scaled);
        const std::string expected =
            tsr::testing::FixturePath("appfunctions/oriented-" + std::to_string(exif) + ".png");
        const std::vector<double> reference = tsr::testing::GreyOfPNGFile(expected);
        // The comparison takes one width and height for both pictures, so their pixel counts must
        // agree first. This also catches a height rounded differently from the reference.
        ASSERT_EQ(reference.size(), size_t(scaled->width()) * scaled->height());
        const double similarity = tsr::testing::StructuralSimilarity(tsr::testing::GreyOfImage(*scaled), reference,
                                                                     scaled->width(), scaled->height());
        // Puts the measured value into the test report, so a drop can be seen while it is still
        // above the limit.
        RecordProperty("ssim_" + std::to_string(exif), std::to_string(similarity));
        EXPECT_GE(similarity, 0.97);
    }
}

// The transform ImageOrientationTransform gives, drawn as the platform's image context draws it
// (flipped, the bitmap in (0, 0, W, H), nearest pixels), puts every pixel where
// RotateImageToOrientation moves it.
TEST(UIFoundationFunctions, TheOrientationTransformsDrawWhatTheTurnsMake) {
    std::vector<uint8_t> rgb;
    // The first channel, i * 17, runs from 0 to 238 and differs for all 15 pixels, so a pixel in
    // the wrong place always shows. The 5 by 3 shape makes mixed up sides show as well.
    for (int i = 0; i < 5 * 3; ++i) rgb.insert(rgb.end(), {uint8_t(i * 17), uint8_t(255 - i * 9), uint8_t(i * i)});
    Ref<graphics::Image> image = graphics::Image::createFromRGBBytes(5, 3, 15, rgb.data(), rgb.size());
    ASSERT_TRUE(image);
    for (int32_t orientation = 0; orientation <= 7; ++orientation) {
        SCOPED_TRACE(orientation);
        const ImageOrientationPlacement placement = ImageOrientationTransform(image.get(), orientation);
        // At scale 1 a point is one pixel, which the comparison pixel by pixel depends on.
        ASSERT_TRUE(graphics::BeginImageContextWithOptions(placement.size, false, 1));
        graphics::Context* context = graphics::GetCurrentContext();
        // For these two quarter turns the transform expects a context mirrored from side to side:
        // x goes to 3 - x, the 3 being the height of the source image. The other orientations
        // expect y to go to 3 - y.
        if (orientation == 2 || orientation == 3) {
            context->scaleCTM(-1, 1);
            context->translateCTM(-3, 0);
        } else {
            context->scaleCTM(1, -1);
            context->translateCTM(0, -3);
        }
        // Added after the flip, so points pass through the placement first and the flip second.
        // Swapping the two steps would move the picture.
        context->concatCTM(placement.transform);
        // Without blending each drawn pixel is an exact copy of a source pixel, which allows the
        // comparison below to ask for equality.
        context->setInterpolationQuality(graphics::InterpolationQuality::None);
        context->drawImage({{0, 0}, {5, 3}}, *image);
        // The image has to be fetched while the context is still current; ending it comes next, so
        // that each round starts from a context of its own.
        Ref<graphics::Image> drawn = graphics::GetImageFromCurrentImageContext();
        graphics::EndImageContext();
        Ref<graphics::Image> moved = RotateImageToOrientation(image.get(), orientation);
        ASSERT_TRUE(drawn && moved);
        ASSERT_EQ(drawn->width(), moved->width());
        ASSERT_EQ(drawn->height(), moved->height());
        for (uint32_t y = 0; y < moved->height(); ++y)
            for (uint32_t x = 0; x < moved->width(); ++x) {
                uint8_t a[4], b[4];
                drawn->pixelAt(x, y, a);
                moved->pixelAt(x, y, b);
                // Only the three colour bytes are compared; the fourth is left out.
                EXPECT_EQ(std::vector<uint8_t>(a, a + 3), std::vector<uint8_t>(b, b + 3)) << x << "," << y;
            }
    }
}

TEST(UIFoundationFunctions, ScalingAndTurningLimits) {
    const uint8_t rgb[4 * 2 * 3] = {};
    Ref<graphics::Image> image = graphics::Image::createFromRGBBytes(4, 2, 12, rgb, sizeof rgb);
    ASSERT_TRUE(image);
    // No wider than asked: drawn at its own size.
    Ref<graphics::Image> same = ScaleImageToWidth(image.get(), 10);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->width(), 4u);
    EXPECT_EQ(same->height(), 2u);
    // A width of zero or less gives no image, and so does a missing source.
    EXPECT_FALSE(ScaleImageToWidth(image.get(), 0));
    EXPECT_FALSE(ScaleImageToWidth(image.get(), -5));
    EXPECT_FALSE(ScaleImageToWidth(nullptr, 10));
    // A result less than a pixel high: none rather than a failed context.
    std::vector<uint8_t> rows(size_t(1000) * 4 * 3);
    Ref<graphics::Image> strip = graphics::Image::createFromRGBBytes(1000, 4, 3000, rows.data(), rows.size());
    ASSERT_TRUE(strip);
    // 4 rows scaled by 10 / 1000 come to 0.04 of a pixel. At 500 wide below, the same strip keeps
    // 2 rows.
    EXPECT_FALSE(ScaleImageToWidth(strip.get(), 10));
    Ref<graphics::Image> narrower = ScaleImageToWidth(strip.get(), 500);
    ASSERT_TRUE(narrower);
    EXPECT_EQ(narrower->width(), 500u);
    EXPECT_EQ(narrower->height(), 2u);
    // Compares the pointers: when there is nothing to turn, the very image passed in comes back,
    // not a copy.
    EXPECT_EQ(RotateImageToOrientation(image.get(), 8).get(), image.get()) << "no such orientation: as it is";
    EXPECT_EQ(RotateImageToOrientation(image.get(), -1).get(), image.get());
    EXPECT_EQ(RotateImageToOrientation(image.get(), 0).get(), image.get()) << "up already";
    // Orientation 3 is a quarter turn, so 4 by 2 becomes 2 by 4.
    Ref<graphics::Image> turned = RotateImageToOrientation(image.get(), 3);
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->width(), 2u);
    EXPECT_EQ(turned->height(), 4u);
    // Exif values outside 1 to 8 count as upright, orientation 0.
    EXPECT_EQ(ImageOrientationFromExifOrientation(0), 0);
    EXPECT_EQ(ImageOrientationFromExifOrientation(9), 0);
}

TEST(UIFoundationFunctions, DeviceOwnerName) {
    // The account database's full name, asked of getent rather than the function's own way.
    const std::string fullName =
        tsr::testing::RunShell("getent passwd \"$(id -u)\" | cut -d: -f5 | cut -d, -f1").output;
    std::string expected = fullName.substr(0, fullName.find('\n'));
    // An account without a full name falls back to its login name; pop_back drops the newline that
    // id prints.
    if (expected.empty()) expected = tsr::testing::RunShell("id -un").output, expected.pop_back();
    UIDevice* device = UIDevice::currentDevice();
    // Holds the name to put back at the end, since the device is shared. The checks in the loop do
    // not stop the test, so a failed case still reaches that step.
    Ref<String> kept = String::create(device->name()->view());
    const struct {
        const char16_t* name;
        std::string owner;
    } cases[] = {{u"Anna's tablet", "Anna"}, {u"'s phone", ""}, {u"Jo's Bo's", "Jo"}, {u"Workshop", expected}};
    // The owner is the text before the first "'s", so "Jo's Bo's" gives "Jo". With nothing before
    // it the owner is empty, without falling back; only a name lacking "'s", like "Workshop",
    // leads to the account.
    for (const auto& c : cases) {
        device->setName(String::literal(c.name));
        EXPECT_EQ(DeviceOwnerName()->toUTF8(), c.owner) << String::literal(c.name)->toUTF8();
    }
    device->setName(kept);
}

TEST(UIFoundationFunctions, RectForStatusBarOrientation) {
    auto window = make<UIWindow>(Rect{{0, 0}, {1024, 768}});
    window->makeKeyAndVisible();
    // The function under test is given no window, so it has to find the orientation by itself;
    // turning the window is what changes its answer.
    window->rotateToInterfaceOrientation(UIInterfaceOrientation::Portrait, 0);
    const Rect portrait = RectForStatusBarOrientation(1, 2, 30, 40);
    EXPECT_EQ(portrait.size.width, 30);
    EXPECT_EQ(portrait.size.height, 40);
    // On either side the width and height trade places, 30 by 40 becoming 40 by 30, while the
    // origin stays as given.
    for (auto side : {UIInterfaceOrientation::LandscapeLeft, UIInterfaceOrientation::LandscapeRight}) {
        window->rotateToInterfaceOrientation(side, 0);
        const Rect turned = RectForStatusBarOrientation(1, 2, 30, 40);
        EXPECT_EQ(turned.origin.x, 1);
        EXPECT_EQ(turned.origin.y, 2);
        EXPECT_EQ(turned.size.width, 40);
        EXPECT_EQ(turned.size.height, 30);
    }
    // Upside down is still portrait, so nothing is swapped.
    window->rotateToInterfaceOrientation(UIInterfaceOrientation::PortraitUpsideDown, 0);
    EXPECT_EQ(RectForStatusBarOrientation(1, 2, 30, 40).size.width, 30);
}

// Two items on the general pasteboard: a type is found in any of them, and its data or value is
// the first holder's.
TEST(UIFoundationFunctions, PasteboardTypesDataAndValues) {
    auto bytes = [](const std::string& text) { return Data::create(text.data(), text.size()); };
    const uint8_t pixels[3 * 3 * 2] = {};
    Ref<Data> png =
        UIImage::imageWithCGImage(graphics::Image::createFromRGBBytes(3, 2, 9, pixels, sizeof pixels))->pngData();
    ASSERT_TRUE(png);
    UIPasteboard* board = UIPasteboard::generalPasteboard();
    // The cells and the PNG are only in the second item, so looking at the first alone would miss
    // them. The text is in both, with different lengths to tell which one was returned.
    board->setItems({{{std::u16string(kUTTypeUTF8PlainText), bytes("first")}},
                     {{u"com.example.cells", bytes("raw")},
                      {std::u16string(kUTTypeUTF8PlainText), bytes("second")},
                      {std::u16string(kUTTypePNG), png}}});
    const Ref<String> text = String::create(kUTTypeUTF8PlainText), cells = u"com.example.cells"_s,
                      image = String::create(kUTTypePNG), missing = u"public.rtf"_s;
    EXPECT_TRUE(PasteboardHasType(text.get()));
    EXPECT_TRUE(PasteboardHasType(cells.get()));
    EXPECT_FALSE(PasteboardHasType(missing.get()));
    // "first" has 5 bytes and "second" 6, so the length shows whose data came back.
    EXPECT_EQ(PasteboardDataForType(text.get())->length(), 5u);
    EXPECT_FALSE(PasteboardDataForType(missing.get()));
    // The references are held in variables because the casts below give plain pointers into these
    // objects.
    const Ref<Object> textValue = PasteboardValueForType(text.get()), imageValue = PasteboardValueForType(image.get()),
                      cellsValue = PasteboardValueForType(cells.get());
    auto* value = cast<String>(textValue.get());
    ASSERT_TRUE(value);
    EXPECT_EQ(value->toUTF8(), "first");
    auto* decoded = cast<UIImage>(imageValue.get());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size().width, 3);
    EXPECT_EQ(decoded->size().height, 2);
    // The value depends on the type: text gives a String and PNG a decoded UIImage, while a type
    // of the application's own stays as its raw bytes.
    auto* raw = cast<Data>(cellsValue.get());
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->length(), 3u);
    EXPECT_FALSE(PasteboardValueForType(missing.get()));
    // The general pasteboard is shared, so it is emptied for whatever runs next.
    board->setItems({});
}

TEST(UIFoundationFunctions, TableCellAndButtonShortcuts) {
    const uint8_t pixels[3] = {};
    auto cell = make<UITableViewCell>(UITableViewCell::CellStyleValue1, u"row"_s);
    cell->setFrame(Rect{{0, 0}, {320, 44}});
    // The content view gets its frame during layout, and the width check reads that frame.
    cell->layoutIfNeeded();
    // From version 5 on (the default system is 7.0) the grouped margins are left out.
    EXPECT_FLOAT_EQ(TableCellContentWidth(cell.get()), float(cell->contentView()->frame().size.width) - 18);
    // A missing cell counts as width 0, but the 18 is still taken off, so the result can be
    // negative.
    EXPECT_EQ(TableCellContentWidth(nullptr), IsIOS5OrLater() ? -18.f : 0.f);
    SetDisclosureCellTexts(cell.get(), u"Paper"_s.get(), u"A4"_s.get());
    EXPECT_EQ(cell->accessoryType(), UITableViewCell::AccessoryDisclosureIndicator);
    EXPECT_EQ(CellText(cell.get())->toUTF8(), "Paper");
    EXPECT_EQ(cell->detailText()->toUTF8(), "A4");
    SetCellText(cell.get(), u"Margins"_s.get());
    EXPECT_EQ(CellText(cell.get())->toUTF8(), "Margins");
    Ref<UIColor> red = UIColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1);
    SetCellTextColor(cell.get(), red.get());
    // The label must hold the very colour object it was given; an equal one would fail here.
    EXPECT_EQ(cell->textLabel()->textColor(), red.get());

    auto button = UIButton::buttonWithType(UIButton::ButtonTypeCustom);
    SetBoldButtonTitleFont(button.get());
    EXPECT_FLOAT_EQ(button->titleLabel()->font()->pointSize(), 12);
    EXPECT_TRUE(button->titleLabel()->font()->isBold());
    auto icon = UIImage::imageWithCGImage(graphics::Image::createFromRGBBytes(1, 1, 3, pixels, 3));
    SetButtonImage(button.get(), icon.get());
    EXPECT_EQ(button->imageForState(UIControlStateNormal), icon.get());
}
