#pragma once
// The hidden auto-save files in the document folder (".autosaved." followed by the document's file
// name): their names, their removal whenever an editor closes a document, and the recovery of one
// left behind by a program that ended with a document open, as a visible "(Recovered)" copy.
#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr {

class AutoSaveFileHandler : public Object {
public:
    // The kinds that are auto-saved, index-aligned: "xls", "xlsx", ... and "spreadsheet", ...
    static Ref<Array> GetAutoSaveableFileExtensions();
    static Ref<Array> GetAutoSaveableFileTypeDescriptions();
    // The document folder joined with ".autosaved." and the last component of the name: one file
    // per document name, whatever folder the document is in. Nothing is created.
    static Ref<String> GetAutoSaveFilename(const String* filename);
    // Renames the first auto-save file of the document folder's listing to "stub (Recovered).ext",
    // made unique against the listing, and answers that name; null when there is none.
    static Ref<String> GetFirstRecoveredAutoSaveFilename();
    // Recovers at most one file and, when it did, shows an alert naming the copy.
    static bool handleAutoSaveFilesExisting();
    // Deletes every auto-save file in the document folder, not only one document's.
    static void RemoveAutoSaveFiles();
    // Whether a name is an auto-save file's: it begins with ".autosaved.".
    static bool IsAutoSaveFilename(const String* name);
};

}  // namespace tsr
