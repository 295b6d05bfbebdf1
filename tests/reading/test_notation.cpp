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

// Red 3 runs 1000 twips up, the ball `before` from his centre and then
// `after` from it.
Steps runUp(QPointF before, QPointF after)
{
    return {[=](ClassFrame &f) {
                put(f, R3, 2180, 2180);
                put(f, Ball, 2180 + before.x(), 2180 + before.y());
            },
            [=](ClassFrame &f) {
                put(f, R3, 2180, 1180);
                put(f, Ball, 2180 + after.x(), 1180 + after.y());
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

// A marker's centre; `ball`: with the ball beside him (see with()).
struct Place {
    int marker;
    double x;
    double y;
    bool ball = false;
};

// A step that puts the markers at `places`.
Step placed(const QList<Place> &places)
{
    return [=](ClassFrame &f) {
        for (const Place &place : places)
            (place.ball ? with : put)(f, place.marker, place.x, place.y);
    };
}

// Each move's marks, " | " between moves.
QString movesOf(const reading::PlayReading &reading)
{
    QStringList moves;
    for (int frame = reading.first(); frame < reading.last(); ++frame)
        moves.append(described(reading.MarksFrom(frame)));
    return moves.join(QStringLiteral(" | "));
}

// Each move's screens as "screener>user/defender", " | " between moves.
QString screensOf(const reading::PlayReading &reading)
{
    QStringList moves;
    for (int frame = reading.first(); frame < reading.last(); ++frame) {
        QStringList screens;
        for (const reading::Mark &mark : reading.MarksFrom(frame))
            if (mark.screen)
                screens.append(nameOf(mark.marker) + '>' + nameOf(mark.screen->user) + '/'
                               + nameOf(mark.screen->defender));
        moves.append(screens.join(QStringLiteral(", ")));
    }
    return moves.join(QStringLiteral(" | "));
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
    void screens_readAsACoachDrawsThem_data();
    void screens_readAsACoachDrawsThem();
    void marks_runBetweenTheMarkersCentres();
    void screen_barFacesTheScreenedDefender();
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
    // The reach's boundary, exactly: at BallReach the ball is his.
    QTest::newRow("centres 510 apart: within reach") << Steps{[](ClassFrame &f) {
        put(f, R3, 2180, 2180);
        put(f, Ball, 2180 + 510, 2180);
    }} << "R3";
    QTest::newRow("centres 511 apart: loose") << Steps{[](ClassFrame &f) {
        put(f, R3, 2180, 2180);
        put(f, Ball, 2180 + 511, 2180);
    }} << "-";
    QTest::newRow("the holder keeps a ball moved to exactly 510 away") << Steps{[](ClassFrame &f) {
        with(f, R3, 2180, 2180);
    }, [](ClassFrame &f) { put(f, Ball, 2180, 2180 - 510); }} << "R3 R3";
    // A coach puts the ball up and to the left of the disc with its white
    // box just clear of the disc: centres 498 apart.
    QTest::newRow("a ball placed up and to the left, its box clear of the disc") << Steps{[](ClassFrame &f) {
        put(f, R3, 2180, 2180);
        put(f, Ball, 2180 - 352, 2180 - 352);
    }} << "R3";
    // A ball 600 off that goes with the player: his in both frames.
    QTest::newRow("a ball that moves with a player is his a little farther off")
        << runUp({600, 0}, {600, 0}) << "R3 R3";
    QTest::newRow("moving with him at DribbleReach (720): his") << runUp({720, 0}, {720, 0}) << "R3 R3";
    QTest::newRow("its step DribbleTolerance (180) off his: his") << runUp({600, 0}, {600, 180}) << "R3 R3";
    QTest::newRow("moving with him 721 off: loose") << runUp({721, 0}, {721, 0}) << "- -";
    QTest::newRow("its step 181 off his: not with him") << runUp({600, 0}, {600, 181}) << "- -";
    QTest::newRow("a ball standing 600 off a player who runs away is not his")
        << runUp({600, 0}, {600, 1000}) << "- -";
    // At the rim only a ball touching the disc is held: the rebounder 399
    // off the rim holds nothing, and the ball put there is a shot.
    QTest::newRow("a ball on the rim with a player beside it: nobody's")
        << Steps{[](ClassFrame &f) {
               with(f, R1, 3000, 2000);
               put(f, R4, 3000 + 399, 680);
           },
                 [](ClassFrame &f) { put(f, Ball, 3000, 680); }}
        << "R1 -";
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
        << Steps{start, [](ClassFrame &f) { with(f, B2, 3280, 4780); }} << "R1 B2";
    QTest::newRow("after an interception the new team catches first")
        << Steps{start, [](ClassFrame &f) { with(f, B2, 3280, 4780); },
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
    // As a coach drags them: the player, then the ball to the same spot
    // beside him, 450 off on his left.
    pair("the ball beside the dribbler, a little off, goes with him: a dribble",
         [](ClassFrame &f) {
             put(f, R1, 3180, 3180);
             put(f, Ball, 3180 - 450, 3180 + 40);
         },
         "R1 dribble");
    pair("the ball stays with a standing holder", [](ClassFrame &f) { put(f, Ball, 3280, 4300); }, "");
    pair("pass while the passer cuts",
         [](ClassFrame &f) {
             put(f, R1, 3980, 3180);
             put(f, Ball, 1380, 2710);
         },
         "R1 run, ball pass");
    pair("pass to a player running onto it", [](ClassFrame &f) { with(f, R3, 4180, 2180); }, "R3 run, ball pass");
    pair("an interception: the defence's run first, lighter", [](ClassFrame &f) { with(f, B2, 3280, 4780); },
         "~B2 run, ball pass");
    pair("shot: the ball ends at the rim with nobody holding it", [](ClassFrame &f) { put(f, Ball, 3000, 700); },
         "ball shot");
    pair("a drive to the rim keeping the ball is a dribble, no shot",
         [](ClassFrame &f) {
             with(f, R1, 2700, 1200);
         },
         "R1 dribble");
    pair("a shot with a rebounder beside the rim",
         [](ClassFrame &f) {
             put(f, R5, 3000 + 399, 680);
             put(f, Ball, 3000, 680);
         },
         "R5 run, ball shot");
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

void TestNotation::screens_readAsACoachDrawsThem_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QString>("moves");     // each move's marks
    QTest::addColumn<QString>("screens");   // each move's screen marks: screener>user/defender

    // A pick and roll at the top: red 1 with the ball, black 1 on him; red 5
    // comes up from the high post to black 1's right, black 5 following;
    // red 1 dribbles right off red 5's shoulder.
    const Step ballScreenSet = placed({{R1, 3000, 3600, true}, {B1, 3000, 3250}, {R5, 3000, 2400}, {B5, 3000, 2050}});
    const Step screenerUp = placed({{R5, 3300, 3250}, {B5, 3250, 2800}});
    const Step offTheScreen = placed({{R1, 4100, 3500, true}});
    QTest::newRow("ball screen: the run ends in a bar, then the stroke while the holder dribbles off it")
        << Steps{ballScreenSet, screenerUp, offTheScreen} << "~B5 run, R5 screen | R1 dribble, R5 screen"
        << "R5>R1/B1 | R5>R1/B1";
    QTest::newRow("screen and roll")
        << Steps{ballScreenSet, screenerUp, offTheScreen,
                 placed({{R5, 3300, 1500}, {Ball, 3450, 1500}})}
        << "~B5 run, R5 screen | R1 dribble, R5 screen | R5 run, ball pass" << "R5>R1/B1 | R5>R1/B1 | ";
    QTest::newRow("screen and pop")
        << Steps{ballScreenSet, screenerUp, offTheScreen,
                 placed({{R5, 2600, 3900}, {Ball, 2750, 3900}})}
        << "~B5 run, R5 screen | R1 dribble, R5 screen | R5 run, ball pass" << "R5>R1/B1 | R5>R1/B1 | ";

    // Red 2 on the left block, black 2 on his ball side; red 4 comes down
    // from the wing onto black 2, black 4 following; red 2 comes up off red
    // 4's shoulder to the wing.
    QTest::newRow("down screen")
        << Steps{placed({{R1, 3000, 3600, true}, {B1, 3000, 3250}, {R2, 1950, 1300}, {B2, 2050, 1650},
                         {R4, 1150, 2550}, {B4, 1400, 2450}}),
                 placed({{R4, 1800, 1950}, {B4, 1750, 2250}}),
                 placed({{R2, 1000, 2300}})}
        << "~B4 run, R4 screen | R2 run, R4 screen" << "R4>R2/B2 | R4>R2/B2";
    // As above, but black 4 trails red 4 so tight that he ends nearer to
    // red 2 than black 2: the screen is still on black 2, red 2's man
    // before red 4 came.
    QTest::newRow("down screen, the screener's own man trailing him: never the one screened")
        << Steps{placed({{R1, 3000, 3600, true}, {B1, 3000, 3250}, {R2, 1950, 1300}, {B2, 2100, 1600},
                         {R4, 1150, 2550}, {B4, 1400, 2450}}),
                 placed({{R4, 1800, 1700}, {B4, 1700, 1400}}),
                 placed({{R2, 1000, 2300}})}
        << "~B4 run, R4 screen | R2 run, R4 screen" << "R4>R2/B2 | R4>R2/B2";
    // Red 3 on the right wing denied by black 3 on his ball side; red 5
    // steps behind black 3; red 3 cuts to the basket.
    QTest::newRow("back screen")
        << Steps{placed({{R1, 3000, 3600, true}, {B1, 3000, 3250}, {R3, 4850, 2550}, {B3, 4600, 2850},
                         {R5, 3000, 2500}, {B5, 3000, 2150}}),
                 placed({{R5, 4350, 2500}, {B5, 4000, 2300}}),
                 placed({{R3, 3500, 1000}})}
        << "~B5 run, R5 screen | R3 run, R5 screen" << "R5>R3/B3 | R5>R3/B3";
    // The ball on the left; red 2 at the top right with black 2 on his
    // ball side; red 5 stands on black 2's far side; red 2 drifts away from
    // the ball to the wing.
    QTest::newRow("flare: the user starts beside the screener and goes away")
        << Steps{placed({{R1, 1900, 3250, true}, {B1, 2000, 2900}, {R2, 3600, 3300}, {B2, 3300, 3150},
                         {R5, 3550, 2950}, {B5, 3400, 2600}}),
                 placed({{R2, 4850, 2550}})}
        << "R2 run, R5 screen" << "R5>R2/B2";
    // Red 5 crosses the lane below black 4, who guards red 4 on the right
    // block; red 4 cuts across above him to the ball side.
    QTest::newRow("cross screen")
        << Steps{placed({{R1, 1150, 2550, true}, {B1, 1350, 2250}, {R4, 4050, 1100}, {B4, 3850, 1400},
                         {R5, 1950, 1300}, {B5, 2100, 1600}}),
                 placed({{R5, 3500, 1450}, {B5, 3300, 1750}}),
                 placed({{R4, 2100, 1000}})}
        << "~B5 run, R5 screen | R4 run, R5 screen" << "R5>R4/B4 | R5>R4/B4";
    // Red 4 and red 3 stand one above the other on the left; red 2 comes up
    // from the block past both, black 2 caught on the second.
    QTest::newRow("stagger: two screeners, one user")
        << Steps{placed({{R1, 4100, 3250, true}, {B1, 4000, 2900}, {R2, 1950, 1300}, {B2, 2294, 1504},
                         {R4, 2039, 1934}, {B4, 2300, 2150}, {R3, 1631, 2622}, {B3, 1900, 2900}}),
                 placed({{R2, 1000, 2900}, {B2, 1800, 2450}})}
        << "~B2 run, R2 run, R3 screen, R4 screen" << "R3>R2/B2, R4>R2/B2";

    // What must not read as a screen.
    QTest::newRow("no screen: a player beside his own defender while a team-mate runs far off and the ball is passed")
        << Steps{placed({{R1, 3000, 3600, true}, {R5, 3000, 2000}, {B5, 3000, 1700}, {R2, 1150, 2550},
                         {B2, 1400, 2350}}),
                 placed({{R2, 760, 820}, {B2, 1000, 1000}, {Ball, 4100, 3300}})}
        << "~B2 run, R2 run, ball pass" << "";
    // The old reading's fault: any opponent beside the screener counted.
    QTest::newRow("no screen: a team-mate runs close past a player beside his own defender, his own man far")
        << Steps{placed({{R1, 3000, 4200, true}, {R5, 3000, 2000}, {B5, 3000, 1700}, {R2, 2000, 2600},
                         {B2, 1900, 2950}}),
                 placed({{R2, 3800, 2600}})}
        << "R2 run" << "";
    QTest::newRow("no screen: a defender standing by a standing attacker while his team-mate runs past")
        << Steps{placed({{R1, 3000, 3600, true}, {R3, 4300, 2600}, {B3, 4100, 2350}, {B2, 3300, 2000}}),
                 placed({{B2, 4700, 2200}})}
        << "~B2 run" << "";
    QTest::newRow("no screen: a team-mate beside the defender but behind him, off his way")
        << Steps{placed({{R1, 1150, 2550, true}, {R2, 3000, 3000}, {B2, 3000, 2700}, {R5, 2650, 2550}}),
                 placed({{R2, 4300, 3000}})}
        << "R2 run" << "";
    QTest::newRow("no screen: a cut that ends beside a team-mate")
        << Steps{placed({{R1, 3000, 3600, true}, {R5, 3000, 2000}, {B5, 3000, 1700}, {R2, 1150, 2550},
                         {B2, 1400, 2350}}),
                 placed({{R2, 2650, 2050}, {B2, 2700, 1750}})}
        << "~B2 run, R2 run" << "";
    QTest::newRow("no screen: two attackers passing each other, no defender near")
        << Steps{placed({{R1, 3000, 3600, true}, {R2, 1500, 2000}, {R3, 4500, 2100}}),
                 placed({{R2, 4500, 2000}, {R3, 1500, 2100}})}
        << "R2 run, R3 run" << "";
}

void TestNotation::screens_readAsACoachDrawsThem()
{
    QFETCH(Steps, steps);
    QFETCH(QString, moves);
    QFETCH(QString, screens);
    const reading::PlayReading reading(play(steps));
    QCOMPARE(movesOf(reading), moves);
    QCOMPARE(screensOf(reading), screens);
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

void TestNotation::screen_barFacesTheScreenedDefender()
{
    // Red 4 runs in from the right beside black 2, who guards red 2; red 2
    // then runs past red 4 while black 2 stands.
    const QList<ClassFrame> frames = play({
        [](ClassFrame &f) {
            start(f);
            put(f, R2, 1780, 3180);
            put(f, B2, 1980, 2880);
        },
        [](ClassFrame &f) { put(f, R4, 2280, 2780); },
        [](ClassFrame &f) { put(f, R2, 2680, 2180); },
    });
    const QPointF screener(2280, 2780);
    const QPointF towardsDefender = QPointF(1980, 2880) - screener;
    const auto across = [&](const QLineF &bar) {
        const QPointF along = bar.p2() - bar.p1();
        return std::abs(QPointF::dotProduct(along, towardsDefender))
               < 1e-6 * bar.length() * QLineF(QPointF(), towardsDefender).length();
    };
    const reading::PlayReading reading(frames);
    // Arriving: the run ends at the screener's place, its bar across the
    // way to the defender (the run came from the right, the defender is to
    // the left and a little below).
    const reading::Mark arriving = reading.MarksFrom(1).first();
    QCOMPARE(arriving.symbol, reading::Symbol::Screen);
    QCOMPARE(arriving.path.to, screener);
    QVERIFY(QLineF((arriving.bar.p1() + arriving.bar.p2()) / 2, screener).length() < 1e-6);
    QVERIFY(across(arriving.bar));
    QVERIFY(arriving.bar.length() > reading::MarkerWidth / 2);

    // Standing, the stroke points at the defender and ends past the disc.
    const reading::Mark stroke = reading.MarksFrom(2).last();
    QCOMPARE(stroke.symbol, reading::Symbol::Screen);
    QCOMPARE(stroke.path.from, screener);
    const QPointF reach = stroke.path.to - stroke.path.from;
    const double length = QLineF(QPointF(), reach).length();
    QVERIFY(length > reading::PlayerCentre && length < reading::MarkerWidth);
    QVERIFY(QPointF::dotProduct(reach, towardsDefender)
            > 0.999 * length * QLineF(QPointF(), towardsDefender).length());
    QVERIFY(across(stroke.bar));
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
