/*
 * Sorts OpenStreetMap objects into the rubrics of a business directory, in Russian or English, and
 * gathers search keywords from their other tags. The caller passes a lookup function that gives a
 * tag's value by its key, so nothing here depends on how the object is stored. rubricOf() walks
 * keys() in order of priority, asks find() for an exact row of the table and only then fallback()
 * for a general one. The rubric pointers lead into static tables that are built on first use and
 * never changed, so they stay valid while the program runs.
 */
#include "OsmTagTable.h"

#include <QHash>

namespace {

using R = COsmTagTable::Rubric;

// One row for each tag the directory knows, in six columns: key, value, Russian rubric, Russian
// subrubric, English rubric, English subrubric. The columns are told apart by position alone and
// are all strings, so two swapped ones still compile. Several tags may lead to the same place by
// repeating its names letter for letter: amenity=pharmacy and healthcare=pharmacy both give
// "Аптеки" / "Pharmacies". A spelling that differs in one row would make a second rubric name.
const std::vector<R>& table() {
    // find() keeps pointers to these rows in its index, so the vector must not grow or be
    // reordered once it is built; being const, it cannot. The row order has no say in which rubric
    // an object gets: that is decided by the order of keys().
    static const std::vector<R> list = {
        // Health
        {"amenity", "pharmacy", "Аптеки", "Аптеки", "Pharmacies", "Pharmacies"},
        {"healthcare", "pharmacy", "Аптеки", "Аптеки", "Pharmacies", "Pharmacies"},
        {"amenity", "clinic", "Медицинские учреждения", "Поликлиники и медицинские центры",
         "Medical Care", "Clinics and Medical Centers"},
        {"healthcare", "clinic", "Медицинские учреждения", "Поликлиники и медицинские центры",
         "Medical Care", "Clinics and Medical Centers"},
        {"healthcare", "centre", "Медицинские учреждения", "Поликлиники и медицинские центры",
         "Medical Care", "Clinics and Medical Centers"},
        {"amenity", "hospital", "Медицинские учреждения", "Больницы", "Medical Care", "Hospitals"},
        {"healthcare", "hospital", "Медицинские учреждения", "Больницы", "Medical Care",
         "Hospitals"},
        {"amenity", "doctors", "Медицинские учреждения", "Частные врачи", "Medical Care",
         "Doctors and Therapists"},
        {"healthcare", "doctor", "Медицинские учреждения", "Частные врачи", "Medical Care",
         "Doctors and Therapists"},
        {"healthcare", "laboratory", "Медицинские учреждения", "Лаборатории и анализы",
         "Medical Care", "Medical Laboratories"},
        {"amenity", "dentist", "Стоматология", "Стоматологические клиники", "Dentists",
         "Dental Clinics"},
        {"healthcare", "dentist", "Стоматология", "Стоматологические клиники", "Dentists",
         "Dental Clinics"},
        {"shop", "optician", "Оптика", "Салоны оптики", "Opticians", "Opticians"},
        {"healthcare", "optometrist", "Оптика", "Проверка зрения", "Opticians", "Optometrists"},
        {"shop", "medical_supply", "Аптеки", "Медицинская техника", "Pharmacies",
         "Medical Supplies"},
        {"amenity", "veterinary", "Ветеринария и зоотовары", "Ветеринарные клиники",
         "Vets and Pet Supplies", "Veterinary Clinics"},
        {"shop", "pet", "Ветеринария и зоотовары", "Зоомагазины", "Vets and Pet Supplies",
         "Pet Shops"},
        // Money
        {"amenity", "bank", "Банки", "Отделения банков", "Banks", "Bank Branches"},
        {"amenity", "atm", "Банки", "Банкоматы", "Banks", "ATMs"},
        {"amenity", "bureau_de_change", "Банки", "Обмен валюты", "Banks", "Currency Exchange"},
        {"office", "insurance", "Страхование", "Страховые компании", "Insurance",
         "Insurance Companies"},
        {"office", "accountant", "Финансовые услуги", "Бухгалтерские услуги", "Financial Services",
         "Accountants"},
        {"office", "financial", "Финансовые услуги", "Финансовые компании", "Financial Services",
         "Financial Advisers"},
        {"shop", "pawnbroker", "Финансовые услуги", "Ломбарды", "Financial Services",
         "Pawnbrokers"},
        // Food shops
        {"shop", "supermarket", "Продукты питания", "Супермаркеты", "Food and Drink",
         "Supermarkets"},
        {"shop", "convenience", "Продукты питания", "Продуктовые магазины", "Food and Drink",
         "Grocery Stores"},
        {"shop", "bakery", "Продукты питания", "Хлеб и выпечка", "Food and Drink", "Bakeries"},
        {"shop", "butcher", "Продукты питания", "Мясо и колбасы", "Food and Drink", "Butchers"},
        {"shop", "greengrocer", "Продукты питания", "Овощи и фрукты", "Food and Drink",
         "Fruit and Vegetables"},
        {"shop", "seafood", "Продукты питания", "Рыба и морепродукты", "Food and Drink",
         "Fish and Seafood"},
        {"shop", "dairy", "Продукты питания", "Молочные продукты", "Food and Drink", "Dairy"},
        {"shop", "confectionery", "Продукты питания", "Кондитерские изделия", "Food and Drink",
         "Sweets and Pastries"},
        {"shop", "pastry", "Продукты питания", "Кондитерские изделия", "Food and Drink",
         "Sweets and Pastries"},
        {"shop", "deli", "Продукты питания", "Деликатесы", "Food and Drink", "Delicatessens"},
        {"shop", "tea", "Продукты питания", "Чай и кофе", "Food and Drink", "Tea and Coffee"},
        {"shop", "coffee", "Продукты питания", "Чай и кофе", "Food and Drink", "Tea and Coffee"},
        {"shop", "alcohol", "Продукты питания", "Алкогольные напитки", "Food and Drink",
         "Wine and Spirits"},
        {"shop", "wine", "Продукты питания", "Алкогольные напитки", "Food and Drink",
         "Wine and Spirits"},
        {"shop", "beverages", "Продукты питания", "Напитки", "Food and Drink", "Beverages"},
        {"amenity", "marketplace", "Продукты питания", "Рынки", "Food and Drink", "Markets"},
        // Eating out
        {"amenity", "cafe", "Кафе", "Кафе", "Cafes", "Cafes"},
        {"amenity", "ice_cream", "Кафе", "Кафе-мороженое", "Cafes", "Ice Cream"},
        {"amenity", "restaurant", "Рестораны", "Рестораны", "Restaurants", "Restaurants"},
        {"amenity", "food_court", "Рестораны", "Фуд-корты", "Restaurants", "Food Courts"},
        {"amenity", "fast_food", "Быстрое питание", "Быстрое питание", "Fast Food", "Fast Food"},
        {"amenity", "bar", "Бары и клубы", "Бары", "Bars and Clubs", "Bars"},
        {"amenity", "pub", "Бары и клубы", "Пабы", "Bars and Clubs", "Pubs"},
        {"amenity", "biergarten", "Бары и клубы", "Пабы", "Bars and Clubs", "Pubs"},
        {"amenity", "nightclub", "Бары и клубы", "Ночные клубы", "Bars and Clubs", "Nightclubs"},
        // Goods
        {"shop", "clothes", "Одежда и обувь", "Одежда", "Clothes and Shoes", "Clothes"},
        {"shop", "shoes", "Одежда и обувь", "Обувь", "Clothes and Shoes", "Shoes"},
        {"shop", "bag", "Одежда и обувь", "Сумки и аксессуары", "Clothes and Shoes",
         "Bags and Accessories"},
        {"shop", "boutique", "Одежда и обувь", "Бутики", "Clothes and Shoes", "Boutiques"},
        {"shop", "fabric", "Одежда и обувь", "Ткани", "Clothes and Shoes", "Fabrics"},
        {"shop", "jewelry", "Ювелирные изделия и подарки", "Ювелирные магазины",
         "Jewelry and Gifts", "Jewelers"},
        {"shop", "gift", "Ювелирные изделия и подарки", "Подарки и сувениры", "Jewelry and Gifts",
         "Gifts and Souvenirs"},
        {"shop", "florist", "Цветы", "Цветочные магазины", "Flowers and Gardens", "Florists"},
        {"shop", "garden_centre", "Цветы", "Садовые центры", "Flowers and Gardens",
         "Garden Centers"},
        {"shop", "cosmetics", "Парфюмерия и косметика", "Косметика", "Perfume and Cosmetics",
         "Cosmetics"},
        {"shop", "perfumery", "Парфюмерия и косметика", "Парфюмерия", "Perfume and Cosmetics",
         "Perfumeries"},
        {"shop", "chemist", "Парфюмерия и косметика", "Бытовая химия", "Perfume and Cosmetics",
         "Drugstores"},
        {"shop", "electronics", "Электроника и бытовая техника", "Электроника",
         "Electronics and Appliances", "Electronics"},
        {"shop", "computer", "Электроника и бытовая техника", "Компьютеры",
         "Electronics and Appliances", "Computers"},
        {"shop", "appliance", "Электроника и бытовая техника", "Бытовая техника",
         "Electronics and Appliances", "Appliances"},
        {"shop", "mobile_phone", "Связь", "Салоны сотовой связи", "Phone and Post",
         "Mobile Phone Shops"},
        {"office", "telecommunication", "Связь", "Операторы связи", "Phone and Post",
         "Telecom Providers"},
        {"amenity", "post_office", "Связь", "Почтовые отделения", "Phone and Post", "Post Offices"},
        {"shop", "books", "Книги и канцтовары", "Книжные магазины", "Books and Stationery",
         "Bookstores"},
        {"shop", "stationery", "Книги и канцтовары", "Канцелярские товары", "Books and Stationery",
         "Office Supplies"},
        {"shop", "newsagent", "Книги и канцтовары", "Пресса", "Books and Stationery", "Newsagents"},
        {"shop", "toys", "Детские товары", "Игрушки", "Children's Goods", "Toys"},
        {"shop", "baby_goods", "Детские товары", "Товары для детей", "Children's Goods",
         "Baby Goods"},
        {"shop", "sports", "Спортивные товары", "Спортивные товары", "Sporting Goods",
         "Sporting Goods"},
        {"shop", "outdoor", "Спортивные товары", "Туристическое снаряжение", "Sporting Goods",
         "Outdoor Gear"},
        {"shop", "bicycle", "Спортивные товары", "Велосипеды", "Sporting Goods", "Bicycles"},
        {"shop", "hardware", "Дом и ремонт", "Хозяйственные товары", "Home and Repairs",
         "Hardware Stores"},
        {"shop", "doityourself", "Дом и ремонт", "Строительные материалы", "Home and Repairs",
         "Building Supplies"},
        {"shop", "paint", "Дом и ремонт", "Лакокрасочные материалы", "Home and Repairs", "Paint"},
        {"shop", "furniture", "Дом и ремонт", "Мебель", "Home and Repairs", "Furniture"},
        {"shop", "houseware", "Дом и ремонт", "Товары для дома", "Home and Repairs", "Housewares"},
        {"shop", "bathroom_furnishing", "Дом и ремонт", "Сантехника", "Home and Repairs",
         "Bathroom Fittings"},
        {"craft", "plumber", "Дом и ремонт", "Сантехнические работы", "Home and Repairs",
         "Plumbers"},
        {"craft", "electrician", "Дом и ремонт", "Электромонтажные работы", "Home and Repairs",
         "Electricians"},
        {"craft", "carpenter", "Дом и ремонт", "Столярные работы", "Home and Repairs",
         "Carpenters"},
        {"shop", "department_store", "Торговые центры", "Универмаги", "Malls and Stores",
         "Department Stores"},
        {"shop", "mall", "Торговые центры", "Торговые центры", "Malls and Stores",
         "Malls and Stores"},
        {"shop", "variety_store", "Торговые центры", "Товары повседневного спроса",
         "Malls and Stores", "Variety Stores"},
        // Cars
        {"amenity", "fuel", "Автозаправочные станции", "АЗС", "Filling Stations", "Gas Stations"},
        {"amenity", "charging_station", "Автозаправочные станции", "Зарядные станции",
         "Filling Stations", "Charging Stations"},
        {"shop", "car", "Автомобили", "Автосалоны", "Cars", "Car Dealers"},
        {"shop", "car_repair", "Автомобили", "Автосервисы", "Cars", "Car Repair"},
        {"shop", "car_parts", "Автомобили", "Автозапчасти", "Cars", "Auto Parts"},
        {"shop", "tyres", "Автомобили", "Шины и шиномонтаж", "Cars", "Tires"},
        {"amenity", "car_wash", "Автомобили", "Автомойки", "Cars", "Car Washes"},
        {"amenity", "car_rental", "Автомобили", "Прокат автомобилей", "Cars",
         "Car Rental and Sharing"},
        {"amenity", "driving_school", "Образование", "Автошколы", "Education", "Driving Schools"},
        // Services
        {"shop", "hairdresser", "Красота", "Парикмахерские", "Beauty", "Hairdressers"},
        {"shop", "beauty", "Красота", "Салоны красоты", "Beauty", "Beauty Salons"},
        {"shop", "massage", "Красота", "Массаж", "Beauty", "Massage"},
        {"shop", "tattoo", "Красота", "Тату-салоны", "Beauty", "Tattoo Parlors"},
        {"shop", "dry_cleaning", "Бытовые услуги", "Химчистки", "Personal Services",
         "Dry Cleaners"},
        {"shop", "laundry", "Бытовые услуги", "Прачечные", "Personal Services", "Laundries"},
        {"shop", "tailor", "Бытовые услуги", "Ателье", "Personal Services", "Tailors"},
        {"craft", "tailor", "Бытовые услуги", "Ателье", "Personal Services", "Tailors"},
        {"craft", "shoemaker", "Бытовые услуги", "Ремонт обуви", "Personal Services",
         "Shoe Repair"},
        {"shop", "shoe_repair", "Бытовые услуги", "Ремонт обуви", "Personal Services",
         "Shoe Repair"},
        {"craft", "key_cutter", "Бытовые услуги", "Изготовление ключей", "Personal Services",
         "Locksmiths and Keys"},
        {"shop", "copyshop", "Бытовые услуги", "Копировальные центры", "Personal Services",
         "Copy and Print"},
        {"shop", "photo", "Бытовые услуги", "Фотоуслуги", "Personal Services", "Photographers"},
        {"craft", "photographer", "Бытовые услуги", "Фотоуслуги", "Personal Services",
         "Photographers"},
        {"shop", "funeral_directors", "Бытовые услуги", "Ритуальные услуги", "Personal Services",
         "Funeral Services"},
        {"amenity", "public_bath", "Бани и сауны", "Бани", "Baths and Saunas", "Public Baths"},
        {"leisure", "sauna", "Бани и сауны", "Сауны", "Baths and Saunas", "Saunas"},
        {"office", "lawyer", "Юридические услуги", "Юристы", "Legal Services", "Lawyers"},
        {"office", "notary", "Юридические услуги", "Нотариусы", "Legal Services", "Notaries"},
        {"office", "estate_agent", "Недвижимость", "Агентства недвижимости", "Real Estate",
         "Real Estate Agents"},
        {"shop", "travel_agency", "Туризм", "Турагентства", "Travel", "Travel Agencies"},
        {"office", "travel_agent", "Туризм", "Турагентства", "Travel", "Travel Agencies"},
        {"office", "employment_agency", "Деловые услуги", "Кадровые агентства", "Business Services",
         "Employment Agencies"},
        {"office", "advertising_agency", "Деловые услуги", "Реклама", "Business Services",
         "Advertising"},
        {"office", "it", "Деловые услуги", "Информационные технологии", "Business Services",
         "IT Services"},
        {"office", "company", "Деловые услуги", "Компании", "Business Services", "Companies"},
        {"amenity", "taxi", "Такси", "Стоянки такси", "Taxis", "Taxi Stands"},
        {"office", "taxi", "Такси", "Службы такси", "Taxis", "Taxi Companies"},
        // Lodging, culture, leisure
        {"tourism", "hotel", "Гостиницы", "Гостиницы", "Hotels", "Hotels"},
        {"tourism", "motel", "Гостиницы", "Мотели", "Hotels", "Motels"},
        {"tourism", "hostel", "Гостиницы", "Хостелы", "Hotels", "Hostels"},
        {"tourism", "guest_house", "Гостиницы", "Гостевые дома", "Hotels", "Guest Houses"},
        {"tourism", "apartment", "Гостиницы", "Апартаменты", "Hotels", "Apartments"},
        {"tourism", "museum", "Музеи и галереи", "Музеи", "Museums and Galleries", "Museums"},
        {"tourism", "gallery", "Музеи и галереи", "Галереи", "Museums and Galleries", "Galleries"},
        {"amenity", "theatre", "Театры и кино", "Театры", "Theaters and Cinemas", "Theaters"},
        {"amenity", "cinema", "Театры и кино", "Кинотеатры", "Theaters and Cinemas", "Cinemas"},
        {"amenity", "arts_centre", "Театры и кино", "Культурные центры", "Theaters and Cinemas",
         "Arts Centers"},
        {"amenity", "library", "Библиотеки", "Библиотеки", "Libraries", "Libraries"},
        {"leisure", "fitness_centre", "Спорт", "Фитнес-клубы", "Sports", "Gyms"},
        {"leisure", "sports_centre", "Спорт", "Спортивные центры", "Sports", "Sports Centers"},
        {"leisure", "stadium", "Спорт", "Стадионы", "Sports", "Stadiums and Tracks"},
        {"leisure", "ice_rink", "Спорт", "Катки", "Sports", "Ice Rinks"},
        {"leisure", "bowling_alley", "Развлечения", "Боулинг", "Entertainment", "Bowling"},
        {"leisure", "amusement_arcade", "Развлечения", "Игровые залы", "Entertainment",
         "Amusement Arcades"},
        {"leisure", "escape_game", "Развлечения", "Квесты", "Entertainment", "Escape Rooms"},
        {"leisure", "water_park", "Развлечения", "Аквапарки", "Entertainment", "Water Parks"},
        // Learning
        {"amenity", "school", "Образование", "Школы", "Education", "Schools"},
        {"amenity", "kindergarten", "Образование", "Детские сады", "Education",
         "Kindergartens and Childcare"},
        {"amenity", "university", "Образование", "Высшие учебные заведения", "Education",
         "Universities"},
        {"amenity", "college", "Образование", "Колледжи и техникумы", "Education", "Colleges"},
        {"amenity", "language_school", "Образование", "Языковые школы", "Education",
         "Language Schools"},
        {"amenity", "music_school", "Образование", "Музыкальные школы", "Education",
         "Music Schools"},
        // Public offices
        {"amenity", "townhall", "Органы власти", "Администрации", "Public Services", "City Halls"},
        {"office", "government", "Органы власти", "Государственные учреждения", "Public Services",
         "Government Offices"},
        {"amenity", "courthouse", "Органы власти", "Суды", "Public Services", "Courts"},
        {"amenity", "police", "Органы власти", "Полиция", "Public Services", "Police"},
        {"amenity", "fire_station", "Органы власти", "Пожарные части", "Public Services",
         "Fire Stations"},
        {"amenity", "place_of_worship", "Религия", "Храмы", "Religion", "Places of Worship"},
        {"amenity", "monastery", "Религия", "Монастыри", "Religion", "Monasteries"},
        {"amenity", "community_centre", "Органы власти", "Общественные центры", "Public Services",
         "Community Centers"},
        {"amenity", "social_facility", "Органы власти", "Социальные службы", "Public Services",
         "Social Services"},
        {"amenity", "ranger_station", "Органы власти", "Службы охраны природы", "Public Services",
         "Ranger Stations"},
        // More learning and culture
        {"amenity", "childcare", "Образование", "Детские сады", "Education",
         "Kindergartens and Childcare"},
        {"amenity", "prep_school", "Образование", "Подготовительные курсы", "Education",
         "Prep Schools"},
        {"amenity", "dancing_school", "Образование", "Танцевальные школы", "Education",
         "Dance Schools"},
        {"amenity", "training", "Образование", "Курсы и тренинги", "Education", "Training Courses"},
        {"amenity", "research_institute", "Образование", "Научные институты", "Education",
         "Research Institutes"},
        {"amenity", "planetarium", "Музеи и галереи", "Планетарии", "Museums and Galleries",
         "Planetariums"},
        {"amenity", "events_venue", "Театры и кино", "Залы для мероприятий", "Theaters and Cinemas",
         "Event Venues"},
        {"amenity", "conference_centre", "Театры и кино", "Конференц-залы", "Theaters and Cinemas",
         "Conference Centers"},
        {"amenity", "concert_hall", "Театры и кино", "Концертные залы", "Theaters and Cinemas",
         "Concert Halls"},
        {"amenity", "studio", "Театры и кино", "Студии", "Theaters and Cinemas", "Studios"},
        {"amenity", "casino", "Развлечения", "Казино", "Entertainment", "Casinos"},
        {"amenity", "internet_cafe", "Кафе", "Интернет-кафе", "Cafes", "Internet Cafes"},
        {"amenity", "dojo", "Спорт", "Единоборства", "Sports", "Martial Arts"},
        {"amenity", "gym", "Спорт", "Фитнес-клубы", "Sports", "Gyms"},
        // Places in the open
        {"leisure", "park", "Парки и скверы", "Парки", "Parks", "Parks"},
        {"leisure", "garden", "Парки и скверы", "Сады и скверы", "Parks", "Gardens"},
        {"leisure", "playground", "Парки и скверы", "Детские площадки", "Parks", "Playgrounds"},
        {"leisure", "dog_park", "Парки и скверы", "Площадки для собак", "Parks", "Dog Parks"},
        {"leisure", "nature_reserve", "Парки и скверы", "Заповедники", "Parks", "Nature Reserves"},
        {"leisure", "common", "Парки и скверы", "Скверы", "Parks", "Commons"},
        {"leisure", "picnic_table", "Парки и скверы", "Места для пикника", "Parks", "Picnic Sites"},
        {"tourism", "picnic_site", "Парки и скверы", "Места для пикника", "Parks", "Picnic Sites"},
        {"tourism", "zoo", "Развлечения", "Зоопарки", "Entertainment", "Zoos"},
        {"tourism", "aquarium", "Развлечения", "Океанариумы", "Entertainment", "Aquariums"},
        {"tourism", "theme_park", "Развлечения", "Парки развлечений", "Entertainment",
         "Theme Parks"},
        {"leisure", "pitch", "Спорт", "Спортивные площадки", "Sports", "Sports Fields"},
        {"leisure", "track", "Спорт", "Стадионы", "Sports", "Stadiums and Tracks"},
        {"leisure", "swimming_pool", "Спорт", "Бассейны", "Sports", "Swimming Pools"},
        {"leisure", "sports_hall", "Спорт", "Спортивные центры", "Sports", "Sports Centers"},
        {"leisure", "golf_course", "Спорт", "Гольф-клубы", "Sports", "Golf Courses"},
        {"leisure", "miniature_golf", "Развлечения", "Мини-гольф", "Entertainment",
         "Miniature Golf"},
        {"leisure", "dance", "Развлечения", "Танцевальные залы", "Entertainment", "Dance Halls"},
        {"leisure", "marina", "Спорт", "Яхт-клубы", "Sports", "Marinas"},
        {"leisure", "recreation_ground", "Парки и скверы", "Зоны отдыха", "Parks",
         "Recreation Grounds"},
        {"leisure", "hackerspace", "Деловые услуги", "Мастерские и коворкинги", "Business Services",
         "Coworking and Makerspaces"},
        {"tourism", "attraction", "Достопримечательности", "Достопримечательности", "Sights",
         "Sights"},
        {"tourism", "artwork", "Достопримечательности", "Произведения искусства", "Sights",
         "Public Art"},
        {"tourism", "viewpoint", "Достопримечательности", "Смотровые площадки", "Sights",
         "Viewpoints"},
        {"tourism", "information", "Туризм", "Информация для туристов", "Travel",
         "Tourist Information"},
        {"tourism", "camp_site", "Гостиницы", "Кемпинги", "Hotels", "Campgrounds"},
        {"tourism", "caravan_site", "Гостиницы", "Кемпинги", "Hotels", "Campgrounds"},
        {"tourism", "chalet", "Гостиницы", "Гостевые дома", "Hotels", "Guest Houses"},
        {"historic", "monument", "Достопримечательности", "Памятники", "Sights", "Monuments"},
        {"historic", "memorial", "Достопримечательности", "Памятники", "Sights", "Monuments"},
        {"historic", "building", "Достопримечательности", "Исторические здания", "Sights",
         "Historic Buildings"},
        {"historic", "castle", "Достопримечательности", "Исторические здания", "Sights",
         "Historic Buildings"},
        {"historic", "church", "Достопримечательности", "Исторические здания", "Sights",
         "Historic Buildings"},
        {"historic", "ruins", "Достопримечательности", "Руины", "Sights", "Ruins"},
        {"historic", "archaeological_site", "Достопримечательности", "Археологические памятники",
         "Sights", "Archaeological Sites"},
        {"historic", "ship", "Достопримечательности", "Исторические здания", "Sights",
         "Historic Buildings"},
        {"historic", "locomotive", "Достопримечательности", "Памятники", "Sights", "Monuments"},
        // Getting about
        {"amenity", "parking", "Автомобили", "Стоянки и парковки", "Cars", "Parking"},
        {"amenity", "bicycle_rental", "Спортивные товары", "Прокат велосипедов", "Sporting Goods",
         "Bike Rental"},
        {"amenity", "car_sharing", "Автомобили", "Прокат автомобилей", "Cars",
         "Car Rental and Sharing"},
        {"amenity", "ferry_terminal", "Транспорт", "Морские и речные вокзалы", "Transport",
         "Ferry Terminals"},
        {"amenity", "bus_station", "Транспорт", "Автовокзалы", "Transport", "Bus Stations"},
        {"railway", "station", "Транспорт", "Вокзалы и станции", "Transport", "Train Stations"},
        {"railway", "halt", "Транспорт", "Вокзалы и станции", "Transport", "Train Stations"},
        {"public_transport", "station", "Транспорт", "Вокзалы и станции", "Transport",
         "Train Stations"},
        {"aeroway", "aerodrome", "Транспорт", "Аэропорты", "Transport", "Airports"},
        {"aeroway", "terminal", "Транспорт", "Аэропорты", "Transport", "Airports"},
        // More shops
        {"shop", "kiosk", "Торговые центры", "Киоски", "Malls and Stores", "Kiosks"},
        {"shop", "general", "Торговые центры", "Товары повседневного спроса", "Malls and Stores",
         "Variety Stores"},
        {"shop", "second_hand", "Одежда и обувь", "Комиссионные магазины", "Clothes and Shoes",
         "Thrift Stores"},
        {"shop", "charity", "Одежда и обувь", "Комиссионные магазины", "Clothes and Shoes",
         "Thrift Stores"},
        {"shop", "art", "Ювелирные изделия и подарки", "Предметы искусства", "Jewelry and Gifts",
         "Art Shops"},
        {"shop", "antiques", "Ювелирные изделия и подарки", "Антиквариат", "Jewelry and Gifts",
         "Antiques"},
        {"shop", "music", "Книги и канцтовары", "Музыка", "Books and Stationery", "Music"},
        {"shop", "musical_instrument", "Книги и канцтовары", "Музыкальные инструменты",
         "Books and Stationery", "Musical Instruments"},
        {"shop", "video_games", "Электроника и бытовая техника", "Видеоигры",
         "Electronics and Appliances", "Video Games"},
        {"shop", "tobacco", "Продукты питания", "Табачные изделия", "Food and Drink", "Tobacco"},
        {"shop", "e-cigarette", "Продукты питания", "Табачные изделия", "Food and Drink",
         "Tobacco"},
        {"shop", "health_food", "Продукты питания", "Здоровое питание", "Food and Drink",
         "Health Food"},
        {"shop", "farm", "Продукты питания", "Фермерские продукты", "Food and Drink", "Farm Shops"},
        {"shop", "cheese", "Продукты питания", "Деликатесы", "Food and Drink", "Delicatessens"},
        {"shop", "chocolate", "Продукты питания", "Кондитерские изделия", "Food and Drink",
         "Sweets and Pastries"},
        {"shop", "frozen_food", "Продукты питания", "Продуктовые магазины", "Food and Drink",
         "Grocery Stores"},
        {"shop", "motorcycle", "Автомобили", "Мотоциклы", "Cars", "Motorcycles"},
        {"shop", "electrical", "Дом и ремонт", "Электротовары", "Home and Repairs",
         "Electrical Supplies"},
        {"shop", "interior_decoration", "Дом и ремонт", "Товары для дома", "Home and Repairs",
         "Housewares"},
        {"shop", "lighting", "Дом и ремонт", "Светильники", "Home and Repairs", "Lighting"},
        {"shop", "kitchen", "Дом и ремонт", "Мебель", "Home and Repairs", "Furniture"},
        {"shop", "carpet", "Дом и ремонт", "Товары для дома", "Home and Repairs", "Housewares"},
        {"shop", "trade", "Дом и ремонт", "Строительные материалы", "Home and Repairs",
         "Building Supplies"},
        {"shop", "watches", "Ювелирные изделия и подарки", "Часы", "Jewelry and Gifts", "Watches"},
        {"shop", "hearing_aids", "Медицинские учреждения", "Слуховые аппараты", "Medical Care",
         "Hearing Aids"},
        {"shop", "herbalist", "Аптеки", "Фитоаптеки", "Pharmacies", "Herbalists"},
        {"shop", "printing", "Бытовые услуги", "Копировальные центры", "Personal Services",
         "Copy and Print"},
        {"shop", "storage_rental", "Бытовые услуги", "Хранение вещей", "Personal Services",
         "Storage"},
        {"shop", "nutrition_supplements", "Аптеки", "Медицинская техника", "Pharmacies",
         "Medical Supplies"},
        {"healthcare", "physiotherapist", "Медицинские учреждения", "Частные врачи", "Medical Care",
         "Doctors and Therapists"},
        {"healthcare", "alternative", "Медицинские учреждения", "Частные врачи", "Medical Care",
         "Doctors and Therapists"},
        {"healthcare", "psychotherapist", "Медицинские учреждения", "Частные врачи", "Medical Care",
         "Doctors and Therapists"},
        {"healthcare", "rehabilitation", "Медицинские учреждения",
         "Поликлиники и медицинские центры", "Medical Care", "Clinics and Medical Centers"},
        {"healthcare", "blood_donation", "Медицинские учреждения", "Лаборатории и анализы",
         "Medical Care", "Medical Laboratories"},
        {"office", "association", "Общественные организации", "Общественные организации",
         "Associations", "Associations"},
        {"office", "ngo", "Общественные организации", "Общественные организации", "Associations",
         "Associations"},
        {"office", "political_party", "Общественные организации", "Политические партии",
         "Associations", "Political Parties"},
        {"office", "religion", "Религия", "Религиозные организации", "Religion",
         "Religious Organizations"},
        {"office", "educational_institution", "Образование", "Образовательные учреждения",
         "Education", "Educational Institutions"},
        {"office", "architect", "Деловые услуги", "Архитекторы", "Business Services", "Architects"},
        {"office", "newspaper", "Деловые услуги", "Редакции", "Business Services", "Newspapers"},
        {"office", "consulting", "Деловые услуги", "Консалтинг", "Business Services",
         "Consultants"},
        {"office", "coworking", "Деловые услуги", "Мастерские и коворкинги", "Business Services",
         "Coworking and Makerspaces"},
        {"office", "logistics", "Деловые услуги", "Грузоперевозки", "Business Services",
         "Freight and Logistics"},
        {"office", "research", "Образование", "Научные институты", "Education",
         "Research Institutes"},
        {"office", "tax_advisor", "Финансовые услуги", "Бухгалтерские услуги", "Financial Services",
         "Accountants"},
        {"office", "therapist", "Медицинские учреждения", "Частные врачи", "Medical Care",
         "Doctors and Therapists"},
        {"office", "diplomatic", "Органы власти", "Посольства и консульства", "Public Services",
         "Embassies and Consulates"},
        {"office", "construction_company", "Дом и ремонт", "Строительные компании",
         "Home and Repairs", "Builders"},
        {"office", "property_management", "Недвижимость", "Управляющие компании", "Real Estate",
         "Property Management"},
        {"craft", "brewery", "Продукты питания", "Пивоварни", "Food and Drink", "Breweries"},
        {"craft", "winery", "Продукты питания", "Винодельни", "Food and Drink", "Wineries"},
        {"craft", "distillery", "Продукты питания", "Алкогольные напитки", "Food and Drink",
         "Wine and Spirits"},
        {"craft", "bakery", "Продукты питания", "Хлеб и выпечка", "Food and Drink", "Bakeries"},
        {"craft", "confectionery", "Продукты питания", "Кондитерские изделия", "Food and Drink",
         "Sweets and Pastries"},
        {"craft", "caterer", "Рестораны", "Кейтеринг", "Restaurants", "Caterers"},
        {"craft", "jeweller", "Ювелирные изделия и подарки", "Ювелирные мастерские",
         "Jewelry and Gifts", "Jewelry Workshops"},
        {"craft", "watchmaker", "Бытовые услуги", "Ремонт часов", "Personal Services",
         "Watch Repair"},
        {"craft", "locksmith", "Бытовые услуги", "Изготовление ключей", "Personal Services",
         "Locksmiths and Keys"},
        {"craft", "dressmaker", "Бытовые услуги", "Ателье", "Personal Services", "Tailors"},
        {"craft", "upholsterer", "Дом и ремонт", "Мебель", "Home and Repairs", "Furniture"},
        {"craft", "painter", "Дом и ремонт", "Отделочные работы", "Home and Repairs",
         "Painters and Decorators"},
        {"craft", "roofer", "Дом и ремонт", "Кровельные работы", "Home and Repairs", "Roofers"},
        {"craft", "hvac", "Дом и ремонт", "Отопление и вентиляция", "Home and Repairs",
         "Heating and Air Conditioning"},
        {"craft", "window_construction", "Дом и ремонт", "Окна и двери", "Home and Repairs",
         "Windows and Doors"},
        {"craft", "glaziery", "Дом и ремонт", "Окна и двери", "Home and Repairs",
         "Windows and Doors"},
        {"craft", "builder", "Дом и ремонт", "Строительные компании", "Home and Repairs",
         "Builders"},
        {"craft", "printer", "Бытовые услуги", "Копировальные центры", "Personal Services",
         "Copy and Print"},
        {"craft", "gardener", "Цветы", "Садовые работы", "Flowers and Gardens", "Gardeners"},
    };
    return list;
}

// A tag value and the Russian keyword it becomes. Both are plain literals, so that the list below
// can be written as a simple array; translations() turns them into QStrings once.
struct Word {
    // In lower case and with the underscores of the tag, "coffee_shop": keywords() lowers the case
    // of a value before it looks here but leaves the underscores in, so an entry with a capital
    // letter or a blank would never be found.
    const char* value;
    // UTF-8 text. Two values may share a keyword, as "kebab" and "shawarma" do; keywords() then
    // puts it in once.
    const char* keyword;
};

// Values of cuisine, sport and vending, as a reader of a Russian directory
// looks for them. A value not here goes in as it is written, "_" as a blank.
const QHash<QString, QString>& translations() {
    // Built by the lambda on the first call and kept from then on. Only the Russian branch of
    // keywords() calls this, so an import in English never builds it.
    static const QHash<QString, QString> words = [] {
        // One list serves all the keys that keywords() reads, religion and denomination among
        // them, and the key is not part of the entry. A value must therefore mean the same under
        // each of them: "coffee" gives "кофе" whether it is a cuisine or something a machine
        // sells.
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
        // A value listed twice would keep its last keyword, since insert() replaces the earlier
        // entry without a word.
        for (const Word& w : list)
            h.insert(QString::fromUtf8(w.value), QString::fromUtf8(w.keyword));
        return h;
    }();
    return words;
}

// A tag that answers yes or no about a place, with the keyword that a yes adds in each language.
// Unlike Word it names its key, because "yes" alone says nothing.
struct Flag {
    // The full tag key, with its prefix where it has one, as in "diet:vegetarian".
    const char* key;
    // The one value that counts as a yes. keywords() compares it with the whole tag as written,
    // without splitting, trimming or changing case: internet_access=wlan adds "Wi-Fi",
    // internet_access=yes does not, and neither does "wlan;terminal".
    const char* value;
    // The Russian keyword. Where it means the same as a word in translations() it should be spelt
    // the same, or the place gets both.
    const char* keyword;
    // The English keyword. Cuisines in English come from the tag value itself, so "vegetarian"
    // here matches what cuisine=vegetarian gives and is added only once.
    const char* keywordEn;
};

// The array order is the order in which the keywords are added, after those from cuisine, sport
// and the like and before the brand. A new flag needs only a row here, as keywords() goes through
// the whole array.
const Flag kFlags[] = {
    {"delivery", "yes", "доставка", "delivery"},
    {"takeaway", "yes", "навынос", "takeaway"},
    {"drive_through", "yes", "обслуживание в автомобиле", "drive-through"},
    {"internet_access", "wlan", "Wi-Fi", "Wi-Fi"},
    {"wheelchair", "yes", "доступно для инвалидных колясок", "wheelchair accessible"},
    {"outdoor_seating", "yes", "летняя веранда", "outdoor seating"},
    {"diet:vegetarian", "yes", "вегетарианская кухня", "vegetarian"},
    {"dispensing", "yes", "рецептурный отдел", "prescriptions"},
    {"self_service", "yes", "самообслуживание", "self-service"},
};

} // namespace

