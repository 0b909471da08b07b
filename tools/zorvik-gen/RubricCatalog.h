#pragma once

#include <vector>

// The categories of the sample directory, as a real city directory has them:
// each rubric with its sub-rubrics, brands, keywords, the kind words that
// begin its organisations' names, the chains (invented names) that have many
// filials, and the usual working hours. Lists are "|"-separated UTF-8.
namespace RubricCatalog {

enum class Hours { Retail, Office, Food, Medical, Culture, Round, Service };

struct Rubric {
    const char* name;
    int weight;        // share of the organisations
    int group;         // rubrics of one non-zero group are often held together
    const char* kinds; // kind words: "Аптека|Аптечный пункт"
    const char* subs;
    const char* brands; // nullptr: none
    const char* keywords;
    const char* chains;   // nullptr: none
    const char* numbered; // "%1" is a number: most names of the rubric follow it
    Hours hours;
};

const std::vector<Rubric>& rubrics();
// Keywords that any organisation may carry.
const char* generalKeywords();

} // namespace RubricCatalog
