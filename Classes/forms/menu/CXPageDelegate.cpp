/*
 * Wraps a page form in a CXPage; the cross-cast needs the object to derive from cc::UIBase too.
 */
#include "forms/menu/CXPageDelegate.h"

#include "forms/menu/CXPage.h"
#include "forms/menu/MenuScreen.h"
#include "orvCore/component/ui/UIBase.h"

CXPage* CXPageDelegate::createPage() {
    auto* form = dynamic_cast<cc::UIBase*>(this);
    if (!form) return nullptr;
    return CXPage::create(menu::visibleSize(), form);
}
