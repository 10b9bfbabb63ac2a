/*
 * Turns a string of bytes into a level and a list of moves, plays them through the game's own form
 * and layer, and returns the first broken rule as text, or an empty string when none was met.
 * play() drives it: decode() makes a Plan, the level writer turns its board into file bytes, Field
 * brings up the game with them, and Walk acts, shoots and checks step by step. The checks compare
 * three views of the same board: the model, the nodes on the stage and what the aim line foretold.
 * Stats runs on over several boards, while NodeWatch lives for one walk. randomInput() lays its
 * bytes out in the order decode() reads them, so the two must change together.
 */
#include "RandomPlay.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <typeinfo>

#include "../../support/FakeEffects.h"
#include "../../support/RecordingSdkCalls.h"
#include "../board/BoardText.h"
#include "BattleLayout.h"
#include "editorwriter/LayoutWriter.h"
#include "engine/media/sheet_frame.h"
#include "engine/services/files.h"
#include "engine/view/scene.h"
#include "forms/level/UIFormGame.h"
#include "gameplay/action/FallingItemLogic.h"
#include "gameplay/aim/AimLine.h"
#include "gameplay/board/LevelModel.h"
#include "gameplay/bubble/Bubble.h"
#include "gameplay/bubble/BubbleUtils.h"
#include "gameplay/layer/GameLayer.h"
#include "gameplay/level/GameData.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/shooter/Battery.h"
#include "gameplay/state/StateMachine.h"
#include "levelwriter/LevelWriter.h"
#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/base/InputStream.h"
#include "orvCore/component/ui/GameStateManager.h"
#include "orvCore/component/ui/UIControlCreators.h"
#include "orvCore/component/ui/UIEditorActions.h"
#include "orvCore/component/ui/UIManager.h"
#include "player/UserManager.h"
#include "testing/harness.h"

