#include "OsmTagTable.h"

#include <QHash>

namespace {

using R = COsmTagTable::Rubric;

const std::vector<R>& table() {
    static const std::vector<R> list = {
        // Health
        {"amenity", "pharmacy", "Аптеки", "Аптеки"},
        {"healthcare", "pharmacy", "Аптеки", "Аптеки"},
        {"amenity", "clinic", "Медицинские учреждения", "Поликлиники и медицинские центры"},
        {"healthcare", "clinic", "Медицинские учреждения", "Поликлиники и медицинские центры"},
        {"healthcare", "centre", "Медицинские учреждения", "Поликлиники и медицинские центры"},
        {"amenity", "hospital", "Медицинские учреждения", "Больницы"},
        {"healthcare", "hospital", "Медицинские учреждения", "Больницы"},
        {"amenity", "doctors", "Медицинские учреждения", "Частные врачи"},
        {"healthcare", "doctor", "Медицинские учреждения", "Частные врачи"},
        {"healthcare", "laboratory", "Медицинские учреждения", "Лаборатории и анализы"},
        {"amenity", "dentist", "Стоматология", "Стоматологические клиники"},
        {"healthcare", "dentist", "Стоматология", "Стоматологические клиники"},
        {"shop", "optician", "Оптика", "Салоны оптики"},
        {"healthcare", "optometrist", "Оптика", "Проверка зрения"},
        {"shop", "medical_supply", "Аптеки", "Медицинская техника"},
        {"amenity", "veterinary", "Ветеринария и зоотовары", "Ветеринарные клиники"},
        {"shop", "pet", "Ветеринария и зоотовары", "Зоомагазины"},
        // Money
        {"amenity", "bank", "Банки", "Отделения банков"},
        {"amenity", "atm", "Банки", "Банкоматы"},
        {"amenity", "bureau_de_change", "Банки", "Обмен валюты"},
        {"office", "insurance", "Страхование", "Страховые компании"},
        {"office", "accountant", "Финансовые услуги", "Бухгалтерские услуги"},
        {"office", "financial", "Финансовые услуги", "Финансовые компании"},
        {"shop", "pawnbroker", "Финансовые услуги", "Ломбарды"},
        // Food shops
        {"shop", "supermarket", "Продукты питания", "Супермаркеты"},
        {"shop", "convenience", "Продукты питания", "Продуктовые магазины"},
        {"shop", "bakery", "Продукты питания", "Хлеб и выпечка"},
        {"shop", "butcher", "Продукты питания", "Мясо и колбасы"},
        {"shop", "greengrocer", "Продукты питания", "Овощи и фрукты"},
        {"shop", "seafood", "Продукты питания", "Рыба и морепродукты"},
        {"shop", "dairy", "Продукты питания", "Молочные продукты"},
        {"shop", "confectionery", "Продукты питания", "Кондитерские изделия"},
        {"shop", "pastry", "Продукты питания", "Кондитерские изделия"},
        {"shop", "deli", "Продукты питания", "Деликатесы"},
        {"shop", "tea", "Продукты питания", "Чай и кофе"},
        {"shop", "coffee", "Продукты питания", "Чай и кофе"},
        {"shop", "alcohol", "Продукты питания", "Алкогольные напитки"},
        {"shop", "wine", "Продукты питания", "Алкогольные напитки"},
        {"shop", "beverages", "Продукты питания", "Напитки"},
        {"amenity", "marketplace", "Продукты питания", "Рынки"},
        // Eating out
        {"amenity", "cafe", "Кафе", "Кафе"},
        {"amenity", "ice_cream", "Кафе", "Кафе-мороженое"},
        {"amenity", "restaurant", "Рестораны", "Рестораны"},
        {"amenity", "food_court", "Рестораны", "Фуд-корты"},
        {"amenity", "fast_food", "Быстрое питание", "Быстрое питание"},
        {"amenity", "bar", "Бары и клубы", "Бары"},
        {"amenity", "pub", "Бары и клубы", "Пабы"},
        {"amenity", "biergarten", "Бары и клубы", "Пабы"},
        {"amenity", "nightclub", "Бары и клубы", "Ночные клубы"},
        // Goods
        {"shop", "clothes", "Одежда и обувь", "Одежда"},
        {"shop", "shoes", "Одежда и обувь", "Обувь"},
        {"shop", "bag", "Одежда и обувь", "Сумки и аксессуары"},
        {"shop", "boutique", "Одежда и обувь", "Бутики"},
        {"shop", "fabric", "Одежда и обувь", "Ткани"},
        {"shop", "jewelry", "Ювелирные изделия и подарки", "Ювелирные магазины"},
        {"shop", "gift", "Ювелирные изделия и подарки", "Подарки и сувениры"},
        {"shop", "florist", "Цветы", "Цветочные магазины"},
        {"shop", "garden_centre", "Цветы", "Садовые центры"},
        {"shop", "cosmetics", "Парфюмерия и косметика", "Косметика"},
        {"shop", "perfumery", "Парфюмерия и косметика", "Парфюмерия"},
        {"shop", "chemist", "Парфюмерия и косметика", "Бытовая химия"},
        {"shop", "electronics", "Электроника и бытовая техника", "Электроника"},
        {"shop", "computer", "Электроника и бытовая техника", "Компьютеры"},
        {"shop", "appliance", "Электроника и бытовая техника", "Бытовая техника"},
        {"shop", "mobile_phone", "Связь", "Салоны сотовой связи"},
        {"office", "telecommunication", "Связь", "Операторы связи"},
        {"amenity", "post_office", "Связь", "Почтовые отделения"},
        {"shop", "books", "Книги и канцтовары", "Книжные магазины"},
        {"shop", "stationery", "Книги и канцтовары", "Канцелярские товары"},
        {"shop", "newsagent", "Книги и канцтовары", "Пресса"},
        {"shop", "toys", "Детские товары", "Игрушки"},
        {"shop", "baby_goods", "Детские товары", "Товары для детей"},
        {"shop", "sports", "Спортивные товары", "Спортивные товары"},
        {"shop", "outdoor", "Спортивные товары", "Туристическое снаряжение"},
        {"shop", "bicycle", "Спортивные товары", "Велосипеды"},
        {"shop", "hardware", "Дом и ремонт", "Хозяйственные товары"},
        {"shop", "doityourself", "Дом и ремонт", "Строительные материалы"},
        {"shop", "paint", "Дом и ремонт", "Лакокрасочные материалы"},
        {"shop", "furniture", "Дом и ремонт", "Мебель"},
        {"shop", "houseware", "Дом и ремонт", "Товары для дома"},
        {"shop", "bathroom_furnishing", "Дом и ремонт", "Сантехника"},
        {"craft", "plumber", "Дом и ремонт", "Сантехнические работы"},
        {"craft", "electrician", "Дом и ремонт", "Электромонтажные работы"},
        {"craft", "carpenter", "Дом и ремонт", "Столярные работы"},
        {"shop", "department_store", "Торговые центры", "Универмаги"},
        {"shop", "mall", "Торговые центры", "Торговые центры"},
        {"shop", "variety_store", "Торговые центры", "Товары повседневного спроса"},
        // Cars
        {"amenity", "fuel", "Автозаправочные станции", "АЗС"},
        {"amenity", "charging_station", "Автозаправочные станции", "Зарядные станции"},
        {"shop", "car", "Автомобили", "Автосалоны"},
        {"shop", "car_repair", "Автомобили", "Автосервисы"},
        {"shop", "car_parts", "Автомобили", "Автозапчасти"},
        {"shop", "tyres", "Автомобили", "Шины и шиномонтаж"},
        {"amenity", "car_wash", "Автомобили", "Автомойки"},
        {"amenity", "car_rental", "Автомобили", "Прокат автомобилей"},
        {"amenity", "driving_school", "Образование", "Автошколы"},
        // Services
        {"shop", "hairdresser", "Красота", "Парикмахерские"},
        {"shop", "beauty", "Красота", "Салоны красоты"},
        {"shop", "massage", "Красота", "Массаж"},
        {"shop", "tattoo", "Красота", "Тату-салоны"},
        {"shop", "dry_cleaning", "Бытовые услуги", "Химчистки"},
        {"shop", "laundry", "Бытовые услуги", "Прачечные"},
        {"shop", "tailor", "Бытовые услуги", "Ателье"},
        {"craft", "tailor", "Бытовые услуги", "Ателье"},
        {"craft", "shoemaker", "Бытовые услуги", "Ремонт обуви"},
        {"shop", "shoe_repair", "Бытовые услуги", "Ремонт обуви"},
        {"craft", "key_cutter", "Бытовые услуги", "Изготовление ключей"},
        {"shop", "copyshop", "Бытовые услуги", "Копировальные центры"},
        {"shop", "photo", "Бытовые услуги", "Фотоуслуги"},
        {"craft", "photographer", "Бытовые услуги", "Фотоуслуги"},
        {"shop", "funeral_directors", "Бытовые услуги", "Ритуальные услуги"},
        {"amenity", "public_bath", "Бани и сауны", "Бани"},
        {"leisure", "sauna", "Бани и сауны", "Сауны"},
        {"office", "lawyer", "Юридические услуги", "Юристы"},
        {"office", "notary", "Юридические услуги", "Нотариусы"},
        {"office", "estate_agent", "Недвижимость", "Агентства недвижимости"},
        {"shop", "travel_agency", "Туризм", "Турагентства"},
        {"office", "travel_agent", "Туризм", "Турагентства"},
        {"office", "employment_agency", "Деловые услуги", "Кадровые агентства"},
        {"office", "advertising_agency", "Деловые услуги", "Реклама"},
        {"office", "it", "Деловые услуги", "Информационные технологии"},
        {"office", "company", "Деловые услуги", "Компании"},
        {"amenity", "taxi", "Такси", "Стоянки такси"},
        {"office", "taxi", "Такси", "Службы такси"},
        // Lodging, culture, leisure
        {"tourism", "hotel", "Гостиницы", "Гостиницы"},
        {"tourism", "motel", "Гостиницы", "Мотели"},
        {"tourism", "hostel", "Гостиницы", "Хостелы"},
        {"tourism", "guest_house", "Гостиницы", "Гостевые дома"},
        {"tourism", "apartment", "Гостиницы", "Апартаменты"},
        {"tourism", "museum", "Музеи и галереи", "Музеи"},
        {"tourism", "gallery", "Музеи и галереи", "Галереи"},
        {"amenity", "theatre", "Театры и кино", "Театры"},
        {"amenity", "cinema", "Театры и кино", "Кинотеатры"},
        {"amenity", "arts_centre", "Театры и кино", "Культурные центры"},
        {"amenity", "library", "Библиотеки", "Библиотеки"},
        {"leisure", "fitness_centre", "Спорт", "Фитнес-клубы"},
        {"leisure", "sports_centre", "Спорт", "Спортивные центры"},
        {"leisure", "stadium", "Спорт", "Стадионы"},
        {"leisure", "ice_rink", "Спорт", "Катки"},
        {"leisure", "bowling_alley", "Развлечения", "Боулинг"},
        {"leisure", "amusement_arcade", "Развлечения", "Игровые залы"},
        {"leisure", "escape_game", "Развлечения", "Квесты"},
        {"leisure", "water_park", "Развлечения", "Аквапарки"},
        // Learning
        {"amenity", "school", "Образование", "Школы"},
        {"amenity", "kindergarten", "Образование", "Детские сады"},
        {"amenity", "university", "Образование", "Высшие учебные заведения"},
        {"amenity", "college", "Образование", "Колледжи и техникумы"},
        {"amenity", "language_school", "Образование", "Языковые школы"},
        {"amenity", "music_school", "Образование", "Музыкальные школы"},
        // Public offices
        {"amenity", "townhall", "Органы власти", "Администрации"},
        {"office", "government", "Органы власти", "Государственные учреждения"},
        {"amenity", "courthouse", "Органы власти", "Суды"},
        {"amenity", "police", "Органы власти", "Полиция"},
        {"amenity", "fire_station", "Органы власти", "Пожарные части"},
        {"amenity", "place_of_worship", "Религия", "Храмы"},
    };
    return list;
}

struct Word {
    const char* value;
    const char* keyword;
};

// Values of cuisine, sport and vending, as a reader of a Russian directory
// looks for them. A value not here goes in as it is written, "_" as a blank.
const QHash<QString, QString>& translations() {
    static const QHash<QString, QString> words = [] {
        static const Word list[] = {
            {"pizza", "пицца"},
            {"sushi", "суши"},
            {"burger", "бургеры"},
            {"coffee_shop", "кофейня"},
            {"coffee", "кофе"},
            {"tea", "чай"},
            {"italian", "итальянская кухня"},
            {"russian", "русская кухня"},
            {"japanese", "японская кухня"},
            {"chinese", "китайская кухня"},
            {"georgian", "грузинская кухня"},
            {"uzbek", "узбекская кухня"},
            {"caucasian", "кавказская кухня"},
            {"french", "французская кухня"},
            {"asian", "азиатская кухня"},
            {"european", "европейская кухня"},
            {"indian", "индийская кухня"},
            {"mexican", "мексиканская кухня"},
            {"thai", "тайская кухня"},
            {"vietnamese", "вьетнамская кухня"},
            {"regional", "местная кухня"},
            {"seafood", "морепродукты"},
            {"fish", "рыба"},
            {"steak_house", "стейки"},
            {"kebab", "шаверма"},
            {"shawarma", "шаверма"},
            {"pancake", "блины"},
            {"pie", "пироги"},
            {"bakery", "выпечка"},
            {"donut", "пончики"},
            {"ice_cream", "мороженое"},
            {"sandwich", "сэндвичи"},
            {"chicken", "курица"},
            {"noodle", "лапша"},
            {"vegetarian", "вегетарианская кухня"},
            {"vegan", "веганская кухня"},
            {"fitness", "фитнес"},
            {"yoga", "йога"},
            {"swimming", "плавание"},
            {"tennis", "теннис"},
            {"table_tennis", "настольный теннис"},
            {"soccer", "футбол"},
            {"basketball", "баскетбол"},
            {"volleyball", "волейбол"},
            {"boxing", "бокс"},
            {"martial_arts", "единоборства"},
            {"karate", "карате"},
            {"chess", "шахматы"},
            {"dance", "танцы"},
            {"climbing", "скалолазание"},
            {"billiards", "бильярд"},
            {"bowling", "боулинг"},
            {"ice_skating", "коньки"},
            {"hockey", "хоккей"},
            {"gymnastics", "гимнастика"},
            {"equestrian", "конный спорт"},
            {"drinks", "напитки"},
            {"food", "еда"},
            {"sweets", "сладости"},
            {"parking_tickets", "парковочные билеты"},
            {"public_transport_tickets", "проездные билеты"},
            {"water", "питьевая вода"},
            {"parcel_pickup", "выдача посылок"},
        };
        QHash<QString, QString> h;
        for (const Word& w : list)
            h.insert(QString::fromUtf8(w.value), QString::fromUtf8(w.keyword));
        return h;
    }();
    return words;
}

struct Flag {
    const char* key;
    const char* value;
    const char* keyword;
};

const Flag kFlags[] = {
    {"delivery", "yes", "доставка"},
    {"takeaway", "yes", "навынос"},
    {"drive_through", "yes", "обслуживание в автомобиле"},
    {"internet_access", "wlan", "Wi-Fi"},
    {"wheelchair", "yes", "доступно для инвалидных колясок"},
    {"outdoor_seating", "yes", "летняя веранда"},
    {"diet:vegetarian", "yes", "вегетарианская кухня"},
    {"dispensing", "yes", "рецептурный отдел"},
    {"self_service", "yes", "самообслуживание"},
};

} // namespace

