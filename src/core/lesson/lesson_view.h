#pragma once

#include "lesson/lesson_texts.h"
#include "lesson/message_sink.h"

#include <string_view>

namespace kelo {

// What the drill needs of the main window. Texts are UTF-8, composed by the drill.
class LessonView : public MessageSink {
public:
    virtual void showQuestion(std::string_view text) = 0;
    virtual void showNewWord(std::string_view header, std::string_view meaning) = 0;
    virtual void clearNewWord() = 0;
    virtual void addSuggestion(std::string_view text) = 0;
    virtual void removeSuggestion(std::string_view text) = 0;
    virtual void showStatus(std::string_view text) = 0;
    virtual void showLastEntry(std::string_view text) = 0;
    virtual void resetInput() = 0;
    virtual void endLesson() = 0;
    // The box after a wrong answer, modal as showMessage. A view that cannot mark characters shows the
    // two lines as plain text.
    virtual void showCorrection(const Correction& correction) {
        showMessage(plainText(correction).toStdString());
    }
};

} // namespace kelo
