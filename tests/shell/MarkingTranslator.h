// Stands for a translation in the shell's tests: every text comes back between « and », so that a
// text still in the source language after a language change shows.
#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTranslator>

class MarkingTranslator : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *, const char *sourceText, const char *, int) const override
    {
        return QChar(u'«') + QString::fromUtf8(sourceText) + QChar(u'»');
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
};
