#include "engine/foundation/RirizoReruzu_Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string_view>

#include "engine/foundation/FileInputStream.h"
#include "engine/foundation/FileOutputStream.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/NativePath.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/foundation/SafeMalloc.h"

namespace tsr::RirizoReruzu {

namespace {

struct MimeRow {
    const char* extension;
    const char* type;
};

// Order matters for GetExtensionFromMimeType: the first row of a type wins.
constexpr MimeRow kMimeTable[] = {
    {"doc", "application/msword"},
    {"xls", "application/vnd.ms-excel"},
    {"ppt", "application/vnd.ms-powerpoint"},
    {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    {"pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
    {"pdf", "application/pdf"},
    {"txt", "text/plain"},
    {"xml", "application/xml"},
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"mp4", "video/mp4"},
    {"csv", "text/csv"},
    {"dot", "application/msword"},
    {"xla", "application/vnd.ms-excel"},
    {"xlc", "application/vnd.ms-excel"},
    {"xlm", "application/vnd.ms-excel"},
    {"xlt", "application/vnd.ms-excel"},
    {"xlw", "application/vnd.ms-excel"},
    {"pot", "application/vnd.ms-powerpoint"},
    {"pps", "application/vnd.ms-powerpoint"},
    {"ppa", "application/vnd.ms-powerpoint"},
    {"bas", "text/plain"},
    {"c", "text/plain"},
    {"h", "text/plain"},
    {"jpe", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"323", "text/h323"},
    {"acx", "application/internet-property-stream"},
    {"ai", "application/postscript"},
    {"eps", "application/postscript"},
    {"ps", "application/postscript"},
    {"aif", "audio/x-aiff"},
    {"aifc", "audio/x-aiff"},
    {"aiff", "audio/x-aiff"},
    {"asf", "video/x-ms-asf"},
    {"asr", "video/x-ms-asf"},
    {"asx", "video/x-ms-asf"},
    {"au", "audio/basic"},
    {"snd", "audio/basic"},
    {"avi", "video/x-msvideo"},
    {"axs", "application/olescript"},
    {"bcpio", "application/x-bcpio"},
    {"bin", "application/octet-stream"},
    {"class", "application/octet-stream"},
    {"dms", "application/octet-stream"},
    {"exe", "application/octet-stream"},
    {"lha", "application/octet-stream"},
    {"lzh", "application/octet-stream"},
    {"bmp", "image/bmp"},
    {"cat", "application/vnd.ms-pkiseccat"},
    {"cdf", "application/x-cdf"},
    {"cer", "application/x-x509-ca-cert"},
    {"crt", "application/x-x509-ca-cert"},
    {"der", "application/x-x509-ca-cert"},
    {"clp", "application/x-msclip"},
    {"cmx", "image/x-cmx"},
    {"cod", "image/cis-cod"},
    {"cpio", "application/x-cpio"},
    {"crd", "application/x-mscardfile"},
    {"crl", "application/pkix-crl"},
    {"csh", "application/x-csh"},
    {"css", "text/css"},
    {"dcr", "application/x-director"},
    {"dir", "application/x-director"},
    {"dxr", "application/x-director"},
    {"dll", "application/x-msdownload"},
    {"dvi", "application/x-dvi"},
    {"etx", "text/x-setext"},
    {"evy", "application/envoy"},
    {"fif", "application/fractals"},
    {"flr", "x-world/x-vrml"},
    {"vrml", "x-world/x-vrml"},
    {"wrl", "x-world/x-vrml"},
    {"wrz", "x-world/x-vrml"},
    {"xaf", "x-world/x-vrml"},
    {"xof", "x-world/x-vrml"},
    {"gif", "image/gif"},
    {"gtar", "application/x-gtar"},
    {"gz", "application/x-gzip"},
    {"hdf", "application/x-hdf"},
    {"hlp", "application/winhlp"},
    {"hqx", "application/mac-binhex40"},
    {"hta", "application/hta"},
    {"htc", "text/x-component"},
    {"htm", "text/html"},
    {"html", "text/html"},
    {"stm", "text/html"},
    {"htt", "text/webviewhtml"},
    {"ico", "image/x-icon"},
    {"ief", "image/ief"},
    {"iii", "application/x-iphone"},
    {"ins", "application/x-internet-signup"},
    {"isp", "application/x-internet-signup"},
    {"jfif", "image/pipeg"},
    {"js", "application/x-javascript"},
    {"latex", "application/x-latex"},
    {"lsf", "video/x-la-asf"},
    {"lsx", "video/x-la-asf"},
    {"m13", "application/x-msmediaview"},
    {"m14", "application/x-msmediaview"},
    {"mvb", "application/x-msmediaview"},
    {"m3u", "audio/x-mpegurl"},
    {"man", "application/x-troff-man"},
    {"mdb", "application/x-msaccess"},
    {"me", "application/x-troff-me"},
    {"mht", "message/rfc822"},
    {"mhtml", "message/rfc822"},
    {"nws", "message/rfc822"},
    {"mid", "audio/mid"},
    {"rmi", "audio/mid"},
    {"mny", "application/x-msmoney"},
    {"mov", "video/quicktime"},
    {"qt", "video/quicktime"},
    {"movie", "video/x-sgi-movie"},
    {"mp2", "video/mpeg"},
    {"mpa", "video/mpeg"},
    {"mpe", "video/mpeg"},
    {"mpeg", "video/mpeg"},
    {"mpg", "video/mpeg"},
    {"mpv2", "video/mpeg"},
    {"mp3", "audio/mpeg"},
    {"mpp", "application/vnd.ms-project"},
    {"ms", "application/x-troff-ms"},
    {"oda", "application/oda"},
    {"p10", "application/pkcs10"},
    {"p12", "application/x-pkcs12"},
    {"pfx", "application/x-pkcs12"},
    {"p7b", "application/x-pkcs7-certificates"},
    {"spc", "application/x-pkcs7-certificates"},
    {"p7c", "application/x-pkcs7-mime"},
    {"p7m", "application/x-pkcs7-mime"},
    {"p7r", "application/x-pkcs7-certreqresp"},
    {"p7s", "application/x-pkcs7-signature"},
    {"pbm", "image/x-portable-bitmap"},
    {"pgm", "image/x-portable-graymap"},
    {"pko", "application/ynd.ms-pkipko"},
    {"pma", "application/x-perfmon"},
    {"pmc", "application/x-perfmon"},
    {"pml", "application/x-perfmon"},
    {"pmr", "application/x-perfmon"},
    {"pmw", "application/x-perfmon"},
    {"pnm", "image/x-portable-anymap"},
    {"ppm", "image/x-portable-pixmap"},
    {"prf", "application/pics-rules"},
    {"pub", "application/x-mspublisher"},
    {"ra", "audio/x-pn-realaudio"},
    {"ram", "audio/x-pn-realaudio"},
    {"ras", "image/x-cmu-raster"},
    {"rgb", "image/x-rgb"},
    {"roff", "application/x-troff"},
    {"t", "application/x-troff"},
    {"tr", "application/x-troff"},
    {"rtf", "application/rtf"},
    {"rtx", "text/richtext"},
    {"scd", "application/x-msschedule"},
    {"sct", "text/scriptlet"},
    {"setpay", "application/set-payment-initiation"},
    {"setreg", "application/set-registration-initiation"},
    {"sh", "application/x-sh"},
    {"shar", "application/x-shar"},
    {"sit", "application/x-stuffit"},
    {"spl", "application/futuresplash"},
    {"src", "application/x-wais-source"},
    {"sst", "application/vnd.ms-pkicertstore"},
    {"stl", "application/vnd.ms-pkistl"},
    {"svg", "image/svg+xml"},
    {"sv4cpio", "application/x-sv4cpio"},
    {"sv4crc", "application/x-sv4crc"},
    {"swf", "application/x-shockwave-flash"},
    {"tar", "application/x-tar"},
    {"tcl", "application/x-tcl"},
    {"tex", "application/x-tex"},
    {"texi", "application/x-texinfo"},
    {"texinfo", "application/x-texinfo"},
    {"tgz", "application/x-compressed"},
    {"tif", "image/tiff"},
    {"tiff", "image/tiff"},
    {"trm", "application/x-msterminal"},
    {"tsv", "text/tab-separated-values"},
    {"uls", "text/iuls"},
    {"ustar", "application/x-ustar"},
    {"vcf", "text/x-vcard"},
    {"wav", "audio/x-wav"},
    {"wcm", "application/vnd.ms-works"},
    {"wdb", "application/vnd.ms-works"},
    {"wks", "application/vnd.ms-works"},
    {"wps", "application/vnd.ms-works"},
    {"wmf", "application/x-msmetafile"},
    {"wri", "application/x-mswrite"},
    {"xbm", "image/x-xbitmap"},
    {"xpm", "image/x-xpixmap"},
    {"xwd", "image/x-xwindowdump"},
    {"z", "application/x-compress"},
    {"zip", "application/zip"},
    {"dotx", "application/vnd.openxmlformats-officedocument.wordprocessingml.template"},
    {"docm", "application/vnd.ms-word.document.macroEnabled.12"},
    {"dotm", "application/vnd.ms-word.template.macroEnabled.12"},
    {"xltx", "application/vnd.openxmlformats-officedocument.spreadsheetml.template"},
    {"xlsm", "application/vnd.ms-excel.sheet.macroEnabled.12"},
    {"xltm", "application/vnd.ms-excel.template.macroEnabled.12"},
    {"xlam", "application/vnd.ms-excel.addin.macroEnabled.12"},
    {"xlsb", "application/vnd.ms-excel.sheet.binary.macroEnabled.12"},
    {"potx", "application/vnd.openxmlformats-officedocument.presentationml.template"},
    {"ppsx", "application/vnd.openxmlformats-officedocument.presentationml.slideshow"},
    {"ppam", "application/vnd.ms-powerpoint.addin.macroEnabled.12"},
    {"pptm", "application/vnd.ms-powerpoint.presentation.macroEnabled.12"},
    {"potm", "application/vnd.ms-powerpoint.template.macroEnabled.12"},
    {"ppsm", "application/vnd.ms-powerpoint.slideshow.macroEnabled.12"},
};

// The table is ASCII: a plain ASCII case-insensitive match is exact for it.
bool MatchesNoCase(std::u16string_view text, const char* ascii) {
    const std::string_view a(ascii);
    if (text.size() != a.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        char d = a[i];
        if (d >= 'A' && d <= 'Z') d = static_cast<char>(d - 'A' + 'a');
        if (c != static_cast<char16_t>(d)) return false;
    }
    return true;
}

Ref<String> Ascii(const char* text) {
    std::u16string out;
    for (const char* p = text; *p; ++p) out.push_back(static_cast<char16_t>(*p));
    return String::create(std::move(out));
}

// The item's kind, following symbolic links: 0 none, 1 file, 2 folder.
int ItemKind(const String* path) {
    const auto native = NativePath(path);
    if (!native) return 0;
    struct stat st {};
    if (::stat(native->c_str(), &st) != 0) return 0;
    return S_ISDIR(st.st_mode) ? 2 : 1;
}

int32_t LastFullStop(const String* name) {
    if (!name) return -1;
    const size_t at = name->view().rfind(u'.');
    return at == std::u16string_view::npos ? -1 : static_cast<int32_t>(at);
}

bool MoveItem(const String* sourcePath, const String* destinationPath) {
    const auto source = NativePath(sourcePath);
    const auto destination = NativePath(destinationPath);
    if (!source || !destination) return false;
    // Never replace what is already at the destination.
    if (::renameat2(AT_FDCWD, source->c_str(), AT_FDCWD, destination->c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EXDEV) {
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::symlink_status(*destination, error))) return false;
        std::filesystem::copy(*source, *destination,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks,
                              error);
        if (error) {
            std::filesystem::remove_all(*destination, error);
            return false;
        }
        std::filesystem::remove_all(*source, error);
        return !error;
    }
    return false;
}

}  // namespace

bool ValidFilenameCharacter(char16_t character) {
    if (character < 0x20) return false;
    switch (character) {
        case u'"':
        case u'*':
        case u'/':
        case u':':
        case u'<':
        case u'>':
        case u'?':
        case u'\\':
        case u'|': return false;
        default: return true;
    }
}

bool ValidFilename(const String* name) {
    if (!name || name->empty()) return false;
    if (name->view() == u"." || name->view() == u"..") return false;
    for (char16_t c : name->view())
        if (!ValidFilenameCharacter(c)) return false;
    return true;
}

Ref<String> GetValidFilename(const String* name) {
    if (!name) return nullptr;
    if (name->empty()) return String::create(std::u16string(u"_"));
    std::u16string out(name->view());
    const bool dotsOnly = out == u"." || out == u"..";
    for (char16_t& c : out)
        if (!ValidFilenameCharacter(c) || dotsOnly) c = u'_';
    return String::create(std::move(out));
}

bool FileExists(const String* path) { return ItemKind(path) == 1; }
bool FolderExists(const String* path) { return ItemKind(path) == 2; }

bool FileOrFolderExists(const String* path, bool* isFolder) {
    const int kind = ItemKind(path);
    if (kind == 0) return false;
    if (isFolder) *isFolder = kind == 2;
    return true;
}

uint32_t GetFileLength(const String* path) {
    if (!NativePath(path)) return 0;
    const uint64_t size = FileSizeAtPath(path);
    return size > std::numeric_limits<uint32_t>::max() ? 0 : static_cast<uint32_t>(size);
}

bool DeleteFile(const String* path) {
    const int kind = ItemKind(path);
    if (kind == 0) return true;
    if (kind == 2) return false;
    return ::unlink(NativePath(path)->c_str()) == 0;
}

bool DeleteFolder(const String* path) {
    const int kind = ItemKind(path);
    if (kind == 0) return true;
    if (kind == 1) return false;
    std::error_code error;
    std::filesystem::remove_all(*NativePath(path), error);
    return !error;
}

bool MoveFile(const String* sourcePath, const String* destinationPath, bool) {
    return MoveItem(sourcePath, destinationPath);
}

bool MoveFolder(const String* sourcePath, const String* destinationPath) {
    return MoveItem(sourcePath, destinationPath);
}

Ref<Data> ReadDataFromFile(const String* path) {
    const auto native = NativePath(path);
    if (!native) return nullptr;
    return Data::createWithContentsOfFile(native->c_str());
}

bool WriteDataToFile(const Data* data, const String* path) {
    if (!data || data->length() > std::numeric_limits<uint32_t>::max()) return false;
    return FileOutputStream::WriteBinaryDataToFile(path, data->bytes(), static_cast<uint32_t>(data->length()));
}

Ref<String> ReadStringFromASCIIFile(const String* path) {
    const Ref<Data> data = ReadDataFromFile(path);
    if (!data || data->length() > std::numeric_limits<uint32_t>::max()) return nullptr;
    return newStringWithBytes(data->bytes(), 0, static_cast<uint32_t>(data->length()), Encoding::ASCII);
}

Ref<MemoryInputStream> StreamFromFile(const String* path) {
    const uint32_t size = GetFileLength(path);
    if (size == 0) return nullptr;
    void* buffer = nullptr;
    try {
        buffer = SafeMalloc(size);
        {
            auto file = make<FileInputStream>(path);
            if (!ReadData(file, buffer, 0, size, true)) {
                std::free(buffer);
                return nullptr;
            }
        }
        auto stream = make<MemoryInputStream>(buffer, 0, size, true);
        return stream;
    } catch (...) {
        std::free(buffer);
        return nullptr;
    }
}

Ref<MutableString> AddFileDelim(const String* path) {
    Ref<MutableString> result = CopyAndMakeMutable(path, true);
    if (result->empty() || result->view().back() != u'/') result->appendCharacter(u'/');
    return result;
}

Ref<String> RemoveFileDelim(const String* path) {
    if (path && !path->empty() && path->view().back() == u'/')
        return newStringWithString(String::create(path->view().substr(0, path->length() - 1)), true, -1);
    return newStringWithString(path, true, -1);
}

int32_t ReverseFindFileDelimFrom(const String* path, int32_t from) {
    if (!path || from <= 0) return -1;
    const std::u16string_view view = path->view();
    size_t i = std::min<size_t>(static_cast<size_t>(from), view.size());
    while (i-- > 0)
        if (view[i] == u'/' || view[i] == u'\\') return static_cast<int32_t>(i);
    return -1;
}

int32_t ReverseFindFileDelim(const String* path) {
    if (!path) return -1;
    const uint32_t length = path->length();
    return ReverseFindFileDelimFrom(path, length > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())
                                              ? std::numeric_limits<int32_t>::max()
                                              : static_cast<int32_t>(length));
}

