/*
 * Turns line-based descriptions, or document structs filled in by hand, into the bytes of two file
 * kinds: the scene configuration and the actor animation. Text passes through splitLines into
 * tokens, a parse function fills a document statement by statement, and a write function lays that
 * document out section by section. The parsers stop at the first bad line with a message, while
 * the writers check nothing, so odd documents can be written on purpose. Parts belong to the frame
 * read last and sequence entries to the action read last, so statement order carries meaning. The
 * seeds at the end run through the same functions.
 */
#include "animwriter/AnimWriter.h"

#include <cmath>

#include "editorwriter/ByteWriter.h"
#include "editorwriter/Description.h"

namespace animwriter {

using editorwriter::ByteWriter;
using editorwriter::isWord;
using editorwriter::Line;
using editorwriter::lineError;
using editorwriter::Token;

namespace {

// Reads the integers tokens[from..from+count) into out; false (with the error) when one is not.
bool integers(const Line& line, size_t from, size_t count, int64_t min, int64_t max,
              std::vector<int64_t>& out, std::string& error) {
    // Cleared first so that a caller can use one vector for several reads on the same line. After
    // a failure it may hold the numbers read before the bad one.
    out.clear();
    // This test keeps the indexing below in range. `module 0 0 0 32` has 5 tokens but needs 1 + 5,
    // so it fails with "expected 5 numbers after 'module'". Tokens beyond the range are not looked
    // at, which lets options follow the fixed numbers.
    if (line.tokens.size() < from + count) {
        error = lineError(
            line, "expected " + std::to_string(count) + " numbers after '" + line.tokens[0].text + "'");
        return false;
    }
    for (size_t i = from; i < from + count; ++i) {
        int64_t value;
        if (!editorwriter::parseInteger(line.tokens[i], min, max, value)) {
            error = lineError(line, "'" + line.tokens[i].text + "' is not an integer in [" +
                                        std::to_string(min) + ", " + std::to_string(max) + "]");
            return false;
        }
        out.push_back(value);
    }
    return true;
}

// Limits for fields stored as signed 16-bit values. `header` and `part` pass 65535 as the upper
// limit instead, so those numbers may also be written in unsigned form.
constexpr int64_t kS16Min = -32768;
constexpr int64_t kS16Max = 32767;

// Options after the fixed arguments: "key N ..." groups; `handle` answers how many numbers the key
// takes (-1 for an unknown key) and stores them.
template <class Handle>
bool options(const Line& line, size_t from, std::string& error, Handle handle) {
    // Each key calls `handle` twice: first with a null pointer to learn how many numbers follow,
    // then with the numbers to store. A handler must therefore store nothing on null and answer
    // the same count both times. For `frame collision 0 attack 9`, i goes 1, 3, 5 and the loop
    // ends.
    size_t i = from;
    while (i < line.tokens.size()) {
        const std::string key = line.tokens[i].text;
        std::vector<int64_t> values;
        const int count = handle(key, nullptr);
        // Must come before the casts to size_t, which would turn -1 into a huge count.
        if (count < 0) {
            error = lineError(line, "unknown option '" + key + "'");
            return false;
        }
        // The range admits a 32-bit number in signed or unsigned form. A handler that needs a
        // narrower one tests it itself, as `base` does with its slot number.
        if (!integers(line, i + 1, static_cast<size_t>(count), INT32_MIN, UINT32_MAX, values, error))
            return false;
        handle(key, &values);
        i += 1 + static_cast<size_t>(count);
    }
    return true;
}

}  // namespace

// --- Scene configuration ---

std::vector<uint8_t> writeSceneConfig(const SceneConfigDoc& doc) {
    // The layout is four header values, then actors, scenes and images, each section led by a
    // 16-bit count. An empty document still gives seven 16-bit values: the header and three zero
    // counts.
    ByteWriter out;
    for (int value : doc.header)
        out.i16(value);
    out.i16(static_cast<int>(doc.actors.size()));
    for (const SceneActor& actor : doc.actors) {
        out.i8(actor.flag ? 1 : 0);
        out.i8(actor.resType);
        out.i8(actor.value1);
        out.i8(actor.value2);
        out.text(actor.name);
    }
    out.i16(static_cast<int>(doc.scenes.size()));
    for (const auto& scene : doc.scenes) {
        // No count is written per scene, because each one has exactly four texts.
        for (const std::string& text : scene)
            out.text(text);
    }
    out.i16(static_cast<int>(doc.images.size()));
    for (const SceneImage& image : doc.images) {
        out.text(image.name);
        out.i8(image.additive ? 1 : 0);
    }
    return out.take();
}

bool parseSceneConfig(const std::string& text, SceneConfigDoc& doc, std::string& error) {
    // Starts from defaults so that nothing survives from an earlier use of the document. When a
    // line fails, the statements before it stay in `doc`, so its content is meaningful only after
    // a true result.
    doc = SceneConfigDoc{};
    std::vector<Line> lines;
    if (!editorwriter::splitLines(text, lines, error)) return false;
    for (const Line& line : lines) {
        // Relies on splitLines giving each line at least one token.
        const Token& head = line.tokens[0];
        std::vector<int64_t> values;
        if (isWord(head, "header")) {
            if (!integers(line, 1, 4, kS16Min, 65535, values, error)) return false;
            for (size_t i = 0; i < 4; ++i)
                doc.header[i] = static_cast<int>(values[i]);
        } else if (isWord(head, "actor")) {
            if (line.tokens.size() < 2) {
                error = lineError(line, "write: actor <name> [flag] [type N] [bytes A B]");
                return false;
            }
            SceneActor actor;
            actor.name = line.tokens[1].text;
            // Not done with options(), because `flag` takes no number. Each branch moves i over
            // the numbers it used and the loop's ++i steps over the keyword. For `actor star flag
            // type 2 bytes 1 -1`, i is 2 at `flag`, 3 at `type`, 5 at `bytes`, and 8 at the end.
            for (size_t i = 2; i < line.tokens.size(); ++i) {
                const Token& t = line.tokens[i];
                if (isWord(t, "flag")) {
                    actor.flag = true;
                } else if (isWord(t, "type")) {
                    // The limits are those of a signed byte, which is how the writer stores this
                    // field and the two after it.
                    if (!integers(line, i + 1, 1, -128, 127, values, error)) return false;
                    actor.resType = static_cast<int>(values[0]);
                    i += 1;
                } else if (isWord(t, "bytes")) {
                    if (!integers(line, i + 1, 2, -128, 127, values, error)) return false;
                    actor.value1 = static_cast<int>(values[0]);
                    actor.value2 = static_cast<int>(values[1]);
                    i += 2;
                } else {
                    error = lineError(line, "unknown actor option '" + t.text + "'");
                    return false;
                }
            }
            doc.actors.push_back(std::move(actor));
        } else if (isWord(head, "scene")) {
            // Exactly four texts are required, so an unused one has to be written as "" to hold
            // its place.
            if (line.tokens.size() != 5) {
                error = lineError(line, "write: scene <text> <text> <text> <text>");
                return false;
            }
            std::array<std::string, 4> scene;
            for (size_t i = 0; i < 4; ++i)
                scene[i] = line.tokens[i + 1].text;
            doc.scenes.push_back(std::move(scene));
        } else if (isWord(head, "image")) {
            // The size tests run first, so tokens[2] is read only when it exists. Past this check,
            // a third token can only be `additive`, which is why the size alone sets the flag
            // below.
            if (line.tokens.size() < 2 || line.tokens.size() > 3 ||
                (line.tokens.size() == 3 && !isWord(line.tokens[2], "additive"))) {
                error = lineError(line, "write: image <name> [additive]");
                return false;
            }
            doc.images.push_back(SceneImage{line.tokens[1].text, line.tokens.size() == 3});
        } else {
            error = lineError(line, "unknown statement '" + head.text + "'");
            return false;
        }
    }
    return true;
}

// --- Actor files ---

std::vector<uint8_t> writeActor(const ActorDoc& doc) {
    // The document nests parts in frames and entries in actions, but the file holds flat tables
    // linked by indexes. Section order is fixed here, and a new field has to go in at the place
    // where a reader expects it. Indexes to modules, boxes, frames and effects are written as they
    // stand, without a range check.
    ByteWriter out;
    out.i8(doc.format);

    // The image count and the variant counts take one byte each, unlike the 16-bit counts of the
    // later sections.
    out.i8(static_cast<int>(doc.images.size()));
    for (const ActorImage& image : doc.images) {
        out.text(image.name);
        out.i8(static_cast<int>(image.variants.size()));
        for (const std::string& variant : image.variants)
            out.text(variant);
    }

    out.i16(static_cast<int>(doc.modules.size()));
    for (const ActorModule& m : doc.modules) {
        out.i8(m.image);
        out.i16(m.x);
        out.i16(m.y);
        out.i16(m.w);
        out.i16(m.h);
    }

    // The count is written even when negative, and the loops then add nothing. The values that
    // follow are plain filler derived from their position.
    out.i16(doc.discardK);
    for (int i = 0; i < doc.discardK; ++i)
        out.i8(i);
    // One more short than K, so K = 2 gives bytes 0, 1 and then shorts 0, 3, 6, while K = 0 still
    // gives a single short. Only a negative K leaves the shorts out.
    if (doc.discardK >= 0) {
        for (int i = 0; i <= doc.discardK; ++i)
            out.i16(i * 3);
    }
    out.i16(doc.discardL);
    for (int i = 0; i < doc.discardL; ++i)
        out.i32(i * 1000);

    // Frame data is stored by column: the box pairs of the frames, then their part counts, then
    // their start indexes. Hence the separate loops over the same list.
    out.i16(static_cast<int>(doc.frames.size()));
    for (const ActorFrame& frame : doc.frames) {
        out.i8(frame.collisionBox);
        out.i8(frame.attackBox);
    }
    for (const ActorFrame& frame : doc.frames)
        out.i8(static_cast<int>(frame.parts.size()));
    // Running sum that gives each frame the index of its first part in the shared table. Frames
    // with 2 and 1 parts give 0, 2 and the closing value 3. A frame without parts gets the same
    // start as the next one.
    int firstPart = 0;
    for (const ActorFrame& frame : doc.frames) {
        out.i16(firstPart);
        firstPart += static_cast<int>(frame.parts.size());
    }
    out.i16(firstPart);

    // Not a repeat of the line above: that value closes the start table, this one is the count in
    // front of the part table. Both equal the total number of parts.
    out.i16(firstPart);
    // Has to walk the frames in the same order as the start indexes, or these would point to parts
    // of other frames.
    for (const ActorFrame& frame : doc.frames) {
        for (const ActorPart& part : frame.parts) {
            out.i8(part.code);
            out.i16(part.module);
            out.i16(part.x);
            out.i16(part.y);
            out.i16(part.unread1);
            out.i16(part.unread2);
            out.i16(part.effect);
            out.i16(part.unread3);
        }
    }

    // Actions follow the scheme of the frames: flags, entry counts, start indexes with a closing
    // total, then the total again as the count of the entry table.
    out.i16(static_cast<int>(doc.actions.size()));
    for (const ActorAction& action : doc.actions)
        out.i8(action.flag);
    for (const ActorAction& action : doc.actions)
        out.i8(static_cast<int>(action.entries.size()));
    int firstEntry = 0;
    for (const ActorAction& action : doc.actions) {
        out.i16(firstEntry);
        firstEntry += static_cast<int>(action.entries.size());
    }
    out.i16(firstEntry);

    out.i16(firstEntry);
    // Entries differ in length, since each carries its own counted lists of customs and zones. The
    // start indexes above therefore count entries, not bytes.
    for (const ActorAction& action : doc.actions) {
        for (const ActorEntry& entry : action.entries) {
            for (int value : entry.base)
                out.i16(value);
            out.i8(entry.duration);
            out.i16(entry.frame);
            out.i16(entry.sound);
            out.i16(entry.unread1);
            out.i16(entry.unread2);
            out.i16(static_cast<int>(entry.customs.size()));
            for (const auto& [id, value] : entry.customs) {
                out.i16(id);
                out.i16(value);
            }
            out.i16(static_cast<int>(entry.zones.size()));
            for (const ActorZone& zone : entry.zones) {
                out.i16(zone.id);
                out.i16(zone.x);
                out.i16(zone.y);
                out.i16(zone.w);
                out.i16(zone.h);
            }
        }
    }

    // Both counts come before either list, so the two cannot be merged into one "count, then
    // boxes" loop.
    out.i16(static_cast<int>(doc.collisionBoxes.size()));
    out.i16(static_cast<int>(doc.attackBoxes.size()));
    // The pointers avoid copying the lists; their order has to match that of the two counts.
    for (const auto* list : {&doc.collisionBoxes, &doc.attackBoxes}) {
        for (const ActorBox& box : *list) {
            out.i16(box.x1);
            out.i16(box.y1);
            out.i16(box.x2);
            out.i16(box.y2);
        }
    }

    // Counts records, not bytes: one record gives the count 1 and then five bytes.
    out.i16(static_cast<int>(doc.extra.size()));
    for (const auto& record : doc.extra) {
        for (uint8_t byte : record)
            out.i8(byte);
    }

    out.i16(static_cast<int>(doc.effects.size()));
    for (const ActorEffect& effect : doc.effects) {
        out.i16(effect.rotation);
        // Scales are stored in hundredths, so 1.5 becomes 150. Rounding matters because a product
        // can fall just below the whole number: 0.29 * 100 is slightly under 29 in a double, and a
        // plain cast would give 28.
        out.i32(std::llround(effect.scaleX * 100));
        out.i32(std::llround(effect.scaleY * 100));
        out.i32(effect.argb);
    }
    return out.take();
}

bool parseActor(const std::string& text, ActorDoc& doc, std::string& error) {
    doc = ActorDoc{};
    std::vector<Line> lines;
    if (!editorwriter::splitLines(text, lines, error)) return false;
    // Shared by `collision` and `attack`. Boxes are appended, so the position of a line among
    // those of its kind is the index that frames use.
    auto box = [&](const Line& line, std::vector<ActorBox>& list) {
        std::vector<int64_t> v;
        if (!integers(line, 1, 4, kS16Min, kS16Max, v, error)) return false;
        list.push_back(ActorBox{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                                static_cast<int>(v[3])});
        return true;
    };

    for (const Line& line : lines) {
        const Token& head = line.tokens[0];
        std::vector<int64_t> v;
        if (isWord(head, "format")) {
            if (!integers(line, 1, 1, -128, 127, v, error)) return false;
            doc.format = static_cast<int>(v[0]);
        } else if (isWord(head, "image")) {
            // Names start at token 3, after the word `variants`. That word with no names after it
            // is accepted and gives an image with no variants.
            if (line.tokens.size() < 2 || (line.tokens.size() > 2 && !isWord(line.tokens[2], "variants"))) {
                error = lineError(line, "write: image <name> [variants <name>...]");
                return false;
            }
            ActorImage image;
            image.name = line.tokens[1].text;
            for (size_t i = 3; i < line.tokens.size(); ++i)
                image.variants.push_back(line.tokens[i].text);
            doc.images.push_back(std::move(image));
        } else if (isWord(head, "module")) {
            if (!integers(line, 1, 5, kS16Min, kS16Max, v, error)) return false;
            doc.modules.push_back(ActorModule{static_cast<int>(v[0]), static_cast<int>(v[1]),
                                              static_cast<int>(v[2]), static_cast<int>(v[3]),
                                              static_cast<int>(v[4])});
        } else if (isWord(head, "discard")) {
            // The lower limit of -1 makes it possible to ask for the form without shorts. The
            // upper limit bounds the filler that the writer generates.
            if (!integers(line, 1, 2, -1, 1000, v, error)) return false;
            doc.discardK = static_cast<int>(v[0]);
            doc.discardL = static_cast<int>(v[1]);
        } else if (isWord(head, "collision")) {
            if (!box(line, doc.collisionBoxes)) return false;
        } else if (isWord(head, "attack")) {
            if (!box(line, doc.attackBoxes)) return false;
        } else if (isWord(head, "effect")) {
            double sx, sy;
            // Checks just the rotation and guarantees no more than two tokens, so the size test
            // below has to come before tokens 2 to 4 are read.
            if (!integers(line, 1, 1, kS16Min, kS16Max, v, error)) return false;
            if (line.tokens.size() != 5 || !editorwriter::parseNumber(line.tokens[2], sx) ||
                !editorwriter::parseNumber(line.tokens[3], sy)) {
                error = lineError(line, "write: effect <rotation> <scale x> <scale y> <ARGB>");
                return false;
            }
            int64_t argb;
            // Read apart from the signed fields because a colour with a high alpha, such as
            // 0x80FF0000, is above the largest signed 32-bit value.
            if (!editorwriter::parseInteger(line.tokens[4], 0, UINT32_MAX, argb)) {
                error = lineError(line, "the colour is an unsigned 32-bit ARGB value");
                return false;
            }
            doc.effects.push_back(ActorEffect{static_cast<int>(v[0]), sx, sy, static_cast<uint32_t>(argb)});
        } else if (isWord(head, "extra")) {
            if (!integers(line, 1, 5, 0, 255, v, error)) return false;
            std::array<uint8_t, 5> record{};
            for (size_t i = 0; i < 5; ++i)
                record[i] = static_cast<uint8_t>(v[i]);
            doc.extra.push_back(record);
        } else if (isWord(head, "frame")) {
            ActorFrame frame;
            // `frame` is filled locally and added to the document only after its options succeed.
            // An option left out keeps the struct's default of 0.
            if (!options(line, 1, error, [&](const std::string& key, std::vector<int64_t>* values) {
                    if (key != "collision" && key != "attack") return -1;
                    if (values)
                        (key == "collision" ? frame.collisionBox : frame.attackBox) =
                            static_cast<int>((*values)[0]);
                    return 1;
                })) {
                return false;
            }
            doc.frames.push_back(std::move(frame));
        } else if (isWord(head, "part")) {
            // The part goes to the latest frame; only the order of lines decides this, indentation
            // is not looked at here. The test also guards the back() call below.
            if (doc.frames.empty()) {
                error = lineError(line, "a part belongs to a frame: write 'frame' first");
                return false;
            }
            if (!integers(line, 1, 3, kS16Min, 65535, v, error)) return false;
            ActorPart part;
            part.module = static_cast<int>(v[0]);
            part.x = static_cast<int>(v[1]);
            part.y = static_cast<int>(v[2]);
            // Options start at token 4, after the keyword and the three fixed numbers. Without
            // `effect` the part keeps -1.
            if (!options(line, 4, error, [&](const std::string& key, std::vector<int64_t>* values) {
                    if (key != "code" && key != "effect") return -1;
                    if (values) (key == "code" ? part.code : part.effect) = static_cast<int>((*values)[0]);
                    return 1;
                })) {
                return false;
            }
            doc.frames.back().parts.push_back(part);
        } else if (isWord(head, "action")) {
            ActorAction action;
            if (!options(line, 1, error, [&](const std::string& key, std::vector<int64_t>* values) {
                    if (key != "flag") return -1;
                    if (values) action.flag = static_cast<int>((*values)[0]);
                    return 1;
                })) {
                return false;
            }
            doc.actions.push_back(std::move(action));
        } else if (isWord(head, "seq")) {
            if (doc.actions.empty()) {
                error = lineError(line, "a sequence entry belongs to an action: write 'action' first");
                return false;
            }
            if (!integers(line, 1, 2, kS16Min, kS16Max, v, error)) return false;
            ActorEntry entry;
            // The description names the frame first and the duration second, while the file stores
            // them the other way round.
            entry.frame = static_cast<int>(v[0]);
            entry.duration = static_cast<int>(v[1]);
            // For `seq 0 2 sound 3 base 1 7 custom 4 0 zone 2 0 0 8 8` the keys are found at
            // tokens 3, 5, 8 and 11, and the next position, 17, is the end of the line. The counts
            // returned here drive these steps.
            if (!options(line, 3, error, [&](const std::string& key, std::vector<int64_t>* values) {
                    if (key == "sound") {
                        if (values) entry.sound = static_cast<int>((*values)[0]);
                        return 1;
                    }
                    if (key == "base") {
                        // The first number picks one of four slots and the second is its value:
                        // `base 1 7` sets base[1] to 7, and a later `base 1` replaces it. The
                        // range test keeps the write inside the array; another slot number stores
                        // nothing.
                        if (values && (*values)[0] >= 0 && (*values)[0] < 4) {
                            entry.base[static_cast<size_t>((*values)[0])] = static_cast<int>((*values)[1]);
                        }
                        return 2;
                    }
                    if (key == "custom") {
                        // Customs and zones are appended, so repeats are kept and written in the
                        // order given.
                        if (values)
                            entry.customs.emplace_back(static_cast<int>((*values)[0]),
                                                       static_cast<int>((*values)[1]));
                        return 2;
                    }
                    if (key == "zone") {
                        if (values) {
                            const auto& z = *values;
                            entry.zones.push_back(ActorZone{static_cast<int>(z[0]), static_cast<int>(z[1]),
                                                            static_cast<int>(z[2]), static_cast<int>(z[3]),
                                                            static_cast<int>(z[4])});
                        }
                        return 5;
                    }
                    return -1;
                })) {
                return false;
            }
            doc.actions.back().entries.push_back(std::move(entry));
        } else {
            error = lineError(line, "unknown statement '" + head.text + "'");
            return false;
        }
    }
    return true;
}

std::vector<uint8_t> sceneConfigFromText(const std::string& text, std::string* error) {
    SceneConfigDoc doc;
    std::string message;
    // The parser needs a real string for its message, while the caller may pass null. On success
    // *error is not touched, so a caller that tests it must start with an empty string. An empty
    // result always means failure, since even an empty document has a header and counts.
    if (!parseSceneConfig(text, doc, message)) {
        if (error) *error = message;
        return {};
    }
    return writeSceneConfig(doc);
}

std::vector<uint8_t> actorFromText(const std::string& text, std::string* error) {
    ActorDoc doc;
    std::string message;
    // Same contract as sceneConfigFromText: *error is written on failure only, and a valid
    // description never gives an empty result.
    if (!parseActor(text, doc, message)) {
        if (error) *error = message;
        return {};
    }
    return writeActor(doc);
}

// --- Seeds ---

namespace {

// Uses each statement of the scene format and names one actor twice, so that a reader also meets a
// repeated name.
const char* kSeedScene = R"(
header 1 2 3 4
actor btn_start
actor star flag type 2 bytes 1 -1
actor btn_start flag
scene main.sc a b c
image glow.png additive
image plain.png
)";

// Some references lead nowhere on purpose of coverage: attack box 9 and frame 5 do not exist. The
// parser does not compare indexes with the lists, so they reach the bytes unchanged.
const char* kSeedActor = R"(
format 1
image btn.png variants btn_red btn_blue
image glow.png
module 0 0 0 32 32
module 1 0 0 16 8
discard 2 1
collision 0 0 32 32
attack 5 6 15 26
effect 30 1.5 0.5 0x80FF0000
extra 1 2 3 4 5
frame collision 0 attack 0
  part 0 10 20
  part 1 0 0 code 3 effect 0
frame attack 9
  part 1 4 4 code 7
action flag 1
  seq 0 2 sound 3 base 1 7 custom 4 0 zone 2 0 0 8 8
  seq 1 1
action
  seq 5 3
)";

}  // namespace

std::vector<std::pair<std::string, std::vector<uint8_t>>> seedFiles(const std::string& kind) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    if (kind == "scene") {
        // No error pointer is passed, so a seed text that stops parsing would quietly give an
        // empty file. Check the seed texts after a change to the grammar.
        seeds.emplace_back("scene.config", sceneConfigFromText(kSeedScene));
        seeds.emplace_back("empty.config", writeSceneConfig(SceneConfigDoc{}));
    } else if (kind == "actor") {
        const std::vector<uint8_t> full = actorFromText(kSeedActor);
        seeds.emplace_back("full.actor", full);
        // The first half of the full file, which gives a reader data that ends too early.
        seeds.emplace_back("half.actor", std::vector<uint8_t>(full.begin(), full.begin() + full.size() / 2));
        ActorDoc odd;
        // Set through the struct to cover two edge cases: a negative K, which leaves out the
        // shorts, and an action without entries, whose start and closing indexes are both 0.
        odd.discardK = -1;
        odd.actions.push_back(ActorAction{});
        seeds.emplace_back("odd.actor", writeActor(odd));
    }
    return seeds;
}

}  // namespace animwriter
