/*
 * Answers whole-file reads, sending a name whose ".meta" companion exists to FileEncryptManager
 * and every other name to the engine's own reader.
 */
#include "orvCore/component/service/FileUtilsExtendAndroid.h"

#include "orvCore/component/service/FileEncryptManager.h"

namespace cc {

std::string FileUtilsExtendAndroid::getStringFromFile(const std::string& name) {
    const std::string companion = name + FileEncryptManager::kCompanionSuffix;
    if (!name.empty() && exists(companion))
        return FileEncryptManager::getInstance()->getUnencryptString(companion);
    // The qualified call bypasses the virtual readText, whose override would lead straight back
    // here without end.
    return engine::Files::readText(name);
}

std::vector<uint8_t> FileUtilsExtendAndroid::getDataFromFile(const std::string& name) {
    const std::string companion = name + FileEncryptManager::kCompanionSuffix;
    if (!name.empty() && exists(companion))
        return FileEncryptManager::getInstance()->getUnencryptData(companion);
    return engine::Files::readBytes(name);
}

}  // namespace cc
