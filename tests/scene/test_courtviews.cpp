/*
 * Checks how views of the court map board positions to picture positions, and which view is picked
 * for a stretch of frames. Most tests read rows from a data function, build a view for the row's
 * court and compare points, angles or painted pixels with values worked out by hand. The later
 * ones start from a ready-made play, move a marker or two in chosen frames, then ask for a view of
 * a frame range and check its court, its region and how markers outside it are treated. Frame
 * positions are in twips, 15 to a board pixel, while view regions are in board pixels.
 */
#include "PlayStores.h"

#include "scene/CourtView.h"
#include "scene/PictureMarkers.h"
#include "scene/PictureScene.h"
#include "scene/PlayView.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>

using scene::Court;
// Lets QtTest columns and QFETCH carry a Court in a QVariant. The macro specialises a Qt template,
// so it has to stand outside the namespaces and before the first use as a column type.
Q_DECLARE_METATYPE(scene::Court)
Q_DECLARE_METATYPE(scene::MarkerSet)

namespace {

// The view of `court` at twice the board's size, from the device origin.
scene::View twice(Court court)
{
    const scene::CourtView view = scene::ViewOf(court);
    // The one-by-one rectangle is a throwaway: that fit serves only to give the region's size
    // after the turn, which doesn't depend on the scale. Landscape turns a 360 x 664 region into
    // 664 x 360, so the target is 1328 x 720 and into() arrives at scale 2 with no bars and its
    // origin at (0, 0).
    scene::View v = view.into(QRectF(QPointF(0, 0), scene::FitInto(view.region, {0, 0, 1, 1}, view.turn).shownSize() * 2));
    return v;
}

// The tolerance is absolute because some expected points are (0, 0), where a relative comparison
// would forgive no rounding at all.
bool close(QPointF a, QPointF b)
{
    return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6;
}

// Builds a set from marker indices: 0 to 4 are red 1 to 5, 5 to 9 are black 1 to 5, and 10 is the
// ball. An index is therefore one less than a red player's number, and four more than a black
// player's.
scene::MarkerSet markers(std::initializer_list<int> which)
{
    scene::MarkerSet set{};
    for (int m : which)
        set[m] = true;
    return set;
}

} // namespace

// The views of the court: where a place on the board lands in each, how
// facings turn with the court, and which view a play gets by itself.
class TestCourtViews : public QObject {
    Q_OBJECT
private slots:
    // QtTest pairs a slot ending in _data with its namesake and runs it first to fill the table,
    // so the two names must change together.
    void place_landsWhereTheViewPutsIt_data();
    void place_landsWhereTheViewPutsIt();
    void halfViews_putTheirBasketAtTheTop_data();
    void halfViews_putTheirBasketAtTheTop();
    void views_turnAndNeverMirror_data();
    void views_turnAndNeverMirror();
    void halfCourt_endsAtTheCentreLine();
    void facing_turnsWithTheCourt_data();
    void facing_turnsWithTheCourt();
    void automaticChoice_data();
    void automaticChoice();
    void benchColumn_isLeftOutOfAHalfView();
    void markerAcrossTheCentreLine_isDrawnAtTheEdge();
    void markerOffTheCourt_growsTheView();
    void courtNames_readBack();
};

// Unturned views subtract the region's top-left corner and double: (100, 50) gives ((100 - 20) *
// 2, (50 - 12) * 2) = (160, 76). Turned views measure from whichever region corner ends up at the
// picture's top-left.
void TestCourtViews::place_landsWhereTheViewPutsIt_data()
{
    QTest::addColumn<Court>("court");
    QTest::addColumn<QPointF>("board");
    QTest::addColumn<QPointF>("device");
    // Regions: full (20, 12)-(380, 676), top (20, 12)-(380, 348), bottom
    // (20, 324)-(380, 676); at scale 2.
    QTest::newRow("full: as the board, shifted") << Court::Full << QPointF(100, 50) << QPointF(160, 76);
    QTest::newRow("top: the same") << Court::Top << QPointF(100, 50) << QPointF(160, 76);
    // A quarter turn clockwise swaps the axes: the distance up from the region's bottom becomes x,
    // and the distance from its left edge becomes y, giving (1252, 160).
    QTest::newRow("landscape: the board's up is the picture's right")
        << Court::Landscape << QPointF(100, 50) << QPointF((676 - 50) * 2, (100 - 20) * 2);
    QTest::newRow("landscape: the board's bottom-left corner is the top-left")
        << Court::Landscape << QPointF(20, 676) << QPointF(0, 0);
    // After a half turn both distances run from the bottom-right corner: 280 and 276 board pixels,
    // so (560, 552).
    QTest::newRow("bottom: half round, left goes right")
        << Court::Bottom << QPointF(100, 400) << QPointF((380 - 100) * 2, (676 - 400) * 2);
    QTest::newRow("bottom: the region's bottom-right corner is the top-left")
        << Court::Bottom << QPointF(380, 676) << QPointF(0, 0);
}

