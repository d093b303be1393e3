#include "list_builder_window.h"

#include "import_mapping_dialog.h"
#include "languages_dialog.h"
#include "list_table_model.h"
#include "window_look.h"

#include "builder/language_line.h"
#include "builder/list_file.h"
#include "interchange/import_file.h"
#include "interchange/import_readers.h"
#include "interchange/imported_list.h"
#include "interchange/list_export.h"
#include "support/io_error.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextLayout>
#include <QUndoStack>
#include <QVBoxLayout>

#include <functional>
#include <optional>
#include <stdexcept>
#include <variant>

namespace kelo::app {
namespace {

constexpr int kDesignedWidth = 259;
constexpr int kDesignedHeight = 123;
constexpr int kFontPixels = 11;
constexpr QSize kStartSize(560, 440);
constexpr int kMinimumHeight = 260;
constexpr int kMargin = 8;
constexpr int kCountGap = 6;
// Faulty lines and cells listed in a box; the rest are marked in the table.
constexpr std::size_t kListedFaults = 5;

template <typename Control> Control* place(Control* control, const char* name, const QRect& rect) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(rect);
    return control;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QPoint place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(place);
    label->adjustSize();
    return label;
}

QString builderTitle() {
    return ListBuilderWindow::tr("Создатель баз для Ovi");
}

QString csvExportFilter() {
    return ListBuilderWindow::tr("Таблица CSV (*.csv)");
}

QString kvtmlExportFilter() {
    return ListBuilderWindow::tr("Словарь KDE (*.kvtml)");
}

QString fileNameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

QString encodingName(ListEncoding encoding) {
    return encoding == ListEncoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1251");
}

QString encodingFilter(ListEncoding encoding) {
    return ListBuilderWindow::tr("Текстовые файлы %1 (*.txt)").arg(encodingName(encoding));
}

// The encoding a save dialog's filter names; none for the plain filter, which keeps the one in use.
std::optional<ListEncoding> chosenEncoding(const QString& filter) {
    for (const ListEncoding encoding : {ListEncoding::Utf8, ListEncoding::Windows1251}) {
        if (filter == encodingFilter(encoding)) {
            return encoding;
        }
    }
    return std::nullopt;
}

QString charText(char32_t code) {
    return code < 32 ? ListBuilderWindow::tr("с кодом %1").arg(static_cast<unsigned>(code))
                     : ListBuilderWindow::tr("«%1»").arg(QString::fromUcs4(&code, 1));
}

// Paints the characters of a cell that the list cannot hold on a red ground; edits go through a line
// edit that leaves such characters out as they are typed.
class MarkedCellDelegate : public QStyledItemDelegate {
public:
    MarkedCellDelegate(std::function<void(QLineEdit*, RowKind)> guard, const ListTableModel& model,
                       QObject* parent)
        : QStyledItemDelegate(parent), m_guard(std::move(guard)), m_model(model) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const auto marks = index.data(ListTableModel::kMarkedCharsRole).value<QList<int>>();
        if (marks.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        const QString text = item.text;
        item.text.clear();
        const QStyle* style = item.widget ? item.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget)
                               .adjusted(kTextPadding, 0, -kTextPadding, 0);
        drawMarkedText(painter, item, area, text, marks);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            m_guard(edit, m_model.document().row(static_cast<std::size_t>(index.row())).kind);
        }
        return editor;
    }

private:
    static constexpr int kTextPadding = 3;

    static void drawMarkedText(QPainter* painter, const QStyleOptionViewItem& item, const QRect& area,
                               const QString& text, const QList<int>& marks) {
        QTextCharFormat marked;
        marked.setBackground(QColor(200, 0, 0));
        marked.setForeground(Qt::white);
        QList<QTextLayout::FormatRange> ranges;
        for (const int mark : marks) {
            const int length = mark + 1 < text.size() && text[mark].isHighSurrogate() ? 2 : 1;
            ranges.append({mark, length, marked});
        }
        QTextLayout layout(text, item.font);
        layout.setFormats(ranges);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setNumColumns(static_cast<int>(text.size()));
        layout.endLayout();
        painter->save();
        painter->setClipRect(area);
        painter->setPen(item.palette.color(QPalette::Text));
        layout.draw(painter, QPointF(area.left(), area.top() + (area.height() - line.height()) / 2));
        painter->restore();
    }

    std::function<void(QLineEdit*, RowKind)> m_guard;
    const ListTableModel& m_model;
};

