/*
 * Presses, drags and types on the strip of frame tiles, then checks the frame order, the current
 * frame, the number of undo steps and the drawn pixels. Helpers turn a tile number into a point in
 * the strip, scrolling it into sight first, and then into a point in the window, which is where
 * the mouse events go. Tiles are numbered from 1 like the frames, and a "+" tile follows the last
 * one until the play has 255. Points depend on the scroll position, so they have to be worked out
 * after the last scroll. Each test that shows a board builds its own, so no play or undo history
 * carries over.
 */
#include "BoardFixture.h"
#include "board/FrameStrip.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>

// The strip of the play's frames below the comment box, and the 編集 menu's
// frame items, through real events sent to the window.
class TestFrameStrip : public QObject {
    Q_OBJECT
private slots:
    void strip_showsThePlaysFramesAndAPlus_data();
    void strip_showsThePlaysFramesAndAPlus();
    void click_goesToTheFrame_andMarksIt();
    void plus_continuesTheLastFrame();
    void drag_movesTheFrame_asOneStep();
    void dropGap_givesTheFramesNewPlace_data();
    void dropGap_givesTheFramesNewPlace();
    void drop_goesToTheGapNearestThePointer_shownByTheLine_data();
    void drop_goesToTheGapNearestThePointer_shownByTheLine();
    void drop_offTheStrip_changesNothing_data();
    void drop_offTheStrip_changesNothing();
    void contextMenu_offersTheFrameItems_forTheTileUnderIt();
    void pageKeys_stepFrames_inTheStripAndOnTheCourt();
    void strip_changesNothingOfTheWindowOutsideIt();
    void picture_followsADrag();
    void tiles_showTheViewThePlayNeeds_data();
    void tiles_showTheViewThePlayNeeds();
    void insertShortcut_inTheCommentBox_insertsAndShowsTheNewFrame();
    void insert_intoAFullPlay_saysWhy_andChangesNothing();
    void frameItems_takeNoKeyOfTheCommentBox();
};

