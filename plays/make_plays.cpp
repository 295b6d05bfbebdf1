// Writes the ready-made plays as data files into the folder given on the
// command line, through the program's own writer, so that each is exactly
// what the board saves. Run by hand; the files it makes are committed.
//
// Red attacks the top basket, black defends it. A frame is written as the
// places of the ten players' centres, the ball's holder (or the ball's own
// place) and a comment; the frames after the last hold its places again
// with a new frame's comment, so that the play ends there (a sweep past it
// shows the last places, and the last frame draws no move to the bench).
#include "datafile/DataFile.h"
#include "model/FrameStore.h"

#include <QDir>
#include <QPointF>
#include <QString>
#include <QStringList>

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

// Spots on the court, as player centres, for an attack on the top basket.
namespace spot {
const QPointF Top{3000, 3450};
const QPointF LeftWing{1150, 2550}, RightWing{4850, 2550};
const QPointF LeftCorner{760, 820}, RightCorner{5240, 820};
const QPointF LeftElbow{2250, 2380}, RightElbow{3750, 2380};
const QPointF LeftBlock{1950, 1300}, RightBlock{4050, 1300};
const QPointF HighPost{3000, 2500};
const QPointF LeftSlot{1900, 3250}, RightSlot{4100, 3250};
const QPointF Rim{3000, 1000};
} // namespace spot

struct Player {
    QPointF at;
    int facing = 0;
};

struct Frame {
    std::array<Player, 5> red;
    std::array<Player, 5> blk;
    int holder = 0;                 // red player 1..5 with the ball, or 0
    std::optional<QPointF> ball;    // the ball's centre when nobody holds it
    QString comment;
};

// A facing (0 up, 3 right, 6 down, 9 left) that points from `from` towards `to`.
int facingTowards(QPointF from, QPointF to)
{
    const double angle = std::atan2(to.x() - from.x(), -(to.y() - from.y())) * 180 / M_PI;
    return (static_cast<int>(std::lround(angle / 30)) + 12) % 12;
}

// A man-to-man defender: between the player and the basket, closer on the ball.
Player guard(const Player &man, bool onBall)
{
    const QPointF toBasket = Basket - man.at;
    const double length = std::hypot(toBasket.x(), toBasket.y());
    const double gap = onBall ? 420 : 560;
    // Under the basket there is no room in between: stand a marker's width off.
    const double step = length > gap ? gap : 380;
    const QPointF at = length > 0 ? man.at + toBasket * (step / length) : man.at + QPointF(0, -step);
    return {at, facingTowards(at, man.at)};
}

// Offence facing the basket, the holder too.
Player attacker(QPointF at)
{
    return {at, facingTowards(at, Basket)};
}

class Play {
public:
    explicit Play(QString file) : file_(std::move(file)) {}

    // A man-to-man frame: red at `places`, each black player guarding its number.
    Play &man(std::array<QPointF, 5> places, int holder, QString comment)
    {
        Frame f;
        for (int i = 0; i < 5; ++i)
            f.red[i] = attacker(places[i]);
        for (int i = 0; i < 5; ++i)
            f.blk[i] = guard(f.red[i], holder == i + 1);
        f.holder = holder;
        f.comment = std::move(comment);
        frames_.push_back(f);
        return *this;
    }

    // A frame with black at places of its own (a zone), facing the ball.
    Play &zone(std::array<QPointF, 5> places, int holder, std::array<QPointF, 5> defence, QString comment)
    {
        Frame f;
        for (int i = 0; i < 5; ++i)
            f.red[i] = attacker(places[i]);
        const QPointF ball = places[holder - 1];
        for (int i = 0; i < 5; ++i)
            f.blk[i] = {defence[i], facingTowards(defence[i], ball)};
        f.holder = holder;
        f.comment = std::move(comment);
        frames_.push_back(f);
        return *this;
    }

    // The last frame again with some players moved and the ball given on.
    Play &then(std::vector<std::pair<int, QPointF>> moves, int holder, QString comment)
    {
        Frame f = frames_.back();
        for (const auto &[index, at] : moves) {
            if (index > 0)
                f.red[index - 1] = attacker(at);
            else
                f.blk[-index - 1] = {at, f.blk[-index - 1].facing};
        }
        f.holder = holder;
        f.ball.reset();
        f.comment = std::move(comment);
        frames_.push_back(f);
        return *this;
    }

