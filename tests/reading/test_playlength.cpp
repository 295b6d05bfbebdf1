/*
 * Checks the length that reading::PlayLength gives for a play, the number of its last frame that
 * adds anything. Each data row pairs an edit with the length expected after it. Qt Test runs the
 * test function once per row, and that function applies the edit to newly created frames, so no
 * row sees another's changes. Together the rows fix the rule: a frame counts if its markers or
 * comment differ both from the untouched line-up and from the frame before, and the result is
 * never below 1.
 */
#include "reading/PlayLength.h"

#include "model/FrameStore.h"

#include <QtTest>

#include <functional>

using StoreEdit = std::function<void(FrameStore &)>;
// QTest keeps column values by metatype, so the function type must be declared here before
// addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(StoreEdit)

class TestPlayLength : public QObject {
    Q_OBJECT
private slots:
    void playLength_isTheLastFrameThatSaysSomething_data();
    void playLength_isTheLastFrameThatSaysSomething();
};

void TestPlayLength::playLength_isTheLastFrameThatSaysSomething_data()
{
    QTest::addColumn<StoreEdit>("edit");
    QTest::addColumn<int>("length");
    // The explicit StoreEdit matters: a bare lambda has its own type and would not fit the column.
    QTest::newRow("fresh store is one frame") << StoreEdit([](FrameStore &) {}) << 1;
    QTest::newRow("marker moved in frame 7") << StoreEdit([](FrameStore &s) { s.Frames(7).PutRED_x(2, 100); }) << 7;
    QTest::newRow("ball moved in frame 1") << StoreEdit([](FrameStore &s) { s.Frames(1).PutBall_y(10); }) << 1;
    QTest::newRow("comment written in frame 200")
        << StoreEdit([](FrameStore &s) { s.Frames(200).PutComment(QStringLiteral("速攻")); }) << 200;
    QTest::newRow("player turned in frame 30") << StoreEdit([](FrameStore &s) { s.Frames(30).RotateNextBLK(5); })
                                               << 30;
    QTest::newRow("marker moved in frame 255") << StoreEdit([](FrameStore &s) { s.Frames(255).PutBall_x(0); })
                                               << 255;
    // The content decides, not the fact that a comment was written: once the placeholder is back,
    // frame 200 counts for nothing.
    QTest::newRow("default comment restored") << StoreEdit([](FrameStore &s) {
        s.Frames(200).PutComment(QStringLiteral("x"));
        s.Frames(200).PutComment(QStringLiteral("COMMENTS 200"));
    }) << 1;
    QTest::newRow("plain COMMENTS is a default") << StoreEdit([](FrameStore &s) {
        s.Frames(90).PutComment(QStringLiteral("COMMENTS"));
    }) << 1;
    QTest::newRow("another frame's placeholder, copied along, is a default too") << StoreEdit([](FrameStore &s) {
        s.Frames(90).PutComment(QStringLiteral("COMMENTS 89"));
    }) << 1;
    QTest::newRow("a coach's text that starts like one is not") << StoreEdit([](FrameStore &s) {
        s.Frames(90).PutComment(QStringLiteral("COMMENTS 89 ここで速攻"));
    }) << 90;
    QTest::newRow("renewed play is one frame") << StoreEdit([](FrameStore &s) {
        s.Frames(50).PutRED_y(1, 0);
        s.RenewFrames();
    }) << 1;
    // Frame 10 differs from frame 9, yet does not count, because it stands at the untouched
    // line-up. Frames 6 to 9 only repeat frame 5.
    QTest::newRow("a move held in later frames ends where it was made") << StoreEdit([](FrameStore &s) {
        for (int n = 5; n <= 9; ++n)
            s.Frames(n).PutBLK_x(3, 777);
    }) << 5;
    QTest::newRow("a move held to the last frame ends where it was made") << StoreEdit([](FrameStore &s) {
        for (int n = 250; n <= 255; ++n)
            s.Frames(n).PutBLK_x(3, 777);
    }) << 250;
    QTest::newRow("frames 3 to 255 alike: the play is frames 1 to 3") << StoreEdit([](FrameStore &s) {
        s.Frames(2).PutRED_x(1, 1000);
        for (int n = 3; n <= 255; ++n) {
            s.Frames(n).PutRED_x(1, 2000);
            s.Frames(n).PutRED_y(1, 3000);
        }
    }) << 3;
    // Frame 6 repeats the positions of frame 5 and counts by its comment alone; frame 7 has only
    // its placeholder again.
    QTest::newRow("a held frame with the coach's comment stays in the play") << StoreEdit([](FrameStore &s) {
        for (int n = 3; n <= 255; ++n)
            s.Frames(n).PutRED_x(1, 2000);
        s.Frames(6).PutComment(QStringLiteral("ここで止まる"));
    }) << 6;
    QTest::newRow("trailing frames with empty comments that repeat the last end nothing") << StoreEdit([](FrameStore &s) {
        s.Frames(4).PutRED_x(1, 2000);
        // Emptied from frame 1 on, so that frame 5's comment equals frame 4's and only the move in
        // frame 4 is left to count.
        for (int n = 1; n <= 255; ++n)
            s.Frames(n).PutComment(QString());
        for (int n = 5; n <= 255; ++n)
            s.Frames(n).PutRED_x(1, 2000);
    }) << 4;
    QTest::newRow("a frame copied on with its comment ends nothing") << StoreEdit([](FrameStore &s) {
        s.Frames(3).PutRED_x(1, 2000);
        s.Frames(3).PutComment(QStringLiteral("シュート"));
        for (int n = 4; n <= 6; ++n) {
            // CopyFromPrevious works on CurrentFrame, so this is set first; going upwards carries
            // frame 3 on to 4, 5 and 6.
            s.CurrentFrame = static_cast<std::int16_t>(n);
            s.CopyFromPrevious();
        }
    }) << 3;
    QTest::newRow("a held frame whose comment goes on stays in the play") << StoreEdit([](FrameStore &s) {
        s.Frames(3).PutRED_x(1, 2000);
        s.Frames(3).PutComment(QStringLiteral("パス"));
        s.Frames(4).PutRED_x(1, 2000);
        s.Frames(4).PutComment(QStringLiteral("シュート"));
    }) << 4;
    QTest::newRow("a frame turned back is a change") << StoreEdit([](FrameStore &s) {
        for (int n = 3; n <= 255; ++n)
            s.Frames(n).PutRED_x(1, 2000);
        // Only frame 8 is turned. Frame 9 faces the old way again but still has red 1 at 2000, so
        // it matches neither frame 8 nor the line-up and is the last change.
        s.Frames(8).RotateNextRED(1);
    }) << 9;
    QTest::newRow("a frame put back to the line-up ends nothing") << StoreEdit([](FrameStore &s) {
        s.Frames(5).PutBLK_x(3, 777);
        s.Frames(6).PutBLK_x(3, 777);
        s.CurrentFrame = 6;
        s.ClearFrame();   // also copies the line-up's comment, "COMMENTS 0"
    }) << 5;
}

void TestPlayLength::playLength_isTheLastFrameThatSaysSomething()
{
    QFETCH(StoreEdit, edit);
    QFETCH(int, length);
    FrameStore store;
    store.CreateFrames();
    edit(store);
    QCOMPARE(reading::PlayLength(store), length);
}

QTEST_APPLESS_MAIN(TestPlayLength)
#include "test_playlength.moc"
