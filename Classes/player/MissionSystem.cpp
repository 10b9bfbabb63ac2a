/*
 * Holds the daily missions in two shapes: pairs of kind and progress, each saved under its own
 * setting, and dMission, the flat vector of six numbers that is drawn and changed. load() fills
 * the pairs from the settings and has to run before checkMissionOpen(), which either builds
 * dMission from them or draws new kinds and saves them. saveDMission() carries dMission back into
 * the pairs. The time-limited mission keeps its list type, start, active flag and row together in
 * one separate text.
 */
#include "player/MissionSystem.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/config/RemoteConfig.h"
#include "engine/services/clock.h"
#include "engine/services/log.h"
#include "player/SettingsKeys.h"
#include "player/Tools.h"
#include "player/UserManager.h"
#include "player/rundata/RunDataReaders.h"

namespace {

// Kind 3 with progress 12 becomes "3_12". Two ints with separator and end mark take at most 24
// characters, so 32 are enough.
std::string pairText(const std::pair<int, int>& mission) {
    char text[32];
    std::snprintf(text, sizeof text, "%d_%d", mission.first, mission.second);
    return text;
}

std::pair<int, int> readPair(const StringKey& key) {
    std::pair<int, int> mission{0, 0};
    Tools::praseString(readSetting(key), mission);
    return mission;
}

void seedFromClock() {
    std::srand(static_cast<unsigned>(engine::clock().unixSeconds()));
}

// Static storage lets timeLimitList() return a reference that stays valid after the call.
const std::vector<orv::TMission>& noMissions() {
    static const std::vector<orv::TMission> empty;
    return empty;
}

}  // namespace

void MissionSystem::load() {
    eMission = readPair(SettingsKeys::UserDefault_EMission);
    nMission = readPair(SettingsKeys::UserDefault_NMission);
    hMission = readPair(SettingsKeys::UserDefault_HMission);
    tMission = readSetting(SettingsKeys::UserDefault_TMission);
    isMissionOpen = readSetting(SettingsKeys::UserDefault_IsMissionOpen);
    nFinishTimes = readSetting(SettingsKeys::UserDefault_NMissionFinishTimes);
    hFinishTimes = readSetting(SettingsKeys::UserDefault_HMissionFinishTimes);
    unlockPro = readSetting(SettingsKeys::UserDefault_UnlockMissionPro);

    const std::vector<std::string> state =
        Tools::split(readSetting(SettingsKeys::DailyMission_TimeLimitMissionState), "_");
    // The fields stand in the order saveTimeLimitMission() writes them; with fewer than four, the
    // members keep the values they had.
    if (state.size() >= 4) {
        tListType = Tools::readField(state[0]);
        tStartTime = Tools::readField(state[1]);
        tActive = Tools::readField(state[2]) != 0;
        tIndex = Tools::readField(state[3]);
    }

    // A new day ends a running mission: row and progress go back to 0, while list type and start
    // time stay. tInactive is set after this so that it mirrors the final flag.
    if (tActive && UserManager::getInstance()->isNewDay) {
        tIndex = 0;
        tActive = false;
        saveTimeLimitMission();
        if (tMission != 0) setTMission(0);
    }
    tInactive = !tActive;

    if (auto* reader = orv::RunDataManager::find<orv::RDTMissionData>()) {
        tMissionList1 = &reader->listType1;
        tMissionList2 = &reader->otherList;
    }
    // Has to follow the lookup above, because the size comes from those lists. Without the reader
    // the list is empty, so even row 0 lands here and is saved again without a warning; row 0 does
    // not prove that a row exists.
    if (tIndex < 0 || static_cast<size_t>(tIndex) >= timeLimitList().size()) {
        if (tIndex != 0)
            engine::log::warn("Settings: %s holds the row %d of a list of %zu; the first row is used",
                              SettingsKeys::DailyMission_TimeLimitMissionState.name, tIndex,
                              timeLimitList().size());
        tIndex = 0;
        saveTimeLimitMission();
    }
}

const std::vector<orv::TMission>& MissionSystem::timeLimitList() const {
    const std::vector<orv::TMission>* list = tListType == 1 ? tMissionList1 : tMissionList2;
    return list ? *list : noMissions();
}

// With count 3 and avoid 1 the result is 0 or 2. An avoid of -1 matches no kind and so excludes
// nothing. count has to be at least 1, since it is the divisor.
int MissionSystem::drawKind(int count, int avoid) {
    int kind = std::rand() % count;
    // A single row is taken even when it equals the kind to avoid.
    while (count > 1 && kind == avoid)
        kind = std::rand() % count;
    return kind;
}

