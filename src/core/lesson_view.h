#pragma once

#include "core/message_sink.h"

#include <string_view>

namespace kelo {

// What the drill needs of the main window. Texts are Windows-1251 bytes, composed by the drill.
class LessonView : public MessageSink {
public:
    virtual void ShowQuestion(std::string_view text) = 0;
    virtual void ShowNewWord(std::string_view header, std::string_view meaning) = 0;
    virtual void ClearNewWord() = 0;
    virtual void AddSuggestion(std::string_view text) = 0;
    virtual void RemoveSuggestion(std::string_view text) = 0;
    virtual void ShowStatus(std::string_view text) = 0;
    virtual void ShowLastEntry(std::string_view text) = 0;
    virtual void ResetInput() = 0;
    virtual void EndLesson() = 0;
};

} // namespace kelo
