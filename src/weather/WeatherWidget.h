// The weather page: city, dates, live observation, three-day forecast and life-index tiles.
#pragma once

#include "WeatherCache.h"
#include "WeatherRequest.h"

#include <QWidget>

#include <array>
#include <functional>

class ElidedLabel;
class QLabel;
class QToolButton;
class QVBoxLayout;
class WeatherIndexWidget;

class WeatherWidget : public QWidget
{
    Q_OBJECT

public:
    explicit WeatherWidget(QWidget *parent = nullptr);

    // The bits of a refresh: live 1, forecast 2, index 4; -1 before the first refresh.
    int finishedMask() const { return m_finishedMask; }
    // join rule of the labels: "未知" for two empties, the one present, or first + separator + second.
    static QString join(const QString &first, const QString &second, const QString &separator);

public slots:
    // Starts a refresh unless one is running.
    void onRequestWeather();
    // Puts a picture of the page (without the tool buttons) on the clipboard.
    void onCopy();
    // Lets the user choose the weather city (from a click on the city name) and refreshes.
    void onChooseCity();
    // Refreshes for a newly chosen city, at once or after the refresh that is running.
    void onCityChanged();
    void onRequestWeatherFinished(WeatherForecastRequestResult result);
    void onRequestWeatherFinished(LiveWeatherRequestResult result);
    void onRequestWeatherFinished(WeatherIndexRequestResult result);
    // Shows the air quality of this refresh, or nothing when there is none.
    void onAirQualityFinished(AirQualityResult result);

    // Gives back the background pictures (3 MB) of a page not shown for a while; they are read
    // again when it shows.
    void releasePictures();

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void buildHeader(QVBoxLayout *column);
    void buildLiveBlock(QVBoxLayout *column);
    void buildForecast();
    // The labels of one day column of the forecast panel.
    struct ForecastColumn
    {
        QLabel *title = nullptr;
        QLabel *image = nullptr;
        QLabel *temp = nullptr;
        QLabel *weather = nullptr;
        QLabel *wind = nullptr;
    };
    // Day column n (1 to 3) of the forecast panel; fills the column's labels.
    QWidget *buildForecastDay(int n, const QString &columnName, const QString &titleName, ForecastColumn &labels);
    void buildIndexPanel();
    void connectSignals();
    // The page's own texts, and what it shows made again in the interface language.
    void retranslateUi();

    void updateDate();
    void markFinished(int bit);
    bool isIdle() const { return m_finishedMask == 7 || m_finishedMask == -1; }
    void showDayPicture(QLabel *image, const QString &code);
    void setBackground(QWidget *widget, const QString &fileName, bool scaled);
    void setBackgrounds();
    // The day columns' titles: 今天, 明天, 后天, or the dates from today for a saved forecast.
    void showForecastTitles(const QDate &today, const QDateTime &savedAt);
    void showForecast(WeatherForecastRequestResult result, const QDateTime &savedAt);
    void showLive(const LiveWeatherRequestResult &result, const QDateTime &savedAt);
    void showIndex(const WeatherIndexRequestResult &result, const QDateTime &savedAt);
    // The air quality of this refresh, beside the live observation it was measured with only.
    void updateAirQuality();
    // Whether a failed result may be stood in for by the saved one: not when a newly chosen city
    // failed, whose page would otherwise show the old city's weather.
    bool canShowSaved() const;
    // The message of a refresh that failed with nothing to show, made by message in the
    // interface language (none or empty: hide it).
    void showFailure(const std::function<QString()> &message);
    // After the last result of a refresh: keeps a complete refresh, starts a refresh asked for meanwhile.
    void finishRefresh();
    static QString savedText(const QDateTime &savedAt);
    // The chosen city's name; empty for automatic location.
    static QString chosenCityName();
    // Today at the place: by its offset from UTC when the forecast gave one, else the machine's.
    static QDate placeToday(const WeatherForecastRequestResult &forecast);

    WeatherRequest m_request;
    int m_finishedMask = -1;
    // The last complete refresh, shown in place of failed results.
    SavedWeather m_saved;
    // The results of the running refresh.
    SavedWeather m_latest;
    bool m_refreshAgain = false;
    // The running refresh's air quality, and whether the page shows the observation it belongs to.
    AirQualityResult m_airQuality;
    bool m_liveIsCurrent = false;
    // What the page shows, from this refresh or saved: a page of "N/A" has nothing to copy.
    bool m_showsLive = false;
    bool m_showsForecast = false;
    bool m_showsIndex = false;
    // What the page shows, kept to show it again in another language.
    template<typename Result> struct Shown
    {
        Result result;
        QDateTime savedAt;
        bool valid = false;
    };
    Shown<WeatherForecastRequestResult> m_shownForecast;
    Shown<LiveWeatherRequestResult> m_shownLive;
    Shown<WeatherIndexRequestResult> m_shownIndex;
    std::function<QString()> m_failure;
    // The city label names the chosen city (its refresh failed) rather than the observation's.
    bool m_showsChosenCity = false;

    QLabel *city_ = nullptr;
    QLabel *releaseTime_ = nullptr;
    QLabel *date_ = nullptr;
    QLabel *lunarDate_ = nullptr;
    QWidget *toolWidget_ = nullptr;
    QToolButton *refresh_ = nullptr;
    QToolButton *copy_ = nullptr;
    QLabel *temp_ = nullptr;
    QLabel *wind_ = nullptr;
    QLabel *humidity_ = nullptr;
    // The Chinese air quality index with its level's colour; hidden when unknown.
    ElidedLabel *aqi_ = nullptr;
    // Says a refresh is running beside the tool buttons.
    QLabel *status_ = nullptr;
    // Why nothing is shown, with 重试.
    QWidget *failure_ = nullptr;
    QLabel *failureText_ = nullptr;
    QToolButton *retry_ = nullptr;
    // When the shown indices were saved, for indices from the cache.
    QLabel *indexSavedTime_ = nullptr;
    bool m_picturesReleased = false;
    QWidget *forecastWidget_ = nullptr;
    QLabel *forecast_ = nullptr;
    QLabel *forecastReleaseTime_ = nullptr;
    QWidget *day1_ = nullptr;
    QWidget *day2_ = nullptr;
    QWidget *day3 = nullptr;
    // Today, tomorrow and the day after.
    std::array<ForecastColumn, 3> m_forecastColumns;
    QWidget *indexWidget_ = nullptr;
    WeatherIndexWidget *index1_ = nullptr;
    WeatherIndexWidget *index2_ = nullptr;
    WeatherIndexWidget *index3_ = nullptr;
    WeatherIndexWidget *index4_ = nullptr;
};
