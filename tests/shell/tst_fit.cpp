// Every window and page fits its texts. CTest runs this under one private font set (fontconfig)
// and one ratio (QT_SCALE_FACTOR) at a time; each run opens every window in the three languages
// and fails on a text larger than its widget, a text cut where it is not meant to be, or a widget
// outside its window. A picture of each window is kept in QPA_FIT_ARTEFACTS.
#include "AboutDialog.h"
#include "CaptureToolbar.h"
#include "CityChooser.h"
#include "ElidedLabel.h"
#include "Endpoints.h"
#include "FakeNetworkAccessManager.h"
#include "InterfaceLanguage.h"
#include "MainDialog.h"
#include "MyMessageBox.h"
#include "NewScheduleDialog.h"
#include "ProgramEditorDialog.h"
#include "ScheduleBrowserDialog.h"
#include "ScheduleMgr.h"
#include "ScheduleNotifyDialog.h"
#include "ScreenPosition.h"
#include "SettingsDialog.h"
#include "TestMain.h"
#include "TextRecognitionWindow.h"
#include "WeatherRequest.h"
#include "WebsiteEditorDialog.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextDocument>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The name a misfit line gives a widget: its class name, a slash and its object name, so an
// unnamed label shows as "QLabel/".
QString nameOf(const QWidget *widget)
{
    return QString::fromLatin1(widget->metaObject()->className()) + u'/' + widget->objectName();
}

// Whether a scroll area's viewport holds widget: its content may lie outside the window.
bool scrolled(const QWidget *widget, const QWidget *window)
{
    // The walk starts at the parent and stops at the window, so a scroll area that holds the
    // window itself does not count. A widget counts as scrolled only when some ancestor is the
    // viewport of a scroll area, not the area itself or its bars.
    for (const QWidget *w = widget->parentWidget(); w && w != window; w = w->parentWidget()) {
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(w->parentWidget()); area && area->viewport() == w)
            return true;
    }
    return false;
}

