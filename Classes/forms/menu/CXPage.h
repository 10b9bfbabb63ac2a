// CXPage: one page of the main menu's pager: a page form shown through a clipping node whose
// stencil is a nine-slice picture of the page's size.
//
//   CXPage* page = CXPage::create(menu::visibleSize(), form);   // null for a null form
//   pager->addPage(page);
//
// On phones a page is PAGE_MARGINS (200 x 200) larger than the size given; on tablets it is exactly
// that size.
#pragma once

#include "engine/core/node.h"
#include "orvCore/component/base/CreateT.h"

namespace cc {
class UIBase;
}

class CXPage : public cc::CreateT<CXPage, engine::Node> {
public:
    static constexpr const char* kStencilPicture = "ninepath.png";

    ~CXPage() override;

    bool init(engine::Size size, cc::UIBase* form);

    engine::Size sizeOfPage() const { return pageSize_; }
    cc::UIBase* getPageForm() const { return pageForm_; }

private:
    cc::UIBase* pageForm_ = nullptr;
    engine::Size pageSize_;
};
