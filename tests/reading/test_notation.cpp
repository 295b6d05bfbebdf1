#include "PlayBuilder.h"

#include "reading/PlayReading.h"

#include <QtTest>

using namespace playbuilder;
using Steps = QList<Step>;
Q_DECLARE_METATYPE(Steps)

namespace {

// Red 1 with the ball in midcourt, red 2 and red 3 on the wings; the rest
// in the line-up's column on the right.
void start(ClassFrame &f)
{
    with(f, R1, 3180, 4180);
    put(f, R2, 1180, 2680);
    put(f, R3, 4680, 2680);
}

// Red 1 dribbles up with black 1 touching him on the ball's side, nearer to
// the ball than he is.
Steps tightDribble()
{
    return {[](ClassFrame &f) {
                start(f);
                put(f, B1, 3530, 4180);
            },
            [](ClassFrame &f) {
                with(f, R1, 3180, 3280);
                put(f, B1, 3530, 3280);
            }};
}

// Red 2 runs close past red 1, who hands him the ball.
Steps handOff()
{
    return {[](ClassFrame &f) {
                start(f);
                put(f, R2, 2480, 3680);
            },
            [](ClassFrame &f) {
                put(f, R2, 3480, 4080);
                put(f, Ball, 3430, 4000);
            }};
}

QString holders(const reading::PlayReading &reading)
{
    QStringList names;
    for (int frame = reading.first(); frame <= reading.last(); ++frame) {
        const std::optional<int> holder = reading.PossessionOf(frame).holder;
        names.append(holder ? nameOf(*holder) : QStringLiteral("-"));
    }
    return names.join(' ');
}

} // namespace

// The notation read from frames, rule by rule, with the cases that must not
// trigger.
class TestNotation : public QObject {
    Q_OBJECT
private slots:
    void possession_passesOnlyByAPassOrAHandOff_data();
    void possession_passesOnlyByAPassOrAHandOff();
    void marks_readTheMove_data();
    void marks_readTheMove();
    void marks_runBetweenTheMarkersCentres();
    void screen_barStandsAcrossTheEnd();
    void handOff_markStandsAtTheMeetingPoint();
    void path_curvesOnlyThroughConsecutiveMoves_data();
    void path_curvesOnlyThroughConsecutiveMoves();
    void showcase_readsAsTheCoachDrewIt();
};

void TestNotation::possession_passesOnlyByAPassOrAHandOff_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QString>("holders");   // per frame; "-": nobody
    QTest::newRow("line-up: the ball is loose") << Steps{[](ClassFrame &) {}} << "-";
    QTest::newRow("centres 375 apart: within reach") << Steps{[](ClassFrame &f) {
        put(f, R3, 2180, 2180);
        put(f, Ball, 2180 + 375, 2180);
    }} << "R3";
    QTest::newRow("centres 376 apart: loose") << Steps{[](ClassFrame &f) {
        put(f, R3, 2180, 2180);
        put(f, Ball, 2180 + 376, 2180);
    }} << "-";
    QTest::newRow("both teams within reach at the start: red first, not the nearer")
        << Steps{[](ClassFrame &f) {
               put(f, R3, 2180, 2180);
               put(f, B2, 2480, 2180);
               put(f, Ball, 2380, 2180);
           }}
        << "R3";
    QTest::newRow("tight defence: the dribbler keeps it with a defender nearer to the ball")
        << tightDribble() << "R1 R1";
    QTest::newRow("the defence's holder keeps it against an attacker touching them")
        << Steps{[](ClassFrame &f) { with(f, B1, 3180, 4180); }, [](ClassFrame &f) { put(f, R1, 3530, 4180); }}
        << "B1 B1";
    QTest::newRow("a pass goes to the receiver")
        << Steps{start, [](ClassFrame &f) { put(f, Ball, 1380, 2710); }} << "R1 R2";
    QTest::newRow("in flight it is nobody's, then the team in possession catches it first")
        << Steps{start, [](ClassFrame &f) { put(f, Ball, 2000, 3000); },
                 [](ClassFrame &f) {
                     put(f, B2, 1380, 2680);
                     put(f, Ball, 1300, 2680);
                 }}
        << "R1 - R2";
    QTest::newRow("an interception: out of the holder's reach, at a defender")
        << Steps{start, [](ClassFrame &f) { with(f, B2, 3280, 4480); }} << "R1 B2";
    QTest::newRow("after an interception the new team catches first")
        << Steps{start, [](ClassFrame &f) { with(f, B2, 3280, 4480); },
                 [](ClassFrame &f) { put(f, Ball, 2000, 6000); },
                 [](ClassFrame &f) {
                     put(f, R3, 2200, 6000);
                     put(f, B3, 2450, 6000);
                     put(f, Ball, 2300, 6000);
                 }}
        << "R1 B2 - B3";
    QTest::newRow("a hand-off: the team-mate nearer to the ball takes it")
        << handOff() << "R1 R2";
    // A pick and roll's screener steps next to the holder, nearer to the
    // ball than he is, while the ball has not moved.
    QTest::newRow("a screener beside a standing holder takes nothing")
        << Steps{[](ClassFrame &f) { start(f); },
                 [](ClassFrame &f) { put(f, R2, 3500, 4250); }}
        << "R1 R1";
}

