/*
 * Turns one reading of the review memory into a dialog of five tabs: charts with their tables, and
 * a few figures in words. Data takes one path: the reader callback fills `m_reading`, the list box
 * is refilled from it, and the show methods rebuild their charts and table rows from it. Another
 * list or a refresh calls the reader again, while another period redraws a single page from the
 * reading already held. The show methods dereference `m_reading` unchecked, so a successful
 * `readChosenList` has to come before them. The free helpers build the axes, hover tips and tables
 * that the pages share.
 */
#include "statistics_window.h"

#include "calendar_view.h"
#include "settings/interface_language.h"
#include "statistics/statistics_texts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QCategoryAxis>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>

namespace kelo::app {
namespace {

constexpr QSize kStartSize(960, 760);
// About this many dates stand under a chart of days, whatever its period.
constexpr int kDayLabels = 6;
constexpr double kFullPercent = 100;

// Okabe and Ito's colours, told apart with every kind of colour blindness; the lines take the text's
// colour, so they stand out on a light and a dark ground alike.
const QColor kBlue(0, 114, 178);
const QColor kOrange(230, 159, 0);

// Lightness runs from 0 to 255 and the middle divides the themes: a window colour of lightness 30
// counts as dark, one of 240 as light.
bool darkTheme(const QWidget& widget) {
    return widget.palette().color(QPalette::Window).lightness() < 128;
}

// The chart has no owner until `replaceChart` hands it to a view. The palette is looked at here,
// so a change of desktop theme shows when the chart is next rebuilt.
QChart* newChart(const QWidget& window, const QLocale& locale, const QString& title) {
    auto* chart = new QChart;
    // The theme comes first because applying one overwrites colours and pens set earlier.
    chart->setTheme(darkTheme(window) ? QChart::ChartThemeDark : QChart::ChartThemeLight);
    chart->setLocale(locale);
    // Without this the axis numbers ignore the locale set above.
    chart->setLocalizeNumbers(true);
    chart->setTitle(title);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

// A count axis from 0, never of zero height (an empty memory has all counts 0).
QValueAxis* countAxis(double highest, const QString& title) {
    auto* axis = new QValueAxis;
    // With a highest count of 0 the axis runs from 0 to 1.
    axis->setRange(0, std::max(highest, 1.0));
    // Widens the range to round tick steps, for example 0 to 47 becomes 0 to 50, so it has to
    // follow `setRange`.
    axis->applyNiceNumbers();
    axis->setLabelFormat(QStringLiteral("%.0f"));
    axis->setTitleText(title);
    return axis;
}

// Bars stand on a category axis, which would write every one of hundreds of days under them; its labels
// stay hidden, and an axis over the same span (a bar's index, from −0.5 to n − 0.5) names a few days
// exactly under their bars. The lines of the chart use it too.
void addDayAxes(QChart& chart, QAbstractBarSeries& bars, std::size_t days, Day first) {
    auto* categories = new QBarCategoryAxis;
    for (std::size_t i = 0; i < days; ++i) {
        // A category axis drops a label it already has, so the index serves as a text that cannot
        // repeat; nobody sees it.
        categories->append(QString::number(i));
    }
    categories->setLabelsVisible(false);
    categories->setGridLineVisible(false);
    categories->setLineVisible(false);
    chart.addAxis(categories, Qt::AlignBottom);
    bars.attachAxis(categories);
    auto* dates = new QCategoryAxis;
    // By default a label stands in the middle of its category's span, which would put the date
    // between two bars; here it stands at the value itself.
    dates->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // For 30 days the range is −0.5 to 29.5, the same as that of the category axis, so index 0
    // lies under the middle of the first bar.
    dates->setRange(-0.5, static_cast<double>(days) - 0.5);
    dates->setStartValue(-0.5);
    // Integer division: 30 days give a step of 5 and six dates, 365 days a step of 60 and seven
    // dates (0 to 360). Below six days the quotient is 0, and the minimum of 1 keeps the loop
    // moving.
    const std::size_t step = std::max<std::size_t>(days / kDayLabels, 1);
    for (std::size_t i = 0; i < days; i += step) {
        dates->append(dateOf(first + static_cast<Day>(i))
                          .toString(StatisticsWindow::tr("dd.MM", "the days under a chart")),
                      static_cast<double>(i));
    }
    dates->setTitleText(StatisticsWindow::tr("День"));
    // The date axis is added after the category axis because `dayAxisOf` takes the last horizontal
    // one.
    chart.addAxis(dates, Qt::AlignBottom);
}

// Relies on `addDayAxes` having run on this chart and on no horizontal axis being added after it.
QAbstractAxis* dayAxisOf(QChart& chart) {
    return chart.axes(Qt::Horizontal).last();
}

// A series can be tied to an axis only when both belong to the same chart. The series is added
// here; both axes must have been added by the caller.
void attach(QChart& chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
    chart.addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

void showTip(const QString& text) {
    // The hover signals carry chart values or a bar's index, not a place on the screen, so the tip
    // is put at the mouse pointer.
    QToolTip::showText(QCursor::pos(), text);
}

// A line's value at the day under the pointer; its points stand at the days' indices from `first`.
void tipOnHover(QLineSeries& line, Day first, const QLocale& locale, int decimals) {
    // The line is sender and context at once, so the connection ends with it and the captured
    // reference cannot outlive it. The x under the pointer is rounded to the nearest day: 3.4
    // gives the day `first` + 3.
    QObject::connect(&line, &QLineSeries::hovered, &line,
                     [&line, first, locale, decimals](const QPointF& point, bool state) {
                         if (state) {
                             showTip(dayText(first + std::lround(point.x()), locale) + QStringLiteral(", ") +
                                     line.name() + QStringLiteral(": ") +
                                     locale.toString(point.y(), 'f', decimals));
                         }
                     });
}

// A line's pen is the theme's until the line is in the chart.
void drawLine(QLineSeries& line, const QColor& color, Qt::PenStyle style = Qt::SolidLine) {
    line.setPen(QPen(color, 2, style));
}

// `setChart` gives the previous chart back to the caller, so it is deleted here, after the view
// has let go of it. Its series, axes and hover connections go with it. The first call removes the
// empty chart a new view starts with.
void replaceChart(QChartView& view, QChart* chart) {
    QChart* old = view.chart();
    view.setChart(chart);
    delete old;
}

// Made without a parent; `StatisticsPage::addChart` puts it in a layout, which gives it one. The
// minimum height keeps charts that share a page from being squeezed flat.
QChartView* newChartView(const char* name) {
    auto* view = new QChartView;
    view->setObjectName(QString::fromLatin1(name));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(160);
    return view;
}

// The model belongs to the view, and the window keeps the returned pointer to refill it through
// `setRows`. The number of columns is fixed here, so the rows built later must give their cells in
// the same order.
QStandardItemModel* newTable(QTableView& view, const QStringList& columns) {
    auto* model = new QStandardItemModel(0, static_cast<int>(columns.size()), &view);
    model->setHorizontalHeaderLabels(columns);
    view.setModel(model);
    return model;
}

void setRows(QStandardItemModel& model, const std::vector<QStringList>& rows) {
    // Removing the rows keeps the column headings, which `clear()` would drop. Row headings go
    // with the rows, so a caller that has them sets them again afterwards.
    model.setRowCount(0);
    for (const QStringList& row : rows) {
        QList<QStandardItem*> items;
        for (const QString& cell : row) {
            auto* item = new QStandardItem(cell);
            // Cells can be selected but not edited, since the editable flag is left out. The model
            // takes ownership of the items in `appendRow`.
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            items << item;
        }
        model.appendRow(items);
    }
}

// There is no default case, so a compiler can warn when a new period lacks a caption; a value
// outside the enumeration gives an empty text.
QString periodCaption(StatisticsPeriod period) {
    switch (period) {
    case StatisticsPeriod::Month:
        return StatisticsWindow::tr("30 дней");
    case StatisticsPeriod::Quarter:
        return StatisticsWindow::tr("3 месяца");
    case StatisticsPeriod::Year:
        return StatisticsWindow::tr("Год");
    }
    return {};
}

// The month and the year borrow the captions of the period box, so the same span has the same name
// in both places.
QString spanCaption(RetentionSpan span) {
    switch (span) {
    case RetentionSpan::Today:
        return StatisticsWindow::tr("Сегодня");
    case RetentionSpan::Yesterday:
        return StatisticsWindow::tr("Вчера");
    case RetentionSpan::Week:
        return StatisticsWindow::tr("7 дней");
    case RetentionSpan::Month:
        return periodCaption(StatisticsPeriod::Month);
    case RetentionSpan::Year:
        return periodCaption(StatisticsPeriod::Year);
    case RetentionSpan::AllTime:
        return StatisticsWindow::tr("Всё время");
    }
    return {};
}

// A histogram of items and its table.
QChart* histogram(const QWidget& window, const QLocale& locale, const QString& title,
                  const std::vector<HistogramBar>& bars, QStandardItemModel& table) {
    // One pass over the bars fills the bar set, the axis categories and the table rows, which
    // keeps the chart and its table in step. The caller gets the chart and has to give it to a
    // view.
    QChart* chart = newChart(window, locale, title);
    auto* set = new QBarSet(StatisticsWindow::tr("Записей"));
    set->setColor(kBlue);
    auto* categories = new QBarCategoryAxis;
    std::vector<QStringList> rows;
    std::int64_t most = 0;
    for (const HistogramBar& bar : bars) {
        *set << static_cast<qreal>(bar.items);
        // The axis keeps a repeated text only once, so the span texts must differ or the bars and
        // their labels drift apart.
        categories->append(barSpanText(bar, locale));
        rows.push_back({barSpanText(bar, locale), locale.toString(bar.items)});
        most = std::max(most, bar.items);
    }
    auto* series = new QBarSeries;
    series->append(set);
    // The bar set and the axis both end up owned by the chart, and the set is the context of the
    // connection, so the captured pointers last as long as the tip can be asked for.
    QObject::connect(set, &QBarSet::hovered, set, [set, categories, locale](bool status, int index) {
        if (status) {
            showTip(categories->at(index) + QStringLiteral(": ") + locale.toString(set->at(index)));
        }
    });
    chart->addAxis(categories, Qt::AlignBottom);
    // The title says what is counted; three histograms share the page, so no room goes to axis titles or a
    // legend, which would squeeze the count axis into ellipses.
    QValueAxis* counts = countAxis(static_cast<double>(most), {});
    chart->addAxis(counts, Qt::AlignLeft);
    attach(*chart, series, categories, counts);
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 0, 4, 0));
    setRows(table, rows);
    return chart;
}

} // namespace

// Lays out the controls above, a stack of charts and tables in the middle and the notes below.
// Charts and notes are added afterwards by the window, through `addChart` and `addNote`.
StatisticsPage::StatisticsPage(const char* name, bool hasPeriod, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), m_dialogs(dialogs) {
    setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(this);
    auto* controls = new QHBoxLayout;
    if (hasPeriod) {
        m_period = new QComboBox(this);
        m_period->setObjectName(QStringLiteral("period"));
        for (const StatisticsPeriod period :
             {StatisticsPeriod::Month, StatisticsPeriod::Quarter, StatisticsPeriod::Year}) {
            // The period travels as the item's data, so `period()` depends neither on the order of
            // the entries nor on their translated text.
            m_period->addItem(periodCaption(period), static_cast<int>(period));
        }
        m_period->setAccessibleName(StatisticsWindow::tr("Период"));
        controls->addWidget(m_period);
        // Connected after the entries are in: adding the first one to an empty box changes the
        // current index and would announce a period during construction.
        connect(m_period, &QComboBox::currentIndexChanged, this, &StatisticsPage::periodChanged);
    }
    m_asTable = new QCheckBox(StatisticsWindow::tr("Таблицей"), this);
    m_asTable->setObjectName(QStringLiteral("asTable"));
    auto* save = new QPushButton(StatisticsWindow::tr("Сохранить картинку…"), this);
    save->setObjectName(QStringLiteral("savePicture"));
    controls->addWidget(m_asTable);
    controls->addStretch();
    controls->addWidget(save);
    layout->addLayout(controls);

    m_views = new QStackedWidget(this);
    m_charts = new QWidget(m_views);
    m_chartLayout = new QVBoxLayout(m_charts);
    auto* tables = new QWidget(m_views);
    m_tableLayout = new QVBoxLayout(tables);
    // The order matters: the charts get index 0 and the tables index 1, the numbers `showAsTable`
    // switches between.
    m_views->addWidget(m_charts);
    m_views->addWidget(tables);
    layout->addWidget(m_views, 1);
    m_notes = new QVBoxLayout;
    layout->addLayout(m_notes);

    connect(m_asTable, &QCheckBox::toggled, this, &StatisticsPage::showAsTable);
    connect(save, &QPushButton::clicked, this, &StatisticsPage::savePicture);
}

StatisticsPeriod StatisticsPage::period() const {
    return m_period == nullptr ? StatisticsPeriod::Year
                               : static_cast<StatisticsPeriod>(m_period->currentData().toInt());
}

// The chart and its table go to the two sides of the stack in the same order. Charts on one page
// share its height equally. The returned table has no model yet; `newTable` gives it one.
QTableView* StatisticsPage::addChart(QWidget* chart, const char* tableName) {
    m_chartLayout->addWidget(chart, 1);
    auto* table = new QTableView(this);
    table->setObjectName(QString::fromLatin1(tableName));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_tableLayout->addWidget(table);
    return table;
}

// Notes stand outside the stack, so they stay in sight with charts and with tables, and they are
// not part of the saved picture, which takes in the chart side alone.
QLabel* StatisticsPage::addNote(const char* name) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_notes->addWidget(label);
    return label;
}

