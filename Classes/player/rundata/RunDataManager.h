// orv::RunDataManager: owns the runtime data readers, which turn the editor's game tables
// ("gamedata.bin", loaded into cc::EditorDataManager) into typed records once, while preloading.
//
//   orv::RunDataManager::getInstance()->initDatas();          // after the editor data is loaded
//   if (auto* shop = orv::RunDataManager::find<orv::RDShopData>()) { ... shop->goldBags ... }
//
// The readers are read-only after initDatas(). Users that index a reader's vectors check the index
// against the size first; an index outside it means no row.
#pragma once

#include <vector>

#include "orvCore/component/base/SingletonT.h"

namespace orv {

// The base of every reader: fills itself from the editor data.
class RDDelegate {
public:
    virtual bool init() = 0;
    virtual ~RDDelegate() = default;
};

class RunDataManager : public cc::SingletonT<RunDataManager> {
    friend class cc::SingletonT<RunDataManager>;

public:
    // Creates and fills the fourteen readers, in their fixed order. Answers true.
    bool initDatas();

    const std::vector<RDDelegate*>& getDatas() const { return datas_; }

    // The first reader of the wanted class, or null.
    template <class Reader>
    Reader* findData() const {
        for (RDDelegate* data : datas_) {
            if (auto* reader = dynamic_cast<Reader*>(data)) return reader;
        }
        return nullptr;
    }
    // The same through the process's manager.
    template <class Reader>
    static Reader* find() {
        return getInstance()->findData<Reader>();
    }

private:
    RunDataManager() = default;
    ~RunDataManager() override;

    std::vector<RDDelegate*> datas_;  // owned, in creation order
};

}  // namespace orv