void TestNotation::possession_passesOnlyByAPassOrAHandOff()
{
    QFETCH(Steps, steps);
    QFETCH(QString, holders);
    QCOMPARE(::holders(reading::PlayReading(play(steps))), holders);
}

void TestNotation::marks_readTheMove_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<int>("move");   // the move from this frame to the next
    QTest::addColumn<QString>("marks");
    const auto pair = [](const char *name, const Step &next, const char *marks) {
        QTest::newRow(name) << Steps{start, next} << 1 << QString::fromUtf8(marks);
    };
    pair("nothing moves: no mark", [](ClassFrame &) {}, "");
    pair("a player runs: solid", [](ClassFrame &f) { put(f, R2, 1780, 1980); }, "R2 run");
    pair("a few twips is standing still", [](ClassFrame &f) { put(f, R2, 1190, 2670); }, "");
    pair("a step shorter than a disc: no arrow", [](ClassFrame &f) { put(f, R2, 1180 + 350, 2680); }, "");
    pair("a run of a disc: drawn", [](ClassFrame &f) { put(f, R2, 1180 + 360, 2680); }, "R2 run");
    pair("ball passed to a standing player: dashed", [](ClassFrame &f) { put(f, Ball, 1380, 2710); }, "ball pass");
    pair("the holder moves with the ball: zigzag, no ball mark", [](ClassFrame &f) { with(f, R1, 3680, 2980); },
         "R1 dribble");
    pair("the ball stays with a standing holder", [](ClassFrame &f) { put(f, Ball, 3280, 4300); }, "");
    pair("pass while the passer cuts",
         [](ClassFrame &f) {
             put(f, R1, 3980, 3180);
             put(f, Ball, 1380, 2710);
         },
         "R1 run, ball pass");
    pair("pass to a player running onto it", [](ClassFrame &f) { with(f, R3, 4180, 2180); }, "R3 run, ball pass");
    pair("an interception: the defence's run first, lighter", [](ClassFrame &f) { with(f, B2, 3280, 4480); },
         "~B2 run, ball pass");
    pair("shot: the ball ends at the rim with nobody holding it", [](ClassFrame &f) { put(f, Ball, 3000, 700); },
         "ball shot");
    pair("a drive to the rim keeping the ball is a dribble, no shot",
         [](ClassFrame &f) {
             with(f, R1, 2700, 1200);
         },
         "R1 dribble");
    pair("a pass caught under the basket is no shot",
         [](ClassFrame &f) {
             put(f, R5, 3000, 900);
             put(f, Ball, 3100, 800);
         },
         "R5 run, ball pass");
    pair("a loose ball in midcourt is a pass in flight", [](ClassFrame &f) { put(f, Ball, 2000, 3000); },
         "ball pass");
    pair("everyone moves, the holder dribbles",
         [](ClassFrame &f) {
             with(f, R1, 3180, 5180);
             put(f, R2, 1180, 3680);
             put(f, R3, 4680, 3680);
         },
         "R1 dribble, R2 run, R3 run");
    QTest::newRow("tight defence: the defender touching the dribbler runs, the dribbler dribbles")
        << tightDribble() << 1 << "~B1 run, R1 dribble";
    QTest::newRow("a hand-off: team-mates side by side, the mark instead of a pass")
        << handOff() << 1 << "R2 run, ball hand-off";
    QTest::newRow("no hand-off: team-mates passing 600 apart")
        << Steps{[](ClassFrame &f) {
                     start(f);
                     put(f, R2, 3780, 4180);
                 },
                 [](ClassFrame &f) { put(f, Ball, 3880, 4210); }}
        << 1 << "ball pass";
    QTest::newRow("no hand-off: the ball taken close by an opponent")
        << Steps{[](ClassFrame &f) {
                     start(f);
                     put(f, B1, 3700, 4180);
                 },
                 [](ClassFrame &f) { put(f, Ball, 3850, 4180); }}
        << 1 << "ball pass";

    // Red 4 runs to set a screen beside black 2, who guards red 2; red 2
    // then runs past red 4.
    const Step screenSet = [](ClassFrame &f) {
        start(f);
        put(f, R2, 1780, 3180);
        put(f, B2, 1980, 2880);
    };
    const Step screenerArrives = [](ClassFrame &f) { put(f, R4, 2280, 2780); };
    const Step cutterRunsPast = [](ClassFrame &f) { put(f, R2, 2680, 2180); };
    QTest::newRow("screen: the screener's run ends in a bar")
        << Steps{screenSet, screenerArrives, cutterRunsPast} << 1 << "R4 screen";
    QTest::newRow("screen: while the team-mate runs past, the screener's stroke and bar")
        << Steps{screenSet, screenerArrives, cutterRunsPast} << 2 << "R2 run, R4 screen";
    QTest::newRow("no screen: the screener runs on")
        << Steps{screenSet, screenerArrives,
                 [](ClassFrame &f) {
                     put(f, R2, 2680, 2180);
                     put(f, R4, 2280, 1780);
                 }}
        << 1 << "R4 run";

    // Red 5 stands beside black 1; red 1 dribbles past.
    const Step standing = [](ClassFrame &f) {
        start(f);
        put(f, R5, 2580, 3580);
        put(f, B1, 2880, 3880);
    };
    QTest::newRow("a standing screener: a stroke with a bar")
        << Steps{standing, [](ClassFrame &f) { with(f, R1, 2080, 3680); }} << 1 << "R1 dribble, R5 screen";
    QTest::newRow("no screen: a defender beside a standing attacker, nobody running past")
        << Steps{standing, [](ClassFrame &f) { put(f, R2, 1180, 1880); }} << 1 << "R2 run";
    QTest::newRow("no screen: a team-mate runs past with no defender near")
        << Steps{[](ClassFrame &f) {
                     start(f);
                     put(f, R5, 2580, 3580);
                 },
                 [](ClassFrame &f) { with(f, R1, 2080, 3680); }}
        << 1 << "R1 dribble";
    QTest::newRow("no screen: the team-mate passes more than two widths away")
        << Steps{[](ClassFrame &f) {
                     start(f);
                     put(f, R5, 2380, 3580);
                     put(f, B1, 2680, 3880);
                 },
                 [](ClassFrame &f) { with(f, R1, 3180, 3000); }}
        << 1 << "R1 dribble";
}

