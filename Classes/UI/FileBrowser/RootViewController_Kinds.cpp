// What kind of file a list entry is, by its name's extension.
#include <array>

#include "Classes/BuildConfiguration.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "platform/foundation/TextServices.h"

namespace tsr {

namespace {

std::u16string_view kindExtensionOf(const String* filename) {
    if (!filename) return {};
    const std::u16string_view last = LastPathComponent(filename->view());
    const size_t dot = last.rfind(u'.');
    return dot == std::u16string_view::npos ? std::u16string_view() : last.substr(dot + 1);
}

// The first entry the extension matches (ignoring case as the locale does); an empty extension
// matches none.
template <size_t N>
int kindIndexOf(std::u16string_view extension, const std::array<std::u16string_view, N>& list) {
    if (extension.empty()) return -1;
    for (size_t i = 0; i < N; ++i)
        if (text::LocalizedCaseInsensitiveCompare(extension, list[i]) == 0) return static_cast<int>(i);
    return -1;
}

template <size_t N>
bool kindIn(std::u16string_view extension, const std::array<std::u16string_view, N>& list) {
    return kindIndexOf(extension, list) >= 0;
}

Ref<String> kindText(const char16_t* key) { return LocalizedText(String::literal(key).get()); }

Ref<String> replacedPlaceholder(const String* text, std::u16string_view replacement) {
    std::u16string result = text ? text->u16() : std::u16string();
    const size_t at = result.find(u"{0}");
    if (at != std::u16string::npos) result.replace(at, 3, replacement);
    return String::create(std::move(result));
}

Ref<String> wordProcessingDescription(const char16_t* suffix) {
    Ref<String> text = kindText(u"X_DOCUMENT");
    if (text->view() == u"X_DOCUMENT") text = kindText(u"Word document");
    else text = replacedPlaceholder(text.get(), u"Word");
    if (text->length() == 0) return nullptr;
    return String::create(text->u16() + suffix);
}

Ref<String> genericDescription(std::u16string_view extension) {
    std::u16string upper;
    for (char16_t c : extension) upper += (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
    Ref<String> text = replacedPlaceholder(kindText(u"X_FILE").get(), upper);
    return text->length() == 0 ? nullptr : text;
}

}  // namespace

// The kinds an editor opens; a directory named so is a document bundle, not a folder.
constexpr std::array<std::u16string_view, 10> kEditableKinds = {u"xls", u"xlsx", u"xml", u"csv", u"workbook",
                                                                u"doc", u"docx", u"txt", u"ppt", u"pptx"};

bool IsEditableDocumentPath(const String* path) { return kindIn(kindExtensionOf(path), kEditableKinds); }

bool RootViewController::IsDocumentExtension(std::u16string_view extension) {
    return kindIn(extension, kEditableKinds);
}

Ref<String> RootViewController::descriptionOfFileType(const String* filename) {
    const std::u16string_view extension = kindExtensionOf(filename);
    // The tests' order, and each one's key; the two word-processing entries are built.
    // clang-format off
    static constexpr std::array<std::u16string_view, 37> kOrder = {
        u"xls", u"xlsx", u"xml", u"csv", u"workbook", u"doc", u"docx", u"jpg", u"gif", u"bmp", u"png", u"tiff",
        u"webarchive", u"rtf", u"rtfd", u"pages", u"numbers", u"key", u"ppt", u"pptx", u"pdf", u"zip", u"txt",
        u"sql", u"h", u"c", u"cpp", u"m", u"dat", u"htm", u"html", u"mht", u"mov", u"mp4", u"m4v", u"3pg", u"mp3"};
    static constexpr std::array<const char16_t*, 37> kKeys = {
        u"Excel document", u"Excel document", u"XML_FILE", u"CSV Spreadsheet", u"Workbook file", nullptr, nullptr,
        u"JPEG image document", u"GIF image document", u"BMP image document", u"Portable Network Graphic",
        u"TIFF image document", u"Safari Web Archive", u"RTF_FILE", u"RTF_FILE", u"iWork Pages Document",
        u"iWork Numbers Document", u"iWork Keynote Document", u"PowerPoint document", u"PowerPoint document",
        u"PDF_DOCUMENT", u"Archive", u"TXT_FILE", u"SQL file", u"H_SRC_FILE", u"C_SRC_FILE", u"CPP_SRC_FILE",
        u"OBJ_C_SRC_FILE", u"DAT file", u"Web Page document", u"Web Page document", u"Web Page document",
        u"VIDEO_FILE", u"VIDEO_FILE", u"VIDEO_FILE", u"VIDEO_FILE", u"AUDIO_FILE"};
    // clang-format on
    const int index = kindIndexOf(extension, kOrder);
    if (index == 5) return wordProcessingDescription(u" (DOC)");
    if (index == 6) return wordProcessingDescription(u" (DOCX)");
    if (index >= 0) return kindText(kKeys[static_cast<size_t>(index)]);
    return genericDescription(extension);
}

Ref<String> RootViewController::imageFromFilename(const String* filename) {
    // clang-format off
    static constexpr std::array<std::u16string_view, 35> kOrder = {
        u"doc", u"docx", u"jpg", u"gif", u"bmp", u"png", u"tiff", u"pages", u"ppt", u"pptx", u"rtf", u"rtfd", u"pdf",
        u"txt", u"sql", u"h", u"c", u"cpp", u"m", u"dat", u"csv", u"xml", u"xls", u"xlsx", u"zip", u"7z", u"tar",
        u"htm", u"html", u"mht", u"mov", u"mp4", u"mpv", u"m4v", u"3pg"};
    static constexpr std::array<const char16_t*, 35> kImages = {
        u"image_doc.png", u"image_docx.png", u"image_jpg.png", u"image_gif.png", u"image_bmp.png", u"image_png.png",
        u"image_jpg.png", u"image_pages.png", u"image_ppt.png", u"image_pptx.png", u"image_rtf.png",
        u"image_rtf.png", u"image_pdf.png", u"image_text.png", u"document.png", u"document.png", u"document.png",
        u"document.png", u"document.png", u"document.png", u"image_xls.png", u"image_xml.png", u"image_xls.png",
        u"image_xlsx.png", u"image_zip.png", u"image_zip.png", u"image_zip.png", u"image_htm.png", u"image_htm.png",
        u"image_htm.png", u"image_movie.png", u"image_movie.png", u"image_movie.png", u"image_movie.png",
        u"image_movie.png"};
    // clang-format on
    const int index = kindIndexOf(kindExtensionOf(filename), kOrder);
    return String::literal(index >= 0 ? kImages[static_cast<size_t>(index)] : u"document.png");
}

bool RootViewController::canOpenDocumentTypeForEditing(const ZozuraVerazEzazed* item) {
    if (!item) return false;
    if (item->isDataRef()) return ZozuraVerazEzazed::fileTypeFromDataType(item->dataType()) != -1;
    return IsEditableDocumentPath(item->filename());
}

bool RootViewController::canOpenDocumentTypeForViewing(const ZozuraVerazEzazed* item) {
    if (!item) return false;
    if (item->isDataRef()) return ZozuraVerazEzazed::fileTypeFromDataType(item->dataType()) != -1;
    if (!FileViewerEnabled()) return false;
    // clang-format off
    static constexpr std::array<std::u16string_view, 36> kViewable = {
        u"doc", u"docx", u"jpg", u"gif", u"bmp", u"png", u"tiff", u"webarchive", u"pages", u"ppt", u"pptx", u"pdf",
        u"txt", u"sql", u"h", u"c", u"cpp", u"m", u"dat", u"csv", u"xls", u"xlsx", u"xml", u"htm", u"html", u"rtf",
        u"rtfd", u"zip", u"key", u"numbers", u"mht", u"mov", u"mp4", u"mpv", u"m4v", u"3pg"};
    // clang-format on
    return kindIn(kindExtensionOf(item->filename()), kViewable);
}

bool RootViewController::isMovieFile(const String* path) {
    static constexpr std::array<std::u16string_view, 5> kMovies = {u"mp4", u"mov", u"m4v", u"mpv", u"3pg"};
    return kindIn(kindExtensionOf(path), kMovies);
}

}  // namespace tsr
