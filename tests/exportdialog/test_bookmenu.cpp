/*
 * Runs the board's "ExportBook" menu item from the choice of plays to the finished PDF, with the
 * answers to its dialogs scripted. A test queues its file and yes/no answers in `b.dialogs`, arms
 * `answerBookDialog` where the book's dialog is expected, and only then triggers the item, which
 * returns once the dialogs are answered. The export itself goes on after that, so its end is
 * awaited through `exportEnded`. What was asked is then compared by kind and order, and the PDF is
 * read page by page as text.
 */
#include "ExportBoard.h"
#include "exportdialog/BookDialog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

// "作戦ブック (PDF)" as the coach uses it: the plays chosen in the
// multi-selection dialog (scripted), their order changed in the book's
// dialog, the save dialog, and the book read back with pdftotext.
class TestBookMenu : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void book_inTheOrderChangedInTheDialog();
    void cancelledChoice_asksNothingMore();
    void title_isMadeTheFileName_andRefusedWhenUnwritable();
    void cancelledBook_listsNoPlayLeftOut();

private:
    // Stands in as the home folder for the whole run; the folder is deleted with the test object.
    QTemporaryDir home_;
};

namespace {

QString play(const char *name)
{
    // The two literals are joined by the compiler, so `KORVANTE_PLAYS` has to be defined as a
    // quoted string.
    return QStringLiteral(KORVANTE_PLAYS "/%1.txt").arg(QString::fromLatin1(name));
}

QString pdfText(const QString &pdf, int page)
{
    QProcess p;
    // The same number for `-f` and `-l` limits the output to one page, counted from 1. `-layout`
    // keeps a title and its page number on one line, which the patterns for the contents page rely
    // on, and the last "-" sends the text to standard output.
    p.start(QStringLiteral("pdftotext"), {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Answers the book's dialog once it is the modal widget.
void answerBookDialog(const std::function<void(BookDialog &)> &fill)
{
    // Must be called before the menu item is triggered: the trigger blocks in the dialog's own
    // event loop, and this timer fires inside it. `fill` is captured by copy because this function
    // has returned by then.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, fill] {
        auto *dialog = qobject_cast<BookDialog *>(QApplication::activeModalWidget());
        // No modal widget yet, or a different one: look again at the next tick, 10 ms later.
        if (!dialog)
            return;
        // Stopped before `fill` runs, as simulated clicks can process events and another tick
        // would answer the dialog a second time.
        timer->stop();
        timer->deleteLater();
        fill(*dialog);
        // A failed check inside `fill` returns from it early with the dialog still open. Rejecting
        // it lets the blocked trigger return, so the test can end.
        if (dialog->isVisible())
            dialog->reject();
    });
    timer->start(10);
}

QStringList listed(BookDialog &d)
{
    QStringList names;
    auto *list = d.findChild<QListWidget *>(QStringLiteral("Plays"));
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

} // namespace

void TestBookMenu::initTestCase()
{
    qputenv("HOME", home_.path().toUtf8());
    // A skip in `initTestCase` skips the whole class, so no test has to check for the tool itself.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is missing");
}

void TestBookMenu::book_inTheOrderChangedInTheDialog()
{
    QTemporaryDir dir;
    QFile broken(dir.filePath("broken.txt"));
    // Seven bytes that are no play: the file exists and opens, but the export has to leave it out.
    QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write("no play") > 0);
    broken.close();
    ExportBoard b;
    b.dialogs.filesAnswers.push_back(QStringList{play("horns"), broken.fileName(), play("zone23")});
    b.dialogs.fileAnswers.push_back(dir.filePath("book"));
    bool seen = false;
    answerBookDialog([&](BookDialog &d) {
        seen = true;
        QCOMPARE(listed(d), (QStringList{"horns.txt", "broken.txt", "zone23.txt"}));
        // zone23 first, by the Up button twice.
        auto *list = d.findChild<QListWidget *>(QStringLiteral("Plays"));
        // Two clicks take row 2 to 1 and then to 0, which works only if the selection moves along
        // with the play.
        list->setCurrentRow(2);
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("Up")), Qt::LeftButton);
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("Up")), Qt::LeftButton);
        QCOMPARE(listed(d), (QStringList{"zone23.txt", "horns.txt", "broken.txt"}));
        // The title offered is the first play's folder's.
        QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("Title"))->text(), QStringLiteral("plays"));
        d.findChild<QLineEdit *>(QStringLiteral("Title"))->setText(QStringLiteral("練習用の作戦"));
        d.accept();
    });
    // Created before the trigger so that the signal cannot be missed.
    QSignalSpy ended(&b.exports, &ExportCommands::exportEnded);
    b.item("ExportBook")->trigger();
    QVERIFY(seen);
    QVERIFY(ended.wait(60000));
    QCOMPARE(ended.first().at(1).toString(), QString());
    // The save dialog was answered with "book", so the extension has been added on the way.
    const QString book = dir.filePath("book.pdf");
    QCOMPARE(ended.first().at(0).toString(), book);
    // The closing message is about the unreadable play; the book was written all the same.
    QCOMPARE(b.dialogs.kinds(), (QStringList{"openmany", "save", "message"}));
    // Each unreadable play once: in the message, its file named once.
    QCOMPARE(b.dialogs.messages()[0].count(QStringLiteral("broken.txt")), 1);

    QVERIFY(pdfText(book, 1).contains(QStringLiteral("練習用の作戦")));
    const QString contents = pdfText(book, 2);
    QVERIFY2(contents.indexOf(QStringLiteral("zone23")) < contents.indexOf(QStringLiteral("horns")), qPrintable(contents));
    // Page 1 carries the title and page 2 the contents, and the first play starts on page 4. The
    // number listed is checked against the real page further down.
    QVERIFY(QRegularExpression(QStringLiteral("zone23\\s+4\\n")).match(contents).hasMatch());
    // Without a match the captured text is empty and converts to 0, so the check for a page after
    // 4 fails as well.
    const int hornsPage = QRegularExpression(QStringLiteral("horns\\s+(\\d+)\\n")).match(contents).captured(1).toInt();
    QVERIFY2(hornsPage > 4, qPrintable(contents));
    QVERIFY(pdfText(book, hornsPage).trimmed().startsWith(QStringLiteral("horns")));
    QCOMPARE(contents.count(QStringLiteral("broken.txt")), 1);
    QVERIFY(pdfText(book, 4).trimmed().startsWith(QStringLiteral("zone23")));
}

