// Set-up, control, sub-systems, look and stage life of the extended particle system. Births are in
// ParticleSystemExtendBirth.cpp, the per-frame update in ParticleSystemExtendUpdate.cpp.
#include "orvCore/component/effect/particle/ParticleSystemExtend.h"

#include <algorithm>
#include <cmath>

#include "engine/media/texture.h"
#include "engine/media/texture_store.h"
#include "engine/nodes/shader.h"
#include "engine/nodes/shape_node.h"
#include "orvCore/component/effect/ExtendParticleDataManager.h"
#include "orvCore/component/effect/particle/ParticleSystemQuadExtend.h"

namespace velmrt {
namespace {

// Holds bare pointers. onStageEnter adds a system with a retain and onStageExit takes it out with
// a release, so a listed system is alive.
std::vector<ParticleSystemExtend*>& allInstances() {
    static std::vector<ParticleSystemExtend*> systems;
    return systems;
}

cc::ExtendParticleDataManager* library() {
    return cc::ExtendParticleDataManager::getInstance();
}

engine::Texture* loadTextureFile(const std::string& file) {
    if (file.empty()) return nullptr;
    return engine::TextureStore::current().load(file);
}

uint32_t blendFactor(int value) {
    // A plain cast would wrap a negative value, turning -1 into 4294967295; it becomes 0 here.
    return value < 0 ? 0u : static_cast<uint32_t>(value);
}

}  // namespace

float ParticleSystemExtend::__totalParticleCountFactor = 1.0f;
float ParticleSystemExtend::globleTimeScale_ = 1.0f;
bool ParticleSystemExtend::allPause_ = false;
float ParticleSystemExtend::pauseStepTime_ = 0;
// Opacity from 0 to 255 of the marker square that ParticleLayer::init draws. It is read when a
// layer is made, so a change does not reach existing layers.
int ParticleSystemExtend::ParticleDebugShowOpacity = 50;
// Compared with a system's name path in createAndUpdateCreateZoneShow, to choose whose emission
// zone is drawn.
std::string ParticleSystemExtend::EditorSelectedNamePath;

// Gives the live list, not a copy. Systems entering or leaving the stage change it, so a loop that
// may cause either must work on a copy.
const std::vector<ParticleSystemExtend*>& ParticleSystemExtend::getAllParticleSystems() {
    return allInstances();
}

ParticleSystemExtend::~ParticleSystemExtend() {
    // A system is released from the list when it leaves the stage, so it is never listed here.
    auto& all = allInstances();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// --- Set-up ---

bool ParticleSystemExtend::initWithTotalParticles(int n) {
    // The engine emitter keeps only the node, texture, blend and shader state for this system.
    if (!engine::ParticleEmitter::initWithCapacity(1)) return false;
    // At least one slot is made, so capacity_ is not 0 after a successful init.
    n = std::clamp(n, 1, kMaxParticles);
    if (!data_.init(n)) return false;
    capacity_ = totalParticles_ = n;
    count_ = 0;
    engine::ParticleEmitter::reset();
    positionType_ = POSITION_FREE;
    emitterMode_ = MODE_GRAVITY;
    setBlend(engine::Blend::premultiplied());
    return true;
}

bool ParticleSystemExtend::initWithExtendParticalDataNamePath(const std::string& namePath) {
    namePath_ = namePath;
    record_ = library()->getParticleDataShared(namePath);
    if (!record_) return false;
    for (int type = 0; type < cc::ExtendParticleData::TL_TYPE_COUNT; ++type)
        checkers_[static_cast<size_t>(type)] = {-1, record_->getTimeLineByType(type)};
    refreshBaseOptionsFromExtendParticleData();
    // Needs duration_, which the refresh above has just taken from the record, and the checkers
    // set before it.
    lifeBase_ = checkers_[cc::ExtendParticleData::TL_LIFE].getTimeLineValue(0, duration_);
    return true;
}

// Copies the record's options into the system and restarts it, which drops its live particles.
// Without a record nothing changes.
void ParticleSystemExtend::refreshBaseOptionsFromExtendParticleData() {
    if (!record_) return;
    const cc::ExtendParticleData& r = *record_;
    emitterMode_ = r.emitterMode;
    // Set before chooseTexture, because choosing a texture runs updateBlendFunc, which may replace
    // this blend to suit the texture's alpha.
    setBlend({blendFactor(r.blendSrc), blendFactor(r.blendDst)});
    setTotalParticles(r.totalParticles);
    duration_ = r.duration;
    loopForever_ = r.loopForever;
    loopCount_ = r.loopCount;
    separateSizeXY_ = r.separateSizeXY;
    rotationIsDir_[modeIndex()] = r.rotationIsDir;
    emitByRate_ = r.emitByRate;
    positionType_ = r.positionType;
    setAutoRemoveOnFinish(r.autoRemoveOnFinish);
    chooseTexture();
    // The reset inside setTotalParticles came before the duration and the options after it were
    // copied, and it does not happen when growth is refused. This one starts the system with all
    // of them in place.
    resetSystem();
}

// Follows the names down the tree from index `from`. {"spark", "glow"} reaches the "glow" systems
// below all "spark" children, one per particle slot. The result is true when at least one system
// reached has a record.
bool ParticleSystemExtend::refreshBaseOptionsFromExtendParticleData(const std::vector<std::string>& names,
                                                                    size_t from) {
    if (from >= names.size()) {
        refreshBaseOptionsFromExtendParticleData();
        return record_ != nullptr;
    }
    const auto it = subSystems_.find(names[from]);
    if (it == subSystems_.end()) return false;
    bool any = false;
    // The recursive call stands left of the ||, so it runs for all children, even after one has
    // returned true.
    for (auto& child : it->second)
        any = child->refreshBaseOptionsFromExtendParticleData(names, from + 1) || any;
    return any;
}

// Picks the first source that applies: a packed atlas, then the grid of a dynamic texture, then
// the plain texture file. It reads record_ without a check, so a record must be set.
void ParticleSystemExtend::chooseTexture() {
    const cc::ExtendParticleData& r = *record_;
    cc::ExtendParticleDataManager* lib = library();
    // Cleared first, so that the frames of an earlier choice do not stay behind when this one has
    // none.
    packedFrames_.clear();
    const cc::ParticleDynamicTextrueData* dynamic = lib->getDynamicTextureData(r.dynamicTextureName);
    const cc::ParticleClipTextureData* clip = dynamic ? lib->getClipTextureData(dynamic->clipName) : nullptr;

    // An atlas name settles the matter: if its image or frame cannot be found, the method returns
    // with the current texture and does not try the other sources.
    if (!r.packedAtlasName.empty()) {
        const cc::PackedInfo* atlas = lib->getPackedData(r.packedAtlasName);
        engine::Texture* image = atlas ? loadTextureFile(atlas->imageFile) : nullptr;
        if (!image) return;
        if (!r.dynamicTextureName.empty()) {
            setTexture(image);
            if (clip) {
                // Here the clip's textureFile serves as a key into the atlas's frame lists, not as
                // a file to load.
                const auto frames = atlas->frames.find(clip->textureFile);
                if (frames != atlas->frames.end()) packedFrames_ = frames->second;
            }
            return;
        }
        const auto frames = atlas->frames.find(r.textureFile);
        if (frames != atlas->frames.end() && !frames->second.empty()) {
            // A still texture uses the first rectangle of its list; any further ones are ignored.
            const cc::PackedInfo::FrameRect& f = frames->second.front();
            setTextureWithRect(image,
                               engine::Rect(static_cast<float>(f.x), static_cast<float>(f.y),
                                            static_cast<float>(f.width), static_cast<float>(f.height)));
        }
        return;
    }
    // A grid image that fails to load falls through to the plain texture.
    if (clip) {
        if (engine::Texture* grid = loadTextureFile(clip->textureFile)) {
            setTexture(grid);
            return;
        }
    }
    if (engine::Texture* plain = loadTextureFile(r.textureFile)) setTexture(plain);
}

// --- Control ---

void ParticleSystemExtend::resetSystem() {
    // Stopped before the path is started again, since two path actions would both move the system.
    stopActionsTagged(cc::ExtendParticleDataManager::kPathActionTag);
    if (record_ && !record_->pathName.empty()) library()->runPathToNode(record_->pathName, this);
    burstTimer_ = 0;
    cyclesDone_ = 0;
    emitCounter_ = 0;
    elapsed_ = 0;
    prevElapsed_ = 0;
    // Setting the count to 0 discards the live particles; the storage keeps its capacity.
    count_ = 0;
    finished_ = false;
    engine::ParticleEmitter::reset();  // active, emissions not paused
    // Updates may have been stopped when the system finished, as onStageEnter does for a finished
    // one, so a restart has to switch them on again.
    startUpdates(1);
    for (auto& [name, list] : subSystems_) {
        for (auto& child : list)
            child->resetSystem();
    }
}

void ParticleSystemExtend::stopSystem() {
    engine::ParticleEmitter::stopEmitting();  // inactive
    engine::ParticleEmitter::pauseEmissions();
    // Elapsed time and cycles jump to their ends, as if the system had run its full course. count_
    // is left alone, so particles already born are not discarded here.
    elapsed_ = duration_;
    cyclesDone_ = loopCount_;
    emitCounter_ = 0;
    for (auto& [name, list] : subSystems_) {
        for (auto& child : list)
            child->stopSystem();
    }
}

void ParticleSystemExtend::pauseEmissions() {
    engine::ParticleEmitter::pauseEmissions();
    for (auto& [name, list] : subSystems_) {
        for (auto& child : list)
            child->pauseEmissions();
    }
}

void ParticleSystemExtend::resumeEmissions() {
    engine::ParticleEmitter::resumeEmissions();
    for (auto& [name, list] : subSystems_) {
        for (auto& child : list)
            child->resumeEmissions();
    }
}

// Within the capacity only the limit changes, and the storage does not shrink. Above it
// growCapacity must succeed, or the method returns with the old limit, rate and particles
// untouched.
void ParticleSystemExtend::setTotalParticles(int n) {
    n = std::clamp(n, 0, kMaxParticles);
    if (n > capacity_) {
        if (!growCapacity(n)) return;
    } else {
        totalParticles_ = n;
    }
    // The rate that keeps the system full: 200 particles with a base life of 4 give 50. A base
    // life of 0 gives 0 and avoids the division.
    emissionRate_ = lifeBase_ > 0 ? static_cast<float>(totalParticles_) / lifeBase_ : 0;
    resetSystem();
}

// Grows to n slots, or fails and leaves the system as it was. The budget is charged first, then
// the new parts are built on the side, and they are moved in only when all of them exist. Callers
// pass n above the current capacity.
bool ParticleSystemExtend::growCapacity(int n) {
    const int extra = n - capacity_;
    cc::ParticleTreeBudget& budget = treeBudget();
    const int64_t before = budget.used();
    // A new slot costs its own particle plus one child tree from each sub-system list. Going from
    // 10 to 15 slots with children of 20 particles costs 5 * (1 + 20) = 105.
    if (!budget.take(static_cast<int64_t>(extra) * (1 + slotParticles()), namePath_)) return false;
    // Everything the larger capacity needs is made first; the system takes it only when all exists.
    ParticleDataExtend fresh;
    GrownLists grown;
    // The render storage grows last, so that a failure in the steps before it leaves it untouched.
    if (!fresh.init(n) || !makeSlotChildren(extra, grown) || !growRenderStorage(n)) {
        budget.restore(before);
        return false;
    }
    data_.swap(fresh);
    for (auto& [name, children] : grown) {
        SubSystemList& list = subSystems_[name];
        for (auto& child : children) {
            add(child.get());
            // The children were built on an unlimited budget and their cost was taken above, so
            // they switch to the tree's budget without paying twice.
            child->shareTreeBudget(budget_);
            list.push_back(std::move(child));
        }
    }
    capacity_ = totalParticles_ = n;
    // The storage swapped in is new and holds no live particles.
    count_ = 0;
    capacityGrown();
    return true;
}

// --- The effect tree ---

cc::ParticleTreeBudget& ParticleSystemExtend::treeBudget() {
    // A system that was given no shared budget makes its own on first use.
    if (!budget_) budget_ = std::make_shared<cc::ParticleTreeBudget>(namePath_);
    return *budget_;
}

// Hands the budget to all descendants too, so one limit covers the whole tree.
void ParticleSystemExtend::shareTreeBudget(const std::shared_ptr<cc::ParticleTreeBudget>& budget) {
    budget_ = budget;
    for (auto& [name, list] : subSystems_) {
        for (auto& child : list)
            child->shareTreeBudget(budget);
    }
}

// Counts capacity, not live particles: 10 slots with one list of 10 children of capacity 5 make 10
// + 50 = 60.
int64_t ParticleSystemExtend::treeParticles() const {
    int64_t particles = capacity_;
    for (const auto& [name, list] : subSystems_) {
        for (const auto& child : list)
            particles += child->treeParticles();
    }
    return particles;
}

// What one slot costs beyond its own particle, the sum over the lists of one child's whole tree.
// growCapacity multiplies it by the number of new slots.
int64_t ParticleSystemExtend::slotParticles() const {
    // The children of one list are alike: the first stands for each.
    int64_t particles = 0;
    for (const auto& [name, list] : subSystems_) {
        if (!list.empty()) particles += list.front()->treeParticles();
    }
    return particles;
}

// --- Sub-systems ---

ParticleSystemExtend::SubSystemList ParticleSystemExtend::makeSubSystemList(const std::string& name,
                                                                            const std::string& namePath,
                                                                            int zOrder, int count) {
    const cc::ExtendParticleData* record = library()->getParticleDataByNamePath(namePath);
    // The size a child will grow to from its record, or 1 without a record. The list is paid for
    // as a whole: 20 particles for each of 10 slots takes 200.
    const int64_t each = record ? std::clamp(record->totalParticles, 1, kMaxParticles) : 1;
    SubSystemList list;
    // A refused list comes back empty, yet addParticleSystem still enters it under its name. Code
    // that looks at a list's first child must therefore check for an empty list.
    if (!treeBudget().take(each * count, namePath)) return list;
    list.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        ParticleSystemQuadExtend* child = makeChild(name, namePath);
        if (!child) break;
        child->shareTreeBudget(budget_);
        add(child, zOrder);
        // The position in the list is the particle slot that the child serves, which
        // pauseChildrenInSlot relies on.
        list.emplace_back(child);
    }
    return list;
}

ParticleSystemQuadExtend* ParticleSystemExtend::makeChild(const std::string& name,
                                                          const std::string& namePath) const {
    ParticleSystemQuadExtend* child = ParticleSystemQuadExtend::create();
    if (!child) return nullptr;
    // The caller has paid for the child: it grows on a budget without limit until it joins the tree.
    child->shareTreeBudget(cc::ParticleTreeBudget::unlimited());
    child->setName(name);
    child->setOwnerGroup(getOwnerGroup());
    child->initWithExtendParticalDataNamePath(namePath);
    // Comes after the record is applied, because the reset in there lifts any pause.
    child->pauseEmissions();
    return child;
}

// Adds the sub-system that the names lead to, one child per particle slot at each level. With
// {"spark", "glow"}, 10 slots here and 5 in each "spark" make 10 "spark" and 50 "glow" systems.
void ParticleSystemExtend::addParticleSystem(const std::vector<std::string>& names, int zOrder) {
    if (names.empty()) return;
    const std::string& first = names.front();
    const std::string childPath = namePath_ + cc::kNamePathSeparator + first;
    auto it = subSystems_.find(first);
    if (names.size() == 1) {
        // A name already present is left as it is, and a name without a record is not entered.
        if (it != subSystems_.end() || !library()->getParticleDataByNamePath(childPath)) return;
        subSystems_.emplace(first, makeSubSystemList(first, childPath, zOrder, capacity_));
        return;
    }
    // A level on the way down is made when it is missing, without the record check that the last
    // level gets.
    if (it == subSystems_.end())
        it = subSystems_.emplace(first, makeSubSystemList(first, childPath, zOrder, capacity_)).first;
    const std::vector<std::string> rest(names.begin() + 1, names.end());
    for (auto& child : it->second)
        child->addParticleSystem(rest, zOrder);
}

namespace {

// Gives `to` the sub-systems that `from` has, all the way down.
void mirrorSubSystems(const ParticleSystemExtend& from, ParticleSystemExtend& to) {
    // `to` gains entries during the loop, so it must not be the same system as `from`. The first
    // child of a list serves as the pattern for all children made from it.
    for (const auto& [name, list] : from.getSubSystems()) {
        if (list.empty()) continue;
        to.addParticleSystem({name}, list.front()->z());
        const auto made = to.getSubSystems().find(name);
        // No entry appears when the library has no record for the name path below `to`.
        if (made == to.getSubSystems().end()) continue;
        for (const auto& child : made->second)
            mirrorSubSystems(*list.front(), *child);
    }
}

}  // namespace

// Makes `extra` children for each list that is not empty, but attaches none of them. On failure
// the caller drops `grown`, and the system's own lists have not changed.
bool ParticleSystemExtend::makeSlotChildren(int extra, GrownLists& grown) {
    for (auto& [name, list] : subSystems_) {
        if (list.empty()) continue;
        ParticleSystemQuadExtend* model = list.front().get();
        SubSystemList children;
        children.reserve(static_cast<size_t>(extra));
        for (int i = 0; i < extra; ++i) {
            ParticleSystemQuadExtend* child = makeChild(model->name(), model->getNamePath());
            if (!child) return false;
            // The new slots carry the same sub-systems as the others.
            mirrorSubSystems(*model, *child);
            children.emplace_back(child);
        }
        grown.emplace_back(name, std::move(children));
    }
    return true;
}

void ParticleSystemExtend::pauseChildrenInSlot(int slot) {
    for (auto& [name, list] : subSystems_) {
        // A list can be shorter than the number of slots, for one when the budget refused it, so
        // the slot is checked against each list.
        if (slot < static_cast<int>(list.size())) list[static_cast<size_t>(slot)]->pauseEmissions();
    }
}

// --- Inheritance ---

void ParticleSystemExtend::setDirectionOverride(float radians) {
    directionOverride_ = true;
    directionOverrideAngle_ = radians;
}

void ParticleSystemExtend::setSpeedOverride(float speed) {
    speedOverride_ = true;
    speedOverrideValue_ = speed;
}

void ParticleSystemExtend::setColorOverride(engine::Color4F start, engine::Color4F change) {
    colorOverride_ = true;
    colorOverrideStart_ = start;
    colorOverrideChange_ = change;
}

void ParticleSystemExtend::clearOverrides() {
    // Only the flags are cleared; the stored values stay until the next setter overwrites them.
    directionOverride_ = speedOverride_ = colorOverride_ = false;
}

// --- Look ---

void ParticleSystemExtend::setTexture(engine::Texture* texture) {
    // The whole texture, or an empty rectangle when there is none.
    setTextureWithRect(texture,
                       texture ? engine::Rect(engine::Vec2{}, texture->contentSize()) : engine::Rect{});
}

void ParticleSystemExtend::setTextureWithRect(engine::Texture* texture, engine::Rect rect) {
    engine::ParticleEmitter::setTextureWithRect(texture, rect);
    // setTexture passes through here as well, so the blend is matched to the alpha of either kind
    // of new texture.
    updateBlendFunc();
}

// Matches blend and alpha. Premultiplied blending over a texture with straight alpha changes to
// the non-premultiplied blend. A premultiplied texture keeps its blend but lets opacity scale the
// colour too, as its colour already contains the alpha.
void ParticleSystemExtend::updateBlendFunc() {
    const engine::Texture* t = texture();
    if (!t) return;
    if (blend() == engine::Blend::premultiplied() && !t->hasPremultipliedAlpha()) {
        setBlend(engine::Blend::nonPremultiplied());
    } else if (t->hasPremultipliedAlpha()) {
        setOpacityModifiesColor(true);
    }
}

void ParticleSystemExtend::setGLProgramState(engine::ShaderState* state) {
    setShaderState(state);
    for (auto& [name, list] : subSystems_) {
        for (auto& child : list)
            child->setGLProgramState(state);
    }
}

void ParticleSystemExtend::setGLProgramState(const std::vector<std::string>& names, size_t index,
                                             engine::ShaderState* state) {
    if (index >= names.size()) {
        // Sets the shader of the named systems alone, whereas the overload without names goes on
        // to all descendants.
        setShaderState(state);
        return;
    }
    const auto it = subSystems_.find(names[index]);
    if (it == subSystems_.end()) return;
    for (auto& child : it->second)
        child->setGLProgramState(names, index + 1, state);
}

void ParticleSystemExtend::createAndUpdateCreateZoneShow() {
    // Shown in editor display for the selected name path. The check for an empty path keeps
    // unnamed systems from matching an empty selection.
    const bool show =
        library()->isEditorDisplay() && !namePath_.empty() && namePath_ == EditorSelectedNamePath;
    if (!show) {
        if (zoneFill_) zoneFill_->detach(true);
        if (zoneEdge_) zoneEdge_->detach(true);
        zoneFill_ = nullptr;
        zoneEdge_ = nullptr;
        return;
    }
    if (!zoneFill_) {
        zoneFill_ = engine::ShapeNode::create();
        zoneEdge_ = engine::ShapeNode::create();
        if (!zoneFill_ || !zoneEdge_) return;
        add(zoneFill_.get(), -1);
        add(zoneEdge_.get(), -1);
    }
    // The shapes are kept between calls, so the old drawing is cleared before the zone is drawn at
    // its current size.
    zoneFill_->clear();
    zoneEdge_->clear();
    const engine::Color4F grey{0.5f, 0.5f, 0.5f, 0.3f};
    const engine::Color4F red{1, 0, 0, 0.6f};
    const float hx = sampled_.halfWidth;
    const float hy = sampled_.halfHeight;
    const int zone = record_ ? record_->emitZoneType : ZONE_RECTANGLE;
    if (zone == ZONE_ELLIPSE) {
        std::vector<engine::Vec2> outline;
        for (int i = 0; i < 48; ++i) {
            // 48 corners, 7.5 degrees apart, scaled by the two half sizes.
            const float a = static_cast<float>(i) * 6.2831853f / 48;
            outline.push_back({std::cos(a) * hx, std::sin(a) * hy});
        }
        zoneFill_->drawSolidPoly(outline, grey);
        zoneEdge_->drawPoly(outline, true, red);
    } else if (zone == ZONE_CUSTOM) {
        const cc::ParticleCustomCreateZoneData* custom =
            record_ ? library()->getCustomZoneData(record_->customZoneName) : nullptr;
        if (!custom) return;
        for (int32_t packed : custom->points) {
            const float x =
                static_cast<float>(cc::ParticleCustomCreateZoneData::pointX(packed)) - custom->anchorX;
            // Image rows count downwards and node space upwards, hence the minus. With the anchor
            // at (10, 10), the pixel (12, 20), packed as 786452, is drawn at (2, -10).
            const float y =
                -(static_cast<float>(cc::ParticleCustomCreateZoneData::pointY(packed)) - custom->anchorY);
            zoneEdge_->drawDot({x, y}, 0.5f, red);
        }
    } else {
        zoneFill_->drawSolidRect({-hx, -hy}, {hx, hy}, grey);
        zoneEdge_->drawRect({-hx, -hy}, {hx, hy}, red);
    }
}

// --- Stage ---

void ParticleSystemExtend::onStageEnter() {
    engine::ParticleEmitter::onStageEnter();  // schedules the update at priority 1
    // A finished system stays finished until it is reset.
    if (finished_) stopUpdates();
    // The flag keeps a repeated enter from listing and retaining the system twice, so one retain
    // matches the one release in onStageExit.
    if (!listed_) {
        retain();
        allInstances().push_back(this);
        listed_ = true;
    }
}

void ParticleSystemExtend::onStageExit() {
    engine::ParticleEmitter::onStageExit();
    if (listed_) {
        listed_ = false;
        auto& all = allInstances();
        all.erase(std::remove(all.begin(), all.end(), this), all.end());
        // Comes last because it may destroy the system; no member may be touched after it.
        release();
    }
}

// Draws the children first, whatever their z-order, and then the system's own particles over them.
// An invisible system hides its children too, while the camera mask affects only its own drawing.
void ParticleSystemExtend::visit(engine::DrawRecorder& recorder, const engine::Mat4& parentWorld,
                                 uint32_t flags) {
    if (!isVisible()) return;
    const engine::Mat4& world = visitWorld(parentWorld);
    recorder.push(world);
    // A copy that holds references, so children may be added, removed or released during the walk
    // without disturbing it.
    std::vector<engine::Ptr<engine::Node>> children(this->children().begin(), this->children().end());
    for (auto& child : children)
        child->visit(recorder, world, flags);
    if (cameraMask() & engine::kDefaultCamera) draw(recorder, world, flags);
    recorder.pop();
}

}  // namespace velmrt
