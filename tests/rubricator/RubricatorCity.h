#pragma once

#include "CitySession.h"

// A fixture city with a session opened on it once its rows are in.
using RubricatorCity = CitySessionTest;
