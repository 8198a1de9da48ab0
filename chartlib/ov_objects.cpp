// Expanding objects, walking their attributes, their texts, multimedia
// elements and pictures.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "chartlib/chart_objects.h"
#include "chartlib/chart_state.h"
#include "chartlib/object_classes.h"
#include "chartlib/object_text.h"

using namespace kvo::chartlib;

namespace {

// Looks the entry up by id, then compares its object code and chart key with the stored object, so
// an id that now belongs to something else gives null instead of another object's data.
const ChartObject* ObjectOf(const void* nearObject) {
    if (!nearObject) return nullptr;
    ovNearObject e;
    // Reads a whole ovNearObject from the caller's block, which must be at least that large.
    std::memcpy(&e, nearObject, sizeof e);
    const ChartObject* o = Objects().Find(e.id);
    // An entry of another store (or a damaged one) names nothing.
    if (!o || o->code != e.code || o->chart != e.key) return nullptr;
    return o;
}

// Finds the object afresh from the id on each call, so the caller's block holds no pointer into
// the store. Unlike ObjectOf it compares neither code nor chart.
const ChartObject* ExpandedObject(const void* expanded) {
    if (!expanded) return nullptr;
    return Objects().Find(static_cast<const ovExpandedObject*>(expanded)->id);
}

// Follows the object id and index that FillAttribute left in the caller's copy back to the stored
// attribute. With three attributes, indexes 0 to 2 are accepted; -1 and 3 give null.
const ObjectAttribute* AttributeOf(const ovAttribute* a) {
    if (!a) return nullptr;
    const ChartObject* o = Objects().Find(a->objectId);
    if (!o || a->attribute < 0 || static_cast<size_t>(a->attribute) >= o->attributes.size())
        return nullptr;
    return &o->attributes[static_cast<size_t>(a->attribute)];
}

// The index is not checked here: callers pass one already tested against the object's attributes.
// A list attribute must hold at least one value, since its first is read.
void FillAttribute(const ChartObject& o, uint32_t id, int index, ovAttribute* out) {
    const ObjectAttribute& a = o.attributes[static_cast<size_t>(index)];
    // Clearing also sets listIndex and elementIndex to 0, so the list and picture walks start at
    // their first entry.
    std::memset(out, 0, sizeof *out);
    out->code = static_cast<uint16_t>(a.code);
    out->valueType = a.type;
    out->kind = a.kind;
    CopyText(out->name, sizeof out->name, FindAttributeClass(a.code).shortName);
    out->intValue = a.intValue;
    out->realValue = a.realValue;
    out->moreValues = a.list.size() > 1 ? 1 : 0;
    out->hasUnit = a.unit != 0 ? 1 : 0;
    out->unit[0] = static_cast<uint8_t>(a.unit);
    CopyText(out->text, sizeof out->text, a.type == OV_VALUE_LIST ? a.list.front() : a.text);
    // These two fields are what AttributeOf needs later; a caller that changes them loses the link
    // to the stored attribute.
    out->objectId = id;
    out->attribute = index;
}

// Decides whether ovReadAttrDescString gives descriptions or short names, and whether
// ovReadAttrListString replaces codes at all.
bool HumanDictionary() {
    // On unless the program switched it off.
    return Switch("ovSetHumanDataDictionaryState") != 0;
}

}  // namespace

// Returns 1 when filled. On 0 the caller's block is left untouched, because the result is built
// locally and copied over at the end.
int ovExpandObject(const void* nearObject, void* expanded) {
    Record("ovExpandObject");
    if (!expanded) return 0;
    const ChartObject* o = ObjectOf(nearObject);
    if (!o) return 0;
    ovExpandedObject x{};
    x.code = static_cast<uint16_t>(o->code);
    x.kind = o->kind;
    x.level = o->level;
    CopyText(x.name, sizeof x.name, FindObjectClass(o->code).name);
    x.id = static_cast<const ovNearObject*>(nearObject)->id;
    std::memcpy(expanded, &x, sizeof x);
    return 1;
}

