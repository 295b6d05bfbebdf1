#include "board/FormMAIN.h"

#include "board/BoardNotation.h"
#include "board/ClientArea.h"
#include "board/CommentBox.h"
#include "board/CommentText.h"
#include "board/FrameScrollBar.h"
#include "board/FrameStrip.h"
#include "board/Menus.h"
#include "board/PathLabel.h"
#include "board/PlacedLabel.h"
#include "board/Playback.h"
#include "board/RecoveryNotices.h"
#include "datafile/TextRule.h"
#include "dialogs/Dialogs.h"
#include "document/Play.h"
#include "model/BoardLimits.h"
#include "model/ClassFrame.h"
#include "model/FrameStore.h"
#include "reading/PlayLength.h"
#include "resources/Images.h"
#include "scene/BoardScene.h"
#include "scene/Pose.h"
#include "toolkit/Placed.h"
#include "toolkit/SideWindow.h"
#include "toolkit/Twips.h"

#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextDocument>


namespace {

const QString DragTip = QStringLiteral(" ドラッグ&ドロップでプレーヤーを任意の位置に移動できます。");
const QString TurnTip = QStringLiteral(" ここをクリックするとプレーヤーの向きが変わります。");

// Number labels straddle their marker's lower right corner.
constexpr float LabelOffsetX = 340;
constexpr float LabelOffsetY = 280;

QPalette withColours(QPalette palette, const QColor &background, const QColor &text)
{
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    return palette;
}

} // namespace

FormMAIN::FormMAIN(Play &play, Dialogs &dialogs, QWidget *parent)
    : QMainWindow(parent), play_(play), store_(play.Store()), dialogs_(dialogs)
{
    setWindowTitle(QStringLiteral("バスケットボール用　バーチャル作戦ボード KORVANTE for BASKETBALL　VER.3.0  2013.01.12"));
    setWindowIcon(AboutIcon());
    playback_ = new Playback(this);
    connect(playback_, &Playback::momentReached, this, &FormMAIN::ShowMoment);
    connect(playback_, &Playback::finished, this, [this](int frame) {
        playbackFrame_ = 0;
        glide_.Forget();
        MakeFrameCurrent(frame);
    });
    createControls();
    SideWindow::Of(this).SetKeepOut([this] { return client_->ControlsOnScreen(); });
    SayRecoveryNotices(play_.RecoveryFile(), this);
    menus_ = new Menus(*this, play_, dialogs_);
    // Presenting takes the screen and the pointer: a drag under way ends
    // where the marker stands before presenting begins, so the button let go
    // over the presenting view moves nothing.
    connect(PresentAction(), &QAction::triggered, this, &FormMAIN::Marker_MouseUp);
    connect(PresentAction(), &QAction::triggered, client_, &ClientArea::DropBand);
    strip_->SetContextActions(menus_->FrameActions());
    connect(strip_, &FrameStrip::frameChosen, this, [this](int frame) {
        StopPlayback();
        HScrollFrame->setValue(frame);
    });
    connect(strip_, &FrameStrip::frameMoved, this, [this](int from, int to) {
        StopPlayback();
        play_.MoveFrame(from, to);
    });
    connect(strip_, &FrameStrip::continueChosen, menus_, &Menus::ContinuePlay);
    connect(strip_, &FrameStrip::stepChosen, HScrollFrame, &QAbstractSlider::triggerAction);
    resize(Twips::ToPixels(ClientArea::WidthTwips), Twips::ToPixels(ClientArea::HeightTwips) + menuBar()->sizeHint().height());

    // What the window shows before it is first shown, in this order; the
    // play document made the frames.
    DrawCourt();
    setTooltips();
    store_.DataFileName = FrameStore::DefaultFileName;
    showFileName();
    store_.CurrentFrame = 1;
    HScrollFrame->setRange(FrameStore::FirstFrame, FrameStore::LastFrame);
    HScrollFrame->setValue(store_.CurrentFrame);
    // Connected only now, so that setting the range above refreshes nothing.
    connect(HScrollFrame, &QScrollBar::valueChanged, this, &FormMAIN::RefreshFrameView);
    connect(HScrollFrame, &QScrollBar::sliderMoved, this, &FormMAIN::RefreshFrameView);
    connect(&play_, &Play::showFrame, this, &FormMAIN::MakeFrameCurrent);
    connect(&play_, &Play::fileNameChanged, this, &FormMAIN::showFileName);
    MakeFrameCurrent(1);
}

FormMAIN::~FormMAIN() = default;

