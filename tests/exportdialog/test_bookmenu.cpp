#include "ExportBoard.h"
#include "exportdialog/BookDialog.h"

#include <QFile>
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

private:
    QTemporaryDir home_;
};

namespace {

QString play(const char *name)
{
    return QStringLiteral(KORVANTE_PLAYS "/%1.txt").arg(QString::fromLatin1(name));
}

QString pdfText(const QString &pdf, int page)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Answers the book's dialog once it is the modal widget.
void answerBookDialog(const std::function<void(BookDialog &)> &fill)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, fill] {
        auto *dialog = qobject_cast<BookDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        fill(*dialog);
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
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is missing");
}

void TestBookMenu::book_inTheOrderChangedInTheDialog()
{
    QTemporaryDir dir;
    QFile broken(dir.filePath("broken.txt"));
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
        list->setCurrentRow(2);
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("Up")), Qt::LeftButton);
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("Up")), Qt::LeftButton);
        QCOMPARE(listed(d), (QStringList{"zone23.txt", "horns.txt", "broken.txt"}));
        // The title offered is the first play's folder's.
        QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("Title"))->text(), QStringLiteral("plays"));
        d.findChild<QLineEdit *>(QStringLiteral("Title"))->setText(QStringLiteral("練習用の作戦"));
        d.accept();
    });
    QSignalSpy ended(&b.exports, &ExportCommands::exportEnded);
    b.item("ExportBook")->trigger();
    QVERIFY(seen);
    QVERIFY(ended.wait(60000));
    QCOMPARE(ended.first().at(1).toString(), QString());
    const QString book = dir.filePath("book.pdf");
    QCOMPARE(ended.first().at(0).toString(), book);
    QCOMPARE(b.dialogs.kinds(), (QStringList{"openmany", "save", "message"}));
    QVERIFY(b.dialogs.messages()[0].contains(QStringLiteral("broken.txt")));

    QVERIFY(pdfText(book, 1).contains(QStringLiteral("練習用の作戦")));
    const QString contents = pdfText(book, 2);
    QVERIFY2(contents.indexOf(QStringLiteral("zone23")) < contents.indexOf(QStringLiteral("horns")), qPrintable(contents));
    QVERIFY(QRegularExpression(QStringLiteral("zone23\\s+4\\n")).match(contents).hasMatch());
    const int hornsPage = QRegularExpression(QStringLiteral("horns\\s+(\\d+)\\n")).match(contents).captured(1).toInt();
    QVERIFY2(hornsPage > 4, qPrintable(contents));
    QVERIFY(pdfText(book, hornsPage).trimmed().startsWith(QStringLiteral("horns")));
    QVERIFY(contents.contains(QStringLiteral("broken.txt")));
    QVERIFY(pdfText(book, 4).trimmed().startsWith(QStringLiteral("zone23")));
}

void TestBookMenu::cancelledChoice_asksNothingMore()
{
    ExportBoard b;
    b.item("ExportBook")->trigger();
    QCOMPARE(b.dialogs.kinds(), QStringList{"openmany"});
    QVERIFY(!b.exports.Running());
}

QTEST_MAIN(TestBookMenu)
#include "test_bookmenu.moc"