namespace {

// Finds the strip by its object name on each call, so the tests need no pointer of their own.
FrameStrip *strip(const BoardFixture &b)
{
    return b.find<FrameStrip>(QStringLiteral("FrameStrip"));
}

// Tile `index` scrolled to the strip's left end, its right neighbour beside it.
void scrollTo(const BoardFixture &b, int index)
{
    const StripLayout &layout = strip(b)->Layout();
    // TileLeft is measured from the strip's visible left edge, so adding the scroll gives the
    // place in the whole row; the 2 leaves a small margin. A tile at 160 in the row gives a scroll
    // of 158 and ends up at 2. The scroll bar clamps the value, so near the end of the row a tile
    // may stop further right.
    b.find<QScrollBar>(QStringLiteral("FrameStripScroll"))->setValue(layout.TileLeft(index) + layout.scroll - 2);
}

// The middle of tile `index`'s picture, in the strip's pixels, scrolled
// into sight first as a user would (a half court's tiles are wide).
QPoint tile(const BoardFixture &b, int index)
{
    const StripLayout &layout = strip(b)->Layout();
    if (layout.TileLeft(index) < 0 || layout.TileLeft(index) + layout.tileWidth > strip(b)->width())
        scrollTo(b, index);
    // Read again after a possible scroll: layout is a reference, and the tile's left edge has
    // moved since the check above.
    return {layout.TileLeft(index) + layout.tileWidth / 2, 60};
}

// The strip gets its mouse input by way of the window, as in real use, so points in the strip are
// converted to window coordinates before they are sent.
QPoint inWindow(const BoardFixture &b, QPoint stripPoint)
{
    return b.at(strip(b), stripPoint);
}

// Frames 2..last differ from each other and from the line-up.
void makePlay(BoardFixture &b, int last)
{
    // Frame n gets x = 1000 + 10n, so frame 3 has 1030, and the comment "frame n", by which the
    // tests later recognise a moved frame. Frame 1 keeps its start-up comment. With last = 1 the
    // loop does nothing and the play stays fresh. Writing straight to the store leaves no undo
    // step, so the counts in the tests start from 0.
    for (int n = 2; n <= last; ++n) {
        b.store.Frames(n).PutRED_x(1, 1000.0f + 10 * n);
        b.store.Frames(n).PutComment(QStringLiteral("frame %1").arg(n));
    }
    b.form.MakeFrameCurrent(1);
}

QImage grabbed(QWidget *w)
{
    // One fixed format without transparency, so that whole images and single pixels can be
    // compared directly with each other and with opaque colours.
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether a line of the court crosses the picture's row y (within a pixel
// or two): most of its width drawn, inside the tile's border.
bool lineAcross(const QImage &picture, int y)
{
    // Row 0, the last row and the outermost columns are skipped, because the tile's border would
    // itself count as a line. In a picture 74 wide, 74 * 3 / 4 is 55 in whole numbers, so at least
    // 56 of the 72 inner pixels must be other than white.
    for (int row = std::max(1, y - 2); row <= std::min(picture.height() - 2, y + 2); ++row) {
        int drawn = 0;
        for (int x = 1; x < picture.width() - 1; ++x)
            drawn += picture.pixel(x, row) != qRgb(255, 255, 255);
        if (drawn > picture.width() * 3 / 4)
            return true;
    }
    return false;
}

} // namespace

void TestFrameStrip::strip_showsThePlaysFramesAndAPlus_data()
{
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("tiles");
    QTest::newRow("a fresh play: frame 1 and the plus") << 1 << 2;
    QTest::newRow("four frames") << 4 << 5;
    QTest::newRow("longer than the strip") << 30 << 31;
    // With 255 frames there is no room for another, so the count is 255 and not 256.
    QTest::newRow("a full play has no plus") << 255 << 255;
}

void TestFrameStrip::strip_showsThePlaysFramesAndAPlus()
{
    QFETCH(int, last);
    QFETCH(int, tiles);
    BoardFixture b;
    makePlay(b, last);
    QCOMPARE(strip(b)->Layout().Tiles(), tiles);
    // A play longer than the strip scrolls, and the current frame's tile is in sight.
    auto *scroll = b.find<QScrollBar>(QStringLiteral("FrameStripScroll"));
    // The scroll bar has to show exactly when the tiles, spaces included, are wider than the
    // strip.
    QCOMPARE(scroll->isVisible(), tiles * strip(b)->Layout().Pitch() > strip(b)->width());
    // Going to the last frame must scroll the strip by itself; its tile then has to lie wholly
    // inside, not just partly.
    b.form.MakeFrameCurrent(last);
    const int left = strip(b)->Layout().TileLeft(last);
    QVERIFY(left >= 0 && left + strip(b)->Layout().tileWidth <= strip(b)->width());
}

void TestFrameStrip::click_goesToTheFrame_andMarksIt()
{
    BoardFixture b;
    makePlay(b, 4);
    // Taken before the first picture because tile() may scroll, which would shift the area that is
    // compared.
    const QPoint third = tile(b, 3);
    const QImage notCurrent = grabbed(strip(b)).copy(QRect(strip(b)->Layout().TileLeft(3), 14, 74, 4));
    QTest::mouseClick(b.window(), Qt::LeftButton, {}, inWindow(b, third));
    QCOMPARE(b.store.CurrentFrame, 3);
    QCOMPARE(b.scrollBar()->value(), 3);
    QCOMPARE(b.frameNumber()->text(), QStringLiteral("3"));
    QCOMPARE(b.comments()->toPlainText(), QStringLiteral("frame 3"));
    // The current tile wears the highlight along its top.
    const QImage marked = grabbed(strip(b)).copy(QRect(strip(b)->Layout().TileLeft(3), 14, 74, 4));
    // The same small area is cut out before and after the click, with the tile's left edge read
    // anew each time. Pixel (37, 2) of it is the middle of the 74-pixel tile, at row 14 + 2 = 16
    // of the strip.
    QVERIFY(marked != notCurrent);
    const QColor highlight = strip(b)->palette().color(QPalette::Highlight);
    QCOMPARE(QColor(marked.pixel(37, 2)), highlight);
    QVERIFY(QColor(notCurrent.pixel(37, 2)) != highlight);
    // Going to another frame is not an edit, so there is nothing to undo.
    QCOMPARE(b.play.UndoHistory().count(), 0);
}

void TestFrameStrip::plus_continuesTheLastFrame()
{
    BoardFixture b;
    makePlay(b, 4);
    // With four frames, tile 5 is the "+".
    QTest::mouseClick(b.window(), Qt::LeftButton, {}, inWindow(b, tile(b, 5)));
    QCOMPARE(b.store.CurrentFrame, 5);
    QCOMPARE(b.store.Frames(5).GetRED_x(1), b.store.Frames(4).GetRED_x(1));
    QCOMPARE(b.store.Frames(5).GetComment(), QStringLiteral("frame 4"));
    // Shown in the strip though it only repeats frame 4 so far; the next "+" copies it.
    QCOMPARE(strip(b)->Layout().Tiles(), 6);
    QCOMPARE(b.play.UndoHistory().count(), 1);
    // Changes the new frame 5, so that the next "+" can be seen to copy frame 5 and not frame 4
    // again.
    b.current().PutBall_x(100);
    QTest::mouseClick(b.window(), Qt::LeftButton, {}, inWindow(b, tile(b, 6)));
    QCOMPARE(b.store.CurrentFrame, 6);
    QCOMPARE(b.store.Frames(6).GetBall_x(), 100.0f);
}

void TestFrameStrip::drag_movesTheFrame_asOneStep()
{
    BoardFixture b;
    makePlay(b, 4);
    // Frame 3 dropped between 1 and 2, in sight beside it.
    scrollTo(b, 2);
    const QPoint third = tile(b, 3);
    // The middle of the space to the left of tile 2, which is gap 1.
    const QPoint gap(strip(b)->Layout().TileLeft(2) - StripLayout::Gap / 2, 60);
    QTest::mousePress(b.window(), Qt::LeftButton, {}, inWindow(b, third));
    // The first short move turns the press into a drag; only then does the pointer go to the gap.
    QTest::mouseMove(b.window(), inWindow(b, third - QPoint(20, 0)));
    QTest::mouseMove(b.window(), inWindow(b, gap));
    QTest::mouseRelease(b.window(), Qt::LeftButton, {}, inWindow(b, gap));
    QCOMPARE(b.store.Frames(2).GetComment(), QStringLiteral("frame 3"));
    QCOMPARE(b.store.Frames(3).GetComment(), QStringLiteral("frame 2"));
    QCOMPARE(b.store.Frames(4).GetComment(), QStringLiteral("frame 4"));
    // The moved frame becomes the current one at its new place.
    QCOMPARE(b.store.CurrentFrame, 2);
    QCOMPARE(b.play.UndoHistory().count(), 1);
    // One undo has to put both frames back, so the move is a single step and not a removal and an
    // insertion.
    b.play.Undo();
    QCOMPARE(b.store.Frames(2).GetComment(), QStringLiteral("frame 2"));
    QCOMPARE(b.store.Frames(3).GetComment(), QStringLiteral("frame 3"));
}

void TestFrameStrip::dropGap_givesTheFramesNewPlace_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("gap");
    QTest::addColumn<int>("to");
    // Gap g lies after tile g, and gap 0 before the first. Taking the frame out first shifts later
    // ones down, so a gap left of the frame gives gap + 1 and any other gives the gap itself: 4
    // into gap 1 lands at 2, 1 into gap 3 lands at 3. Both gaps beside a frame therefore leave it
    // where it is.
    QTest::newRow("2 before 1") << 2 << 0 << 1;
    QTest::newRow("1 after 3") << 1 << 3 << 3;
    QTest::newRow("4 between 1 and 2") << 4 << 1 << 2;
    QTest::newRow("2 on its own left gap") << 2 << 1 << 2;
    QTest::newRow("2 on its own right gap") << 2 << 2 << 2;
}

