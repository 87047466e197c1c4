#pragma once
// Where the program's resources (pictures, the application's page, the bundled documents) are:
// the folder named by TESSARY_RESOURCES, resources/ beside the program, share/tessary/resources
// beside the program's bin folder (where an install puts it), or the source tree's resources/
// above a build folder. Every reader of resources asks here, so that a copied or installed
// program finds the same folder and a missing one is reported with every place looked in.
#include <string>
#include <vector>

namespace tsr::resources {

// Every folder looked in, in order, whether or not it exists.
std::vector<std::string> CandidateFolders();
// The first candidate that holds relative (a file or folder inside resources/, "images" or
// "app/index.html"); empty when none does.
std::string FolderHolding(const std::string& relative);
// The candidates that exist, in order.
std::vector<std::string> ExistingFolders();
// "resources/<relative> was not found in: A, B, C", for a command's error message.
std::string NotFoundMessage(const std::string& relative);

// The pictures the application asked for by name and found in no folder, each once in the order
// first asked: what a screen shows in their place is not theirs (the checks that look at the
// screens as a person would read it). At most kMostMissingPictures are kept.
constexpr size_t kMostMissingPictures = 256;
void NoteMissingPicture(const std::string& name);
std::vector<std::string> MissingPictures();

}  // namespace tsr::resources
