// Edits of LibreOffice decks through the presentation model, as a new user makes them, saved and
// checked three ways: LibreOffice's flat export of the saved file shows each new object with its
// kind, place, size and fill, the pictures' bytes, the drawing order, backgrounds and flags
// (edit_check.py); the walker finds the drawings' counters and the blip store consistent; and our
// reader reads the file back to the same model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/ppt/PPTInfo.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/PresentationUIInfo.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/SlideNotes.h"
#include "engine/richtext/edit/Document1.h"
#include "platform/crypto/Crypto.h"
#include "platform/foundation/Data.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;

namespace {

std::string editFixture(const std::string& name) { return tsr::testing::FixturePath(name); }

Ref<PresentationDocument> openEditDeck(const std::string& deck) {
    Ref<String> path = String::fromUTF8(editFixture("ppt/" + deck + ".ppt"));
    return PPTReaderWriter::PresentationFromPPTFile(path.get(), make<ErrorOb>().get(), nullptr);
}

Ref<String> editPicture(const char* name) {
    return String::fromUTF8(editFixture(std::string("light/pictures/") + name));
}

Ref<ImageAttributes1> editPictureAttributes(const char* name, int32_t type) {
    Ref<ImageAttributes1> picture = make<ImageAttributes1>();
    picture->m_pData_ = Data::create(tsr::testing::ReadFileBytes(editFixture(std::string("light/pictures/") + name)));
    picture->m_type = type;
    return picture;
}

// What the test expects LibreOffice to show of a new object: its kind, its box from the model and
// its fill (the records' default white for closed shapes, none for lines and pictures).
struct EditCheckObject {
    std::string kind;
    double x = 0, y = 0, width = 0, height = 0;
    std::string fill;
    std::string picture;  // LENGTH:SHA1 of the picture's bytes, for pictures
    // LibreOffice grows an empty notes body to the height of a line of its text: at least this
    // high then, and at most a tenth of an inch more.
    bool mayGrow = false;
};

struct EditCheckPage {
    std::string header;  // hidden=H objects=O background=B
    std::vector<EditCheckObject> objects, notes;
};

struct EditCheckFile {
    std::vector<std::pair<std::string, std::string>> drawings;  // drawing id and the walker's line, in order
    std::string group, problems;
    std::vector<std::string> blips;
    std::vector<EditCheckPage> slides;
    std::vector<std::vector<EditCheckObject>> notesMasters;
};

std::string editCheckField(const std::string& line, const std::string& name) {
    const std::string key = " " + name + "=";
    const size_t at = (" " + line).find(key);
    if (at == std::string::npos) return "";
    const size_t start = at + key.size() - 1;
    return line.substr(start,
                       line.find(' ', start) == std::string::npos ? std::string::npos : line.find(' ', start) - start);
}

EditCheckObject editCheckObjectOf(const std::string& line) {
    std::istringstream in(line);
    EditCheckObject object;
    in >> object.kind >> object.x >> object.y >> object.width >> object.height;
    object.fill = editCheckField(line, "fill");
    object.picture = editCheckField(line, "picture");
    return object;
}

// edit_check.py's listing of each file, by the file's name.
std::map<std::string, EditCheckFile> editCheckFiles(const std::string& output) {
    std::map<std::string, EditCheckFile> files;
    EditCheckFile* file = nullptr;
    bool inNotes = false, inNotesMaster = false;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("== ", 0) == 0) {
            file = &files[std::filesystem::path(line.substr(3)).filename().string()];
        } else if (!file) {
            continue;
        } else if (line.rfind("walk drawing ", 0) == 0) {
            file->drawings.emplace_back(editCheckField(line, "id"), line);
        } else if (line.rfind("walk group ", 0) == 0) {
            file->group = line;
        } else if (line.rfind("walk blip ", 0) == 0) {
            file->blips.push_back(line);
        } else if (line.rfind("walk problems ", 0) == 0) {
            file->problems = line.substr(14);
        } else if (line.rfind("slide ", 0) == 0) {
            file->slides.push_back({line.substr(line.find(' ', 6) + 1), {}, {}});
            inNotes = inNotesMaster = false;
        } else if (line == "notes") {
            inNotes = true;
        } else if (line.rfind("notes-master ", 0) == 0) {
            file->notesMasters.emplace_back();
            inNotesMaster = true;
        } else if (line.rfind("  ", 0) == 0 && inNotesMaster) {
            file->notesMasters.back().push_back(editCheckObjectOf(line.substr(2)));
        } else if (line.rfind("  ", 0) == 0 && !file->slides.empty()) {
            (inNotes ? file->slides.back().notes : file->slides.back().objects)
                .push_back(editCheckObjectOf(line.substr(2)));
        }
    }
    return files;
}