namespace randomplay {
namespace {

// ---- The bytes ----

// Reads the input front to back; past its end every read is 0.
class Reader {
public:
    // Keeps only the pointer, so the caller's bytes must outlive the reader. Reading past the end
    // does not move the position, so done() stays true from then on.
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t next() { return pos_ < size_ ? data_[pos_++] : 0; }
    bool done() const { return pos_ >= size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// Bubble kinds of the cells: the six colours come more often; 8 names no bubble class (such a cell
// has no node, yet counts as a bubble).
constexpr uint8_t kKinds[] = {1,  2,  3,  4,  5,  6,  1,  2,  3,  4,  5,  6,   1,   2,   3,  4,
                              5,  6,  7,  9,  12, 13, 14, 15, 16, 17, 18, 19,  20,  21,  26, 27,
                              28, 29, 30, 31, 32, 33, 35, 38, 39, 40, 41, 200, 201, 202, 8};
// Kinds of the level's fixed shooter sequence.
constexpr uint8_t kPresetKinds[] = {1, 2, 3, 4, 5, 6, 200, 201, 202, 9, 13, 16, 8};

// A property's level, within what the level file's field holds.
uint8_t propertyLevel(int index, uint8_t value) {
    // The index counts from 1, one more than the slot in cell.props. The modulo folds the byte
    // into the range and the 1 added keeps the level from being 0: index 8 with value 20 gives 1 +
    // 20 % 9 = 3. Properties not listed here are plain switches, for which 1 means on.
    switch (index) {
        case 1:  // second colour
            return static_cast<uint8_t>(1 + value % 6);
        case 3:   // stone
        case 7:   // chain
        case 11:  // flip: 1 open, 2 and 3 closed
            return static_cast<uint8_t>(1 + value % 3);
        case 8:  // count-down
            return static_cast<uint8_t>(1 + value % 9);
        case 10:  // laser (7 and up read as 6)
            return static_cast<uint8_t>(1 + value % 8);
        default:
            return 1;
    }
}

// What the walk does before a shot.
enum class Move { Shot, Drag, Aimed, Bomb, FireBall, ThreeBalls, Lightning, Swap, Withdraw };

// How often each move comes: mostly shots aimed at the ball's colour.
constexpr Move kMoves[] = {Move::Bomb,  Move::FireBall, Move::ThreeBalls, Move::Lightning, Move::Swap,
                           Move::Swap,  Move::Withdraw, Move::Drag,       Move::Drag,      Move::Drag,
                           Move::Shot,  Move::Shot,     Move::Shot,       Move::Shot,      Move::Aimed,
                           Move::Aimed, Move::Aimed,    Move::Aimed,      Move::Aimed,     Move::Aimed,
                           Move::Aimed, Move::Aimed,    Move::Aimed,      Move::Aimed};

// One turn of the walk: act() handles the move's part before the shot, then shoot() fires,
// whatever the move was.
struct Step {
    float angle = 270;  // degrees: 270 straight up
    float dragFrom = 270;
    Move move = Move::Shot;
    bool strayTaps = false;  // the player taps the board while the turn resolves
};

// Everything decode() draws from the input. Walk keeps a reference to it, so it must outlive the
// walk.
struct Plan {
    levelwriter::LevelFile file;
    uint32_t seed = 1;
    bool useAI = false;
    bool newGame = false;
    bool guideMask = false;
    bool targetTip = false;
    bool shortLine = false;
    int revivals = 0;  // continues the player buys when out of shots
    std::vector<Step> steps;
};

// Bounds the length of a walk; bytes after the fortieth step are ignored.
constexpr size_t kMaxSteps = 40;

// Rows of the board: mostly short boards, some tall, a few of 64 to 98 (even counts) and some of the
// full 100, whose last row is the board's edge.
constexpr uint8_t kTallFrom = 230;
// Bytes 230 to 247 step through the even heights: 230 gives 100 - 2 * 18 = 64 and 247 gives 100 -
// 2 * 1 = 98. From 248 on the board is full. randomInput() inverts this formula, so a change here
// needs one there.
constexpr uint8_t kFullFrom = 248;
int rowsOf(uint8_t b) {
    if (b < 160) return 1 + b % 12;
    if (b < kTallFrom) return 13 + b % 28;
    return b >= kFullFrom ? LevelModel::kRows : LevelModel::kRows - 2 * (kFullFrom - b);
}

// Any input decodes to some plan: modulo and range folding take every byte value, and missing
// bytes read as 0. How many bytes come before the grid depends on the flags alone, and the grid's
// length on the first byte alone, so changing a cell or a step leaves the meaning of the others as
// it was.
Plan decode(const uint8_t* data, size_t size) {
    Reader in(data, size);
    Plan plan;
    levelwriter::Level level;
    level.format = 4;
    const int rows = rowsOf(in.next());
    level.shots = static_cast<uint8_t>(1 + in.next() % 30);
    // The unit runs from 100 to 3000 and the three thresholds are one, two and three times it, so
    // they always rise. endOfLevel() holds a won level to the first.
    const uint32_t star = 100u * (1 + in.next() % 30);
    level.stars = {star, 2 * star, 3 * star};
    const uint8_t flags = in.next();
    plan.useAI = flags & 1;
    plan.newGame = flags & 2;
    plan.guideMask = flags & 4;
    plan.targetTip = flags & 8;
    plan.shortLine = flags & 16;
    level.twoColor = (flags & 32) ? 1 : 0;
    // Read whether or not bit 64 asks for it, so that switching the bit does not shift the bytes
    // behind it.
    const uint8_t colours = in.next();
    if (flags & 64) {
        for (int i = 0; i < 6; ++i)
            level.colorFlags[i] = (colours >> i) & 1;
    }
    // This is the one optional part of the header: a count and one to five kinds, two to six bytes
    // in all. Switching the bit therefore shifts everything that follows. With the longest
    // sequence the header is 16 bytes, which is what randomInput() sets aside.
    if (flags & 128) {
        const int count = 1 + in.next() % 5;
        for (int i = 0; i < count; ++i)
            level.presetBalls.push_back(kPresetKinds[in.next() % std::size(kPresetKinds)]);
    }
    plan.revivals = in.next() % 3;
    plan.seed = 1u + in.next() + 256u * in.next();
    // A cell is empty when its kind byte is below three quarters of this. 200 gives a limit of
    // 150, so about 150 of 256 cells stay empty; even 255 gives 191 and leaves some cells filled.
    const uint8_t density = in.next();
    // Boards of fewer colours can be cleared: the plain colours fold into the first `palette`.
    const int palette = 1 + in.next() % 6;
    level.grid.resize(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < LevelModel::kCols; ++c) {
            // Both bytes are taken before the test for an empty cell, so a cell always costs two
            // bytes and a change of density does not move the cells behind it.
            const uint8_t kind = in.next();
            const uint8_t props = in.next();
            if (kind < density * 3 / 4) {
                level.grid[r].push_back(levelwriter::GridCell::empty());
                continue;
            }
            levelwriter::Cell cell;
            cell.type = kKinds[kind % std::size(kKinds)];
            // With a palette of 3, colour 5 becomes 1 + 4 % 3 = 2. Kinds that are not plain
            // colours keep their number.
            if (isColor(cell.type)) cell.type = static_cast<uint8_t>(1 + (cell.type - 1) % palette);
            // One byte gives both the property and its level. 151 picks property 1 + 151 % 12 = 8,
            // and 151 / 12 = 12 gives it level 1 + 12 % 9 = 4. Below 150 the cell has no property.
            if (props >= 150) {
                const int first = 1 + props % 12;
                cell.props[first - 1] = propertyLevel(first, props / 12);
            }
            // From 235 up a second property is added. The quotient is then 19, 20 or 21, so it is
            // number 8, 9 or 10: 240 sets property 1 to level 3 and property 9 to level 1. When
            // both picks name the same property, as with 235, the second level is the one kept.
            if (props >= 235) {
                const int second = 1 + (props / 12) % 12;
                cell.props[second - 1] = propertyLevel(second, props);
            }
            level.grid[r].push_back(levelwriter::GridCell::content(cell));
        }
    }
    plan.file.levels.push_back(std::move(level));
    // A step takes three bytes. The end is tested only between steps, so a step cut short is still
    // played, with zeros for what is missing.
    while (!in.done() && plan.steps.size() < kMaxSteps) {
        Step step;
        // 0 gives 200 degrees, 127 gives 270 and 254 gives 340, so the whole byte range but its
        // last value covers the fan evenly.
        const uint8_t a = in.next();
        // 255: below the accepted band, so nothing is fired.
        step.angle = a == 255 ? 195.0f : 200.0f + 140.0f * static_cast<float>(a) / 254.0f;
        const uint8_t move = in.next();
        const uint8_t from = in.next();
        step.dragFrom = 200.0f + 140.0f * static_cast<float>(from) / 255.0f;
        // kMoves has 24 entries and 192 is 8 * 24, so the bytes from 192 up still reach every
        // move. 200, for one, is entry 8, a drag with stray taps.
        step.strayTaps = move >= 192;
        step.move = kMoves[move % std::size(kMoves)];
        plan.steps.push_back(step);
    }
    return plan;
}

// ---- The play field ----

// Skeletons for every animation the play layer and the bubbles play, so deaths, flights and banners
// end as they do with the app's data.
void addSkeletons(fakefx::SkeletonLibrary& library) {
    constexpr float once = 0.3f;
    constexpr float loop = 1.0f;
    library.add("ball_effect", {{"cloud_stand", loop},
                                {"zhadanqiu_stand", loop},
                                {"zhadanqiu_boom", once},
                                {"ranseqiu_stand", loop},
                                {"ranseqiu_boom", once},
                                {"slimebomb_stand", loop},
                                {"slimebomb_bomb", once}});
    library.add("ball_effect_1", {{"ranseqiu_stand", loop}, {"ranseqiu_boom", once}});
    library.add("bomb_dead", {{"bomb_dead", once}, {"bomb2_dead", once}, {"bomb2_stand", loop}});
    library.add("lightningball", {{"stand", loop}, {"show", once}, {"dead", once}});
    library.add("fireball", {{"stand", loop}, {"show", loop}});
    library.add("zhengfuqiu",
                {{"stand_zheng", loop}, {"stand_fu", loop}, {"show_zheng", once}, {"show_fu", once}});
    library.add("flyball", {{"show", once}, {"stand", loop}, {"drop", once}});
    library.add("gateball",
                {{"open_stand", loop}, {"close_stand", loop}, {"open_show", once}, {"close_show", once}});
    library.add("fire_energy", {{"stand", loop}});
    library.add("tips_effect", {{"10_shots_left", once}});
    library.add("tips_effect_win", {{"win_show", once}, {"win_end", once}});
    library.add("tips_effect_out", {{"out_show", once}, {"out_end", once}});
    library.add("tips_effect_pop", {{"level_show", once}, {"level_stand", loop}, {"level_end", once}});
    library.add("gamehint", {{"sliptips", loop}});
    fakefx::Clips laser;
    // The type number is not padded: type 1 gives "001_show" and type 12 gives "0012_show". kKinds
    // repeats the six colours, which merely sets the same clips again.
    for (const uint8_t type : kKinds) {
        for (const char* suffix : {"show", "dead", "hit"})
            laser["00" + std::to_string(type) + "_" + suffix] = once;
        laser["00" + std::to_string(type) + "_stand"] = loop;
    }
    library.add("shiled", laser);
}

// The engine harness with a form manager, the "battleui" layout, the HUD and a level set holding the
// board as level 1; the HUD starts it as a player's tap on the map would.
class Field {
public:
    Field(const std::vector<uint8_t>& levelFile, uint32_t seed, bool checkLeaks)
        : harness_(options(seed, checkLeaks)) {
        // The harness gets the same seed, so code drawing from std::rand repeats its run for the
        // same input too.
        std::srand(seed);
        // These managers are singletons that outlive a Field. They are dropped before anything is
        // set up, so that no form, state or level of an earlier game is found in this one.
        cc::UIManager::destroyInstance();
        cc::GameStateManager::destroyInstance();
        cc::UIEditorActions::setRunner(nullptr);
        // GlobleConfig is not destroyed with the other singletons, so the destructor has to put
        // the old size back for whoever runs next.
        savedDesign_ = cc::GlobleConfig::getInstance()->designSize;
        cc::GlobleConfig::getInstance()->designSize = {720, 1280};
        resetLevelState();
        LevelManager::destroyInstance();
        addSkeletons(skeletons_);

        // Comes before the sheets, which are named relative to the search path.
        engine::Files::instance().addSearchPath(ORV_SAMPLE_DATA_DIR, true);
        engine::SheetFrameStore::current().addSheet("plist/bubbles.plist");
        engine::SheetFrameStore::current().addSheet("plist/imgs.plist");

        std::string error;
        const editorwriter::LayoutFiles layout = editorwriter::layoutFromText(kBattleUi, &error);
        cc::InputStream forms(layout.uiform.data(), layout.uiform.size());
        cc::InputStream controls(layout.uicontrol.data(), layout.uicontrol.size());
        cc::UIManager* ui = cc::UIManager::getInstance();
        // The chain stops at the first part that fails. The constructor still runs to its end, so
        // the caller must ask ready() before using the field.
        ready_ =
            error.empty() && ui->loadUIData(forms, "uiform") && ui->loadUIControlData(controls, "uicontrol");
        // The framework's own control classes: the shooter's swap button takes the finger's taps.
        for (int type = 0; type < cc::kDefaultControlTypeCount; ++type)
            ui->registerUIControlCreateFunc(type, cc::defaultControlCreator(type));
        // The form classes have to be known before createFormByName() below can build one of them.
        // If it yields no orv::UIFormGame, the cast leaves form_ null and ready() is false.
        registerLevelForms();
        engine::SceneManager& scenes = harness_.context().scenes();
        // The scene must be running first, because the UI system is attached to the running scene.
        scenes.run(engine::Scene::create());
        ui->initUISystem(scenes.running());

        // The level set must be loaded and level 1 chosen before the form is made, since the form
        // starts whatever level is current.
        harness_.roots().writeResource("random_play_stage.bin", levelFile);
        LevelManager::getInstance()->load("random_play_stage.bin", "");
        GameData::getInstance()->currentLevel = 1;
        form_ = dynamic_cast<orv::UIFormGame*>(ui->createFormByName("battleui", false));
        if (form_) scenes.running()->add(form_);
    }