void FormMAIN::createControls()
{
    client_ = new ClientArea(this);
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
            const int m = (red ? 0 : 5) + i - 1;
            connect(marker, &MarkerBox::mousePressed, this,
                    [this, m](float x, float y, Qt::KeyboardModifiers keys) { Marker_MouseDown(m, x, y, keys); });
            connect(marker, &MarkerBox::mouseMoved, this,
                    [this, marker, team, i](float x, float y) { Marker_MouseMove(marker, team, i, x, y); });
            connect(marker, &MarkerBox::mouseReleased, this, &FormMAIN::Marker_MouseUp);
            connect(marker, &MarkerBox::wheelTurned, this, [this, team, i](int steps) { Marker_Wheel(team, i, steps); });
            (red ? PictureRED : PictureBLK)[i - 1] = marker;
        }
    }
    PictureBall = new MarkerBox(client_);
    PictureBall->setObjectName(QStringLiteral("PictureBall"));
    PictureBall->ShowBall();
    PictureBall->setToolTip(QStringLiteral("BALL"));
    connect(PictureBall, &MarkerBox::mousePressed, this,
            [this](float x, float y, Qt::KeyboardModifiers keys) { Marker_MouseDown(reading::BallMarker, x, y, keys); });
    connect(PictureBall, &MarkerBox::mouseMoved, this,
            [this](float x, float y) { Marker_MouseMove(PictureBall, Team::Ball, 0, x, y); });
    connect(PictureBall, &MarkerBox::mouseReleased, this, &FormMAIN::Marker_MouseUp);

    // Created after the markers, so the numbers lie above them.
    for (int i = 1; i <= 5; ++i) {
        for (Team team : {Team::Red, Team::Black}) {
            const bool red = team == Team::Red;
            auto *label = new NumberLabel(QString::number(i), red ? QColor(255, 0, 0) : QColor(0, 0, 0), client_);
            label->setObjectName(QStringLiteral("%1(%2)").arg(red ? "TextRED" : "TextBLK").arg(i));
            connect(label, &NumberLabel::clicked, this, [this, team, i] {
                if (!labelDragsBall_)
                    Number_Click(team, i);
            });
            connect(label, &NumberLabel::mousePressed, this, [this, label](float x, float y) { Number_MouseDown(label, x, y); });
            connect(label, &NumberLabel::mouseMoved, this, [this, label](float x, float y) { Number_MouseMove(label, x, y); });
            connect(label, &NumberLabel::mouseReleased, this, &FormMAIN::Number_MouseUp);
            connect(label, &NumberLabel::wheelTurned, this, [this, team, i](int steps) { Marker_Wheel(team, i, steps); });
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

    HScrollFrame = placed<FrameScrollBar>(Frame1, "HScrollFrame", {240, 1935, 5175, 375});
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

    // In the panel's empty part below the comment box.
    strip_ = placed<FrameStrip>(Frame1, "FrameStrip", {240, 7080, 5295, 2640}, store_);

    // The court takes the focus for the arrows and the page keys when a
    // coach chooses markers or clicks it where no marker is, not at a press
    // on a marker (so no focus policy, which would hand it any press of
    // its children).
    client_->installEventFilter(this);
    connect(client_, &ClientArea::bandChosen, this, [this](const QRect &band, bool add) {
        StopPlayback();
        selectInside(band, add);
    });
    connect(client_, &ClientArea::courtClicked, this, [this] {
        StopPlayback();
        setSelection({});
    });
}

void FormMAIN::LoadPlay(const QString &path)
{
    StopPlayback();
    menus_->Files().LoadFile(path);
}

const QImage &FormMAIN::Background() const
{
    return client_->Background();
}

QMenu *FormMAIN::ExportMenu() const
{
    return menus_->ExportMenu();
}

QAction *FormMAIN::PresentAction() const
{
    return menus_->PresentAction();
}

QAction *FormMAIN::RecordAction() const
{
    return menus_->RecordAction();
}

void FormMAIN::StartPlayback(bool fromStart)
{
    StopPlayback();
    const int length = reading::PlayLength(store_);
    const int from = fromStart ? 1 : scene::PlaybackStart(store_.CurrentFrame, length);
    playbackFrame_ = 0;
    glide_.Start(store_, std::max(length, from));
    playback_->Start({from, length, 1 / speed_, loop_, glide_.Stretches()}, screen() ? screen()->refreshRate() : 60);
}

void FormMAIN::StopPlayback()
{
    playback_->Stop();
}

bool FormMAIN::IsPlaying() const
{
    return playback_->IsPlaying();
}

// The markers glide; the panel shows the frame being left. Nothing is
// written into the play: the comment box's store-back gives the frame its
// own text.
void FormMAIN::ShowMoment(int frame, double t)
{
    const ClassFrame &from = store_.Frames(frame);
    showPose(glide_.At(store_, frame, t));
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
    showNotation();
    strip_->ShowCurrent(frame);
}

void FormMAIN::showPose(const scene::Pose &pose)
{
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
    showSelection();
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
    // Shown only: U+202E in a name would turn the rest of it round.
    const QString shown = TextRule::WithoutControls(store_.DataFileName);
    Label2->setText(QStringLiteral("ファイル名：") + shown);
    Label2->setToolTip(shown);   // whole, where the label gives the folders' start away
}

void FormMAIN::DrawCourt()
{
    client_->DrawCourt(devicePixelRatioF());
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
    showPose(scene::PoseOf(f));
    showNotation();
    menus_->FrameShown(store_.CurrentFrame);
    strip_->ShowCurrent(store_.CurrentFrame);
    nudgeRun_ = -1;   // arrows after a refresh are a step of their own
}

void FormMAIN::SetShowMoves(bool on)
{
    notation_.moves = on;
    showNotation();
}

void FormMAIN::SetShowPreviousFrame(bool on)
{
    notation_.previous = on;
    showNotation();
}

void FormMAIN::showNotation()
{
    notation_.ShowOn(*client_, store_, playbackFrame_ > 0 ? playbackFrame_ : store_.CurrentFrame, playbackFrame_ > 0);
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
    // What the refresh itself stores back is no step of the coach's.
    if (refreshing_)
        play_.KeepShownComment(store_.CurrentFrame, CommentText::Stored(shown));
    else
        play_.TypeComment(store_.CurrentFrame, CommentText::Stored(shown), commentRun_);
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
    if (watched == client_ && event->type() == QEvent::KeyPress && courtKey(static_cast<QKeyEvent *>(event)))
        return true;
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (menus_->Shortcuts().contains(QKeySequence(key->keyCombination()))) {
            event->ignore();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// As specified, and beside it: the markers chosen with the pressed one (or
// the ball with its holder) are carried. The focus stays where it was, so
// that typing in the comment box goes on after a drag.
void FormMAIN::Marker_MouseDown(int marker, float x, float y, Qt::KeyboardModifiers keys)
{
    StopPlayback();
    if (!Dragging) {
        ++dragRun_;
        pressKeys_ = keys;
        movedInDrag_ = false;
    }
    DragOriginX = x;
    DragOriginY = y;
    Dragging = true;
    pressed_ = marker;
    startCarrying(marker);
}

void FormMAIN::Marker_MouseMove(MarkerBox *marker, Team team, int index, float x, float y)
{
    if (!Dragging)
        return;
    float left = (marker->Left() + x) - DragOriginX;
    float top = marker->Top() + y - DragOriginY;
    movedInDrag_ = movedInDrag_ || left != marker->Left() || top != marker->Top();
    // A group keeps its shape: it stops as a whole at an edge.
    if (!carried_.isEmpty()) {
        const QPointF by = carriedStep({left - pressLeft_, top - pressTop_});
        left = pressLeft_ + float(by.x());
        top = pressTop_ + float(by.y());
    }
    marker->Move(left, top);
    marker->SetLeft(static_cast<float>(LimitX(board_limits::RoundHalfEven(marker->Left()))));
    marker->SetTop(static_cast<float>(LimitY(board_limits::RoundHalfEven(marker->Top()))));

    if (team != Team::Ball)
        (team == Team::Red ? TextRED : TextBLK)[index - 1]->Move(marker->Left() + LabelOffsetX, marker->Top() + LabelOffsetY);
    QList<Play::MarkerSpot> moves{{team, index, {marker->Left(), marker->Top()}}};
    for (const Carried &c : carried_) {
        place(c.marker, c.left + (left - pressLeft_), c.top + (top - pressTop_));
        const MarkerBox *box = markerBox(c.marker);
        moves.append({teamOf(c.marker), c.marker % 5 + 1, {box->Left(), box->Top()}});
    }
    play_.MoveTogether(store_.CurrentFrame, moves, dragRun_);
    showNotation();
    showSelection();
    strip_->Changed();
}

// A click with Ctrl (no move) adds the marker to the group or takes it
// out; the court takes the focus for the arrow keys.
void FormMAIN::Marker_MouseUp()
{
    if (Dragging && !movedInDrag_ && (pressKeys_ & Qt::ControlModifier)) {
        Selection chosen = selection_;
        chosen.flip(pressed_);
        setSelection(chosen);
        client_->setFocus(Qt::MouseFocusReason);
    }
    if (Dragging && movedInDrag_ && ballWithHolder_ && pressed_ == reading::BallMarker && carried_.isEmpty())
        giveBallOnDrop();
    carried_.clear();
    Dragging = false;
}

void FormMAIN::Number_Click(Team team, int index)
{
    StopPlayback();
    play_.Turn(store_.CurrentFrame, team, index);
    showFacing(team, index);
}

// The marker shows the player's facing in the current frame.
void FormMAIN::showFacing(Team team, int index)
{
    const ClassFrame &f = store_.Frames(store_.CurrentFrame);
    if (team == Team::Red)
        PictureRED[index - 1]->ShowPlayer(scene::RedTeam, scene::AngleOf(f.GetRED_rot(index)));
    else
        PictureBLK[index - 1]->ShowPlayer(scene::BlackTeam, scene::AngleOf(f.GetBLK_rot(index)));
    strip_->Changed();
    showNotation();
}

// A left edge beyond the window's left side stops at 1, not 0.
int FormMAIN::LimitX(int value)
{
    return board_limits::Limit(value, board_limits::MaxLeft);
}

int FormMAIN::LimitY(int value)
{
    return board_limits::Limit(value, board_limits::MaxTop);
}