std::string editPictureDigest(const std::string& name) {
    const std::vector<uint8_t> bytes = tsr::testing::ReadFileBytes(editFixture("light/pictures/" + name));
    const auto hash = tsr::crypto::SHA1(bytes.data(), bytes.size());
    std::string text = std::to_string(bytes.size()) + ":";
    char hex[3];
    for (uint8_t byte : hash) {
        std::snprintf(hex, sizeof hex, "%02x", byte);
        text += hex;
    }
    return text;
}

EditCheckObject expectedObject(TessaryObjectBase* object, const std::string& kind, const std::string& fill,
                               const std::string& picture = "") {
    double left = 0, top = 0, right = 0, bottom = 0;
    object->GetExtent(&left, &top, &right, &bottom);
    return {kind, left, top, right - left, bottom - top, fill, picture};
}

const char* const kClosedFill = "solid:FFFFFF";  // the records' default fill, white

std::string describeEditObject(const EditCheckObject& o) {
    char line[160];
    std::snprintf(line, sizeof line, "%s %.4f %.4f %.4f %.4f fill=%s", o.kind.c_str(), o.x, o.y, o.width, o.height,
                  o.fill.c_str());
    return line + (o.picture.empty() ? std::string() : " picture=" + o.picture);
}

// Kinds, fills and pictures alike, boxes within 1/576 inch.
void expectEditObjects(const std::vector<EditCheckObject>& found, const std::vector<EditCheckObject>& expected,
                       const std::string& where) {
    std::string foundText, expectedText;
    for (const auto& o : found) foundText += describeEditObject(o) + "\n";
    for (const auto& o : expected) expectedText += describeEditObject(o) + "\n";
    ASSERT_EQ(found.size(), expected.size()) << where << "\nfound:\n" << foundText << "expected:\n" << expectedText;
    constexpr double kMasterUnit = 1.0 / 576;
    for (size_t i = 0; i < found.size(); ++i) {
        const EditCheckObject& a = found[i];
        const EditCheckObject& b = expected[i];
        EXPECT_TRUE(a.kind == b.kind && a.fill == b.fill && a.picture == b.picture &&
                    std::fabs(a.x - b.x) <= kMasterUnit && std::fabs(a.y - b.y) <= kMasterUnit &&
                    std::fabs(a.width - b.width) <= kMasterUnit &&
                    (b.mayGrow ? a.height >= b.height - kMasterUnit && a.height <= b.height + 0.1
                               : std::fabs(a.height - b.height) <= kMasterUnit))
            << where << " object " << i << ": " << describeEditObject(a) << " for " << describeEditObject(b);
    }
}

// The new objects of each edited page, and what else changed on it.
struct FeaturesEdits {
    std::vector<EditCheckObject> first, second, secondAtBack, firstNotes;
    size_t secondDeletedPicture = 0;  // the place of the picture the edits took from the second slide
};