// With flag 1 the name is appended, so the buffer must already hold a terminated text: "Buoy"
// becomes "Buoy: A1" for an object named A1, and stays as it is for an unnamed one. Other flags
// overwrite the buffer with the class name and any object name.
int ovReadObjString(const void* expanded, char* text, int size, int flag) {
    Record("ovReadObjString", size, flag);
    const ChartObject* o = ExpandedObject(expanded);
    if (!o || !text || size <= 0) return 0;
    const std::string name = o->Name();
    if (flag == 1) {
        if (!name.empty()) AppendText(text, size, ": " + name);
    } else {
        std::string all = FindObjectClass(o->code).name;
        if (!name.empty()) all += ": " + name;
        CopyText(text, size, all);
    }
    return 1;
}

// Rewinds the cursor that ovExpandAttribute and ovExpandSelectedTypeAttribute share. It lives in
// the caller's block, so separate blocks can be walked independently.
int ovInitAttributeExpansion(void* expanded) {
    Record("ovInitAttributeExpansion");
    if (!ExpandedObject(expanded)) return 0;
    static_cast<ovExpandedObject*>(expanded)->nextAttribute = 0;
    return 1;
}

int ovExpandAttribute(void* expanded, void* attribute) {
    Record("ovExpandAttribute");
    const ChartObject* o = ExpandedObject(expanded);
    if (!o || !attribute) return 0;
    auto* x = static_cast<ovExpandedObject*>(expanded);
    if (x->nextAttribute < 0 || static_cast<size_t>(x->nextAttribute) >= o->attributes.size())
        return 0;
    // Delivers the attribute at the cursor, then moves on. At the end the cursor stays put, so
    // further calls give 0 until it is rewound.
    FillAttribute(*o, x->id, x->nextAttribute++, static_cast<ovAttribute*>(attribute));
    return 1;
}

// Searches from the shared cursor, so attributes passed over here are skipped for
// ovExpandAttribute too. With kinds 1, 2, 1 and kind 1 wanted, the calls deliver index 0, then
// index 2, then return 0.
int ovExpandSelectedTypeAttribute(void* expanded, int kind, void* attribute) {
    Record("ovExpandSelectedTypeAttribute", kind);
    const ChartObject* o = ExpandedObject(expanded);
    if (!o || !attribute) return 0;
    auto* x = static_cast<ovExpandedObject*>(expanded);
    for (int i = std::max(x->nextAttribute, 0); static_cast<size_t>(i) < o->attributes.size(); ++i)
        if (o->attributes[static_cast<size_t>(i)].kind == kind) {
            FillAttribute(*o, x->id, i, static_cast<ovAttribute*>(attribute));
            x->nextAttribute = i + 1;
            return 1;
        }
    // The cursor is parked at the end, so a search for another kind needs ovInitAttributeExpansion
    // first.
    x->nextAttribute = static_cast<int>(o->attributes.size());
    return 0;
}

// Searches from the first attribute without reading or moving the cursor; if a code occurs twice,
// only the first is found.
int ovExpandSelectedAttribute(void* expanded, int code, void* attribute) {
    Record("ovExpandSelectedAttribute", code);
    const ChartObject* o = ExpandedObject(expanded);
    if (!o || !attribute) return 0;
    const uint32_t id = static_cast<ovExpandedObject*>(expanded)->id;
    for (size_t i = 0; i < o->attributes.size(); ++i)
        if (o->attributes[i].code == code) {
            FillAttribute(*o, id, static_cast<int>(i), static_cast<ovAttribute*>(attribute));
            return 1;
        }
    return 0;
}

int ovReadAttrDescString(const void* attribute, char* text, int size, int flag) {
    Record("ovReadAttrDescString", size, flag);
    const auto* a = static_cast<const ovAttribute*>(attribute);
    // The stored attribute serves only as a validity check; the words are looked up by the code in
    // the caller's copy.
    if (!AttributeOf(a) || !text || size <= 0) return 0;
    CopyText(text, size,
             HumanDictionary() ? FindAttributeClass(a->code).description
                               : FindAttributeClass(a->code).shortName);
    return 1;
}

// Appends to the buffer. With flag 1 a text the buffer already ends with is not added again, so a
// repeated call leaves it unchanged and still returns 1.
int ovReadAttrValString(const void* attribute, char* text, int size, int flag) {
    Record("ovReadAttrValString", size, flag);
    const auto* a = static_cast<const ovAttribute*>(attribute);
    const ObjectAttribute* value = AttributeOf(a);
    if (!value || value->type != OV_VALUE_TEXT || !text || size <= 0) return 0;
    // The chart files hold texts in their display form already.
    const std::string& shown = value->text;
    const size_t have = strnlen(text, static_cast<size_t>(size));
    if (flag == 1 && have >= shown.size() &&
        std::memcmp(text + have - shown.size(), shown.data(), shown.size()) == 0)
        return 1;
    AppendText(text, size, shown);
    return 1;
}

