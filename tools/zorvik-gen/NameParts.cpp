/*
 * Holds fixed word lists, built once and then shared, and turns a name into the Latin text of a
 * web address. Each list is one "|"-separated literal cut up on the first call; the function hands
 * out a reference to a static list that stays valid until the program ends. The transliteration
 * works through the lower-cased text one character at a time, using a letter table that is also
 * built on first use.
 */
#include "NameParts.h"

#include <QHash>

namespace NameParts {

namespace {
// Empty parts are kept, so a doubled or trailing bar in a literal gives an empty entry that could
// be drawn as a name.
QStringList split(const char* utf8) {
    return QString::fromUtf8(utf8).split(QLatin1Char('|'));
}
} // namespace

const QStringList& stems() {
    // The compiler joins these adjacent literals into one string before it is split. A row must
    // therefore end with a bar unless it is the last; without it the last name of one row and the
    // first of the next become a single entry. CGenRandom::pick draws by index, so adding,
    // removing or moving entries changes what the same seed yields from a list.
    static const QStringList list = split(
        "Аврора|Адмирал|Адмиралтейский|Альянс|Атлант|Балтика|Белые ночи|Берёзка|Вега|Венеция|"
        "Вектор|Весна|Волна|Гранит|Грифон|Дельта|Держава|Европа|Жемчужина|Заря|Звезда|"
        "Золотой ключик|Исток|Каскад|Коломна|Кристалл|Купеческий двор|Ладога|Лидер|Литейный двор|"
        "Лотос|Магнолия|Маяк|Меридиан|Милена|Мираж|Нева|Невский|Нептун|Ника|Новый век|Олимп|"
        "Орион|Охта|Парус|Пальмира|Петровский|Петроградский|Престиж|Радуга|Ренессанс|Ромашка|"
        "Русь|Северная столица|Северная звезда|Сириус|Скиф|Созвездие|Стимул|Сфинкс|Тандем|"
        "Триумф|Фаворит|Фонтанка|Фортуна|Элита|Эталон|Юпитер|Янтарь|Васильевский|Гавань|"
        "Дворцовый|Кронверк|Летний сад|Мойка|Никольский|Ораниенбаум|Павловский|Разводной мост|"
        "Ростральный|Смольный|Таврический|Усадьба|Эрмитажный|Аничков|Ижора|Карелия|Онега|"
        "Свирь|Волхов|Белый парус|Чайка|Светлана|Виктория|Анастасия|Александрия|Екатерина|"
        "Добрый день|Домашний уют|Хорошее настроение|Семь ветров|Три богатыря|Дом у моста|"
        "Старый город|Новая Голландия|Пять углов|Красный треугольник|Двенадцать коллегий|"
        "Полярная звезда|Северное сияние|Золотая рыбка|Синяя птица|Алые паруса|Каменный остров");
    return list;
}

const QStringList& latinStems() {
    static const QStringList list = split(
        "Nord|Baltic Star|Grand|Royal|Prime|Smart|City Line|Art Studio|Comfort|Premium|Green Park|"
        "White Nights|Neva Line|Petro|Atlantic|Sky|Fresh|Happy Day|Maximum|Old Town|Bridge|"
        "North Way|Silver|Golden Gate|Harbour|Admiral|Venus|Stella|Luna|Sunrise");
    return list;
}

const QStringList& apostropheStems() {
    // The "^" stays in the entry, as in GenFilial::name. transliterate() drops it without leaving
    // a hyphen, so "Д^Артаньян" gives "dartanyan".
    static const QStringList list =
        split("Д^Артаньян|O^Hara|Д^Анжело|O^Neill|Л^Амур|Д^Арси|O^Brien|Д^Орсе|Pat^s|Джо^с");
    return list;
}

const QStringList& surnames() {
    static const QStringList list = split(
        "Иванов|Смирнов|Кузнецов|Попов|Васильев|Петров|Соколов|Михайлов|Новиков|Фёдоров|Морозов|"
        "Волков|Алексеев|Лебедев|Семёнов|Егоров|Павлов|Козлов|Степанов|Николаев|Орлов|Андреев|"
        "Макаров|Никитин|Захаров|Зайцев|Соловьёв|Борисов|Яковлев|Григорьев|Романов|Воробьёв|"
        "Сергеев|Кузьмин|Фролов|Александров|Дмитриев|Королёв|Гусев|Киселёв");
    return list;
}

const QStringList& initials() {
    static const QStringList list = split("А|Б|В|Г|Д|Е|И|К|Л|М|Н|О|П|Р|С|Т|Ю|Я");
    return list;
}

const QStringList& noteSentences() {
    // Each entry is a whole sentence with its own full stop and can stand alone or beside others.
    // The text itself cannot contain a bar.
    static const QStringList list = split(
        "Работаем с 1995 года.|Работаем с 2003 года.|Более 20 лет на рынке Санкт-Петербурга.|"
        "Принимаем к оплате банковские карты.|Бесплатная парковка для клиентов.|"
        "Вход со двора, второй этаж.|Вход с улицы, отдельное крыльцо.|"
        "Скидка 10% пенсионерам и студентам при предъявлении документа.|"
        "Предварительная запись по телефону.|Работаем без перерыва на обед.|"
        "Доставка по городу и Ленинградской области.|Гарантия на все виды работ.|"
        "Квалифицированные специалисты с опытом работы более десяти лет.|"
        "Индивидуальный подход к каждому клиенту.|Выезд специалиста в день обращения.|"
        "Для постоянных клиентов действует накопительная система скидок.|"
        "Работаем с юридическими и физическими лицами.|Оформление документов на месте.|"
        "Собственное производство в Санкт-Петербурге.|Официальный дилер ведущих производителей.|"
        "Консультации по телефону бесплатно.|Есть пандус для колясок.|"
        "В выходные дни работает дежурный администратор.|Подарочные сертификаты на любую сумму.|"
        "Летом открыта веранда.|Бесплатный Wi-Fi для посетителей.|"
        "Детская комната и меню для детей.|Принимаем заказы через сайт круглосуточно.|"
        "Сертифицированная продукция.|Все цены указаны с учётом НДС.");
    return list;
}

QString transliterate(const QString& text) {
    static const QHash<QChar, QString> map = [] {
        QHash<QChar, QString> m;
        const QString from = QString::fromUtf8("абвгдеёжзийклмнопрстуфхцчшщъыьэюя");
        // Letters and spellings are paired by position, 33 of each. The two empty spellings belong
        // to ъ and ь and must stay: removing one would shift the letters after it to the wrong
        // spelling and leave the loop below reading past the end of the list.
        const QStringList to =
            QString::fromUtf8(
                "a|b|v|g|d|e|e|zh|z|i|y|k|l|m|n|o|p|r|s|t|u|f|kh|ts|ch|sh|shch||y||e|yu|ya")
                .split(QLatin1Char('|'));
        for (int i = 0; i < from.size(); ++i)
            m.insert(from[i], to[i]);
        return m;
    }();
    QString out;
    bool dash = false;
    for (const QChar c : text.toLower()) {
        QString piece;
        if (const auto it = map.constFind(c); it != map.constEnd())
            piece = *it;
        else if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                 (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            piece = c;
        else if (c == QChar(0x0161)) // š in Škoda
            piece = QStringLiteral("s");
        if (piece.isEmpty()) {
            // Reached by characters without a spelling. "^", ъ and ь vanish inside a word, while a
            // space, quote or other sign asks for a hyphen, though not before the first letter has
            // been written.
            if (c != QLatin1Char('^') && c != QChar(0x044A) && c != QChar(0x044C))
                dash = !out.isEmpty();
            continue;
        }
        // The hyphen is written only once another letter or digit follows, so a run of signs gives
        // one hyphen and the result never ends in one. "Пять углов" becomes "pyat-uglov": ь adds
        // nothing, and the space waits for the "u".
        if (dash)
            out += QLatin1Char('-');
        dash = false;
        out += piece;
    }
    return out;
}

} // namespace NameParts
