/*
 * Tests the main window from start-up to quitting: layout, menus, shortcuts, the scroll bar, the
 * comment box and the commands that copy or clear a frame. The tests drive it by keys, mouse or
 * actions, or write to the store and ask for a refresh, then compare the widgets with the frame.
 * The frame on display, the scroll bar's value and the number box must agree after each change. A
 * refresh also rewrites the comment box, so several tests use its textChanged signal to count
 * refreshes, and others check that this rewriting leaves the stored comment alone.
 */
#include "BoardFixture.h"
#include "resources/Images.h"
#include "scene/FramePicture.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStyleOptionSlider>

// Each test function builds a board of its own, so changes to a frame do not reach the next test.
// The clipboard is shared, so the tests that use it put it into a known state first.
class TestFormMAIN : public QObject {
    Q_OBJECT
private slots:
    void startUp_showsFrame1OfTheLineUp();
    void startUp_windowHasItsCaptionSizeAndPanel();
    void tooltips_nameThePlayersOfFrame0();
    void tooltips_neverChange();
    void menus_haveTheirCaptionsAndShortcuts_data();
    void menus_haveTheirCaptionsAndShortcuts();
    void copyPicture_putsTheFrameOnTheClipboard();
    void ctrlC_inTheCommentBox_clearsTheFrameAndCopiesNothing();
    void windowShortcuts_winInTheTextBoxes_data();
    void windowShortcuts_winInTheTextBoxes();
    void scrollBarArrows_stepThroughTheFrames();
    void draggingTheThumb_refreshesAtEveryPositionAndOnRelease();
    void comments_areKeptPerFrame();
    void commentLineBreaks_areStoredAsCrLf();
    void refresh_storesBackExactlyWhatTheFrameHeld_data();
    void refresh_storesBackExactlyWhatTheFrameHeld();
    void clearingTheCommentBox_storesAnEmptyComment();
    void typingIntoTheFrameNumberBox_changesNothing();
    void copyFromPrevious_showsThePreviousFrame();
    void copyFromPrevious_atFrame1_equalsClear();
    void copyFromNext_showsTheNextFrame();
    void copyFromNext_atFrame255_isUnavailableAndChangesNothing();
    void makeFrame1Current_refreshesOnceWhetherShownOrNot_data();
    void makeFrame1Current_refreshesOnceWhetherShownOrNot();
    void markersOutsideTheLimits_areShownWhereTheFrameSays();
    void facingOutsideTheImages_showsADiscWithoutLine();
    void quit_closesTheWindowWithoutAQuestion();
};

// Looks an action up by its object name, not its caption. A wrong name ends the program with a
// message, so callers can use the result without a null check.
static QAction *action(const BoardFixture &b, const char *name)
{
    auto *a = b.form.findChild<QAction *>(QString::fromLatin1(name));
    if (!a)
        qFatal("no menu item %s", name);
    return a;
}

// Where a part of the scroll bar (an arrow, the thumb) is drawn now.
static QRect partOf(const QScrollBar *bar, QStyle::SubControl part)
{
    // The scroll bar's own function for filling this option is protected, so the fields are set by
    // hand. The result holds for the current value only: once the bar has moved, the thumb's
    // rectangle must be asked for again.
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = Qt::Horizontal;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = opt.sliderValue = bar->value();
    // The page step decides how long the thumb is in relation to the range, so it has to match the
    // bar's real setting for the rectangle to fit what is drawn.
    opt.singleStep = opt.pageStep = 1;
    opt.state |= QStyle::State_Horizontal;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, bar);
}

