/*
 * Builds the settings dialog's rows in code and ties them to GlobalSettings, HotKeys, AutoStart
 * and DataBackup. The constructor builds every row through buildOptions, wires each hot-key
 * field's result to its red message and then calls retranslateUi, which sets all texts and must
 * come after the rows exist because alignKeyRows measures the finished labels. Switches, the
 * language, auto-start and the backup folder are stored the moment they change. showEvent refills
 * the close choice, auto-start, switches, key fields, weather city and backup folder from the
 * stored values at each showing, and onClose stores only the weather city and the close choice
 * before accepting. m_switches is filled by addSwitch and read by showEvent and retranslateUi.
 */
#include "SettingsDialog.h"

#include "AnchoredPopups.h"
#include "AutoStart.h"
#include "CityChooser.h"
#include "DataBackup.h"
#include "DesktopKeysNote.h"
#include "ElidedLabel.h"
#include "Endpoints.h"
#include "FileDialogs.h"
#include "GlobalSettings.h"
#include "HotKeySettingEdit.h"
#include "HotKeys.h"
#include "InterfaceLanguage.h"
#include "ProgramFont.h"
#include "ShowHideHotKey.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace {
// Sans font of the given point size from ProgramFont, used by the rows built here.
QFont yaHei(int pointSize)
{
    return ProgramFont::sans(pointSize);
}

// A red message label, hidden at first; both key-conflict messages and the auto-start error come
// from here, so they share the colour and the kept space.
QLabel *makeWarning(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setStyleSheet(u"color: rgb(220, 0, 0);"_s);
    // The rows below must not jump when the message comes and goes.
    QSizePolicy policy = label->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    label->setSizePolicy(policy);
    label->hide();
    return label;
}
} // namespace

SettingsDialog::SettingsDialog(HotKeys *hotKeys)
    : FramelessDialog(nullptr)
    , m_hotKeys(hotKeys)
{
    // fillHotKey dereferences m_hotKeys at every showing, so a null pointer must not reach this
    // point.
    Q_ASSERT(hotKeys);
    // buildDialogFrame supplies the close bar and the column layout that buildOptions fills.
    const DialogFrame frame = buildDialogFrame(u"SettingsDialog"_s, tr("设置"), 47);
    widget_ = frame.closeBar.widget;
    close_ = frame.closeBar.close;
    buildOptions(frame.layout);
    connect(close_, &QToolButton::clicked, this, &SettingsDialog::onClose);

    // Must follow buildOptions, which creates both key fields.
    hotKeyEdit_->setHotKeys(m_hotKeys, HotKeys::ShowHide);
    // After each press the show/hide field reports whether its key was registered; a refusal gets
    // the taken-elsewhere text, replacing any own-key message left from an earlier press.
    connect(hotKeyEdit_, &HotKeySettingEdit::registrationFinished, this, [this](bool registered) {
        hotKeyConflict_->setText(takenElsewhereText());
        showHotKeyConflict(!registered);
    });
    captureKeyEdit_->setHotKeys(m_hotKeys, HotKeys::Capture);
    // The conflict label is the context object, so the connection goes away with the label.
    connect(captureKeyEdit_, &HotKeySettingEdit::registrationFinished, captureKeyConflict_, [this](bool registered) {
        captureKeyConflict_->setText(takenElsewhereText());
        captureKeyConflict_->setVisible(!registered);
    });
    // Both fields handle a key the program refuses itself the same way: its own message replaces
    // the taken-elsewhere text. The init-capture copies the pointer out of the structured binding
    // for the lambda.
    for (auto [edit, warning] :
         {std::pair{hotKeyEdit_, hotKeyConflict_}, std::pair{captureKeyEdit_, captureKeyConflict_}}) {
        connect(edit, &HotKeySettingEdit::ownKeyRefused, warning, [warning = warning](const QString &message) {
            warning->setText(message);
            warning->setVisible(true);
        });
    }
    // Last, so every label and field it touches already exists.
    retranslateUi();
}