namespace COsmTagTable {

const QStringList& keys() {
    static const QStringList list = {QStringLiteral("amenity"),    QStringLiteral("shop"),
                                     QStringLiteral("office"),     QStringLiteral("craft"),
                                     QStringLiteral("healthcare"), QStringLiteral("tourism"),
                                     QStringLiteral("leisure")};
    return list;
}

const std::vector<Rubric>& rubrics() {
    return table();
}

const Rubric* find(const QString& key, const QString& value) {
    static const QHash<QString, const Rubric*> index = [] {
        QHash<QString, const Rubric*> h;
        for (const Rubric& r : table())
            h.insert(QLatin1String(r.key) + QLatin1Char('=') + QLatin1String(r.value), &r);
        return h;
    }();
    return index.value(key + QLatin1Char('=') + value, nullptr);
}

QStringList keywords(const std::function<QString(const char*)>& lookup) {
    QStringList out;
    const auto add = [&](const QString& word) {
        const QString w = word.trimmed();
        if (!w.isEmpty() && !out.contains(w))
            out << w;
    };
    for (const char* key : {"cuisine", "sport", "vending"}) {
        for (const QString& v : lookup(key).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString value = v.trimmed().toLower();
            add(translations().value(value,
                                     QString(value).replace(QLatin1Char('_'), QLatin1Char(' '))));
        }
    }
    for (const Flag& f : kFlags)
        if (lookup(f.key) == QLatin1String(f.value))
            add(QString::fromUtf8(f.keyword));
    return out;
}

} // namespace COsmTagTable