    // Takes the form off the stage first, while the managers and the harness still exist, then
    // drops the managers. The members go after this body, the harness last of them.
    ~Field() {
        if (form_) form_->detach(true);
        cc::UIManager::destroyInstance();
        cc::GameStateManager::destroyInstance();
        cc::UIEditorActions::setRunner(nullptr);
        cc::GlobleConfig::getInstance()->designSize = savedDesign_;
        GameData::destroyInstance();
        UserManager::destroyInstance();
        LevelManager::destroyInstance();
    }

    // Tells only that the form exists. The form may still have no play layer, which play() counts
    // as an unplayable board and not as a failure.
    bool ready() const { return ready_ && form_; }
    GameLayer* layer() const { return form_ ? form_->getPlayLayer() : nullptr; }
    orv::UIFormGame* form() const { return form_; }
    engine::test::Harness& harness() { return harness_; }

private:
    // Static because the constructor calls it to build harness_, before any other member exists.
    static engine::test::HarnessOptions options(uint32_t seed, bool checkLeaks) {
        engine::test::HarnessOptions o;
        o.seed = seed;
        o.recordDraw = false;
        o.checkLeaks = checkLeaks;
        return o;
    }

    engine::test::Harness harness_;
    orv_test::ScopedSdk sdk_;
    fakefx::SkeletonLibrary skeletons_;
    engine::Size savedDesign_;
    orv::UIFormGame* form_ = nullptr;
    bool ready_ = false;
};

// ---- The checks ----

std::string cellText(const IntCoord& c) {
    return std::to_string(c.row) + "," + std::to_string(c.col);
}

// The layer's state in a few words, for a failure: " (game state 0, phase falling, 2 touch-off
// requests, aim line off, no ball loaded)".
std::string stateOf(GameLayer* layer) {
    // Called while reporting a failure, when the layer itself may be what is gone, so each pointer
    // is tested before use.
    if (!layer || !layer->stateMachine) return " (no play layer)";
    StateMachine& machine = *layer->stateMachine;
    const GameState* current = machine.getCurrentState();
    const char* phase = current == machine.getWaitingState()    ? "waiting"
                        : current == machine.getShootingState() ? "shooting"
                        : current == machine.getFallingState()  ? "falling"
                                                                : "none";
    return " (game state " + std::to_string(layer->gameState) + ", phase " + phase + ", " +
           std::to_string(layer->touchDisableStack.size()) + " touch-off requests, aim line " +
           (layer->aimLine && layer->aimLine->isTouchOff() ? "off" : "on") + ", " +
           (layer->battery && layer->battery->getMainBall() ? "a ball loaded" : "no ball loaded") + ")";
}

// The turn is handed back only when all of this holds at once: the game is on, touch and aim line
// are on, and the machine waits with no next state queued. Without the last test a machine about
// to leave the waiting state would pass as idle. act() and shoot() require it on entry.
bool ready(GameLayer* layer) {
    if (!layer || layer->gameState != GameLayer::kPlaying || !layer->isTouchOn() || !layer->stateMachine)
        return false;
    if (!layer->aimLine || layer->aimLine->isTouchOff()) return false;
    StateMachine& machine = *layer->stateMachine;
    return machine.getCurrentState() == machine.getWaitingState() &&
           !machine.getWaitingState()->getNextState();
}

// What hangs from nothing: a group of bubbles the falling search would drop now. Searched on a copy,
// so the board's marks stay as they are.
std::string looseBubbles(const LevelModel& board) {
    LevelModel model = board;
    // Marks left by the game's own searches would make the loop below skip groups, so the copy
    // starts with none.
    for (int r = 0; r < LevelModel::kRows; ++r) {
        for (int c = 0; c < LevelModel::kCols; ++c)
            model.tile(r, c)->searchMark = 0;
    }
    std::vector<IntCoord> group;
    for (int r = 0; r < LevelModel::kRows; ++r) {
        for (int c = 0; c < LevelModel::kCols; ++c) {
            const TileModel& tile = model.tileAt(r, c);
            // A marked tile belongs to a group that was already searched, so each group is judged
            // once, from its first cell in reading order.
            if (!tile.occupied() || tile.searchMark) continue;
            group.clear();
            model.findContactBubble({r, c}, -1, false, group);
            if (FallingItemLogic::groupFalls(model, group))
                return "a group at " + cellText({r, c}) + " hangs from nothing";
        }
    }
    return {};
}

// Which node a bubble is and where it stands, for the stage checks.
struct NodeWatch {
    // The way back from a node's tag to its cell, which checkStage() needs to find the tile a node
    // stands for.
    std::map<int, IntCoord> cellOfTag;
    // The types the bubble factory makes a node of.
    std::array<bool, 256> makesNode{};
    // Nodes off the board that no action moves (dying), with the frame they were first seen: they
    // must be gone a while later.
    std::map<const engine::Node*, std::pair<std::weak_ptr<void>, uint64_t>> dying;

