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
    void fileName_isTheTitleMadeSafeAndShortEnough_data();
    void fileName_isTheTitleMadeSafeAndShortEnough();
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
    // A name may hold what no title shows: it never reaches a caption or
    // the PDF's Title.
    QTest::newRow("a direction override") << QStringLiteral("/p/play%1gpj.txt").arg(QChar(0x202e)) << "play gpj";
    QTest::newRow("control characters") << QStringLiteral("/p/a\tb\x1b%1c.txt").arg(QChar(0x85)) << "a b c";
    QTest::newRow("nothing but controls") << QStringLiteral("/p/\x01%1.txt").arg(QChar(0x202e)) << "作戦";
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

void TestPlayText::fileName_isTheTitleMadeSafeAndShortEnough_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("name");
    QTest::newRow("a play's own title") << "giveandgo" << ".mp4" << "giveandgo.mp4";
    QTest::newRow("a slash is no folder, a colon no drive") << "2024/4/1 練習: A?" << ".pdf" << "2024_4_1 練習_ A_.pdf";
    QTest::newRow("what Windows refuses") << "a:b*c?\"d<e>f|g\\h" << ".gif" << "a_b_c__d_e_f_g_h.gif";
    QTest::newRow("control and direction characters")
        << QStringLiteral("a\tb%1c%2d").arg(QChar(0x9f), QChar(0x202e)) << ".png" << "a_b_c_d.png";
    QTest::newRow("no title") << "" << ".svg" << "作戦.svg";
    QTest::newRow("no hidden file") << ".." << ".svg" << "作戦...svg";
    // 255 bytes with the extension: 83 characters of three bytes and ".pdf".
    QTest::newRow("200 × 春") << QString(200, u'春') << ".pdf" << QString(83, u'春') + ".pdf";
    QTest::newRow("80 Japanese characters and a long tail")
        << QString(80, u'作') << "_フレーム12 (2).png" << QString(77, u'作') + "_フレーム12 (2).png";
    QTest::newRow("255 bytes of ASCII stay") << QString(251, u'a') << ".txt" << QString(251, u'a') + ".txt";
    QTest::newRow("one more is cut") << QString(252, u'a') << ".txt" << QString(251, u'a') + ".txt";
    // Four bytes each, as a pair of UTF-16 halves: never split.
    QTest::newRow("emoji") << QString(70, u'x').replace(u'x', QStringLiteral("😀")) << ".gif"
                           << QString(62, u'x').replace(u'x', QStringLiteral("😀")) + ".gif";
    QTest::newRow("a space where the cut falls") << QString(250, u'a') + " b" << ".txt" << QString(250, u'a') + ".txt";
}

void TestPlayText::fileName_isTheTitleMadeSafeAndShortEnough()
{
    QFETCH(QString, title);
    QFETCH(QString, extension);
    QFETCH(QString, name);
    const QString made = scene::FileNameFromTitle(title, extension);
    QCOMPARE(made, name);
    QVERIFY(QFile::encodeName(made).size() <= 255);
}

QTEST_APPLESS_MAIN(TestPlayText)
#include "test_playtext.moc"
