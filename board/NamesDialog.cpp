/*
 * Shows the play's names in a grid of line edits and turns the boxes back into a PlayNames. The
 * constructor keeps each name as given next to a box that shows it cleaned of controls. Names()
 * and the check in accept() both read through nameIn(), so the text that is checked is the text
 * that is handed out. The names passed in are only read.
 */
#include "board/NamesDialog.h"

#include "dialogs/Dialogs.h"
#include "datafile/TextRule.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

NamesDialog::NamesDialog(const PlayNames &names, Dialogs &dialogs, QWidget *parent) : QDialog(parent), dialogs_(dialogs)
{
    setWindowTitle(QStringLiteral("選手名"));
    setObjectName(QStringLiteral("NamesDialog"));
    const auto box = [this](int index, const QString &text, const QString &what, const QString &placeholder) {
        // An escape or U+202E of a hand-made file shows as a space; the
        // name stays as stored unless its box is edited (Names()).
        stored_[index] = text;
        auto *edit = new QLineEdit(TextRule::WithoutControls(text), this);
        edit->setObjectName(QStringLiteral("Name%1").arg(index));
        edit->setMaxLength(MaxLength);
        edit->setPlaceholderText(placeholder);
        boxes_[index] = edit;
        what_[index] = what;
        return edit;
    };
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("赤"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("黒"), this), 0, 2);
    // Row i holds red i in box i and black i in box 5 + i, so row 3 is boxes 3 and 8, while the
    // arrays of PlayNames start at 0 and take i - 1. Names() relies on the same mapping.
    for (int i = 1; i <= 5; ++i) {
        grid->addWidget(new QLabel(QString::number(i), this), i, 0, Qt::AlignRight);
        grid->addWidget(box(i, names.red[i - 1], QStringLiteral("赤の %1").arg(i), PlayNames::DefaultPlayerName(i)), i, 1);
        grid->addWidget(box(5 + i, names.blk[i - 1], QStringLiteral("黒の %1").arg(i), PlayNames::DefaultPlayerName(i)),
                        i, 2);
    }
    grid->addWidget(new QLabel(QStringLiteral("ボール"), this), 6, 0, Qt::AlignRight);
    grid->addWidget(box(0, names.ball, QStringLiteral("ボール"), PlayNames::DefaultBallName()), 6, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &NamesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &NamesDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("書き出しと発表の画面で、既定の名前（No.1 など）でない名前をマーカーのそばに表示します。"), this));
    // itemAt() gives a plain QWidget, so the label's word wrap is set by property name.
    layout->itemAt(0)->widget()->setProperty("wordWrap", true);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    boxes_[1]->setFocus();
}

QString NamesDialog::nameIn(int index) const
{
    // The box is compared with the cleaned form it was filled with. A stored name with an escape
    // between A and B shows as "A B" and comes back with its escape; once a C is typed, "A BC" is
    // returned, space included.
    const QString text = boxes_[index]->text();
    return text == TextRule::WithoutControls(stored_[index]) ? stored_[index] : text;
}

PlayNames NamesDialog::Names() const
{
    PlayNames names;
    names.ball = nameIn(0);
    for (int i = 1; i <= 5; ++i) {
        names.red[i - 1] = nameIn(i);
        names.blk[i - 1] = nameIn(5 + i);
    }
    return names;
}

void NamesDialog::accept()
{
    // The first refusal ends the loop, so one OK brings at most one message, and QDialog::accept()
    // is reached only when all the names pass.
    for (int i = 0; i < int(boxes_.size()); ++i) {
        if (const QString why = TextRule::Refusal(nameIn(i)); !why.isEmpty()) {
            dialogs_.ShowMessage(why + QStringLiteral("「%1」の名前を直してください。").arg(what_[i]));
            boxes_[i]->setFocus();
            boxes_[i]->selectAll();
            return;
        }
    }
    QDialog::accept();
}
