#pragma once
// The kept DOC file saved into a temporary folder and exported there by LibreOffice to flat text,
// for the edit tests that check what LibreOffice reads in a save of ours.
#include <gtest/gtest.h>

#include <string>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Save.h"
#include "engine/foundation/ErrorOb.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr::testing {

// The .fodt text of LibreOffice's export of document saved as NAME.doc; empty, with a failure
// recorded, when the save or the export fails.
inline std::string SavedDocAsFlatText(DOCDocument* document, const TemporaryFolder& folder, const std::string& name) {
    ErrorOb error;
    if (!DocHelper::WriteDOCDocumentToDOCFile(document, folder.engine(name + ".doc").get(), &error, nullptr)) {
        ADD_FAILURE() << "the save failed";
        return {};
    }
    const ToolRun convert = RunShell("timeout -k 10 300 soffice --headless --norestore -env:UserInstallation=file://" +
                                     folder.native("profile") + " --convert-to fodt --outdir '" + folder.native("") +
                                     "' '" + folder.native(name + ".doc") + "'");
    if (convert.status != 0) {
        ADD_FAILURE() << convert.output;
        return {};
    }
    return ReadFileText(folder.native(name + ".fodt"));
}

}  // namespace tsr::testing
