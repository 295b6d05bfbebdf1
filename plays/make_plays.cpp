// Writes the ready-made plays as data files into the folder given on the
// command line, through the program's own writer, so that each is exactly
// what the board saves. Run by hand; the files it makes are committed.
//
// Red attacks the top basket, black defends it. A frame holds where the ten
// players stand, who has the ball and a comment that says what happens
// from this frame to the next (the coaching convention: a diagram shows the
// players where they start and arrows for what they do next). The frames
// after the last hold its places again with a new frame's comment, so that
// the play ends there (a sweep past it shows the last places, and the last
// frame draws no move to the bench).
//
// The places follow a few rules a coach would check: no two discs overlap
// (centres at least a disc, 360 twips, apart), a screener stands touching
// the defender of the player who uses the screen, on that defender's way,
// and the user passes the screener's shoulder a disc or so off; cutters go
// around their defenders; a move within one frame is at most about 1800
// twips, about 5 m in a second (one that glides on from the frame before,
// about 2200), so that nobody runs faster than about 7.5 m/s.
#include "datafile/DataFile.h"
#include "model/FrameStore.h"

#include <QDir>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// Half a marker: positions in the file are the markers' top-left corners.
constexpr double MarkerHalf = 180;
// The ball's disc is centred 150 twips from its top-left corner.
constexpr double BallHalf = 150;
const QPointF Basket{3000, 680};
// The court's middle, across: plays on the right mirror those on the left.
constexpr double Middle = 3000;

// Spots on the court, as player centres, for an attack on the top basket.
namespace spot {
const QPointF Top{3000, 3450};
const QPointF LeftWing{1150, 2550}, RightWing{4850, 2550};
const QPointF LeftCorner{760, 820}, RightCorner{5240, 820};
const QPointF LeftElbow{2250, 2380}, RightElbow{3750, 2380};
const QPointF LeftBlock{1950, 1300}, RightBlock{4050, 1300};
} // namespace spot

double length(QPointF v)
{
    return std::hypot(v.x(), v.y());
}

QPointF unit(QPointF v)
{
    const double l = length(v);
    return l > 0 ? v / l : QPointF(0, -1);
}

// A facing (0 up, 3 right, 6 down, 9 left) that points from `from` towards `to`.
int facingTowards(QPointF from, QPointF to)
{
    const double angle = std::atan2(to.x() - from.x(), -(to.y() - from.y())) * 180 / M_PI;
    return (static_cast<int>(std::lround(angle / 30)) + 12) % 12;
}

// Where a man-to-man defender stands: on the ball a step towards the
// basket; off the ball between his man and the basket, shaded towards the
// ball to help, never closer to his man than a step.
QPointF guarding(QPointF man, QPointF ball, bool onBall)
{
    if (onBall)
        return man + unit(Basket - man) * 400;
    const QPointF toBall = ball - man;
    const QPointF off = unit(Basket - man) * 480 + unit(toBall) * std::min(0.15 * length(toBall), 350.0);
    return man + unit(off) * std::max(length(off), 420.0);
}

// Whether the ball's disc at `at` lies inside the court's lines.
bool onCourt(QPointF at)
{
    return at.x() >= 480 + 150 && at.x() <= 5520 - 150 && at.y() >= 360 + 150;
}

// The ball beside its holder's disc, touching it: across his way to the
// basket (his defender stands in front of him, his name under him), on the
// side where it keeps clearest of the other players in `frames`, on the
// court.
QPointF besideHolder(int holder, const std::vector<std::pair<std::array<QPointF, 5>, std::array<QPointF, 5>>> &frames)
{
    const QPointF at = frames.front().first[holder - 1];
    const QPointF behind = unit(at - Basket) * 330;
    QPointF best = behind;
    double clearest = -1;
    for (double degrees : {90, -90, 60, -60, 120, -120}) {
        const double a = degrees * M_PI / 180;
        const QPointF turned(behind.x() * std::cos(a) - behind.y() * std::sin(a),
                             behind.x() * std::sin(a) + behind.y() * std::cos(a));
        if (!onCourt(at + turned))
            continue;
        double clear = 1e9;
        for (const auto &[red, blk] : frames)
            for (int i = 0; i < 5; ++i) {
                if (i != holder - 1)
                    clear = std::min(clear, length(red[i] - (red[holder - 1] + turned)));
                clear = std::min(clear, length(blk[i] - (red[holder - 1] + turned)));
            }
        if (clear > clearest + 1) {
            best = turned;
            clearest = clear;
        }
    }
    return best;
}

