/*
 * Builds a title row with a warning row under it, and lets a dialog ask whether the title may be
 * written; both go by TextRule::Refusal, so they agree.
 */
#include "exportdialog/TitleField.h"

#include "datafile/TextRule.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

QLineEdit *AddTitleField(QWidget *dialog, QFormLayout *form, const QString &label, const QString &text, int maxLength)
{
    auto *title = new QLineEdit(text, dialog);
    title->setObjectName(QStringLiteral("Title"));
    // Also cuts a longer text already in the field.
    title->setMaxLength(maxLength);
    form->addRow(label, title);
    auto *refusal = new QLabel(dialog);
    refusal->setObjectName(QStringLiteral("TitleRefusal"));
    refusal->setWordWrap(true);
    refusal->setStyleSheet(QStringLiteral("color: #b00000"));
    form->addRow(refusal);
    const auto check = [title, refusal] {
        const QString why = TextRule::Refusal(title->text());
        refusal->setText(why + QStringLiteral("題名を直してください。"));
        refusal->setVisible(!why.isEmpty());
    };
    // With the label as context, the connection ends when either widget goes.
    QObject::connect(title, &QLineEdit::textChanged, refusal, check);
    // The starting text sent no textChanged to this check.
    check();
    return title;
}

bool TitleHoldable(const QLineEdit *field)
{
    return TextRule::Refusal(field->text()).isEmpty();
}
