#include "cli/TextFiles.h"

#include "app/wordprocessor/light/DOCXCreatorDocumentIterator.h"
#include "app/wordprocessor/light/EngineDocumentConversion.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/PlainTextFiles.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "app/wordprocessor/light/TextDocumentIterators.h"
#include "cli/ExitRelease.h"
#include "engine/formats/InputProbe.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/richtext/edit/Document1.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Utf.h"

namespace tsr {
namespace TextFiles {
namespace {

// A paragraph's text, its blocks run together; pictures give nothing.
std::u16string plainTextParagraphUnits(const Paragraph* paragraph) {
    std::u16string text;
    const int32_t blocks = paragraph->blockCount();
    for (int32_t i = 0; i < blocks; ++i)
        if (auto* block = cast<TextBlock>(paragraph->blockAtIndex(i)); block && block->text())
            text += block->text()->view();
    return text;
}

// A surrogate pair counts as the one character it encodes.
uint64_t plainTextCharacterCount(std::u16string_view units) {
    uint64_t count = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF)
            ++i;
        ++count;
    }
    return count;
}

}  // namespace

bool IsPlainTextInput(const std::string& path, const InputProbe& probe) {
    if (InputProbe::Extension(path) != ".txt") return false;
    // A file of a known format that is not read is refused as that, whatever its name.
    return probe.kind == InputProbe::Kind::CSV || (probe.kind == InputProbe::Kind::NotOffice && probe.detail.empty());
}

Ref<Document> Read(const std::string& path) { return ReadDocumentFromTextFile(String::createFromUTF8(path)); }

std::unique_ptr<PlainTextFileLines> ReadLines(const std::string& path) {
    return PlainTextFileLines::Read(String::createFromUTF8(path));
}

bool Print(Document* document, std::FILE* out) {
    const uint32_t count = document->objects() ? document->objects()->count() : 0;
    std::string line;
    for (uint32_t i = 0; i < count; ++i) {
        auto* paragraph = cast<Paragraph>(document->GetObjectAtIndex(int32_t(i)));
        if (!paragraph) continue;
        line = utf::encodeUTF8(plainTextParagraphUnits(paragraph));
        line += '\n';
        if (std::fwrite(line.data(), 1, line.size(), out) != line.size()) return false;
    }
    return true;
}

void PrintInfo(Document* document, std::FILE* out) {
    const uint32_t count = document->objects() ? document->objects()->count() : 0;
    uint64_t characters = 0;
    for (uint32_t i = 0; i < count; ++i)
        if (auto* paragraph = cast<Paragraph>(document->GetObjectAtIndex(int32_t(i))))
            characters += plainTextCharacterCount(plainTextParagraphUnits(paragraph));
    TextLengthDocumentIterator length(false);
    length.m_bTextualOutput = true;
    document->Iterate(&length);
    std::fprintf(out, "paragraphs: %u\ncharacters: %llu (line breaks not counted)\nsaved as: %s\n", count,
                 static_cast<unsigned long long>(characters),
                 length.m_bUnicode ? "UTF-16 (little-endian, with a byte-order mark): a character is above U+00FF"
                                   : "8-bit text (ISO 8859-1): every character is at most U+00FF");
}

bool WriteText(const PlainTextFileLines& lines, const std::string& path) {
    // A conversion writes the export's form, as the command says, not the form of the file read,
    // which the editor keeps when it saves that file again.
    return lines.WriteExportText(String::createFromUTF8(path));
}

bool WriteDOC(std::unique_ptr<PlainTextFileLines> lines, const std::string& path, std::string& engineText) {
    Ref<Document1> engineDocument;
    {
        // Each paragraph is let go once converted: the light document of a large file is never
        // whole beside the engine's.
        EngineDocumentBuilder builder;
        try {
            lines->ForEachParagraph([&builder](Paragraph* paragraph) { builder.Add(paragraph); });
        } catch (const Exception&) {
            return false;
        }
        // Kept to the end like a document read: its millions of objects are not freed one by one.
        engineDocument = ExitRelease::Kept(builder.Finish());
    }
    // The file's text is the model's now: its units (20 MB of a 10 MB file) are not kept beside
    // the file the model is written to.
    lines.reset();
    if (!engineDocument) return false;
    Ref<ErrorOb> error = make<ErrorOb>();
    const bool saved = DOCReaderWriter::DocumentToDOCFile(engineDocument, String::createFromUTF8(path), error, nullptr);
    if (!saved && error->ErrorString()) engineText = error->ErrorString()->toUTF8();
    return saved;
}

bool WriteDOCX(const PlainTextFileLines& lines, const std::string& path) {
    try {
        // The body is held as its markup only, never as a tree of millions of elements beside a
        // light document of every line.
        Ref<DOCXDocument> package = CreateDOCXDocumentFromParagraphs(
            [&lines](const std::function<void(Paragraph*)>& visit) { lines.ForEachParagraph(visit); },
            lines.UnitCount());
        return package && package->SaveToFile(String::createFromUTF8(path));
    } catch (...) {
        return false;
    }
}

}  // namespace TextFiles
}  // namespace tsr
