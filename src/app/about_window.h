#pragma once

#include "app/dialogs.h"

#include <QDialog>

namespace kelo::app {

// The about window with the splash picture.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(Dialogs& dialogs, QWidget* parent = nullptr);
};

} // namespace kelo::app
