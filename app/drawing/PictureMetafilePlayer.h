#pragma once
// Hands the metafile players to the picture frame views, which lie below the metafile drawing:
// wherever this is linked in, a picture or background that is a metafile is played into a
// bitmap, and a picture drawn on a page has its records played onto the page. Calling it again
// changes nothing.
namespace tsr {

void RegisterPictureMetafilePlayer();

}  // namespace tsr
