#pragma once

#include "speech/voices.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QProcess;

namespace kelo::app {

// espeak-ng, run as a process of its own for each use: its licence stays apart from the program's and a
// crash stays out of the trainer. Texts go in on standard input, never on its command line.
namespace espeak {

// A synthesis that has not finished in this time is ended.
inline constexpr int kTimeLimitMs = 3000;
// espeak-ng's own rate, words a minute: 100 % in the settings.
inline constexpr int kOwnWordsPerMinute = 175;

// The synthesizer on PATH; empty when it is not installed.
QString program();

// The arguments that make WAV of the text on standard input, in `voice` at `wordsPerMinute`.
QStringList synthesisArguments(const std::string& voice, int wordsPerMinute);

// Starts `process` on `arguments` with `text` on its standard input; it runs on by itself.
void start(QProcess& process, const QString& program, const QStringList& arguments, std::string_view text);

// The voices the synthesizer lists; nothing when it is not installed or does not answer.
std::optional<std::vector<Voice>> voices(const QString& program);

// How the text sounds in `voice`, as espeak-ng's phoneme mnemonics; waits for the answer (at most the
// time limit).
std::optional<std::string> phonemes(const QString& program, std::string_view text, std::string_view voice);

} // namespace espeak
} // namespace kelo::app