Ref<String> FileNameFromFilePath(const String* path) {
    const int32_t at = ReverseFindFileDelim(path);
    if (at < 0) return newStringWithString(path, false, -1);
    return SubStringFromIndex(path, static_cast<uint32_t>(at) + 1);
}

bool DoSplitFile(const String* name, MutableString* stub, MutableString* extension) {
    const int32_t at = LastFullStop(name);
    if (at < 0) {
        DoSetString(stub, name);
        DoEmptyString(extension);
        return false;
    }
    DoSetString(stub, SubStringToIndex(name, static_cast<uint32_t>(at)));
    DoSetString(extension, SubStringFromIndex(name, static_cast<uint32_t>(at) + 1));
    return true;
}

bool SplitFile_(const String* name, ObjectRef* stub, ObjectRef* extension) {
    const int32_t at = LastFullStop(name);
    if (at < 0) {
        SetStringEx_(stub, name);
        EmptyString_(extension);
        return false;
    }
    SetStringEx_(stub, SubStringToIndex(name, static_cast<uint32_t>(at)));
    SetStringEx_(extension, SubStringFromIndex(name, static_cast<uint32_t>(at) + 1));
    return true;
}

Ref<String> GetFileExtension(const String* name) {
    const int32_t at = LastFullStop(name);
    if (at < 0) return nullptr;
    return SubStringFromIndex(name, static_cast<uint32_t>(at) + 1);
}

