// Borderless dialog dragging and closing, and the message box.
#include "FileDialogs.h"
#include "FramelessDialog.h"
#include "GlobalSettings.h"
#include "InterfaceLanguage.h"
#include "LateStyleSheet.h"
#include "MyMessageBox.h"
#include "RepeatedClick.h"
#include "ScreenPosition.h"
#include "TestMain.h"
#include "TestTools.h"
#include "WholeCharacters.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

// Each private slot runs as one test, and a slot ending in _data supplies the rows that the slot
// of the same name reads with QFETCH and QTEST.
class TestBase : public QObject
{
    Q_OBJECT

private slots:
    void styleSheetWhenNeeded_data();
    void styleSheetWhenNeeded();
    void hitTest_data();
    void hitTest();
    void closingDoesNotEndProgram_data();
    void closingDoesNotEndProgram();
    void backgroundPicture();
    void messageBoxAnswer_data();
    void messageBoxAnswer();
    void standardButtonsInChinese_data();
    void standardButtonsInChinese();
    void closeBarTopRight();
    void frameGrowsWithItsBody_data();
    void frameGrowsWithItsBody();
    void fileDialogInTheInterfaceLanguage();
    void messageBoxOverItsWindow();
    void screenPositionsFromWindowGeometry_data();
    void screenPositionsFromWindowGeometry();
    void keepOnScreens_data();
    void keepOnScreens();
    void repeatedClick_data();
    void repeatedClick();
    void brokenCharactersDropped_data();
    void brokenCharactersDropped();
    void lineEditKeepsWholeCharacters_data();
    void lineEditKeepsWholeCharacters();
};

// The label spans x 20 to 79 and y 20 to 39, and the button spans x 120 to 179. So (25, 25) lands
// on the label and (125, 25) on the button. (5, 5) touches neither and counts as draggable
// background. (500, 500) lies outside the fixed 300 × 200 window.
void TestBase::hitTest_data()
{
    QTest::addColumn<QPoint>("pos"); // in window coordinates
    QTest::addColumn<int>("code");
    QTest::newRow("bare background") << QPoint(5, 5) << int(FramelessDialog::HitCaption);
    QTest::newRow("on a label") << QPoint(25, 25) << int(FramelessDialog::HitNowhere);
    QTest::newRow("on a button") << QPoint(125, 25) << int(FramelessDialog::HitNowhere);
    QTest::newRow("outside") << QPoint(500, 500) << int(FramelessDialog::HitNowhere);
}

void TestBase::hitTest()
{
    QFETCH(QPoint, pos);
    FramelessDialog dialog;
    // A fixed size keeps the "outside" row outside, whatever size the style or screen would
    // otherwise give.
    dialog.setFixedSize(300, 200);
    auto *label = new QLabel(u"标签"_s, &dialog);
    label->setGeometry(20, 20, 60, 20);
    auto *button = new QPushButton(u"确定"_s, &dialog);
    button->setGeometry(120, 20, 60, 20);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // hitTest takes screen coordinates, so the window-relative point is mapped through the shown
    // window first.
    QTEST(dialog.hitTest(dialog.mapToGlobal(pos)), "code");
}

void TestBase::closingDoesNotEndProgram_data()
{
    QTest::addColumn<bool>("frameless");
    QTest::addColumn<bool>("quits");
    // The plain window shows that the check sees a quit when there is one.
    QTest::newRow("plain window") << false << true;
    QTest::newRow("borderless dialog") << true << false;
}

