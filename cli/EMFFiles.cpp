#include "cli/EMFFiles.h"

#include <cstdio>

#include "engine/drawing/emf/EMFHelper.h"
#include "engine/foundation/ErrorOb.h"
#include "platform/foundation/String.h"

namespace tsr {

namespace {

const char* emfHeaderKind(const EMR_HEADERRecordBase* header) {
    if (dynamic_cast<const EmfMetafileHeaderExtension2*>(header)) return "with both extensions";
    if (dynamic_cast<const EmfMetafileHeaderExtension1*>(header)) return "with the first extension";
    return "plain";
}

// What kind of comment a comment record is, for the listing.
const char* emfCommentKind(const EMFRecordBase* record) {
    if (dynamic_cast<const EMR_COMMENT_EMFPLUSRecord*>(record)) return " (EMF+)";
    if (dynamic_cast<const EMR_COMMENT_EMFSPOOLRecord*>(record)) return " (spool)";
    if (dynamic_cast<const EMR_COMMENT_BEGINGROUP*>(record)) return " (begin group)";
    if (dynamic_cast<const EMR_COMMENT_ENDGROUPRecord*>(record)) return " (end group)";
    if (dynamic_cast<const EMR_COMMENT_MULTIFORMATSRecord*>(record)) return " (multiple formats)";
    if (dynamic_cast<const EMR_COMMENT_WINDOWS_METAFILERecord*>(record)) return " (Windows metafile)";
    return "";
}

}  // namespace

bool PrintEMFInfo(const std::string& path) {
    ErrorOb error;
    Ref<EMFObject> metafile = EMFHelper::ReadFromEMFFile(String::createFromUTF8(path).get(), &error);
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
    const bool ended = !metafile->m_pRecords.empty() && metafile->m_pRecords.back()->Type_ == EMR_EOFRecord::kType;
    std::printf("records: %zu%s\n", metafile->m_pRecords.size(), ended ? "" : " (the file ends before EMR_EOF)");
    for (size_t i = 0; i < metafile->m_pRecords.size(); ++i) {
        const EMFRecordBase* record = metafile->m_pRecords[i].get();
        const char* name = EMFRecordTypeName(record->Type_);
        std::printf("  %zu. 0x%02X %s%s\n", i + 1, unsigned(record->Type_), name ? name : "?", emfCommentKind(record));
    }
    return std::fflush(stdout) == 0;
}

}  // namespace tsr
