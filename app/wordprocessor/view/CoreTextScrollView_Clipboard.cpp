// The document view's clipboard: copy, cut, paste and delete as the edit menu and the keyboard
// send them, over the general pasteboard. Our own three types carry the model's clipboard data in
// its document form, so that ranges, tables, rows and cells keep their formatting; a copied range
// also goes out as UTF-8 text for other programs. On paste our own types win; otherwise pictures
// and text from other programs are taken while the management policy allows them. Nothing is
// reported to the user: what cannot be pasted leaves the document as it was.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "Classes/BuildConfiguration.h"
#include "Classes/UI/frames/BaseOfficeDocumentFrameView.h"
#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "app/wordprocessor/layout/PageObjectRecords.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/TableSelectionOverlayView.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/BaseChildObject1.h"
#include "engine/richtext/model/DocData.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Table1.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/services/Pasteboard.h"

namespace tsr {

namespace {

// Other programs' types, in the order paste tries them.
enum class ForeignClipKind : uint8_t { Picture, Utf8Text, Utf16ExternalText, Utf16Text };
struct ForeignClipType {
    std::u16string_view type;
    ForeignClipKind kind;
};
constexpr ForeignClipType kForeignClipTypes[] = {
    {u"public.jpeg", ForeignClipKind::Picture},
    {u"public.png", ForeignClipKind::Picture},
    {u"com.compuserve.gif", ForeignClipKind::Picture},
    {u"com.microsoft.bmp", ForeignClipKind::Picture},
    {kUTTypeUTF8PlainText, ForeignClipKind::Utf8Text},
    {u"public.plain-text", ForeignClipKind::Utf8Text},
    {u"public.utf16-external-plain-text", ForeignClipKind::Utf16ExternalText},
    {u"public.utf16-plain-text", ForeignClipKind::Utf16Text},
    {u"public.text", ForeignClipKind::Utf8Text},
};

// The text as the model's text clipboard form reads it: UTF-16 little-endian, no byte-order mark.
Ref<Data> clipTextAsUtf16LE(std::u16string_view text) {
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() * 2);
    for (const char16_t unit : text) {
        bytes.push_back(uint8_t(unit & 0xFF));
        bytes.push_back(uint8_t(unit >> 8));
    }
    return Data::create(std::move(bytes));
}

// Another program's text item as UTF-16 units. UTF-8 that does not decode keeps its readable
// parts (U+FFFD for the rest); UTF-16 without a byte-order mark is taken as little-endian, the
// external form as big-endian; an odd last byte is dropped.
std::u16string foreignClipText(const Data* data, ForeignClipKind kind) {
    const uint8_t* b = data->bytes();
    const size_t n = data->length();
    if (kind == ForeignClipKind::Utf8Text) return String::fromUTF8({reinterpret_cast<const char*>(b), n})->u16();
    bool bigEndian = kind == ForeignClipKind::Utf16ExternalText;
    size_t at = 0;
    if (n >= 2 && ((b[0] == 0xFE && b[1] == 0xFF) || (b[0] == 0xFF && b[1] == 0xFE))) {
        bigEndian = b[0] == 0xFE;
        at = 2;
    }
    std::u16string text;
    text.reserve(n / 2);
    for (; at + 1 < n; at += 2)
        text.push_back(bigEndian ? char16_t(b[at] << 8 | b[at + 1]) : char16_t(b[at + 1] << 8 | b[at]));
    return text;
}

// A pasted picture as the model stores it: JPEG and PNG keep their bytes, GIF and BMP become PNG.
// Its size is the pixels at 96 to the inch, brought within 6 by 8 inches keeping its shape.
Ref<ImageAttributes1> pastedPictureAttributes(const Data* bytes) {
    const Ref<Picture> picture = picture::DecodePicture(bytes->bytes(), bytes->length());
    if (!picture || picture->pixelWidth() == 0 || picture->pixelHeight() == 0) return nullptr;
    auto attributes = make<ImageAttributes1>();
    const bool jpeg = bytes->length() >= 2 && bytes->bytes()[0] == 0xFF && bytes->bytes()[1] == 0xD8;
    const bool png = bytes->length() >= 8 && bytes->bytes()[0] == 0x89 && bytes->bytes()[1] == 'P';
    if (jpeg || png) {
        attributes->m_type = jpeg ? ImageAttributes1::JPEG : ImageAttributes1::PNG;
        attributes->m_pData_ = Data::create(bytes->bytes(), bytes->length());
    } else {
        attributes->m_type = ImageAttributes1::PNG;
        attributes->m_pData_ = picture::EncodePictureAsPNG(picture.get());
        if (!attributes->m_pData_) return nullptr;
    }
    const double width = picture->pixelWidth() / 96.0;
    const double height = picture->pixelHeight() / 96.0;
    const double fit = std::min({1.0, 6.0 / width, 8.0 / height});
    attributes->m_uiOriginalWidth = int16_t(std::max(1.0, std::round(width * fit * 1440)));
    attributes->m_uiOriginalHeight = int16_t(std::max(1.0, std::round(height * fit * 1440)));
    return attributes;
}

TableRowFrame* overlayRowFrame(TableSelectionOverlayView* overlay) {
    TableFrame* frame = overlay ? overlay->table() : nullptr;
    const int32_t row = overlay ? overlay->selectedRegion().row : -1;
    if (!frame || row < 0 || size_t(row) >= frame->rows().size()) return nullptr;
    return frame->rows()[size_t(row)].get();
}

TableCellFrame* overlayCellFrame(TableSelectionOverlayView* overlay) {
    TableRowFrame* row = overlayRowFrame(overlay);
    const int32_t col = overlay ? overlay->selectedRegion().col : -1;
    if (!row || col < 0 || size_t(col) >= row->cells().size()) return nullptr;
    return row->cells()[size_t(col)].get();
}

}  // namespace

