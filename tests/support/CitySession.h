#pragma once

#include "FixtureCity.h"
#include "TestEnv.h"
#include "data/Database.h"

#include <gtest/gtest.h>

// A fixture city with a session opened on it once its rows are in (the
// session's standing transaction would keep the fixture from writing).
class CitySessionTest : public ::testing::Test {
protected:
    CDatabase& db() {
        if (!m_db.isOpen()) {
            EXPECT_TRUE(m_db.open(m_city.dbPath()));
            EXPECT_TRUE(m_db.attachDefaults(m_city.dir()).ok());
        }
        return m_db;
    }
    int count(const char* sql) { return db().readInt(QByteArray(sql)).valueOr(-1); }

    CTestEnv m_env;
    CFixtureCity m_city{m_env.dataDir()};
    CDatabase m_db;
};
