/*
 * Builds a whole form, or one named control with its children, from a parameter pack. A negative
 * source type builds the tree directly below this object; otherwise the named control is created
 * first and becomes the parent of the tree.
 */
#include "orvCore/component/ui/UICustomBase.h"

#include "engine/services/log.h"
#include "orvCore/component/ui/UIManager.h"

namespace cc {

bool UICustomBase::initWith(CustomControlCreateFuncParameters&& params) {
    setUIElementName(params.formName, params.formName);
    UIManager* ui = UIManager::getInstance();
    if (params.sourceType < 0)
        return ui->createElementByBlockTreeData(params.treeData, this, params.controlDatas);

    auto record = params.controlDatas.find(params.elementName);
    if (record == params.controlDatas.end()) {
        engine::log::debug("UICustomBase: no control record for %s/%s", params.formName.c_str(),
                           params.elementName.c_str());
        // Remembered in a member because a constructor calling initWith cannot return the failure;
        // init reports it afterwards.
        buildFailed_ = true;
        return false;
    }
    UIBase* control = ui->createUIControlBySourceControlType(params.sourceType, params.formName,
                                                             params.elementName, record->second);
    if (!control) return false;
    addElement(control);
    return ui->createElementByBlockTreeData(params.treeData, control, params.controlDatas);
}

bool UICustomBase::init() {
    return UIBase::init() && !buildFailed_;
}

}  // namespace cc
