/*
 * Finds and caches the application's images by name, and holds the non-template half of the view
 * factories: forwarders to navigation items, button lists for alerts and sheets, and small scroll
 * view and controller classes. The image search and its cache key both depend on one shared folder
 * override, so changing that folder also changes which cached pictures are served. The
 * attributed-string edits check their range first and log a refused call instead of making it.
 */
#include "Classes/UI/ViewFactories.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "Classes/UI/UIFoundationFunctions.h"
#include "platform/foundation/ApplicationResources.h"
#include "platform/foundation/Log.h"

namespace tsr {

namespace {

// A function-local static, built on first use, so it is ready even for a caller that runs during
// static initialization.
std::string& applicationImageFolderOverride() {
    static std::string folder;
    return folder;
}

std::vector<std::filesystem::path> applicationImageFolders() {
    // An override replaces the whole list and is used as it stands, without "images" appended.
    // Otherwise a candidate "/app/res" becomes "/app/res/images", in the order the candidates
    // came.
    if (!applicationImageFolderOverride().empty()) return {applicationImageFolderOverride()};
    std::vector<std::filesystem::path> folders;
    for (const std::string& folder : resources::CandidateFolders())
        folders.push_back(std::filesystem::path(folder) / "images");
    return folders;
}

// A name is one file name: nothing that climbs out of the images folder.
bool isPlainImageName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

// A null button leaves the list empty, which clears that side of the bar. Any buttons already on
// that side are replaced, not added to.
void setNavigationItemButtons(tsr::UINavigationItem* item, bool left, Ref<tsr::UIBarButtonItem> button) {
    std::vector<Ref<tsr::UIBarButtonItem>> items;
    if (button) items.push_back(std::move(button));
    if (left) item->setLeftBarButtonItems(std::move(items));
    else item->setRightBarButtonItems(std::move(items));
}

// The navigation toolbar shown only for a controller with toolbar items.
void showToolbarForItems(tsr::UIViewController* controller) {
    if (tsr::UINavigationController* navigation = controller->navigationController())
        navigation->setToolbarHidden(controller->toolbarItems().empty(), false);
}

bool attributedRangeFits(const MutableAttributedString* destination, int32_t location, int32_t length) {
    // In 64 bits so that the sum cannot wrap.
    const int64_t end = int64_t(location) + int64_t(length);
    // A range may end exactly at the string's end: with length 10, {10, 0} fits and can be used to
    // append, while {8, 3} ends at 11 and is refused.
    return location >= 0 && length >= 0 && end <= int64_t(destination->length());
}

// Reads the destination without checking it, so callers must have ruled out null first.
void logBogusAttributedCall(const char* operation, const MutableAttributedString* destination, int32_t location,
                            int32_t length) {
    Log("%s call is bogus. details:\n", operation);
    Log("dst = '%s', len=%d\n", destination->string()->toUTF8().c_str(), int(destination->length()));
    Log("range = '{%d, %d}'\n", int(location), int(length));
}

}  // namespace

Ref<tsr::UIImage> ApplicationBundleImageNamed(const String* name) {
    if (!name) return nullptr;
    std::string file = name->toUTF8();
    if (!isPlainImageName(file)) return nullptr;
    // Anything after a last dot counts as an extension: "back" becomes "back.png", but "back.v2"
    // is looked for as it is.
    if (std::filesystem::path(file).extension().empty()) file += ".png";
    // A screen of two pixels a point takes the picture drawn for it where there is one.
    std::vector<std::string> files;
    if (tsr::UIScreen::mainScreen()->scale() >= 2) {
        const std::filesystem::path plain(file);
        files.push_back(plain.stem().string() + "@2x" + plain.extension().string());
    }
    files.push_back(file);
    // Each picture is read and decoded once a process, as the platform's named images are: the
    // launch alone asked for two of them twice, and the screens ask again as they open. An image is
    // never changed once made, so one serves every caller. Kept by everything the search depends on.
    static std::mutex lock;
    // Allocated and never deleted, so the cache is still usable while other statics are being
    // destroyed at exit.
    static std::map<std::string, Ref<tsr::UIImage>>* found = new std::map<std::string, Ref<tsr::UIImage>>;
    const std::string key = applicationImageFolderOverride() + '\n' + files.front();
    {
        // The lock covers the lookup alone, not the reading and decoding. Two threads may
        // therefore both decode a picture; emplace keeps the first one stored, and later calls get
        // that.
        std::lock_guard<std::mutex> guard(lock);
        auto known = found->find(key);
        if (known != found->end()) return known->second;
    }
    // Folders are the outer loop, so a plain picture in an earlier folder wins over an @2x one in
    // a later folder.
    for (const std::filesystem::path& folder : applicationImageFolders()) {
        for (const std::string& candidate : files) {
            // With an error code, is_regular_file answers false for a path it cannot examine
            // instead of throwing. A file that fails to decode is passed over too, and the search
            // goes on.
            std::error_code error;
            const std::filesystem::path path = folder / candidate;
            if (std::filesystem::is_regular_file(path, error))
                if (Ref<tsr::UIImage> image = UIImage::imageWithContentsOfFile(path.string())) {
                    std::lock_guard<std::mutex> guard(lock);
                    found->emplace(key, image);
                    return image;
                }
        }
    }
    static std::set<std::string>* logged = new std::set<std::string>;
    // Misses are not put in the cache: a picture added later is found by the next call.
    if (logged->insert(file).second) Log("no application image named '%s'", file.c_str());
    resources::NoteMissingPicture(file);
    return nullptr;
}

// The cache is not emptied. Pictures found under an earlier folder stay under that folder's key
// and are served again if it is set back.
void SetApplicationImageFolderForTesting(const std::string& folder) { applicationImageFolderOverride() = folder; }

void ext::UIView::removeAllGestureRecognizers(tsr::UIView* view) {
    // Works on its own copy of the list, since removing recognizers while walking the view's list
    // could upset the iteration. The references also keep each recognizer alive until its turn is
    // over.
    const std::vector<Ref<tsr::UIGestureRecognizer>> recognizers = view->gestureRecognizers();
    for (const Ref<tsr::UIGestureRecognizer>& recognizer : recognizers) view->removeGestureRecognizer(recognizer.get());
}

tsr::UIViewController* ext::UIView::viewController(const tsr::UIView* view) {
    // Starts with the view itself, then climbs through its superviews to the first that has a
    // controller.
    for (const tsr::UIView* v = view; v; v = v->superview())
        if (v->viewController()) return v->viewController();
    return nullptr;
}

tsr::UIBarButtonItem* ext::UIViewController::navigationItemLeftBarButtonItem(tsr::UIViewController* controller) {
    return controller->navigationItem()->leftBarButtonItem();
}
tsr::UIBarButtonItem* ext::UIViewController::navigationItemRightBarButtonItem(tsr::UIViewController* controller) {
    return controller->navigationItem()->rightBarButtonItem();
}
void ext::UIViewController::setNavigationItemLeftBarButtonItem(tsr::UIViewController* controller,
                                                               Ref<tsr::UIBarButtonItem> item) {
    setNavigationItemButtons(controller->navigationItem(), true, std::move(item));
}
void ext::UIViewController::setNavigationItemRightBarButtonItem(tsr::UIViewController* controller,
                                                                Ref<tsr::UIBarButtonItem> item) {
    setNavigationItemButtons(controller->navigationItem(), false, std::move(item));
}
void ext::UIViewController::setNavigationItemLeftBarButtonItemAnimated(tsr::UIViewController* controller,
                                                                       Ref<tsr::UIBarButtonItem> item, bool) {
    setNavigationItemButtons(controller->navigationItem(), true, std::move(item));
}
void ext::UIViewController::setNavigationItemRightBarButtonItemAnimated(tsr::UIViewController* controller,
                                                                        Ref<tsr::UIBarButtonItem> item, bool) {
    setNavigationItemButtons(controller->navigationItem(), false, std::move(item));
}

void ext::UINavigationController::loadAndPushViewController(tsr::UINavigationController* navigation,
                                                            Ref<tsr::UIViewController> controller, bool animated) {
    // The view is there before the push's animation starts: the stack loads it as it pushes, and
    // a push that did not is made good here, silently, as loading it is all a person needs.
    tsr::UIViewController* pushed = controller.get();
    navigation->pushViewControllerAnimated(std::move(controller), animated);
    // Asking for the view is what loads it; the result is not needed. The raw pointer was taken
    // before the move, which gives up the local reference, so this relies on the navigation
    // controller holding the pushed one.
    if (animated) pushed->view();
}

void ext::UIBarButtonItem::setImageNamed(tsr::UIBarButtonItem* item, const String* name) {
    // A name without an image hands the item a null image, so its former picture is not kept on a
    // failed lookup.
    item->setImage(ApplicationBundleImageNamed(name));
}

void ext::UIAlertView::setupAlertArgs(tsr::UIAlertView* alert, ButtonTitles otherButtonTitles) {
    for (const String* title : otherButtonTitles) {
        // The first null ends the list: "Open", null, "Copy" adds just "Open".
        if (!title) break;
        alert->addButtonWithTitle(String::create(title->view()));
    }
}

// sheetWithTitle calls this between creating the sheet and adding the cancel button, and the order
// sets the indices: with a destructive button at 0 and two titles here at 1 and 2, cancel lands at
// 3.
void ext::UIActionSheet::setupSheetArgs(tsr::UIActionSheet* sheet, ButtonTitles otherButtonTitles) {
    for (const String* title : otherButtonTitles) {
        if (!title) break;
        sheet->addButtonWithTitle(String::create(title->view()));
    }
}

// --- small classes -------------------------------------------------------------------------------

FixScrollView::FixScrollView() : FixScrollView(Rect{}) {}

FixScrollView::FixScrollView(const Rect& frame) : UIScrollView(frame) {
    // Being the delegate of both recognizers is what brings their questions to the method below;
    // without it the swipe rule would not be asked for.
    if (panGestureRecognizer()) panGestureRecognizer()->setDelegate(this);
    if (pinchGestureRecognizer()) pinchGestureRecognizer()->setDelegate(this);
}

bool FixScrollView::gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
    tsr::UIGestureRecognizer*, tsr::UIGestureRecognizer* other) {
    // The cast gives null for anything that is not a swipe, so the answer is true for other
    // gestures and false for a swipe.
    return cast<UISwipeGestureRecognizer>(other) == nullptr;
}