// Rich text is measured as the characters it shows, so its tags add no width; plain text comes
// back unchanged.
QString plain(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// The room text needs in font, on as many lines as it has.
QSize textSize(const QFontMetrics &metrics, const QString &text)
{
    // The huge box lets nothing clip, so the size is the text's own: the width of its longest line
    // and the height of all its lines. TextShowMnemonic leaves out the & of a shortcut, so "&Save"
    // measures as "Save".
    return metrics.boundingRect(QRect(0, 0, 100000, 100000), Qt::TextShowMnemonic, text).size();
}

// For example, need 120×20 and has 100×18 give " needs 120×20, has 100×18".
QString sizes(const QSize &need, const QSize &has)
{
    return u" needs %1×%2, has %3×%4"_s.arg(need.width()).arg(need.height()).arg(has.width()).arg(has.height());
}

// What does not fit in window, one line each.
QStringList misfits(QWidget *window)
{
    QStringList found;
    // The window's rect starts at 0,0, the same coordinates mapTo gives below.
    const QRect inside = window->rect();
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        // Child windows such as popups are checked as windows of their own; hidden or empty
        // widgets show nothing to measure.
        if (widget->isWindow() || !widget->isVisibleTo(window) || widget->size().isEmpty())
            continue;
        const QString name = nameOf(widget);
        // For example, a widget at 10,10 in a parent at 300,0 lies at 310,10; at 20 pixels wide it
        // ends at 330 and lies outside a window 320 wide.
        const QRect where(widget->mapTo(window, QPoint(0, 0)), widget->size());
        // A widget outside its window is reported once, and its text is not measured as well.
        if (!scrolled(widget, window) && !inside.contains(where)) {
            found << name
                    + u" lies outside its window at %1,%2 %3×%4"_s.arg(where.x())
                          .arg(where.y())
                          .arg(where.width())
                          .arg(where.height());
            continue;
        }
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            // An elided label cuts its text by design, and shows it whole in its tool tip.
            const QString text = plain(label->text());
            if (qobject_cast<ElidedLabel *>(widget) || text.trimmed().isEmpty())
                continue;
            // The room is the contents rect shrunk by the label's margin on every side.
            const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                              -label->margin());
            if (label->wordWrap()) {
                // A wrapping label is judged by height alone: the height its text takes at its
                // present width. One pixel of slack is allowed, so a label 40 high passes with 41
                // and fails with 42.
                const int height = label->heightForWidth(label->width());
                if (height > label->height() + 1)
                    found << name + u" \""_s + text + u"\" wrapped"_s + sizes({label->width(), height}, label->size());
            } else {
                // A single-line label must hold its text both across and down.
                const QSize need = textSize(label->fontMetrics(), text);
                if (need.width() > room.width() + 1 || need.height() > room.height() + 1)
                    found << name + u" \""_s + text + u'"' + sizes(need, room.size());
            }
        } else if (auto *box = qobject_cast<QCheckBox *>(widget); box && !box->text().isEmpty()) {
            // A check box's size hint already holds its indicator, so width goes by the hint;
            // height goes by the text alone, with no slack.
            if (box->sizeHint().width() > box->width() + 1
                || textSize(box->fontMetrics(), box->text()).height() > box->height())
                found << name + u" \""_s + box->text() + u'"' + sizes(box->sizeHint(), box->size());
        } else if (auto *radio = qobject_cast<QRadioButton *>(widget); radio && !radio->text().isEmpty()) {
            if (radio->sizeHint().width() > radio->width() + 1
                || textSize(radio->fontMetrics(), radio->text()).height() > radio->height())
                found << name + u" \""_s + radio->text() + u'"' + sizes(radio->sizeHint(), radio->size());
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget); button && !button->text().isEmpty()) {
            auto *tool = qobject_cast<QToolButton *>(widget);
            // An icon-only tool button shows no text, so there is nothing to measure.
            if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
                continue;
            QSize need = textSize(button->fontMetrics(), button->text());
            // The icon and a gap of 2 pixels sit beside the text: a 16-pixel icon beside text 60
            // wide needs 78.
            if (!button->icon().isNull() && !(tool && tool->toolButtonStyle() == Qt::ToolButtonTextOnly))
                need.rwidth() += button->iconSize().width() + 2;
            // A menu's arrow takes its room beside the text; drawn over the right end of a tool
            // button that opens its menu at once, it must stay clear of the centred text.
            auto *push = qobject_cast<QPushButton *>(widget);
            // A style sheet's style says 0; the arrow it draws is the application style's.
            const int arrow = qMax(button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, button),
                                   QApplication::style()->pixelMetric(QStyle::PM_MenuButtonIndicator));
            // With an arrow of 8, an instant-popup tool button needs 16 more, a menu-button tool
            // button or a push button with a menu 8 more.
            if (tool && tool->menu() && tool->popupMode() == QToolButton::InstantPopup)
                need.rwidth() += 2 * arrow;
            else if ((tool && tool->menu() && tool->popupMode() == QToolButton::MenuButtonPopup)
                     || (push && push->menu()))
                need.rwidth() += arrow;
            // Buttons get no pixel of slack.
            if (need.width() > button->width() || need.height() > button->height())
                found << name + u" \""_s + button->text() + u'"' + sizes(need, button->size());
        } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            // A placeholder is read whole or not at all.
            const QString placeholder = edit->placeholderText();
            // The room is the edit's width less 8 pixels: an edit 100 wide holds 92.
            const int room = edit->width() - 8;
            // The placeholder is checked only while the edit is empty, the only time it shows.
            if (edit->text().isEmpty() && !placeholder.isEmpty()
                && edit->fontMetrics().horizontalAdvance(placeholder) > room)
                found << name + u" placeholder \""_s + placeholder + u'"'
                        + sizes(textSize(edit->fontMetrics(), placeholder), {room, edit->height()});
            const int textRoom = edit->width() - 8;
            // Typed text is held to the same room as the placeholder.
            if (!edit->text().isEmpty() && edit->fontMetrics().horizontalAdvance(edit->text()) > textRoom)
                found << name + u" \""_s + edit->text() + u'"'
                        + sizes(textSize(edit->fontMetrics(), edit->text()), {textRoom, edit->height()});
        } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = combo->isEditable();
            // The style's edit field leaves out the frame and the arrow, so each choice is
            // measured against the part that shows it.
            const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                               QStyle::SC_ComboBoxEditField, combo);
            // Every choice is read whole once chosen.
            for (int i = 0; i < combo->count(); ++i) {
                const int width = combo->fontMetrics().horizontalAdvance(combo->itemText(i));
                // The item's text advance is compared with no slack.
                if (width > field.width())
                    found << name + u" \""_s + combo->itemText(i) + u'"'
                            + sizes({width, combo->fontMetrics().height()}, field.size());
            }
        }
    }
    return found;
}