void TestFormMAIN::startUp_showsFrame1OfTheLineUp()
{
    BoardFixture b;
    for (int i = 1; i <= 5; ++i) {
        QCOMPARE(b.red(i)->Left(), 5760.0f);
        // Players stand 600 twips, or 40 pixels, apart. Red 3 is at 1080 + 600 * 2 = 2280 twips,
        // which is 72 + 40 * 2 = 152 pixels.
        QCOMPARE(b.red(i)->Top(), 1080.0f + 600 * (i - 1));
        QCOMPARE(b.red(i)->pos(), QPoint(384, 72 + 40 * (i - 1)));
        QCOMPARE(b.black(i)->Left(), 5760.0f);
        QCOMPARE(b.black(i)->Top(), 6360.0f + 600 * (i - 1));
        QCOMPARE(b.redNumber(i)->Left(), 5760.0f + 340);
        QCOMPARE(b.redNumber(i)->Top(), b.red(i)->Top() + 280);
        QCOMPARE(b.blackNumber(i)->Left(), 5760.0f + 340);
        QCOMPARE(b.blackNumber(i)->Top(), b.black(i)->Top() + 280);
        QCOMPARE(b.redNumber(i)->text(), QString::number(i));
        QCOMPARE(b.blackNumber(i)->text(), QString::number(i));
        // At the start the two teams have different facings, 6 for red and 0 for black. Both
        // images are compared in the same pixel format, since the format is part of the
        // comparison.
        QCOMPARE(imageOf(b.red(i)), RedFacingImage(6).toImage().convertToFormat(QImage::Format_RGB32));
        QCOMPARE(imageOf(b.black(i)), BlackFacingImage(0).toImage().convertToFormat(QImage::Format_RGB32));
        QCOMPARE(b.red(i)->size(), QSize(25, 25));
        QCOMPARE(b.redNumber(i)->size(), QSize(9, 12));
    }
    QCOMPARE(b.ball()->Left(), 5880.0f);
    QCOMPARE(b.ball()->Top(), 4920.0f);
    QCOMPARE(b.frameNumber()->text(), QStringLiteral("1"));
    QCOMPARE(b.comments()->toPlainText(), QStringLiteral("COMMENTS 1"));
    QCOMPARE(b.find<QLabel>("Label2")->text(), QStringLiteral("ファイル名：デフォルト"));
    QCOMPARE(b.scrollBar()->minimum(), 1);
    QCOMPARE(b.scrollBar()->maximum(), 255);
    // The range begins at 1, so frame 0 can't be reached with the scroll bar.
    QCOMPARE(b.scrollBar()->value(), 1);
    QCOMPARE(b.store.CurrentFrame, 1);
    QCOMPARE(b.store.DataFileName, QStringLiteral("デフォルト"));
}

