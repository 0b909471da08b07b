#pragma once

#include "FixtureCity.h"
#include "TestEnv.h"
#include "data/Database.h"

#include <gtest/gtest.h>

// A fixture city with a session opened on it once its rows are in.
class RubricatorCity : public ::testing::Test {
protected:
    CDatabase& db() {
        if (!m_db.isOpen()) {
            EXPECT_TRUE(m_db.open(m_city.dbPath()));
            m_db.attachDefaults(m_city.dir());
        }
        return m_db;
    }

    CTestEnv m_env;
    CFixtureCity m_city{m_env.dataDir()};
    CDatabase m_db;
};