    NodeWatch() {
        for (int r = 0; r < LevelModel::kRows; ++r) {
            for (int c = 0; c < LevelModel::kCols; ++c)
                cellOfTag[BoardGeometry::cellTag(r, c)] = {r, c};
        }
        // Asks the factory itself by making one bubble of each type and letting it go, so the
        // table cannot drift from the factory. Type 0 stays false. As part of Walk this runs after
        // the Field is up.
        for (int type = 1; type < 256; ++type)
            makesNode[static_cast<size_t>(type)] = BubbleUtils::createBubble(type, -1, -1) != nullptr;
    }
};

constexpr uint64_t kDyingFrames = 180;  // the longest death effect and fall take far less

// Returns the first mismatch, or an empty string. With boardHolds false the nodes are not compared
// with the cells, and only the ghost, stray tags and nodes that outstay their death are looked
// for. Meant for a board at rest: in the middle of a turn nodes and cells may rightly differ.
std::string checkStage(GameLayer& layer, NodeWatch& watch, uint64_t frame, bool boardHolds) {
    const LevelModel& model = *layer.levelModel;
    std::map<IntCoord, int> nodesOfCell;
    std::map<const engine::Node*, std::pair<std::weak_ptr<void>, uint64_t>> dying;
    // A node on its way out that no action moves must be gone a while later.
    auto noteDying = [&](const engine::Node* node) -> std::string {
        // A new node can get the address of a freed one, so an expired token starts the count
        // afresh. A node first seen at frame 1000 passes at 1180 and is reported from 1181 on.
        // Ages are noted only when a check runs, so it takes at least two checks to report a node.
        const auto seen = watch.dying.find(node);
        const uint64_t since =
            seen != watch.dying.end() && !seen->second.first.expired() ? seen->second.second : frame;
        if (frame - since > kDyingFrames) {
            const auto* bubble = dynamic_cast<const Bubble*>(node);
            char text[160];
            std::snprintf(text, sizeof text, " (%s of type %d at %.0f,%.0f, %zu children, %zu actions)",
                          typeid(*node).name(), bubble ? bubble->getTypeId() : -1, node->position().x,
                          node->position().y, node->children().size(), node->runningActionCount());
            return "a bubble node off the board and still " + std::to_string(frame - since) +
                   " frames on stays on the stage" + text;
        }
        // Written to a new map that replaces the old one at the end, so nodes that have left the
        // stage drop out of the watch.
        dying[node] = {node->aliveToken(), since};
        return {};
    };
    if (layer.bubbleLayer) {
        for (engine::Node* child : layer.bubbleLayer->children()) {
            auto* bubble = dynamic_cast<Bubble*>(child);
            if (!bubble) continue;
            if (bubble == layer.targetBubble) return "the landing ghost stays after the finger left";
            if (bubble->tag() == -1) {
                // Told to die: it leaves when its death effect ends.
                if (std::string why = noteDying(bubble); !why.empty()) return why;
                continue;
            }
            const auto cell = watch.cellOfTag.find(bubble->tag());
            if (cell == watch.cellOfTag.end())
                return "a bubble node carries the tag " + std::to_string(bubble->tag()) + ", no cell's";
            if (!boardHolds) continue;
            const TileModel& tile = model.tileAt(cell->second);
            if (!tile.occupied()) return "the node of a removed bubble stays at " + cellText(cell->second);
            if (tile.type() != bubble->getTypeId())
                return "the node at " + cellText(cell->second) + " shows type " +
                       std::to_string(bubble->getTypeId()) + ", the cell holds " +
                       std::to_string(tile.type());
            // The count also serves the loop over the cells further down, which looks up whether a
            // cell got any node at all.
            if (++nodesOfCell[cell->second] > 1) return "two nodes stand for " + cellText(cell->second);
        }
    }
    const Battery* battery = layer.battery;
    for (engine::Node* child : layer.children()) {
        auto* bubble = dynamic_cast<Bubble*>(child);
        if (!bubble) continue;
        // The shooter's balls are children of the layer too and may rest there without any action,
        // so they must not be timed as dying.
        if (battery && (bubble == battery->getMainBall() || bubble == battery->getSecondBall() ||
                        bubble == battery->getThirdBall() || bubble == battery->getParkedBall() ||
                        bubble == battery->getPropBall()))
            continue;
        // Falling, flying off or swallowed: on its way out.
        if (bubble->runningActionCount() > 0) continue;
        if (std::string why = noteDying(bubble); !why.empty()) return why;
    }
    watch.dying = std::move(dying);
    if (!boardHolds) return {};
    // Every bubble inside the board has its node; nothing lies below the board's bottom line.
    if (layer.rowCount < 0 || layer.rowCount > LevelModel::kRows)
        return "rowCount is " + std::to_string(layer.rowCount);
    // Goes over every row and not just the first rowCount, since a bubble below the bottom line is
    // one of the things looked for.
    for (int r = 0; r < LevelModel::kRows; ++r) {
        for (int c = 0; c < LevelModel::kCols; ++c) {
            const TileModel& tile = model.tileAt(r, c);
            if (!tile.occupied()) continue;
            if (r >= layer.rowCount)
                return "a bubble at " + cellText({r, c}) + " lies below the bottom line (rowCount " +
                       std::to_string(layer.rowCount) + ")";
            // Types the factory makes no node of, such as 8, are bubbles in the model alone and
            // must not be reported.
            if (watch.makesNode[static_cast<size_t>(tile.type())] && !nodesOfCell.count({r, c}))
                return "the bubble at " + cellText({r, c}) + " (type " + std::to_string(tile.type()) +
                       ") has no node";
        }
    }
    // Checked in one direction: an overlay needs a cell with a laser, but a laser cell without an
    // overlay passes. The coordinate is tested first because the cell is used to read the board.
    for (const auto& [cell, overlay] : layer.laserAnis) {
        if (!LevelModel::isValidCoord(cell)) return "a laser overlay outside the board";
        if (!overlay || !overlay->parent()) return "a laser overlay of " + cellText(cell) + " left the stage";
        const TileModel& tile = model.tileAt(cell);
        if (!tile.occupied() || tile.get(Property::Laser) == 0)
            return "a laser overlay stays at " + cellText(cell) + ", which has no laser";
    }
    for (const int list : {GameBoardActionArray::kDestroyList, GameBoardActionArray::kFallingList}) {
        if (!layer.boardActions.empty(list)) return "board actions are left at rest";
    }
    return {};
}

// ---- The walk ----

class Walk {
public:
    // Stats adds up over several boards, so the frame count at the start is kept to measure the
    // budget for this walk alone. Field, plan and stats are held by reference and must outlive the
    // walk.
    Walk(Field& field, const Plan& plan, Stats& stats, long frameBudget)
        : field_(field),
          plan_(plan),
          stats_(stats),
          frameBudget_(frameBudget),
          framesAtStart_(stats.frames) {}

