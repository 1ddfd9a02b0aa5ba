#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// The language of the interface: Simplified Chinese (the texts as written in the code),
// Traditional Chinese or English. The settings row holds the user's choice; empty follows the
// system.
class InterfaceLanguage
{
public:
    enum Language { SimplifiedChinese, TraditionalChinese, English };

    // The settings values: "" follows the system, else one of these codes.
    static QString code(Language language);
    static bool isChoice(const QString &choice);

    // The language for a choice: the chosen one, else the first of the system's languages this
    // program can show. Hong Kong and Macao read Traditional; a language without a translation
    // reads English; a system that names no language (C, POSIX) keeps the program's own texts.
    static Language resolve(const QString &choice, const QStringList &uiLanguages);
    static Language resolve(const QString &choice);

    // Installs the translations of language (the program's and Qt's own dialogs'), replacing
    // those of an earlier call; every widget is then told (QEvent::LanguageChange). Qt's own,
    // only needed once a Qt dialog shows, may be left to the first event-loop turn.
    enum QtTexts { QtTextsNow, QtTextsLater };
    static void apply(Language language, QtTexts qtTexts = QtTextsNow);
    static Language current();
    static QLocale locale(Language language);
};
