#include "CommandLine.h"

#include "Version.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QString text(bool chinese, const char16_t *zh, const char *en)
{
    return chinese ? QString::fromUtf16(zh) : QString::fromLatin1(en);
}

QCommandLineOption option(const QStringList &names, bool chinese, const char16_t *zh, const char *en)
{
    return QCommandLineOption(names, text(chinese, zh, en));
}

// Options QApplication reads itself (and desktop session managers pass on a restart); they are
// accepted here so that parsing before QApplication refuses none of them.
void addQtOptions(QCommandLineParser &parser)
{
    static const char *const withValue[] = {"platform", "platformpluginpath", "platformtheme", "plugin",
                                            "qwindowgeometry", "qwindowicon", "qwindowtitle", "session",
                                            "style", "stylesheet", "display", "geometry", "title", "name"};
    static const char *const flags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
    for (const char *name : withValue) {
        QCommandLineOption qtOption(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qtOption);
    }
    for (const char *name : flags) {
        QCommandLineOption qtOption(QString::fromLatin1(name));
        qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qtOption);
    }
}

void print(FILE *stream, const QString &message)
{
    const QByteArray bytes = message.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

CommandLine::CommandLine(bool chinese)
    : m_chinese(chinese)
    , m_help(option({QStringLiteral("h"), QStringLiteral("help")}, chinese,
                    u"显示这份帮助后退出。", "Show this help and exit."))
    , m_version(option({QStringLiteral("v"), QStringLiteral("version")}, chinese,
                       u"显示版本号后退出。", "Show the version and exit."))
    , m_show(option({QStringLiteral("show")}, chinese,
                    u"显示主窗口；已有一个在运行时，让它显示主窗口。",
                    "Show the main window; when the assistant already runs, that one shows it."))
    , m_capture(option({QStringLiteral("capture")}, chinese,
                       u"开始截图；已有一个在运行时，由它开始截图。",
                       "Start a screen capture; when the assistant already runs, that one starts it."))
    , m_importCalendar({QStringLiteral("import-calendar")},
                       text(chinese, u"导入日历文件（iCalendar）中的日程；已有一个在运行时，由它导入。",
                            "Import the events of a calendar file (iCalendar); when the assistant already runs, "
                            "that one imports them."),
                       text(chinese, u"文件", "FILE"))
    , m_exportCalendar({QStringLiteral("export-calendar")},
                       text(chinese, u"把全部日程导出为日历文件（iCalendar）后退出。",
                            "Write every schedule to a calendar file (iCalendar) and exit."),
                       text(chinese, u"文件", "FILE"))
{
    m_parser.setApplicationDescription(text(chinese,
        u"Quorvik电脑助手：网址导航、常用软件、农历日程提醒、天气预报和屏幕截图。\n"
        u"只运行一个：再次启动时把请求交给正在运行的那个。",
        "Quorvik Desktop Assistant: website navigation, program launcher, lunar calendar with\n"
        "reminders, weather and screen capture. One runs at a time: a later start hands its\n"
        "request to the running one."));
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser.addOption(m_help);
    m_parser.addOption(m_version);
    m_parser.addOption(m_show);
    m_parser.addOption(m_capture);
    m_parser.addOption(m_importCalendar);
    m_parser.addOption(m_exportCalendar);
    addQtOptions(m_parser);
}

CommandLine::Action CommandLine::parse(const QStringList &arguments)
{
    m_refusal.clear();
    if (!m_parser.parse(arguments)) {
        const QStringList unknown = m_parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString name = unknown.first();
            const QString shown = (name.size() == 1 ? u"-"_s : u"--"_s) + name;
            m_refusal = m_chinese ? u"未知选项“%1”。"_s.arg(shown) : u"Unknown option '%1'."_s.arg(shown);
        } else {
            m_refusal = m_parser.errorText();
        }
    } else if (!m_parser.positionalArguments().isEmpty()) {
        const QString first = m_parser.positionalArguments().first();
        m_refusal = m_chinese ? u"不接受参数“%1”。"_s.arg(first) : u"Unexpected argument '%1'."_s.arg(first);
    }
    if (!m_refusal.isEmpty())
        return m_action = Action::Refuse;
    if (m_parser.isSet(m_help))
        return m_action = Action::Help;
    if (m_parser.isSet(m_version))
        return m_action = Action::Version;
    m_showRequested = m_parser.isSet(m_show);
    m_request = m_parser.isSet(m_capture) ? InstanceChannel::Request::Capture : InstanceChannel::Request::Show;
    if (m_parser.isSet(m_exportCalendar)) {
        m_exportCalendarPath = QFileInfo(m_parser.value(m_exportCalendar)).absoluteFilePath();
        return m_action = Action::ExportCalendar;
    }
    if (m_parser.isSet(m_importCalendar)) {
        m_importCalendarPath = QFileInfo(m_parser.value(m_importCalendar)).absoluteFilePath();
        m_request = InstanceChannel::Request::ImportCalendar;
    }
    return m_action = Action::Run;
}

QString CommandLine::helpText() const
{
    // "Usage:" and "Options:" are Qt's own words.
    QTranslator translator;
    const bool translated = m_chinese
        && translator.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                           QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(&translator);
    const QString help = m_parser.helpText();
    if (translated)
        QCoreApplication::removeTranslator(&translator);
    return help;
}

QString CommandLine::versionText() const
{
    return QStringLiteral("QuorvikPcAssist " QPA_VERSION "\n");
}

int CommandLine::answer() const
{
    switch (m_action) {
    case Action::Help:
        print(stdout, helpText());
        return 0;
    case Action::Version:
        print(stdout, versionText());
        return 0;
    case Action::Refuse:
        print(stderr, u"QuorvikPcAssist: "_s + m_refusal + u'\n'
                          + (m_chinese ? u"可用的选项见 QuorvikPcAssist --help。\n"_s
                                       : u"See QuorvikPcAssist --help for the options.\n"_s));
        return kUsageError;
    case Action::Run:
    case Action::ExportCalendar:
        break;
    }
    return 0;
}