void TestBase::closingDoesNotEndProgram()
{
    QFETCH(bool, frameless);
    QFETCH(bool, quits);
    // The same pointer type holds either window, so both rows run the same show and close
    // sequence.
    std::unique_ptr<QWidget> window;
    if (frameless)
        window = std::make_unique<FramelessDialog>();
    else
        window = std::make_unique<QWidget>();
    // The borderless dialog is expected to have cleared WA_QuitOnClose, while a plain QWidget
    // keeps it set.
    QCOMPARE(window->testAttribute(Qt::WA_QuitOnClose), quits);
    QCOMPARE(bool(window->windowFlags() & Qt::FramelessWindowHint), frameless);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // A single visible top-level window makes this close the last one, which is the case where Qt
    // ends the loop if the attribute is set.
    QCOMPARE(QpaTest::visibleTopLevelWindows(), 1);
    QCOMPARE(QpaTest::quitsEventLoop([&window] { window->close(); }), quits);
    QVERIFY(!window->isVisible());
}

void TestBase::backgroundPicture()
{
    QWidget window;
    QWidget child(&window);
    FramelessDialog::setBackgroundImage(&child, u"bg_dialog.png"_s);
    QVERIFY(child.autoFillBackground());
    // Decoded when first shown, not before.
    QVERIFY(child.palette().brush(QPalette::Window).texture().isNull());
    window.show();
    const QPixmap picture = child.palette().brush(QPalette::Window).texture();
    QVERIFY(!picture.isNull());
    // The test expects the decoded picture to be 640 × 480.
    QCOMPARE(picture.size(), QSize(640, 480));
}

void TestBase::messageBoxAnswer_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("download") << u"立即下载"_s;
    QTest::newRow("later") << u"暂时不用"_s;
}

void TestBase::messageBoxAnswer()
{
    QFETCH(QString, answer);
    // With the automatic answer on, showMessage returns without waiting, having clicked the button
    // whose text equals answer.
    MyMessageBox::setAutoAnswer(true, answer);
    // Clearing first keeps messages recorded by earlier tests out of the comparison below.
    MyMessageBox::shownMessages().clear();
    MyMessageBox box(nullptr);
    box.addButton(u"暂时不用"_s, QMessageBox::NoRole);
    // The buttons are added in the opposite order to the data rows, so the pick goes by text, not
    // by position.
    box.addButton(u"立即下载"_s, QMessageBox::YesRole);
    box.showMessage(QMessageBox::Information, u"系统消息"_s, u"检测到新版本，是否立即更新？"_s);
    QVERIFY(box.clickedButton());
    QCOMPARE(box.clickedButton()->text(), answer);
    // Each shown message is recorded as "title|text".
    QCOMPARE(MyMessageBox::shownMessages(), QStringList{u"系统消息|检测到新版本，是否立即更新？"_s});
    MyMessageBox::setAutoAnswer(false);
}

void TestBase::standardButtonsInChinese_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("first");
    QTest::newRow("ok") << int(QMessageBox::Ok) << u"确定"_s;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << u"取消"_s;
    QTest::newRow("yes") << int(QMessageBox::Yes) << u"是"_s;
    QTest::newRow("no") << int(QMessageBox::No) << u"否"_s;
}

void TestBase::standardButtonsInChinese()
{
    QFETCH(int, buttons);
    // No answer text is given here, and each row offers a single standard button. The clicked
    // button is therefore that one, and its text must be the Chinese label.
    MyMessageBox::setAutoAnswer(true);
    MyMessageBox box(nullptr);
    box.showMessage(QMessageBox::Information, u"系统消息"_s, u"您正在使用最新版本"_s,
                    QMessageBox::StandardButtons(buttons));
    QVERIFY(box.clickedButton());
    QTEST(box.clickedButton()->text(), "first");
    MyMessageBox::setAutoAnswer(false);
}

namespace {
class CloseBarDialog : public FramelessDialog
{
public:
    CloseBarDialog()
    {
        auto *layout = new QVBoxLayout(this);
        // The 47 pixel left margin and zero right and top margins put the bar against the
        // top-right corner.
        layout->setContentsMargins(47, 0, 0, 0);
        bar = addCloseBar(layout);
        // The stretch takes the remaining height, keeping the bar at the top.
        layout->addStretch();
    }
    CloseBar bar;
};
} // namespace