void TestFrameStrip::dropGap_givesTheFramesNewPlace()
{
    QFETCH(int, from);
    QFETCH(int, gap);
    QFETCH(int, to);
    QCOMPARE(StripLayout::DropTarget(from, gap), to);
}

void TestFrameStrip::drop_goesToTheGapNearestThePointer_shownByTheLine_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("over");      // the tile the pointer is let go over
    QTest::addColumn<QString>("part");  // of that tile
    QTest::addColumn<int>("gap");
    QTest::addColumn<int>("to");
    // Two neighbours, both in sight.
    QTest::newRow("3's left half: before it") << 4 << 3 << "left" << 2 << 3;
    QTest::newRow("just left of 3's middle: before it") << 4 << 3 << "before middle" << 2 << 3;
    QTest::newRow("3's middle: after it, 4's own place") << 4 << 3 << "middle" << 3 << 4;
    QTest::newRow("3's middle, from 2: after it") << 2 << 3 << "middle" << 3 << 3;
    QTest::newRow("3's right half: after it") << 2 << 3 << "right" << 3 << 3;
    QTest::newRow("the space after 3: after it") << 2 << 3 << "space after" << 3 << 3;
    QTest::newRow("1's left half: first") << 2 << 1 << "left" << 0 << 1;
    QTest::newRow("1's middle: after it, 2's own place") << 2 << 1 << "middle" << 1 << 2;
}