bool isUndoKey(const QKeyEvent& key) {
    return key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo) ||
           key.keyCombination() == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
}

} // namespace

QString textFileFilter() {
    return importReader(ImportFormat::WordList)->filter().text();
}

QString importFileFilters() {
    return importDialogFilters().join(QStringLiteral(";;"));
}

QString exportFileFilters() {
    return QStringList{csvExportFilter(), kvtmlExportFilter()}.join(QStringLiteral(";;"));
}

QString saveFileFilters() {
    return QStringList{textFileFilter(), encodingFilter(ListEncoding::Utf8),
                       encodingFilter(ListEncoding::Windows1251)}
        .join(QStringLiteral(";;"));
}

ListBuilderWindow::ListBuilderWindow(Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs) {
    setWindowTitle(builderTitle());
    setFont(designedFont(kFontPixels));
    m_undoStack = new QUndoStack(this);
    m_model = new ListTableModel(*m_undoStack, this);

    auto* designed = new QWidget(this);
    designed->setObjectName(QStringLiteral("designedArea"));
    designed->setFixedHeight(kDesignedHeight);
    createDesignedControls(designed);
    createTable();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, kMargin);
    layout->setSpacing(0);
    layout->addWidget(designed);
    auto* below = new QVBoxLayout;
    below->setContentsMargins(kMargin, 0, kMargin, 0);
    below->setSpacing(kCountGap);
    below->addWidget(m_note);
    below->addWidget(m_table, 1);
    layout->addLayout(below, 1);

    createActions();
    createMenus();
    connectSignals();
    updateAfterRowChanges();
    setMinimumSize(kDesignedWidth, kMinimumHeight);
    resize(kStartSize);
    if (const QScreen* desktop = screen()) {
        move(desktop->geometry().center() - rect().center());
    }
}

ListBuilderWindow::~ListBuilderWindow() = default;

void ListBuilderWindow::createDesignedControls(QWidget* designed) {
    m_phraseCaption = makeLabel(designed, "phraseCaption", tr("Слово"), {8, 11});
    m_translationCaption = makeLabel(designed, "translationCaption", tr("Перевод"), {8, 43});
    m_countCaption = makeLabel(designed, "countCaption", tr("Слов в таблице"), {8, 72});
    m_wordCount =
        makeLabel(designed, "wordCount", QStringLiteral("0"), {8 + m_countCaption->width() + kCountGap, 72});
    m_phrase = place(new QLineEdit(designed), "phrase", {58, 8, 188, 21});
    m_phrase->setPlaceholderText(tr("Введите слово"));
    m_translation = place(new QLineEdit(designed), "translation", {58, 40, 188, 21});
    m_translation->setPlaceholderText(tr("Введите перевод"));
    m_createButton = place(new QPushButton(tr("Создать базу"), designed), "createButton", {152, 88, 94, 25});
    m_createButton->setAutoDefault(false);
    m_phrase->setAccessibleName(tr("Слово"));
    m_translation->setAccessibleName(tr("Перевод"));
    m_wordCount->setAccessibleName(tr("Слов в таблице"));
}

void ListBuilderWindow::createTable() {
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("note"));
    m_note->setWordWrap(true);
    m_note->setTextFormat(Qt::PlainText);
    m_note->setAccessibleDescription(tr("Замечание"));

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("table"));
    m_table->setAccessibleName(tr("Таблица слов"));
    m_table->setModel(m_model);
    m_table->setItemDelegate(new MarkedCellDelegate(
        [this](QLineEdit* edit, RowKind kind) {
            connect(edit, &QLineEdit::textEdited, edit, [this, edit, kind] { keepAllowedChars(edit, kind); });
        },
        *m_model, m_table));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    m_table->setWordWrap(false);
    // Rows of one height, so that a long list does not measure every row.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + kCountGap);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setDefaultSectionSize(130);
}

