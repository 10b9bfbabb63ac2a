/*
 * Turns a property-list sprite sheet into named frames that share one texture, and keeps them for
 * lookup by name. A sheet goes from bytes to a Value, then through parseFrame into plain
 * ParsedFrame records, and only when each entry has parsed and the texture is at hand does the
 * store change. Two maps must be kept in step: one from frame name to frame, the other from sheet
 * key to the names that sheet added, which is what makes removal by sheet possible. Lookups go
 * through the store set as current, or a process-wide one when none is set.
 */
#include "engine/media/sheet_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/media/plist.h"
#include "engine/media/texture_store.h"
#include "engine/services/files.h"
#include "engine/services/log.h"

namespace engine {
namespace {

// Not owned: whoever sets a store here must reset it before that store is destroyed.
SheetFrameStore* gCurrent = nullptr;

// The numbers of a text such as "{{1,2},{3,4}}" or "{5,6}", in order; nullopt unless exactly `count`.
std::optional<std::vector<float>> numbersIn(const std::string& text, size_t count) {
    std::vector<float> out;
    const char* p = text.c_str();
    while (*p) {
        const char c = *p;
        if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.') {
            char* end = nullptr;
            const double d = std::strtod(p, &end);
            // strtod consumes nothing for a lone sign or dot; without this exit the loop would
            // stay on the same character forever.
            if (end == p) return std::nullopt;
            // Catches numbers too large for a double, such as "1e999", and "-inf", whose leading
            // sign gets past the character test above.
            if (!std::isfinite(d)) return std::nullopt;
            out.push_back(static_cast<float>(d));
            p = end;
            continue;
        }
        if (c != '{' && c != '}' && c != ',' && c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return std::nullopt;
        ++p;
    }
    if (out.size() != count) return std::nullopt;
    return out;
}

std::optional<Rect> rectIn(const Value& v) {
    auto n = numbersIn(v.asString(), 4);
    if (!n) return std::nullopt;
    return Rect((*n)[0], (*n)[1], (*n)[2], (*n)[3]);
}

std::optional<Vec2> pointIn(const Value& v) {
    auto n = numbersIn(v.asString(), 2);
    if (!n) return std::nullopt;
    return Vec2((*n)[0], (*n)[1]);
}

// Zero sizes pass and negative origins too. The finite checks are still needed after numbersIn,
// which tests the double before it is narrowed to float, and for format 0, which does not go
// through numbersIn at all. A NaN size fails the >= 0 comparison.
bool validRect(const Rect& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && r.size.width >= 0 &&
           r.size.height >= 0 && std::isfinite(r.size.width) && std::isfinite(r.size.height);
}

// A frame's data before any SheetFrame exists, so that a sheet can be given up halfway without
// leaving anything in the store.
struct ParsedFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size original;
    std::vector<std::string> aliases;
};

// One entry of "frames"; false (with the reason) when its rectangle is missing or malformed.
bool parseFrame(const std::string& name, const Value& entry, int format, ParsedFrame* out, std::string* why) {
    if (!entry.isMap()) {
        *why = "frame \"" + name + "\" is not a dictionary";
        return false;
    }
    if (format < 0) {
        // Without a declared format each entry is judged by its own keys, so entries of one sheet
        // may differ. "textureRect" is tested first, and an entry with neither key is read as
        // format 0.
        format = entry.has("textureRect") ? 3 : entry.has("frame") ? 2 : 0;
    }
    out->name = name;
    switch (format) {
        case 0: {
            // Strings are accepted as well as numbers. The check is needed because the conversions
            // below would not report an absent field.
            for (const char* key : {"x", "y", "width", "height"}) {
                if (!entry[key].isNumber() && !entry[key].isString()) {
                    *why = "frame \"" + name + "\" has no \"" + key + "\"";
                    return false;
                }
            }
            out->rect = Rect(entry["x"].asFloat(), entry["y"].asFloat(), entry["width"].asFloat(),
                             entry["height"].asFloat());
            out->offset = Vec2(entry["offsetX"].asFloat(), entry["offsetY"].asFloat());
            // The sign of the original size is dropped, so -40 by 30 counts as 40 by 30. If either
            // side is 0 or absent, both come from the rectangle.
            const float ow = std::fabs(entry["originalWidth"].asFloat());
            const float oh = std::fabs(entry["originalHeight"].asFloat());
            out->original = (ow > 0 && oh > 0) ? Size(ow, oh) : out->rect.size;
            break;
        }
        case 1:
        case 2: {
            auto rect = rectIn(entry["frame"]);
            if (!rect) {
                *why = "frame \"" + name + "\" has no valid \"frame\"";
                return false;
            }
            out->rect = *rect;
            // Formats 1 and 2 share their keys, but "rotated" is honoured only in format 2; a
            // format 1 frame is unrotated whatever the entry says.
            out->rotated = format == 2 && entry["rotated"].asBool();
            out->offset = pointIn(entry["offset"]).value_or(Vec2{});
            auto source = pointIn(entry["sourceSize"]);
            out->original = source ? Size(std::fabs(source->x), std::fabs(source->y)) : out->rect.size;
            break;
        }
        case 3: {
            auto rect = rectIn(entry["textureRect"]);
            if (!rect) {
                *why = "frame \"" + name + "\" has no valid \"textureRect\"";
                return false;
            }
            out->rect = *rect;
            out->rotated = entry["textureRotated"].asBool();
            out->offset = pointIn(entry["spriteOffset"]).value_or(Vec2{});
            auto source = pointIn(entry["spriteSourceSize"]);
            out->original = source ? Size(std::fabs(source->x), std::fabs(source->y)) : out->rect.size;
            for (const Value& alias : entry["aliases"].array()) {
                if (alias.isString() && !alias.asString().empty()) out->aliases.push_back(alias.asString());
            }
            break;
        }
        default:
            *why = "unsupported sheet format " + std::to_string(format);
            return false;
    }
    if (!validRect(out->rect)) {
        *why = "frame \"" + name + "\" has a negative or invalid size";
        return false;
    }
    // Covers what the cases above let through, such as a "sourceSize" of "{0,0}": the frame then
    // counts as untrimmed in size. A rectangle that is itself empty still leaves an empty original
    // size.
    if (out->original.width <= 0 || out->original.height <= 0 || !std::isfinite(out->original.width) ||
        !std::isfinite(out->original.height)) {
        out->original = out->rect.size;
    }
    // A bad offset only recentres the picture, whereas a bad rectangle rejects the sheet.
    if (!std::isfinite(out->offset.x) || !std::isfinite(out->offset.y)) out->offset = {};
    return true;
}

// Keeps the trailing slash so a file name can be appended directly: "sheets/ui.plist" gives
// "sheets/", and a bare "ui.plist" gives "".
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder, not an extension: "v1.2/ui" becomes
    // "v1.2/ui.png", while "sheets/ui.plist" becomes "sheets/ui.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".png";
    return path.substr(0, dot) + ".png";
}

