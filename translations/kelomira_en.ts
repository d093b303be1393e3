<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>kelo::AnkiReader</name>
    <message>
        <source>коллекция в пакете больше %1 МиБ (повреждённый или слишком большой пакет)</source>
        <translation>the collection in the package is larger than %1 MiB (a damaged or too large package)</translation>
    </message>
    <message>
        <source>архив пакета повреждён (%1)</source>
        <translation>the package archive is damaged (%1)</translation>
    </message>
    <message>
        <source>сжатая коллекция повреждена (%1)</source>
        <translation>the compressed collection is damaged (%1)</translation>
    </message>
    <message>
        <source>сжатая коллекция обрывается</source>
        <translation>the compressed collection is cut short</translation>
    </message>
    <message>
        <source>коллекция пакета повреждена или это не база SQLite (%1)</source>
        <translation>the package collection is damaged or is not an SQLite database (%1)</translation>
    </message>
    <message>
        <source>в коллекции нет описания типов записей</source>
        <translation>the collection has no description of its note types</translation>
    </message>
    <message>
        <source>описание типов записей в коллекции повреждено</source>
        <translation>the description of note types in the collection is damaged</translation>
    </message>
    <message>
        <source>Поле %1</source>
        <translation>Field %1</translation>
    </message>
    <message>
        <source>поле записи %1 длиннее %2 МиБ</source>
        <translation>a field of note %1 is longer than %2 MiB</translation>
    </message>
    <message>
        <source>в коллекции больше текста, чем можно импортировать (%1 МиБ)</source>
        <translation>the collection holds more text than can be imported (%1 MiB)</translation>
    </message>
    <message>
        <source>в коллекции нет ни одной записи</source>
        <translation>the collection holds no notes</translation>
    </message>
    <message>
        <source>это база SQLite, но не коллекция Anki</source>
        <translation>this is an SQLite database, but not an Anki collection</translation>
    </message>
    <message>
        <source>в пакете есть файл с недопустимым именем «%1»</source>
        <translation>the package holds a file with an invalid name “%1”</translation>
    </message>
    <message>
        <source>в пакете нет коллекции Anki (collection.anki21b, collection.anki21 или collection.anki2)</source>
        <translation>the package holds no Anki collection (collection.anki21b, collection.anki21 or collection.anki2)</translation>
    </message>
    <message>
        <source>это не пакет Anki: архив zip не читается (%1)</source>
        <translation>this is not an Anki package: the zip archive cannot be read (%1)</translation>
    </message>
</context>
<context>
    <name>kelo::ClockText</name>
    <message>
        <source>Прошло: </source>
        <translation>Elapsed: </translation>
    </message>
</context>
<context>
    <name>kelo::CsvReader</name>
    <message>
        <source>Столбец %1</source>
        <translation>Column %1</translation>
    </message>
    <message>
        <source>кавычка, открытая в строке %1, не закрыта до конца файла</source>
        <translation>a quote opened in line %1 is not closed before the end of the file</translation>
    </message>
    <message>
        <source>Метки</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>Тип записи</source>
        <translation>Note type</translation>
    </message>
    <message>
        <source>Колода</source>
        <translation>Deck</translation>
    </message>
    <message>
        <source>GUID</source>
        <translation>GUID</translation>
    </message>
</context>
<context>
    <name>kelo::Drill</name>
    <message>
        <source>В этом списке нет ни одного слова, урок не начат.</source>
        <translation>This list holds no words; the lesson was not started.</translation>
    </message>
    <message>
        <source>Экзамен закончен.<byte value="xd"/>
Правельных ответов: </source>
        <translation>The exam is over.<byte value="xd"/>
Right answers: </translation>
    </message>
    <message>
        <source>Тренировка закончена.<byte value="xd"/>
Уровень знания новых слов: </source>
        <translation>The training is over.<byte value="xd"/>
Knowledge of the new words: </translation>
    </message>
</context>
<context>
    <name>kelo::FsrsFit</name>
    <message numerus="yes">
        <source>Для подбора параметров мало повторений: нужно ещё не меньше %n.</source>
        <translation>
            <numerusform>Too few reviews to fit the parameters: at least %n more is needed.</numerusform>
            <numerusform>Too few reviews to fit the parameters: at least %n more are needed.</numerusform>
        </translation>
    </message>
    <message>
        <source>Использовано повторений: %1, записей: %2.</source>
        <translation>Reviews used: %1, entries: %2.</translation>
    </message>
    <message numerus="yes">
        <source>Пропущено строк журнала: %n.</source>
        <translation>
            <numerusform>Log rows left out: %n.</numerusform>
            <numerusform>Log rows left out: %n.</numerusform>
        </translation>
    </message>
    <message>
        <source>Повторений хватило только на начальные стабильности (w0–w3).</source>
        <translation>The reviews were enough only for the initial stabilities (w0–w3).</translation>
    </message>
    <message>
        <source>Логарифмическая потеря: в работе %1, подобранные %2.</source>
        <translation>Log loss: in use %1, fitted %2.</translation>
    </message>
    <message>
        <source>RMSE (по группам): в работе %1, подобранные %2.</source>
        <translation>RMSE (bins): in use %1, fitted %2.</translation>
    </message>
    <message>
        <source>Подобранные параметры лучше: они подставлены в «Параметры памяти».</source>
        <translation>The fitted parameters are better: they are now in “Memory parameters”.</translation>
    </message>
    <message>
        <source>Подобранные параметры не лучше: оставлены параметры, что в работе.</source>
        <translation>The fitted parameters are not better: the ones in use are kept.</translation>
    </message>