// features.ppt: on the first slide the closed shapes, a line and the triangles, a background
// colour, the slide hidden; on the second the polygons, a preset shape and two pictures, its own
// picture and one new shape deleted, the JPEG sent to the back; background graphics hidden on the
// third; a shape and a picture on the first slide's notes page.
FeaturesEdits editFeatures(PresentationDocument* document) {
    FeaturesEdits edits;
    Slide* first = document->FindSlideByIndex(0);
    edits.first = {
        expectedObject(first->NewRectangle(1, 1, 3, 2), "rectangle", kClosedFill),
        expectedObject(first->NewEllipse(3.5, 1, 5, 2.5), "ellipse", kClosedFill),
        expectedObject(first->NewLine(0.5, 3, 4.5, 3.5), "line", "none"),
        expectedObject(first->NewIsoscelesTriangle(5, 3, 6, 4), "isosceles-triangle", kClosedFill),
        // The records take a right triangle's box alone: it is an isosceles one there.
        expectedObject(first->NewRightAngledTriangle(6.5, 3, 7.5, 4, true), "isosceles-triangle", kClosedFill),
    };
    first->SetBackgroundColor(0x336699FF);
    first->SetHidden(true);

    Slide* second = document->FindSlideByIndex(1);
    std::vector<TessaryImage*> ownPictures;
    std::function<void(TessaryObjectBase*)> findPictures = [&](TessaryObjectBase* object) {
        if (auto* group = cast<TessaryObjectGroup>(object))
            for (const auto& member : group->m_pSubObjects) findPictures(member.get());
        else if (auto* image = cast<TessaryImage>(object)) ownPictures.push_back(image);
    };
    for (uint32_t i = 0; i < second->GetObjectCount(); ++i) findPictures(second->GetObjectAtIndex(i));
    const char* polygons[] = {"diamond", "pentagon", "hexagon", "", "octagon"};
    for (uint32_t sides : {4u, 5u, 6u, 8u}) {
        const double x = 0.5 + 1.25 * (sides - 4);
        edits.second.push_back(
            expectedObject(second->NewPolygon(x, 4.5, x + 1, 5.5, sides), polygons[sides - 4], kClosedFill));
    }
    edits.second.push_back(
        expectedObject(second->NewComplexShape_(6, 4.5, 1, 1, String::literal(u"star5").get()), "star5", kClosedFill));
    edits.second.push_back(
        expectedObject(second->NewImageWithData(6, 1.5, 1.5, 1, editPicture("rgb.png").get(), ImageAttributes1::PNG),
                       "picture", "none", editPictureDigest("rgb.png")));
    TessaryImage* jpeg =
        second->NewImageWithData(7.75, 1.5, 1.25, 1, editPicture("photo.jpg").get(), ImageAttributes1::JPEG);
    edits.secondAtBack.push_back(expectedObject(jpeg, "picture", "none", editPictureDigest("photo.jpg")));
    second->DeleteObject(second->NewRectangle(8, 4, 9, 5));
    // The deck's own picture, the fourth object LibreOffice lists (after a rectangle and a group
    // of two); the embedded formula after it is a picture too, of an OLE shape.
    EXPECT_EQ(ownPictures.size(), 2u);
    if (!ownPictures.empty()) {
        EXPECT_FALSE(ownPictures[0]->m_pShapeContainer->shapeProp->fOleShape);
        second->DeleteObject(ownPictures[0]);
    }
    edits.secondDeletedPicture = 3;
    second->SetObjectZOrder(jpeg, 0);

    document->FindSlideByIndex(2)->SetHideBackgroundGraphics(true);

    auto* notes = cast<NotesSlide>(first->GetSlideNotes()->GetNotesSlide());
    edits.firstNotes = {
        expectedObject(notes->NewRectangle(1, 5, 3, 6), "rectangle", kClosedFill),
        expectedObject(notes->NewImageWithData(4, 5, 1, 1, editPicture("rgb.png").get(), ImageAttributes1::PNG),
                       "picture", "none", editPictureDigest("rgb.png")),
    };
    return edits;
}

// plain.ppt: a background colour then a picture on the first slide, colour, picture and none on
// the second.
void editPlain(PresentationDocument* document) {
    Ref<ImageAttributes1> picture = editPictureAttributes("rgb.png", ImageAttributes1::PNG);
    Slide* first = document->FindSlideByIndex(0);
    first->SetBackgroundColor(0xCC3300FF);
    first->GetBackground()->SetImage(picture.get());
    Slide* second = document->FindSlideByIndex(1);
    second->SetBackgroundColor(0x00CC33FF);
    second->GetBackground()->SetImage(picture.get());
    second->GetBackground()->SetImage(nullptr);
}

// A page as our reader reads it: its flags and background, then every drawing object at any depth
// of its groups in order (the drawing's background shape left out), with its class, its box in
// master units, its kind and its picture's bytes; then the notes page's objects.
std::string editModelDigest(const std::vector<uint8_t>& bytes) {
    const auto hash = tsr::crypto::SHA1(bytes.data(), bytes.size());
    std::string text;
    char hex[3];
    for (uint8_t byte : hash) {
        std::snprintf(hex, sizeof hex, "%02x", byte);
        text += hex;
    }
    return text;
}

