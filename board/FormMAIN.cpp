#include "board/FormMAIN.h"

#include "model/ClassFrame.h"
#include "commands/Dialogs.h"
#include "commands/FileCommands.h"
#include "commands/Recovery.h"
#include "commands/StartFolder.h"
#include "help/FormAbout.h"
#include "help/FormTip.h"
#include "model/FrameStore.h"
#include "resources/Images.h"
#include "scene/BoardScene.h"
#include "scene/CourtDrawing.h"
#include "scene/Moment.h"
#include "scene/PlayLength.h"
#include "scene/Pose.h"
#include "tips/UserSettings.h"
#include "board/CommentBox.h"
#include "board/CommentText.h"
#include "board/PathLabel.h"
#include "board/Playback.h"
#include "board/PlacedLabel.h"
#include "toolkit/Placed.h"
#include "toolkit/Twips.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTextDocument>

#include <climits>
#include <functional>
#include <tuple>
#include <cmath>

namespace {

const QString DragTip = QStringLiteral(" ドラッグ&ドロップでプレーヤーを任意の位置に移動できます。");
const QString TurnTip = QStringLiteral(" ここをクリックするとプレーヤーの向きが変わります。");

// The client area, in twips.
constexpr int ClientWidthTwips = 12375;
constexpr int ClientHeightTwips = 10350;

// Number labels straddle their marker's lower right corner.
constexpr float LabelOffsetX = 340;
constexpr float LabelOffsetY = 280;

// To the nearest integer, an exact half to the even neighbour; values beyond
// the int range (only a damaged file has them) stop at its ends.
int roundHalfEven(float value)
{
    const double rounded = std::nearbyint(static_cast<double>(value));
    if (!(rounded >= INT_MIN))
        return INT_MIN;
    if (rounded > INT_MAX)
        return INT_MAX;
    return static_cast<int>(rounded);
}

// The playback's speed and loop, in the program's settings.
double SavedPlaybackSpeed()
{
    const double speed = UserSettings::Text(QStringLiteral("Playback/Speed")).toDouble();
    return speed == 0.5 || speed == 2 ? speed : 1;
}

void SavePlaybackSpeed(double speed)
{
    UserSettings::SetText(QStringLiteral("Playback/Speed"), QString::number(speed));
}

bool SavedPlaybackLoop()
{
    return UserSettings::Text(QStringLiteral("Playback/Loop")) == QLatin1String("1");
}

void SavePlaybackLoop(bool loop)
{
    UserSettings::SetText(QStringLiteral("Playback/Loop"), loop ? QStringLiteral("1") : QStringLiteral("0"));
}

QPalette withColours(QPalette palette, const QColor &background, const QColor &text)
{
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    return palette;
}

} // namespace

// The white client area: the persistent background image with the court's
// outlines, and the court's lines above it; every control lies above both.
class FormMAIN::ClientArea : public QWidget {
public:
    ClientArea(const QImage &background, QWidget *parent) : QWidget(parent), background_(background)
    {
        setAutoFillBackground(true);
        setPalette(withColours(palette(), Qt::white, Qt::black));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, background_);
        scene::PaintCourtLines(painter, {});
    }

private:
    const QImage &background_;
};

