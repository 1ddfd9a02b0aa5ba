// The settings dialog: what the main window's close button does, the show/hide and capture hot
// keys, starting at login, the weather city and the on/off switches of settings rows (reminder
// sound, usage reports).
#pragma once

#include "FramelessDialog.h"

#include <QList>

class CityChooser;
class ElidedLabel;
class HotKeySettingEdit;
class HotKeys;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpacerItem;
class QToolButton;
class QVBoxLayout;

class SettingsDialog : public FramelessDialog
{
    Q_OBJECT

public:
    // hotKeys: the program's hot keys (the main window's), which the key fields change; not null.
    explicit SettingsDialog(HotKeys *hotKeys);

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
    // A Bool settings row's check box, its key and its untranslated text.
    struct Switch
    {
        QCheckBox *box;
        int key;
        const char *text;
    };

    // Every row's text in the interface language.
    void retranslateUi();
    // Lines up the key fields and their messages after the labels got their texts.
    void alignKeyRows();
    static QString takenElsewhereText();
    void buildOptions(QVBoxLayout *verticalLayout);
    // The hot-key conflict message and the start-at-login switch, under the hot-key row.
    void buildDesktopRows(QVBoxLayout *rows);
    void onAutoStartClicked(bool checked);
    // Shows the hot-key conflict message while the shown key is refused.
    void showHotKeyConflict(bool refused);
    // The capture hot key's field and its conflict message (off until a key is pressed in it).
    void buildCaptureKeyRows(QVBoxLayout *rows);
    // Fills a hot-key field and its conflict message from the stored key.
    void fillHotKey(HotKeySettingEdit *edit, QLabel *conflict, int action);
    // A check box for a Bool settings row: filled at every showing, stored when toggled. text is
    // marked with QT_TR_NOOP and translated by retranslateUi.
    QCheckBox *addSwitch(QVBoxLayout *rows, const QString &name, const char *text, int key);
    // The weather city row: "自动定位" or a city of the table.
    void buildWeatherCityRow(QVBoxLayout *column);
    // The interface language: 跟随系统 or a language named in itself.
    void buildLanguageRow(QVBoxLayout *column);
    void retranslateLanguageRow();
    // 备份数据… / 恢复数据… and the daily automatic backup with its folder.
    void buildBackupRows(QVBoxLayout *rows);
    // The backup rows' controls, off where backups cannot be written.
    QList<QWidget *> backupWidgets() const;
    void onAutoBackupClicked(bool checked);
    void onChooseBackupFolder();
    void showBackupFolder();

    QWidget *widget_ = nullptr;
    QToolButton *close_ = nullptr;
    QLabel *closeLabel_ = nullptr;
    QRadioButton *quitWhenClose_ = nullptr;
    QRadioButton *hideWhenClose_ = nullptr;
    QLabel *hotKeyLabel_ = nullptr;
    HotKeySettingEdit *hotKeyEdit_ = nullptr;
    QLabel *hotKeyHint_ = nullptr;
    QLabel *hotKeyConflict_ = nullptr;
    QLabel *captureKeyLabel_ = nullptr;
    HotKeySettingEdit *captureKeyEdit_ = nullptr;
    QLabel *captureKeyHint_ = nullptr;
    QLabel *captureKeyConflict_ = nullptr;
    // Start the conflict messages under the key fields.
    QSpacerItem *m_hotKeyIndent = nullptr;
    QSpacerItem *m_captureKeyIndent = nullptr;
    QCheckBox *autoStart_ = nullptr;
    QLabel *autoStartError_ = nullptr;
    HotKeys *m_hotKeys = nullptr;
    QLabel *weatherCityLabel_ = nullptr;
    CityChooser *weatherCity_ = nullptr;
    QLabel *weatherCityHint_ = nullptr;
    QLabel *languageLabel_ = nullptr;
    QComboBox *language_ = nullptr;
    QPushButton *backupData_ = nullptr;
    QPushButton *restoreData_ = nullptr;
    QCheckBox *autoBackup_ = nullptr;
    ElidedLabel *autoBackupFolder_ = nullptr;
    QToolButton *chooseBackupFolder_ = nullptr;
    QList<Switch> m_switches;
};
