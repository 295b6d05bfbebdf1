#include "datafile/DataFile.h"
#include "model/FrameStore.h"
#include "reading/Notation.h"
#include "reading/PlayLength.h"
#include "reading/PlayReading.h"
#include "scene/PlayView.h"

#include <QDir>
#include <QLineF>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <map>

// The ready-made plays hold what they mean: each move read as the play
// intends (who screens whom, who dribbles, who passes to whom, the shot),
// each frame's comment naming what its picture draws, and the geometry a
// coach checks (no disc on another, no path through a disc, no marker cut
// at the picture's edge, no sprint faster than a player runs).
class TestShippedPlays : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void movesReadAsMeant_data();
    void movesReadAsMeant();
    void storyboardSaysWhatItDraws_data();
    void storyboardSaysWhatItDraws();
    void discsKeepClear_data();
    void discsKeepClear();
};

namespace {

using namespace reading;

const QDir Plays(QStringLiteral(KORVANTE_PLAYS));

// The key symbols of each move of each play, from frame n to n + 1 (runs
// are left out; frames not listed draw none):
//   "screen S>XD"  S screens the defender D of the player who uses it
//   "dribble N", "pass A>B", "handoff A>B", "shot N"
// in the order the notation gives them (the defence's, then the attack's,
// the ball's last).
const std::map<QString, std::map<int, QString>> Meant{
    {"5out", {{1, "pass 1>2"}, {4, "pass 2>3"}}},
    {"horns", {{1, "screen 5>X1"}, {2, "dribble 1, screen 5>X1"}, {4, "pass 1>5"}, {5, "shot 5"}}},
    {"1-4high", {{2, "pass 1>4"}, {4, "pass 4>3"}, {5, "shot 3"}}},
    {"box", {{1, "screen 4>X2, screen 5>X3"}, {2, "screen 4>X2, screen 5>X3"}, {3, "pass 1>2"}, {4, "pass 2>4"},
             {5, "shot 4"}}},
    {"pickandroll", {{1, "screen 5>X1"}, {2, "dribble 1, screen 5>X1"}, {4, "pass 1>5"}, {5, "shot 5"}}},
    {"giveandgo", {{1, "pass 1>2"}, {3, "pass 2>1"}, {4, "shot 1"}}},
    {"zone23", {{1, "pass 1>2"}, {2, "pass 2>4"}, {3, "pass 4>2"}, {4, "pass 2>1"}}},
    {"zone131", {{1, "pass 1>2"}, {2, "pass 2>4"}, {3, "pass 4>2"}, {4, "pass 2>1"}}},
    {"baseline", {{1, "screen 5>X4"}, {2, "screen 5>X4"}, {4, "pass 1>4"}, {5, "shot 4"}}},
    {"sideline", {{1, "screen 4>X2"}, {2, "screen 4>X2"}, {3, "pass 3>2"}, {4, "pass 2>1"}}},
};

QString nameOf(int marker)
{
    if (marker == BallMarker)
        return QStringLiteral("the ball");
    return marker < 5 ? QString::number(marker + 1) : QStringLiteral("X%1").arg(marker - 4);
}

FrameStore readPlay(const QString &name)
{
    FrameStore store;
    store.CreateFrames();
    store.DataFileName = Plays.filePath(name + QStringLiteral(".txt"));
    if (const QString why = ReadDataFile(store); !why.isEmpty())
        qFatal("%s: %s", qPrintable(name), qPrintable(why));
    return store;
}

// A shipped play as the pictures read it: its frames up to its length.
struct Shipped {
    explicit Shipped(const QString &name) : store(readPlay(name)), length(PlayLength(store)), reading(store, 1, length) {}
    FrameStore store;
    int length;
    PlayReading reading;
};

double distance(QPointF a, QPointF b)
{
    return QLineF(a, b).length();
}

// The key symbols of the move from frame n, as Meant writes them.
QString symbolsFrom(const PlayReading &play, int n)
{
    const Move move = play.MoveFrom(n);
    QStringList said;
    for (const Mark &mark : play.MarksFrom(n)) {
        switch (mark.symbol) {
        case Symbol::Run:
            break;
        case Symbol::Screen:
            said << QStringLiteral("screen %1>%2").arg(nameOf(mark.marker), mark.screen ? nameOf(mark.screen->defender) : "?");
            break;
        case Symbol::Dribble:
            said << QStringLiteral("dribble %1").arg(nameOf(mark.marker));
            break;
        case Symbol::Pass:
        case Symbol::HandOff:
            said << QStringLiteral("%1 %2>%3")
                        .arg(mark.symbol == Symbol::Pass ? "pass" : "handoff",
                             move.inA.holder ? nameOf(*move.inA.holder) : "?",
                             move.inB.holder ? nameOf(*move.inB.holder) : "?");
            break;
        case Symbol::Shot:
            said << QStringLiteral("shot %1").arg(move.inA.holder ? nameOf(*move.inA.holder) : "?");
            break;
        }
    }
    return said.join(QStringLiteral(", "));
}

// Whether `comment` names `symbol` as Meant writes it: a pass as "AからBへ…パス",
// a dribble as "Nは…ドリブル", a shot as "Nが…シュート" (or レイアップ), a
// screen as "S…スクリーン", each within one sentence.
bool names(const QString &comment, const QString &symbol)
{
    const QStringList words = symbol.split(u' ');
    const QStringList who = words.value(1).split(u'>');
    QString pattern;
    if (words[0] == QLatin1String("pass"))
        pattern = QStringLiteral("%1から%2へ[^。]*パス").arg(who[0], who[1]);
    else if (words[0] == QLatin1String("dribble"))
        pattern = QStringLiteral("%1[はが][^。]*ドリブル").arg(who[0]);
    else if (words[0] == QLatin1String("shot"))
        pattern = QStringLiteral("%1[はが][^。]*(シュート|レイアップ)").arg(who[0]);
    else if (words[0] == QLatin1String("screen"))
        pattern = QStringLiteral("%1[^。]*スクリーン").arg(who[0]);
    else
        return false;
    return comment.contains(QRegularExpression(pattern));
}

// The word a comment may use only when its picture draws that symbol.
const std::map<QString, QString> Words{
    {"pass", "パス"}, {"dribble", "ドリブル"}, {"shot", "シュート|レイアップ"}, {"screen", "スクリーン"}};

// Each panel's comment in a storyboard's text: the lines after "フレーム n" up to the first blank one.
std::map<int, QString> panelComments(const QString &text)
{
    std::map<int, QString> comments;
    const QStringList lines = text.split(u'\n');
    // "フレーム n" starts the first line of the panel's comment.
    static const QRegularExpression heading(QStringLiteral("^フレーム (\\d+)(?: (.*))?$"));
    for (int i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch m = heading.match(lines[i].trimmed());
        if (!m.hasMatch())
            continue;
        QStringList comment;
        if (!m.captured(2).isEmpty())
            comment << m.captured(2).trimmed();
        for (int k = i + 1; k < lines.size() && !lines[k].trimmed().isEmpty(); ++k)
            comment << lines[k].trimmed();
        comments[m.captured(1).toInt()] = comment.join(QString());
    }
    return comments;
}

void addPlayRows()
{
    QTest::addColumn<QString>("play");
    for (const auto &[play, frames] : Meant)
        QTest::newRow(qPrintable(play)) << play;
}

} // namespace

