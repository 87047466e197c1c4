// New shape containers inside a kept drawing: each takes the next shape id, a group file block from
// the document, a shape record, a primary property table with the shape's name and the builder's
// defaults, and the document's client records; the drawing record then counts it.
#include <cstdlib>
#include <memory>

#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/drawing/officeart/OfficeBinaryHelper.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/foundation/SafeMalloc.h"

namespace tsr {

namespace {

// One plain entry of a builder's list. addBuiltProperties passes it on with both of AddProperty's
// flags false, so a value that needs complex data, such as the name, cannot travel this way.
struct OfficeArtBuiltProperty {
    uint16_t id;
    uint32_t value;
};

// The values are distinct bits, but addBuiltClientRecords compares them one at a time and does not
// test bits: a combined 1 | 2 = 3 would match neither comparison and end in the text box branch.
// Pass several records as several list entries.
enum OfficeArtClientRecord : uint32_t { kBuiltAnchor = 1, kBuiltData = 2, kBuiltTextBox = 4 };

// Steps 1 to 5 of every builder: id, file block, container, shape record and named property table.
OfficeArtSpContainer* startBuiltShape(OfficeArtDgContainer* drawing, uint16_t shapeType, OfficeBinaryInfo* info,
                                      uint32_t* shapeId) {
    // Tested before an id is drawn, so a refused call uses up no shape id.
    if (!drawing || !info || !drawing->groupShape || !drawing->drawingData) return nullptr;
    *shapeId = info->GetNextContainerID();
    Ref<OfficeArtSpgrContainerFileBlock> block = info->CreateOfficeArtSpgrContainerFileBlock();
    // Up to here, and on the next early return too, the drawing itself is untouched: only an id
    // has been taken from the info.
    if (!block) return nullptr;
    Ref<OfficeArtSpContainer> container = block->CreateOfficeArtSpContainer();
    if (!container) return nullptr;
    // From here the drawing's group holds the block. The function answers a raw pointer, which
    // outlives the local references only because of this.
    drawing->groupShape->rgfb.push_back(block);
    block->SetContainedObject(container);
    OfficeArtFSP* shape = container->GetOrCreateShapeProp(shapeType);
    // Zeroed before the single flags are set, so whatever GetOrCreateShapeProp started with does
    // not mix with them. The other order could wipe them.
    shape->SetFlags(0);
    shape->spid = *shapeId;
    shape->fHaveAnchor = true;
    shape->fHaveSpt = true;
    // addBuiltProperties uses this table without a null check, so it has to exist before that
    // call.
    container->shapePrimaryOptions = make<OfficeArtFOPT>();
    return container.get();
}

// Step 6 with the name (UTF-16LE and a 16-bit zero, in the table's complex data) among them.
void addBuiltProperties(OfficeArtSpContainer* container, const String* name,
                        std::initializer_list<OfficeArtBuiltProperty> properties) {
    OfficeArtFOPT* table = container->shapePrimaryOptions.get();
    // Two bytes for each UTF-16 unit and two for the closing zero: "Connector" has 9 units and
    // takes 20 bytes. UnicodeStringToData does not check the buffer's size, so this sum must match
    // what it writes.
    const uint32_t nameLength = 2 * name->length() + 2;
    std::unique_ptr<uint8_t, FreeDeleter> area(static_cast<uint8_t*>(SafeMalloc(nameLength)));
    OfficeBinaryHelper::UnicodeStringToData(name, area.get(), 0, true);
    // The name goes in ahead of the builder's own properties, which then follow in the order of
    // their list.
    table->AddPropertyWithComplexData(0x380, area.get(), nameLength);
    for (const auto& property : properties) table->AddProperty(property.id, false, false, property.value);
}

// Sets the records up in the order of the list, and the builders differ in it: the triangle asks
// for its text box before its data, the rectangle for its data first.
void addBuiltClientRecords(OfficeArtSpContainer* container, OfficeBinaryInfo* info,
                           std::initializer_list<OfficeArtClientRecord> records) {
    for (OfficeArtClientRecord record : records) {
        if (record == kBuiltAnchor) info->SetupClientAnchor(container);
        else if (record == kBuiltData) info->SetupClientData(container);
        else info->SetupClientTextBox(container);
    }
}

// Must run once for each built shape, since every call raises the count. buildNamedShape calls it
// at two places under opposite conditions, so one build reaches exactly one of them.
void countBuiltShape(OfficeArtDgContainer* drawing, uint32_t shapeId) {
    drawing->drawingData->csp += 1;
    drawing->drawingData->spidCur = shapeId;
}

// A connector's rule, kept in the drawing's solver container (made when missing), whose instance
// counts the rules.
void addBuiltConnectorRule(OfficeArtDgContainer* drawing, uint32_t shapeId) {
    if (!drawing->solvers2) {
        drawing->solvers2 = make<OfficeArtSolverContainer>();
        // A new container starts with instance 0, and the increment at the end of this function
        // makes it 1 for the first rule. A container that is already there keeps its header and
        // goes on from its own count.
        drawing->solvers2->SetupRecordHeader(0xF, 0, 0xF005);
    }
    auto rule = make<OfficeArtFConnectorRule>();
    rule->ruid = 1;
    // The connector's own id is the one shape id this function puts into the rule; it sets none
    // for shapes at the connector's ends.
    rule->spidC = shapeId;
    rule->cptiA = 0xFFFFFFFFu;
    rule->cptiB = 0xFFFFFFFFu;
    auto block = make<OfficeArtSolverContainerFileBlock>();
    block->SetContainedObject(rule);
    drawing->solvers2->rgfb.push_back(block);
    // Raised together with the push above, because the instance has to agree with the number of
    // rules in the list.
    drawing->solvers2->SetInstance(uint16_t(drawing->solvers2->GetInstance() + 1));
}

// The properties every closed shape starts with before its own.
constexpr uint32_t kBuiltTextBoxFlags = 0x40000;  // 0x7F: text box booleans
constexpr uint32_t kBuiltGroupFlags = 0x20000;  // 0x3BF: group shape booleans

// Every step of a builder; without a name the shape is named "Rectangle <id>" and counted first.
OfficeArtSpContainer* buildNamedShape(OfficeArtDgContainer* drawing, uint16_t shapeType, const String* name,
                                      OfficeBinaryInfo* info, std::initializer_list<OfficeArtBuiltProperty> properties,
                                      std::initializer_list<OfficeArtClientRecord> clients) {
    uint32_t id = 0;
    OfficeArtSpContainer* container = startBuiltShape(drawing, shapeType, info, &id);
    if (!container) return nullptr;
    // Declared outside the branch because addBuiltProperties reads the string through a raw
    // pointer after the branch has ended.
    Ref<String> numbered;
    if (!name) {
        countBuiltShape(drawing, id);
        // The id is known only after startBuiltShape, which is why this name cannot come from the
        // caller: id 1026 gives "Rectangle 1026".
        numbered = RirizoReruzu::IntStringLiteral(String::literal(u"Rectangle %d").get(), int32_t(id));
    }
    addBuiltProperties(container, name ? name : numbered.get(), properties);
    addBuiltClientRecords(container, info, clients);
    if (name) countBuiltShape(drawing, id);
    return container;
}

}  // namespace

// Four sides mean the diamond, not type 1, which CreateRectangleContainer uses. Three sides answer
// 0, since triangles have a builder of their own with type 5.
int32_t OfficeBinaryHelper::ShapeTypeOfRegularPolygon(uint32_t sides) {
    switch (sides) {
        case 4: return 4;
        case 5: return 56;
        case 6: return 9;
        case 8: return 10;
        default: return 0;
    }
}

OfficeArtSpContainer* OfficeBinaryHelper::CreateLineContainer(OfficeArtDgContainer* drawing, uint16_t shapeType,
                                                              uint32_t connectorStyle, OfficeBinaryInfo* info) {
    // A line lists the anchor alone, so it gets neither client data nor a text box, unlike the
    // closed shapes below. The caller's connector style goes unchanged into property 0x303.
    OfficeArtSpContainer* container = buildNamedShape(drawing, shapeType, String::literal(u"Connector").get(), info,
                                                      {{0xBF, 0},
                                                       {0x1D0, 0},
                                                       {0x1D1, 0},
                                                       {0x17F, 0x10000},
                                                       {0x1BF, 0x100000},
                                                       {0x1C0, 0},
                                                       {0x1FF, 0x180018},
                                                       {0x303, connectorStyle},
                                                       {0x3BF, kBuiltGroupFlags}},
                                                      {kBuiltAnchor});
    if (!container) return nullptr;
    // Set after the build because startBuiltShape zeroes the flags and knows nothing of
    // connectors. The shape record was made there, so it is present here.
    container->shapeProp->fConnector = true;
    // Read as 0xRRGGBBAA this is black; the FF is the alpha, which is dropped.
    SetShapeLineColor(container, 0x000000FF);
    addBuiltConnectorRule(drawing, container->shapeProp->spid);
    return container;
}

OfficeArtSpContainer* OfficeBinaryHelper::CreateEllipseContainer(OfficeArtDgContainer* drawing,
                                                                 OfficeBinaryInfo* info) {
    // The name is fixed whatever the id, so two ellipses built in one drawing carry the same one.
    return buildNamedShape(drawing, 3, String::literal(u"Oval 3").get(), info,
                           {{0x7F, kBuiltTextBoxFlags}, {0x87, 1}, {0xBF, 0}, {0x3BF, kBuiltGroupFlags}},
                           {kBuiltAnchor, kBuiltTextBox});
}

OfficeArtSpContainer* OfficeBinaryHelper::CreateTriangleContainer(OfficeArtDgContainer* drawing,
                                                                  OfficeBinaryInfo* info) {
    // The adjust value 10800 is half of the 21600 that AdjustValueFromFraction scales by, so the
    // apex starts at ratio 0.5, over the middle of the base.
    return buildNamedShape(
        drawing, 5, String::literal(u"Isosceles Triangle 4").get(), info,
        {{0x7F, kBuiltTextBoxFlags}, {0x87, 1}, {0xBF, 0}, {0x147, 10800}, {0x33F, 0x80000}, {0x3BF, kBuiltGroupFlags}},
        {kBuiltAnchor, kBuiltTextBox, kBuiltData});
}

OfficeArtSpContainer* OfficeBinaryHelper::CreateRectangleContainer(OfficeArtDgContainer* drawing,
                                                                   OfficeBinaryInfo* info) {
    // No name: the rectangle is named after its id.
    return buildNamedShape(
        drawing, 1, nullptr, info,
        {{0x7F, kBuiltTextBoxFlags}, {0x87, 1}, {0xBF, 0}, {0x1FF, 0x80000}, {0x3BF, kBuiltGroupFlags}},
        {kBuiltAnchor, kBuiltData, kBuiltTextBox});
}

OfficeArtSpContainer* OfficeBinaryHelper::CreateShapeContainer(OfficeArtDgContainer* drawing, uint16_t shapeType,
                                                               OfficeBinaryInfo* info) {
    // The shape type is passed on as given, including a 0 from ShapeTypeOfRegularPolygon.
    return buildNamedShape(drawing, shapeType, String::literal(u"Shape 1").get(), info,
                           {{0x7F, kBuiltTextBoxFlags}, {0x87, 1}, {0xBF, 0}, {0x3BF, kBuiltGroupFlags}},
                           {kBuiltAnchor, kBuiltTextBox});
}

}  // namespace tsr
