#pragma once
// The options of one workbook load or save: password, selected sheet, view offsets, selection,
// progress and whether password-protected binary workbooks may be opened.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/foundation/OfficeDocument.h"
#include "platform/foundation/String.h"

namespace tsr {

// What a workbook package holds that the workbook model does not, by kind: the parts counted (a
// comments part by its comments, the pictures by the files of the package's media folder).
struct WorkbookPartCounts {
    uint32_t charts = 0;
    uint32_t comments = 0;
    uint32_t pictures = 0;
    uint32_t tables = 0;
    uint32_t pivotTables = 0;
    bool Any() const { return charts + comments + pictures + tables + pivotTables != 0; }
};

class WorkbookUIInfo : public OfficeUIInfo {
public:
    // WorkbookUIInfo::init.
    WorkbookUIInfo();
    ~WorkbookUIInfo() override;

    void SetExtent(int32_t extent) { m_iProgressExtent = extent; }
    // A subclass overrides it to show progress; the base only records the count.
    virtual void Progress(int32_t progress);
    void StepProgress();

    // ---- factories of the application (Classes/TsrAdaptors.cpp): the option object refers to the
    // password given, not to a copy.
    static Ref<WorkbookUIInfo> infoWithPassword(String* password);
    static Ref<WorkbookUIInfo> infoWithPasswordCleanOnSave(String* password, bool cleanOnSave);
    static Ref<WorkbookUIInfo> infoWithPasswordSupportPasswordProtection(String* password, bool support);


    uint32_t m_uiSelectedTab = 0;
    uint32_t m_uiRowOffset = 0;
    uint32_t m_uiColOffset = 0;
    uint32_t m_uiSelRowTop = 0;
    uint32_t m_uiSelRowBottom = 0;
    uint32_t m_uiSelColLeft = 0;
    uint32_t m_uiSelColRight = 0;
    int32_t m_iProgressExtent = 0;
    int32_t m_iProgress = 0;
    Ref<String> m_psPassword;
    bool m_bForGoogle = false;
    bool m_bSupportPasswordProtection = true;
    // What a load left out of the workbook it read, one line per part ("xl/worksheets/sheet1.xml:
    // 2 cells left out ..."), for the caller to tell the user; empty when it read everything.
    std::vector<std::string> m_readWarnings;
    // What a save of a workbook read from a package could not carry over of that package's other
    // parts (those of a sheet the workbook no longer has), for the caller to name; none when it
    // kept them all.
    WorkbookPartCounts m_savePartsLeftOut;
    // What the workbook read held that the model does not (a binary workbook's charts, comments
    // and pictures), for the caller to name when it writes a copy; none for a package, whose save
    // carries such parts over.
    WorkbookPartCounts m_readPartsNotHeld;
};

}  // namespace tsr