void TestShippedPlays::initTestCase()
{
    QStringList files = Plays.entryList({QStringLiteral("*.txt")}, QDir::Files);
    files.removeAll(QStringLiteral("CMakeLists.txt"));
    QCOMPARE(files.size(), int(Meant.size()));
}

void TestShippedPlays::movesReadAsMeant_data()
{
    addPlayRows();
}

void TestShippedPlays::movesReadAsMeant()
{
    QFETCH(QString, play);
    const Shipped shipped(play);
    const auto &[store, length, reading] = shipped;
    const std::map<int, QString> &meant = Meant.at(play);
    QVERIFY2(meant.rbegin()->first < length, qPrintable(QString::number(length)));
    for (int n = 1; n < length; ++n) {
        const QString expected = meant.count(n) ? meant.at(n) : QString();
        QVERIFY2(symbolsFrom(reading, n) == expected,
                 qPrintable(QStringLiteral("frame %1: read \"%2\", meant \"%3\"").arg(n).arg(symbolsFrom(reading, n), expected)));
    }
}

void TestShippedPlays::storyboardSaysWhatItDraws_data()
{
    addPlayRows();
}

// The comment under panel n names the moves drawn from frame n to n + 1,
// and no other: read back from the storyboard the program writes.
void TestShippedPlays::storyboardSaysWhatItDraws()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("poppler-utils are missing");
    QFETCH(QString, play);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("play.pdf"));
    QProcess korvante;
    korvante.start(QStringLiteral(KORVANTE_PROGRAM), {"--export", pdf, Plays.filePath(play + QStringLiteral(".txt"))});
    QVERIFY(korvante.waitForFinished(60000));
    QCOMPARE(korvante.exitCode(), 0);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    const std::map<int, QString> comments = panelComments(QString::fromUtf8(text.readAllStandardOutput()));

    const int length = PlayLength(readPlay(play));
    QCOMPARE(int(comments.size()), length);
    const std::map<int, QString> &meant = Meant.at(play);
    for (const auto &[n, comment] : comments) {
        const QStringList symbols = meant.count(n) ? meant.at(n).split(QStringLiteral(", ")) : QStringList();
        for (const QString &symbol : symbols)
            QVERIFY2(names(comment, symbol), qPrintable(QStringLiteral("panel %1 draws %2: %3").arg(n).arg(symbol, comment)));
        for (const auto &[kind, word] : Words) {
            const bool drawn = std::any_of(symbols.begin(), symbols.end(), [&](const QString &s) { return s.startsWith(kind); });
            QVERIFY2(drawn || !comment.contains(QRegularExpression(word)),
                     qPrintable(QStringLiteral("panel %1 draws no %2: %3").arg(n).arg(kind, comment)));
        }
    }
}