TableSelectionOverlayView* CoreTextScrollView::tableSelectionOverlay() const {
    return dynamic_cast<TableSelectionOverlayView*>(
        const_cast<CoreTextScrollView*>(this)->viewWithTag(TableSelectionOverlayView::kTag));
}

bool CoreTextScrollView::TableSelectionOverlayVisible() const {
    TableSelectionOverlayView* overlay = tableSelectionOverlay();
    return overlay && !overlay->isHidden() && overlay->table();
}

void CoreTextScrollView::copy(Object*) { DoCopyContent(); }

void CoreTextScrollView::cut(Object*) {
    // What could not be put on the pasteboard is not taken out of the document either.
    if (!DoCopyContent()) return;
    DeleteSelection();
    if (!TableSelectionOverlayVisible()) updateCursorPosition();
}

void CoreTextScrollView::delete_(Object*) { DeleteSelection(); }

void CoreTextScrollView::select(Object*) {
    hideSelectionOverlayForTable(true);
    SelectWordAtInsertionPoint();
    showMenuWithDelay();
}

void CoreTextScrollView::selectAll(Object*) {
    hideSelectionOverlayForTable(true);
    SelectDocument();
    showMenuWithDelay();
}

bool CoreTextScrollView::DoCopyContent() {
    DocumentInfo* info = documentInfo();
    Document1* document = info ? info->document() : nullptr;
    if (!document) return false;
    if (TableSelectionOverlayVisible()) {
        TableSelectionOverlayView* overlay = tableSelectionOverlay();
        if (overlay->IsRowSelected()) {
            TableRowFrame* row = overlayRowFrame(overlay);
            return row && CopyRow(row->row());
        }
        if (overlay->IsColumnSelected()) return false;
        if (overlay->IsCellSelected()) {
            TableCellFrame* cell = overlayCellFrame(overlay);
            return cell && CopyCell(cell->cell());
        }
        return CopyTable(overlay->table()->table());
    }
    if (InlineImageInfo* image = GetSelectedInlineImage()) {
        // The selected picture goes out as the one glyph that holds it, so that a cut of it has
        // something to take away and a paste puts the picture back.
        InlineItem* item = image->image();
        if (!item || item->GetGlyphLength() == 0) return false;
        const uint32_t at = item->GetGlyphOffset();
        Ref<DocumentRange> range = document->newRange(at, at + item->GetGlyphLength());
        return CopyTextRange(range.get());
    }
    CoreTextPageView* page = GetActivePageView();
    if (BaseOfficeDocumentFrameView* active = page ? page->activeFrameView() : nullptr) {
        FloatingItemInfo* record = page->GetFloatingItemInfoFromTessaryObjectBase(active->GetQuilletObjectBase());
        ObjectAnchor* anchor = record ? record->anchor() : nullptr;
        if (!anchor) return false;
        const uint32_t at = anchor->GetGlyphOffset();
        Ref<DocumentRange> range = document->newRange(at, at + anchor->GetGlyphLength());
        return CopyTextRange(range.get());
    }
    DocumentRange* selection = info->GetSelectionRange();
    if (selection && !selection->IsEmpty()) return CopyTextRange(selection);
    return false;
}

