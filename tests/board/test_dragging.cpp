/*
 * Tests how dragging a marker and clicking a player's number change the frame store. Mouse events
 * go to the window at a marker's position, and each test then reads the result twice: from the
 * frame, in twips, and from the marker or its label on the board. Expected places follow from the
 * pointer's offset in pixels times 15, held within the limits. Every test starts from a new
 * BoardFixture with the start-up line-up in its frames, so the literal coordinates are those of
 * that line-up.
 */
#include "BoardFixture.h"
#include "resources/Images.h"

// Drags and turns through real mouse events sent to the window, so that
// hit-testing and the mouse grab decide which marker gets them.
class TestDragging : public QObject {
    Q_OBJECT
private slots:
    void drag_movesByThePointersOffsetAndStoresIt();
    void drag_isHeldWithinTheLimits_data();
    void drag_isHeldWithinTheLimits();
    void drag_keepsTheGrabPointAfterALimit();
    void drag_anyButtonStartsIt_data();
    void drag_anyButtonStartsIt();
    void secondButton_recordsTheOriginAgain();
    void pressAndRelease_storesNothing();
    void movesWithoutAButton_changeNothing();
    void ball_movesAloneAndHasNoLabel();
    void fileOutsideTheLimits_jumpsInAtTheFirstStep();
    void drag_writesIntoTheFrameCurrentAtEachStep();
    void drag_isKeptInTheFrameAfterLeavingIt();
    void clickingANumber_turnsThePlayer();
    void twelveClicks_returnToTheFirstFacing();
};

static void drag(BoardFixture &b, QWidget *marker, QPoint grab, const QList<QPoint> &to,
                 Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {})
{
    // The points in `to` are window positions, like the result of b.at, not offsets from the
    // press. With an empty list there is no move at all and the release happens where the press
    // was.
    QTest::mousePress(b.window(), button, keys, b.at(marker, grab));
    for (const QPoint p : to)
        QTest::mouseMove(b.window(), p);
    QTest::mouseRelease(b.window(), button, keys, to.isEmpty() ? b.at(marker, grab) : to.last());
}

void TestDragging::drag_movesByThePointersOffsetAndStoresIt()
{
    BoardFixture b;
    MarkerBox *red3 = b.red(3);
    const QPoint start = b.at(red3, QPoint(12, 12));
    // The second point counts from the start and is not added to the first: (-60, 20) pixels give
    // -900 and +300 twips.
    drag(b, red3, QPoint(12, 12), {start + QPoint(-10, 5), start + QPoint(-60, 20)});
    QCOMPARE(b.current().GetRED_x(3), 5760.0f - 900);
    QCOMPARE(b.current().GetRED_y(3), 2280.0f + 300);
    QCOMPARE(red3->Left(), 4860.0f);
    QCOMPARE(red3->Top(), 2580.0f);
    QCOMPARE(b.redNumber(3)->Left(), 4860.0f + 340);
    QCOMPARE(b.redNumber(3)->Top(), 2580.0f + 280);
    // The label's offset of 340 and 280 twips is 22.67 and 18.67 pixels. Here 5200 / 15 rounds to
    // 347 while the marker is at 4860 / 15 = 324, hence 23 pixels across, and 191 - 172 = 19 down.
    QCOMPARE(b.redNumber(3)->pos(), red3->pos() + QPoint(23, 19));
    // Nobody else moved.
    QCOMPARE(b.current().GetRED_x(2), 5760.0f);
    QCOMPARE(b.current().GetBLK_y(3), 7560.0f);
    QCOMPARE(b.store.Frames(2).GetRED_x(3), 5760.0f);
}