void ListBuilderWindow::createActions() {
    auto makeAction = [this](const char* name, const QString& text, QList<QKeySequence> keys) {
        auto* action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        addAction(action);
        return action;
    };
    m_saveAction = makeAction("saveAction", tr("Создать базу"), {QKeySequence::Save});
    m_openAction = makeAction("openAction", tr("Открыть список"), {QKeySequence::Open});
    m_importAction = makeAction("importAction", tr("Импорт…"), {});
    m_exportAction = makeAction("exportAction", tr("Экспорт…"), {});
    m_languagesAction = makeAction("languagesAction", tr("Языки…"), {});
    m_undoAction = m_undoStack->createUndoAction(this, tr("Отменить"));
    m_undoAction->setObjectName(QStringLiteral("undoAction"));
    m_undoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    addAction(m_undoAction);
    m_redoAction = m_undoStack->createRedoAction(this, tr("Повторить"));
    m_redoAction->setObjectName(QStringLiteral("redoAction"));
    m_redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    addAction(m_redoAction);
    // Delete removes rows only from the table; in the boxes it deletes characters.
    m_deleteAction = new QAction(tr("Удалить строки"), m_table);
    m_deleteAction->setObjectName(QStringLiteral("deleteAction"));
    m_deleteAction->setShortcut(QKeySequence::Delete);
    m_deleteAction->setShortcutContext(Qt::WidgetShortcut);
    m_table->addAction(m_deleteAction);
}

// The menu bar sits above the designed area, which keeps its own coordinates.
void ListBuilderWindow::createMenus() {
    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    QMenu* file = menuBar->addMenu(tr("&Файл"));
    file->setObjectName(QStringLiteral("fileMenu"));
    file->addAction(m_openAction);
    file->addAction(m_importAction);
    file->addSeparator();
    file->addAction(m_saveAction);
    file->addAction(m_exportAction);
    file->addSeparator();
    file->addAction(m_languagesAction);
    QMenu* edit = menuBar->addMenu(tr("&Правка"));
    edit->setObjectName(QStringLiteral("editMenu"));
    edit->addAction(m_undoAction);
    edit->addAction(m_redoAction);
    layout()->setMenuBar(menuBar);
}

void ListBuilderWindow::connectSignals() {
    connect(m_phrase, &QLineEdit::returnPressed, m_translation, [this] { m_translation->setFocus(); });
    connect(m_translation, &QLineEdit::returnPressed, this, &ListBuilderWindow::addEntry);
    connect(m_phrase, &QLineEdit::textChanged, this, &ListBuilderWindow::markRepeatedPhrase);
    connect(m_createButton, &QPushButton::clicked, this, &ListBuilderWindow::createList);
    connect(m_saveAction, &QAction::triggered, this, &ListBuilderWindow::createList);
    connect(m_openAction, &QAction::triggered, this, &ListBuilderWindow::openFromDialog);
    connect(m_importAction, &QAction::triggered, this, &ListBuilderWindow::importFromDialog);
    connect(m_exportAction, &QAction::triggered, this, &ListBuilderWindow::exportToDialog);
    connect(m_languagesAction, &QAction::triggered, this, &ListBuilderWindow::chooseLanguages);
    connect(m_deleteAction, &QAction::triggered, this, &ListBuilderWindow::removeSelectedRows);
    connect(m_model, &ListTableModel::rowsChanged, this, &ListBuilderWindow::updateAfterRowChanges);
    connect(m_model, &ListTableModel::refused, this, &ListBuilderWindow::showNote);
    guardTyping(m_phrase);
    guardTyping(m_translation);
    for (QLineEdit* box : {m_phrase, m_translation}) {
        box->installEventFilter(this);
    }
    setTabOrder(m_phrase, m_translation);
    setTabOrder(m_translation, m_createButton);
    setTabOrder(m_createButton, m_table);
    m_phrase->setFocus();
}

// Leaves out what an entry may not hold as the user types or pastes, and says why.
void ListBuilderWindow::guardTyping(QLineEdit* edit) {
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { keepAllowedChars(edit, RowKind::Entry); });
}

// The rules are those of the list's format, so the same character may pass in a UTF-8 list and be
// refused in a Windows-1251 one.
void ListBuilderWindow::keepAllowedChars(QLineEdit* edit, RowKind kind) {
    const ListEncoding rules = m_model->document().charRules();
    const TypedText checked = keepCellChars(edit->text(), kind, rules);
    if (!checked.refused) {
        return;
    }
    const int cursor =
        static_cast<int>(keepCellChars(edit->text().left(edit->cursorPosition()), kind, rules).kept.size());
    edit->setText(checked.kept);
    edit->setCursorPosition(cursor);
    showNote(refusalNote(*checked.refused, checked.refusedOutsideCodePage));
}

