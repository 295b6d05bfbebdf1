#include "ShippedPlays.h"
#include "export/ExportFormat.h"
#include "export/ExportSettings.h"
#include "export/Storyboard.h"
#include "model/FrameStore.h"
#include "scene/NotationPainter.h"
#include "scene/PictureMarkers.h"
#include "reading/PlayLength.h"
#include "reading/PlayReading.h"
#include "scene/SceneDrawing.h"

#include <QDir>
#include <QLineF>
#include <QtTest>

namespace {

using shippedplays::Read;

// Each panel of the play's storyboard, as the storyboard draws it.
struct Panel {
    int frame;
    scene::SceneDrawing drawing;
};

QList<Panel> panelsOf(const FrameStore &store)
{
    ExportSettings settings = ExportFormats::Named(QStringLiteral("Storyboard"))->Defaults();
    settings.last = reading::PlayLength(store);
    const scene::PlayView play = StoryboardView(store, settings);
    const StoryboardShape shape = StoryboardShapeOf(play, settings.last - settings.first + 1);
    constexpr double Dpi = 300;
    const QSizeF a4 = shape.landscape ? QSizeF(3508, 2480) : QSizeF(2480, 3508);
    const StoryboardPage page = StoryboardPageLayout(a4, Dpi, 0, shape.columns, shape.rows);
    const reading::PlayReading reading(store, settings.first, settings.last);
    QList<Panel> panels;
    for (int frame = settings.first; frame <= settings.last; ++frame)
        panels.append({frame, scene::DrawScene(StoryboardPanelView(play, page.panels[0], Dpi),
                                               StoryboardContent(store, reading, play, settings, frame))});
    return panels;
}

QString nameOf(const scene::DrawnMarker &m)
{
    return m.marker == reading::BallMarker ? QStringLiteral("ball")
                                         : QStringLiteral("%1 %2").arg(m.marker < 5 ? "red" : "black").arg(m.marker % 5 + 1);
}

// The points of an arrowhead at the end of `line` (board pixels), as the
// painter draws it: its tip, the middle of its base and its two corners.
QList<QPointF> headOf(const QPolygonF &line)
{
    const QLineF last(line[line.size() - 2], line.last());
    const QLineF back = QLineF(last.p2(), last.p1());
    QLineF along = back;
    along.setLength(scene::ArrowHeadLength);
    const QPointF base = along.p2();
    QLineF across = along.normalVector();
    across.setLength(scene::ArrowHeadLength / 2);
    return {line.last(), base, across.p2() - along.p1() + base, base - (across.p2() - along.p1())};
}

} // namespace

// Every ready-made play's storyboard, checked on the scene it draws rather
// than on its pixels: what the coach must see is not hidden.
class TestStoryboardGeometry : public QObject {
    Q_OBJECT
private slots:
    void everyArrowhead_standsClearOfTheDiscs_data();
    void everyArrowhead_standsClearOfTheDiscs();
    void everyScreenBar_isSeen_data() { everyArrowhead_standsClearOfTheDiscs_data(); }
    void everyScreenBar_isSeen();
    void everyName_coversNoOtherDisc_data() { everyArrowhead_standsClearOfTheDiscs_data(); }
    void everyName_coversNoOtherDisc();
    void theBallHandler_isDrawnOverTheOthers_data() { everyArrowhead_standsClearOfTheDiscs_data(); }
    void theBallHandler_isDrawnOverTheOthers();
    void everyMarker_isWholeInsideItsPanel_data() { everyArrowhead_standsClearOfTheDiscs_data(); }
    void everyMarker_isWholeInsideItsPanel();
};

void TestStoryboardGeometry::everyArrowhead_standsClearOfTheDiscs_data()
{
    QTest::addColumn<QString>("play");
    const QStringList names = shippedplays::Names();
    QVERIFY(names.size() >= 10);
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << name;
}

void TestStoryboardGeometry::everyArrowhead_standsClearOfTheDiscs()
{
    QFETCH(QString, play);
    for (const Panel &panel : panelsOf(Read(play)))
        for (const scene::DrawnMark &mark : panel.drawing.marks) {
            if (!mark.headed() || mark.line.size() < 2 || mark.over)
                continue;
            for (const QPointF &point : headOf(mark.line)) {
                const QPointF at = panel.drawing.view.toDevice(point);
                for (const scene::DrawnMarker &disc : panel.drawing.markers)
                    QVERIFY2(disc.marker == mark.mark.marker || QLineF(at, disc.centre).length() >= disc.radius,
                             qPrintable(QStringLiteral("frame %1: the head of %2's mark under %3")
                                            .arg(panel.frame)
                                            .arg(mark.mark.marker)
                                            .arg(nameOf(disc))));
            }
        }
}

