// The about dialog: logo bar, slogan, product name and version, and thanks to Qt.
#pragma once

#include "FramelessDialog.h"

class QLabel;
class QToolButton;

class AboutDialog : public FramelessDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);

    // The one sentence saying what usage reports send (or that this build sends none).
    static QString usageReportsSentence();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();

    QWidget *widget_ = nullptr;
    QToolButton *close_ = nullptr;
    QLabel *slogan_ = nullptr;
    QLabel *version = nullptr;
    QLabel *copyright_ = nullptr;
    QLabel *site_ = nullptr;
    QLabel *feedback_ = nullptr;
    QLabel *usageReports_ = nullptr;
    QLabel *thanks_ = nullptr;
};