void TestNotation::marks_readTheMove()
{
    QFETCH(Steps, steps);
    QFETCH(int, move);
    QFETCH(QString, marks);
    QCOMPARE(described(reading::PlayReading(play(steps)).MarksFrom(move)), marks);
}

void TestNotation::marks_runBetweenTheMarkersCentres()
{
    const QList<ClassFrame> frames = play({
        [](ClassFrame &f) {
            put(f, R1, 1180, 2180);
            put(f, B2, 4180, 6180);
            put(f, Ball, 2650, 4150);
        },
        [](ClassFrame &f) {
            put(f, R1, 1480, 2580);
            with(f, B2, 3180, 5180);
        },
    });
    const QList<reading::Mark> marks = reading::PlayReading(frames).MarksFrom(1);
    // Nobody held the ball before: red counts as in possession, and the
    // defence's marks come first, to be painted under the attack's.
    QCOMPARE(described(marks), QStringLiteral("~B2 run, R1 run, ball pass"));
    QCOMPARE(marks[0].path, (reading::Curve{{4180, 6180}, {3180, 5180}, {}, {}}));
    QCOMPARE(marks[1].path, (reading::Curve{{1180, 2180}, {1480, 2580}, {}, {}}));
    QCOMPARE(marks[2].path, (reading::Curve{{2650, 4150}, {3380, 5210}, {}, {}}));
}

void TestNotation::screen_barStandsAcrossTheEnd()
{
    const QList<ClassFrame> frames = play({
        [](ClassFrame &f) {
            start(f);
            put(f, R2, 1780, 3180);
            put(f, B2, 1980, 2880);
        },
        [](ClassFrame &f) { put(f, R4, 2280, 2780); },
        [](ClassFrame &f) { put(f, R2, 2680, 2180); },
    });
    const reading::PlayReading reading(frames);
    const reading::Mark arriving = reading.MarksFrom(1).first();
    QCOMPARE(arriving.path.to, QPointF(2280, 2780));
    QVERIFY(QLineF((arriving.bar.p1() + arriving.bar.p2()) / 2, QPointF(2280, 2780)).length() < 1e-6);
    // Across the screener's run: the run came from the right.
    const QPointF run = arriving.path.to - arriving.path.from;
    const QPointF bar = arriving.bar.p2() - arriving.bar.p1();
    QVERIFY(std::abs(QPointF::dotProduct(run, bar)) < 1e-6 * QLineF(QPointF(), run).length() * arriving.bar.length());
    QVERIFY(arriving.bar.length() > reading::MarkerWidth / 2);

    // Standing, the stroke points at the team-mate's path and ends past the disc.
    const reading::Mark stroke = reading.MarksFrom(2).last();
    QCOMPARE(stroke.symbol, reading::Symbol::Screen);
    QCOMPARE(stroke.path.from, QPointF(2280, 2780));
    const double reach = QLineF(stroke.path.from, stroke.path.to).length();
    QVERIFY(reach > reading::PlayerCentre && reach < reading::MarkerWidth);
    // Towards the nearest point of red 2's path, up and left of the screener.
    QVERIFY(stroke.path.to.x() < 2280 && stroke.path.to.y() < 2780);
}

