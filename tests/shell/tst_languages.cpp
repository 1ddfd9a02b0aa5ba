// Every window in every language: the texts read back from the widgets after a switch at run time
// are in the language chosen (English: no Chinese; Traditional: no Simplified-only character), and
// switching back gives the Simplified texts exactly as they were.
#include "AboutDialog.h"
#include "CaptureToolbar.h"
#include "InterfaceLanguage.h"
#include "MainDialog.h"
#include "NewScheduleDialog.h"
#include "ScheduleNotifyDialog.h"
#include "SettingsDialog.h"
#include "TestMain.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextDocument>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// name of the widget: text, for every text a widget shows or tells.
QStringList textsOf(QWidget *window)
{
    QStringList texts;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    const auto add = [&texts](const QObject *owner, QString text) {
        if (Qt::mightBeRichText(text)) {
            QTextDocument document;
            document.setHtml(text);
            text = document.toPlainText();
        }
        if (!text.trimmed().isEmpty())
            texts << QString::fromLatin1(owner->metaObject()->className()) + u'/' + owner->objectName() + u": "_s
                    + text;
    };
    for (QWidget *widget : std::as_const(widgets)) {
        if (widget->isWindow())
            add(widget, widget->windowTitle());
        add(widget, widget->toolTip());
        for (const QAction *action : widget->actions()) {
            add(action, action->text());
            add(action, action->toolTip() == action->text() ? QString() : action->toolTip());
        }
        if (auto *label = qobject_cast<QLabel *>(widget))
            add(widget, label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            add(widget, button->text());
        else if (auto *edit = qobject_cast<QLineEdit *>(widget))
            add(widget, edit->placeholderText());
        else if (auto *group = qobject_cast<QGroupBox *>(widget))
            add(widget, group->title());
        else if (auto *tabs = qobject_cast<QTabBar *>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(widget, tabs->tabText(i));
        } else if (auto *header = qobject_cast<QHeaderView *>(widget)) {
            for (int i = 0; header->model() && i < header->count(); ++i)
                add(widget, header->model()->headerData(i, header->orientation()).toString());
        }
    }
    return texts;
}

// What may stay Chinese whatever the language: each language's own name, the built-in websites'
// names (brands) and the data a user typed.
bool keptAsIs(const QString &text)
{
    static const QRegularExpression kept(u"简体中文|繁體中文"_s);
    return kept.match(text).hasMatch();
}

const QRegularExpression kChinese(u"[\\x{3400}-\\x{9fff}]"_s);

#ifndef Q_OS_WIN
// The characters of text that OpenCC writes otherwise in Traditional Chinese (Taiwan).
QString simplifiedOnly(const QString &text)
{
    QString characters;
    for (const QChar c : text) {
        if (kChinese.match(QString(c)).hasMatch() && !characters.contains(c))
            characters += c;
    }
    // Also Traditional in the words used (天干, 台灣...).
    for (const QChar c : u"干台里后余面回只才周系准范征咸松志云苏制几"_s)
        characters.remove(c);
    if (characters.isEmpty())
        return {};
    QProcess opencc;
    opencc.start(u"opencc"_s, {u"-c"_s, u"s2tw.json"_s});
    opencc.write(QStringList(characters.split(QString(), Qt::SkipEmptyParts)).join(u'\n').toUtf8());
    opencc.closeWriteChannel();
    if (!opencc.waitForFinished(30000))
        return u"(opencc did not answer)"_s;
    const QStringList converted = QString::fromUtf8(opencc.readAllStandardOutput()).split(u'\n');
    QString found;
    for (int i = 0; i < characters.size() && i < converted.size(); ++i) {
        if (converted[i] != characters[i])
            found += characters[i];
    }
    return found;
}
#endif

// Windows hear of a new language through posted events.
void switchTo(InterfaceLanguage::Language language)
{
    InterfaceLanguage::apply(language);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

} // namespace

class TestLanguages : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { switchTo(InterfaceLanguage::SimplifiedChinese); }

    void switchesEveryWindow_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *window : {"main", "settings", "about", "new schedule", "reminder", "capture toolbar"})
            QTest::newRow(window) << QString::fromLatin1(window);
    }
    void switchesEveryWindow()
    {
        QFETCH(QString, window);
        MainDialog main;
        std::unique_ptr<QWidget> owned;
        QWidget *shown = &main;
        if (window == u"main") {
            main.show();
            // Every page, built on its first visit.
            for (QPushButton *button : main.findChildren<QPushButton *>(QRegularExpression(u"^btn"_s)))
                button->click();
        } else if (window == u"settings") {
            owned = std::make_unique<SettingsDialog>(main.hotKeys());
        } else if (window == u"about") {
            owned = std::make_unique<AboutDialog>(&main);
        } else if (window == u"new schedule") {
            owned = std::make_unique<NewScheduleDialog>(&main);
        } else if (window == u"reminder") {
            auto reminder = std::make_unique<ScheduleNotifyDialog>(&main);
            Schedule schedule;
            reminder->setSchedule(schedule);
            owned = std::move(reminder);
        } else {
            owned = std::make_unique<CaptureToolbar>();
        }
        if (owned) {
            owned->show();
            shown = owned.get();
        }
        const QStringList simplified = textsOf(shown);
        QVERIFY(!simplified.isEmpty());

        switchTo(InterfaceLanguage::English);
        QStringList chinese;
        for (const QString &text : textsOf(shown)) {
            if (kChinese.match(text.section(u": "_s, 1)).hasMatch() && !keptAsIs(text))
                chinese << text;
        }
        QVERIFY2(chinese.isEmpty(), qPrintable(chinese.join(u'\n')));

        switchTo(InterfaceLanguage::TraditionalChinese);
        // OpenCC tells the characters (the Linux test command installs it); the Windows build's
        // tests run under Wine, where it cannot be started, and read the same translations.
#ifndef Q_OS_WIN
        QStringList notTraditional;
        for (const QString &text : textsOf(shown)) {
            const QString found = simplifiedOnly(keptAsIs(text) ? QString() : text.section(u": "_s, 1));
            if (!found.isEmpty())
                notTraditional << found + u" in "_s + text;
        }
        QVERIFY2(notTraditional.isEmpty(), qPrintable(notTraditional.join(u'\n')));
#endif

        switchTo(InterfaceLanguage::SimplifiedChinese);
        QCOMPARE(textsOf(shown), simplified);
    }
};

QPA_TEST_MAIN(TestLanguages)
#include "tst_languages.moc"