struct Frame {
    std::array<QPointF, 5> red;
    std::array<QPointF, 5> blk;
    int holder = 0;                 // red player 1..5 with the ball, or 0: a shot
    std::optional<QPointF> ballOffset;   // from the holder's centre; chosen on writing when none
    QString comment;
};

class Play {
public:
    // A man-to-man play, or a zone (the defenders face the ball, not their men).
    Play(QString file, bool zone = false) : file_(std::move(file)), zone_(zone) {}

    // The first frame: red at `red`, `holder` with the ball, each defender on his man.
    Play &start(std::array<QPointF, 5> red, int holder)
    {
        Frame f;
        f.red = red;
        frames_.push_back(f);
        give(holder);
        return guard();
    }

    // The next frame, as the last one stands.
    Play &next()
    {
        frames_.push_back(frames_.back());
        frames_.back().comment.clear();
        return *this;
    }

    Play &red(int player, QPointF at)
    {
        frames_.back().red[player - 1] = at;
        return *this;
    }

    Play &black(int player, QPointF at)
    {
        frames_.back().blk[player - 1] = at;
        return *this;
    }

    // A zone's five places at once.
    Play &blacks(const std::array<QPointF, 5> &places)
    {
        frames_.back().blk = places;
        return *this;
    }

    // `holder` has the ball beside his disc (besideHolder); it stays on that
    // side of him while he dribbles. `offset` places it otherwise (an
    // inbounder holds it along the line he stands behind).
    Play &give(int holder, std::optional<QPointF> offset = {})
    {
        Frame &f = frames_.back();
        f.holder = holder;
        f.ballOffset = offset;
        return *this;
    }

    // The holder's shot, said in this frame, and the frame with the ball in the basket.
    Play &shoots(const char *shot, const char *after) { return says({shot}).next().shot().says({after}); }

    // The ball in the air into the basket.
    Play &shot()
    {
        frames_.back().holder = 0;
        return *this;
    }

    // Defenders `who` (all when none given) on their men, as guarding() places them.
    Play &guard(std::vector<int> who = {1, 2, 3, 4, 5})
    {
        Frame &f = frames_.back();
        const QPointF ball = ballOf(f);
        for (int i : who)
            f.blk[i - 1] = guarding(f.red[i - 1], ball, f.holder == i);
        return *this;
    }

    Play &says(std::initializer_list<const char *> parts)
    {
        QStringList list;
        for (const char *part : parts)
            list << QString::fromUtf8(part);
        return says(list);
    }

    Play &says(const QStringList &lines)
    {
        frames_.back().comment = lines.join(QStringLiteral("\r\n"));
        return *this;
    }

    // Red names for an attacking set.
    Play &positions()
    {
        redNames_ = {QStringLiteral("PG"), QStringLiteral("SG"), QStringLiteral("SF"), QStringLiteral("PF"),
                     QStringLiteral("C")};
        return *this;
    }

    bool write(const QDir &dir) const;

private:
    // Where the ball is: with its holder (before the side is chosen, at his centre), else in the basket.
    static QPointF ballOf(const Frame &f)
    {
        return f.holder ? f.red[f.holder - 1] + f.ballOffset.value_or(QPointF()) : Basket;
    }
    std::vector<Frame> withBallsPlaced() const;
    void place(ClassFrame &frame, const Frame &f) const;

    QString file_;
    bool zone_;
    QStringList redNames_;
    std::vector<Frame> frames_;
};

