/*
 * Turns the program's arguments into one Action, plus the values that action needs, and prints the
 * help, version or refusal text. The constructor registers the program's own options and the Qt
 * ones beside them. parse() must run before answer() or any member that reads the results, and
 * each call clears the previous refusal. In parse(), a refusal comes before help, help before
 * version, and then the calendar account, export and import options are checked in that order.
 * answer() prints and returns an exit code only for Help, Version and Refuse; for the other
 * actions it prints nothing and returns 0, leaving the work to its caller.
 */
#include "CommandLine.h"

#include "Version.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Options QApplication reads itself (and desktop session managers pass on a restart); they are
// accepted here so that parsing before QApplication refuses none of them.
void addQtOptions(QCommandLineParser &parser)
{
    // Declaring these with a value name makes the parser consume the next argument, so "-style
    // fusion" does not leave "fusion" behind as a positional argument that parse() would refuse.
    static const char *const withValue[] = {
        "platform",    "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
        "qwindowicon", "qwindowtitle",       "session",       "style",  "stylesheet",
        "display",     "geometry",           "title",         "name"};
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

// Encoded in the local 8-bit encoding for the terminal and flushed at once, so the text is out
// even if the process exits right after answer().
void print(FILE *stream, const QString &message)
{
    const QByteArray bytes = message.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

CommandLine::CommandLine()
    : m_help(QStringList{QStringLiteral("h"), QStringLiteral("help")})
    , m_version(QStringList{QStringLiteral("v"), QStringLiteral("version")})
    , m_show(QStringList{QStringLiteral("show")})
    , m_capture(QStringList{QStringLiteral("capture")})
    , m_importCalendar(QStringList{QStringLiteral("import-calendar")}, QString(), QStringLiteral("FILE"))
    , m_exportCalendar(QStringList{QStringLiteral("export-calendar")}, QString(), QStringLiteral("FILE"))
    , m_calendarAccount(QStringList{QStringLiteral("calendar-account")}, QString(), QStringLiteral("URL"))
    , m_user(QStringList{QStringLiteral("user")}, QString(), QStringLiteral("NAME"))
{
    // Single-dash words then read as long options, so "-help" means --help instead of -h -e -l -p,
    // and the Qt options written as "-platform offscreen" are matched too.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser.addOptions(
        {m_help, m_version, m_show, m_capture, m_importCalendar, m_exportCalendar, m_calendarAccount, m_user});
    addQtOptions(m_parser);
}

// Each action's values are set only on its own path, so the accessors for paths and account fields
// hold meaning only for the action returned.
CommandLine::Action CommandLine::parse(const QStringList &arguments)
{
    m_refusal = Refusal::None;
    m_refused.clear();
    if (!m_parser.parse(arguments)) {
        const QStringList unknown = m_parser.unknownOptionNames();
        // Only the first unknown name is reported, with its dash rebuilt from its length: "x"
        // becomes "-x" and "foo" becomes "--foo", whatever the user typed.
        if (!unknown.isEmpty()) {
            const QString name = unknown.first();
            m_refusal = Refusal::UnknownOption;
            m_refused = (name.size() == 1 ? u"-"_s : u"--"_s) + name;
        } else {
            // Failures other than an unknown name, such as a missing value, keep the parser's own
            // text.
            m_refusal = Refusal::ParserError;
            m_refused = m_parser.errorText();
        }
    } else if (!m_parser.positionalArguments().isEmpty()) {
        m_refusal = Refusal::Argument;
        m_refused = m_parser.positionalArguments().first();
    }
    // Refusal is checked first, so "--help stray" is refused rather than showing help.
    if (m_refusal != Refusal::None)
        return m_action = Action::Refuse;
    if (m_parser.isSet(m_help))
        return m_action = Action::Help;
    if (m_parser.isSet(m_version))
        return m_action = Action::Version;
    m_showRequested = m_parser.isSet(m_show);
    // Show is the default request, and --capture replaces it.
    m_request = m_parser.isSet(m_capture) ? InstanceChannel::Request::Capture : InstanceChannel::Request::Show;
    // If several of these options are given, only the first in this order acts: account, then
    // export, then import.
    if (m_parser.isSet(m_calendarAccount)) {
        m_calendarAccountUrl = QUrl::fromUserInput(m_parser.value(m_calendarAccount));
        m_calendarAccountUser = m_parser.value(m_user);
        return m_action = Action::CalendarAccount;
    }
    if (m_parser.isSet(m_exportCalendar)) {
        // Resolved against this process's working directory now, so a relative path keeps its
        // meaning wherever the file is later used.
        m_exportCalendarPath = QFileInfo(m_parser.value(m_exportCalendar)).absoluteFilePath();
        return m_action = Action::ExportCalendar;
    }
    if (m_parser.isSet(m_importCalendar)) {
        m_importCalendarPath = QFileInfo(m_parser.value(m_importCalendar)).absoluteFilePath();
        // Import is no action of its own: it runs normally and replaces Show or Capture as the
        // request, so "--capture --import-calendar f" imports.
        m_request = InstanceChannel::Request::ImportCalendar;
    }
    return m_action = Action::Run;
}

QString CommandLine::refusalText() const
{
    switch (m_refusal) {
    case Refusal::UnknownOption:
        return tr("未知选项“%1”。").arg(m_refused);
    case Refusal::Argument:
        return tr("不接受参数“%1”。").arg(m_refused);
    case Refusal::ParserError:
        return m_refused;
    case Refusal::None:
        break;
    }
    return QString();
}

QString CommandLine::helpText() const
{
    // A parser of its own, described now: the translation of the interface language may have
    // been installed only after the command line was parsed.
    QCommandLineParser help;
    help.setApplicationDescription(tr("Quorvik电脑助手：网址导航、常用软件、农历日程提醒、天气预报和屏幕截图。\n"
                                      "只运行一个：再次启动时把请求交给正在运行的那个。"));
    // The loop below takes copies of the options, so setting descriptions and value names there
    // leaves the members used for parsing untouched.
    const std::pair<QCommandLineOption, QString> described[] = {
        {m_help, tr("显示这份帮助后退出。")},
        {m_version, tr("显示版本号后退出。")},
        {m_show, tr("显示主窗口；已有一个在运行时，让它显示主窗口。")},
        {m_capture, tr("开始截图；已有一个在运行时，由它开始截图。")},
        {m_importCalendar, tr("导入日历文件（iCalendar）中的日程；已有一个在运行时，由它导入。")},
        {m_exportCalendar, tr("把全部日程导出为日历文件（iCalendar）后退出。")},
        {m_calendarAccount, tr("设置与 CalDAV 日历服务器的同步后退出；密码从标准输入读取一行。")},
        {m_user, tr("--calendar-account 使用的用户名。")},
    };
    for (auto [option, description] : described) {
        option.setDescription(description);
        // Value names are matched on their untranslated form, and any other non-empty one (FILE)
        // gets the word for file.
        if (option.valueName() == QLatin1String("URL"))
            option.setValueName(tr("地址"));
        else if (option.valueName() == QLatin1String("NAME"))
            option.setValueName(tr("用户名"));
        else if (!option.valueName().isEmpty())
            option.setValueName(tr("文件"));
        help.addOption(option);
    }
    return help.helpText();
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
        print(stderr,
              u"QuorvikPcAssist: "_s + refusalText() + u'\n' + tr("可用的选项见 QuorvikPcAssist --help。") + u'\n');
        // Refusals exit with kUsageError, while help and version exit with 0.
        return kUsageError;
    case Action::Run:
    case Action::ExportCalendar:
    case Action::CalendarAccount:
        break;
    }
    return 0;
}
