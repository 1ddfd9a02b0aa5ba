/*
 * Builds and drives the weather page: city and dates, the live observation, a three-day forecast
 * panel, up to four index tiles and an air-quality badge. A refresh disables the tools and calls
 * m_request, whose three finished signals each arrive at an overload of onRequestWeatherFinished.
 * Each overload stores its result in m_latest and shows either it or, on failure, the matching
 * part of m_saved (loaded from the cache file at construction). Each overload also sets one bit in
 * m_finishedMask; when all three bits are set, finishRefresh saves a fully successful round and
 * starts a deferred rerun. What is shown is kept in m_shown* members and m_failure, so
 * retranslateUi can redraw everything in a new language.
 */
#include "WeatherWidget.h"

#include "ButtonStyle.h"
#include "CityChooser.h"
#include "CodeTable.h"
#include "DataFolders.h"
#include "ElidedLabel.h"
#include "GlobalSettings.h"
#include "LunarCalendar.h"
#include "MyMessageBox.h"
#include "Pictures.h"
#include "ProgramFont.h"
#include "WeatherIndexWidget.h"

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QCoreApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Placeholder text that every label shows until a result fills it, and again whenever a result is
// missing or failed.
const QString NotAvailable = u"N/A"_s;

// Borderless at rest, so the style sheet paints the whole button: left to the base style, its
// panel went into the pixmap cache under the palette's key, and every refresh (which disables and
// enables the buttons, and so gives them a new palette) added new ones, about 14 KiB a refresh.
const QString ToolButtonStyle = ButtonStyle::highlighted(u"QToolButton"_s, u"165, 225, 253"_s, u"165, 225, 253"_s, true,
                                                         u"border: none;"_s);

// Every label is plain text in the program's sans font. The default text makes a freshly built
// label show the placeholder.
QLabel *makeLabel(QWidget *parent, const QString &name, int pointSize, const QString &text = NotAvailable)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    // Texts from the network are never markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(ProgramFont::sans(pointSize));
    return label;
}

// The refresh and copy buttons share this shape and the borderless ToolButtonStyle defined above.
QToolButton *makeToolButton(QWidget *parent, const QString &name, const QString &icon)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(u"..."_s);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(24, 24));
    button->setStyleSheet(ToolButtonStyle);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Phenomenon codes are two digits; anything else from the network never becomes part of a path.
bool isPictureCode(const QString &code)
{
    // The ASCII check matters because QChar::isDigit also accepts other Unicode decimal digits,
    // such as fullwidth ones, which have no picture file.
    return code.size() == 2 && code.at(0).isDigit() && code.at(1).isDigit() && code.at(0).unicode() < 128
        && code.at(1).unicode() < 128;
}

// The same path is read in the constructor and written in finishRefresh, so the cache survives
// restarts.
QString cacheFilePath()
{
    return DataFolders::dataFilePath(u"weather.dat"_s);
}

} // namespace

// buildForm must come first because connectSignals and retranslateUi use the widgets it creates.
// No weather is requested here.
WeatherWidget::WeatherWidget(QWidget *parent)
    : QWidget(parent)
    , m_saved(WeatherCache::load(cacheFilePath()))
{
    buildForm();
    connectSignals();
    retranslateUi();
}

// Static texts are set first. Whatever was already shown is then redrawn from its stored copy, so
// weekdays, relative day names and weather words follow the new language.
void WeatherWidget::retranslateUi()
{
    refresh_->setToolTip(tr("更新天气"));
    copy_->setToolTip(tr("拷贝天气信息到剪切板"));
    status_->setText(tr("正在更新天气…"));
    city_->setToolTip(tr("点击选择城市"));
    retry_->setText(tr("重试"));
    forecast_->setText(tr("72小时预报"));
    // What the page shows again in the new language: dates, words of the results, messages.
    if (!date_->text().isEmpty())
        updateDate();
    if (m_shownForecast.valid)
        showForecast(m_shownForecast.result, m_shownForecast.savedAt);
    else
        showForecastTitles(QDate(), QDateTime());
    if (m_shownLive.valid)
        showLive(m_shownLive.result, m_shownLive.savedAt);
    if (m_showsChosenCity)
        city_->setText(cityDisplayName(chosenCityName()));
    if (m_shownIndex.valid)
        showIndex(m_shownIndex.result, m_shownIndex.savedAt);
    // Calls the stored message function again, so an open failure message is rebuilt with tr in
    // the new language.
    showFailure(m_failure);
}

void WeatherWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

