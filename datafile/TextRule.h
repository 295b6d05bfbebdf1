#pragma once

#include <QString>

// The one rule for every text the play stores (a comment, a name, a title):
// only what the data file can hold comes in, so that the play in memory can
// always be saved and always reaches the recovery file. Each box that takes
// such a text asks here before anything typed, pasted, dropped or committed
// by an input method reaches it, and refuses the whole of it otherwise.
namespace TextRule {

// The first character of `text` (a surrogate pair whole) that the data file
// cannot hold once the look-alikes are mapped (Cp932::Canonical): one that
// code page 932 has not, or a NUL. Empty when every character fits.
[[nodiscard]] QString Unholdable(const QString &text);

// A character as the messages name it: 「é」（U+00E9）; a control
// character by its number alone (U+0085).
[[nodiscard]] QString Named(const QString &character);

// Whether `code` is a control character (C0, DEL and C1: a font draws
// nothing for it, some break a line) or one that turns the direction of
// the text around it (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to
// U+2069: U+202E before "txt.exe" shows it as "exe.txt"). The one rule
// for what a text the program shows (a title, a caption, a comment, a
// file's name made a title) may not hold as itself.
[[nodiscard]] bool IsControl(char32_t code);

// `text` with each such character as a space; line breaks stay when
// `keepLineBreaks`.
[[nodiscard]] QString WithoutControls(QString text, bool keepLineBreaks = false);

// Why `text` may not come in, one sentence ready to show, to which the box
// adds what it did; empty when it may.
[[nodiscard]] QString Refusal(const QString &text);

} // namespace TextRule
