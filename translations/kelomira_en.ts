<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>kelo::ListColumns</name>
    <message>
        <source>Слово</source>
        <translation>Word</translation>
    </message>
    <message>
        <source>Перевод</source>
        <translation>Translation</translation>
    </message>
    <message>
        <source>Примечание 1</source>
        <translation>Note 1</translation>
    </message>
    <message>
        <source>Примечание 2</source>
        <translation>Note 2</translation>
    </message>
</context>
<context>
    <name>kelo::app::AboutWindow</name>
    <message>
        <source>Тренажёр иностранных слов</source>
        <translation>Foreign word trainer</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>Cannot open file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Bitmap image &quot;%1&quot; is not valid. %2</source>
        <translation>Bitmap image &quot;%1&quot; is not valid. %2</translation>
    </message>
</context>
<context>
    <name>kelo::app::ChartWindow</name>
    <message>
        <source>График успеваемости</source>
        <translation>Progress chart</translation>
    </message>
    <message>
        <source>Тренировка</source>
        <translation>Training</translation>
    </message>
    <message>
        <source>Тест</source>
        <translation>Exam</translation>
    </message>
</context>
<context>
    <name>kelo::app::Dialogs</name>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Создать базу</source>
        <translation>Create list</translation>
    </message>
    <message>
        <source>Экспорт</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>kelo::app::ForecastPlot</name>
    <message>
        <source>Повторения по дням</source>
        <translation>Reviews by day</translation>
    </message>
</context>
<context>
    <name>kelo::app::ForecastWindow</name>
    <message>
        <source>Прогноз повторений</source>
        <translation>Review forecast</translation>
    </message>
    <message numerus="yes">
        <source>Повторения на %n дней вперёд, сегодня слева</source>
        <translation>
            <numerusform>Reviews for the next %n day, today on the left</numerusform>
            <numerusform>Reviews for the next %n days, today on the left</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>К повторению сегодня: %n</source>
        <translation>
            <numerusform>Due for review today: %n</numerusform>
            <numerusform>Due for review today: %n</numerusform>
        </translation>
    </message>
    <message>
        <source>Повторять пока нечего</source>
        <translation>Nothing to review yet</translation>
    </message>
    <message>
        <source>Следующее повторение: сегодня</source>
        <translation>Next review: today</translation>
    </message>
    <message>
        <source>Следующее повторение: %1</source>
        <translation>Next review: %1</translation>
    </message>
</context>
<context>
    <name>kelo::app::ImportMappingDialog</name>
    <message>
        <source>определить по файлу</source>
        <translation>detect from the file</translation>
    </message>
    <message>
        <source>табуляция</source>
        <translation>tab</translation>
    </message>
    <message>
        <source>запятая «,»</source>
        <translation>comma “,”</translation>
    </message>
    <message>
        <source>точка с запятой «;»</source>
        <translation>semicolon “;”</translation>
    </message>
    <message>
        <source>черта «|»</source>
        <translation>bar “|”</translation>
    </message>
    <message>
        <source>Столбец %1</source>
        <translation>Column %1</translation>
    </message>
    <message>
        <source>Импорт — %1</source>
        <translation>Import — %1</translation>
    </message>
    <message>
        <source>Первые строки файла</source>
        <translation>First rows of the file</translation>
    </message>
    <message>
        <source>Импортировать</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Тип записей</source>
        <translation>Record type</translation>
    </message>
    <message numerus="yes">
        <source>%1 (записей: %n)</source>
        <translation>
            <numerusform>%1 (%n record)</numerusform>
            <numerusform>%1 (%n records)</numerusform>
        </translation>
    </message>
    <message>
        <source>Разделитель</source>
        <translation>Delimiter</translation>
    </message>
    <message>
        <source>Первая строка — названия столбцов</source>
        <translation>First row holds the column names</translation>
    </message>
    <message numerus="yes">
        <source>Строк в файле: %n</source>
        <translation>
            <numerusform>%n row in the file</numerusform>
            <numerusform>%n rows in the file</numerusform>
        </translation>
    </message>
    <message>
        <source>; записи типа «%1»</source>
        <translation>; records of type “%1”</translation>
    </message>
    <message numerus="yes">
        <source>; записей других типов, которые не войдут: %n</source>
        <translation>
            <numerusform>; %n record of other types is left out</numerusform>
            <numerusform>; %n records of other types are left out</numerusform>
        </translation>
    </message>
    <message>
        <source>(нет)</source>
        <translation>(none)</translation>
    </message>
