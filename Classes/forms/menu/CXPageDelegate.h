// CXPageDelegate: what the paged main menu asks of its page forms (the shop, the achievement list,
// the level map, the leaderboard and the challenge calendar). A page form derives first from its
// form base and second from this interface, and overrides the notifications it needs:
//
//   class UIFormShop : public cc::CreateSimpleT<UIFormShop, cc::UICustomBase>, public CXPageDelegate {
//       void exitForm() override;
//   };
//   CXPage* page = shop->createPage();   // the form shown as a pager page, or null
#pragma once

class CXPage;

class CXPageDelegate {
public:
    // The page has become the current page.
    virtual void enterForm() {}
    // The page has been left (the slide away from it has ended).
    virtual void exitForm() {}
    // Not called by the pager or the paged menu.
    virtual void refershForm() {}
    // Shows or hides the page form's own close button.
    virtual void enableCloseBtn(bool enable) {}

    // A pager page of screen size showing this page form; null when the object is no form.
    CXPage* createPage();

protected:
    CXPageDelegate() = default;
    ~CXPageDelegate() = default;
    CXPageDelegate(const CXPageDelegate&) = default;
    CXPageDelegate& operator=(const CXPageDelegate&) = default;
};
