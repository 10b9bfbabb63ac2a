/*
 * Builds the output formats in memory: skeleton JSON, atlas text, the binary companion file and
 * the atlas map. Json is a small tree of values that keeps members in the order they were added,
 * so equal calls give equal text. SkeletonJson fills such a tree through chained calls, finds
 * animations and channels by name and creates them on first use. Skins are collected apart from
 * the tree and joined to a copy of it in text(), where their final shape is chosen. The last part
 * uses the same writers to make named sample files, some of them deliberately odd.
 */
#include "skeleton_writer/SkeletonWriter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace skeleton_writer {

// --- Json ---

Json Json::number(double v) {
    Json j;
    j.type_ = Type::Number;
    j.number_ = v;
    return j;
}

Json Json::string(std::string s) {
    Json j;
    j.type_ = Type::String;
    j.string_ = std::move(s);
    return j;
}

Json Json::boolean(bool b) {
    Json j;
    j.type_ = Type::Bool;
    j.bool_ = b;
    return j;
}

Json Json::array() {
    Json j;
    j.type_ = Type::Array;
    return j;
}

Json Json::object() {
    Json j;
    j.type_ = Type::Object;
    return j;
}

// Finds a member or adds it. A value that isn't an object is replaced by an empty object first, so
// its old content is lost; this lets chains such as root_["skeleton"]["spine"] create their
// levels. Adding another member to the same object may move the stored ones, so use the returned
// reference before that.
Json& Json::operator[](const std::string& key) {
    if (type_ != Type::Object) *this = object();
    for (auto& [name, value] : members_) {
        if (name == key) return value;
    }
    members_.emplace_back(key, Json());
    return members_.back().second;
}

// Like operator[], turns any other type into an empty array first. The reference to the new item
// lets eventKey() add a field after the push; a further push may move the items.
Json& Json::push(Json value) {
    if (type_ != Type::Array) *this = array();
    items_.push_back(std::move(value));
    return items_.back();
}

bool Json::has(const std::string& key) const {
    for (const auto& member : members_) {
        if (member.first == key) return true;
    }
    return false;
}

size_t Json::size() const {
    // Scalars fall into the members_ branch and give 0, as their factories put nothing there.
    return type_ == Type::Array ? items_.size() : members_.size();
}

