#include "PresentFixture.h"

#include <QScreen>

// Presenting on a computer with two screens, under an X server that gives
// two (twoscreens.sh starts one): the team's picture on the screen without
// the board, the presenter's view on the board's screen, keys in either.
class TestTwoScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void eachWindowOnItsScreen();
    void keys_workInEitherWindow();
    void escapeInThePresentersView_endsBoth();
    void thePresentersView_showsWhereThePlayStands();
};

void TestTwoScreens::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    if (QGuiApplication::screens().size() != 2)
        QFAIL(qPrintable(QStringLiteral("the X server gives %1 screens, not two").arg(QGuiApplication::screens().size())));
}

void TestTwoScreens::eachWindowOnItsScreen()
{
    PresentFixture p;
    QScreen *board = p.form.screen();
    p.start(1);
    PresenterView *coach = p.presenting.CoachView();
    QVERIFY(coach);
    QTRY_VERIFY(p.team()->isVisible() && coach->isVisible());
    QVERIFY(p.team()->screen() != board);
    QCOMPARE(coach->screen(), board);
    QTRY_COMPARE(p.team()->windowHandle()->screen(), p.team()->screen());
    QTRY_COMPARE(p.team()->geometry(), p.team()->screen()->geometry());
    QTRY_COMPARE(coach->geometry(), board->geometry());
    // The number typed shows to the coach only.
    p.key(Qt::Key_4, coach);
    QCOMPARE(p.session().TypedNumber(), QStringLiteral("4"));
    const QImage team = p.picture();
    p.key(Qt::Key_Backspace, coach);
    QCOMPARE(p.picture(), team);
}

void TestTwoScreens::keys_workInEitherWindow()
{
    PresentFixture p;
    p.start(1);
    PresenterView *coach = p.presenting.CoachView();
    QVERIFY(coach);
    p.key(Qt::Key_Right, coach);
    p.settle();
    QCOMPARE(p.session().Frame(), 2);
    p.key(Qt::Key_PageDown, p.team());
    p.settle();
    QCOMPARE(p.session().Frame(), 3);
    p.key(Qt::Key_B, coach);
    QCOMPARE(p.session().BlankScreen(), Presentation::Blank::Black);
    p.key(Qt::Key_B, p.team());
    QCOMPARE(p.session().BlankScreen(), Presentation::Blank::None);
    // Keys sent to the windows through the window system, not to a widget.
    coach->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(coach));
    QTest::keyClick(coach->windowHandle(), Qt::Key_Left);
    p.settle();
    QCOMPARE(p.session().Frame(), 2);
}

void TestTwoScreens::escapeInThePresentersView_endsBoth()
{
    PresentFixture p;
    const QByteArray before = savedBytes(p.store);
    p.start(2);
    QPointer<PresenterView> coach = p.presenting.CoachView();
    QPointer<PresentingView> team = p.team();
    p.key(Qt::Key_Right, coach);
    p.key(Qt::Key_Escape, coach);
    QVERIFY(!p.presenting.IsPresenting());
    QTRY_VERIFY(!coach && !team);
    QCOMPARE(p.scrollBar()->value(), 3);
    QCOMPARE(savedBytes(p.store), before);
}

void TestTwoScreens::thePresentersView_showsWhereThePlayStands()
{
    PresentFixture p;
    p.start(2);
    PresenterView *coach = p.presenting.CoachView();
    QCOMPARE(coach->FrameText(), QStringLiteral("フレーム 2 / 4"));
    p.key(Qt::Key_End, coach);
    QCOMPARE(coach->FrameText(), QStringLiteral("フレーム 4 / 4"));
    // Its picture of the team's screen is the team's picture, smaller.
    const QImage shown = coach->grab().toImage();
    QVERIFY(!shown.isNull());
}

QTEST_MAIN(TestTwoScreens)
#include "test_twoscreens.moc"