void TestDragging::drag_isHeldWithinTheLimits_data()
{
    QTest::addColumn<QPoint>("pointer");   // where the grab point goes, in client pixels
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("top");
    // Grabbed at (12, 12) of the marker: left = (pointer.x - 12) * 15.
    QTest::newRow("beyond the left edge gives 1") << QPoint(-40, 300) << 1.0f << 4320.0f;
    // A place below 0 becomes 1, not 0, while 0 itself is left alone. Pointer x 12 gives (12 - 12)
    // * 15 = 0 and stays; pointer x 11 gives -15 and is set to 1.
    QTest::newRow("exactly 0 stays 0") << QPoint(12, 300) << 0.0f << 4320.0f;
    QTest::newRow("one pixel short of 0 gives 1") << QPoint(11, 300) << 1.0f << 4320.0f;
    QTest::newRow("beyond the top edge gives 1") << QPoint(200, -30) << 2820.0f << 1.0f;
    QTest::newRow("top exactly 0") << QPoint(200, 12) << 2820.0f << 0.0f;
    // (700 - 12) * 15 = 10320 is cut to 6000. The next row reaches the limit exactly, (412 - 12) *
    // 15 = 6000, and must give the same result.
    QTest::newRow("right limit 6000") << QPoint(700, 300) << 6000.0f << 4320.0f;
    QTest::newRow("exactly 6000") << QPoint(412, 300) << 6000.0f << 4320.0f;
    QTest::newRow("bottom limit 10000") << QPoint(200, 900) << 2820.0f << 10000.0f;
    QTest::newRow("both limits at once") << QPoint(-500, -500) << 1.0f << 1.0f;
}

void TestDragging::drag_isHeldWithinTheLimits()
{
    QFETCH(QPoint, pointer);
    QFETCH(float, left);
    QFETCH(float, top);
    BoardFixture b;
    drag(b, b.black(1), QPoint(12, 12), {b.client(pointer)});
    QCOMPARE(b.current().GetBLK_x(1), left);
    QCOMPARE(b.current().GetBLK_y(1), top);
    QCOMPARE(b.black(1)->Left(), left);
    // The label follows the place after limiting, so at the left edge it stands at 341 and not at
    // an offset from the pointer.
    QCOMPARE(b.blackNumber(1)->Left(), left + 340);
    QCOMPARE(b.blackNumber(1)->Top(), top + 280);
}

void TestDragging::drag_keepsTheGrabPointAfterALimit()
{
    BoardFixture b;
    MarkerBox *red1 = b.red(1);
    // The first point is beyond the left limit only, the second beyond the left and the top, and
    // the third is inside again. If the part of the movement cut off by a limit were lost, the
    // marker would end up away from the pointer.
    drag(b, red1, QPoint(5, 7), {b.client({-200, 100}), b.client({-50, -80}), b.client({300, 200})});
    // Held at 1, the marker is drawn at pixel 0, so the pointer's place in
    // twips comes back one twip off: the grab point is under it to the pixel.
    QCOMPARE(b.at(red1, QPoint(5, 7)), b.client({300, 200}));
    // The ideal place is (300 - 5) * 15 = 4425 and (200 - 7) * 15 = 2895; one twip either way is
    // accepted.
    QVERIFY(qAbs(b.current().GetRED_x(1) - (300 - 5) * 15) <= 1);
    QVERIFY(qAbs(b.current().GetRED_y(1) - (200 - 7) * 15) <= 1);
}

void TestDragging::drag_anyButtonStartsIt_data()
{
    // Button and modifiers travel as plain int columns and are cast back to their Qt types in the
    // test.
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("keys");
    QTest::newRow("left") << int(Qt::LeftButton) << 0;
    QTest::newRow("right") << int(Qt::RightButton) << 0;
    QTest::newRow("middle") << int(Qt::MiddleButton) << 0;
    QTest::newRow("left with shift") << int(Qt::LeftButton) << int(Qt::ShiftModifier);
    QTest::newRow("right with ctrl") << int(Qt::RightButton) << int(Qt::ControlModifier);
    QTest::newRow("left with alt") << int(Qt::LeftButton) << int(Qt::AltModifier);
}

void TestDragging::drag_anyButtonStartsIt()
{
    QFETCH(int, button);
    QFETCH(int, keys);
    BoardFixture b;
    const QPoint start = b.at(b.red(2), QPoint(12, 12));
    drag(b, b.red(2), QPoint(12, 12), {start + QPoint(-100, 30)}, Qt::MouseButton(button),
         Qt::KeyboardModifiers(keys));
    QCOMPARE(b.current().GetRED_x(2), 5760.0f - 1500);
    QCOMPARE(b.current().GetRED_y(2), 1680.0f + 450);
}