// A screen's bar is covered by no disc painted after it: drawn with the
// marks, by none at all; drawn over the discs, by none of the ball
// handler's and the ball's painted later.
void TestStoryboardGeometry::everyScreenBar_isSeen()
{
    QFETCH(QString, play);
    int screens = 0;
    for (const Panel &panel : panelsOf(Read(play)))
        for (const scene::DrawnMark &mark : panel.drawing.marks) {
            if (mark.mark.symbol != reading::Symbol::Screen)
                continue;
            ++screens;
            const scene::View &view = panel.drawing.view;
            const QLineF bar(scene::BoardPixels(mark.mark.bar.x1(), mark.mark.bar.y1()),
                             scene::BoardPixels(mark.mark.bar.x2(), mark.mark.bar.y2()));
            const double halfWidth = scene::ScreenBarWidth / 2 * view.scale;
            const QList<scene::DrawnMarker> &markers = panel.drawing.markers;
            for (qsizetype i = mark.barOver ? panel.drawing.barsAt : 0; i < markers.size(); ++i)
                for (const double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
                    const QPointF at = view.toDevice(bar.pointAt(t));
                    QVERIFY2(markers[i].away || QLineF(at, markers[i].centre).length() >= markers[i].radius + halfWidth,
                             qPrintable(QStringLiteral("frame %1: the bar of %2's screen under %3")
                                            .arg(panel.frame)
                                            .arg(mark.mark.marker)
                                            .arg(nameOf(markers[i]))));
                }
        }
    if (screens == 0)
        QSKIP("the play sets no screen");
}

void TestStoryboardGeometry::everyName_coversNoOtherDisc()
{
    QFETCH(QString, play);
    int names = 0;
    for (const Panel &panel : panelsOf(Read(play)))
        for (const scene::DrawnName &name : panel.drawing.names) {
            ++names;
            for (const scene::DrawnMarker &disc : panel.drawing.markers) {
                if (disc.marker == name.marker)
                    continue;
                const QPointF nearest(std::clamp(disc.centre.x(), name.box.left(), name.box.right()),
                                      std::clamp(disc.centre.y(), name.box.top(), name.box.bottom()));
                QVERIFY2(QLineF(nearest, disc.centre).length() >= disc.radius,
                         qPrintable(QStringLiteral("frame %1: %2 over %3").arg(panel.frame).arg(name.text, nameOf(disc))));
            }
            for (const scene::DrawnName &other : panel.drawing.names)
                QVERIFY2(&other == &name || !other.box.intersects(name.box),
                         qPrintable(QStringLiteral("frame %1: %2 over %3").arg(panel.frame).arg(name.text, other.text)));
        }
    if (names == 0)
        QSKIP("the play names nobody");
}

void TestStoryboardGeometry::theBallHandler_isDrawnOverTheOthers()
{
    QFETCH(QString, play);
    const FrameStore store = Read(play);
    const reading::PlayReading reading(store, 1, reading::PlayLength(store));
    for (const Panel &panel : panelsOf(store)) {
        const QList<scene::DrawnMarker> &markers = panel.drawing.markers;
        QCOMPARE(markers.last().marker, reading::BallMarker);
        const std::optional<int> holder = reading.PossessionOf(panel.frame).holder;
        if (!holder)
            continue;
        const scene::DrawnMarker &handler = markers[markers.size() - 2];
        QCOMPARE(handler.marker, *holder);
        // The ball beside the disc, not on it, nor on anybody else's.
        const double outlines = 2 * scene::OutlineWidth * panel.drawing.view.scale;
        for (const scene::DrawnMarker &other : markers.mid(0, markers.size() - 1))
            QVERIFY2(QLineF(other.centre, markers.last().centre).length()
                         >= other.radius + markers.last().radius - outlines - 1,
                     qPrintable(QStringLiteral("frame %1: the ball on %2").arg(panel.frame).arg(nameOf(other))));
    }
}

void TestStoryboardGeometry::everyMarker_isWholeInsideItsPanel()
{
    QFETCH(QString, play);
    for (const Panel &panel : panelsOf(Read(play))) {
        const QRectF court = panel.drawing.view.deviceRect();
        for (const scene::DrawnMarker &m : panel.drawing.markers) {
            const QRectF disc(m.centre.x() - m.radius, m.centre.y() - m.radius, 2 * m.radius, 2 * m.radius);
            QVERIFY2(court.adjusted(-0.5, -0.5, 0.5, 0.5).contains(disc),
                     qPrintable(QStringLiteral("frame %1: %2 cut at the edge").arg(panel.frame).arg(nameOf(m))));
        }
        for (const scene::DrawnName &name : panel.drawing.names)
            QVERIFY2(court.adjusted(-0.5, -0.5, 0.5, 0.5).contains(name.box),
                     qPrintable(QStringLiteral("frame %1: %2 cut at the edge").arg(panel.frame).arg(name.text)));
    }
}

QTEST_MAIN(TestStoryboardGeometry)
#include "test_storyboardgeometry.moc"
