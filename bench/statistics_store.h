#pragma once

#include "review/review_day.h"

#include <QString>
#include <QTemporaryDir>

namespace kelo::bench {

// Today, the store's last day of reviews, so that the window, which reads the system's clock, shows a
// full year.
Day statisticsToday();

// Thirty years of daily use: 100 reviews a day, each item of 10,000 in ten lists coming back every 100 days,
// 1,095,000 reviews in all. Written once a run in one transaction, straight into the store's tables, the
// tally kept by the store's own trigger.
class ThirtyYearStore {
public:
    ThirtyYearStore();
    QString folder() const { return m_dir.path(); }
    QString path() const;

private:
    QTemporaryDir m_dir;
};

ThirtyYearStore& thirtyYearStore();

} // namespace kelo::bench