</context>
<context>
    <name>kelo::ImportFile</name>
    <message>
        <source>файл больше %1 МиБ</source>
        <translation>the file is larger than %1 MiB</translation>
    </message>
    <message>
        <source>это список слов Kelomira; его открывает «Файл → Открыть»</source>
        <translation>this is a Kelomira word list; open it with “File → Open”</translation>
    </message>
    <message>
        <source>формат файла не распознан: это не kvtml, не CSV и не пакет Anki</source>
        <translation>the file format is not recognised: it is not kvtml, not CSV and not an Anki package</translation>
    </message>
</context>
<context>
    <name>kelo::ImportReaders</name>
    <message>
        <source>Колоды Anki</source>
        <translation>Anki decks</translation>
    </message>
    <message>
        <source>Таблицы CSV и TSV</source>
        <translation>CSV and TSV tables</translation>
    </message>
    <message>
        <source>Все поддерживаемые</source>
        <translation>All supported</translation>
    </message>
    <message>
        <source>Словари KDE</source>
        <translation>KDE vocabularies</translation>
    </message>
    <message>
        <source>Текстовые файлы</source>
        <translation>Text files</translation>
    </message>
</context>
<context>
    <name>kelo::ImportSource</name>
    <message>
        <source>файл</source>
        <translation>the file</translation>
    </message>
    <message>
        <source>Не удалось импортировать %1: %2</source>
        <translation>Could not import %1: %2</translation>
    </message>
</context>
<context>
    <name>kelo::InterfaceLanguage</name>
    <message>
        <source>ru_RU</source>
        <extracomment>The locale of the interface&apos;s numbers and dates, as Qt names it.</extracomment>
        <translation>en_US</translation>
    </message>
</context>
<context>
    <name>kelo::KvtmlReader</name>
    <message>
        <source>это не правильный файл XML: строка %1, позиция %2 (%3)</source>
        <translation>this is not a well-formed XML file: line %1, position %2 (%3)</translation>
    </message>
    <message>
        <source>Язык %1</source>
        <translation>Language %1</translation>
    </message>
    <message>
        <source>это файл XML, но не словарь kvtml</source>
        <translation>this is an XML file, but not a kvtml vocabulary</translation>
    </message>
    <message>
        <source>в файле больше %1 языков</source>
        <translation>the file holds more than %1 languages</translation>
    </message>
    <message>
        <source>: комментарий</source>
        <translation>: comment</translation>
    </message>
    <message>
        <source>: пример</source>
        <translation>: example</translation>
    </message>
