/*
 * Holds a plain text editor to MaxLength characters that the data file can hold. Text comes in by
 * key, by an input method's commit, or by paste and drop; each way converts it with
 * CommentText::Typed and checks it against TextRule::Refusal and Room() before it is inserted.
 * ShowComment sets stored text without these checks and locks the box when it has to cut. Keys and
 * commits share fullSaid_, so a run of refusals gives one message. The last methods keep the frame
 * visible at a fractional scale.
 */
#include "board/CommentBox.h"

#include "board/CommentText.h"
#include "dialogs/Dialogs.h"
#include "datafile/TextRule.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWindow>

#include <cmath>
#include <QMimeData>
#include <QTextBlock>

#include <utility>

namespace {

// What a key puts into the text: printable text, a line break or a tab.
qsizetype insertedBy(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return 0;
    const QChar first = text.front();
    // Half a surrogate pair is not printable by itself, so a character outside the basic plane is
    // let in by its first half and counts as 2.
    return first.isPrint() || first.isSurrogate() || first == u'\r' || first == u'\n' || first == u'\t' ? text.size()
                                                                                                         : 0;
}

} // namespace

CommentBox::CommentBox(Dialogs &dialogs, QWidget *parent) : QPlainTextEdit(parent), dialogs_(dialogs)
{
    setUndoRedoEnabled(false);
}

void CommentBox::ShowComment(const QString &stored)
{
    QString shown = CommentText::Shown(stored);
    cut_ = shown.size() > MaxLength;
    if (cut_) {
        // Taken before the cut, for the notice, which is added afterwards and so comes on top of
        // the MaxLength characters.
        const qsizetype whole = shown.size();
        shown.truncate(MaxLength);
        shown.prepend(QStringLiteral("［このコメントは %1 文字あり、長すぎるため先頭の %2 文字だけを表示しています。"
                                     "ここでは編集できません。保存するとコメントは全体が保存されます］\n")
                          .arg(whole)
                          .arg(MaxLength));
    }
    setReadOnly(cut_);
    setPlainText(shown);
}

qsizetype CommentBox::Room() const
{
    const QTextCursor cursor = textCursor();
    // characterCount() counts the document's closing paragraph separator.
    const qsizetype length = document()->characterCount() - 1;
    // For example, 19 990 characters with 15 of them selected leave room for 25.
    return MaxLength - (length - (cursor.selectionEnd() - cursor.selectionStart()));
}

void CommentBox::sayFull()
{
    if (!std::exchange(fullSaid_, true))
        dialogs_.ShowMessage(QStringLiteral("コメントは %1 文字までです。これ以上は入力できません。").arg(MaxLength));
}

void CommentBox::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText() || cut_)
        return;
    // Converted first, so that the length and the refusal are judged on the text that would go in.
    const QString text = CommentText::Typed(source->text());
    if (text.size() > Room()) {
        dialogs_.ShowMessage(QStringLiteral("コメントは %1 文字までです。貼り付ける文章は %2 文字あるため、貼り付けませんでした。")
                                 .arg(MaxLength)
                                 .arg(text.size()));
        return;
    }
    if (const QString why = TextRule::Refusal(text); !why.isEmpty()) {
        dialogs_.ShowMessage(why + QStringLiteral("貼り付ける文章にこの文字があるため、貼り付けませんでした。"));
        return;
    }
    textCursor().insertText(text);
    ensureCursorVisible();
}

void CommentBox::keyPressEvent(QKeyEvent *event)
{
    const qsizetype inserted = cut_ ? 0 : insertedBy(event);
    // Keys that insert nothing, such as the arrows, end a run of refusals. In a cut comment every
    // key comes this way, and the read-only state keeps its text out.
    if (inserted == 0) {
        fullSaid_ = false;
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    event->accept();   // a refused key puts nothing in
    const QString typed = CommentText::Typed(event->text());
    if (const QString why = TextRule::Refusal(typed); !why.isEmpty()) {
        dialogs_.ShowMessage(why + QStringLiteral("入力しませんでした。"));
        return;
    }
    if (inserted > Room()) {
        sayFull();
        return;
    }
    fullSaid_ = false;
    // The base class would insert the event's own text, so a converted character goes in through
    // the cursor instead.
    if (typed != event->text()) {
        textCursor().insertText(typed);
        ensureCursorVisible();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// An input method commits whole words: one with a character the file cannot
// hold is refused whole; of one that does not fit, what fits comes in.
void CommentBox::inputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = CommentText::Typed(event->commitString());
    if (const QString why = TextRule::Refusal(commit); !why.isEmpty()) {
        // The same event without its commit: the base class still updates the composition, but no
        // text goes in.
        QInputMethodEvent refused(event->preeditString(), event->attributes());
        QPlainTextEdit::inputMethodEvent(&refused);
        dialogs_.ShowMessage(why + QStringLiteral("入力しませんでした。"));
        return;
    }
    // The characters that the commit replaces make room too: with 3 left and 2 replaced, 5 fit.
    const qsizetype room = Room() + event->replacementLength();
    // An empty commit only updates the composition, so it does not reset fullSaid_ and bring the
    // message again.
    if (commit.size() > room)
        sayFull();
    else if (!commit.isEmpty())
        fullSaid_ = false;
    if (commit == event->commitString() && commit.size() <= room) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent changed(event->preeditString(), event->attributes());
    // left() returns the whole string for a negative count, hence the floor of 0.
    changed.setCommitString(commit.left(std::max<qsizetype>(room, 0)), event->replacementStart(),
                            event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&changed);
}

void CommentBox::showEvent(QShowEvent *event)
{
    QPlainTextEdit::showEvent(event);
    keepFrameInSight();
    // A window moved to a screen of another scale.
    if (QWindow *window = this->window()->windowHandle(); window && !watchingScreen_) {
        // The window's handle need not exist before the window is shown, so the connection is made
        // here, and only once however often the box is shown.
        connect(window, &QWindow::screenChanged, this, &CommentBox::keepFrameInSight);
        watchingScreen_ = true;
    }
}

void CommentBox::keepFrameInSight()
{
    const double ratio = devicePixelRatioF();
    fractional_ = ratio != std::floor(ratio);
    // Two rows at the top: the frame's own and the one below it, where event() draws the line
    // again.
    setViewportMargins(0, fractional_ ? 2 : 0, 0, fractional_ ? 1 : 0);
}

bool CommentBox::event(QEvent *event)
{
    // The base class paints first, so that the line drawn below lies over its work.
    const bool taken = QPlainTextEdit::event(event);
    if (fractional_ && event->type() == QEvent::Paint) {
        // The top line again, a pixel down, in the frame's own grey.
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Window).darker(130));
        painter.drawLine(0, 1, width() - 1, 1);
    }
    return taken;
}
