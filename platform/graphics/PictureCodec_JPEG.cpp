// JPEG through libjpeg-turbo. Its errors leave by longjmp: the function that sets the jump point
// holds only plain values, and the pixel buffer lives in its caller.
#include <csetjmp>
#include <cstdio>
#include <cstring>
// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "platform/graphics/PictureCodecFormats.h"

namespace tsr::picture {
namespace {

struct JpegErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void failJpeg(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1); }

// Warnings are dropped, except the end of the data inside the picture: libjpeg would go on
// decoding made-up grey rows, where a cut-off file is no picture.
void noteJpegMessage(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) failJpeg(info);
}

void silenceJpegOutput(j_common_ptr) {}

// A progressive file may hold thousands of scans, each a pass over every coefficient; far more
// than any encoder writes are refused so that a small file cannot take minutes.
constexpr int kMaximumJpegScans = 1000;

void watchJpegScans(j_common_ptr info) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaximumJpegScans) failJpeg(info);
}

struct JpegReadState {
    uint32_t width = 0;
    uint32_t height = 0;
    PixelLayout layout = PixelLayout::RGB;
    bool cmyk = false;
    std::vector<uint8_t>* pixels = nullptr;
};

bool readJpegInto(jpeg_decompress_struct* info, JpegErrorManager* errors, jpeg_progress_mgr* progress,
                  const uint8_t* bytes, size_t length, JpegReadState* state) {
    if (setjmp(errors->jump)) return false;
    jpeg_create_decompress(info);
    // Creating the decompressor clears every field but the error manager.
    info->progress = progress;
    jpeg_mem_src(info, bytes, static_cast<unsigned long>(length));
    jpeg_read_header(info, TRUE);
    if (!PictureSizeAllowed(info->image_width, info->image_height)) return false;
    switch (info->jpeg_color_space) {
        case JCS_GRAYSCALE:
            info->out_color_space = JCS_GRAYSCALE;
            state->layout = PixelLayout::Grey;
            break;
        case JCS_CMYK:
        case JCS_YCCK:
            info->out_color_space = JCS_CMYK;
            state->layout = PixelLayout::RGB;
            state->cmyk = true;
            break;
        default:
            info->out_color_space = JCS_RGB;
            state->layout = PixelLayout::RGB;
            break;
    }
    jpeg_start_decompress(info);
    const uint32_t components = state->cmyk ? 4 : Picture::ChannelCount(state->layout);
    if (uint32_t(info->output_components) != components) return false;
    const size_t rowBytes = size_t(info->output_width) * components;
    state->pixels->resize(rowBytes * info->output_height);
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = state->pixels->data() + rowBytes * info->output_scanline;
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
    state->width = info->output_width;
    state->height = info->output_height;
    return true;
}

