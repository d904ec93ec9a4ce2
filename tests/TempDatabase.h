/*
 * Creates a database in a temporary folder and gives test code an SQL connection to it. The
 * constructor only creates the database; the first exec(), value() or database() call opens the
 * connection, and later calls reuse it. The folder lives as long as the object.
 */
#pragma once

#include "store/Schema.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

// A fresh database made by the same code as stundix-newdb, in a folder removed afterwards.
// exec() runs setup statements through a connection of its own.
class TempDatabase {
public:
    explicit TempDatabase(int year = 2026) { Schema::createDatabase(folder(), year); }
    // The body runs before mDir is destroyed, so the connection is gone by the time the folder is
    // deleted.
    ~TempDatabase() {
        if (!mConnection.isEmpty())
            QSqlDatabase::removeDatabase(mConnection);
    }

    QString folder() const { return mDir.path(); }
    QString file() const { return Schema::databaseFile(folder()); }

    bool exec(const QString &sql, const QVariantList &values = {}) {
        QSqlQuery query(database());
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        return query.exec();
    }

    // Gives the first column of the first row, or an invalid QVariant when the query fails or
    // finds nothing.
    QVariant value(const QString &sql) {
        QSqlQuery query(database());
        return query.exec(sql) && query.next() ? query.value(0) : QVariant();
    }

    QSqlDatabase database() {
        if (mConnection.isEmpty()) {
            // Qt registers connections by name for the whole program, so a random name keeps
            // several objects apart.
            mConnection = QUuid::createUuid().toString();
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), mConnection);
            db.setDatabaseName(file());
            db.open();
        }
        return QSqlDatabase::database(mConnection);
    }

private:
    QTemporaryDir mDir;
    QString mConnection;
};