    // Plays the steps in order and returns the first failure, or an empty string when the steps,
    // the budget or the level run out. A missing layer or board also gives an empty string.
    std::string run() {
        GameLayer* layer = field_.layer();
        if (!layer || !layer->levelModel) return {};
        layer->useAI = plan_.useAI;
        layer->useNewGame = plan_.newGame;
        layer->useGuideMask = plan_.guideMask;
        layer->useTargetBubbleTip = plan_.targetTip;
        if (plan_.shortLine) layer->setExtensionCord(false);
        if (!waitFor([&] { return ready(field_.layer()) || levelOver(); }, 60 * 5))
            return "the level never became ready to shoot";
        for (size_t i = 0; i < plan_.steps.size(); ++i) {
            // Past the budget the walk ends at the next step (the turn under way has finished).
            if (frameBudget_ > 0 && stats_.frames - framesAtStart_ >= frameBudget_) break;
            step_ = static_cast<int>(i) + 1;
            const Step& step = plan_.steps[i];
            // The step before may have ended the level. endOfLevel() either buys a continue, after
            // which this same step is played, or closes the level and sets over_, and the walk
            // stops with its result.
            if (levelOver()) {
                std::string why = endOfLevel();
                if (!why.empty() || over_) return why;
            }
            if (std::string why = act(step); !why.empty()) return where(step) + why;
            if (levelOver()) continue;
            if (std::string why = shoot(step); !why.empty()) return where(step) + why;
        }
        // The last shot may have ended the level with no step left to notice it, so its end is
        // checked here.
        if (levelOver() && !over_) return endOfLevel();
        return {};
    }

private:
    GameLayer* layer() const { return field_.layer(); }
    engine::test::Harness& h() { return field_.harness(); }
    // True for any state but playing, also while a continue can still be bought; over_ is what
    // tells that the level has ended for good.
    bool levelOver() const { return layer() && layer()->gameState != GameLayer::kPlaying; }