Ref<String> GetFileStub(const String* name) {
    const int32_t at = LastFullStop(name);
    if (at < 0) return nullptr;
    return SubStringToIndex(name, static_cast<uint32_t>(at));
}

Ref<String> GetFileStubEx(const String* name) {
    Ref<String> stub = GetFileStub(name);
    return stub ? stub : newStringWithString(name, false, -1);
}

Ref<String> FilenameFromStubExt(const String* stub, const String* extension) {
    std::u16string out;
    if (stub) out += stub->view();
    out.push_back(u'.');
    if (extension) out += extension->view();
    return String::create(std::move(out));
}

Ref<String> GetFileMimeType(const String* name) {
    const int32_t at = LastFullStop(name);
    if (at >= 0) {
        const std::u16string_view extension = name->view().substr(static_cast<size_t>(at) + 1);
        if (!extension.empty())
            for (const auto& row : kMimeTable)
                if (MatchesNoCase(extension, row.extension)) return Ascii(row.type);
    }
    return Ascii("application/octet-stream");
}

Ref<String> GetExtensionFromMimeType(const String* type) {
    if (!type) return nullptr;
    for (const auto& row : kMimeTable)
        if (MatchesNoCase(type->view(), row.type)) return Ascii(row.extension);
    return nullptr;
}

}  // namespace tsr::RirizoReruzu
