// The achievement toast and the detail form: the toast's two labels and icon from an entry (also as
// the achievement system pops them); the detail's pages by stage state, the slide between stages,
// the claim (recorded and paid at once, then ticks, rising icons, the medal's move to the next rank
// and the filling bar), the last stage, a missing archive, medal or achievement, and the broadcast
// on closing after a claim.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MetaFormsFixture.h"
#include "engine/nodes/label.h"
#include "engine/services/settings.h"
#include "forms/feature/UIFormAchievementd.h"
#include "forms/feature/UIFormAchievements.h"
#include "orvCore/component/effect/Spine.h"
#include "orvCore/component/ui/UIAniBox.h"
#include "orvCore/component/ui/game/LocalProgressBar.h"
#include "player/Tools.h"
#include "skeleton/model_reader.h"

namespace {

// Indentation gives the parent of each element. The elements under "or1" and "or2" belong to a
// stage page, "or7" is the reward cell with its tick "or8" and stands outside the screen at x
// -300, and the buttons belong to the form. Those marked hidden ("or9", "tb4", "or8", "bt3") stay
// so until code shows them, which the visibility checks rely on.
const char* kAchievementForms =
    "form achieve_s rect 160 80 400 140\n"
    "  tb3 UIAniBox rect 170 90 120 120 values 0 -1 -1\n"
    "  tb1 UILabelTTF rect 300 95 250 50 values 0 -1 -1 \"layout one\" \"fonts/main.ttf\"\n"
    "  tb2 UILabelTTF rect 300 150 250 50 values 0 -1 -1 \"layout two\" \"fonts/main.ttf\"\n"
    "form achieve_d\n"
    "  or1 UIAniBox rect 60 200 600 760 values 0 -1 -1\n"
    "    or2 UIAniBox rect 60 200 600 760 values 0 -1 -1\n"
    "      tb2  UILabelTTF rect 160 220 400 60 values 0 -1 -1 \"\" \"fonts/main.ttf\" 36 0xFFFFFFFF 0 0 0 0 "
    "1 "
    "0xFF000000 3\n"
    "      tb12 UILabelTTF rect 160 290 400 40 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
    "      tb1  UIAniBox rect 260 340 200 200 values 0 -1 -1\n"
    "      or5  UIAniBox rect 260 340 200 200 values 0 -1 -1\n"
    "      or9  UIAniBox rect 260 340 200 200 hidden values 0 -1 -1\n"
    "      or4  UIAniBox rect 100 560 520 80 values 0 -1 -1\n"
    "      tb3  UILabelTTF rect 120 570 480 60 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
    "      tb5  UILabelTTF rect 120 650 480 40 values 0 -1 -1 \"Rewards\" \"fonts/main.ttf\"\n"
    "      tb6  UIAniBox rect 310 700 100 120 values 0 -1 -1\n"
    "      tb4  UILabelTTF rect 210 840 300 40 hidden values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
    "      or3  UIAniBox rect 120 840 480 50 values 0 -1 -1\n"
    "      tb7  UIProgressBar rect 130 850 460 30 values 0 -1 -1 \"\"\n"
    "      tb9  UILabelTTF rect 260 845 200 40 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
    "  or7 UIAniBox rect -300 0 90 110 values 0 -1 -1\n"
    "    tb10 UIAniBox rect -300 0 90 90 values 0 -1 -1\n"
    "    tb11 UILabelTTF rect -300 85 90 25 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n"
    "    or8  UIAniBox rect -260 0 40 40 hidden values 0 -1 -1\n"
    "  bt1 UIButton rect 60 400 80 100 values 0 -1 -1\n"
    "  bt2 UIButton rect 580 400 80 100 values 0 -1 -1\n"
    "  bt3 UIButton rect 250 980 220 90 hidden values 0 -1 -1\n"
    "  bt4 UIButton rect 600 170 70 70 values 0 -1 -1\n"
    "  bt5 UIButton rect 0 0 720 140 values 0 -1 -1\n"
    "  or10 UIAniBox rect 310 700 100 100 values 0 -1 -1\n"
    "  tb14 UILabelTTF rect 310 800 100 30 values 0 -1 -1 \"\" \"fonts/main.ttf\"\n";

// The tables carry this as decimal text, 2148606515. That is above the largest signed 32-bit int,
// so it must be read as an unsigned number to keep the alpha byte.
constexpr uint32_t kStageColour = 0x80112233;  // a 0x80, r 0x11, g 0x22, b 0x33

// Achievement 0 of `stages` stages: threshold 10 (s + 1); icons (40, s) unlocked, (41, s) locked,
// (42, s) detail; texts "Text s" and "Name s"; the stage colour; rewards 10 (s + 1) coins, plus two
// bombs on stage 1 and two more kinds on stage 2. Achievement 1 has one stage of one reward. Medals
// (50, 0) gray and (51, 0) colour.
std::map<int, std::string> achievementTables(int stages) {
    std::string achievements = "  fields title:text text:text icon1:pair icon2:pair kind:int unlock:int\n";
    std::string stageRows =
        "  fields threshold:int icon1:pair icon2:pair text1:text text2:text icon5:pair number:text\n";
    // Stage s = 1 becomes a row with threshold 20, icons (40, 1), (41, 1) and (42, 1), "Text 1",
    // "Name 1" and the rewards passed in.
    auto addStage = [&](int s, const std::string& rewards) {
        const std::string n = std::to_string(s);
        stageRows += "  row " + std::to_string(10 * (s + 1)) + " 40," + n + " 41," + n + " \"Text " + n +
                     "\" \"Name " + n + "\" 42," + n + " \"" + std::to_string(kStageColour) + "\"" + rewards +
                     "\n";
    };
    std::string links;
    // A link names a table, a row and an amount: "link 1 0 20" is 20 of item 0, the coins. The
    // achievement reaches its stages through links into table 13 with amount 0, in stage order.
    for (int s = 0; s < stages; ++s) {
        std::string rewards = " link 1 0 " + std::to_string(10 * (s + 1));
        if (s == 1) rewards += " link 1 1 2";
        if (s == 2) rewards += " link 1 2 3 link 1 6 1";
        addStage(s, rewards);
        links += " link 13 " + std::to_string(s) + " 0";
    }
    achievements += "  row \"A\" \"a\" 50,0 51,0 0 1" + links + "\n";
    // The second achievement's stage sits behind all stages of the first, at row `stages`, so its
    // link must use that index. With ten stages it is row 10.
    addStage(stages, " link 1 4 1");
    achievements += "  row \"B\" \"b\" 50,1 51,1 0 1 link 13 " + std::to_string(stages) + " 0\n";
    return {{1, featuretest::kItems}, {12, achievements}, {13, stageRows}};
}

// A medal skeleton: the slot "badge", the loops "rank_1".."rank_10" and the moves "rank_r_r+1" with
// the event "show_up" at 0.3 s.
cc::SkeletonAnimation* medal(const std::string& file) {
    skeleton_writer::SkeletonJson json;
    json.bone("root").slot("badge", "root");
    json.event("show_up");
    // Each rank loop lasts 1 s and each move 0.6 s, with the event halfway. Rank 10 has no move
    // because nothing follows it; the claims below depend on these times.
    for (int r = 1; r <= 10; ++r) {
        json.timingKeys("rank_" + std::to_string(r), "ik", "length", {1.0f});
        if (r == 10) continue;
        const std::string move = "rank_" + std::to_string(r) + "_" + std::to_string(r + 1);
        json.timingKeys(move, "ik", "length", {0.6f});
        json.eventKey(move, 0.3f, "show_up");
    }
    skeleton::ModelReader reader;
    auto* node = engine::create<fakefx::FakeSkeleton>(reader.readText(json.text(), file));
    if (node) node->file = file;
    return node;
}

class AchievementFormsTest : public featuretest::MetaFormsFixture {
protected:
    void SetUp() override {
        MetaFormsFixture::SetUp();
        time().setLocal(2024, 3, 10, 12, 0, 0);
        sdk->remoteTexts["achievement_open"] = R"({"show":true,"level":1})";
        // The loader notes the requested file names and reads withMedals when it is called, so a
        // test can turn the medals off in its first line. It then returns null, as a missing file
        // would.
        cc::SkeletonAnimation::setLoader([this](const std::string& file, const std::string&) {
            medals.push_back(file);
            if (!withMedals) return static_cast<cc::SkeletonAnimation*>(nullptr);
            return medal(file);
        });
    }