void Play::place(ClassFrame &frame, const Frame &f) const
{
    const QPointF ball = ballOf(f);
    for (int i = 1; i <= 5; ++i) {
        const QPointF r = f.red[i - 1];
        const QPointF b = f.blk[i - 1];
        frame.PutRED_x(i, static_cast<float>(std::lround(r.x() - MarkerHalf)));
        frame.PutRED_y(i, static_cast<float>(std::lround(r.y() - MarkerHalf)));
        frame.PutRED_rot(i, static_cast<std::int16_t>(facingTowards(r, f.holder == i ? Basket : ball)));
        frame.PutBLK_x(i, static_cast<float>(std::lround(b.x() - MarkerHalf)));
        frame.PutBLK_y(i, static_cast<float>(std::lround(b.y() - MarkerHalf)));
        frame.PutBLK_rot(i, static_cast<std::int16_t>(facingTowards(b, zone_ ? ball : r)));
    }
    frame.PutBall_x(static_cast<float>(std::lround(ball.x() - BallHalf)));
    frame.PutBall_y(static_cast<float>(std::lround(ball.y() - BallHalf)));
    frame.PutComment(f.comment);
}

// Each holder's ball on one side of him from the catch to the pass.
std::vector<Frame> Play::withBallsPlaced() const
{
    std::vector<Frame> frames = frames_;
    for (std::size_t n = 0; n < frames.size();) {
        std::size_t end = n + 1;
        while (end < frames.size() && frames[end].holder == frames[n].holder && !frames[end].ballOffset)
            ++end;
        if (frames[n].holder && !frames[n].ballOffset) {
            std::vector<std::pair<std::array<QPointF, 5>, std::array<QPointF, 5>>> held;
            for (std::size_t k = n; k < end; ++k)
                held.emplace_back(frames[k].red, frames[k].blk);
            frames[n].ballOffset = besideHolder(frames[n].holder, held);
        }
        for (std::size_t k = n + 1; k < end; ++k)
            frames[k].ballOffset = frames[n].ballOffset;
        n = end;
    }
    return frames;
}

bool Play::write(const QDir &dir) const
{
    FrameStore store;
    store.CreateFrames();
    store.RenewFrames();
    const std::vector<Frame> frames = withBallsPlaced();
    for (std::size_t n = 0; n < frames.size(); ++n)
        place(store.Frames(static_cast<int>(n) + 1), frames[n]);
    const int last = static_cast<int>(frames.size());
    for (int n = last + 1; n <= FrameStore::LastFrame; ++n) {
        const QString comment = store.Frames(n).GetComment();
        store.CopyFrame(last, n);
        store.Frames(n).PutComment(comment);
    }
    for (int i = 0; i < redNames_.size(); ++i)
        store.Frames(1).PutRED_name(i + 1, redNames_[i]);
    // Line 1 of the file holds the play's own name, not a path of this machine.
    store.DataFileName = file_;
    if (!QDir::setCurrent(dir.absolutePath()))
        return false;
    const QString error = WriteDataFile(store);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(file_), qPrintable(error));
        return false;
    }
    return true;
}

QPointF mirrored(QPointF p)
{
    return {2 * Middle - p.x(), p.y()};
}

// The ball screen of horns and the pick and roll, after its first frame
// (5 on his way up to set it): set beside 1's defender on the side 1 goes
// (`right` or left), 1 dribbling off 5's shoulder, 5 rolling to the basket
// and 1 passing to him. Places for the right; the left mirrors them.
Play screenAndRoll(Play &play, bool right)
{
    const auto side = [right](QPointF p) { return right ? p : mirrored(p); };
    const char *way = right ? "右" : "左";
    play.next()
        .red(5, side({3380, 3000}))
        .black(1, {3000, 3050})
        .black(5, side({3560, 2660}))
        .guard({2, 3, 4})
        .says(QStringList{QStringLiteral("1は5のスクリーンを使い、5の肩をかすめて%1へドリブル。").arg(QString::fromUtf8(way)),
                          QStringLiteral("1のディフェンスはスクリーンにかかり、5のディフェンスが前に出る。")})
        .next()
        .red(1, side({3950, 3420}))
        .black(5, side({4150, 2950}))
        .guard({2, 3, 4})
        .says({"5はゴールへロール。5のディフェンスは戻るが遅れる。"})
        .next()
        .red(5, side({3250, 1450}))
        .black(5, side({3650, 1500}))
        .guard({2, 3, 4})
        .says({"1から5へパス。1のディフェンスは1に追いつく。"})
        .next()
        .give(5)
        .black(1, side({3950, 2900}))
        .guard({2, 3, 4})
        .shoots("5がゴール下でシュート。", "ロールした5の得点。");
    return std::move(play);
}