// The posted language-change events are delivered at once, so widgets read their new texts before
// the next step and not on a later turn of the event loop.
void switchTo(InterfaceLanguage::Language language)
{
    InterfaceLanguage::apply(language, InterfaceLanguage::QtTextsNow);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

// Each name gives one row per language, and must match a name open() handles; any other name
// reaches open()'s last branch and opens a capture toolbar.
const QStringList kWindows{
    u"website page"_s,     u"program page"_s, u"calendar page"_s,  u"weather page"_s,   u"software page"_s,
    u"settings"_s,         u"about"_s,        u"website editor"_s, u"program editor"_s, u"new schedule"_s,
    u"schedule browser"_s, u"reminder"_s,     u"city"_s,           u"message box"_s,    u"text recognition"_s,
    u"capture toolbar"_s};

} // namespace

// Runs the fit check over every language and window, and checks where the settings dialog's lists
// open on each screen; every member set by a test is torn down in cleanup.
class TestFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void everyWindowFits_data();
    void everyWindowFits();
    void listsOpenAtTheirBox_data();
    void listsOpenAtTheirBox();

private:
    // Opens the window named; main is the main window, which owns the others.
    QWidget *open(const QString &window, MainDialog &main);

    std::unique_ptr<MainDialog> m_main;
    // Holds a dialog made by open(); it is reset before m_main, as most of these dialogs are
    // children of the main window.
    std::unique_ptr<QWidget> m_owned;
    std::unique_ptr<ScheduleMgr> m_schedules;
    std::unique_ptr<MyMessageBox> m_box;
    // A QPointer, so it turns null if the window deletes itself and cleanup does not delete it
    // twice.
    QPointer<QWidget> m_selfDeleting;
    QDir m_artefacts;
};

