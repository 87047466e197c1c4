// Edits of an open .docx through the rich-text model, which writes them into the kept package,
// for bench/docx_edit_bench.py:
//   bench_docx_edit_bench IN.docx OUT.docx
// opens the package (DOCXReaderWriter::DocumentFromDOCXFile), makes every run of the main text
// bold (one character format over the whole text), gives one body paragraph in ten a left indent
// of half an inch (one paragraph format each, the first, the eleventh, ...) and saves through the
// kept package (DocumentToDOCXFile); the script times it against python-docx doing the same.
//   bench_docx_edit_bench --end IN.docx OUT.docx
// opens the package and makes one edit at the end: the last body paragraph bold and indented, in
// docxEditBenchEndEdit, for
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*docxEditBenchEndEdit*'
// on a document and on one twice as long (the walks to the end must stay linear). Undo records as
// in the editor. Prints the paragraphs it indented and the glyphs of the main text.
//   bench_docx_edit_bench --review IN.docx OUT.docx
// opens the package, switches tracking on and types 10,000 characters one at a time at the end of
// the last body paragraph, with a comment every 100 and a footnote every 500, in
// docxEditBenchReview, then saves: callgrind counts that function on both documents too, so a
// keystroke's cost must not grow with the document. Prints the characters typed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"

namespace {

using namespace tsr;

// The body's own paragraphs in order, those of tables left out (python-docx's
// `document.paragraphs`).
std::vector<Paragraph1*> docxEditBenchBodyParagraphs(Document1* document) {
    std::vector<Paragraph1*> paragraphs;
    for (uint32_t s = 0; s < document->GetSectionCount(); ++s) {
        Section1* section = document->GetSection(s);
        for (uint32_t i = 0; i < section->GetObjectCount(); ++i)
            if (auto* paragraph = cast<Paragraph1>(section->GetObject(i))) paragraphs.push_back(paragraph);
    }
    return paragraphs;
}

Ref<ParagraphStyle1> docxEditBenchIndent() {
    auto style = make<ParagraphStyle1>();
    style->GetOrCreateMarginInfo()->SetLeftMargin_(0.5);
    return style;
}

Ref<CharacterStyle> docxEditBenchBold() {
    auto style = make<CharacterStyle>();
    style->SetBold_(true);
    return style;
}

void docxEditBenchIndentParagraph(Document1* document, Paragraph1* paragraph, ParagraphStyle1* style) {
    DocumentContent* content = document->GetDocumentContent();
    const uint32_t start = paragraph->GetGlyphOffset();
    Ref<DocumentPosition> from = content->newOffsetPosition(start);
    Ref<DocumentPosition> to = content->newOffsetPosition(start);
    document->SetParagraphStyleEx(from.get(), to.get(), style);
}

// Every run bold, one body paragraph in ten indented; answers the paragraphs indented.
size_t docxEditBenchEdits(Document1* document) {
    DocumentContent* content = document->GetDocumentContent();
    const uint32_t length = content->GetGlyphLength();
    Ref<DocumentPosition> start = content->newOffsetPosition(0);
    Ref<DocumentPosition> end = content->newOffsetPosition(length > 0 ? length - 1 : 0);
    document->SetTextStyle(start.get(), end.get(), docxEditBenchBold().get());
    const Ref<ParagraphStyle1> indent = docxEditBenchIndent();
    const std::vector<Paragraph1*> paragraphs = docxEditBenchBodyParagraphs(document);
    size_t indented = 0;
    for (size_t i = 0; i < paragraphs.size(); i += 10, ++indented)
        docxEditBenchIndentParagraph(document, paragraphs[i], indent.get());
    return indented;
}

// The last paragraph of the last section's own paragraphs; none without one.
Paragraph1* docxEditBenchLastParagraph(Document1* document) {
    Section1* section = document->GetSectionCount() ? document->GetSection(document->GetSectionCount() - 1) : nullptr;
    Paragraph1* last = nullptr;
    for (uint32_t i = section ? section->GetObjectCount() : 0; i > 0 && !last; --i)
        last = cast<Paragraph1>(section->GetObject(i - 1));
    return last;
}

// The last body paragraph bold and indented.
__attribute__((noinline)) size_t docxEditBenchEndEdit(Document1* document) {
    Paragraph1* last = docxEditBenchLastParagraph(document);
    if (!last) return 0;
    DocumentContent* content = document->GetDocumentContent();
    const uint32_t first = last->GetGlyphOffset();
    const uint32_t glyphs = last->GetGlyphLength();
    Ref<DocumentPosition> from = content->newOffsetPosition(first);
    Ref<DocumentPosition> to = content->newOffsetPosition(first + (glyphs > 1 ? glyphs - 1 : 0));
    document->SetTextStyle(from.get(), to.get(), docxEditBenchBold().get());
    docxEditBenchIndentParagraph(document, last, docxEditBenchIndent().get());
    return 1;
}

// Tracked typing at the end of the last body paragraph, one character at a time: 10,000 of them,
// a comment over the last ten typed after every 100 and a footnote after every 500.
__attribute__((noinline)) size_t docxEditBenchReview(Document1* document) {
    Paragraph1* last = docxEditBenchLastParagraph(document);
    if (!last) return 0;
    DocumentContent* content = document->GetDocumentContent();
    document->SetAuthor(String::literal(u"Bench").get());
    document->EnableTrackChanges(true);
    const Ref<String> comment = String::literal(u"A comment");
    const Ref<String> note = String::literal(u"A note");
    static constexpr char16_t kKeys[] = u"abcdefghi ";
    size_t typed = 0;
    for (uint32_t i = 1; i <= 10000; ++i) {
        // The end of the paragraph's text, before its mark.
        const uint32_t at = last->GetGlyphOffset() + last->GetGlyphLength() - 1;
        document->InsertText(content->newOffsetPosition(at).get(),
                             String::create(std::u16string(1, kKeys[i % 10])).get());
        ++typed;
        if (i % 100 == 0) document->AddComment(document->newRange(at - 9, at + 1).get(), comment.get());
        if (i % 500 == 0) document->AddFootnote(content->newOffsetPosition(at + 1).get(), note.get());
    }
    return typed;
}

}  // namespace

int main(int argc, char** argv) {
    const bool end = argc == 4 && std::strcmp(argv[1], "--end") == 0;
    const bool review = argc == 4 && std::strcmp(argv[1], "--review") == 0;
    if (argc != 3 && !end && !review) {
        std::fprintf(stderr, "usage: %s [--end | --review] IN.docx OUT.docx\n", argv[0]);
        return 2;
    }
    const char* in = argv[argc - 2];
    const char* out = argv[argc - 1];
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<Document1> document = DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(in).get(), error.get(), nullptr);
    if (!document) {
        std::fprintf(stderr, "%s does not open\n", in);
        return 1;
    }
    const size_t indented = review ? docxEditBenchReview(document.get())
                            : end  ? docxEditBenchEndEdit(document.get())
                                   : docxEditBenchEdits(document.get());
    benchmark::DoNotOptimize(indented);
    if (!DOCXReaderWriter::DocumentToDOCXFile(document.get(), String::fromUTF8(out).get(), error.get(), nullptr)) {
        std::fprintf(stderr, "%s was not saved\n", out);
        return 1;
    }
    std::printf("%zu paragraphs indented, %u glyphs\n", indented, document->GetDocumentContent()->GetGlyphLength());
    return 0;
}
