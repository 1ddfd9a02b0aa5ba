#include "GlobalSettings.h"

#include "DataFile.h"
#include "DataFolders.h"
#include "InterfaceLanguage.h"
#include "XmlWriter.h"

#include <QCoreApplication>

#include <cmath>

namespace {

using Type = GlobalSettings::SettingType;

// A row's flags (QPA_SETTING_ROWS).
enum RowFlag : unsigned { Plain = 0, FirstVersion = 1, SavedAtOnce = 2 };

// Base-10 value of an element's text; anything else reads as 0, as the file format says.
int elementValue(const XmlNode &element)
{
    return element.text.toInt();
}

// A hot key is stored as a Qt key code; whether the key may be used is decided when it is registered.
bool isPositiveInt(const QVariant &value)
{
    return value.toInt() > 0;
}

bool isLanguageChoice(const QVariant &value)
{
    return InterfaceLanguage::isChoice(value.toString());
}

struct SettingRow
{
    GlobalSettings::Key key;
    const char *element;
    Type type;
    QVariant defaultValue;
    bool (*check)(const QVariant &);
    unsigned flags;
};

const std::array<SettingRow, GlobalSettings::KeyCount> &rows()
{
#define QPA_SETTING_ROW(key, element, type, defaultValue, check, flags)                                                \
    SettingRow{GlobalSettings::key, element, Type::type, defaultValue, check, flags},
    static const std::array<SettingRow, GlobalSettings::KeyCount> table{{QPA_SETTING_ROWS(QPA_SETTING_ROW)}};
#undef QPA_SETTING_ROW
    return table;
}

const SettingRow &rowOf(GlobalSettings::Key key)
{
    Q_ASSERT(key >= 0 && key < GlobalSettings::KeyCount);
    return rows()[key];
}

bool validCoordinates(double latitude, double longitude)
{
    return std::isfinite(latitude) && std::isfinite(longitude) && std::fabs(latitude) <= 90
        && std::fabs(longitude) <= 180;
}

// Whether value has the row's type (an invalid QVariant, "not set", always has); a city's
// coordinates must be real ones.
bool hasType(Type type, const QVariant &value)
{
    if (!value.isValid())
        return true;
    switch (type) {
    case Type::Bool:
        return value.typeId() == QMetaType::Bool;
    case Type::Int:
        return value.typeId() == QMetaType::Int;
    case Type::Text:
        return value.typeId() == QMetaType::QString;
    case Type::Point:
        return value.typeId() == QMetaType::QPoint;
    case Type::City: {
        if (value.typeId() != qMetaTypeId<WeatherCityValue>())
            return false;
        const auto city = value.value<WeatherCityValue>();
        return GlobalSettings::isAreaId(city.areaId)
            && (!city.hasCoordinates || validCoordinates(city.latitude, city.longitude));
    }
    }
    return false;
}

// The value an element holds for a row; invalid when it holds none of the row's type.
QVariant readElement(const SettingRow &row, const XmlNode &element)
{
    const Type type = row.type;
    bool ok = false;
    switch (type) {
    case Type::Bool:
    case Type::Int: {
        int number = 0;
        if (row.flags & FirstVersion) {
            number = elementValue(element);
        } else {
            number = element.text.trimmed().toInt(&ok);
            if (!ok)
                return {};
        }
        return type == Type::Bool ? QVariant(number != 0) : QVariant(number);
    }
    case Type::Text:
        return element.text;
    case Type::Point: {
        bool yOk = false;
        const QPoint point(element.attribute(u"x").toInt(&ok), element.attribute(u"y").toInt(&yOk));
        return ok && yOk ? QVariant(point) : QVariant();
    }
    case Type::City: {
        // Empty or not an area id: automatic location. Coordinates that are no real ones are
        // looked up again.
        WeatherCityValue city;
        city.areaId = element.text.trimmed();
        if (!GlobalSettings::isAreaId(city.areaId))
            return {};
        bool longitudeOk = false;
        city.latitude = element.attribute(u"latitude").toDouble(&ok);
        city.longitude = element.attribute(u"longitude").toDouble(&longitudeOk);
        city.hasCoordinates = ok && longitudeOk && validCoordinates(city.latitude, city.longitude);
        if (!city.hasCoordinates)
            city.latitude = city.longitude = 0;
        return QVariant::fromValue(city);
    }
    }
    return {};
}

void writeElement(XmlWriter &xml, const SettingRow &row, const QVariant &value)
{
    const QString element = QString::fromLatin1(row.element);
    switch (row.type) {
    case Type::Bool:
        xml.textElement(element, QString::number(value.toBool() ? 1 : 0));
        return;
    case Type::Int:
        xml.textElement(element, QString::number(value.toInt()));
        return;
    case Type::Text:
        xml.textElement(element, value.toString());
        return;
    case Type::Point:
        xml.startElement(element);
        xml.attribute(QStringLiteral("x"), QString::number(value.toPoint().x()));
        xml.attribute(QStringLiteral("y"), QString::number(value.toPoint().y()));
        xml.endElement();
        return;
    case Type::City: {
        const auto city = value.value<WeatherCityValue>();
        xml.startElement(element);
        if (city.hasCoordinates) {
            // Enough digits to read back the same number.
            xml.attribute(QStringLiteral("latitude"), QString::number(city.latitude, 'g', 17));
            xml.attribute(QStringLiteral("longitude"), QString::number(city.longitude, 'g', 17));
        }
        xml.text(city.areaId);
        xml.endElement();
        return;
    }
    }
}

} // namespace

