// Sheet frames: named rectangles of a texture, as sprite sheets describe them, and their store.
//
//   SheetFrameStore::current().addSheet("sheets/ui.plist");    // frames and their texture
//   SheetFrame* frame = SheetFrameStore::current().get("btn_ok.png");
//
// A frame is a rectangle on its texture (points, origin top left), whether it is stored rotated by
// 90 degrees (the rectangle keeps the unrotated size), and, for trimmed pictures, the offset of the
// kept part's centre from the original's centre and the original size.
//
// Sheets are the common property-list layout, formats 0 to 3: a "frames" dictionary whose entries
// hold numeric fields ("x", "y", "width", "height", "offsetX", "offsetY", "originalWidth",
// "originalHeight"; format 0), or "frame", "offset", "rotated" and "sourceSize" (formats 1 and 2), or
// "textureRect", "spriteOffset", "spriteSourceSize", "textureRotated" and "aliases" (format 3).
// The texture is "metadata"/"textureFileName" relative to the plist, else the plist's name with
// ".png". A sheet whose plist is malformed, has a frame without its rectangle, or names a texture
// that does not load adds nothing (logged). Adding a sheet again does nothing; a frame name that is
// already taken is replaced (logged).
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/actions/frames.h"
#include "engine/core/counted.h"
#include "engine/core/math.h"
#include "engine/core/value.h"
#include "engine/media/texture.h"

namespace engine {

class SheetFrame : public Counted {
public:
    static SheetFrame* create(Texture* texture, Rect rect);
    static SheetFrame* create(Texture* texture, Rect rect, bool rotated, Vec2 offset, Size originalSize);
    // A frame on the texture of an image file; null when it does not load.
    static SheetFrame* fromFile(const std::string& textureFile, Rect rect);
    bool init(Texture* texture, Rect rect, bool rotated, Vec2 offset, Size originalSize);

    SheetFrame* clone() const;

    Texture* texture() const { return texture_.get(); }
    void setTexture(Texture* texture) { texture_ = texture; }
    Rect rect() const { return rect_; }
    void setRect(Rect rect) { rect_ = rect; }
    bool isRotated() const { return rotated_; }
    void setRotated(bool rotated) { rotated_ = rotated; }
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset) { offset_ = offset; }
    Size originalSize() const { return originalSize_; }
    void setOriginalSize(Size size) { originalSize_ = size; }
    // Whether the picture was trimmed (an original size or offset that differs from the rectangle).
    bool isTrimmed() const { return !(originalSize_ == rect_.size) || !(offset_ == Vec2{}); }
    // The first name the store knew it by ("" for frames made in code).
    const std::string& name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

private:
    Ptr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
};

class SheetFrameStore {
public:
    SheetFrameStore() = default;
    ~SheetFrameStore();
    SheetFrameStore(const SheetFrameStore&) = delete;
    SheetFrameStore& operator=(const SheetFrameStore&) = delete;

    // The store of the current context (a process-wide one when there is none).
    static SheetFrameStore& current();
    static SheetFrameStore* setCurrent(SheetFrameStore* store);

    // Adds every frame of a sheet file (read through Files); true when the sheet is in the store
    // afterwards (also when it already was).
    bool addSheet(const std::string& plist);
    // With a texture file other than the one the sheet names, or with a texture at hand.
    bool addSheet(const std::string& plist, const std::string& textureFile);
    bool addSheet(const std::string& plist, Texture* texture);
    // From a parsed sheet: `sheetKey` names it for removeSheet and repeats; the texture, when null, is
    // the one the sheet names, relative to `plistName`.
    bool addSheet(const Value& sheet, const std::string& sheetKey, const std::string& plistName,
                  Texture* texture);
    bool hasSheet(const std::string& plist) const;
    // Removes the frames the sheet added (those still in the store under its names).
    void removeSheet(const std::string& plist);

    // Null when missing; each missing name is logged once (until it is added).
    SheetFrame* get(const std::string& name) const;
    bool contains(const std::string& name) const { return frames_.count(name) != 0; }
    void add(SheetFrame* frame, const std::string& name);
    void remove(const std::string& name);
    // A frame animation of the named frames (for act::frames on a sprite); missing names are left
    // out (logged); null when none is found.
    act::FrameAnimation* animation(const std::vector<std::string>& names, float delayPerUnit, int loops = 1,
                                   bool restoreOriginalFrame = false) const;
    void clear();
    size_t size() const { return frames_.size(); }
    std::vector<std::string> names() const;

private:
    std::string sheetKeyFor(const std::string& plist) const;

    std::unordered_map<std::string, Ptr<SheetFrame>> frames_;
    // Sheet key -> the names it added.
    std::unordered_map<std::string, std::vector<std::string>> sheets_;
    mutable std::unordered_set<std::string> reportedMissing_;
};

}  // namespace engine
