// Built-in lookup tables between the location service's city names and the weather service's codes.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVector>

class CodeTable
{
public:
    CodeTable() = default;

    // Stores value under key; a repeated key keeps the later value.
    void insert(const QString &key, const QString &value) { m_map.insert(key, value); }
    // The value stored under exactly key, or an empty string (also for an empty key).
    QString lookup(const QString &key) const;
    int size() const { return int(m_map.size()); }

private:
    QMap<QString, QString> m_map;
};

// City name -> nine-digit weather area id, built on first use.
const CodeTable &cityAreaIds();
// Two-digit phenomenon code -> Chinese name.
const CodeTable &weatherPhenomena();
// One-digit wind-force code -> Chinese text.
const CodeTable &windForces();
// One-digit wind-direction code -> Chinese name.
const CodeTable &windDirections();
// The Chinese text of a wind level or range ("5" -> "5级"), as the tables hold it.
QString windLevelText(const QString &level);
// A word of these tables or of the weather readers (a phenomenon, wind, "5级") in the interface
// language; any other text as it is.
QString weatherWordText(const QString &word);

// One row of the city table, in table order (ascending area id).
struct CityRow
{
    QString areaId;
    QString name; // Simplified, as the services know the city
    QString traditional; // the name in Traditional characters
    QString english; // pinyin, e.g. Lu'an
};
// The rows of a city table file: "areaId<TAB>Simplified[<TAB>Traditional<TAB>English]" a line.
// A row without a numeric id or a name is skipped; a missing or empty Traditional or English
// name is the Simplified one; further columns are ignored.
QVector<CityRow> parseCityRows(const QByteArray &data);
// Every row of the city table, repeated names included.
const QVector<CityRow> &cityRows();
// Which name of a row the interface language shows: 0 Simplified, 1 Traditional, 2 English.
int cityNameColumn();
// The name of row in column (as cityNameColumn numbers them).
QString cityNameIn(const CityRow &row, int column);
// The name of row in the interface language.
QString cityDisplayName(const CityRow &row);
// A city of the table named by its Simplified name, in the interface language; other names as given.
QString cityDisplayName(const QString &name);
// The row of an area id, or null when the table has no such row.
const CityRow *cityRowOfAreaId(const QString &areaId);
// The province of an area id (its digits 4 and 5), e.g. 北京 or 广东; empty when unknown.
QString provinceOfAreaId(const QString &areaId);
// A province of provinceOfAreaId in the interface language.
QString provinceDisplayName(const QString &province);