void TestFormMAIN::startUp_windowHasItsCaptionSizeAndPanel()
{
    BoardFixture b;
    QCOMPARE(b.form.windowTitle(),
             QStringLiteral("バスケットボール用\u3000バーチャル作戦ボード KORVANTE for BASKETBALL\u3000VER.3.0  2013.01.12"));
    QCOMPARE(b.form.centralWidget()->size(), QSize(825, 690));
    // Geometry is relative to the parent widget, so these numbers can't be compared with places in
    // another container.
    QCOMPARE(b.find("Frame1")->geometry(), QRect(424, 8, 385, 657));
    QCOMPARE(b.find("Label2")->geometry(), QRect(16, 24, 345, 49));
    QCOMPARE(b.find("Label1")->geometry(), QRect(16, 96, 89, 17));
    QCOMPARE(b.find<QLabel>("Label1")->text(), QStringLiteral("フレーム番号"));
    QCOMPARE(b.frameNumber()->geometry(), QRect(16, 112, 89, 18));
    QCOMPARE(b.scrollBar()->geometry(), QRect(16, 129, 345, 25));
    QCOMPARE(b.find<QLabel>("Label3")->text(), QStringLiteral("コメント"));
    QCOMPARE(b.comments()->geometry(), QRect(16, 264, 353, 201));
    QCOMPARE(b.red(1)->cursor().shape(), Qt::CrossCursor);
    QCOMPARE(b.ball()->cursor().shape(), Qt::CrossCursor);
    QCOMPARE(b.redNumber(1)->cursor().shape(), Qt::UpArrowCursor);
    QCOMPARE(b.redNumber(2)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(b.blackNumber(2)->palette().color(QPalette::WindowText), QColor(0, 0, 0));

    // Enlarging shows more background; nothing moves.
    b.form.resize(1000, 900);
    // Lets the resize be delivered and any layout react before the places are read.
    QTest::qWait(20);
    QCOMPARE(b.find("Frame1")->geometry(), QRect(424, 8, 385, 657));
    QCOMPARE(b.red(3)->pos(), QPoint(384, 152));
}

void TestFormMAIN::tooltips_nameThePlayersOfFrame0()
{
    BoardFixture b;
    const QString drag = QStringLiteral(" ドラッグ&ドロップでプレーヤーを任意の位置に移動できます。");
    const QString turn = QStringLiteral(" ここをクリックするとプレーヤーの向きが変わります。");
    for (int i = 1; i <= 5; ++i) {
        const QString name = QStringLiteral("No.%1").arg(i);
        // The text is the player's name in frame 0 followed directly by the hint. The space
        // between them belongs to the hint.
        QCOMPARE(b.red(i)->toolTip(), name + drag);
        QCOMPARE(b.black(i)->toolTip(), name + drag);
        QCOMPARE(b.redNumber(i)->toolTip(), name + turn);
        QCOMPARE(b.blackNumber(i)->toolTip(), name + turn);
    }
    // Written out in full, so that the join is also checked against a text not put together by
    // this test.
    QCOMPARE(b.red(5)->toolTip(), QStringLiteral("No.5 ドラッグ&ドロップでプレーヤーを任意の位置に移動できます。"));
    QCOMPARE(b.blackNumber(2)->toolTip(), QStringLiteral("No.2 ここをクリックするとプレーヤーの向きが変わります。"));
    QCOMPARE(b.ball()->toolTip(), QStringLiteral("BALL"));
}

void TestFormMAIN::tooltips_neverChange()
{
    BoardFixture b;
    // The names change both in the frame on display and in frame 0. The two calls that follow
    // refresh the board in different ways, and neither may build the tooltips again.
    b.store.Frames(1).PutRED_name(3, "センター");
    b.store.Frames(0).PutRED_name(3, "changed");   // frame 0 is only read at start-up
    b.form.MakeFrameCurrent(1);
    action(b, "Cls")->trigger();
    QCOMPARE(b.red(3)->toolTip(), QStringLiteral("No.3 ドラッグ&ドロップでプレーヤーを任意の位置に移動できます。"));
    QCOMPARE(b.redNumber(3)->toolTip(), QStringLiteral("No.3 ここをクリックするとプレーヤーの向きが変わります。"));
}

void TestFormMAIN::menus_haveTheirCaptionsAndShortcuts_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("key");
    QTest::newRow("New") << "ﾌｧｲﾙ" << "New" << "新規作成(N)" << QKeySequence("Ctrl+N");
    QTest::newRow("Load") << "ﾌｧｲﾙ" << "Load" << "読み込み(L)" << QKeySequence("Ctrl+L");
    QTest::newRow("Save") << "ﾌｧｲﾙ" << "Save" << "保存(S)" << QKeySequence("Ctrl+S");
    QTest::newRow("Quit") << "ﾌｧｲﾙ" << "Quit" << "終了(Q)" << QKeySequence("Ctrl+Q");
    QTest::newRow("pCopy") << "編集" << "pCopy" << "前のﾌﾚｰﾑよりｺﾋﾟｰ(P)" << QKeySequence("Ctrl+P");
    QTest::newRow("nCopy") << "編集" << "nCopy" << "次のﾌﾚｰﾑよりｺﾋﾟｰ(B)" << QKeySequence("Ctrl+B");
    QTest::newRow("Cls") << "編集" << "Cls" << "現ﾌﾚｰﾑをｸﾘｱ(C)" << QKeySequence("Ctrl+C");
    QTest::newRow("CopyPicture") << "編集" << "CopyPicture" << "画像としてコピー(&I)" << QKeySequence("Ctrl+Shift+C");
    QTest::newRow("HowUse") << "ﾍﾙﾌﾟ" << "HowUse" << "使い方について(H)" << QKeySequence("Ctrl+H");
    QTest::newRow("About") << "ﾍﾙﾌﾟ" << "About" << "作戦ボードについて(A)" << QKeySequence("Ctrl+A");
}

void TestFormMAIN::menus_haveTheirCaptionsAndShortcuts()
{
    QFETCH(QString, menu);
    QFETCH(QString, item);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, key);
    BoardFixture b;
    // The item is searched for inside the named menu and not in the whole form, so one placed in
    // the wrong menu is not found.
    QMenu *found = nullptr;
    for (QAction *top : b.form.menuBar()->actions())
        if (top->text() == menu)
            found = top->menu();
    QVERIFY(found);
    QAction *a = nullptr;
    for (QAction *candidate : found->actions())
        if (candidate->objectName() == item)
            a = candidate;
    QVERIFY(a);
    QCOMPARE(a->text(), caption);
    QCOMPARE(a->shortcut(), key);
}