    // The last frame again with the ball in the air towards the basket.
    Play &shot(QString comment)
    {
        Frame f = frames_.back();
        f.holder = 0;
        f.ball = Basket;
        f.comment = std::move(comment);
        frames_.push_back(f);
        return *this;
    }

    // Defenders of a man frame follow their men; call after then().
    Play &defend(std::vector<int> defenders = {1, 2, 3, 4, 5})
    {
        Frame &f = frames_.back();
        for (int i : defenders)
            f.blk[i - 1] = guard(f.red[i - 1], f.holder == i);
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
    QString file_;
    QStringList redNames_;
    std::vector<Frame> frames_;
};

void place(ClassFrame &frame, const Frame &f)
{
    for (int i = 1; i <= 5; ++i) {
        const Player &r = f.red[i - 1];
        const Player &b = f.blk[i - 1];
        frame.PutRED_x(i, static_cast<float>(std::lround(r.at.x() - MarkerHalf)));
        frame.PutRED_y(i, static_cast<float>(std::lround(r.at.y() - MarkerHalf)));
        frame.PutRED_rot(i, static_cast<std::int16_t>(r.facing));
        frame.PutBLK_x(i, static_cast<float>(std::lround(b.at.x() - MarkerHalf)));
        frame.PutBLK_y(i, static_cast<float>(std::lround(b.at.y() - MarkerHalf)));
        frame.PutBLK_rot(i, static_cast<std::int16_t>(b.facing));
    }
    QPointF ball;
    if (f.ball) {
        ball = *f.ball;
    } else {
        // In front of the holder, on the side of the basket, at arm's length.
        const QPointF holder = f.red[f.holder - 1].at;
        const QPointF toBasket = Basket - holder;
        const double length = std::hypot(toBasket.x(), toBasket.y());
        ball = holder + QPointF(toBasket.y(), -toBasket.x()) * (230 / length) + toBasket * (120 / length);
    }
    frame.PutBall_x(static_cast<float>(std::lround(ball.x() - BallHalf)));
    frame.PutBall_y(static_cast<float>(std::lround(ball.y() - BallHalf)));
    frame.PutComment(f.comment);
}

bool Play::write(const QDir &dir) const
{
    FrameStore store;
    store.CreateFrames();
    store.RenewFrames();
    for (std::size_t n = 0; n < frames_.size(); ++n)
        place(store.Frames(static_cast<int>(n) + 1), frames_[n]);
    const int last = static_cast<int>(frames_.size());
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

QString lines(std::initializer_list<const char *> parts)
{
    QStringList list;
    for (const char *part : parts)
        list << QString::fromUtf8(part);
    return list.join(QStringLiteral("\r\n"));
}

std::vector<Play> plays()
{
    using namespace spot;
    std::vector<Play> all;

    all.push_back(std::move(
        Play(QStringLiteral("5out.txt"))
            .positions()
            .man({Top, RightWing, LeftWing, RightCorner, LeftCorner}, 1,
                 lines({"5アウト", "全員が3ポイントラインの外に広がり、ゴール下を空ける。"}))
            .then({{1, Top}}, 2, lines({"1から2へパス。"}))
            .defend()
            .then({{1, Rim}}, 2, lines({"パスした1はゴールへカット。", "ディフェンスの前を通ってリターンを狙う。"}))
            .defend()
            .then({{1, LeftCorner}, {5, LeftWing}, {3, Top}}, 2,
                  lines({"ボールが来なければ1は左コーナーへ抜ける。", "5と3が一つずつ上へ詰めて空いた所を埋める。"}))
            .defend()
            .then({}, 3, lines({"2から3へパスしてボールを反対サイドへ。", "同じ動きを続ける。"}))
            .defend()));

    all.push_back(std::move(
        Play(QStringLiteral("horns.txt"))
            .positions()
            .man({Top, LeftCorner, RightCorner, LeftElbow, RightElbow}, 1,
                 lines({"ホーンズ", "4と5が両エルボー、2と3は両コーナー。"}))
            .then({{5, QPointF(3350, 3250)}}, 1, lines({"5が1のディフェンスにスクリーン。"}))
            .defend({2, 3, 4})
            .then({{1, QPointF(4100, 2700)}, {5, QPointF(3300, 1500)}}, 1,
                  lines({"1はスクリーンを使って右へドリブル。", "5はゴールへロール。"}))
            .defend({2, 3, 4})
            .then({}, 5, lines({"1から5へパス。"}))
            .shot(lines({"5がゴール下でシュート。"}))));

    all.push_back(std::move(
        Play(QStringLiteral("1-4high.txt"))
            .positions()
            .man({Top, RightWing, LeftWing, LeftElbow, RightElbow}, 1,
                 lines({"1-4ハイ", "1がトップ、4人がフリースローラインの高さに並ぶ。"}))
            .then({{4, QPointF(2300, 2700)}}, 4, lines({"4がトップへ上がり、1からパスを受ける。"}))
            .defend()
            .then({{3, QPointF(2150, 1050)}}, 4, lines({"3はディフェンスの裏を通ってバックドアカット。"}))
            .defend({1, 2, 4, 5})
            .then({}, 3, lines({"4から3へバウンドパス。"}))
            .shot(lines({"3がレイアップ。"}))));

    all.push_back(std::move(
        Play(QStringLiteral("box.txt"))
            .positions()
            .man({Top, LeftBlock, RightBlock, LeftElbow, RightElbow}, 1,
                 lines({"ボックス", "2と3がブロック、4と5がエルボーで四角を作る。"}))
            .then({{4, QPointF(2050, 1750)}, {5, QPointF(3950, 1750)}}, 1, lines({"4と5がダウンスクリーン。"}))
            .defend({1, 4, 5})
            .then({{2, LeftWing}, {3, RightWing}}, 1,
                  lines({"2と3はスクリーンを使ってウイングへ出る。"}))
            .defend({1, 4, 5})
            .then({}, 2, lines({"1から2へパス。"}))
            .defend()
            .then({{4, LeftBlock}}, 4, lines({"4がブロックでポストアップし、2からボールを受ける。"}))
            .defend()
            .shot(lines({"4がゴール下でシュート。"}))));

    all.push_back(std::move(
        Play(QStringLiteral("pickandroll.txt"))
            .positions()
            .man({Top, LeftCorner, RightCorner, LeftWing, HighPost}, 1,
                 lines({"ピック＆ロール", "5が高い位置から1へスクリーンに上がる。"}))
            .then({{5, QPointF(2650, 3250)}}, 1, lines({"5が1のディフェンスの左側にスクリーン。"}))
            .defend({2, 3, 4})
            .then({{1, QPointF(2000, 2950)}}, 1, lines({"1はスクリーンを使って左へドリブルで抜ける。"}))
            .defend({2, 3, 4})
            .then({{5, QPointF(2700, 1650)}}, 1, lines({"5はゴールへロール。"}))
            .defend({2, 3, 4})
            .then({}, 5, lines({"5のディフェンスが遅れたら1から5へパス。"}))
            .shot(lines({"5がシュート。"}))));

    all.push_back(std::move(
        Play(QStringLiteral("giveandgo.txt"))
            .positions()
            .man({Top, RightWing, LeftWing, RightCorner, LeftCorner}, 1,
                 lines({"ギブ＆ゴー", "パスして走り、リターンパスを受ける。"}))
            .then({}, 2, lines({"1から2へパス。"}))
            .defend()
            .then({{1, QPointF(3300, 1150)}}, 2, lines({"1はディフェンスの前を通ってゴールへカット。"}))
            .then({}, 1, lines({"2から1へリターンパス。"}))
            .shot(lines({"1がレイアップ。"}))));

    const QPointF z23g1{2350, 2850}, z23g2{3650, 2850}, z23f1{1650, 1550}, z23f2{4350, 1550}, z23c{3000, 1150};
    all.push_back(std::move(
        Play(QStringLiteral("zone23.txt"))
            .zone({Top, RightWing, LeftWing, RightCorner, LeftCorner}, 1, {z23g1, z23g2, z23f1, z23f2, z23c},
                  lines({"2-3ゾーン", "前に2人、後ろに3人。ボールに合わせて全員で動く。"}))
            .zone({Top, RightWing, LeftWing, RightCorner, LeftCorner}, 2,
                  {QPointF(2900, 2650), QPointF(4300, 2500), QPointF(2200, 1350), QPointF(4500, 1450), QPointF(3500, 1200)},
                  lines({"ウイングへパス：近いガードが出て、反対のガードは真ん中へ。"}))
            .zone({Top, RightWing, LeftWing, RightCorner, LeftCorner}, 4,
                  {QPointF(3000, 2550), QPointF(4300, 2150), QPointF(2300, 1300), QPointF(4850, 1150), QPointF(3700, 1150)},
                  lines({"コーナーへパス：フォワードが出て、センターはブロックへ。"}))
            .zone({Top, RightWing, LeftWing, RightCorner, LeftCorner}, 1, {z23g1, z23g2, z23f1, z23f2, z23c},
                  lines({"トップへ戻ったら元の形に戻る。"}))));

    const QPointF z131t{3000, 3250}, z131w1{1650, 2450}, z131w2{4350, 2450}, z131m{3000, 2150}, z131b{3000, 1100};
    all.push_back(std::move(
        Play(QStringLiteral("zone131.txt"))
            .zone({Top, RightWing, LeftWing, RightCorner, LeftCorner}, 1, {z131t, z131w1, z131w2, z131m, z131b},
                  lines({"1-3-1ゾーン", "トップ、両ウイング、真ん中、後ろに1人ずつ。"}))
            .zone({Top, RightWing, LeftWing, RightCorner, LeftCorner}, 2,
                  {QPointF(3650, 2950), QPointF(2200, 2100), QPointF(4450, 2350), QPointF(3500, 1900), QPointF(3500, 1050)},
                  lines({"ウイングへパス：トップとウイングで挟み、真ん中はボール側へ。"}))
            .zone({Top, RightWing, LeftWing, RightCorner, LeftCorner}, 4,
                  {QPointF(3500, 2650), QPointF(2300, 1900), QPointF(4400, 1900), QPointF(3700, 1500), QPointF(4750, 1050)},
                  lines({"コーナーへパス：後ろの1人がコーナーへ出る。"}))
            .zone({Top, RightWing, LeftWing, RightCorner, LeftCorner}, 1, {z131t, z131w1, z131w2, z131m, z131b},
                  lines({"トップへ戻ったら元の形に戻る。"}))));

    all.push_back(std::move(
        Play(QStringLiteral("baseline.txt"))
            .positions()
            .man({QPointF(2300, 190), LeftBlock, RightBlock, LeftElbow, RightElbow}, 1,
                 lines({"ベースライン・インバウンド", "1がエンドラインの外からボールを入れる。ボックスに並ぶ。"}))
            .then({{5, QPointF(2650, 1500)}}, 1, lines({"5が4のディフェンスにスクリーン。"}))
            .defend({2, 3, 4})
            .then({{4, QPointF(3150, 1050)}, {2, LeftCorner}, {3, RightWing}}, 1,
                  lines({"4はスクリーンを使ってゴール下へ。", "2はコーナー、3はウイングへ広がる。"}))
            .defend({2, 3})
            .then({}, 4, lines({"1から4へパス。"}))
            .shot(lines({"4がゴール下でシュート。"}))));

    all.push_back(std::move(
        Play(QStringLiteral("sideline.txt"))
            .positions()
            .man({Top, LeftBlock, QPointF(260, 3200), LeftElbow, RightElbow}, 3,
                 lines({"サイドライン・インバウンド", "3がサイドラインの外からボールを入れる。"}))
            .then({{4, QPointF(1900, 1900)}}, 3, lines({"4が2のディフェンスにスクリーン。"}))
            .defend({1, 5})
            .then({{2, QPointF(1250, 2600)}, {4, QPointF(2300, 1400)}}, 3,
                  lines({"2はスクリーンを使ってウイングへ上がる。", "4はゴールへ向かう。"}))
            .defend({1, 5})
            .then({}, 2, lines({"3から2へパス。"}))
            .defend()
            .then({{3, LeftCorner}}, 1, lines({"2から1へパスしてボールを展開。", "3はコートに入って左コーナーへ。"}))
            .defend()));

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