void editModelObjects(TessaryObjectBase* object, std::string& out) {
    if (auto* group = cast<TessaryObjectGroup>(object)) {
        for (const auto& member : group->m_pSubObjects) editModelObjects(member.get(), out);
        return;
    }
    auto* shape = cast<TessaryGraphicObjectBase>(object);
    if (!shape) return;
    if (shape->m_pShapeContainer && shape->m_pShapeContainer->shapeProp &&
        shape->m_pShapeContainer->shapeProp->fBackground)
        return;
    double left = 0, top = 0, right = 0, bottom = 0;
    shape->GetExtent(&left, &top, &right, &bottom);
    const char* kind = cast<TessaryLine>(shape)           ? "line"
                       : cast<QuilletRectangle>(shape)    ? "rectangle"
                       : cast<QuilletEllipse>(shape)      ? "ellipse"
                       : cast<QuilletTriangle>(shape)     ? "triangle"
                       : cast<QuilletPolygon>(shape)      ? "polygon"
                       : cast<TessaryImage>(shape)        ? "picture"
                       : cast<TessaryComplexShape>(shape) ? "preset"
                                                          : "other";
    char line[160];
    std::snprintf(line, sizeof line, "  %s %ld %ld %ld %ld type=%d", kind, std::lround(left * 576),
                  std::lround(top * 576), std::lround(right * 576), std::lround(bottom * 576), shape->GetShapeType());
    out += line;
    if (auto* polygon = cast<QuilletPolygon>(shape)) out += " sides=" + std::to_string(polygon->GetSides());
    if (auto* preset = cast<TessaryComplexShape>(shape); preset && preset->GetPresetShapeType())
        out += " preset=" + preset->GetPresetShapeType()->toUTF8();
    if (auto* image = cast<TessaryImage>(shape); image && image->GetImage() && image->GetImage()->m_pData_) {
        Data* data = image->GetImage()->m_pData_.get();
        out += " picture=" + editModelDigest(std::vector<uint8_t>(data->bytes(), data->bytes() + data->length()));
    }
    out += "\n";
}

std::string editModelBackground(SlideBase* page) {
    TessaryFillStyle* fill = page->m_pBackground.get();
    if (!fill || fill->GetFillType() == kTessaryFillNone) return "master";
    if (fill->GetFillType() == kTessaryFillSolid) {
        char colour[16];
        std::snprintf(colour, sizeof colour, "%08X", unsigned(fill->GetColor_()));
        return std::string("colour:") + colour;
    }
    if (fill->GetFillType() == kTessaryFillPicture && fill->GetImage() && fill->GetImage()->m_pData_) {
        Data* data = fill->GetImage()->m_pData_.get();
        return "picture:" + editModelDigest(std::vector<uint8_t>(data->bytes(), data->bytes() + data->length()));
    }
    return "fill " + std::to_string(fill->GetFillType());
}

std::string editModelListing(PresentationDocument* document) {
    std::string out;
    for (uint32_t i = 0; i < document->GetSlideCount(); ++i) {
        Slide* slide = document->FindSlideByIndex(i);
        out += "slide " + std::to_string(i) + " hidden=" + std::to_string(slide->GetHidden()) +
               " hide-background-graphics=" + std::to_string(slide->GetHideBackgroundGraphics()) +
               " background=" + editModelBackground(slide) + "\n";
        for (uint32_t j = 0; j < slide->GetObjectCount(); ++j) editModelObjects(slide->GetObjectAtIndex(j), out);
        SlideBase* notes = slide->m_pSlideNotes ? slide->m_pSlideNotes->GetNotesSlide() : nullptr;
        if (!notes) continue;
        out += "notes\n";
        for (uint32_t j = 0; j < notes->GetObjectCount(); ++j) editModelObjects(notes->GetObjectAtIndex(j), out);
    }
    return out;
}

// Each drawing of the edited file paired with the source's of the same id met as often before
// it; none for a drawing the source lacks.
std::vector<std::pair<std::string, const std::string*>> editDrawingPairs(const EditCheckFile& source,
                                                                         const EditCheckFile& edited) {
    std::vector<std::pair<std::string, const std::string*>> pairs;
    std::map<std::string, size_t> seen;
    for (const auto& [id, line] : edited.drawings) {
        size_t skip = seen[id]++;
        const std::string* before = nullptr;
        for (const auto& [sourceId, sourceLine] : source.drawings)
            if (sourceId == id && skip-- == 0) {
                before = &sourceLine;
                break;
            }
        pairs.emplace_back(line, before);
    }
    return pairs;
}

