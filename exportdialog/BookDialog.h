#pragma once

#include <QDialog>
#include <QStringList>

class Dialogs;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// "作戦ブック (PDF)": the plays of the book in their order, which the coach
// changes by dragging or with 上へ and 下へ, adds to and takes from; the
// book's title; the notation and the names as in the storyboard.
class BookDialog : public QDialog {
    Q_OBJECT
public:
    BookDialog(const QStringList &plays, const QString &title, bool arrows, bool names, bool filledDefence,
               Dialogs &dialogs, QString folder, QWidget *parent = nullptr);

    [[nodiscard]] QStringList Plays() const;
    [[nodiscard]] QString Title() const;
    [[nodiscard]] bool Arrows() const;
    [[nodiscard]] bool Names() const;
    // The defence filled like the attack, told apart by colour only.
    [[nodiscard]] bool FilledDefence() const;

    // The selected play one place up (-1) or down (+1).
    void MoveSelected(int by);

private:
    void add(const QStringList &plays);
    void update();

    Dialogs &dialogs_;
    QString folder_;
    QListWidget *list_ = nullptr;
    QLineEdit *title_ = nullptr;
    QCheckBox *arrows_ = nullptr;
    QCheckBox *names_ = nullptr;
    QCheckBox *filledDefence_ = nullptr;
    QPushButton *up_ = nullptr;
    QPushButton *down_ = nullptr;
    QPushButton *remove_ = nullptr;
    QPushButton *ok_ = nullptr;
};