FormMAIN::FormMAIN(FrameStore &store, Dialogs &dialogs, QWidget *parent)
    : QMainWindow(parent), store_(store), dialogs_(dialogs)
{
    fileCommands_ = std::make_unique<FileCommands>(
        store_, dialogs_,
        FileCommands::Board{[this] { showFileName(); },
                            [this] {
                                // A new play or a load went through: one step, and nothing unsaved.
                                if (playBefore_)
                                    history_.push(new History::PlayStep(view_, QStringLiteral("プレー"), *std::exchange(playBefore_, std::nullopt),
                                                                        History::PlaySnapshot::Take(store_)));
                                markSaved();
                                MakeFrameCurrent(1);
                            },
                            [this] { playBefore_ = History::PlaySnapshot::Take(store_); }},
        // A coach's program folder is often not theirs to write in.
        ChooseStartFolder(QCoreApplication::applicationDirPath(),
                          QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    setWindowTitle(QStringLiteral("バスケットボール用　バーチャル作戦ボード KORVANTE for BASKETBALL　VER.3.0  2013.01.12"));
    setWindowIcon(AboutIcon());
    playback_ = new Playback(this);
    history_.setUndoLimit(UndoLimit);
    recovery_ = std::make_unique<Recovery>(store_, [this] { return !history_.isClean(); });
    recovery_->RemoveSavedLeftovers();
    connect(&history_, &QUndoStack::indexChanged, recovery_.get(), &Recovery::Changed);
    createControls();
    createMenus();
    resize(Twips::ToPixels(ClientWidthTwips), Twips::ToPixels(ClientHeightTwips) + menuBar()->sizeHint().height());

    // What the window shows before it is first shown, in this order.
    DrawCourt();
    store_.CreateFrames();
    setTooltips();
    store_.DataFileName = FrameStore::DefaultFileName;
    showFileName();
    store_.CurrentFrame = 1;
    HScrollFrame->setRange(FrameStore::FirstFrame, FrameStore::LastFrame);
    HScrollFrame->setValue(store_.CurrentFrame);
    // Connected only now, so that setting the range above refreshes nothing.
    connect(HScrollFrame, &QScrollBar::valueChanged, this, &FormMAIN::RefreshFrameView);
    connect(HScrollFrame, &QScrollBar::sliderMoved, this, &FormMAIN::RefreshFrameView);
    MakeFrameCurrent(1);
}

FormMAIN::~FormMAIN() = default;

void FormMAIN::createControls()
{
    client_ = new ClientArea(background_, this);
    client_->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client_);

    // The panel first: markers and labels, created later, lie above it too,
    // so a marker that a file placed over the panel stays in sight.
    Frame1 = placed<QFrame>(client_, "Frame1", {6360, 120, 5775, 9855});
    Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);

    for (int i = 1; i <= 5; ++i) {
        for (Team team : {Team::Red, Team::Black}) {
            auto *marker = new MarkerBox(client_);
            const bool red = team == Team::Red;
            marker->setObjectName(QStringLiteral("%1(%2)").arg(red ? "PictureRED" : "PictureBLK").arg(i));
            marker->ShowPlayer(red ? scene::RedTeam : scene::BlackTeam, scene::AngleOf(0));
            connect(marker, &MarkerBox::mousePressed, this, &FormMAIN::Marker_MouseDown);
            connect(marker, &MarkerBox::mouseMoved, this,
                    [this, marker, team, i](float x, float y) { Marker_MouseMove(marker, team, i, x, y); });
            connect(marker, &MarkerBox::mouseReleased, this, &FormMAIN::Marker_MouseUp);
            (red ? PictureRED : PictureBLK)[i - 1] = marker;
        }
    }
    PictureBall = new MarkerBox(client_);
    PictureBall->setObjectName(QStringLiteral("PictureBall"));
    PictureBall->ShowBall();
    PictureBall->setToolTip(QStringLiteral("BALL"));
    connect(PictureBall, &MarkerBox::mousePressed, this, &FormMAIN::Marker_MouseDown);
    connect(PictureBall, &MarkerBox::mouseMoved, this,
            [this](float x, float y) { Marker_MouseMove(PictureBall, Team::Ball, 0, x, y); });
    connect(PictureBall, &MarkerBox::mouseReleased, this, &FormMAIN::Marker_MouseUp);

    // Created after the markers, so the numbers lie above them.
    for (int i = 1; i <= 5; ++i) {
        for (Team team : {Team::Red, Team::Black}) {
            const bool red = team == Team::Red;
            auto *label = new NumberLabel(QString::number(i), red ? QColor(255, 0, 0) : QColor(0, 0, 0), client_);
            label->setObjectName(QStringLiteral("%1(%2)").arg(red ? "TextRED" : "TextBLK").arg(i));
            connect(label, &NumberLabel::clicked, this, [this, team, i] { Number_Click(team, i); });
            (red ? TextRED : TextBLK)[i - 1] = label;
        }
    }

    const QPalette systemColours = withColours(palette(), palette().color(QPalette::Base), palette().color(QPalette::Text));
    Label2 = placed<PathLabel>(Frame1, "Label2", {240, 360, 5175, 735}, QStringLiteral("ファイル名："));
    Label2->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label2->setAutoFillBackground(true);
    Label2->setPalette(systemColours);

    auto *label1 = placed<QLabel>(Frame1, "Label1", {240, 1440, 1335, 255}, QStringLiteral("フレーム番号"));
    label1->setAlignment(Qt::AlignCenter);

    TextFrameNum = placed<QLineEdit>(Frame1, "TextFrameNum", {240, 1680, 1335, 270}, QStringLiteral("1"));
    TextFrameNum->setAlignment(Qt::AlignCenter);
    TextFrameNum->installEventFilter(this);

    HScrollFrame = placed<QScrollBar>(Frame1, "HScrollFrame", {240, 1935, 5175, 375}, Qt::Horizontal);
    HScrollFrame->setSingleStep(1);
    HScrollFrame->setPageStep(1);
    // While the thumb is dragged, each position is shown through sliderMoved
    // and the value follows at the release, as one change.
    HScrollFrame->setTracking(false);
    // Qt's scroll bar takes no keys; the board's steps with the arrows, Page
    // Up and Down, Home and End, through the same actions as its buttons.
    HScrollFrame->setFocusPolicy(Qt::StrongFocus);
    HScrollFrame->installEventFilter(this);

    auto *label3 = placed<QLabel>(Frame1, "Label3", {240, 3720, 975, 255}, QStringLiteral("コメント"));
    label3->setFrameStyle(QFrame::Box | QFrame::Plain);
    label3->setAlignment(Qt::AlignCenter);
    label3->setAutoFillBackground(true);
    label3->setPalette(systemColours);

    TextComments = placed<CommentBox>(Frame1, "TextComments", {240, 3960, 5295, 3015}, dialogs_);
    TextComments->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    TextComments->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TextComments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TextComments->installEventFilter(this);
    connect(TextComments, &QPlainTextEdit::textChanged, this, &FormMAIN::TextComments_Change);
}

