<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="ru_RU">
<context>
    <name>kelo::FsrsFit</name>
    <message numerus="yes">
        <source>Для подбора параметров мало повторений: нужно ещё не меньше %n.</source>
        <translation>
            <numerusform>Для подбора параметров мало повторений: нужно ещё не меньше %n.</numerusform>
            <numerusform>Для подбора параметров мало повторений: нужно ещё не меньше %n.</numerusform>
            <numerusform>Для подбора параметров мало повторений: нужно ещё не меньше %n.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Пропущено строк журнала: %n.</source>
        <translation>
            <numerusform>Пропущено строк журнала: %n.</numerusform>
            <numerusform>Пропущено строк журнала: %n.</numerusform>
            <numerusform>Пропущено строк журнала: %n.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kelo::app::CalendarView</name>
    <message numerus="yes">
        <source>%n повторений</source>
        <translation>
            <numerusform>%n повторение</numerusform>
            <numerusform>%n повторения</numerusform>
            <numerusform>%n повторений</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kelo::app::ImportMappingDialog</name>
    <message numerus="yes">
        <source>%1 (записей: %n)</source>
        <translation>
            <numerusform>%1 (записей: %n)</numerusform>
            <numerusform>%1 (записей: %n)</numerusform>
            <numerusform>%1 (записей: %n)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Строк в файле: %n</source>
        <translation>
            <numerusform>Строк в файле: %n</numerusform>
            <numerusform>Строк в файле: %n</numerusform>
            <numerusform>Строк в файле: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>; записей других типов, которые не войдут: %n</source>
        <translation>
            <numerusform>; записей других типов, которые не войдут: %n</numerusform>
            <numerusform>; записей других типов, которые не войдут: %n</numerusform>
            <numerusform>; записей других типов, которые не войдут: %n</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kelo::app::ListBuilderWindow</name>
    <message numerus="yes">
        <source>Сохранено в %1 (%2), слов: %n</source>
        <translation>
            <numerusform>Сохранено в %1 (%2), слов: %n</numerusform>
            <numerusform>Сохранено в %1 (%2), слов: %n</numerusform>
            <numerusform>Сохранено в %1 (%2), слов: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Импортировано слов: %n</source>
        <translation>
            <numerusform>Импортировано слов: %n</numerusform>
            <numerusform>Импортировано слов: %n</numerusform>
            <numerusform>Импортировано слов: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Строк, которые нужно исправить: %n</source>
        <translation>
            <numerusform>Строк, которые нужно исправить: %n</numerusform>
            <numerusform>Строк, которые нужно исправить: %n</numerusform>
            <numerusform>Строк, которые нужно исправить: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Экспортировано в %1, слов: %n</source>
        <translation>
            <numerusform>Экспортировано в %1, слов: %n</numerusform>
            <numerusform>Экспортировано в %1, слов: %n</numerusform>
            <numerusform>Экспортировано в %1, слов: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Строк с ошибками всего: %n</source>
        <translation>
            <numerusform>Строк с ошибками всего: %n</numerusform>
            <numerusform>Строк с ошибками всего: %n</numerusform>
            <numerusform>Строк с ошибками всего: %n</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kelo::app::MainWindow</name>
    <message numerus="yes">
        <source>%1 — к повторению: %n</source>
        <translation>
            <numerusform>%1 — к повторению: %n</numerusform>
            <numerusform>%1 — к повторению: %n</numerusform>
            <numerusform>%1 — к повторению: %n</numerusform>
        </translation>
    </message>
</context>
</TS>