    // The tables must stand before the system loads, since load() comes last here. Tests then
    // write their progress over the archives it left, so progress() belongs after this call.
    void prepare(int stages = 10) {
        tables(achievementTables(stages));
        loadForms(kAchievementForms);
        AchievementSystem::getInstance()->load();
    }
    // Achievement `id`: `reached` stages reached (days 738002 + s), the rewarded ones, and `extra`.
    void progress(int id, int reached, std::vector<int> rewarded, int extra = 0) {
        // Writes the archive directly, without checkStage, so no toast is made. The total equals
        // the threshold of the last reached stage, for example 20 for two stages. The day list is
        // emptied first because some tests call this repeatedly.
        AchievementArchive& a = AchievementSystem::getInstance()->archives[id];
        a.stage = reached;
        a.total = reached > 0 ? 10 * reached : 0;
        a.extra = extra;
        a.stageDays.clear();
        for (int s = 0; s < reached; ++s)
            a.stageDays.push_back(738002 + s);
        a.rewardedStages = {rewarded.begin(), rewarded.end()};
    }
    // Calling initUI with the id alone lets the form choose its entry stage; tests that need a
    // certain stage call initUI again with a second argument. The result is null when the layout
    // does not give this form type.
    orv::UIFormAchievementd* open(int id) {
        auto* form = dynamic_cast<orv::UIFormAchievementd*>(ui()->popUpFormByName("achieve_d", false));
        if (form) form->initUI(id);
        return form;
    }
    // The form holds two pages with the same element names, so lookups start at the current page.
    // Searching from the form could find the spare one.
    static std::string page(orv::UIFormAchievementd* form, const std::string& element) {
        return text(form->getPage(), "achieve_d", element);
    }
    static bool onPage(orv::UIFormAchievementd* form, const std::string& element) {
        return visibleIn(form->getPage(), "achieve_d", element);
    }
    // The medal is a direct child of "tb1" and is found by type, as it is created at run time and
    // has no layout name. Null means that no medal was made.
    static cc::Spine* medalOf(cc::UIBase* page) {
        cc::UIBase* holder = page ? page->findChildByName("achieve_d", "tb1") : nullptr;
        if (!holder) return nullptr;
        for (engine::Node* node : holder->children())
            if (auto* spine = dynamic_cast<cc::Spine*>(node)) return spine;
        return nullptr;
    }
    static fakefx::FakeSkeleton* skeletonOf(cc::UIBase* page) {
        cc::Spine* spine = medalOf(page);
        return spine ? dynamic_cast<fakefx::FakeSkeleton*>(spine->getSkeletonAnimation()) : nullptr;
    }
    static float barPercent(orv::UIFormAchievementd* form) {
        auto* bar =
            dynamic_cast<orv::LocalProgressBar*>(form->getPage()->findChildByName("achieve_d", "tb7"));
        // -1 lies outside the percent range, so a missing bar fails a comparison instead of
        // passing for an empty one.
        return bar ? bar->getPercent() : -1;
    }
    // The x of each reward cell, and whether its tick shows.
    static std::vector<std::pair<float, bool>> cells(orv::UIFormAchievementd* form) {
        std::vector<std::pair<float, bool>> out;
        for (cc::UIBase* cell : form->getRewardCells())
            out.emplace_back(cell->x(), visibleIn(cell, "achieve_d", "or8"));
        return out;
    }

