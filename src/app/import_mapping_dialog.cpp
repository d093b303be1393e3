#include "import_mapping_dialog.h"

#include "support/io_error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <utility>

namespace kelo::app {
namespace {

// Enough rows to recognise the columns by; the whole table follows once they are chosen.
constexpr int kPreviewRows = 8;
constexpr int kPreviewHeight = 180;

// The notes may stay unmapped: their lists start with this choice, whose data is -1.
constexpr int kNoColumn = -1;

struct DelimiterChoice {
    const char* text;
    char delimiter; // 0: the file decides
};
constexpr std::array<DelimiterChoice, 5> kDelimiterChoices{{
    {QT_TRANSLATE_NOOP("kelo::app::ImportMappingDialog", "определить по файлу"), 0},
    {QT_TRANSLATE_NOOP("kelo::app::ImportMappingDialog", "табуляция"), '\t'},
    {QT_TRANSLATE_NOOP("kelo::app::ImportMappingDialog", "запятая «,»"), ','},
    {QT_TRANSLATE_NOOP("kelo::app::ImportMappingDialog", "точка с запятой «;»"), ';'},
    {QT_TRANSLATE_NOOP("kelo::app::ImportMappingDialog", "черта «|»"), '|'},
}};

const std::array<const char*, kColumnCount> kColumnChoiceNames{"phraseColumn", "translationColumn",
                                                               "note1Column", "note2Column"};

QString columnName(const ImportSource& source, std::size_t column) {
    const QString name =
        column < source.columnNames.size() ? QString::fromStdString(source.columnNames[column]) : QString();
    return name.isEmpty() ? ImportMappingDialog::tr("Столбец %1").arg(column + 1) : name;
}

std::size_t columnCountOf(const ImportSource& source) {
    std::size_t count = source.columnNames.size();
    for (const SourceRow& row : source.rows) {
        count = std::max(count, row.size());
    }
    return count;
}

} // namespace

ImportMappingDialog::ImportMappingDialog(QString path, ImportSource source, ImportOptions options,
                                         QWidget* parent)
    : QDialog(parent), m_path(std::move(path)), m_source(std::move(source)), m_options(options) {
    setObjectName(QStringLiteral("importMappingDialog"));
    setWindowTitle(tr("Импорт — %1").arg(QFileInfo(m_path).fileName()));

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("importSummary"));
    m_summary->setTextFormat(Qt::PlainText);
    m_preview = new QTableWidget(this);
    m_preview->setObjectName(QStringLiteral("importPreview"));
    m_preview->setAccessibleName(tr("Первые строки файла"));
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->setMinimumHeight(kPreviewHeight);
    m_preview->horizontalHeader()->setStretchLastSection(true);
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("importProblem"));
    m_problem->setTextFormat(Qt::PlainText);
    m_problem->setWordWrap(true);

    auto* form = new QFormLayout;
    if (m_source.tables.size() > 1) {
        createTableChoice(form);
    }
    createColumnChoices(form);
    if (m_source.format == ImportFormat::Csv) {
        createCsvChoices(form);
    }
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->button(QDialogButtonBox::Ok)->setText(tr("Импортировать"));
    m_buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    m_buttons->button(QDialogButtonBox::Cancel)->setText(tr("Отмена"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_preview, 1);
    layout->addLayout(form);
    layout->addWidget(m_problem);
    layout->addWidget(m_buttons);
    showSource();
    m_columns[0]->setFocus();
}

void ImportMappingDialog::createColumnChoices(QFormLayout* form) {
    for (std::size_t i = 0; i < kColumnCount; ++i) {
        auto* choice = new QComboBox(this);
        choice->setObjectName(QString::fromLatin1(kColumnChoiceNames[i]));
        choice->setAccessibleName(columnCaption(static_cast<Column>(i)));
        form->addRow(columnCaption(static_cast<Column>(i)), choice);
        m_columns[i] = choice;
    }
}

// Each table with its size; choosing one reads the file again for it.
void ImportMappingDialog::createTableChoice(QFormLayout* form) {
    m_table = new QComboBox(this);
    m_table->setObjectName(QStringLiteral("tableChoice"));
    m_table->setAccessibleName(tr("Тип записей"));
    for (const ImportSource::Table& table : m_source.tables) {
        m_table->addItem(tr("%1 (записей: %n)", nullptr, static_cast<int>(table.rows))
                             .arg(QString::fromStdString(table.title)));
    }
    m_table->setCurrentIndex(static_cast<int>(m_source.table));
    form->addRow(tr("Тип записей"), m_table);
    connect(m_table, &QComboBox::currentIndexChanged, this, &ImportMappingDialog::readAgain);
}