// The csp of the drawing of that id, and its entries: of each changed by as many as the other.
void expectEditCounters(const EditCheckFile& source, const EditCheckFile& edited,
                        const std::map<std::string, int32_t>& added, const std::string& deck) {
    EXPECT_EQ(edited.problems, "none") << deck;
    int32_t total = 0;
    for (const auto& [line, before] : editDrawingPairs(source, edited)) {
        ASSERT_TRUE(before) << deck << ": " << line;
        const std::string id = editCheckField(line, "id");
        const int32_t csp = std::stoi(editCheckField(line, "csp")) - std::stoi(editCheckField(*before, "csp"));
        const int32_t entries =
            std::stoi(editCheckField(line, "entries")) - std::stoi(editCheckField(*before, "entries"));
        const auto expected = added.find(id);
        EXPECT_EQ(csp, expected == added.end() ? 0 : expected->second) << deck << " drawing " << id;
        EXPECT_EQ(entries, csp) << deck << " drawing " << id;
        total += csp;
    }
    EXPECT_EQ(std::stoi(editCheckField(edited.group, "cspSaved")) - std::stoi(editCheckField(source.group, "cspSaved")),
              total)
        << deck;
}

}  // namespace

TEST(PPTEditCheck, EditsOfANewUserReachLibreOfficeTheWalkerAndOurReader) {
    tsr::testing::TemporaryFolder folder;
    Ref<PresentationDocument> features = openEditDeck("features");
    Ref<PresentationDocument> plain = openEditDeck("plain");
    ASSERT_TRUE(features && plain);
    const FeaturesEdits edits = editFeatures(features.get());
    editPlain(plain.get());
    for (auto& [document, name] :
         {std::pair{features.get(), "features-edited.ppt"}, {plain.get(), "plain-edited.ppt"}}) {
        Ref<ErrorOb> error = make<ErrorOb>();
        ASSERT_TRUE(PPTReaderWriter::PresentationToPPTFile(document, folder.engine(name).get(), error.get(), nullptr));
        // Our reader reads the saved file back to the model the edits made.
        Ref<PresentationDocument> again =
            PPTReaderWriter::PresentationFromPPTFile(folder.engine(name).get(), make<ErrorOb>().get(), nullptr);
        ASSERT_TRUE(again) << name;
        EXPECT_EQ(editModelListing(again.get()), editModelListing(document)) << name;
    }

    const auto run =
        tsr::testing::RunPythonChecker(editFixture("ppt/edit_check.py") + " '" + editFixture("ppt/features.ppt") +
                                       "' '" + folder.native("features-edited.ppt") + "' '" +
                                       editFixture("ppt/plain.ppt") + "' '" + folder.native("plain-edited.ppt") + "'");
    if (run.status == tsr::testing::kToolMissing) GTEST_SKIP() << "LibreOffice, lxml or olefile is not installed";
    ASSERT_EQ(run.status, 0) << run.output;
    auto files = editCheckFiles(run.output);
    ASSERT_EQ(files.size(), 4u) << run.output;
    const EditCheckFile& featuresBefore = files["features.ppt"];
    const EditCheckFile& featuresAfter = files["features-edited.ppt"];
    const EditCheckFile& plainBefore = files["plain.ppt"];
    const EditCheckFile& plainAfter = files["plain-edited.ppt"];
    ASSERT_EQ(featuresAfter.slides.size(), 3u) << run.output;
    ASSERT_EQ(plainAfter.slides.size(), 2u) << run.output;

    // Each new object after the page's own, in drawing order; the JPEG in front of them all.
    std::vector<EditCheckObject> first = featuresBefore.slides[0].objects;
    first.insert(first.end(), edits.first.begin(), edits.first.end());
    expectEditObjects(featuresAfter.slides[0].objects, first, "features slide 1");
    std::vector<EditCheckObject> second = featuresBefore.slides[1].objects;
    ASSERT_GT(second.size(), edits.secondDeletedPicture);
    EXPECT_EQ(second[edits.secondDeletedPicture].kind, "picture");
    second.erase(second.begin() + int64_t(edits.secondDeletedPicture));
    second.insert(second.begin(), edits.secondAtBack.begin(), edits.secondAtBack.end());
    second.insert(second.end(), edits.second.begin(), edits.second.end());
    expectEditObjects(featuresAfter.slides[1].objects, second, "features slide 2");
    std::vector<EditCheckObject> firstNotes = featuresBefore.slides[0].notes;
    firstNotes.insert(firstNotes.end(), edits.firstNotes.begin(), edits.firstNotes.end());
    expectEditObjects(featuresAfter.slides[0].notes, firstNotes, "features notes of slide 1");
    expectEditObjects(featuresAfter.slides[2].objects, featuresBefore.slides[2].objects, "features slide 3");

    // Flags and backgrounds.
    EXPECT_EQ(featuresAfter.slides[0].header, "hidden=1 objects=1 background=colour:336699");
    EXPECT_EQ(featuresAfter.slides[1].header, featuresBefore.slides[1].header);
    EXPECT_EQ(featuresAfter.slides[2].header, "hidden=1 objects=0 background=colour:FFFFFF");
    EXPECT_EQ(plainAfter.slides[0].header, "hidden=0 objects=1 background=bitmap:" + editPictureDigest("rgb.png"));
    EXPECT_EQ(plainAfter.slides[1].header, plainBefore.slides[1].header);
    for (size_t i = 0; i < 2; ++i)
        expectEditObjects(plainAfter.slides[i].objects, plainBefore.slides[i].objects,
                          "plain slide " + std::to_string(i + 1));

    // The counters: slide 1's drawing (id 3) five shapes more, slide 2's (id 4) six, the notes
    // page's (id 6) two; the blip store holds the deck's two pictures, the first emptied, then
    // the three new ones, each naming its picture.
    expectEditCounters(featuresBefore, featuresAfter, {{"3", 5}, {"4", 6}, {"6", 2}}, "features");
    ASSERT_EQ(featuresAfter.blips.size(), 5u);
    EXPECT_EQ(editCheckField(featuresAfter.blips[0], "instance"), "0");
    for (size_t i = 1; i < 5; ++i) EXPECT_NE(editCheckField(featuresAfter.blips[i], "instance"), "0") << i;
    // plain: no shapes; the second slide's picture entry emptied.
    expectEditCounters(plainBefore, plainAfter, {}, "plain");
    ASSERT_EQ(plainAfter.blips.size(), 2u);
    EXPECT_EQ(editCheckField(plainAfter.blips[1], "instance"), "0");
}

