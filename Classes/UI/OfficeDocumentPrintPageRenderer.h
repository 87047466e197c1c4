#pragma once
// The print system's page renderer for an editor's printable view: every step of the print job is
// passed on to the view through OfficeDocumentPrintingProtocol. This is the least form the
// editors' Print command needs.
#include "Classes/UI/OfficeDocumentPrintingProtocol.h"
#include "platform/graphics/UIPrintPageRenderer.h"

namespace tsr {

class OfficeDocumentPrintPageRenderer : public UIPrintPageRenderer {
public:
    // The view is retained for the renderer's life when it is an object.
    explicit OfficeDocumentPrintPageRenderer(Object* printView);
    static Ref<OfficeDocumentPrintPageRenderer> initWithView(Object* printView) {
        return make<OfficeDocumentPrintPageRenderer>(printView);
    }
    Object* printView() const { return m_printView.get(); }

    int64_t numberOfPages() const override;
    // Records the printing once per preparation and prepares the view, unless counting the pages
    // already did (a view counts its pages only once it knows the printable area).
    void prepareForDrawingPages(int64_t location, int64_t length) override;
    void drawContentForPageAtIndex(int64_t pageIndex, Rect contentRect) override;
    // The view's own reason, while the job it prepared lasts.
    std::string printFailure() const override;
    void finishedPrinting();

private:
    Ref<Object> m_printView;
    OfficeDocumentPrintingProtocol* m_printing = nullptr;
    mutable bool m_prepared = false;
};

}  // namespace tsr