void ImportMappingDialog::createCsvChoices(QFormLayout* form) {
    m_delimiter = new QComboBox(this);
    m_delimiter->setObjectName(QStringLiteral("delimiterChoice"));
    m_delimiter->setAccessibleName(tr("Разделитель"));
    for (const DelimiterChoice& choice : kDelimiterChoices) {
        m_delimiter->addItem(tr(choice.text), QVariant(static_cast<int>(choice.delimiter)));
    }
    if (m_options.delimiter) {
        m_delimiter->setCurrentIndex(
            std::max(0, m_delimiter->findData(static_cast<int>(*m_options.delimiter))));
    }
    m_firstRowNames = new QCheckBox(tr("Первая строка — названия столбцов"), this);
    m_firstRowNames->setObjectName(QStringLiteral("firstRowNames"));
    m_firstRowNames->setChecked(m_options.firstRow == FirstRow::Names);
    form->addRow(tr("Разделитель"), m_delimiter);
    form->addRow(QString(), m_firstRowNames);
    connect(m_delimiter, &QComboBox::currentIndexChanged, this, &ImportMappingDialog::readAgain);
    connect(m_firstRowNames, &QCheckBox::toggled, this, &ImportMappingDialog::readAgain);
}

void ImportMappingDialog::showSource() {
    QString summary = tr("Строк в файле: %n", nullptr, static_cast<int>(m_source.rows.size()));
    if (!m_source.title.empty()) {
        summary += tr("; записи типа «%1»").arg(QString::fromStdString(m_source.title));
    }
    if (m_source.otherRows > 0) {
        summary += tr("; записей других типов, которые не войдут: %n", nullptr,
                      static_cast<int>(m_source.otherRows));
    }
    m_summary->setText(summary);
    m_summary->setAccessibleName(summary);
    fillPreview();
    fillColumnChoices();
}

void ImportMappingDialog::fillPreview() {
    const std::size_t columns = columnCountOf(m_source);
    const std::size_t rows = std::min<std::size_t>(m_source.rows.size(), kPreviewRows);
    m_preview->clear();
    m_preview->setColumnCount(static_cast<int>(columns));
    m_preview->setRowCount(static_cast<int>(rows));
    QStringList names;
    for (std::size_t c = 0; c < columns; ++c) {
        names << columnName(m_source, c);
    }
    m_preview->setHorizontalHeaderLabels(names);
    for (std::size_t r = 0; r < rows; ++r) {
        const SourceRow& row = m_source.rows[r];
        for (std::size_t c = 0; c < row.size(); ++c) {
            m_preview->setItem(static_cast<int>(r), static_cast<int>(c),
                               new QTableWidgetItem(QString::fromStdString(row[c])));
        }
    }
}

// The choices start from the mapping the core offers for this source.
void ImportMappingDialog::fillColumnChoices() {
    const std::size_t columns = columnCountOf(m_source);
    const ColumnMapping& offered = m_source.defaultMapping;
    const std::array<std::optional<std::size_t>, kColumnCount> chosen{offered.phrase, offered.translation,
                                                                      offered.note1, offered.note2};
    for (std::size_t i = 0; i < kColumnCount; ++i) {
        QComboBox* choice = m_columns[i];
        const QSignalBlocker quiet(choice);
        choice->clear();
        if (static_cast<Column>(i) == Column::Note1 || static_cast<Column>(i) == Column::Note2) {
            choice->addItem(tr("(нет)"), kNoColumn);
        }
        for (std::size_t c = 0; c < columns; ++c) {
            choice->addItem(columnName(m_source, c), static_cast<int>(c));
        }
        const int at = chosen[i] ? choice->findData(static_cast<int>(*chosen[i])) : 0;
        choice->setCurrentIndex(std::max(0, at));
    }
}

ColumnMapping ImportMappingDialog::mapping() const {
    auto columnOf = [this](Column column) -> std::optional<std::size_t> {
        const int data = m_columns[static_cast<std::size_t>(column)]->currentData().toInt();
        return data == kNoColumn ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(data));
    };
    ColumnMapping mapping;
    mapping.phrase = columnOf(Column::Phrase).value_or(0);
    mapping.translation = columnOf(Column::Translation).value_or(0);
    mapping.note1 = columnOf(Column::Note1);
    mapping.note2 = columnOf(Column::Note2);
    return mapping;
}

void ImportMappingDialog::readAgain() {
    if (m_delimiter != nullptr) {
        const char delimiter = static_cast<char>(m_delimiter->currentData().toInt());
        m_options.delimiter = delimiter == 0 ? std::nullopt : std::optional<char>(delimiter);
        m_options.firstRow = m_firstRowNames->isChecked() ? FirstRow::Names : FirstRow::Data;
    }
    if (m_table != nullptr) {
        m_options.table = static_cast<std::size_t>(std::max(0, m_table->currentIndex()));
    }
    // The format stays the one the table was first read as.
    m_options.format = m_source.format;
    try {
        ImportOutcome outcome = importFile(m_path, m_options);
        if (!outcome) {
            showProblem(outcome.fault().text());
            return;
        }
        m_source = std::move(outcome).value();
    } catch (const IoError& error) {
        showProblem(error.text());
        return;
    }
    showProblem(QString());
    showSource();
}

// A reading that fails keeps the last table out of reach: what is shown is not what the file now gives.
void ImportMappingDialog::showProblem(const QString& text) {
    m_problem->setText(text);
    m_problem->setAccessibleName(text);
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(text.isEmpty());
    m_preview->setEnabled(text.isEmpty());
}

} // namespace kelo::app
