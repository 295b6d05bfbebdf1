#include "BoardFixture.h"
#include "board/CommentBox.h"

#include <QApplication>

// The comment box at QT_SCALE_FACTOR=1.5, where a box at an odd place starts
// between two device pixels: its frame shows on all four sides, as at 1x.
class TestCommentBorder : public QObject {
    Q_OBJECT
private slots:
    void frame_showsOnEverySide_data();
    void frame_showsOnEverySide();
};

namespace {

bool grey(QRgb c)
{
    return qRed(c) < 0xd8 && qGreen(c) < 0xd8 && qBlue(c) < 0xd8;
}

} // namespace

void TestCommentBorder::frame_showsOnEverySide_data()
{
    QTest::addColumn<int>("top");
    QTest::newRow("between two device pixels, as on the board") << 65;
    QTest::newRow("on a device pixel") << 64;
}

// The box in a panel, as the board places it, at an odd and an even place.
void TestCommentBorder::frame_showsOnEverySide()
{
    QFETCH(int, top);
    ScriptedDialogs dialogs;
    QFrame panel;
    panel.resize(400, 300);
    CommentBox box(dialogs, &panel);
    box.setGeometry(16, top, 353, 201);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QCOMPARE(panel.devicePixelRatioF(), 1.5);
    const QImage picture = panel.grab().toImage();
    const double ratio = 1.5;
    const int left = int(std::ceil(16 * ratio)), right = int(std::floor((16 + 353) * ratio)) - 1;
    const int upper = int(std::ceil(top * ratio)), lower = int(std::floor((top + 201) * ratio)) - 1;
    // Within three device pixels of each edge, half way along it, a line.
    const auto lineNear = [&](QPoint from, QPoint step) {
        for (int i = 0; i < 4; ++i)
            if (grey(picture.pixel(from + step * i)))
                return true;
        return false;
    };
    const int midX = (left + right) / 2;
    const int midY = (upper + lower) / 2;
    QVERIFY2(lineNear({midX, upper}, {0, 1}), "top");
    QVERIFY2(lineNear({midX, lower}, {0, -1}), "bottom");
    QVERIFY2(lineNear({left, midY}, {1, 0}), "left");
    QVERIFY2(lineNear({right, midY}, {-1, 0}), "right");
}

int main(int argc, char **argv)
{
    // Before the application: Qt reads the scale once, at its start.
    qputenv("QT_SCALE_FACTOR", "1.5");
    QApplication app(argc, argv);
    TestCommentBorder test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_commentborder.moc"