// Examples: ("25", "18", "-") gives "25-18"; ("", "18") gives "18"; ("25", "25") gives "25"; two
// empty parts give the translated word for unknown.
QString WeatherWidget::join(const QString &first, const QString &second, const QString &separator)
{
    if (first.isEmpty() && second.isEmpty())
        return tr("未知");
    if (first.isEmpty())
        return second;
    if (second.isEmpty() || first == second)
        return first;
    return first + separator + second;
}

// Lays out a left column (header, live block), a right column (tools, status, forecast panel) and
// the index panel along the bottom. The page's own picture is set in resizeEvent, because scaling
// needs its final size.
void WeatherWidget::buildForm()
{
    setObjectName(u"WeatherWidget"_s);
    setFixedHeight(470);
    setAutoFillBackground(true);
    // The page's own texts stand on the sky picture; the panels set their own colours.
    setStyleSheet(u"QLabel{color: rgb(22, 66, 116);}"_s);

    auto *page = new QVBoxLayout(this);
    page->setObjectName(u"verticalLayout"_s);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setObjectName(u"horizontalLayout"_s);
    top->setContentsMargins(36, 16, 16, 10);
    top->setSpacing(10);

    auto *left = new QVBoxLayout;
    left->setObjectName(u"verticalLayout_2"_s);
    left->setSpacing(4);
    buildHeader(left);
    left->addStretch(1);
    buildLiveBlock(left);
    left->addStretch(2);
    top->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    right->setObjectName(u"verticalLayout_3"_s);
    right->setSpacing(6);
    // Refresh and copy sit in one container, so a refresh can disable both at once and onCopy can
    // hide both during the grab.
    toolWidget_ = new QWidget(this);
    toolWidget_->setObjectName(u"toolWidget_"_s);
    auto *tools = new QHBoxLayout(toolWidget_);
    tools->setObjectName(u"horizontalLayout_3"_s);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(4);
    refresh_ = makeToolButton(toolWidget_, u"refresh_"_s, u":/icon/icon_refresh"_s);
    copy_ = makeToolButton(toolWidget_, u"copy_"_s, u":/icon/icon_copy"_s);
    tools->addWidget(refresh_);
    tools->addWidget(copy_);
    auto *toolRow = new QHBoxLayout;
    toolRow->setSpacing(8);
    // Stays hidden except while a refresh runs; markFinished toggles it.
    status_ = makeLabel(this, u"status_"_s, 10, QString());
    status_->hide();
    toolRow->addStretch(1);
    toolRow->addWidget(status_, 0, Qt::AlignVCenter);
    toolRow->addWidget(toolWidget_, 0, Qt::AlignTop);
    right->addLayout(toolRow);
    buildForecast();
    right->addStretch(1);
    right->addWidget(forecastWidget_, 0, Qt::AlignRight);
    right->addStretch(1);
    top->addLayout(right);

    page->addLayout(top, 1);
    buildIndexPanel();
    page->addWidget(indexWidget_);

    // The forecast panel already has its fixed 482×242 size here, so its picture can be scaled
    // now. The index panel's picture is left unscaled.
    setBackground(forecastWidget_, u"forecast_bg.png"_s, true);
    setBackground(indexWidget_, u"bg_weather_index.png"_s, false);
}

// Reloads the three pictures that releasePictures dropped.
void WeatherWidget::setBackgrounds()
{
    setBackground(this, u"weather_bg.jpg"_s, true);
    setBackground(forecastWidget_, u"forecast_bg.png"_s, true);
    setBackground(indexWidget_, u"bg_weather_index.png"_s, false);
}

// Replaces the Window brush of the page and both panels with an empty one, so their pixmaps can be
// freed. The flag makes the next showEvent load them again.
void WeatherWidget::releasePictures()
{
    for (QWidget *widget : {static_cast<QWidget *>(this), forecastWidget_, indexWidget_}) {
        QPalette palette = widget->palette();
        palette.setBrush(QPalette::All, QPalette::Window, QBrush());
        widget->setPalette(palette);
    }
    m_picturesReleased = true;
}

void WeatherWidget::showEvent(QShowEvent *event)
{
    // std::exchange returns the old flag and clears it, so the pictures are reloaded once per
    // release and not on every show.
    if (std::exchange(m_picturesReleased, false))
        setBackgrounds();
    QWidget::showEvent(event);
}

