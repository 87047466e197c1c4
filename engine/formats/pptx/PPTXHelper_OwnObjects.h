#pragma once
// Which objects of a presentation's page are its own. A slide read from a package holds copies of
// its layout's and master's objects next to those of its own shape tree; one read from slide-show
// records holds its own alone. A notes page's header, footer, date, number and slide picture are
// the page's furniture, which writers fill in on every page, not what the speaker noted.
#include <vector>

namespace tsr {

class SlideBase;
class TessaryObjectBase;

namespace PPTXHelper {

// The page's objects a reader of the slide sees as its own; of a notes page, those that hold notes.
std::vector<TessaryObjectBase*> OwnObjectsOfPage(SlideBase* page);

}  // namespace PPTXHelper
}  // namespace tsr