// A zone against five out as the ball goes round from the top (1) to the
// right wing (2), the corner (4), the wing and the top again: the zone's
// places with the ball on top, on the wing and in the corner, and the five
// frames' comments (lines split at "\n").
using Shape = std::array<QPointF, 5>;

Play zone(QString file, const std::array<Shape, 3> &places, const std::array<const char *, 5> &comments)
{
    using namespace spot;
    Play play(std::move(file), true);
    play.start({Top, RightWing, LeftWing, RightCorner, LeftCorner}, 1);
    const int holders[] = {1, 2, 4, 2, 1};
    const int shapes[] = {0, 1, 2, 1, 0};
    for (int n = 0; n < 5; ++n) {
        if (n > 0)
            play.next().give(holders[n]);
        play.blacks(places[shapes[n]]).says(QString::fromUtf8(comments[n]).split(u'\n'));
    }
    return play;
}

std::vector<Play> plays()
{
    using namespace spot;
    std::vector<Play> all;

    // Pass and cut, the spots filled behind the cutter.
    all.push_back(std::move(Play(QStringLiteral("5out.txt"))
                                .positions()
                                .start({Top, RightWing, LeftWing, RightCorner, LeftCorner}, 1)
                                .says({"5アウト", "全員が3ポイントラインの外に広がり、ゴール下を空ける。",
                                       "1から2へパス。ディフェンスはボールの方へ寄る。"})
                                .next()
                                .give(2)
                                .guard()
                                .black(1, {3420, 3020})
                                .says({"1はゴールへカット、1のディフェンスがついていく。",
                                       "3はトップ寄りへ、5はウイングへ上がって空いた所を埋める。"})
                                .next()
                                .red(1, {2850, 1700})
                                .red(3, {2000, 3250})
                                .red(5, {1100, 2150})
                                .guard({2, 3, 4, 5})
                                .black(1, {3250, 1950})
                                .says({"ボールが戻らなければ、1はゴール下を通って左へ抜ける。"})
                                .next()
                                .red(1, {1500, 1150})
                                .guard()
                                .says({"2から3へパスしてボールを反対サイドへ。1は左コーナーを埋める。"})
                                .next()
                                .give(3)
                                .red(1, {800, 850})
                                .guard()
                                .says({"反対サイドでも同じ動きを続ける。"})));

    // A ball screen from the elbow, the screener rolling to the basket.
    Play horns(QStringLiteral("horns.txt"));
    horns.positions()
        .start({Top, LeftCorner, RightCorner, LeftElbow, RightElbow}, 1)
        .says({"ホーンズ", "4と5が両エルボー、2と3は両コーナー。", "5が上がって、1のディフェンスの右にスクリーン。"});
    all.push_back(screenAndRoll(horns, true));

    // The four across the free-throw line: 4 pops to the top, 3 goes back door.
    all.push_back(std::move(Play(QStringLiteral("1-4high.txt"))
                                .positions()
                                .start({Top, QPointF(4750, 2380), QPointF(1250, 2380), LeftElbow, RightElbow}, 1)
                                .says({"1-4ハイ", "1がトップ、4人がフリースローラインの高さに並ぶ。",
                                       "4がトップの左へ上がる。これが合図になる。"})
                                .next()
                                .red(4, {2050, 3200})
                                .guard()
                                .says({"1から4へパス。3は一歩上がってディフェンスを引きつける。"})
                                .next()
                                .give(4)
                                .red(3, {1050, 2850})
                                .guard({1, 2, 4, 5})
                                .black(3, {1400, 3050})
                                .says({"3はディフェンスの裏を回ってゴールへバックドアカット。3のディフェンスは向き直るのが遅れる。"})
                                .next()
                                .red(3, {2250, 1500})
                                .guard({1, 2, 4, 5})
                                .black(3, {1850, 2050})
                                .says({"4から3へバウンドパス。3は走り込んで受ける。"})
                                .next()
                                .give(3)
                                .red(3, {2650, 1150})
                                .guard({1, 2, 4, 5})
                                .shoots("3がレイアップ。", "バックドアからの得点。")));

    // Two down screens at once; the screener on the left posts up after.
    const QPointF boxScreen{2000, 2000}, boxDefender{2180, 1640}, boxScreenerDefender{2500, 2650};
    all.push_back(std::move(Play(QStringLiteral("box.txt"))
                                .positions()
                                .start({Top, LeftBlock, RightBlock, LeftElbow, RightElbow}, 1)
                                .black(2, boxDefender)
                                .black(3, mirrored(boxDefender))
                                .black(4, boxScreenerDefender)
                                .black(5, mirrored(boxScreenerDefender))
                                .says({"ボックス", "2と3がブロック、4と5がエルボーで四角を作る。",
                                       "4と5が下がって、2と3のディフェンスにダウンスクリーン。"})
                                .next()
                                .red(4, boxScreen)
                                .red(5, mirrored(boxScreen))
                                .black(4, {2450, 2350})
                                .black(5, mirrored({2450, 2350}))
                                .says({"2と3は4と5のスクリーンの外側を回ってウイングへ出る。",
                                       "2と3のディフェンスはスクリーンにかかって遅れる。"})
                                .next()
                                .red(2, LeftWing)
                                .red(3, RightWing)
                                .black(2, {1650, 1600})
                                .black(3, mirrored({1650, 1600}))
                                .says({"1から2へパス。4はブロックへ下がってポストアップ。"})
                                .next()
                                .give(2)
                                .red(4, {2250, 1450})
                                .guard({1, 2, 4, 5})
                                .black(3, {4450, 2150})
                                .says({"2から4へパス。"})
                                .next()
                                .give(4)
                                .guard({1, 2, 4, 5})
                                .shoots("4がゴール下でシュート。", "ポストアップした4の得点。")));

    // The ball screen at the top, going left; 5 rolls and 1 hits him.
    Play pickAndRoll(QStringLiteral("pickandroll.txt"));
    pickAndRoll.positions()
        .start({Top, LeftCorner, RightCorner, RightWing, QPointF(2800, 2500)}, 1)
        .says({"ピック＆ロール", "5が高い位置から1へスクリーンに上がる。", "5が1のディフェンスの左にスクリーン。"});
    all.push_back(screenAndRoll(pickAndRoll, false));

    // Pass, cut behind the defender who jumped to the ball, the return pass on the move.
    all.push_back(std::move(Play(QStringLiteral("giveandgo.txt"))
                                .positions()
                                .start({Top, RightWing, LeftWing, RightCorner, LeftCorner}, 1)
                                .says({"ギブ＆ゴー", "パスして走り、リターンパスを受ける。",
                                       "1から2へパス。1のディフェンスはボールの方へ跳ぶ。"})
                                .next()
                                .give(2)
                                .guard()
                                .black(1, {3420, 3020})
                                .says({"1はディフェンスの裏を通ってゴールへカット。",
                                       "1のディフェンスは遅れてついていく。"})
                                .next()
                                .red(1, {2850, 1650})
                                .guard({2, 3, 4, 5})
                                .black(1, {3300, 2050})
                                .says({"2から1へリターンパス。1は走りながら受ける。"})
                                .next()
                                .give(1)
                                .red(1, {2950, 1150})
                                .guard({2, 3, 4, 5})
                                .black(1, {3300, 1500})
                                .shoots("1がレイアップ。", "ギブ＆ゴーの得点。")));

    // The zones' slides as the ball goes to the wing, the corner and back.
    all.push_back(zone(QStringLiteral("zone23.txt"),
                       {Shape{{{2350, 2850}, {3650, 2850}, {1650, 1550}, {4350, 1550}, {3000, 1150}}},
                        Shape{{{3050, 2650}, {4400, 2500}, {2250, 1350}, {4600, 1650}, {3550, 1200}}},
                        Shape{{{3200, 2400}, {4450, 2150}, {2650, 1200}, {4850, 1100}, {4050, 950}}}},
                       {"2-3ゾーン\n前に2人、後ろに3人。ボールに合わせて全員で動く。\n"
                        "1から2へパス：近いガードが出て、反対のガードは真ん中へ。",
                        "2から4へパス：フォワードがコーナーへ出て、センターはブロックへ。",
                        "4から2へパス：ウイングの形に戻る。", "2から1へパス：トップへ戻ったら元の形に戻る。",
                        "ボールが動くたびに、全員でずれる。"}));
    // The 1-3-1 traps on the wing and in the corner: two defenders on the ball.
    all.push_back(zone(QStringLiteral("zone131.txt"),
                       {Shape{{{3000, 3000}, {1650, 2450}, {4350, 2450}, {3000, 2150}, {3000, 1100}}},
                        Shape{{{4550, 2950}, {2600, 2700}, {4500, 2250}, {3800, 2250}, {4200, 1250}}},
                        Shape{{{4200, 2500}, {3000, 2450}, {4850, 1250}, {3900, 1650}, {4850, 650}}}},
                       {"1-3-1ゾーン\nトップ、両ウイング、真ん中、後ろに1人ずつ。\n"
                        "1から2へパス：トップとウイングの2人で挟み、真ん中はボール側へ。",
                        "2から4へパス：後ろの1人がコーナーへ出て、ウイングと2人で挟む。",
                        "4から2へパス：ウイングでまた挟む。", "2から1へパス：トップへ戻ったら元の形に戻る。",
                        "挟んだら、残りの3人で近くの相手をふさぐ。"}));

    // From under the basket: 5 screens 4's defender, 4 curls over the screen to the rim.
    const QPointF blobDefender{2430, 1970}, blobScreen{2810, 1960};
    all.push_back(std::move(Play(QStringLiteral("baseline.txt"))
                                .positions()
                                .start({QPointF(2200, 200), LeftBlock, RightBlock, LeftElbow, RightElbow}, 1)
                                .give(1, QPointF(330, 0))
                                .guard({3, 5})
                                .black(1, {2100, 620})
                                .black(2, {2250, 1050})
                                .black(4, blobDefender)
                                .says({"ベースライン・インバウンド", "1がエンドラインの外からボールを入れる。ボックスに並ぶ。",
                                       "5が4のディフェンスの右にスクリーン。2は左コーナー、3は右ウイングへ広がる。"})
                                .next()
                                .red(5, blobScreen)
                                .red(2, {800, 900})
                                .red(3, {4850, 2450})
                                .guard({2, 3})
                                .black(5, {2650, 1580})
                                .says({"4は5のスクリーンの上を回る。4のディフェンスはスクリーンにかかる。"})
                                .next()
                                .red(4, {3350, 2350})
                                .says({"4はゴールへカット。5はトップへポップして戻り所になる。"})
                                .next()
                                .red(4, {3250, 1100})
                                .red(5, {2800, 2950})
                                .black(5, {2950, 2550})
                                .says({"1から4へパス。"})
                                .next()
                                .give(4)
                                .black(4, {2850, 1350})
                                .shoots("4がゴール下でシュート。", "カールした4の得点。")));

    // From the left sideline: a down screen brings 2 to the ball, the screener rolls.
    all.push_back(std::move(Play(QStringLiteral("sideline.txt"))
                                .positions()
                                .start({Top, LeftBlock, QPointF(260, 3200), LeftElbow, RightElbow}, 3)
                                .give(3, QPointF(0, -330))
                                .guard({1, 5})
                                .black(1, {2950, 3000})
                                .black(2, boxDefender)
                                .black(3, {700, 3150})
                                .black(4, boxScreenerDefender)
                                .says({"サイドライン・インバウンド", "3がサイドラインの外からボールを入れる。",
                                       "4が下がって、2のディフェンスにダウンスクリーン。"})
                                .next()
                                .red(4, boxScreen)
                                .black(4, {2450, 2350})
                                .says({"2は4のスクリーンの外側を回ってウイングへ上がる。",
                                       "2のディフェンスはスクリーンにかかって遅れる。"})
                                .next()
                                .red(2, {1250, 2600})
                                .black(2, {1650, 1600})
                                .says({"3から2へパス。4はゴールへ向かう。"})
                                .next()
                                .give(2)
                                .red(4, {2500, 1200})
                                .guard({1, 2, 4, 5})
                                .says({"2から1へパスしてボールを展開。"})
                                .next()
                                .give(1)
                                .guard({1, 2, 4, 5})
                                .says({"3もコートに入り、反対サイドで攻める。"})));

    return all;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    bool ok = true;
    for (const Play &play : plays())
        ok = play.write(dir) && ok;
    return ok ? 0 : 1;
}
