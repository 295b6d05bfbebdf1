/*
 * Drives the board window with mouse, key and wheel events and checks the stored frame, the
 * widgets and the undo history against each other. Each test builds its own BoardFixture, so
 * nothing carries over between them. Drags are given in pixels and frame values in units, 15 to
 * the pixel. Setup is written straight into the frame, then shown with RefreshFrameView, and only
 * then are events aimed at the widgets. Marker numbers 0 to 4 are red 1 to 5, 5 to 9 are black 1
 * to 5, and the ball is bit 10 of a selection.
 */
#include "BoardFixture.h"
#include "reading/Notation.h"
#include "reading/PlayReading.h"

#include <QAction>
#include <QRubberBand>
#include <QWheelEvent>

// What the board adds to the specified drag and turn, through real events
// sent to the window: the ball with its holder, a rubber band and a group
// drag, Ctrl+click, the wheel, the ball under a label, the arrow keys.
class TestGroupMoves : public QObject {
    Q_OBJECT
private slots:
    void holderOff_dragMovesThePlayerAlone();
    void holderOn_theBallFollows_asOneStep();
    void holderOn_aDribbleDrawnWithTheKeys_readsAsADribble();
    void holderOn_ballDroppedOntoAPlayer_isHis_besideTheDisc();
    void rubberBand_choosesTheMarkersInside_andAGroupDragIsOneStep();
    void groupDrag_stopsAsAWholeAtAnEdge_data();
    void groupDrag_stopsAsAWholeAtAnEdge();
    void ctrlClick_addsAndRemoves_escAndEmptyClickLetGo();
    void presenting_dropsABandUnderWay();
    void wheel_turnsEitherWay_data();
    void wheel_turnsEitherWay();
    void ballUnderALabel_isDragged_andAClickStillTurns();
    void arrows_nudgeTheChosen_oneStepARun();
    void arrows_stopTheChosenAsAWholeAtAnEdge();
};

