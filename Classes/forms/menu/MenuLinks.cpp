/*
 * Joins the build's site address with a fixed path and hands the result to the running
 * application. The path constants begin with a slash, so the two parts are joined without a
 * separator.
 */
#include "forms/menu/MenuLinks.h"

#include "app/sdk/BuildSettings.h"
#include "engine/services/log.h"
#include "engine/view/application.h"

namespace menu {

namespace {

void openUrl(const std::string& url) {
    // Without an application the request is only logged; callers get no result.
    if (engine::Application* app = engine::Application::instance())
        app->openUrl(url);
    else
        engine::log::debug("no application to open a page");
}

}  // namespace

std::string privacyPolicyUrl() {
    return std::string(BuildSettings::websiteUrl) + kPrivacyPolicyPath;
}

std::string termsOfUseUrl() {
    return std::string(BuildSettings::websiteUrl) + kTermsOfUsePath;
}

void openPrivacyPolicy() {
    openUrl(privacyPolicyUrl());
}

void openTermsOfUse() {
    openUrl(termsOfUseUrl());
}

}  // namespace menu
