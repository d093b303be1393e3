#include "session/session.h"

#include "null_lesson_view.h"
#include "text/text_1251.h"
#include "test_support.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kelo {
namespace {

// The items the review memory holds, as the statistics count them.
std::int64_t itemsRemembered(const Session& session) {
    const Result<StatisticsReading, IoError> reading = session.statistics(std::nullopt);
    if (!reading) {
        throw reading.fault();
    }
    const MemoryFigures& memory = reading->statistics.memory();
    return memory.young + memory.mature;
}

// Counts what the lesson shows; only the number of questions matters here.
class CountingView : public test::NullView {
public:
    void showQuestion(std::string_view) override { ++questions; }
    void clearNewWord() override { ++previewsCleared; }
    void showMessage(std::string_view text) override {
        messages.push_back(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
    void showCorrection(const Correction& correction) override {
        showMessage(plainText(correction).toStdString());
    }

    int questions = 0;
    int previewsCleared = 0;
    QStringList messages;
};

// A clock the test sets; days are Julian day numbers, as the review store counts them.
class SetClock : public ReviewClock {
public:
    ReviewTime now() override { return {.day = day, .wallMs = day * 86'400'000}; }
    Day day = dayOf(QDate(2026, 3, 2));
};

QString fixture(const char* name) {
    return QStringLiteral(KELO_TEST_DATA "/wordlists/") + QLatin1String(name);
}

struct OpenCase {
    const char* name;
    // A fixture name; "" is a cancelled dialog, "?" a file that is not there.
    const char* list;
    OpenResult result;
    const char* message; // what the user is told (a part of it), UTF-8; "" for nothing
    bool lessonRuns;
    const char* currentRecord; // "" for none
};

class SessionOpen : public testing::TestWithParam<OpenCase> {
protected:
    SessionOpen()
        : m_random(1),
          m_session(m_view, m_random, m_dir.filePath(QStringLiteral("kelo.set")), m_clock, dataFolder()) {}

    QString pathOf(const char* list) const {
        if (std::string_view(list) == "?") {
            return m_dir.filePath(QStringLiteral("missing.txt"));
        }
        return *list == '\0' ? QString() : fixture(list);
    }
    // Stands for ~/.local/share/kelomira.
    QString dataFolder() const { return m_dir.filePath(QStringLiteral("data")); }

    QTemporaryDir m_dir;
    CountingView m_view;
    SeededRandom m_random;
    SetClock m_clock;
    Session m_session;
};

// Each outcome after a lesson ran on another list: what the user is told, whether a lesson runs, and
// which progress record is current. Only an opened list may add a record.
TEST_P(SessionOpen, OutcomeMessageLessonAndRecords) {
    const OpenCase& c = GetParam();
    ASSERT_EQ(m_session.loadProgress(), std::nullopt);
    ASSERT_EQ(m_session.openList(fixture("one_word.txt")).result, OpenResult::Opened);
    const int questionsBefore = m_view.questions;

    const OpenOutcome outcome = m_session.openList(pathOf(c.list));

    EXPECT_EQ(outcome.result, c.result);
    const QString told = outcome.result == OpenResult::FileError ? outcome.errorText : outcome.message;
    if (*c.message == '\0') {
        EXPECT_TRUE(told.isEmpty()) << told.toStdString();
    } else {
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.message))) << told.toStdString();
    }
    EXPECT_TRUE(m_view.messages.isEmpty()) << "the session tells through its outcome, not a box";
    EXPECT_EQ(m_session.lesson().lessonActive(), c.lessonRuns);
    EXPECT_EQ(m_view.questions > questionsBefore, c.lessonRuns);