void TestFrameStrip::drop_goesToTheGapNearestThePointer_shownByTheLine()
{
    QFETCH(int, from);
    QFETCH(int, over);
    QFETCH(QString, part);
    QFETCH(int, gap);
    QFETCH(int, to);
    BoardFixture b;
    makePlay(b, 5);
    const StripLayout &layout = strip(b)->Layout();
    const int w = layout.tileWidth;
    // The pointer belongs to the gap before a tile up to one pixel short of its middle, and to the
    // gap after it from the middle on. For a tile 74 wide, offset 36 over tile 3 means gap 2 and
    // offset 37 means gap 3. Offset w + 1 is already in the space beyond the tile.
    const int offset = part == "left" ? 5 : part == "before middle" ? w / 2 - 1 : part == "middle" ? w / 2
                       : part == "right" ? w - 5 : w + 1;
    // The lower of the two tiles goes to the left end, so that its neighbour is in sight too and
    // no scroll is needed during the drag.
    scrollTo(b, std::min(from, over));
    const QPoint start = tile(b, from);
    QTest::mousePress(b.window(), Qt::LeftButton, {}, inWindow(b, start));
    // Starts the drag towards the target tile.
    QTest::mouseMove(b.window(), inWindow(b, start + QPoint(over < from ? -20 : 20, 0)));
    const QPoint at(layout.TileLeft(over) + offset, 60);
    QVERIFY(strip(b)->rect().contains(at));
    QTest::mouseMove(b.window(), inWindow(b, at));
    // The line stands in the gap the frame goes to, and only there.
    const QImage shown = grabbed(strip(b));
    const QColor highlight = strip(b)->palette().color(QPalette::Highlight);
    // Five frames have six gaps, 0 to 5. Those scrolled out of sight have no pixel to look at and
    // are skipped.
    for (int g = 0; g <= 5; ++g)
        if (strip(b)->rect().contains(layout.GapX(g), 60))
            QCOMPARE(QColor(shown.pixel(layout.GapX(g), 60)) == highlight, g == gap);
    QTest::mouseRelease(b.window(), Qt::LeftButton, {}, inWindow(b, at));
    QCOMPARE(b.store.Frames(to).GetComment(), QStringLiteral("frame %1").arg(from));
    // A drop on the frame's own place is neither a move nor a click: frame 1 stays current and no
    // undo step is made.
    QCOMPARE(b.store.CurrentFrame, to == from ? 1 : to);
    QCOMPARE(b.play.UndoHistory().count(), to == from ? 0 : 1);
}

void TestFrameStrip::drop_offTheStrip_changesNothing_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("back");   // then back over the strip to drop first
    QTest::newRow("up onto the court") << "court" << false;
    QTest::newRow("just above") << "above" << false;
    QTest::newRow("just below") << "below" << false;
    QTest::newRow("beyond its left end") << "left" << false;
    QTest::newRow("beyond its right end") << "right" << false;
    QTest::newRow("onto the court and back") << "court" << true;
}

