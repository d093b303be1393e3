#pragma once

#include "lesson/lesson_view.h"

namespace kelo::test {

// Takes every window call and does nothing: for benchmarks that measure the lesson alone, and for views
// that watch a few calls only.
class NullView : public LessonView {
public:
    void showQuestion(std::string_view) override {}
    void showNewWord(std::string_view, std::string_view) override {}
    void clearNewWord() override {}
    void addSuggestion(std::string_view) override {}
    void removeSuggestion(std::string_view) override {}
    void showStatus(std::string_view) override {}
    void showLastEntry(std::string_view) override {}
    void resetInput() override {}
    void endLesson() override {}
    void showMessage(std::string_view) override {}
    void showCorrection(const Correction&) override {}
};

} // namespace kelo::test
