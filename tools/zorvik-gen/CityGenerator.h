#pragma once

#include "data/DirectoryModel.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// The sample city generator as one call: draws the city for a seed and a
// filial count and writes test.db, st.db and local.db into a folder. The tool
// and the tests both go through it.
class CCityGenerator {
public:
    static constexpr int kDefaultFilials = 20000;
    static constexpr int kMaxFilials = 5000000;

    struct Options {
        QString outDir;
        int filials = kDefaultFilials;
        std::uint64_t seed = 1;
        QString updateFile; // empty: no sample update
        bool force = false; // replace an existing update file
        // The date the directory says its data is of (yyyy-MM-dd); the tool
        // gives today unless told, so that a demo names the day it was made.
        QString date;
    };

    enum class Parsed { Run, Help, Bad };

    // Reads the tool's arguments (without the program name). Bad sets the
    // problem text that goes above the usage.
    static Parsed parse(const QStringList& args, Options* options, QString* problem);
    static const char* usage();

    explicit CCityGenerator(const Options& options) : m_options(options) {}

    // Told the name of each step as it begins: the large city takes a while.
    void setProgress(std::function<void(const QString&)> progress) {
        m_progress = std::move(progress);
    }
    // False with a message naming the file when something cannot be written.
    bool run(QString* error);
    // The city of the last run.
    const DirCity& city() const { return m_city; }

private:
    void step(const QString& what) const {
        if (m_progress)
            m_progress(what);
    }

    Options m_options;
    DirCity m_city;
    std::function<void(const QString&)> m_progress;
};
