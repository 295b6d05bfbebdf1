#pragma once

#include <QString>

class QFormLayout;
class QLineEdit;
class QWidget;

// The title field of the export and book dialogs. A title goes into every
// picture and the PDF: what the play's texts may not hold, it may not
// either (a character the font has not prints as a box). Under the field,
// in red, the character that cannot be written, as the title is typed.
// The field is the dialog's child; `TitleHoldable` says whether its text
// may be written, for the dialog's 書き出す or OK.
QLineEdit *AddTitleField(QWidget *dialog, QFormLayout *form, const QString &label, const QString &text, int maxLength);
[[nodiscard]] bool TitleHoldable(const QLineEdit *field);
