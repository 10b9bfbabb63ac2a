/*
 * Builds a horizontal bar of tabs tied to a swipeable list of form pages, and keeps the two in
 * step. Construction reads the editor record, then derives widths, loads textures and builds tabs,
 * touch handling and pages, in an order where later steps use what earlier ones stored. A tap, a
 * finished swipe or setCurLayerIndex writes selectedTab_ and raises dirty_; the next update()
 * turns that into actions, page scrolling and callbacks. Pages are addressed both by tab index and
 * by list position, which differ once a tab is locked, so whatever changes the list must also
 * rebuild the maps between them.
 */
#include "orvCore/component/ui/UIDynamicCheckBoxGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/actions/act.h"
#include "engine/media/texture_store.h"
#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/base/Tools.h"
#include "orvCore/component/service/MultiLanguageManager.h"
#include "orvCore/component/ui/UIControlData.h"
#include "orvCore/component/ui/UIEditorActions.h"
#include "orvCore/component/ui/UILabelTTF.h"
#include "orvCore/component/ui/UIManager.h"

namespace cc {

// Read whenever makePageItem builds a slot, so a new value reaches slots made afterwards and
// leaves existing ones as they are.
int designItemWidth = 960;
bool UIDynamicCheckBoxGroup::bTouchScroll = true;
// Shared by all bars and read at each layout, so a change shows up the next time a bar is laid
// out.
float UIDynamicCheckBoxGroup::tipNodeOffsetXInSelect = 0;

namespace {

// The layout's word for no image or text.
bool isEmpty(const std::string& text) {
    return text.empty() || text == "empty";
}

// The layout's blank word gives no entries here rather than one entry named "empty"; "3|5" gives
// "3" and "5".
std::vector<std::string> listOf(const std::string& text) {
    if (isEmpty(text)) return {};
    return Tools::split(text, "|");
}

// Null stands for a blank image. Callers test for it, skip the sprite and keep a scale of 1.
engine::Texture* loadTexture(const std::string& file) {
    return isEmpty(file) ? nullptr : engine::TextureStore::current().load(file);
}

}  // namespace

UIDynamicCheckBoxGroup::UIDynamicCheckBoxGroup(const std::string& formName, const std::string& elementName,
                                               const UISourceControlData& record) {
    initWith(formName, elementName, record);
}

// ---- Building ----

void UIDynamicCheckBoxGroup::readData(const std::string& formName, const std::string& elementName,
                                      const UISourceControlData& record) {
    const UIManager* ui = UIManager::getInstance();
    auto field = [&](int f) { return ui->getBlockDataByType(formName, elementName, f); };
    setUIZOrder(field(UILayoutData::FDT_ZORDER));
    uiAniId_ = field(UILayoutData::FDT_ANI_FILE);
    // Has to be read before the animation list below, whose entries are shifted by it.
    actionOffset_ = field(UILayoutData::FDT_ANI_ACTION);
    blockValue_ = field(UILayoutData::FDT_ANI_SEQUENCE);
    scalePercentX_ = field(UILayoutData::FDT_SCALE_X);
    scalePercentY_ = field(UILayoutData::FDT_SCALE_Y);
    fitMode_ = field(UILayoutData::FDT_PLACEMENT);
    const engine::Rect rect = ui->getBlockRect(formName, elementName);
    setEditorRect(rect);
    setContentSize(rect.size);
    // The rectangle's y runs down from the top while node positions run up from the bottom, hence
    // the flip: with a design height of 640, a rectangle at y 40 and 80 high has its middle at 80
    // and lands at 560.
    setPosition({rect.midX(), GlobleConfig::getInstance()->designSize.height - rect.midY()});
    setHomePosition(position());

    const UIControlValues values(record);
    setEnterActionId(values.getInt(0, -1));
    setOutActionId(values.getInt(1, -1));
    // A negative count becomes 0, because the count is later cast to size_t to size the page
    // vectors.
    tabCount_ = std::max(0, values.getInt(2));
    normalImage_ = values.getString(3);
    selectedImage_ = values.getString(4);
    initialTab_ = values.getInt(5);
    selectedWidthPercent_ = values.getInt(6);
    for (const std::string& action : listOf(values.getString(7)))
        aniActions_.push_back(Tools::toInt(action) + actionOffset_);
    normalAniPosition_ = {values.getFloat(8), values.getFloat(9)};
    selectedAniPosition_ = {values.getFloat(10), values.getFloat(11)};
    aniMoveDuration_ = values.getFloat(12);
    aniMoveEase_ = values.getInt(13);
    const std::string titleText = values.getString(14);
    // The text is translated first and split afterwards, so the separators have to be present in
    // the translated string.
    if (!isEmpty(titleText))
        titles_ = Tools::split(MultiLanguageManager::getInstance()->getString(
                                   titleText, MultiLanguageManager::InterpretUI, true),
                               "|");
    const std::vector<std::string> style = Tools::split(values.getString(15), "|");
    // Anything other than exactly two parts leaves both style names at their defaults.
    if (style.size() == 2) {
        titleStyleForm_ = style[0];
        titleStyleElement_ = style[1];
    }
    titlePosition_ = {values.getFloat(16), values.getFloat(17)};
    titleVisibility_ = values.getInt(18);
    reLayoutDuration_ = values.getFloat(19);
    reLayoutEase_ = values.getInt(20);
    pageNames_ = listOf(values.getString(21));
    pageBehind_ = values.getInt(22) == 1;
    pageListZ_ = values.getInt(23);
    keepTouch_ = values.getInt(24) == 1;
    selectActionId_ = values.getInt(26, -1);
    lockedImage_ = values.getString(27);
    for (const std::string& tab : listOf(values.getString(28)))
        locked_.insert(Tools::toInt(tab));
    lockedAniPosition_ = {values.getFloat(29), values.getFloat(30)};
    markerImage_ = values.getString(31);
    markerEase_ = values.getInt(32);
    // Shorter records have no value 33; the page actions then stay at -1.
    if (values.size() >= 34) {
        const std::string actions = values.getString(33);
        const std::vector<std::string> parts = Tools::split(actions, "|");
        if (actions.size() > 7 && parts.size() == 4) {
            for (size_t i = 0; i < 4; ++i)
                pageActions_[i] = Tools::toInt(parts[i]);
        }
    }
    // When the two positions coincide and the duration is not positive, update() places the
    // animation directly instead of running an action.
    animatedMove_ = !(selectedAniPosition_ == normalAniPosition_) || aniMoveDuration_ > 0;
}

// With a width of 600, five tabs and 40 percent, the chosen tab gets 240 and the others (600 -
// 240) / 4 = 90 each, which adds up to 600 again. A bar of one tab has no others to share the
// rest, so the normal width is 0 and the division by zero is avoided. Needs the content size and
// the tab count to be set, and must run again when the size changes.
void UIDynamicCheckBoxGroup::computeWidths() {
    const float W = contentSize().width;
    selectedWidth_ = W * static_cast<float>(selectedWidthPercent_) / 100;
    normalWidth_ = tabCount_ > 1 ? (W - selectedWidth_) / static_cast<float>(tabCount_ - 1) : 0;
}

bool UIDynamicCheckBoxGroup::initWith(const std::string& formName, const std::string& elementName,
                                      const UISourceControlData& record) {
    UIBase::init();
    setUIElementName(formName, elementName);
    readData(formName, elementName, record);
    setAnchorType(UIAT_CENTER);
    // Follows readData, which sets the size, and precedes buildTabs, which stretches the images to
    // these widths.
    computeWidths();
    selectedTexture_ = loadTexture(selectedImage_);
    normalTexture_ = loadTexture(normalImage_);
    lockedTexture_ = loadTexture(lockedImage_);
    // An initial tab of 7 in a bar of four becomes 3. The inner max keeps the upper bound from
    // falling below 0 in a bar without tabs, where clamp would be undefined.
    selectedTab_ = std::clamp(initialTab_, 0, std::max(0, tabCount_ - 1));
    buildTabs();
    installTouch();
    buildPages();
    startUpdates();
    if (blockField(formName, elementName, UILayoutData::FDT_HIDDEN) == 1) setVisible(false);
    return true;
}

// With widths 240 and 90 and tab 2 chosen, the centres of five tabs are 45, 135, 300, 465 and 555.
// The formula splits in three because tabs left of the chosen one are unaffected by its width,
// while those to the right start after it.
float UIDynamicCheckBoxGroup::tabCentreX(int tab, int selected) const {
    float x;
    if (tab < selected)
        x = normalWidth_ * static_cast<float>(tab) + normalWidth_ / 2;
    else if (tab == selected)
        x = normalWidth_ * static_cast<float>(tab) + selectedWidth_ / 2;
    else
        x = selectedWidth_ + normalWidth_ * static_cast<float>(tab - 1) + normalWidth_ / 2;
    return std::trunc(x);
}

// The lock is tested first, so a tab that is both chosen and locked takes the locked image and
// animation.
int UIDynamicCheckBoxGroup::stateOf(int tab) const {
    if (locked_.count(tab)) return TS_LOCKED;
    return tab == selectedTab_ ? TS_SELECTED : TS_NORMAL;
}

// Goes by the choice alone, whatever the lock says, to match the spacing used by tabCentreX.
float UIDynamicCheckBoxGroup::widthOf(int tab) const {
    return tab == selectedTab_ ? selectedWidth_ : normalWidth_;
}

// May return null when the state has no image; update() then leaves the sprite's present texture
// in place.
engine::Texture* UIDynamicCheckBoxGroup::textureOf(int state) const {
    switch (state) {
        case TS_SELECTED:
            return selectedTexture_.get();
        case TS_LOCKED:
            return lockedTexture_.get();
        default:
            return normalTexture_.get();
    }
}

engine::Vec2 UIDynamicCheckBoxGroup::aniPositionOf(int state) const {
    switch (state) {
        case TS_SELECTED:
            return selectedAniPosition_;
        case TS_LOCKED:
            return lockedAniPosition_;
        default:
            return normalAniPosition_;
    }
}

// The list holds three entries per tab in TabState order, so tab 2 locked is entry 2 * 3 + 2 = 8.
// A list too short for the tab gives -1.
int UIDynamicCheckBoxGroup::actionOf(int tab, int state) const {
    const size_t index = static_cast<size_t>(tab) * 3 + static_cast<size_t>(state);
    return index < aniActions_.size() ? aniActions_[index] : -1;
}

// Depends on selectedTab_, so it has to be asked again after each change of tab. Values outside
// the enum count as visible.
bool UIDynamicCheckBoxGroup::titleVisible(int tab) const {
    switch (titleVisibility_) {
        case TV_NEVER:
            return false;
        case TV_SELECTED:
            return tab == selectedTab_;
        case TV_OTHERS:
            return tab != selectedTab_;
        default:
            return true;
    }
}

void UIDynamicCheckBoxGroup::buildTabs() {
    engine::Node* container = engine::Node::create();
    // Puts x = 0 at the bar's left edge and y = 0 at its vertical middle. Tab centres, touch
    // rectangles, tip nodes and the marker are all given in these coordinates.
    container->setPosition(-contentSize().width / 2, 0);
    add(container, UIManager::getInstance()->getBlockDataByType(getFormName(), getElementName(),
                                                                UILayoutData::FDT_ZORDER));
    container_ = container;
    if (!isEmpty(markerImage_)) {
        if (engine::Sprite* marker = engine::Sprite::create(markerImage_)) {
            const float width = marker->contentSize().width;
            // Stretched to the chosen tab's width; an image without width keeps its scale, as
            // dividing by it would fail.
            if (width > 0) marker->setScaleX(selectedWidth_ / width);
            // The negative z puts the marker behind the tabs, which are added at the default z.
            container->add(marker, -1);
            marker_ = marker;
        }
    }
    const UISourceControlData& style =
        UIManager::getInstance()->getUISourceControlData(titleStyleForm_, titleStyleElement_);
    const std::string& file = UIManager::getInstance()->getAniFileNameByUIAniID(uiAniId_);
    const float H = contentSize().height;
    for (int j = 0; j < tabCount_; ++j) {
        DynamicControlNode* tab = DynamicControlNode::create();
        tab->index = j;
        const float textureWidths[3] = {normalTexture_ ? normalTexture_->contentSize().width : 0,
                                        selectedTexture_ ? selectedTexture_->contentSize().width : 0,
                                        lockedTexture_ ? lockedTexture_->contentSize().width : 0};
        // A stretch factor per state, so that a change of state needs no new measuring: a texture
        // 60 wide on a tab 90 wide gets 1.5. Locked tabs use the normal width.
        tab->scales[TS_NORMAL] = textureWidths[0] > 0 ? normalWidth_ / textureWidths[0] : 1;
        tab->scales[TS_SELECTED] = textureWidths[1] > 0 ? selectedWidth_ / textureWidths[1] : 1;
        tab->scales[TS_LOCKED] = textureWidths[2] > 0 ? normalWidth_ / textureWidths[2] : 1;
        const int state = stateOf(j);
        // The sprite is made from the starting state's image. A tab without that image has no
        // sprite, a case update() handles in a branch of its own.
        if (engine::Texture* texture = textureOf(state)) {
            if (engine::Sprite* sprite = engine::Sprite::withTexture(texture)) {
                sprite->setScaleX(tab->scales[state]);
                tab->add(sprite);
                tab->sprite = sprite;
            }
        }
        const float x = tabCentreX(j, selectedTab_);
        tab->setPosition(x, 0);
        // Centred on the same truncated x as the tab, so the area that takes taps matches the
        // drawn one.
        tab->touchRect = engine::Rect(x - widthOf(j) / 2, -H / 2, widthOf(j), H);
        // Titles need text, a usable style record and an entry for this tab; a title list shorter
        // than the tab count leaves the remaining tabs untitled.
        if (!titles_.empty() && style.sourceType >= 0 && j < static_cast<int>(titles_.size())) {
            if (engine::Label* title = UILabelTTF::CreateLabelTTFWithUISourceControlData(style)) {
                title->setText(titles_[j]);
                title->setPosition(titlePosition_);
                title->setVisible(titleVisible(j));
                tab->add(title, 1);
                tab->title = title;
            }
        }
        if (uiAniId_ >= 0) {
            if (AniPlayer* player =
                    AniPlayer::create(file, actionOf(j, state), 0, true, APS_LOOP, APT_FORWARD)) {
                player->setPosition(aniPositionOf(state));
                tab->add(player, 2);
                tab->player = player;
            }
        }
        container->add(tab);
        // A weak reference: the container holds the node, so every user of tabs_ checks for null
        // first.
        tabs_.emplace_back(tab);
        if (j == selectedTab_) {
            if (engine::Sprite* marker = marker_.get()) marker->setPosition(x, 0);
        }
        // Tip nodes are siblings of the tabs, not children. That lets z 10 lift the icons above
        // all tabs, but it also means each layout has to move them separately.
        engine::Node* tip = engine::Node::create();
        tip->setPosition(x + (j == selectedTab_ ? tipNodeOffsetXInSelect : 0), 0);
        container->add(tip, 10);
        tipNodes_.emplace_back(tip);
    }
}

// Wraps a tab's page in a slot for the list. Gives null when there is no list or the tab has no
// page, and callers then add nothing.
engine::ui::Panel* UIDynamicCheckBoxGroup::makePageItem(int tab) {
    CustomListView* list = pageList_.get();
    UIBase* page = getPage(tab);
    if (!list || !page) return nullptr;
    engine::ui::Panel* item = engine::ui::Panel::create();
    const engine::Size pageSize = GlobleConfig::getInstance()->referenceSize;
    const float height = list->contentSize().height;
    item->setTouchEnabled(true);
    // Like the list, the items let touches on: the bar (their parent's listener) still sees taps
    // on its tabs wherever the pages lie.
    item->setSwallowTouches(false);
    item->setContentSize({static_cast<float>(designItemWidth), height});
    item->setCascadeColorEnabled(true);
    item->setCascadeOpacityEnabled(true);
    // After an unlock or a first build the page may still sit under another node, and it has to
    // leave that parent before joining the slot. pages_ holds a strong reference, so detaching
    // does not destroy it.
    if (page->parent()) page->detach(false);
    page->setContentSize(pageSize);
    // Centres the page in its slot. With a slot of 960 and a page 1136 wide, x is -88, so the page
    // overhangs by 88 on both sides.
    page->setPosition((static_cast<float>(designItemWidth) - pageSize.width) / 2,
                      (height - pageSize.height) / 2);
    // The tag is how rebuildPageMaps finds the page again inside its slot.
    item->add(page, 0, kPageTag);
    item->setZ(tab);
    return item;
}

// Converts the world origin into the bar's own coordinates, so the list stays put on the screen
// although it is a child of the bar. It must therefore run again whenever the bar moves. With a
// design size of 1136 x 640 and a reference size of 960 x 640, the extra shift is (-176, 0).
void UIDynamicCheckBoxGroup::placePageList() {
    CustomListView* list = pageList_.get();
    if (!list) return;
    const GlobleConfig* config = GlobleConfig::getInstance();
    const engine::Vec2 origin = toLocal({0, 0});
    list->setPosition(origin + engine::Vec2{-(config->designSize.width - config->referenceSize.width),
                                            (config->designSize.height - config->referenceSize.height) / 2});
}

void UIDynamicCheckBoxGroup::buildPages() {
    if (pageNames_.empty()) return;
    CustomListView* list = CustomListView::create();
    if (!list) return;
    list->setDirection(engine::ui::ScrollDirection::Horizontal);
    // Pages may be wider than their slots, and clipping would cut off the overhang.
    list->setClippingEnabled(false);
    list->setScrollBarEnabled(false);
    list->setScrollDuration(0.001f);
    list->setSwallowTouches(false);
    list->setTouchEnabled(true);
    list->setMagneticKind(engine::ui::MagneticKind::Center);
    list->setMagneticAllowedOutOfBoundary(true);
    list->setBounceEnabled(false);
    // The time grows very slowly with the distance: 1 gives about 0.14, and 256 gives 2 / 7, about
    // 0.29, so long and short swipes settle almost equally fast.
    list->setAttenuatingAutoScrollTimeFunc([](float distance) { return std::pow(distance, 1.0f / 8) / 7; });
    list->setContentSize(GlobleConfig::getInstance()->designSize);
    add(list, pageListZ_);
    pageList_ = list;
    placePageList();
    // The listener holds a plain pointer to the bar. The token expires with the bar, so a late
    // event from the list is dropped instead of reaching a dead object.
    std::weak_ptr<void> alive = aliveToken();
    list->addEventListener([this, alive](engine::ui::Scroller*, engine::ui::ScrollEvent event) {
        if (!alive.expired()) onListEvent(event);
    });

    UIManager* ui = UIManager::getInstance();
    // Sized by tab count rather than by the number of names, because rebuildPageMaps indexes it
    // with every tab; tabs without a page hold null.
    pages_.resize(static_cast<size_t>(tabCount_));
    for (int j = 0; j < tabCount_ && j < static_cast<int>(pageNames_.size()); ++j) {
        const std::string& name = pageNames_[j];
        pageNameByTab_[j] = name;
        tabByPageName_[name] = j;
        UIBase* page = ui->createFormByName(name, false);
        if (!page) continue;  // that tab gets no list item
        pages_[j] = page;
        // Paired with the unregister call in onStageExit, which covers the same tabs, those whose
        // page was created.
        ui->registerSkipEnterActionElement(name, name);
        hasPages_ = true;
    }
    for (int j = 0; j < tabCount_; ++j) {
        // A locked tab's page is created above and kept in pages_, but gets no slot until
        // removeControlUnOpen makes one.
        if (locked_.count(j)) continue;
        if (engine::ui::Panel* item = makePageItem(j)) list->pushBackItem(item);
    }
    rebuildPageMaps();
}

// Derives both maps from the list as it stands. With four tabs of which tab 1 is locked, the slots
// belong to tabs 0, 2 and 3, so listToTab_ is {0, 2, 3} and tabToList_ is {0, -1, 1, 2}. Call it
// after every insertion or removal, since those shift the positions of later pages. It also brings
// the chosen tab's page to the middle without scrolling.
void UIDynamicCheckBoxGroup::rebuildPageMaps() {
    CustomListView* list = pageList_.get();
    tabToList_.assign(static_cast<size_t>(tabCount_), -1);
    listToTab_.clear();
    if (!list) return;
    // Slots just added or removed must be laid out before the jump below relies on their
    // positions.
    list->forceLayout();
    const std::vector<engine::ui::Widget*> items = list->items();
    for (size_t position = 0; position < items.size(); ++position) {
        engine::Node* page = items[position]->childByTag(kPageTag);
        int tab = -1;
        for (int j = 0; j < tabCount_; ++j) {
            // Matched by identity, so the result does not depend on the order in which slots were
            // added.
            if (page && pages_[j].get() == page) tab = j;
        }
        listToTab_.push_back(tab);
        if (tab >= 0) tabToList_[tab] = static_cast<int>(position);
    }
    const int position = getListPosition(selectedTab_);
    if (position >= 0) list->jumpToItem(position, {0.5f, 0.5f}, {0.5f, 0.5f});
    currentPageTab_ = selectedTab_;
    // Restarts the baseline, so that followMarker measures the next movement from here and not
    // from before the jump.
    lastContainerX_ = list->innerContainerPosition().x;
}

void UIDynamicCheckBoxGroup::onChildCreateComplete() {
    UIBase::onChildCreateComplete();
    // Forced, because rebuildPageMaps has already recorded the chosen tab as the current page and
    // an ordinary call would return at once. An initial tab out of range has no list position and
    // is ignored.
    if (hasPages_) setCurrentLayerByIndex(initialTab_, true);
}

// ---- Pages ----

UIBase* UIDynamicCheckBoxGroup::getPage(int tab) const {
    return tab >= 0 && tab < static_cast<int>(pages_.size()) ? pages_[tab].get() : nullptr;
}

// Gives -1 for a locked tab, a tab without a page and an index out of range alike, so one test
// covers all three.
int UIDynamicCheckBoxGroup::getListPosition(int tab) const {
    return tab >= 0 && tab < static_cast<int>(tabToList_.size()) ? tabToList_[tab] : -1;
}

int UIDynamicCheckBoxGroup::getTabOfListPosition(int position) const {
    return position >= 0 && position < static_cast<int>(listToTab_.size()) ? listToTab_[position] : -1;
}

void UIDynamicCheckBoxGroup::setCurrentLayerByIndex(int tab, bool force) {
    CustomListView* list = pageList_.get();
    if (!list || (tab == currentPageTab_ && !force)) return;
    const int position = getListPosition(tab);
    if (position < 0) return;
    // When the page is already in the middle, no new scroll is started.
    engine::ui::Widget* closest = list->closestItemToPositionInCurrentView({0.5f, 0.5f}, {0.5f, 0.5f});
    if (closest != list->item(position))
        list->scrollToItem(position, {0.5f, 0.5f}, {0.5f, 0.5f}, kPageScrollSeconds);
    // Recorded when the scroll starts, not when it ends, so repeated calls for the same tab do not
    // restart it.
    currentPageTab_ = tab;
}

// Records the choice and leaves the work to update(), which also runs tabChangedCallback for
// choices made in code. Of several calls within one frame, the last one takes effect.
void UIDynamicCheckBoxGroup::setCurLayerIndex(int tab) {
    if (tab == -1 || tab == selectedTab_ || tab < 0 || tab >= tabCount_) return;
    selectedTab_ = tab;
    dirty_ = true;
}

void UIDynamicCheckBoxGroup::setControlUnOpen(int tab) {
    if (tab < 0 || tab >= tabCount_ || locked_.count(tab)) return;
    locked_.insert(tab);
    CustomListView* list = pageList_.get();
    const int position = getListPosition(tab);
    if (list && position >= 0) {
        // The page leaves its slot first, so that it does not go away with it; pages_ keeps it for
        // a later unlock.
        if (UIBase* page = getPage(tab)) page->detach(false);
        list->removeItem(position);
    }
    rebuildPageMaps();
    dirty_ = true;
}

void UIDynamicCheckBoxGroup::removeControlUnOpen(int tab) {
    // Erasing a tab that was not locked removes nothing, and the list stays untouched.
    if (!locked_.erase(tab)) return;
    CustomListView* list = pageList_.get();
    if (list) {
        // Back in its place: after the unlocked tabs before it.
        int position = 0;
        // Counts with the maps from before the insertion. With tabs 1 and 2 of four locked the
        // list holds 0 and 3; unlocking 2 finds only tab 0 before it, so its page goes in at
        // position 1, giving 0, 2, 3.
        for (int j = 0; j < tab; ++j) {
            if (getListPosition(j) >= 0) ++position;
        }
        if (engine::ui::Panel* item = makePageItem(tab)) list->insertItem(item, position);
    }
    rebuildPageMaps();
    dirty_ = true;
}

// Moves the list at once and does not write selectedTab_ itself. A tab without a slot is ignored.
void UIDynamicCheckBoxGroup::jumpToIndex(int tab) {
    CustomListView* list = pageList_.get();
    const int position = getListPosition(tab);
    if (list && position >= 0) list->jumpToItem(position, {0.5f, 0.5f}, {0.5f, 0.5f});
}

// Takes a list position, not a tab index; the two differ when an earlier tab is locked. The choice
// follows through onListEvent once the scroll has ended.
void UIDynamicCheckBoxGroup::setCurrentListViewIndex(int position) {
    CustomListView* list = pageList_.get();
    if (list && position >= 0 && position < static_cast<int>(list->itemCount()))
        list->scrollToItem(position, {0.5f, 0.5f}, {0.5f, 0.5f}, kPageScrollSeconds);
}

void UIDynamicCheckBoxGroup::onListEvent(engine::ui::ScrollEvent event) {
    CustomListView* list = pageList_.get();
    if (!list) return;
    if (event == engine::ui::ScrollEvent::AutoScrollEnded) {
        // The page nearest the middle when the list comes to rest decides the tab; this is how a
        // swipe changes the choice.
        engine::ui::Widget* closest = list->closestItemToPositionInCurrentView({0.5f, 0.5f}, {0.2f, 0.2f});
        const int tab = getTabOfListPosition(list->index(closest));
        // After a tap, update() has scrolled to a tab that is already chosen, so the test keeps
        // the end of that scroll from causing a second re-layout.
        if (tab >= 0 && tab != selectedTab_) {
            selectedTab_ = tab;
            dirty_ = true;
        }
        // Set before update() runs, so after a swipe setCurrentLayerByIndex sees the page as
        // current and starts no scroll of its own.
        currentPageTab_ = tab >= 0 ? tab : currentPageTab_;
        return;
    }
    if (event == engine::ui::ScrollEvent::ContainerMoved) followMarker();
}

// Slides the marker in proportion to the swipe, between the chosen tab and the neighbour the list
// is moving towards.
void UIDynamicCheckBoxGroup::followMarker() {
    CustomListView* list = pageList_.get();
    engine::Sprite* marker = marker_.get();
    if (!list) return;
    const float c = list->innerContainerPosition().x;
    const float moved = c - lastContainerX_;
    // Stored ahead of the early returns, so the next step is measured correctly even when the
    // marker does not move.
    lastContainerX_ = c;
    if (!marker || moved == 0) return;
    // The container moves left, with a falling x, as the next page comes in, so a negative step
    // means the tab to the right.
    const int neighbour = selectedTab_ + (moved < 0 ? 1 : -1);
    const int from = getListPosition(selectedTab_);
    const int to = getListPosition(neighbour);
    // At either end, or beside a locked tab, there is no page to move towards and the marker stays
    // where it is.
    if (from < 0 || to < 0) return;
    // The container x that centres an item.
    auto destination = [&](int position) {
        engine::ui::Widget* item = list->item(position);
        const float centre = item->x() - item->anchorInPoints().x + item->contentSize().width / 2;
        return list->contentSize().width / 2 - centre;
    };
    // With a view of 1136 and slots of 960 from x 0, the first two pages are centred at container
    // x 88 and -872.
    const float p = destination(from);
    const float q = destination(to);
    // Equal destinations would make the division below fail.
    if (std::fabs(p - q) <= 1.1920929e-7f) return;
    // The share of the way to the neighbour: at container x -392 the example gives (88 + 392) /
    // 960 = 0.5.
    const float f = (p - c) / (p - q);
    // Blends the centres the two tabs have when chosen. With widths 240 and 90, tabs 1 and 2 stand
    // at 210 and 300, so halfway the marker is at 255.
    const float x = f * (selectedWidth_ / 2 + normalWidth_ * static_cast<float>(neighbour)) +
                    (1 - f) * (selectedWidth_ / 2 + normalWidth_ * static_cast<float>(selectedTab_));
    marker->setX(x);
}

// ---- Touch ----

void UIDynamicCheckBoxGroup::installTouch() {
    engine::TouchListener* listener = engine::TouchListener::create();
    listener->setSwallow(false);
    listener->onBegan = [this](engine::Touch* touch, engine::Event* event) {
        if (!isTouchAdmitted() || !getTouchRectInWorldTransform().contains(touch->location())) return false;
        // Comes before the user-touch test, so propagation stops for a touch on the bar even while
        // the bar itself refuses it.
        if (event) event->stopPropagation();
        return getEnableUserTouch();
    };
    listener->onEnded = [this](engine::Touch* touch, engine::Event*) {
        engine::Node* container = container_.get();
        if (!getEnableUserTouch() || !container) return;
        // Holds the bar until the handler ends, since the locked-tab callback may release the last
        // other reference to it.
        engine::Ptr<UIBase> keep(this);
        // Touch rectangles are stored in container coordinates, so the point has to be converted
        // to the same space.
        const engine::Vec2 point = container->toLocal(touch->location());
        for (const auto& ref : tabs_) {
            DynamicControlNode* tab = ref.get();
            if (!tab || !tab->touchRect.contains(point)) continue;
            if (tab->index == selectedTab_) return;
            if (locked_.count(tab->index)) {
                // A copy: the handler may set a new callback on this group.
                if (const std::function<void(int)> locked = lockedTabCallback) locked(tab->index);
                return;
            }
            // Blocks further taps during the switch. update() turns touch on again through the
            // first tab, so this has to go together with raising dirty_.
            if (!keepTouch_) setEnableUserTouch(false);
            selectedTab_ = tab->index;
            dirty_ = true;
            return;
        }
    };
    if (engine::Events* events = engine::Events::current()) events->add(listener, this);
    setTouchListener(listener);
}

// ---- The re-layout ----

engine::Action* UIDynamicCheckBoxGroup::eased(int type, engine::Action* action) const {
    engine::Action* wrapped = UIBase::createUIEaseAction(type, action);
    return wrapped ? wrapped : action;
}

// A node carries at most one layout action: a second switch during the first replaces it and
// continues from where the node is. For the same reason a node's scale and move must not both come
// through here; sprites scale while their parent tab moves.
void UIDynamicCheckBoxGroup::runLayoutAction(engine::Node* node, engine::Action* action) {
    if (!node || !action) return;
    node->stopActionsTagged(kLayoutActionTag);
    action->setTag(kLayoutActionTag);
    node->run(action);
}

void UIDynamicCheckBoxGroup::update(float dt) {
    if (!dirty_) return;
    // Cleared before the work, so a callback below that chooses another tab raises it again and is
    // laid out on the next frame.
    dirty_ = false;
    const float H = contentSize().height;
    for (const auto& ref : tabs_) {
        DynamicControlNode* tab = ref.get();
        if (!tab) continue;
        const int j = tab->index;
        const int state = stateOf(j);
        if (engine::Sprite* sprite = tab->sprite.get()) {
            // The target scale below is computed for this state's texture, so the image is changed
            // along with it.
            if (engine::Texture* texture = textureOf(state)) sprite->setTexture(texture);
            engine::Action* scale =
                eased(reLayoutEase_, engine::act::scaleTo(reLayoutDuration_, tab->scales[state], 1));
            // One tab is enough to give touch back, as the scales share one duration, and the
            // first exists in any bar with tabs. If a new switch stops this action, the
            // replacement carries the call again.
            if (j == 0 && !keepTouch_) {
                // The call runs when the animation ends, by which time the bar may be gone, so it
                // holds a weak reference.
                WeakNodeRef<UIDynamicCheckBoxGroup> self(this);
                scale = engine::act::sequence({scale, engine::act::call([self] {
                                                   if (UIDynamicCheckBoxGroup* bar = self.get())
                                                       bar->setEnableUserTouch(true);
                                               })});
            }
            runLayoutAction(sprite, scale);
        } else if (j == 0 && !keepTouch_) {
            // Without a sprite there is no scale action to wait for, so touch returns at once.
            setEnableUserTouch(true);
        }
        const float x = tabCentreX(j, selectedTab_);
        // Takes its final place immediately, while the drawn tab is still sliding there.
        tab->touchRect = engine::Rect(x - widthOf(j) / 2, -H / 2, widthOf(j), H);
        runLayoutAction(tab, eased(reLayoutEase_, engine::act::moveTo(reLayoutDuration_, {x, 0})));
        if (j < static_cast<int>(tipNodes_.size())) {
            const float tipX = x + (j == selectedTab_ ? tipNodeOffsetXInSelect : 0);
            runLayoutAction(tipNodes_[j].get(),
                            eased(reLayoutEase_, engine::act::moveTo(reLayoutDuration_, {tipX, 0})));
        }
        if (AniPlayer* player = tab->player.get()) {
            if (BaseAniPlayer* inner = player->getAniPlayer())
                inner->setActionID(actionOf(j, state), false, 0);
            if (animatedMove_)
                runLayoutAction(
                    player, eased(aniMoveEase_, engine::act::moveTo(aniMoveDuration_, aniPositionOf(state))));
            else
                player->setPosition(aniPositionOf(state));
        }
        if (engine::Label* title = tab->title.get()) title->setVisible(titleVisible(j));
        // What follows concerns the chosen tab alone and so runs once per pass, as long as the
        // choice does not change during it.
        if (j != selectedTab_) continue;
        if (hasPages_) setCurrentLayerByIndex(j, false);
        if (selectActionId_ >= 0) UIEditorActions::runGameAction(this, selectActionId_);
        // Called inside the loop, so tabs to the right of this one have not yet received their new
        // actions. The copy keeps the function alive if the handler replaces it.
        if (const std::function<void(int)> changed = tabChangedCallback) changed(j);
        runLayoutAction(marker_.get(), eased(markerEase_, engine::act::moveTo(reLayoutDuration_, {x, 0})));
    }
}

// Repeats the geometry of buildTabs for new widths, without animation and on the existing nodes.
// computeWidths has to run first.
void UIDynamicCheckBoxGroup::applyStaticLayout() {
    const float H = contentSize().height;
    for (const auto& ref : tabs_) {
        DynamicControlNode* tab = ref.get();
        if (!tab) continue;
        const int j = tab->index;
        const float textureWidths[3] = {normalTexture_ ? normalTexture_->contentSize().width : 0,
                                        selectedTexture_ ? selectedTexture_->contentSize().width : 0,
                                        lockedTexture_ ? lockedTexture_->contentSize().width : 0};
        tab->scales[TS_NORMAL] = textureWidths[0] > 0 ? normalWidth_ / textureWidths[0] : 1;
        tab->scales[TS_SELECTED] = textureWidths[1] > 0 ? selectedWidth_ / textureWidths[1] : 1;
        tab->scales[TS_LOCKED] = textureWidths[2] > 0 ? normalWidth_ / textureWidths[2] : 1;
        // Uses the current state's factor, since the factors were just derived from the new
        // widths.
        if (engine::Sprite* sprite = tab->sprite.get()) sprite->setScaleX(tab->scales[stateOf(j)]);
        const float x = tabCentreX(j, selectedTab_);
        tab->setPosition(x, 0);
        tab->touchRect = engine::Rect(x - widthOf(j) / 2, -H / 2, widthOf(j), H);
        if (j < static_cast<int>(tipNodes_.size()))
            if (engine::Node* tip = tipNodes_[j].get())
                tip->setPosition(x + (j == selectedTab_ ? tipNodeOffsetXInSelect : 0), 0);
        if (j == selectedTab_) {
            if (engine::Sprite* marker = marker_.get()) marker->setPosition(x, 0);
        }
    }
    if (engine::Sprite* marker = marker_.get()) {
        const float width = marker->contentSize().width;
        if (width > 0) marker->setScaleX(selectedWidth_ / width);
    }
    if (engine::Node* container = container_.get()) container->setPosition(-contentSize().width / 2, 0);
}

void UIDynamicCheckBoxGroup::onFormReadyLogic() {
    const UIManager* ui = UIManager::getInstance();
    const float sx = ui->getLayoutScaleX();
    const float sy = ui->getLayoutScaleY();
    const engine::Rect rect = getEditorRect();
    const float designHeight = GlobleConfig::getInstance()->designSize.height;
    // Flips y as readData does, then converts to the parent's space, as the rectangle is in screen
    // terms. The home position is moved too, so that both agree.
    auto place = [&](const engine::Rect& r) {
        const engine::Vec2 world{r.midX(), designHeight - r.midY()};
        const engine::Vec2 position = parent() ? parent()->toLocal(world) : world;
        setPosition(position);
        setHomePosition(position);
    };
    // Mode 1 scales the place but not the size: with a horizontal scale of 1.2, a rectangle at x
    // 100 and 200 wide moves to 120 and stays 200 wide. Modes 2 and 3 would make it 240 wide.
    if (fitMode_ == 1) {
        place(engine::Rect(rect.origin.x * sx, rect.origin.y * sy, rect.size.width, rect.size.height));
    } else if (fitMode_ == 2 || fitMode_ == 3) {
        const engine::Rect scaled(rect.origin.x * sx, rect.origin.y * sy, rect.size.width * sx,
                                  rect.size.height * sy);
        setEditorRect(scaled);
        setContentSize(scaled.size);
        place(scaled);
        // Mode 2 with a percentage other than 100 spreads the tabs over the new width; otherwise
        // they keep the widths from building.
        if (fitMode_ == 2 && !(scalePercentX_ == 100 && scalePercentY_ == 100)) {
            computeWidths();
            applyStaticLayout();
        }
    }
    // Comes last, because the list's position is worked out from where the bar now stands.
    placePageList();
}

void UIDynamicCheckBoxGroup::onStageExit() {
    UIManager* ui = UIManager::getInstance();
    for (const auto& [tab, name] : pageNameByTab_) {
        // Pages that could not be created were not registered, so they are passed over here too.
        if (getPage(tab)) ui->unRegisterSkipEnterActionElement(name, name);
    }
    UIBase::onStageExit();
}

// ---- Tip icons ----

engine::Node* UIDynamicCheckBoxGroup::getTipNode(int tab) const {
    return tab >= 0 && tab < static_cast<int>(tipNodes_.size()) ? tipNodes_[tab].get() : nullptr;
}

UIDynamicCheckBoxGroup::DynamicControlNode* UIDynamicCheckBoxGroup::getTab(int tab) const {
    return tab >= 0 && tab < static_cast<int>(tabs_.size()) ? tabs_[tab].get() : nullptr;
}

// Hangs an icon on a tab's tip node, so that it travels with the tab. Position types run from 0 to
// 8, others are ignored, and the icon stays hidden until showNodeTipIcon shows it.
void UIDynamicCheckBoxGroup::setNodeTipIcon(UIBase* icon, int tab, int tag, int positionType) {
    engine::Node* tip = getTipNode(tab);
    if (!icon || !tip || positionType < 0 || positionType > 8) return;
    icon->setVisible(false);
    if (icon->parent()) icon->detach(false);
    // A quarter of the average tab width, whichever tab is chosen: 600 over five tabs gives 30.
    const float quarter = tabCount_ > 0 ? contentSize().width / static_cast<float>(tabCount_) / 4 : 0;
    const float H = contentSize().height;
    const float xs[3] = {-quarter, 0, quarter};
    const float ys[3] = {0, H / 2, -H / 2};
    // The quotient picks the column and the remainder the row: type 7 gives 7 / 3 = 2 and 7 % 3 =
    // 1, the right column at the top.
    icon->setPosition(xs[positionType / 3], ys[positionType % 3]);
    tip->add(icon, 0, tag);
}

// Added to the present position, so repeated calls accumulate.
void UIDynamicCheckBoxGroup::setNodeTipIconPosOffset(int tab, int tag, engine::Vec2 offset) {
    if (UIBase* icon = getTipIcon(tab, tag)) icon->setPosition(icon->position() + offset);
}

void UIDynamicCheckBoxGroup::showNodeTipIcon(int tab, int tag, bool show) {
    if (UIBase* icon = getTipIcon(tab, tag)) icon->setVisible(show);
}

// Null when the tab has no tip node, no child has the tag, or the child is not a UIBase; the two
// methods above then do nothing.
UIBase* UIDynamicCheckBoxGroup::getTipIcon(int tab, int tag) const {
    engine::Node* tip = getTipNode(tab);
    return tip ? dynamic_cast<UIBase*>(tip->childByTag(tag)) : nullptr;
}

}  // namespace cc
