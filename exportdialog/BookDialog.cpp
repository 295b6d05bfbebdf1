/*
 * Lets the coach put the plays of a book in order and gives back the result once the dialog is
 * accepted. The list widget is the only record of the order: each row carries its file's path,
 * adding, dragging, moving and removing change the rows, and Plays() reads them from top to
 * bottom. Changes to the rows, the selection or the title lead to update(), which sets the buttons
 * that depend on them.
 */
#include "exportdialog/BookDialog.h"

#include "datafile/TextRule.h"
#include "dialogs/Dialogs.h"
#include "exportdialog/TitleField.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

BookDialog::BookDialog(const QStringList &plays, const QString &title, bool arrows, bool names, bool filledDefence,
                       Dialogs &dialogs, QString folder, QWidget *parent)
    : QDialog(parent), dialogs_(dialogs), folder_(std::move(folder))
{
    setObjectName(QStringLiteral("BookDialog"));
    setWindowTitle(QStringLiteral("作戦ブック (PDF)"));

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("Plays"));
    list_->setDragDropMode(QAbstractItemView::InternalMove);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setMinimumSize(360, 220);
    up_ = new QPushButton(QStringLiteral("上へ(&U)"), this);
    down_ = new QPushButton(QStringLiteral("下へ(&D)"), this);
    remove_ = new QPushButton(QStringLiteral("外す(&R)"), this);
    auto *more = new QPushButton(QStringLiteral("追加(&A)..."), this);
    up_->setObjectName(QStringLiteral("Up"));
    down_->setObjectName(QStringLiteral("Down"));
    remove_->setObjectName(QStringLiteral("Remove"));
    more->setObjectName(QStringLiteral("Add"));
    connect(up_, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
    connect(down_, &QPushButton::clicked, this, [this] { MoveSelected(1); });
    connect(remove_, &QPushButton::clicked, this, [this] {
        // Deleting an item takes it out of its list, and deleting null does nothing. update()
        // comes after, so that it counts the shortened list.
        delete list_->currentItem();
        update();
    });
    connect(more, &QPushButton::clicked, this, [this] {
        if (const std::optional<QStringList> chosen =
                dialogs_.OpenFileNames(QStringLiteral("作戦ブックに入れるプレーを選択"), folder_,
                                       QStringLiteral("TEXT File(*.txt)")))
            add(*chosen);
    });
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {up_, down_, remove_, more})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *playsRow = new QHBoxLayout;
    playsRow->addWidget(list_, 1);
    playsRow->addLayout(buttons);

    arrows_ = new QCheckBox(QStringLiteral("動き（矢印、スクリーン、手渡し、シュート）を描く"), this);
    arrows_->setObjectName(QStringLiteral("Arrows"));
    arrows_->setChecked(arrows);
    names_ = new QCheckBox(QStringLiteral("選手名（No.1 などのままでない名前）を描く"), this);
    names_->setObjectName(QStringLiteral("Names"));
    names_->setChecked(names);
    filledDefence_ = new QCheckBox(QStringLiteral("守備側も攻撃側と同じ塗りつぶした円で描く（色だけで区別）"), this);
    filledDefence_->setObjectName(QStringLiteral("FilledDefence"));
    filledDefence_->setChecked(filledDefence);
    auto *form = new QFormLayout;
    // The cover's title may wrap; the file's name takes as much of it as fits.
    title_ = AddTitleField(this, form, QStringLiteral("題名(&T)"), title, 200);
    form->addRow(arrows_);
    form->addRow(names_);
    form->addRow(filledDefence_);

    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = box->button(QDialogButtonBox::Ok);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("この順に本に入ります（ドラッグでも並べ替えられます）:"), this));
    layout->addLayout(playsRow);
    layout->addLayout(form);
    layout->addWidget(box);

    // Connected only now that the widgets update() reads and sets exist, since it tests none of
    // them for null; add() below calls it too.
    connect(list_, &QListWidget::currentRowChanged, this, &BookDialog::update);
    connect(title_, &QLineEdit::textChanged, this, &BookDialog::update);
    // A drag shifts the current play without choosing another, so the move itself has to set 上へ
    // and 下へ anew.
    connect(list_->model(), &QAbstractItemModel::rowsMoved, this, &BookDialog::update);
    add(plays);
    list_->setCurrentRow(0);
}

void BookDialog::add(const QStringList &plays)
{
    for (const QString &path : plays) {
        // Given the list as parent, the item goes in at the end and belongs to the list. Its text
        // is only for reading; the path as it came is kept under UserRole for Plays(). A file
        // already in the list is added again.
        auto *item = new QListWidgetItem(TextRule::WithoutControls(QFileInfo(path).fileName()), list_);
        item->setData(Qt::UserRole, path);
        item->setToolTip(TextRule::WithoutControls(path));
    }
    update();
}

void BookDialog::update()
{
    const int row = list_->currentRow();
    up_->setEnabled(row > 0);
    // The row is -1 with nothing selected, which is below count() - 1 in a list that has plays,
    // hence the first test. Of three plays, row 1 can go down (1 < 2) and row 2 cannot.
    down_->setEnabled(row >= 0 && row < list_->count() - 1);
    remove_->setEnabled(row >= 0);
    ok_->setEnabled(list_->count() > 0 && TitleHoldable(title_));
}

void BookDialog::MoveSelected(int by)
{
    const int row = list_->currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= list_->count())
        return;
    // takeItem() hands over the item and insertItem() gives it back to the list. `to` counts in
    // the list without the item: moving B of A, B, C down leaves A, C and puts B in at 2, after C.
    QListWidgetItem *item = list_->takeItem(row);
    list_->insertItem(to, item);
    // The selection follows the play, so that another click moves the same one on.
    list_->setCurrentRow(to);
}

QStringList BookDialog::Plays() const
{
    QStringList plays;
    for (int i = 0; i < list_->count(); ++i)
        plays << list_->item(i)->data(Qt::UserRole).toString();
    return plays;
}

QString BookDialog::Title() const
{
    // May come out empty; ExportCommands::RunBook then takes the default title of the plays.
    return title_->text().simplified();
}

bool BookDialog::Arrows() const
{
    return arrows_->isChecked();
}

bool BookDialog::Names() const
{
    return names_->isChecked();
}

bool BookDialog::FilledDefence() const
{
    return filledDefence_->isChecked();
}
