#include "cli/DOCFiles.h"

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Read.h"
#include "engine/formats/doc/DocHelper_Save.h"
#include "engine/formats/doc/DocPlainText.h"
#include "engine/foundation/FileOutputStream.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/richtext/model/DocumentUIInfo.h"

namespace tsr {
namespace DOCFiles {

Ref<DOCDocument> Read(const std::string& path, const std::optional<std::string>& password, ErrorOb* error,
                      CompoundFile* probed, bool textOnly) {
    Ref<DocumentUIInfo> info = make<DocumentUIInfo>();
    if (password) info->m_psPassword = String::createFromUTF8(*password);
    Ref<DOCDocument> document;
    if (textOnly) {
        document = probed ? DocHelper::ReadDOCDocumentTextFromCompoundFile(probed, error, info.get())
                          : DocHelper::ReadDOCDocumentTextFromDOCFile(String::createFromUTF8(path), error, info.get());
    } else {
        document =
            probed ? DocHelper::ReadDOCDocumentFromCompoundFile(probed, error, nullptr, info.get())
                   : DocHelper::ReadDOCDocumentFromDOCFileNew(String::createFromUTF8(path), error, nullptr, info.get());
    }
    info->m_psPassword = nullptr;
    return document;
}

namespace {

std::string docMainStoryLines(DOCDocument* document) {
    std::string text = DocPlainText::MainStoryUTF8(document);
    if (!text.empty() && text.back() != '\n') text += '\n';
    return text;
}

}  // namespace

bool WriteMainStory(DOCDocument* document, std::FILE* out) {
    // Written as it is made: the whole text as UTF-8 beside the document's own copy of it raised
    // the peak memory of printing a large document by its size.
    char last = '\n';
    const bool written = DocPlainText::WriteMainStoryUTF8(document, [&](const char* bytes, size_t length) {
        last = bytes[length - 1];
        return std::fwrite(bytes, 1, length, out) == length;
    });
    return written && (last == '\n' || std::fputc('\n', out) != EOF);
}

bool Write(DOCDocument* document, const std::string& path, ErrorOb* error) {
    return DocHelper::WriteDOCDocumentToDOCFile(document, String::createFromUTF8(path).get(), error, nullptr);
}

bool WriteText(DOCDocument* document, const std::string& path) {
    const std::string text = docMainStoryLines(document);
    if (text.size() > UINT32_MAX) return false;
    return FileOutputStream::WriteBinaryDataToFile(
        String::createFromUTF8(path).get(), reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()));
}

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
    for (const auto& story : stories) std::fprintf(out, "  %s: %u\n", story.name, story.length);
    uint32_t styles = 0;
    for (const Ref<Object>& style : document->m_pSTDs->objects()) {
        if (!RirizoReruzu::IsNull(style.get())) ++styles;
    }
    std::fprintf(out, "styles: %u\nsections: %u\n", styles, uint32_t(document->m_pSections->count()));
}

}  // namespace DOCFiles
}  // namespace tsr
