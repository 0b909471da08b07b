#pragma once

// What the map dialog and its viewer say. None of these texts ever carries
// the service's address or key.
namespace MapTexts {
inline constexpr const char* kCaption = "Google Карты ™";
// The caption when the map is drawn from the directory's own street map.
inline constexpr const char* kOwnMapCaption = "Карта";
// The marker button's hint.
inline constexpr const char* kCentreHint = "Объект в центр карты (Home)";
inline constexpr const char* kNoCoordinates = "В базе данных не найдены координаты объекта";
inline constexpr const char* kLoading = "<html><body>Загрузка изображения...</body></html>";

inline constexpr const char* kNotConfigured =
    "Сервис карт не настроен: укажите его адрес (MapServiceUrl) и ключ (MapServiceKey) "
    "в настройках Zorvik.";
inline constexpr const char* kBadAddress =
    "Адрес сервиса карт в настройках (MapServiceUrl) неверен: нужны https:// или http:// и имя "
    "сервера, без пути.";
inline constexpr const char* kTimedOut =
    "Не удалось загрузить карту: сервер карт не ответил вовремя.";
inline constexpr const char* kServerError =
    "Не удалось загрузить карту: сервер карт ответил ошибкой %1.";
inline constexpr const char* kNoConnection =
    "Не удалось загрузить карту: нет связи с сервером карт.";
inline constexpr const char* kNotAnImage =
    "Не удалось загрузить карту: сервер карт прислал не изображение.";
inline constexpr const char* kTooLarge = "Не удалось загрузить карту: ответ сервера слишком велик.";
} // namespace MapTexts