void TestBase::closeBarTopRight()
{
    CloseBarDialog dialog;
    dialog.resize(640, 480);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QToolButton *close = dialog.bar.close;
    QCOMPARE(close->objectName(), u"close_"_s);
    QCOMPARE(dialog.bar.widget->objectName(), u"widget_"_s);
    QCOMPARE(close->parentWidget(), dialog.bar.widget);
    QCOMPARE(close->toolTip(), u"关闭"_s);
    QCOMPARE(close->iconSize(), QSize(12, 12));
    QVERIFY(close->autoRaise());
    // This is the button's rectangle in dialog coordinates: the position of its own origin mapped
    // into the dialog, plus its size.
    const QRect onDialog(close->mapTo(&dialog, QPoint(0, 0)), close->size());
    // On the 640 pixel wide dialog, the button's right edge must reach at least x 620.
    QVERIFY2(onDialog.right() >= dialog.width() - 20, "the close button sits at the right edge");
    QVERIFY2(onDialog.top() <= 10, "the close button sits at the top edge");
    // The button takes its click; the rest of the top edge still drags the window.
    QCOMPARE(dialog.hitTest(close->mapToGlobal(close->rect().center())), int(FramelessDialog::HitNowhere));
    QCOMPARE(dialog.hitTest(dialog.mapToGlobal(QPoint(100, 5))), int(FramelessDialog::HitCaption));
}

namespace {
// A frame dialog with rows of labels: the body of the settings and about dialogs.
class RowsDialog : public FramelessDialog
{
public:
    RowsDialog(int rows, int width)
    {
        // Rows go into the frame's layout. The test below expects the dialog to be at least the
        // row width plus 47 pixels wide when rows are wide.
        const DialogFrame frame = buildDialogFrame(u"RowsDialog"_s, u"Rows"_s, 47);
        for (int i = 0; i < rows; ++i) {
            auto *label = new QLabel(u"row %1"_s.arg(i), this);
            // Each label is named row0, row1 and so on, so the test can find the last row by name.
            label->setObjectName(u"row%1"_s.arg(i));
            // The minimum size forces the body's width and height. For example, 60 rows need at
            // least 1800 pixels of labels.
            label->setMinimumSize(width, 30);
            frame.layout->addWidget(label);
        }
        frame.layout->addStretch();
    }
};
} // namespace

// The frame dialog keeps 640 × 480 while its body fits, grows when it needs more, and scrolls
// where the screen is too small: every row stays reachable.
void TestBase::frameGrowsWithItsBody_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("width"); // of each row
    QTest::addColumn<QSize>("size"); // 0 for a dimension the body decides
    QTest::addColumn<bool>("scrolls");
    // Three rows of 30 pixels fit inside 640 × 480, so the default size stays.
    QTest::newRow("fits") << 3 << 100 << QSize(640, 480) << false;
    // Fourteen 30 pixel rows are 420 pixels before spacing and frame, which this row expects to
    // exceed 480.
    QTest::newRow("taller") << 14 << 100 << QSize(640, 0) << false;
    // 700 pixel rows plus the 47 pixel margin need 747 pixels, more than 640.
    QTest::newRow("wider") << 3 << 700 << QSize(0, 480) << false;
    // Sixty rows need 1800 pixels, more than the screen, so the height is capped and the body
    // scrolls.
    QTest::newRow("taller than the screen") << 60 << 100 << QSize(640, 0) << true;
}

