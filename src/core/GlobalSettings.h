// The one settings object: the user's settings, the program's folders and the hot-key names.
#pragma once

#include <QMap>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <array>

struct XmlNode;

// Windows virtual-key code and display name of a key the hot key may use.
struct KeyName
{
    int virtualKey = 0;
    QString displayName;
};

// The weather city: a nine-digit area id, with its coordinates once they were looked up.
struct WeatherCityValue
{
    QString areaId;
    bool hasCoordinates = false;
    double latitude = 0;
    double longitude = 0;

    friend bool operator==(const WeatherCityValue &a, const WeatherCityValue &b)
    {
        return a.areaId == b.areaId && a.hasCoordinates == b.hasCoordinates && a.latitude == b.latitude
            && a.longitude == b.longitude;
    }
};
Q_DECLARE_METATYPE(WeatherCityValue)

// Settings beyond the four of the file's first version, one row each:
//     ROW(key, element under "common", type, default, check)
// key names the setting in code (GlobalSettings::key, also in changed()); the element is its name
// in settings.dat; type is one of GlobalSettings::SettingType; default is a QVariant expression
// (an invalid QVariant() means "not set"); check is a bool (*)(const QVariant &) or nullptr, and a
// value it refuses, read or set, leaves the default or the old value. A row at its default writes
// nothing, so the file stays as older versions wrote it. Rows are written in this order. Adding a
// setting is one line here (docs/design.md, "Settings"); commas in a default need parentheses.
#define QPA_SETTING_ROWS(ROW)                                                                      \
    ROW(WeatherCity, "weatherCity", City, QVariant(), nullptr)                                    \
    ROW(FloatingWindowPosition, "floatingWindowPosition", Point, QVariant(), nullptr)         \
    ROW(CaptureHotKey, "captureHotKey", Int, QVariant(), isPositiveInt)                         \
    ROW(ReminderSound, "reminderSound", Bool, true, nullptr)                                     \
    ROW(SendUsageReports, "sendUsageReports", Bool, true, nullptr)                               \
    ROW(CaptureDoubleClickSaves, "captureDoubleClickSaves", Bool, false, nullptr)                 \
    ROW(AutoBackupFolder, "autoBackupFolder", Text, QString(), nullptr)                          \
    ROW(InterfaceLanguage, "interfaceLanguage", Text, QString(), isLanguageChoice)

class GlobalSettings : public QObject
{
    Q_OBJECT

public:
    // Every setting: the first three are the file's original ones (saved as their setters say),
    // the rest come from QPA_SETTING_ROWS (saved by this object, see setValue).
    enum Key {
        OnlyHideWhenClose,
        HotKey,
        ShowFloatingWindow,
#define QPA_SETTING_KEY(key, ...) key,
        QPA_SETTING_ROWS(QPA_SETTING_KEY)
#undef QPA_SETTING_KEY
        KeyCount
    };
    Q_ENUM(Key)
    static constexpr int kFirstRow = ShowFloatingWindow + 1;
    // How a row's value is stored in its element. City is a nine-digit area id as the text with
    // optional "latitude" and "longitude" attributes (value: WeatherCityValue); Point has "x" and
    // "y" attributes (value: QPoint).
    enum class SettingType { Bool, Int, Text, Point, City };

    // The process-wide object, created on first use.
    static GlobalSettings *instance();

    // The per-user data folder (created on first call); no trailing separator.
    QString dataDirectory();
    // dataDirectory() + "/settings.dat".
    QString settingsFilePath();
    // The Resources folder beside the executable, with a trailing separator.
    QString resourcesDirectory();
    // dataDirectory() + "/" + fileName, for the page data files.
    QString dataFilePath(const QString &fileName);

    // Reads the settings file tolerantly; always ends by emitting loadFinished().
    void load(const QString &filePath);
    // Writes the settings file atomically; false when it could not be written.
    bool save(const QString &filePath);

    bool firstRun() const { return m_firstRun; }
    bool onlyHideWhenClose() const { return m_onlyHideWhenClose; }
    // Stores only (saved by the next save).
    void setOnlyHideWhenClose(bool value);
    int hotKey() const { return m_hotKey; }
    // Stores only (saved by the next save).
    void setHotKey(int key);
    bool showFloatingWindow() const { return m_showFloatingWindow; }
    // Stores and saves at once, but only when the value changes.
    void setShowFloatingWindow(bool value);

    // The weather city (the WeatherCity row): empty for automatic location by IP address, else the
    // nine-digit area id of a row of the city table. Setting another city forgets its coordinates.
    QString weatherCity() const;
    void setWeatherCity(const QString &areaId);
    // Coordinates of the chosen city, looked up once and kept with it.
    bool hasWeatherCityCoordinates() const;
    double weatherCityLatitude() const;
    double weatherCityLongitude() const;
    // Stores valid coordinates (finite, latitude within ±90, longitude within ±180) of the chosen
    // city and saves them; false otherwise. No changed(): the choice is the same.
    bool setWeatherCityCoordinates(double latitude, double longitude);
    // True for nine ASCII digits, the form of an area id.
    static bool isAreaId(const QString &text);

    // A row's value; the row's default while it is not set.
    QVariant value(Key key) const;
    // Stores a row's value when its check accepts it (false otherwise): emits changed(key) when
    // the value differs and saves soon after, several changes in one write (flushSave() forces it).
    bool setValue(Key key, const QVariant &value);
    // Writes a pending save of setValue now; the application calls it when it quits.
    void flushSave();
    // The row's default value.
    static QVariant defaultValue(Key key);

    // Fills the table of keys the hot key may use (once).
    void initKeyNames();
    // The table entry of a Qt key code, or null when the key may not be used.
    const KeyName *findKeyName(int qtKey) const;
    // The whole table, ordered by Qt key code.
    const QMap<int, KeyName> &keyNames() const { return m_keyNames; }

    // Forgets cached paths and restores defaults; tests only.
    void resetForTest();

signals:
    void loadFinished();
    // A setting changed in memory (by a setter or setValue; not by load, which ends in loadFinished).
    void changed(GlobalSettings::Key key);

private:
    // The file's bytes for the values in memory.
    QByteArray document() const;

    GlobalSettings();
    // Stores without checking or signalling; the save is scheduled.
    void store(Key key, const QVariant &value);

    bool m_firstRun = true;
    bool m_onlyHideWhenClose = true;
    QString m_dataDirectory;
    static constexpr int kDefaultHotKey = 16777267; // Qt::Key_F4
    int m_hotKey = kDefaultHotKey;
    bool m_showFloatingWindow = true;
    std::array<QVariant, KeyCount - kFirstRow> m_rows;
    QTimer m_saveTimer;
    bool m_quitHooked = false;
    QString m_settingsFilePath;
    QString m_resourcesDirectory;
    QMap<int, KeyName> m_keyNames;
};
