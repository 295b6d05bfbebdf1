#pragma once

#include "BoardFixture.h"
#include "exportdialog/ExportCommands.h"
#include "exportdialog/ExportDialog.h"
#include "exportdialog/ExportJob.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>

#include <functional>

// The started board with its export items, made as the program makes them:
// the commands go before the window.
struct ExportBoard : BoardFixture {
    ExportCommands exports{form.ExportMenu(), play, dialogs, &form};

    QAction *item(const char *name) const
    {
        auto *action = form.ExportMenu()->findChild<QAction *>(QString::fromLatin1(name));
        if (!action)
            qFatal("no export item named %s", name);
        return action;
    }
    // A play of three frames: frames 2 and 3 differ from the line-up.
    void makeAThreeFramePlay()
    {
        store.Frames(2).PutRED_x(1, 2000);
        store.Frames(3).PutRED_x(1, 3000);
        store.Frames(3).PutBall_y(800);
    }
};

// Answers the next export dialog as soon as it is the modal widget: `fill`
// sets its fields (and may look at them), then OK or Cancel is clicked. The
// dialog is closed whatever `fill` does, so a failing test cannot hang.
class ExportDialogAnswer : public QObject {
    Q_OBJECT
public:
    using Fill = std::function<void(ExportDialog &)>;
    ExportDialogAnswer(Fill fill, bool accept = true) : fill_(std::move(fill)), accept_(accept)
    {
        connect(&look_, &QTimer::timeout, this, &ExportDialogAnswer::look);
        look_.start(10);
    }
    bool answered() const { return answered_; }
    QString title() const { return title_; }

private:
    void look()
    {
        auto *dialog = qobject_cast<ExportDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        look_.stop();
        answered_ = true;
        title_ = dialog->windowTitle();
        fill_(*dialog);
        auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("Buttons"));
        QTest::mouseClick(buttons->button(accept_ ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
        if (dialog->isVisible())
            dialog->reject();
    }

    Fill fill_;
    bool accept_;
    bool answered_ = false;
    QString title_;
    QTimer look_;
};

// The settings the program keeps for the user, and a file's bytes.
inline QSettings userSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::applicationName());
}

inline QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

template <class T>
T *field(ExportDialog &dialog, const char *name)
{
    return dialog.findChild<T *>(QString::fromLatin1(name));
}