namespace {

// Reads a stored reply from the source tree; a file that cannot be opened gives an empty array.
QByteArray weatherSample(const QString &name)
{
    QFile file(QStringLiteral(QPA_SOURCE_DIR "/tests/weather/data/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void TestFit::initTestCase()
{
    // The weather page full: a forecast from today, and the longest air-quality line there is.
    WeatherRequest::overrideCredentials(QString(), QString());
    // The fake replies are set before any main window exists, so its first requests find them.
    FakeNetworkAccessManager *network = installFakeNetwork();
    network->setReply(Endpoints::ipApiLocation(), weatherSample(u"ipapi.json"_s));
    // The date eight hours ahead of UTC stands for today.
    const QDate today = QDateTime::currentDateTimeUtc().addSecs(8 * 3600).date();
    QByteArray forecast = weatherSample(u"openmeteo_forecast.json"_s);
    // The sample's three days in a row become today, tomorrow and the day after, so the page shows
    // a current forecast.
    for (int i = 0; i < 3; ++i)
        forecast.replace(QDate(2014, 12, 8 + i).toString(Qt::ISODate).toLatin1(),
                         today.addDays(i).toString(Qt::ISODate).toLatin1());
    network->setReply(Endpoints::openMeteoForecast() + u"*"_s, forecast);
    network->setReply(Endpoints::openMeteoAirQuality() + u"*"_s,
                      R"({"current":{"pm2_5":500,"pm10":600,"ozone":1200,"nitrogen_dioxide":3840,)"
                      R"("sulphur_dioxide":2620,"carbon_monoxide":150000}})");
    MyMessageBox::setAutoAnswer(true);
    // The run's font set must be there: without it the run would measure another face.
    const QString family = qEnvironmentVariable("QPA_FIT_FAMILY");
    // Skipping here skips the whole run; an empty QPA_FIT_FAMILY asks for no check.
    if (!family.isEmpty() && !QFontDatabase::families().contains(family))
        QSKIP(qPrintable(family + u" is not installed"_s));
    const QString folder = qEnvironmentVariable("QPA_FIT_ARTEFACTS");
    if (!folder.isEmpty()) {
        // mkpath makes the folder and any missing parents.
        QDir().mkpath(folder);
        m_artefacts.setPath(folder);
    }
}

void TestFit::cleanup()
{
    // Owned dialogs go before the main window that parents them, and the schedule browser before
    // the schedules it reads.
    m_owned.reset();
    m_box.reset();
    // Deleted only if the window has not deleted itself already.
    if (m_selfDeleting)
        delete m_selfDeleting.data();
    m_schedules.reset();
    m_main.reset();
    // Each row then starts from the same language.
    switchTo(InterfaceLanguage::SimplifiedChinese);
}

void TestFit::everyWindowFits_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("window");
    // A run without Chinese faces reads English only.
    QStringList languages = qEnvironmentVariable("QPA_FIT_LANGUAGES", u"zh_CN zh_TW en"_s).split(u' ');
    for (const QString &code : std::as_const(languages)) {
        const auto language = InterfaceLanguage::resolve(code, {});
        for (const QString &window : kWindows)
            QTest::addRow("%s %s", qPrintable(code), qPrintable(window)) << int(language) << window;
    }
}

QWidget *TestFit::open(const QString &window, MainDialog &main)
{
    // The five pages are panes of the main window, reached by clicking its buttons, so the whole
    // main window is what gets checked.
    static const QHash<QString, QString> pages{{u"website page"_s, u"btnWebsite"_s},
                                               {u"program page"_s, u"btnProgram"_s},
                                               {u"calendar page"_s, u"btnCalendar"_s},
                                               {u"weather page"_s, u"btnWeather"_s},
                                               {u"software page"_s, u"btnPromotion"_s}};
    if (pages.contains(window)) {
        main.show();
        main.findChild<QPushButton *>(pages.value(window))->click();
        if (window == u"weather page") {
            auto *temperature = main.findChild<QLabel *>(u"temp_"_s);
            auto *airQuality = main.findChild<QLabel *>(u"aqi_"_s);
            // The page counts as full once a temperature in ℃ shows and the air-quality label is
            // visible; after 10 seconds without that the caller fails the row.
            if (!QTest::qWaitFor([&] { return temperature->text().endsWith(u"℃"_s) && airQuality->isVisible(); },
                                 10000))
                return nullptr;
        }
        return &main;
    }
    if (window == u"settings") {
        // The settings dialog gets no parent; it is built from the main window's hot keys.
        m_owned = std::make_unique<SettingsDialog>(main.hotKeys());
    } else if (window == u"about") {
        m_owned = std::make_unique<AboutDialog>(&main);
    } else if (window == u"website editor") {
        m_owned = std::make_unique<WebsiteEditorDialog>(&main);
    } else if (window == u"program editor") {
        m_owned = std::make_unique<ProgramEditorDialog>(&main);
    } else if (window == u"new schedule") {
        m_owned = std::make_unique<NewScheduleDialog>(&main);
    } else if (window == u"schedule browser") {
        // The browser reads its schedules from here, so they live as long as it does.
        m_schedules = std::make_unique<ScheduleMgr>();
        m_owned = std::make_unique<ScheduleBrowserDialog>(&main, m_schedules.get());
    } else if (window == u"reminder") {
        auto reminder = std::make_unique<ScheduleNotifyDialog>(&main);
        Schedule schedule;
        // The description mixes two scripts, so both are measured.
        schedule.description = u"Team meeting 团队会议"_s;
        reminder->setSchedule(schedule);
        m_owned = std::move(reminder);
    } else if (window == u"city") {
        m_owned = std::make_unique<CityDialog>(QString(), &main);
    } else if (window == u"message box") {
        m_box = std::make_unique<MyMessageBox>(&main);
        m_box->showMessage(QMessageBox::Question, QCoreApplication::translate("WebsiteWidget", "删除网址"),
                           QCoreApplication::translate("WebsiteWidget", "确定删除网址“%1”吗？")
                               .arg(QCoreApplication::translate("WebsiteCategory", "右键添加")),
                           QMessageBox::Ok | QMessageBox::Cancel);
        // The window checked is the QMessageBox found under the main window, not MyMessageBox
        // itself.
        auto *box = main.findChild<QMessageBox *>();
        box->show();
        return box;
    } else if (window == u"text recognition") {
        QImage picture(240, 60, QImage::Format_RGB32);
        picture.fill(Qt::white);
        // This window is kept in a QPointer, not owned, as it may delete itself.
        m_selfDeleting = new TextRecognitionWindow(picture, QRect(200, 200, 240, 60));
        m_selfDeleting->show();
        return m_selfDeleting;
    } else {
        // Also reached by any name not matched above.
        m_owned = std::make_unique<CaptureToolbar>();
    }
    m_owned->show();
    return m_owned.get();
}

void TestFit::everyWindowFits()
{
    QFETCH(int, language);
    QFETCH(QString, window);
    // The language is set before the main window is built, so its texts start in that language.
    switchTo(InterfaceLanguage::Language(language));
    m_main = std::make_unique<MainDialog>();
    QWidget *shown = open(window, *m_main);
    QVERIFY2(shown, "the window did not fill");
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    // Layouts settle after the posted events of the first showing.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    if (m_artefacts.exists()) {
        // The picture is named by language code, a dash and the window with dashes for spaces, as
        // "…-new-schedule.png".
        const QString file = InterfaceLanguage::code(InterfaceLanguage::Language(language)) + u'-'
            + QString(window).replace(u' ', u'-') + u".png"_s;
        QVERIFY(shown->grab().save(m_artefacts.filePath(file)));
    }
    const QStringList found = misfits(shown);
    // Every misfit goes into one failure message, one per line.
    QVERIFY2(found.isEmpty(), qPrintable(u"\n"_s + found.join(u'\n')));
}

void TestFit::listsOpenAtTheirBox_data()
{
    QTest::addColumn<int>("screen");
    // One row per screen present.
    for (int i = 0; i < QGuiApplication::screens().size(); ++i)
        QTest::addRow("screen %d", i) << i;
}

// The settings' language list and city completions open at their box, on every screen.
void TestFit::listsOpenAtTheirBox()
{
    QFETCH(int, screen);
    m_main = std::make_unique<MainDialog>();
    auto *dialog = new SettingsDialog(m_main->hotKeys());
    // Owned by m_owned, so cleanup deletes it before the main window.
    m_owned.reset(dialog);
    const QRect area = QGuiApplication::screens().at(screen)->availableGeometry();
    // The dialog starts 100 by 80 pixels inside the screen's free area.
    dialog->move(area.topLeft() + QPoint(100, 80));
    // Shown, hidden and shown again, as the dialog is each time it is opened.
    for (int round = 0; round < 2; ++round) {
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // Round 0 shows, waits and hides; round 1 shows again and stays shown.
        if (round == 0)
            dialog->hide();
    }
    // The lists are measured only once the dialog is on the chosen screen.
    QCOMPARE(dialog->screen(), QGuiApplication::screens().at(screen));
    const auto atBox = [](QWidget *popup, QWidget *box) {
        const QRect boxRect(ScreenPosition::toScreen(box, QPoint(0, 0)), box->size());
        const QRect list = popup->frameGeometry();
        // The list must start within 8 pixels of the box's left and reach within 8 pixels of it up
        // or down. A box at 300,200 of 150×24 ends at 223, so a list at 304,226 passes: 4 apart
        // across, 226 ≤ 231 down.
        return qAbs(list.left() - boxRect.left()) <= 8 && list.top() <= boxRect.bottom() + 8
            && list.bottom() >= boxRect.top() - 8;
    };
    auto *language = dialog->findChild<QComboBox *>(u"language_"_s);
    language->showPopup();
    // The view's window is the popup itself, whose frame geometry is where the list shows on
    // screen.
    QWidget *list = language->view()->window();
    QTRY_VERIFY(list->isVisible());
    QVERIFY2(atBox(list, language), qPrintable(u"%1,%2"_s.arg(list->x()).arg(list->y())));
    language->hidePopup();

    auto *city = dialog->findChild<CityChooser *>(u"weatherCity_"_s);
    city->setFocus();
    city->completer()->setCompletionPrefix(u"bei"_s);
    // complete() shows the completions for the prefix set just before.
    city->completer()->complete();
    QWidget *completions = city->completer()->popup();
    QTRY_VERIFY(completions->isVisible());
    QVERIFY2(atBox(completions, city), qPrintable(u"%1,%2"_s.arg(completions->x()).arg(completions->y())));
}

QPA_TEST_MAIN(TestFit)
#include "tst_fit.moc"
