/*
 * Builds one pager page by putting a form inside a clipping node, so that nothing outside the
 * page's rectangle is drawn. The page size is fixed in init, and CXPageView later reads it through
 * sizeOfPage to place pages, margin lines and drag limits.
 */
#include "forms/menu/CXPage.h"

#include "engine/nodes/clip_node.h"
#include "engine/nodes/sprite.h"
#include "engine/services/log.h"
#include "forms/menu/MainUIConfig.h"
#include "forms/menu/MenuScreen.h"
#include "orvCore/component/ui/UIBase.h"

CXPage::~CXPage() = default;

bool CXPage::init(engine::Size size, cc::UIBase* form) {
    if (!form || !engine::Node::init()) return false;
    pageForm_ = form;
    pageSize_ = size;
    // With a 1080 x 1920 size a phone page becomes 1280 x 2120, so the centred stencil reaches 100
    // points past each screen edge.
    if (!MainUIConfig::IsPad()) {
        pageSize_.width += MainUIConfig::PAGE_MARGINS.width;
        pageSize_.height += MainUIConfig::PAGE_MARGINS.height;
    }

    engine::ClipNode* clip = engine::ClipNode::create();
    if (!clip) return false;
    clip->setPosition(0, 0);
    add(clip);
    // The stencil: the nine-slice picture of the page's size, centred on the screen. Without the
    // picture the page shows unclipped.
    if (engine::Sprite* sprite = engine::Sprite::create(kStencilPicture)) {
        const engine::Size visible = menu::visibleSize();
        sprite->setPosition(visible.width / 2, visible.height / 2);
        sprite->setContentSize(pageSize_);
        engine::Node* stencil = engine::Node::create();
        stencil->add(sprite, 1);
        clip->setStencil(stencil);
        clip->add(stencil, 2);
    } else {
        engine::log::debug("CXPage: no %s, the page is not clipped", kStencilPicture);
    }
    clip->add(form, 2);
    return true;
}