GlobalSettings *GlobalSettings::instance()
{
    static GlobalSettings settings;
    return &settings;
}

GlobalSettings::GlobalSettings()
{
    for (const SettingRow &row : rows())
        m_rows[row.key] = row.defaultValue;
    m_saveTimer.setSingleShot(true);
    // Changes made together (a dialog's fields, a drag's end) are written once.
    m_saveTimer.setInterval(0);
    connect(&m_saveTimer, &QTimer::timeout, this, [this] { save(DataFolders::settingsFilePath()); });
}

void GlobalSettings::load(const QString &filePath)
{
    XmlNode root;
    // A file has first_run and the rows; the margin tolerates comments of other tools.
    const DataFile::LoadResult result = DataFile::load(filePath, DataFile::limits(1 + KeyCount + 12), &root);
    // Without a file this process knows the defaults: a setting another instance changes meanwhile
    // is theirs at the next save, not overwritten by our unchanged default.
    if (result == DataFile::Missing)
        DataFile::assumeRead(filePath, document());
    if (result == DataFile::Loaded) {
        if (const XmlNode *common = root.child(u"common")) {
            if (const XmlNode *firstRun = common->child(u"first_run"))
                m_firstRun = elementValue(*firstRun) != 0;
            // A row that is absent (a file of an older version) or whose value is refused reads as
            // its default.
            for (const SettingRow &row : rows()) {
                const XmlNode *element = common->child(QString::fromLatin1(row.element));
                QVariant value = element ? readElement(row, *element) : QVariant();
                if (!value.isValid() || (row.check && !row.check(value)))
                    value = row.defaultValue;
                m_rows[row.key] = value;
            }
        }
    }
    emit loadFinished();
}

bool GlobalSettings::save(const QString &filePath)
{
    // This write carries whatever setValue had still to save.
    if (filePath == DataFolders::settingsFilePath())
        m_saveTimer.stop();
    return DataFile::save(filePath, document(), DataFile::Merge::OneValuePerName);
}

void GlobalSettings::endFirstRun()
{
    save(DataFolders::settingsFilePath());
}

QByteArray GlobalSettings::document() const
{
    XmlWriter xml;
    xml.startElement(QStringLiteral("torvel_settings"));
    xml.startElement(QStringLiteral("common"));
    xml.textElement(QStringLiteral("first_run"), QStringLiteral("0"));
    for (const SettingRow &row : rows()) {
        const QVariant &value = m_rows[row.key];
        // A later row at its default writes nothing, so the file stays as older versions wrote it.
        if ((row.flags & FirstVersion) || (value.isValid() && value != row.defaultValue))
            writeElement(xml, row, value);
    }
    return xml.finish();
}

QVariant GlobalSettings::value(Key key) const
{
    return m_rows[rowOf(key).key];
}

QVariant GlobalSettings::defaultValue(Key key)
{
    return rowOf(key).defaultValue;
}

bool GlobalSettings::setValue(Key key, const QVariant &value)
{
    const SettingRow &row = rowOf(key);
    if (!hasType(row.type, value) || (!value.isValid() && (row.flags & FirstVersion))
        || (value.isValid() && row.check && !row.check(value)))
        return false;
    if (value == m_rows[key])
        return true;
    store(key, value);
    if (row.flags & SavedAtOnce)
        save(DataFolders::settingsFilePath());
    emit changed(key);
    return true;
}

void GlobalSettings::store(Key key, const QVariant &value)
{
    m_rows[key] = value;
    if (!m_quitHooked && QCoreApplication::instance()) {
        // A change made just before quitting is not lost to the timer.
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &GlobalSettings::flushSave);
        m_quitHooked = true;
    }
    m_saveTimer.start();
}

void GlobalSettings::flushSave()
{
    if (m_saveTimer.isActive())
        save(DataFolders::settingsFilePath());
}

QString GlobalSettings::weatherCity() const
{
    return value(WeatherCity).value<WeatherCityValue>().areaId;
}

bool GlobalSettings::hasWeatherCityCoordinates() const
{
    return value(WeatherCity).value<WeatherCityValue>().hasCoordinates;
}

double GlobalSettings::weatherCityLatitude() const
{
    return value(WeatherCity).value<WeatherCityValue>().latitude;
}

double GlobalSettings::weatherCityLongitude() const
{
    return value(WeatherCity).value<WeatherCityValue>().longitude;
}

void GlobalSettings::setWeatherCity(const QString &areaId)
{
    if (areaId == weatherCity())
        return;
    WeatherCityValue city;
    city.areaId = areaId;
    setValue(WeatherCity, isAreaId(areaId) ? QVariant::fromValue(city) : QVariant());
}

bool GlobalSettings::setWeatherCityCoordinates(double latitude, double longitude)
{
    auto city = value(WeatherCity).value<WeatherCityValue>();
    if (city.areaId.isEmpty() || !validCoordinates(latitude, longitude))
        return false;
    city.hasCoordinates = true;
    city.latitude = latitude;
    city.longitude = longitude;
    // Looked up for the city already chosen: kept and saved with it, but the choice is unchanged.
    store(WeatherCity, QVariant::fromValue(city));
    return true;
}

bool GlobalSettings::isAreaId(const QString &text)
{
    if (text.size() != 9)
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

void GlobalSettings::resetForTest()
{
    m_firstRun = true;
    for (const SettingRow &row : rows())
        m_rows[row.key] = row.defaultValue;
    m_saveTimer.stop();
    DataFolders::resetForTest();
}