void ToolbarViewController::viewWillAppear(bool animated) {
    // The items are read at each appearance, so they must be set before it. Changing them while
    // the screen is showing does not alter the toolbar from here.
    showToolbarForItems(this);
    UIViewController::viewWillAppear(animated);
}

// The same step as in ToolbarViewController, repeated because this class has a different base
// whose own viewWillAppear must run.
void ToolbarTableViewController::viewWillAppear(bool animated) {
    showToolbarForItems(this);
    UITableViewController::viewWillAppear(animated);
}

void AttributedStringReplaceString(MutableAttributedString* destination, int32_t location, int32_t length,
                                   const String* replacement) {
    if (!destination) return;
    if (!attributedRangeFits(destination, location, length)) {
        logBogusAttributedCall("AttributedStringReplaceString", destination, location, length);
        const std::string text = replacement ? replacement->toUTF8() : "";
        Log("src = '%s', len=%d\n", text.c_str(), int(replacement ? replacement->length() : 0));
        return;
    }
    // A null replacement deletes the range. The temporary empty string lives until the call has
    // returned, and the casts to unsigned lose nothing because negative values were refused above.
    destination->replaceCharactersInRange(NSRange{uint32_t(location), uint32_t(length)},
                                          replacement ? replacement : String::literal(u"").get());
}

void AttributedStringSetAttribute(MutableAttributedString* destination, int32_t location, int32_t length,
                                  const String* name, Ref<Object> value) {
    // A missing destination or name ends the call silently; only a range that does not fit is
    // logged.
    if (!destination || !name) return;
    if (!attributedRangeFits(destination, location, length)) {
        logBogusAttributedCall("AttributedStringSetAttribute", destination, location, length);
        Log("attr = '%s'\n", name->toUTF8().c_str());
        return;
    }
    destination->addAttribute(name, std::move(value), NSRange{uint32_t(location), uint32_t(length)});
}

}  // namespace tsr