bool CoreTextScrollView::CopyTextRange(DocumentRange* range) {
    Document1* document = documentInfo() ? documentInfo()->document() : nullptr;
    if (!document || !range) return false;
    Ref<DocData> clip = document->CopyData(range);
    const Ref<Data> bytes = clip ? clip->ConvertToNSData(true) : nullptr;
    if (!bytes) return false;
    const Ref<Data> units = clip->ConvertToNSData(false);
    Pasteboard* pasteboard = Pasteboard::generalPasteboard();
    pasteboard->setData(bytes.get(), kDocumentPasteboardType);
    std::u16string text;
    if (units) text = foreignClipText(units.get(), ForeignClipKind::Utf16Text);
    const std::string utf8 = String::create(text)->toUTF8();
    const Ref<Data> plain = Data::create(utf8.data(), utf8.size());
    pasteboard->addItem(plain.get(), kUTTypeUTF8PlainText);
    return true;
}

namespace {

bool writeOwnClip(DocData* clip, std::u16string_view type) {
    const Ref<Data> bytes = clip ? clip->ConvertToNSData(true) : nullptr;
    if (!bytes) return false;
    Pasteboard::generalPasteboard()->setData(bytes.get(), type);
    return true;
}

}  // namespace

bool CoreTextScrollView::CopyTable(Table1* table) {
    Document1* document = documentInfo() ? documentInfo()->document() : nullptr;
    if (!document || !table) return false;
    Ref<DocData> clip = document->CopyTable(table);
    return writeOwnClip(clip.get(), kDocumentPasteboardType);
}

bool CoreTextScrollView::CopyRow(TableRow1* row) {
    Document1* document = documentInfo() ? documentInfo()->document() : nullptr;
    if (!document || !row) return false;
    Ref<DocData> clip = document->CopyRow(row);
    return writeOwnClip(clip.get(), kTableRowPasteboardType);
}

bool CoreTextScrollView::CopyCell(TableCell1* cell) {
    Document1* document = documentInfo() ? documentInfo()->document() : nullptr;
    if (!document || !cell) return false;
    Ref<DocData> clip = document->CopyCell(cell);
    return writeOwnClip(clip.get(), kTableCellPasteboardType);
}

void CoreTextScrollView::paste(Object*) {
    DocumentInfo* info = documentInfo();
    if (!info || !info->document() || !info->insertionPoint()) return;
    if (info->GetSelectionRange() && !info->GetSelectionRange()->IsEmpty()) DeleteSelection();
    info->MoveInsertionPointOffRowMark();
    PasteAtDocumentPosition(info->insertionPoint());
    info->UpdateSelectionRangeFromInsertionPoint();
    showEdit();
    scrollCaretIntoView();
}

