#include "trainer_harness.h"

#include "simulated_reviews.h"

#include "review/fsrs_weights_text.h"
#include "review/review_day.h"
#include "review/review_store.h"
#include "sqlite/sqlite_database.h"

#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

const QString kDefaultWeightsText = kelo::weightsText(kelo::kFsrsDefaultWeights);

// A review memory beside the progress file with a simulated learner's log of `entries` entries, reviewed
// up to some weeks ago.
void rememberSimulatedLearner(const QString& progressPath, int entries) {
    kelo::ReviewStoreSettings settings;
    settings.durability = kelo::ReviewDurability::Normal;
    kelo::ReviewStore store(QFileInfo(progressPath).absolutePath(), settings);
    const kelo::Day firstDay = kelo::SystemReviewClock().now().day - 400;
    for (const kelo::ReviewLogRow& row : kelo::testing::simulateReviewLog(entries, 7, firstDay)) {
        store.recordAnswer({.listName = "simulated.txt",
                            .phrase = "word " + std::to_string(row.entryId),
                            .translation = "слово",
                            .note1 = {},
                            .note2 = {}},
                           row.rating == 3, {.day = row.day, .wallMs = row.wallMs});
    }
}

template <typename T> T* child(QDialog& dialog, const char* name) {
    T* found = dialog.findChild<T*>(QLatin1String(name));
    if (found == nullptr) {
        qFatal("no control named %s", name);
    }
    return found;
}

// Opens «Настройки», runs `beforeFit`, presses «Подобрать по моим повторениям», then OK; gives the weights
// the field showed after the fit.
QString fitAndAccept(Trainer& trainer, const std::function<void(QDialog&)>& beforeFit = {}) {
    QString shownAfterFit;
    trainer.dialogs().onDialog = [&](QDialog& dialog) {
        if (beforeFit) {
            beforeFit(dialog);
        }
        QTest::mouseClick(child<QPushButton>(dialog, "fitWeightsButton"), Qt::LeftButton);
        shownAfterFit = child<QLineEdit>(dialog, "memoryWeights")->text();
        QTest::mouseClick(child<QPushButton>(dialog, "okButton"), Qt::LeftButton);
    };
    trainer.window().showSettings();
    return shownAfterFit;
}

} // namespace

class FitWindowTest : public QObject {
    Q_OBJECT
private slots:
    void betterWeightsGoIntoTheFieldAndOkUsesThem();
    void tooLittleDataSaysHowManyReviewsAreNeeded();
    void cancelledFitChangesNothing();
    void logThatCannotBeReadIsTold();
};

void FitWindowTest::betterWeightsGoIntoTheFieldAndOkUsesThem() {
    Trainer trainer;
    rememberSimulatedLearner(trainer.progressPath(), 300);
    QVERIFY(trainer.start());
    const QString shownAfterFit = fitAndAccept(trainer);

    QCOMPARE(trainer.dialogs().messages.size(), 1);
    const QString box = trainer.dialogs().messages.front();
    QVERIFY2(box.contains(QStringLiteral("Логарифмическая потеря: в работе 0.")), qPrintable(box));
    QVERIFY2(box.contains(QStringLiteral("RMSE (по группам): в работе 0.")), qPrintable(box));
    QVERIFY2(box.contains(QStringLiteral("они подставлены в «Параметры памяти»")), qPrintable(box));
    QVERIFY(shownAfterFit != kDefaultWeightsText);
    const std::optional<kelo::ReviewModel> model = trainer.session().reviewModel();
    QVERIFY(model);
    QCOMPARE(kelo::weightsText(model->weights), shownAfterFit);
    QVERIFY(trainer.dialogs().errors.isEmpty());
}

void FitWindowTest::tooLittleDataSaysHowManyReviewsAreNeeded() {
    Trainer trainer;
    rememberSimulatedLearner(trainer.progressPath(), 3);
    QVERIFY(trainer.start());
    const QString shownAfterFit = fitAndAccept(trainer);
    QCOMPARE(trainer.dialogs().messages.size(), 1);
    QCOMPARE(trainer.dialogs().messages.front(),
             QStringLiteral("Для подбора параметров мало повторений: нужно ещё не меньше 8."));
    QCOMPARE(shownAfterFit, kDefaultWeightsText);
    QCOMPARE(trainer.session().reviewModel(), kelo::ReviewModel{});
}

// «Отмена» on the bar, pressed as soon as the fit has started: no box, and the weights stay.
void FitWindowTest::cancelledFitChangesNothing() {
    Trainer trainer;
    rememberSimulatedLearner(trainer.progressPath(), 300);
    QVERIFY(trainer.start());
    bool cancelled = false;
    const QString shownAfterFit = fitAndAccept(trainer, [&cancelled](QDialog& dialog) {
        // The first event the fit's wait handles.
        QTimer::singleShot(0, &dialog, [&cancelled, &dialog] {
            if (auto* progress = dialog.findChild<QProgressDialog*>(QStringLiteral("fitProgress"))) {
                // Not yet shown (a short wait shows no bar), but its button works all the same.
                progress->findChild<QPushButton*>()->click();
                cancelled = true;
            }
        });
    });
    QVERIFY(cancelled);
    QVERIFY(trainer.dialogs().messages.isEmpty());
    QCOMPARE(shownAfterFit, kDefaultWeightsText);
    QCOMPARE(trainer.session().reviewModel(), kelo::ReviewModel{});
}

// The log fails as the fit reads it: its reason in one box, no result box, and the weights stay.
void FitWindowTest::logThatCannotBeReadIsTold() {
    Trainer trainer;
    rememberSimulatedLearner(trainer.progressPath(), 30);
    QVERIFY(trainer.start());
    {
        kelo::SqliteDatabase other(trainer.folderPath(QString::fromLatin1(kelo::kReviewFileName)), {});
        other.execute("DROP TABLE review_log");
    }
    const QString shownAfterFit = fitAndAccept(trainer);
    QCOMPARE(trainer.dialogs().errors.size(), 1);
    QVERIFY(trainer.dialogs().messages.isEmpty());
    QCOMPARE(shownAfterFit, kDefaultWeightsText);
}

QTEST_MAIN(FitWindowTest)
#include "fit_window_test.moc"