// A box keeps Ctrl+Z for its own typing while it has any; after that the keys undo the table's changes.
bool ListBuilderWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (edit != nullptr && isUndoKey(key) && !edit->isUndoAvailable() && !edit->isRedoAvailable()) {
            event->ignore();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A fixed accessible name would hide the note from screen readers, so the name follows the text.
void ListBuilderWindow::showNote(const QString& text) {
    m_note->setText(text);
    m_note->setAccessibleName(text);
}

void ListBuilderWindow::markRepeatedPhrase() {
    const Cell phrase = cellFromUnicode(m_phrase->text());
    const bool repeated = !phrase.text.empty() && m_model->document().phraseCount(phrase.text) > 0;
    QPalette palette = m_phrase->palette();
    palette.setColor(QPalette::Base,
                     repeated ? QColor(255, 240, 176) : QApplication::palette().color(QPalette::Base));
    m_phrase->setPalette(palette);
    m_phrase->setProperty("repeated", repeated);
    if (repeated) {
        showNote(tr("Такое слово уже есть в таблице"));
    }
}

void ListBuilderWindow::updateAfterRowChanges() {
    const ListDocument& document = m_model->document();
    m_wordCount->setText(QString::number(document.entryCount()));
    m_wordCount->adjustSize();
    m_table->clearSpans();
    for (std::size_t r = 0; r < document.rowCount(); ++r) {
        if (document.row(r).kind == RowKind::Comment) {
            m_table->setSpan(static_cast<int>(r), 0, 1, kTableColumns);
        }
    }
    m_deleteAction->setEnabled(document.rowCount() > 0);
}

void ListBuilderWindow::addEntry() {
    ListRow row = entryRow({}, {});
    row.cell(Column::Phrase) = cellFromUnicode(m_phrase->text());
    row.cell(Column::Translation) = cellFromUnicode(m_translation->text());
    for (const Column column : {Column::Phrase, Column::Translation}) {
        if (const std::optional<CellFault> fault = cellFault(row, column, m_model->document().charRules())) {
            const bool missing = fault->kind == CellFaultKind::MissingWord;
            showNote(missing && column == Column::Translation ? tr("Без перевода слово не добавить")
                     : missing                                ? tr("Сначала введите слово")
                               : columnCaption(column) + QStringLiteral(": ") + describeFault(*fault));
            (column == Column::Phrase ? m_phrase : m_translation)->setFocus();
            return;
        }
    }
    const bool repeated = m_model->document().phraseCount(row.cell(Column::Phrase).text) > 0;
    m_model->appendEntry(std::move(row));
    m_phrase->setText(QString());
    m_translation->setText(QString());
    m_phrase->setFocus();
    m_table->scrollToBottom();
    showNote(repeated ? tr("Добавлено; такое слово уже было в таблице") : QString());
}

void ListBuilderWindow::removeSelectedRows() {
    QList<int> rows;
    for (const QModelIndex& index : m_table->selectionModel()->selectedIndexes()) {
        rows.append(index.row());
    }
    m_model->removeRowsAt(rows);
}

// A line the list already has stays as it is written unless the learner chose other languages.
bool ListBuilderWindow::chooseLanguages() {
    const ListLanguageTags current = documentLanguages(m_model->document());
    LanguagesDialog dialog(current, this);
    if (!m_dialogs.runDialog(dialog) || dialog.languages() == current) {
        return false;
    }
    m_model->setLanguageLine(languageLine(dialog.languages()));
    showNote(tr("Языки списка записаны; они сохранятся вместе со списком."));
    return true;
}

bool ListBuilderWindow::hasUnsavedChanges() const {
    return !m_undoStack->isClean();
}

void ListBuilderWindow::selectRow(std::size_t row, int column) {
    const QModelIndex index = m_model->index(static_cast<int>(row), column);
    m_table->setCurrentIndex(index);
    m_table->scrollTo(index);
}

// Lists the first cells that keep the table from loading in the trainer, and selects the first of them.
bool ListBuilderWindow::refuseFaultyTable() {
    const std::vector<FaultPlace> faults = m_model->document().faults(kListedFaults + 1);
    if (faults.empty()) {
        return false;
    }
    QStringList lines{tr("Список нельзя сохранить, пока не исправлены отмеченные места:")};
    for (std::size_t i = 0; i < std::min(faults.size(), kListedFaults); ++i) {
        const FaultPlace& place = faults[i];
        const ListRow& row = m_model->document().row(place.row);
        const QString column =
            row.kind == RowKind::Comment ? tr("комментарий") : tr("«%1»").arg(columnCaption(place.column));
        lines << tr("строка %1, %2: %3").arg(place.row + 1).arg(column, describeFault(place.fault));
    }
    if (faults.size() > kListedFaults) {
        lines << tr("и другие");
    }
    selectRow(faults.front().row, static_cast<int>(faults.front().column));
    m_dialogs.message(this, lines.join(QLatin1Char('\n')));
    return true;
}

// Names the first characters that keep the table out of Windows-1251 and selects the first of them.
void ListBuilderWindow::refuseOutsideCodePage(const std::vector<CharPlace>& places) {
    QStringList lines{tr("В кодировке Windows-1251 список не записать: в ней нет этих символов:")};
    for (std::size_t i = 0; i < std::min(places.size(), kListedFaults); ++i) {
        const CharPlace& place = places[i];
        const QString column = m_model->document().row(place.row).kind == RowKind::Comment
                                   ? tr("комментарий")
                                   : tr("«%1»").arg(columnCaption(place.column));
        lines << tr("строка %1, %2: символ %3 (позиция %4)")
                     .arg(place.row + 1)
                     .arg(column, charText(place.character))
                     .arg(place.position);
    }
    if (places.size() > kListedFaults) {
        lines << tr("и другие");
    }
    lines << tr("Сохраните список в UTF-8 или замените эти символы.");
    selectRow(places.front().row, static_cast<int>(places.front().column));
    m_dialogs.message(this, lines.join(QLatin1Char('\n')));
}

bool ListBuilderWindow::createList() {
    if (refuseFaultyTable()) {
        return false;
    }
    const Dialogs::SaveTarget target =
        m_dialogs.saveFileName(this, saveFileFilters(), m_filePath.isEmpty() ? m_suggestedPath : m_filePath);
    if (target.path.isEmpty()) {
        return false;
    }
    const Result<ListEncoding, OutsideCodePage> encoding =
        decideSaveEncoding(m_model->document(), chosenEncoding(target.filter), kListedFaults + 1);
    if (!encoding) {
        refuseOutsideCodePage(encoding.fault().places);
        return false;
    }
    QString path = target.path;
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".txt");
    }
    try {
        // The faults were shown above; a refusal here can only repeat them.
        if (saveList(path, m_model->document(), *encoding)) {
            refuseFaultyTable();
            return false;
        }
    } catch (const IoError& error) {
        m_dialogs.error(this, error.text());
        return false;
    }
    m_model->setEncoding(*encoding);
    m_undoStack->setClean();
    m_filePath = path;
    showFileInTitle(path);
    showNote(tr("Сохранено в %1 (%2), слов: %n", nullptr, static_cast<int>(m_model->document().entryCount()))
                 .arg(fileNameOf(path), encodingName(*encoding)));
    return true;
}

