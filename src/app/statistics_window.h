#pragma once

#include "dialogs.h"
#include "statistics_view.h"
#include "statistics/review_statistics.h"

#include <QDialog>
#include <QLocale>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QStackedWidget;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QVBoxLayout;

class QChartView;

namespace kelo::app {

class CalendarView;

// One page of the statistics: its period where it has one, its charts or (with «Таблицей») their tables,
// the button that saves the charts as a picture and the figures in words under them.
class StatisticsPage : public QWidget {
    Q_OBJECT
public:
    StatisticsPage(const char* name, bool hasPeriod, Dialogs& dialogs, QWidget* parent);

    // The period chosen; a page without one shows the year.
    StatisticsPeriod period() const;
    // A chart (or the calendar) and the table of its values.
    QTableView* addChart(QWidget* chart, const char* tableName);
    QLabel* addNote(const char* name);
    void savePicture();

signals:
    void periodChanged();

private:
    void showAsTable(bool asTable);

    Dialogs& m_dialogs;
    QComboBox* m_period = nullptr;
    QCheckBox* m_asTable = nullptr;
    QStackedWidget* m_views = nullptr;
    QWidget* m_charts = nullptr;
    QVBoxLayout* m_chartLayout = nullptr;
    QVBoxLayout* m_tableLayout = nullptr;
    QVBoxLayout* m_notes = nullptr;
};

// «Статистика»: what the review memory knows, on five pages, for all lists or one. Non-modal; closing it
// hides it, so that it keeps its size for the next time.
class StatisticsWindow : public QDialog, public StatisticsView {
    Q_OBJECT
public:
    StatisticsWindow(StatisticsReader read, Dialogs& dialogs, QWidget* parent = nullptr);

    // Reads the figures of the list chosen and shows them. When the store cannot be read, the user is told
    // and the window stays closed; false then.
    bool showFigures() override;
    void refreshFigures() override;
    QDialog& dialog() override { return *this; }

    const std::optional<StatisticsReading>& reading() const { return m_reading; }

private:
    void createPages();
    void createForecastPage();
    void createReviewsPage();
    void createCalendarPage();
    void createMemoryPage();
    void createRetentionPage();
    // One call into the session (through `m_read`) for the list chosen; false when it failed (told, the
    // window closed).
    bool readChosenList();
    void fillListChoice();
    void showAllPages();
    void showForecast();
    void showReviews();
    void showCalendar();
    void showMemory();
    void showRetention();

    StatisticsReader m_read;
    Dialogs& m_dialogs;
    QLocale m_locale;
    std::optional<StatisticsReading> m_reading;
    QComboBox* m_lists = nullptr;
    QTabWidget* m_pages = nullptr;

    StatisticsPage* m_forecastPage = nullptr;
    QChartView* m_forecastChart = nullptr;
    QStandardItemModel* m_forecastTable = nullptr;
    QLabel* m_tomorrow = nullptr;
    QLabel* m_averagePerDay = nullptr;

    StatisticsPage* m_reviewsPage = nullptr;
    QChartView* m_reviewsChart = nullptr;
    QStandardItemModel* m_reviewsTable = nullptr;

    StatisticsPage* m_calendarPage = nullptr;
    CalendarView* m_calendar = nullptr;
    QStandardItemModel* m_calendarTable = nullptr;
    QLabel* m_streak = nullptr;
    QLabel* m_daysWithReviews = nullptr;

    StatisticsPage* m_memoryPage = nullptr;
    QLabel* m_knowledge = nullptr;
    QLabel* m_young = nullptr;
    QLabel* m_mature = nullptr;
    QChartView* m_stabilityChart = nullptr;
    QChartView* m_difficultyChart = nullptr;
    QChartView* m_retrievabilityChart = nullptr;
    QStandardItemModel* m_stabilityTable = nullptr;
    QStandardItemModel* m_difficultyTable = nullptr;
    QStandardItemModel* m_retrievabilityTable = nullptr;

    QStandardItemModel* m_retention = nullptr;
};

} // namespace kelo::app