void FormMAIN::createMenus()
{
    const auto addItem = [this](QMenu *menu, const char *name, const QString &caption, const QKeySequence &key,
                                const std::function<void()> &handler) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        windowShortcuts_.append(key);
        // Every command finds the board still: a running playback stops first.
        connect(action, &QAction::triggered, this, [this, handler] {
            StopPlayback();
            handler();
        });
        return action;
    };
    QMenu *file = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ"));
    file->setObjectName(QStringLiteral("File"));
    addItem(file, "New", QStringLiteral("新規作成(N)"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] {
        fileCommands_->New();
        playBefore_.reset();
    });
    addItem(file, "Load", QStringLiteral("読み込み(L)"), QKeySequence(Qt::CTRL | Qt::Key_L), [this] {
        fileCommands_->Load();
        playBefore_.reset();
    });
    // The history stays: a save only marks where the play matches its file.
    addItem(file, "Save", QStringLiteral("保存(S)"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] {
        if (fileCommands_->Save() == FileCommands::SaveOutcome::Saved)
            markSaved();
    });
    file->addSeparator();
    exportMenu_ = file->addMenu(QStringLiteral("書き出し(&E)"));
    exportMenu_->setObjectName(QStringLiteral("Export"));
    connect(exportMenu_, &QMenu::aboutToShow, this, &FormMAIN::StopPlayback);
    file->addSeparator();
    restore_ = addItem(file, "Restore", QStringLiteral("前回の作業を復元(&R)"), QKeySequence(Qt::CTRL | Qt::Key_R),
                       [this] { restoreEarlier(); });
    // Another run may end while this one runs: look again at each opening.
    const auto offerRestore = [this] { restore_->setEnabled(recovery_->FindEarlier().has_value()); };
    offerRestore();
    connect(file, &QMenu::aboutToShow, this, offerRestore);
    // Ends the program without a question, as closing the window does.
    addItem(file, "Quit", QStringLiteral("終了(Q)"), QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); });

    QMenu *edit = menuBar()->addMenu(QStringLiteral("編集"));
    edit->setObjectName(QStringLiteral("Edit"));
    addItem(edit, "pCopy", QStringLiteral("前のﾌﾚｰﾑよりｺﾋﾟｰ(P)"), QKeySequence(Qt::CTRL | Qt::Key_P),
            [this] { editFrame(QStringLiteral("前のﾌﾚｰﾑよりｺﾋﾟｰ"), &FrameStore::CopyFromPrevious); });
    // Unavailable at the last frame, which has no next one.
    nCopy = addItem(edit, "nCopy", QStringLiteral("次のﾌﾚｰﾑよりｺﾋﾟｰ(B)"), QKeySequence(Qt::CTRL | Qt::Key_B),
                    [this] { editFrame(QStringLiteral("次のﾌﾚｰﾑよりｺﾋﾟｰ"), &FrameStore::CopyFromNext); });
    addItem(edit, "Cls", QStringLiteral("現ﾌﾚｰﾑをｸﾘｱ(C)"), QKeySequence(Qt::CTRL | Qt::Key_C),
            [this] { editFrame(QStringLiteral("現ﾌﾚｰﾑをｸﾘｱ"), &FrameStore::ClearFrame); });
    edit->addSeparator();
    QAction *undo = addItem(edit, "Undo", QStringLiteral("元に戻す(&U)"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                            [this] { history_.undo(); });
    undo->setEnabled(false);
    connect(&history_, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    QAction *redo = addItem(edit, "Redo", QStringLiteral("やり直し(&R)"), QKeySequence(Qt::CTRL | Qt::Key_Y),
                            [this] { history_.redo(); });
    const QKeySequence shiftZ(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    redo->setShortcuts({redo->shortcut(), shiftZ});
    windowShortcuts_.append(shiftZ);
    redo->setEnabled(false);
    connect(&history_, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);

    createPlayMenu();

    QMenu *help = menuBar()->addMenu(QStringLiteral("ﾍﾙﾌﾟ"));
    help->setObjectName(QStringLiteral("Help"));
    addItem(help, "HowUse", QStringLiteral("使い方について(H)"), QKeySequence(Qt::CTRL | Qt::Key_H), [this] {
        if (!tips_)
            tips_ = new FormTip(this, QCoreApplication::applicationDirPath() + QStringLiteral("/TIPOFDAY.TXT"), &dialogs_);
        tips_->ShowModal();
    });
    addItem(help, "About", QStringLiteral("作戦ボードについて(A)"), QKeySequence(Qt::CTRL | Qt::Key_A), [this] {
        FormAbout about(this, dialogs_);
        about.exec();
    });
}

void FormMAIN::createPlayMenu()
{
    connect(playback_, &Playback::momentReached, this, &FormMAIN::ShowMoment);
    connect(playback_, &Playback::finished, this, [this](int frame) {
        stopPlayback_->setEnabled(false);
        playbackFrame_ = 0;
        motion_.reset();   // the play may change now
        MakeFrameCurrent(frame);
    });
    speed_ = SavedPlaybackSpeed();
    loop_ = SavedPlaybackLoop();

    QMenu *play = menuBar()->addMenu(QStringLiteral("再生(&P)"));
    play->setObjectName(QStringLiteral("Play"));
    const auto addItem = [this, play](const char *name, const QString &caption, const QKeySequence &key) {
        QAction *action = play->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        windowShortcuts_.append(key);
        return action;
    };
    // F5 also stops a running playback.
    connect(addItem("PlayFromHere", QStringLiteral("再生(&P)"), QKeySequence(Qt::Key_F5)), &QAction::triggered, this,
            [this] { playback_->IsPlaying() ? StopPlayback() : StartPlayback(false); });
    connect(addItem("PlayFromStart", QStringLiteral("最初から再生(&B)"), QKeySequence(Qt::SHIFT | Qt::Key_F5)),
            &QAction::triggered, this, [this] { StartPlayback(true); });

    QMenu *speed = play->addMenu(QStringLiteral("速度"));
    speed->setObjectName(QStringLiteral("Speed"));
    auto *speeds = new QActionGroup(speed);
    for (const auto &[name, caption, value] : {std::tuple{"Speed05", "0.5×", 0.5}, {"Speed1", "1×", 1.0}, {"Speed2", "2×", 2.0}}) {
        QAction *action = speed->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        action->setChecked(value == speed_);
        speeds->addAction(action);
        connect(action, &QAction::triggered, this, [this, value = value] {
            speed_ = value;
            SavePlaybackSpeed(value);
        });
    }
    QAction *loop = addItem("Loop", QStringLiteral("繰り返し(&L)"), {});
    loop->setCheckable(true);
    loop->setChecked(loop_);
    connect(loop, &QAction::toggled, this, [this](bool on) {
        loop_ = on;
        SavePlaybackLoop(on);
    });
    present_ = addItem("Present", QStringLiteral("プレゼンテーション(&S)"), QKeySequence(Qt::Key_F11));
    connect(present_, &QAction::triggered, this, &FormMAIN::StopPlayback);

    // Not in the menu: Esc stops a playback, and only then is it taken.
    stopPlayback_ = new QAction(this);
    stopPlayback_->setObjectName(QStringLiteral("StopPlayback"));
    stopPlayback_->setShortcut(QKeySequence(Qt::Key_Escape));
    stopPlayback_->setEnabled(false);
    addAction(stopPlayback_);
    connect(stopPlayback_, &QAction::triggered, this, &FormMAIN::StopPlayback);
}

void FormMAIN::LoadPlay(const QString &path)
{
    StopPlayback();
    fileCommands_->LoadFile(path);
    playBefore_.reset();
}

void FormMAIN::StartPlayback(bool fromStart)
{
    StopPlayback();
    const int length = scene::PlayLength(store_);
    const int from = fromStart ? 1 : scene::PlaybackStart(store_.CurrentFrame, length);
    stopPlayback_->setEnabled(true);
    playbackFrame_ = 0;
    motion_.emplace(store_, 1, std::max(length, from));
    playback_->Start({from, length, 1 / speed_, loop_}, screen() ? screen()->refreshRate() : 60);
}

void FormMAIN::StopPlayback()
{
    playback_->Stop();
}

// The markers glide; the panel shows the frame being left. Nothing is
// written into the play: the comment box's store-back gives the frame its
// own text.
void FormMAIN::ShowMoment(int frame, double t)
{
    const ClassFrame &from = store_.Frames(frame);
    // The markers follow the notation's paths: on through a frame where
    // they keep moving.
    if (!motion_ || frame < motion_->first() || frame + 1 > motion_->last())
        motion_.emplace(store_, 1, std::min(std::max(frame + 1, scene::PlayLength(store_)), int(FrameStore::LastFrame)));
    const scene::Pose pose = t > 0 && frame < FrameStore::LastFrame ? motion_->At(frame, t) : scene::PoseOf(from);
    for (int i = 1; i <= 5; ++i) {
        for (Team team : {Team::Red, Team::Black}) {
            const bool red = team == Team::Red;
            const scene::PlayerPose &player = (red ? pose.red : pose.black)[i - 1];
            MarkerBox *marker = (red ? PictureRED : PictureBLK)[i - 1];
            marker->Move(player.x, player.y);
            marker->ShowPlayer(red ? scene::RedTeam : scene::BlackTeam, player.angle);
            (red ? TextRED : TextBLK)[i - 1]->Move(marker->Left() + LabelOffsetX, marker->Top() + LabelOffsetY);
        }
    }
    PictureBall->Move(pose.ball.x, pose.ball.y);
    if (frame == playbackFrame_)
        return;
    playbackFrame_ = frame;
    store_.CurrentFrame = static_cast<std::int16_t>(frame);
    {
        const QSignalBlocker quiet(HScrollFrame);
        HScrollFrame->setValue(frame);
    }
    TextFrameNum->setText(QString::number(frame));
    TextComments->ShowComment(from.GetComment());
}

void FormMAIN::setTooltips()
{
    const ClassFrame &lineUp = store_.Frames(0);
    for (int i = 1; i <= 5; ++i) {
        PictureRED[i - 1]->setToolTip(lineUp.GetRED_name(i) + DragTip);
        PictureBLK[i - 1]->setToolTip(lineUp.GetBLK_name(i) + DragTip);
        TextRED[i - 1]->setToolTip(lineUp.GetRED_name(i) + TurnTip);
        TextBLK[i - 1]->setToolTip(lineUp.GetBLK_name(i) + TurnTip);
    }
}

void FormMAIN::showFileName()
{
    Label2->setText(QStringLiteral("ファイル名：") + store_.DataFileName);
    Label2->setToolTip(store_.DataFileName);   // whole, where the label gives the folders' start away
}

// At the screen's resolution: on a 200 % desktop the background holds twice
// the pixels each way, and the outlines are drawn at that size.
void FormMAIN::DrawCourt()
{
    const qreal ratio = devicePixelRatioF();
    background_ = QImage(QSize(Twips::ToPixels(ClientWidthTwips), Twips::ToPixels(ClientHeightTwips)) * ratio,
                         QImage::Format_RGB32);
    background_.fill(Qt::white);
    QPainter painter(&background_);
    scene::PaintCourtOutlines(painter, {scene::View{{0, 0, 825, 690}, ratio, {}}});
    painter.end();
    background_.setDevicePixelRatio(ratio);
}

void FormMAIN::MakeFrameCurrent(int frame)
{
    // A thumb held down shows its own place, not the value: let it go first,
    // quietly, so the one refresh below shows `frame`.
    if (HScrollFrame->isSliderDown()) {
        const QSignalBlocker quiet(HScrollFrame);
        HScrollFrame->setSliderDown(false);
    }
    store_.CurrentFrame = static_cast<std::int16_t>(frame);
    if (HScrollFrame->value() == frame)
        RefreshFrameView();
    else
        HScrollFrame->setValue(frame);   // its change event refreshes
}

void FormMAIN::RefreshFrameView()
{
    // The thumb's place: while it is dragged the value follows only at the
    // release; at all other times the two are the same.
    store_.CurrentFrame = static_cast<std::int16_t>(HScrollFrame->sliderPosition());
    TextFrameNum->setText(QString::number(store_.CurrentFrame));
    const ClassFrame &f = store_.Frames(store_.CurrentFrame);
    // Typing after a refresh is a step of its own.
    ++commentRun_;
    {
        // Runs TextComments_Change, which stores the text back into this frame.
        const QScopedValueRollback inRefresh(refreshing_, true);
        TextComments->ShowComment(f.GetComment());
    }
    for (int i = 1; i <= 5; ++i) {
        MarkerBox *red = PictureRED[i - 1];
        red->Move(f.GetRED_x(i), f.GetRED_y(i));
        red->ShowPlayer(scene::RedTeam, scene::AngleOf(f.GetRED_rot(i)));
        TextRED[i - 1]->Move(red->Left() + LabelOffsetX, red->Top() + LabelOffsetY);
        MarkerBox *black = PictureBLK[i - 1];
        black->Move(f.GetBLK_x(i), f.GetBLK_y(i));
        black->ShowPlayer(scene::BlackTeam, scene::AngleOf(f.GetBLK_rot(i)));
        TextBLK[i - 1]->Move(black->Left() + LabelOffsetX, black->Top() + LabelOffsetY);
    }
    PictureBall->Move(f.GetBall_x(), f.GetBall_y());
    nCopy->setEnabled(store_.CurrentFrame < FrameStore::LastFrame);
}

void FormMAIN::TextComments_Change()
{
    // A comment too long for the box shows only its beginning, which is not the frame's text.
    if (!TextComments->ShowsWhole())
        return;
    ClassFrame &f = store_.Frames(store_.CurrentFrame);
    const QString shown = CommentText::FromRaw(TextComments->document()->toRawText());
    // The box shows what the frame holds: keep the frame's own line breaks.
    if (shown == CommentText::Shown(f.GetComment()))
        return;
    const QString before = f.GetComment();
    f.PutComment(CommentText::Stored(shown));
    // What the refresh itself stores back is no step of the coach's.
    if (!refreshing_)
        history_.push(new History::CommentStep(view_, store_.CurrentFrame, commentRun_, before, f.GetComment()));
}

// A save or a load left nothing unsaved: the recovery file says so at once.
void FormMAIN::markSaved()
{
    history_.setClean();
    recovery_->MarkClean();
}

// The latest unsaved play of a run that is gone replaces this one, as one
// step; it is kept in this run's recovery file before the earlier file goes.
void FormMAIN::restoreEarlier()
{
    const std::optional<Recovery::Earlier> earlier = recovery_->FindEarlier();
    if (!earlier) {
        restore_->setEnabled(false);
        return;
    }
    FrameStore restored;
    restored.CreateFrames();
    if (const QString why = Recovery::Read(*earlier, restored); !why.isEmpty()) {
        dialogs_.ShowMessage(why);
        return;
    }
    History::PlaySnapshot before = History::PlaySnapshot::Take(store_);
    History::PlaySnapshot after = History::PlaySnapshot::Take(restored);
    after.Put(store_);
    showFileName();
    history_.push(new History::PlayStep(view_, QStringLiteral("復元"), std::move(before), std::move(after)));
    MakeFrameCurrent(1);
    if (recovery_->WriteNow().isEmpty())
        Recovery::Remove(*earlier);
    restore_->setEnabled(recovery_->FindEarlier().has_value());
}

// The Edit commands: one step each, unless the frame stays as it was.
void FormMAIN::editFrame(const QString &what, void (FrameStore::*operation)())
{
    const int frame = store_.CurrentFrame;
    const ClassFrame before = store_.Frames(frame);
    (store_.*operation)();
    if (!(store_.Frames(frame) == before))
        history_.push(new History::FrameStep(view_, frame, what, before, store_.Frames(frame)));
    RefreshFrameView();
}

// The window's shortcuts come before the editing keys of the text boxes:
// Ctrl+C in the comment box clears the frame and copies nothing.
bool FormMAIN::eventFilter(QObject *watched, QEvent *event)
{
    // Typing, stepping or clicking the panel's controls stops a playback
    // first, so that the edit is made on the frame the board then shows.
    if (playback_->IsPlaying()
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod
            || event->type() == QEvent::MouseButtonPress))
        StopPlayback();
    if (watched == HScrollFrame && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::NoModifier) {
            switch (key->key()) {
            case Qt::Key_Left:
            case Qt::Key_Up:
            case Qt::Key_PageUp:
                HScrollFrame->triggerAction(QAbstractSlider::SliderSingleStepSub);
                return true;
            case Qt::Key_Right:
            case Qt::Key_Down:
            case Qt::Key_PageDown:
                HScrollFrame->triggerAction(QAbstractSlider::SliderSingleStepAdd);
                return true;
            case Qt::Key_Home:
                HScrollFrame->triggerAction(QAbstractSlider::SliderToMinimum);
                return true;
            case Qt::Key_End:
                HScrollFrame->triggerAction(QAbstractSlider::SliderToMaximum);
                return true;
            }
        }
    }
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (windowShortcuts_.contains(QKeySequence(key->keyCombination()))) {
            event->ignore();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void FormMAIN::Marker_MouseDown(float x, float y)
{
    StopPlayback();
    if (!Dragging)
        ++dragRun_;
    DragOriginX = x;
    DragOriginY = y;
    Dragging = true;
}

void FormMAIN::Marker_MouseMove(MarkerBox *marker, Team team, int index, float x, float y)
{
    if (!Dragging)
        return;
    const History::Spot before = History::PositionOf(store_.Frames(store_.CurrentFrame), team, index);
    const float left = (marker->Left() + x) - DragOriginX;
    const float top = marker->Top() + y - DragOriginY;
    marker->Move(left, top);
    marker->SetLeft(static_cast<float>(LimitX(roundHalfEven(marker->Left()))));
    marker->SetTop(static_cast<float>(LimitY(roundHalfEven(marker->Top()))));

    ClassFrame &f = store_.Frames(store_.CurrentFrame);
    switch (team) {
    case Team::Red:
        f.PutRED_x(index, marker->Left());
        f.PutRED_y(index, marker->Top());
        TextRED[index - 1]->Move(marker->Left() + LabelOffsetX, marker->Top() + LabelOffsetY);
        break;
    case Team::Black:
        f.PutBLK_x(index, marker->Left());
        f.PutBLK_y(index, marker->Top());
        TextBLK[index - 1]->Move(marker->Left() + LabelOffsetX, marker->Top() + LabelOffsetY);
        break;
    case Team::Ball:
        f.PutBall_x(marker->Left());
        f.PutBall_y(marker->Top());
        break;
    }
    // Every step of one drag in one frame merges into one.
    if (const History::Spot after = History::PositionOf(f, team, index); !(after == before))
        history_.push(new History::MoveStep(view_, store_.CurrentFrame, dragRun_, team, index, before, after));
}

void FormMAIN::Marker_MouseUp()
{
    Dragging = false;
}

void FormMAIN::Number_Click(Team team, int index)
{
    StopPlayback();
    ClassFrame &f = store_.Frames(store_.CurrentFrame);
    const std::int16_t before = team == Team::Red ? f.GetRED_rot(index) : f.GetBLK_rot(index);
    if (team == Team::Red) {
        f.RotateNextRED(index);
        PictureRED[index - 1]->ShowPlayer(scene::RedTeam, scene::AngleOf(f.GetRED_rot(index)));
    } else {
        f.RotateNextBLK(index);
        PictureBLK[index - 1]->ShowPlayer(scene::BlackTeam, scene::AngleOf(f.GetBLK_rot(index)));
    }
    const std::int16_t after = team == Team::Red ? f.GetRED_rot(index) : f.GetBLK_rot(index);
    history_.push(new History::TurnStep(view_, store_.CurrentFrame, team, index, before, after));
}

// A left edge beyond the window's left side stops at 1, not 0.
int FormMAIN::LimitX(int value)
{
    if (value < 0)
        return 1;
    return value > 6000 ? 6000 : value;
}

int FormMAIN::LimitY(int value)
{
    if (value < 0)
        return 1;
    return value > 10000 ? 10000 : value;
}