</context>
<context>
    <name>kelo::LanguageNames</name>
    <message>
        <source>африкаанс</source>
        <translation>Afrikaans</translation>
    </message>
    <message>
        <source>амхарский</source>
        <translation>Amharic</translation>
    </message>
    <message>
        <source>арагонский</source>
        <translation>Aragonese</translation>
    </message>
    <message>
        <source>арабский</source>
        <translation>Arabic</translation>
    </message>
    <message>
        <source>ассамский</source>
        <translation>Assamese</translation>
    </message>
    <message>
        <source>азербайджанский</source>
        <translation>Azerbaijani</translation>
    </message>
    <message>
        <source>башкирский</source>
        <translation>Bashkir</translation>
    </message>
    <message>
        <source>белорусский</source>
        <translation>Belarusian</translation>
    </message>
    <message>
        <source>болгарский</source>
        <translation>Bulgarian</translation>
    </message>
    <message>
        <source>бенгальский</source>
        <translation>Bengali</translation>
    </message>
    <message>
        <source>бишнуприя-манипури</source>
        <translation>Bishnupriya Manipuri</translation>
    </message>
    <message>
        <source>боснийский</source>
        <translation>Bosnian</translation>
    </message>
    <message>
        <source>каталанский</source>
        <translation>Catalan</translation>
    </message>
    <message>
        <source>чероки</source>
        <translation>Cherokee</translation>
    </message>
    <message>
        <source>китайский (мандаринский)</source>
        <translation>Chinese (Mandarin)</translation>
    </message>
    <message>
        <source>китайский (мандаринский, пиньинь)</source>
        <translation>Chinese (Mandarin, Pinyin)</translation>
    </message>
    <message>
        <source>чешский</source>
        <translation>Czech</translation>
    </message>
    <message>
        <source>чувашский</source>
        <translation>Chuvash</translation>
    </message>
    <message>
        <source>валлийский</source>
        <translation>Welsh</translation>
    </message>
    <message>
        <source>датский</source>
        <translation>Danish</translation>
    </message>
    <message>
        <source>немецкий</source>
        <translation>German</translation>
    </message>
    <message>
        <source>греческий</source>
        <translation>Greek</translation>
    </message>
    <message>
        <source>английский</source>
        <translation>English</translation>
    </message>
    <message>
        <source>английский (Карибы)</source>
        <translation>English (Caribbean)</translation>
    </message>
    <message>
        <source>английский (Великобритания)</source>
        <translation>English (United Kingdom)</translation>
    </message>
    <message>
        <source>английский (Шотландия)</source>
        <translation>English (Scotland)</translation>
    </message>
    <message>
        <source>английский (Ланкастер)</source>
        <translation>English (Lancaster)</translation>
    </message>
    <message>
        <source>английский (Уэст-Мидлендс)</source>
        <translation>English (West Midlands)</translation>
    </message>
    <message>
        <source>английский (нормативное британское произношение)</source>
        <translation>English (Received Pronunciation)</translation>
    </message>
    <message>
        <source>английский (США)</source>
        <translation>English (United States)</translation>
    </message>
    <message>
        <source>английский (Нью-Йорк)</source>
        <translation>English (New York City)</translation>
    </message>
    <message>
        <source>эсперанто</source>
        <translation>Esperanto</translation>
    </message>
    <message>
        <source>испанский</source>
        <translation>Spanish</translation>
    </message>
    <message>
        <source>испанский (Латинская Америка)</source>
        <translation>Spanish (Latin America)</translation>
    </message>
    <message>
        <source>испанский (Мексика)</source>
        <translation>Spanish (Mexico)</translation>
    </message>
    <message>
        <source>эстонский</source>
        <translation>Estonian</translation>
    </message>
    <message>
        <source>баскский</source>
        <translation>Basque</translation>
    </message>
    <message>
        <source>персидский</source>
        <translation>Persian</translation>
    </message>
    <message>
        <source>персидский (латиница)</source>
        <translation>Persian (Latin script)</translation>
    </message>
    <message>
        <source>финский</source>
        <translation>Finnish</translation>
    </message>
    <message>
        <source>французский</source>
        <translation>French</translation>
    </message>
    <message>
        <source>французский (Бельгия)</source>
        <translation>French (Belgium)</translation>
    </message>
    <message>
        <source>французский (Швейцария)</source>
        <translation>French (Switzerland)</translation>
    </message>
    <message>
        <source>французский (Франция)</source>
        <translation>French (France)</translation>
    </message>
    <message>
        <source>ирландский</source>
        <translation>Irish</translation>
    </message>
    <message>
        <source>шотландский гэльский</source>
        <translation>Scottish Gaelic</translation>
    </message>
    <message>
        <source>гуарани</source>
        <translation>Guarani</translation>
    </message>
    <message>
        <source>древнегреческий</source>
        <translation>Ancient Greek</translation>
    </message>
    <message>
        <source>гуджарати</source>
        <translation>Gujarati</translation>
    </message>
    <message>
        <source>хакка</source>
        <translation>Hakka Chinese</translation>
    </message>
    <message>
        <source>гавайский</source>
        <translation>Hawaiian</translation>
    </message>
    <message>
        <source>сербохорватский</source>
        <translation>Serbo-Croatian</translation>
    </message>
    <message>
        <source>иврит</source>
        <translation>Hebrew</translation>
    </message>
    <message>
        <source>хинди</source>
        <translation>Hindi</translation>
    </message>
    <message>
        <source>хорватский</source>
        <translation>Croatian</translation>
    </message>
    <message>
        <source>гаитянский креольский</source>
        <translation>Haitian Creole</translation>
    </message>
    <message>
        <source>венгерский</source>
        <translation>Hungarian</translation>
    </message>
    <message>
        <source>армянский</source>
        <translation>Armenian</translation>
    </message>
    <message>
        <source>армянский (восточный)</source>
        <translation>Armenian (Eastern)</translation>
    </message>
    <message>
        <source>армянский (западный)</source>
        <translation>Armenian (Western)</translation>
    </message>
    <message>
        <source>западноармянский</source>
        <translation>Western Armenian</translation>
    </message>
    <message>
        <source>интерлингва</source>
        <translation>Interlingua</translation>
    </message>
    <message>
        <source>индонезийский</source>
        <translation>Indonesian</translation>
    </message>
    <message>
        <source>идо</source>
        <translation>Ido</translation>
    </message>
    <message>
        <source>исландский</source>
        <translation>Icelandic</translation>
    </message>
    <message>
        <source>итальянский</source>
        <translation>Italian</translation>
    </message>
    <message>
        <source>японский</source>
        <translation>Japanese</translation>
    </message>
    <message>
        <source>ложбан</source>
        <translation>Lojban</translation>
    </message>
    <message>
        <source>грузинский</source>
        <translation>Georgian</translation>
    </message>
    <message>
        <source>казахский</source>
        <translation>Kazakh</translation>
    </message>
    <message>
        <source>гренландский</source>
        <translation>Greenlandic</translation>
    </message>
    <message>
        <source>каннада</source>
        <translation>Kannada</translation>
    </message>
    <message>
        <source>корейский</source>
        <translation>Korean</translation>
    </message>
    <message>
        <source>конкани</source>
        <translation>Konkani</translation>
    </message>
    <message>
        <source>курдский</source>
        <translation>Kurdish</translation>
    </message>
    <message>
        <source>киргизский</source>
        <translation>Kyrgyz</translation>
    </message>
    <message>
        <source>латинский</source>
        <translation>Latin</translation>
    </message>
    <message>
        <source>люксембургский</source>
        <translation>Luxembourgish</translation>
    </message>
    <message>
        <source>лингва франка нова</source>
        <translation>Lingua Franca Nova</translation>
    </message>
    <message>
        <source>литовский</source>
        <translation>Lithuanian</translation>
    </message>
    <message>
        <source>латгальский</source>
        <translation>Latgalian</translation>
    </message>
    <message>
        <source>латышский</source>
        <translation>Latvian</translation>
    </message>
    <message>
        <source>маори</source>
        <translation>Maori</translation>
    </message>
    <message>
        <source>македонский</source>
        <translation>Macedonian</translation>
    </message>
    <message>
        <source>малаялам</source>
        <translation>Malayalam</translation>
    </message>
    <message>
        <source>маратхи</source>
        <translation>Marathi</translation>
    </message>
    <message>
        <source>малайский</source>
        <translation>Malay</translation>
    </message>
    <message>
        <source>мальтийский</source>
        <translation>Maltese</translation>
    </message>
    <message>
        <source>бирманский</source>
        <translation>Burmese</translation>
    </message>
    <message>
        <source>норвежский букмол</source>
        <translation>Norwegian Bokmål</translation>
    </message>
    <message>
        <source>классический науатль</source>
        <translation>Classical Nahuatl</translation>
    </message>
    <message>
        <source>непальский</source>
        <translation>Nepali</translation>
    </message>
    <message>
        <source>нидерландский</source>
        <translation>Dutch</translation>
    </message>
    <message>
        <source>норвежский</source>
        <translation>Norwegian</translation>
    </message>
    <message>
        <source>ногайский</source>
        <translation>Nogai</translation>
    </message>
    <message>
        <source>оромо</source>
        <translation>Oromo</translation>
    </message>
    <message>
        <source>ория</source>
        <translation>Odia</translation>
    </message>
    <message>
        <source>панджаби</source>
        <translation>Punjabi</translation>
    </message>
    <message>
        <source>папьяменто</source>
        <translation>Papiamento</translation>
    </message>
    <message>
        <source>клингонский</source>
        <translation>Klingon</translation>
    </message>
    <message>
        <source>польский</source>
        <translation>Polish</translation>
    </message>
    <message>
        <source>португальский</source>
        <translation>Portuguese</translation>
    </message>
    <message>
        <source>португальский (Бразилия)</source>
        <translation>Portuguese (Brazil)</translation>
    </message>
    <message>
        <source>португальский (Португалия)</source>
        <translation>Portuguese (Portugal)</translation>
    </message>
    <message>
        <source>пьяш</source>
        <translation>Pyash</translation>
    </message>
    <message>
        <source>белтерский</source>
        <translation>Lang Belta</translation>
    </message>
    <message>
        <source>кечуа</source>
        <translation>Quechua</translation>
    </message>
    <message>
        <source>киче</source>
        <translation>K&apos;iche&apos;</translation>
    </message>
    <message>
        <source>квенья</source>
        <translation>Quenya</translation>
    </message>
    <message>
        <source>румынский</source>
        <translation>Romanian</translation>
    </message>
    <message>
        <source>русский</source>
        <translation>Russian</translation>
    </message>
    <message>
        <source>русский (Латвия)</source>
        <translation>Russian (Latvia)</translation>
    </message>
    <message>
        <source>синдхи</source>
        <translation>Sindhi</translation>
    </message>
    <message>
        <source>шанский</source>
        <translation>Shan</translation>
    </message>
    <message>
        <source>сингальский</source>
        <translation>Sinhala</translation>
    </message>
    <message>
        <source>синдарин</source>
        <translation>Sindarin</translation>
    </message>
    <message>
        <source>словацкий</source>
        <translation>Slovak</translation>
    </message>
    <message>
        <source>словенский</source>
        <translation>Slovenian</translation>
    </message>
    <message>
        <source>луле-саамский</source>
        <translation>Lule Sami</translation>
    </message>
    <message>
        <source>албанский</source>
        <translation>Albanian</translation>
    </message>
    <message>
        <source>сербский</source>
        <translation>Serbian</translation>
    </message>
    <message>
        <source>шведский</source>
        <translation>Swedish</translation>
    </message>
    <message>
        <source>суахили</source>
        <translation>Swahili</translation>
    </message>
    <message>
        <source>тамильский</source>
        <translation>Tamil</translation>
    </message>
    <message>
        <source>телугу</source>
        <translation>Telugu</translation>
    </message>
    <message>
        <source>тайский</source>
        <translation>Thai</translation>
    </message>
    <message>
        <source>туркменский</source>
        <translation>Turkmen</translation>
    </message>
    <message>
        <source>тсвана</source>
        <translation>Tswana</translation>
    </message>
    <message>
        <source>турецкий</source>
        <translation>Turkish</translation>
    </message>
    <message>
        <source>татарский</source>
        <translation>Tatar</translation>
    </message>
    <message>
        <source>уйгурский</source>
        <translation>Uyghur</translation>
    </message>
    <message>
        <source>украинский</source>
        <translation>Ukrainian</translation>
    </message>
    <message>
        <source>урду</source>
        <translation>Urdu</translation>
    </message>
    <message>
        <source>узбекский</source>
        <translation>Uzbek</translation>
    </message>
    <message>
        <source>вьетнамский</source>
        <translation>Vietnamese</translation>
    </message>
    <message>
        <source>вьетнамский (центральный)</source>
        <translation>Vietnamese (Central)</translation>
    </message>
    <message>
        <source>вьетнамский (южный)</source>
        <translation>Vietnamese (Southern)</translation>
    </message>
    <message>
        <source>кантонский</source>
        <translation>Cantonese</translation>
    </message>
    <message>
        <source>китайский</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>китайский (традиционное письмо)</source>
        <translation>Chinese (Traditional)</translation>
    </message>
