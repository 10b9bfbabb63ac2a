// cc::UIParticleBox: control type 17, one particle effect inside a form: a named effect group of
// the effect library, or else a plain engine particle system read from a particle file. Nothing
// addresses it by code; it exists where a layout places it.
//
// Values (type 17 records): 0 enter action, 1 out action, 2 start delay in seconds (0 or less: at
// once), 3 the effect (a group name of the library, otherwise a particle file), 4 one-shot (the
// plain emitter removes itself once finished), 5 the plain emitter's position type (0 free,
// 1 relative, 2 grouped). The anchor is always the centre; a name that is neither leaves the box empty.
#pragma once

#include <string>

#include "engine/nodes/particle_emitter.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/effect/ParticleGroup.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UILayoutData.h"
#include "orvCore/component/ui/WeakNodeRef.h"

namespace cc {

class UIParticleBox : public CreateSimpleT<UIParticleBox, UIBase> {
public:
    UIParticleBox() = default;
    UIParticleBox(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);

    bool initWith(const std::string& formName, const std::string& elementName,
                  const UISourceControlData& record);

    // Showing a box that holds an effect group starts the effect again.
    void setVisible(bool visible) override;
    // Restarts the plain emitter, unless the box is one-shot or has none.
    void reset();

    engine::ParticleEmitter* getEmitter() const { return emitter_.get(); }
    ParticleGroup* getParticleGroup() const { return group_.get(); }
    bool isOneShot() const { return oneShot_; }

private:
    WeakNodeRef<engine::ParticleEmitter> emitter_;
    WeakNodeRef<ParticleGroup> group_;
    bool oneShot_ = false;
};

}  // namespace cc
