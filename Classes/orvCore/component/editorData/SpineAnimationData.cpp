/*
 * Builds one skeleton's animation data from three sources: an atlas, the skeleton file and a
 * companion file with action names and boxes. The factory resolves the paths, loads the atlas,
 * reads the skeleton against it and then adds the companion records. Without an atlas or a usable
 * skeleton there is no object, while a bad companion file only costs actions and boxes. The map
 * from skeleton to atlas name is shared by all instances and loaded the first time an atlas is not
 * found directly.
 */
#include "orvCore/component/editorData/SpineAnimationData.h"

#include "engine/services/files.h"
#include "orvCore/component/base/DataFileWarning.h"
#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/base/InputStream.h"

namespace cc {

std::map<std::string, std::string> SpineAnimationData::ATLAS_MAP;

namespace {

const std::string kNoName;
const engine::Rect kNoBox;

// Converts two corners into origin and size: 10, 20, 50, 80 becomes x 10, y 20, width 40, height
// 60. Corners given in reverse order yield a negative size.
engine::Rect corners(int x1, int y1, int x2, int y2) {
    return {static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2 - x1),
            static_cast<float>(y2 - y1)};
}

// The text split at a separator, empty pieces dropped.
std::vector<std::string> pieces(const std::string& text, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    // The bound includes the size itself because a trailing separator moves start there; substr
    // accepts that position and gives an empty piece, which is dropped. "a,,b," yields a and b.
    while (start <= text.size()) {
        const size_t end = text.find(separator, start);
        const std::string piece =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!piece.empty()) out.push_back(piece);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// The map is plain text: an empty file, one that maps nothing, or lines of bytes that are no text
// (a binary file in its place) are named.
void warnAboutAtlasMap(const std::string& path, const std::string& text, size_t mapped) {
    if (text.empty()) return datafile::warn(path, "is empty; no skeleton is mapped to an atlas");
    int line = 1;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\n') ++line;
        // Bytes from 0x80 up pass, so UTF-8 names do not count as binary.
        if ((byte < 0x20 && byte != '\n' && byte != '\r' && byte != '\t') || byte == 0x7f) {
            return datafile::warn(path, "holds bytes that are no text at line " + std::to_string(line) +
                                            "; " + datafile::count(mapped, "skeleton") + " mapped");
        }
    }
    if (mapped == 0) datafile::warn(path, "maps no skeleton to an atlas");
}

}  // namespace

skeleton::TextureLoader& SpineAnimationData::textureLoader() {
    return skeleton::defaultTextureLoader();
}

// Answers null when the skeleton file is missing, no atlas is found, or either fails to load. The
// atlas is first sought under the given name, or the skeleton's own name if none was given, and
// only then through the map.
std::shared_ptr<SpineAnimationData> SpineAnimationData::createWithFileName(const std::string& skeletonName,
                                                                           const std::string& atlasName) {
    const GlobleConfig& config = *GlobleConfig::getInstance();
    engine::Files& files = engine::Files::instance();
    const std::string skeletonPath = config.getSpineAnimationTextPath(skeletonName);
    if (!files.exists(skeletonPath)) return nullptr;
    std::string atlasPath = config.getSpineAtlasDataPath(atlasName.empty() ? skeletonName : atlasName);
    // The map is asked by the skeleton's name, even when another atlas name was given.
    if (!files.exists(atlasPath)) atlasPath = findAtlas(skeletonName);
    const std::string companionPath = config.getSpineAnimationDataPath(skeletonName);
    if (atlasPath.empty()) return nullptr;

    auto data = std::make_shared<SpineAnimationData>();
    data->skeletonFilePath_ = skeletonPath;
    data->atlas_ = skeleton::AtlasFile::load(atlasPath, textureLoader());
    if (!data->atlas_) {
        datafile::warn(atlasPath, "holds no atlas page; the skeleton " + skeletonName + " is not loaded");
        return nullptr;
    }
    // The reader takes a plain pointer to the atlas, so the atlas has to be loaded first and stay
    // owned by the same object.
    data->loader_ = std::make_unique<skeleton::ModelReader>(data->atlas_.get(), 1.0f);
    data->skeletonData_ = data->loader_->read(skeletonPath);
    if (!data->skeletonData_) {
        // The file is read again only after a failure, to tell an empty file from a malformed one
        // in the log.
        if (files.readBytes(skeletonPath).empty()) {
            datafile::warnEmpty(skeletonPath);
        } else {
            datafile::warn(skeletonPath,
                           "is no usable skeleton (" + data->loader_->error() + "); nothing loaded");
        }
        return nullptr;
    }
    // The result is not checked: a missing or truncated companion file is logged and the skeleton
    // is still returned.
    data->addSoundTimeLineData(companionPath);
    return data;
}

SpineAnimationData::~SpineAnimationData() {
    atlas_.reset();
    skeletonData_.reset();
    loader_.reset();
}

// Answers the model such that holding it also keeps this whole object alive, including the atlas
// the model was read against.
std::shared_ptr<skeleton::SkeletonModel> SpineAnimationData::getSharedSkeletonData() {
    if (!skeletonData_) return nullptr;
    std::shared_ptr<SpineAnimationData> self = weak_from_this().lock();
    // Data made without shared ownership (on the stack in a test) hands out the model alone.
    if (!self) return skeletonData_;
    // The aliasing constructor shares ownership with self but points at the model, so the last
    // such pointer to go may destroy the whole object.
    return std::shared_ptr<skeleton::SkeletonModel>(self, skeletonData_.get());
}

