#include "cli/ConvertCommand.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "cli/CommandContext.h"
#include "cli/DOCFiles.h"
#include "cli/DOCXFiles.h"
#include "cli/DocumentLosses.h"
#include "cli/EMFFiles.h"
#include "cli/ExitRelease.h"
#include "cli/PPTConvert.h"
#include "cli/PPTFiles.h"
#include "cli/PPTXFiles.h"
#include "cli/SlideRendering.h"
#include "cli/TessaryCommands.h"
#include "cli/TextFiles.h"
#include "cli/TextPrint.h"
#include "cli/WMFFiles.h"
#include "cli/WordPageOutput.h"
#include "cli/WorkbookPrint.h"
#include "cli/XLSFiles.h"
#include "cli/XLSXFiles.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/FileOutputStream.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/spreadsheet/Workbook.h"
#include "platform/foundation/LargePageHeap.h"

namespace tsr::ConvertCommand {

using namespace TessaryCommands;

namespace {

// A document read into the rich-text model saved in the other word-processing format, through a
// file built from the model, without password protection; what that file cannot hold is named on
// one line, the conversion still succeeding. What a password kept from others is left readable by
// its owner only (the read that took the password saw to that).
int SaveInOtherWordFormat(CommandContext& session, Ref<Document1>& document, const std::string& out,
                          OutputFormat format) {
    const std::string losses = DocumentLosses::NotCarriedOver(
        document, format == OutputFormat::DOC ? DocumentLosses::Target::DOC : DocumentLosses::Target::DOCX);
    session.Progress()->Stage("writing " + out);
    // A package is small beside the model it is built from (its body goes out as markup as the
    // walk makes it), so its save takes no large pages. A binary file is built whole in memory,
    // much of it new blocks that its writing walks again: it keeps them (without them the
    // conversion of a 6 MB package took a fifth more processor time).
    if (format == OutputFormat::DOCX) LargePageHeap::EndRead();
    Ref<ErrorOb> error = make<ErrorOb>();
    const bool saved = format == OutputFormat::DOC ? DOCFiles::WriteModel(document, out, error)
                                                   : DOCXFiles::Write(document, out, error, std::nullopt);
    session.Progress()->Finish();
    if (!saved)
        return Fail(out, WriteFailureCause(out, error->ErrorString() ? error->ErrorString()->toUTF8() : std::string()));
    if (!losses.empty()) std::fprintf(stderr, "tessary: %s: not carried over: %s\n", out.c_str(), losses.c_str());
    return kExitSuccess;
}

// A word-processing package's text, the kept package saved again (sealed again under the
// password that opened it when it came protected), or a DOC file built from its model.
int ConvertWordPackage(CommandContext& session, const std::string& in, const std::string& out, OutputFormat format,
                       const InputProbe& probe) {
    Ref<Document1> document = session.OpenWordPackage(in, probe);
    if (!document) return kExitFailure;
    if (format == OutputFormat::DOC) return SaveInOtherWordFormat(session, document, out, format);
    session.Progress()->Stage("writing " + out);
    Ref<ErrorOb> error = make<ErrorOb>();
    const bool saved = format == OutputFormat::DOCX ? DOCXFiles::Write(document, out, error, session.KeptPassword())
                                                    : DOCXFiles::WriteText(document, out);
    session.Progress()->Finish();
    if (saved) return kExitSuccess;
    // A package that read may still hold a part that does not decompress, which a save copies: the
    // input is at fault, not the file written.
    if (const std::string cause = DOCXFiles::DamagedInputCause(document); !cause.empty())
        return Fail(in, "damaged (" + cause + ")");
    return Fail(out, WriteFailureCause(out, error->ErrorString() ? error->ErrorString()->toUTF8() : std::string()));
}

int ConvertDocument(CommandContext& session, const std::string& in, const std::string& out, OutputFormat format) {
    InputProbe probe = InputProbe::Probe(in);
    if (!session.ResolveEncryptedPackage(in, probe, false)) return kExitFailure;
    if (probe.kind == InputProbe::Kind::DOCX) return ConvertWordPackage(session, in, out, format, probe);
    switch (probe.kind) {
        case InputProbe::Kind::DOC: break;
        case InputProbe::Kind::OlderDOC:
        case InputProbe::Kind::OlderWordFile: return FailOlderDocument(in, probe);
        case InputProbe::Kind::Missing: return Fail(in, "not found");
        case InputProbe::Kind::Unreadable: return Fail(in, "cannot be read (" + probe.detail + ")");
        case InputProbe::Kind::Damaged: return Fail(in, probe.DamagedVerdict());
        case InputProbe::Kind::NotOffice:
            if (!probe.detail.empty()) return Fail(in, probe.detail);
            [[fallthrough]];
        default: return Fail(in, ConversionRefusal(in, InputProbe::Extension(out)));
    }
    if (format == OutputFormat::DOCX) {
        Ref<Document1> model = session.OpenDocumentModel(in, probe);
        if (!model) return kExitFailure;
        return SaveInOtherWordFormat(session, model, out, format);
    }
    // A text file needs only the text and the paragraph runs that tell a cell's end from a row's.
    Ref<DOCDocument> document = session.OpenDocument(
        in, probe, format == OutputFormat::Text ? DOCFiles::ReadFor::Text : DOCFiles::ReadFor::Whole);
    if (!document) return kExitFailure;
    session.Progress()->Stage("writing " + out);
    Ref<ErrorOb> error = make<ErrorOb>();
    const bool saved = format == OutputFormat::DOC ? DOCFiles::Write(document, out, error, session.KeptPassword())
                                                   : DOCFiles::WriteText(document, out);
    session.Progress()->Finish();
    if (saved) return kExitSuccess;
    return Fail(out, WriteFailureCause(out, error->ErrorString() ? error->ErrorString()->toUTF8() : std::string()));
}

// A plain-text document saved as text again or as a word-processing document.
int ConvertPlainText(const std::string& in, const std::string& out, OutputFormat format) {
    if (format != OutputFormat::Text && format != OutputFormat::DOC && format != OutputFormat::DOCX)
        return Fail(in,
                    "a plain-text document (.txt): it converts to .txt, .doc or .docx only (name comma-separated "
                    "text .csv to convert it to a workbook)");
    std::string engineText;
    bool saved = false;
    // Each conversion takes the paragraphs one at a time, so the file's lines are never a
    // document of their own.
    std::unique_ptr<PlainTextFileLines> lines = TextFiles::ReadLines(in);
    if (!lines) return Fail(in, "cannot be read");
    if (format == OutputFormat::Text) saved = TextFiles::WriteText(*lines, out);
    else if (format == OutputFormat::DOC) saved = TextFiles::WriteDOC(std::move(lines), out, engineText);
    else saved = TextFiles::WriteDOCX(*lines, out);
    return saved ? kExitSuccess : Fail(out, WriteFailureCause(out, engineText));
}

// A Windows or enhanced metafile played into a PNG, SVG or PDF picture.
int ConvertPicture(const CommandLine& commandLine, const std::string& in, const std::string& out, OutputFormat format) {
    bool ok = true;
    WMFPictureSize size;
    size.width = PictureSizeOption(commandLine.width, "--width", ok);
    size.height = PictureSizeOption(commandLine.height, "--height", ok);
    size.dpi = PictureSizeOption(commandLine.dpi, "--dpi", ok);
    if (!ok) return kExitUsage;
    const InputProbe probe = InputProbe::Probe(in);
    switch (probe.kind) {
        case InputProbe::Kind::WMF:
        case InputProbe::Kind::EMF: break;
        case InputProbe::Kind::Missing: return Fail(in, "not found");
        case InputProbe::Kind::Unreadable: return Fail(in, "cannot be read (" + probe.detail + ")");
        default: return Fail(in, ConversionRefusal(in, InputProbe::Extension(out)));
    }
    const WMFPictureFormat picture = format == OutputFormat::PNG   ? WMFPictureFormat::PNG
                                     : format == OutputFormat::SVG ? WMFPictureFormat::SVG
                                                                   : WMFPictureFormat::PDF;
    const bool converted = probe.kind == InputProbe::Kind::EMF ? ConvertEMFToPicture(in, out, picture, size)
                                                               : ConvertWMFToPicture(in, out, picture, size);
    return converted ? kExitSuccess : kExitFailure;
}

}  // namespace

int Run(const CommandLine& commandLine) {
    const std::string& in = commandLine.operands[0];
    const std::string& out = commandLine.operands[1];
    // --sheet picks the sheet of a workbook's page drawn into a PNG; no other road takes it.
    if (commandLine.sheet &&
        !(OutputFormatOf(out) == OutputFormat::PNG && WorkbookPrint::IsPrintableWorkbook(InputProbe::Probe(in), in))) {
        std::fprintf(stderr, "tessary: --sheet belongs to the cat command and to convert of a workbook to .png\n");
        return kExitUsage;
    }
    // A binary slide show is written only from the records of one read from a .ppt.
    if (PPTConvert::IsSlideShowOutput(out)) return PPTConvert::Convert(commandLine, in, out);
    // A presentation package, saved again or made from a binary slide show.
    if (InputProbe::Extension(out) == ".pptx") return PPTXFiles::ConvertToPackage(commandLine, in, out);
    if (OutputFormatOf(out) == OutputFormat::Unknown) {
        const std::string extension = InputProbe::Extension(out);
        return Fail(out, "unsupported output format " +
                             (extension.empty() ? std::string("(no extension)") : "'" + extension + "'") +
                             "; use .xlsx, .xls or .csv (.doc, .docx or .txt for a word-processing document, .png, "
                             ".svg or .pdf for a metafile)");
    }
    const OutputFormat format = OutputFormatOf(out);
    if (format == OutputFormat::PNG || format == OutputFormat::PDF) {
        const InputProbe probe = InputProbe::Probe(in);
        // Slides are drawn whole by the slide view; asked first, since a package of any kind is
        // a zip the workbook test would take. Metafiles go their own road below.
        if (SlideRendering::IsRenderedPresentation(probe, in, commandLine))
            return SlideRendering::Convert(commandLine, in, out);
        // A workbook prints to a PDF of every sheet, or draws one sheet's page into a PNG.
        if (WorkbookPrint::IsPrintableWorkbook(probe, in)) return WorkbookPrint::Convert(commandLine, in, out, format);
        if (WordPageOutput::IsWordPagePicture(probe, in, out))
            return WordPageOutput::Convert(commandLine, in, out, probe);
    }
    if (commandLine.page) {
        std::fprintf(stderr,
                     "tessary: --page picks a word-processing document's page: IN a .docx or .doc, OUT a .png\n");
        return kExitUsage;
    }
    // Plain text prints through the light text view.
    const bool printsText = format == OutputFormat::PDF && IsPlainTextFile(in);
    if (printsText) return TextPrint::Convert(commandLine, in, out);
    if (commandLine.paper) {
        std::fprintf(stderr, "tessary: --paper sizes a plain text's pages: IN must be a .txt, OUT a .pdf\n");
        return kExitUsage;
    }
    if (commandLine.slide) {
        std::fprintf(stderr, "tessary: --slide picks a presentation's slide: IN must be a .pptx or .ppt, OUT a .png\n");
        return kExitUsage;
    }
    if (format == OutputFormat::PNG || format == OutputFormat::SVG || format == OutputFormat::PDF)
        return ConvertPicture(commandLine, in, out, format);
    if (commandLine.width || commandLine.height || commandLine.dpi) {
        std::fprintf(stderr, "tessary: --width, --height and --dpi size a picture: OUT must be .png, .svg or .pdf\n");
        return kExitUsage;
    }
    if (const InputProbe probe = InputProbe::Probe(in); IsSlideShow(probe)) {
        if (format != OutputFormat::Text)
            return PPTXFiles::RefuseConversion(commandLine, in, probe, InputProbe::Extension(out));
        CommandContext session(commandLine);
        return PPTFiles::ConvertToText(in, out, session.OpenSlideShow(in, probe), probe);
    }
    if (const InputProbe probe = InputProbe::Probe(in); PPTXFiles::IsPresentation(probe, in, commandLine)) {
        if (format == OutputFormat::Text) return PPTXFiles::ConvertToText(commandLine, in, out, probe);
        return PPTXFiles::RefuseConversion(commandLine, in, probe, InputProbe::Extension(out));
    }
    if (IsPlainTextFile(in)) return ConvertPlainText(in, out, format);
    CommandContext session(commandLine);
    if (format == OutputFormat::DOC || format == OutputFormat::DOCX || format == OutputFormat::Text)
        return ConvertDocument(session, in, out, format);
    InputProbe probe;
    Ref<Workbook> workbook = session.OpenToConvert(in, out, probe);
    if (!workbook) return kExitFailure;
    // A package's charts, comments and pictures are not in the model: a package saved again
    // copies them, a copy in another format is named short of them rather than losing them
    // quietly. They are counted from the read before the save lets go of it.
    // A binary workbook's are counted as it is read. A .xls is written with the file's pictures,
    // shapes and groups (and a .xls's charts) handed over, as the editor hands them over, and is
    // named short of the rest.
    const std::string lost =
        format == OutputFormat::XLS           ? XLSFiles::CarryDrawingsOver(workbook, in, probe, session.KeptPassword(),
                                                                            session.Progress()->m_readPartsNotHeld)
        : probe.kind == InputProbe::Kind::XLS ? XLSXFiles::NamePartCounts(session.Progress()->m_readPartsNotHeld)
        : format == OutputFormat::XLSX        ? std::string()
                                              : XLSXFiles::PartsNotCarriedOver(workbook);
    const bool saved = session.Save(workbook, out);
    if (!saved) return kExitFailure;
    if (!lost.empty()) std::fprintf(stderr, "tessary: %s: not carried over: %s\n", out.c_str(), lost.c_str());
    return kExitSuccess;
}

}  // namespace tsr::ConvertCommand
