#pragma once
// What the commands that read a file share. A CommandContext opens a workbook, a word-processing
// document or package, or a slide show for one command, asking for a password as the command line
// and the terminal allow, showing progress, and keeping the password that opened a protected input
// so that its save is protected again; the helpers name outputs, refusals and write failures alike
// for every command.
#include <optional>
#include <string>

#include "cli/CommandLine.h"
#include "cli/ConsoleProgress.h"
#include "cli/DOCFiles.h"
#include "cli/PasswordSource.h"
#include "engine/formats/InputProbe.h"
#include "engine/presentation/PresentationDocument.h"
#include "platform/foundation/Object.h"

namespace tsr {

class DOCDocument;
class Document1;
class ErrorOb;
class Workbook;

namespace TessaryCommands {

// What an output file is, by its extension.
enum class OutputFormat { CSV, XLS, XLSX, DOC, DOCX, Text, PNG, SVG, PDF, Unknown };
OutputFormat OutputFormatOf(const std::string& path);

// The older formats' documents are named by the version number their header carries.
bool IsOlderDocument(const InputProbe& probe);
bool IsSlideShow(const InputProbe& probe);
int FailOlderDocument(const std::string& file, const InputProbe& probe);

// Why a file could not be written, from the state of its folder and the engine's own words.
std::string WriteFailureCause(const std::string& path, const std::string& engineText);

// A size option's value: a positive number of at most a million; ok turns false, after a line on
// standard error, for any other.
std::optional<double> PictureSizeOption(const std::optional<std::string>& value, const char* name, bool& ok);

// A .txt input that is a plain-text document; the file is probed only when its name says so.
bool IsPlainTextFile(const std::string& path);
// cat (info false) and info of a plain-text document.
int ShowPlainText(const std::string& path, bool info);

class CommandContext {
public:
    explicit CommandContext(const CommandLine& commandLine);
    ~CommandContext();
    CommandContext(const CommandContext&) = delete;
    CommandContext& operator=(const CommandContext&) = delete;

    // The workbook of path, recalculated, or null after reporting why.
    Ref<Workbook> Open(const std::string& path, InputProbe& probe);
    // The workbook of path opened to be converted into outPath: a protected package resolved
    // first, a word-processing package refused as no workbook, and what the conversion writes
    // kept readable by its owner alone when the input was protected. Null after reporting why.
    Ref<Workbook> OpenToConvert(const std::string& path, const std::string& outPath, InputProbe& probe);
    // The workbook saved in the format its extension names; false after reporting why.
    bool Save(Workbook* workbook, const std::string& path);

    ConsoleProgress* Progress() { return m_progress; }
    // The password that opened the protected document being converted, if any.
    const std::optional<std::string>& KeptPassword() const { return m_keptPassword; }

    // A word-processing document, probed as one; the password comes as for workbooks. Null after
    // reporting why.
    // The probe's compound file is read from once: a protected file's streams are decrypted in
    // place, so each later attempt reads the file afresh.
    // A document read for its text (to print or write it) is not saved.
    Ref<DOCDocument> OpenDocument(const std::string& path, InputProbe& probe,
                                  DOCFiles::ReadFor purpose = DOCFiles::ReadFor::Whole);
    // A word-processing document read into the rich-text model, for a save in the other format;
    // the password comes as for OpenDocument. Null after reporting why.
    Ref<Document1> OpenDocumentModel(const std::string& path, const InputProbe& probe);
    // A word-processing package, plain or protected (probed as DOCX). Null after reporting why.
    Ref<Document1> OpenWordPackage(const std::string& path, const InputProbe& probe);
    // What a password-protected package holds, found by decrypting it; a word-processing package
    // is probed as DOCX from then on, a workbook stays as it was probed. The password that
    // decrypted it opens it next without asking again. False after reporting why.
    bool ResolveEncryptedPackage(const std::string& path, InputProbe& probe, bool printContent);
    // A binary slide show, read through the file road, which alone decrypts. Null after reporting why.
    Ref<PresentationDocument> OpenSlideShow(const std::string& path, const InputProbe& probe);

    // Why a zip package reads as no workbook, document or presentation, in the words info and cat
    // use; empty when its workbook is there (a fault further in).
    static std::string UnreadablePackageCause(const std::string& path, const InputProbe& probe,
                                              const std::optional<std::string>& password);

private:
    // The schemes the reader does not open are named before any password is asked for.
    static bool RefusedDocumentProtection(const std::string& path, const InputProbe& probe);
    static void FailUnreadableDocument(const std::string& path, const ErrorOb* error);

    // Reads with the password given, else asks at the prompt while the reader answers that one is
    // needed (or, after a prompt, that it was wrong). The password that opened a protected input
    // protects it again when it is saved, and opens it again without asking. Null after reporting
    // why.
    template <class Result, class ReadOnce, class ReportDamaged>
    Ref<Result> ReadWithPasswords(const std::string& path, bool protectedInput, ReadOnce readOnce, int32_t neededCode,
                                  int32_t wrongCode, ReportDamaged reportDamaged);

    // A binary workbook or an XML package, plain or protected: the password comes from the given
    // sources or, failing those, the prompt. The password that opened an XML package is kept for
    // sealing the workbook again when it is saved as one.
    Ref<Workbook> OpenWithPassword(const std::string& path, const InputProbe& probe);
    // A package the reader refused for what it holds, with the reader's own words for the part and
    // the cause; false for any other outcome.
    static bool FailRefusedPackage(const std::string& path, int32_t code, const ErrorOb* error);
    // Why a package that passed any password check gave no workbook: it holds none, or it is damaged.
    static void FailUnreadablePackage(const std::string& path, const InputProbe& probe,
                                      const std::optional<std::string>& password);

    const CommandLine& m_commandLine;
    PasswordSource m_passwords;
    // The password that opened a protected XML package or document, wiped when the context ends.
    std::optional<std::string> m_keptPassword;
    Ref<ConsoleProgress> m_progress;
};

}  // namespace TessaryCommands
}  // namespace tsr