</context>
<context>
    <name>kelo::LessonTexts</name>
    <message>
        <source>Новое слово: </source>
        <translation>New word: </translation>
    </message>
    <message>
        <source> (правильных ответов </source>
        <translation> (right answers: </translation>
    </message>
    <message>
        <source> (показа слова </source>
        <translation> (times shown: </translation>
    </message>
    <message>
        <source>Правильный ответ: </source>
        <translation>Right answer: </translation>
    </message>
    <message>
        <source>Ваш ответ: </source>
        <translation>Your answer: </translation>
    </message>
    <message>
        <source>(пусто)</source>
        <translation>(empty)</translation>
    </message>
    <message>
        <source>Совершено ошибок </source>
        <translation>Mistakes made: </translation>
    </message>
    <message>
        <source>. Осталось выучить слов </source>
        <translation>. Words left to learn: </translation>
    </message>
    <message>
        <source>. Осталось проверить слов </source>
        <translation>. Words left to check: </translation>
    </message>
    <message>
        <source>. Осталось повторить слов </source>
        <translation>. Words left to review: </translation>
    </message>
    <message>
        <source>На слух</source>
        <translation>By ear</translation>
    </message>
</context>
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
    <name>kelo::ListReader</name>
    <message>
        <source>Ошибка в %1 строке %2 позиции: %3</source>
        <translation>Error in line %1 at position %2: %3</translation>
    </message>
    <message>
        <source>Слово не может быть пустым</source>
        <translation>A word cannot be empty</translation>
    </message>
    <message>
        <source>Недопустимый символ</source>
        <translation>Character not allowed</translation>
    </message>
    <message>
        <source>Должен быть написан перевод слова</source>
        <translation>The word needs its translation</translation>
    </message>
</context>
<context>
    <name>kelo::ListSource</name>
    <message>
        <source>файл слишком велик</source>
        <translation>the file is too large</translation>
    </message>
</context>
<context>
    <name>kelo::Options</name>
    <message>
        <source>&apos;%1&apos; не является допустимым числом ответов для заучивания слова (ключ -C): нужно не меньше 1</source>
        <translation>&apos;%1&apos; is not a valid number of answers to learn a word (option -C): it must be at least 1</translation>
    </message>
    <message>
        <source>&apos;%1&apos; не является допустимым целым числом</source>
        <translation>&apos;%1&apos; is not a valid integer</translation>
    </message>
</context>
<context>
    <name>kelo::ProgressStore</name>
    <message>
        <source>при запуске файл не удалось прочитать (</source>
        <translation>the file could not be read at start-up (</translation>
    </message>
    <message>
        <source>), поэтому он не перезаписан: иначе прежние результаты пропали бы</source>
        <translation>), so it was not overwritten: the earlier results would have been lost</translation>
    </message>
    <message>
        <source>файл занят: его сохраняет другая запущенная копия программы</source>
        <translation>the file is busy: another running copy of the program is saving it</translation>
    </message>
</context>
<context>
    <name>kelo::RegularFile</name>
    <message>
        <source>; открыть можно только обычный файл</source>
        <translation>; only a regular file can be opened</translation>
    </message>
    <message>
        <source>это папка</source>
        <translation>this is a folder</translation>
    </message>
    <message>
        <source>это именованный канал</source>
        <translation>this is a named pipe</translation>
    </message>
    <message>
        <source>это устройство</source>
        <translation>this is a device</translation>
    </message>
    <message>
        <source>это не обычный файл</source>
        <translation>this is not a regular file</translation>
    </message>
</context>
<context>
    <name>kelo::ReviewLesson</name>
    <message>
        <source>Сегодня повторять нечего.</source>
        <translation>Nothing to review today.</translation>
    </message>
    <message>
        <source>Повторение закончено.<byte value="xd"/>
Повторено слов: </source>
        <translation>The review is over.<byte value="xd"/>
Words reviewed: </translation>
    </message>
    <message>
        <source>. С первого раза: </source>
        <translation>. Right the first time: </translation>
    </message>
</context>
<context>
    <name>kelo::ReviewStore</name>
    <message>
        <source>файл повторений нельзя записать (%1)</source>
        <translation>the review file cannot be written (%1)</translation>
    </message>
    <message>
        <source>на месте файла повторений стоит не файл, а папка или устройство</source>
        <translation>in the place of the review file stands a folder or a device, not a file</translation>
    </message>
    <message>
        <source>файл повторений повреждён или это не файл повторений Kelomira (%1); он оставлен как есть</source>
        <translation>the review file is damaged or is not a Kelomira review file (%1); it was left as it is</translation>
    </message>
    <message>
        <source>файл повторений записан более новой версией Kelomira (%1); он оставлен как есть</source>
        <translation>the review file was written by a newer version of Kelomira (%1); it was left as it is</translation>
    </message>
    <message>
        <source>файл повторений занят другой запущенной копией Kelomira (%1)</source>
        <translation>the review file is in use by another running copy of Kelomira (%1)</translation>
    </message>
    <message>
        <source>версия %1, эта программа знает версию %2</source>
        <translation>version %1, this program knows version %2</translation>
    </message>
    <message>
        <source>только для чтения</source>
        <translation>read-only</translation>
    </message>
    <message>
        <source>база данных другой программы</source>
        <translation>a database of another program</translation>
    </message>
    <message>
        <source>журнал WAL не включается</source>
        <translation>the WAL journal cannot be turned on</translation>
    </message>
    <message>
        <source>нет параметров модели памяти</source>
        <translation>the memory model&apos;s parameters are missing</translation>
    </message>
    <message>
        <source>параметры модели памяти вне допустимых пределов</source>
        <translation>the memory model&apos;s parameters are out of bounds</translation>
    </message>
</context>
<context>
    <name>kelo::Session</name>
    <message>
        <source>Повторение недоступно: не удалось открыть файл повторений.</source>
        <translation>Review is unavailable: the review file could not be opened.</translation>
    </message>
    <message>
        <source>Для диктанта нет голоса: %1</source>
        <translation>No voice for the dictation: %1</translation>
    </message>
</context>
<context>
    <name>kelo::Speech</name>
    <message>
        <source>Не установлен синтезатор речи espeak-ng</source>
        <translation>The espeak-ng speech synthesizer is not installed</translation>
    </message>
    <message>
        <source>Язык столбца не задан (Файл → Языки списка…)</source>
        <translation>The column&apos;s language is not set (File → List languages…)</translation>
    </message>
    <message>
        <source>Нет голоса для языка: %1</source>
        <translation>No voice for the language: %1</translation>
    </message>
</context>
<context>
    <name>kelo::Statistics</name>
    <message>
        <source>%1 %</source>
        <translation>%1%</translation>
    </message>
    <message>
        <source>%1 (%2 из %3)</source>
        <translation>%1 (%2 of %3)</translation>
    </message>
</context>
<context>
    <name>kelo::UserSettings</name>
    <message>
        <source>Настройки не прочитаны, действуют настройки по умолчанию.
%1: %2</source>
        <translation>The settings were not read; the default settings apply.
%1: %2</translation>
    </message>
    <message>
        <source>В файле настроек %1 есть значения, которых эта версия Kelomira не знает; вместо них действуют значения по умолчанию.</source>
        <translation>The settings file %1 holds values this version of Kelomira does not know; the defaults apply instead.</translation>
    </message>
    <message>
        <source>на месте файла стоит папка или устройство</source>
        <translation>a folder or a device stands in the place of the file</translation>
    </message>
    <message>
        <source>файл нельзя прочитать</source>
        <translation>the file cannot be read</translation>
    </message>
    <message>
        <source>файл повреждён</source>
        <translation>the file is damaged</translation>
    </message>
    <message>
        <source>на месте файла настроек стоит папка или устройство</source>
        <translation>a folder or a device stands in the place of the settings file</translation>
    </message>
    <message>
        <source>файл настроек нельзя записать</source>
        <translation>the settings file cannot be written</translation>
    </message>
</context>
<context>
    <name>kelo::WeightsFault</name>
    <message>
        <source>Нужно 21 число через запятую, а написано: %1</source>
        <translation>21 comma-separated numbers are needed, but %1 are written</translation>
    </message>
    <message>
        <source>w%1 — не число: «%2»</source>
        <translation>w%1 is not a number: “%2”</translation>
    </message>
    <message>
        <source>w%1 = %2 вне допустимых пределов от %3 до %4</source>
        <translation>w%1 = %2 is outside the allowed range %3 to %4</translation>
    </message>
</context>
<context>
    <name>kelo::XmlFault</name>
    <message>
        <source>ожидался открывающий тег</source>
        <translation>a start tag was expected</translation>
    </message>
    <message>
        <source>лишнее содержимое после конца документа</source>
        <translation>extra content after the end of the document</translation>
    </message>
    <message>
        <source>объявление XML не в начале документа</source>
        <translation>the XML declaration is not at the start of the document</translation>
    </message>
    <message>
        <source>документ оборвался</source>
        <translation>the document ends too early</translation>
    </message>
    <message>
        <source>знак «&lt;» в значении атрибута</source>
        <translation>a &quot;&lt;&quot; in an attribute value</translation>
    </message>
    <message>
        <source>атрибут «%1» задан дважды</source>
        <translation>attribute &quot;%1&quot; is given twice</translation>
    </message>
    <message>
        <source>«]]&gt;» в тексте недопустимо</source>
        <translation>&quot;]]&gt;&quot; is not allowed in text</translation>
    </message>
    <message>
        <source>символ, недопустимый в XML</source>
        <translation>a character XML does not allow</translation>
    </message>
    <message>
        <source>кодировка %1 не поддерживается</source>
        <translation>encoding %1 is not supported</translation>
    </message>
    <message>
        <source>открывающий и закрывающий теги не совпадают</source>
        <translation>the start and end tags do not match</translation>
    </message>
    <message>
        <source>значение сущности не закончено</source>
        <translation>an entity value is not closed</translation>
    </message>
    <message>
        <source>сущность «%1» слишком длинная</source>
        <translation>entity &quot;%1&quot; is too long</translation>
    </message>
    <message>
        <source>после «&amp;» ожидались «#» или буква</source>
        <translation>&quot;#&quot; or a letter was expected after &quot;&amp;&quot;</translation>
    </message>
    <message>
        <source>ожидалась «;»</source>
        <translation>&quot;;&quot; was expected</translation>
    </message>
    <message>
        <source>недопустимая ссылка на символ</source>
        <translation>an invalid character reference</translation>
    </message>
    <message>
        <source>сущность «%1» не объявлена</source>
        <translation>entity &quot;%1&quot; is not declared</translation>
    </message>
    <message>
        <source>непонятный тег</source>
        <translation>an unrecognised tag</translation>
    </message>
    <message>
        <source>ошибка в инструкции обработки</source>
        <translation>an error in a processing instruction</translation>
    </message>
    <message>
        <source>ошибка в комментарии</source>
        <translation>an error in a comment</translation>
    </message>
    <message>
        <source>ошибка в разделе CDATA</source>
        <translation>an error in a CDATA section</translation>
    </message>
    <message>
        <source>ошибка в объявлении типа документа</source>
        <translation>an error in the document type declaration</translation>
    </message>
    <message>
        <source>ошибка в тексте</source>
        <translation>an error in text</translation>
    </message>
    <message>
        <source>ошибка в открывающем теге</source>
        <translation>an error in a start tag</translation>
    </message>
    <message>
        <source>ошибка в атрибуте</source>
        <translation>an error in an attribute</translation>
    </message>
    <message>
        <source>ошибка в закрывающем теге</source>
        <translation>an error in an end tag</translation>
    </message>
    <message>
        <source>документ не удалось разобрать</source>
        <translation>the document could not be parsed</translation>
    </message>
