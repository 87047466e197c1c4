// The shared utility functions against command-line peers, processor time (user + system) of the
// process trees, ours this process's own (or a child's), the peer's its children's:
//
//   bench_ui_utilities_bench photos [COUNT] [WIDTH HEIGHT]
//     COUNT photos (12 megapixels, 4000 x 3000, by default; eight files cycled, each of an Exif
//     orientation) turned upright and scaled to 1024 wide, read from JPEG and written as PPM: ours
//     decodes the untagged rows, RotateImageToOrientation and ScaleImageToWidth; the peer is
//     ImageMagick `convert -auto-orient -resize 1024x` on the tagged files (COUNT of them in one
//     run each side, the whole run timed).
//   bench_ui_utilities_bench fonts [ROUNDS]
//     the font list's first use (a child process of this program that builds it and reads every
//     family's four faces) against `fc-list : family style` under the same font folders.
//   bench_ui_utilities_bench growth NAMES
//     UniqueNameInList over a listing of NAMES names, NAMES - 1 of them numbered copies of the one
//     asked for; for callgrind:
//       valgrind --tool=callgrind bench_ui_utilities_bench growth 10000
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/foundation/FontManager.h"
#include "bench/ProcessCpuTime.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/PictureCodec.h"

namespace {

using namespace tsr;

const char* const kConvert = "/usr/bin/convert";

std::vector<uint8_t> readBenchFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBenchFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The JPEG with an APP1 Exif block holding the orientation right after its start marker.
std::vector<uint8_t> withExifOrientation(const std::vector<uint8_t>& jpeg, int orientation) {
    const uint8_t tiff[] = {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, uint8_t(orientation),
                            0,   0,   0,  0, 0, 0, 0};
    std::vector<uint8_t> body = {'E', 'x', 'i', 'f', 0, 0};
    body.insert(body.end(), tiff, tiff + sizeof tiff);
    std::vector<uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
    const size_t length = body.size() + 2;
    out.insert(out.end(), {0xFF, 0xE1, uint8_t(length >> 8), uint8_t(length)});
    out.insert(out.end(), body.begin(), body.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

// The image as a binary PPM: written the same way by both sides, and too simple to weigh.
std::vector<uint8_t> portablePixmap(const graphics::Image& image) {
    const std::string head = "P6\n" + std::to_string(image.width()) + " " + std::to_string(image.height()) + "\n255\n";
    std::vector<uint8_t> out(head.begin(), head.end());
    out.reserve(out.size() + size_t(image.width()) * image.height() * 3);
    for (uint32_t y = 0; y < image.height(); ++y)
        for (uint32_t x = 0; x < image.width(); ++x) {
            uint8_t rgba[4];
            image.pixelAt(x, y, rgba);
            out.insert(out.end(), rgba, rgba + 3);
        }
    return out;
}

Ref<graphics::Image> imageOfPicture(const Picture& picture) {
    // The picture's rows lie one after the other.
    return graphics::Image::createFromRGBBytes(picture.pixelWidth(), picture.pixelHeight(),
                                               uint32_t(picture.bytesPerRow()), picture.row(0),
                                               picture.bytesPerRow() * picture.pixelHeight());
}

int photos(int count, int width, int height) {
    char pattern[] = "/tmp/tsr-ui-utilities-bench-XXXXXX";
    if (!::mkdtemp(pattern)) return 1;
    const std::string folder = pattern;
    // A photo-like picture: smooth colour fields with some texture, so that the JPEG is of a
    // photo's size rather than a flat one's.
    const std::string source = folder + "/source.jpg";
    const std::string make = std::string(kConvert) + " -size " + std::to_string(width) + "x" + std::to_string(height) +
                             " -seed 7 plasma:fractal -blur 0x1 -quality 90 '" + source + "'";
    if (std::system(make.c_str()) != 0) return 1;
    const std::vector<uint8_t> untagged = readBenchFile(source);
    for (int orientation = 1; orientation <= 8; ++orientation)
        writeBenchFile(folder + "/tagged-" + std::to_string(orientation) + ".jpg",
                       withExifOrientation(untagged, orientation));

    const double oursStart = bench::cpuSeconds(RUSAGE_SELF);
    // Where our time goes: reading the JPEG, making an image of its rows, turning, scaling, PPM.
    double phases[5] = {};
    auto phase = [&, last = oursStart](int which) mutable {
        const double now = bench::cpuSeconds(RUSAGE_SELF);
        phases[which] += now - last;
        last = now;
    };
    for (int i = 0; i < count; ++i) {
        const int orientation = 1 + i % 8;
        const std::vector<uint8_t> bytes = readBenchFile(source);
        Ref<Picture> picture = picture::DecodePicture(bytes.data(), bytes.size());
        if (!picture) return 1;
        phase(0);
        Ref<graphics::Image> rows = imageOfPicture(*picture);
        picture = nullptr;
        phase(1);
        Ref<graphics::Image> upright =
            RotateImageToOrientation(rows.get(), ImageOrientationFromExifOrientation(orientation));
        rows = nullptr;
        phase(2);
        Ref<graphics::Image> scaled = ScaleImageToWidth(upright.get(), 1024);
        if (!scaled) return 1;
        phase(3);
        writeBenchFile(folder + "/ours-" + std::to_string(i) + ".ppm", portablePixmap(*scaled));
        phase(4);
    }
    const double ours = bench::cpuSeconds(RUSAGE_SELF) - oursStart;

    std::string script;
    for (int i = 0; i < count; ++i)
        script += std::string(kConvert) + " '" + folder + "/tagged-" + std::to_string(1 + i % 8) +
                  ".jpg' -auto-orient -resize 1024x '" + folder + "/peer-" + std::to_string(i) + ".ppm' && ";
    const double peer = bench::shellCpuSeconds(script + "true");
    std::printf("photos %d of %dx%d: ours %.2f s, ImageMagick %.2f s, ratio (peer / ours) %.2f\n", count, width, height,
                ours, peer, peer / ours);
    std::printf("ours by phase: JPEG %.2f s, image %.2f s, turning %.2f s, scaling %.2f s, PPM %.2f s\n", phases[0],
                phases[1], phases[2], phases[3], phases[4]);
    std::filesystem::remove_all(folder);
    return 0;
}

int fontsOnce() {
    Ref<Array> families = FontManager::GetAllFontFamilyNames();
    size_t faces = 0;
    for (uint32_t i = 0; i < families->count(); ++i)
        for (int style = 0; style < 4; ++style)
            faces += FontManager::FontNameFromIndexAndStyle(int32_t(i), style & 1, style & 2) ? 1 : 0;
    return faces > 0 ? 0 : 1;
}

int fonts(const char* self, int rounds) {
    char pattern[] = "/tmp/tsr-ui-fonts-bench-XXXXXX";
    if (!::mkdtemp(pattern)) return 1;
    const std::string folder = pattern;
    std::string conf = "<?xml version=\"1.0\"?>\n<fontconfig>\n";
    for (const char* dir : {"/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/crosextra",
                            "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/wqy",
                            "/usr/share/fonts/opentype/fonts-hosny-amiri", "/usr/share/fonts/truetype/ezra"})
        conf += std::string("  <dir>") + dir + "</dir>\n";
    conf += "  <cachedir>" + folder + "/cache</cachedir>\n</fontconfig>\n";
    std::ofstream(folder + "/fonts.conf") << conf;
    const std::string peerCommand = "FONTCONFIG_FILE='" + folder + "/fonts.conf' fc-list : family style > /dev/null";
    const std::string oursCommand = std::string("'") + self + "' fonts-once";
    bench::shellCpuSeconds(peerCommand);  // the peer's cache made before anything is timed
    bench::shellCpuSeconds(oursCommand);
    std::vector<double> ours, peer;
    for (int i = 0; i < rounds; ++i) {
        ours.push_back(bench::shellCpuSeconds(oursCommand));
        peer.push_back(bench::shellCpuSeconds(peerCommand));
    }
    std::printf("font list first use, median of %d: ours %.4f s, fc-list %.4f s, ratio (peer / ours) %.2f\n", rounds,
                bench::median(ours), bench::median(peer), bench::median(peer) / bench::median(ours));
    std::filesystem::remove_all(folder);
    return 0;
}

int growth(int count) {
    std::vector<Ref<Object>> names;
    names.push_back(String::literal(u"Report.xlsx"));
    for (int i = 1; i < count; ++i) names.push_back(String::fromUTF8("_" + std::to_string(i) + "_report.XLSX"));
    Ref<Array> listing = Array::create(std::move(names));
    Ref<String> unique = UniqueNameInList(listing.get(), String::literal(u"REPORT.xlsx").get());
    return unique->toUTF8() == "_" + std::to_string(count) + "_REPORT.xlsx" ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    SetLogEnabled(false);
    const std::string mode = argc > 1 ? argv[1] : "photos";
    if (mode == "photos")
        return photos(argc > 2 ? std::atoi(argv[2]) : 100, argc > 4 ? std::atoi(argv[3]) : 4000,
                      argc > 4 ? std::atoi(argv[4]) : 3000);
    if (mode == "fonts-once") return fontsOnce();
    if (mode == "fonts") return fonts(argv[0], argc > 2 ? std::atoi(argv[2]) : 11);
    if (mode == "growth" && argc > 2) return growth(std::atoi(argv[2]));
    std::fprintf(stderr, "usage: %s photos [COUNT] [WIDTH HEIGHT] | fonts [ROUNDS] | growth NAMES\n", argv[0]);
    return 2;
}