void TestDragging::secondButton_recordsTheOriginAgain()
{
    BoardFixture b;
    MarkerBox *red4 = b.red(4);
    // Held at the left limit, the pointer goes 50 pixels beyond the marker.
    QTest::mousePress(b.window(), Qt::LeftButton, {}, b.at(red4, QPoint(12, 12)));
    QTest::mouseMove(b.window(), b.client({-50, 200}));
    QCOMPARE(b.current().GetRED_x(4), 1.0f);
    // A second button there grabs the marker 50 pixels to its left.
    QTest::mousePress(b.window(), Qt::RightButton, {}, b.client({-50, 200}));
    QTest::mouseMove(b.window(), b.client({100, 200}));
    // The pointer went from -50 to 100, which is 150 pixels or 2250 twips, starting from a marker
    // at 1. With the origin of the first press kept, the 50 pixels lost at the limit would not be
    // counted.
    QCOMPARE(b.current().GetRED_x(4), 1.0f + 100 * 15 + 50 * 15);
    // Releasing either button ends the drag; the other one is still held.
    QTest::mouseRelease(b.window(), Qt::RightButton, {}, b.client({100, 200}));
    QTest::mouseMove(b.window(), b.client({200, 200}));
    QCOMPARE(b.current().GetRED_x(4), 1.0f + 100 * 15 + 50 * 15);
    // Lets go of the button still held, so that the test ends with no button down.
    QTest::mouseRelease(b.window(), Qt::LeftButton, {}, b.client({200, 200}));
}

void TestDragging::pressAndRelease_storesNothing()
{
    BoardFixture b;
    // A place that is not whole pixels: a drag would round it.
    b.current().PutRED_x(5, 5761.5f);
    // Writing to the frame does not move the marker by itself; the refresh puts it at the new
    // place before it is pressed.
    b.form.RefreshFrameView();
    // The empty list makes this a press and a release without a move. 5761.5 is no multiple of 15,
    // so a value recomputed from pixels would differ from it.
    drag(b, b.red(5), QPoint(3, 3), {});
    QCOMPARE(b.current().GetRED_x(5), 5761.5f);
    QCOMPARE(b.red(5)->Left(), 5761.5f);
}

void TestDragging::movesWithoutAButton_changeNothing()
{
    BoardFixture b;
    const QPoint over = b.at(b.red(1), QPoint(12, 12));
    // Eight moves that start over the marker and lead away from it, with no press before them.
    for (int dx = 0; dx < 40; dx += 5)
        QTest::mouseMove(b.window(), over + QPoint(-dx, dx));
    QCOMPARE(b.current().GetRED_x(1), 5760.0f);
    QCOMPARE(b.red(1)->Left(), 5760.0f);
}

void TestDragging::ball_movesAloneAndHasNoLabel()
{
    BoardFixture b;
    // The places of all ten labels are taken before the drag and compared with those after it, as
    // the ball has no label that could follow it.
    QList<QPointF> labels;
    for (int i = 1; i <= 5; ++i)
        labels << QPointF(b.redNumber(i)->Left(), b.redNumber(i)->Top())
               << QPointF(b.blackNumber(i)->Left(), b.blackNumber(i)->Top());
    const QPoint start = b.at(b.ball(), QPoint(10, 10));
    drag(b, b.ball(), QPoint(10, 10), {start + QPoint(-200, -100)});
    QCOMPARE(b.current().GetBall_x(), 5880.0f - 3000);
    QCOMPARE(b.current().GetBall_y(), 4920.0f - 1500);
    QList<QPointF> after;
    for (int i = 1; i <= 5; ++i)
        after << QPointF(b.redNumber(i)->Left(), b.redNumber(i)->Top())
              << QPointF(b.blackNumber(i)->Left(), b.blackNumber(i)->Top());
    QCOMPARE(after, labels);
    QCOMPARE(b.current().GetRED_x(1), 5760.0f);
}

void TestDragging::fileOutsideTheLimits_jumpsInAtTheFirstStep()
{
    BoardFixture b;
    b.current().PutRED_x(2, -30);      // partly beyond the left edge
    b.current().PutRED_y(2, 10200.5f); // partly below the bottom limit
    b.form.RefreshFrameView();
    // A refresh shows the place as the frame holds it; the limits are applied by dragging only.
    QCOMPARE(b.red(2)->Left(), -30.0f);
    // This point is on the visible part of the marker. The marker is at pixel (-2, 680), so the
    // press lands at (6, 684), inside the board of 825 by 690.
    const QPoint grab(8, 4);
    const QPoint start = b.at(b.red(2), grab);
    // One pixel to the right gives (-2 + 1) * 15 = -15, which is still below 0 and becomes 1. The
    // pointer did not move vertically, yet the top is limited in the same step, from about 10200
    // to 10000.
    drag(b, b.red(2), grab, {start + QPoint(1, 0)});
    QCOMPARE(b.current().GetRED_x(2), 1.0f);
    QCOMPARE(b.current().GetRED_y(2), 10000.0f);
}