void WeatherWidget::buildHeader(QVBoxLayout *column)
{
    auto *cityRow = new QHBoxLayout;
    cityRow->setObjectName(u"horizontalLayout_4"_s);
    cityRow->setSpacing(8);
    city_ = makeLabel(this, u"city_"_s, 22);
    city_->setCursor(Qt::PointingHandCursor);
    // A left-button release on the city name opens the city chooser; see eventFilter.
    city_->installEventFilter(this);
    releaseTime_ = makeLabel(this, u"releaseTime_"_s, 11);
    cityRow->addWidget(city_, 0, Qt::AlignBottom);
    cityRow->addWidget(releaseTime_, 0, Qt::AlignBottom);
    cityRow->addStretch(1);
    column->addLayout(cityRow);

    auto *dateRow = new QHBoxLayout;
    dateRow->setObjectName(u"horizontalLayout_5"_s);
    dateRow->setSpacing(10);
    date_ = makeLabel(this, u"date_"_s, 12, QString());
    lunarDate_ = makeLabel(this, u"lunarDate_"_s, 11, QString());
    dateRow->addWidget(date_, 0, Qt::AlignBottom);
    dateRow->addWidget(lunarDate_, 0, Qt::AlignBottom);
    dateRow->addStretch(1);
    column->addLayout(dateRow);
}

void WeatherWidget::buildLiveBlock(QVBoxLayout *column)
{
    temp_ = makeLabel(this, u"temp_"_s, 40);
    wind_ = makeLabel(this, u"wind_"_s, 16);
    humidity_ = makeLabel(this, u"humidity_"_s, 16);
    column->addWidget(temp_);
    column->addSpacing(6);
    column->addWidget(wind_);
    column->addWidget(humidity_);
    // Six primary pollutants must not push the forecast panel off the page.
    aqi_ = new ElidedLabel(this);
    aqi_->setObjectName(u"aqi_"_s);
    aqi_->setFont(ProgramFont::sans(12));
    aqi_->hide();
    column->addWidget(aqi_, 0, Qt::AlignLeft);

    // The failure row stays hidden until showFailure receives non-empty text. Its retry button
    // runs the same slot as refresh.
    failure_ = new QWidget(this);
    failure_->setObjectName(u"failure_"_s);
    auto *row = new QHBoxLayout(failure_);
    row->setContentsMargins(0, 6, 0, 0);
    row->setSpacing(8);
    failureText_ = makeLabel(failure_, u"failureText_"_s, 11, QString());
    failureText_->setWordWrap(true);
    retry_ = new QToolButton(failure_);
    retry_->setObjectName(u"retry_"_s);
    retry_->setFont(ProgramFont::sans(10));
    retry_->setCursor(Qt::PointingHandCursor);
    row->addWidget(failureText_, 1);
    row->addWidget(retry_, 0, Qt::AlignVCenter);
    failure_->hide();
    column->addWidget(failure_);
}

void WeatherWidget::buildForecast()
{
    forecastWidget_ = new QWidget(this);
    forecastWidget_->setObjectName(u"forecastWidget_"_s);
    forecastWidget_->setFixedSize(482, 242);
    forecastWidget_->setAutoFillBackground(true);
    forecastWidget_->setStyleSheet(u"QLabel{color: rgb(40, 62, 90);}"_s);

    auto *panel = new QVBoxLayout(forecastWidget_);
    panel->setObjectName(u"verticalLayout_4"_s);
    panel->setContentsMargins(14, 8, 14, 10);
    panel->setSpacing(4);

    auto *title = new QHBoxLayout;
    title->setObjectName(u"horizontalLayout_6"_s);
    forecast_ = makeLabel(forecastWidget_, u"forecast_"_s, 11, QString());
    forecastReleaseTime_ = makeLabel(forecastWidget_, u"forecastReleaseTime_"_s, 9);
    title->addWidget(forecast_);
    title->addStretch(1);
    title->addWidget(forecastReleaseTime_);
    panel->addLayout(title);

    auto *days = new QHBoxLayout;
    days->setObjectName(u"horizontalLayout_7"_s);
    days->setSpacing(0);
    // Each call fills the ForecastColumn it is given by reference. m_forecastColumns[i] therefore
    // holds the labels of the i-th visible day, which showForecast and showForecastTitles address
    // by index.
    day1_ = buildForecastDay(1, u"day1_"_s, u"today_"_s, m_forecastColumns[0]);
    day2_ = buildForecastDay(2, u"day2_"_s, u"tomorrow_"_s, m_forecastColumns[1]);
    day3 = buildForecastDay(3, u"day3"_s, u"label_2"_s, m_forecastColumns[2]);
    days->addWidget(day1_);
    days->addWidget(day2_);
    days->addWidget(day3);
    panel->addLayout(days, 1);
}

