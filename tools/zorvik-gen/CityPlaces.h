#pragma once

#include <vector>

// St Petersburg as the sample city knows it: its metro stations with their
// approximate positions, real street names with their kind and the stations
// near them, and the city-wide service telephones. Plain data, UTF-8.
namespace CityPlaces {

struct Station {
    const char* name;
    double lat;
    double lon;
};

// Kind ids index streetKinds(); 0 is the blank kind of the placeholder rows.
struct Street {
    const char* name;
    int kind;
    const char* stations; // "|"-separated names from stations()
};

struct Service {
    const char* name;
    const char* phones; // "|"-separated, as dialled
};

const std::vector<Station>& stations();
const std::vector<const char*>& streetKinds();
const std::vector<Street>& streets();
// Names of the placeholder rows 0 and 2 to 9 (row 1 is the blank street).
const std::vector<const char*>& placeholderStreets();
const std::vector<Service>& services();

} // namespace CityPlaces
