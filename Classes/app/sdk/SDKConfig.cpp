/*
 * Copies the platform's configuration values, fetched by index, into static strings that the rest
 * of the program reads; they are empty until initSDKConfig runs.
 */
#include "app/sdk/SDKConfig.h"

#include "app/sdk/BuildSettings.h"
#include "app/sdk/VelmSDK.h"

std::string SDKConfig::appid;
std::string SDKConfig::uuid;
std::string SDKConfig::version;
std::string SDKConfig::serverUrl;
std::string SDKConfig::api;
std::string SDKConfig::land;
std::string SDKConfig::language;

void SDKConfig::initSDKConfig() {
    appid = VelmSDK::getConfig(1);
    uuid = VelmSDK::getConfig(11);
    serverUrl = BuildSettings::serverUrl;
    api = VelmSDK::getConfig(3);
    land = VelmSDK::getConfig(7);
    language = VelmSDK::getConfig(6);
    version = VelmSDK::getConfig(9);
}

// Also false before initSDKConfig has run, because both strings start empty.
bool SDKConfig::hasIdentity() {
    return !appid.empty() && !uuid.empty();
}