QWidget *WeatherWidget::buildForecastDay(int n, const QString &columnName, const QString &titleName,
                                         ForecastColumn &labels)
{
    // The bindings are references into labels, so assigning title, image and so on fills the
    // caller's ForecastColumn.
    auto &[title, image, temp, weather, wind] = labels;
    auto *column = new QWidget(forecastWidget_);
    column->setObjectName(columnName);
    auto *layout = new QVBoxLayout(column);
    layout->setObjectName(u"dayLayout%1"_s.arg(n));
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(3);

    title = makeLabel(column, titleName, 11, QString());
    image = new QLabel(column);
    image->setObjectName(u"image%1_"_s.arg(n));
    image->setFixedSize(70, 70);
    temp = makeLabel(column, u"temp%1_"_s.arg(n), 11);
    weather = makeLabel(column, u"weather%1_"_s.arg(n), 10);
    wind = makeLabel(column, u"wind%1_"_s.arg(n), 9);
    // Column order is title, picture, temperature, weather and wind; the picture goes in right
    // after the title.
    for (QLabel *label : {title, temp, weather, wind}) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        if (label == title)
            layout->addWidget(image, 0, Qt::AlignHCenter);
    }
    weather->setWordWrap(true);
    // Inserted at index 0 after the labels exist, so this stretch lands above the title; with 2
    // below, the column sits slightly above centre.
    layout->insertStretch(0, 1);
    layout->addStretch(2);
    return column;
}

void WeatherWidget::buildIndexPanel()
{
    indexWidget_ = new QWidget(this);
    indexWidget_->setObjectName(u"indexWidget_"_s);
    indexWidget_->setFixedHeight(82);
    indexWidget_->setAutoFillBackground(true);
    indexWidget_->setStyleSheet(u"QLabel{color: rgb(40, 62, 90);}"_s);

    auto *row = new QHBoxLayout(indexWidget_);
    row->setObjectName(u"horizontalLayout_8"_s);
    // Tiles sit between the separators drawn into the panel's picture.
    row->setContentsMargins(6, 0, 6, 0);
    row->setSpacing(6);
    index1_ = new WeatherIndexWidget(indexWidget_);
    index2_ = new WeatherIndexWidget(indexWidget_);
    index3_ = new WeatherIndexWidget(indexWidget_);
    index4_ = new WeatherIndexWidget(indexWidget_);
    // Only the first tile starts visible. showIndex shows one tile per item, up to four.
    const std::array<WeatherIndexWidget *, 4> tiles{index1_, index2_, index3_, index4_};
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        tiles[i]->setObjectName(u"index%1_"_s.arg(i + 1));
        row->addWidget(tiles[i]);
        if (i > 0)
            tiles[i]->hide();
    }
    row->addStretch(1);
    indexSavedTime_ = makeLabel(indexWidget_, u"indexSavedTime_"_s, 9, QString());
    indexSavedTime_->hide();
    row->addWidget(indexSavedTime_, 0, Qt::AlignBottom | Qt::AlignRight);
}

void WeatherWidget::connectSignals()
{
    // Refresh and retry both go to onRequestWeather, which ignores the click unless the page is
    // idle.
    connect(refresh_, &QToolButton::clicked, this, &WeatherWidget::onRequestWeather);
    connect(copy_, &QToolButton::clicked, this, &WeatherWidget::onCopy);
    connect(retry_, &QToolButton::clicked, this, &WeatherWidget::onRequestWeather);
    // qOverload picks the finished signal and slot for each result type; each slot sets its own
    // bit in m_finishedMask.
    connect(&m_request, &WeatherRequest::airQualityFinished, this, &WeatherWidget::onAirQualityFinished);
    connect(&m_request, qOverload<WeatherForecastRequestResult>(&WeatherRequest::finished), this,
            qOverload<WeatherForecastRequestResult>(&WeatherWidget::onRequestWeatherFinished));
    connect(&m_request, qOverload<LiveWeatherRequestResult>(&WeatherRequest::finished), this,
            qOverload<LiveWeatherRequestResult>(&WeatherWidget::onRequestWeatherFinished));
    connect(&m_request, qOverload<WeatherIndexRequestResult>(&WeatherRequest::finished), this,
            qOverload<WeatherIndexRequestResult>(&WeatherWidget::onRequestWeatherFinished));
    // A new city, chosen here or in the settings dialog; a page not asked yet asks on its visit.
    connect(GlobalSettings::instance(), &GlobalSettings::changed, this, [this](GlobalSettings::Key key) {
        // A change that arrives mid-refresh is not lost: onCityChanged defers it until the current
        // round ends.
        if (key == GlobalSettings::WeatherCity && m_finishedMask != -1)
            onCityChanged();
    });
}

