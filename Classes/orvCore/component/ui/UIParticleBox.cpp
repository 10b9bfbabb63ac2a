/*
 * Builds a box from its layout record and fills it with at most one effect: a group from the
 * effect library, or failing that an emitter read from a particle file. initWith places the box,
 * creates the effect and, for a positive delay, queues an action on the box that starts it later.
 * The effect is kept only through weak references, so every use checks that it still exists.
 * Showing the box restarts a group, while reset restarts a plain emitter; each does nothing for
 * the other kind.
 */
#include "orvCore/component/ui/UIParticleBox.h"

#include "engine/core/actions/act.h"
#include "engine/services/files.h"
#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/effect/ExtendParticleDataManager.h"
#include "orvCore/component/ui/UIControlData.h"
#include "orvCore/component/ui/UIManager.h"

namespace cc {

UIParticleBox::UIParticleBox(const std::string& formName, const std::string& elementName,
                             const UISourceControlData& record) {
    initWith(formName, elementName, record);
}

bool UIParticleBox::initWith(const std::string& formName, const std::string& elementName,
                             const UISourceControlData& record) {
    UIBase::init();
    setUIElementName(formName, elementName);
    const UIManager* ui = UIManager::getInstance();
    const UIControlValues values(record);
    const engine::Rect rect = ui->getBlockRect(formName, elementName);
    setEditorRect(rect);
    setContentSize(rect.size);
    const float designHeight = GlobleConfig::getInstance()->designSize.height;
    // Flips the editor's downward y into the engine's upward one: with a design height of 640, a
    // rectangle centred at y 100 puts the box at y 540.
    setPosition({rect.midX(), designHeight - rect.midY()});
    setHomePosition(position());
    setUIZOrder(ui->getBlockDataByType(formName, elementName, UILayoutData::FDT_ZORDER));
    setAnchorType(UIAT_CENTER);
    setEnterActionId(values.getInt(0, -1));
    setOutActionId(values.getInt(1, -1));

    const float delay = values.getFloat(2);
    const std::string& effect = values.getString(3);
    oneShot_ = values.getInt(4) != 0;
    const int positionType = values.getInt(5);

    // A group of the effect library wins over a file of the same name.
    if (ParticleGroup* group =
            effect.empty() ? nullptr
                           : ExtendParticleDataManager::getInstance()->createParticleGroupByName(effect)) {
        add(group);
        group_ = group;
        if (delay > 0) {
            group->setVisible(false);
            // The group may be gone when the delay ends, so the action holds a weak reference and
            // checks it; a raw pointer could dangle.
            WeakNodeRef<ParticleGroup> later(group);
            run(engine::act::sequence({engine::act::delay(delay), engine::act::call([later] {
                                           if (ParticleGroup* shown = later.get()) {
                                               shown->setVisible(true);
                                               shown->reset();
                                           }
                                       })}));
        }
    } else if (!effect.empty() && engine::Files::instance().exists(effect)) {
        if (engine::ParticleEmitter* emitter = engine::ParticleEmitter::fromFile(effect)) {
            // A position type out of range leaves the emitter with the one it already has, instead
            // of casting to an enum value without a name.
            if (positionType >= 0 &&
                positionType <= static_cast<int>(engine::ParticleEmitter::PositionType::Grouped))
                emitter->setPositionType(static_cast<engine::ParticleEmitter::PositionType>(positionType));
            add(emitter);
            emitter_ = emitter;
            if (delay > 0) {
                // Unlike a delayed group, the emitter is not hidden, only stopped from emitting;
                // the reset after resuming makes it start from the beginning.
                emitter->pauseEmissions();
                WeakNodeRef<engine::ParticleEmitter> later(emitter);
                run(engine::act::sequence({engine::act::delay(delay), engine::act::call([later] {
                                               if (engine::ParticleEmitter* started = later.get()) {
                                                   started->resumeEmissions();
                                                   started->reset();
                                               }
                                           })}));
            }
            emitter->setAutoRemoveOnFinish(oneShot_);
        }
    }
    // Hides the box, not the effect. A delayed start shows only the group inside, so it does not
    // bring a hidden box back.
    if (blockField(formName, elementName, UILayoutData::FDT_HIDDEN) == 1) setVisible(false);
    return true;
}

// Each call with true restarts the group, even if the box was visible already. During a start
// delay the group itself stays hidden until the delay ends.
void UIParticleBox::setVisible(bool visible) {
    UIBase::setVisible(visible);
    if (!visible) return;
    if (ParticleGroup* group = group_.get()) group->reset();
}

void UIParticleBox::reset() {
    if (oneShot_) return;
    if (engine::ParticleEmitter* emitter = emitter_.get()) emitter->reset();
}

}  // namespace cc
