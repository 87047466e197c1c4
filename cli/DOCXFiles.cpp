/*
 * Hands paths, passwords and output sinks to the engine's DOCX classes to read, print, convert and
 * re-save word-processing packages. Reading and saving each put the password in a fresh
 * DocumentUIInfo and take it out again once the engine returns. The model that reading gives
 * serves the later calls: a text walk feeds its pieces to an open stream or to a file replacement,
 * the counts come from the same walk made for counting, and the two cause functions look up the
 * read problem kept with the model's package.
 */
#include "cli/DOCXFiles.h"

#include <cstdint>

#include "cli/DocumentLosses.h"

#include "engine/formats/doc/DocHelper_Conversion.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXPlainText.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/FileOutputStream.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentUIInfo.h"

namespace tsr {
namespace DOCXFiles {

// Without a default case, a compiler that checks enum switches can point at a new kind that has no
// name. A value outside the enum falls through to the last return and is named as Unreadable is.
const char* PackageKindName(PackageKind kind) {
    switch (kind) {
        case PackageKind::WordProcessing: return "word-processing package (DOCX)";
        case PackageKind::Workbook: return "SpreadsheetML package (XLSX)";
        case PackageKind::Presentation: return "presentation package (PPTX)";
        case PackageKind::Other: return "office package of another kind";
        case PackageKind::Unreadable: return "unreadable package";
    }
    return "unreadable package";
}

Ref<Document1> Read(const std::string& path, const std::optional<std::string>& password, ErrorOb* error) {
    Ref<DocumentUIInfo> info = make<DocumentUIInfo>();
    // Tests whether a password was given, not what it holds: with none, m_psPassword is left as
    // the new info has it.
    if (password) info->m_psPassword = String::createFromUTF8(*password);
    Ref<Document1> document = DOCXReaderWriter::DocumentFromDOCXFile(String::createFromUTF8(path), error, info.get());
    // Cleared whether or not the read succeeded, so the password does not stay reachable through
    // info should anything else still hold it.
    info->m_psPassword = nullptr;
    return document;
}

// A piece counts as written only when fwrite takes all its bytes; an empty one passes, as 0 equals
// 0. out is not flushed here, so buffered bytes can still fail when the caller flushes or closes
// it.
bool WriteMainStory(Document1* document, std::FILE* out) {
    return DOCXPlainText::WriteBodyTextUTF8(
        document, DOCXPlainText::BodyTextPurpose::Printing,
        [out](std::string_view bytes) { return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size(); });
}

bool WriteText(Document1* document, const std::string& path) {
    FileReplacement file(String::createFromUTF8(path).get());
    if (!file.IsOpen()) return false;
    // Written as the walk makes it; a failed piece leaves the file uncommitted, so that the
    // target is not replaced.
    const bool written = DOCXPlainText::WriteBodyTextUTF8(
        document, DOCXPlainText::BodyTextPurpose::Reading, [&file](std::string_view bytes) {
            // Write takes a 32-bit length, so a larger piece is refused before the cast could
            // shorten it: 4294967296 bytes would become 0.
            return bytes.size() <= UINT32_MAX && file.Write(bytes.data(), uint32_t(bytes.size()));
        });
    return written && file.Commit();
}

bool Write(Document1* document, const std::string& path, ErrorOb* error, const std::optional<std::string>& password) {
    Ref<DocumentUIInfo> info = make<DocumentUIInfo>();
    if (password) info->m_psPassword = String::createFromUTF8(*password);
    // The result is held in a local so that the password is cleared after a failed save as well as
    // a good one.
    const bool written =
        DOCXReaderWriter::DocumentToDOCXFile(document, String::createFromUTF8(path).get(), error, info);
    info->m_psPassword = nullptr;
    return written;
}

namespace {

// A package keeps one problem of one kind, so at most one of the two callers below gets its text.
// A null document, a model without a package and a problem of the other kind all give "".
std::string docxReadProblemText(Document1* document, ReadProblem::Kind kind) {
    const DOCXDocument* package = document ? document->GetDOCXDocument() : nullptr;
    if (!package || package->GetReadProblem().kind != kind) return "";
    return package->GetReadProblem().text;
}

}  // namespace

std::string DamagedInputCause(Document1* document) { return docxReadProblemText(document, ReadProblem::Kind::Damaged); }

std::string UnsupportedInputCause(Document1* document) {
    return docxReadProblemText(document, ReadProblem::Kind::Unsupported);
}

// document must not be null: it is asked for its tracked-changes setting at the end. The
// characters from GetTextStats leave spaces out, so the sum is printed beside them: 8 characters
// and 1 space print as "8 (9 with spaces)".
void PrintInfo(Document1* document, std::FILE* out) {
    const DOCXPlainText::BodyText body = DOCXPlainText::GetBodyText(document, DOCXPlainText::BodyTextPurpose::Counting);
    uint32_t words = 0, characters = 0, spaces = 0;
    DocHelper::GetTextStats(reinterpret_cast<const uint8_t*>(body.text.data()), uint32_t(body.text.size()), true,
                            &words, &characters, &spaces, nullptr, nullptr);
    const DOCXPlainText::BodyCounts& counts = body.counts;
    const uint32_t comments = DocumentLosses::CountComments(document);
    const DocumentLosses::HeaderFooterCounts parts = DocumentLosses::CountHeadersFooters(document);
    std::fprintf(out,
                 "sections: %u\nparagraphs: %u\ntables: %u\npictures: %u (inline %u, floating drawings %u)\n"
                 "notes: %u (footnotes %u, endnotes %u)\ncomments: %u\nwords: %u\ncharacters: %u (%u with spaces)\n"
                 "headers: %u\nfooters: %u\ntracked changes: %s (%u marked)\n",
                 counts.sections, counts.paragraphs, counts.tables, counts.inlinePictures + counts.floatingDrawings,
                 counts.inlinePictures, counts.floatingDrawings, counts.footnotes + counts.endnotes, counts.footnotes,
                 counts.endnotes, comments, words, characters, characters + spaces, parts.headers, parts.footers,
                 document->TrackChangesEnabled() ? "on" : "off", counts.trackedChanges);
    // What the inline and floating items hold, after the counts a binary document's info shares.
    std::fprintf(out, "drawings: pictures %u, charts %u, diagrams %u, shapes %u\n", counts.drawingPictures,
                 counts.drawingCharts, counts.drawingDiagrams, counts.drawingShapes);
}

}  // namespace DOCXFiles
}  // namespace tsr