namespace {

// Presses at (12, 12) in the marker, moves halfway, then the full way, and releases there. The
// frame changes by 15 times the pixels, so {-100, 60} becomes -1500 and +900 units unless an edge
// stops it. For a player 12 pixels are 180 units, half his disc, so he is held by the centre.
void drag(BoardFixture &b, QWidget *marker, QPoint by, Qt::KeyboardModifiers keys = {})
{
    const QPoint start = b.at(marker, QPoint(12, 12));
    QTest::mousePress(b.window(), Qt::LeftButton, keys, start);
    QTest::mouseMove(b.window(), start + by / 2);
    QTest::mouseMove(b.window(), start + by);
    QTest::mouseRelease(b.window(), Qt::LeftButton, keys, start + by);
}

void holder(BoardFixture &b, bool on)
{
    b.action("BallWithHolder")->setChecked(on);
}

// The ball touching red 1's disc on its left: red 1 has it.
void ballToRed1(BoardFixture &b)
{
    // The centres end 330 apart on one level: 180 for the disc's radius and 150 for the ball's.
    // The left is 5760 + 180 - 330 - 150 = 5460 and the top 1080 + 180 - 150 = 1110, which holds
    // only while red 1 stands at his starting place.
    b.current().PutBall_x(5760 + 180 - 330 - 150);
    b.current().PutBall_y(1080 + 180 - 150);
    b.form.RefreshFrameView();
}

// Hands one wheel event straight to the target and returns once it is handled, since sendEvent is
// synchronous. The delta is an angle, 120 for one notch of a common mouse; the pixel delta stays
// empty.
void wheel(QWidget *target, int delta)
{
    const QPointF at(4, 4);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

} // namespace

void TestGroupMoves::holderOff_dragMovesThePlayerAlone()
{
    BoardFixture b;
    holder(b, false);
    ballToRed1(b);
    const float ballX = b.current().GetBall_x();
    drag(b, b.red(1), {-100, 60});
    QCOMPARE(b.current().GetRED_x(1), 5760.0f - 1500);
    QCOMPARE(b.current().GetBall_x(), ballX);
    QCOMPARE(b.ball()->Left(), ballX);
}

void TestGroupMoves::holderOn_theBallFollows_asOneStep()
{
    BoardFixture b;
    holder(b, true);
    ballToRed1(b);
    // A copy, so it keeps the values from before the drag and one undo can be checked against the
    // whole frame, player and ball alike.
    const ClassFrame before = b.current();
    drag(b, b.red(1), {-100, 60});
    QCOMPARE(b.current().GetRED_x(1), 5760.0f - 1500);
    QCOMPARE(b.current().GetRED_y(1), 1080.0f + 900);
    QCOMPARE(b.current().GetBall_x(), before.GetBall_x() - 1500);
    QCOMPARE(b.current().GetBall_y(), before.GetBall_y() + 900);
    QCOMPARE(b.ball()->Left(), b.current().GetBall_x());
    QCOMPARE(b.play.UndoHistory().count(), 1);
    b.play.Undo();
    QVERIFY(b.current() == before);
    QCOMPARE(b.ball()->Left(), before.GetBall_x());
    // A player without the ball leaves it where it is.
    drag(b, b.red(2), {-100, 0});
    QCOMPARE(b.current().GetBall_x(), before.GetBall_x());
}

void TestGroupMoves::holderOn_aDribbleDrawnWithTheKeys_readsAsADribble()
{
    BoardFixture b;
    holder(b, true);
    ballToRed1(b);
    b.comments()->setFocus();
    // The comment box has the focus, yet the shortcut must still reach the board, and it leaves
    // frame 2 current. The drag is then made in frame 2, so between the two frames red 1 and the
    // ball move together, which has to read as a dribble by marker 0, red 1.
    QTest::keyClick(b.window(), Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(b.store.CurrentFrame, 2);
    drag(b, b.red(1), {-80, 120});
    const reading::PlayReading reading(b.store, 1, 2);
    QCOMPARE(reading.PossessionOf(2).holder, std::optional<int>(0));
    bool dribble = false;
    for (const reading::Mark &mark : reading.MarksFrom(1))
        dribble = dribble || (mark.marker == 0 && mark.symbol == reading::Symbol::Dribble);
    QVERIFY(dribble);
}

void TestGroupMoves::holderOn_ballDroppedOntoAPlayer_isHis_besideTheDisc()
{
    BoardFixture b;
    holder(b, true);
    // The ball's centre dropped onto black 3's centre.
    const QPoint start = b.at(b.ball(), QPoint(12, 12));
    // Both points use the offset (12, 12), so the extra (1, 1) leaves the ball's corner one pixel
    // right of and below black 3's.
    const QPoint onto = b.at(b.black(3), QPoint(12, 12)) + QPoint(1, 1);
    QTest::mousePress(b.window(), Qt::LeftButton, {}, start);
    QTest::mouseMove(b.window(), onto);
    QTest::mouseRelease(b.window(), Qt::LeftButton, {}, onto);
    const QPointF ball = reading::CentreOf(b.current(), reading::BallMarker);
    const QPointF disc = reading::CentreOf(b.current(), 7);
    const double apart = std::hypot(ball.x() - disc.x(), ball.y() - disc.y());
    // Centres of a touching ball and disc are 330 apart; 325 leaves 5 units, a third of a pixel,
    // for rounding. Left where it was dropped, the ball's centre would be only about 21 units from
    // black 3's, so the board must have moved it out.
    QVERIFY2(apart >= 325 && apart <= reading::BallReach, qPrintable(QString::number(apart)));
    QCOMPARE(reading::PlayReading(b.store, 1, 1).PossessionOf(1).holder, std::optional<int>(7));
    QCOMPARE(b.ball()->Left(), b.current().GetBall_x());
    QCOMPARE(b.play.UndoHistory().count(), 1);
    // Off, the ball stays where it is dropped.
    holder(b, false);
    // The undo puts the ball back under the old start point, so the same press picks it up again.
    b.play.Undo();
    QTest::mousePress(b.window(), Qt::LeftButton, {}, start);
    QTest::mouseMove(b.window(), onto);
    QTest::mouseRelease(b.window(), Qt::LeftButton, {}, onto);
    QCOMPARE(b.ball()->pos(), b.black(3)->pos() + QPoint(1, 1));
}

void TestGroupMoves::rubberBand_choosesTheMarkersInside_andAGroupDragIsOneStep()
{
    BoardFixture b;
    // Round the five red players in the bench column, from the empty court.
    QTest::mousePress(b.window(), Qt::LeftButton, {}, b.client({300, 50}));
    QTest::mouseMove(b.window(), b.client({360, 150}));
    QTest::mouseMove(b.window(), b.client({420, 260}));
    QTest::mouseRelease(b.window(), Qt::LeftButton, {}, b.client({420, 260}));
    QCOMPARE(b.form.Selected(), FormMAIN::Selection(0b11111));
    // Shown: a ring round each chosen marker, none round the others.
    const QImage shot = b.form.centralWidget()->grab().toImage();
    const QColor ring = b.form.centralWidget()->palette().color(QPalette::Highlight);
    // Three pixels above the marker's top is outside the marker and on its ring. Widget
    // coordinates are used as image pixels, which holds at a device pixel ratio of 1.
    QCOMPARE(QColor(shot.pixel(b.red(2)->geometry().center().x(), b.red(2)->geometry().top() - 3)), ring);
    QVERIFY(QColor(shot.pixel(b.black(2)->geometry().center().x(), b.black(2)->geometry().top() - 3)) != ring);

    const ClassFrame before = b.current();
    // Dragging one chosen marker moves all the chosen: -200 pixels are -3000 units and 40 are
    // +600. The number labels must follow, 340 units right of their player's left.
    drag(b, b.red(3), {-200, 40});
    for (int i = 1; i <= 5; ++i) {
        QCOMPARE(b.current().GetRED_x(i), 5760.0f - 3000);
        QCOMPARE(b.current().GetRED_y(i), before.GetRED_y(i) + 600);
        QCOMPARE(b.red(i)->Left(), 5760.0f - 3000);
        QCOMPARE(b.redNumber(i)->Left(), 5760.0f - 3000 + 340);
    }
    QCOMPARE(b.current().GetBLK_x(1), 5760.0f);
    // The group stops as a whole where red 1 meets the top.
    drag(b, b.red(5), {0, -200});
    // Red 5 is pulled up 3000 units, but red 1, at 1680 after the first drag, reaches 1 after
    // 1679. All five therefore move 1679 and keep their spacing.
    QCOMPARE(b.current().GetRED_y(1), 1.0f);
    QCOMPARE(b.current().GetRED_y(5) - b.current().GetRED_y(1), before.GetRED_y(5) - before.GetRED_y(1));
    QCOMPARE(b.play.UndoHistory().count(), 2);
    b.play.Undo();
    b.play.Undo();
    QVERIFY(b.current() == before);
    // A marker not chosen is dragged alone.
    drag(b, b.black(1), {-50, 0});
    QCOMPARE(b.current().GetRED_x(1), 5760.0f);
}

namespace {

// A marker's left and top in the frame.
QPointF spot(const ClassFrame &f, int marker)
{
    // The ball is tested first, because any other number from 5 up falls into the black branch.
    // Marker 7 is black 3, as 7 - 4.
    if (marker == reading::BallMarker)
        return {f.GetBall_x(), f.GetBall_y()};
    return marker < 5 ? QPointF(f.GetRED_x(marker + 1), f.GetRED_y(marker + 1))
                      : QPointF(f.GetBLK_x(marker - 4), f.GetBLK_y(marker - 4));
}

} // namespace

void TestGroupMoves::groupDrag_stopsAsAWholeAtAnEdge_data()
{
    // Red 3 dragged with black 3 chosen beside it, or red 1 with his ball
    // (on its left): where each ends, its left and top.
    QTest::addColumn<bool>("withBall");
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<QPointF>("dragged");
    QTest::addColumn<QPointF>("other");
    // Red 3 starts at top 2280 and black 3 at 7560. The pull asks for 4500 units, but black 3 has
    // 2440 left to 10000, so red 3 ends at 2280 + 2440 = 4720.
    QTest::newRow("down: black 3 meets the bottom") << false << QPoint(0, 300) << QPointF(5760, 4720) << QPointF(5760, 10000);
    // Each axis is limited by itself: 40 pixels ask for 600 to the right, where 240 are left up to
    // 6000, and the way down is again 2440.
    QTest::newRow("into the corner") << false << QPoint(40, 300) << QPointF(6000, 4720) << QPointF(6000, 10000);
    QTest::newRow("up: red 3 meets the top, at 1 as alone") << false << QPoint(0, -300) << QPointF(5760, 1) << QPointF(5760, 5281);
    // The ball starts at left 5460 and meets the edge at 1 after 5459 units. Red 1 stops with it
    // at 5760 - 5459 = 301, though the drag asks for 6300.
    QTest::newRow("the holder stops where his ball meets the edge") << true << QPoint(-420, 0) << QPointF(301, 1080) << QPointF(1, 1110);
}

// The group keeps its shape against an edge, as one step.
void TestGroupMoves::groupDrag_stopsAsAWholeAtAnEdge()
{
    QFETCH(bool, withBall);
    QFETCH(QPoint, by);
    QFETCH(QPointF, dragged);
    QFETCH(QPointF, other);
    BoardFixture b;
    holder(b, withBall);
    // Marker numbers for spot(): red 3 with black 3, both chosen by Ctrl+click, or red 1 with the
    // ball, where nothing is chosen and only his holding the ball ties them together.
    int lead = 2;
    int carried = 7;
    if (withBall) {
        ballToRed1(b);
        lead = 0;
        carried = reading::BallMarker;
    } else {
        QTest::mouseClick(b.window(), Qt::LeftButton, Qt::ControlModifier, b.at(b.red(3), QPoint(12, 12)));
        QTest::mouseClick(b.window(), Qt::LeftButton, Qt::ControlModifier, b.at(b.black(3), QPoint(12, 12)));
    }
    const ClassFrame before = b.current();
    drag(b, withBall ? b.red(1) : b.red(3), by);
    QCOMPARE(spot(b.current(), lead), dragged);
    QCOMPARE(spot(b.current(), carried), other);
    QCOMPARE(spot(b.current(), lead) - spot(b.current(), carried), spot(before, lead) - spot(before, carried));
    QCOMPARE(b.play.UndoHistory().count(), 1);
}

void TestGroupMoves::ctrlClick_addsAndRemoves_escAndEmptyClickLetGo()
{
    BoardFixture b;
    const auto ctrlClick = [&](QWidget *marker) {
        QTest::mouseClick(b.window(), Qt::LeftButton, Qt::ControlModifier, b.at(marker, QPoint(12, 12)));
    };
    ctrlClick(b.red(1));
    ctrlClick(b.black(2));
    ctrlClick(b.ball());
    // Bit 0 is red 1, bit 6 black 2 and bit 10 the ball.
    QCOMPARE(b.form.Selected(), FormMAIN::Selection((1 << 0) | (1 << 6) | (1 << 10)));
    ctrlClick(b.black(2));
    QCOMPARE(b.form.Selected(), FormMAIN::Selection((1 << 0) | (1 << 10)));
    // A click adds nothing to the play.
    QCOMPARE(b.play.UndoHistory().count(), 0);
    QTest::keyClick(b.window(), Qt::Key_Escape);
    QVERIFY(b.form.Selected().none());
    ctrlClick(b.red(4));
    QTest::mouseClick(b.window(), Qt::LeftButton, {}, b.client({150, 400}));
    QVERIFY(b.form.Selected().none());
    // A click on a chosen player's number still turns him.
    ctrlClick(b.red(4));
    QTest::mouseClick(b.window(), Qt::LeftButton, {}, b.at(b.redNumber(4), QPoint(4, 6)));
    QCOMPARE(b.current().GetRED_rot(4), 7);
}

// Presenting takes the pointer: the band goes and its release, elsewhere,
// chooses nothing.
void TestGroupMoves::presenting_dropsABandUnderWay()
{
    BoardFixture b;
    QTest::mousePress(b.window(), Qt::LeftButton, {}, b.client({300, 50}));
    QTest::mouseMove(b.window(), b.client({420, 260}));
    // The band is looked at again after presenting starts, so the board has to hide it, not delete
    // it at once. These corners are the ones that choose the five reds in the test above, so a
    // band still alive would show as a selection on release.
    auto *band = b.form.centralWidget()->findChild<QRubberBand *>();
    QVERIFY(band && band->isVisible());
    b.action("Present")->trigger();
    QVERIFY(!band->isVisible());
    QTest::mouseRelease(b.window(), Qt::LeftButton, {}, b.client({420, 260}));
    QVERIFY(b.form.Selected().none());
}

void TestGroupMoves::wheel_turnsEitherWay_data()
{
    QTest::addColumn<bool>("onTheNumber");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("rot");   // black 2 starts at 0
    QTest::newRow("forward on the marker turns clockwise") << false << 120 << 1;
    // A full turn has 12 positions, so one back from 0 is 11.
    QTest::newRow("back on the marker turns the other way") << false << -120 << 11;
    QTest::newRow("two steps at once") << false << 240 << 2;
    QTest::newRow("on the number") << true << -120 << 11;
    QTest::newRow("half a step does nothing yet") << false << 60 << 0;
}

void TestGroupMoves::wheel_turnsEitherWay()
{
    QFETCH(bool, onTheNumber);
    QFETCH(int, delta);
    QFETCH(int, rot);
    BoardFixture b;
    QWidget *target = onTheNumber ? static_cast<QWidget *>(b.blackNumber(2)) : b.black(2);
    wheel(target, delta);
    QCOMPARE(b.current().GetBLK_rot(2), rot);
    // Each notch is an undo step of its own: 240 makes two, while 11 is reached by one step back
    // and counts as one. That is why a rot of 2 is undone twice below.
    QCOMPARE(b.play.UndoHistory().count(), std::abs(rot == 11 ? 1 : rot));
    if (rot != 0) {
        b.play.Undo();
        if (rot == 2)
            b.play.Undo();
        QCOMPARE(b.current().GetBLK_rot(2), 0);
    }
}

// The labels lie above the ball; a press on one where the ball lies under
// it drags the ball once the pointer moves on, and a click turns the player.
void TestGroupMoves::ballUnderALabel_isDragged_andAClickStillTurns()
{
    BoardFixture b;
    holder(b, false);
    b.current().PutBall_x(6000);
    b.current().PutBall_y(1300);
    b.form.RefreshFrameView();
    const QPoint press = b.at(b.redNumber(1), QPoint(4, 6));
    // Guards the setup, as the ball must really lie under the pressed point. The press is in
    // window coordinates and geometry() in the parent's, hence the mapping.
    QVERIFY(b.ball()->geometry().contains(b.form.centralWidget()->mapFrom(&b.form, press)));
    QTest::mousePress(b.window(), Qt::LeftButton, {}, press);
    QTest::mouseMove(b.window(), press + QPoint(-10, 15));
    QTest::mouseMove(b.window(), press + QPoint(-30, 40));
    QTest::mouseRelease(b.window(), Qt::LeftButton, {}, press + QPoint(-30, 40));
    // The ball moves by the whole way from the press, (-30, 40) pixels, so the first short move is
    // not lost. Red 1 neither turns nor moves, though his label lies under the press.
    QCOMPARE(b.current().GetBall_x(), 6000.0f - 450);
    QCOMPARE(b.current().GetBall_y(), 1300.0f + 600);
    QCOMPARE(b.current().GetRED_rot(1), 6);
    QCOMPARE(b.current().GetRED_x(1), 5760.0f);
    // Back under the label: a click there turns red 1.
    b.play.Undo();
    QTest::mouseClick(b.window(), Qt::LeftButton, {}, press);
    QCOMPARE(b.current().GetRED_rot(1), 7);
    QCOMPARE(b.current().GetBall_x(), 6000.0f);
}

void TestGroupMoves::arrows_nudgeTheChosen_oneStepARun()
{
    BoardFixture b;
    QTest::mouseClick(b.window(), Qt::LeftButton, Qt::ControlModifier, b.at(b.red(2), QPoint(12, 12)));
    QTest::mouseClick(b.window(), Qt::LeftButton, Qt::ControlModifier, b.at(b.black(4), QPoint(12, 12)));
    // Ctrl+click has to leave the focus on the central widget, so that the arrows nudge the chosen
    // markers and do not change the frame.
    QCOMPARE(QApplication::focusWidget(), b.form.centralWidget());
    QTest::keyClick(b.window(), Qt::Key_Left);
    QTest::keyClick(b.window(), Qt::Key_Left);
    QTest::keyClick(b.window(), Qt::Key_Down, Qt::ShiftModifier);
    // A press moves 15 units, one pixel, and with Shift 150: two to the left make -30, one down
    // with Shift +150.
    QCOMPARE(b.current().GetRED_x(2), 5760.0f - 30);
    QCOMPARE(b.current().GetRED_y(2), 1680.0f + 150);
    QCOMPARE(b.current().GetBLK_x(4), 5760.0f - 30);
    QCOMPARE(b.black(4)->Left(), 5760.0f - 30);
    QCOMPARE(b.current().GetRED_x(1), 5760.0f);
    QCOMPARE(b.store.CurrentFrame, 1);
    QCOMPARE(b.play.UndoHistory().count(), 1);
    b.play.Undo();
    QCOMPARE(b.current().GetRED_x(2), 5760.0f);
    QCOMPARE(b.current().GetBLK_y(4), 8160.0f);
}

// Against the bottom and then the right edge the pair stops as a whole,
// and the whole run stays one step.
void TestGroupMoves::arrows_stopTheChosenAsAWholeAtAnEdge()
{
    BoardFixture b;
    holder(b, false);   // red 3 passes the ball on its way
    QTest::mouseClick(b.window(), Qt::LeftButton, Qt::ControlModifier, b.at(b.red(3), QPoint(12, 12)));
    QTest::mouseClick(b.window(), Qt::LeftButton, Qt::ControlModifier, b.at(b.black(3), QPoint(12, 12)));
    const ClassFrame before = b.current();
    // Twenty presses ask for 3000 units, but black 3 has 2440 left. Sixteen full ones make 2400,
    // and the next must be cut to 40 for the pair to reach the edge exactly. The later presses
    // move nothing and must add no step.
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(b.window(), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(b.current().GetRED_y(3), 2280.0f + 2440);
    QCOMPARE(b.current().GetBLK_y(3), 10000.0f);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(b.window(), Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(b.current().GetRED_x(3), 6000.0f);
    QCOMPARE(b.current().GetBLK_x(3), 6000.0f);
    QCOMPARE(b.red(3)->Top(), 4720.0f);
    QCOMPARE(b.play.UndoHistory().count(), 1);
    b.play.Undo();
    QVERIFY(b.current() == before);
}

// The class is defined in this .cpp, so the moc output is included after it; without that its
// meta-object would be undefined at link time.
QTEST_MAIN(TestGroupMoves)
#include "test_groupmoves.moc"