    std::string where(const Step& step) const {
        char text[64];
        std::snprintf(text, sizeof text, "shot %d (angle %.1f): ", step_, step.angle);
        return text;
    }

    // Tests before the first frame and again after the last: with 2 frames there are three tests
    // and two steps. A condition that already holds costs no frame.
    bool waitFor(const std::function<bool()>& test, int frames) {
        for (int n = 0; n <= frames; ++n) {
            if (test()) return true;
            if (n == frames) break;
            h().frames().step();
            ++stats_.frames;
        }
        return false;
    }

    engine::Vec2 chamber() const {
        GameLayer* l = layer();
        return l->toWorld(l->battery ? l->battery->getMainPos() : engine::Vec2{360, 400});
    }

    // Puts the finger 300 points from the chamber. The sine is negated because angles above the
    // chamber lie between 180 and 360: at 270 it is -1, which puts the point 300 points up, and at
    // 200 the point is about 282 to the left and 103 up.
    engine::Vec2 aimPoint(float degrees) const {
        const double a = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
        return chamber() + engine::Vec2(static_cast<float>(300.0 * std::cos(a)),
                                        static_cast<float>(-300.0 * std::sin(a)));
    }

    // Props, swaps and the like before the shot, each as the HUD or the shooter's button does it.
    std::string act(const Step& step) {
        GameLayer* l = layer();
        orv::UIFormGame* form = field_.form();
        if (!ready(l)) return "the turn before did not hand back" + stateOf(l);
        switch (step.move) {
            case Move::Bomb:
                form->useFreeBomb();
                break;
            case Move::FireBall:
                form->useFreeFireBall();
                break;
            case Move::ThreeBalls:
                l->setThreeBallMode(true);
                break;
            case Move::Lightning:
                l->useLightingProp(true);
                break;
            case Move::Swap: {
                cc::UIBase* ui = l->battery ? l->battery->getShooterUi() : nullptr;
                cc::UIBase* button = ui ? ui->findChildByName("battleui", "bt9") : nullptr;
                // With no button in view a player could not swap, so the step goes straight to its
                // shot and no action is counted.
                if (!button || !button->isVisible()) return {};
                const engine::Rect r = button->getTouchRectInWorldTransform();
                // Remembered before the tap, because the proof of a swap is that this very node,
                // and not just one of the same type, is the main ball afterwards.
                const Bubble* second = l->battery->getSecondBall();
                h().input().tap({r.origin.x + r.size.width * 0.5f, r.origin.y + r.size.height * 0.5f});
                ++stats_.actions;
                if (!waitFor([this] { return ready(layer()); }, kTurnFrames))
                    return "touch did not come back after a swap" + stateOf(layer());
                if (second && layer()->battery->getMainBall() != second)
                    return "a tap on the swap button did not swap";
                return {};
            }
            case Move::Withdraw:
                // Only a loaded prop ball can be taken back; otherwise the step is just its shot.
                if (!l->battery || !l->battery->getPropBall()) return {};
                l->recoverSpecBall(false);
                break;
            default:
                return {};
        }
        ++stats_.actions;
        if (!waitFor([this] { return ready(layer()); }, kTurnFrames))
            return "touch did not come back after a prop" + stateOf(layer());
        // Props change what is loaded, and the shot that follows needs a main ball.
        if (!layer()->battery || !layer()->battery->getMainBall())
            return "the shooter is empty after a prop or a swap";
        return {};
    }

    // Of a fan of directions, the one whose landing cell touches the most bubbles of the loaded
    // ball's colour (the first of them; `fallback` when none touches any).
    float bestAngle(GameLayer& l, engine::test::InputInjector& input, float fallback) {
        // Needs the finger already down, since it aims by moving it and reads the aim line after
        // each move. It leaves the finger at the last direction tried, so the caller must move it
        // to the angle returned.
        const int type = l.battery->getMainBall()->getTypeId();
        float best = fallback;
        size_t most = 0;
        // Tries 35 directions, 4 degrees apart.
        for (float angle = 202; angle <= 338; angle += 4) {
            input.move(aimPoint(angle));
            const std::vector<engine::Vec2>& path = l.aimLine->getPathPoints();
            if (path.empty()) continue;
            const IntCoord landing =
                l.getPlaceCoord(l.aimLine->getHitCell(), l.aimLine->getLastBouncePoint(), path.back());
            if (!LevelModel::isValidCoord(landing)) continue;
            // A ball without a plain colour scores 1 wherever it can land, so for such a ball the
            // first direction with a valid landing wins.
            const size_t touching =
                isColor(type)
                    ? l.levelModel->getBallAllAroundPos(landing, static_cast<BallProperty>(type)).size()
                    : 1;
            if (touching > most) {
                most = touching;
                best = angle;
            }
        }
        return best;
    }