// One source for the taken-elsewhere text, used at each refusal and at each retranslation.
QString SettingsDialog::takenElsewhereText()
{
    return tr("该热键已被其他程序占用");
}

// Runs once at build and again on every LanguageChange.
void SettingsDialog::retranslateUi()
{
    setWindowTitle(tr("设置"));
    closeLabel_->setText(tr("关闭主窗口时："));
    quitWhenClose_->setText(tr("退出程序"));
    hideWhenClose_->setText(tr("隐藏到任务栏"));
    hotKeyLabel_->setText(tr("显示/隐藏主窗口的热键:"));
    hotKeyHint_->setText(tr("(直接按键盘进行设置)"));
    captureKeyLabel_->setText(tr("截图的热键:"));
    captureKeyEdit_->setPlaceholderText(tr("未设置"));
    captureKeyHint_->setText(tr("(直接按键盘进行设置，Delete 键取消)"));
    // A message on show stays until the next key press; the hidden ones are said anew.
    for (QLabel *conflict : {hotKeyConflict_, captureKeyConflict_}) {
        if (conflict->isHidden())
            conflict->setText(takenElsewhereText());
    }
    autoStart_->setText(tr("开机时自动启动"));
    autoStartError_->setText(tr("无法更改开机自动启动设置"));
    // Switch texts are kept untranslated (QT_TR_NOOP), so translating them again here follows each
    // language change.
    for (const Switch &row : std::as_const(m_switches))
        row.box->setText(tr(row.text));
    weatherCityLabel_->setText(tr("天气城市:"));
    weatherCityHint_->setText(tr("(自动定位或输入城市名)"));
    retranslateLanguageRow();
    backupData_->setText(tr("备份数据…"));
    restoreData_->setText(tr("恢复数据…"));
    autoBackup_->setText(tr("每天自动备份（保留最近 7 份）到："));
    chooseBackupFolder_->setText(tr("选择文件夹…"));
    // Only when backups cannot be written: the disabled controls then say why in their tool tip.
    if (!DataBackup::available()) {
        for (QWidget *widget : backupWidgets())
            widget->setToolTip(DataBackup::unavailableText());
    }
    // Last, because it measures the label texts set above.
    alignKeyRows();
}

void SettingsDialog::alignKeyRows()
{
    // The two key fields stand above each other, and their messages start under them, whatever
    // the labels' lengths in the interface language.
    const int labelWidth = std::max(hotKeyLabel_->sizeHint().width(), captureKeyLabel_->sizeHint().width());
    // Example: labels 180 and 90 pixels wide both get a 180 minimum, and each message indent
    // becomes 186 pixels.
    hotKeyLabel_->setMinimumWidth(labelWidth);
    captureKeyLabel_->setMinimumWidth(labelWidth);
    for (QSpacerItem *indent : {m_hotKeyIndent, m_captureKeyIndent})
        indent->changeSize(labelWidth + 6, 0);
    // A spacer's new size is not picked up until its layout is invalidated.
    if (QLayout *layout = this->layout())
        layout->invalidate();
}

void SettingsDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    FramelessDialog::changeEvent(event);
}