    bool withMedals = true;
    std::vector<std::string> medals;
};

// ---- Toast ----

TEST_F(AchievementFormsTest, TheToastSplitsItsTextIntoTheTwoLabels) {
    prepare();
    struct Case {
        const char* text;
        const char* first;
        const char* second;
    };
    // The text is split at underscores and empty parts are skipped, so "_Text" fills the first
    // label. A label without a part keeps its layout text, and a third part is ignored.
    const Case cases[] = {
        {"Name_Text", "Name", "Text"},   {"Only", "Only", "layout two"},   {"_Text", "Text", "layout two"},
        {"One_Two_Three", "One", "Two"}, {"", "layout one", "layout two"},
    };
    for (const Case& c : cases) {
        cc::UIBase* shownToast = orv::UIFormAchievements::popUp({c.text, cc::AnimationID(7, 2)});
        auto* toast = dynamic_cast<orv::UIFormAchievements*>(shownToast);
        ASSERT_NE(toast, nullptr) << c.text;
        EXPECT_EQ(text(toast, "achieve_s", "tb1"), c.first) << c.text;
        EXPECT_EQ(text(toast, "achieve_s", "tb2"), c.second) << c.text;
        auto* icon = dynamic_cast<cc::UIAniBox*>(child(toast, "tb3"));
        EXPECT_EQ(icon->getAnimationID(), cc::AnimationID(7, 2));
    }
}

TEST_F(AchievementFormsTest, ReachedStagesPopOneFilledToastEachInReachingOrder) {
    prepare(3);
    engine::Node* host = engine::Node::create();
    stage()->add(host);
    std::vector<AchievementToast> toasts;
    // A value of 25 passes the thresholds 10 and 20 but not 30, which gives two toasts. They are
    // popped over time on the host node, hence the 0.7 s before the forms are read.
    AchievementSystem::getInstance()->checkStage({0}, {25}, toasts, host);
    ASSERT_EQ(toasts.size(), 2u);
    frames().advance(0.7);
    std::vector<std::string> shownTexts;
    for (cc::UIBase* form : ui()->getPopUpForms())
        shownTexts.push_back(text(form, "achieve_s", "tb1") + "/" + text(form, "achieve_s", "tb2"));
    EXPECT_EQ(shownTexts, (std::vector<std::string>{"Name 0/Text 0", "Name 1/Text 1"}));
}

TEST_F(AchievementFormsTest, WithoutItsLayoutNoToastShows) {
    tables(achievementTables(3));
    loadForms("form other\n");
    // The null result alone would not show that nothing was left behind, so the pop-up list is
    // checked as well.
    EXPECT_EQ(orv::UIFormAchievements::popUp({"a_b", {}}), nullptr);
    EXPECT_TRUE(ui()->getPopUpForms().empty());
}

// ---- Detail: pages ----

TEST_F(AchievementFormsTest, TheDetailOpensOnTheFirstUnclaimedStageWithAFullBar) {
    prepare();
    // Stages 0 and 1 are reached and 0 is claimed, so the form should open on 1, the first stage
    // still to be claimed.
    progress(0, 2, {0});
    auto* form = open(0);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getShownStage(), 1);
    EXPECT_EQ(form->getEntryStage(), 1);
    EXPECT_EQ(page(form, "tb2"), "Name 1");
    EXPECT_EQ(page(form, "tb12"), "Name 1");
    EXPECT_EQ(page(form, "tb3"), "Text 1");
    EXPECT_EQ(page(form, "tb9"), "20 / 20");
    EXPECT_FLOAT_EQ(barPercent(form), 100.0f);
    EXPECT_TRUE(onPage(form, "or3"));
    EXPECT_TRUE(onPage(form, "tb7"));
    EXPECT_TRUE(onPage(form, "or5"));
    EXPECT_FALSE(onPage(form, "or9"));
    EXPECT_FALSE(onPage(form, "tb4"));
    EXPECT_TRUE(shown(form, "bt3"));
    EXPECT_TRUE(shown(form, "bt1"));
    EXPECT_TRUE(shown(form, "bt2"));
    EXPECT_EQ(
        dynamic_cast<cc::UIAniBox*>(form->getPage()->findChildByName("achieve_d", "or5"))->getAnimationID(),
        cc::AnimationID(42, 1));

