// Process entry: single instance, shared objects, main window, event loop, orderly shutdown.
#include "AppStyle.h"
#include "CalendarAccountCommand.h"
#include "CommandLine.h"
#include "DataFolders.h"
#include "DesktopSession.h"
#include "EmbeddedPicture.h"
#include "GlobalSettings.h"
#include "HotKeyAtom.h"
#include "ICalendarFile.h"
#include "InstanceChannel.h"
#include "InterfaceLanguage.h"
#include "KeyNames.h"
#include "LateStyleSheet.h"
#include "MainDialog.h"
#include "MyMessageBox.h"
#include "Network.h"
#include "ProgramFont.h"
#include "ScheduleMgr.h"
#include "SingleInstance.h"
#include "StartupTrace.h"
#include "SyncState.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// How long a later start keeps asking the running instance (it retries within this bound).
constexpr int kRequestTimeoutMs = 5000;

void tell(const QString &message)
{
    const QByteArray bytes = (u"QuorvikPcAssist: "_s + message + u'\n').toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// Writes the schedules file as it stands (a running instance saves after every change) to path.
int exportCalendar(const QString &path)
{
    ScheduleMgr schedules;
    schedules.loadSchedules(DataFolders::schedulesFilePath());
    QString error;
    if (!ICalendarFile::writeFile(path, schedules.schedules(), QDateTime::currentDateTime(), &error)) {
        tell(error);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    StartupTrace::mark("main entered");
    // Help, version and a refused option are answered before the guard: a running instance never
    // hears of them.
    CommandLine commandLine;
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine::Action action = commandLine.parse(arguments);
    // What is printed follows the system's language: the settings are not read for it.
    if (action == CommandLine::Action::ExportCalendar) {
        QCoreApplication app(argc, argv);
        InterfaceLanguage::apply(InterfaceLanguage::resolve(QString()));
        return exportCalendar(commandLine.exportCalendarPath());
    }
    if (action == CommandLine::Action::CalendarAccount) {
        QCoreApplication app(argc, argv);
        InterfaceLanguage::apply(InterfaceLanguage::resolve(QString()));
        QFile input;
        input.open(stdin, QIODevice::ReadOnly);
        return setUpCalendarAccount(commandLine.calendarAccountUrl(), commandLine.calendarAccountUser(), &input,
                                    SyncState::defaultPath());
    }
    if (action != CommandLine::Action::Run) {
        QCoreApplication app(argc, argv);
        InterfaceLanguage::apply(InterfaceLanguage::resolve(QString()));
        return commandLine.answer();
    }
    const InstanceChannel::Request request = commandLine.request();
    // Before any application object: even the box saying why the program cannot start may ask for a bus.
    DesktopSession::avoidBusAutolaunch();
    auto instance = std::make_unique<SingleInstance>(QStringLiteral("torvel_tool_kit_mutex"));
    if (!instance->tryAcquire()) {
        if (!instance->problem().isEmpty()) {
            // No folder and no name could hold the guard; nothing is removed, the user is told
            // where and why.
            QApplication app(argc, argv);
            InterfaceLanguage::apply(InterfaceLanguage::resolve(QString()));
            tell(instance->problem());
            MyMessageBox box(nullptr);
            box.showMessage(QMessageBox::Warning, QCoreApplication::translate("main", "系统消息"), instance->problem());
            return 1;
        }
        // Another instance runs: ask it to show itself (or to capture) and end. The local socket
        // needs an event dispatcher, not a GUI.
        QCoreApplication app(argc, argv);
        InterfaceLanguage::apply(InterfaceLanguage::resolve(QString()));
        if (InstanceChannel::send(instance->channelName(), request, kRequestTimeoutMs,
                                  commandLine.importCalendarPath()))
            return 0;
        tell(QCoreApplication::translate("main", "程序已在运行，但在 %n 秒内没有回应，请稍后再试", nullptr,
                                         kRequestTimeoutMs / 1000));
        return 1;
    }

    g_hotKeyAtom = createHotKeyAtom(QStringLiteral("QuorvikPcAssist"));

    int result = 0;
    {
        DesktopSession::chooseQtPlatform();
        QGuiApplication::setDesktopFileName(DesktopSession::kDesktopFileName);
        QApplication app(argc, argv);
        // Only the main window's quit path ends the program; a tray program must survive the
        // closing of whatever window happened to be the last one shown.
        app.setQuitOnLastWindowClosed(false);
        // Listening at once leaves later starts the shortest time without an answer.
        InstanceChannel *channel = instance->listen();
        Network::start();
        ProgramFont::applyToApplication();
        new LateStyleSheet(applicationStyleSheet(), &app);
        app.setApplicationVersion(applicationVersionString());
        // Task switchers and the taskbar show this for the main window.
        app.setWindowIcon(EmbeddedPicture::icon(QStringLiteral(":/icon/logo48")));
        GlobalSettings *settings = GlobalSettings::instance();
        const QString settingsPath = DataFolders::settingsFilePath();
        KeyNames::init();
        // The user's language, else the system's. Nothing of Qt's own (its dialogs, the edit
        // menus) is shown before the first event-loop turn, so its texts are read then.
        const auto chosenLanguage = [settings] {
            return InterfaceLanguage::resolve(settings->value(GlobalSettings::InterfaceLanguage).toString());
        };
        InterfaceLanguage::apply(chosenLanguage(), InterfaceLanguage::QtTextsLater);
        QObject::connect(settings, &GlobalSettings::loadFinished, [chosenLanguage] {
            if (chosenLanguage() != InterfaceLanguage::current())
                InterfaceLanguage::apply(chosenLanguage(), InterfaceLanguage::QtTextsLater);
        });
        QObject::connect(settings, &GlobalSettings::changed, [chosenLanguage](GlobalSettings::Key key) {
            if (key == GlobalSettings::InterfaceLanguage && chosenLanguage() != InterfaceLanguage::current())
                InterfaceLanguage::apply(chosenLanguage());
        });

        QObject::connect(settings, &GlobalSettings::loadFinished, [] { StartupTrace::mark("settings read"); });
        auto mainDialog = std::make_unique<MainDialog>();
        // Hidden until asked for: its pages call for the style sheet when they are built.
        LateStyleSheet::exempt(mainDialog.get());
        QObject::connect(settings, &GlobalSettings::loadFinished, mainDialog.get(), &MainDialog::onSettingsLoadFinished,
                         Qt::DirectConnection);
        settings->load(settingsPath);
        mainDialog->showInitialWindow();
        if (channel) {
            QObject::connect(channel, &InstanceChannel::requested, mainDialog.get(),
                             [dialog = mainDialog.get()](InstanceChannel::Request asked) {
                                 if (asked == InstanceChannel::Request::Capture)
                                     dialog->onScreenCut();
                                 else if (asked == InstanceChannel::Request::Show)
                                     dialog->present();
                             });
            QObject::connect(channel, &InstanceChannel::importCalendarRequested, mainDialog.get(),
                             &MainDialog::importCalendar);
        }
        if (request == InstanceChannel::Request::Capture)
            QTimer::singleShot(0, mainDialog.get(), &MainDialog::onScreenCut);
        else if (request == InstanceChannel::Request::ImportCalendar)
            QTimer::singleShot(
                0, mainDialog.get(),
                [dialog = mainDialog.get(), path = commandLine.importCalendarPath()] { dialog->importCalendar(path); });
        else if (commandLine.showRequested())
            mainDialog->present();

        QTimer::singleShot(0, [] { StartupTrace::mark("event loop entered"); });
        result = app.exec();
        // Quitting is final: a new start may begin at once (nothing answers it here any more), and
        // no reply that arrives while the "logout" report leaves may open a window, so the pages go
        // before the wait.
        instance.reset();
        mainDialog.reset();
        Network::shutDown(1500);
    }
    return result;
}