namespace {

EditCheckObject notesBox(const char* kind, double left, double top, double right, double bottom, const char* fill,
                         bool mayGrow = false) {
    EditCheckObject object{kind, left, top, right - left, bottom - top, fill, ""};
    object.mayGrow = mayGrow;
    return object;
}

// A notes page's own placeholders as LibreOffice lists them: the slide image, the body and the
// slide number, a text box of type 202.
std::vector<EditCheckObject> notesPagePlaceholders() {
    return {notesBox("slide-image", 1.25, 0.75, 6.25, 4.5, "-"),
            notesBox("notes", 0.75, 4.75, 6.75, 9.25, kClosedFill, true),
            notesBox("mso-spt202", 4.24826, 9.49826, 7.49826, 9.99826, "none")};
}

// The walker's problems but the one the drawing group's count of a page added since always has:
// a new page's drawing is not counted into it.
std::vector<std::string> editProblemsBesidesCspSaved(const EditCheckFile& file) {
    std::vector<std::string> problems;
    std::istringstream in(file.problems);
    for (std::string problem; std::getline(in, problem, ';');) {
        while (!problem.empty() && problem.front() == ' ') problem.erase(0, 1);
        if (problem != "none" && problem.rfind("cspSaved ", 0) != 0) problems.push_back(problem);
    }
    return problems;
}

// The drawings the source lacks (the new pages') hold their group's own record and the
// placeholders, each counted; the drawing group counts the placeholders alone. The others keep
// their counts.
void expectNewPageCounters(const EditCheckFile& source, const EditCheckFile& edited,
                           const std::vector<int32_t>& newDrawingShapes, const std::string& deck) {
    EXPECT_EQ(editProblemsBesidesCspSaved(edited), std::vector<std::string>()) << deck << ": " << edited.problems;
    std::vector<int32_t> found;
    int32_t placeholders = 0;
    for (const auto& [line, before] : editDrawingPairs(source, edited)) {
        const int32_t csp = std::stoi(editCheckField(line, "csp"));
        if (before) {
            EXPECT_EQ(csp, std::stoi(editCheckField(*before, "csp"))) << deck << ": " << line;
            continue;
        }
        EXPECT_EQ(csp, std::stoi(editCheckField(line, "entries"))) << deck << ": " << line;
        EXPECT_EQ(csp, std::stoi(editCheckField(line, "shapes"))) << deck << ": " << line;
        found.push_back(csp);
        placeholders += csp - 1;
    }
    EXPECT_EQ(found, newDrawingShapes) << deck;
    EXPECT_EQ(std::stoi(editCheckField(edited.group, "cspSaved")) - std::stoi(editCheckField(source.group, "cspSaved")),
              placeholders)
        << deck;
}

}  // namespace

