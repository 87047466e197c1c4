#include "Classes/UI/UIFoundationFunctions.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_set>

#include "Classes/OfficeFileManager.h"
#include "Classes/UI/Tinting.h"
#include "engine/foundation/RirizoReruzu_DateText.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/TextServices.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIKit.h"
#include "platform/ui/UIViewController.h"

namespace tsr {

namespace {

// The integer value of the leading digits of the text from the index (0 without any), as the
// platform's integer value of a text reads it; held below the integer's range.
int32_t leadingVersionNumber(std::u16string_view text, size_t from) {
    int64_t value = 0;
    for (size_t i = from; i < text.size() && text[i] >= u'0' && text[i] <= u'9' && value < INT32_MAX / 10; ++i)
        value = value * 10 + (text[i] - u'0');
    return int32_t(value);
}

String* currentSystemVersion() { return UIDevice::currentDevice()->systemVersion(); }

struct CachedSystemFacts {
    int32_t major;
    bool from42;
};

const CachedSystemFacts& systemFacts() {
    static const CachedSystemFacts facts = [] {
        String* version = currentSystemVersion();
        return CachedSystemFacts{SystemMajorVersion(version), IsSystemVersion42OrLater(version)};
    }();
    return facts;
}

}  // namespace

// Asked of the device each time: a host may change the idiom while the process runs (a browser tab
// narrowed to a phone's width), and the screens built after that must follow it.
bool IsIPhone() { return UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiom::Phone; }
bool IsIPad() { return !IsIPhone(); }
bool IsIOS4OrLater() { return systemFacts().major > 3; }
bool IsIOS5OrLater() { return systemFacts().major > 4; }
bool IsIOS7OrLater() { return systemFacts().major > 6; }
bool IsIOS42OrLater() { return systemFacts().from42; }

int32_t SystemMajorVersion(const String* version) { return version ? leadingVersionNumber(version->view(), 0) : 0; }

int32_t SystemMinorVersion(const String* version) {
    if (!version) return 0;
    const std::u16string_view text = version->view();
    const size_t dot = text.find(u'.');
    if (dot == std::u16string_view::npos || dot == 0 || dot >= text.size()) return 0;
    return leadingVersionNumber(text, dot + 1);
}

bool IsSystemVersion42OrLater(const String* version) {
    const int32_t major = SystemMajorVersion(version);
    return major >= 5 || (major == 4 && SystemMinorVersion(version) >= 2);
}


Ref<String> AppHomeFolder() { return String::fromUTF8(platformstore::documentsFolderParent()); }

Ref<String> TemporaryFolderPath() { return OfficeFileManager::defaultManager()->GetTemporaryFolder(); }

Ref<String> DocumentsFolderPath() { return OfficeFileManager::defaultManager()->GetDocumentsFolder(); }

Ref<String> CurrentDocumentsFolder() { return OfficeFileManager::defaultManager()->GetDocumentsFolder(); }

bool EnsureDirectoryExists(const String* path) {
    if (!path || path->length() == 0) return false;
    OfficeFileManager* manager = OfficeFileManager::defaultManager();
    bool isDirectory = false;
    if (manager->fileExistsAtPathIsDirectory(path, &isDirectory)) return isDirectory;
    return manager->createDirectoryAtPathAttributes(path, nullptr);
}

Ref<String> CreateTemporaryFileInFolder(const String* folder, const String* extension) {
    std::u16string_view suffix = extension ? extension->view() : std::u16string_view();
    const size_t slash = suffix.rfind(u'/');
    if (slash != std::u16string_view::npos) suffix.remove_prefix(slash + 1);
    std::u16string name = u"tmpXXXXXX";
    if (!suffix.empty()) name += u"." + std::u16string(suffix);
    std::string path = PathByAppendingComponent(folder, name)->toUTF8();
    const int suffixLength = suffix.empty() ? 0 : int(String::create(u"." + std::u16string(suffix))->toUTF8().size());
    // mkstemps opens with O_CREAT | O_EXCL and mode 0600, trying random names until one is new.
    const int descriptor = ::mkstemps(path.data(), suffixLength);
    if (descriptor < 0) {
        Log("CreateTemporaryFile: no file could be made in %s (%s)", folder ? folder->toUTF8().c_str() : "",
            std::strerror(errno));
        return nullptr;
    }
    ::close(descriptor);
    return String::fromUTF8(path);
}

Ref<String> CreateTemporaryFile(const String* extension) {
    Ref<String> folder = TemporaryFolderPath();
    EnsureDirectoryExists(folder.get());
    return CreateTemporaryFileInFolder(folder.get(), extension);
}

Ref<String> ParentFolderPath(const String* path) {
    if (!path) return String::create(std::u16string_view());
    std::u16string_view text = path->view();
    while (text.size() > 1 && text.back() == u'/') text.remove_suffix(1);
    const size_t slash = text.rfind(u'/');
    if (slash == std::u16string_view::npos) return String::create(std::u16string_view());
    return String::create(slash == 0 ? std::u16string_view(u"/") : text.substr(0, slash));
}

std::u16string_view LastPathComponent(std::u16string_view path) {
    while (path.size() > 1 && path.back() == u'/') path.remove_suffix(1);
    const size_t slash = path.rfind(u'/');
    return slash == std::u16string_view::npos || path.size() == 1 ? path : path.substr(slash + 1);
}

Ref<String> PathByAppendingComponent(const String* folder, std::u16string_view name) {
    std::u16string joined(folder ? folder->view() : std::u16string_view());
    if (!joined.empty() && joined.back() != u'/') joined += u'/';
    return String::create(joined + std::u16string(name));
}

Ref<Date> FileModificationDate(const String* path) {
    const Ref<Dictionary> attributes =
        OfficeFileManager::defaultManager()->fileAttributesAtPathTraverseLink(path, true);
    if (!attributes) return nullptr;
    return Ref<Date>(
        cast<Date>(attributes->objectForKey(String::literal(platformstore::kFileModificationDateKey).get())));
}

uint64_t FileSizeOfPath(const String* path) {
    const Ref<Dictionary> attributes =
        OfficeFileManager::defaultManager()->fileAttributesAtPathTraverseLink(path, true);
    if (!attributes) return 0;
    const auto* size = cast<Number>(attributes->objectForKey(String::literal(platformstore::kFileSizeKey).get()));
    return size ? static_cast<uint64_t>(size->longLongValue()) : 0;
}

namespace {

// A name with each unit folded as EqualIgnoringCase folds it: equal keys for names it finds equal.
std::u16string uniqueNameKey(std::u16string_view name) {
    std::u16string key(name);
    for (char16_t& unit : key) unit = text::FoldCase(unit);
    return key;
}

Ref<String> uiLocalized(const char16_t* key) { return RirizoReruzu::LocalizeString(String::literal(key).get(), 0); }

}  // namespace

Ref<String> UniqueNameInList(const Array* names, const String* name) {
    const std::u16string given = name ? std::u16string(name->view()) : std::u16string();
    // The listing folded once into a set, so that each candidate costs a look-up rather than a
    // pass over the whole list: restoring into a folder of many numbered copies stays linear.
    std::unordered_set<std::u16string> listed;
    if (names)
        for (const Ref<Object>& object : names->objects())
            if (const auto* entry = cast<String>(object.get())) listed.insert(uniqueNameKey(entry->view()));
    if (!listed.count(uniqueNameKey(given))) return String::create(given);
    // A list holds finitely many names, so a free number comes within one more than it holds.
    const int64_t last = int64_t(names->count()) + 1;
    const std::u16string foldedGiven = uniqueNameKey(given);
    std::u16string candidate;
    for (int64_t number = 1; number <= last; ++number) {
        char prefix[24];
        std::snprintf(prefix, sizeof prefix, "_%lld_", static_cast<long long>(number));
        const std::u16string numbered = String::fromUTF8(prefix)->u16();
        if (!listed.count(numbered + foldedGiven)) {
            candidate = numbered + given;
            break;
        }
    }
    return String::create(candidate);
}

Ref<String> LocalizedFileSizeText(double bytes) {
    static const char16_t* const kUnits[] = {u"bytes", u"KB", u"MB", u"GB"};
    const double size = std::isfinite(bytes) && bytes > 0 ? bytes : 0;
    size_t unit = 0;
    while (unit + 1 < std::size(kUnits) && size >= std::ldexp(1.0, 10 * int(unit + 1))) ++unit;
    const double scale = std::ldexp(1.0, 10 * int(unit));
    // One decimal below 100 of the unit, none from there; rounded half away from zero. The size
    // over a power of two is exact in binary, so its tenths round as decimal arithmetic rounds them.
    const bool decimal = unit > 0 && size < 100 * scale;
    const double tenths = std::round(size * (decimal ? 10 : 1) / scale);
    char number[64];
    if (!decimal || std::fmod(tenths, 10) == 0)
        std::snprintf(number, sizeof number, "%.0f", decimal ? tenths / 10 : tenths);
    else std::snprintf(number, sizeof number, "%.0f.%d", std::floor(tenths / 10), int(std::fmod(tenths, 10)));
    std::u16string text = String::fromUTF8(number)->u16();
    for (char16_t& c : text)
        if (c == u'.') c = text::DecimalSeparator();
    return String::create(text + u" " + uiLocalized(kUnits[unit])->u16());
}

namespace {

Ref<String> decimalListLabel(int32_t number) {
    char text[24];
    std::snprintf(text, sizeof text, "%d.", number);
    return String::fromUTF8(text);
}

}  // namespace

Ref<String> AlphabeticListLabel(int32_t number) {
    if (number < 1 || number > 702) return decimalListLabel(number);
    std::u16string label;
    if (number > 26) label += char16_t(u'a' + (number - 1) / 26 - 1);
    label += char16_t(u'a' + (number - 1) % 26);
    return String::create(label + u".");
}

Ref<String> RomanListLabel(int32_t number) {
    if (number < 1) return String::literal(u"0");
    static const char16_t* const kUnits[] = {u"i", u"ii", u"iii", u"iv", u"v", u"vi", u"vii", u"viii", u"ix", u"x"};
    static const char16_t* const kTens[] = {u"x", u"xx", u"xxx", u"xl", u"l", u"lx", u"lxx", u"lxxx", u"xc", u"c"};
    const int32_t tens = (number % 100) / 10, units = number % 10;
    std::u16string numeral;
    if (number < 10) numeral = kUnits[units - 1];
    else if (tens == 0) return decimalListLabel(number);  // 100-109, 200-209 ...: no numeral
    else if (units == 0) numeral = kTens[tens - 1];
    else numeral = std::u16string(kTens[tens - 1]) + kUnits[units - 1];
    return String::create(u"(" + numeral + u")");
}

namespace {

constexpr int32_t kNameNotFound = 2147483647;

int32_t firstMatchingName(const String* text, int32_t count, Ref<String> (*name)(int32_t)) {
    if (!text) return kNameNotFound;
    for (int32_t i = 1; i <= count; ++i) {
        Ref<String> candidate = name(i);
        if (candidate && text::LocalizedCaseInsensitiveEqual(text->view(), candidate->view())) return i;
    }
    return kNameNotFound;
}

}  // namespace

int32_t MonthIndexFromName(const String* text) { return firstMatchingName(text, 12, RirizoReruzu::GetMonthName); }
int32_t MonthIndexFromShortName(const String* text) {
    return firstMatchingName(text, 12, RirizoReruzu::GetShortMonthName);
}
int32_t DayIndexFromName(const String* text) { return firstMatchingName(text, 7, RirizoReruzu::GetDayName); }
int32_t DayIndexFromShortName(const String* text) { return firstMatchingName(text, 7, RirizoReruzu::GetShortDayName); }
bool IsMonthName(const String* text) { return MonthIndexFromName(text) != kNameNotFound; }
bool IsShortMonthName(const String* text) { return MonthIndexFromShortName(text) != kNameNotFound; }
bool IsDayName(const String* text) { return DayIndexFromName(text) != kNameNotFound; }
bool IsShortDayName(const String* text) { return DayIndexFromShortName(text) != kNameNotFound; }

Rect MakeIntegralRect(float x, float y, float w, float h) {
    return {{std::trunc(x), std::trunc(y)}, {std::trunc(w), std::trunc(h)}};
}


Rect RectWithSize(float w, float h) { return {{0, 0}, {w, h}}; }

float NormalizeAngle(double angle) {
    constexpr double kTwoPi = 6.283185307179586;
    // Subtracted as the platform does; a huge angle (or infinity) would take forever so, and is
    // reduced by the remainder instead.
    if (!std::isfinite(angle)) return float(angle);
    if (angle >= 64 * kTwoPi) angle = std::fmod(angle, kTwoPi);
    while (angle >= kTwoPi) angle -= kTwoPi;
    return float(angle);
}

Ref<graphics::Image> ScaleImageToWidth(const graphics::Image* image, int32_t maximumWidth) {
    if (!image || maximumWidth < 1) return nullptr;
    const double width = image->width(), height = image->height();
    const double outWidth = width > maximumWidth ? double(maximumWidth) : width;
    const double outHeight = width > maximumWidth ? maximumWidth / (width / height) : height;
    if (!std::isfinite(outHeight) || outWidth > graphics::kMaximumImageSide ||
        outHeight > graphics::kMaximumImageSide || outHeight < 1)
        return nullptr;
    if (!graphics::BeginImageContextWithOptions({float(outWidth), float(outHeight)}, false, 1)) return nullptr;
    graphics::Context* context = graphics::GetCurrentContext();
    const double factor = float(outWidth) / width;
    context->scaleCTM(factor, -factor);
    context->translateCTM(0, -height);
    context->drawImage({{0, 0}, {float(width), float(height)}}, *image);
    Ref<graphics::Image> scaled = graphics::GetImageFromCurrentImageContext();
    graphics::EndImageContext();
    return scaled;
}

ImageOrientationPlacement ImageOrientationTransform(const graphics::Image* image, int32_t orientation) {
    using graphics::Transform;
    const double w = image ? image->width() : 0, h = image ? image->height() : 0;
    const Size upright{float(w), float(h)}, turned{float(h), float(w)};
    // Each as the platform builds it: the operations in the order written, the last applied first.
    switch (orientation) {
        case 1: return {Transform::rotation(M_PI).concat(Transform::translation(w, h)), upright};
        case 2: return {Transform::rotation(3 * M_PI / 2).concat(Transform::translation(0, w)), turned};
        case 3: return {Transform::rotation(M_PI / 2).concat(Transform::translation(h, 0)), turned};
        case 4: return {Transform::scaling(-1, 1).concat(Transform::translation(w, 0)), upright};
        case 5: return {Transform::scaling(1, -1).concat(Transform::translation(0, h)), upright};
        // The mirrored sideways ones are a transpose and a transverse: the first row becomes the
        // left column (top to bottom), or the right column (bottom to top). Written out, as the
        // drawing's flip (y to H - y) leaves them; a rotation and a mirror built as for the others
        // put the picture off by W - H and turned the wrong way.
        case 6: return {Transform{0, -1, -1, 0, h, h}, turned};
        case 7: return {Transform{0, 1, 1, 0, 0, h - w}, turned};
        default: return {Transform{}, upright};
    }
}

Ref<graphics::Image> RotateImageToOrientation(const graphics::Image* image, int32_t orientation) {
    if (!image) return nullptr;
    // Up (or no orientation at all): already upright, and images do not change, so the image
    // itself serves where a copy drawn upright would show the same pixels.
    if (orientation <= 0 || orientation > 7) return Ref<graphics::Image>(const_cast<graphics::Image*>(image));
    // The transforms of ImageOrientationTransform are quarter turns and mirrors that put each pixel
    // on a pixel, so the upright image is the same pixels moved: each is copied to where drawing it
    // through those transforms (sampling the nearest) would put it, at a fraction of the cost of
    // drawing a photo through the context.
    const uint32_t w = image->width(), h = image->height();
    const bool turned = orientation == 2 || orientation == 3 || orientation == 6 || orientation == 7;
    const uint32_t outWidth = turned ? h : w, outHeight = turned ? w : h;
    const uint32_t pixel = graphics::Image::BytesPerPixel(image->format());
    const uint32_t outStride = outWidth * pixel;
    std::vector<uint8_t> bytes(size_t(outStride) * outHeight);
    // The source pixel (u, v) that lands at (x, y) is linear in x and y: u = u0 + ux x + uy y and
    // v = v0 + vx x + vy y, so its offset steps by a fixed amount along a row and down a column.
    int64_t u0 = 0, ux = 1, uy = 0, v0 = 0, vx = 0, vy = 1;
    switch (orientation) {
        case 1: u0 = w - 1, ux = -1, v0 = h - 1, vy = -1; break;  // down: half a turn
        case 2: u0 = w - 1, ux = 0, uy = -1, vx = 1, vy = 0; break;  // left: a quarter turn anticlockwise
        case 3: ux = 0, uy = 1, v0 = h - 1, vx = -1, vy = 0; break;  // right: a quarter turn clockwise
        case 4: u0 = w - 1, ux = -1; break;  // up mirrored
        case 5: v0 = h - 1, vy = -1; break;  // down mirrored
        case 6: ux = 0, uy = 1, vx = 1, vy = 0; break;  // left mirrored: the transpose
        case 7: u0 = w - 1, ux = 0, uy = -1, v0 = h - 1, vx = -1, vy = 0; break;  // right mirrored
        default: break;
    }
    const int64_t stride = image->bytesPerRow();
    const int64_t stepX = ux * pixel + vx * stride, stepY = uy * pixel + vy * stride;
    const uint8_t* origin = image->bytes() + v0 * stride + u0 * pixel;
    // In tiles, so that the turned ones read a few cache lines of many rows rather than one pixel
    // of every row.
    constexpr uint32_t kTile = 64;
    for (uint32_t tileY = 0; tileY < outHeight; tileY += kTile)
        for (uint32_t tileX = 0; tileX < outWidth; tileX += kTile)
            for (uint32_t y = tileY; y < std::min(outHeight, tileY + kTile); ++y) {
                const uint8_t* from = origin + int64_t(y) * stepY + int64_t(tileX) * stepX;
                uint8_t* out = bytes.data() + size_t(y) * outStride + size_t(tileX) * pixel;
                const uint32_t end = std::min(outWidth, tileX + kTile);
                if (pixel == 4) {
                    for (uint32_t x = tileX; x < end; ++x, from += stepX, out += 4) std::memcpy(out, from, 4);
                } else {
                    for (uint32_t x = tileX; x < end; ++x, from += stepX, out += pixel) std::memcpy(out, from, pixel);
                }
            }
    return graphics::Image::create(outWidth, outHeight, image->format(), outStride, bytes.data(), bytes.size());
}

int32_t ImageOrientationFromExifOrientation(int32_t exifOrientation) {
    // Exif 1-8 in order: up, up mirrored, down, down mirrored, left mirrored, right, right
    // mirrored, left.
    static const int32_t kPlatformOrientations[] = {0, 4, 1, 5, 6, 3, 7, 2};
    return exifOrientation >= 1 && exifOrientation <= 8 ? kPlatformOrientations[exifOrientation - 1] : 0;
}

Ref<String> ServiceDisplayName(int32_t serviceType) {
    // clang-format off
    static const char16_t* const kNames[] = {
        u"WebDAV", u"Google Drive", u"MobileMe", u"Box", u"Dropbox", u"MyDisk", u"MyDrive", u"iCloud",
        u"Local files", u"Egnyte", u"SkyDrive", u"Soonr", u"Huddle", u"ShareFile", u"Alfresco", u"Storegate",
    };
    // clang-format on
    if (serviceType < 0 || serviceType >= int32_t(std::size(kNames))) return String::literal(u"Local files");
    return String::literal(kNames[serviceType]);
}

void ShowMessageAlert(const String* title, const String* message) {
    Ref<UIAlertView> alert = UIAlertView::alertWithTitle(title ? String::create(title->view()) : nullptr,
                                                         message ? String::create(message->view()) : nullptr, nullptr,
                                                         uiLocalized(u"OK"), nullptr);
    alert->show();
}

const Array* ThreadSafeArray(const Array* list) { return list; }

void ReportAssertFailure(const char* condition, const char* path, int32_t line, const char* operation) {
    const char* safePath = path ? path : "";
    const char* slash = std::strrchr(safePath, '/');
    Log("Assert failed in %s:%d, '%s', %s, %s", slash ? slash + 1 : safePath, line, condition ? condition : "",
        operation ? operation : "", safePath);
}

Ref<String> LocalizedTextForKey(const char16_t* key) {
    if (std::optional<std::u16string_view> text = stringtable::Lookup(key)) return String::create(*text);
    return String::literal(key);
}

}  // namespace tsr
