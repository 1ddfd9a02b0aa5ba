/*
 * Keeps the interface language and the two installed translators, the program's and Qt's, in
 * file-level state. apply records the language, swaps the program's translator through replace,
 * and installs Qt's texts at once or on the next event-loop turn. resolve turns a stored choice,
 * or else the system's UI languages, into a Language. code and locale give each language's
 * settings string and QLocale.
 */
#include "InterfaceLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTimer>
#include <QTranslator>

namespace {

// Stays SimplifiedChinese, the texts as written in code, until apply changes it; a deferred Qt
// install checks it before acting.
InterfaceLanguage::Language g_current = InterfaceLanguage::SimplifiedChinese;
// Owned by the application object, so that they go with it.
QPointer<QTranslator> g_program;
QPointer<QTranslator> g_qt;

// Removes and deletes the old translator before installing the new one; a null translator leaves
// the slot empty, so no translation is active.
void replace(QPointer<QTranslator> &slot, QTranslator *translator)
{
    if (slot) {
        QCoreApplication::removeTranslator(slot);
        delete slot;
    }
    slot = translator;
    if (translator)
        QCoreApplication::installTranslator(translator);
}

// The application object is the parent. A failed load returns null, so replace leaves that slot
// empty and the untranslated texts show.
QTranslator *loaded(const QLocale &locale, const QString &name, const QString &folder)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(locale, name, QStringLiteral("_"), folder))
        return translator;
    delete translator;
    return nullptr;
}

void installQtTexts(InterfaceLanguage::Language language)
{
    // English is Qt's own language: nothing to install.
    replace(g_qt,
            language == InterfaceLanguage::English
                ? nullptr
                : loaded(InterfaceLanguage::locale(language), QStringLiteral("qtbase"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
}

} // namespace

// The empty return is reached only for a value outside the enum.
QString InterfaceLanguage::code(Language language)
{
    switch (language) {
    case SimplifiedChinese:
        return QStringLiteral("zh_CN");
    case TraditionalChinese:
        return QStringLiteral("zh_TW");
    case English:
        return QStringLiteral("en");
    }
    return {};
}

bool InterfaceLanguage::isChoice(const QString &choice)
{
    return choice.isEmpty() || choice == code(SimplifiedChinese) || choice == code(TraditionalChinese)
        || choice == code(English);
}

// An exact code wins; otherwise the system's languages are tried in order. For ["fr-FR", "zh-HK"],
// French is skipped and Hong Kong gives TraditionalChinese. An empty list gives SimplifiedChinese,
// and a list with no usable entry gives English.
InterfaceLanguage::Language InterfaceLanguage::resolve(const QString &choice, const QStringList &uiLanguages)
{
    for (Language language : {SimplifiedChinese, TraditionalChinese, English}) {
        if (choice == code(language))
            return language;
    }
    for (const QString &name : uiLanguages) {
        const QLocale locale(name);
        if (locale.language() == QLocale::C)
            return SimplifiedChinese;
        if (locale.language() == QLocale::English)
            return English;
        if (locale.language() != QLocale::Chinese)
            continue;
        if (locale.script() == QLocale::TraditionalChineseScript || locale.territory() == QLocale::Taiwan
            || locale.territory() == QLocale::HongKong || locale.territory() == QLocale::Macao)
            return TraditionalChinese;
        return SimplifiedChinese;
    }
    return uiLanguages.isEmpty() ? SimplifiedChinese : English;
}

InterfaceLanguage::Language InterfaceLanguage::resolve(const QString &choice)
{
    return resolve(choice, QLocale::system().uiLanguages());
}

void InterfaceLanguage::apply(Language language, QtTexts qtTexts)
{
    g_current = language;
    replace(g_program,
            language == SimplifiedChinese
                ? nullptr
                : loaded(locale(language), QStringLiteral("QuorvikPcAssist"), QStringLiteral(":/i18n")));
    if (qtTexts == QtTextsNow) {
        installQtTexts(language);
        return;
    }
    // If apply runs again with another language before this fires, g_current no longer matches, so
    // the stale Qt install is skipped.
    QTimer::singleShot(0, QCoreApplication::instance(), [language] {
        if (g_current == language)
            installQtTexts(language);
    });
}

InterfaceLanguage::Language InterfaceLanguage::current()
{
    return g_current;
}

QLocale InterfaceLanguage::locale(Language language)
{
    // SimplifiedChinese breaks out to the final return, which also covers a value outside the
    // enum.
    switch (language) {
    case SimplifiedChinese:
        break;
    case TraditionalChinese:
        return QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
    case English:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    }
    return QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
}