void TestShippedPlays::discsKeepClear_data()
{
    addPlayRows();
}

// What a coach sees on each picture: the discs apart (a player's disc is
// MarkerWidth across, the ball's 300 twips), every path a disc's width from
// the other discs it passes (an attacker's from every disc, and from where
// his team-mates arrive; a defender's from the attackers but the man he
// follows), no run longer than a player covers in a second (about 5.4 m
// eased from a stand, 7 m gliding on), and every marker whole in the
// picture.
void TestShippedPlays::discsKeepClear()
{
    QFETCH(QString, play);
    const Shipped shipped(play);
    const auto &[store, length, reading] = shipped;
    const scene::PlayView view = scene::ChoosePlayView(store, 1, length, scene::Court::Auto, QSizeF(1000, 1414));
    const QRectF picture(view.view.region.topLeft() * 15, view.view.region.size() * 15);   // board pixels to twips
    for (int n = 1; n <= length; ++n) {
        const ClassFrame &f = store.Frames(n);
        for (int i = 0; i <= BallMarker; ++i) {
            const double radius = i == BallMarker ? BallCentre : MarkerWidth / 2;
            const QPointF c = CentreOf(f, i);
            QVERIFY2(picture.contains(QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius)),
                     qPrintable(QStringLiteral("frame %1: %2 cut at the picture's edge").arg(n).arg(i)));
            for (int j = i + 1; j <= BallMarker; ++j)
                QVERIFY2(distance(c, CentreOf(f, j)) >= radius + (j == BallMarker ? BallCentre : MarkerWidth / 2) - 1,
                         qPrintable(QStringLiteral("frame %1: %2 on %3").arg(n).arg(nameOf(i), nameOf(j))));
        }
        if (n == length)
            break;
        for (const Mark &mark : reading.MarksFrom(n)) {
            if (mark.marker == BallMarker || mark.standing)
                continue;
            const QPolygonF path = mark.path.points(32);
            double travelled = 0;
            for (int k = 1; k < path.size(); ++k)
                travelled += distance(path[k - 1], path[k]);
            const bool gliding = !mark.path.startVelocity.isNull() || !mark.path.endVelocity.isNull();
            QVERIFY2(travelled <= (gliding ? 2400 : 1850),
                     qPrintable(QStringLiteral("frame %1: %2 runs %3").arg(n).arg(nameOf(mark.marker)).arg(travelled)));
            const bool defender = TeamOf(mark.marker) == Team::Black;
            for (int other = 0; other < PlayerCount; ++other) {
                if (other == mark.marker || (defender && (TeamOf(other) == Team::Black || other == mark.marker - 5)))
                    continue;
                const bool mate = TeamOf(other) == TeamOf(mark.marker);
                for (int at : {n, n + 1}) {
                    if (at == n + 1 && !mate)
                        continue;
                    const QPointF disc = CentreOf(store.Frames(at), other);
                    double nearest = std::numeric_limits<double>::max();
                    for (QPointF p : path)
                        nearest = std::min(nearest, distance(p, disc));
                    QVERIFY2(nearest >= MarkerWidth - 1, qPrintable(QStringLiteral("frame %1: %2's path %3 from %4")
                                                                        .arg(n)
                                                                        .arg(nameOf(mark.marker))
                                                                        .arg(nearest)
                                                                        .arg(nameOf(other))));
                }
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestShippedPlays)
#include "test_shippedplays.moc"