void ListBuilderWindow::openFromDialog() {
    if (!mayDiscardChanges()) {
        return;
    }
    const QString path = m_dialogs.openFileName(this, textFileFilter());
    if (!path.isEmpty()) {
        openFile(path);
    }
}

bool ListBuilderWindow::openFile(const QString& path) {
    OpenedList opened;
    try {
        opened = openList(path);
    } catch (const IoError& error) {
        m_dialogs.error(this, error.text());
        return false;
    }
    m_model->resetDocument(std::move(opened.document));
    m_filePath = path;
    m_suggestedPath.clear();
    showFileInTitle(path);
    showNote(QString());
    reportFaultyLines(opened);
    m_phrase->setFocus();
    return true;
}

void ListBuilderWindow::importFromDialog() {
    if (!mayDiscardChanges()) {
        return;
    }
    const QString path = m_dialogs.openFileName(this, importFileFilters());
    if (!path.isEmpty()) {
        openOrImport(path);
    }
}

bool ListBuilderWindow::openOrImport(const QString& path) {
    try {
        if (detectFileFormat(path) == ImportFormat::WordList) {
            return openFile(path);
        }
    } catch (const IoError& error) {
        m_dialogs.error(this, error.text());
        return false;
    }
    return importCollection(path);
}

bool ListBuilderWindow::importCollection(const QString& path) {
    std::optional<ImportOutcome> outcome;
    try {
        outcome = kelo::importFile(path);
    } catch (const IoError& error) {
        m_dialogs.error(this, error.text());
        return false;
    }
    if (!*outcome) {
        m_dialogs.error(this, outcome->fault().text());
        return false;
    }
    ImportMappingDialog mapping(path, std::move(*outcome).value(), {}, this);
    if (!m_dialogs.runDialog(mapping)) {
        return false;
    }
    ImportedList imported = importedList(mapping.source(), mapping.mapping());
    showImported(path, std::move(imported.document), imported.refusedRows);
    return true;
}