    // The name's outline takes the stage colour and keeps its width.
    auto* title = dynamic_cast<cc::UILabelBase*>(form->getPage()->findChildByName("achieve_d", "tb2"));
    engine::Label* label = title->getBaseLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isOutlineEnabled());
    // The table's colour is split into its bytes, alpha first. The width 3 comes from the layout
    // line of "tb2" and must survive the change of colour.
    EXPECT_EQ(label->outlineColor().r, 0x11);
    EXPECT_EQ(label->outlineColor().g, 0x22);
    EXPECT_EQ(label->outlineColor().b, 0x33);
    EXPECT_EQ(label->outlineColor().a, 0x80);
    EXPECT_EQ(label->outlineSize(), 3);

    // The colour medal at rank 2, its colour icon in the badge slot.
    fakefx::FakeSkeleton* skeleton = skeletonOf(form->getPage());
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->file, "madel");
    // Ranks count from 1 and stages from 0, so stage 1 plays "rank_2".
    EXPECT_EQ(skeleton->playing(), "rank_2");
    EXPECT_TRUE(skeleton->playingLoops());
    auto* badge = dynamic_cast<cc::UIAniBox*>(medalOf(form->getPage())->getSlotChild("badge"));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getAnimationID(), cc::AnimationID(51, 0));
    EXPECT_EQ(medalOf(form->getPage())->z(), orv::UIFormAchievementd::kMedalZOrder);
}