void TestNotation::handOff_markStandsAtTheMeetingPoint()
{
    const QList<ClassFrame> frames = play(handOff());
    const reading::Mark mark = reading::PlayReading(frames).MarksFrom(1).last();
    QCOMPARE(mark.symbol, reading::Symbol::HandOff);
    // On the line from red 1 (the giver, 3180,4180) to red 2 (3480,4080),
    // just clear of red 1's disc: at the midpoint it lay under the disc,
    // which every picture paints over the marks.
    const QPointF giver(3180, 4180), taker(3480, 4080);
    const QPointF middle = (mark.bar.p1() + mark.bar.p2()) / 2;
    const QPointF along = taker - giver;
    const QPointF out = middle - giver;
    QVERIFY(std::abs(along.x() * out.y() - along.y() * out.x()) < 1e-6 * QLineF(giver, taker).length());
    QVERIFY(QPointF::dotProduct(along, out) > 0);
    QVERIFY(QLineF(giver, middle).length() >= reading::PlayerCentre + reading::MarkerWidth / 4 - 1e-6);
    QVERIFY(QLineF(giver, middle).length() <= QLineF(giver, taker).length());
}

void TestNotation::path_curvesOnlyThroughConsecutiveMoves_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QString>("shapes");   // per move of red 2: straight or curved
    const Step a = [](ClassFrame &f) { put(f, R2, 1180, 2680); };
    const Step b = [](ClassFrame &f) { put(f, R2, 1780, 1980); };
    const Step c = [](ClassFrame &f) { put(f, R2, 2780, 1780); };
    const Step d = [](ClassFrame &f) { put(f, R2, 3780, 2280); };
    const Step still = [](ClassFrame &) {};
    QTest::newRow("a move on its own is straight") << Steps{a, b} << "straight";
    QTest::newRow("two moves in a row curve through their frame") << Steps{a, b, c} << "curved curved";
    QTest::newRow("three in a row") << Steps{a, b, c, d} << "curved curved curved";
    QTest::newRow("a stop between two moves: each straight") << Steps{a, b, still, c} << "straight straight straight";
    QTest::newRow("a step shorter than the still limit breaks the run")
        << Steps{a, b, [](ClassFrame &f) { put(f, R2, 1790, 1980); }, d} << "straight straight straight";
}

void TestNotation::path_curvesOnlyThroughConsecutiveMoves()
{
    QFETCH(Steps, steps);
    QFETCH(QString, shapes);
    const reading::PlayReading reading(play(steps));
    QStringList seen;
    for (int frame = reading.first(); frame < reading.last(); ++frame)
        seen.append(reading::PathOf(reading.MoveFrom(frame), R2).straight() ? QStringLiteral("straight")
                                                                          : QStringLiteral("curved"));
    QCOMPARE(seen.join(' '), shapes);
    // Where a run goes on, it leaves a frame as it arrived.
    for (int frame = reading.first(); frame + 1 < reading.last(); ++frame) {
        const reading::Curve in = reading::PathOf(reading.MoveFrom(frame), R2);
        const reading::Curve out = reading::PathOf(reading.MoveFrom(frame + 1), R2);
        QCOMPARE(in.endVelocity, out.startVelocity);
    }
}

void TestNotation::showcase_readsAsTheCoachDrewIt()
{
    const reading::PlayReading reading(showcase());
    QStringList moves;
    for (int frame = reading.first(); frame < reading.last(); ++frame)
        moves.append(described(reading.MarksFrom(frame)));
    QCOMPARE(moves, (QStringList{
                        QStringLiteral("~B1 run, R1 dribble"),
                        QStringLiteral("~B4 run, R4 screen"),
                        QStringLiteral("R1 dribble, R4 screen"),
                        QStringLiteral("~B2 run, R2 run, ball hand-off"),
                        QStringLiteral("~B2 run, R2 dribble"),
                        QStringLiteral("ball shot"),
                    }));
}

QTEST_MAIN(TestNotation)
#include "test_notation.moc"
