#pragma once
// The free functions the application's screens share: device and system tests, folders and
// temporary files, names and list labels, size texts, small geometry, image scaling and
// re-orientation, storage-service names, the shipped documents' pages and the assertion report.
#include <cstdint>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/String.h"
#include "platform/graphics/DrawingImage.h"
#include "platform/graphics/DrawingTypes.h"

namespace tsr {

class UIButton;
class UIColor;
class UIImage;
class UITableViewCell;
class UIViewController;

// The device and its system, each computed on first use and kept: the device's idiom (a host sets
// it before the first screen), and the system version's major and minor numbers.
bool IsIPhone();
bool IsIPad();
bool IsIOS4OrLater();
bool IsIOS5OrLater();
bool IsIOS7OrLater();
bool IsIOS42OrLater();
// The tests behind the cached ones, for a version text ("7.1", "4.3.1"): the integer value of its
// leading digits, and of the digits after its first dot (0 without one); none counts as 0.
int32_t SystemMajorVersion(const String* version);
int32_t SystemMinorVersion(const String* version);
bool IsSystemVersion42OrLater(const String* version);

// The folder that holds the documents folder (its path without the last component), from the
// platform's documents folder or, without one, its temporary folder; "" for a one-component path.
Ref<String> AppHomeFolder();
// The application's temporary folder, from the shared file manager.
Ref<String> TemporaryFolderPath();
// The shared file manager's documents folder (two entry points).
Ref<String> DocumentsFolderPath();
Ref<String> CurrentDocumentsFolder();
// True when a directory is at the path or was made there (with its parents); false when a file is
// there or the directory could not be made.
bool EnsureDirectoryExists(const String* path);
// A new empty file "tmp" + six random characters + "." + the extension in the temporary folder,
// created exclusively (it did not exist before) and readable by the user only, so that no other
// process can have put a file or link there first; its path, or none when no file could be made.
// An extension holding a slash keeps only what follows the last one.
Ref<String> CreateTemporaryFile(const String* extension);
// The same in a given folder.
Ref<String> CreateTemporaryFileInFolder(const String* folder, const String* extension);
// The path without its last component ("/" for a component right under the root, "" for a
// one-component path); trailing slashes are not components.
Ref<String> ParentFolderPath(const String* path);
// The last component of a path, trailing slashes left out.
std::u16string_view LastPathComponent(std::u16string_view path);
// The folder joined with a name, one slash between them ("" as the folder gives the name alone).
Ref<String> PathByAppendingComponent(const String* folder, std::u16string_view name);
// From the shared file manager's attributes of the item itself; null, or 0, when they cannot be read.
Ref<Date> FileModificationDate(const String* path);
uint64_t FileSizeOfPath(const String* path);
// The name itself when no entry of the list equals it ignoring case; otherwise the first of
// "_1_name", "_2_name", "_3_name" ... that none equals, in the case the name was given.
Ref<String> UniqueNameInList(const Array* names, const String* name);
// "512 bytes", "1.5 KB", "20 MB", "3.2 GB": units step by 1024, one decimal place where the value
// has a fraction, in the current locale's decimal separator; the units come from the string table.
Ref<String> LocalizedFileSizeText(double bytes);

// List numbers of the second and third nesting levels. Alphabetic: 1 a., 26 z., 27 aa. up to 702
// zz.; a number above 702 or below 1 is written in decimal with the dot. Roman: the last two
// digits in lower-case numerals in parentheses ("(iv)", "(xcix)", 111 "(xi)"), "0" below 1; a
// number of 100 or more whose tens digit is 0 (100 to 109, 200 to 209 ...) has no numeral there
// and is written in decimal with the dot.
Ref<String> AlphabeticListLabel(int32_t number);
Ref<String> RomanListLabel(int32_t number);

// Month and day names (months 1-12 from January, days 1-7 from Sunday), compared as the locale
// compares ignoring case; the indexes are 2147483647 when no name matches.
bool IsMonthName(const String* text);
bool IsShortMonthName(const String* text);
bool IsDayName(const String* text);
bool IsShortDayName(const String* text);
int32_t MonthIndexFromName(const String* text);
int32_t MonthIndexFromShortName(const String* text);
int32_t DayIndexFromName(const String* text);
int32_t DayIndexFromShortName(const String* text);

// Small geometry in floats.
Rect MakeIntegralRect(float x, float y, float w, float h);  // each truncated toward zero
Rect RectWithSize(float w, float h);
// PointToPointDistance and DistanceFromPointToSegment are the foundation's (DrawingFunctions.h).
// Takes 2π off while the angle is 2π or more; an angle below 0 is left as it is.
float NormalizeAngle(double angle);

// The image drawn upright into a new image at most the width wide, the height in proportion (an
// image no wider is drawn at its size); its own orientation is not applied. None for no image, a
// width below 1, or a result past the drawing layer's size caps.
Ref<graphics::Image> ScaleImageToWidth(const graphics::Image* image, int32_t maximumWidth);
// The platform's image orientations: 0 up, 1 down, 2 left, 3 right, 4-7 the same mirrored. The
// transform that draws a bitmap of that orientation upright, and the upright size; identity for
// any other value.
struct ImageOrientationPlacement {
    graphics::Transform transform;
    Size size;
};
ImageOrientationPlacement ImageOrientationTransform(const graphics::Image* image, int32_t orientation);
// A new upright image of a bitmap in that orientation; the image itself when it is up already (0)
// or the orientation is outside 0-7 (nothing to turn); none for no image.
Ref<graphics::Image> RotateImageToOrientation(const graphics::Image* image, int32_t orientation);
// The platform orientation of an Exif orientation (1-8); 0 (up) for any other value.
int32_t ImageOrientationFromExifOrientation(int32_t exifOrientation);

// The fixed English name of a storage-service type ("WebDAV", "Dropbox" ...); "Local files" for 8
// and any type it does not know.
Ref<String> ServiceDisplayName(int32_t serviceType);

// An alert with the title, the message and the localized "OK" as its only button, no delegate.
void ShowMessageAlert(const String* title, const String* message);

// The device's name up to its first apostrophe ("Anna's tablet" gives "Anna"); the user's full
// name when the name holds none.
Ref<String> DeviceOwnerName();
// The rectangle, its width and height exchanged while the application's status bar is on its side.
Rect RectForStatusBarOrientation(float x, float y, float w, float h);

// The general pasteboard: whether any item holds the type; the first such item's data; or its
// value, decoded as the type says (text as a string, a picture as an image, anything else as data).
bool PasteboardHasType(const String* type);
Ref<Data> PasteboardDataForType(const String* type);
Ref<Object> PasteboardValueForType(const String* type);

// Table cells and buttons. The content width leaves the 18 points of the grouped cell's margins
// from version 5 on; a cell with no content view counts 0.
float TableCellContentWidth(const UITableViewCell* cell);
Ref<String> CellText(const UITableViewCell* cell);
void SetCellText(UITableViewCell* cell, const String* text);
void SetCellTextColor(UITableViewCell* cell, UIColor* color);
void SetDisclosureCellTexts(UITableViewCell* cell, const String* text, const String* detailText);
void SetBoldButtonTitleFont(UIButton* button);
void SetButtonImage(UIButton* button, UIImage* image);

// The list itself: the callers that pass their lists through it read them on one thread.
const Array* ThreadSafeArray(const Array* list);

// Logs "Assert failed in <file name>:<line>, '<condition>', <operation>, <full path>" and returns:
// the caller carries on.
void ReportAssertFailure(const char* condition, const char* path, int32_t line, const char* operation);

// A key of the application's string table: its text, or the key itself without an entry.
Ref<String> LocalizedTextForKey(const char16_t* key);

}  // namespace tsr