void TestCourtViews::place_landsWhereTheViewPutsIt()
{
    QFETCH(Court, court);
    QFETCH(QPointF, board);
    QFETCH(QPointF, device);
    const scene::View view = twice(court);
    QVERIFY2(close(view.toDevice(board), device), qPrintable(QDebug::toString(view.toDevice(board))));
    // The transform used for painting has to agree with toDevice(), or drawn items would drift
    // from computed positions.
    QVERIFY(close(view.transform().map(board), device));
}

void TestCourtViews::halfViews_putTheirBasketAtTheTop_data()
{
    QTest::addColumn<Court>("court");
    QTest::addColumn<QPointF>("rim");   // twips
    QTest::newRow("top") << Court::Top << QPointF(3000, 680);
    QTest::newRow("bottom") << Court::Bottom << QPointF(3000, 9640);
}

void TestCourtViews::halfViews_putTheirBasketAtTheTop()
{
    QFETCH(Court, court);
    QFETCH(QPointF, rim);
    // The picture is much taller than a half court: 360 board pixels across 1080 gives scale 3 and
    // a height near 1000, so bars remain above or below.
    const scene::View view = scene::ViewOf(court).into(QRectF(0, 0, 1080, 1920));
    const QPointF at = view.toDevice(scene::BoardPixels(rim.x(), rim.y()));
    // The rim's x is 3000 / 15 = 200 board pixels, halfway between the region's edges at 20 and
    // 380, so it lands at (200 - 20) * 3 = 540 whichever way the half is turned.
    QCOMPARE(qRound(at.x()), 540);          // in the middle
    // Measured from the view's own top edge, since the bars would otherwise count. Either rim is
    // about 33 board pixels from its outer edge, roughly a tenth of the region's height.
    QVERIFY2(at.y() - view.deviceRect().top() < 0.15 * view.deviceRect().height(), qPrintable(QString::number(at.y())));
}

void TestCourtViews::views_turnAndNeverMirror_data()
{
    QTest::addColumn<Court>("court");
    QTest::addColumn<int>("turn");
    QTest::newRow("full") << Court::Full << 0;
    QTest::newRow("landscape") << Court::Landscape << 90;
    QTest::newRow("top") << Court::Top << 0;
    QTest::newRow("bottom") << Court::Bottom << 180;
}

void TestCourtViews::views_turnAndNeverMirror()
{
    QFETCH(Court, court);
    QFETCH(int, turn);
    const scene::View view = twice(court);
    QCOMPARE(view.turn, turn);
    // A turn keeps the orientation; a mirror would flip the determinant.
    QVERIFY(view.transform().determinant() > 0);
    // m11 says how much picture x grows with board x: 2 unturned, 0 after a quarter turn and -2
    // after a half turn. Only the unturned views may have it positive.
    QCOMPARE(view.transform().m11() > 0, turn == 0);
    // The region fills the device rect exactly.
    QVERIFY(close(view.transform().mapRect(view.region).topLeft(), view.deviceRect().topLeft()));
    QVERIFY(close(view.transform().mapRect(view.region).bottomRight(), view.deviceRect().bottomRight()));
}

