/*
 * Builds a SkeletonModel, or a single Motion for an existing model, from skeleton JSON.
 * ModelReader reads the file, parses it into a document and hands that to a Parser, which copies
 * what it needs, so nothing refers to the document afterwards. The sections are read in the order
 * they depend on each other: bones, slots, constraint names, skins, events, motions. Names become
 * list indexes or pointers on the way, and a name that a section needs but cannot find mostly ends
 * the read. The first failure is kept in error_ and the caller gets null.
 */
#include "skeleton/model_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/services/files.h"
#include "skeleton/atlas.h"
#include "skeleton/json.h"

namespace skeleton {
namespace {

using Json = rapidjson::Value;

// Iterative parsing: deeply nested text cannot exhaust the stack.
constexpr unsigned kParseFlags = rapidjson::kParseDefaultFlags | rapidjson::kParseIterativeFlag;

// Answers null for a missing key and also for a value that is not an object, on which FindMember
// may not be called. The helpers below rely on this and can be given any value.
const Json* member(const Json& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

float number(const Json& object, const char* key, float fallback) {
    const Json* v = member(object, key);
    if (!v || !v->IsNumber()) return fallback;
    const double d = v->GetDouble();
    // A double beyond the float range has no defined conversion, so it counts as missing.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return fallback;
    return static_cast<float>(d);
}

int integer(const Json& object, const char* key, int fallback) {
    const Json* v = member(object, key);
    if (!v || !v->IsNumber()) return fallback;
    // Whole numbers in range are taken exactly. Others, such as 3.9, go through double and lose
    // their fraction (3); those outside the int range give the fallback, because converting them
    // is undefined.
    if (v->IsInt()) return v->GetInt();
    const double d = v->GetDouble();
    if (!std::isfinite(d) || d > std::numeric_limits<int>::max() || d < std::numeric_limits<int>::min())
        return fallback;
    return static_cast<int>(d);
}

std::string text(const Json& object, const char* key, const std::string& fallback = {}) {
    const Json* v = member(object, key);
    if (!v || !v->IsString()) return fallback;
    // The length is passed along so that a string containing a null character is kept whole.
    return std::string(v->GetString(), v->GetStringLength());
}

bool flag(const Json& object, const char* key, bool fallback) {
    const Json* v = member(object, key);
    // Only a JSON true or false counts; a number such as 1 gives the fallback.
    return v && v->IsBool() ? v->GetBool() : fallback;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "RRGGBB" or "RRGGBBAA"; anything else gives the fallback.
engine::Color4F color(const Json& object, const char* key, engine::Color4F fallback = {}) {
    // A missing member reads as "", whose length is neither 6 nor 8, and so gives the fallback as
    // well.
    const std::string hex = text(object, key);
    if (hex.size() != 6 && hex.size() != 8) return fallback;
    // Alpha keeps this 1 when only six digits are given.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        const int hi = hexDigit(hex[2 * i]);
        const int lo = hexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return fallback;
        // Two digits make one byte, scaled to 0 to 1: "80" is 8 * 16 + 0 = 128, about 0.502.
        // "FF8000" thus gives 1, 0.502, 0 and alpha 1.
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

// The numbers of an array member; entries that are not numbers read as 0.
std::vector<float> numbers(const Json& object, const char* key) {
    std::vector<float> out;
    const Json* v = member(object, key);
    if (!v || !v->IsArray()) return out;
    out.reserve(v->Size());
    for (const Json& item : v->GetArray()) {
        double d = item.IsNumber() ? item.GetDouble() : 0;
        // A bad entry becomes 0 instead of being dropped, so the entries after it keep their
        // positions; vertex and triangle lists are read by position.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) d = 0;
        out.push_back(static_cast<float>(d));
    }
    return out;
}

BlendMode blendMode(const std::string& name) {
    if (name == "additive") return BlendMode::Additive;
    if (name == "multiply") return BlendMode::Multiply;
    if (name == "screen") return BlendMode::Screen;
    // A missing or unknown name means normal blending.
    return BlendMode::Normal;
}

// Reads one document into one model or motion. A method that can fail returns false after fail()
// has noted why, and its callers pass that false straight up. Distances are multiplied by scale_;
// angles, scale factors, weights and texture coordinates are not. linked_ is never cleared, so
// each read needs a new Parser.
class Parser {
public:
    Parser(const AtlasFile* atlas, float scale, std::string& error)
        : atlas_(atlas), scale_(scale), error_(error) {}

    bool readModel(const Json& root, SkeletonModel& model) {
        if (!root.IsObject()) return fail("the skeleton file is not a JSON object");
        if (const Json* info = member(root, "skeleton")) {
            model.width = number(*info, "width", 0);
            model.height = number(*info, "height", 0);
        }
        // The order matters, and && stops at the first failure. Slots look up bones, skins look up
        // slots and count bones, and motions look up bones, slots, events and constraint names.
        return readBones(root, model) && readSlots(root, model) && readConstraintNames(root, model) &&
               readSkins(root, model) && readEvents(root, model) && readMotions(root, model);
    }

    // One animation of the file against an existing model.
    std::unique_ptr<Motion> readOneMotion(const Json& root, const SkeletonModel& model,
                                          const std::string& name) {
        const Json* animations = member(root, "animations");
        // Both a missing "animations" section and a missing entry in it end up as null here.
        const Json* animation = animations ? member(*animations, name.c_str()) : nullptr;
        if (!animation) {
            fail("no animation \"" + name + "\"");
            return nullptr;
        }
        // readConstraintNames() does not run on this path, so the names come from the model that
        // was passed in.
        constraintNames_ = &model;
        auto motion = std::make_unique<Motion>();
        motion->name = name;
        // The event keys will point at the model's event definitions, so the model has to outlive
        // the motion.
        if (!readMotion(*animation, model, *motion)) return nullptr;
        return motion;
    }

private:
    bool fail(std::string why) {
        // The first reason is kept. It always answers false, so that callers can write "return
        // fail(...)", in motion and model readers alike.
        if (error_.empty()) error_ = std::move(why);
        return false;
    }

    bool readBones(const Json& root, SkeletonModel& model) {
        const Json* bones = member(root, "bones");
        // A file without this section is accepted and simply gives no bones; the other sections
        // are treated the same way.
        if (!bones || !bones->IsArray()) return true;
        for (const Json& b : bones->GetArray()) {
            if (!b.IsObject()) continue;
            BoneData bone;
            bone.name = text(b, "name");
            if (bone.name.empty()) return fail("a bone without a name");
            if (model.findBone(bone.name) >= 0) return fail("bone \"" + bone.name + "\" twice");
            const std::string parent = text(b, "parent");
            if (!parent.empty()) {
                // Only bones already read can be found, so a parent has to stand before its
                // children in the file. This keeps parent smaller than index, and a single pass
                // over the list meets parents first.
                bone.parent = model.findBone(parent);
                if (bone.parent < 0) return fail("bone \"" + bone.name + "\": no parent \"" + parent + "\"");
            }
            // The index is the position the bone is about to take; it must be set before
            // push_back.
            bone.index = static_cast<int>(model.bones.size());
            bone.length = number(b, "length", 0) * scale_;
            bone.x = number(b, "x", 0) * scale_;
            bone.y = number(b, "y", 0) * scale_;
            bone.rotation = number(b, "rotation", 0);
            bone.scaleX = number(b, "scaleX", 1);
            bone.scaleY = number(b, "scaleY", 1);
            bone.shearX = number(b, "shearX", 0);
            bone.shearY = number(b, "shearY", 0);
            model.bones.push_back(std::move(bone));
        }
        return true;
    }

    bool readSlots(const Json& root, SkeletonModel& model) {
        const Json* slots = member(root, "slots");
        if (!slots || !slots->IsArray()) return true;
        for (const Json& s : slots->GetArray()) {
            if (!s.IsObject()) continue;
            SlotData slot;
            slot.name = text(s, "name");
            if (slot.name.empty()) return fail("a slot without a name");
            if (model.findSlot(slot.name) >= 0) return fail("slot \"" + slot.name + "\" twice");
            const std::string bone = text(s, "bone");
            // A slot without a "bone" member looks up "" and fails too, because no bone has an
            // empty name.
            slot.bone = model.findBone(bone);
            if (slot.bone < 0) return fail("slot \"" + slot.name + "\": no bone \"" + bone + "\"");
            slot.index = static_cast<int>(model.slots.size());
            slot.color = color(s, "color");
            // Only the name is kept. The skins are not read yet, so it is not checked against
            // them.
            slot.attachment = text(s, "attachment");
            slot.blend = blendMode(text(s, "blend"));
            model.slots.push_back(std::move(slot));
        }
        return true;
    }

    static void readNames(const Json& root, const char* key, std::vector<std::string>& into) {
        const Json* list = member(root, key);
        if (!list || !list->IsArray()) return;
        for (const Json& c : list->GetArray()) {
            const std::string name = text(c, "name");
            if (!name.empty()) into.push_back(name);
        }
    }

    // A constraint's position in these lists becomes the target of its channels in
    // readTimingOnly(). It cannot fail and returns true only to fit the chain in readModel().
    bool readConstraintNames(const Json& root, SkeletonModel& model) {
        readNames(root, "ik", model.ikConstraints);
        readNames(root, "transform", model.transformConstraints);
        readNames(root, "path", model.pathConstraints);
        constraintNames_ = &model;
        return true;
    }

    bool readSkins(const Json& root, SkeletonModel& model) {
        const Json* skins = member(root, "skins");
        if (!skins) return true;
        // Skins come in two forms: an object that maps each skin name to its slots, or a list of
        // objects with "name" and "attachments".
        if (skins->IsObject()) {
            for (const auto& entry : skins->GetObject()) {
                if (!readSkin(std::string(entry.name.GetString(), entry.name.GetStringLength()), entry.value,
                              model))
                    return false;
            }
        } else if (skins->IsArray()) {
            for (const Json& s : skins->GetArray()) {
                if (!s.IsObject()) continue;
                const Json* attachments = member(s, "attachments");
                // Stands in for missing attachments, so that the skin is still created, only
                // empty. It is static because a JSON value cannot be copied and is passed by
                // reference.
                static const Json kEmpty(rapidjson::kObjectType);
                if (!readSkin(text(s, "name"), attachments ? *attachments : kEmpty, model)) return false;
            }
        }
        // Runs after the last skin, since a linked mesh may name a parent in a skin that comes
        // later in the file.
        return resolveLinkedMeshes(model);
    }

    bool readSkin(const std::string& name, const Json& slots, SkeletonModel& model) {
        if (name.empty()) return fail("a skin without a name");
        // A name that appears twice adds to the same skin, and a later attachment with the same
        // slot and key replaces the earlier one.
        Skin* skin = model.findSkin(name);
        if (!skin) {
            model.skins.push_back(std::make_unique<Skin>());
            skin = model.skins.back().get();
            skin->name = name;
            // The pointer stays valid while the list grows, because each skin is its own
            // allocation.
            if (name == "default") model.defaultSkin = skin;
        }
        if (!slots.IsObject()) return true;
        for (const auto& slotEntry : slots.GetObject()) {
            const std::string slotName(slotEntry.name.GetString(), slotEntry.name.GetStringLength());
            const int slot = model.findSlot(slotName);
            if (slot < 0) return fail("skin \"" + name + "\": no slot \"" + slotName + "\"");
            if (!slotEntry.value.IsObject()) continue;
            for (const auto& attachmentEntry : slotEntry.value.GetObject()) {
                const std::string key(attachmentEntry.name.GetString(),
                                      attachmentEntry.name.GetStringLength());
                Attachment attachment;
                if (!readAttachment(key, attachmentEntry.value, model, skin->name, slot, attachment))
                    return false;
                skin->attachments[slot][key] = std::move(attachment);
            }
        }
        return true;
    }

    // Tells the two vertex forms apart by length alone: exactly two numbers per vertex means plain
    // pairs, anything else is read as weighted. Four vertices with 8 numbers are plain; with one
    // bone each they take 4 * 5 = 20 numbers. A missing list passes only when the count is 0.
    bool readVertices(const Json& a, int count, const SkeletonModel& model, Vertices& out,
                      const std::string& what) {
        out.values = numbers(a, "vertices");
        out.count = count < 0 ? 0 : count;
        if (out.values.size() == static_cast<size_t>(out.count) * 2) {
            for (float& v : out.values)
                v *= scale_;
            return true;
        }
        // Weighted: per vertex a bone count, then (bone, x, y, weight) per bone.
        out.weighted = true;
        size_t i = 0;
        int seen = 0;
        while (i < out.values.size()) {
            const float countValue = out.values[i++];
            // Written as !(x >= 0) so that a NaN would be refused too. The upper limit makes the
            // conversion to size_t below well defined.
            if (!(countValue >= 0) || countValue > static_cast<float>(model.bones.size()))
                return fail(what + ": bad weighted vertices");
            const size_t bones = static_cast<size_t>(countValue);
            // Dividing what is left avoids an overflow in bones * 4: with 9 numbers left, at most
            // 2 bones fit. After this check the inner loop needs no bounds test of its own.
            if (bones > (out.values.size() - i) / 4)
                return fail(what + ": weighted vertices run past their list");
            // Each step covers one run of bone, x, y, weight. Only x and y are distances, so only
            // they are scaled; the bone index stays a float in the list.
            for (size_t b = 0; b < bones; ++b, i += 4) {
                const float bone = out.values[i];
                if (!(bone >= 0) || bone >= static_cast<float>(model.bones.size()))
                    return fail(what + ": weighted vertices name no bone");
                out.values[i + 1] *= scale_;
                out.values[i + 2] *= scale_;
            }
            ++seen;
        }
        // The list was walked to its end, so a different number of vertices means that the list
        // and the declared count disagree.
        if (seen != out.count) return fail(what + ": the vertices do not match their count");
        return true;
    }

    bool findRegion(Attachment& attachment, const std::string& what) {
        // Without an atlas the region stays null and the read goes on, which allows a skeleton to
        // be loaded without pictures.
        if (!atlas_) return true;
        // This points into the atlas's own list, so the atlas has to outlive the model.
        attachment.region = atlas_->findRegion(attachment.path);
        if (!attachment.region) return fail(what + ": the atlas has no region \"" + attachment.path + "\"");
        return true;
    }

    bool readAttachment(const std::string& key, const Json& a, const SkeletonModel& model,
                        const std::string& skin, int slot, Attachment& out) {
        if (!a.IsObject()) return true;
        out.name = text(a, "name", key);
        // The names fall back in steps: the name defaults to the key in the skin, and the path to
        // the name. The path is what the atlas is searched for.
        out.path = text(a, "path", out.name);
        out.color = color(a, "color");
        const std::string type = text(a, "type", "region");
        const std::string what = "attachment \"" + out.name + "\"";
        if (type == "region") {
            out.kind = AttachmentKind::Region;
            out.x = number(a, "x", 0) * scale_;
            out.y = number(a, "y", 0) * scale_;
            out.rotation = number(a, "rotation", 0);
            out.scaleX = number(a, "scaleX", 1);
            out.scaleY = number(a, "scaleY", 1);
            out.width = number(a, "width", 32) * scale_;
            out.height = number(a, "height", 32) * scale_;
            return findRegion(out, what);
        }
        // The mesh type names share one branch: whether vertices are weighted is decided by
        // readVertices() from the list, not by the type. Only a linked mesh differs, as its
        // geometry comes from its parent.
        if (type == "mesh" || type == "linkedmesh" || type == "skinnedmesh" || type == "weightedmesh") {
            out.kind = AttachmentKind::Mesh;
            out.width = number(a, "width", 0) * scale_;
            out.height = number(a, "height", 0) * scale_;
            if (type == "linkedmesh") {
                // Only the link is noted here; resolveLinkedMeshes() copies the geometry once all
                // skins are read. Without a "skin" member the parent is looked for in "default".
                linked_.push_back({skin, slot, out.name, text(a, "skin", "default"), text(a, "parent")});
                return findRegion(out, what);
            }
            out.uvs = numbers(a, "uvs");
            if (out.uvs.size() % 2 != 0) return fail(what + ": odd texture coordinates");
            // Two texture coordinates belong to each vertex, so their number fixes the vertex
            // count that the vertex list must match.
            const int count = static_cast<int>(out.uvs.size() / 2);
            if (!readVertices(a, count, model, out.vertices, what)) return false;
            for (float index : numbers(a, "triangles")) {
                // Indexes are stored in 16 bits, so 65535 is the highest that fits, even in a
                // larger mesh. With 4 vertices, 0 to 3 pass and 4 fails.
                if (!(index >= 0) || index >= static_cast<float>(std::min(count, 65536)))
                    return fail(what + ": a triangle names no vertex");
                out.triangles.push_back(static_cast<uint16_t>(index));
            }
            // Three indexes make a triangle, so readers of the list can step by three without
            // looking past its end.
            if (out.triangles.size() % 3 != 0)
                return fail(what + ": a triangle list that does not end a triangle");
            out.hullLength = integer(a, "hull", 0);
            return findRegion(out, what);
        }
        // The kinds below have no texture coordinates to count, so the file has to state the
        // number of vertices.
        const int vertexCount = integer(a, "vertexCount", 0);
        if (type == "boundingbox") {
            out.kind = AttachmentKind::BoundingBox;
            return readVertices(a, vertexCount, model, out.vertices, what);
        }
        if (type == "clipping") {
            out.kind = AttachmentKind::Clipping;
            const std::string end = text(a, "end");
            // findSlot() also answers -1, so an unknown name has the same effect as none: clipping
            // runs to the last slot.
            out.endSlot = end.empty() ? -1 : model.findSlot(end);
            return readVertices(a, vertexCount, model, out.vertices, what);
        }
        if (type == "path") {
            out.kind = AttachmentKind::Path;
            out.closed = flag(a, "closed", false);
            out.constantSpeed = flag(a, "constantSpeed", true);
            out.lengths = numbers(a, "lengths");
            // Lengths are distances along the path and have to grow with its vertices.
            for (float& l : out.lengths)
                l *= scale_;
            return readVertices(a, vertexCount, model, out.vertices, what);
        }
        if (type == "point") {
            out.kind = AttachmentKind::Point;
            out.x = number(a, "x", 0) * scale_;
            out.y = number(a, "y", 0) * scale_;
            out.rotation = number(a, "rotation", 0);
            return true;
        }
        return fail(what + ": unknown type \"" + type + "\"");
    }

    // Gives each linked mesh its own copy of the parent's vertices, texture coordinates, triangles
    // and hull length. Its region, colour and size stay as its own entry gave them.
    bool resolveLinkedMeshes(SkeletonModel& model) {
        for (const Linked& link : linked_) {
            Skin* skin = model.findSkin(link.skin);
            Attachment* mesh = skin ? skin->find(link.slot, link.name) : nullptr;
            Skin* parentSkin = model.findSkin(link.parentSkin);
            const Attachment* parent = parentSkin ? parentSkin->find(link.slot, link.parent) : nullptr;
            // The kind is checked because another kind, such as a bounding box, may hold vertices
            // but no triangles.
            if (!mesh || !parent || parent->kind != AttachmentKind::Mesh)
                return fail("linked mesh \"" + link.name + "\": no parent mesh \"" + link.parent + "\"");
            mesh->vertices = parent->vertices;
            mesh->uvs = parent->uvs;
            mesh->triangles = parent->triangles;
            mesh->hullLength = parent->hullLength;
        }
        return true;
    }

    bool readEvents(const Json& root, SkeletonModel& model) {
        const Json* events = member(root, "events");
        if (!events || !events->IsObject()) return true;
        for (const auto& entry : events->GetObject()) {
            auto def = std::make_unique<EventDef>();
            def->name.assign(entry.name.GetString(), entry.name.GetStringLength());
            const Json& e = entry.value;
            def->intValue = integer(e, "int", 0);
            def->floatValue = number(e, "float", 0);
            def->stringValue = text(e, "string");
            def->audioPath = text(e, "audio");
            def->volume = number(e, "volume", 1);
            def->balance = number(e, "balance", 0);
            // The first definition of a name stays. An entry that is not an object still defines
            // its event, with the default values.
            if (model.findEvent(def->name)) continue;
            model.events.push_back(std::move(def));
        }
        return true;
    }

    bool readMotions(const Json& root, SkeletonModel& model) {
        const Json* animations = member(root, "animations");
        if (!animations || !animations->IsObject()) return true;
        for (const auto& entry : animations->GetObject()) {
            const std::string name(entry.name.GetString(), entry.name.GetStringLength());
            // Of two animations with one name the first is kept, as findMotion() would never reach
            // the second.
            if (model.findMotion(name)) continue;
            auto motion = std::make_unique<Motion>();
            motion->name = name;
            if (!readMotion(entry.value, model, *motion)) return false;
            // The motion joins the model only once it has been read completely.
            model.motions.push_back(std::move(motion));
        }
        return true;
    }

    // Keys of one channel: every object of the list, then ordered by time (ties keep file order).
    template <class Fill>
    static Channel channel(ChannelKind kind, int target, const Json& keys, Fill fill) {
        // The caller's fill function reads the members particular to the kind; the time is read
        // here. A value that is not a list gives a channel without keys, which add() drops.
        Channel c;
        c.kind = kind;
        c.target = target;
        if (!keys.IsArray()) return c;
        for (const Json& k : keys.GetArray()) {
            if (!k.IsObject()) continue;
            Key key;
            key.time = number(k, "time", 0);
            fill(k, key);
            c.keys.push_back(std::move(key));
        }
        // Keys have to ascend in time, because lastTime() takes the last key as the latest.
        std::stable_sort(c.keys.begin(), c.keys.end(),
                         [](const Key& a, const Key& b) { return a.time < b.time; });
        return c;
    }

    static void add(Motion& motion, Channel c) {
        // An empty channel would put its id into channelIds although it drives nothing.
        if (!c.keys.empty()) motion.addChannel(std::move(c));
    }

    // Reads the bone and slot channels itself and leaves the rest to the three methods called at
    // the end. Unknown bones, slots and events fail, while channel kinds it does not know are
    // skipped.
    bool readMotion(const Json& a, const SkeletonModel& model, Motion& motion) {
        if (!a.IsObject()) return true;
        if (const Json* bones = member(a, "bones"); bones && bones->IsObject()) {
            for (const auto& entry : bones->GetObject()) {
                const std::string boneName(entry.name.GetString(), entry.name.GetStringLength());
                const int bone = model.findBone(boneName);
                if (bone < 0) return fail("animation \"" + motion.name + "\": no bone \"" + boneName + "\"");
                if (!entry.value.IsObject()) continue;
                for (const auto& kindEntry : entry.value.GetObject()) {
                    const std::string kind(kindEntry.name.GetString(), kindEntry.name.GetStringLength());
                    if (kind == "rotate") {
                        add(motion,
                            channel(ChannelKind::Rotate, bone, kindEntry.value, [](const Json& k, Key& key) {
                                // The rotation may be stored under "value" or "angle"; "value"
                                // wins when both are there.
                                key.values[0] =
                                    member(k, "value") ? number(k, "value", 0) : number(k, "angle", 0);
                            }));
                    } else if (kind == "translate" || kind == "shear") {
                        // A translation is a distance and is scaled; a shear is an angle and keeps
                        // its value.
                        const float s = kind == "translate" ? scale_ : 1.0f;
                        add(motion, channel(kind == "translate" ? ChannelKind::Translate : ChannelKind::Shear,
                                            bone, kindEntry.value, [s](const Json& k, Key& key) {
                                                key.values[0] = number(k, "x", 0) * s;
                                                key.values[1] = number(k, "y", 0) * s;
                                            }));
                    } else if (kind == "scale") {
                        add(motion,
                            channel(ChannelKind::Scale, bone, kindEntry.value, [](const Json& k, Key& key) {
                                // A missing factor reads as 1, which leaves the size alone; 0
                                // would make the bone vanish.
                                key.values[0] = number(k, "x", 1);
                                key.values[1] = number(k, "y", 1);
                            }));
                    }
                }
            }
        }
        if (const Json* slots = member(a, "slots"); slots && slots->IsObject()) {
            for (const auto& entry : slots->GetObject()) {
                const std::string slotName(entry.name.GetString(), entry.name.GetStringLength());
                const int slot = model.findSlot(slotName);
                if (slot < 0) return fail("animation \"" + motion.name + "\": no slot \"" + slotName + "\"");
                if (!entry.value.IsObject()) continue;
                for (const auto& kindEntry : entry.value.GetObject()) {
                    const std::string kind(kindEntry.name.GetString(), kindEntry.name.GetStringLength());
                    if (kind == "attachment") {
                        // A missing or null name reads as "", which means that the slot shows no
                        // attachment from this key on.
                        add(motion, channel(ChannelKind::Attachment, slot, kindEntry.value,
                                            [](const Json& k, Key& key) { key.name = text(k, "name"); }));
                    } else if (kind == "color" || kind == "twoColor") {
                        // Both kinds fill the four values with one colour; a two-colour key takes
                        // it from its "light" member.
                        const char* field = kind == "color" ? "color" : "light";
                        add(motion, channel(kind == "color" ? ChannelKind::Color : ChannelKind::TwoColor,
                                            slot, kindEntry.value, [field](const Json& k, Key& key) {
                                                const engine::Color4F c = color(k, field);
                                                key.values[0] = c.r;
                                                key.values[1] = c.g;
                                                key.values[2] = c.b;
                                                key.values[3] = c.a;
                                            }));
                    }
                }
            }
        }
        readTimingOnly(a, motion);
        if (!readEventKeys(a, model, motion)) return false;
        if (!readDrawOrder(a, model, motion)) return false;
        // Has to come after all channels are in, including those that carry only times, since the
        // latest key among them sets the length.
        motion.duration = motion.latestKeyTime();
        return true;
    }

    static int indexOf(const std::vector<std::string>& names, const std::string& name) {
        auto it = std::find(names.begin(), names.end(), name);
        return it == names.end() ? -1 : static_cast<int>(it - names.begin());
    }

    // Constraint, path and deform channels: key times only.
    void readTimingOnly(const Json& a, Motion& motion) {
        // Leaves the key's values untouched, so that only its time is kept. These channels still
        // count towards the duration and have ids of their own.
        auto times = [](const Json&, Key&) {};
        auto byName = [&](const char* key, ChannelKind kind, const std::vector<std::string>* names) {
            const Json* group = member(a, key);
            if (!group || !group->IsObject()) return;
            int unnamed = 0;
            for (const auto& entry : group->GetObject()) {
                const std::string name(entry.name.GetString(), entry.name.GetStringLength());
                int target = names ? indexOf(*names, name) : -1;
                // Channel::id() keeps the low 24 bits of the target, and this number sets the
                // highest of them. Unlisted constraints get 0x800000, 0x800001 and so on, apart
                // from list positions, which are far smaller.
                if (target < 0) target = 0x800000 + unnamed++;  // a constraint the file does not list
                // PathPosition stands for the whole path group here: each path holds up to three
                // key lists, and each becomes a channel of its own. In the other groups the entry
                // is the key list itself.
                if (kind == ChannelKind::PathPosition) {
                    if (!entry.value.IsObject()) continue;
                    if (const Json* v = member(entry.value, "position"))
                        add(motion, channel(ChannelKind::PathPosition, target, *v, times));
                    if (const Json* v = member(entry.value, "spacing"))
                        add(motion, channel(ChannelKind::PathSpacing, target, *v, times));
                    if (const Json* v = member(entry.value, "mix"))
                        add(motion, channel(ChannelKind::PathMix, target, *v, times));
                } else {
                    add(motion, channel(kind, target, entry.value, times));
                }
            }
        };
        const SkeletonModel* m = constraintNames_;
        byName("ik", ChannelKind::IkConstraint, m ? &m->ikConstraints : nullptr);
        byName("transform", ChannelKind::TransformConstraint, m ? &m->transformConstraints : nullptr);
        // The group is accepted under either spelling, "path" or "paths".
        byName("path", ChannelKind::PathPosition, m ? &m->pathConstraints : nullptr);
        byName("paths", ChannelKind::PathPosition, m ? &m->pathConstraints : nullptr);
        // deform: skin -> slot -> attachment -> keys.
        for (const char* key : {"deform", "ffd"}) {
            const Json* deform = member(a, key);
            if (!deform || !deform->IsObject()) continue;
            // A deform channel has no index to point at, so it gets a running number, which gives
            // the key lists of this group different ids.
            int target = 0;
            for (const auto& skin : deform->GetObject()) {
                if (!skin.value.IsObject()) continue;
                for (const auto& slot : skin.value.GetObject()) {
                    if (!slot.value.IsObject()) continue;
                    for (const auto& attachment : slot.value.GetObject())
                        add(motion, channel(ChannelKind::Deform, target++, attachment.value, times));
                }
            }
        }
    }

    bool readEventKeys(const Json& a, const SkeletonModel& model, Motion& motion) {
        const Json* events = member(a, "events");
        if (!events || !events->IsArray()) return true;
        // All event keys of a motion share one channel, whose target stays 0.
        Channel c;
        c.kind = ChannelKind::Event;
        for (const Json& k : events->GetArray()) {
            if (!k.IsObject()) continue;
            const std::string name = text(k, "name");
            const EventDef* def = model.findEvent(name);
            if (!def) return fail("animation \"" + motion.name + "\": no event \"" + name + "\"");
            Key key;
            key.time = number(k, "time", 0);
            key.event.time = key.time;
            // The definitions are separate allocations, so this pointer holds as long as the model
            // does.
            key.event.data = def;
            // A value missing from the key is taken from the definition: with a defined volume of
            // 0.5, a key without "volume" gets 0.5.
            key.event.intValue = integer(k, "int", def->intValue);
            key.event.floatValue = number(k, "float", def->floatValue);
            key.event.stringValue = text(k, "string", def->stringValue);
            key.event.volume = number(k, "volume", def->volume);
            key.event.balance = number(k, "balance", def->balance);
            c.keys.push_back(std::move(key));
        }
        // A stable sort keeps events of the same time in the order the file lists them.
        std::stable_sort(c.keys.begin(), c.keys.end(),
                         [](const Key& x, const Key& y) { return x.time < y.time; });
        add(motion, std::move(c));
        return true;
    }

    // Turns each key's slot offsets into a full list that gives the slot for every draw position.
    // A key without offsets keeps an empty list, which means the setup order.
    bool readDrawOrder(const Json& a, const SkeletonModel& model, Motion& motion) {
        const Json* orders = member(a, "drawOrder");
        if (!orders) orders = member(a, "draworder");
        if (!orders || !orders->IsArray()) return true;
        const int slotCount = static_cast<int>(model.slots.size());
        Channel c;
        c.kind = ChannelKind::DrawOrder;
        for (const Json& k : orders->GetArray()) {
            if (!k.IsObject()) continue;
            Key key;
            key.time = number(k, "time", 0);
            const Json* offsets = member(k, "offsets");
            if (offsets && offsets->IsArray()) {
                // Slots named by the offsets move; the others keep their order in the free places.
                std::vector<int> order(static_cast<size_t>(slotCount), -1);
                std::vector<int> unchanged;
                int next = 0;
                for (const Json& o : offsets->GetArray()) {
                    const std::string slotName = text(o, "slot");
                    const int slot = model.findSlot(slotName);
                    if (slot < 0)
                        return fail("animation \"" + motion.name + "\": no slot \"" + slotName + "\"");
                    // next is the first slot not dealt with yet. Offsets must therefore come in
                    // ascending slot order, and a slot named twice fails here as well.
                    if (slot < next)
                        return fail("animation \"" + motion.name + "\": draw order offsets out of order");
                    // The slots passed over on the way to this one are not moved.
                    while (next < slot)
                        unchanged.push_back(next++);
                    // The sum is made in long long, because a large offset from the file could
                    // overflow an int.
                    const long long place = static_cast<long long>(slot) + integer(o, "offset", 0);
                    // The place has to lie inside the list and still be free, as two slots cannot
                    // share a position.
                    if (place < 0 || place >= slotCount || order[static_cast<size_t>(place)] >= 0)
                        return fail("animation \"" + motion.name + "\": bad draw order offset");
                    order[static_cast<size_t>(place)] = slot;
                    ++next;
                }
                while (next < slotCount)
                    unchanged.push_back(next++);
                // Each offset used up one slot and one place, so there are as many free places as
                // unchanged slots and u cannot run below 0. With 4 slots and slot 0 moved by 2,
                // unchanged is 1, 2, 3; filling from the back gives 1, 2, 0, 3.
                size_t u = unchanged.size();
                for (int i = slotCount - 1; i >= 0; --i) {
                    if (order[static_cast<size_t>(i)] < 0) order[static_cast<size_t>(i)] = unchanged[--u];
                }
                key.order = std::move(order);
            }
            c.keys.push_back(std::move(key));
        }
        std::stable_sort(c.keys.begin(), c.keys.end(),
                         [](const Key& x, const Key& y) { return x.time < y.time; });
        add(motion, std::move(c));
        return true;
    }

    // One linked mesh waiting for its parent. readAttachment() fills it from a braced list, so the
    // order of the fields matters.
    struct Linked {
        std::string skin;
        int slot;
        std::string name;
        std::string parentSkin;
        std::string parent;
    };

    const AtlasFile* atlas_;
    float scale_;
    // The reader's own string: the reason is still there after the Parser is gone, but the Parser
    // must not outlive it.
    std::string& error_;
    std::vector<Linked> linked_;
    const SkeletonModel* constraintNames_ = nullptr;
};

bool parse(std::string_view json, rapidjson::Document& document, std::string& error) {
    // The length is passed because a string_view need not end in a null.
    document.Parse<kParseFlags>(json.data(), json.size());
    if (!document.HasParseError()) return true;
    // The number at the end is the byte offset in the text where parsing stopped.
    error = std::string("not JSON: ") + rapidjson::GetParseError_En(document.GetParseError()) + " at " +
            std::to_string(document.GetErrorOffset());
    return false;
}

}  // namespace

ModelReader::ModelReader(const AtlasFile* atlas, float scale) : atlas_(atlas), scale_(scale) {}

std::shared_ptr<SkeletonModel> ModelReader::read(const std::string& path) {
    error_.clear();
    const std::string json = engine::Files::instance().readText(path);
    // An empty file is reported like a missing one, since both read as empty text.
    if (json.empty()) {
        error_ = "no skeleton file \"" + path + "\"";
        return nullptr;
    }
    std::string name = path;
    const size_t slash = name.find_last_of('/');
    // The folder has to go before the extension, or a dot in a folder name could cut the path
    // there: "v1.2/hero" has to give "hero", not "v1". "EFFECT/hero.json" gives "hero".
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    std::shared_ptr<SkeletonModel> model = readText(json, name);
    // readText() does not know the path, so it is put in front of the reason here.
    if (!model) error_ = path + ": " + error_;
    return model;
}

// A failure anywhere drops the half-filled model; the caller gets either a complete model or null
// with the reason in error_.
std::shared_ptr<SkeletonModel> ModelReader::readText(std::string_view json, const std::string& name) {
    error_.clear();
    rapidjson::Document document;
    if (!parse(json, document, error_)) return nullptr;
    auto model = std::make_shared<SkeletonModel>();
    model->name = name;
    Parser parser(atlas_, scale_, error_);
    if (!parser.readModel(document, *model)) return nullptr;
    return model;
}

// The motion goes to the caller and is not added to the model. Its translations use this reader's
// scale, which has to match the scale the model was read with, or the moves will not fit the
// bones.
std::unique_ptr<Motion> ModelReader::readMotion(const std::string& path, const SkeletonModel& model,
                                                const std::string& motionName) {
    error_.clear();
    const std::string json = engine::Files::instance().readText(path);
    if (json.empty()) {
        error_ = "no skeleton file \"" + path + "\"";
        return nullptr;
    }
    rapidjson::Document document;
    if (!parse(json, document, error_)) return nullptr;
    Parser parser(atlas_, scale_, error_);
    return parser.readOneMotion(document, model, motionName);
}

}  // namespace skeleton