// If the current code is "3" and its word is "red", "Colour: 3" becomes "Colour: red". A second
// call no longer finds "3" at the end and returns 0.
int ovReadAttrListString(const void* attribute, char* text, int size, int flag) {
    Record("ovReadAttrListString", size, flag);
    const auto* a = static_cast<const ovAttribute*>(attribute);
    const ObjectAttribute* value = AttributeOf(a);
    if (!value || value->type != OV_VALUE_LIST || !text || size <= 0 || !HumanDictionary())
        return 0;
    // A coded value at the end of the buffer becomes its word, once.
    const std::string code = value->list[static_cast<size_t>(
        std::clamp<int>(a->listIndex, 0, static_cast<int>(value->list.size()) - 1))];
    const size_t have = strnlen(text, static_cast<size_t>(size));
    // An empty code has to stop here: strtol would read it as 0 and the word for 0 would be looked
    // up.
    if (code.empty() || have < code.size() ||
        std::memcmp(text + have - code.size(), code.data(), code.size()) != 0)
        return 0;
    char* end = nullptr;
    const long n = std::strtol(code.c_str(), &end, 10);
    const char* word =
        *end == '\0' ? AttributeValueWord(value->code, static_cast<int>(n)) : nullptr;
    if (!word) return 0;
    // The code is cut off only once its word is known, so a failed lookup leaves the buffer as it
    // was.
    text[have - code.size()] = '\0';
    AppendText(text, size, word);
    return 1;
}

// Steps listIndex in the caller's copy. From the start of a three-value list it succeeds twice,
// clearing moreValues on the last value, then returns 0 and stays there.
int ovReadNextListValue(void* attribute) {
    Record("ovReadNextListValue");
    auto* a = static_cast<ovAttribute*>(attribute);
    const ObjectAttribute* value = AttributeOf(a);
    if (!value || value->type != OV_VALUE_LIST) return 0;
    if (static_cast<size_t>(a->listIndex) + 1 >= value->list.size()) return 0;
    ++a->listIndex;
    CopyText(a->text, sizeof a->text, value->list[static_cast<size_t>(a->listIndex)]);
    a->moreValues = static_cast<size_t>(a->listIndex) + 1 < value->list.size() ? 1 : 0;
    return 1;
}

// No size is passed, so the caller's buffer must have room for 21 bytes. The second unit is only
// recorded.
int ovGetNewUnit(int unit1, int unit2, char* text) {
    Record("ovGetNewUnit", unit1, unit2);
    if (!text) return 0;
    constexpr int kUnitTextSize = 21;
    const std::string unit = UnitText(unit1);
    CopyText(text, kUnitTextSize, unit);
    return unit.empty() ? 0 : 1;
}

int ovFastObjInfo(const void* nearObject, int workSize, void* work, char* text, int size) {
    Record("ovFastObjInfo", workSize, size);
    (void)work;  // the ready texts are held whole: no working space is needed
    if (!text || size <= 0) return 0;
    // Emptied first, so that a failure does not leave an earlier object's text in the buffer.
    text[0] = '\0';
    const ChartObject* o = ObjectOf(nearObject);
    if (!o || o->code < OV_CODE_READY_TEXT_FIRST || o->code > OV_CODE_READY_TEXT_LAST ||
        o->readyText.empty())
        return 0;
    CopyText(text, size, o->readyText);
    return 1;
}

int ovIsValueAddedDataObject(uint32_t id, uint16_t key) {
    Record("ovIsValueAddedDataObject", id, key);
    const ChartObject* o = Objects().Find(id);
    return o && o->chart == key && o->valueAdded ? 1 : 0;
}

// Delivers the picture at elementIndex, which ovReadNextBinListElement advances. The element
// carries an index into the store's pictures, not the pixels.
int ovGetMultimediaElement(const void* attribute, void* element) {
    Record("ovGetMultimediaElement");
    const auto* a = static_cast<const ovAttribute*>(attribute);
    const ObjectAttribute* value = AttributeOf(a);
    if (!value || !element || value->kind != OV_ATTR_KIND_MULTIMEDIA || a->elementIndex < 0 ||
        static_cast<size_t>(a->elementIndex) >= value->pictures.size())
        return 0;
    ovMediaElement e{};
    e.kind = OV_MEDIA_PICTURE;
    e.objectId = a->objectId;
    e.picture = value->pictures[static_cast<size_t>(a->elementIndex)];
    CopyText(e.caption, sizeof e.caption,
             Objects().pictures[static_cast<size_t>(e.picture)].caption);
    std::memcpy(element, &e, sizeof e);
    return 1;
}

