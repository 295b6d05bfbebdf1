#include "scene/PlayText.h"

#include <QtTest>

// The title and the comments that a picture prints.
class TestPlayText : public QObject {
    Q_OBJECT
private slots:
    void title_isTheFileNameWithoutFolderAndExtension_data();
    void title_isTheFileNameWithoutFolderAndExtension();
    void defaultComments_areNotPrinted_data();
    void defaultComments_areNotPrinted();
    void longComments_areCutToWhatACaptionCanShow();
};

void TestPlayText::title_isTheFileNameWithoutFolderAndExtension_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::newRow("a saved play") << "/home/coach/plays/giveandgo.txt" << "giveandgo";
    QTest::newRow("Japanese name") << "/tmp/速攻 A.txt" << "速攻 A";
    QTest::newRow("only the last extension goes") << "/p/zone.2-3.txt" << "zone.2-3";
    QTest::newRow("no extension") << "/p/press" << "press";
    QTest::newRow("a dot file keeps its name") << "/p/.txt" << ".txt";
    QTest::newRow("unsaved") << "デフォルト" << "作戦";
    QTest::newRow("no name") << "" << "作戦";
}

void TestPlayText::title_isTheFileNameWithoutFolderAndExtension()
{
    QFETCH(QString, file);
    QFETCH(QString, title);
    QCOMPARE(scene::PlayTitle(file), title);
}

void TestPlayText::defaultComments_areNotPrinted_data()
{
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a new frame's") << "COMMENTS" << "";
    QTest::newRow("a started play's frame 7") << "COMMENTS 7" << "";
    QTest::newRow("copied into another frame") << "COMMENTS 254" << "";
    QTest::newRow("a cleared frame's") << "COMMENTS 0" << "";
    QTest::newRow("the coach's own") << "速攻" << "速攻";
    QTest::newRow("more after the number") << "COMMENTS 7 速攻" << "COMMENTS 7 速攻";
    QTest::newRow("lower case is written by hand") << "comments" << "comments";
    QTest::newRow("a number no frame has") << "COMMENTS 256" << "COMMENTS 256";
    QTest::newRow("a leading zero") << "COMMENTS 07" << "COMMENTS 07";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("control characters from a hand-made file")
        << QStringLiteral("A\x1b" "B\aC\tD\x7f") << QStringLiteral("A B C D ");
    QTest::newRow("line breaks stay") << QStringLiteral("速攻\n2 線目") << QStringLiteral("速攻\n2 線目");
}

void TestPlayText::defaultComments_areNotPrinted()
{
    QFETCH(QString, comment);
    QFETCH(QString, shown);
    QCOMPARE(scene::ShownComment(comment), shown);
}

// A file may bring a comment of up to 1 MiB on one line; every picture used
// to lay it all out, at every font size it tried, for each of a video's
// pictures (a 300 000-character comment: 0.14 s a picture). No caption shows
// more than the comment box holds, so the picture gets that much.
void TestPlayText::longComments_areCutToWhatACaptionCanShow()
{
    const QString huge = QString(1 << 20, QChar(u'あ'));
    QCOMPARE(scene::ShownComment(huge), huge.left(scene::LongestShownComment));
    const QString typed = QString(scene::LongestShownComment, QChar(u'い'));
    QCOMPARE(scene::ShownComment(typed), typed);
    // A character outside the basic plane is never split.
    const QString emoji = QString(scene::LongestShownComment - 1, QChar(u'う')) + QStringLiteral("😀😀");
    QCOMPARE(scene::ShownComment(emoji), emoji.left(scene::LongestShownComment - 1));
}

QTEST_APPLESS_MAIN(TestPlayText)
#include "test_playtext.moc"
