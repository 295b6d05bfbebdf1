/*
 * Runs a presentation in full-screen windows: one for the team and, when there is a second screen,
 * one for the coach. Start() makes the session and the team's window, and placeWindows() puts the
 * windows on their screens, again when a screen comes or goes. The mode filters both windows'
 * events, so key presses reach handleKey(), which turns them into calls on the session. End()
 * closes the windows, gives the frame to ended() and leaves the mode ready for another Start(). A
 * non-null session_ is what counts as presenting.
 */
#include "present/PresentationMode.h"

#include "document/Play.h"
#include "files/OutputFile.h"
#include "model/FrameStore.h"
#include "present/Presentation.h"
#include "present/PresenterView.h"
#include "present/PresentingView.h"
#include "scene/FramePicture.h"
#include "scene/PlayText.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStandardPaths>

#include <array>

namespace {

// The first of "title_フレーム3.png", "title_フレーム3 (2).png", ... that
// is free; a link, even a dangling one, is never written through.
QString freeName(const QDir &folder, const QString &title, int frame)
{
    // The first try has no number, the second adds (2); after 999 taken names the result is empty.
    for (int n = 1; n < 1000; ++n) {
        const QString tail = n == 1 ? QString() : QStringLiteral(" (%1)").arg(n);
        const QString name = scene::FileNameFromTitle(title, QStringLiteral("_フレーム%1%2.png").arg(frame).arg(tail));
        const QFileInfo file(folder.filePath(name));
        if (!file.exists() && !file.isSymLink())
            return file.filePath();
    }
    return {};
}

// Full screen fills the screen the window lies on, so the window is moved there first.
void showOn(QWidget *window, QScreen *screen)
{
    window->setScreen(screen);
    window->setGeometry(screen->geometry());
    window->showFullScreen();
}

} // namespace

PresentationMode::PresentationMode(const Play &play, Board board, QObject *parent)
    : QObject(parent), store_(play.Store()), board_(board.window), offered_(std::move(board))
{
    if (offered_.item) {
        connect(offered_.item, &QAction::triggered, this, [this] {
            // Asked for at each trigger, not once here, so the values are current; 1 second when
            // no function is offered.
            Start(store_.CurrentFrame, offered_.secondsPerFrame ? offered_.secondsPerFrame() : 1);
        });
    }
    if (offered_.showFrame)
        connect(this, &PresentationMode::ended, this, [this](int frame) { offered_.showFrame(frame); });
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this] {
        if (IsPresenting())
            placeWindows();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this] {
        // After Qt has moved the windows off the screen that went.
        if (IsPresenting())
            QMetaObject::invokeMethod(this, &PresentationMode::placeWindows, Qt::QueuedConnection);
    });
}

PresentationMode::~PresentationMode()
{
    // The windows go first: they were built on the session, which as a member is destroyed only
    // after this body.
    delete team_;
    delete coach_;
}

bool PresentationMode::IsPresenting() const
{
    return session_ != nullptr;
}

void PresentationMode::Start(int frame, double secondsPerFrame)
{
    if (IsPresenting())
        return;
    session_ = std::make_unique<Presentation>(store_, frame, secondsPerFrame);
    // The window is built on the session, and placeWindows() does nothing without both, so the
    // order is fixed.
    team_ = new PresentingView(*session_);
    team_->installEventFilter(this);
    placeWindows();
}

QScreen *PresentationMode::coachScreen() const
{
    QScreen *screen = board_ ? board_->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

// With the board on screen A and another screen B, the team gets B. With A alone the coach's
// screen comes back, which placeWindows() takes as the sign for a single window.
QScreen *PresentationMode::teamScreen() const
{
    QScreen *coach = coachScreen();
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen != coach)
            return screen;
    }
    return coach;
}

void PresentationMode::placeWindows()
{
    // A call queued when a screen went may arrive after End().
    if (!IsPresenting() || !team_)
        return;
    QScreen *team = teamScreen();
    QScreen *coach = coachScreen();
    session_->SetRefreshRate(team->refreshRate());
    team_->SetCornerNotes(team == coach);
    showOn(team_, team);
    if (team != coach) {
        if (!coach_) {
            coach_ = new PresenterView(*session_, team->size());
            coach_->installEventFilter(this);
        }
        // A window kept from before may have been made for another team screen.
        coach_->SetPictureShape(team->size());
        showOn(coach_, coach);
        coach_->activateWindow();
        coach_->setFocus();
    } else {
        // When the second screen has gone, the coach's window goes too and the team's window takes
        // the keys.
        if (coach_) {
            coach_->removeEventFilter(this);
            coach_->deleteLater();
            coach_ = nullptr;
        }
        team_->activateWindow();
        team_->setFocus();
    }
}

