#pragma once
// What a printable object offers the printing and PDF export code, which calls it in this order:
// SetPageHeight, prepareForPrintRendering and numberOfPrintPages once; for each page from 0
// prepareForPrintPageIntoRect and drawPageIntoRect with the same page rectangle, into a context
// whose origin is the page's top-left corner with y growing downwards; finishPrintRendering after
// the last page.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/graphics/Geometry.h"

namespace tsr {

class OfficeDocumentPrintingProtocol {
public:
    virtual ~OfficeDocumentPrintingProtocol() = default;
    virtual void SetPageHeight(int32_t height) = 0;
    virtual void prepareForPrintRendering(const Rect& rect) = 0;
    virtual int32_t numberOfPrintPages() = 0;
    virtual void drawPageIntoRect(int32_t page, const Rect& rect) = 0;
    virtual bool newPageBeginsScrolledToTop() = 0;
    virtual int32_t pageContentHeight() = 0;
    virtual void finishPrintRendering() = 0;
    // Optional: nothing to prepare.
    virtual void prepareForPrintPageIntoRect(int32_t page, const Rect& rect) { (void)page, (void)rect; }
    // Optional: the page's paper in inches, for the PDF export; none gives the default page.
    virtual std::optional<Size> GetPageSize(int32_t page) {
        (void)page;
        return std::nullopt;
    }
    // Optional: why the pages drawn since prepareForPrintRendering leave out what they should
    // show, in words for the person printing (until the next preparation); empty while they are
    // whole. Pages that are not whole are not printed or exported as if they were.
    virtual std::string printFailure() { return {}; }
};

}  // namespace tsr