// The table is new: nothing is written until «Создать базу», and closing asks about it first.
void ListBuilderWindow::showImported(const QString& path, ListDocument document, std::size_t refusedRows) {
    m_model->resetDocument(std::move(document));
    m_undoStack->resetClean();
    m_filePath.clear();
    const QFileInfo source(path);
    m_suggestedPath = source.dir().filePath(source.completeBaseName() + QStringLiteral(".txt"));
    showFileInTitle(path);
    if (refusedRows == 0) {
        showNote(tr("Импортировано слов: %n", nullptr, static_cast<int>(m_model->document().entryCount())));
        m_phrase->setFocus();
        return;
    }
    showNote(tr("Строк, которые нужно исправить: %n", nullptr, static_cast<int>(refusedRows)));
    const std::vector<FaultPlace> faults = m_model->document().faults(1);
    if (!faults.empty()) {
        selectRow(faults.front().row, static_cast<int>(faults.front().column));
    }
    m_table->setFocus();
}

bool ListBuilderWindow::exportToDialog() {
    const QString suggested = m_filePath.isEmpty() ? m_suggestedPath : m_filePath;
    const Dialogs::SaveTarget target = m_dialogs.exportFileName(
        this, exportFileFilters(),
        suggested.isEmpty() ? QString()
                            : QFileInfo(suggested).dir().filePath(QFileInfo(suggested).completeBaseName()));
    if (target.path.isEmpty()) {
        return false;
    }
    const bool kvtml = target.filter == kvtmlExportFilter();
    QString path = target.path;
    if (QFileInfo(path).suffix().isEmpty()) {
        path += kvtml ? QStringLiteral(".kvtml") : QStringLiteral(".csv");
    }
    try {
        saveExport(path, exportBytes(m_model->document(), kvtml ? ExportFormat::Kvtml : ExportFormat::Csv,
                                     QFileInfo(path).completeBaseName().toStdString()));
    } catch (const IoError& error) {
        m_dialogs.error(this, error.text());
        return false;
    }
    showNote(tr("Экспортировано в %1, слов: %n", nullptr, static_cast<int>(m_model->document().entryCount()))
                 .arg(fileNameOf(path)));
    return true;
}

void ListBuilderWindow::showFileInTitle(const QString& path) {
    setWindowTitle(path.isEmpty() ? builderTitle()
                                  : builderTitle() + QStringLiteral(" — ") + fileNameOf(path));
}

// Each faulty line is told as the trainer tells it; the table holds every line for repair.
void ListBuilderWindow::reportFaultyLines(const OpenedList& opened) {
    if (opened.faultyLines.empty()) {
        return;
    }
    QStringList lines;
    for (std::size_t i = 0; i < std::min(opened.faultyLines.size(), kListedFaults); ++i) {
        const LineReport& report = opened.faultyLines[i];
        lines << lineFaultReport(report.lineNumber, report.fault);
    }
    if (opened.faultyLines.size() > kListedFaults) {
        lines << tr("Строк с ошибками всего: %n", nullptr, static_cast<int>(opened.faultyLines.size()));
    }
    selectRow(opened.faultyLines.front().row, 0);
    showNote(tr("Строки с ошибками открыты для исправления; ошибки отмечены в таблице."));
    m_dialogs.message(this, lines.join(QLatin1Char('\n')));
}

bool ListBuilderWindow::mayDiscardChanges() {
    if (!hasUnsavedChanges()) {
        return true;
    }
    switch (m_dialogs.questionWithCancel(this, tr("Сохранить изменения?"))) {
    case Dialogs::Answer::Yes:
        return createList();
    case Dialogs::Answer::No:
        return true;
    case Dialogs::Answer::Cancel:
        return false;
    }
    return false;
}

// Each time the window is opened it starts with an empty table.
void ListBuilderWindow::startAfresh() {
    m_model->resetDocument({});
    m_filePath.clear();
    m_suggestedPath.clear();
    showFileInTitle(QString());
    m_phrase->setText(QString());
    m_translation->setText(QString());
    showNote(QString());
    m_phrase->setFocus();
}

void ListBuilderWindow::reject() {
    if (mayDiscardChanges()) {
        startAfresh();
        QDialog::reject();
    }
}

void ListBuilderWindow::closeEvent(QCloseEvent* event) {
    if (!mayDiscardChanges()) {
        event->ignore();
        return;
    }
    startAfresh();
    QDialog::reject();
    event->accept();
}

} // namespace kelo::app
