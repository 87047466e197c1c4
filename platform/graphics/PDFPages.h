#pragma once
// The pages of a PDF file, measured and drawn through poppler. The library is opened the first
// time a PDF is read, so that a program that reads none does not load it (or GLib with it). A
// page is drawn as vectors and text on a Cairo surface (a PDF stays searchable when printed), and
// as pixels on any other.
#include <cstdint>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/Geometry.h"

namespace tsr::graphics {

class PDFPages : public Object {
public:
    // A page drawn as pixels is at most this many pixels a side.
    static constexpr uint32_t kMaximumPixelSide = 16384;
    // A page past this many points a side is not a page a person can view.
    static constexpr double kMaximumPageSide = 200000;

    // None with the reason in error when the bytes are no PDF poppler reads, the file is
    // encrypted, or poppler is not installed.
    static Ref<PDFPages> withBytes(std::string bytes, std::string* error = nullptr);
    // Whether poppler can be loaded on this machine.
    static bool available();

    ~PDFPages() override;
    int32_t pageCount() const { return m_pageCount; }
    // In points; zero for an index out of range.
    Size pageSize(int32_t index) const;
    // Draws the page scaled to fit the rectangle, centred in it, on a white sheet. False for an
    // index out of range.
    bool drawPage(int32_t index, Context* context, const Rect& rect) const;
    // The page as pixels at the scale (pixels a point), each side held to kMaximumPixelSide.
    Ref<Image> renderPage(int32_t index, double scale) const;

    PDFPages(std::string bytes, void* document, int32_t pageCount);

private:
    std::string m_bytes;  // poppler reads from these while the document lives
    void* m_document;
    int32_t m_pageCount;
};

}  // namespace tsr::graphics