TEST_F(AchievementFormsTest, EachStageStateHasItsLook) {
    prepare();
    progress(0, 2, {0}, 7);
    struct Case {
        int reached;
        std::vector<int> rewarded;
        int extra;
        int stage;  // shown and entry
        int entry;
        const char* medal;
        bool gray;
        bool date;
        bool progressShown;
        const char* counts;
        bool claim;
    };
    // Stage 2 needs 30, so an extra of 7 reads "7 / 30" while it is the current stage, but "0 /
    // 30" when an earlier one is still unclaimed. In the last row 35 is capped to "10 / 10", and
    // the claim stays hidden because only the reached stages decide it, not the extra.
    const Case cases[] = {
        {2, {0}, 0, 0, 1, "madel", false, true, false, "", false},            // claimed
        {2, {0}, 0, 1, 1, "madel", false, false, true, "20 / 20", true},      // claimable
        {2, {0, 1}, 7, 2, 2, "madel", false, false, true, "7 / 30", false},   // in work
        {2, {0}, 0, 2, 1, "madel_gray", true, false, true, "0 / 30", false},  // ahead
        {0, {}, 35, 0, 0, "madel", false, false, true, "10 / 10", false},     // extra beyond the threshold
    };
    for (const Case& c : cases) {
        progress(0, c.reached, c.rewarded, c.extra);
        auto* form = open(0);
        // The entry stage is set explicitly and the shown stage is then reached with the paging
        // buttons, so the two can differ: the first case enters at 1 and pages back to 0.
        form->initUI(0, c.entry);
        if (c.stage != c.entry) {
            // Page over to the stage, then let the slide end.
            for (int s = c.entry; s < c.stage; ++s)
                click(child(form, "bt2"));
            for (int s = c.entry; s > c.stage; --s)
                click(child(form, "bt1"));
            // The pages swap roles when the slide ends, so getPage() is read after it.
            frames().advance(0.6);
        }
        const std::string name = std::to_string(c.stage) + "/" + std::to_string(c.entry);
        EXPECT_EQ(form->getShownStage(), c.stage) << name;
        fakefx::FakeSkeleton* skeleton = skeletonOf(form->getPage());
        ASSERT_NE(skeleton, nullptr) << name;
        EXPECT_EQ(skeleton->file, c.medal) << name;
        EXPECT_EQ(onPage(form, "or5"), !c.gray) << name;
        EXPECT_EQ(onPage(form, "or9"), c.gray) << name;
        auto* badge = dynamic_cast<cc::UIAniBox*>(medalOf(form->getPage())->getSlotChild("badge"));
        EXPECT_EQ(badge->getAnimationID(), c.gray ? cc::AnimationID(50, 0) : cc::AnimationID(51, 0)) << name;
        EXPECT_EQ(onPage(form, "tb4"), c.date) << name;
        EXPECT_EQ(onPage(form, "tb7"), c.progressShown) << name;
        EXPECT_EQ(onPage(form, "or3"), c.progressShown) << name;
        if (c.progressShown) EXPECT_EQ(page(form, "tb9"), c.counts) << name;
        EXPECT_EQ(shown(form, "bt3"), c.claim) << name;
        // The ticks go with the date: both mark a claimed stage, and the other states show
        // neither.
        for (const auto& [x, tick] : cells(form))
            EXPECT_EQ(tick, c.date) << name << " at " << x;
        // The form is taken away before the next case opens its own, so that no two detail forms
        // are on screen together.
        form->removeFromParent();
        ui()->removeAllPopUpForm();
        frames().step();
    }
}

TEST_F(AchievementFormsTest, AClaimedStageShowsTheDayItWasReached) {
    prepare();
    progress(0, 2, {0, 1});
    // date2Days takes the year from 1900 and the month from 0, so (121, 7, 1) is the first of
    // August 2021, shown without leading zeros.
    AchievementSystem::getInstance()->archives[0].stageDays = {Tools::date2Days(121, 7, 1), 0};
    auto* form = open(0);
    // Stage 0 has nothing before it, so the back button hides. Stage 9, the last of ten, hides the
    // forward button in the same way.
    form->initUI(0, 0);
    EXPECT_EQ(page(form, "tb4"), "2021-8-1");
    EXPECT_TRUE(onPage(form, "tb4"));
    EXPECT_FALSE(shown(form, "bt1"));
    EXPECT_TRUE(shown(form, "bt2"));
    form->initUI(0, 9);
    EXPECT_TRUE(shown(form, "bt1"));
    EXPECT_FALSE(shown(form, "bt2"));
    EXPECT_FALSE(onPage(form, "tb4"));
    // A stage beyond the last is shown as the last.
    form->initUI(0, 14);
    EXPECT_EQ(form->getShownStage(), 9);
    EXPECT_EQ(form->getEntryStage(), 9);
}

