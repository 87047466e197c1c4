#include "engine/formats/InputProbe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <string_view>

#include "engine/containers/CompoundFile.h"
#include "engine/containers/CompoundFileHelper.h"
#include "engine/containers/EncryptionInfo.h"
#include "engine/containers/MSOffCryptoHelper.h"
#include "engine/containers/XMLTag.h"
#include "engine/containers/ZipHelper_Read.h"
#include "engine/formats/ppt/PPTHelper_Read.h"
#include "engine/formats/xls/XLSReaderWriter_Crypt.h"
#include "engine/formats/xls/XLSRecordNumbers.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/ReadProblem.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/ooxml/OpenXMLReaderWriter_PackageKind.h"
#include "engine/ooxml/OpenXMLReaderWriter_Password.h"

namespace tsr {

InputProbe::InputProbe() = default;
InputProbe::~InputProbe() = default;
InputProbe::InputProbe(const InputProbe&) = default;
InputProbe::InputProbe(InputProbe&&) noexcept = default;
InputProbe& InputProbe::operator=(const InputProbe&) = default;
InputProbe& InputProbe::operator=(InputProbe&&) noexcept = default;

void InputProbe::ReleaseCompoundFile() { compoundFile = nullptr; }

namespace {

constexpr uint8_t kCompoundSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
// Text is told from binary by this much of its start.
constexpr size_t kSniffLength = 64 * 1024;

uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

// FILEPASS sits among the first records of the globals; it is looked for until the sheet list
// starts, which it always precedes.
InputProbe::Protection FindProtection(const uint8_t* stream, uint32_t length) {
    constexpr uint16_t kFilePass = 0x002F;
    constexpr uint16_t kBoundSheet = 0x0085;
    constexpr uint16_t kEOF = 0x000A;
    uint32_t offset = 0;
    for (int records = 0; records < 256 && length - offset >= 4; ++records) {
        const uint16_t type = ReadU16(stream + offset);
        const uint16_t size = ReadU16(stream + offset + 2);
        if (size > length - offset - 4) break;
        const uint8_t* body = stream + offset + 4;
        if (type == kFilePass) {
            if (size < 2) return InputProbe::Protection::Unknown;
            const uint16_t scheme = ReadU16(body);
            if (scheme == 0) return InputProbe::Protection::XOR;
            if (scheme != 1 || size < 6) return InputProbe::Protection::Unknown;
            const uint16_t major = ReadU16(body + 2);
            const uint16_t minor = ReadU16(body + 4);
            if (major == 1 && minor == 1) return InputProbe::Protection::RC4;
            if (major >= 2 && major <= 4 && minor == 2) return InputProbe::Protection::RC4CryptoAPI;
            return InputProbe::Protection::Unknown;
        }
        if (type == kBoundSheet || type == kEOF) break;
        offset += 4 + size;
    }
    return InputProbe::Protection::None;
}

// The version numbers of the 1997 format's information block start here: the format names 0x00C1,
// and files carrying 0x00C0 have its layout too (other readers take them so). The older formats
// have smaller ones.
constexpr uint16_t kDocFirstSupportedNFib = 0x00C0;

// A document's protection from its FIB flags and, for RC4, the version at the head of the table
// stream that the flags name.
InputProbe::Protection FindDocumentProtection(const CompoundFile* file, const uint8_t* word, uint32_t length) {
    if (length < 12) return InputProbe::Protection::None;
    const uint16_t flags = ReadU16(word + 10);
    if (!(flags & 0x0100)) return InputProbe::Protection::None;
    if (flags & 0x8000) return InputProbe::Protection::XOR;
    uint32_t tableLength = 0;
    const uint8_t* table =
        file->GetStreamData(String::literal((flags & 0x0200) ? u"\\1Table" : u"\\0Table"), &tableLength);
    if (!table || tableLength < 4) return InputProbe::Protection::Unknown;
    return ReadU16(table) == 1 ? InputProbe::Protection::RC4 : InputProbe::Protection::RC4CryptoAPI;
}

// Whether bytes that begin with a BOF record are a workbook older than BIFF8: the first BOF
// decides, not the name of the stream that holds it. Null when they do not begin with a BOF.
std::optional<bool> StartsOlderThanBiff8(const uint8_t* stream, size_t length) {
    if (!stream || length < 8) return std::nullopt;
    const uint16_t number = ReadU16(stream);
    const uint16_t size = ReadU16(stream + 2);
    // Every BOF body holds at least its version and substream type.
    if (!IsXLSRecordBOFNumber(number) || size < 4 || size > length - 4) return std::nullopt;
    return IsXLSBOFOlderThanBiff8(number, ReadU16(stream + 4));
}

// The first words of the word processors' own files of before 1997, which are no compound
// files: the identifiers of the first two Windows versions (the version number follows them),
// and of the DOS versions and their Windows writer.
std::optional<uint16_t> OlderWordFileVersion(const std::string& head) {
    if (head.size() < 4) return std::nullopt;
    const auto* bytes = reinterpret_cast<const uint8_t*>(head.data());
    const uint16_t identifier = ReadU16(bytes);
    if (identifier == 0xA59B || identifier == 0xA59C || identifier == 0xA5DB) return ReadU16(bytes + 2);
    if ((identifier == 0xBE31 || identifier == 0xBE32) && ReadU16(bytes + 2) == 0) return 0;
    return std::nullopt;
}

// Comma-separated text holds no zero bytes, except as UTF-16 with its byte-order mark.
bool LooksLikeText(const std::string& head) {
    if (head.size() >= 2 && ((uint8_t(head[0]) == 0xFF && uint8_t(head[1]) == 0xFE) ||
                             (uint8_t(head[0]) == 0xFE && uint8_t(head[1]) == 0xFF))) {
        return true;
    }
    return head.find('\0') == std::string::npos;
}

// The placeable header's key, or a metafile header: type 1 (memory) or 2 (disk), 9 words long,
// version 0x0100 or 0x0300.
bool LooksLikeWindowsMetafile(const std::string& head) {
    if (head.size() < 18) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(head.data());
    if (bytes[0] == 0xD7 && bytes[1] == 0xCD && bytes[2] == 0xC6 && bytes[3] == 0x9A) return true;
    const uint16_t type = ReadU16(bytes);
    const uint16_t version = ReadU16(bytes + 4);
    return (type == 1 || type == 2) && ReadU16(bytes + 2) == 9 && (version == 0x0100 || version == 0x0300);
}

// An enhanced metafile's header record: type 1, at least its 88 bytes, the signature " EMF" at 40.
// A file named .emf may lack the signature: its records are read all the same, and info warns.
bool LooksLikeEnhancedMetafile(const std::string& head, bool namedEMF) {
    if (head.size() < 44) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(head.data());
    const uint32_t size = ReadU16(bytes + 4) | uint32_t(ReadU16(bytes + 6)) << 16;
    return ReadU16(bytes) == 1 && ReadU16(bytes + 2) == 0 && size >= 88 &&
           (namedEMF || std::memcmp(bytes + 40, " EMF", 4) == 0);
}

std::string agileKeyAttribute(const XMLTag* tag, const char16_t* name) {
    Ref<String> value = tag ? tag->GetUnquotedAttributeValue(String::create(std::u16string_view(name)).get()) : nullptr;
    return value ? value->toUTF8() : std::string();
}

// The encryption a protected compound file names: "Standard encryption (SHA1, AES-128)", "Agile
// encryption (SHA512, AES-256)"; empty for information of neither scheme.
std::string packageProtectionScheme(EncryptionInfoBase* info) {
    if (auto* agile = dynamic_cast<EncryptionInfoAgile*>(info)) {
        const XMLTag* key = agile->GetKeyDataTag();
        const std::string hash = agileKeyAttribute(key, u"hashAlgorithm");
        const std::string bits = agileKeyAttribute(key, u"keyBits");
        const std::string cipher = agileKeyAttribute(key, u"cipherAlgorithm");
        return "Agile encryption (" + (hash.empty() ? std::string("unknown hash") : hash) + ", " +
               (cipher.empty() ? std::string("AES") : cipher) + (bits.empty() ? "" : "-" + bits) + ")";
    }
    if (auto* standard = dynamic_cast<EncryptionInfoStandard*>(info)) {
        const EncryptionHeader* header = standard->EncryptionHeader_.get();
        // The cipher is the one the header's algorithm names, or with none named the one the
        // flags name; the key size may be left at 0.
        const EncryptionHeaderFlags* flags = standard->EncryptionHeader_Flags.get();
        if (header && (header->AlgID == 0x6801 || (header->AlgID == 0 && flags && !flags->fAES)))
            return InputProbe::kStandardRC4Scheme;
        std::string cipher = "AES";
        if (header && header->KeySize != 0) cipher += "-" + std::to_string(header->KeySize);
        return "Standard encryption (SHA1, " + cipher + ")";
    }
    return "";
}

void setEncryptedPackageProtection(InputProbe& probe, const CompoundFile* file) {
    Ref<EncryptionInfoBase> info = MSOffCryptoHelper::ReadEncryptionInfoFromCompoundFile(file);
    probe.detail = packageProtectionScheme(info.get());
    if (dynamic_cast<EncryptionInfoAgile*>(info.get())) {
        probe.protection = InputProbe::Protection::Agile;
    } else if (dynamic_cast<EncryptionInfoStandard*>(info.get())) {
        probe.protection = InputProbe::Protection::Standard;
    } else {
        probe.protection = InputProbe::Protection::Unknown;
    }
}

// The markup of a head in UTF-16 (after a byte-order mark, or starting "<" without one) as 8-bit
// text: each unit below 0x80 as its character, any other as '?'; empty for a head in no UTF-16.
std::string narrowedUTF16Markup(std::string_view head) {
    if (head.size() < 2) return {};
    bool bigEndian = false;
    if (uint8_t(head[0]) == 0xFF && uint8_t(head[1]) == 0xFE) {
        head.remove_prefix(2);
    } else if (uint8_t(head[0]) == 0xFE && uint8_t(head[1]) == 0xFF) {
        head.remove_prefix(2);
        bigEndian = true;
    } else if (head[0] == '<' && head[1] == '\0') {
    } else if (head[0] == '\0' && head[1] == '<') {
        bigEndian = true;
    } else {
        return {};
    }
    std::string text;
    text.reserve(head.size() / 2);
    for (size_t at = 0; at + 1 < head.size(); at += 2) {
        const uint16_t unit = bigEndian ? uint16_t(uint8_t(head[at]) << 8 | uint8_t(head[at + 1]))
                                        : uint16_t(uint8_t(head[at + 1]) << 8 | uint8_t(head[at]));
        text.push_back(unit < 0x80 ? char(unit) : '?');
    }
    return text;
}

// Whether text is the single-file XML word-processing format of 2003, in UTF-8 or UTF-16: its
// root element is "wordDocument" (under any prefix) and the text names that format's namespace.
// Its content is no comma-separated text, and no reader here reads it.
bool LooksLikeWordXML2003(const std::string& head) {
    if (const std::string narrowed = narrowedUTF16Markup(head); !narrowed.empty() && narrowed != head)
        return LooksLikeWordXML2003(narrowed);
    std::string_view text(head);
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    // Past the declaration, processing instructions, comments and white space to the root.
    size_t at = 0;
    while (at < text.size()) {
        at = text.find('<', at);
        if (at == std::string_view::npos || at + 1 >= text.size()) return false;
        if (text[at + 1] != '?' && text[at + 1] != '!') break;
        const size_t end = text.find('>', at);
        if (end == std::string_view::npos) return false;
        at = end + 1;
    }
    if (at >= text.size()) return false;
    const size_t nameEnd = text.find_first_of(" \t\r\n/>", at + 1);
    if (nameEnd == std::string_view::npos) return false;
    std::string_view name = text.substr(at + 1, nameEnd - at - 1);
    if (const size_t colon = name.find(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
    return name == "wordDocument" &&
           text.find("http://schemas.microsoft.com/office/word/2003/wordml") != std::string_view::npos;
}

// Why the zip archive at path does not read, in the archive reader's words; empty when it reads
// (or the reader gave no cause).
std::string ArchiveReadFailure(const std::string& path) {
    try {
        Ref<MemoryInputStream> stream = RirizoReruzu::StreamFromFile(String::createFromUTF8(path));
        if (!stream) return "";
        ReadProblem problem;
        if (ZipHelper::ReadZipFileFromStream(stream.get(), &problem)) return "";
        return problem.kind == ReadProblem::Kind::Damaged ? problem.text : "";
    } catch (const Exception&) {
        return "";
    } catch (const std::bad_alloc&) {
        return "";
    }
}

}  // namespace

std::string InputProbe::Extension(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string extension = path.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

const char* InputProbe::ProtectionName(Protection protection) {
    switch (protection) {
        case Protection::None: return "none";
        case Protection::XOR: return "XOR obfuscation";
        case Protection::RC4: return "RC4";
        case Protection::RC4CryptoAPI: return "RC4 CryptoAPI";
        case Protection::Standard: return "Standard encryption";
        case Protection::Agile: return "Agile encryption";
        case Protection::Unknown: return "an unknown scheme";
    }
    return "an unknown scheme";
}

std::string InputProbe::DamagedVerdict() const {
    return damagedArchive ? "damaged: " + detail : "damaged (" + detail + ")";
}

std::string InputProbe::UnreadCause() const {
    switch (kind) {
        case Kind::Missing: return "not found";
        case Kind::Unreadable: return "cannot be read (" + detail + ")";
        case Kind::Damaged: return DamagedVerdict();
        case Kind::OlderWordFile:
            return "unsupported: a word-processing file in a format older than 1997 (version number " + detail + ")";
        case Kind::OlderDOC:
            return "unsupported: a word-processing document (DOC) older than the 1997 format (version number " +
                   detail + ")";
        // A format known by name but not read (a Word 2003 XML document).
        case Kind::NotOffice: return detail;
        default: return "";
    }
}

std::string InputProbe::SlideShowProtectionScheme(CompoundFile* file) {
    const std::string scheme = ProtectionName(Protection::RC4CryptoAPI);
    const uint32_t bits = PPTHelper::EncryptionSessionKeyBits(file);
    return bits ? scheme + " (" + std::to_string(bits) + "-bit key)" : scheme;
}

bool InputProbe::EncryptionInformationIsDamaged(const std::string& path) const {
    if (kind != Kind::EncryptedPackage) return false;
    Ref<CompoundFile> file =
        compoundFile ? compoundFile : CompoundFileHelper::ReadCompoundFile(String::createFromUTF8(path).get(), nullptr);
    Ref<ErrorOb> error = make<ErrorOb>();
    return file &&
           !OpenXMLReaderWriter::CheckOpenXMLPasswordWithAESEncryption(
               file.get(), XLSReaderWriter::GetDefaultReadOnlyPassword(), error.get()) &&
           error->GetErrorCode() == MSOffCryptoHelper::kErrorDamaged;
}

InputProbe InputProbe::Probe(const std::string& path) {
    InputProbe probe;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            probe.kind = Kind::Missing;
        } else {
            probe.kind = Kind::Unreadable;
            probe.detail = std::strerror(errno);
        }
        return probe;
    }
    if (S_ISDIR(info.st_mode)) {
        probe.kind = Kind::Unreadable;
        probe.detail = "a folder, not a file";
        return probe;
    }
    // Read with the system's calls: a file stream would set up the C++ locale, which nothing else
    // in a short run of the program needs.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        probe.kind = Kind::Unreadable;
        probe.detail = std::strerror(errno);
        return probe;
    }
    std::string head(kSniffLength, '\0');
    size_t got = 0;
    while (got < head.size()) {
        const ssize_t n = ::read(fd, head.data() + got, head.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += size_t(n);
    }
    ::close(fd);
    head.resize(got);

    if (head.size() >= 8 && std::memcmp(head.data(), kCompoundSignature, 8) == 0) {
        Ref<ErrorOb> error = make<ErrorOb>();
        // Mapped: the program's run is short, and a document's streams are used where they lie.
        Ref<CompoundFile> file = CompoundFileHelper::ReadMappedCompoundFile(String::createFromUTF8(path), error);
        if (!file) {
            probe.kind = Kind::Damaged;
            probe.detail = error->HasError() && error->ErrorString() ? error->ErrorString()->toUTF8()
                                                                     : "the compound file does not read";
            return probe;
        }
        // "Workbook", else "Book", in any letter case; BIFF8 content under "Book" is still BIFF8.
        uint32_t length = 0;
        const uint8_t* stream = file->GetStreamData(String::literal(u"\\Workbook"), &length);
        if (!stream) stream = file->GetStreamData(String::literal(u"\\Book"), &length);
        // A protected package may carry a stub document stream beside it, for programs that read
        // only binary documents: the encrypted package with its encryption information decides.
        const bool encryptedPackage = file->GetStreamData(String::literal(u"\\EncryptedPackage")) &&
                                      file->GetStreamData(String::literal(u"\\EncryptionInfo"));
        if (encryptedPackage) {
            probe.kind = Kind::EncryptedPackage;
            setEncryptedPackageProtection(probe, file.get());
        } else if (stream && StartsOlderThanBiff8(stream, length).value_or(false)) {
            probe.kind = Kind::OlderXLS;
        } else if (stream) {
            probe.kind = Kind::XLS;
            probe.protection = FindProtection(stream, length);
        } else if (const uint8_t* word = file->GetStreamData(String::literal(u"\\Main"), &length)
                                             ? file->GetStreamData(String::literal(u"\\Main"), &length)
                                             : file->GetStreamData(String::literal(u"\\WordDocument"), &length)) {
            // The version number follows the identifier; the older formats lay out everything
            // after it differently, so their documents would read as noise.
            const uint16_t nFib = length >= 4 ? ReadU16(word + 2) : 0;
            if (nFib < kDocFirstSupportedNFib) {
                probe.kind = Kind::OlderDOC;
                probe.detail = std::to_string(nFib);
            } else {
                probe.kind = Kind::DOC;
                probe.protection = FindDocumentProtection(file.get(), word, length);
                probe.compoundFile = std::move(file);
            }
        } else if (file->GetStreamData(String::literal(u"\\EncryptedPackage"))) {
            probe.kind = Kind::EncryptedPackage;
            setEncryptedPackageProtection(probe, file.get());
        } else if (PPTHelper::IsOlderSlideShowOnly(file.get())) {
            probe.kind = Kind::OlderPPT;
            probe.detail = "4.0";
        } else if (file->GetStreamData(PPTHelper::SlideShowStreamPath(file.get(), u"PowerPoint Document"))) {
            // The "Current User" stream's token says whether the records are encrypted.
            const std::optional<uint32_t> token = PPTHelper::CurrentUserHeaderToken(file.get());
            probe.kind = file->GetStreamData(PPTHelper::SlideShowStreamPath(file.get(), u"Current User"))
                             ? Kind::PPT
                             : Kind::OlderPPT;
            if (token == PPTHelper::kEncryptedHeaderToken) {
                probe.protection = Protection::RC4CryptoAPI;
                probe.detail = SlideShowProtectionScheme(file.get());
            }
        } else {
            probe.kind = Kind::OtherCompound;
        }
        return probe;
    }
    // BIFF2 to BIFF4 workbooks, and single-sheet BIFF5 ones, are bare record streams.
    if (StartsOlderThanBiff8(reinterpret_cast<const uint8_t*>(head.data()), head.size()).value_or(false)) {
        probe.kind = Kind::OlderXLS;
        return probe;
    }
    if (head.size() >= 4 && head.compare(0, 4, "PK\x03\x04") == 0) {
        // The content types name the main part; a workbook's reader tells its own refusals.
        const OpenXMLPackageKind package = OpenXMLReaderWriter::KindOfPackageFile(String::createFromUTF8(path));
        probe.kind = package == OpenXMLPackageKind::WordProcessing ? Kind::DOCX : Kind::Zip;
        // An archive that does not read is no package of any kind: every command gives the
        // archive reader's cause, not a guess at what the file would have been.
        if (package == OpenXMLPackageKind::Unreadable) {
            if (const std::string cause = ArchiveReadFailure(path); !cause.empty()) {
                probe.kind = Kind::Damaged;
                probe.damagedArchive = true;
                probe.detail = cause;
            }
        }
        return probe;
    }
    if (const std::optional<uint16_t> version = OlderWordFileVersion(head)) {
        probe.kind = Kind::OlderWordFile;
        probe.detail = std::to_string(*version);
        return probe;
    }
    if (LooksLikeEnhancedMetafile(head, Extension(path) == ".emf")) {
        probe.kind = Kind::EMF;
        return probe;
    }
    if (LooksLikeWindowsMetafile(head)) {
        probe.kind = Kind::WMF;
        return probe;
    }
    if (LooksLikeWordXML2003(head)) {
        probe.kind = Kind::NotOffice;
        probe.detail = "a Word 2003 XML document, not supported";
        return probe;
    }
    probe.kind = LooksLikeText(head) ? Kind::CSV : Kind::NotOffice;
    return probe;
}

}  // namespace tsr