void TestBase::frameGrowsWithItsBody()
{
    QFETCH(int, rows);
    QFETCH(int, width);
    QFETCH(QSize, size);
    QFETCH(bool, scrolls);
    RowsDialog dialog(rows, width);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QRect screen = dialog.screen()->availableGeometry();
    if (size.width())
        QCOMPARE(dialog.width(), size.width());
    else
        QVERIFY2(dialog.width() > 640 && dialog.width() >= width + 47, qPrintable(QString::number(dialog.width())));
    if (size.height())
        QCOMPARE(dialog.height(), size.height());
    else if (!scrolls)
        QVERIFY2(dialog.height() > 480, qPrintable(QString::number(dialog.height())));
    QVERIFY(dialog.height() <= screen.height());
    // Besides fitting in height, the whole window must lie within the screen's available area.
    QVERIFY(screen.contains(dialog.geometry()));
    auto *last = dialog.findChild<QLabel *>(u"row%1"_s.arg(rows - 1));
    const QRect lastRow(last->mapTo(&dialog, QPoint(0, 0)), last->size());
    // The body's scroll area is found by its object name.
    auto *scroll = dialog.findChild<QScrollArea *>(u"frameScroll_"_s);
    QCOMPARE(scroll->verticalScrollBar()->isVisible(), scrolls);
    if (scrolls) {
        // Reachable by scrolling to it.
        scroll->ensureWidgetVisible(last);
        // QTRY_VERIFY repeats the check until it holds or times out, giving the scroll time to
        // take effect.
        QTRY_VERIFY(dialog.rect().contains(QRect(last->mapTo(&dialog, QPoint(0, 0)), last->size())));
    } else {
        QVERIFY2(dialog.rect().contains(lastRow), "the last row is inside the window");
    }
    // The body's bare background still drags the window.
    const QPoint bare = scroll->viewport()->mapTo(&dialog, QPoint(5, 5));
    // For a top-level window, geometry().topLeft() is the client origin on screen, so adding it
    // turns the dialog point into the screen point that hitTest expects.
    QCOMPARE(dialog.hitTest(dialog.geometry().topLeft() + bare), int(FramelessDialog::HitCaption));
}

// Qt's own file dialog names its file types and dates in the interface language, not the system's.
void TestBase::fileDialogInTheInterfaceLanguage()
{
    QTemporaryDir folder;
    QFile file(folder.filePath(u"notes.txt"_s));
    // One empty file makes the view list exactly one row, the row whose date is checked.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    InterfaceLanguage::apply(InterfaceLanguage::TraditionalChinese, InterfaceLanguage::QtTextsNow);
    // The guard restores Simplified Chinese on every exit, including a failed check that returns
    // early.
    const auto back = qScopeGuard(
        [] { InterfaceLanguage::apply(InterfaceLanguage::SimplifiedChinese, InterfaceLanguage::QtTextsNow); });
    const QLocale before;
    const QLocale taiwan = InterfaceLanguage::locale(InterfaceLanguage::TraditionalChinese);
    // If the default locale already matched, the checks below could pass without the guard doing
    // anything.
    QVERIFY(before != taiwan);
    {
        QFileDialog dialog(nullptr, u"x"_s, folder.path());
        // A non-native dialog is needed, because only Qt's own dialog has the tree view looked up
        // below.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // For its lifetime, the guard is expected to make the interface locale the default. Once
        // it is destroyed, the default returns to before.
        const FileDialogs::InterfaceLocale language(dialog);
        QCOMPARE(QLocale(), taiwan);
        dialog.show();
        auto *view = dialog.findChild<QTreeView *>(u"treeView"_s);
        QVERIFY(view);
        // The file system model fills in asynchronously, so the row count is retried until it
        // reaches one.
        QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 1);
        // Column 3 of the file system model is the modification date.
        const QModelIndex date = view->model()->index(0, 3, view->rootIndex());
        const QDateTime modified = QFileInfo(file).lastModified();
        QCOMPARE(date.data().toString(), taiwan.toString(modified, QLocale::ShortFormat));
        // The date must also differ from the system formatting. Otherwise the comparison above
        // could not tell the two locales apart.
        QVERIFY(date.data().toString() != QLocale::system().toString(modified, QLocale::ShortFormat));
        dialog.hide();
    }
    QCOMPARE(QLocale(), before);
}

