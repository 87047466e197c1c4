// The worksheet editor's insert chooser: a chosen picture or shape is placed over the grid, where
// the sheet keeps it (and a save writes it) with its other floating objects.
#include <cmath>
#include <cstdint>

#include "Classes/BuildConfiguration.h"
#include "Classes/UI/ShellViews.h"
#include "Classes/UI/Tinting.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetDocumentViewController.h"
#include "engine/drawing/objects/TessaryObjectBase.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/graphics/DrawingImage.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"

namespace tsr {

namespace {

// A picture larger than is sensible to hold is not taken.
constexpr uint32_t kWorksheetMostPictureSide = 16384;
// This limit works beside the one on the sides: 16384 by 4096 is exactly 67108864 pixels and is
// taken, while 16384 by 16384 passes the side test but is refused here.
constexpr uint64_t kWorksheetMostPicturePixels = 64ull * 1024 * 1024;

Ref<String> worksheetInsertText(const char16_t* key) {
    return RirizoReruzu::LocalizeString(String::literal(key).get(), 0);
}

}  // namespace

// The gap between buttons, which SetupRightNavigationBarToolbar also uses to work out the width of
// its bar.
float WorkSheetDocumentViewController::GetToolbarButtonSpacing() const {
    return UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiom::Pad ? 35.0f : 15.0f;
}

void WorkSheetDocumentViewController::SetupRightNavigationBarToolbar() {
    // The info button doubles as the mark that the bar has been built, so later calls return here
    // and keep the buttons already shown.
    if (m_infoButton) return;
    const float spacing = GetToolbarButtonSpacing();
    // The spacing of 35 gives a bar 171 wide (3 * 35 + 66), and the spacing of 15 gives 111.
    Ref<TransparentToolbar> bar = make<TransparentToolbar>(RectMake(0, 0, std::trunc(3 * spacing + 66), 44));
    ext::UIToolbar::setLegacyBarStyle(bar.get(), 1);
    ext::UIToolbar::setModernBarStyle(bar.get(), ext::DefaultModernBarStyle);
    bar->setBackgroundColor(UIColor::clearColor());
    auto button = [](const char16_t* image, std::function<void()> action) {
        return ext::UIBarButtonItem::itemWithImageNamed(String::literal(image).get(), UIBarButtonItem::StylePlain,
                                                        std::move(action));
    };
    // The action reads m_infoButton when it is tapped, so it does not matter that the member is
    // still empty while the action is being made.
    m_infoButton = button(u"info.png", [this] { infoButtonPressed(m_infoButton.get()); });
    Ref<UIBarButtonItem> tools = button(u"spanner.png", [this] { toolButtonPressed(nullptr); });
    m_insertPictureButton = button(u"insert_picture.png", [this] { showNoteObjectChooser(); });
    Ref<UIBarButtonItem> space = make<UIBarButtonItem>(UIBarButtonItem::SystemItemFixedSpace, nullptr);
    space->setWidth(spacing);
    // One space item stands in the list twice, so both gaps have the same width.
    bar->setItems({m_insertPictureButton, space, m_infoButton, space, tools});
    navigationItem()->setRightBarButtonItem(make<UIBarButtonItem>(Ref<UIView>(bar)));
    m_infoButton->setEnabled(false);
}

void WorkSheetDocumentViewController::showNoteObjectChooser() {
    showNoteObjectChooserFromButton(m_insertPictureButton.get(), 0, 0);
}

// On a tablet the chooser is in a popover, so the popovers go; otherwise it is the top screen of
// the navigation stack and one pop removes it.
void WorkSheetDocumentViewController::closeNoteObjectChooser() {
    if (IsIPad()) dismissExistingPopovers();
    else if (UINavigationController* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// Checks the feature, then the picture, then scales it, and only then touches the grid. Each early
// return leaves the chooser open and the document unmarked.
void WorkSheetDocumentViewController::imageAdded(UIImage* image) {
    if (!IsFeatureAllowed(kFeatureInsertPictures)) {
        Ref<UIAlertView> alert = UIAlertView::alertWithTitle(worksheetInsertText(u"Feature disabled"),
                                                             worksheetInsertText(u"IMPORT_PHOTOS_DISABLED"), nullptr,
                                                             worksheetInsertText(u"OK"), nullptr);
        alert->show();
        return;
    }
    GridView* grid = m_worksheet ? m_worksheet->worksheetView() : nullptr;
    graphics::Image* picture = image ? image->CGImage() : nullptr;
    // Empty pictures and pictures over either limit are refused without a message. A picture whose
    // side or pixel count equals its limit still passes.
    if (!grid || !picture || picture->width() == 0 || picture->height() == 0 ||
        picture->width() > kWorksheetMostPictureSide || picture->height() > kWorksheetMostPictureSide ||
        uint64_t(picture->width()) * picture->height() > kWorksheetMostPicturePixels)
        return;
    // The grid gets the scaled picture, not the chosen one; if scaling gives nothing, nothing is
    // inserted.
    Ref<graphics::Image> scaled = ScaleImageToWidth(picture, kInsertedPictureWidth);
    if (!scaled) return;
    grid->insertImage(scaled.get());
    closeNoteObjectChooser();
    notifyDocumentChanged(1);
}

// Nothing is placed on the sheet for a table; the choice just closes the chooser.
void WorkSheetDocumentViewController::tableChosen(TableProperties*) { closeNoteObjectChooser(); }

void WorkSheetDocumentViewController::shapeChosen(TessaryObjectBase* shape) {
    GridView* grid = m_worksheet ? m_worksheet->worksheetView() : nullptr;
    if (!grid || !shape) return;
    // Holds the shape until the method ends, whatever references are let go while it is inserted
    // and the chooser closes.
    Ref<TessaryObjectBase> keep(shape);
    grid->insertQuilletObjectFromObject(shape);
    closeNoteObjectChooser();
    // Comes after the insert, so whoever hears of the change finds the shape already in the grid.
    notifyDocumentChanged(1);
}

}  // namespace tsr