void PresentationMode::End()
{
    if (!IsPresenting() || ending_)
        return;
    ending_ = true;
    // Read while the session is still held; in the middle of a glide from 3 to 4 the result is 4.
    const int frame = session_->GlideTarget().value_or(session_->Frame());
    // Closed now, gone once the event that ended presenting is handled;
    // the session they paint goes with them. Closed, not hidden: when the
    // board was closed meanwhile, the program ends with them.
    for (QWidget *window : {static_cast<QWidget *>(team_), static_cast<QWidget *>(coach_)}) {
        if (!window)
            continue;
        window->removeEventFilter(this);
        window->close();
        window->deleteLater();
    }
    team_ = nullptr;
    coach_ = nullptr;
    // Deleted after the windows, whose deferred deletes were posted first.
    session_.release()->deleteLater();
    ending_ = false;
    if (board_) {
        board_->activateWindow();
        board_->raise();
    }
    // Emitted last, with the session and windows given up, so a slot may call Start() again.
    emit ended(frame);
}

bool PresentationMode::eventFilter(QObject *watched, QEvent *event)
{
    if (IsPresenting() && (watched == team_ || watched == coach_)) {
        if (event->type() == QEvent::KeyPress)
            return handleKey(static_cast<const QKeyEvent &>(*event));
        // Closed by the window manager (Alt+F4): presenting ends as with Esc.
        if (event->type() == QEvent::Close && !ending_) {
            // Queued, as End() would otherwise close and give up the window inside its own close
            // event.
            QMetaObject::invokeMethod(this, &PresentationMode::End, Qt::QueuedConnection);
            return false;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool PresentationMode::handleKey(const QKeyEvent &key)
{
    Presentation &session = *session_;
    switch (key.key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageDown:
    case Qt::Key_Space:
        session.Next();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        session.Enter();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        session.Previous();
        return true;
    case Qt::Key_Backspace:
        session.Backspace();
        return true;
    case Qt::Key_Home:
        session.First();
        return true;
    case Qt::Key_End:
        session.Last();
        return true;
    case Qt::Key_P:
    case Qt::Key_F5:
        session.TogglePlay();
        return true;
    // A clicker's blank-screen button sends a full stop.
    case Qt::Key_B:
    case Qt::Key_Period:
        session.ToggleBlank(Presentation::Blank::Black);
        return true;
    case Qt::Key_W:
    case Qt::Key_Comma:
        session.ToggleBlank(Presentation::Blank::White);
        return true;
    case Qt::Key_C:
        session.ClearStrokes();
        return true;
    case Qt::Key_A:
        session.ToggleNotation();
        return true;
    case Qt::Key_F1:
    case Qt::Key_H:
        session.ToggleKeys();
        return true;
    case Qt::Key_S:
        SaveScreen();
        return true;
    case Qt::Key_Escape:
    case Qt::Key_F11:
        End();
        return true;
    default:
        break;
    }
    if (key.key() >= Qt::Key_0 && key.key() <= Qt::Key_9) {
        const int digit = key.key() - Qt::Key_0;
        // 1, 2 and 3 are the pen's colours as well; a number goes on only
        // with Enter.
        if (digit >= 1 && digit <= 3)
            session.SetPenColour(std::array{Presentation::Red, Presentation::Black, Presentation::Yellow}[digit - 1]);
        // Typing 1 then 2 leaves the pen black and 12 waiting for Enter.
        session.TypeDigit(digit);
        return true;
    }
    return false;
}

// Returns the path written, or an empty string; a failure while presenting is explained in the
// session's note.
QString PresentationMode::SaveScreen()
{
    if (!IsPresenting() || !team_)
        return {};
    const QString where = pictureFolder_.isEmpty()
                              ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                              : pictureFolder_;
    const auto fail = [this](const QString &why) {
        session_->SetNote(QStringLiteral("画面を保存できませんでした：") + why);
        return QString();
    };
    // An empty path would make QDir mean the current folder, so it is refused below. mkpath also
    // succeeds when the folder exists.
    QDir folder(where);
    if (where.isEmpty() || !folder.mkpath(QStringLiteral(".")))
        return fail(QStringLiteral("フォルダー %1 を作れません。").arg(QDir::toNativeSeparators(where)));

    const QSize size = team_->size();
    const qreal ratio = team_->devicePixelRatioF();
    // A window of 1280 by 720 at ratio 1.5 gives 1920 by 1080 pixels, while painting goes on in
    // window units.
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is encoded.
        QPainter painter(&image);
        PaintPresented(painter, size, *session_);
    }
    const QByteArray bytes = scene::PngBytes(image);
    if (bytes.isEmpty())
        return fail(QStringLiteral("画像を作れません。"));

    const QString path = freeName(folder, session_->Title(), session_->CaptionFrame());
    if (path.isEmpty())
        return fail(QStringLiteral("%1 に空いた名前がありません。").arg(QDir::toNativeSeparators(folder.path())));
    if (const QString problem = ReplaceFile(path, bytes); !problem.isEmpty())
        return fail(problem);
    session_->SetNote(QStringLiteral("保存しました：") + QDir::toNativeSeparators(path));
    return path;
}