// A missing file gives a null pixmap and so an empty brush. The picture is stretched to the widget
// only when scaled is set and the widget already has a non-empty size; otherwise the brush tiles
// it at its own size.
void WeatherWidget::setBackground(QWidget *widget, const QString &fileName, bool scaled)
{
    QPixmap pixmap(DataFolders::resourcesDirectory() + fileName);
    if (scaled && !pixmap.isNull() && !widget->size().isEmpty())
        pixmap = pixmap.scaled(widget->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(pixmap));
    widget->setPalette(palette);
}

void WeatherWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The page's picture is rescaled after every resize, because the brush does not follow the
    // size by itself.
    setBackground(this, u"weather_bg.jpg"_s, true);
}

bool WeatherWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release on the city label is consumed; every other event goes on to the
    // base filter.
    if (watched == city_ && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        onChooseCity();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void WeatherWidget::onChooseCity()
{
    GlobalSettings *settings = GlobalSettings::instance();
    // The dialog opens on the stored area id. Accepting writes the chosen id back to the settings,
    // and any refresh follows from the settings' changed signal.
    CityDialog dialog(settings->weatherCity(), this);
    if (dialog.exec() == QDialog::Accepted)
        settings->setWeatherCity(dialog.chosenAreaId());
}

void WeatherWidget::onCityChanged()
{
    // While a refresh runs, only m_refreshAgain is set; finishRefresh starts one rerun afterwards,
    // however many changes came in between.
    if (isIdle())
        onRequestWeather();
    else
        m_refreshAgain = true;
}

void WeatherWidget::onRequestWeather()
{
    if (!isIdle())
        return;
    // Clearing the mask and m_latest means only this round's results decide whether finishRefresh
    // saves.
    m_finishedMask = 0;
    m_latest = SavedWeather();
    // What was measured for the last place is no part of this refresh.
    m_airQuality = AirQualityResult();
    updateAirQuality();
    toolWidget_->setEnabled(false);
    retry_->setEnabled(false);
    status_->show();
    updateDate();
    // Results come back through the finished and airQualityFinished signals connected in
    // connectSignals.
    m_request.request();
}

void WeatherWidget::updateDate()
{
    // Monday comes first because QDate::dayOfWeek returns 1 for Monday and 7 for Sunday. For
    // example, Sunday reads weekdays[6]. QT_TR_NOOP only marks the texts; tr translates them at
    // use.
    static const char *const weekdays[] = {QT_TR_NOOP("星期一"), QT_TR_NOOP("星期二"), QT_TR_NOOP("星期三"),
                                           QT_TR_NOOP("星期四"), QT_TR_NOOP("星期五"), QT_TR_NOOP("星期六"),
                                           QT_TR_NOOP("星期日")};
    const QDate today = QDate::currentDate();
    //: The date above the weather: a QDate format, %1 the weekday.
    date_->setText(today.toString(tr("M月d日 %1")).arg(tr(weekdays[today.dayOfWeek() - 1])));

    std::uint16_t lunarYear = 0, lunarMonth = 0, lunarDay = 0;
    // The lunar date comes from toLunarDate through out-parameters; the month and day names come
    // from the lunar calendar's own helpers.
    toLunarDate(std::uint16_t(today.year()), std::uint16_t(today.month()), std::uint16_t(today.day()), lunarYear,
                lunarMonth, lunarDay);
    //: The lunar date: %1 the month's name, %2 the day's (their own translations).
    lunarDate_->setText(tr("农历%1%2").arg(lunarMonthName(lunarMonth), lunarDayName(lunarDay)));
}

// Bits are 1 for live, 2 for forecast and 4 for index. For example, live then index gives 5, and
// the forecast then makes 7. The tools, retry and status follow isIdle after every result.
void WeatherWidget::markFinished(int bit)
{
    m_finishedMask |= bit;
    toolWidget_->setEnabled(isIdle());
    retry_->setEnabled(isIdle());
    status_->setVisible(!isIdle());
    if (m_finishedMask == 7)
        finishRefresh();
}

void WeatherWidget::finishRefresh()
{
    // The cache is written only when all three parts succeeded. m_saved is replaced only if the
    // file was written, so it always matches the cache on disk.
    if (m_latest.forecast.ok && m_latest.live.ok && m_latest.index.ok) {
        m_latest.savedAt = QDateTime::currentDateTime();
        if (WeatherCache::save(cacheFilePath(), m_latest)) {
            m_saved = m_latest;
            m_saved.valid = true;
        }
    }
    // A city change that arrived during the round starts a fresh round now.
    if (m_refreshAgain) {
        m_refreshAgain = false;
        onRequestWeather();
    }
}

QString WeatherWidget::savedText(const QDateTime &savedAt)
{
    // A day of another year says its year: "12月14日" alone reads as this year's.
    const QString when = savedAt.date().year() == QDate::currentDate().year()
        //: When the shown weather was saved: a QDateTime format.
        ? savedAt.toString(tr("M月d日 HH:mm"))
        //: When the shown weather was saved, in another year: a QDateTime format.
        : savedAt.toString(tr("yyyy年M月d日 HH:mm"));
    // The result reads as the formatted time followed by the translated word for saved, e.g. "M月d日
    // HH:mm保存" within the current year.
    return tr("%1保存").arg(when);
}

QString WeatherWidget::chosenCityName()
{
    // Empty when no city is chosen or the stored area id is not in the city table.
    const CityRow *row = cityRowOfAreaId(GlobalSettings::instance()->weatherCity());
    return row ? row->name : QString();
}

QDate WeatherWidget::placeToday(const WeatherForecastRequestResult &forecast)
{
    // Example: at 20:00 UTC with an offset of 28800 seconds (8 h), the place's date is already the
    // next day. Without an offset, the local date is used.
    if (forecast.utcOffsetSeconds)
        return QDateTime::currentDateTimeUtc().addSecs(*forecast.utcOffsetSeconds).date();
    return QDate::currentDate();
}

bool WeatherWidget::canShowSaved() const
{
    if (!m_saved.valid)
        return false;
    const QString chosen = chosenCityName();
    // Saved weather is used only if it exists and belongs to the chosen city, or if no city is
    // chosen. After switching cities, a failed refresh therefore never shows the old city's
    // weather.
    return chosen.isEmpty() || chosen == m_saved.live.position.city;
}

void WeatherWidget::showFailure(const std::function<QString()> &message)
{
    // The function is stored rather than its text, so retranslateUi can rebuild the message. An
    // empty function or empty text hides the row.
    m_failure = message;
    const QString text = message ? message() : QString();
    failureText_->setText(text);
    failure_->setVisible(!text.isEmpty());
}

void WeatherWidget::onCopy()
{
    MyMessageBox box(this);
    // Nothing is copied unless at least one of live, forecast or index currently shows real data.
    if (!m_showsLive && !m_showsForecast && !m_showsIndex) {
        box.showMessage(QMessageBox::Information, tr("Quorvik软件"), tr("没有可拷贝的天气信息"), QMessageBox::Ok);
        return;
    }
    // The tool buttons are hidden only for the grab, so the picture holds the weather without
    // them.
    toolWidget_->hide();
    const QPixmap picture = grab();
    toolWidget_->show();
    QApplication::clipboard()->setPixmap(picture, QClipboard::Clipboard);
    box.showMessage(QMessageBox::Information, tr("Quorvik软件"), tr("天气图片已拷贝到剪切板!"), QMessageBox::Ok);
}

void WeatherWidget::showDayPicture(QLabel *image, const QString &code)
{
    const QString folder = DataFolders::resourcesDirectory() + u"weather/day/"_s;
    QPixmap pixmap;
    // A code without a picture of its own shows the undefined picture rather than nothing.
    if (!isPictureCode(code) || !pixmap.load(folder + code + u".png"_s))
        pixmap.load(folder + u"undefined.png"_s);
    image->setPixmap(fitPicture(pixmap, image));
}

void WeatherWidget::onRequestWeatherFinished(WeatherForecastRequestResult result)
{
    // The fresh result is kept even when it failed, so finishRefresh sees its ok flag. Only the
    // display falls back to the saved copy.
    m_latest.forecast = result;
    // A failed refresh shows the last complete one, marked with its time, rather than "N/A".
    if (!result.ok && canShowSaved())
        showForecast(m_saved.forecast, m_saved.savedAt);
    else
        showForecast(result, QDateTime());
    markFinished(2);
}

void WeatherWidget::showForecastTitles(const QDate &today, const QDateTime &savedAt)
{
    static const char *const relativeDays[] = {QT_TR_NOOP("今天"), QT_TR_NOOP("明天"), QT_TR_NOOP("后天")};
    const auto &columns = m_forecastColumns;
    for (int i = 0; i < 3; ++i) {
        //: A forecast day's date: a QDate format.
        columns[i].title->setText(savedAt.isValid() ? today.addDays(i).toString(tr("M月d日")) : tr(relativeDays[i]));
    }
}

void WeatherWidget::showForecast(WeatherForecastRequestResult result, const QDateTime &savedAt)
{
    // Stored before the temperature fill below changes the local copy, so retranslateUi redraws
    // from the reply as received.
    m_shownForecast = {result, savedAt, true};
    const auto &columns = m_forecastColumns;

    // In the evening the service leaves today's daytime temperature out.
    if (result.ok && result.days.size() > 1 && result.days[0].dayTemperature.isEmpty())
        result.days[0].dayTemperature = result.days[1].dayTemperature;
    // A saved forecast shows only the days still to come, each under its own date: saved
    // yesterday, its second day is today's.
    const QDate today = placeToday(result);
    // Only a saved forecast is shifted. Example: saved with firstDay yesterday, skipped is 1, so
    // the columns show days[1], days[2] and days[3], with a placeholder if that last day is
    // missing.
    const qint64 skipped = savedAt.isValid() && result.firstDay.isValid() ? result.firstDay.daysTo(today) : 0;
    // A negative shift (firstDay after today) or a shift past the last day means the saved
    // forecast covers no visible day, so the panel shows only placeholders.
    const bool anyCovered = result.ok && skipped >= 0 && skipped < result.days.size();
    m_showsForecast = anyCovered;
    // The release label shows the placeholder, the saved time, or the service's "hh:mm" with the
    // translated word for released.
    forecastReleaseTime_->setText(!anyCovered             ? NotAvailable
                                      : savedAt.isValid() ? savedText(savedAt)
                                                          : tr("%1发布").arg(result.releaseTime));
    showForecastTitles(today, savedAt);

    for (int i = 0; i < 3; ++i) {
        const ForecastColumn &column = columns[i];
        const qint64 n = skipped + i;
        // A reply with fewer than three days shows placeholders for the missing ones.
        if (!anyCovered || n < 0 || n >= result.days.size()) {
            showDayPicture(column.image, QString());
            for (QLabel *label : {column.temp, column.weather, column.wind})
                label->setText(NotAvailable);
            continue;
        }
        const WeatherForecastDay &day = result.days[n];
        // The picture follows the daytime phenomenon and falls back to the night one when the
        // service leaves the daytime one out.
        showDayPicture(column.image, day.dayPhenomenon.isEmpty() ? day.nightPhenomenon : day.dayPhenomenon);
        // Example: 25 and 18 give "25-18℃"; both empty give the word for unknown followed by ℃.
        column.temp->setText(join(day.dayTemperature, day.nightTemperature, u"-"_s) + u"℃"_s);
        //: Between the day's and the night's weather or wind.
        const QString then = tr("转");
        // Phenomenon codes go through the phenomenon table and then weatherWordText; the wind
        // forces were already translated by the reader.
        column.weather->setText(join(weatherWordText(weatherPhenomena().lookup(day.dayPhenomenon)),
                                     weatherWordText(weatherPhenomena().lookup(day.nightPhenomenon)), then));
        column.wind->setText(join(weatherWordText(day.dayWindForce), weatherWordText(day.nightWindForce), then));
    }
}

void WeatherWidget::onRequestWeatherFinished(LiveWeatherRequestResult result)
{
    m_latest.live = result;
    const QString chosen = chosenCityName();
    // Messages are made again in the language the page switches to.
    if (result.ok) {
        showFailure({});
    } else if (result.placeNotFound && !chosen.isEmpty()) {
        showFailure([chosen] { return tr("找不到“%1”的位置，请重新选择城市").arg(cityDisplayName(chosen)); });
    } else if (result.placeNotFound && !result.position.city.isEmpty()) {
        // Located, but in a city the table does not know: no network would help.
        const QString city = result.position.city;
        showFailure([city] { return tr("未知城市“%1”，请点击城市名选择城市").arg(city); });
    } else if (!chosen.isEmpty() && !canShowSaved()) {
        // A newly chosen city failed: its name, not the old city's weather.
        showFailure([chosen] { return tr("暂时无法获取%1的天气，请检查网络").arg(cityDisplayName(chosen)); });
    } else if (!m_saved.valid) {
        showFailure([] { return tr("暂时无法获取天气，请检查网络"); });
    }
    // Same fallback as the forecast: the saved observation, with its saved time, in place of
    // placeholders.
    if (!result.ok && canShowSaved())
        showLive(m_saved.live, m_saved.savedAt);
    else
        showLive(result, QDateTime());
    // When the chosen city failed and no saved weather fits it, showLive has just written the
    // placeholder, so the city label is overwritten with the chosen name; retranslateUi repeats
    // this.
    m_showsChosenCity = !result.ok && !chosen.isEmpty() && !canShowSaved();
    if (m_showsChosenCity)
        city_->setText(cityDisplayName(chosen));
    markFinished(1);
}

void WeatherWidget::onAirQualityFinished(AirQualityResult result)
{
    // Air quality arrives on its own signal and sets no bit in m_finishedMask, so a refresh
    // finishes without it.
    m_airQuality = result;
    updateAirQuality();
}

void WeatherWidget::updateAirQuality()
{
    // Never beside a saved observation or another place's: it was measured here, now.
    if (!m_airQuality.ok || !m_liveIsCurrent) {
        aqi_->hide();
        return;
    }
    const AirQuality::Index &index = m_airQuality.index;
    // The level string is translated in the AirQuality context; %2 is the numeric index.
    QString text = tr("空气质量 %1 %2")
                       .arg(QCoreApplication::translate("AirQuality", index.level.toUtf8().constData()))
                       .arg(index.aqi);
    if (!index.primary.isEmpty())
        text += tr("  首要污染物 %1").arg(index.primary.join(tr("、")));
    aqi_->setFullText(text);
    const QColor colour = QColor::fromRgb(index.colour);
    // Dark text on the light colours (优, 良, 轻度), white on the dark ones.
    const QString foreground = index.aqi <= 150 ? u"rgb(22, 66, 116)"_s : u"white"_s;
    aqi_->setStyleSheet(u"QLabel{background-color: %1; color: %2; border-radius: 4px; padding: 2px 8px;}"_s.arg(
        colour.name(), foreground));
    aqi_->show();
}

void WeatherWidget::showLive(const LiveWeatherRequestResult &result, const QDateTime &savedAt)
{
    m_shownLive = {result, savedAt, true};
    // Air quality is shown for a live observation only, never beside a saved one.
    m_liveIsCurrent = result.ok && !savedAt.isValid();
    m_showsLive = result.ok;
    updateAirQuality();
    if (!result.ok) {
        // A failed observation with no saved fallback blanks all five header and live labels to
        // the placeholder.
        for (QLabel *label : {city_, temp_, wind_, humidity_, releaseTime_})
            label->setText(NotAvailable);
        return;
    }
    city_->setText(cityDisplayName(result.position.city));
    temp_->setText(result.temperature + u"℃"_s);
    //: Wind direction and Beaufort force.
    wind_->setText(tr("%1(%2级)").arg(weatherWordText(result.windDirection), result.windForce));
    humidity_->setText(tr("相对湿度:%1%").arg(result.humidity));
    // A saved observation shows when it was saved; a fresh one shows the service's observation
    // time with the translated word for live.
    releaseTime_->setText(savedAt.isValid() ? u'(' + savedText(savedAt) + u')' : tr("(%1实况)").arg(result.time));
}

void WeatherWidget::onRequestWeatherFinished(WeatherIndexRequestResult result)
{
    m_latest.index = result;
    if (!result.ok && canShowSaved())
        showIndex(m_saved.index, m_saved.savedAt);
    else
        showIndex(result, QDateTime());
    // Bit 4 completes the round when the live and forecast results are already in.
    markFinished(4);
}

void WeatherWidget::showIndex(const WeatherIndexRequestResult &result, const QDateTime &savedAt)
{
    m_shownIndex = {result, savedAt, true};
    // The text is always built, but the label is visible only for a successful saved result.
    indexSavedTime_->setText(u'(' + savedText(savedAt) + u')');
    indexSavedTime_->setVisible(result.ok && savedAt.isValid());
    const std::array<WeatherIndexWidget *, 4> tiles{index1_, index2_, index3_, index4_};
    m_showsIndex = result.ok && !result.items.isEmpty();
    // A failed or empty result shows one placeholder tile rather than an empty panel.
    if (!m_showsIndex) {
        WeatherIndexItem placeholder;
        placeholder.name = NotAvailable;
        placeholder.description = NotAvailable;
        index1_->setIndex(placeholder);
        index1_->show();
        // The other tiles would still show the last place's indices.
        for (int i = 1; i < int(tiles.size()); ++i)
            tiles[i]->hide();
        return;
    }
    // Items beyond the fourth are not shown, and tiles without an item are hidden.
    for (int i = 0; i < int(tiles.size()); ++i) {
        if (i < result.items.size()) {
            tiles[i]->setIndex(result.items[i]);
            tiles[i]->show();
        } else {
            tiles[i]->hide();
        }
    }
}
