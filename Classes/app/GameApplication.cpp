/*
 * Owns the application object and carries it through launch, background and return. Launching is
 * one pass: startup settings give the design size, a view is found or made, the screen type picks
 * the fit, and the first scene starts last, once the shared configuration is filled in. Going to
 * the background stamps the time and ad state into ADsLogic's statics; coming back reads those
 * stamps to decide on an interstitial, then clears the flags.
 */
#include "app/GameApplication.h"

#include <memory>

#include "app/ads/ADsLogic.h"
#include "app/config/StartupConfig.h"
#include "app/scenes/PreloadScene.h"
#include "app/sdk/VelmSDK.h"
#include "engine/services/clock.h"
#include "engine/services/log.h"
#include "engine/view/context.h"
#include "engine/view/view.h"
#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/service/FileEncryptManager.h"

namespace {

// A function-local static is built on first use, so the slot is ready even if it is first asked
// for during static initialisation.
std::unique_ptr<GameApplication>& holder() {
    static std::unique_ptr<GameApplication> app;
    return app;
}

// Only words the launch log line; the real fit comes from the switch in onLaunched(). A new
// resolution type needs handling in both, or the log and the screen disagree.
const char* fitName(StartupConfig::ResolutonType type) {
    if (StartupConfig::fitsHeight(type)) return "height";
    switch (type) {
        case StartupConfig::RESOLUTION_16_9:
        case StartupConfig::RESOLUTION_TALL:
        case StartupConfig::RESOLUTION_OTHER:
            return "width";
        default:
            return "none";
    }
}

}  // namespace

void gameApplicationInit() {
    engine::log::debug("GameApplication: init entry");
    auto next = std::make_unique<GameApplication>();
    // The new one is stored first, then the previous one goes.
    std::unique_ptr<GameApplication> previous = std::move(holder());
    holder() = std::move(next);
    previous.reset();
}

GameApplication* gameApplication() {
    return holder().get();
}

ENGINE_INIT_ENTRY(gameApplicationInit);

double GameApplication::wallClockNow() {
    const engine::TimeValue t = engine::clock().now();
    const float fraction = static_cast<float>(t.micros) * 0.000001f;
    return static_cast<double>(t.seconds) + static_cast<double>(fraction);
}

void GameApplication::chooseContextAttributes() {
    engine::ContextAttributes attributes;
    attributes.red = attributes.green = attributes.blue = attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    attributes.samples = 0;
    engine::View::setContextAttributes(attributes);
}

bool GameApplication::onLaunched() {
    StartupConfig* startup = StartupConfig::getInstance();
    startup->initStartupConfig();
    const engine::Size design = startup->getDesignSize();
    engine::log::debug("Launch: design size %gx%g", design.width, design.height);

    engine::Context& context = engine::Context::get();
    // A view the engine already holds is kept; the steps below test the pointer again before using
    // it.
    if (!context.view()) {
        context.setView(engine::View::create(kViewName));
        engine::log::debug("Launch: view \"%s\" made", kViewName);
    }
    engine::View* view = context.view();

    setFrameInterval(static_cast<double>(1.0f / 60.0f));

    startup->init();
    const StartupConfig::ResolutonType type = startup->getResolutionType();
    const char* fit = fitName(type);
    // A 1080x1920 frame logs a ratio of 1.777778; the width test in the log call keeps a zero
    // width from becoming a divisor.
    const engine::Size frame = view ? view->frameSize() : engine::Size{};
    engine::log::debug("Launch: screen %gx%g px, ratio %.6f, resolution type %d, %s fit", frame.width,
                       frame.height, frame.width > 0 ? static_cast<double>(frame.height / frame.width) : 0.0,
                       static_cast<int>(type), fit);
    if (view) {
        switch (type) {
            case StartupConfig::RESOLUTION_16_10:
            case StartupConfig::RESOLUTION_4_3:
                view->setDesignResolution(design.width, design.height, engine::Fit::Height);
                break;
            case StartupConfig::RESOLUTION_16_9:
            case StartupConfig::RESOLUTION_TALL:
            case StartupConfig::RESOLUTION_OTHER:
                view->setDesignResolution(design.width, design.height, engine::Fit::Width);
                break;
            default:
                break;
        }
    }

    cc::FileEncryptManager::getInstance()->active();
    engine::log::debug("Launch: file-access hook installed");

    cc::GlobleConfig* config = cc::GlobleConfig::getInstance();
    config->designSize = design;
    config->designCenter = engine::Vec2(design.width / 2, design.height / 2);
    config->usePackedClipImages = true;
    engine::log::debug("Launch: global configuration: design %gx%g, centre %gx%g, packed clip images",
                       design.width, design.height, design.width / 2, design.height / 2);

    // A failed create is only logged: launching still answers true, with no scene run here.
    if (orv::PreloadScene* preload = orv::PreloadScene::create()) {
        context.scenes().run(preload);
        engine::log::debug("Launch: preload scene running");
    } else {
        engine::log::error("Launch: the preload scene could not be made");
    }
    return true;
}

void GameApplication::onBackground() {
    ADsLogic::_enterBG = true;
    // One clock reading serves both the trip's start and the grace test. With an ad stamped at
    // 100.0, leaving at 101.2 sets _isAdShow (1.2 < 1.5), while leaving at 101.5 does not.
    const double now = wallClockNow();
    ADsLogic::_inactivesStartTime = now;
    ADsLogic::_isAdShow = (now - ADsLogic::_showAdTime) < kAdShownGrace;
    // Has to follow the grace test, which needs the old stamp. Zero makes the last ad count as
    // long past, so showFullAd() is not held back by its interval on return.
    ADsLogic::_showAdTime = 0;
    engine::Context& context = engine::Context::get();
    context.loop().stop();
    context.events().dispatchNamed(kStopEvent);
}

void GameApplication::onForeground() {
    // An off record gives -1 and fails the lock >= 1 test. With a lock of 30, a trip begun at
    // 1000.0 qualifies from 1030.0 on.
    const int lock = ADsLogic::getLockLastTimes();
    const double now = wallClockNow();
    if (lock >= 1 && ADsLogic::_enterBG && now - ADsLogic::_inactivesStartTime >= lock &&
        !ADsLogic::_isAdShow)
        ADsLogic::showFullAd(static_cast<FullAD>(kHomeAdKind), VelmSDK::AD_GAME_HOMECUSTOM);
    // Cleared only after the test above; a foreground call without a background call before it
    // then offers nothing.
    ADsLogic::_enterBG = false;
    ADsLogic::_isAdShow = false;
    engine::Context& context = engine::Context::get();
    context.loop().start();
    context.events().dispatchNamed(kRestartEvent);
}
