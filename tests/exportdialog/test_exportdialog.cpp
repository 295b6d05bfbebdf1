/*
 * A data row opens an export dialog of one format, types a title the dialog must refuse, then one
 * it must take. A refusal has to switch OK off, show a label quoting the offending character and
 * make Enter do nothing. Typing an acceptable title in the same dialog has to undo this, after
 * which Enter accepts and Settings() hands the title back.
 */
#include "FormatNamed.h"
#include "exportdialog/ExportDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Key events that carry the text, as a keyboard with an input method sends
// them (QTest::keyClicks takes ASCII only).
static void type(QWidget *widget, const QString &text)
{
    // Each QChar goes out as a key event of its own, so the title passes through its shorter forms
    // on the way: 快, 快攻, 快攻挡.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The export dialog's own checks, typed into the real dialog.
class TestExportDialog : public QObject {
    Q_OBJECT
private slots:
    void title_thatThePlayCannotHold_isRefusedAsTyped_data();
    void title_thatThePlayCannotHold_isRefusedAsTyped();
};

void TestExportDialog::title_thatThePlayCannotHold_isRefusedAsTyped_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("typed");
    // The character the label must quote. It need not be the last one typed: in 속공 it is the
    // first.
    QTest::addColumn<QString>("named");
    QTest::newRow("video, Hangul") << QStringLiteral("Video") << QStringLiteral("속공") << QStringLiteral("속");
    QTest::newRow("picture, an accent") << QStringLiteral("Picture") << QStringLiteral("José")
                                        << QStringLiteral("é");
    QTest::newRow("storyboard, Chinese only") << QStringLiteral("Storyboard") << QStringLiteral("快攻挡")
                                              << QStringLiteral("挡");
}

void TestExportDialog::title_thatThePlayCannotHold_isRefusedAsTyped()
{
    QFETCH(QString, format);
    QFETCH(QString, typed);
    QFETCH(QString, named);

    ExportSettings start = FormatNamed(format).Defaults();
    start.title = QStringLiteral("horns");
    ExportDialog dialog(start, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *title = dialog.findChild<QLineEdit *>(QStringLiteral("Title"));
    auto *refusal = dialog.findChild<QLabel *>(QStringLiteral("TitleRefusal"));
    QPushButton *ok = dialog.findChild<QDialogButtonBox *>(QStringLiteral("Buttons"))->button(QDialogButtonBox::Ok);
    QVERIFY(title && refusal && ok);
    QVERIFY(ok->isEnabled());
    QVERIFY(refusal->isHidden());

    title->setFocus();
    // The selection makes the first key replace "horns" instead of adding to it.
    title->selectAll();
    type(title, typed);
    // Refused text stays in the field: it is marked, not removed.
    QCOMPARE(title->text(), typed);
    QVERIFY(!ok->isEnabled());
    QVERIFY(refusal->isVisible());
    QVERIFY2(refusal->text().contains(QStringLiteral("「%1」").arg(named)), qPrintable(refusal->text()));
    // Enter does not write what the pictures would print as boxes.
    QTest::keyClick(title, Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    // A dialog that is not finished also reports Rejected, so it is the visibility check before
    // this one that shows it stayed open.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    title->selectAll();
    type(title, QStringLiteral("速攻"));
    QVERIFY(ok->isEnabled());
    QVERIFY(refusal->isHidden());
    QTest::keyClick(title, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.Settings().title, QStringLiteral("速攻"));
}

QTEST_MAIN(TestExportDialog)
#include "test_exportdialog.moc"