namespace {

void writeString(std::string& out, const std::string& s) {
    out += '"';
    // unsigned char matters: as a signed char, a UTF-8 byte of 0x80 or more would be negative,
    // pass the c < 0x20 test and be escaped. Here such bytes are copied unchanged.
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                    out += buffer;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

}  // namespace

void Json::write(std::string& out) const {
    switch (type_) {
        case Type::Null:
            out += "null";
            return;
        case Type::Bool:
            out += bool_ ? "true" : "false";
            return;
        case Type::Number: {
            // JSON has no notation for infinity or NaN, so 0 is written to keep the document
            // readable.
            if (!std::isfinite(number_)) {
                out += "0";
                return;
            }
            // The shortest text that reads back as the same single-precision value.
            char buffer[32];
            // Seven digits are tried first: 1.2f is held as 1.2000000476837158 but comes out as
            // "1.2", which reads back as the same float.
            std::snprintf(buffer, sizeof buffer, "%.7g", number_);
            // Falls back to 17 digits in two cases. The seven digits may give another float:
            // 16777216 prints as 1.677722e+07, which is 16777220. Or the value is no exact float
            // at all, such as the integer 16777217, where comparing as float alone would hide the
            // loss.
            if (static_cast<float>(std::strtod(buffer, nullptr)) != static_cast<float>(number_) ||
                static_cast<double>(static_cast<float>(number_)) != number_)
                std::snprintf(buffer, sizeof buffer, "%.17g", number_);
            out += buffer;
            return;
        }
        case Type::String:
            writeString(out, string_);
            return;
        case Type::Array:
            out += '[';
            for (size_t i = 0; i < items_.size(); ++i) {
                if (i) out += ',';
                items_[i].write(out);
            }
            out += ']';
            return;
        case Type::Object:
            out += '{';
            for (size_t i = 0; i < members_.size(); ++i) {
                if (i) out += ',';
                writeString(out, members_[i].first);
                out += ':';
                members_[i].second.write(out);
            }
            out += '}';
            return;
    }
}

std::string Json::text() const {
    std::string out;
    write(out);
    return out;
}

// --- SkeletonJson ---

namespace {

// Leaves out a field that equals its fallback, which keeps the text short. The comparison is
// exact, so the fallback has to match the value a reader assumes for a missing field.
void setIf(Json& object, const char* key, float value, float fallback) {
    if (value != fallback) object[key] = Json::number(value);
}

Json numbers(const std::vector<float>& values) {
    Json list = Json::array();
    for (float v : values)
        list.push(Json::number(v));
    return list;
}

}  // namespace

SkeletonJson::SkeletonJson() {
    root_ = Json::object();
    root_["skeleton"]["spine"] = Json::string("3.8");
    // Both arrays exist from the start, so they are written even when empty and stand before
    // events and animations, whatever the order of later calls.
    root_["bones"] = Json::array();
    root_["slots"] = Json::array();
}

// Bones are written in call order and nothing sorts them, so a parent precedes its children only
// if the caller adds it first. Scale has the fallback 1, the other numbers 0.
SkeletonJson& SkeletonJson::bone(const Bone& b) {
    Json j = Json::object();
    j["name"] = Json::string(b.name);
    if (!b.parent.empty()) j["parent"] = Json::string(b.parent);
    setIf(j, "length", b.length, 0);
    setIf(j, "x", b.x, 0);
    setIf(j, "y", b.y, 0);
    setIf(j, "rotation", b.rotation, 0);
    setIf(j, "scaleX", b.scaleX, 1);
    setIf(j, "scaleY", b.scaleY, 1);
    root_["bones"].push(std::move(j));
    return *this;
}

SkeletonJson& SkeletonJson::bone(const std::string& name, const std::string& parent, float x, float y,
                                 float rotation) {
    Bone b;
    b.name = name;
    b.parent = parent;
    b.x = x;
    b.y = y;
    b.rotation = rotation;
    return bone(b);
}

// Empty strings mean "not given" and their fields are left out. The order of calls is the order of
// the array, to which draw order offsets relate.
SkeletonJson& SkeletonJson::slot(const Slot& s) {
    Json j = Json::object();
    j["name"] = Json::string(s.name);
    j["bone"] = Json::string(s.bone);
    if (!s.color.empty()) j["color"] = Json::string(s.color);
    if (!s.attachment.empty()) j["attachment"] = Json::string(s.attachment);
    if (!s.blend.empty()) j["blend"] = Json::string(s.blend);
    root_["slots"].push(std::move(j));
    return *this;
}

SkeletonJson& SkeletonJson::slot(const std::string& name, const std::string& bone,
                                 const std::string& attachment) {
    Slot s;
    s.name = name;
    s.bone = bone;
    s.attachment = attachment;
    return slot(s);
}

// Finds or creates the attachments object of a slot within a skin. Skins keep the order of first
// use, and their number is small enough in the samples for a plain search. Adding a skin may move
// the others, so callers use the reference at once.
Json& SkeletonJson::skinSlot(const std::string& skin, const std::string& slot) {
    for (auto& [name, slots] : skins_) {
        if (name == skin) return slots[slot];
    }
    skins_.emplace_back(skin, Json::object());
    return skins_.back().second[slot];
}

SkeletonJson& SkeletonJson::region(const std::string& slot, const std::string& name, const Region& r,
                                   const std::string& skin) {
    Json j = Json::object();
    if (!r.path.empty()) j["path"] = Json::string(r.path);
    setIf(j, "x", r.x, 0);
    setIf(j, "y", r.y, 0);
    setIf(j, "rotation", r.rotation, 0);
    setIf(j, "scaleX", r.scaleX, 1);
    setIf(j, "scaleY", r.scaleY, 1);
    // Width and height are written whatever their value, unlike the fields above that have a
    // fallback.
    j["width"] = Json::number(r.width);
    j["height"] = Json::number(r.height);
    if (!r.color.empty()) j["color"] = Json::string(r.color);
    // A second attachment with the same skin, slot and name replaces the first. The same name in
    // another skin is a separate entry.
    skinSlot(skin, slot)[name] = std::move(j);
    return *this;
}

SkeletonJson& SkeletonJson::mesh(const std::string& slot, const std::string& name,
                                 const std::vector<float>& uvs, const std::vector<int>& triangles,
                                 const std::vector<float>& vertices, const std::string& skin) {
    Json j = Json::object();
    j["type"] = Json::string("mesh");
    j["uvs"] = numbers(uvs);
    Json tris = Json::array();
    for (int t : triangles)
        tris.push(Json::number(t));
    j["triangles"] = std::move(tris);
    j["vertices"] = numbers(vertices);
    // There are two uv numbers per vertex, so 8 uvs give a hull of 4: every vertex is counted as
    // part of the outline. The size of the vertex list can't be used for this, as a weighted mesh
    // has more numbers per vertex.
    j["hull"] = Json::number(static_cast<double>(uvs.size() / 2));
    skinSlot(skin, slot)[name] = std::move(j);
    return *this;
}

SkeletonJson& SkeletonJson::clipping(const std::string& slot, const std::string& name,
                                     const std::string& endSlot, const std::vector<float>& vertices,
                                     const std::string& skin) {
    Json j = Json::object();
    j["type"] = Json::string("clipping");
    if (!endSlot.empty()) j["end"] = Json::string(endSlot);
    // Two numbers per vertex: a list of 8 gives 4. The division drops an odd last number from the
    // count while the list below still holds it, so pass complete pairs.
    j["vertexCount"] = Json::number(static_cast<double>(vertices.size() / 2));
    j["vertices"] = numbers(vertices);
    skinSlot(skin, slot)[name] = std::move(j);
    return *this;
}

SkeletonJson& SkeletonJson::boundingBox(const std::string& slot, const std::string& name,
                                        const std::vector<float>& vertices, const std::string& skin) {
    Json j = Json::object();
    j["type"] = Json::string("boundingbox");
    j["vertexCount"] = Json::number(static_cast<double>(vertices.size() / 2));
    j["vertices"] = numbers(vertices);
    skinSlot(skin, slot)[name] = std::move(j);
    return *this;
}

SkeletonJson& SkeletonJson::point(const std::string& slot, const std::string& name, float x, float y,
                                  float rotation, const std::string& skin) {
    // Writes position and rotation even when they are 0; no fallback applies here.
    Json j = Json::object();
    j["type"] = Json::string("point");
    j["x"] = Json::number(x);
    j["y"] = Json::number(y);
    j["rotation"] = Json::number(rotation);
    skinSlot(skin, slot)[name] = std::move(j);
    return *this;
}

// Stores a ready-made value without looking at it, for attachments that the other methods can't
// express.
SkeletonJson& SkeletonJson::attachment(const std::string& slot, const std::string& name, Json value,
                                       const std::string& skin) {
    skinSlot(skin, slot)[name] = std::move(value);
    return *this;
}

SkeletonJson& SkeletonJson::skinsAsObject(bool on) {
    // Only records the choice; text() applies it, so it can be called before or after the skins
    // are added.
    skinsAsObject_ = on;
    return *this;
}

SkeletonJson& SkeletonJson::event(const std::string& name, const Event& e) {
    // A plain event becomes an empty object, since 0, an empty string and a volume of 1 are left
    // out. Declaring the same name again replaces the earlier event.
    Json j = Json::object();
    if (e.intValue != 0) j["int"] = Json::number(e.intValue);
    if (e.floatValue != 0) j["float"] = Json::number(e.floatValue);
    if (!e.stringValue.empty()) j["string"] = Json::string(e.stringValue);
    if (!e.audio.empty()) j["audio"] = Json::string(e.audio);
    if (e.volume != 1) j["volume"] = Json::number(e.volume);
    root_["events"][name] = std::move(j);
    return *this;
}

Json& SkeletonJson::animationOf(const std::string& name) {
    Json& a = root_["animations"][name];
    // A freshly added member isn't an object yet. Converting it here makes an animation without
    // keys come out as {}, and leaves an existing one as it is.
    if (a.type() != Json::Type::Object) a = Json::object();
    return a;
}

SkeletonJson& SkeletonJson::animation(const std::string& name) {
    animationOf(name);
    return *this;
}

// Finds or creates the key list at bones, bone, kind. An existing list is kept, so repeated calls
// for one bone append their keys. The reference is meant for immediate use.
Json& SkeletonJson::boneChannel(const std::string& animation, const std::string& bone, const char* kind) {
    Json& list = animationOf(animation)["bones"][bone][kind];
    if (list.type() != Json::Type::Array) list = Json::array();
    return list;
}

// The same as boneChannel() under "slots"; the two groups are separate, so a bone and a slot may
// share a name.
Json& SkeletonJson::slotChannel(const std::string& animation, const std::string& slot, const char* kind) {
    Json& list = animationOf(animation)["slots"][slot][kind];
    if (list.type() != Json::Type::Array) list = Json::array();
    return list;
}

SkeletonJson& SkeletonJson::rotate(const std::string& animation, const std::string& bone,
                                   const std::vector<Key1>& keys) {
    Json& list = boneChannel(animation, bone, "rotate");
    for (const Key1& k : keys) {
        Json j = Json::object();
        // Time 0 is left out, while the angle is written even at 0. The keys {0, 0} and {0.5f, 45}
        // give {"angle":0} and {"time":0.5,"angle":45}. Keys stay in the order given, without
        // sorting.
        if (k.time != 0) j["time"] = Json::number(k.time);
        j["angle"] = Json::number(k.value);
        list.push(std::move(j));
    }
    return *this;
}

namespace {

// Shared by translate, scale and shear. Both values are written in every key, including a 1 for
// scale, because no fallback is applied.
void pushKeys2(Json& list, const std::vector<Key2>& keys) {
    for (const Key2& k : keys) {
        Json j = Json::object();
        if (k.time != 0) j["time"] = Json::number(k.time);
        j["x"] = Json::number(k.x);
        j["y"] = Json::number(k.y);
        list.push(std::move(j));
    }
}

}  // namespace

SkeletonJson& SkeletonJson::translate(const std::string& animation, const std::string& bone,
                                      const std::vector<Key2>& keys) {
    pushKeys2(boneChannel(animation, bone, "translate"), keys);
    return *this;
}

SkeletonJson& SkeletonJson::scale(const std::string& animation, const std::string& bone,
                                  const std::vector<Key2>& keys) {
    pushKeys2(boneChannel(animation, bone, "scale"), keys);
    return *this;
}

SkeletonJson& SkeletonJson::shear(const std::string& animation, const std::string& bone,
                                  const std::vector<Key2>& keys) {
    pushKeys2(boneChannel(animation, bone, "shear"), keys);
    return *this;
}

SkeletonJson& SkeletonJson::attachmentKeys(const std::string& animation, const std::string& slot,
                                           const std::vector<NameKey>& keys) {
    Json& list = slotChannel(animation, slot, "attachment");
    for (const NameKey& k : keys) {
        Json j = Json::object();
        if (k.time != 0) j["time"] = Json::number(k.time);
        // An empty name stands for "show nothing" and becomes a default Json value, not the string
        // "", which would read as the name of an attachment.
        j["name"] = k.name.empty() ? Json() : Json::string(k.name);
        list.push(std::move(j));
    }
    return *this;
}

SkeletonJson& SkeletonJson::colorKeys(const std::string& animation, const std::string& slot,
                                      const std::vector<NameKey>& keys) {
    Json& list = slotChannel(animation, slot, "color");
    for (const NameKey& k : keys) {
        Json j = Json::object();
        if (k.time != 0) j["time"] = Json::number(k.time);
        // In these keys the name field of NameKey carries the colour text, which is written
        // unchanged.
        j["color"] = Json::string(k.name);
        list.push(std::move(j));
    }
    return *this;
}

// Appends an event key and returns it, so that the overload with a volume can add its field to the
// same object. Events of an animation share one list, in call order.
Json& SkeletonJson::eventJson(const std::string& animation, float time, const std::string& event) {
    Json& list = animationOf(animation)["events"];
    if (list.type() != Json::Type::Array) list = Json::array();
    Json j = Json::object();
    if (time != 0) j["time"] = Json::number(time);
    j["name"] = Json::string(event);
    return list.push(std::move(j));
}

SkeletonJson& SkeletonJson::eventKey(const std::string& animation, float time, const std::string& event) {
    eventJson(animation, time, event);
    return *this;
}

SkeletonJson& SkeletonJson::eventKey(const std::string& animation, float time, const std::string& event,
                                     float volume) {
    // Written even when it is 0 or 1, so a key can silence an event or restore full volume
    // whatever the event itself declares.
    eventJson(animation, time, event)["volume"] = Json::number(volume);
    return *this;
}

SkeletonJson& SkeletonJson::drawOrderKey(const std::string& animation, float time,
                                         const std::vector<Offset>& offsets) {
    Json& list = animationOf(animation)["drawOrder"];
    if (list.type() != Json::Type::Array) list = Json::array();
    Json j = Json::object();
    if (time != 0) j["time"] = Json::number(time);
    Json moves = Json::array();
    for (const Offset& o : offsets) {
        Json m = Json::object();
        m["slot"] = Json::string(o.slot);
        m["offset"] = Json::number(o.offset);
        moves.push(std::move(m));
    }
    // The list is written even when it is empty, so such a key still has an "offsets" field. Slots
    // not named in the list get no entry.
    j["offsets"] = std::move(moves);
    list.push(std::move(j));
    return *this;
}

// Writes keys that hold nothing but a time, here also for time 0. Unlike the channels above, a
// second call for the same kind and target replaces the list.
SkeletonJson& SkeletonJson::timingKeys(const std::string& animation, const std::string& kind,
                                       const std::string& target, const std::vector<float>& times) {
    Json keys = Json::array();
    for (float t : times) {
        Json j = Json::object();
        j["time"] = Json::number(t);
        keys.push(std::move(j));
    }
    Json& group = animationOf(animation)[kind];
    // The nesting depends on the kind. "path" puts the keys under target, "position"; "deform"
    // goes through the skin "default" and uses target both as slot and as attachment name, so
    // "arm" ends up at default, arm, arm. Other kinds, such as "ik", hold the list directly under
    // the target.
    if (kind == "path") {
        group[target]["position"] = std::move(keys);
    } else if (kind == "deform") {
        group["default"][target][target] = std::move(keys);
    } else {
        group[target] = std::move(keys);
    }
    return *this;
}

std::string SkeletonJson::text() const {
    // Works on a copy, so the builder stays unchanged: text() can be called again, and more can be
    // added in between. The copy costs time and memory in proportion to the whole tree.
    Json document = root_;
    // Without any attachment the "skins" field is missing altogether. Otherwise a skin is either
    // {"default":{...}} in the object form or [{"name":"default","attachments":{...}}] in the
    // array form; the slots inside are the same.
    if (!skins_.empty()) {
        if (skinsAsObject_) {
            Json skins = Json::object();
            for (const auto& [name, slots] : skins_)
                skins[name] = slots;
            document["skins"] = std::move(skins);
        } else {
            Json skins = Json::array();
            for (const auto& [name, slots] : skins_) {
                Json skin = Json::object();
                skin["name"] = Json::string(name);
                skin["attachments"] = slots;
                skins.push(std::move(skin));
            }
            document["skins"] = std::move(skins);
        }
    }
    return document.text();
}

// --- Atlas text ---

std::string atlasText(const std::vector<AtlasPage>& pages, bool boundsForm) {
    std::string out;
    // Holds only fixed text and numbers; names go straight into out, so their length doesn't
    // matter. The longest piece is the five-line block below: 148 characters if every int takes
    // 11. Adding fields to it means checking this size again.
    char line[160];
    for (const AtlasPage& page : pages) {
        // A blank line comes before each page, the first included, and separates it from the
        // regions of the page before.
        out += "\n";
        out += page.file + "\n";
        std::snprintf(line, sizeof line,
                      "size: %d,%d\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n", page.width,
                      page.height);
        out += line;
        for (const AtlasRegion& r : page.regions) {
            out += r.name + "\n";
            // An original size of 0 means that nothing was trimmed, so the packed size takes its
            // place.
            const int ow = r.originalWidth ? r.originalWidth : r.width;
            const int oh = r.originalHeight ? r.originalHeight : r.height;
            if (boundsForm) {
                std::snprintf(line, sizeof line, "  bounds: %d, %d, %d, %d\n", r.x, r.y, r.width, r.height);
                out += line;
                // The line is left out when it would say nothing new. A 4 by 4 region with
                // original size 6 by 6 and offset 1, 1 gives "offsets: 1, 1, 6, 6".
                if (ow != r.width || oh != r.height || r.offsetX || r.offsetY) {
                    std::snprintf(line, sizeof line, "  offsets: %d, %d, %d, %d\n", r.offsetX, r.offsetY, ow,
                                  oh);
                    out += line;
                }
                // In this form an unrotated region has no rotate line, while the other form writes
                // true or false each time. Both list the unrotated width and height.
                if (r.rotate) out += "  rotate: 90\n";
            } else {
                std::snprintf(
                    line, sizeof line,
                    "  rotate: %s\n  xy: %d, %d\n  size: %d, %d\n  orig: %d, %d\n  offset: %d, %d\n",
                    r.rotate ? "true" : "false", r.x, r.y, r.width, r.height, ow, oh, r.offsetX, r.offsetY);
                out += line;
            }
            std::snprintf(line, sizeof line, "  index: %d\n", r.index);
            out += line;
        }
    }
    return out;
}

// --- ".sp" files ---

namespace {

// Writes the low 16 bits, high byte first: 300 becomes 01 2C and -5 becomes FF FB. Values from
// 32768 to 65535 share their bytes with negative ones, so 65535 and -1 look the same in the file.
void put16(std::vector<uint8_t>& out, int v) {
    const uint16_t u = static_cast<uint16_t>(static_cast<int16_t>(v));
    out.push_back(static_cast<uint8_t>(u >> 8));
    out.push_back(static_cast<uint8_t>(u & 0xFF));
}

// A length in bytes, then the characters without a terminator: "idle" becomes 00 04 69 64 6C 65.
// The length has 16 bits, so a string must not exceed 65535 bytes.
void putString(std::vector<uint8_t>& out, const std::string& s) {
    put16(out, static_cast<int>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

}  // namespace

// Two tables follow each other, each led by its count: named lists of name and number pairs, then
// the actions. Nothing marks where an entry ends, so a reader depends on the counts, and the order
// of writes here is the format. With both tables empty the file is four zero bytes.
std::vector<uint8_t> companionFile(const std::vector<Action>& actions, const std::vector<FirstEntry>& first) {
    std::vector<uint8_t> out;
    put16(out, static_cast<int>(first.size()));
    for (const FirstEntry& entry : first) {
        putString(out, entry.name);
        put16(out, static_cast<int>(entry.pairs.size()));
        for (const auto& [name, value] : entry.pairs) {
            putString(out, name);
            put16(out, value);
        }
    }
    put16(out, static_cast<int>(actions.size()));
    for (const Action& a : actions) {
        // An action takes its name and eight numbers, attack before collision: for "idle" that is
        // 2 + 4 + 16 = 22 bytes. The order of the actions is kept.
        putString(out, a.name);
        for (int v : a.attack)
            put16(out, v);
        for (int v : a.collision)
            put16(out, v);
    }
    return out;
}

std::string atlasMap(const std::vector<std::pair<std::string, std::vector<std::string>>>& lines,
                     const std::string& lineEnd) {
    std::string out;
    for (const auto& [atlas, skeletons] : lines) {
        out += atlas;
        // "common" with hero and enemy gives "common:hero,enemy"; an atlas without skeletons is
        // written as its name alone, without a colon. The line end follows every line, the last
        // one too.
        if (!skeletons.empty()) {
            out += ":";
            for (size_t i = 0; i < skeletons.size(); ++i) {
                if (i) out += ",";
                out += skeletons[i];
            }
        }
        out += lineEnd;
    }
    return out;
}

// --- Seeds ---

namespace {

std::vector<uint8_t> bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

SkeletonJson typicalSkeleton() {
    SkeletonJson json;
    // Touches most kinds of entry in one small document. Names are chosen to fit together: "arm"
    // is bone, slot and mesh at once, so the deform keys reach the mesh. The arm is the third
    // slot, so the offset -2 moves it to the front of the list. "body" appears in two skins, and
    // the empty name at 0.75 covers the hidden attachment.
    json.bone("root")
        .bone("body", "root", 0, 10)
        .bone("arm", "body", 12, 0, 30)
        .slot("body", "body", "body")
        .slot("mask", "root", "mask")
        .slot("arm", "arm", "arm")
        .slot("box", "root", "hit")
        .region("body", "body", {.width = 20, .height = 30})
        .clipping("mask", "mask", "arm", {-10, -10, 10, -10, 10, 10, -10, 10})
        .mesh("arm", "arm", {0, 0, 1, 0, 1, 1, 0, 1}, {0, 1, 2, 2, 3, 0}, {0, 0, 8, 0, 8, 4, 0, 4})
        .boundingBox("box", "hit", {-5, -5, 5, -5, 5, 5})
        .region("body", "body", {.width = 22, .height = 30, .color = "FF0000FF"}, "red")
        .event("hit", {.audio = "sounds/hit.mp3"})
        .event("step", {.intValue = 3, .stringValue = "left"})
        .rotate("wave", "arm", {{0, 0}, {0.5f, 45}, {1, 0}})
        .translate("wave", "body", {{0, 0, 0}, {1, 0, 5}})
        .scale("wave", "body", {{0.25f, 1, 1.2f}})
        .attachmentKeys("wave", "body", {{0, "body"}, {0.75f, ""}})
        .colorKeys("wave", "arm", {{0, "FFFFFFFF"}, {1, "FFFFFF00"}})
        .eventKey("wave", 0, "step")
        .eventKey("wave", 0.5f, "hit", 0)
        .drawOrderKey("wave", 0.5f, {{"arm", -2}})
        .timingKeys("wave", "ik", "reach", {0.2f, 1.5f})
        .timingKeys("wave", "deform", "arm", {0.3f});
    return json;
}

}  // namespace

Seeds jsonSeeds() {
    Seeds seeds;
    seeds.emplace_back("typical.json", bytes(typicalSkeleton().text()));
    seeds.emplace_back("object_skins.json", bytes(typicalSkeleton().skinsAsObject().text()));
    SkeletonJson weighted;
    weighted.bone("root").bone("a", "root").slot("s", "a", "m");
    // Three vertices, as the 6 uvs show, but 19 vertex numbers. Each vertex starts with a bone
    // count, followed by four numbers per bone: 1 + 4, 1 + 8 and 1 + 4 make 19.
    weighted.mesh("s", "m", {0, 0, 1, 0, 1, 1}, {0, 1, 2},
                  {1, 0, 0, 0, 1, 2, 0, 5, 0, 0.5f, 1, 5, 0.5f, 1, 1, 0, 5, 5, 1});
    seeds.emplace_back("weighted.json", bytes(weighted.text()));
    seeds.emplace_back("empty.json", bytes("{}"));
    // One array nested 64 levels deep, to exercise the recursion of a reader.
    seeds.emplace_back("nested.json", bytes(std::string(64, '[') + std::string(64, ']')));
    return seeds;
}

Seeds atlasSeeds() {
    // Covers a plain region, a rotated one, one with an index and one whose last four fields are
    // set, spread over two pages. "arm" is 8 by 4 and rotated, so it takes 4 across and 8 down.
    const std::vector<AtlasPage> pages = {
        {"page.png",
         64,
         32,
         {{"body", 0, 0, 20, 30}, {"arm", 20, 0, 8, 4, true}, {"frame", 30, 0, 10, 10, false, 2}}},
        {"second.png", 16, 16, {{"dot", 0, 0, 4, 4, false, -1, 6, 6, 1, 1}}},
    };
    // The same pages in both text forms, then a hand-written text with mixed line ends, a negative
    // and a non-numeric size, a missing second coordinate and a lone colon.
    return {
        {"plain.atlas", bytes(atlasText(pages))},
        {"bounds.atlas", bytes(atlasText(pages, true))},
        {"odd.atlas", bytes("\r\nname.png\nsize: -4, x\nfilter: Nearest\nr\n rotate: 270\n xy: 9\n\n:\n")}};
}

Seeds companionSeeds() {
    Seeds seeds;
    // "boom" gives no attack values, so four zeros are written for it, and the pair value -1
    // covers a negative number (FF FF).
    std::vector<uint8_t> sp =
        companionFile({{"idle", {10, 20, 50, 80}, {-5, -5, 5, 5}}, {"boom", {}, {0, 0, 40, 40}}},
                      {{"sounds", {{"boom", 3}, {"idle", -1}}}});
    // This extra byte isn't part of the layout of companionFile(); the file proper starts at the
    // second byte.
    sp.insert(sp.begin(), 0);
    seeds.emplace_back("actions.sp", std::move(sp));
    // Uses CRLF line ends and one atlas without skeletons, so both line forms occur. The byte put
    // in front differs from the one of the sample above.
    std::vector<uint8_t> map = bytes(atlasMap({{"common", {"hero", "enemy"}}, {"solo", {}}}, "\r\n"));
    map.insert(map.begin(), 1);
    seeds.emplace_back("atlas.map", std::move(map));
    return seeds;
}

}  // namespace skeleton_writer
