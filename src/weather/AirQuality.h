// The Chinese air quality index (HJ 633-2012) from pollutant concentrations, and the reader of
// Open-Meteo's keyless air-quality reply that gives them.
#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace AirQuality {

// The six pollutants of the index. Concentrations in µg/m³, CO in mg/m³.
enum class Pollutant { Pm25, Pm10, O3, No2, So2, Co };

struct Concentrations
{
    double pm25 = 0;
    double pm10 = 0;
    double o3 = 0;
    double no2 = 0;
    double so2 = 0;
    double co = 0; // mg/m³
};

struct Index
{
    int aqi = 0;
    QString level; // 优, 良, 轻度污染, 中度污染, 重度污染, 严重污染
    quint32 colour = 0; // the level's colour of the standard, 0xRRGGBB
    QStringList primary; // the pollutants with the highest individual index when aqi > 50
};

// The individual index of one hourly concentration: the standard's 1-hour breakpoints for O3, NO2,
// SO2 and CO, its 24-hour ones for PM2.5 and PM10 (the way hourly reports apply them); SO2 above
// 800 µg/m³ by its 24-hour breakpoints, as the standard asks. Rounded up; 500 above the table;
// nothing for a negative or non-finite value.
std::optional<int> individualIndex(Pollutant pollutant, double concentration);
// The index: the highest individual index, its level, colour and primary pollutants.
Index index(const Concentrations &concentrations);
// The level word and colour of an index value.
QString levelOf(int aqi);
quint32 colourOf(int aqi);
// "PM2.5", "PM10", "O₃", "NO₂", "SO₂", "CO".
QString pollutantName(Pollutant pollutant);

// Address of the current concentrations at a place.
QUrl requestUrl(const QString &base, double latitude, double longitude);
// Reads a reply's "current" concentrations (Open-Meteo gives CO in µg/m³). Nothing when the reply
// is not JSON, lacks a pollutant, or has a negative, non-finite value or one above the top of the
// pollutant's table.
std::optional<Concentrations> readReply(const QByteArray &body);

} // namespace AirQuality

// One refresh's air quality: nothing to show unless ok.
struct AirQualityResult
{
    bool ok = false;
    AirQuality::Index index;
};
Q_DECLARE_METATYPE(AirQualityResult)