    // Notes the board's figures and the aim line's forecast before the release, runs frames until
    // the turn is over, then holds the outcome against both. The forecast has to be read first, as
    // the shot changes the board it was made from.
    std::string shoot(const Step& step) {
        GameLayer* l = layer();
        if (!ready(l)) return "the turn before did not hand back" + stateOf(l);
        if (!l->battery || !l->battery->getMainBall()) return "the shooter is empty while shots remain";
        const int shotsBefore = l->remainingbubble;
        const int scoreBefore = l->score;
        // Bubbles without a node fall unseen, for nothing.
        int nodeless = 0;
        for (int r = 0; r < LevelModel::kRows; ++r) {
            // Counts these bubbles on the whole board, not just those that will fall, so the score
            // check below can only become more lenient by it.
            for (int c = 0; c < LevelModel::kCols; ++c) {
                const TileModel& tile = l->levelModel->tileAt(r, c);
                if (tile.occupied() && !watch_.makesNode[static_cast<size_t>(tile.type())]) ++nodeless;
            }
        }
        engine::test::InputInjector& input = h().input();
        engine::Vec2 at = aimPoint(step.angle);
        if (step.move == Move::Drag) {
            input.press(aimPoint(step.dragFrom));
            // Four moves with a frame after each, so the layer sees a drag and not a jump. From
            // 200 to 340 the finger passes 235, 270 and 305.
            for (int i = 1; i <= 4; ++i) {
                input.move(
                    aimPoint(step.dragFrom + (step.angle - step.dragFrom) * static_cast<float>(i) / 4.0f));
                h().frames().step();
            }
        } else if (step.move == Move::Aimed) {
            // The finger sweeps the fan and goes back to where the landing touches most of the ball's
            // colour, as a player reads the aim line.
            input.press(aimPoint(step.dragFrom));
            at = aimPoint(bestAngle(*l, input, step.dragFrom));
        } else {
            input.press(at);
        }
        // After a sweep this brings the aim line back to the chosen direction, so the forecast
        // below belongs to the shot that is released.
        input.move(at);
        // What the shot will do, as the aim line shows it.
        const bool inBand = !l->aimLine->getPathPoints().empty();
        const bool fireBall = l->battery->getMainBall()->getTypeId() == toInt(BallProperty::FireBall);
        bool givenBack = false;
        // A ball that hits a bubble in the last row and finds no cell to land in is handed back
        // and costs no shot. Fire balls are left out, so a fired one is always expected to cost
        // one.
        if (inBand && !fireBall) {
            const IntCoord hit = l->aimLine->getHitCell();
            const IntCoord landing =
                l->getPlaceCoord(hit, l->aimLine->getLastBouncePoint(), l->aimLine->getPathPoints().back());
            givenBack = landing.isNpos() && hit.row == LevelModel::kRows - 1;
        }
        input.release(at);
        ++stats_.shots;
        // Printed after the release but before the next frame, so the trace shows the board the
        // ball is about to meet. Setting the variable to any value turns it on.
        if (std::getenv("ORV_SOAK_TRACE")) {
            std::fprintf(stderr, "TRACE step %d angle %.1f ball %d shots %d state %d rowCount %d\n%s", step_,
                         step.angle, l->battery->getMainBall()->getTypeId(), l->remainingbubble, l->gameState,
                         l->rowCount, boardtext::render(*l->levelModel, l->rowCount + 1).c_str());
        }

        // The turn: from the release to the turn end (or, with no path, straight back to waiting).
        int frames = 0;
        // Set once the machine is seen in the falling state, which is taken as the sign that the
        // ball went off.
        bool fired = false;
        for (;;) {
            // Stepped by hand rather than with waitFor(), because each frame must also be watched
            // for the falling state and may carry a stray tap. In the first two frames a ready
            // layer does not count as the end, as it may not have taken up the release yet.
            h().frames().step();
            ++stats_.frames;
            ++frames;
            GameLayer* now = layer();
            if (!now) return "the play layer went away";
            StateMachine& machine = *now->stateMachine;
            if (machine.getCurrentState() == machine.getFallingState()) fired = true;
            if (levelOver()) break;
            // A shot that is not fired leaves the board as it was.
            if (frames > 2 && ready(now) && (fired ? now->boardStable : !inBand)) break;
            if (frames > kTurnFrames)
                return "the turn did not rest within " + std::to_string(kTurnFrames) + " frames";
            // Taps while the ball flies and while the board resolves change nothing.
            if (step.strayTaps && (frames == 3 || frames % 20 == 0)) input.tap(aimPoint(step.dragFrom));
        }
        // Fetched again after the frames that ran, rather than relying on the pointer from before
        // the turn.
        l = layer();
        if (!fired && inBand) return "a shot with a path was never fired";
        if (fired && !inBand) return "a shot without a path was fired";
        const int used = shotsBefore - l->remainingbubble;
        // A shot that was not fired or was given back must cost nothing and any other exactly one:
        // from 20 shots the count must be at 19.
        const int expected = !fired ? 0 : givenBack ? 0 : 1;
        if (used != expected)
            return "the turn took " + std::to_string(used) + " shots, not " + std::to_string(expected);
        // Points come in tens and are never taken away, so a loss or an odd remainder means the
        // score was miscounted.
        const int gained = l->score - scoreBefore;
        if (gained < 0 || gained % 10 != 0) return "the score moved by " + std::to_string(gained);
        // A lower bound, since popped bubbles score as well. With 5 drops and 2 bubbles that have
        // no node the turn must bring at least 900. If those bubbles outnumber the drops the bound
        // is negative and the check passes.
        if (fired && l->gameState == GameLayer::kPlaying && gained < 300 * (l->dropCount - nodeless))
            return "the score moved by " + std::to_string(gained) + " for " + std::to_string(l->dropCount) +
                   " drops";
        if (l->gameState == GameLayer::kPlaying) {
            if (!l->battery->getMainBall()) return "the shooter is empty while shots remain";
            if (l->remainingbubble <= 0) return "playing on without shots";
        }
        if (l->gameState == GameLayer::kOutOfShots && l->remainingbubble > 0)
            return "out of shots with shots left";
        // On a win the loop above breaks at once, so the board is not compared here; endOfLevel()
        // does that after the win has been shown.
        const bool boardHolds = l->gameState != GameLayer::kWon;
        // A level may start with loose groups; the first turn that is fired drops them.
        if (boardHolds && fired) {
            if (std::string why = looseBubbles(*l->levelModel); !why.empty()) return why;
        }
        return checkStage(*l, watch_, h().frames().frame(), boardHolds);
    }