TEST_F(AchievementFormsTest, RewardCellsStandCentredAHundredApart) {
    prepare();
    progress(0, 0, {});
    // For n cells, cell i stands at 100 i - 50 (n - 1): two cells give -50 and 50, three give
    // -100, 0 and 100.
    const std::vector<std::vector<float>> expected = {{0}, {-50, 50}, {-100, 0, 100}};
    auto* form = open(0);
    for (int s = 0; s < 3; ++s) {
        form->initUI(0, s);
        std::vector<float> xs;
        for (const auto& [x, tick] : cells(form))
            xs.push_back(x);
        EXPECT_EQ(xs, expected[static_cast<size_t>(s)]) << s;
        // There is one flight record per cell, made anew by each initUI. Records left over from
        // the previous stage would make this count too large.
        ASSERT_EQ(form->getFlightRecords().size(), expected[static_cast<size_t>(s)].size());
    }
    // Stage 2: coins, fire balls and extra shots, with their item icons and counts.
    const auto& flights = form->getFlightRecords();
    // Items 0, 2 and 6 have the icons (3, 10), (3, 12) and (3, 16). The order follows the links of
    // the stage row.
    EXPECT_EQ(flights[0].icon, cc::AnimationID(3, 10));
    EXPECT_EQ(flights[0].count, 30);
    EXPECT_EQ(flights[1].icon, cc::AnimationID(3, 12));
    EXPECT_EQ(flights[1].count, 3);
    EXPECT_EQ(flights[2].icon, cc::AnimationID(3, 16));
    cc::UIBase* cell = form->getRewardCells()[1];
    EXPECT_EQ(text(cell, "achieve_d", "tb11"), "x3");
    // An icon starts its flight where its cell stands, so the record holds the cell's world
    // position with the fraction cut off.
    const engine::Vec2 world = cell->parent()->toWorld(cell->position());
    EXPECT_EQ(flights[1].worldX, static_cast<int>(world.x));
    EXPECT_EQ(flights[1].worldY, static_cast<int>(world.y));
}

TEST_F(AchievementFormsTest, PagingSlidesTheNextStageInFromTheRight) {
    prepare();
    progress(0, 1, {});
    auto* form = open(0);
    cc::UIBase* first = form->getPage();
    cc::UIBase* spare = form->getSparePage();
    ASSERT_NE(spare, nullptr);
    // The second page exists from the start and is hidden by opacity alone, so a slide needs no
    // new page.
    EXPECT_EQ(spare->opacity(), 0);
    const engine::Vec2 origin = first->position();

    ASSERT_TRUE(click(child(form, "bt2")));
    EXPECT_EQ(form->getShownStage(), 1);
    EXPECT_EQ(text(spare, "achieve_d", "tb2"), "Name 1");
    // The spare page is filled and placed 200 to the right within the tap itself, before any frame
    // has run.
    EXPECT_FLOAT_EQ(spare->x(), origin.x + 200);
    frames().step();
    EXPECT_FALSE(form->isTouchEnable());
    // The movement is over after 0.25 s, but the touch stays off until the longer sequence ends.
    // Only then are the pages exchanged, so a tap in between cannot start a second slide on
    // half-swapped pages.
    frames().advance(0.25);
    EXPECT_FLOAT_EQ(spare->x(), origin.x);
    EXPECT_FLOAT_EQ(first->x(), origin.x - 200);
    EXPECT_EQ(spare->opacity(), 255);
    EXPECT_EQ(first->opacity(), 0);
    EXPECT_FALSE(form->isTouchEnable());
    frames().advance(0.35);
    EXPECT_TRUE(form->isTouchEnable());
    EXPECT_EQ(form->getPage(), spare);
    EXPECT_EQ(form->getSparePage(), first);

    // Back: the old page comes in from the left.
    ASSERT_TRUE(click(child(form, "bt1")));
    // The direction decides the starting side: going back places the incoming page at -200 and
    // pushes the other out to +200.
    EXPECT_FLOAT_EQ(first->x(), origin.x - 200);
    EXPECT_EQ(text(first, "achieve_d", "tb2"), "Name 0");
    frames().advance(0.6);
    EXPECT_FLOAT_EQ(first->x(), origin.x);
    EXPECT_FLOAT_EQ(spare->x(), origin.x + 200);
    EXPECT_EQ(form->getPage(), first);
}

// ---- Detail: claims ----