// Ctrl+Shift+C, even in the comment box: the frame on the board as the PNG
// export draws it, 1920 x 1080 with its captions; the frame stays as it was.
void TestFormMAIN::copyPicture_putsTheFrameOnTheClipboard()
{
    BoardFixture b;
    b.store.DataFileName = QStringLiteral("/plays/giveandgo.txt");
    b.scrollBar()->setValue(4);
    // The frame is changed after the scroll bar has moved, because b.current() follows the frame
    // on display.
    b.current().PutRED_x(2, 2000);
    b.current().PutRED_y(2, 2000);
    b.current().PutComment(QStringLiteral("速攻"));
    // The store was changed directly, so the board has to be refreshed before its picture is
    // copied.
    b.form.RefreshFrameView();
    // Emptied first, so that an image found later must come from this command.
    QGuiApplication::clipboard()->clear();
    b.comments()->setFocus();
    QTest::keyClick(b.window(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), QSize(1920, 1080));
    scene::StillPicture still;
    still.frame = 4;
    // The title is the file name without its folder and extension: /plays/giveandgo.txt becomes
    // giveandgo.
    still.title = QStringLiteral("giveandgo");
    // The expected picture is drawn from the same store, so any difference comes from the frame,
    // the title or the other settings the command chose.
    QCOMPARE(copied.convertToFormat(QImage::Format_RGB32), scene::StillPictureImage(b.store, still));
    QCOMPARE(b.store.Frames(4).GetComment(), QStringLiteral("速攻"));
    QCOMPARE(b.store.Frames(4).GetRED_x(2), 2000.0f);
}

