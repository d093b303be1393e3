#include "letter_row.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <cstring>

namespace kelo::app {
namespace {

constexpr int kButtonSize = 20;
constexpr std::size_t kKeyedLetters = 9;
// Shift with a digit gives these on the common layouts, so Alt+Shift+1 arrives as Alt+!.
constexpr char kShiftedDigits[] = "!@#$%^&*(";

QString letterText(char32_t letter) {
    return QString::fromUcs4(&letter, 1);
}

} // namespace

LetterRow::LetterRow(QLineEdit& input, QWidget* parent) : QWidget(parent), m_input(input) {
    setObjectName(QStringLiteral("letterRow"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addStretch();
    m_input.installEventFilter(this);
    hide();
}

void LetterRow::showLetters(const std::vector<char32_t>& letters) {
    m_letters = letters;
    for (QToolButton* button : m_buttons) {
        delete button;
    }
    m_buttons.clear();
    auto* row = static_cast<QHBoxLayout*>(layout());
    for (std::size_t i = 0; i < letters.size(); ++i) {
        auto* button = new QToolButton(this);
        const QString letter = letterText(letters[i]);
        button->setObjectName(QStringLiteral("letter%1").arg(i + 1));
        button->setText(letter);
        button->setAccessibleName(letter);
        button->setToolTip(i < kKeyedLetters ? tr("%1 (Alt+%2; с Shift — заглавная)").arg(letter).arg(i + 1)
                                             : tr("%1 (с Shift — заглавная)").arg(letter));
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(kButtonSize, kButtonSize);
        connect(button, &QToolButton::clicked, this,
                [this, i] { type(i, QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier)); });
        row->insertWidget(static_cast<int>(i), button);
        m_buttons.push_back(button);
    }
    adjustSize();
    setVisible(!letters.empty());
}

void LetterRow::type(std::size_t index, bool capital) {
    const char32_t letter = m_letters[index];
    m_input.insert(letterText(capital ? QChar::toUpper(letter) : letter));
    m_input.setFocus();
}

bool LetterRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_input && event->type() == QEvent::KeyPress) {
        return typeByKey(*static_cast<QKeyEvent*>(event));
    }
    return QWidget::eventFilter(watched, event);
}

bool LetterRow::typeByKey(const QKeyEvent& event) {
    if (!event.modifiers().testFlag(Qt::AltModifier)) {
        return false;
    }
    std::size_t index = kKeyedLetters;
    bool shiftedKey = false;
    if (event.key() >= Qt::Key_1 && event.key() <= Qt::Key_9) {
        index = static_cast<std::size_t>(event.key() - Qt::Key_1);
    } else if (event.key() > 0 && event.key() < 128) {
        if (const char* shifted = std::strchr(kShiftedDigits, event.key())) {
            index = static_cast<std::size_t>(shifted - kShiftedDigits);
            shiftedKey = true;
        }
    }
    if (index >= kKeyedLetters || m_letters.empty()) {
        return false;
    }
    // A digit the row has no letter for types nothing either, as the row's other keys.
    if (index >= m_letters.size()) {
        return true;
    }
    type(index, shiftedKey || event.modifiers().testFlag(Qt::ShiftModifier));
    return true;
}

} // namespace kelo::app