TEST_F(AchievementFormsTest, AClaimPaysAtOnceThenTicksFliesMovesTheMedalAndFillsTheNextBar) {
    prepare();
    // The extra of 5 belongs to stage 2, which follows the claimed one, so the new bar should end
    // at 5 / 30.
    progress(0, 2, {0}, 5);
    listen({"RefreshUIAchieve"});
    auto* form = open(0);
    ASSERT_EQ(form->getShownStage(), 1);
    ASSERT_TRUE(click(child(form, "bt3")));

    // Recorded, saved and paid in the tap: 20 coins and two bombs.
    EXPECT_EQ(coins(), 20);
    EXPECT_EQ(props(1), 2);
    EXPECT_TRUE(AchievementSystem::getInstance()->archives[0].rewardedStages.contains(1));
    const std::string saved = engine::Settings::instance().getString("Achievement_ArchiveVec");
    // The claimed stages are kept in a set without a fixed order, so both endings are right.
    // Before them stand the total 20, the extra 5 and the two days.
    EXPECT_TRUE(saved == "0_20_5_738002_738003_0_1," || saved == "0_20_5_738002_738003_1_0,") << saved;
    EXPECT_FALSE(shown(form, "bt3"));
    // The form's stage moves on within the tap, ahead of the animation. Closing the form midway
    // therefore loses neither the claim nor the reward.
    EXPECT_EQ(form->getShownStage(), 2);
    EXPECT_EQ(form->getEntryStage(), 2);
    EXPECT_TRUE(form->hasClaimed());
    frames().step();
    EXPECT_FALSE(form->isTouchEnable());

    // After 0.1 s both ticks show, then both icons rise on "or10".
    EXPECT_TRUE(actionsOf(209).empty());
    // Action 209 is the tick on "or8" and 246 the rise on "or10", both run once per reward. The
    // label "tb14" then holds the count of the second reward, "x2".
    frames().advance(0.12);
    EXPECT_EQ(actionsOf(209), (std::vector<std::string>{"or8", "or8"}));
    EXPECT_EQ(cells(form), (std::vector<std::pair<float, bool>>{{-50, true}, {50, true}}));
    EXPECT_EQ(actionsOf(246), (std::vector<std::string>{"or10", "or10"}));
    EXPECT_EQ(text(form, "achieve_d", "tb14"), "x2");
    EXPECT_TRUE(actionsOf(173).empty());

    // When the last rise ends: the page hides, the medal moves from rank 2 to 3.
    frames().advance(0.22);
    EXPECT_EQ(actionsOf(173), (std::vector<std::string>{"or5", "tb3", "tb5", "bt1", "bt2", "or4", "or3"}));
    fakefx::FakeSkeleton* skeleton = skeletonOf(form->getPage());
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->playing(), "rank_2_3");
    EXPECT_FALSE(skeleton->playingLoops());
    EXPECT_TRUE(actionsOf(174).empty());

    // "show_up": the page comes back with the next stage; its bar fills over 80 frames.
    frames().advance(0.35);
    EXPECT_EQ(actionsOf(174).size(), 7u);
    EXPECT_EQ(page(form, "tb2"), "Name 2");
    EXPECT_EQ(skeletonOf(form->getPage())->playing(), "rank_3");
    EXPECT_FALSE(form->isTouchEnable());
    EXPECT_LT(barPercent(form), 100.0f * 5 / 30);
    // 80 frames at 60 per second are 1.33 s. The bar ends at 100 * 5 / 30, about 16.7 percent, and
    // one more frame gives the touch back.
    frames().advance(80.0 / 60);
    EXPECT_NEAR(barPercent(form), 100.0f * 5 / 30, 1e-4);
    EXPECT_EQ(page(form, "tb9"), "5 / 30");
    frames().step();
    EXPECT_TRUE(form->isTouchEnable());
    EXPECT_FALSE(shown(form, "bt3"));  // stage 2 is not reached

    // Closing after a claim tells the list.
    ASSERT_TRUE(click(child(form, "bt4")));
    frames().step();
    EXPECT_EQ(heard["RefreshUIAchieve"], 1);
    // The coins are compared once more, since the reward must not be paid a second time by the
    // animation or by closing.
    EXPECT_EQ(coins(), 20);
}

TEST_F(AchievementFormsTest, ASecondTapOnTheClaimPaysNothing) {
    prepare();
    progress(0, 1, {});
    auto* form = open(0);
    cc::UIBase* claim = child(form, "bt3");
    ASSERT_TRUE(click(claim));
    form->initUI(0, 0);  // as if the tap landed again on the same stage
    // The button is hidden by now but click() still reaches it, so what stops the payment is the
    // record of claimed stages, not the visibility.
    ASSERT_TRUE(click(claim));
    EXPECT_EQ(coins(), 10);
}

