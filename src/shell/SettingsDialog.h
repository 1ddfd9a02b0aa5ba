// The settings dialog: what the main window's close button does, the show/hide and capture hot
// keys, starting at login, the weather city and the on/off switches of settings rows (reminder
// sound, usage reports).
#pragma once

#include "FramelessDialog.h"

#include <QList>

#include <utility>

class CityChooser;
class HotKeySettingEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QToolButton;
class QVBoxLayout;

class SettingsDialog : public FramelessDialog
{
    Q_OBJECT

public:
    // mainDialog owns the hot key; its native window is the one the edit registers for.
    explicit SettingsDialog(QWidget *mainDialog);

signals:
    // 备份数据… / 恢复数据…: the main window runs them (a restore reloads its pages).
    void backupRequested();
    void restoreRequested();

public slots:
    // Stores the close choice, saves the settings file and closes.
    void onClose();

protected:
    // Refills the choices from the settings at every showing.
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildOptions(QVBoxLayout *verticalLayout);
    // The hot-key conflict message and the start-at-login switch, under the hot-key row.
    void buildDesktopRows(QVBoxLayout *rows);
    void onAutoStartClicked(bool checked);
    // Shows the hot-key conflict message while the shown key is refused.
    void showHotKeyConflict(bool refused);
    // The capture hot key's field and its conflict message (off until a key is pressed in it).
    void buildCaptureKeyRows(QVBoxLayout *rows);
    // Fills a hot-key field and its conflict message from the stored key.
    void fillHotKey(HotKeySettingEdit *edit, QLabel *conflict, int purpose);
    // A check box for a Bool settings row: filled at every showing, stored when toggled.
    QCheckBox *addSwitch(QVBoxLayout *rows, const QString &name, const QString &text, int key);
    // The weather city row: "自动定位" or a city of the table.
    void buildWeatherCityRow(QVBoxLayout *column);
    void buildLanguageRow(QVBoxLayout *column);
    void retranslateLanguageRow();
    // 备份数据… / 恢复数据… and the daily automatic backup with its folder.
    void buildBackupRows(QVBoxLayout *rows);
    void onAutoBackupClicked(bool checked);
    void onChooseBackupFolder();
    void showBackupFolder();

    QWidget *widget_ = nullptr;
    QToolButton *close_ = nullptr;
    QRadioButton *quitWhenClose_ = nullptr;
    QRadioButton *hideWhenClose_ = nullptr;
    HotKeySettingEdit *hotKeyEdit_ = nullptr;
    QLabel *hotKeyConflict_ = nullptr;
    HotKeySettingEdit *captureKeyEdit_ = nullptr;
    QLabel *captureKeyConflict_ = nullptr;
    QCheckBox *autoStart_ = nullptr;
    QLabel *autoStartError_ = nullptr;
    WId m_hotKeyWindow = 0;
    CityChooser *weatherCity_ = nullptr;
    QLabel *languageLabel_ = nullptr;
    QComboBox *language_ = nullptr;
    QCheckBox *autoBackup_ = nullptr;
    QLabel *autoBackupFolder_ = nullptr;
    QToolButton *chooseBackupFolder_ = nullptr;
    QList<std::pair<QCheckBox *, int>> m_switches;
};