// Frame 2 taken off the strip: no line while the pointer is away, and a
// release there is no move and no click.
void TestFrameStrip::drop_offTheStrip_changesNothing()
{
    QFETCH(QString, where);
    QFETCH(bool, back);
    BoardFixture b;
    makePlay(b, 4);
    FrameStrip *s = strip(b);
    const QPoint second = tile(b, 2);
    // All the places are given in the strip's own pixels, even those outside it, so the same
    // conversion to the window serves each of them.
    const QPoint off = where == "court"   ? s->mapFrom(&b.form, b.client({100, 100}))
                       : where == "above" ? QPoint(second.x(), -3)
                       : where == "below" ? QPoint(second.x(), s->height() + 2)
                       : where == "left"  ? QPoint(-3, second.y())
                                          : QPoint(s->width() + 2, second.y());
    QVERIFY(!s->rect().contains(off));
    // Taken before the press, as the picture the strip has to return to once the pointer has left
    // it.
    const QImage before = grabbed(s);
    QTest::mousePress(b.window(), Qt::LeftButton, {}, inWindow(b, second));
    QTest::mouseMove(b.window(), inWindow(b, second + QPoint(20, 0)));
    QVERIFY(grabbed(s) != before);   // the line after tile 2
    QTest::mouseMove(b.window(), inWindow(b, off));
    // Comparing the whole picture shows that the line has gone and also that the strip has not
    // scrolled. Qt goes on sending moves to the widget that was pressed until the button is
    // released.
    QCOMPARE(grabbed(s), before);
    if (back) {
        // Ten pixels into tile 1 is its left half, so gap 0, and frame 2 becomes frame 1. Leaving
        // the strip has only suspended the drag, not ended it.
        const QPoint first(s->Layout().TileLeft(1) + 10, 60);
        QTest::mouseMove(b.window(), inWindow(b, first));
        QTest::mouseRelease(b.window(), Qt::LeftButton, {}, inWindow(b, first));
        QCOMPARE(b.store.Frames(1).GetComment(), QStringLiteral("frame 2"));
        QCOMPARE(b.play.UndoHistory().count(), 1);
        return;
    }
    QTest::mouseRelease(b.window(), Qt::LeftButton, {}, inWindow(b, off));
    for (int n = 2; n <= 4; ++n)
        QCOMPARE(b.store.Frames(n).GetComment(), QStringLiteral("frame %1").arg(n));
    // Had the release counted as a click on tile 2, frame 2 would be current now.
    QCOMPARE(b.store.CurrentFrame, 1);
    QCOMPARE(b.play.UndoHistory().count(), 0);
    QCOMPARE(grabbed(s), before);
}

void TestFrameStrip::contextMenu_offersTheFrameItems_forTheTileUnderIt()
{
    BoardFixture b;
    makePlay(b, 4);
    QStringList offered;
    // The menu holds up sendEvent below while it is open, so this runs from inside it. If no menu
    // appears the list stays empty and the comparison fails.
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *item : menu->actions())
            offered << item->objectName();
        menu->close();
        // Triggered after the menu is closed, through the window's own action of that name. It has
        // to find frame 2 already current in order to delete the right one.
        b.action("DeleteFrame")->trigger();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, tile(b, 2), strip(b)->mapToGlobal(tile(b, 2)));
    QApplication::sendEvent(strip(b), &event);
    QCOMPARE(offered, QStringList({"InsertFrame", "DeleteFrame", "FrameEarlier", "FrameLater"}));
    // The tile's frame became current, and the item acted on it.
    QCOMPARE(b.store.CurrentFrame, 2);
    // With frame 2 deleted, the later frames have moved down by one.
    QCOMPARE(b.store.Frames(2).GetComment(), QStringLiteral("frame 3"));
}

void TestFrameStrip::pageKeys_stepFrames_inTheStripAndOnTheCourt()
{
    BoardFixture b;
    makePlay(b, 4);
    QTest::mouseClick(b.window(), Qt::LeftButton, {}, inWindow(b, tile(b, 2)));
    // Page keys go to the widget with the focus, so the click on a tile has to give it to the
    // strip.
    QCOMPARE(QApplication::focusWidget(), strip(b));
    QTest::keyClick(b.window(), Qt::Key_PageDown);
    QCOMPARE(b.store.CurrentFrame, 3);
    QTest::keyClick(b.window(), Qt::Key_PageUp);
    QTest::keyClick(b.window(), Qt::Key_PageUp);
    QCOMPARE(b.store.CurrentFrame, 1);
    // A click on the empty court gives it the keys.
    QTest::mouseClick(b.window(), Qt::LeftButton, {}, b.client({100, 100}));
    QCOMPARE(QApplication::focusWidget(), b.form.centralWidget());
    QTest::keyClick(b.window(), Qt::Key_PageDown);
    QTest::keyClick(b.window(), Qt::Key_PageDown);
    QCOMPARE(b.store.CurrentFrame, 3);
    QTest::keyClick(b.window(), Qt::Key_End);
    // End goes to the last frame the store has room for, not to the last of the four made above.
    QCOMPARE(b.store.CurrentFrame, 255);
    QTest::keyClick(b.window(), Qt::Key_Home);
    QCOMPARE(b.store.CurrentFrame, 1);
}