// Allocated on first use and never deleted, so its destructor does not run at exit, when the other
// statics its frames may rely on could already be gone.
SheetFrameStore& processStore() {
    static SheetFrameStore* store = new SheetFrameStore();
    return *store;
}

}  // namespace

// ---------------------------------------------------------------- SheetFrame

SheetFrame* SheetFrame::create(Texture* texture, Rect rect) {
    return engine::create<SheetFrame>(texture, rect, false, Vec2{}, rect.size);
}

SheetFrame* SheetFrame::create(Texture* texture, Rect rect, bool rotated, Vec2 offset, Size originalSize) {
    return engine::create<SheetFrame>(texture, rect, rotated, offset, originalSize);
}

// Loads through the current TextureStore, so the result depends on which one is set at the time of
// the call.
SheetFrame* SheetFrame::fromFile(const std::string& textureFile, Rect rect) {
    Texture* texture = TextureStore::current().load(textureFile);
    return texture ? create(texture, rect) : nullptr;
}

bool SheetFrame::init(Texture* texture, Rect rect, bool rotated, Vec2 offset, Size originalSize) {
    if (!texture) {
        log::tagged("engine", log::Level::Warn, "sheet frame: no texture");
        return false;
    }
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

// The copy shares the texture but has its own rectangle, offset and sizes. It also takes the name,
// so adding it to a store under another name leaves name() as it was.
SheetFrame* SheetFrame::clone() const {
    SheetFrame* copy = create(texture_.get(), rect_, rotated_, offset_, originalSize_);
    if (copy) copy->name_ = name_;
    return copy;
}

// ---------------------------------------------------------------- SheetFrameStore

SheetFrameStore::~SheetFrameStore() {
    clear();
}

SheetFrameStore& SheetFrameStore::current() {
    return gCurrent ? *gCurrent : processStore();
}

// Returns the store that was set before, so a caller can put it back afterwards; null selects the
// process-wide store again.
SheetFrameStore* SheetFrameStore::setCurrent(SheetFrameStore* store) {
    SheetFrameStore* previous = gCurrent;
    gCurrent = store;
    return previous;
}

// Using the resolved path makes two spellings of one file count as the same sheet. A name that
// does not resolve stands for itself.
std::string SheetFrameStore::sheetKeyFor(const std::string& plist) const {
    const std::string path = Files::instance().fullPath(plist);
    return path.empty() ? plist : path;
}

bool SheetFrameStore::hasSheet(const std::string& plist) const {
    // Both forms are tried because the overload taking a Value stores the caller's key as given,
    // without resolving it.
    return sheets_.count(sheetKeyFor(plist)) != 0 || sheets_.count(plist) != 0;
}

bool SheetFrameStore::addSheet(const std::string& plist) {
    return addSheet(plist, static_cast<Texture*>(nullptr));
}

bool SheetFrameStore::addSheet(const std::string& plist, const std::string& textureFile) {
    // Tested before the texture is loaded, so repeating a sheet costs no image load. The texture
    // of the first call stays in use even if this one names another.
    if (hasSheet(plist)) return true;
    Texture* texture = TextureStore::current().load(textureFile);
    if (!texture) {
        log::tagged("engine", log::Level::Warn, "sheet \"%s\": texture \"%s\" does not load", plist.c_str(),
                    textureFile.c_str());
        return false;
    }
    return addSheet(plist, texture);
}

bool SheetFrameStore::addSheet(const std::string& plist, Texture* texture) {
    if (hasSheet(plist)) return true;
    const std::string key = sheetKeyFor(plist);
    const std::vector<uint8_t> bytes = Files::instance().readBytes(plist);
    // An empty file and one that cannot be read are treated alike.
    if (bytes.empty()) {
        log::tagged("engine", log::Level::Warn, "sheet \"%s\": cannot read it", plist.c_str());
        return false;
    }
    const Value sheet = plist::parse(bytes);
    if (sheet.isNull()) {
        log::tagged("engine", log::Level::Warn, "sheet \"%s\": malformed", plist.c_str());
        return false;
    }
    // Names are relative to the plist as it was asked for, so the texture is searched like it.
    return addSheet(sheet, key, plist, texture);
}

// The other overloads end here. The order matters: validate, parse all entries, get the texture,
// and only then write to the maps, so each false return leaves the store unchanged.
bool SheetFrameStore::addSheet(const Value& sheet, const std::string& sheetKey, const std::string& plistName,
                               Texture* texture) {
    if (sheets_.count(sheetKey)) return true;
    const char* label = sheetKey.c_str();
    if (!sheet.isMap() || !sheet["frames"].isMap()) {
        log::tagged("engine", log::Level::Warn, "sheet \"%s\": no \"frames\" dictionary", label);
        return false;
    }
    const Value& meta = sheet["metadata"];
    int format = -1;
    // A "format" that does not convert becomes -1, the same as having none, and leaves the choice
    // to parseFrame.
    if (meta.has("format")) format = meta["format"].asInt(-1);
    if (format < -1 || format > 3) {
        log::tagged("engine", log::Level::Warn, "sheet \"%s\": unsupported format %d", label, format);
        return false;
    }

    // Parse every frame before touching the store: a bad sheet adds nothing.
    std::vector<ParsedFrame> parsed;
    for (const auto& [name, entry] : sheet["frames"].map()) {
        ParsedFrame frame;
        std::string why;
        if (!parseFrame(name, entry, format, &frame, &why)) {
            log::tagged("engine", log::Level::Warn, "sheet \"%s\": %s", label, why.c_str());
            return false;
        }
        parsed.push_back(std::move(frame));
    }

    // Held in a Ptr so the texture stays alive until the frames have taken their own references.
    Ptr<Texture> tex = texture;
    if (!tex) {
        const std::string named = meta["textureFileName"].asString();
        // For "sheets/ui.plist", a "textureFileName" of "ui_2.png" gives "sheets/ui_2.png", and no
        // name gives "sheets/ui.png".
        const std::string file = named.empty() ? withPngExtension(plistName) : folderOf(plistName) + named;
        tex = TextureStore::current().load(file);
        if (!tex) {
            log::tagged("engine", log::Level::Warn, "sheet \"%s\": texture \"%s\" does not load", label,
                        file.c_str());
            return false;
        }
    }

    // Creates the record even for a sheet with no frames, so hasSheet then reports it. The
    // reference stays valid through the loop because add() does not touch sheets_.
    std::vector<std::string>& added = sheets_[sheetKey];
    for (const ParsedFrame& p : parsed) {
        SheetFrame* frame = SheetFrame::create(tex.get(), p.rect, p.rotated, p.offset, p.original);
        if (!frame) continue;
        add(frame, p.name);
        added.push_back(p.name);
        // Aliases map to the same SheetFrame object, not to copies: changing it through one name
        // shows under the others. They are recorded too, so removeSheet takes them out with the
        // frame.
        for (const std::string& alias : p.aliases) {
            add(frame, alias);
            added.push_back(alias);
        }
    }
    return true;
}

void SheetFrameStore::removeSheet(const std::string& plist) {
    auto it = sheets_.find(sheetKeyFor(plist));
    if (it == sheets_.end()) it = sheets_.find(plist);
    if (it == sheets_.end()) return;
    // The names are moved out first because erasing the entry destroys its list. With the entry
    // gone, the sheet can be added again and is read afresh.
    std::vector<std::string> names = std::move(it->second);
    sheets_.erase(it);
    for (const std::string& name : names)
        frames_.erase(name);
}

SheetFrame* SheetFrameStore::get(const std::string& name) const {
    auto it = frames_.find(name);
    if (it != frames_.end()) return it->second.get();
    // insert() reports true only the first time a name goes in, which keeps a lookup repeated on
    // every tick from flooding the log.
    if (reportedMissing_.insert(name).second) {
        log::tagged("engine", log::Level::Warn, "sheet frames: no frame \"%s\"", name.c_str());
    }
    return nullptr;
}

void SheetFrameStore::add(SheetFrame* frame, const std::string& name) {
    if (!frame || name.empty()) {
        log::tagged("engine", log::Level::Warn, "sheet frames: add without %s", frame ? "a name" : "a frame");
        return;
    }
    auto it = frames_.find(name);
    // Adding the same frame again under its name is not a replacement and is not logged.
    if (it != frames_.end() && it->second.get() != frame) {
        log::tagged("engine", log::Level::Info, "sheet frames: \"%s\" replaced", name.c_str());
    }
    // Only an unnamed frame takes the name, so for a frame with aliases the name it was first
    // added under stays.
    if (frame->name().empty()) frame->setName(name);
    frames_[name] = frame;
    // Forgets the earlier report, so the name is logged anew if it is later removed and looked up
    // again.
    reportedMissing_.erase(name);
}

// Keeps the order of the names and any repeats, so one frame can appear several times. Each name
// that is not found shortens the animation by one frame.
act::FrameAnimation* SheetFrameStore::animation(const std::vector<std::string>& names, float delayPerUnit,
                                                int loops, bool restoreOriginalFrame) const {
    std::vector<Counted*> frames;
    for (const std::string& name : names) {
        if (SheetFrame* frame = get(name)) frames.push_back(frame);
    }
    if (frames.empty()) {
        log::tagged("engine", log::Level::Warn, "sheet frames: an animation without any of its %d frame(s)",
                    static_cast<int>(names.size()));
        return nullptr;
    }
    return act::FrameAnimation::create(frames, delayPerUnit, loops, restoreOriginalFrame);
}

// The sheet's record is left alone: the sheet still counts as added, so addSheet will not bring
// this frame back until removeSheet has been called.
void SheetFrameStore::remove(const std::string& name) {
    frames_.erase(name);
}

void SheetFrameStore::clear() {
    // The frames are released when this local goes out of scope, by which time all three members
    // are already empty.
    auto frames = std::move(frames_);
    frames_.clear();
    sheets_.clear();
    reportedMissing_.clear();
}

std::vector<std::string> SheetFrameStore::names() const {
    std::vector<std::string> out;
    for (const auto& [name, frame] : frames_)
        out.push_back(name);
    // The map's iteration order is unspecified; sorting gives callers a stable list.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