namespace COsmTagTable {

// The keys that can make an object an organisation, the more telling first: rubricOf() and
// firstTag() stop at the first one that serves them. A place with amenity=cafe and shop=bakery is
// thus filed under cafes, not bakeries. A key used in the table but absent here would be indexed
// by find() and still never be reached through rubricOf(), so a row with a new key needs an entry
// in this list as well.
const QStringList& keys() {
    // Reordering these moves objects with several tags to other rubrics. The transport keys stand
    // last, so a station building that also carries a listed amenity or shop is filed by that.
    static const QStringList list = {
        QStringLiteral("amenity"),    QStringLiteral("shop"),
        QStringLiteral("office"),     QStringLiteral("craft"),
        QStringLiteral("healthcare"), QStringLiteral("tourism"),
        QStringLiteral("leisure"),    QStringLiteral("historic"),
        QStringLiteral("railway"),    QStringLiteral("public_transport"),
        QStringLiteral("aeroway")};
    return list;
}

// The exact rows only: the general "other" rubrics of fallback() live in a table of their own and
// are not among them, so a caller that wants every name an object can get must not rely on this
// list alone.
const std::vector<Rubric>& rubrics() {
    return table();
}

// The general rubric for a value the table does not list: shop=ticket gives "Other Shops". The
// table is not consulted here, so shop=bakery would give the same answer; rubricOf() must try
// find() first. Null for a key outside the four kinds, so an unlisted amenity or leisure value
// stays without a rubric, and for a value that says the place is not in use.
const Rubric* fallback(const QString& key, const QString& value) {
    // Any shop, office, craft or health service is a place someone looks
    // for, whatever the mapper called its kind; a closed one is not.
    static const Rubric kinds[] = {
        {"shop", "*", "Магазины", "Прочие магазины", "Shops", "Other Shops"},
        {"office", "*", "Деловые услуги", "Офисы", "Business Services", "Offices"},
        {"craft", "*", "Бытовые услуги", "Мастерские", "Personal Services", "Workshops"},
        {"healthcare", "*", "Медицинские учреждения", "Медицинские услуги", "Medical Care",
         "Health Services"},
    };
    // An empty value means the object has no such tag; without this test each object would pass
    // for a shop, the first kind in the list. The comparison is exact, so the value is expected
    // trimmed and in lower case.
    if (value.isEmpty() || value == QLatin1String("no") || value == QLatin1String("vacant") ||
        value == QLatin1String("disused"))
        return nullptr;
    // Only the key is compared. The "*" in the value column stands for any value and is never
    // matched against the tag, so it is no pattern that could be narrowed.
    for (const Rubric& r : kinds)
        if (key == QLatin1String(r.key))
            return &r;
    return nullptr;
}

// The rubric an object belongs to, or null when none of its tags fits. Two passes over the keys
// are needed, so that an exact row under a later key beats a general one under an earlier key:
// shop=ticket with tourism=museum gives "Museums", where a single pass would have stopped at
// "Other Shops". The lookup must give an empty string for a tag the object lacks, as
// OsmObject::tag() does.
const Rubric* rubricOf(const std::function<QString(const char*)>& lookup) {
    // Both passes read a tag through this one helper, so they judge the same text.
    const auto first = [&](const QString& key) {
        // Of a list of values only the first counts: "cafe;bar" is read as "cafe", and " cafe ;
        // bar" too once trimmed. If the first one is unknown the others are not tried. The Latin-1
        // copy of the key lives only until the end of this statement, so the lookup may use the
        // pointer during the call but must not keep it.
        return lookup(key.toLatin1().constData()).section(QLatin1Char(';'), 0, 0).trimmed();
    };
    // Exact rows first. A missing tag gives an empty value, "shop=" is in no row, and the search
    // moves on to the next key.
    for (const QString& key : keys())
        if (const Rubric* r = find(key, first(key)))
            return r;
    // Nothing matched exactly, so a general rubric will do. The order of keys() decides here too:
    // craft=yes with healthcare=yes gives "Workshops". A closed kind does not end the search: with
    // shop=vacant and office=yes the shop is passed over and the result is "Offices".
    for (const QString& key : keys())
        if (const Rubric* r = fallback(key, first(key)))
            return r;
    // No rubric at all, as for an object whose only tag is amenity=bench, or for a vacant shop
    // with nothing else.
    return nullptr;
}

// The first organisation tag of an object as "key=value", whether or not the table knows it:
// amenity=bench comes back as "amenity=bench" although rubricOf() finds nothing for it. With
// several tags the two may speak of different ones, since this takes the first key present and
// rubricOf() the first that fits.
QString firstTag(const std::function<QString(const char*)>& lookup) {
    for (const QString& key : keys()) {
        // Kept whole for the test below and cut to its first value afterwards. The converted key
        // is again a temporary that ends with the statement.
        const QString value = lookup(key.toLatin1().constData());
        // The value is shortened in the way rubricOf() does it, so "cafe;bar" under amenity gives
        // "amenity=cafe", the very text that find() has in its index.
        if (!value.isEmpty())
            return key + QLatin1Char('=') + value.section(QLatin1Char(';'), 0, 0).trimmed();
    }
    // None of the keys is present. The result is empty rather than a lone "=", so a caller can
    // test it with isEmpty().
    return {};
}

// The table row for exactly this key and value, or null. Case and blanks count: "Cafe" or "cafe "
// finds nothing, so callers trim first. The row belongs to the table; the caller must not delete
// it and may hold on to it.
const Rubric* find(const QString& key, const QString& value) {
    // A hash in place of a walk through the table, since rubricOf() may ask once for each key of
    // each object. It is built on the first call. The table is built during that call, before the
    // index is complete, and so is destroyed after it: the pointers never outlive the rows they
    // lead to.
    static const QHash<QString, const Rubric*> index = [] {
        QHash<QString, const Rubric*> h;
        // The reference is essential: a copy of the row would die with each turn of the loop and
        // leave a dangling pointer in the index. If two rows had the same key and value, the later
        // one would win here, while rubrics() would still show both.
        for (const Rubric& r : table())
            h.insert(QLatin1String(r.key) + QLatin1Char('=') + QLatin1String(r.value), &r);
        return h;
    }();
    // The joined text must be built just as the index builds it, with "=" and no blanks. The
    // default is given in full so that a miss is plainly a null pointer.
    return index.value(key + QLatin1Char('=') + value, nullptr);
}

// The upper level of the directory in the chosen language. The table holds UTF-8 literals, so
// Cyrillic names must be decoded as such; as Latin-1 they would come out garbled. It works for
// rows of fallback() as well, which have the same columns.
QString rubricName(const Rubric& r, Language language) {
    return QString::fromUtf8(language == Language::English ? r.rubricEn : r.rubric);
}

// The lower level, under rubricName(). The two may be the same text, as for amenity=cafe with
// "Cafes" in both, so a subrubric is only told apart together with its rubric. Use the same
// language for both calls.
QString subrubricName(const Rubric& r, Language language) {
    return QString::fromUtf8(language == Language::English ? r.subrubricEn : r.subrubric);
}

// The short code that parseLanguage() reads back. A further language needs a branch in both, and
// here it would be taken for Russian until it has one.
QString languageCode(Language language) {
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("ru");
}

// The language for a code such as a user types: " EN " is accepted, "eng" and "english" are not.
// An empty or unknown code gives no value instead of a default, so the caller can tell a wrong
// code from a chosen language.
std::optional<Language> parseLanguage(const QString& code) {
    // Trimmed and lowered once, so that the comparisons below need only one spelling each.
    const QString c = code.trimmed().toLower();
    if (c == QLatin1String("ru"))
        return Language::Russian;
    if (c == QLatin1String("en"))
        return Language::English;
    // Not a language the table has names for. Falling back to one here would hide a mistyped code.
    return std::nullopt;
}

// The directory's language for a city, from its country's two-letter code or, failing that, its
// calling code. The country code decides alone when it is there: "US" with "7" gives English. With
// neither known the answer is Russian. This only proposes a language and does not check either
// code: an unknown country such as "XX" counts as English.
Language languageFor(const QString& iso, const QString& callingCode) {
    // Capitals only, to match the toUpper() below. A country added here is recognised by its
    // country code alone; the calling codes are listed separately further down.
    static const QStringList kRussian = {QStringLiteral("RU"), QStringLiteral("BY"),
                                         QStringLiteral("KZ"), QStringLiteral("KG")};
    // Upper-cased before the search, so "kz" and "KZ" both give Russian. Blanks are not trimmed: "
    // KZ" would miss the list and give English.
    if (!iso.isEmpty())
        return kRussian.contains(iso.toUpper()) ? Language::Russian : Language::English;
    // Reached only without a country code. The calling code is compared as bare digits, the form
    // COsmPhones::countryOf() gives: "7" and "375" mean Russian, "44" means English, and "+7" with
    // its sign would not be recognised and so would give English.
    return callingCode.isEmpty() || callingCode == QLatin1String("7") ||
                   callingCode == QLatin1String("375")
               ? Language::Russian
               : Language::English;
}

// Search words for an object beyond its rubric: what it serves, plays or sells, then its services,
// then its brand and operator. They keep that order and none appears twice. With
// cuisine=pizza;sushi, delivery=yes and brand=Shell the Russian list is "пицца", "суши",
// "доставка", "Shell" and the English one "pizza", "sushi", "delivery", "Shell". An object with
// none of these tags gives an empty list.
QStringList keywords(const std::function<QString(const char*)>& lookup, Language language) {
    const bool english = language == Language::English;
    QStringList out;
    // Everything goes in through here, which keeps out blanks and repeats. A cafe with
    // cuisine=vegetarian and diet:vegetarian=yes gets its keyword once, in either language. The
    // comparison minds case, so a brand "Shell" and an operator "SHELL" are both kept. The search
    // is linear, which is enough for the handful of words an object has.
    const auto add = [&](const QString& word) {
        const QString w = word.trimmed();
        if (!w.isEmpty() && !out.contains(w))
            out << w;
    };
    // Keys whose values are open lists, in the order their words should appear. Their values share
    // one translation list, so a further key may need new entries there.
    for (const char* key : {"cuisine", "sport", "vending", "religion", "denomination"}) {
        // Unlike the rubric, which takes the first value only, every value counts here. Empty
        // parts are skipped, so "pizza;;sushi;" gives two words.
        for (const QString& v : lookup(key).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            // Mappers write "Pizza" as well as "pizza"; in lower case both find the same entry,
            // and add() sees them as one word.
            const QString value = v.trimmed().toLower();
            // Works on a copy, because replace() changes the string it is called on and the form
            // with underscores is still needed as the key of the translation.
            const QString written = QString(value).replace(QLatin1Char('_'), QLatin1Char(' '));
            // English has no table: the tag values are English already, so "coffee_shop" goes in
            // as "coffee shop". In Russian the same value is looked up with its underscore and
            // gives "кофейня", while an unlisted "fish_and_chips" goes in as "fish and chips". An
            // unknown value is thus still searchable, only untranslated.
            add(english ? written : translations().value(value, written));
        }
    }
    // A missing tag gives an empty string, which equals no flag's value, so nothing needs to be
    // checked beforehand. Only a yes adds a word; delivery=no is passed over and leaves no trace
    // in the list.
    for (const Flag& f : kFlags)
        if (lookup(f.key) == QLatin1String(f.value))
            add(QString::fromUtf8(english ? f.keywordEn : f.keyword));
    // Whose it is, as people ask for it: "Сбербанк", "Shell".
    for (const char* key : {"brand", "operator"})
        for (const QString& v : lookup(key).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            add(v.simplified());
    // Brand names keep their case, unlike the words from the lists above, and are the same in both
    // languages. When brand and operator name the same firm in the same spelling, it stands here
    // once.
    return out;
}

} // namespace COsmTagTable