// Rows top to bottom: close choice, show/hide key, desktop rows (key messages, capture key,
// auto-start, switches), weather city, language, backup, usage reports; the column starts 81
// pixels down.
void SettingsDialog::buildOptions(QVBoxLayout *verticalLayout)
{
    auto *verticalLayout_2 = new QVBoxLayout;
    verticalLayout_2->setObjectName(u"verticalLayout_2"_s);
    verticalLayout_2->setContentsMargins(0, 81, 0, 0);

    closeLabel_ = new QLabel(this);
    closeLabel_->setObjectName(u"label"_s);
    closeLabel_->setFont(yaHei(16));
    verticalLayout_2->addWidget(closeLabel_);

    auto *horizontalLayout_4 = new QHBoxLayout;
    horizontalLayout_4->setObjectName(u"horizontalLayout_4"_s);
    quitWhenClose_ = new QRadioButton(this);
    quitWhenClose_->setObjectName(u"quitWhenClose_"_s);
    quitWhenClose_->setFont(yaHei(11));
    hideWhenClose_ = new QRadioButton(this);
    hideWhenClose_->setObjectName(u"hideWhenClose_"_s);
    hideWhenClose_->setFont(yaHei(11));
    // Only a default; showEvent overwrites both radio buttons from the settings.
    hideWhenClose_->setChecked(true);
    horizontalLayout_4->addWidget(quitWhenClose_);
    horizontalLayout_4->addSpacing(40);
    horizontalLayout_4->addWidget(hideWhenClose_);
    horizontalLayout_4->addStretch();
    verticalLayout_2->addLayout(horizontalLayout_4);

    auto *horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(u"horizontalLayout"_s);
    hotKeyLabel_ = new QLabel(this);
    hotKeyLabel_->setObjectName(u"label_3"_s);
    hotKeyEdit_ = new HotKeySettingEdit(this);
    hotKeyEdit_->setObjectName(u"hotKeyEdit_"_s);
    hotKeyEdit_->setFont(yaHei(12));
    hotKeyEdit_->setMaxLength(100);
    hotKeyEdit_->setStyleSheet(
        u"QLineEdit {\n     border-width: 0;\n     border-radius: 3px;\n     background: white;\n"
        "     selection-background-color: darkgray;\n }"_s);
    hotKeyHint_ = new QLabel(this);
    hotKeyHint_->setObjectName(u"label_4"_s);
    horizontalLayout->addWidget(hotKeyLabel_);
    horizontalLayout->addWidget(hotKeyEdit_);
    horizontalLayout->addWidget(hotKeyHint_);
    horizontalLayout->addStretch();
    verticalLayout_2->addLayout(horizontalLayout);
    // Must follow the show/hide row: the capture row built inside copies hotKeyEdit_'s font, style
    // and width.
    buildDesktopRows(verticalLayout_2);
    buildWeatherCityRow(verticalLayout_2);
    buildLanguageRow(verticalLayout_2);
    buildBackupRows(verticalLayout_2);
    // A build without a maker's site sends no reports, so there is nothing to switch.
    addSwitch(verticalLayout_2, u"usageReports_"_s, QT_TR_NOOP("发送匿名使用统计"), GlobalSettings::SendUsageReports)
        ->setVisible(Endpoints::hasMakerSite());
    verticalLayout_2->addStretch();

    verticalLayout->addLayout(verticalLayout_2);
}

void SettingsDialog::buildDesktopRows(QVBoxLayout *rows)
{
    // Under the key field, where the eye goes after a key press.
    auto *conflictRow = new QHBoxLayout;
    hotKeyConflict_ = makeWarning(this, u"hotKeyConflict_"_s);
    m_hotKeyIndent = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    conflictRow->addSpacerItem(m_hotKeyIndent);
    conflictRow->addWidget(hotKeyConflict_);
    conflictRow->addStretch();
    rows->addLayout(conflictRow);
    buildCaptureKeyRows(rows);
    // Where the desktop binds the keys, the note is handed all six key-row widgets; fillHotKey
    // then reads the fields' hidden state before showing a conflict.
    if (HotKeys::desktopBinds()) {
        rows->addWidget(new DesktopKeysNote(
            this, m_hotKeys,
            {hotKeyLabel_, hotKeyEdit_, hotKeyHint_, captureKeyLabel_, captureKeyEdit_, captureKeyHint_}));
    }

    auto *autoStartRow = new QHBoxLayout;
    autoStart_ = new QCheckBox(this);
    autoStart_->setObjectName(u"autoStart_"_s);
    autoStart_->setFont(yaHei(11));
    // Hidden where auto-start is unsupported; showEvent still sets its checked state.
    autoStart_->setVisible(AutoStart::isSupported());
    autoStartError_ = makeWarning(this, u"autoStartError_"_s);
    autoStartRow->addWidget(autoStart_);
    autoStartRow->addSpacing(12);
    autoStartRow->addWidget(autoStartError_);
    autoStartRow->addStretch();
    rows->addSpacing(8);
    rows->addLayout(autoStartRow);
    // Applied at once, like the hot key, so that a failure shows while the dialog is open.
    connect(autoStart_, &QCheckBox::clicked, this, &SettingsDialog::onAutoStartClicked);
    addSwitch(rows, u"reminderSound_"_s, QT_TR_NOOP("日程提醒时播放提示音"), GlobalSettings::ReminderSound);
    addSwitch(rows, u"captureDoubleClickSaves_"_s, QT_TR_NOOP("双击截图时同时保存文件"),
              GlobalSettings::CaptureDoubleClickSaves);
}

