#pragma once

#include "interchange/import_file.h"
#include "interchange/import_source.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFormLayout;
class QLabel;
class QTableWidget;

namespace kelo::app {

// The one step of every import: the first rows of the file's columns, and which of them become the word,
// the translation and the notes. A CSV or TSV table may be read again with another delimiter or with its
// first row taken as the columns' names; an Anki package's note types that have other fields are offered
// as tables of their own. Return takes what is chosen; Escape cancels the import.
class ImportMappingDialog : public QDialog {
    Q_OBJECT
public:
    ImportMappingDialog(QString path, ImportSource source, ImportOptions options, QWidget* parent = nullptr);

    // The table as last read, and the columns chosen for it.
    const ImportSource& source() const { return m_source; }
    ColumnMapping mapping() const;

private:
    void createColumnChoices(QFormLayout* form);
    void createCsvChoices(QFormLayout* form);
    void createTableChoice(QFormLayout* form);
    void showSource();
    void fillPreview();
    void fillColumnChoices();
    void readAgain();
    void showProblem(const QString& text);

    QString m_path;
    ImportSource m_source;
    ImportOptions m_options;

    QTableWidget* m_preview = nullptr;
    std::array<QComboBox*, kColumnCount> m_columns{};
    QComboBox* m_table = nullptr;
    QComboBox* m_delimiter = nullptr;
    QCheckBox* m_firstRowNames = nullptr;
    QLabel* m_summary = nullptr;
    QLabel* m_problem = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};

} // namespace kelo::app
