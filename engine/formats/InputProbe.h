#pragma once
// What a file on disk holds, decided from its content and, where the content allows either, its
// extension: the program picks its reader from this and names the cause when it has none.
#include <string>

#include "platform/foundation/Object.h"

namespace tsr {

class CompoundFile;

struct InputProbe {
    enum class Kind {
        Missing,  // no such file
        Unreadable,  // exists but cannot be opened or is not a regular file (detail says why)
        CSV,  // comma-separated text
        XLS,  // a compound file with a "Workbook" (else "Book") stream that is not older than BIFF8
        OlderXLS,  // a workbook older than BIFF8, in a compound file or as a bare record stream
        EncryptedPackage,  // a compound file holding a password-protected XML document (protection says how)
        DOC,  // a compound file with a "WordDocument" (or "Main") stream: a word-processing document
        OlderDOC,  // such a document in a version older than the 1997 format (detail: its version number)
        OlderWordFile,  // a word processor's file of before 1997 that is no compound file (detail: its version number)
        PPT,  // a compound file with a "PowerPoint Document" and a "Current User" stream: a slide show
        OlderPPT,  // a "PowerPoint Document" stream without "Current User": an older slide show, or a damaged
                   // one; or a file of the 4.0 format alone (detail "4.0")
        OtherCompound,  // a compound file of another kind of document
        Zip,  // a zip archive: an XML office package, a workbook (XLSX) when it holds a workbook part
        DOCX,  // a zip package whose main part is a word-processing document
        WMF,  // a Windows metafile, with or without the placeable header
        EMF,  // an enhanced metafile
        Damaged,  // a compound file that does not read
        NotOffice,  // none of the above (detail names a format that is known but not read)
    };
    // XOR to RC4CryptoAPI protect binary workbooks and documents (RC4CryptoAPI slide shows too);
    // Standard and Agile encrypt XML packages.
    enum class Protection { None, XOR, RC4, RC4CryptoAPI, Standard, Agile, Unknown };

    Kind kind = Kind::Missing;
    Protection protection = Protection::None;
    // Why a file is unreadable or damaged; for an encrypted package or slide show, its scheme in full.
    std::string detail;
    // A damaged file that is a zip archive, whose detail is the archive reader's own cause.
    bool damagedArchive = false;
    // A document's compound file as the probe read it, so that its reader does not read the file
    // a second time; none for every other kind.
    Ref<CompoundFile> compoundFile;

    // Defined beside the reader, where the compound file is a complete type.
    InputProbe();
    ~InputProbe();
    InputProbe(const InputProbe&);
    InputProbe(InputProbe&&) noexcept;
    InputProbe& operator=(const InputProbe&);
    InputProbe& operator=(InputProbe&&) noexcept;

    // Lets the probe's compound file go, for a reader that opens the file itself.
    void ReleaseCompoundFile();

    static InputProbe Probe(const std::string& path);
    // Whether the protected package at path (probed as one) has encryption information that is
    // damaged. It shows its damage only when a password is tried: the one every spreadsheet
    // program tries first is, as the workbook reading tries it. A password missing or wrong is left
    // to the reader, which asks for one; false for every other kind of file.
    bool EncryptionInformationIsDamaged(const std::string& path) const;
    // What every command says of a Damaged file: "damaged: CAUSE" in the archive reader's words,
    // else "damaged (CAUSE)".
    std::string DamagedVerdict() const;
    // The verdict on a file that no reader is given (missing, unreadable, damaged, of a format
    // older than the readers' or known and not read), as every command and the application say
    // it; empty for a file a reader is to decide on.
    std::string UnreadCause() const;
    // "RC4 CryptoAPI (N-bit key)" from the encryption session the newest user edit names, or "RC4
    // CryptoAPI" when it cannot be found.
    static std::string SlideShowProtectionScheme(CompoundFile* file);
    // Standard encryption naming RC4 as its cipher, which the readers do not open.
    static constexpr const char* kStandardRC4Scheme = "Standard encryption (SHA1, RC4)";
    // The lower-case extension with its dot ("" for none).
    static std::string Extension(const std::string& path);
    static const char* ProtectionName(Protection protection);
};

}  // namespace tsr