</context>
<context>
    <name>kelo::ZipArchive</name>
    <message>
        <source>не загружается библиотека libzip: %1</source>
        <translation>the libzip library cannot be loaded: %1</translation>
    </message>
    <message>
        <source>в библиотеке libzip нет функции %1</source>
        <translation>the libzip library has no function %1</translation>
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
    <name>kelo::app::CalendarView</name>
    <message>
        <source>Повторения за год по дням</source>
        <translation>Reviews of the year by day</translation>
    </message>
    <message numerus="yes">
        <source>%n повторений</source>
        <translation>
            <numerusform>%n review</numerusform>
            <numerusform>%n reviews</numerusform>
        </translation>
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
    <name>kelo::app::LanguagesDialog</name>
    <message>
        <source>не задан</source>
        <translation>not set</translation>
    </message>
    <message>
        <source>Языки списка</source>
        <translation>Languages of the list</translation>
    </message>
    <message>
        <source>На каком языке слова каждого столбца:</source>
        <translation>The language of each column&apos;s words:</translation>
    </message>
    <message>
        <source>Язык задаётся тегом BCP 47, например de, en-US или pt-BR, или остаётся «не задан».</source>
        <translation>A language is given as a BCP 47 tag, such as de, en-US or pt-BR, or left “not set”.</translation>
    </message>