int ovReadNextBinListElement(void* attribute) {
    Record("ovReadNextBinListElement");
    auto* a = static_cast<ovAttribute*>(attribute);
    const ObjectAttribute* value = AttributeOf(a);
    if (!value || value->kind != OV_ATTR_KIND_MULTIMEDIA) return 0;
    if (static_cast<size_t>(a->elementIndex) + 1 >= value->pictures.size()) return 0;
    ++a->elementIndex;
    return 1;
}

// Stores the pointer itself, not the pixels; the buffer remains the caller's and must stay valid
// while rows are fetched.
void ovSetImageBuffer(ovImageInfo* info, uint8_t* buffer) {
    std::memcpy(info->buffer, &buffer, sizeof buffer);
}

uint8_t* ovImageBuffer(const ovImageInfo* info) {
    uint8_t* buffer = nullptr;
    std::memcpy(&buffer, info->buffer, sizeof buffer);
    return buffer;
}

namespace {

// The element comes back from the caller, so its kind, object and picture index are checked again
// before use.
const Picture* PictureOf(const void* element) {
    if (!element) return nullptr;
    const auto* e = static_cast<const ovMediaElement*>(element);
    const ObjectStore& store = Objects();
    if (e->kind != OV_MEDIA_PICTURE || !store.Find(e->objectId) || e->picture < 0 ||
        static_cast<size_t>(e->picture) >= store.pictures.size())
        return nullptr;
    return &store.pictures[static_cast<size_t>(e->picture)];
}

// One row into the caller's buffer; 0 past the last row or without a buffer.
int DeliverRow(ovImageInfo* info, const Picture& p) {
    uint8_t* buffer = ovImageBuffer(info);
    // The block must hold a full row at three bytes a pixel: a picture 100 wide needs 300 bytes.
    if (!buffer || info->nextRow < 0 || info->nextRow >= p.height ||
        static_cast<int>(info->rowBytes) * info->rows < p.width * 3)
        return 0;
    std::memcpy(buffer, p.rgb.data() + static_cast<size_t>(info->nextRow) * p.width * 3,
                static_cast<size_t>(p.width) * 3);
    return 1;
}

}  // namespace

// Overwrites the whole info block, buffer pointer included, so ovSetImageBuffer has to be called
// after this and before the first row is fetched.
int ovGetBinaryImageInfo(void* info, const void* element) {
    Record("ovGetBinaryImageInfo");
    const Picture* p = PictureOf(element);
    if (!p || !info) return 0;
    ovImageInfo out{};
    out.format = 2;  // red, green, blue: the pictures need no palette
    out.width = static_cast<uint16_t>(p->width);
    out.height = static_cast<uint16_t>(p->height);
    out.rowBytes = static_cast<uint16_t>(p->width * 3);
    out.rows = 1;
    std::memcpy(info, &out, sizeof out);
    return 1;
}

int ovInitNearestColor(int colours, const void* palette) {
    Record("ovInitNearestColor", colours);
    (void)palette;  // true-colour pictures are delivered as they are
    return colours > 0 && colours <= 256 ? 1 : 0;
}

int ovGetFirstBinaryImageBlock(void* info, const void* element) {
    Record("ovGetFirstBinaryImageBlock");
    const Picture* p = PictureOf(element);
    if (!p || !info) return 0;
    auto* i = static_cast<ovImageInfo*>(info);
    i->nextRow = 0;
    return DeliverRow(i, *p);
}

int ovGetNextBinaryImageBlock(void* info, const void* element) {
    Record("ovGetNextBinaryImageBlock");
    const Picture* p = PictureOf(element);
    if (!p || !info) return 0;
    auto* i = static_cast<ovImageInfo*>(info);
    // Moves on before delivering. For a picture two rows high, the first-block call gives row 0,
    // this gives row 1, and the next call returns 0.
    ++i->nextRow;
    return DeliverRow(i, *p);
}
