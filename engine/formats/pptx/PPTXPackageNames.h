#pragma once
// The content types, relationship types and namespaces of a slide-show package, each written
// once: the package, its part objects and the edits of the presentation part all name them.
namespace tsr::PPTXPackageNames {

// clang-format off
constexpr char16_t kPresentationContentType[] = u"application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml";
// The main part of a slide show, a template and the macro-enabled forms of all three: each is a
// presentation part, laid out alike.
constexpr const char16_t* kOtherPresentationContentTypes[] = {
    u"application/vnd.openxmlformats-officedocument.presentationml.slideshow.main+xml",
    u"application/vnd.openxmlformats-officedocument.presentationml.template.main+xml",
    u"application/vnd.ms-powerpoint.presentation.macroEnabled.main+xml",
    u"application/vnd.ms-powerpoint.slideshow.macroEnabled.main+xml",
    u"application/vnd.ms-powerpoint.template.macroEnabled.main+xml",
};
// The main part's content type for each name a presentation package is saved under: one whose
// content type says another kind (a macro-enabled deck saved as ".pptx") is refused by others.
struct PresentationKind {
    const char16_t* extension;
    const char16_t* contentType;
};
constexpr PresentationKind kPresentationKinds[] = {
    {u".pptx", kPresentationContentType},
    {u".ppsx", kOtherPresentationContentTypes[0]},
    {u".potx", kOtherPresentationContentTypes[1]},
    {u".pptm", kOtherPresentationContentTypes[2]},
    {u".ppsm", kOtherPresentationContentTypes[3]},
    {u".potm", kOtherPresentationContentTypes[4]},
};
constexpr char16_t kSlideContentType[]        = u"application/vnd.openxmlformats-officedocument.presentationml.slide+xml";
constexpr char16_t kSlideMasterContentType[]  = u"application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml";
constexpr char16_t kSlideLayoutContentType[]  = u"application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml";
constexpr char16_t kNotesMasterContentType[]  = u"application/vnd.openxmlformats-officedocument.presentationml.notesMaster+xml";
constexpr char16_t kNotesSlideContentType[]   = u"application/vnd.openxmlformats-officedocument.presentationml.notesSlide+xml";
constexpr char16_t kPresPropsContentType[]    = u"application/vnd.openxmlformats-officedocument.presentationml.presProps+xml";
constexpr char16_t kViewPropsContentType[]    = u"application/vnd.openxmlformats-officedocument.presentationml.viewProps+xml";
constexpr char16_t kTableStylesContentType[]  = u"application/vnd.openxmlformats-officedocument.presentationml.tableStyles+xml";
constexpr char16_t kStylesContentType[]       = u"application/vnd.openxmlformats-officedocument.presentationml.styles+xml";

constexpr char16_t kSlideRelationshipType[]       = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide";
constexpr char16_t kSlideLayoutRelationshipType[] = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideLayout";
constexpr char16_t kSlideMasterRelationshipType[] = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideMaster";
constexpr char16_t kNotesMasterRelationshipType[] = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/notesMaster";
constexpr char16_t kNotesSlideRelationshipType[]  = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/notesSlide";
constexpr char16_t kThemeRelationshipType[]       = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme";

constexpr char16_t kDrawingNamespace[]       = u"http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr char16_t kRelationshipsNamespace[] = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr char16_t kPresentationNamespace[]  = u"http://schemas.openxmlformats.org/presentationml/2006/main";
// clang-format on

// The presentation part's relationships are always this part, whatever the presentation part is
// called; and the folder every target in them is read against.
constexpr char16_t kPresentationRelationshipsPath[] = u"/ppt/_rels/presentation.xml.rels";
constexpr char16_t kPresentationFolder[] = u"/ppt";

}  // namespace tsr::PPTXPackageNames
