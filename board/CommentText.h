#pragma once

#include <QString>

// A frame holds a comment's line breaks as CR LF, as the data file does; the
// comment box shows each CR LF, lone CR or lone LF as a line.
namespace CommentText {

// The text for the box: every line break as LF.
QString Shown(const QString &stored);

// The box's text as a frame holds it: every LF as CR LF.
QString Stored(const QString &shown);

// The box's raw document text with its paragraph and line separators as LF.
// The raw text keeps what QPlainTextEdit::toPlainText() would change
// (no-break spaces).
QString FromRaw(const QString &raw);

// Every text that the user types, pastes or drops into the comment box passes
// here, and only here, before it reaches the box: the one place where what
// the keyboard gives is turned into what the data file can hold (〜 as ～,
// ¥ as \ and the other look-alikes of code page 932), so that the box always
// shows what a save and a load give back.
QString Typed(const QString &text);

} // namespace CommentText
