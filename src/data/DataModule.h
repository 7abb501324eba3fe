// Shared data module: the one database connection, the statement holders and the datasets several screens read.
#pragma once

#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"

#include <QString>

// The design-time connection: the built-in account over the default data source.
inline constexpr const char* kDesignTimeConnectionString =
    "Provider=MSDASQL.1;Password=brumvex;Persist Security Info=True;User ID=sys;Data Source=veltro_erp_dev";

class DataModule {
public:
    DataModule();
    ~DataModule();
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;

    // Opens connection with the design-time connection string.
    void openDesignTimeConnection();

    // Puts the database's decimal separator into a number typed as text: the first ","
    // (or, when there is none, the first ".") becomes decimalSeparator; empty text becomes "0".
    QString toDbDecimal(const QString& text) const;

    platform::db::Connection connection;
    QString decimalSeparator;

    // A query the caller fills and opens.
    platform::db::Dataset query;

    // Reference data.
    platform::db::Dataset workers;
    platform::db::Dataset departments;
    platform::db::Dataset positions;
    platform::db::Dataset roles;
    platform::db::Dataset nomenclature;
    platform::db::Dataset counterparties;
    platform::db::Dataset operationTypes;
    platform::db::Dataset units;
    platform::db::Dataset loginUser;
    platform::db::Dataset versions;

    // Items and technology.
    platform::db::Dataset items;
    platform::db::Dataset processes;
    platform::db::Dataset operations;

    // Customer orders.
    platform::db::Dataset orders;
    platform::db::Dataset orderLines;

    // Warehouse.
    platform::db::Dataset stock;
    platform::db::Dataset receiptOrders;
    platform::db::Dataset issueLines;

    // Production journal: the records of one date in shifts 1 to 3 and overtime (4).
    platform::db::Dataset shift1Records;
    platform::db::Dataset shift2Records;
    platform::db::Dataset shift3Records;
    platform::db::Dataset overtimeRecords;

    // The item list's own statement (pickers replace it for a while and put it back).
    static QString itemsSql();
};

// toDbDecimal over an explicit separator (an empty separator counts as ".").
QString toDbDecimal(const QString& text, const QString& delim);

extern DataModule* dataModule;