</context>
<context>
    <name>kelo::app::LetterRow</name>
    <message>
        <source>%1 (Alt+%2; с Shift — заглавная)</source>
        <translation>%1 (Alt+%2; with Shift, the capital)</translation>
    </message>
    <message>
        <source>%1 (с Shift — заглавная)</source>
        <translation>%1 (with Shift, the capital)</translation>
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
    <message>
        <source>Языки…</source>
        <translation>Languages…</translation>
    </message>
    <message>
        <source>Языки списка записаны; они сохранятся вместе со списком.</source>
        <translation>The list&apos;s languages are set; they are saved with the list.</translation>
    </message>
</context>
<context>
    <name>kelo::app::ListLanguagesDialog</name>
    <message>
        <source>из списка</source>
        <translation>from the list</translation>
    </message>
    <message>
        <source>определён по словам</source>
        <translation>detected from the words</translation>
    </message>
    <message>
        <source>выбран вами</source>
        <translation>chosen by you</translation>
    </message>
    <message>
        <source>Языки списка</source>
        <translation>List languages</translation>
    </message>
    <message>
        <source>Язык &amp;слов</source>
        <translation>&amp;Words language</translation>
    </message>
    <message>
        <source>Язык &amp;перевода</source>
        <translation>&amp;Translation language</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>не задан</source>
        <translation>not set</translation>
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
    <message>
        <source>Задать языки</source>
        <translation>Set languages</translation>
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
        <translation>Meaning</translation>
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
    <message>
        <source>Пересчёт расписания повторений…</source>
        <translation>Rescheduling reviews…</translation>
    </message>
    <message>
        <source>&amp;Статистика…</source>
        <translation>&amp;Statistics…</translation>
    </message>
    <message>
        <source>&amp;Экспорт истории повторений…</source>
        <translation>&amp;Export review history…</translation>
    </message>
    <message>
        <source>Подбор параметров…</source>
        <translation>Fitting the parameters…</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Файлы CSV (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>История повторений не сохранена: </source>
        <translation>The review history was not saved: </translation>
    </message>
    <message>
        <source>Статистика не открывается: %1</source>
        <translation>Statistics cannot be opened: %1</translation>
    </message>
    <message>
        <source>&amp;Языки списка…</source>
        <translation>List lan&amp;guages…</translation>
    </message>
</context>
<context>
    <name>kelo::app::ModuleLoader</name>
    <message>
        <source>не найден модуль %1</source>
        <translation>module %1 not found</translation>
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
    <message>
        <source>Повторение</source>
        <translation>Review</translation>
    </message>
    <message>
        <source>Желаемое у&amp;держание</source>
        <translation>Desired re&amp;tention</translation>
    </message>
    <message>
        <source>Параметры памя&amp;ти</source>
        <translation>&amp;Memory parameters</translation>
    </message>
    <message>
        <source>Недоступно: файл повторений не открыт.</source>
        <translation>Unavailable: the review file is not open.</translation>
    </message>
    <message>
        <source>Подобрать по моим повторениям</source>
        <translation>Fit to my reviews</translation>
    </message>
    <message>
        <source>Диктант: на слух → слово</source>
        <translation>Dictation: by ear → word</translation>
    </message>
    <message>
        <source>Произношение</source>
        <translation>Pronunciation</translation>
    </message>
    <message>
        <source>Произносить &amp;вопросы и новые слова</source>
        <translation>Speak &amp;questions and new words</translation>
    </message>
    <message>
        <source>&amp;Скорость речи</source>
        <translation>Speech &amp;rate</translation>
    </message>
</context>
<context>
    <name>kelo::app::SoundChannel</name>
    <message>
        <source>Нет устройства вывода звука</source>
        <translation>No sound output device</translation>
    </message>
</context>
<context>
    <name>kelo::app::Speaker</name>
    <message>
        <source>Произнести</source>
        <translation>Speak</translation>
    </message>
    <message>
        <source>Нет вопроса</source>
        <translation>No question</translation>
    </message>
    <message>
        <source>Произнести: %1 (F5)</source>
        <translation>Speak: %1 (F5)</translation>
    </message>
</context>
<context>
    <name>kelo::app::StatisticsWindow</name>
    <message>
        <source>dd.MM</source>
        <comment>the days under a chart</comment>
        <translation>MM/dd</translation>
    </message>
    <message>
        <source>День</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>30 дней</source>
        <translation>30 days</translation>
    </message>
    <message>
        <source>3 месяца</source>
        <translation>3 months</translation>
    </message>
    <message>
        <source>Год</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Сегодня</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>Вчера</source>
        <translation>Yesterday</translation>
    </message>
    <message>
        <source>7 дней</source>
        <translation>7 days</translation>
    </message>
    <message>
        <source>Всё время</source>
        <translation>All time</translation>
    </message>
    <message>
        <source>Записей</source>
        <translation>Items</translation>
    </message>
    <message>
        <source>Период</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Таблицей</source>
        <translation>As a table</translation>
    </message>
    <message>
        <source>Сохранить картинку…</source>
        <translation>Save picture…</translation>
    </message>
    <message>
        <source>Изображения PNG (*.png)</source>
        <translation>PNG images (*.png)</translation>
    </message>
    <message>
        <source>статистика.png</source>
        <translation>statistics.png</translation>
    </message>
    <message>
        <source>Картинка не сохранена: %1</source>
        <translation>The picture was not saved: %1</translation>
    </message>
    <message>
        <source>Статистика</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Списки</source>
        <translation>Lists</translation>
    </message>
    <message>
        <source>Повторений</source>
        <translation>Reviews</translation>
    </message>
    <message>
        <source>Всего</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Прогноз</source>
        <translation>Forecast</translation>
    </message>
    <message>
        <source>Верно</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Ошибки</source>
        <translation>Mistakes</translation>
    </message>
    <message>
        <source>Удержание, %</source>
        <translation>Retention, %</translation>
    </message>
    <message>
        <source>Повторения</source>
        <translation>Reviews</translation>
    </message>
    <message>
        <source>Календарь</source>
        <translation>Calendar</translation>
    </message>
    <message>
        <source>Интервал</source>
        <translation>Interval</translation>
    </message>
    <message>
        <source>Сложность</source>
        <translation>Difficulty</translation>
    </message>
    <message>
        <source>Вероятность, %</source>
        <translation>Probability, %</translation>
    </message>
    <message>
        <source>Память</source>
        <translation>Memory</translation>
    </message>
    <message>
        <source>Молодые</source>
        <translation>Young</translation>
    </message>
    <message>
        <source>Зрелые</source>
        <translation>Mature</translation>
    </message>
    <message>
        <source>Удержание</source>
        <translation>Retention</translation>
    </message>
    <message>
        <source>Все списки</source>
        <translation>All lists</translation>
    </message>
    <message>
        <source>Завтра: %1</source>
        <translation>Tomorrow: %1</translation>
    </message>
    <message>
        <source>В среднем в день: %1</source>
        <translation>Average per day: %1</translation>
    </message>
    <message>
        <source>Желаемое удержание</source>
        <translation>Desired retention</translation>
    </message>
    <message>
        <source>Дней подряд: %1</source>
        <translation>Days in a row: %1</translation>
    </message>
    <message>
        <source>Дней с повторениями: %1 из %2</source>
        <translation>Days with reviews: %1 of %2</translation>
    </message>
    <message>
        <source>Стабильность, дней</source>
        <translation>Stability, days</translation>
    </message>
    <message>
        <source>Вероятность вспомнить сегодня, %</source>
        <translation>Probability of recall today, %</translation>
    </message>
    <message>
        <source>Ожидаемый запас знаний: %1</source>
        <translation>Estimated total knowledge: %1</translation>
    </message>
    <message>
        <source>Молодые: %1</source>
        <translation>Young: %1</translation>
    </message>
    <message>
        <source>Зрелые: %1</source>
        <translation>Mature: %1</translation>
    </message>
</context>
<context>
    <name>kelo::app::Synthesizer</name>
    <message>
        <source>espeak-ng не ответил за %1 мс</source>
        <translation>espeak-ng did not answer within %1 ms</translation>
    </message>
    <message>
        <source>espeak-ng не дал звука (код %1)</source>
        <translation>espeak-ng gave no sound (code %1)</translation>
    </message>
</context>
</TS>
