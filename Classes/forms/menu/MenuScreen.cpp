/*
 * Asks the current context's view for its size on each call, so a later change of view is picked
 * up.
 */
#include "forms/menu/MenuScreen.h"

#include "engine/view/context.h"
#include "engine/view/view.h"
#include "orvCore/component/base/GlobleConfig.h"

namespace menu {

engine::Size visibleSize() {
    engine::Context* context = engine::Context::current();
    if (context && context->view()) return context->view()->visibleSize();
    return cc::GlobleConfig::getInstance()->designSize;
}

}  // namespace menu