// An empty result means that the skeleton is not mapped or that the mapped atlas file does not
// exist; the caller treats both as no atlas.
std::string SpineAnimationData::findAtlas(const std::string& skeletonName) {
    loadAtlasMap();
    auto it = ATLAS_MAP.find(skeletonName);
    if (it == ATLAS_MAP.end()) return {};
    const std::string path = GlobleConfig::getInstance()->getSpineAtlasDataPath(it->second);
    return engine::Files::instance().exists(path) ? path : std::string();
}

// Each line is an atlas name, a colon and a comma-separated list of skeletons. "hero:a,b" maps a
// and b to hero, and a line "boss" without a colon maps boss to itself. A skeleton listed twice
// keeps the later atlas.
void SpineAnimationData::parseAtlasMap(const std::string& text, std::map<std::string, std::string>& into) {
    std::string unified;
    unified.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Drops a carriage return only in front of a line feed; otherwise it would stick to the
        // last skeleton name of the line and the lookup would miss.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        unified += text[i];
    }
    for (const std::string& line : pieces(unified, '\n')) {
        const size_t colon = line.find(':');
        const std::string atlas = colon == std::string::npos ? line : line.substr(0, colon);
        const std::string list = colon == std::string::npos ? line : line.substr(colon + 1);
        for (const std::string& skeletonName : pieces(list, ','))
            into[skeletonName] = atlas;
    }
}

void SpineAnimationData::loadAtlasMap() {
    // A non-empty map doubles as the mark that loading was already tried.
    if (!ATLAS_MAP.empty()) return;
    const std::string& path = GlobleConfig::getInstance()->atlasMapFile;
    engine::Files& files = engine::Files::instance();
    if (files.exists(path)) {
        const std::string text = files.readText(path);
        parseAtlasMap(text, ATLAS_MAP);
        warnAboutAtlasMap(path, text, ATLAS_MAP.size());
    }
    // Never looked for again in this process.
    if (ATLAS_MAP.empty()) ATLAS_MAP.emplace(std::string(), std::string());
}

// Needs the skeleton to be read already; without one it does nothing.
void SpineAnimationData::addSoundTimeLineData(const std::string& path) {
    if (!skeletonData_) return;
    InputStream stream(path);
    if (stream.invalid()) return datafile::warnEmpty(path);
    if (!readCompanion(stream))
        datafile::warnStopped(path, stream, datafile::count(actionNamesByIndex_.size(), "action"));
}

bool SpineAnimationData::readCompanion(InputStream& stream) {
    // The first section is read only to be skipped.
    const int firstCount = stream.ReadJInt16();
    // The records vary in length, so each text and pair has to be consumed to reach the action
    // section behind them.
    for (int i = 0; i < firstCount && !stream.failed(); ++i) {
        stream.ReadStringUTF8();
        const int pairs = stream.ReadJInt16();
        for (int k = 0; k < pairs && !stream.failed(); ++k) {
            stream.ReadStringUTF8();
            stream.ReadJInt16();
        }
    }
    const int actions = stream.ReadJInt16();
    for (int i = 0; i < actions && !stream.failed(); ++i) {
        const std::string name = stream.ReadStringUTF8();
        // The first four numbers are the corners of the attack box, the last four those of the
        // collision box.
        int box[8];
        for (int& v : box)
            v = stream.ReadJInt16();
        if (stream.failed()) break;  // a record cut short is left out
        // An action's index is its position in the file. If records 1 and 4 share a name, both
        // indices answer that name, but the name leads to index 4 and to the boxes of record 4.
        actionIndicesByName_[name] = i;
        actionNamesByIndex_[i] = name;
        attackBoxes_[name] = corners(box[0], box[1], box[2], box[3]);
        collisionBoxes_[name] = corners(box[4], box[5], box[6], box[7]);
    }
    return !stream.failed();
}

// The fallback is a file-level constant, so the reference stays valid for an unknown index too.
const std::string& SpineAnimationData::getActionNameByIndex(int index) const {
    auto it = actionNamesByIndex_.find(index);
    return it == actionNamesByIndex_.end() ? kNoName : it->second;
}

// Boxes are stored by name, so the index is translated first. The extra count check matters
// because an unknown index yields the fallback name, which a record in the file could also carry.
// The second argument is ignored.
const engine::Rect& SpineAnimationData::getAttackBox(int action, int) const {
    auto it = attackBoxes_.find(getActionNameByIndex(action));
    return it == attackBoxes_.end() || !actionNamesByIndex_.count(action) ? kNoBox : it->second;
}

const engine::Rect& SpineAnimationData::getCollisionBox(int action, int) const {
    auto it = collisionBoxes_.find(getActionNameByIndex(action));
    return it == collisionBoxes_.end() || !actionNamesByIndex_.count(action) ? kNoBox : it->second;
}

// Asks the skeleton itself, not the companion file, so a listed action may still answer false.
bool SpineAnimationData::hasAnimation(const std::string& name) const {
    return skeletonData_ && skeletonData_->findMotion(name) != nullptr;
}

}  // namespace cc
