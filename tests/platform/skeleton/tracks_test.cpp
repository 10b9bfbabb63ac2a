/*
 * Checks the timing of animation tracks: when items start, loop, hand over and end, which notes
 * they send and in what order, and how their motions are applied to a pose. timingModel() supplies
 * motions of known length, and Recorder turns notes into lines tagged with a frame number. Tests
 * queue items with set() or add(), advance time with update() and compare the lines or the current
 * item. Time moves in update() alone; apply() writes the state reached so far into a pose.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "skeleton/model_reader.h"
#include "skeleton/pose.h"
#include "skeleton/tracks.h"
#include "skeleton_writer/SkeletonWriter.h"

namespace engine::test {
namespace {

using skeleton::Note;
using skeleton::TrackItem;
using skeleton::Tracks;
using skeleton_writer::SkeletonJson;

// A skeleton with motions of given lengths. "keys" has event keys at 0, 0.5 and 1; the others last as
// long as their name says ("len1", "len0.5", "len0").
std::shared_ptr<skeleton::SkeletonModel> timingModel() {
    SkeletonJson json;
    json.bone("root").bone("arm", "root").slot("body", "root", "a");
    json.region("body", "a").region("body", "b");
    json.event("e0").event("mid").event("end");
    // Keys of a constraint that the skeleton lacks give a motion its length without moving
    // anything, so these motions test pure timing.
    json.timingKeys("len1", "ik", "x", {1}).timingKeys("len0.5", "ik", "x", {0.5f}).animation("len0");
    json.timingKeys("len2", "ik", "x", {2});
    json.eventKey("keys", 0, "e0").eventKey("keys", 0.5f, "mid").eventKey("keys", 1, "end");
    // "turn" mixes channels that blend, rotation and colour, with an attachment change that takes
    // effect at once. "hold" and "over" set the same bone to 10 and 20, to show which track wins.
    json.rotate("turn", "arm", {{0, 0}, {1, 90}})
        .attachmentKeys("turn", "body", {{0.5f, "b"}})
        .colorKeys("turn", "body", {{0, "FFFFFFFF"}, {1, "00000000"}});
    json.rotate("hold", "arm", {{0, 10}});
    json.rotate("over", "arm", {{0, 20}});
    skeleton::ModelReader reader;
    auto model = reader.readText(json.text(), "timing");
    EXPECT_NE(model, nullptr) << reader.error();
    return model;
}

// Records every note as "<frame>:<note> <motion>[ <event>]".
struct Recorder {
    // The listener captures this, so the recorder must not be copied or moved, and it has to live
    // as long as the tracks send notes. It also takes the place of the tracks' one state-wide
    // listener.
    explicit Recorder(Tracks& tracks) {
        tracks.setListener([this](TrackItem* item, Note note, const skeleton::EventKey* key) {
            std::string line =
                std::to_string(frame) + ":" + skeleton::noteName(note) + " " + item->motion->name;
            // A key comes with Keyed notes; for the others it is null and the line ends with the
            // motion's name.
            if (key) line += " " + key->data->name;
            lines.push_back(line);
        });
    }
    // Stays 0 until a test counts it up, so notes sent from inside set() or add() carry the tag 0.
    int frame = 0;
    std::vector<std::string> lines;
};

TEST(SkeletonTracks, TimingTable) {
    struct Row {
        const char* what;
        const char* motion;
        bool loop;
        float dt;
        float delay;  // < 0: set(); otherwise add() on the empty track with this delay
        float scale;
        int frames;
        std::vector<std::string> notes;  // after the synchronous "0:started"
    };
    // The expected frames follow from dt. With 0.25 a length of 1 ends on frame 4; at a scale of 2
    // an update covers 0.5, so it ends on frame 2; a delay of 0.5 costs two frames first, so it
    // ends on frame 6. Sixty float steps of 1/60 need not add up to exactly 1, yet the completion
    // must still fall on frame 60 and not 61.
    const std::vector<Row> rows = {
        {"loop completes every loop",
         "len1",
         true,
         0.25f,
         -1,
         1,
         9,
         {"4:completed len1", "8:completed len1"}},
        {"a single play completes once", "len1", false, 0.25f, -1, 1, 9, {"4:completed len1"}},
        {"two loops in one step",
         "len0.5",
         true,
         1,
         -1,
         1,
         2,
         {"1:completed len0.5", "1:completed len0.5", "2:completed len0.5", "2:completed len0.5"}},
        {"a span of 0 completes once per update",
         "len0",
         true,
         1.0f / 60,
         -1,
         1,
         3,
         {"1:completed len0", "2:completed len0", "3:completed len0"}},
        {"the item's scale",
         "len1",
         true,
         0.25f,
         -1,
         2,
         8,
         {"2:completed len1", "4:completed len1", "6:completed len1", "8:completed len1"}},
        {"a start delay", "len1", false, 0.25f, 0.5f, 1, 8, {"6:completed len1"}},
        {"a delay of 0 starts at once", "len1", false, 0.25f, 0, 1, 8, {"4:completed len1"}},
        {"frames of 1/60 reach the end",
         "len1",
         true,
         1.0f / 60,
         -1,
         1,
         120,
         {"60:completed len1", "120:completed len1"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Tracks tracks(timingModel());
        Recorder notes(tracks);
        // On an empty track add() makes the item current at once and sends its started note; the
        // delay holds back just the item's time.
        TrackItem* item = row.delay < 0 ? tracks.set(0, row.motion, row.loop)
                                        : tracks.add(0, row.motion, row.loop, row.delay);
        ASSERT_NE(item, nullptr);
        // Set after the start, which works because the scale is read while updating.
        item->timeScale = row.scale;
        for (notes.frame = 1; notes.frame <= row.frames; ++notes.frame)
            tracks.update(row.dt);
        std::vector<std::string> expected = {std::string("0:started ") + row.motion};
        expected.insert(expected.end(), row.notes.begin(), row.notes.end());
        EXPECT_EQ(notes.lines, expected);
        // Neither a loop nor a finished single play leaves the track by itself; it takes another
        // item or a clear.
        EXPECT_EQ(tracks.current(0), item);  // the item stays current
    }
}

TEST(SkeletonTracks, OnceThenLoops) {
    Tracks tracks(timingModel());
    Recorder notes(tracks);
    tracks.set(0, "len1", false);
    // A delay of 0 behind another item means at the end of that item's span, here at 1.0 on frame
    // 4.
    TrackItem* then = tracks.add(0, "len0.5", true, 0);
    for (notes.frame = 1; notes.frame <= 8; ++notes.frame)
        tracks.update(0.25f);
    // The handover happens within one update: the old item completes and is interrupted, the new
    // one starts, and then the old one is ended and disposed. The new loop counts from frame 4, so
    // its span of 0.5 completes on frames 6 and 8.
    EXPECT_EQ(notes.lines,
              (std::vector<std::string>{"0:started len1", "4:completed len1", "4:interrupted len1",
                                        "4:started len0.5", "4:ended len1", "4:disposed len1",
                                        "6:completed len0.5", "8:completed len0.5"}));
    EXPECT_EQ(tracks.current(0), then);
}

TEST(SkeletonTracks, AQueuedItemTakesOverAtItsDelayWithTheOvershoot) {
    Tracks tracks(timingModel());
    Recorder notes(tracks);
    TrackItem* first = tracks.set(0, "len2", true);
    // A positive delay counts from the start of the item before it, so the switch comes at 0.6
    // although that item loops every 2.
    TrackItem* second = tracks.add(0, "keys", false, 0.6f);
    tracks.update(0.5f);
    EXPECT_EQ(tracks.current(0), first);
    // The new item begins with the time left after the switch, 1.0 - 0.6, so no time is lost
    // between the two.
    tracks.update(0.5f);  // reaches 0.6 and carries 0.4 over
    EXPECT_EQ(tracks.current(0), second);
    EXPECT_NEAR(second->trackTime(), 0.4, 1e-6);
    // The carried time's keys come after the handover.
    EXPECT_EQ(notes.lines.back(), "0:keyed keys e0");
    EXPECT_EQ(notes.lines[notes.lines.size() - 2], "0:disposed len2");
    // A negative delay: the previous span less it.
    Tracks other(timingModel());
    other.set(0, "len1", true);
    // The switch comes at 1 - 0.25 = 0.75. A total of 0.7 is short of it, and 1.0 passes it by
    // 0.25, which is carried over.
    other.add(0, "len0.5", true, -0.25f);
    other.update(0.7f);
    EXPECT_EQ(other.current(0)->motion->name, "len1");
    other.update(0.3f);  // 1.0 passes 0.75
    EXPECT_EQ(other.current(0)->motion->name, "len0.5");
    EXPECT_NEAR(other.current(0)->trackTime(), 0.25, 1e-6);
}

// A key that lies exactly on a step belongs to the update that reaches it, and the key at the
// starting point goes out with the first update. In a loop the end key comes first, then the
// completion, then the first key of the next pass, all within frame 4. A single play sends nothing
// more after completing.
TEST(SkeletonTracks, KeysAtTheStartMiddleAndEnd) {
    struct Row {
        const char* what;
        bool loop;
        bool reverse;
        std::vector<std::string> notes;
    };
    const std::vector<Row> rows = {
        {"single play",
         false,
         false,
         {"1:keyed keys e0", "2:keyed keys mid", "4:keyed keys end", "4:completed keys"}},
        {"loop",
         true,
         false,
         {"1:keyed keys e0", "2:keyed keys mid", "4:keyed keys end", "4:completed keys", "4:keyed keys e0",
          "6:keyed keys mid", "8:keyed keys end", "8:completed keys", "8:keyed keys e0"}},
        {"single play backwards",
         false,
         true,
         {"1:keyed keys end", "2:keyed keys mid", "4:keyed keys e0", "4:completed keys"}},
        {"loop backwards",
         true,
         true,
         {"1:keyed keys end", "2:keyed keys mid", "4:keyed keys e0", "4:completed keys", "4:keyed keys end",
          "6:keyed keys mid", "8:keyed keys e0", "8:completed keys", "8:keyed keys end"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Tracks tracks(timingModel());
        TrackItem* item = tracks.set(0, "keys", row.loop);
        // Attached after set(), so the started note is not in the lists.
        Recorder notes(tracks);
        if (row.reverse) {
            item->timeScale = -1;
            // Playing backwards has to start from the end, or the time would run below 0 at once.
            // From 1.0 downwards the end key comes first and e0 closes the pass.
            item->setTrackTime(item->span());
        }
        for (notes.frame = 1; notes.frame <= 8; ++notes.frame)
            tracks.update(0.25f);
        EXPECT_EQ(notes.lines, row.notes);
    }
}

TEST(SkeletonTracks, UnknownNamesLeaveTheTrackUntouched) {
    Tracks tracks(timingModel());
    Recorder notes(tracks);
    TrackItem* item = tracks.set(0, "len1", true);
    EXPECT_EQ(tracks.set(0, "nothing", true), nullptr);
    EXPECT_EQ(tracks.add(0, "nothing", true, 0), nullptr);
    EXPECT_EQ(tracks.add(1, "nothing", true, 0), nullptr);
    // Track numbers run from 0 to kMaxTracks - 1, and one outside that range is refused like an
    // unknown name. Refusal happens before anything changes: no note is sent, and the item already
    // playing stays current.
    EXPECT_EQ(tracks.set(-1, "len1", true), nullptr);
    EXPECT_EQ(tracks.set(Tracks::kMaxTracks, "len1", true), nullptr);
    EXPECT_EQ(tracks.current(0), item);
    EXPECT_EQ(tracks.current(1), nullptr);
    EXPECT_EQ(notes.lines, (std::vector<std::string>{"0:started len1"}));
}

TEST(SkeletonTracks, SetAndClearNoteInsideTheCallItemListenersFirst) {
    Tracks tracks(timingModel());
    std::vector<std::string> lines;
    tracks.setListener([&](TrackItem* item, Note note, const skeleton::EventKey*) {
        lines.push_back(std::string("state ") + skeleton::noteName(note) + " " + item->motion->name);
    });
    TrackItem* a = tracks.set(0, "len1", true);
    // The item's own listener is set after its start, so it hears the notes from here on, ahead of
    // the state-wide one.
    a->listener = [&](TrackItem* item, Note note, const skeleton::EventKey*) {
        lines.push_back(std::string("own ") + skeleton::noteName(note) + " " + item->motion->name);
    };
    tracks.add(0, "len2", true, 0);
    lines.clear();
    // Replacing the current item also discards the queue behind it. The queued "len2" had not
    // started, so it is disposed without an interrupted or ended note.
    tracks.set(0, "len0.5", false);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"own interrupted len1", "state interrupted len1",
                                        "state started len0.5", "own ended len1", "state ended len1",
                                        "own disposed len1", "state disposed len1", "state disposed len2"}));
    EXPECT_FALSE(a->listener);  // dropped with its item
    lines.clear();
    tracks.clear(0);
    // Clearing has no successor, so there is no interrupted note, just ended and disposed.
    EXPECT_EQ(lines, (std::vector<std::string>{"state ended len0.5", "state disposed len0.5"}));
    EXPECT_EQ(tracks.current(0), nullptr);
    tracks.clear(0);  // nothing left
    EXPECT_EQ(lines.size(), 2u);
}

TEST(SkeletonTracks, AListenerMayReplaceTheItemMidUpdate) {
    Tracks tracks(timingModel());
    std::vector<std::string> lines;
    tracks.setListener([&](TrackItem* item, Note note, const skeleton::EventKey* key) {
        lines.push_back(std::string(skeleton::noteName(note)) + " " + item->motion->name);
        // Calls back into the tracks from inside update(). The notes of this nested set() reach
        // the same listener, and the test for a key keeps them from switching again.
        if (key && key->data->name == "mid") tracks.set(0, "len1", false);
    });
    tracks.set(0, "keys", false);
    // One step of 0.75 passes both the start key and the one at 0.5, so the switch falls in the
    // middle of the step.
    tracks.update(0.75f);
    EXPECT_EQ(tracks.current(0)->motion->name, "len1");
    // Nothing of "keys" after the switch: its end key is not reached.
    EXPECT_EQ(lines.back(), "disposed keys");
}

// Callers hold plain pointers to items, so a disposed item is kept for a while before its memory
// is handed out again. It is passed over right after disposal and after one update, and may be
// taken after the second. Code that keeps such a pointer longer may find it playing another
// motion.
TEST(SkeletonTracks, DisposedItemsAreReusedTwoUpdatesLaterAtTheEarliest) {
    Tracks tracks(timingModel());
    TrackItem* first = tracks.set(0, "len1", true);
    tracks.set(0, "len2", true);  // disposes the first
    EXPECT_TRUE(first->isDisposed());
    TrackItem* now = tracks.set(1, "len1", true);
    EXPECT_NE(now, first);
    tracks.update(0.1f);
    EXPECT_NE(tracks.set(2, "len1", true), first);
    tracks.update(0.1f);
    EXPECT_EQ(tracks.set(3, "len1", true), first);  // its memory serves again
    EXPECT_FALSE(first->isDisposed());
    EXPECT_EQ(first->track, 3);
    // Five calls to set() made four items: the fifth call took the first item again.
    EXPECT_EQ(tracks.itemCount(), 4u);
}

TEST(SkeletonTracks, ApplyingInterpolatesStepsAndLetsHigherTracksWin) {
    auto model = timingModel();
    Tracks tracks(model);
    skeleton::Pose pose(model);
    tracks.set(0, "turn", false);
    tracks.update(0.25f);
    tracks.apply(pose);
    // A quarter of the way from 0 to 90 is 22.5, and the alpha has gone from 1 to 0.75 in the same
    // time.
    EXPECT_NEAR(pose.bones()[1].rotation, 22.5f, 1e-4);
    EXPECT_EQ(pose.slots()[0].attachmentName, "a");  // stepped: "b" from 0.5
    EXPECT_NEAR(pose.slots()[0].color.a, 0.75f, 1e-5);
    tracks.update(0.25f);
    tracks.apply(pose);
    EXPECT_EQ(pose.slots()[0].attachmentName, "b");
    tracks.update(5);
    tracks.apply(pose);
    EXPECT_NEAR(pose.bones()[1].rotation, 90, 1e-4);  // a single play holds its last pose

    tracks.set(1, "hold", true);
    tracks.set(2, "over", true);
    // Tracks are applied from low to high and the later one overwrites, so 20 from track 2
    // replaces 10 from track 1 and the 90 still held on track 0.
    tracks.apply(pose);
    EXPECT_EQ(pose.bones()[1].rotation, 20);
    tracks.clear(2);
    tracks.apply(pose);
    EXPECT_EQ(pose.bones()[1].rotation, 10);
    tracks.clearAll();
    // With no track left nothing of the earlier motions lingers in the pose, neither the rotation
    // nor the attachment "b".
    tracks.apply(pose);  // the setup pose
    EXPECT_EQ(pose.bones()[1].rotation, 0);
    EXPECT_EQ(pose.slots()[0].attachmentName, "a");
}

TEST(SkeletonTracks, OddTimesStayBounded) {
    Tracks tracks(timingModel());
    int completions = 0;
    tracks.setListener(
        [&](TrackItem*, Note note, const skeleton::EventKey*) { completions += note == Note::Completed; });
    TrackItem* item = tracks.set(0, "len0.5", true);
    // A span of 0.5 would fit two billion times into this step; the cap keeps one update from
    // sending that many notes.
    tracks.update(1e9f);
    EXPECT_EQ(completions, Tracks::kMaxLoopsPerUpdate);
    // Times that are no finite number must not get into the item's clock, because a NaN there
    // would spread to the updates that follow.
    tracks.update(std::nanf(""));
    tracks.update(INFINITY);
    EXPECT_TRUE(std::isfinite(item->trackTime()));
    EXPECT_TRUE(std::isfinite(item->motionTime()));
}

}  // namespace
}  // namespace engine::test