// key is the int value of a GlobalSettings::Key; the box is recorded in m_switches so that
// showEvent refills it and retranslateUi translates text.
QCheckBox *SettingsDialog::addSwitch(QVBoxLayout *rows, const QString &name, const char *text, int key)
{
    auto *box = new QCheckBox(this);
    box->setObjectName(name);
    box->setFont(yaHei(11));
    const auto row = GlobalSettings::Key(key);
    // Applied at once: the settings object saves its rows itself.
    connect(box, &QCheckBox::toggled, this, [row](bool on) { GlobalSettings::instance()->setValue(row, on); });
    m_switches.append({box, key, text});
    rows->addSpacing(4);
    rows->addWidget(box);
    return box;
}

void SettingsDialog::buildCaptureKeyRows(QVBoxLayout *rows)
{
    auto *row = new QHBoxLayout;
    captureKeyLabel_ = new QLabel(this);
    captureKeyLabel_->setObjectName(u"captureKeyLabel"_s);
    captureKeyEdit_ = new HotKeySettingEdit(this);
    captureKeyEdit_->setObjectName(u"captureKeyEdit_"_s);
    // Copies the show/hide field's font, style and width, so hotKeyEdit_ must already be built.
    captureKeyEdit_->setFont(hotKeyEdit_->font());
    captureKeyEdit_->setStyleSheet(hotKeyEdit_->styleSheet());
    captureKeyEdit_->setMinimumWidth(hotKeyEdit_->sizeHint().width());
    captureKeyHint_ = new QLabel(this);
    captureKeyHint_->setObjectName(u"captureKeyHint"_s);
    row->addWidget(captureKeyLabel_);
    row->addWidget(captureKeyEdit_);
    row->addWidget(captureKeyHint_);
    row->addStretch();
    rows->addLayout(row);

    auto *conflictRow = new QHBoxLayout;
    captureKeyConflict_ = makeWarning(this, u"captureKeyConflict_"_s);
    m_captureKeyIndent = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    conflictRow->addSpacerItem(m_captureKeyIndent);
    conflictRow->addWidget(captureKeyConflict_);
    conflictRow->addStretch();
    rows->addLayout(conflictRow);
}

void SettingsDialog::fillHotKey(HotKeySettingEdit *edit, QLabel *conflict, int action)
{
    const auto which = HotKeys::Action(action);
    const int key = m_hotKeys->key(which);
    // The conflict message and the field both depend on whether the stored key is usable at all.
    const bool usable = ShowHideHotKey::isUsable(key);
    // A stored key that is not held was refused at start (or at the last press).
    // Where the desktop binds the keys (DesktopKeysNote) the fields are hidden, and so is this.
    conflict->setVisible(!edit->isHidden() && usable && !m_hotKeys->isRegistered(which));
    // An unusable show/hide key leaves the field as it was.
    if (!usable && which == HotKeys::ShowHide)
        return;
    edit->setText(ShowHideHotKey::displayText(key));
    // An unusable capture key shows its display text with current key 0.
    edit->setCurrentKey(usable ? key : 0);
}

void SettingsDialog::onAutoStartClicked(bool checked)
{
    // The box then shows what AutoStart reports, not what was clicked, so a failed change flips
    // back.
    const bool done = AutoStart::setEnabled(checked, QCoreApplication::applicationFilePath());
    autoStart_->setChecked(AutoStart::isEnabled());
    // The error shows only while the last setEnabled returned false; showEvent hides it again.
    autoStartError_->setVisible(!done);
}

