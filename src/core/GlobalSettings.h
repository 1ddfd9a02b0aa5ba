// The one settings object: the user's settings, read from and saved to settings.dat.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <array>

struct XmlNode;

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

// Every setting, one row each:
//     ROW(key, element under "common", type, default, check, flags)
// key names the setting in code (GlobalSettings::key, also in changed()); the element is its name
// in settings.dat; type is one of GlobalSettings::SettingType; default is a QVariant expression
// (an invalid QVariant() means "not set"); check is a bool (*)(const QVariant &) or nullptr, and a
// value it refuses, read or set, leaves the default or the old value. flags is Plain or a
// combination of:
//   FirstVersion  one of the file's first elements: always written, even at its default, never
//                 "not set", and a number that is none reads as 0, as that version read it;
//   SavedAtOnce   setValue writes the file itself, before changed(), instead of soon after.
// Any other row at its default writes nothing, so the file stays as older versions wrote it. Rows
// are written in this order, after first_run. Adding a setting is one line here (docs/design.md,
// "Settings"); commas in a default need parentheses.
#define QPA_SETTING_ROWS(ROW)                                                                                          \
    ROW(OnlyHideWhenClose, "onlyHideWhenClose", Bool, true, nullptr, FirstVersion | SavedAtOnce)                       \
    ROW(HotKey, "showHideHotKey", Int, int(Qt::Key_F4), nullptr, FirstVersion | SavedAtOnce)                           \
    ROW(ShowFloatingWindow, "showFloatingWindow", Bool, true, nullptr, FirstVersion | SavedAtOnce)                     \
    ROW(WeatherCity, "weatherCity", City, QVariant(), nullptr, Plain)                                                  \
    ROW(FloatingWindowPosition, "floatingWindowPosition", Point, QVariant(), nullptr, Plain)                           \
    ROW(CaptureHotKey, "captureHotKey", Int, QVariant(), isPositiveInt, SavedAtOnce)                                   \
    ROW(ReminderSound, "reminderSound", Bool, true, nullptr, Plain)                                                    \
    ROW(SendUsageReports, "sendUsageReports", Bool, true, nullptr, Plain)                                              \
    ROW(CaptureDoubleClickSaves, "captureDoubleClickSaves", Bool, false, nullptr, Plain)                               \
    ROW(AutoBackupFolder, "autoBackupFolder", Text, QString(), nullptr, Plain)                                         \
    ROW(InterfaceLanguage, "interfaceLanguage", Text, QString(), isLanguageChoice, Plain)

// A row's key, for GlobalSettings::Key.
#define QPA_SETTING_KEY(key, ...) key,

class GlobalSettings : public QObject
{
    Q_OBJECT

public:
    // Every setting, from QPA_SETTING_ROWS.
    enum Key { QPA_SETTING_ROWS(QPA_SETTING_KEY) KeyCount };
    Q_ENUM(Key)
    // How a row's value is stored in its element. City is a nine-digit area id as the text with
    // optional "latitude" and "longitude" attributes (value: WeatherCityValue); Point has "x" and
    // "y" attributes (value: QPoint).
    enum class SettingType { Bool, Int, Text, Point, City };

    // The process-wide object, created on first use.
    static GlobalSettings *instance();

    // Reads the settings file tolerantly; always ends by emitting loadFinished().
    void load(const QString &filePath);
    // Writes the settings file atomically; false when it could not be written.
    bool save(const QString &filePath);

    bool firstRun() const { return m_firstRun; }
    // Writes the settings file now, which records first_run as 0: the next start is no first run.
    // firstRun() stays true for this run.
    void endFirstRun();
    // The three rows of the file's first version, typed.
    bool onlyHideWhenClose() const { return value(OnlyHideWhenClose).toBool(); }
    int hotKey() const { return value(HotKey).toInt(); }
    bool showFloatingWindow() const { return value(ShowFloatingWindow).toBool(); }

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

    // Restores the defaults and forgets the cached folders (DataFolders); tests only.
    void resetForTest();

signals:
    void loadFinished();
    // A setting changed in memory (by setValue or setWeatherCity; not by load, which ends in
    // loadFinished).
    void changed(GlobalSettings::Key key);

private:
    // The file's bytes for the values in memory.
    QByteArray document() const;

    GlobalSettings();
    // Stores without checking or signalling; the save is scheduled.
    void store(Key key, const QVariant &value);

    bool m_firstRun = true;
    std::array<QVariant, KeyCount> m_rows;
    QTimer m_saveTimer;
    bool m_quitHooked = false;
};

#undef QPA_SETTING_KEY