bool CoreTextScrollView::PasteAtDocumentPosition(DocumentPosition* position) {
    DocumentInfo* info = documentInfo();
    Document1* document = info ? info->document() : nullptr;
    if (!document || !position) return false;
    Pasteboard* pasteboard = Pasteboard::generalPasteboard();
    TableSelectionOverlayView* overlay = TableSelectionOverlayVisible() ? tableSelectionOverlay() : nullptr;

    Ref<Data> clip;
    bool own = true;
    Ref<DocumentPosition> target;
    if ((clip = pasteboard->dataForPasteboardType(kTableRowPasteboardType))) {
        if (overlay && overlay->IsRowSelected())
            if (TableRowFrame* row = overlayRowFrame(overlay); row && row->row()) target = row->row()->startPosition();
    } else if ((clip = pasteboard->dataForPasteboardType(kTableCellPasteboardType))) {
        if (overlay && overlay->IsCellSelected())
            if (TableCellFrame* cell = overlayCellFrame(overlay); cell && cell->cell())
                target = cell->cell()->startPosition();
    } else if ((clip = pasteboard->dataForPasteboardType(kDocumentPasteboardType))) {
    } else {
        own = false;
    }
    if (target) {
        position->MoveTo(int32_t(target->GetGlyphOffset()));
        position->SetTableLevel(target->GetTableLevel());
    }

    bool picture = false;
    if (!own) {
        for (const ForeignClipType& type : kForeignClipTypes) {
            const Ref<Data> data = pasteboard->dataForPasteboardType(type.type);
            if (!data) continue;
            picture = type.kind == ForeignClipKind::Picture;
            clip = picture ? data : clipTextAsUtf16LE(foreignClipText(data.get(), type.kind));
            break;
        }
        if (!IsFeatureAllowed(kFeatureApplicationPasteboard)) return false;
    }
    if (!clip) return false;

    CoreTextPageInfo* page = info->GetPageContainingDocumentPosition(position, info->GetFavourEarlierPage());
    if (picture) {
        CoreTextPageView* view = page ? GetPageViewFromPageInfo(page) : nullptr;
        if (!view) return false;
        const Ref<ImageAttributes1> attributes = pastedPictureAttributes(clip.get());
        if (!attributes) return false;
        // The picture floats with its top left where the caret stands on the page (points to
        // inches).
        const Point at = info->GetPointFromDocumentPosition(position, info->GetFavourEarlierPage(), true);
        if (!document->AddFloatingImage(position, std::max(0.0, at.x / 72.0), std::max(0.0, at.y / 72.0),
                                        attributes.get()))
            return false;
    } else {
        Ref<DocData> data = DocData::ConvertFromNSData(document, clip.get(), own);
        if (!data || document->PasteData(position, data.get()) == 0) return false;
    }
    // The pasted pages are drawn by the caller's showEdit.
    if (page) info->invalidateLayoutFrom(page);
    CalculatePageCount();
    return true;
}

void CoreTextScrollView::DeleteSelection() {
    DocumentInfo* info = documentInfo();
    Document1* document = info ? info->document() : nullptr;
    if (!document) return;
    SetUndoBoundary();
    if (!TableSelectionOverlayVisible()) {
        if (InlineImageInfo* image = GetSelectedInlineImage(); image && image->image()) {
            // The picture, not the character before the caret the tap left beside it.
            InlineItem* item = image->image();
            const uint32_t at = item->GetGlyphOffset();
            Ref<DocumentRange> range = document->newRange(at, at + item->GetGlyphLength());
            SetSelectedInlineImage(nullptr);
            info->SetSelectionRange(range.get());
            info->insertionPoint()->setContent(range->GetStart());
        }
        deleteBackward();
        return;
    }
    TableSelectionOverlayView* overlay = tableSelectionOverlay();
    Table1* table = overlay->table()->table();
    const _table_region region = overlay->selectedRegion();
    if (overlay->IsRowSelected() || overlay->IsColumnSelected()) {
        Ref<DocumentPosition> tableStart = document->startPosition();
        tableStart->Move(int32_t(table->GetGlyphOffset()));
        CoreTextPageInfo* firstPage = info->GetPageContainingDocumentPosition(tableStart.get(), true);
        if (overlay->IsRowSelected()) table->DeleteRow(uint32_t(region.row));
        else table->DeleteColumn(uint32_t(region.col));
        if (info->insertionPoint()) {
            Ref<DocumentPosition> at = info->insertionPoint()->copy();
            at->ClearCache();
            if (at->GetGlyphOffset() >= document->GetGlyphLength()) at->MoveToEnd();
            info->setInsertionPoint(at.get());
            info->UpdateSelectionRangeFromInsertionPoint();
        }
        if (firstPage) info->invalidateLayoutFrom(firstPage);
        CalculatePageCount();
        updateVisiblePages();
        hideSelectionOverlayForTable(true);
        return;
    }
    deleteSelectedTable();
}

}  // namespace tsr
