#include "scene/BoardScene.h"

#include "model/ClassFrame.h"
#include "BoardFixture.h"

#include <QtTest>

#include <functional>

using FrameEdit = std::function<void(ClassFrame &)>;
Q_DECLARE_METATYPE(FrameEdit)

namespace {

QImage clientArea(const BoardFixture &b)
{
    return b.form.centralWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Where the two pictures differ within the court region, left of the panel.
QList<QPoint> differences(const QImage &board, const QImage &drawn)
{
    QList<QPoint> points;
    const QRect court = scene::CourtRegion.toRect();
    for (int y = court.top(); y <= court.bottom(); ++y)
        for (int x = court.left(); x <= court.right(); ++x)
            if (board.pixel(x, y) != drawn.pixel(x, y))
                points.append({x, y});
    return points;
}

} // namespace

// The scene at 1x against the window's own client area.
class TestBoardScene : public QObject {
    Q_OBJECT
private slots:
    void sceneAt1x_isTheBoard_data();
    void sceneAt1x_isTheBoard();
    void sceneAt1x_isTheBoardAfterADragAndATurn();
    void sceneAt2x_isSharpAndTwiceAsLarge();
};

void TestBoardScene::sceneAt1x_isTheBoard_data()
{
    QTest::addColumn<FrameEdit>("edit");
    QTest::newRow("start-up") << FrameEdit([](ClassFrame &) {});
    QTest::newRow("marker moved off the grid") << FrameEdit([](ClassFrame &f) {
        f.PutRED_x(2, 1234.5f);
        f.PutRED_y(2, 4321.7f);
    });
    QTest::newRow("players turned, one beyond the twelve") << FrameEdit([](ClassFrame &f) {
        f.RotateNextRED(3);
        f.PutBLK_rot(1, 4);
        f.PutBLK_rot(2, 14);
    });
    QTest::newRow("markers over the court and each other") << FrameEdit([](ClassFrame &f) {
        f.PutRED_x(1, 2800);
        f.PutRED_y(1, 4900);
        f.PutBLK_x(1, 2950);
        f.PutBLK_y(1, 5000);
        f.PutBall_x(3080);
        f.PutBall_y(5090);
        f.PutRED_x(4, 3000 - 340);
        f.PutRED_y(4, 5150 - 280);
    });
    QTest::newRow("marker partly outside the board") << FrameEdit([](ClassFrame &f) {
        f.PutBLK_x(5, -100);
        f.PutBLK_y(5, 10200);
    });
}

// Every pixel left of the panel, the labels' text included: both are drawn
// aliased except the text, and the window's labels and the scene render it
// with the same font on the same raster engine, so none differ.
void TestBoardScene::sceneAt1x_isTheBoard()
{
    QFETCH(FrameEdit, edit);
    BoardFixture b;
    edit(b.current());
    b.form.RefreshFrameView();
    const QImage board = clientArea(b);
    const QImage drawn = scene::BoardImage(scene::PoseOf(b.current()));
    QCOMPARE(drawn.size(), QSize(424, 690));
    const QList<QPoint> differ = differences(board, drawn);
    QVERIFY2(differ.isEmpty(), qPrintable(QStringLiteral("%1 pixels differ, the first at %2,%3")
                                              .arg(differ.size())
                                              .arg(differ.value(0).x())
                                              .arg(differ.value(0).y())));
}

// Through the window's own events: red 3 dragged across the court, black 2
// turned twice by clicks on its number.
void TestBoardScene::sceneAt1x_isTheBoardAfterADragAndATurn()
{
    BoardFixture b;
    const QPoint grab(12, 12);
    QTest::mousePress(b.window(), Qt::LeftButton, {}, b.at(b.red(3), grab));
    for (const QPoint &p : {QPoint(300, 200), QPoint(200, 330), QPoint(153, 347)})
        QTest::mouseMove(b.window(), b.client(p));
    QTest::mouseRelease(b.window(), Qt::LeftButton, {}, b.client({153, 347}));
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(b.window(), Qt::LeftButton, {}, b.at(b.blackNumber(2), QPoint(3, 5)));
    QCOMPARE(b.current().GetBLK_rot(2), 2);
    QVERIFY(b.current().GetRED_x(3) < 3000);
    QTest::qWait(20);
    const QList<QPoint> differ = differences(clientArea(b), scene::BoardImage(scene::PoseOf(b.current())));
    QVERIFY2(differ.isEmpty(), qPrintable(QStringLiteral("%1 pixels differ").arg(differ.size())));
}

void TestBoardScene::sceneAt2x_isSharpAndTwiceAsLarge()
{
    FrameStore store;
    store.CreateFrames();
    const scene::Pose pose = scene::PoseOf(store.Frames(1));
    const QImage drawn = scene::BoardImage(pose, {scene::CourtRegion, 2, {}});
    QCOMPARE(drawn.size(), QSize(848, 1380));
    // Red marker 1 at 5760, 1080 twips: its disc spans 48 pixels from
    // 2 * 384; the line points down (facing 6).
    const QPoint corner(768, 144);
    QCOMPARE(drawn.pixel(corner + QPoint(24, 2)), qRgb(255, 0, 0));
    QCOMPARE(drawn.pixel(corner + QPoint(24, 40)), qRgb(255, 255, 255));
    QCOMPARE(drawn.pixel(corner + QPoint(24, 10)), qRgb(255, 0, 0));
    QCOMPARE(drawn.pixel(corner + QPoint(1, 1)), qRgb(255, 255, 255));
}

QTEST_MAIN(TestBoardScene)
#include "test_boardscene.moc"