TEST(PPTEditCheck, NotesGivenToSlidesWithoutThemReachLibreOfficeAndOurReader) {
    tsr::testing::TemporaryFolder folder;
    // A LibreOffice deck, whose notes master has a slide number: a new slide's notes page takes one.
    Ref<PresentationDocument> features = openEditDeck("features");
    ASSERT_TRUE(features);
    Slide* added = features->CreateSlide(features->GetSlideCount(), features->FindMasterSlideByIndex(0));
    ASSERT_TRUE(added && added->m_pContainer);
    // The blank presentation without its notes master: the notes master is made first.
    Ref<PresentationDocument> blank = PPTReaderWriter::NewPresentationForPPT();
    PPTHelper::DeleteNotesMasterSlide(blank->FindMasterSlideByIndex(0)->m_pContainer, blank->m_pPPTInfo.get());
    blank->FindMasterSlideByIndex(0)->GetSlideNotes()->SetNotesSlide_(nullptr);
    for (auto& [document, name] : {std::pair{features.get(), "features-slide.ppt"}, {blank.get(), "blank.ppt"}})
        ASSERT_TRUE(PPTReaderWriter::PresentationToPPTFile(document, folder.engine(name).get(), make<ErrorOb>().get(),
                                                           nullptr));
    added->GetSlideNotes()->SetNotesDocument(make<Document1>().get());
    blank->FindSlideByIndex(0)->GetSlideNotes()->SetNotesDocument(make<Document1>().get());
    for (auto& [document, name] : {std::pair{features.get(), "features-notes.ppt"}, {blank.get(), "blank-notes.ppt"}}) {
        ASSERT_TRUE(PPTReaderWriter::PresentationToPPTFile(document, folder.engine(name).get(), make<ErrorOb>().get(),
                                                           nullptr));
        Ref<PresentationDocument> again =
            PPTReaderWriter::PresentationFromPPTFile(folder.engine(name).get(), make<ErrorOb>().get(), nullptr);
        ASSERT_TRUE(again) << name;
        // The notes page's slide number is written with the header-and-footer placeholder record,
        // which names the master's slide number: it reads back as that kind (13 for 29).
        std::string expected = editModelListing(document);
        for (size_t at; (at = expected.find(" type=29")) != std::string::npos;) expected.replace(at, 8, " type=13");
        EXPECT_EQ(editModelListing(again.get()), expected) << name;
    }

    const auto run =
        tsr::testing::RunPythonChecker(editFixture("ppt/edit_check.py") + " '" + folder.native("features-slide.ppt") +
                                       "' '" + folder.native("features-notes.ppt") + "' '" +
                                       folder.native("blank.ppt") + "' '" + folder.native("blank-notes.ppt") + "'");
    if (run.status == tsr::testing::kToolMissing) GTEST_SKIP() << "LibreOffice, lxml or olefile is not installed";
    ASSERT_EQ(run.status, 0) << run.output;
    auto files = editCheckFiles(run.output);
    ASSERT_EQ(files.size(), 4u) << run.output;
    const EditCheckFile& featuresBefore = files["features-slide.ppt"];
    const EditCheckFile& featuresAfter = files["features-notes.ppt"];
    const EditCheckFile& blankBefore = files["blank.ppt"];
    const EditCheckFile& blankAfter = files["blank-notes.ppt"];
    ASSERT_EQ(featuresAfter.slides.size(), 4u) << run.output;
    ASSERT_EQ(blankAfter.slides.size(), 1u) << run.output;

    // The deck's notes master stays; the new slide's notes page ends with its three placeholders.
    // LibreOffice shows the notes master's header, date, footer and slide number before them on a
    // page without headers and footers of its own.
    ASSERT_EQ(featuresAfter.notesMasters.size(), 1u);
    expectEditObjects(featuresAfter.notesMasters[0], featuresBefore.notesMasters.at(0), "features notes master");
    for (size_t i = 0; i < 3; ++i)
        expectEditObjects(featuresAfter.slides[i].notes, featuresBefore.slides[i].notes,
                          "features notes of slide " + std::to_string(i + 1));
    std::vector<EditCheckObject> notes = featuresAfter.slides[3].notes;
    ASSERT_GE(notes.size(), 3u) << run.output;
    expectEditObjects(std::vector<EditCheckObject>(notes.end() - 3, notes.end()), notesPagePlaceholders(),
                      "features notes of the new slide");
    for (auto it = notes.begin(); it != notes.end() - 3; ++it) {
        bool onTheMaster = false;
        for (const EditCheckObject& master : featuresAfter.notesMasters[0])
            onTheMaster = onTheMaster || (it->kind == "text" && std::fabs(master.x - it->x) < 0.01 &&
                                          std::fabs(master.y - it->y) < 0.01 && master.kind != "text");
        EXPECT_TRUE(onTheMaster) << describeEditObject(*it);
    }

    // The blank's new notes master: its page, then the six placeholders in their order and boxes.
    // Without one LibreOffice makes a notes master of its own: a slide image and a body.
    ASSERT_EQ(blankBefore.notesMasters.size(), 1u) << run.output;
    EXPECT_EQ(blankBefore.notesMasters[0].size(), 2u) << run.output;
    ASSERT_EQ(blankAfter.notesMasters.size(), 1u) << run.output;
    expectEditObjects(
        blankAfter.notesMasters[0],
        {notesBox("rect", 0, 0, 7.5, 10, "none"), notesBox("header", 0, 0, 3.25, 0.5, "none"),
         notesBox("date-time", 4.24826, 0, 7.49826, 0.5, "none"),
         notesBox("slide-image", 1.25, 0.75, 6.25, 4.5, "none"), notesBox("notes", 0.75, 4.75, 6.75, 9.25, "none"),
         notesBox("footer", 0, 9.49826, 3.25, 9.99826, "none"),
         notesBox("page-number", 4.24826, 9.49826, 7.49826, 9.99826, "none")},
        "blank notes master");
    expectEditObjects(blankAfter.slides[0].notes, notesPagePlaceholders(), "blank notes page");

    expectNewPageCounters(featuresBefore, featuresAfter, {4}, "features");
    expectNewPageCounters(blankBefore, blankAfter, {7, 4}, "blank");
}

