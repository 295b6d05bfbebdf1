#include "board/CommentBox.h"

#include "board/CommentText.h"
#include "commands/Dialogs.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

namespace {

// What a key puts into the text: printable text, a line break or a tab.
qsizetype insertedBy(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return 0;
    const QChar first = text.front();
    return first.isPrint() || first == u'\r' || first == u'\n' || first == u'\t' ? text.size() : 0;
}

} // namespace

CommentBox::CommentBox(Dialogs &dialogs, QWidget *parent) : QPlainTextEdit(parent), dialogs_(dialogs)
{
    setUndoRedoEnabled(false);
}

qsizetype CommentBox::Room() const
{
    const QTextCursor cursor = textCursor();
    // characterCount() counts the document's closing paragraph separator.
    const qsizetype length = document()->characterCount() - 1;
    return MaxLength - (length - (cursor.selectionEnd() - cursor.selectionStart()));
}

void CommentBox::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    const QString text = CommentText::Typed(source->text());
    if (text.size() > Room()) {
        dialogs_.ShowMessage(QStringLiteral("コメントは %1 文字までです。貼り付ける文章は %2 文字あるため、貼り付けませんでした。")
                                 .arg(MaxLength)
                                 .arg(text.size()));
        return;
    }
    textCursor().insertText(text);
    ensureCursorVisible();
}

void CommentBox::keyPressEvent(QKeyEvent *event)
{
    const qsizetype inserted = insertedBy(event);
    if (inserted > 0 && inserted > Room()) {
        event->accept();   // the box is full: the key puts nothing in
        return;
    }
    if (inserted > 0 && event->text() != CommentText::Typed(event->text())) {
        textCursor().insertText(CommentText::Typed(event->text()));
        ensureCursorVisible();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// An input method commits whole words: what does not fit is left out.
void CommentBox::inputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = CommentText::Typed(event->commitString());
    const qsizetype room = Room() + event->replacementLength();
    if (commit == event->commitString() && commit.size() <= room) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent changed(event->preeditString(), event->attributes());
    changed.setCommitString(commit.left(std::max<qsizetype>(room, 0)), event->replacementStart(),
                            event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&changed);
}
