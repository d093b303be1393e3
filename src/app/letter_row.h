#pragma once

#include <QWidget>

#include <vector>

class QKeyEvent;
class QLineEdit;
class QToolButton;

namespace kelo::app {

// The letters a keyboard lacks, as a row of buttons under the input box: a click, or Alt+1…Alt+9 for the
// first nine, puts the letter at the cursor and leaves the focus in the box; with Shift, its capital.
class LetterRow : public QWidget {
    Q_OBJECT
public:
    LetterRow(QLineEdit& input, QWidget* parent);

    // Small letters, most wanted first; none hides the row.
    void showLetters(const std::vector<char32_t>& letters);
    const std::vector<char32_t>& letters() const { return m_letters; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void type(std::size_t index, bool capital);
    bool typeByKey(const QKeyEvent& event);

    QLineEdit& m_input;
    std::vector<char32_t> m_letters;
    std::vector<QToolButton*> m_buttons;
};

} // namespace kelo::app