// A copy of a slide read from a slide show holds what the slide holds and nothing more: the
// drawing's background shape stays the page's background, not a new empty box at the corner.
// LibreOffice lists as many objects on the copy as on its source, each at its source's place, and
// our reader reads as many back.
TEST(PPTEditCheck, ACopiedSlideHoldsNoEmptyBox) {
    tsr::testing::TemporaryFolder folder;
    Ref<PresentationDocument> features = openEditDeck("features");
    ASSERT_TRUE(features);
    ASSERT_TRUE(features->CloneSlide(features->FindSlideByIndex(1), 2));
    Ref<ErrorOb> error = make<ErrorOb>();
    ASSERT_TRUE(PPTReaderWriter::PresentationToPPTFile(features.get(), folder.engine("copied.ppt").get(), error.get(),
                                                       nullptr));
    Ref<PresentationDocument> again =
        PPTReaderWriter::PresentationFromPPTFile(folder.engine("copied.ppt").get(), make<ErrorOb>().get(), nullptr);
    ASSERT_TRUE(again);
    ASSERT_EQ(again->GetSlideCount(), 4u);
    auto drawn = [](Slide* slide) {
        std::string listing;
        for (uint32_t i = 0; i < slide->GetObjectCount(); ++i) editModelObjects(slide->GetObjectAtIndex(i), listing);
        return std::count(listing.begin(), listing.end(), '\n');
    };
    EXPECT_EQ(drawn(again->FindSlideByIndex(2)), drawn(again->FindSlideByIndex(1)));

    const auto run = tsr::testing::RunPythonChecker(editFixture("ppt/edit_check.py") + " '" +
                                                    folder.native("copied.ppt") + "'");
    if (run.status == tsr::testing::kToolMissing) GTEST_SKIP() << "LibreOffice, lxml or olefile is not installed";
    ASSERT_EQ(run.status, 0) << run.output;
    auto files = editCheckFiles(run.output);
    const EditCheckFile& copied = files["copied.ppt"];
    ASSERT_EQ(copied.slides.size(), 4u) << run.output;
    const std::vector<EditCheckObject>& source = copied.slides[1].objects;
    const std::vector<EditCheckObject>& copy = copied.slides[2].objects;
    ASSERT_FALSE(source.empty()) << run.output;
    ASSERT_EQ(copy.size(), source.size()) << run.output;
    for (size_t i = 0; i < copy.size(); ++i) {
        EXPECT_NEAR(copy[i].x, source[i].x, 1.0 / 576) << describeEditObject(copy[i]);
        EXPECT_NEAR(copy[i].y, source[i].y, 1.0 / 576) << describeEditObject(copy[i]);
        EXPECT_NEAR(copy[i].width, source[i].width, 1.0 / 576) << describeEditObject(copy[i]);
    }
}
