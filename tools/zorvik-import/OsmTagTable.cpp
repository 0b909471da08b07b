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
        {"amenity", "monastery", "Религия", "Монастыри"},
        {"amenity", "community_centre", "Органы власти", "Общественные центры"},
        {"amenity", "social_facility", "Органы власти", "Социальные службы"},
        {"amenity", "ranger_station", "Органы власти", "Службы охраны природы"},
        // More learning and culture
        {"amenity", "childcare", "Образование", "Детские сады"},
        {"amenity", "prep_school", "Образование", "Подготовительные курсы"},
        {"amenity", "dancing_school", "Образование", "Танцевальные школы"},
        {"amenity", "training", "Образование", "Курсы и тренинги"},
        {"amenity", "research_institute", "Образование", "Научные институты"},
        {"amenity", "planetarium", "Музеи и галереи", "Планетарии"},
        {"amenity", "events_venue", "Театры и кино", "Залы для мероприятий"},
        {"amenity", "conference_centre", "Театры и кино", "Конференц-залы"},
        {"amenity", "concert_hall", "Театры и кино", "Концертные залы"},
        {"amenity", "studio", "Театры и кино", "Студии"},
        {"amenity", "casino", "Развлечения", "Казино"},
        {"amenity", "internet_cafe", "Кафе", "Интернет-кафе"},
        {"amenity", "dojo", "Спорт", "Единоборства"},
        {"amenity", "gym", "Спорт", "Фитнес-клубы"},
        // Places in the open
        {"leisure", "park", "Парки и скверы", "Парки"},
        {"leisure", "garden", "Парки и скверы", "Сады и скверы"},
        {"leisure", "playground", "Парки и скверы", "Детские площадки"},
        {"leisure", "dog_park", "Парки и скверы", "Площадки для собак"},
        {"leisure", "nature_reserve", "Парки и скверы", "Заповедники"},
        {"leisure", "common", "Парки и скверы", "Скверы"},
        {"leisure", "picnic_table", "Парки и скверы", "Места для пикника"},
        {"tourism", "picnic_site", "Парки и скверы", "Места для пикника"},
        {"tourism", "zoo", "Развлечения", "Зоопарки"},
        {"tourism", "aquarium", "Развлечения", "Океанариумы"},
        {"tourism", "theme_park", "Развлечения", "Парки развлечений"},
        {"leisure", "pitch", "Спорт", "Спортивные площадки"},
        {"leisure", "track", "Спорт", "Стадионы"},
        {"leisure", "swimming_pool", "Спорт", "Бассейны"},
        {"leisure", "sports_hall", "Спорт", "Спортивные центры"},
        {"leisure", "golf_course", "Спорт", "Гольф-клубы"},
        {"leisure", "miniature_golf", "Развлечения", "Мини-гольф"},
        {"leisure", "dance", "Развлечения", "Танцевальные залы"},
        {"leisure", "marina", "Спорт", "Яхт-клубы"},
        {"leisure", "recreation_ground", "Парки и скверы", "Зоны отдыха"},
        {"leisure", "hackerspace", "Деловые услуги", "Мастерские и коворкинги"},
        {"tourism", "attraction", "Достопримечательности", "Достопримечательности"},
        {"tourism", "artwork", "Достопримечательности", "Произведения искусства"},
        {"tourism", "viewpoint", "Достопримечательности", "Смотровые площадки"},
        {"tourism", "information", "Туризм", "Информация для туристов"},
        {"tourism", "camp_site", "Гостиницы", "Кемпинги"},
        {"tourism", "caravan_site", "Гостиницы", "Кемпинги"},
        {"tourism", "chalet", "Гостиницы", "Гостевые дома"},
        {"historic", "monument", "Достопримечательности", "Памятники"},
        {"historic", "memorial", "Достопримечательности", "Памятники"},
        {"historic", "building", "Достопримечательности", "Исторические здания"},
        {"historic", "castle", "Достопримечательности", "Исторические здания"},
        {"historic", "church", "Достопримечательности", "Исторические здания"},
        {"historic", "ruins", "Достопримечательности", "Руины"},
        {"historic", "archaeological_site", "Достопримечательности", "Археологические памятники"},
        {"historic", "ship", "Достопримечательности", "Исторические здания"},
        {"historic", "locomotive", "Достопримечательности", "Памятники"},
        // Getting about
        {"amenity", "parking", "Автомобили", "Стоянки и парковки"},
        {"amenity", "bicycle_rental", "Спортивные товары", "Прокат велосипедов"},
        {"amenity", "car_sharing", "Автомобили", "Прокат автомобилей"},
        {"amenity", "ferry_terminal", "Транспорт", "Морские и речные вокзалы"},
        {"amenity", "bus_station", "Транспорт", "Автовокзалы"},
        {"railway", "station", "Транспорт", "Вокзалы и станции"},
        {"railway", "halt", "Транспорт", "Вокзалы и станции"},
        {"public_transport", "station", "Транспорт", "Вокзалы и станции"},
        {"aeroway", "aerodrome", "Транспорт", "Аэропорты"},
        {"aeroway", "terminal", "Транспорт", "Аэропорты"},
        // More shops
        {"shop", "kiosk", "Торговые центры", "Киоски"},
        {"shop", "general", "Торговые центры", "Товары повседневного спроса"},
        {"shop", "second_hand", "Одежда и обувь", "Комиссионные магазины"},
        {"shop", "charity", "Одежда и обувь", "Комиссионные магазины"},
        {"shop", "art", "Ювелирные изделия и подарки", "Предметы искусства"},
        {"shop", "antiques", "Ювелирные изделия и подарки", "Антиквариат"},
        {"shop", "music", "Книги и канцтовары", "Музыка"},
        {"shop", "musical_instrument", "Книги и канцтовары", "Музыкальные инструменты"},
        {"shop", "video_games", "Электроника и бытовая техника", "Видеоигры"},
        {"shop", "tobacco", "Продукты питания", "Табачные изделия"},
        {"shop", "e-cigarette", "Продукты питания", "Табачные изделия"},
        {"shop", "health_food", "Продукты питания", "Здоровое питание"},
        {"shop", "farm", "Продукты питания", "Фермерские продукты"},
        {"shop", "cheese", "Продукты питания", "Деликатесы"},
        {"shop", "chocolate", "Продукты питания", "Кондитерские изделия"},
        {"shop", "frozen_food", "Продукты питания", "Продуктовые магазины"},
        {"shop", "motorcycle", "Автомобили", "Мотоциклы"},
        {"shop", "electrical", "Дом и ремонт", "Электротовары"},
        {"shop", "interior_decoration", "Дом и ремонт", "Товары для дома"},
        {"shop", "lighting", "Дом и ремонт", "Светильники"},
        {"shop", "kitchen", "Дом и ремонт", "Мебель"},
        {"shop", "carpet", "Дом и ремонт", "Товары для дома"},
        {"shop", "trade", "Дом и ремонт", "Строительные материалы"},
        {"shop", "watches", "Ювелирные изделия и подарки", "Часы"},
        {"shop", "hearing_aids", "Медицинские учреждения", "Слуховые аппараты"},
        {"shop", "herbalist", "Аптеки", "Фитоаптеки"},
        {"shop", "printing", "Бытовые услуги", "Копировальные центры"},
        {"shop", "storage_rental", "Бытовые услуги", "Хранение вещей"},
        {"shop", "nutrition_supplements", "Аптеки", "Медицинская техника"},
        {"healthcare", "physiotherapist", "Медицинские учреждения", "Частные врачи"},
        {"healthcare", "alternative", "Медицинские учреждения", "Частные врачи"},
        {"healthcare", "psychotherapist", "Медицинские учреждения", "Частные врачи"},
        {"healthcare", "rehabilitation", "Медицинские учреждения",
         "Поликлиники и медицинские центры"},
        {"healthcare", "blood_donation", "Медицинские учреждения", "Лаборатории и анализы"},
        {"office", "association", "Общественные организации", "Общественные организации"},
        {"office", "ngo", "Общественные организации", "Общественные организации"},
        {"office", "political_party", "Общественные организации", "Политические партии"},
        {"office", "religion", "Религия", "Религиозные организации"},
        {"office", "educational_institution", "Образование", "Образовательные учреждения"},
        {"office", "architect", "Деловые услуги", "Архитекторы"},
        {"office", "newspaper", "Деловые услуги", "Редакции"},
        {"office", "consulting", "Деловые услуги", "Консалтинг"},
        {"office", "coworking", "Деловые услуги", "Мастерские и коворкинги"},
        {"office", "logistics", "Деловые услуги", "Грузоперевозки"},
        {"office", "research", "Образование", "Научные институты"},
        {"office", "tax_advisor", "Финансовые услуги", "Бухгалтерские услуги"},
        {"office", "therapist", "Медицинские учреждения", "Частные врачи"},
        {"office", "diplomatic", "Органы власти", "Посольства и консульства"},
        {"office", "construction_company", "Дом и ремонт", "Строительные компании"},
        {"office", "property_management", "Недвижимость", "Управляющие компании"},
        {"craft", "brewery", "Продукты питания", "Пивоварни"},
        {"craft", "winery", "Продукты питания", "Винодельни"},
        {"craft", "distillery", "Продукты питания", "Алкогольные напитки"},
        {"craft", "bakery", "Продукты питания", "Хлеб и выпечка"},
        {"craft", "confectionery", "Продукты питания", "Кондитерские изделия"},
        {"craft", "caterer", "Рестораны", "Кейтеринг"},
        {"craft", "jeweller", "Ювелирные изделия и подарки", "Ювелирные мастерские"},
        {"craft", "watchmaker", "Бытовые услуги", "Ремонт часов"},
        {"craft", "locksmith", "Бытовые услуги", "Изготовление ключей"},
        {"craft", "dressmaker", "Бытовые услуги", "Ателье"},
        {"craft", "upholsterer", "Дом и ремонт", "Мебель"},
        {"craft", "painter", "Дом и ремонт", "Отделочные работы"},
        {"craft", "roofer", "Дом и ремонт", "Кровельные работы"},
        {"craft", "hvac", "Дом и ремонт", "Отопление и вентиляция"},
        {"craft", "window_construction", "Дом и ремонт", "Окна и двери"},
        {"craft", "glaziery", "Дом и ремонт", "Окна и двери"},
        {"craft", "builder", "Дом и ремонт", "Строительные компании"},
        {"craft", "printer", "Бытовые услуги", "Копировальные центры"},
        {"craft", "gardener", "Цветы", "Садовые работы"},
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
            {"christian", "христианство"},
            {"muslim", "ислам"},
            {"jewish", "иудаизм"},
            {"buddhist", "буддизм"},
            {"hindu", "индуизм"},
            {"orthodox", "православие"},
            {"russian_orthodox", "православие"},
            {"catholic", "католичество"},
            {"roman_catholic", "католичество"},
            {"protestant", "протестантизм"},
            {"lutheran", "лютеранство"},
            {"baptist", "баптизм"},
            {"methodist", "методизм"},
            {"evangelical", "евангельская церковь"},
            {"pentecostal", "пятидесятники"},
            {"sunni", "суннизм"},
            {"shia", "шиизм"},
            {"old_believers", "старообрядчество"},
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
    static const QStringList list = {
        QStringLiteral("amenity"),    QStringLiteral("shop"),
        QStringLiteral("office"),     QStringLiteral("craft"),
        QStringLiteral("healthcare"), QStringLiteral("tourism"),
        QStringLiteral("leisure"),    QStringLiteral("historic"),
        QStringLiteral("railway"),    QStringLiteral("public_transport"),
        QStringLiteral("aeroway")};
    return list;
}

