/*
 * Reads binary .doc files either as a DOCDocument, which keeps the file's own structures, or as
 * the rich-text Document1, and writes both back to .doc. A password travels in a DocumentUIInfo
 * that lives for one call and is emptied once the call returns. The text writers stream the main
 * story through a callback that reports failure by returning false. PrintInfo draws its figures
 * from the header, the style and section lists, and a walk over the main story.
 */
#include "cli/DOCFiles.h"

#include <algorithm>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/doc/DocFieldRecords.h"
#include "engine/formats/doc/DocHelper_Conversion.h"
#include "engine/formats/doc/DocHelper_Read.h"
#include "engine/formats/doc/DocHelper_Save.h"
#include "engine/formats/doc/DocPlainText.h"
#include "engine/formats/doc/DocPlainText_Print.h"
#include "engine/formats/doc/GenericPLC.h"
#include "engine/foundation/FileOutputStream.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentUIInfo.h"

namespace tsr {
namespace DOCFiles {

// The purpose and the presence of an opened compound file pick the reader together. With probed
// given, path is not used; without it, the file is opened by path.
Ref<DOCDocument> Read(const std::string& path, const std::optional<std::string>& password, ErrorOb* error,
                      CompoundFile* probed, ReadFor purpose) {
    Ref<DocumentUIInfo> info = make<DocumentUIInfo>();
    if (password) info->m_psPassword = String::createFromUTF8(*password);
    Ref<DOCDocument> document;
    // Print has no reader of its own by path, so without probed both Print and Text take the text
    // read. The branches below for those two can therefore count on probed being set.
    if (purpose != ReadFor::Whole && !probed) {
        document = DocHelper::ReadDOCDocumentTextFromDOCFile(String::createFromUTF8(path), error, info.get());
    } else if (purpose == ReadFor::Print) {
        document = DocHelper::ReadDOCDocumentForPrintFromCompoundFile(probed, error, info.get());
    } else if (purpose == ReadFor::Text) {
        // The text-file writer reads the text through the document's own buffer.
        document = DocHelper::ReadDOCDocumentTextFromCompoundFile(probed, error, info.get());
    } else {
        document =
            probed ? DocHelper::ReadDOCDocumentFromCompoundFile(probed, error, nullptr, info.get())
                   : DocHelper::ReadDOCDocumentFromDOCFileNew(String::createFromUTF8(path), error, nullptr, info.get());
    }
    // Drops this reference to the password, so anything still holding info after the read no
    // longer reaches it from there.
    info->m_psPassword = nullptr;
    return document;
}

Ref<Document1> ReadModel(const std::string& path, const std::optional<std::string>& password, ErrorOb* error) {
    Ref<DocumentUIInfo> info = make<DocumentUIInfo>();
    if (password) info->m_psPassword = String::createFromUTF8(*password);
    Ref<Document1> model = DOCReaderWriter::DocumentFromDOCFile(String::createFromUTF8(path).get(), error, info.get());
    info->m_psPassword = nullptr;
    return model;
}

// Builds one comma-separated phrase from the marks the reader left on the document. Empty means
// nothing was left out, or there was no document. With the style sheet kept, the list tables left
// out and 3 styles read in part, it gives "its list tables (every list as plain paragraphs), the
// formatting of 3 styles".
std::string ReadWithout(const DOCDocument* document) {
    std::string line;
    if (!document) return line;
    if (document->m_bStyleSheetLeftOut_) line = "its style sheet (every paragraph in the default style)";
    if (document->m_bListTablesLeftOut_) {
        if (!line.empty()) line += ", ";
        line += "its list tables (every list as plain paragraphs)";
    }
    if (const uint32_t styles = document->m_uStylesReadInPart_) {
        if (!line.empty()) line += ", ";
        line += "the formatting of " + std::to_string(styles) + (styles == 1 ? " style" : " styles");
    }
    return line;
}

// Passes no DocumentUIInfo, so no password goes along with this save.
bool WriteModel(Document1* model, const std::string& path, ErrorOb* error) {
    return DOCReaderWriter::DocumentToDOCFile(model, String::createFromUTF8(path).get(), error, nullptr);
}

namespace {

// Words and characters as a word processor counts them, over the main story only.
struct DocWordCounts {
    uint32_t words = 0, characters = 0, spaces = 0;
};

DocWordCounts docMainStoryWordCounts(const DOCDocument* document) {
    DocWordCounts counts;
    const size_t width = document->m_bUnicodeText ? 2 : 1;
    // The smallest of three limits, so the count never runs past the buffer whatever the header
    // claims. With a main story of 600 characters, a full text of 650 and 1,000 bytes of two-byte
    // text, the buffer holds 500 and 500 are counted.
    const uint32_t length =
        uint32_t(std::min<size_t>(std::min(document->GetMainDocumentSize(), document->m_cpFullTextLength),
                                  document->m_szTextBuffer.size() / width));
    DocHelper::GetTextStats(document->m_szTextBuffer.data(), length, document->m_bUnicodeText, &counts.words,
                            &counts.characters, &counts.spaces, nullptr, nullptr);
    return counts;
}

// A table the document does not have counts as no entries.
uint32_t docPlexEntries(const PLC* plex) { return plex && plex->m_pElements ? plex->m_pElements->count() : 0; }

}  // namespace

bool WriteMainStory(DOCDocument* document, std::FILE* out) {
    // Written as it is made: the whole text as UTF-8 beside the document's own copy of it raised
    // the peak memory of printing a large document by its size.
    char last = '\n';
    const bool written = DocPlainText::PrintMainStoryUTF8(document, [&](const char* bytes, size_t length) {
        last = bytes[length - 1];
        return std::fwrite(bytes, 1, length, out) == length;
    });
    // Ends the output with exactly one added line break when the text lacks one. An empty story
    // adds nothing, because last starts out as a line break.
    return written && (last == '\n' || std::fputc('\n', out) != EOF);
}

// Without a password info stays null; with one, it carries the password for this save alone.
bool Write(DOCDocument* document, const std::string& path, ErrorOb* error, const std::optional<std::string>& password) {
    Ref<DocumentUIInfo> info;
    if (password) {
        info = make<DocumentUIInfo>();
        info->m_psPassword = String::createFromUTF8(*password);
    }
    const bool written =
        DocHelper::WriteDOCDocumentToDOCFile(document, String::createFromUTF8(path).get(), error, info);
    if (info) info->m_psPassword = nullptr;
    return written;
}

bool WriteText(DOCDocument* document, const std::string& path) {
    // Written as it is made, through a replacement that puts the file in place only when all of it
    // got there: the whole text gathered first raised the conversion's peak memory by its size.
    FileReplacement file(String::createFromUTF8(path).get());
    if (!file.IsOpen()) return false;
    char last = '\n';
    uint64_t total = 0;
    const bool written = DocPlainText::WriteMainStoryUTF8(
        document,
        [&](const char* bytes, size_t length) {
            // An empty piece has no last byte to remember, so it is passed over as a success.
            if (length == 0) return true;
            total += length;
            // The total includes this piece, so passing the check also proves that length fits the
            // 32-bit cast below. A text of 4,294,967,295 bytes is accepted; one byte more fails
            // the write.
            if (total > UINT32_MAX) return false;
            last = bytes[length - 1];
            return file.Write(bytes, uint32_t(length));
        },
        true);
    // Each early return skips Commit, so a partial text is not put in place.
    if (!written) return false;
    if (last != '\n' && !file.Write("\n", 1)) return false;
    return file.Commit();
}

// The document must have its header, style list and section list, which are used without a null
// check; the note and comment tables may be absent.
void PrintInfo(DOCDocument* document, std::FILE* out) {
    const FIB* fib = document->m_pFIB.get();
    std::fprintf(out, "stories (characters):\n");
    const struct {
        const char* name;
        uint32_t length;
    } stories[] = {{"main", fib->ccpText},
                   {"footnotes", fib->ccpFtn},
                   {"headers", fib->ccpHdd},
                   {"comments", fib->ccpAtn},
                   {"endnotes", fib->ccpEdn},
                   {"text boxes", fib->ccpTxbx},
                   {"header text boxes", fib->ccpHdrTxbx}};
    // These lengths come straight from the header, while the word count further down is limited to
    // the text actually held, so the two can disagree.
    for (const auto& story : stories) std::fprintf(out, "  %s: %u\n", story.name, story.length);
    uint32_t styles = 0;
    for (const Ref<Object>& style : document->m_pSTDs->objects()) {
        // Style slots can be empty, so the list's length would overstate the styles: 15 slots with
        // 4 empty print as 11.
        if (!RirizoReruzu::IsNull(style.get())) ++styles;
    }
    std::fprintf(out, "styles: %u\nsections: %u\n", styles, uint32_t(document->m_pSections->count()));
    const DocPlainText::MainStoryCounts story = DocPlainText::CountMainStory(document);
    const uint32_t footnotes = docPlexEntries(document->m_pPlcffndRef.get());
    const uint32_t endnotes = docPlexEntries(document->m_pPlcfendRef.get());
    const DocWordCounts words = docMainStoryWordCounts(document);
    // Sums are formed here from separate counts: 3 inline pictures and 2 floating drawings print
    // as "pictures: 5 (inline 3, floating drawings 2)". Spaces are added only for the figure in
    // brackets, so 80 characters and 15 spaces print as "80 (95 with spaces)".
    std::fprintf(out,
                 "paragraphs: %u\ntables: %u\npictures: %u (inline %u, floating drawings %u)\n"
                 "notes: %u (footnotes %u, endnotes %u)\ncomments: %u\nwords: %u\ncharacters: %u (%u with spaces)\n",
                 story.paragraphs, story.tables, story.inlinePictures + story.floatingDrawings, story.inlinePictures,
                 story.floatingDrawings, footnotes + endnotes, footnotes, endnotes,
                 docPlexEntries(document->m_pPlcfandRef.get()), words.words, words.characters,
                 words.characters + words.spaces);
}

}  // namespace DOCFiles
}  // namespace tsr