void TestFormMAIN::ctrlC_inTheCommentBox_clearsTheFrameAndCopiesNothing()
{
    BoardFixture b;
    b.scrollBar()->setValue(4);
    b.current().PutRED_x(2, 100);
    b.form.RefreshFrameView();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    b.comments()->setFocus();
    // With the text selected, an ordinary copy in the box would have something to put on the
    // clipboard. The text set above must still be there afterwards.
    b.comments()->selectAll();
    QTest::keyClick(b.window(), Qt::Key_C, Qt::ControlModifier);
    // Clearing restores the start-up line-up, whose comment is that of frame 0, whatever frame is
    // on display.
    QCOMPARE(b.store.Frames(4).GetComment(), QStringLiteral("COMMENTS 0"));
    QCOMPARE(b.store.Frames(4).GetRED_x(2), 5760.0f);
    QCOMPARE(b.comments()->toPlainText(), QStringLiteral("COMMENTS 0"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

void TestFormMAIN::windowShortcuts_winInTheTextBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("item");
    // Two boxes with nine shortcuts each give 18 rows. A text box handles several of these keys
    // itself, Ctrl+A and Ctrl+C for instance, which is why the window has to win.
    for (const char *box : {"TextComments", "TextFrameNum"}) {
        const QString b = QString::fromLatin1(box);
        QTest::addRow("%s Ctrl+A", box) << b << int(Qt::Key_A) << "About";
        QTest::addRow("%s Ctrl+H", box) << b << int(Qt::Key_H) << "HowUse";
        QTest::addRow("%s Ctrl+C", box) << b << int(Qt::Key_C) << "Cls";
        QTest::addRow("%s Ctrl+P", box) << b << int(Qt::Key_P) << "pCopy";
        QTest::addRow("%s Ctrl+B", box) << b << int(Qt::Key_B) << "nCopy";
        QTest::addRow("%s Ctrl+N", box) << b << int(Qt::Key_N) << "New";
        QTest::addRow("%s Ctrl+L", box) << b << int(Qt::Key_L) << "Load";
        QTest::addRow("%s Ctrl+S", box) << b << int(Qt::Key_S) << "Save";
        QTest::addRow("%s Ctrl+Q", box) << b << int(Qt::Key_Q) << "Quit";
    }
}

void TestFormMAIN::windowShortcuts_winInTheTextBoxes()
{
    QFETCH(QString, box);
    QFETCH(int, key);
    QFETCH(QString, item);
    BoardFixture b;
    QAction *a = action(b, qPrintable(item));
    // Observe the command without running it: it may open a modal window.
    QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
    // Created after the disconnect, which removes every connection of this signal and would take
    // the spy's with it.
    QSignalSpy triggered(a, &QAction::triggered);
    b.find(box)->setFocus();
    QTest::keyClick(b.window(), static_cast<Qt::Key>(key), Qt::ControlModifier);
    // A count of 0 would mean that the box kept the key or that two actions claimed the same
    // shortcut.
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(b.comments()->toPlainText(), QStringLiteral("COMMENTS 1"));
}

void TestFormMAIN::scrollBarArrows_stepThroughTheFrames()
{
    BoardFixture b;
    // Frame 2 is changed while frame 1 is on display, so these values can appear only if the step
    // really draws from frame 2.
    b.store.Frames(2).PutRED_x(1, 3000);
    b.store.Frames(2).PutBLK_rot(4, 3);
    b.store.Frames(2).PutBall_y(600);
    QScrollBar *bar = b.scrollBar();
    const QRect addLine = partOf(bar, QStyle::SC_ScrollBarAddLine);
    QTest::mouseClick(b.window(), Qt::LeftButton, {}, b.at(bar, addLine.center()));
    QCOMPARE(bar->value(), 2);
    QCOMPARE(b.store.CurrentFrame, 2);
    QCOMPARE(b.frameNumber()->text(), QStringLiteral("2"));
    QCOMPARE(b.comments()->toPlainText(), QStringLiteral("COMMENTS 2"));
    QCOMPARE(b.red(1)->Left(), 3000.0f);
    QCOMPARE(b.redNumber(1)->Left(), 3340.0f);
    QCOMPARE(b.ball()->Top(), 600.0f);
    QCOMPARE(imageOf(b.black(4)), BlackFacingImage(3).toImage().convertToFormat(QImage::Format_RGB32));

    // Asked for again because the bar now stands at 2.
    const QRect subLine = partOf(bar, QStyle::SC_ScrollBarSubLine);
    QTest::mouseClick(b.window(), Qt::LeftButton, {}, b.at(bar, subLine.center()));
    QCOMPARE(b.store.CurrentFrame, 1);
    QCOMPARE(b.red(1)->Left(), 5760.0f);
    QCOMPARE(b.comments()->toPlainText(), QStringLiteral("COMMENTS 1"));

    // The keyboard steps by one too.
    bar->setFocus();
    QTest::keyClick(b.window(), Qt::Key_Right);
    QCOMPARE(b.store.CurrentFrame, 2);
    QTest::keyClick(b.window(), Qt::Key_End);
    QCOMPARE(b.store.CurrentFrame, 255);
    // At the last frame a further step must stay at 255 and neither wrap round nor go past the
    // end.
    QTest::keyClick(b.window(), Qt::Key_Right);
    QCOMPARE(b.store.CurrentFrame, 255);
    QTest::keyClick(b.window(), Qt::Key_Left);
    QCOMPARE(b.comments()->toPlainText(), QStringLiteral("COMMENTS 254"));
}

void TestFormMAIN::draggingTheThumb_refreshesAtEveryPositionAndOnRelease()
{
    BoardFixture b;
    // Each frame's ball gets its own frame number as its left place, so the ball's position tells
    // which frame is drawn.
    for (int i = 1; i <= 255; ++i)
        b.store.Frames(i).PutBall_x(static_cast<float>(i));
    QScrollBar *bar = b.scrollBar();
    const QRect thumb = partOf(bar, QStyle::SC_ScrollBarSlider);
    const QRect groove = partOf(bar, QStyle::SC_ScrollBarGroove);

    QList<int> shown;   // the frame number box at every refresh
    // The comment box is rewritten at each refresh and so serves as the signal for it. The number
    // box is read at that moment, so a refresh has to fill it before the comment box; otherwise
    // the list would hold the number of the frame before.
    connect(b.comments(), &QPlainTextEdit::textChanged, this,
            [&] { shown.append(b.frameNumber()->text().toInt()); });
    QPoint p = b.at(bar, thumb.center());
    QTest::mousePress(b.window(), Qt::LeftButton, {}, p);
    // This is how far the thumb can travel. The loop goes 5 pixels further to check that the end
    // holds.
    const int steps = groove.width() - thumb.width();
    for (int dx = 1; dx <= steps + 5; ++dx) {
        QTest::mouseMove(b.window(), p + QPoint(dx, 0));
        // Compared with the slider's position and not its value, because the board has to follow
        // the thumb while the button is still down.
        QCOMPARE(b.ball()->Left(), static_cast<float>(bar->sliderPosition()));
        QCOMPARE(b.store.CurrentFrame, bar->sliderPosition());
    }
    QVERIFY(shown.size() > 20);
    QCOMPARE(shown.last(), 255);
    for (int i = 1; i < shown.size(); ++i)
        QVERIFY(shown[i] > shown[i - 1]);   // one refresh per position reported
    const qsizetype beforeRelease = shown.size();
    QTest::mouseRelease(b.window(), Qt::LeftButton, {}, p + QPoint(steps + 5, 0));
    // Letting go reports the final value once more, which gives a second refresh of frame 255. A
    // check for strictly rising numbers would fail on it.
    QCOMPARE(shown.size(), beforeRelease + 1);   // the change at the end
    QCOMPARE(bar->value(), 255);
    QCOMPARE(b.store.CurrentFrame, 255);
    QCOMPARE(b.ball()->Left(), 255.0f);
}

void TestFormMAIN::comments_areKeptPerFrame()
{
    BoardFixture b;
    b.scrollBar()->setValue(5);
    b.comments()->setFocus();
    b.comments()->selectAll();
    QTest::keyClicks(b.comments(), QStringLiteral("pick & roll"));
    // Read without leaving the frame: the comment is stored as it is typed, not when another frame
    // is shown.
    QCOMPARE(b.store.Frames(5).GetComment(), QStringLiteral("pick & roll"));
    // Inserted directly, because the key events of Qt Test carry only Latin-1 characters.
    b.comments()->insertPlainText(QStringLiteral(" ピック&ﾛｰﾙ"));
    QCOMPARE(b.store.Frames(5).GetComment(), QStringLiteral("pick & roll ピック&ﾛｰﾙ"));
    b.scrollBar()->setValue(6);
    QCOMPARE(b.comments()->toPlainText(), QStringLiteral("COMMENTS 6"));
    // Filling the box for frame 6 changes its text too. That change must not carry the comment of
    // frame 5 into frame 6, or the other way round.
    QCOMPARE(b.store.Frames(6).GetComment(), QStringLiteral("COMMENTS 6"));
    b.scrollBar()->setValue(5);
    QCOMPARE(b.comments()->toPlainText(), QStringLiteral("pick & roll ピック&ﾛｰﾙ"));
}

void TestFormMAIN::commentLineBreaks_areStoredAsCrLf()
{
    BoardFixture b;
    b.comments()->setFocus();
    b.comments()->selectAll();
    QTest::keyClicks(b.comments(), "a");
    QTest::keyClick(b.comments(), Qt::Key_Return);
    QTest::keyClicks(b.comments(), "b");
    // The box itself holds "a\nb"; the CR is added on the way into the frame.
    QCOMPARE(b.store.Frames(1).GetComment(), QStringLiteral("a\r\nb"));
    b.store.Frames(2).PutComment(QStringLiteral("x\r\ny"));
    b.scrollBar()->setValue(2);
    // CR LF must make one line break. Taken as two, it would give three blocks instead of two.
    QCOMPARE(b.comments()->document()->blockCount(), 2);
    QCOMPARE(b.comments()->toPlainText(), QStringLiteral("x\ny"));
}

void TestFormMAIN::refresh_storesBackExactlyWhatTheFrameHeld_data()
{
    QTest::addColumn<QString>("comment");
    // These texts would come back changed, or might, if the box's content were stored again after
    // a refresh. A lone LF would become CR LF, for example, and toPlainText turns a no-break space
    // into an ordinary one.
    QTest::newRow("CR LF") << QStringLiteral("one\r\ntwo");
    QTest::newRow("lone LF") << QStringLiteral("one\ntwo");
    QTest::newRow("lone CR") << QStringLiteral("one\rtwo");
    QTest::newRow("trailing spaces and tab") << QStringLiteral("  a\tb  ");
    QTest::newRow("no-break space") << QStringLiteral("a\u00a0b");
    QTest::newRow("empty") << QString();
}

void TestFormMAIN::refresh_storesBackExactlyWhatTheFrameHeld()
{
    QFETCH(QString, comment);
    BoardFixture b;
    b.store.Frames(3).PutComment(comment);
    b.scrollBar()->setValue(3);
    // Checked right after the first display, then again after going to frame 4 and back, so both
    // showing the frame and leaving it are covered.
    QCOMPARE(b.store.Frames(3).GetComment(), comment);
    b.scrollBar()->setValue(4);
    b.scrollBar()->setValue(3);
    QCOMPARE(b.store.Frames(3).GetComment(), comment);
}

void TestFormMAIN::clearingTheCommentBox_storesAnEmptyComment()
{
    BoardFixture b;
    b.comments()->setFocus();
    b.comments()->selectAll();
    QTest::keyClick(b.comments(), Qt::Key_Delete);
    // A null QString and an empty one compare equal, so either may be stored.
    QCOMPARE(b.store.Frames(1).GetComment(), QString());
}

void TestFormMAIN::typingIntoTheFrameNumberBox_changesNothing()
{
    BoardFixture b;
    b.frameNumber()->setFocus();
    b.frameNumber()->selectAll();
    // 77 is a valid frame number, so a box that steered the board would go there after Return.
    QTest::keyClicks(b.frameNumber(), "77");
    QTest::keyClick(b.frameNumber(), Qt::Key_Return);
    QCOMPARE(b.store.CurrentFrame, 1);
    QCOMPARE(b.scrollBar()->value(), 1);
    b.scrollBar()->setValue(2);
    // The next change of frame writes the box again, whatever was typed into it.
    QCOMPARE(b.frameNumber()->text(), QStringLiteral("2"));
}

void TestFormMAIN::copyFromPrevious_showsThePreviousFrame()
{
    BoardFixture b;
    b.store.Frames(2).PutRED_x(3, 1000);
    b.store.Frames(2).PutRED_rot(3, 9);
    b.store.Frames(2).PutComment("two");
    b.scrollBar()->setValue(3);
    QTest::keyClick(b.window(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(b.store.Frames(3).GetRED_x(3), 1000.0f);
    QCOMPARE(b.red(3)->Left(), 1000.0f);
    QCOMPARE(imageOf(b.red(3)), RedFacingImage(9).toImage().convertToFormat(QImage::Format_RGB32));
    // The comment is copied along with places and facings, so frame 3 loses its own "COMMENTS 3".
    QCOMPARE(b.comments()->toPlainText(), QStringLiteral("two"));
    QCOMPARE(b.scrollBar()->value(), 3);
    QCOMPARE(b.frameNumber()->text(), QStringLiteral("3"));
    // The copy is the frame's own.
    b.store.Frames(3).PutRED_x(3, 50);
    QCOMPARE(b.store.Frames(2).GetRED_x(3), 1000.0f);
}

void TestFormMAIN::copyFromPrevious_atFrame1_equalsClear()
{
    BoardFixture b;
    b.current().PutBLK_y(2, 20);
    b.current().PutBLK_rot(2, 5);
    b.form.RefreshFrameView();
    action(b, "pCopy")->trigger();
    // The frame before frame 1 is frame 0, which holds the line-up. Black 2 therefore returns to
    // 6360 + 600 = 6960 with facing 0, and the comment becomes that of frame 0.
    QCOMPARE(b.current().GetBLK_y(2), 6960.0f);
    QCOMPARE(b.current().GetBLK_rot(2), 0);
    QCOMPARE(b.comments()->toPlainText(), QStringLiteral("COMMENTS 0"));
    QCOMPARE(b.black(2)->Top(), 6960.0f);
}

void TestFormMAIN::copyFromNext_showsTheNextFrame()
{
    BoardFixture b;
    b.store.Frames(255).PutBall_x(10);
    b.store.Frames(255).PutComment("last");
    // 254 is the highest frame that has a next one, so the command must still be enabled here.
    b.scrollBar()->setValue(254);
    QVERIFY(action(b, "nCopy")->isEnabled());
    QTest::keyClick(b.window(), Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(b.store.Frames(254).GetBall_x(), 10.0f);
    QCOMPARE(b.ball()->Left(), 10.0f);
    QCOMPARE(b.comments()->toPlainText(), QStringLiteral("last"));
}

void TestFormMAIN::copyFromNext_atFrame255_isUnavailableAndChangesNothing()
{
    BoardFixture b;
    b.scrollBar()->setValue(255);
    b.current().PutRED_x(1, 77);
    // A copy taken by value, so it keeps the state after the change to 77 and can be compared with
    // the stored frame later.
    const ClassFrame before = b.store.Frames(255);
    QVERIFY(!action(b, "nCopy")->isEnabled());
    QTest::keyClick(b.window(), Qt::Key_B, Qt::ControlModifier);
    // Shortcut and direct trigger are both tried. QAction does nothing on trigger while it is
    // disabled.
    action(b, "nCopy")->trigger();
    QVERIFY(b.store.Frames(255) == before);
    b.scrollBar()->setValue(200);
    QVERIFY(action(b, "nCopy")->isEnabled());
}

void TestFormMAIN::makeFrame1Current_refreshesOnceWhetherShownOrNot_data()
{
    QTest::addColumn<int>("from");
    // From frame 1 the scroll bar does not change and sends no signal, so the refresh must come
    // from the call itself. From frame 200 the bar does change, and its signal must not add a
    // second refresh.
    QTest::newRow("frame 1 already shown") << 1;
    QTest::newRow("from frame 200") << 200;
}

void TestFormMAIN::makeFrame1Current_refreshesOnceWhetherShownOrNot()
{
    QFETCH(int, from);
    BoardFixture b;
    b.scrollBar()->setValue(from);
    b.store.Frames(1).PutRED_x(4, 2222);   // changed behind the board's back
    b.store.Frames(1).PutComment("new one");
    // Set up after the scroll bar has moved and the frame has been changed, so that only what
    // MakeFrameCurrent causes is counted.
    QSignalSpy refreshes(b.comments(), &QPlainTextEdit::textChanged);
    b.form.MakeFrameCurrent(1);
    QCOMPARE(refreshes.count(), 1);
    QCOMPARE(b.red(4)->Left(), 2222.0f);
    QCOMPARE(b.comments()->toPlainText(), QStringLiteral("new one"));
    QCOMPARE(b.scrollBar()->value(), 1);
    QCOMPARE(b.frameNumber()->text(), QStringLiteral("1"));
}

void TestFormMAIN::markersOutsideTheLimits_areShownWhereTheFrameSays()
{
    BoardFixture b;
    b.current().PutRED_x(1, -300);
    b.current().PutRED_y(1, 12000.5f);
    b.current().PutBall_x(9000);
    // Divided by 15 this is still far beyond the range of an int. The marker has to keep the float
    // itself and not work it out from its pixel position.
    b.current().PutBLK_x(5, 3e38f);
    b.form.RefreshFrameView();
    QCOMPARE(b.red(1)->Left(), -300.0f);
    QCOMPARE(b.red(1)->Top(), 12000.5f);
    // -300 / 15 = -20, and 12000.5 / 15 is rounded to 800. The fraction is lost in the pixels
    // only, as the check of Top() shows.
    QCOMPARE(b.red(1)->pos(), QPoint(-20, 800));
    QCOMPARE(b.redNumber(1)->Left(), 40.0f);
    QCOMPARE(b.ball()->Left(), 9000.0f);
    QCOMPARE(b.black(5)->Left(), 3e38f);
}

void TestFormMAIN::facingOutsideTheImages_showsADiscWithoutLine()
{
    BoardFixture b;
    // Images exist for the facings 0 to 11, so 12 is just above the range and -1 just below it.
    b.current().PutRED_rot(2, 12);
    b.current().PutBLK_rot(3, -1);
    b.form.RefreshFrameView();
    const QImage red = imageOf(b.red(2));
    // One pixel near the top and one near the bottom of the 25-pixel disc; both must have its
    // plain colour.
    QCOMPARE(red.pixelColor(11, 4), QColor(255, 0, 0));
    QCOMPARE(red.pixelColor(12, 18), QColor(255, 0, 0));
    const QImage black = imageOf(b.black(3));
    QCOMPARE(black.pixelColor(11, 4), QColor(0, 0, 0));
    // Turning it goes on from there.
    QTest::mouseClick(b.window(), Qt::LeftButton, {}, b.at(b.blackNumber(3), QPoint(4, 6)));
    // One step from -1 is 0, so a click leads back to a facing that has an image.
    QCOMPARE(b.current().GetBLK_rot(3), 0);
    QCOMPARE(imageOf(b.black(3)), BlackFacingImage(0).toImage().convertToFormat(QImage::Format_RGB32));
}

void TestFormMAIN::quit_closesTheWindowWithoutAQuestion()
{
    BoardFixture b;
    // An unsaved change, so that a question about saving would have a reason to appear.
    b.current().PutRED_x(1, 10);
    QTest::keyClick(b.window(), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!b.form.isVisible());
    QVERIFY(b.dialogs.asked.isEmpty());
}

QTEST_MAIN(TestFormMAIN)
#include "test_formmain.moc"