// The strip lies in the panel's empty part: hidden, the window looks the
// same everywhere else, to the pixel.
void TestFrameStrip::strip_changesNothingOfTheWindowOutsideIt()
{
    BoardFixture b;
    makePlay(b, 6);
    QWidget *client = b.form.centralWidget();
    const QImage with = grabbed(client);
    strip(b)->hide();
    const QImage without = grabbed(client);
    // Brought into the central widget's coordinates, the ones the two pictures use.
    const QRect place(strip(b)->mapTo(client, QPoint()), strip(b)->size());
    // Guards the loop below: if the strip had not been drawn at all, the pictures would be equal
    // and the loop would prove nothing.
    QVERIFY(with != without);
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (!place.contains(x, y) && with.pixel(x, y) != without.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 differs").arg(x).arg(y)));
    // Below the comment box, inside the panel.
    const QRect comments(b.comments()->mapTo(client, QPoint()), b.comments()->size());
    const QWidget *panel = b.find(QStringLiteral("Frame1"));
    // QRect::bottom() is the last row inside the rectangle, so a greater top means that the two do
    // not share a row.
    QVERIFY(place.top() > comments.bottom());
    QVERIFY(QRect(panel->mapTo(client, QPoint()), panel->size()).contains(place));
}

void TestFrameStrip::picture_followsADrag()
{
    BoardFixture b;
    const QRect picture(strip(b)->Layout().TileLeft(1), 14, 74, 100);
    const QImage before = grabbed(strip(b)).copy(picture);
    const QPoint grab = b.at(b.red(1), QPoint(12, 12));
    QTest::mousePress(b.window(), Qt::LeftButton, {}, grab);
    QTest::mouseMove(b.window(), b.client({100, 100}));
    // Compared while the button is still down: the tile has to follow the marker during the drag,
    // not only after the release.
    QVERIFY(grabbed(strip(b)).copy(picture) != before);
    QTest::mouseRelease(b.window(), Qt::LeftButton, {}, b.client({100, 100}));
}

void TestFrameStrip::tiles_showTheViewThePlayNeeds_data()
{
    // Where the play's players stand, in twips: the first at `top`, the
    // others below it `step` apart; the ball with the first.
    QTest::addColumn<float>("top");
    QTest::addColumn<float>("step");
    QTest::addColumn<scene::Court>("court");
    // The lowest red player stands at top + 4 * step and the lowest black one 100 below: 800 to
    // 2100 here, 6000 to 7300 in the next row, and 800 to 7300 in the last, which therefore needs
    // the whole court.
    QTest::newRow("the upper half") << 800.0f << 300.0f << scene::Court::Top;
    QTest::newRow("the lower half") << 6000.0f << 300.0f << scene::Court::Bottom;
    QTest::newRow("both halves") << 800.0f << 1600.0f << scene::Court::Full;
}

void TestFrameStrip::tiles_showTheViewThePlayNeeds()
{
    QFETCH(float, top);
    QFETCH(float, step);
    QFETCH(scene::Court, court);
    BoardFixture b;
    for (int n = 1; n <= 3; ++n) {
        ClassFrame &f = b.store.Frames(n);
        for (int i = 1; i <= 5; ++i) {
            // The 40 * n makes the three frames differ from each other while all of them keep to
            // the same part of the court.
            f.PutRED_x(i, 1000.0f + 600 * i + 40 * n);
            f.PutRED_y(i, top + step * (i - 1));
            f.PutBLK_x(i, 1200.0f + 600 * i);
            f.PutBLK_y(i, top + step * (i - 1) + 100);
        }
        f.PutBall_x(1000.0f + 600 + 40 * n);
        f.PutBall_y(top);
    }
    b.form.MakeFrameCurrent(1);
    // One view is chosen for the whole strip, from the play and not from the current frame alone.
    QCOMPARE(strip(b)->View().view.court, court);
    // Frame 2's picture (not outlined as current): a half court fills the
    // strip's height with its centre line at the bottom; the full court
    // has it across the middle.
    const StripLayout &layout = strip(b)->Layout();
    // The height left for a picture once the number row and a fixed 16 pixels are taken off the
    // strip.
    const int height = strip(b)->height() - 16 - StripLayout::NumberHeight;
    const QImage picture =
        grabbed(strip(b)).copy(QRect(layout.TileLeft(2), StripLayout::NumberHeight, layout.tileWidth, height));
    const bool half = court != scene::Court::Full;
    // A half court gives tiles wider than high, the full court the reverse.
    QCOMPARE(layout.tileWidth > height, half);
    QCOMPARE(lineAcross(picture, height / 2), !half);
    // The half court's line is looked for at height - 4 because lineAcross tries two rows either
    // way and leaves out the border row. The check before this one makes sure that a half court
    // has no line across its middle.
    QVERIFY(lineAcross(picture, half ? height - 4 : height / 2));
}

void TestFrameStrip::insertShortcut_inTheCommentBox_insertsAndShowsTheNewFrame()
{
    BoardFixture b;
    makePlay(b, 3);
    b.form.MakeFrameCurrent(2);
    b.comments()->setFocus();
    QTest::keyClick(b.window(), Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    // The copy of frame 2 becomes frame 3 and is shown, and the old frame 3 moves to 4.
    QCOMPARE(b.store.CurrentFrame, 3);
    QCOMPARE(b.comments()->toPlainText(), QStringLiteral("frame 2"));
    QCOMPARE(b.store.Frames(4).GetComment(), QStringLiteral("frame 3"));
    QTest::keyClick(b.window(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    // Deleting the copy brings the old frame 3 back to its place, and 3 stays current, which the
    // next key relies on.
    QCOMPARE(b.store.Frames(3).GetComment(), QStringLiteral("frame 3"));
    QTest::keyClick(b.window(), Qt::Key_PageUp, Qt::ControlModifier | Qt::ShiftModifier);
    // Moving a frame earlier takes the current position along with it, so the next key moves the
    // same frame back.
    QCOMPARE(b.store.CurrentFrame, 2);
    QCOMPARE(b.store.Frames(2).GetComment(), QStringLiteral("frame 3"));
    QTest::keyClick(b.window(), Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(b.store.CurrentFrame, 3);
    QCOMPARE(b.store.Frames(2).GetComment(), QStringLiteral("frame 2"));
    // Insert, delete, earlier and later are one step each, and none of them, not even the delete,
    // asks a question.
    QCOMPARE(b.play.UndoHistory().count(), 4);
    QVERIFY(b.dialogs.asked.isEmpty());
}

void TestFrameStrip::insert_intoAFullPlay_saysWhy_andChangesNothing()
{
    BoardFixture b;
    makePlay(b, 255);
    b.form.MakeFrameCurrent(10);
    b.action("InsertFrame")->trigger();
    QCOMPARE(b.dialogs.messages().size(), 1);
    // The message has to name the limit.
    QVERIFY(b.dialogs.messages().first().contains(QStringLiteral("255")));
    // An insertion would have pushed the last frame out of the play, so its comment shows that
    // nothing was shifted.
    QCOMPARE(b.store.Frames(255).GetComment(), QStringLiteral("frame 255"));
    QCOMPARE(b.store.CurrentFrame, 10);
    QCOMPARE(b.play.UndoHistory().count(), 0);
}

// The window's shortcuts win over the comment box's keys: the frame items'
// keys must be none the box gives a meaning.
void TestFrameStrip::frameItems_takeNoKeyOfTheCommentBox()
{
    BoardFixture b;
    QList<QKeySequence> textKeys;
    // Walks Qt's standard keys by enum value and collects the bindings of the platform the test
    // runs on, so the result can differ between systems.
    for (int k = QKeySequence::HelpContents; k <= QKeySequence::Backspace; ++k)
        textKeys += QKeySequence::keyBindings(QKeySequence::StandardKey(k));
    for (const char *name : {"InsertFrame", "DeleteFrame", "FrameEarlier", "FrameLater"}) {
        const QKeySequence key = b.action(name)->shortcut();
        QVERIFY2(!key.isEmpty(), name);
        QVERIFY2(!textKeys.contains(key), qPrintable(key.toString()));
        // Counted over all actions in the window, the item's own included, so exactly one must
        // match. Qt treats a shortcut shared by two active actions as ambiguous and triggers
        // neither.
        int sameKey = 0;
        for (QAction *a : b.form.findChildren<QAction *>())
            sameKey += a->shortcuts().contains(key);
        QCOMPARE(sameKey, 1);
    }
}

QTEST_MAIN(TestFrameStrip)
#include "test_framestrip.moc"