</context>
<context>
    <name>kelo::app::ListBuilderWindow</name>
    <message>
        <source>Создатель баз для Ovi</source>
        <translation>Ovi list maker</translation>
    </message>
    <message>
        <source>Таблица CSV (*.csv)</source>
        <translation>CSV table (*.csv)</translation>
    </message>
    <message>
        <source>Словарь KDE (*.kvtml)</source>
        <translation>KDE vocabulary (*.kvtml)</translation>
    </message>
    <message>
        <source>Текстовые файлы %1 (*.txt)</source>
        <translation>Text files %1 (*.txt)</translation>
    </message>
    <message>
        <source>с кодом %1</source>
        <translation>with code %1</translation>
    </message>
    <message>
        <source>«%1»</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>Текстовые файлы (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>Все поддерживаемые (*.kvtml *.csv *.tsv *.txt *.apkg *.colpkg)</source>
        <translation>All supported (*.kvtml *.csv *.tsv *.txt *.apkg *.colpkg)</translation>
    </message>
    <message>
        <source>Словари KDE (*.kvtml)</source>
        <translation>KDE vocabularies (*.kvtml)</translation>
    </message>
    <message>
        <source>Таблицы CSV и TSV (*.csv *.tsv *.txt)</source>
        <translation>CSV and TSV tables (*.csv *.tsv *.txt)</translation>
    </message>
    <message>
        <source>Колоды Anki (*.apkg *.colpkg)</source>
        <translation>Anki decks (*.apkg *.colpkg)</translation>
    </message>
    <message>
        <source>Слово</source>
        <translation>Word</translation>
    </message>
    <message>
        <source>Перевод</source>
        <translation>Translation</translation>
    </message>
    <message>
        <source>Слов в таблице</source>
        <translation>Words in the table</translation>
    </message>
    <message>
        <source>Введите слово</source>
        <translation>Type a word</translation>
    </message>
    <message>
        <source>Введите перевод</source>
        <translation>Type its translation</translation>
    </message>
    <message>
        <source>Создать базу</source>
        <translation>Create list</translation>
    </message>
    <message>
        <source>Замечание</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Таблица слов</source>
        <translation>Word table</translation>
    </message>
    <message>
        <source>Открыть список</source>
        <translation>Open list</translation>
    </message>
    <message>
        <source>Импорт…</source>
        <translation>Import…</translation>
    </message>
    <message>
        <source>Экспорт…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Повторить</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Удалить строки</source>
        <translation>Delete rows</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Правка</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>Такое слово уже есть в таблице</source>
        <translation>This word is already in the table</translation>
    </message>
    <message>
        <source>Без перевода слово не добавить</source>
        <translation>A word cannot be added without its translation</translation>
    </message>
    <message>
        <source>Сначала введите слово</source>
        <translation>Type the word first</translation>
    </message>
    <message>
        <source>Добавлено; такое слово уже было в таблице</source>
        <translation>Added; this word was already in the table</translation>
    </message>
    <message>
        <source>Список нельзя сохранить, пока не исправлены отмеченные места:</source>
        <translation>The list cannot be saved until the marked places are fixed:</translation>
    </message>
    <message>
        <source>комментарий</source>
        <translation>comment</translation>
    </message>
    <message>
        <source>строка %1, %2: %3</source>
        <translation>line %1, %2: %3</translation>
    </message>
    <message>
        <source>и другие</source>
        <translation>and more</translation>
    </message>
    <message>
        <source>В кодировке Windows-1251 список не записать: в ней нет этих символов:</source>
        <translation>The list cannot be written in Windows-1251, which has none of these characters:</translation>
    </message>
    <message>
        <source>строка %1, %2: символ %3 (позиция %4)</source>
        <translation>line %1, %2: character %3 (position %4)</translation>
    </message>
    <message>
        <source>Сохраните список в UTF-8 или замените эти символы.</source>
        <translation>Save the list in UTF-8 or replace these characters.</translation>
    </message>
    <message numerus="yes">
        <source>Сохранено в %1 (%2), слов: %n</source>
        <translation>
            <numerusform>Saved to %1 (%2), %n word</numerusform>
            <numerusform>Saved to %1 (%2), %n words</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Импортировано слов: %n</source>
        <translation>
            <numerusform>%n word imported</numerusform>
            <numerusform>%n words imported</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Строк, которые нужно исправить: %n</source>
        <translation>
            <numerusform>%n row needs fixing</numerusform>
            <numerusform>%n rows need fixing</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Экспортировано в %1, слов: %n</source>
        <translation>
            <numerusform>Exported to %1, %n word</numerusform>
            <numerusform>Exported to %1, %n words</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Строк с ошибками всего: %n</source>
        <translation>
            <numerusform>%n faulty line in all</numerusform>
            <numerusform>%n faulty lines in all</numerusform>
        </translation>
    </message>
    <message>
        <source>Строки с ошибками открыты для исправления; ошибки отмечены в таблице.</source>
        <translation>The faulty lines are open for repair; the faults are marked in the table.</translation>
    </message>
    <message>
        <source>Сохранить изменения?</source>
        <translation>Save changes?</translation>
    </message>
</context>
<context>
    <name>kelo::app::ListTableModel</name>
    <message>
        <source>«%1»</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>Добавить слово</source>
        <translation>Add word</translation>
    </message>
    <message>
        <source>Удалить строки</source>
        <translation>Delete rows</translation>
    </message>
    <message>
        <source>Изменить ячейку</source>
        <translation>Edit cell</translation>
    </message>
    <message>
        <source>Такое слово уже есть в таблице</source>
        <translation>This word is already in the table</translation>
    </message>
    <message>
        <source>Комментарий: трейнер пропускает эту строку</source>
        <translation>Comment: the trainer skips this line</translation>
    </message>
    <message>
        <source>Табуляция разделяет столбцы и не может быть в слове</source>
        <translation>A tab separates columns and cannot be part of a word</translation>
    </message>
    <message>
        <source>Символ %1 нельзя записать в кодировке Windows-1251</source>
        <translation>The character %1 cannot be written in Windows-1251</translation>
    </message>
    <message>
        <source>Символ %1 не может быть в слове</source>
        <translation>The character %1 cannot be part of a word</translation>
    </message>
    <message>
        <source> (позиция %1)</source>
        <translation> (position %1)</translation>
    </message>
    <message>
        <source>с кодом %1</source>
        <translation>with code %1</translation>
    </message>
    <message>
        <source>пусто, а здесь должно быть слово</source>
        <translation>empty, but a word belongs here</translation>
    </message>
    <message>
        <source>пусто, а второе примечание заполнено</source>
        <translation>empty, but the second note is filled in</translation>
    </message>
    <message>
        <source>слово не может начинаться с «;»: строка стала бы комментарием</source>
        <translation>a word cannot begin with “;”: the line would become a comment</translation>
    </message>
    <message>
        <source>символ %1 нельзя записать в кодировке Windows-1251</source>
        <translation>character %1 cannot be written in Windows-1251</translation>
    </message>
    <message>
        <source>недопустимый символ %1</source>
        <translation>invalid character %1</translation>
    </message>
    <message>
        <source>комментарий должен начинаться с «;»</source>
        <translation>a comment must begin with “;”</translation>
    </message>
</context>
<context>
    <name>kelo::app::MainWindow</name>
    <message>
        <source>Учим слова...</source>
        <translation>Learning words...</translation>
    </message>
    <message>
        <source>Пауза</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Продолжить</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>Текстовый документ (*.txt)</source>
        <translation>Text document (*.txt)</translation>
    </message>
    <message>
        <source>Словосочетание или слова</source>
        <translation>Phrase or words</translation>
    </message>
    <message>
        <source>Перевод</source>
        <translation>Translation</translation>
    </message>
    <message>
        <source>Вопрос</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>Проверить ответ</source>
        <translation>Check answer</translation>
    </message>
    <message>
        <source>Новое слово</source>
        <translation>New word</translation>
    </message>
    <message>
        <source>Значение нового слова</source>
        <translation>Meaning of the new word</translation>
    </message>
    <message>
        <source>Последнее слово</source>
        <translation>Last word</translation>
    </message>
    <message>
        <source>Пауза и продолжение урока</source>
        <translation>Pause and resume the lesson</translation>
    </message>
    <message>
        <source>Ошибки и оставшиеся слова</source>
        <translation>Mistakes and words left</translation>
    </message>
    <message>
        <source>Прошедшее время</source>
        <translation>Time elapsed</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Открыть</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>&amp;Повторение</source>
        <translation>&amp;Review</translation>
    </message>
    <message>
        <source>Про&amp;гноз повторений</source>
        <translation>Review &amp;forecast</translation>
    </message>
    <message>
        <source>&amp;Редактор списков…</source>
        <translation>&amp;List editor…</translation>
    </message>
    <message>
        <source>&amp;Настройки…</source>
        <translation>&amp;Settings…</translation>
    </message>
    <message>
        <source>&amp;Выход</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;График</source>
        <translation>&amp;Chart</translation>
    </message>
    <message>
        <source>&amp;Справка</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;О программе</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>Настройки не сохранены: </source>
        <translation>Settings not saved: </translation>
    </message>
    <message numerus="yes">
        <source>%1 — к повторению: %n</source>
        <translation>
            <numerusform>%1 — %n due for review</numerusform>
            <numerusform>%1 — %n due for review</numerusform>
        </translation>
    </message>
    <message>
        <source>Закрыть программу без сохранения результатов?</source>
        <translation>Close the program without saving the results?</translation>
    </message>
    <message>
        <source>Ошибка в написании слова!!!</source>
        <translation>Wrong answer!</translation>
    </message>
    <message>
        <source>Слово</source>
        <translation>Word</translation>
    </message>
</context>
<context>
    <name>kelo::app::SettingsDialog</name>
    <message>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Слово → перевод</source>
        <translation>Word → translation</translation>
    </message>
    <message>
        <source>Перевод → слово</source>
        <translation>Translation → word</translation>
    </message>
    <message>
        <source>В обе стороны</source>
        <translation>Both ways</translation>
    </message>
    <message>
        <source>&amp;Направление</source>
        <translation>&amp;Direction</translation>
    </message>
    <message>
        <source>Не различать &amp;ударения и надстрочные знаки (é = e)</source>
        <translation>Ignore &amp;accents and diacritics (é = e)</translation>
    </message>
    <message>
        <source>&amp;Е и Ё — одна буква</source>
        <translation>Russian &amp;yo and ye are one letter</translation>
    </message>
    <message>
        <source>Не различать знаки &amp;препинания</source>
        <translation>Ignore &amp;punctuation</translation>
    </message>
    <message>
        <source>Как в системе</source>
        <translation>As in the system</translation>
    </message>
    <message>
        <source>Русский</source>
        <translation>Russian</translation>
    </message>
    <message>
        <source>&amp;Язык интерфейса</source>
        <translation>Interface &amp;language</translation>
    </message>
    <message>
        <source>Язык изменится при следующем запуске.</source>
        <translation>The language changes at the next start.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>