TEST_F(AchievementFormsTest, ClaimingTheLastStagePlaysNoTransition) {
    prepare();
    // Ten stages are reached and only the last is unclaimed, so its reward is 10 * 10 = 100 coins.
    progress(0, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    auto* form = open(0);
    ASSERT_EQ(form->getShownStage(), 9);
    ASSERT_TRUE(click(child(form, "bt3")));
    EXPECT_EQ(coins(), 100);
    // The tick runs within the tap here, while a claim with a following stage waits 0.1 s for it.
    // No page has to be hidden afterwards, so action 173 must not appear.
    EXPECT_EQ(actionsOf(209).size(), 1u);
    frames().advance(0.3);
    EXPECT_TRUE(actionsOf(173).empty());
    EXPECT_EQ(form->getShownStage(), 9);
    EXPECT_TRUE(onPage(form, "tb4"));   // now claimed: the date shows
    EXPECT_FALSE(onPage(form, "tb7"));  // and no progress
    EXPECT_FALSE(shown(form, "bt3"));
    frames().step();
    EXPECT_TRUE(form->isTouchEnable());
    EXPECT_EQ(skeletonOf(form->getPage())->playing(), "rank_10");
}

TEST_F(AchievementFormsTest, TheLastStageOfAShortAchievementEndsLikeTheTenth) {
    // The end is set by the number of stages in the table, not by ten ranks. The medal file does
    // have a move from rank 3 to 4, but it must not be used here.
    prepare(3);
    progress(0, 3, {0, 1});
    auto* form = open(0);
    ASSERT_EQ(form->getShownStage(), 2);
    ASSERT_TRUE(click(child(form, "bt3")));
    EXPECT_EQ(coins(), 30);
    EXPECT_EQ(props(2), 3);
    EXPECT_EQ(props(6), 1);
    frames().advance(0.5);
    EXPECT_TRUE(actionsOf(173).empty());
    EXPECT_EQ(form->getShownStage(), 2);
    frames().step();
    EXPECT_TRUE(form->isTouchEnable());
}

TEST_F(AchievementFormsTest, WithoutAMedalTheClaimStillGivesTheTouchBack) {
    // Must be set before the form opens, because the loader is asked while the page is filled.
    withMedals = false;
    prepare();
    progress(0, 1, {});
    auto* form = open(0);
    EXPECT_EQ(medalOf(form->getPage()), nullptr);
    ASSERT_TRUE(click(child(form, "bt3")));
    // Without a skeleton no "show_up" can arrive, so the form has to bring the page back by
    // itself. Waiting for the event would leave the touch off for good.
    frames().advance(0.6);
    EXPECT_EQ(actionsOf(174).size(), 7u);
    frames().advance(1.5);
    EXPECT_TRUE(form->isTouchEnable());
    EXPECT_EQ(page(form, "tb2"), "Name 1");
    EXPECT_EQ(coins(), 10);
}

TEST_F(AchievementFormsTest, WithoutAnArchiveStageZeroShowsNoProgressAndNoClaim) {
    prepare();
    listen({"RefreshUIAchieve"});
    // No progress() call was made, so achievement 0 has no archive. The form falls back to stage 0
    // with a count of 0 instead of failing.
    auto* form = open(0);
    EXPECT_EQ(form->getShownStage(), 0);
    EXPECT_EQ(page(form, "tb9"), "0 / 10");
    EXPECT_FALSE(shown(form, "bt3"));
    // "bt5" closes the form like "bt4". As nothing was claimed, the list is not told to refresh.
    ASSERT_TRUE(click(child(form, "bt5")));
    frames().step();
    EXPECT_EQ(heard["RefreshUIAchieve"], 0);
}

TEST_F(AchievementFormsTest, AnAchievementOutsideTheTableShowsNothingToClaim) {
    prepare();
    // The table has only achievements 0 and 1. An archive with reached stages exists for 7, so the
    // claim must be refused because the table row is missing; the same check has to hold for a
    // negative id.
    progress(7, 2, {});
    auto* form = open(7);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(shown(form, "bt3"));
    EXPECT_TRUE(form->getRewardCells().empty());
    form->initUI(-1);
    EXPECT_FALSE(shown(form, "bt3"));
}

}  // namespace