void SettingsDialog::showHotKeyConflict(bool refused)
{
    hotKeyConflict_->setVisible(refused);
}

void SettingsDialog::buildLanguageRow(QVBoxLayout *column)
{
    auto *row = new QHBoxLayout;
    languageLabel_ = new QLabel(this);
    languageLabel_->setObjectName(u"languageLabel"_s);
    language_ = new AnchoredComboBox(this);
    language_->setObjectName(u"language_"_s);
    language_->setFont(yaHei(11));
    // Each language is named in itself, so that a user who cannot read the current one finds theirs.
    language_->addItem(QString(), QString());
    language_->addItem(u"简体中文"_s, InterfaceLanguage::code(InterfaceLanguage::SimplifiedChinese));
    language_->addItem(u"繁體中文"_s, InterfaceLanguage::code(InterfaceLanguage::TraditionalChinese));
    language_->addItem(u"English"_s, InterfaceLanguage::code(InterfaceLanguage::English));
    const int chosen = language_->findData(
        GlobalSettings::instance()->value(GlobalSettings::InterfaceLanguage).toString());
    // A stored code that matches no item (findData gives -1) falls back to item 0.
    language_->setCurrentIndex(qMax(chosen, 0));
    retranslateLanguageRow();
    // Applied at once: the program follows the setting (see main), every open window with it.
    connect(language_, &QComboBox::activated, this, [this](int index) {
        GlobalSettings::instance()->setValue(GlobalSettings::InterfaceLanguage, language_->itemData(index));
    });
    row->addWidget(languageLabel_);
    row->addWidget(language_);
    row->addStretch();
    column->addLayout(row);
}

void SettingsDialog::retranslateLanguageRow()
{
    languageLabel_->setText(tr("语言:"));
    language_->setItemText(0, tr("跟随系统"));
}

void SettingsDialog::buildWeatherCityRow(QVBoxLayout *column)
{
    auto *row = new QHBoxLayout;
    row->setObjectName(u"weatherCityLayout"_s);
    weatherCityLabel_ = new QLabel(this);
    weatherCityLabel_->setObjectName(u"weatherCityLabel"_s);
    weatherCity_ = new CityChooser(this);
    weatherCity_->setObjectName(u"weatherCity_"_s);
    weatherCity_->setFont(yaHei(12));
    weatherCity_->setMinimumWidth(200);
    weatherCityHint_ = new QLabel(this);
    weatherCityHint_->setObjectName(u"weatherCityHint"_s);
    row->addWidget(weatherCityLabel_);
    row->addWidget(weatherCity_);
    row->addWidget(weatherCityHint_);
    row->addStretch();
    column->addLayout(row);
}

void SettingsDialog::buildBackupRows(QVBoxLayout *rows)
{
    auto *buttons = new QHBoxLayout;
    backupData_ = new QPushButton(this);
    backupData_->setObjectName(u"backupData_"_s);
    restoreData_ = new QPushButton(this);
    restoreData_->setObjectName(u"restoreData_"_s);
    buttons->addWidget(backupData_);
    buttons->addWidget(restoreData_);
    buttons->addStretch();
    rows->addSpacing(6);
    rows->addLayout(buttons);
    // The dialog only forwards these clicks; it runs neither backup nor restore itself.
    connect(backupData_, &QPushButton::clicked, this, &SettingsDialog::backupRequested);
    connect(restoreData_, &QPushButton::clicked, this, &SettingsDialog::restoreRequested);

    auto *daily = new QHBoxLayout;
    autoBackup_ = new QCheckBox(this);
    autoBackup_->setObjectName(u"autoBackup_"_s);
    autoBackup_->setFont(yaHei(11));
    // A long path is cut in its middle (the whole one in the tool tip) rather than widening the row.
    autoBackupFolder_ = new ElidedLabel(this);
    autoBackupFolder_->setObjectName(u"autoBackupFolder_"_s);
    autoBackupFolder_->setElideMode(Qt::ElideMiddle);
    autoBackupFolder_->setMaximumWidth(260);
    chooseBackupFolder_ = new QToolButton(this);
    chooseBackupFolder_->setObjectName(u"chooseBackupFolder_"_s);
    daily->addWidget(autoBackup_);
    // Stretch 1 lets the path label take the row's spare width, up to its 260-pixel maximum.
    daily->addWidget(autoBackupFolder_, 1);
    daily->addWidget(chooseBackupFolder_);
    rows->addLayout(daily);
    connect(autoBackup_, &QCheckBox::clicked, this, &SettingsDialog::onAutoBackupClicked);
    connect(chooseBackupFolder_, &QToolButton::clicked, this, &SettingsDialog::onChooseBackupFolder);
    // Where DataBackup is unavailable all four controls stay disabled; retranslateUi adds the
    // reason as tool tip.
    const bool available = DataBackup::available();
    for (QWidget *widget : backupWidgets())
        widget->setEnabled(available);
}

