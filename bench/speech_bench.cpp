// Speech: a list's languages told from its words, and F5 to the first samples handed to the sound output.
#include "bench_windows.h"
#include "dialogs.h"
#include "main_window.h"
#include "speaker.h"
#include "lesson/random_source.h"
#include "lesson/word_list.h"
#include "speech/cld2_identifier.h"
#include "speech/espeak.h"
#include "speech/list_languages.h"
#include "speech/speech_channel.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

using kelo::bench::BenchDialogs;
using kelo::bench::ensureApplication;

constexpr std::array kGerman = {"Haus",   "Katze", "Hund",    "Straße", "Baum",  "Wasser",
                                "gehen",  "schön", "Fenster", "Brot",   "lesen", "schreiben",
                                "Freund", "Stadt", "Morgen",  "Abend"};
constexpr std::array kRussian = {"дом",  "кошка", "собака", "улица",  "дерево", "вода",  "идти", "красивый",
                                 "окно", "хлеб",  "читать", "писать", "друг",   "город", "утро", "вечер"};

// Entries of two German words and their two Russian ones, each line different.
kelo::WordList germanList(std::size_t entries) {
    std::string text;
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t a = i % kGerman.size();
        const std::size_t b = (i / kGerman.size()) % kGerman.size();
        text += std::string(kGerman[a]) + ' ' + kGerman[b] + '\t' + kRussian[a] + ' ' + kRussian[b] + '\n';
    }
    kelo::ListBytes bytes{std::make_unique<char[]>(text.size()), text.size()};
    std::copy(text.begin(), text.end(), bytes.data.get());
    kelo::LoadedList loaded = kelo::readWordList(std::move(bytes));
    if (!loaded) {
        throw std::runtime_error("the list does not load");
    }
    return std::move(loaded).value();
}

// Both columns of a list told by CLD2, as a list without a languages line is when it opens.
void BM_DetectListLanguages(benchmark::State& state) {
    const kelo::WordList list = germanList(static_cast<std::size_t>(state.range(0)));
    const kelo::app::Cld2Identifier identifier;
    for (auto _ : state) {
        const kelo::ColumnLanguage phrase =
            kelo::resolveColumnLanguage({}, &identifier, list, kelo::ListColumn::Phrase);
        const kelo::ColumnLanguage translation =
            kelo::resolveColumnLanguage({}, &identifier, list, kelo::ListColumn::Translation);
        if (phrase.tag != "de" || translation.tag != "ru") {
            state.SkipWithError("the languages were not told");
            break;
        }
        benchmark::DoNotOptimize(phrase);
    }
}
BENCHMARK(BM_DetectListLanguages)->Arg(10'000)->Unit(benchmark::kMillisecond);

// Notes when the first samples reach it, and hears nothing.
class TimedOutput : public kelo::app::SoundOutput {
public:
    bool hasDevice() override { return true; }
    void play(const QByteArray& samples, const kelo::app::PcmFormat&) override {
        if (!samples.isEmpty()) {
            handed = std::chrono::steady_clock::now();
            ++plays;
        }
    }
    void stop() override {}

    std::chrono::steady_clock::time_point handed;
    int plays = 0;
};

// Waits for the output's next samples; false after five seconds.
bool waitForSamples(const TimedOutput& output, int plays) {
    QElapsedTimer waited;
    waited.start();
    while (output.plays == plays && waited.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return output.plays > plays;
}

// From F5 to the first samples handed to the sound output, through espeak-ng itself. Argument 0: a word not
// yet made (a channel of its own each time, so nothing is kept); 1: a word already made.
void BM_SpeakQuestion(benchmark::State& state) {
    ensureApplication();
    const QString program = kelo::app::espeak::program();
    if (program.isEmpty()) {
        state.SkipWithError("espeak-ng is not installed");
        return;
    }
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("german.txt"));
    QFile file(list);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(";languages: de ru\nGuten Morgen\tдоброе утро\n") < 0) {
        state.SkipWithError("cannot write the list");
        return;
    }
    file.close();
    BenchDialogs dialogs(list);
    kelo::SeededRandom random(1);
    kelo::app::MainWindow window(dialogs, random, dir.filePath(QStringLiteral("kelo.set")), dir.path(),
                                 dir.filePath(QStringLiteral("kelomira.conf")));
    TimedOutput output;
    auto channel = std::make_unique<kelo::app::SoundChannel>(program, &output, QString());
    window.speaker().useChannel(channel.get());
    window.openList();
    QAction* speak = window.findChild<QAction*>(QStringLiteral("speakAction"));
    const bool made = state.range(0) == 1;
    if (made) {
        speak->trigger();
        waitForSamples(output, 0);
    }
    for (auto _ : state) {
        if (!made) {
            state.PauseTiming();
            channel = std::make_unique<kelo::app::SoundChannel>(program, &output, QString());
            window.speaker().useChannel(channel.get());
            state.ResumeTiming();
        }
        // A question asked anew, so that F5 speaks at the full rate.
        window.speaker().questionShown();
        const int plays = output.plays;
        const auto pressed = std::chrono::steady_clock::now();
        speak->trigger();
        if (!waitForSamples(output, plays)) {
            state.SkipWithError("no sound came");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(output.handed - pressed).count());
    }
}
BENCHMARK(BM_SpeakQuestion)->ArgName("made")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
