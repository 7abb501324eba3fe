// A database of its own for one benchmark run: cloned from "veltro_template" on the throwaway
// cluster whose socket directory is in VELTRO_PGHOST (bench/throwaway.sh starts it and runs the
// benchmark), dropped when the run ends, whichever way it ends.
#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <stdexcept>
#include <unistd.h>

class ThrowawayDatabase {
public:
    // Throws when VELTRO_PGHOST is not set or the database cannot be made. The name is the
    // benchmark's and the process id (a name of letters, digits and "_").
    explicit ThrowawayDatabase(const char* bench)
        : socket_(qEnvironmentVariable("VELTRO_PGHOST")),
          name_(QStringLiteral("%1_%2").arg(QString::fromLatin1(bench)).arg(::getpid()))
    {
        if (socket_.isEmpty())
            throw std::runtime_error("VELTRO_PGHOST is not set (run the benchmark through its script in bench/)");
        postgres_.open(settingsOf(QStringLiteral("postgres")));
        postgres_.exec("create database " + name_.toStdString() + " template veltro_template");
    }
    ~ThrowawayDatabase()
    {
        try {
            postgres_.exec("drop database if exists " + name_.toStdString() + " with (force)");
        } catch (...) {
        }
    }
    ThrowawayDatabase(const ThrowawayDatabase&) = delete;
    ThrowawayDatabase& operator=(const ThrowawayDatabase&) = delete;

    // Connects as the superuser.
    platform::db::ConnectionSettings settings() const { return settingsOf(name_); }

private:
    platform::db::ConnectionSettings settingsOf(const QString& database) const
    {
        return platform::db::ConnectionSettings::driver(socket_, database, QStringLiteral("postgres"), QString());
    }

    QString socket_;
    QString name_;
    platform::db::Connection postgres_;
};
