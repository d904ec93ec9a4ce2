/*
 * Drives enableWindowDrag with simulated mouse events on a frameless window that has a 20 pixel
 * high title as its child. Qt Test calls init before and cleanup after each test function and data
 * row, so no position or drag state carries over. The tests compare the window's position before
 * and after the mouse events.
 */
#include "widgets/PVOfficeButton.h"
#include "widgets/WindowDrag.h"

#include <QTest>
#include <QWindow>

class TestWindowDrag : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void leftDragMovesTheWindow();
    void otherButtonsDoNotMove_data();
    void otherButtonsDoNotMove();
    void movesAfterReleaseDoNotMove();
    void pressOnTheRestOfTheWindowDoesNotMove();

private:
    QWidget *mWindow = nullptr;
    // A child of mWindow, so deleting the window in cleanup frees it as well.
    TPVOfficeButton *mTitle = nullptr;
};

void TestWindowDrag::init() {
    mWindow = new QWidget(nullptr, Qt::FramelessWindowHint);
    mWindow->setGeometry(100, 100, 300, 200);
    mTitle = new TPVOfficeButton(mWindow);
    mTitle->setGeometry(0, 0, 300, 20);
    enableWindowDrag(mTitle);
    // Has to come before the check below, as windowHandle() is null until the native window
    // exists.
    mWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mWindow));
    // The offscreen platform cannot move windows itself; these tests drive the fallback.
    QVERIFY(!mWindow->windowHandle()->startSystemMove());
}

void TestWindowDrag::cleanup() {
    delete mWindow;
    mWindow = nullptr;
}

void TestWindowDrag::leftDragMovesTheWindow() {
    const QPoint start = mWindow->pos();
    QTest::mousePress(mTitle, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(mTitle, QPoint(40, 30));
    QCOMPARE(mWindow->pos(), start + QPoint(30, 20));
    // The pointer stays where it grabbed the title while the window follows.
    QTest::mouseMove(mTitle, QPoint(5, 10));
    // Points are relative to the title, which has already moved along: (5, 10) is 5 left of the
    // grab point (10, 10), so the offset goes from (30, 20) to (25, 20).
    QCOMPARE(mWindow->pos(), start + QPoint(25, 20));
    QTest::mouseRelease(mTitle, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(mWindow->pos(), start + QPoint(25, 20));
}

void TestWindowDrag::otherButtonsDoNotMove_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void TestWindowDrag::otherButtonsDoNotMove() {
    QFETCH(Qt::MouseButton, button);
    const QPoint start = mWindow->pos();
    QTest::mousePress(mTitle, button, {}, QPoint(10, 10));
    QTest::mouseMove(mTitle, QPoint(40, 30));
    QTest::mouseRelease(mTitle, button, {}, QPoint(40, 30));
    QCOMPARE(mWindow->pos(), start);
}

void TestWindowDrag::movesAfterReleaseDoNotMove() {
    // The click is a whole press and release, so a drag left active by it would show in the move
    // that follows.
    QTest::mouseClick(mTitle, Qt::LeftButton, {}, QPoint(10, 10));
    const QPoint start = mWindow->pos();
    QTest::mouseMove(mTitle, QPoint(40, 15));
    QCOMPARE(mWindow->pos(), start);
}

void TestWindowDrag::pressOnTheRestOfTheWindowDoesNotMove() {
    const QPoint start = mWindow->pos();
    // The point lies below the title, and the event goes to the window itself.
    QTest::mousePress(mWindow, Qt::LeftButton, {}, QPoint(10, 100));
    QTest::mouseMove(mWindow, QPoint(40, 130));
    QTest::mouseRelease(mWindow, Qt::LeftButton, {}, QPoint(40, 130));
    QCOMPARE(mWindow->pos(), start);
}

QTEST_MAIN(TestWindowDrag)
#include "tst_windowdrag.moc"