void StatisticsPage::showAsTable(bool asTable) {
    m_views->setCurrentIndex(asTable ? 1 : 0);
}

// The charts as they stand, also while their tables are shown.
void StatisticsPage::savePicture() {
    QString path = m_dialogs
                       .saveFileName(this, StatisticsWindow::tr("Изображения PNG (*.png)"),
                                     StatisticsWindow::tr("статистика.png"))
                       .path;
    // An empty path means there is nothing to write to, and the method ends without a message.
    if (path.isEmpty()) {
        return;
    }
    // A name without a suffix gets one: "week" becomes "week.png", while "week.v2" already has the
    // suffix "v2" and stays as it is.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".png");
    }
    // The stack lays out just the side it shows, so while the tables are in front the charts may
    // still have an old size or none. They are given the stack's present size before being drawn.
    m_charts->resize(m_views->size());
    // The format is named outright, so the file holds a PNG whatever suffix was typed.
    if (!m_charts->grab().save(path, "PNG")) {
        m_dialogs.error(this, StatisticsWindow::tr("Картинка не сохранена: %1").arg(path));
    }
}

// Builds the widgets without any figures: the list box and the tables are empty until the first
// `showFigures`. The locale is taken once, here, and serves all later numbers and dates.
StatisticsWindow::StatisticsWindow(StatisticsReader read, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), m_read(std::move(read)), m_dialogs(dialogs), m_locale(interfaceLocale()) {
    setObjectName(QStringLiteral("statisticsWindow"));
    setWindowTitle(tr("Статистика"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* caption = new QLabel(tr("Списки"), this);
    m_lists = new QComboBox(this);
    m_lists->setObjectName(QStringLiteral("listChoice"));
    m_lists->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    caption->setBuddy(m_lists);
    top->addWidget(caption);
    top->addWidget(m_lists);
    top->addStretch();
    layout->addLayout(top);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    layout->addWidget(m_pages, 1);
    createPages();
    resize(kStartSize);
    // `activated` comes from the user's choice and not from setting the index in code, so
    // refilling the box in `fillListChoice` does not start another reading. When the reading fails
    // the old figures are not redrawn, as the window is hidden.
    connect(m_lists, &QComboBox::activated, this, [this] {
        if (readChosenList()) {
            showAllPages();
        }
    });
}

// The order of the calls is the order of the tabs.
void StatisticsWindow::createPages() {
    createForecastPage();
    createReviewsPage();
    createCalendarPage();
    createMemoryPage();
    createRetentionPage();
}

void StatisticsWindow::createForecastPage() {
    m_forecastPage = new StatisticsPage("forecastPage", true, m_dialogs, m_pages);
    m_forecastChart = newChartView("forecastChart");
    // `addChart` places the chart view and returns its table, and `newTable` returns that table's
    // model, which is what the window keeps. The headings stand in the order in which
    // `showForecast` builds its cells.
    m_forecastTable = newTable(*m_forecastPage->addChart(m_forecastChart, "forecastTable"),
                               {tr("День"), tr("Повторений"), tr("Всего")});
    m_tomorrow = m_forecastPage->addNote("tomorrow");
    m_averagePerDay = m_forecastPage->addNote("averagePerDay");
    m_pages->addTab(m_forecastPage, tr("Прогноз"));
    // A new period redraws this page from the reading already held, without another call into the
    // session.
    connect(m_forecastPage, &StatisticsPage::periodChanged, this, &StatisticsWindow::showForecast);
}

void StatisticsWindow::createReviewsPage() {
    m_reviewsPage = new StatisticsPage("reviewsPage", true, m_dialogs, m_pages);
    m_reviewsChart = newChartView("reviewsChart");
    m_reviewsTable = newTable(*m_reviewsPage->addChart(m_reviewsChart, "reviewsTable"),
                              {tr("День"), tr("Верно"), tr("Ошибки"), tr("Удержание, %")});
    m_pages->addTab(m_reviewsPage, tr("Повторения"));
    connect(m_reviewsPage, &StatisticsPage::periodChanged, this, &StatisticsWindow::showReviews);
}

void StatisticsWindow::createCalendarPage() {
    m_calendarPage = new StatisticsPage("calendarPage", false, m_dialogs, m_pages);
    // The calendar takes the place of a chart view. Saving a picture works for it too, because the
    // page draws the whole chart side and does not ask what stands there.
    m_calendar = new CalendarView;
    m_calendarTable =
        newTable(*m_calendarPage->addChart(m_calendar, "calendarTable"), {tr("День"), tr("Повторений")});
    m_streak = m_calendarPage->addNote("streak");
    m_daysWithReviews = m_calendarPage->addNote("daysWithReviews");
    m_pages->addTab(m_calendarPage, tr("Календарь"));
}

// The three histograms stand one above the other and have no period to choose, so nothing is
// connected: they change with a new reading.
void StatisticsWindow::createMemoryPage() {
    m_memoryPage = new StatisticsPage("memoryPage", false, m_dialogs, m_pages);
    m_stabilityChart = newChartView("stabilityChart");
    m_difficultyChart = newChartView("difficultyChart");
    m_retrievabilityChart = newChartView("retrievabilityChart");
    m_stabilityTable = newTable(*m_memoryPage->addChart(m_stabilityChart, "stabilityTable"),
                                {tr("Интервал"), tr("Записей")});
    m_difficultyTable = newTable(*m_memoryPage->addChart(m_difficultyChart, "difficultyTable"),
                                 {tr("Сложность"), tr("Записей")});
    m_retrievabilityTable = newTable(*m_memoryPage->addChart(m_retrievabilityChart, "retrievabilityTable"),
                                     {tr("Вероятность, %"), tr("Записей")});
    m_knowledge = m_memoryPage->addNote("expectedKnowledge");
    m_young = m_memoryPage->addNote("young");
    m_mature = m_memoryPage->addNote("mature");
    m_pages->addTab(m_memoryPage, tr("Память"));
}

// This page is a bare table without a chart, period or picture button, so it does without
// `StatisticsPage` and repeats the table settings. The row headings stay visible here because they
// name the spans.
void StatisticsWindow::createRetentionPage() {
    auto* view = new QTableView(m_pages);
    view->setObjectName(QStringLiteral("retentionTable"));
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_retention = newTable(*view, {tr("Молодые"), tr("Зрелые"), tr("Всего")});
    m_pages->addTab(view, tr("Удержание"));
}

// The reading comes before `show`, so a failure does not open an empty window. When the window is
// already open, the last calls bring it to the front with fresh figures.
bool StatisticsWindow::showFigures() {
    if (!readChosenList()) {
        return false;
    }
    showAllPages();
    show();
    raise();
    activateWindow();
    return true;
}

// A hidden window is passed over, since `showFigures` reads anew on opening. A failed reading
// closes the open window, as it does elsewhere.
void StatisticsWindow::refreshFigures() {
    if (isVisible() && readChosenList()) {
        showAllPages();
    }
}

bool StatisticsWindow::readChosenList() {
    const QVariant chosen = m_lists->currentData();
    // The entry for all lists carries no data, and a box not yet filled has no current entry; both
    // give an invalid value and so ask for all lists. Going by the data and not the text keeps a
    // list that happens to bear that caption apart from the entry itself.
    const ListChoice list =
        chosen.isValid() ? ListChoice(chosen.toString().toStdString()) : ListChoice(std::nullopt);
    Result<StatisticsReading, IoError> reading = m_read(list);
    if (!reading) {
        m_dialogs.error(parentWidget(), reading.fault().text());
        hide();
        return false;
    }
    // Replaced only after success, so a failed call leaves the earlier reading whole.
    m_reading = std::move(reading).value();
    fillListChoice();
    return true;
}

// The names as the memory holds them now; the choice stays where it was while its list is there.
void StatisticsWindow::fillListChoice() {
    // The choice is remembered before `clear()` takes it away.
    const QVariant chosen = m_lists->currentData();
    const QSignalBlocker quiet(m_lists);
    m_lists->clear();
    m_lists->addItem(tr("Все списки"));
    for (const std::string& name : m_reading->listNames) {
        const QString shown = QString::fromStdString(name);
        m_lists->addItem(shown, shown);
    }
    // `findData` gives −1 for a list that is gone, and the maximum turns that into 0, the entry
    // for all lists.
    m_lists->setCurrentIndex(std::max(0, m_lists->findData(chosen)));
}

// Pages behind other tabs are redrawn as well, so switching tabs needs no work of its own.
void StatisticsWindow::showAllPages() {
    showForecast();
    showReviews();
    showCalendar();
    showMemory();
    showRetention();
}

// Needs at least one day in the figures, as it takes the first and the last without asking. The
// days must also follow one another without gaps: bars are placed by position, the line by its
// distance from the first day.
void StatisticsWindow::showForecast() {
    const ForecastFigures figures = m_reading->statistics.forecast(m_forecastPage->period());
    QChart* chart = newChart(*this, m_locale, {});
    auto* due = new QBarSet(tr("Повторений"));
    due->setColor(kBlue);
    auto* total = new QLineSeries;
    total->setName(tr("Всего"));
    std::vector<QStringList> rows;
    std::int64_t most = 0;
    for (const ForecastDay& day : figures.days) {
        *due << static_cast<qreal>(day.due);
        // The x is the distance from the first day, for example 0, 1, 2, which matches the bars'
        // own indices.
        total->append(static_cast<qreal>(day.day - figures.days.front().day),
                      static_cast<qreal>(day.runningTotal));
        rows.push_back(
            {dayText(day.day, m_locale), m_locale.toString(day.due), m_locale.toString(day.runningTotal)});
        most = std::max(most, day.due);
    }
    auto* bars = new QBarSeries;
    bars->append(due);
    chart->addSeries(bars);
    addDayAxes(*chart, *bars, figures.days.size(), figures.days.front().day);
    QValueAxis* counts = countAxis(static_cast<double>(most), tr("Повторений"));
    chart->addAxis(counts, Qt::AlignLeft);
    bars->attachAxis(counts);
    // The total has an axis of its own: with 20 repetitions a day it reaches 600 after 30 days,
    // and on a shared axis the bars would shrink to almost nothing. The last day's total serves as
    // the highest, which holds because a running total of counts does not fall.
    QValueAxis* totals = countAxis(static_cast<double>(figures.days.back().runningTotal), tr("Всего"));
    chart->addAxis(totals, Qt::AlignRight);
    attach(*chart, total, dayAxisOf(*chart), totals);
    drawLine(*total, palette().color(QPalette::WindowText));
    tipOnHover(*total, figures.days.front().day, m_locale, 0);
    // The figures are captured by value, since the local ones are gone by the time a bar is
    // hovered; the bar's index is its position among the days.
    connect(due, &QBarSet::hovered, due, [this, figures](bool status, int index) {
        if (status) {
            const ForecastDay& day = figures.days[static_cast<std::size_t>(index)];
            showTip(dayText(day.day, m_locale) + QStringLiteral(": ") + m_locale.toString(day.due));
        }
    });
    replaceChart(*m_forecastChart, chart);
    setRows(*m_forecastTable, rows);
    m_tomorrow->setText(tr("Завтра: %1").arg(m_locale.toString(figures.tomorrow)));
    m_averagePerDay->setText(
        tr("В среднем в день: %1").arg(m_locale.toString(figures.averagePerDay, 'f', 1)));
}

void StatisticsWindow::showReviews() {
    const ReviewFigures figures = m_reading->statistics.reviews(m_reviewsPage->period());
    QChart* chart = newChart(*this, m_locale, {});
    auto* right = new QBarSet(tr("Верно"));
    right->setColor(kBlue);
    auto* wrong = new QBarSet(tr("Ошибки"));
    wrong->setColor(kOrange);
    std::vector<QStringList> rows;
    std::vector<QLineSeries*> retention;
    std::int64_t most = 0;
    bool inRun = false;
    for (const ReviewDay& day : figures.days) {
        *right << static_cast<qreal>(day.right);
        *wrong << static_cast<qreal>(day.wrong);
        // The bars are stacked, so the axis must reach the sum: 30 right and 5 wrong need 35.
        most = std::max(most, day.right + day.wrong);
        rows.push_back(
            {dayText(day.day, m_locale), m_locale.toString(day.right), m_locale.toString(day.wrong),
             day.retentionPercent ? m_locale.toString(*day.retentionPercent, 'f', 1) : QStringLiteral("—")});
        // A day without a value breaks the line rather than drawing it through.
        if (day.retentionPercent && !inRun) {
            // A new run starts at a day with a value after one without, or at the first such day.
            // Values of 90, 85, none, 80 and 88 give two runs, at indices 0 to 1 and 3 to 4.
            retention.push_back(new QLineSeries);
        }
        if (day.retentionPercent) {
            retention.back()->append(static_cast<qreal>(day.day - figures.days.front().day),
                                     *day.retentionPercent);
        }
        inRun = day.retentionPercent.has_value();
    }
    auto* bars = new QStackedBarSeries;
    bars->append(right);
    bars->append(wrong);
    chart->addSeries(bars);
    addDayAxes(*chart, *bars, figures.days.size(), figures.days.front().day);
    QValueAxis* counts = countAxis(static_cast<double>(most), tr("Повторений"));
    chart->addAxis(counts, Qt::AlignLeft);
    bars->attachAxis(counts);
    auto* percent = new QValueAxis;
    // The range is fixed, so the same height means the same percentage in each period.
    percent->setRange(0, kFullPercent);
    percent->setLabelFormat(QStringLiteral("%.0f"));
    percent->setTitleText(tr("Удержание, %"));
    chart->addAxis(percent, Qt::AlignRight);
    const QColor lineColor = palette().color(QPalette::WindowText);
    for (QLineSeries* run : retention) {
        run->setName(tr("Удержание"));
        attach(*chart, run, dayAxisOf(*chart), percent);
        drawLine(*run, lineColor);
        tipOnHover(*run, figures.days.front().day, m_locale, 1);
    }
    auto* desired = new QLineSeries;
    desired->setName(tr("Желаемое удержание"));
    // Two points draw the level line over the full width of the day axis, from −0.5 to 29.5 for 30
    // days, and not just between the middles of the outer bars.
    desired->append(-0.5, figures.desiredRetentionPercent);
    desired->append(static_cast<qreal>(figures.days.size()) - 0.5, figures.desiredRetentionPercent);
    attach(*chart, desired, dayAxisOf(*chart), percent);
    drawLine(*desired, lineColor, Qt::DashLine);
    // Both lines share one colour, so their legend entries are told apart by the lines' own pens; the
    // bars keep their squares.
    chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    // One legend entry for the retention line, however many runs it has.
    for (std::size_t i = 1; i < retention.size(); ++i) {
        // Counting from 1 leaves the first run's entry in place. The legend has markers only for
        // series already in the chart, so this follows the loop that attaches the runs.
        chart->legend()->markers(retention[i]).first()->setVisible(false);
    }
    // Both bar sets share this tip, so hovering either part of a bar tells both counts of the day.
    const auto tip = [this, figures](bool status, int index) {
        if (status) {
            const ReviewDay& day = figures.days[static_cast<std::size_t>(index)];
            showTip(dayText(day.day, m_locale) + QLatin1Char('\n') + tr("Верно") + QStringLiteral(": ") +
                    m_locale.toString(day.right) + QLatin1Char('\n') + tr("Ошибки") + QStringLiteral(": ") +
                    m_locale.toString(day.wrong));
        }
    };
    connect(right, &QBarSet::hovered, right, tip);
    connect(wrong, &QBarSet::hovered, wrong, tip);
    replaceChart(*m_reviewsChart, chart);
    setRows(*m_reviewsTable, rows);
}

void StatisticsWindow::showCalendar() {
    const ReviewStatistics& statistics = m_reading->statistics;
    // A reference into `m_reading`, good for this call because nothing here replaces the reading.
    const CalendarFigures& calendar = statistics.calendar();
    m_calendar->setCalendar(calendar, statistics.today(), m_locale);
    std::vector<QStringList> rows;
    for (std::size_t i = 0; i < calendar.reviews.size(); ++i) {
        // The table leaves out days without reviews, while the calendar is given all of them. The
        // index is still the distance from the first day, so the day at index 2 is `firstDay` + 2
        // whether or not earlier ones were skipped.
        if (calendar.reviews[i] > 0) {
            rows.push_back({dayText(calendar.firstDay + static_cast<Day>(i), m_locale),
                            m_locale.toString(calendar.reviews[i])});
        }
    }
    setRows(*m_calendarTable, rows);
    m_streak->setText(tr("Дней подряд: %1").arg(m_locale.toString(calendar.streak)));
    m_daysWithReviews->setText(
        tr("Дней с повторениями: %1 из %2")
            .arg(m_locale.toString(calendar.daysWithReviews), m_locale.toString(kCalendarDays)));
}

// Each `histogram` call fills its table and returns the chart, which then replaces the one in the
// view. Empty bars still give a valid chart, since the count axis has a minimum height.
void StatisticsWindow::showMemory() {
    const MemoryFigures& memory = m_reading->statistics.memory();
    replaceChart(*m_stabilityChart, histogram(*this, m_locale, tr("Стабильность, дней"), memory.stabilityDays,
                                              *m_stabilityTable));
    replaceChart(*m_difficultyChart,
                 histogram(*this, m_locale, tr("Сложность"), memory.difficulty, *m_difficultyTable));
    replaceChart(*m_retrievabilityChart, histogram(*this, m_locale, tr("Вероятность вспомнить сегодня, %"),
                                                   memory.retrievabilityPercent, *m_retrievabilityTable));
    m_knowledge->setText(tr("Ожидаемый запас знаний: %1").arg(m_locale.toString(memory.expectedKnowledge)));
    m_young->setText(tr("Молодые: %1").arg(m_locale.toString(memory.young)));
    m_mature->setText(tr("Зрелые: %1").arg(m_locale.toString(memory.mature)));
}

void StatisticsWindow::showRetention() {
    std::vector<QStringList> rows;
    QStringList captions;
    // The index is cast to the span, so the enumeration has to run from 0 without gaps up to
    // `kRetentionSpans`.
    for (std::size_t span = 0; span < kRetentionSpans; ++span) {
        const RetentionRow& row = m_reading->statistics.retention(static_cast<RetentionSpan>(span));
        rows.push_back({retentionText(row.young, m_locale), retentionText(row.mature, m_locale),
                        retentionText(row.all, m_locale)});
        captions << spanCaption(static_cast<RetentionSpan>(span));
    }
    setRows(*m_retention, rows);
    // Set after the rows, because `setRows` removes the old rows together with their headings.
    m_retention->setVerticalHeaderLabels(captions);
}

} // namespace kelo::app

// The C linkage comes from the declaration in the header, so the name stays as the module lookup
// spells it. The caller gets the window as a `StatisticsView`; with a parent given, Qt deletes it
// along with that parent.
kelo::app::StatisticsView* keloMakeStatisticsView(kelo::app::StatisticsReader read,
                                                  kelo::app::Dialogs& dialogs, QWidget* parent) {
    return new kelo::app::StatisticsWindow(std::move(read), dialogs, parent);
}