    // A won level plays its firework and shows the win; a level out of shots offers the continue,
    // which the player takes (as bought) or gives up, and then the lose animation plays.
    std::string endOfLevel() {
        // Called with the game state at won or out of shots. An empty result with over_ still
        // false means a continue was bought and play goes on.
        GameLayer* l = layer();
        if (l->gameState == GameLayer::kWon) {
            ++stats_.wins;
            over_ = true;
            // The star limit is read before the wait and the score after it, so points earned
            // until the win is shown count towards the star.
            const int starScore = static_cast<int>(l->levelModel->starScore1);
            if (!waitFor([this] { return layer()->winShown; }, kLevelEndFrames))
                return "the win was never shown";
            if (layer()->remainingbubble != 0) return "the win left shots unfired";
            if (layer()->score < starScore) return "a won level scored below one star";
            return checkStage(*layer(), watch_, h().frames().frame(), true);
        }
        if (revivals_ < plan_.revivals) {
            ++revivals_;
            ++stats_.actions;
            // The offer is closed by name before the revive, so that no form is left standing over
            // the board when the next shot is made.
            cc::UIManager::getInstance()->removePopUpFormByName("more5");
            l->reviveWithRemainingbubble(5);
            if (!waitFor([this] { return ready(layer()); }, kTurnFrames))
                return "a continue did not hand back" + stateOf(layer());
            if (layer()->remainingbubble != 5)
                return "a continue gave " + std::to_string(layer()->remainingbubble) + " shots";
            return {};
        }
        ++stats_.losses;
        over_ = true;
        bool done = false;
        // Here the walk gives up in the player's place: it starts the lose animation itself and
        // waits for its callback, then checks the stage once more.
        l->playFailEffect([&done] { done = true; });
        if (!waitFor([&done] { return done; }, kLevelEndFrames)) return "the lose animation never ended";
        return checkStage(*layer(), watch_, h().frames().frame(), true);
    }

    Field& field_;
    const Plan& plan_;
    Stats& stats_;
    // Kept for the whole walk, because the age of a dying node is measured from one turn's check
    // to the next.
    NodeWatch watch_;
    long frameBudget_;
    long framesAtStart_;
    // Counts from 1 and is used only in messages.
    int step_ = 0;
    int revivals_ = 0;
    bool over_ = false;
};

}  // namespace

// The same seed and rows give the same bytes on every platform, as the standard fixes the output
// of mt19937_64. When the header takes fewer than 16 bytes the rest slides into the grid, and the
// grid's surplus becomes up to two more steps.
std::vector<uint8_t> randomInput(uint64_t seed, int rows) {
    std::mt19937_64 random(seed);
    auto byte = [&random] { return static_cast<uint8_t>(random() & 0xff); };
    std::vector<uint8_t> bytes;
    // The header: rows, shots, stars, switches, colours, presets, continues, seed, density, palette.
    for (int i = 0; i < 16; ++i)
        bytes.push_back(byte());
    // Only even heights from 64 to 100 can be asked for; any other value leaves the random byte
    // alone. 64 gives 248 - 18 = 230, which rowsOf() turns back into 64.
    if (rows >= 64 && rows <= LevelModel::kRows && rows % 2 == 0)
        bytes[0] = static_cast<uint8_t>(kFullFrom - (LevelModel::kRows - rows) / 2);
    // Taken from the byte and not from the argument, so the grid has the size decode() will work
    // out.
    rows = rowsOf(bytes[0]);
    for (int i = 0; i < rows * LevelModel::kCols * 2; ++i)
        bytes.push_back(byte());
    // 5 to 34 steps, which stays below kMaxSteps even with the surplus bytes.
    const int steps = 5 + static_cast<int>(random() % 30);
    for (int i = 0; i < steps * 3; ++i)
        bytes.push_back(byte());
    return bytes;
}

// A fresh game for each call. A board the writer refuses is a failure and is not counted in
// stats.boards.
std::string play(const uint8_t* data, size_t size, Stats& stats, bool checkLeaks, long frameBudget) {
    const Plan plan = decode(data, size);
    const levelwriter::Result file = levelwriter::write(plan.file);
    if (!file.ok()) return "the level writer refused the board: " + file.error;
    ++stats.boards;
    std::string failure;
    {
        // The block ends the walk and then the field before play() returns, so the whole game is
        // torn down while the failure text, declared outside it, lives on.
        Field field(file.bytes, plan.seed, checkLeaks);
        if (!field.ready()) return "the play field could not be set up";
        if (!field.layer()) {
            ++stats.unplayable;
            return {};
        }
        Walk walk(field, plan, stats, frameBudget);
        failure = walk.run();
    }
    return failure;
}

}  // namespace randomplay