const std::vector<Rubric>& rubrics() {
    return table();
}

const Rubric* fallback(const QString& key, const QString& value) {
    // Any shop, office, craft or health service is a place someone looks
    // for, whatever the mapper called its kind; a closed one is not.
    static const Rubric kinds[] = {
        {"shop", "*", "Магазины", "Прочие магазины"},
        {"office", "*", "Деловые услуги", "Офисы"},
        {"craft", "*", "Бытовые услуги", "Мастерские"},
        {"healthcare", "*", "Медицинские учреждения", "Медицинские услуги"},
    };
    if (value.isEmpty() || value == QLatin1String("no") || value == QLatin1String("vacant") ||
        value == QLatin1String("disused"))
        return nullptr;
    for (const Rubric& r : kinds)
        if (key == QLatin1String(r.key))
            return &r;
    return nullptr;
}

const Rubric* rubricOf(const std::function<QString(const char*)>& lookup) {
    const auto first = [&](const QString& key) {
        return lookup(key.toLatin1().constData()).section(QLatin1Char(';'), 0, 0).trimmed();
    };
    for (const QString& key : keys())
        if (const Rubric* r = find(key, first(key)))
            return r;
    for (const QString& key : keys())
        if (const Rubric* r = fallback(key, first(key)))
            return r;
    return nullptr;
}

QString firstTag(const std::function<QString(const char*)>& lookup) {
    for (const QString& key : keys()) {
        const QString value = lookup(key.toLatin1().constData());
        if (!value.isEmpty())
            return key + QLatin1Char('=') + value.section(QLatin1Char(';'), 0, 0).trimmed();
    }
    return {};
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
    for (const char* key : {"cuisine", "sport", "vending", "religion", "denomination"}) {
        for (const QString& v : lookup(key).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString value = v.trimmed().toLower();
            add(translations().value(value,
                                     QString(value).replace(QLatin1Char('_'), QLatin1Char(' '))));
        }
    }
    for (const Flag& f : kFlags)
        if (lookup(f.key) == QLatin1String(f.value))
            add(QString::fromUtf8(f.keyword));
    // Whose it is, as people ask for it: "Сбербанк", "Shell".
    for (const char* key : {"brand", "operator"})
        for (const QString& v : lookup(key).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            add(v.simplified());
    return out;
}

} // namespace COsmTagTable
