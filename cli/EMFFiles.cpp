/*
 * Lists an enhanced metafile's header and records as text, or draws the metafile into a picture
 * file. Both ways parse the input into an EMFObject first and stop with a message on stderr when
 * that gives no header record. The listing also keeps the raw bytes, against which the header's
 * signature and byte count are checked, and goes over the record frames twice, for the totals and
 * then for the lines. The conversion settles the picture's size before drawing, and plays the
 * records from a callback that DrawMetafilePicture is given.
 */
#include "cli/EMFFiles.h"

#include <cmath>
#include <cstdio>

#include "app/drawing/UIEMFHelper.h"

#include "engine/drawing/MetafileBytes.h"
#include "engine/drawing/emf/EMFHelper.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/LittleEndian.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"

namespace tsr {

namespace {

// Asks for the fuller form first, so the answer would hold even if that type were derived from the
// lesser one.
const char* emfHeaderKind(const EMR_HEADERRecordBase* header) {
    if (dynamic_cast<const EmfMetafileHeaderExtension2*>(header)) return "with both extensions";
    if (dynamic_cast<const EmfMetafileHeaderExtension1*>(header)) return "with the first extension";
    return "plain";
}

// What kind of comment a comment record is, for the listing.
const char* emfCommentKind(const EMFRecordBase* record) {
    // Each name brings its own leading space, so the listing can put it straight after the record
    // type's name; a record of another class adds nothing.
    if (dynamic_cast<const EMR_COMMENT_EMFPLUSRecord*>(record)) return " (EMF+)";
    if (dynamic_cast<const EMR_COMMENT_EMFSPOOLRecord*>(record)) return " (spool)";
    if (dynamic_cast<const EMR_COMMENT_BEGINGROUP*>(record)) return " (begin group)";
    if (dynamic_cast<const EMR_COMMENT_ENDGROUPRecord*>(record)) return " (end group)";
    if (dynamic_cast<const EMR_COMMENT_MULTIFORMATSRecord*>(record)) return " (multiple formats)";
    if (dynamic_cast<const EMR_COMMENT_WINDOWS_METAFILERecord*>(record)) return " (Windows metafile)";
    return "";
}

// The header fields whose values other programs rely on, each out of its usual range named as a
// warning: the file still reads as far as its records frame.
void printEMFHeaderWarnings(const EMFObject& metafile, const uint8_t* bytes, uint32_t length) {
    // The header record is dereferenced unchecked: the caller has to have found it present.
    const EMR_HEADERRecordBase& header = *metafile.m_pHeaderRecord;
    const EMFHeader& fields = *header.Header_;
    const auto warn = [](const std::string& text) { std::printf("warning: %s\n", text.c_str()); };
    // The signature takes bytes 40 to 43, hence at least 44 bytes; a shorter file skips the test.
    // Read as little-endian, 0x464D4520 is the bytes 20 45 4D 46, a space and "EMF".
    if (length >= 44 && LittleEndian::LoadDWord(bytes + 40) != 0x464D4520)
        warn("the header's signature is not \" EMF\"");
    // 88 bytes are the record's type and size (8) and the fixed header fields (80).
    if (header.Size_ < 88) warn("the header record's size " + std::to_string(header.Size_) + " is below 88 bytes");
    if (fields.Version_ != 0x10000)
        warn("the header's version is 0x" + [&] {
            // std::to_string writes decimal only, so the hexadecimal goes through a buffer; 8
            // digits and the ending zero fit in 16.
            char text[16];
            std::snprintf(text, sizeof text, "%X", unsigned(fields.Version_));
            return std::string(text);
        }() + ", not 0x10000");
    if (fields.Bytes != length)
        warn("the header's byte count " + std::to_string(fields.Bytes) + " is not the file's size " +
             std::to_string(length));
    // Writers differ on whether the count takes in the header record itself: either is usual.
    const uint64_t records = metafile.m_RecordFrames_.size() + 1;
    // The frames leave the header out, hence the 1 added above. With 10 frames, a count of 11 or
    // 10 passes and 9 is warned of.
    if (fields.Records_ != records && fields.Records_ != records - 1)
        warn("the header's record count " + std::to_string(fields.Records_) + " is not the " + std::to_string(records) +
             " records the file frames, the header included");
    // A count of 0 means no description, whatever the offset says. An offset below 88 would fall
    // among the fixed fields. The characters are two bytes each: 20 of them at offset 108 end at
    // 148, which fits a record of 148 bytes but not one of 144. The sum is made in 64 bits so that
    // large values cannot wrap and pass.
    if (fields.nDescription != 0 &&
        (fields.offDescription < 88 ||
         uint64_t(fields.offDescription) + 2 * uint64_t(fields.nDescription) > header.Size_))
        warn("the header's description (" + std::to_string(fields.nDescription) + " characters at offset " +
             std::to_string(fields.offDescription) + ") lies outside the header record of " +
             std::to_string(header.Size_) + " bytes; it is not read");
    // Each extended header class is asked separately for its first extension; a plain header
    // leaves this null, and the pixel format test is skipped.
    const HeaderExtension1* extension = nullptr;
    if (const auto* first = dynamic_cast<const EmfMetafileHeaderExtension1*>(&header))
        extension = first->EmfHeaderExtension1.get();
    if (const auto* second = dynamic_cast<const EmfMetafileHeaderExtension2*>(&header))
        extension = second->EmfHeaderExtension1.get();
    // Widening the offset makes the whole sum 64-bit: 0xFFFFFFF0 plus 0x28 would wrap to 0x18 in
    // 32 bits and seem to lie inside the record.
    if (extension && extension->cbPixelFormat != 0 &&
        uint64_t(extension->offPixelFormat) + extension->cbPixelFormat > header.Size_)
        warn("the header's pixel format (" + std::to_string(extension->cbPixelFormat) + " bytes at offset " +
             std::to_string(extension->offPixelFormat) + ") lies outside the header record of " +
             std::to_string(header.Size_) + " bytes; it is not read");
}

}  // namespace

// False means that no header could be read or that the listing could not be flushed to stdout.
// Header warnings do not change the result.
bool PrintEMFInfo(const std::string& path) {
    ErrorOb error;
    Ref<Data> data = MetafileBytes::ReadFile(String::createFromUTF8(path).get());
    // Points into data, which has to live until the warnings have read the header's bytes.
    const uint8_t* bytes = data ? data->bytes() : nullptr;
    const uint32_t length = data ? uint32_t(data->length()) : 0;
    Ref<EMFObject> metafile = data ? EMFHelper::ReadFromEMFData(bytes, length, &error) : nullptr;
    if (!metafile || !metafile->m_pHeaderRecord) {
        std::fprintf(stderr, "tessary: %s: damaged (the metafile header does not read)\n", path.c_str());
        return false;
    }
    const EMR_HEADERRecordBase& header = *metafile->m_pHeaderRecord;
    const RectL& bounds = *header.Header_->Bounds;
    const RectL& frame = *header.Header_->Frame_;
    std::printf("file: %s\nformat: enhanced metafile (EMF)\n", path.c_str());
    std::printf("header: %u bytes, %s\n", unsigned(header.Size_), emfHeaderKind(&header));
    std::printf("bounds: left %d, top %d, right %d, bottom %d (device units)\n", bounds.Left, bounds.Top, bounds.Right,
                bounds.Bottom);
    std::printf("frame: left %d, top %d, right %d, bottom %d (0.01 mm)\n", frame.Left, frame.Top, frame.Right,
                frame.Bottom);
    printEMFHeaderWarnings(*metafile, bytes, length);
    const auto& frames = metafile->m_RecordFrames_;
    // The emptiness test comes first because back() on an empty vector is undefined; a file with
    // no frames counts as not ended.
    const bool ended = !frames.empty() && frames.back().type == EMR_EOFRecord::kType;
    size_t unknown = 0, unread = 0;
    for (const EMFObject::RecordFrame& entry : frames) {
        // The two totals never share a frame: one of an unknown type is counted as that alone,
        // even if it has no record object.
        if (!EMFRecordTypeName(entry.type)) ++unknown;
        else if (!entry.record) ++unread;
    }
    std::printf("records: %zu", frames.size());
    if (unknown) std::printf(" (%zu of an unknown type)", unknown);
    if (unread) std::printf(" (%zu whose content does not fit its size)", unread);
    std::printf("%s\n", ended ? "" : " (the file ends before EMR_EOF)");
    for (size_t i = 0; i < frames.size(); ++i) {
        const EMFObject::RecordFrame& entry = frames[i];
        const char* name = EMFRecordTypeName(entry.type);
        // Handled apart because there is no name to print, and a null pointer must not reach %s.
        if (!name) {
            std::printf("  %zu. unknown 0x%02X, %u bytes\n", i + 1, unsigned(entry.type), unsigned(entry.size));
            continue;
        }
        std::printf("  %zu. 0x%02X %s%s, %u bytes%s\n", i + 1, unsigned(entry.type), name,
                    entry.record ? emfCommentKind(entry.record) : "", unsigned(entry.size),
                    entry.record || entry.type == 0x46 ? "" : " (its content does not fit its size)");
    }
    // The listing may still sit in stdout's buffer, so flushing here lets a failed write reach the
    // caller.
    return std::fflush(stdout) == 0;
}

// Two sizes run through this: the playback size, which is the space the records draw in, and width
// and height, the picture's own size, which start out equal to it and may then change.
bool ConvertEMFToPicture(const std::string& in, const std::string& out, WMFPictureFormat format,
                         const WMFPictureSize& requested) {
    ErrorOb error;
    Ref<EMFObject> metafile = EMFHelper::ReadFromEMFFile(String::createFromUTF8(in).get(), &error);
    auto fail = [&in](const char* cause) {
        std::fprintf(stderr, "tessary: %s: %s\n", in.c_str(), cause);
        return false;
    };
    if (!metafile || !metafile->m_pHeaderRecord) return fail("damaged (the metafile header does not read)");
    int64_t playbackWidth = 0, playbackHeight = 0;
    // Needed even when a dpi is requested, since the drawing space below is taken from it.
    if (!UIEMFHelper::PlaybackSizeOfEMFObject(metafile.get(), playbackWidth, playbackHeight))
        return fail("damaged (the bounds and frame give no picture size)");
    double width = double(playbackWidth), height = double(playbackHeight);
    if (requested.dpi) {
        // The frame is in hundredths of a millimetre.
        const RectL& frame = *metafile->m_pHeaderRecord->Header_->Frame_;
        // An inch is 2540 of the frame's units, so a frame from 0 to 5080 at 96 dpi gives 2
        // inches, 192 pixels. Widening to 64 bits keeps the difference of two far-apart edges from
        // overflowing, and fabs accepts a frame with its edges swapped.
        width = std::fabs(double(int64_t(frame.Right) - frame.Left)) / 2540 * *requested.dpi;
        height = std::fabs(double(int64_t(frame.Bottom) - frame.Top)) / 2540 * *requested.dpi;
        // Written as "not above zero" so that a NaN is turned away along with zero.
        if (!(width > 0) || !(height > 0)) return fail("damaged (the frame is empty: --dpi cannot size it)");
    }
    // Comes after the dpi step, so the request is applied to the size that step gave.
    ApplyRequestedPictureSize(requested, width, height);
    // Built from the playback size and not from width and height: with a playback size of 400 by
    // 300 and a picture of 800 by 600, the records keep their coordinates and are drawn at twice
    // the scale.
    const Size space{float(playbackWidth), float(playbackHeight)};
    // The callback holds metafile by reference, so it must be run before this function returns and
    // not be kept for later.
    return DrawMetafilePicture(in, out, format, width, height, space,
                               [&](graphics::Context* context, MetafilePlaybackReport* report) {
                                   // The records' space is the playback size, scaled onto the picture's pixels.
                                   UIEMFHelper::PlayEMFObjectInContext(context, metafile.get(), report);
                               });
}

}  // namespace tsr