void TestBase::messageBoxOverItsWindow()
{
    QWidget window;
    window.setGeometry(300, 150, 900, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    MyMessageBox::setAutoAnswer(true);
    MyMessageBox box(&window);
    box.showMessage(QMessageBox::Information, u"系统消息"_s, u"您正在使用最新版本"_s, QMessageBox::Ok);
    MyMessageBox::setAutoAnswer(false);
    // The shown message box is looked up among the window's children.
    auto *shown = window.findChild<QMessageBox *>();
    QVERIFY(shown);
    // The centre uses sizeHint, which is half of the box's width and height, added to its
    // position.
    const QPoint centre = shown->pos() + QPoint(shown->sizeHint().width() / 2, shown->sizeHint().height() / 2);
    // A Manhattan distance of up to 4 pixels from the centre of the window's frame allows for
    // rounding.
    QVERIFY2((centre - window.frameGeometry().center()).manhattanLength() <= 4,
             qPrintable(u"%1,%2"_s.arg(centre.x()).arg(centre.y())));
}

void TestBase::screenPositionsFromWindowGeometry_data()
{
    QTest::addColumn<QPoint>("pos"); // in the child's coordinates
    QTest::newRow("child corner") << QPoint(0, 0);
    QTest::newRow("inside") << QPoint(25, 7);
    // A point outside the child, and even outside the panel, must still map, because the
    // conversion is pure offset arithmetic.
    QTest::newRow("outside the child") << QPoint(-10, 300);
}

void TestBase::screenPositionsFromWindowGeometry()
{
    QFETCH(QPoint, pos);
    FramelessDialog window;
    window.setGeometry(300, 150, 640, 480);
    auto *panel = new QWidget(&window);
    panel->setGeometry(40, 60, 200, 100);
    auto *child = new QWidget(panel);
    child->setGeometry(10, 20, 50, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint screen = ScreenPosition::toScreen(child, pos);
    // Offsets add up from window to panel to child. For example, (25, 7) becomes (300 + 40 + 10 +
    // 25, 150 + 60 + 20 + 7) = (375, 237).
    QCOMPARE(screen, QPoint(300 + 40 + 10, 150 + 60 + 20) + pos);
    QCOMPARE(screen, child->mapToGlobal(pos));
    // toWindow must undo toScreen, giving the same point that Qt's mapTo gives in window
    // coordinates.
    QCOMPARE(ScreenPosition::toWindow(child, screen), child->mapTo(&window, pos));
    // The base hit test reads the same geometry: the child's own spot is covered, the bare
    // background beside the panel is not.
    QCOMPARE(window.hitTest(ScreenPosition::toScreen(child, QPoint(5, 5))), int(FramelessDialog::HitNowhere));
    // (305, 155) is window point (5, 5), which is above and left of the panel at (40, 60), so it
    // is bare background.
    QCOMPARE(window.hitTest(QPoint(300 + 5, 150 + 5)), int(FramelessDialog::HitCaption));
}

void TestBase::keepOnScreens_data()
{
    using Areas = QList<QRect>;
    QTest::addColumn<QRect>("window");
    QTest::addColumn<Areas>("areas");
    QTest::addColumn<QPoint>("expected");
    // The left area spans x 0 to 1279 and y 0 to 999. The right area spans x 1280 to 3199 and y 0
    // to 1079.
    const QRect left(0, 0, 1280, 1000); // a panel takes the bottom 24 pixels of 1024
    const QRect right(1280, 0, 1920, 1080);
    QTest::newRow("inside: kept") << QRect(200, 150, 900, 600) << Areas{left} << QPoint(200, 150);
    // The window's right edge, 700 + 900 = 1600, passes 1280, so x is pulled back to 1280 − 900 =
    // 380.
    QTest::newRow("past the right edge") << QRect(700, 150, 900, 600) << Areas{left} << QPoint(380, 150);
    // The bottom edge, 700 + 600 = 1300, passes 1000, so y becomes 1000 − 600 = 400.
    QTest::newRow("under the panel") << QRect(100, 700, 900, 600) << Areas{left} << QPoint(100, 400);
    QTest::newRow("above and left of the screen") << QRect(-300, -50, 900, 600) << Areas{left} << QPoint(0, 0);
    QTest::newRow("on the second screen: kept")
        << QRect(1500, 300, 900, 600) << Areas{left, right} << QPoint(1500, 300);
    // Of the 900 pixel width, 280 pixels lie on the left area and 620 on the right. The window
    // moves wholly onto the right area, at x 1280.
    QTest::newRow("across both, mostly right") << QRect(1000, 100, 900, 600) << Areas{left, right} << QPoint(1280, 100);
    QTest::newRow("screen unplugged: back on the first")
        << QRect(2500, 300, 900, 600) << Areas{left} << QPoint(380, 300);
    QTest::newRow("larger than the screen: corner on it")
        << QRect(50, 40, 900, 600) << Areas{QRect(0, 0, 800, 480)} << QPoint(0, 0);
    // With no areas, the position is returned unchanged.
    QTest::newRow("no screen known") << QRect(50, 40, 900, 600) << Areas{} << QPoint(50, 40);
}

void TestBase::keepOnScreens()
{
    QFETCH(QRect, window);
    QFETCH(QList<QRect>, areas);
    QFETCH(QPoint, expected);
    QCOMPARE(ScreenPosition::keepOnScreens(window, areas), expected);
}

void TestBase::repeatedClick_data()
{
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("waitLong");
    QTest::addColumn<bool>("repeat");
    QTest::newRow("same at once") << u"a"_s << false << true;
    QTest::newRow("other at once") << u"b"_s << false << false;
    QTest::newRow("same later") << u"a"_s << true << false;
}

void TestBase::repeatedClick()
{
    QFETCH(QString, second);
    QFETCH(bool, waitLong);
    RepeatedClick clicks;
    // The first click is never a repeat.
    QVERIFY(!clicks.isRepeat(u"a"_s));
    if (waitLong) {
        QElapsedTimer since;
        since.start();
        // QTRY_VERIFY serves here as a wait that keeps processing events until the double-click
        // interval has passed.
        QTRY_VERIFY(since.elapsed() > QApplication::doubleClickInterval());
    }
    QTEST(clicks.isRepeat(second), "repeat");
}

void TestBase::brokenCharactersDropped_data()
{
    // These are the high and low halves of a UTF-16 surrogate pair. Together they form the 😀 used
    // in the rows below.
    const QChar high(0xD83D), low(0xDE00);
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("whole");
    QTest::newRow("plain") << u"会议 abc"_s << u"会议 abc"_s;
    QTest::newRow("whole emoji") << u"a😀b"_s << u"a😀b"_s;
    QTest::newRow("half at the end") << u"九"_s + high << u"九"_s;
    QTest::newRow("half at the start") << QString(low) + u"x"_s << u"x"_s;
    // The first high half is not followed by a low half and is dropped. The second pairs with the
    // low half.
    QTest::newRow("two highs then low") << QString(high) + high + low << u"😀"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestBase::brokenCharactersDropped()
{
    QFETCH(QString, text);
    QTEST(withoutBrokenCharacters(text), "whole");
}

void TestBase::lineEditKeepsWholeCharacters_data()
{
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // maxLength counts UTF-16 units. Eight characters plus the two-unit emoji make exactly 10.
    QTest::newRow("emoji fits") << 10 << u"一二三四五六七八😀"_s << u"一二三四五六七八😀"_s;
    // Nine characters plus the emoji would be 11 units. Cutting at 10 would leave half the emoji,
    // so the whole emoji goes.
    QTest::newRow("emoji half fits") << 10 << u"一二三四五六七八九😀"_s << u"一二三四五六七八九"_s;
    // 32767 is QLineEdit's default maximum length.
    QTest::newRow("no limit") << 32767 << u"😀😀😀"_s << u"😀😀😀"_s;
    // A copied manual line break (U+000B) or a pasted paragraph would break the data file.
    QTest::newRow("pasted lines") << 32767 << u"第一行\r\n第二行\u000B三"_s << u"第一行 第二行 三"_s;
    // U+0001 is a control character and U+FFFF is a noncharacter. Both are removed.
    QTest::newRow("control characters") << 32767 << u"a\u0001b\uFFFF"_s << u"ab"_s;
}

void TestBase::lineEditKeepsWholeCharacters()
{
    QFETCH(int, maxLength);
    QFETCH(QString, typed);
    QLineEdit edit;
    edit.setMaxLength(maxLength);
    // The filtering is installed before the text is inserted, so insert already goes through it.
    keepStorableLine(&edit);
    edit.insert(typed);
    QTEST(edit.text(), "kept");
    // After the insert, the cursor must sit at the end of whatever text was kept.
    QCOMPARE(edit.cursorPosition(), int(edit.text().size()));
}

void TestBase::styleSheetWhenNeeded_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("set");
    // LateStyleSheet is expected to set the application sheet only once a non-exempt widget or an
    // exempt menu needs it.
    QTest::newRow("nothing polished") << u"none"_s << false;
    QTest::newRow("an exempt window polished") << u"exempt"_s << false;
    QTest::newRow("a window shown") << u"window"_s << true;
    QTest::newRow("a child built in an exempt window") << u"child"_s << true;
    QTest::newRow("an exempt menu about to show") << u"menu"_s << true;
}

void TestBase::styleSheetWhenNeeded()
{
    QFETCH(QString, what);
    QFETCH(bool, set);
    const QString sheet = u"QMenu::item { height: 22px; padding: 2px 30px 2px 25px; }"_s;
    // The application outlives the test, so its sheet is cleared on every exit for the next row.
    const auto reset = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    auto *late = new LateStyleSheet(sheet, qApp);
    // The unique_ptr deletes the object at the end of each row, so no earlier row's instance is
    // still reacting.
    const std::unique_ptr<LateStyleSheet> owner(late);
    QWidget exempt;
    LateStyleSheet::exempt(&exempt);
    QMenu menu;
    LateStyleSheet::exempt(&menu);
    menu.addAction(u"打开网址导航"_s);
    // Qt polishes every new widget at the next event-loop turn.
    QCoreApplication::processEvents();
    // Events posted while processing the first batch are delivered as well.
    QCoreApplication::sendPostedEvents();
    // Creating and polishing only exempt widgets must not set the sheet yet.
    QVERIFY(qApp->styleSheet().isEmpty());
    std::unique_ptr<QWidget> window;
    QSize menuSize;
    if (what == u"exempt"_s) {
        exempt.show();
    } else if (what == u"window"_s) {
        window = std::make_unique<QWidget>();
        window->show();
    } else if (what == u"child"_s) {
        auto *child = new QLabel(u"网址导航"_s, &exempt);
        exempt.show();
        QVERIFY(child->isVisible());
    } else if (what == u"menu"_s) {
        // Popping up the exempt menu is the case that must set the sheet before the menu is sized.
        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        menuSize = menu.size();
        menu.hide();
    }
    // This delivers the events the show or popup caused, so the sheet decision has been made
    // before the check.
    QCoreApplication::processEvents();
    QCOMPARE(qApp->styleSheet(), set ? sheet : QString());
    if (what == u"menu"_s) {
        // Sized with the sheet, as a menu shown after it was set at start.
        QMenu other;
        other.addAction(u"打开网址导航"_s);
        // The first menu, sized when it popped up, must match a menu built after the sheet was
        // already in place.
        QCOMPARE(menuSize, other.sizeHint());
    }
}

QPA_TEST_MAIN(TestBase)
#include "tst_base.moc"