void TestDragging::drag_writesIntoTheFrameCurrentAtEachStep()
{
    BoardFixture b;
    MarkerBox *black2 = b.black(2);
    const QPoint start = b.at(black2, QPoint(12, 12));
    QTest::mousePress(b.window(), Qt::LeftButton, {}, start);
    QTest::mouseMove(b.window(), start + QPoint(-30, 0));
    QCOMPARE(b.store.Frames(1).GetBLK_x(2), 5760.0f - 450);
    // The current frame changes in the middle of the drag, by the keyboard.
    b.scrollBar()->setFocus();
    QTest::keyClick(b.window(), Qt::Key_Right);
    QCOMPARE(b.store.CurrentFrame, 2);
    QCOMPARE(black2->Left(), 5760.0f);   // frame 2's place is shown
    QTest::mouseMove(b.window(), start + QPoint(-40, 0));
    QTest::mouseRelease(b.window(), Qt::LeftButton, {}, start + QPoint(-40, 0));
    // Frame 1 keeps the place from the first step, 5760 - 450 = 5310. The later step may write
    // only into frame 2.
    QCOMPARE(b.store.Frames(1).GetBLK_x(2), 5760.0f - 450);
    // The marker jumped back to 5760 under the held button, so no exact place is expected here,
    // only that the frame and the marker agree and that the step had an effect.
    QCOMPARE(b.store.Frames(2).GetBLK_x(2), float(black2->Left()));
    QVERIFY(b.store.Frames(2).GetBLK_x(2) != 5760.0f);
}

void TestDragging::drag_isKeptInTheFrameAfterLeavingIt()
{
    BoardFixture b;
    const QPoint start = b.at(b.black(5), QPoint(12, 12));
    drag(b, b.black(5), QPoint(12, 12), {start + QPoint(-100, -50)});
    // Leaving the frame redraws the marker from frame 2, so the place seen on return can only come
    // from what the drag stored in frame 1.
    b.scrollBar()->setValue(2);
    QCOMPARE(b.black(5)->Left(), 5760.0f);
    b.scrollBar()->setValue(1);
    QCOMPARE(b.black(5)->Left(), 5760.0f - 1500);
    QCOMPARE(b.black(5)->Top(), 8760.0f - 750);
}

void TestDragging::clickingANumber_turnsThePlayer()
{
    BoardFixture b;
    NumberLabel *number = b.redNumber(3);
    const QPointF labelPlace(number->Left(), number->Top());
    QTest::mouseClick(b.window(), Qt::LeftButton, {}, b.at(number, QPoint(4, 6)));
    // Red players start with facing 6, so one click gives 7. Frame 2 and player 2 must still have
    // 6.
    QCOMPARE(b.current().GetRED_rot(3), 7);
    QCOMPARE(imageOf(b.red(3)), RedFacingImage(7).toImage().convertToFormat(QImage::Format_RGB32));
    QCOMPARE(QPointF(number->Left(), number->Top()), labelPlace);
    QCOMPARE(b.red(3)->Left(), 5760.0f);
    QCOMPARE(b.store.Frames(2).GetRED_rot(3), 6);
    QCOMPARE(b.current().GetRED_rot(2), 6);
}

void TestDragging::twelveClicks_returnToTheFirstFacing()
{
    BoardFixture b;
    NumberLabel *number = b.blackNumber(4);
    QList<int> facings;
    for (int i = 0; i < 12; ++i) {
        QTest::mouseClick(b.window(), Qt::LeftButton, {}, b.at(number, QPoint(4, 6)));
        // Runs the event loop between clicks for a tenth of the double-click interval. Each of the
        // twelve clicks has to count as one turn, even in quick succession.
        QTest::qWait(QApplication::doubleClickInterval() / 10);
        facings << b.current().GetBLK_rot(4);
    }
    // Black players start with facing 0. The twelfth click goes from 11 back to 0, so no value of
    // 12 is stored.
    QCOMPARE(facings, QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}));
    QCOMPARE(imageOf(b.black(4)), BlackFacingImage(0).toImage().convertToFormat(QImage::Format_RGB32));
}

QTEST_MAIN(TestDragging)
#include "test_dragging.moc"