void TestCourtViews::halfCourt_endsAtTheCentreLine()
{
    // 5040 / 15 = 336 board pixels. With the end lines at 360 and 9960 twips the upper half is
    // 4680 twips tall and the lower 4920, which is why the last check expects unequal heights.
    // Both regions reach a margin beyond the line, so they overlap around it.
    const double centre = 5040 / scene::TwipsPerPixel;
    QCOMPARE(scene::CentreLineY, centre);
    QCOMPARE(scene::ViewOf(Court::Top).lines.bottom(), centre);
    QCOMPARE(scene::ViewOf(Court::Bottom).lines.top(), centre);
    QCOMPARE(scene::ViewOf(Court::Top).region.bottom(), centre + scene::CourtMargin);
    QCOMPARE(scene::ViewOf(Court::Bottom).region.top(), centre - scene::CourtMargin);
    // Not the middle of the end lines (5160).
    QVERIFY(scene::ViewOf(Court::Bottom).lines.height() > scene::ViewOf(Court::Top).lines.height());
}

// A facing counts in clock hours of 30 degrees, with 0 as up on the board. The expected direction
// is a unit vector in picture coordinates, where y grows downwards.
void TestCourtViews::facing_turnsWithTheCourt_data()
{
    QTest::addColumn<Court>("court");
    QTest::addColumn<int>("rot");
    QTest::addColumn<QPointF>("shown");   // the facing's direction in the picture
    QTest::newRow("full, up stays up") << Court::Full << 0 << QPointF(0, -1);
    QTest::newRow("full, right stays right") << Court::Full << 3 << QPointF(1, 0);
    QTest::newRow("top, down stays down") << Court::Top << 6 << QPointF(0, 1);
    QTest::newRow("bottom, up points down") << Court::Bottom << 0 << QPointF(0, 1);
    QTest::newRow("bottom, right points left") << Court::Bottom << 3 << QPointF(-1, 0);
    QTest::newRow("bottom, left points right") << Court::Bottom << 9 << QPointF(1, 0);
    QTest::newRow("landscape, up points right") << Court::Landscape << 0 << QPointF(1, 0);
    QTest::newRow("landscape, right points down") << Court::Landscape << 3 << QPointF(0, 1);
    QTest::newRow("landscape, down points left") << Court::Landscape << 6 << QPointF(-1, 0);
    // 1 o'clock is 30 degrees, and the quarter turn makes it 120. Clockwise from up that is (sin
    // 120, -cos 120) = (0.866, 0.5).
    QTest::newRow("landscape, 1 o'clock points 4 o'clock")
        << Court::Landscape << 1 << QPointF(std::sqrt(3) / 2, 0.5);
}

