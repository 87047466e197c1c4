// The settings page's choosers (sort order, paper size, the four separators) and the format
// controls for new documents. A separator chosen moves the others out of its way, so that the
// number, list and date forms never use one character for two things.
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/GenericChooserViewController.h"
#include "Classes/UI/Settings/ImportExportViewController.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "platform/ui/UINavigationController.h"

namespace tsr {

namespace {

Ref<String> chooserPageText(const char16_t* key) { return LocalizedText(String::literal(key).get()); }

}  // namespace

Ref<String> ImportExportViewController::sortTextFromCurrentSort() {
    RozadeDirudAzaRazuzedi* application = RozadeDirudAzaRazuzedi::shared();
    const int32_t sort = application ? application->getSortType() : 1;
    return chooserPageText(sort == 3 ? u"Size" : sort == 2 ? u"Modified Time" : u"Name");
}

Ref<String> ImportExportViewController::paperSizeStringFromPaperSize(int32_t code) {
    switch (code) {
        case 0: return chooserPageText(u"US Letter");
        case 1: return chooserPageText(u"US Legal");
        case 2: return String::literal(u"A4");
        case 3: return String::literal(u"A5");
        default: return String::literal(u"");
    }
}

void ImportExportViewController::finishChooser(bool deselect) {
    if (UINavigationController* navigation = navigationController()) navigation->popViewControllerAnimated(true);
    if (!m_myTableView) return;
    m_myTableView->reloadData();
    if (deselect)
        if (const std::optional<UIIndexPath> selected = m_myTableView->indexPathForSelectedRow())
            m_myTableView->deselectRowAtIndexPath(*selected, true);
}

void ImportExportViewController::setSortOption(GenericChooserViewController* chooser) {
    RozadeDirudAzaRazuzedi::shared()->setSortType(chooser->value());
    finishChooser(false);
}

void ImportExportViewController::setPaperSize(GenericChooserViewController* chooser) {
    RozadeDirudAzaRazuzedi::shared()->setDefaultPaperSize(chooser->value());
    finishChooser(false);
}

// which: 0 date, 1 decimal, 2 list, 3 thousands.
void ImportExportViewController::separatorChosen(int which, GenericChooserViewController* chooser) {
    const char16_t chosen = static_cast<char16_t>(chooser->value());
    switch (which) {
        case 0:
            cDateSeparator = chosen;
            if (chosen == u'/') {
                cListSeparator = u',';
                cDecimalSeparator = u'.';
            } else if (chosen == u'.' && cDecimalSeparator == u'.') {
                cDecimalSeparator = u',';
                cListSeparator = u';';
                if (cThousandSeparator == u',') cThousandSeparator = u'.';
            }
            break;
        case 1:
            cDecimalSeparator = chosen;
            if (chosen == u'.') {
                if (cDateSeparator == u'.') cDateSeparator = u'/';
                if (cThousandSeparator == u'.') cThousandSeparator = u',';
            } else if (chosen == u',') {
                if (cThousandSeparator == u',') cThousandSeparator = u'.';
                if (cListSeparator == u',') cListSeparator = u';';
            }
            break;
        case 2:
            cListSeparator = chosen;
            if (chosen == u',' && cDecimalSeparator == u',') {
                cDecimalSeparator = u'.';
                if (cDateSeparator == u'.') cDateSeparator = u'/';
                if (cThousandSeparator == u'.') cThousandSeparator = u',';
            }
            break;
        default:
            cThousandSeparator = chosen;
            if (chosen == u',') {
                cDecimalSeparator = u'.';
                if (cDateSeparator == u'.') cDateSeparator = u'/';
            } else if (chosen == u'.' || chosen == u'\'') {
                cDecimalSeparator = u',';
                if (cListSeparator == u',') cListSeparator = u';';
            }
            break;
    }
    saveRegionalFormatSettings();
    finishChooser(true);
}

void ImportExportViewController::updateFromDateSeparatorPage(GenericChooserViewController* chooser) {
    separatorChosen(0, chooser);
}
void ImportExportViewController::updateFromDecimalSeparatorPage(GenericChooserViewController* chooser) {
    separatorChosen(1, chooser);
}
void ImportExportViewController::updateFromListSeparatorPage(GenericChooserViewController* chooser) {
    separatorChosen(2, chooser);
}
void ImportExportViewController::updateFrom1000SeparatorPage(GenericChooserViewController* chooser) {
    separatorChosen(3, chooser);
}

Ref<UISegmentedControl> ImportExportViewController::makeFormatControl(const char16_t* binary, const char16_t* xml,
                                                                      void (ImportExportViewController::*handler)()) {
    Ref<UISegmentedControl> control =
        make<UISegmentedControl>(std::vector<Ref<String>>{chooserPageText(binary), chooserPageText(xml)});
    control->addTarget([this, handler](UIControl*, UIEvent*) { (this->*handler)(); }, UIControlEventValueChanged);
    return control;
}

// Segment 1 the format written in XML, 0 the binary one; anything else stores "none".
void ImportExportViewController::newDocFormatChanged() {
    const int32_t segment = m_newDocFormatControl->selectedSegmentIndex();
    RozadeDirudAzaRazuzedi::shared()->setNewDocumentFormat(segment == 1 ? 9 : segment == 0 ? 4 : -1);
}
void ImportExportViewController::newXLSFormatChanged() {
    const int32_t segment = m_newXLSFormatControl->selectedSegmentIndex();
    RozadeDirudAzaRazuzedi::shared()->setNewSpreadsheetFormat(segment == 1 ? 11 : 0);
}
void ImportExportViewController::newPPTFormatChanged() {
    const int32_t segment = m_newPPTFormatControl->selectedSegmentIndex();
    RozadeDirudAzaRazuzedi::shared()->setNewPresentationFormat(segment == 1 ? 10 : segment == 0 ? 6 : -1);
}

}  // namespace tsr