void TestBookMenu::cancelledChoice_asksNothingMore()
{
    ExportBoard b;
    // No answer is queued for choosing the plays, which counts as cancelling; neither the book's
    // dialog nor the save dialog may follow.
    b.item("ExportBook")->trigger();
    QCOMPARE(b.dialogs.kinds(), QStringList{"openmany"});
    QVERIFY(!b.exports.Running());
}

// The book's title goes onto its cover and into the PDF: what the play's
// texts cannot hold is refused as in the export dialog; the file's name
// is the title made safe, with its extension.
void TestBookMenu::title_isMadeTheFileName_andRefusedWhenUnwritable()
{
    ExportBoard b;
    b.dialogs.filesAnswers.push_back(QStringList{play("horns")});
    b.dialogs.fileAnswers.push_back(std::nullopt);   // the save dialog cancelled
    answerBookDialog([&](BookDialog &d) {
        auto *title = d.findChild<QLineEdit *>(QStringLiteral("Title"));
        QPushButton *ok = d.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        auto *refusal = d.findChild<QLabel *>(QStringLiteral("TitleRefusal"));
        QVERIFY(ok->isEnabled());
        // One character that cannot be written is enough to disable OK, and the refusal has to
        // quote it.
        title->setText(QStringLiteral("Café"));
        QVERIFY(!ok->isEnabled());
        QVERIFY2(refusal->isVisibleTo(&d) && refusal->text().contains(QStringLiteral("「é」")), qPrintable(refusal->text()));
        title->setText(QStringLiteral("2024/4/1 練習: A?"));
        QVERIFY(ok->isEnabled());
        QVERIFY(!refusal->isVisibleTo(&d));
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    b.item("ExportBook")->trigger();
    QCOMPARE(b.dialogs.kinds(), (QStringList{"openmany", "save"}));
    // `folder` holds the full path offered, and `fileName()` keeps what follows the last slash. A
    // slash left in the title would cut the name down to "1 練習_ A_.pdf".
    QCOMPARE(QFileInfo(b.dialogs.asked[1].folder).fileName(), QStringLiteral("2024_4_1 練習_ A_.pdf"));
}

// Cancelled while it runs, over an old book: nothing is said as if it had ended.
void TestBookMenu::cancelledBook_listsNoPlayLeftOut()
{
    QTemporaryDir dir;
    QFile broken(dir.filePath("broken.txt"));
    QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write("no play") > 0);
    broken.close();
    QFile old(dir.filePath("book.pdf"));
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("the old book") > 0);
    old.close();
    // The unreadable play comes first, followed by ten readable ones: the book has to be still in
    // the making when Cancel is clicked.
    QStringList plays{broken.fileName()};
    for (const char *name : {"horns", "zone23", "box", "5out", "pickandroll", "giveandgo", "1-4high", "baseline", "sideline", "zone131"})
        plays << play(name);
    ExportBoard b;
    b.dialogs.filesAnswers.push_back(plays);
    b.dialogs.fileAnswers.push_back(dir.filePath("book.pdf"));
    b.dialogs.yesNoAnswers.push_back(true);   // replace the old book
    answerBookDialog([](BookDialog &d) { d.accept(); });
    QSignalSpy ended(&b.exports, &ExportCommands::exportEnded);
    b.item("ExportBook")->trigger();
    QCOMPARE(b.exports.RunningJobs().size(), size_t(1));
    QTest::mouseClick(b.exports.RunningJobs().front()->CancelButton(), Qt::LeftButton);
    QVERIFY(ended.wait(60000));
    // A cancelled export ends with an empty error text, just like a successful one, so only the
    // bytes of the old book show that it was not replaced.
    QCOMPARE(ended.first().at(1).toString(), QString());
    QCOMPARE(b.dialogs.messages(), QStringList());
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("the old book"));
}

QTEST_MAIN(TestBookMenu)
#include "test_bookmenu.moc"