// Drawn, not computed: the facing's white line lies on the shown side.
void TestCourtViews::facing_turnsWithTheCourt()
{
    QFETCH(Court, court);
    QFETCH(int, rot);
    QFETCH(QPointF, shown);
    const scene::View view = twice(court);
    // atan2(x, -y) gives the angle clockwise from up, between -180 and 180; adding 360 before the
    // remainder keeps it from going negative. Bottom with facing 9 gives 270 + 180 = 450, hence
    // 90, matching (1, 0).
    QCOMPARE(std::lround(view.shownAngle(rot * 30.0)) % 360,
             std::lround(std::atan2(shown.x(), -shown.y()) * 180 / M_PI + 360) % 360);

    FrameStore store = plays::fresh();
    ClassFrame &f = store.Frames(1);
    // Red 2 must stand inside the half shown: the bottom view starts at 4860 twips and the top one
    // ends at 5220.
    const float y = court == Court::Bottom ? 7000 : 2000;
    f.PutRED_x(2, 2800);
    f.PutRED_y(2, y);
    f.PutRED_rot(2, static_cast<std::int16_t>(rot));
    const scene::Pose pose = scene::PoseOf(f);
    QImage image(view.deviceRect().size().toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The set names the markers to leave out. Index 1 is missing from it, so red 2 is the one
    // marker painted and no neighbour can cover the sampled pixels.
    scene::PaintPictureScene(painter, view, pose, markers({0, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    painter.end();
    // The samples start from the placed centre, so they follow the marker to wherever the view
    // puts it.
    const scene::PlacedMarker red2 = scene::PlaceMarker(view, pose, 1);
    const double r = scene::PlayerRadius * view.scale;
    const auto colourAt = [&](QPointF direction, double along) {
        return image.pixel((red2.centre + direction * along * r).toPoint());
    };
    // Near the rim: white on the facing's side, red on the other three.
    const double nearRim = 0.85;
    // The white line reaches towards the rim on one side only, so sampling close to the rim tells
    // a facing from its opposite. The perpendicular samples also catch a quarter turn in the wrong
    // direction.
    QCOMPARE(colourAt(shown, nearRim), qRgb(255, 255, 255));
    const QPointF across(-shown.y(), shown.x());
    for (const QPointF other : {-shown, across, -across})
        QCOMPARE(colourAt(other, nearRim), scene::PictureRed.rgb());
}

void TestCourtViews::automaticChoice_data()
{
    QTest::addColumn<FrameStore *>("store");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<Court>("chosen");
    // The rows hold pointers to these stores, and the test reads them after this function has
    // returned, so they must be static.
    static FrameStore fresh = plays::fresh();
    static FrameStore upper = plays::upperHalf();
    static FrameStore lower = plays::lowerHalf();
    static FrameStore full = plays::fullCourt();
    static FrameStore crossing = [] {
        FrameStore s = plays::upperHalf();
        s.Frames(3).PutBLK_y(2, 5400);   // centre 5580: past the line by more than the margin
        return s;
    }();
    // 5080 is 40 twips past the line at 5040 but inside the margin of 12 board pixels, or 180
    // twips, so the player still counts as in the upper half.
    static FrameStore onTheLine = [] {
        FrameStore s = plays::upperHalf();
        s.Frames(3).PutBLK_y(2, 4900);   // centre 5080: on the centre line
        return s;
    }();
    static FrameStore ballAway = [] {
        FrameStore s = plays::upperHalf();
        s.Frames(1).PutBall_y(8000);
        return s;
    }();
    // Being on the bench goes by place, not by movement: the same y in all three frames still
    // makes black 5 count towards the choice.
    static FrameStore stillInTheOtherHalf = [] {
        FrameStore s = plays::upperHalf();
        for (int n = 1; n <= 3; ++n)
            s.Frames(n).PutBLK_y(5, 8000);   // never moves, but left the bench
        return s;
    }();
    QTest::newRow("nothing moved: the upper half") << &fresh << 1 << 1 << QSize(1920, 1080) << Court::Top;
    QTest::newRow("upper half play") << &upper << 1 << 3 << QSize(1920, 1080) << Court::Top;
    QTest::newRow("upper half play, portrait") << &upper << 1 << 3 << QSize(1080, 1920) << Court::Top;
    QTest::newRow("lower half play") << &lower << 1 << 3 << QSize(1920, 1080) << Court::Bottom;
    // Lying down, the 664 x 360 court fits 1920 x 1080 at scale 2.89, against 1.63 upright. In the
    // square picture below both ways give the same scale, and upright wins the tie.
    QTest::newRow("full court, wide picture: landscape") << &full << 1 << 3 << QSize(1920, 1080) << Court::Landscape;
    QTest::newRow("full court, portrait: upright") << &full << 1 << 3 << QSize(1080, 1920) << Court::Full;
    QTest::newRow("full court, square: upright") << &full << 1 << 3 << QSize(1080, 1080) << Court::Full;
    // This play starts in the lower half and ends in the upper one, so the choice must look at the
    // requested frames alone, not at the whole store.
    QTest::newRow("full court's first frame alone: the lower half") << &full << 1 << 1 << QSize(1920, 1080) << Court::Bottom;
    QTest::newRow("full court's last frame alone: the upper half") << &full << 3 << 3 << QSize(1920, 1080) << Court::Top;
    QTest::newRow("one defender crosses the centre line") << &crossing << 1 << 3 << QSize(1920, 1080) << Court::Landscape;
    QTest::newRow("but not in the frames exported") << &crossing << 1 << 2 << QSize(1920, 1080) << Court::Top;
    QTest::newRow("a player on the centre line is still in the half") << &onTheLine << 1 << 3 << QSize(1920, 1080) << Court::Top;
    QTest::newRow("the ball in the other half") << &ballAway << 1 << 3 << QSize(1920, 1080) << Court::Landscape;
    QTest::newRow("a still player off the bench in the other half")
        << &stillInTheOtherHalf << 1 << 3 << QSize(1920, 1080) << Court::Landscape;
}

void TestCourtViews::automaticChoice()
{
    QFETCH(FrameStore *, store);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QSize, picture);
    QFETCH(Court, chosen);
    // The picture's size goes in because its shape settles between upright and landscape once both
    // halves are needed.
    QCOMPARE(scene::ChoosePlayView(*store, first, last, Court::Auto, QSizeF(picture)).view.court, chosen);
    // Asked for, a view is what it is.
    for (const Court court : {Court::Full, Court::Landscape, Court::Top, Court::Bottom})
        QCOMPARE(scene::ChoosePlayView(*store, first, last, court, QSizeF(picture)).view.court, court);
}

void TestCourtViews::benchColumn_isLeftOutOfAHalfView()
{
    const FrameStore store = plays::upperHalf();
    const scene::MarkerSet bench = markers({8, 9});   // black 4 and 5
    QCOMPARE(scene::BenchMarkers(store, 1, 3), bench);
    // The same markers must be reported as left out of the view, so that the painter can skip them
    // instead of pulling them to the edge.
    QCOMPARE(scene::ChoosePlayView(store, 1, 3, Court::Auto, {1920, 1080}).leftOut, bench);
    // A full view shows the bench as the board does, and grows to show it.
    const scene::PlayView full = scene::ChoosePlayView(store, 1, 3, Court::Full, {1920, 1080});
    QCOMPARE(full.leftOut, scene::MarkerSet{});
    QVERIFY(full.view.region.right() > scene::ViewOf(Court::Full).region.right());
    // The untouched ball is on the bench too.
    QCOMPARE(scene::BenchMarkers(plays::fresh(), 1, 1), markers({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

void TestCourtViews::markerAcrossTheCentreLine_isDrawnAtTheEdge()
{
    // Black 1 goes deep into the lower half in frame 2, and the range is that frame alone, so the
    // view and the pose describe the same moment.
    FrameStore store = plays::upperHalf();
    store.Frames(2).PutBLK_y(1, 7000);
    const scene::PlayView top = scene::ChoosePlayView(store, 2, 2, Court::Top, {1920, 1080});
    QCOMPARE(top.view.region.bottom(), scene::CentreLineY + scene::CourtMargin);   // never grown across
    const scene::View view = top.view.into(QRectF(0, 0, 1000, 1000));
    const scene::Pose pose = scene::PoseOf(store.Frames(2));
    const scene::PlacedMarker black1 = scene::PlaceMarker(view, pose, 5);
    QVERIFY(black1.away);
    // The radius includes the outline, so the marker's whole drawn edge stays inside the view when
    // its centre is held this far from the border.
    const double r = (scene::PlayerRadius + scene::OutlineWidth) * view.scale;
    QCOMPARE(black1.centre.y(), view.deviceRect().bottom() - r);   // at the bottom edge, whole
    QCOMPARE(black1.centre.x(), view.toDevice(scene::MarkerCentre(pose, 5)).x());   // straight across
    QVERIFY(!scene::PlaceMarker(view, pose, 0).away);
}

void TestCourtViews::markerOffTheCourt_growsTheView()
{
    // 5600 twips is 373.3 board pixels, past the side line at 368. Unlike a marker across the
    // centre line, one beyond a side line widens the region and keeps its true place.
    FrameStore store = plays::upperHalf();
    store.Frames(1).PutRED_x(2, 5600);   // inbounding from the right side line
    const scene::PlayView top = scene::ChoosePlayView(store, 1, 3, Court::Auto, {1920, 1080});
    QCOMPARE(top.view.court, Court::Top);
    const QPointF centre = scene::MarkerCentre(scene::PoseOf(store.Frames(1)), 1);
    QVERIFY(top.view.region.contains(centre + QPointF(scene::PlayerRadius, 0)));
    QVERIFY(!scene::PlaceMarker(top.view.into({0, 0, 800, 800}), scene::PoseOf(store.Frames(1)), 1).away);
}

void TestCourtViews::courtNames_readBack()
{
    // Auto is included because its name must survive the round trip too, although it stands for a
    // choice and not for a fixed view.
    for (const Court court : {Court::Auto, Court::Full, Court::Landscape, Court::Top, Court::Bottom})
        QCOMPARE(scene::CourtNamed(scene::CourtName(court)).value(), court);
    // An unknown name gives an empty result instead of falling back to some view, and the match is
    // case-sensitive: "Top" is refused.
    QVERIFY(!scene::CourtNamed(QStringLiteral("half")));
    QVERIFY(!scene::CourtNamed(QStringLiteral("Top")));
}

QTEST_MAIN(TestCourtViews)
#include "test_courtviews.moc"