// Four channels of ink to three of light, in place. Files with the Adobe marker store the ink
// inverted, as most CMYK JPEGs do.
void cmykToRgb(std::vector<uint8_t>& pixels, size_t pixelCount, bool inverted) {
    for (size_t i = 0; i < pixelCount; ++i) {
        const uint8_t* in = pixels.data() + i * 4;
        uint32_t c = in[0], m = in[1], y = in[2], k = in[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        uint8_t* out = pixels.data() + i * 3;
        out[0] = uint8_t((c * k + 127) / 255);
        out[1] = uint8_t((m * k + 127) / 255);
        out[2] = uint8_t((y * k + 127) / 255);
    }
    pixels.resize(pixelCount * 3);
}

// The orientation an Exif block (APP1) records in its first directory; 1 without one. Only the
// segments before the first scan are walked, each checked against the bytes there.
int jpegExifOrientation(const uint8_t* bytes, size_t length) {
    size_t at = 2;
    while (at + 4 <= length && bytes[at] == 0xFF) {
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xDA || marker == 0xD9) break;
        const size_t segment = size_t(bytes[at + 2]) << 8 | bytes[at + 3];
        if (segment < 2 || at + 2 + segment > length) break;
        if (marker == 0xE1 && segment >= 8 + 8 && std::memcmp(bytes + at + 4, "Exif\0\0", 6) == 0) {
            const uint8_t* tiff = bytes + at + 10;
            const size_t size = segment - 8;
            const bool little = tiff[0] == 'I' && tiff[1] == 'I';
            if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return 1;
            const auto half = [&](size_t o) {
                return uint32_t(little ? tiff[o] | tiff[o + 1] << 8 : tiff[o] << 8 | tiff[o + 1]);
            };
            const auto word = [&](size_t o) {
                return little ? half(o) | half(o + 2) << 16 : half(o) << 16 | half(o + 2);
            };
            const size_t directory = word(4);
            if (directory + 2 > size) return 1;
            const size_t entries = half(directory);
            for (size_t i = 0; i < entries && directory + 2 + i * 12 + 12 <= size; ++i) {
                const size_t entry = directory + 2 + i * 12;
                if (half(entry) == 0x0112 && half(entry + 2) == 3) {
                    const uint32_t value = half(entry + 8);
                    return value >= 1 && value <= 8 ? int(value) : 1;
                }
            }
            return 1;
        }
        at += 2 + segment;
    }
    return 1;
}

}  // namespace

bool JPEGShowsAsDecoded(const uint8_t* bytes, size_t length, uint32_t width, uint32_t height) {
    if (!bytes || length < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return false;
    bool adobe = false;
    size_t at = 2;
    while (at + 4 <= length) {
        if (bytes[at] != 0xFF) return false;
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {
            ++at;  // a fill byte before the marker
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return false;  // a scan before any frame header
        const size_t segment = size_t(bytes[at + 2]) << 8 | bytes[at + 3];
        if (segment < 2 || at + 2 + segment > length) return false;
        const uint8_t* body = bytes + at + 4;
        if (marker == 0xEE && segment >= 2 + 12 && std::memcmp(body, "Adobe", 5) == 0) adobe = true;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Huffman-coded baseline, extended or progressive frames only.
            if (marker > 0xC2 || segment < 2 + 6) return false;
            const uint32_t lines = uint32_t(body[1]) << 8 | body[2], columns = uint32_t(body[3]) << 8 | body[4];
            const uint32_t components = body[5];
            if (body[0] != 8 || lines != height || columns != width) return false;
            if (components != 1 && components != 3) return false;
            if (segment < 2 + 6 + 3 * components) return false;
            // Our decoder takes components named R, G, B as RGB where no marker says otherwise;
            // a PDF viewer takes any three as YCbCr.
            if (components == 3 && !adobe && body[6] == 'R' && body[9] == 'G' && body[12] == 'B') return false;
            return jpegExifOrientation(bytes, length) == 1;
        }
        at += 2 + segment;
    }
    return false;
}

Ref<Picture> DecodeJPEGPicture(const uint8_t* bytes, size_t length) {
    jpeg_decompress_struct info{};
    JpegErrorManager errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = failJpeg;
    errors.manager.emit_message = noteJpegMessage;
    errors.manager.output_message = silenceJpegOutput;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = watchJpegScans;
    std::vector<uint8_t> pixels;
    JpegReadState state;
    state.pixels = &pixels;
    const bool read = readJpegInto(&info, &errors, &progress, bytes, length, &state);
    const bool inverted = info.saw_Adobe_marker;
    jpeg_destroy_decompress(&info);
    if (!read) return nullptr;
    if (state.cmyk) cmykToRgb(pixels, size_t(state.width) * state.height, inverted);
    // Cameras store the sensor's rows and say in Exif how to turn them upright.
    return OrientPicture(make<Picture>(state.width, state.height, state.layout, std::move(pixels)),
                         jpegExifOrientation(bytes, length));
}

}  // namespace tsr::picture
