/*
 * Runs espeak-ng as a child process, in two ways. voices() and phonemes() go through runToEnd,
 * which blocks the caller until the process ends or the time limit passes; start() only launches
 * it and leaves the caller to follow its signals. An empty program path means there is no
 * synthesizer, and both blocking calls then return nothing without starting a process.
 */
#include "speech/espeak.h"

#include <QProcess>
#include <QStandardPaths>

namespace kelo::app::espeak {
namespace {

// Runs the synthesizer to its end, at most the time limit; its standard output when it ended well.
std::optional<QByteArray> runToEnd(const QString& program, const QStringList& arguments,
                                   std::string_view text) {
    QProcess process;
    start(process, program, arguments, text);
    // Also false when the program could not be started. After a timeout the second wait lets the
    // killed process end before the QProcess is destroyed.
    if (!process.waitForFinished(kTimeLimitMs)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

} // namespace

QString program() {
    // Each call searches PATH afresh; callers that keep the result do not notice a later
    // installation.
    return QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
}

QStringList synthesisArguments(const std::string& voice, int wordsPerMinute) {
    // -b 1: the text is UTF-8 whatever the locale says.
    return {QStringLiteral("-b"),           QStringLiteral("1"),           QStringLiteral("--stdout"),
            QStringLiteral("-v"),           QString::fromStdString(voice), QStringLiteral("-s"),
            QString::number(wordsPerMinute)};
}

void start(QProcess& process, const QString& program, const QStringList& arguments, std::string_view text) {
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // Warnings are discarded and never mix with the WAV data or listing read from standard output.
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments, QIODevice::ReadWrite);
    process.write(text.data(), static_cast<qint64>(text.size()));
    // The reader sees the end of its input only when the channel closes; data still waiting is
    // written first.
    process.closeWriteChannel();
}

std::optional<std::vector<Voice>> voices(const QString& program) {
    if (program.isEmpty()) {
        return std::nullopt;
    }
    const std::optional<QByteArray> listing = runToEnd(program, {QStringLiteral("--voices")}, {});
    if (!listing) {
        return std::nullopt;
    }
    return parseEspeakVoices(
        std::string_view(listing->constData(), static_cast<std::size_t>(listing->size())));
}

std::optional<std::string> phonemes(const QString& program, std::string_view text, std::string_view voice) {
    if (program.isEmpty()) {
        return std::nullopt;
    }
    const QStringList arguments{
        QStringLiteral("-b"), QStringLiteral("1"),
        QStringLiteral("-q"), QStringLiteral("-x"),
        QStringLiteral("-v"), QString::fromUtf8(voice.data(), static_cast<qsizetype>(voice.size()))};
    const std::optional<QByteArray> output = runToEnd(program, arguments, text);
    if (!output) {
        return std::nullopt;
    }
    // Line breaks and runs of spaces become single spaces and the ends are trimmed: " a\n b\n"
    // gives "a b".
    return output->simplified().toStdString();
}

} // namespace kelo::app::espeak