    const bool opened = c.result == OpenResult::Opened;
    EXPECT_EQ(m_session.progress().count(), opened && std::string_view(c.list) != "one_word.txt" ? 2u : 1u);
    ASSERT_NE(m_session.currentRecord(), nullptr) << "the last list's record stays current";
    EXPECT_EQ(m_session.currentRecord()->listName(), std::string_view(c.currentRecord));
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, SessionOpen,
    testing::Values(OpenCase{"Opened", "three_words.txt", OpenResult::Opened, "", true, "three_words.txt"},
                    OpenCase{"SameListAgain", "one_word.txt", OpenResult::Opened, "", true, "one_word.txt"},
                    OpenCase{"Cancelled", "", OpenResult::Cancelled, "", false, "one_word.txt"},
                    OpenCase{"FaultyLine", "missing_translation.txt", OpenResult::FaultyLine,
                             "Ошибка в 1 строке 4 позиции: Должен быть написан перевод слова", false,
                             "one_word.txt"},
                    OpenCase{"ByteOrderMarkBeforeCodePageText", "bom.txt", OpenResult::FaultyLine,
                             "Ошибка в 1 строке 5 позиции: Недопустимый символ", false, "one_word.txt"},
                    OpenCase{"MissingFile", "?", OpenResult::FileError,
                             "missing.txt: No such file or directory", false, "one_word.txt"},
                    OpenCase{"NoEntryLines", "comments_only.txt", OpenResult::Refused,
                             "В этом списке нет ни одного слова, урок не начат.", false, "one_word.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

// A list an editor wrote in UTF-8 opens like any list; its faults count characters, not bytes.
TEST_F(SessionOpen, Utf8ListOpensWithoutAQuestion) {
    const QString utf8 = m_dir.filePath(QStringLiteral("utf8.txt"));
    test::writeFile(utf8, QStringLiteral("кот\tcat\nσκύλος\tdog\n").toUtf8());
    ASSERT_EQ(m_session.openList(utf8).result, OpenResult::Opened);
    EXPECT_TRUE(m_session.lesson().lessonActive());
    EXPECT_EQ(m_session.currentRecord()->listName(), "utf8.txt");

    const QString faulty = m_dir.filePath(QStringLiteral("faulty.txt"));
    test::writeFile(faulty, QStringLiteral("σκύλος#\tdog\n").toUtf8());
    const OpenOutcome outcome = m_session.openList(faulty);
    EXPECT_EQ(outcome.result, OpenResult::FaultyLine);
    EXPECT_EQ(outcome.message, "Ошибка в 1 строке 7 позиции: Недопустимый символ");
    EXPECT_TRUE(m_view.messages.isEmpty());
}

TEST_F(SessionOpen, OpenedLessonStartsOnAnEmptyPreviewAndAFreshClock) {
    ASSERT_EQ(m_session.openList(fixture("three_words.txt")).result, OpenResult::Opened);
    EXPECT_EQ(m_session.tickClock(), "Прошло: 0:0:1");
    EXPECT_TRUE(m_session.togglePause());

    const int cleared = m_view.previewsCleared;
    ASSERT_EQ(m_session.openList(fixture("three_words.txt")).result, OpenResult::Opened);
    EXPECT_GT(m_view.previewsCleared, cleared);
    EXPECT_FALSE(m_session.paused());
    EXPECT_EQ(m_session.tickClock(), "Прошло: 0:0:1");
}

// The walk from an opened list to its recorded score, all through the session.
TEST_F(SessionOpen, FinishedLessonRecordsItsScore) {
    Options options;
    options.learnCount = 1;
    m_session.useOptions(options);
    ASSERT_EQ(m_session.openList(fixture("one_word.txt")).result, OpenResult::Opened);
    m_session.answer(std::string(m_session.lesson().currentWord()->translation()));
    EXPECT_FALSE(m_session.lesson().lessonActive());
    ASSERT_EQ(m_session.currentRecord()->lessons, 1);
    EXPECT_EQ(m_session.currentRecord()->scores[0], 100);
    ASSERT_EQ(m_session.saveProgress(), std::nullopt);

    Session next(m_view, m_random, m_dir.filePath(QStringLiteral("kelo.set")), m_clock, dataFolder());
    ASSERT_EQ(next.loadProgress(), std::nullopt);
    ASSERT_EQ(next.progress().count(), 1u);
    EXPECT_EQ(next.progress().record(0).scores[0], 100);
}

// What the progress file holds at the moment each box shows.
class FileWatchingView : public CountingView {
public:
    explicit FileWatchingView(QString progressPath) : m_progressPath(std::move(progressPath)) {}
    void showMessage(std::string_view text) override {
        CountingView::showMessage(text);
        fileAtBoxes.push_back(test::readFile(m_progressPath));
    }

    std::vector<QByteArray> fileAtBoxes;

private:
    QString m_progressPath;
};

// A score is on disk before its box shows, so that a program killed behind the box keeps it; a save that
// fails then is told on no box and tried again by the next one.
TEST(SessionSaves, ScoreIsOnDiskWhenTheEndBoxShowsAndAFailureWaitsForTheNextSave) {
    QTemporaryDir dir;
    const QString progressPath = dir.filePath(QStringLiteral("kelo.set"));
    FileWatchingView view(progressPath);
    SeededRandom random(1);
    SetClock clock;
    Session session(view, random, progressPath, clock, dir.filePath(QStringLiteral("data")));
    ASSERT_EQ(session.loadProgress(), std::nullopt);
    Options options;
    options.learnCount = 1;
    session.useOptions(options);

    ASSERT_EQ(session.openList(fixture("one_word.txt")).result, OpenResult::Opened);
    session.answer(std::string(session.lesson().currentWord()->translation()));
    ASSERT_EQ(view.fileAtBoxes.size(), 1u);
    const QByteArray saved = view.fileAtBoxes.back();
    ASSERT_EQ(saved.size(), 112);
    EXPECT_EQ(saved.at(101), 1) << "one lesson";
    EXPECT_EQ(saved.at(102), 100) << "its score";
    EXPECT_EQ(session.takeQuietSaveFailure(), std::nullopt);

    // A file that the user may not write refuses the next save at the lesson's end.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
    QFile::setPermissions(progressPath, QFile::ReadOwner | QFile::ReadOther);
    ASSERT_EQ(session.openList(fixture("one_word.txt")).result, OpenResult::Opened);
    {
        test::Unprivileged user;
        session.answer(std::string(session.lesson().currentWord()->translation()));
    }
    EXPECT_EQ(view.messages.size(), 2) << "the end box only";
    EXPECT_EQ(view.fileAtBoxes.back(), saved);
    const std::optional<IoError> failure = session.takeQuietSaveFailure();
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->path(), progressPath);
    EXPECT_EQ(session.takeQuietSaveFailure(), std::nullopt) << "taken once";

    QFile::setPermissions(progressPath, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_EQ(session.saveProgress(), std::nullopt);
    const QByteArray later = test::readFile(progressPath);
    ASSERT_EQ(later.size(), 112);
    EXPECT_EQ(later.at(101), 2) << "the waiting lesson is saved after the first";
    EXPECT_EQ(later.at(103), 100);
}

// Learn a list on one day, review it on the day the model names: the whole road through the session.
TEST_F(SessionOpen, ListLessonFeedsTheReviewThatComesDueLater) {
    ASSERT_EQ(m_session.openReviewStore(), std::nullopt);
    Options options;
    options.learnCount = 1;
    m_session.useOptions(options);
    ASSERT_EQ(m_session.openList(fixture("three_words.txt")).result, OpenResult::Opened);
    while (m_session.lesson().lessonActive()) {
        m_session.answer(std::string(m_session.lesson().currentWord()->translation()));
    }
    EXPECT_EQ(m_session.dueCount(), 0);
    EXPECT_EQ(m_session.startReview(), ReviewRefusal::NothingDue);
    EXPECT_EQ(refusalText(ReviewRefusal::NothingDue), QStringLiteral("Сегодня повторять нечего."));

    // A new entry answered right is due three days later.
    m_clock.day += 3;
    EXPECT_EQ(m_session.dueCount(), 3);
    ASSERT_EQ(m_session.startReview(), std::nullopt);
    EXPECT_TRUE(m_session.reviewing());
    EXPECT_TRUE(m_session.lessonRunning());
    const auto messagesBefore = m_view.messages.size();
    m_session.answer("#");
    EXPECT_EQ(m_view.messages.size(), messagesBefore + 1);
    EXPECT_TRUE(m_view.messages.back().startsWith(QStringLiteral("Правильный ответ: ")));
    while (m_session.reviewing()) {
        m_session.answer(m_session.review().currentEntry()->translation);
    }
    EXPECT_EQ(m_view.messages.back(),
              QStringLiteral("Повторение закончено.\r\nПовторено слов: 3. С первого раза: 66%"));
    EXPECT_EQ(m_session.dueCount(), 0);
    EXPECT_EQ(m_session.takeReviewFailure(), std::nullopt);
}

// The review memory's model through the session: what the store keeps, a refusal, and a change that moves
// the due days, which the due count follows at once.
TEST_F(SessionOpen, ReviewModelChangeMovesTheDueDays) {
    ASSERT_EQ(m_session.openReviewStore(), std::nullopt);
    EXPECT_EQ(m_session.reviewModel(), ReviewModel{});
    ASSERT_EQ(m_session.openList(fixture("three_words.txt")).result, OpenResult::Opened);
    while (m_session.lesson().lessonActive()) {
        m_session.answer(std::string(m_session.lesson().currentWord()->translation()));
    }
    m_clock.day += 3;
    ASSERT_EQ(m_session.dueCount(), 3);

    EXPECT_EQ(m_session.changeReviewModel({.desiredRetention = 0.5}), ModelChange::Refused);
    EXPECT_EQ(m_session.dueCount(), 3);
    const ReviewModel relaxed{.desiredRetention = kLowestDesiredRetention};
    EXPECT_EQ(m_session.changeReviewModel(relaxed), ModelChange::Changed);
    EXPECT_EQ(m_session.reviewModel(), relaxed);
    EXPECT_EQ(m_session.dueCount(), 0) << "at 70 % the first interval is longer than three days";
    const Result<StatisticsReading, IoError> reading = m_session.statistics(std::nullopt);
    ASSERT_TRUE(reading);
    EXPECT_DOUBLE_EQ(reading->statistics.reviews(StatisticsPeriod::Month).desiredRetentionPercent, 70.0)
        << "the statistics draw the retention in use";
    EXPECT_EQ(m_session.takeReviewFailure(), std::nullopt);
}

// Voices of German, French and Russian; no identifier: a list without a languages line has none.
class GermanFrenchRussian : public SpeechSupport {
public:
    const std::optional<std::vector<Voice>>& voices() override { return m_voices; }
    const LanguageIdentifier* languageIdentifier() override { return nullptr; }
    std::optional<std::string> phonemes(std::string_view, std::string_view) override { return std::nullopt; }

private:
    std::optional<std::vector<Voice>> m_voices =
        std::vector<Voice>{{"de", {{"de", 5}}}, {"fr-fr", {{"fr-FR", 5}, {"fr", 5}}}, {"ru", {{"ru", 5}}}};
};

QString writtenList(const QTemporaryDir& dir, const char* name, const char* utf8) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    test::writeFile(path, QByteArray(utf8));
    return path;
}

// Each column speaks in its list's language; the memory keeps the languages found, so that a review of
// items from two lists speaks each in its own, and the learner's choice holds over the list's line.
TEST_F(SessionOpen, ReviewSpeaksEachItemInItsOwnListsLanguages) {
    GermanFrenchRussian voices;
    m_session.useSpeech(&voices);
    ASSERT_EQ(m_session.openReviewStore(), std::nullopt);
    Options options;
    options.learnCount = 1;
    m_session.useOptions(options);
    UserSettings settings;
    settings.speech.speakAutomatically = true;
    m_session.useSettings(settings);
    for (const auto& [name, text] : {std::pair{"german.txt", ";languages: de ru\nHaus\tдом\n"},
                                     std::pair{"french.txt", ";languages: fr ru\nmaison\tдомик\n"}}) {
        ASSERT_EQ(m_session.openList(writtenList(m_dir, name, text)).result, OpenResult::Opened);
        const std::vector<Session::SpokenText> asked = m_session.speechOnQuestion();
        ASSERT_EQ(asked.size(), 2u) << "a new word: its question, then its answer";
        EXPECT_EQ(asked[1].voicing.voice, "ru");
        m_session.answer(std::string(m_session.lesson().currentWord()->translation()));
    }
    m_clock.day += 3;
    ASSERT_EQ(m_session.startReview(), std::nullopt);
    std::map<std::string, std::string> voiceOfPhrase;
    while (m_session.reviewing()) {
        const std::optional<Session::SpokenText> question = m_session.questionSpeech();
        ASSERT_TRUE(question);
        voiceOfPhrase[question->utterance.text] = question->voicing.voice.value_or("none");
        m_session.answer(m_session.review().currentEntry()->translation);
    }
    EXPECT_EQ(voiceOfPhrase, (std::map<std::string, std::string>{{"Haus", "de"}, {"maison", "fr-fr"}}));

    ASSERT_EQ(m_session.openList(m_dir.filePath(QStringLiteral("german.txt"))).result, OpenResult::Opened);
    EXPECT_EQ(m_session.listLanguages().phrase, (ColumnLanguage{"de", LanguageSource::List}));
    ASSERT_EQ(m_session.chooseListLanguages(std::string("fr"), std::nullopt), std::nullopt);
    EXPECT_EQ(m_session.listVoicing(ListColumn::Phrase).voice, "fr-fr");
    ASSERT_EQ(m_session.openList(m_dir.filePath(QStringLiteral("german.txt"))).result, OpenResult::Opened);
    EXPECT_EQ(m_session.listLanguages().phrase, (ColumnLanguage{"fr", LanguageSource::Chosen}));
    EXPECT_EQ(m_session.listLanguages().translation, (ColumnLanguage{"ru", LanguageSource::List}));
}

// A dictation is refused like any list that cannot be drilled, and leaves the records as they were; one
// that can be heard makes items of a third direction, asked by ear in the review.
TEST_F(SessionOpen, DictationNeedsAVoiceAndReviewsByEar) {
    GermanFrenchRussian voices;
    m_session.useSpeech(&voices);
    ASSERT_EQ(m_session.openReviewStore(), std::nullopt);
    Options options;
    options.learnCount = 1;
    m_session.useOptions(options);
    UserSettings settings;
    settings.directions = DirectionMode::Dictation;
    m_session.useSettings(settings);
    const OpenOutcome refused =
        m_session.openList(writtenList(m_dir, "zulu.txt", ";languages: zu ru\nHaus\tдом\n"));
    EXPECT_EQ(refused.result, OpenResult::Refused);
    EXPECT_EQ(refused.message, QStringLiteral("Для диктанта нет голоса: Нет голоса для языка: Zulu (zu)"));
    EXPECT_EQ(m_session.progress().count(), 0u);
    EXPECT_FALSE(m_session.listOpen());

    ASSERT_EQ(m_session.openList(writtenList(m_dir, "german.txt", ";languages: de ru\nHaus\tдом\n")).result,
              OpenResult::Opened);
    EXPECT_EQ(m_session.askedDirection(), Direction::Dictation);
    m_session.answer("haus");
    m_clock.day += 3;
    ASSERT_EQ(m_session.startReview(), std::nullopt);
    EXPECT_EQ(m_session.review().currentEntry()->direction, Direction::Dictation);
    const std::vector<Session::SpokenText> heard = m_session.speechOnQuestion();
    ASSERT_EQ(heard.size(), 1u) << "a dictation item is heard though speaking by itself is off";
    EXPECT_EQ(heard[0].utterance.text, "Haus");
    EXPECT_EQ(heard[0].voicing.voice, "de");
}

TEST_F(SessionOpen, OpeningAListEndsTheReview) {
    ASSERT_EQ(m_session.openReviewStore(), std::nullopt);
    ASSERT_EQ(m_session.openList(fixture("one_word.txt")).result, OpenResult::Opened);
    m_session.answer(std::string(m_session.lesson().currentWord()->translation()));
    m_clock.day += 30;
    ASSERT_EQ(m_session.startReview(), std::nullopt);
    ASSERT_EQ(m_session.openList(fixture("three_words.txt")).result, OpenResult::Opened);
    EXPECT_FALSE(m_session.reviewing());
    EXPECT_TRUE(m_session.lesson().lessonActive());
}

// A progress file whose folder cannot take the store: the store is made in the user's data folder, and the
// list lesson's answers reach it there.
TEST_F(SessionOpen, StoreGoesToTheUserDataFolderWhenTheProgressFolderRefusesIt) {
    const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
    test::writeFile(blocker, "a file, not a folder");
    Session blocked(m_view, m_random, blocker + QStringLiteral("/kelo.set"), m_clock, dataFolder());
    ASSERT_EQ(blocked.openReviewStore(), std::nullopt);
    EXPECT_TRUE(blocked.reviewAvailable());
    ASSERT_EQ(blocked.openList(fixture("one_word.txt")).result, OpenResult::Opened);
    blocked.answer(std::string(blocked.lesson().currentWord()->translation()));
    EXPECT_EQ(itemsRemembered(blocked), 1);
    EXPECT_TRUE(QFileInfo(QDir(dataFolder()).filePath(QString::fromLatin1(kReviewFileName))).size() > 0);
}

std::string answerOf(const Session& session) {
    const WordEntry& entry = *session.lesson().currentWord();
    return std::string(session.lesson().currentDirection() == Direction::TranslationToPhrase
                           ? entry.phrase()
                           : entry.translation());
}

// Another direction starts the open list's lesson again in it, under the record of that direction; the
// same direction, or no list open, starts nothing.
TEST_F(SessionOpen, AnotherDirectionStartsTheOpenListAgain) {
    EXPECT_EQ(m_session.useSettings({.directions = DirectionMode::BothWays}), std::nullopt)
        << "no list is open";
    EXPECT_EQ(m_session.useSettings({}), std::nullopt);
    ASSERT_EQ(m_session.openList(fixture("three_words.txt")).result, OpenResult::Opened);
    m_session.answer(answerOf(m_session));
    EXPECT_EQ(m_session.useSettings({.answers = {.yoIsYe = true}}), std::nullopt) << "the options alone";
    EXPECT_EQ(m_session.lesson().shown(), 2) << "the lesson goes on";

    const std::optional<OpenOutcome> turned =
        m_session.useSettings({.directions = DirectionMode::TranslationToPhrase});
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->result, OpenResult::Opened);
    EXPECT_EQ(m_session.lesson().shown(), 1) << "a new lesson";
    EXPECT_EQ(m_session.lesson().currentDirection(), Direction::TranslationToPhrase);
    EXPECT_EQ(m_session.currentRecord()->listName(), utf8To1251("three_words.txt (обратно)"));
    EXPECT_EQ(*m_session.askedDirection(), Direction::TranslationToPhrase);

    while (m_session.lesson().lessonActive()) {
        m_session.answer(answerOf(m_session));
    }
    EXPECT_EQ(m_session.currentRecord()->lessons, 1);
    EXPECT_EQ(m_session.progress().count(), 2u) << "the first lesson's record and the reverse one";
}

// Both ways, the review store learns each direction of an entry apart.
TEST_F(SessionOpen, BothWaysFeedTheReviewPerItem) {
    ASSERT_EQ(m_session.openReviewStore(), std::nullopt);
    Options options;
    options.learnCount = 1;
    m_session.useOptions(options);
    m_session.useSettings({.directions = DirectionMode::BothWays});
    ASSERT_EQ(m_session.openList(fixture("three_words.txt")).result, OpenResult::Opened);
    EXPECT_EQ(m_session.lesson().remaining(), 6);
    while (m_session.lesson().lessonActive()) {
        m_session.answer(answerOf(m_session));
    }
    EXPECT_EQ(m_session.currentRecord()->listName(), utf8To1251("three_words.txt (в обе стороны)"));
    m_clock.day += 3;
    EXPECT_EQ(m_session.dueCount(), 6) << "the title counts items";
    EXPECT_EQ(itemsRemembered(m_session), 6);
    ASSERT_EQ(m_session.startReview(), std::nullopt);
    int reverse = 0;
    while (m_session.reviewing()) {
        const ReviewEntry& asked = *m_session.review().currentEntry();
        reverse += asked.direction == Direction::TranslationToPhrase ? 1 : 0;
        m_session.answer(std::string(asked.columns().answer));
    }
    EXPECT_EQ(reverse, 3);
}

// A store that cannot be opened is reported once; lessons run as before, without review.
TEST_F(SessionOpen, LessonsRunWithoutAStore) {
    test::writeFile(m_dir.filePath(QString::fromLatin1(kReviewFileName)), "not a database at all, just text");
    const std::optional<IoError> error = m_session.openReviewStore();
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(m_session.reviewAvailable());
    ASSERT_EQ(m_session.openList(fixture("one_word.txt")).result, OpenResult::Opened);
    m_session.answer(std::string(m_session.lesson().currentWord()->translation()));
    EXPECT_EQ(m_session.dueCount(), 0);
    EXPECT_EQ(m_session.startReview(), ReviewRefusal::NoStore);
    EXPECT_EQ(m_session.reviewModel(), std::nullopt);
    EXPECT_EQ(m_session.changeReviewModel({}), ModelChange::NoStore);
    EXPECT_EQ(m_session.takeReviewFailure(), std::nullopt);
    EXPECT_EQ(test::readFile(m_dir.filePath(QString::fromLatin1(kReviewFileName))),
              QByteArray("not a database at all, just text"));
}

} // namespace
} // namespace kelo
