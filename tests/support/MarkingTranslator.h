// Stands for a translation in tests: every text (of one context, if named) comes back between « and
// », so that a text still in the source language after a language change shows.
#pragma once

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTranslator>

class MarkingTranslator : public QTranslator
{
public:
    explicit MarkingTranslator(const char *context = nullptr)
        : m_context(context)
    {
    }

    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (m_context && qstrcmp(context, m_context) != 0)
            return {};
        return marked(QString::fromUtf8(sourceText));
    }
    static QString marked(const QString &text) { return QChar(u'«') + text + QChar(u'»'); }

    // Installs or removes translator and lets the widgets hear of it (posted events).
    static void switchTo(QTranslator *translator, bool install)
    {
        if (install)
            QCoreApplication::installTranslator(translator);
        else
            QCoreApplication::removeTranslator(translator);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }

    // Whether text holds Chinese that did not come through the translator.
    static bool leftUntranslated(const QString &text)
    {
        int depth = 0;
        for (const QChar c : text) {
            if (c == u'«')
                ++depth;
            else if (c == u'»')
                --depth;
            else if (depth <= 0 && c.script() == QChar::Script_Han)
                return true;
        }
        return false;
    }

    // The texts root and its widgets show (titles, labels, buttons, tool tips, placeholders) that
    // hold Chinese not from the translator; the widgets under skipped show data, not texts.
    static QStringList untranslatedTexts(const QWidget *root, const QWidget *skipped = nullptr)
    {
        QList<const QWidget *> widgets{root};
        for (const QWidget *widget : root->findChildren<QWidget *>()) {
            if (!skipped || (widget != skipped && !skipped->isAncestorOf(widget)))
                widgets << widget;
        }
        QStringList left;
        for (const QWidget *widget : std::as_const(widgets)) {
            QStringList texts{widget->toolTip()};
            if (widget->isWindow())
                texts << widget->windowTitle();
            if (const auto *label = qobject_cast<const QLabel *>(widget))
                texts << label->text();
            else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
                texts << button->text();
            else if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
                texts << edit->placeholderText();
            for (const QString &text : std::as_const(texts)) {
                if (leftUntranslated(text))
                    left << widget->objectName() + QStringLiteral(": ") + text;
            }
        }
        return left;
    }

private:
    const char *m_context;
};