QList<QWidget *> SettingsDialog::backupWidgets() const
{
    // The folder label is not among them; it only shows text.
    return {backupData_, restoreData_, autoBackup_, chooseBackupFolder_};
}

void SettingsDialog::onAutoBackupClicked(bool checked)
{
    // Checking asks for a folder; a cancelled choice stores nothing, and showBackupFolder unchecks
    // the box again when no folder was stored before.
    if (checked)
        onChooseBackupFolder();
    else
        GlobalSettings::instance()->setValue(GlobalSettings::AutoBackupFolder, QString());
    showBackupFolder();
}

void SettingsDialog::onChooseBackupFolder()
{
    const QString current = GlobalSettings::instance()->value(GlobalSettings::AutoBackupFolder).toString();
    // Starts in the stored folder, or in Documents when none is stored; an empty answer (cancel)
    // keeps the stored one.
    const QString folder = FileDialogs::folderName(
        this, tr("选择自动备份的文件夹"),
        current.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : current);
    if (!folder.isEmpty())
        GlobalSettings::instance()->setValue(GlobalSettings::AutoBackupFolder, folder);
    showBackupFolder();
}

void SettingsDialog::showBackupFolder()
{
    const QString folder = GlobalSettings::instance()->value(GlobalSettings::AutoBackupFolder).toString();
    // The box state comes from the folder alone: checked exactly when a folder is stored.
    autoBackup_->setChecked(!folder.isEmpty());
    autoBackupFolder_->setFullText(QDir::toNativeSeparators(folder));
}

void SettingsDialog::showEvent(QShowEvent *event)
{
    // After the base class, every control below is refilled from the stored values.
    FramelessDialog::showEvent(event);
    GlobalSettings *settings = GlobalSettings::instance();
    weatherCity_->setAreaId(settings->weatherCity());
    hideWhenClose_->setChecked(settings->onlyHideWhenClose());
    quitWhenClose_->setChecked(!settings->onlyHideWhenClose());
    autoStart_->setChecked(AutoStart::isEnabled());
    // An error from an earlier showing does not carry over.
    autoStartError_->hide();
    for (const Switch &row : std::as_const(m_switches))
        row.box->setChecked(settings->value(GlobalSettings::Key(row.key)).toBool());
    fillHotKey(hotKeyEdit_, hotKeyConflict_, HotKeys::ShowHide);
    fillHotKey(captureKeyEdit_, captureKeyConflict_, HotKeys::Capture);
    showBackupFolder();
}

void SettingsDialog::onClose()
{
    GlobalSettings *settings = GlobalSettings::instance();
    // A text that names no city keeps the stored choice.
    QString areaId;
    if (weatherCity_->areaId(&areaId))
        settings->setWeatherCity(areaId);
    // Its row is saved at once when it changed, and whatever else is pending with it.
    settings->setValue(GlobalSettings::OnlyHideWhenClose, hideWhenClose_->isChecked());
    accept();
}
