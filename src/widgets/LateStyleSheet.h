// The application's style sheet, set when the first widget that needs it is polished. Set at
// start, the style sheet machinery was loaded and kept (0.9 MiB) by a program that may show
// nothing but its self-painted floating window and its tray icon all day.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

class LateStyleSheet : public QObject
{
    Q_OBJECT

public:
    // Watches the application for the first polished widget that is not exempt.
    explicit LateStyleSheet(const QString &sheet, QObject *parent = nullptr);
    ~LateStyleSheet() override;
    // A widget made at start that does not call for the sheet when Qt polishes it (every new
    // widget is polished at the next event-loop turn, shown or not). A menu sets the sheet as it
    // is about to show; a window gets it with its first child polished.
    static void exempt(QWidget *widget);
    // Sets the sheet now, if not done yet. Every widget polished so far is polished again.
    static void applyNow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply();

    QString m_sheet;
    bool m_applied = false;
};