void MissionSystem::checkMissionOpen(int level) {
    const int unlock = remoteInt(RemoteConfig::getRemoteConfig("task_open_level").level);
    if (level < unlock) return;
    // True only for an unlock exactly at the unlock level. It is worked out here because
    // setMissionOpen(true) below changes the flag it reads.
    isFirstOpen = level == unlock && !isMissionOpen;
    rdMissionData = orv::RunDataManager::find<orv::RDMissionData>();

    if (isMissionOpen) {
        // Kinds come first, then progress: {3,5} normal, {1,2} hard, {0,4} easy and a time-limited
        // progress of 0 give {3, 1, 4, 5, 2, 0}.
        dMission = {nMission.first,  hMission.first,  eMission.second,
                    nMission.second, hMission.second, tMission};
        return;
    }
    // Without both tables there is nothing to draw: the missions stay locked.
    const int normalCount = rdMissionData ? static_cast<int>(rdMissionData->normalMissions.size()) : 0;
    const int hardCount = rdMissionData ? static_cast<int>(rdMissionData->hardMissions.size()) : 0;
    if (normalCount == 0 || hardCount == 0) {
        isFirstOpen = false;
        return;
    }
    dMission.assign(DMissionSize, 0);
    seedFromClock();
    dMission[NormalKind] = drawKind(normalCount, -1);
    dMission[HardKind] = drawKind(hardCount, dMission[NormalKind]);
    // Saves all six numbers, so the easy and the time-limited progress are stored as 0 too.
    setDMission(dMission);
    setMissionOpen(true);
}

void MissionSystem::setDMission(const std::vector<int>& missions) {
    dMission = missions;
    if (dMission.size() < DMissionSize) dMission.resize(DMissionSize, 0);
    saveDMission();
}

// Undoes the layout that checkMissionOpen() builds; the easy kind is written as 0. An empty
// dMission would be stored as zeros over the saved progress, so it has to be filled first.
void MissionSystem::saveDMission() {
    if (dMission.size() < DMissionSize) dMission.resize(DMissionSize, 0);
    setEMission({0, dMission[EasyProgress]});
    setNMission({dMission[NormalKind], dMission[NormalProgress]});
    setHMission({dMission[HardKind], dMission[HardProgress]});
    setTMission(dMission[TimeLimitProgress]);
}

void MissionSystem::setEMission(const std::pair<int, int>& mission) {
    eMission = mission;
    writeSetting(SettingsKeys::UserDefault_EMission, pairText(mission));
}

void MissionSystem::setNMission(const std::pair<int, int>& mission) {
    nMission = mission;
    writeSetting(SettingsKeys::UserDefault_NMission, pairText(mission));
}

void MissionSystem::setHMission(const std::pair<int, int>& mission) {
    hMission = mission;
    writeSetting(SettingsKeys::UserDefault_HMission, pairText(mission));
}

// Like the pair setters, this leaves dMission alone. A later saveDMission() writes dMission's
// number over this one, so a lasting change has to be made there as well.
void MissionSystem::setTMission(int progress) {
    tMission = progress;
    writeSetting(SettingsKeys::UserDefault_TMission, progress);
}

void MissionSystem::setMissionOpen(bool open) {
    isMissionOpen = open;
    writeSetting(SettingsKeys::UserDefault_IsMissionOpen, open);
}

void MissionSystem::addNFinishTimes(int n) {
    nFinishTimes += n;
    writeSetting(SettingsKeys::UserDefault_NMissionFinishTimes, nFinishTimes);
}

void MissionSystem::addHFinishTimes(int n) {
    hFinishTimes += n;
    writeSetting(SettingsKeys::UserDefault_HMissionFinishTimes, hFinishTimes);
}

void MissionSystem::saveUnlockPro(int progress) {
    unlockPro = progress;
    writeSetting(SettingsKeys::UserDefault_UnlockMissionPro, progress);
}

// List 1, start 1700000000, active, row 2 gives "1_1700000000_1_2". load() splits by position, so
// the order of the fields must not change.
void MissionSystem::saveTimeLimitMission() const {
    char text[96];
    std::snprintf(text, sizeof text, "%d_%lld_%d_%d", tListType, static_cast<long long>(tStartTime),
                  tActive ? 1 : 0, tIndex);
    writeSetting(SettingsKeys::DailyMission_TimeLimitMissionState, std::string(text));
}

// Flags combine: 0x101 resets the easy progress and redraws the hard mission. Only dMission
// changes here; saveDMission() has to follow to store it. Without the tables from
// checkMissionOpen() the normal and hard missions stay as they are.
void MissionSystem::updateUIDMission(int flags) {
    seedFromClock();
    if (dMission.size() < DMissionSize) dMission.resize(DMissionSize, 0);
    const int normalCount = rdMissionData ? static_cast<int>(rdMissionData->normalMissions.size()) : 0;
    const int hardCount = rdMissionData ? static_cast<int>(rdMissionData->hardMissions.size()) : 0;
    if (flags & RedrawEasy) dMission[EasyProgress] = 0;
    if ((flags & RedrawNormal) && normalCount > 0) {
        dMission[NormalKind] = drawKind(normalCount, -1);
        dMission[NormalProgress] = 0;
    }
    // Comes after the normal draw so that the hard kind avoids the new normal kind, not the
    // replaced one.
    if ((flags & RedrawHard) && hardCount > 0) {
        dMission[HardKind] = drawKind(hardCount, dMission[NormalKind]);
        dMission[HardProgress] = 0;
    }
}
