// The shared functions that reach into the platform's objects: the device's owner, the status
// bar's orientation, the general pasteboard, and table cells and buttons.
#include <pwd.h>
#include <unistd.h>

#include "Classes/UI/UIFoundationFunctions.h"
#include "platform/services/UIPasteboard.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

namespace {

// The user's full name as the account database holds it (the first field of its comment), or the
// login name when that is empty; an empty text when the process's user has no entry.
Ref<String> fullUserName() {
    // getpwuid hands back a record in storage that a later call may overwrite, so the fields are
    // copied into a std::string at once instead of being kept by pointer.
    const struct passwd* entry = getpwuid(getuid());
    if (!entry) return String::literal(u"");
    std::string gecos = entry->pw_gecos ? entry->pw_gecos : "";
    // Keeps what stands before the first comma: "Guest User,Room 4" is cut at index 10 to "Guest
    // User".
    if (const size_t comma = gecos.find(','); comma != std::string::npos) gecos.resize(comma);
    // Tested after the cut, so a comment such as ",Room 4", which has nothing before its comma,
    // also falls back to the login name.
    if (gecos.empty() && entry->pw_name) gecos = entry->pw_name;
    return String::fromUTF8(gecos);
}

// Exact comparison with a fixed list: a type missing here reaches PasteboardValueForType's callers
// as raw data.
bool isTextType(std::u16string_view type) {
    return type == kUTTypeUTF8PlainText || type == u"public.text" || type == u"public.plain-text" ||
           type == u"public.utf16-plain-text";
}

bool isPictureType(std::u16string_view type) {
    return type == kUTTypePNG || type == u"public.jpeg" || type == u"com.compuserve.gif" || type == u"public.tiff";
}

}  // namespace

// Takes the owner from a device name of the form "Guest's iPad", which gives "Guest". A name
// without an apostrophe, or no name at all, leads to the account's full name instead.
Ref<String> DeviceOwnerName() {
    const String* name = UIDevice::currentDevice()->name();
    const std::u16string_view text = name ? name->view() : std::u16string_view();
    const size_t apostrophe = text.find(u'\'');
    if (apostrophe == std::u16string_view::npos) return fullUserName();
    return String::create(text.substr(0, apostrophe));
}

Rect RectForStatusBarOrientation(float x, float y, float w, float h) {
    const UIWindow* window = UIApplication::sharedApplication()->keyWindow();
    // Only the size is swapped, the origin stays: (0, 20, 320, 480) becomes (0, 20, 480, 320) in
    // landscape. Without a key window the sides stay as given.
    if (window && UIInterfaceOrientationIsLandscape(window->interfaceOrientation())) return {{x, y}, {h, w}};
    return {{x, y}, {w, h}};
}

bool PasteboardHasType(const String* type) {
    return type && UIPasteboard::generalPasteboard()->containsPasteboardTypes({type->u16()});
}

Ref<Data> PasteboardDataForType(const String* type) {
    return type ? UIPasteboard::generalPasteboard()->dataForPasteboardType(type->view()) : nullptr;
}

// Turns the pasteboard's bytes into the object that suits the type: a String for text, a UIImage
// for pictures, otherwise the Data itself. Bytes that cannot be made into the expected object give
// null, not the raw data.
Ref<Object> PasteboardValueForType(const String* type) {
    Ref<Data> data = PasteboardDataForType(type);
    if (!data) return nullptr;
    // The type is not null here: PasteboardDataForType returns null for a null type, and that has
    // already left above.
    if (isTextType(type->view())) {
        // The length is passed along because pasteboard bytes need not end in a zero.
        Ref<String> text =
            String::fromUTF8(std::string_view(reinterpret_cast<const char*>(data->bytes()), data->length()));
        return text ? Ref<Object>(text) : nullptr;
    }
    if (isPictureType(type->view())) {
        Ref<UIImage> image = UIImage::imageWithData(data.get());
        return image ? Ref<Object>(image) : nullptr;
    }
    return Ref<Object>(data);
}

float TableCellContentWidth(const UITableViewCell* cell) {
    const UIView* content = cell ? cell->contentView() : nullptr;
    const float width = content ? float(content->frame().size.width) : 0;
    // From iOS 5 on, 18 is taken off: a content width of 320 is reported as 302.
    return IsIOS5OrLater() ? width - 18 : width;
}

Ref<String> CellText(const UITableViewCell* cell) {
    return cell && cell->textLabel() ? Ref<String>(cell->textLabel()->text()) : nullptr;
}

void SetCellText(UITableViewCell* cell, const String* text) {
    // A null text is handed on as null, which is distinct from leaving the label as it was.
    if (cell && cell->textLabel()) cell->textLabel()->setText(text ? String::create(text->view()) : nullptr);
}

void SetCellTextColor(UITableViewCell* cell, UIColor* color) {
    if (cell && cell->textLabel()) cell->textLabel()->setTextColor(Ref<UIColor>(color));
}

void SetDisclosureCellTexts(UITableViewCell* cell, const String* text, const String* detailText) {
    if (!cell) return;
    cell->setAccessoryType(UITableViewCell::AccessoryDisclosureIndicator);
    SetCellText(cell, text);
    // Checked apart from the main label, so a cell with no detail label still gets its arrow and
    // its main text.
    if (cell->detailTextLabel())
        cell->detailTextLabel()->setText(detailText ? String::create(detailText->view()) : nullptr);
}

void SetBoldButtonTitleFont(UIButton* button) {
    if (button && button->titleLabel()) button->titleLabel()->setFont(UIBoldSystemFont(12));
}

void SetButtonImage(UIButton* button, UIImage* image) {
    if (button) button->setImage(Ref<UIImage>(image), UIControlStateNormal);
}

}  // namespace tsr
