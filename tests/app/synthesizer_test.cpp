// The synthesizer against stand-ins for espeak-ng: a good one, and ones that hang, crash or write garbage;
// each failure ends that one sound, and what was made is kept within its budget.
#include "speech/synthesizer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

using kelo::app::Sound;
using kelo::app::SpeechRequest;
using kelo::app::Synthesizer;

// A WAV header of 16-bit mono at 22050 Hz whose sizes say "streamed", as espeak-ng writes to a pipe.
const char* const kWaveHeader =
    R"(printf 'RIFF\377\377\377\177WAVEfmt \020\000\000\000\001\000\001\000\042\126\000\000\104\254\000\000\002\000\020\000data\377\377\377\177')";

class StandIns {
public:
    // A stand-in whose body is `script`; it notes its arguments and its standard input in the folder.
    QString make(const char* name, const QString& script) {
        const QString path = m_folder.filePath(QString::fromLatin1(name));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            qFatal("cannot write the stand-in");
        }
        file.write(QStringLiteral("#!/bin/sh\necho \"$*\" >>'%1/arguments'\ncat >'%1/input'\n%2\n")
                       .arg(m_folder.path(), script)
                       .toUtf8());
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    QString noted(const char* name) const {
        QFile file(m_folder.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QTemporaryDir m_folder;
};

struct Outcome {
    bool done = false;
    QByteArray samples;
};

// Makes the sound and waits for it, at most ten seconds.
Outcome made(Synthesizer& synthesizer, const SpeechRequest& request) {
    Outcome outcome;
    synthesizer.make(request, [&outcome](const Sound* sound) {
        outcome.done = true;
        if (sound != nullptr) {
            outcome.samples = sound->samples;
        }
    });
    // A sound that never ends shows as outcome.done staying false.
    static_cast<void>(QTest::qWaitFor([&outcome] { return outcome.done; }, 10000));
    return outcome;
}

} // namespace

class SynthesizerTest : public QObject {
    Q_OBJECT
private slots:
    void soundComesBackAndTheTextGoesInOnStandardInput();
    void failuresEndTheirSoundOnly_data();
    void failuresEndTheirSoundOnly();
    void keptSoundsStayWithinTheirBudget();
};

void SynthesizerTest::soundComesBackAndTheTextGoesInOnStandardInput() {
    StandIns standIns;
    Synthesizer synthesizer(
        standIns.make("espeak-ng", QString::fromLatin1(kWaveHeader) + QStringLiteral("; printf 'abcd'")));
    const SpeechRequest request{"Guten Morgen; rm -rf /", "de", 175};
    const Outcome outcome = made(synthesizer, request);
    QVERIFY(outcome.done);
    QCOMPARE(outcome.samples, QByteArray("abcd"));
    QCOMPARE(standIns.noted("input"), QStringLiteral("Guten Morgen; rm -rf /"));
    QVERIFY2(!standIns.noted("arguments").contains(QStringLiteral("Guten")), "the text is never an argument");
    QVERIFY(standIns.noted("arguments").contains(QStringLiteral("-v de -s 175")));
    QVERIFY2(synthesizer.kept(request) != nullptr, "a sound made is kept");
    QCOMPARE(made(synthesizer, request).samples, QByteArray("abcd"));
    QCOMPARE(standIns.noted("arguments").count(QLatin1Char('\n')), 1);
}

void SynthesizerTest::failuresEndTheirSoundOnly_data() {
    QTest::addColumn<QString>("script");
    QTest::newRow("garbage") << QStringLiteral("echo 'this is no sound'");
    QTest::newRow("crash") << QStringLiteral("kill -SEGV $$");
    QTest::newRow("failure") << QStringLiteral("exit 3");
    QTest::newRow("header only") << QString::fromLatin1(kWaveHeader);
    QTest::newRow("hang") << QStringLiteral("exec sleep 30");
}

void SynthesizerTest::failuresEndTheirSoundOnly() {
    QFETCH(QString, script);
    StandIns standIns;
    Synthesizer synthesizer(standIns.make("espeak-ng", script));
    QElapsedTimer waited;
    waited.start();
    const Outcome outcome = made(synthesizer, {"Haus", "de", 175});
    QVERIFY2(outcome.done, "the sound ends, with nothing");
    QVERIFY(outcome.samples.isEmpty());
    QVERIFY(waited.elapsed() < 8000);
    QVERIFY(synthesizer.kept({"Haus", "de", 175}) == nullptr);
    // The next sound is made again, not refused.
    QVERIFY(made(synthesizer, {"Haus", "de", 175}).done);
}

void SynthesizerTest::keptSoundsStayWithinTheirBudget() {
    StandIns standIns;
    // Twelve MiB of samples a sound: three fit into the budget, a fourth pushes out the least recently used.
    Synthesizer synthesizer(standIns.make("espeak-ng", QString::fromLatin1(kWaveHeader) +
                                                           QStringLiteral("; head -c 12582912 /dev/zero")));
    const SpeechRequest first{"eins", "de", 175};
    const SpeechRequest second{"zwei", "de", 175};
    const SpeechRequest third{"drei", "de", 175};
    for (const SpeechRequest& request : {first, second}) {
        QCOMPARE(made(synthesizer, request).samples.size(), 12582912);
    }
    QVERIFY(synthesizer.kept(first) != nullptr);
    QCOMPARE(made(synthesizer, third).samples.size(), 12582912);
    QVERIFY(synthesizer.keptBytes() <= Synthesizer::kKeptBytes);
    QVERIFY2(synthesizer.kept(second) == nullptr, "the least recently used goes first");
    QVERIFY(synthesizer.kept(first) != nullptr);
    QVERIFY(synthesizer.kept(third) != nullptr);
}

QTEST_GUILESS_MAIN(SynthesizerTest)
#include "synthesizer_test.moc"
