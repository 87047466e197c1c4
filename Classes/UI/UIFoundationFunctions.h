#pragma once
// Folders of the application and the assertion report that the application's classes share.
#include <cstdint>

#include "platform/foundation/Array.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/String.h"

namespace tsr {

// The folder that holds the documents folder (its path without the last component), from the
// platform's documents folder or, without one, its temporary folder; "" for a one-component path.
Ref<String> AppHomeFolder();
// The application's temporary folder, from the shared file manager.
Ref<String> TemporaryFolderPath();
// The path without its last component ("/" for a component right under the root, "" for a
// one-component path); trailing slashes are not components.
Ref<String> ParentFolderPath(const String* path);
// The last component of a path, trailing slashes left out.
std::u16string_view LastPathComponent(std::u16string_view path);
// The folder joined with a name, one slash between them ("" as the folder gives the name alone).
Ref<String> PathByAppendingComponent(const String* folder, std::u16string_view name);
// From the shared file manager's attributes of the item itself; null, or 0, when they cannot be read.
Ref<Date> FileModificationDate(const String* path);
uint64_t FileSizeOfPath(const String* path);
// The name itself when no entry of the list equals it ignoring case; otherwise the first of
// "_1_name", "_2__1_name", ... (each candidate numbered from the previous one) that none equals.
Ref<String> UniqueNameInList(const Array* names, const String* name);
// "512 bytes", "1.5 KB", "20 MB", "3.2 GB": units step by 1024, one decimal place where the value
// has a fraction, in the current locale's decimal separator; the units come from the string table.
Ref<String> LocalizedFileSizeText(double bytes);

// Logs "Assert failed in <file name>:<line>, '<condition>', <operation>, <full path>" and returns:
// the caller carries on.
void ReportAssertFailure(const char* condition, const char* path, int32_t line, const char* operation);

}  // namespace tsr
